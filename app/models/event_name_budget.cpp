/*
 * Works out how many bytes an item name may take in an older module's event report, and words the
 * refusal when it takes more. The budget comes from building the report with an empty item name
 * and subtracting its UTF-8 size from 127. The fit test and the message both take that budget,
 * with none meaning no limit.
 */
#include "models/event_name_budget.h"

#include "l10n/local_number.h"
#include "models/module_vm.h"

namespace detail_event_name_budget {

QString idText(std::optional<qint64> value, const char* fallback) {
    return value ? QString::number(*value) : QString::fromLatin1(fallback);
}

}  // namespace detail_event_name_budget

QString legacyEventKindName(LegacyEventKind kind) {
    switch (kind) {
    case LegacyEventKind::schedule: return QStringLiteral("LegacyEventKind.schedule");
    case LegacyEventKind::rule: return QStringLiteral("LegacyEventKind.rule");
    case LegacyEventKind::securitySensor: return QStringLiteral("LegacyEventKind.securitySensor");
    }
    return {};
}

std::optional<qint64> legacyEventNameBudget(const ModuleVM& module, LegacyEventKind kind, std::optional<qint64> id,
                                            std::optional<qint64> code, std::optional<QString> deviceName) {
    using detail_event_name_budget::idText;
    // Without a version text the firmware's age is unknown, so no limit is set.
    if (module.schema != 1 || !module.v || module.v->trimmed().isEmpty()) return std::nullopt;
    if (module.firmwareAtLeast(QStringLiteral("4.61+145"))) return std::nullopt;
    // For rules the limit applies from 4.38+122 up to, but not including, 4.61+145.
    if (kind == LegacyEventKind::rule && !module.firmwareAtLeast(QStringLiteral("4.38+122"))) return std::nullopt;

    QString type;
    // An unset id is counted as two digits.
    QString v1 = idText(id, "99");
    QString v2 = QStringLiteral("0");
    switch (kind) {
    case LegacyEventKind::schedule: type = QStringLiteral("SCH_RUN"); break;
    case LegacyEventKind::rule: type = QStringLiteral("IFT_RUN"); break;
    case LegacyEventKind::securitySensor:
        type = QStringLiteral("SS_TRG");
        // An unset code is counted with 11 characters, the longest text of a 32-bit number.
        v2 = idText(code, "-2147483648");
        break;
    }
    // Stands for the time stamp by length alone: 13 digits from 4.56+140, 10 before.
    const QString stamp(module.firmwareAtLeast(QStringLiteral("4.56+140")) ? 13 : 10, u'9');
    // A given `deviceName` wins even when empty, and then the "msg" part is left out entirely.
    const QString name = deviceName ? *deviceName : module.name.value_or(QString());
    // The module writes the name as it is, without escaping.
    const QString namePart = name.isEmpty() ? QString() : QStringLiteral(",\"msg\":\"") + name + u'"';
    const QString report = QStringLiteral("{\"index\":9999,\"v1\":") + v1 + QStringLiteral(",\"v2\":") + v2 +
                           QStringLiteral(",\"ts\":") + stamp + QStringLiteral(",\"type\":\"") + type + u'"' +
                           namePart + QStringLiteral(",\"msg2\":\"\"}");
    // With schedule id 5, a 13-digit stamp and the device name "Home" the report takes 87 bytes,
    // which leaves 40.
    return 127 - report.toUtf8().size();
}

bool legacyEventNameFits(const std::optional<QString>& name, std::optional<qint64> budget) {
    if (!budget || !name || name->isEmpty()) return true;
    return name->toUtf8().size() <= *budget;
}

std::optional<QString> LegacyEventNameTexts::legacyEventNameError(const std::optional<QString>& name,
                                                                 std::optional<qint64> budget) {
    // Past this line both the budget and the name are set, since a missing one always fits.
    if (legacyEventNameFits(name, budget)) return std::nullopt;
    if (*budget < 2)
        return tr("The device name leaves no room for this name in the device's reports. Shorten the device name first.");
    // %1: half the budget (a Persian or Arabic letter takes two bytes); %2: the budget (one byte each).
    return tr("This device's firmware drops reports for longer names. Use at most %1 Persian letters or %2 Latin characters.")
        .arg(localNumber(*budget / 2), localNumber(*budget));
}
