/*
 * Turns a module's raw status values into text, signal bars and alerts, and puts the main ones
 * together as a plain report for sharing. The functions keep no state and work only from their
 * arguments. Those for hardware version and device time return nothing when there is no usable
 * value, and shareText() then puts "N/A" in that place. Reset reasons go through translation,
 * while the report's keys and the alert texts are fixed English.
 */
#include "views/device_details/module_info_text.h"

#include "l10n/local_number.h"
#include "views/home/module_section_v.h"

#include <QDateTime>

#include <cmath>

namespace detail_module_info_text {

// Ends with a line break, so the report is made by simply appending lines. Keys are read as
// Latin-1 and must stay within it.
QString line(const char* key, const QString& value) { return QString::fromLatin1(key) + QStringLiteral(": ") + value + QLatin1Char('\n'); }

}  // namespace detail_module_info_text

using namespace detail_module_info_text;

QString ModuleInfoText::formatUptime(std::optional<qint64> seconds, bool localDigits) {
    // Zero and negative values are treated like a missing uptime.
    if (!seconds || *seconds < 1) return QStringLiteral("N/A");
    const auto number = [localDigits](qint64 value) { return localDigits ? localNumber(value) : QString::number(value); };
    const qint64 n = *seconds;
    // Each remainder drops the larger units first: 93784 seconds is 1 day, then 7384 left gives 2
    // hours, then 184 left gives 3 minutes, with 4 seconds over.
    const qint64 d = n / 86400;
    const qint64 h = n % 86400 / 3600;
    const qint64 m = n % 3600 / 60;
    const qint64 s = n % 60;
    // Smaller units are cut off, not rounded: 93784 gives "1d 2h 3m" without its 4 seconds, and
    // 3600 gives "1h 0m".
    if (d > 0) return QStringLiteral("%1d %2h %3m").arg(number(d), number(h), number(m));
    if (h > 0) return QStringLiteral("%1h %2m").arg(number(h), number(m));
    if (m > 0) return QStringLiteral("%1m %2s").arg(number(m), number(s));
    return QStringLiteral("%1s").arg(number(s));
}

std::optional<QString> ModuleInfoText::hardwareVersion(std::optional<qint64> tenths) {
    if (!tenths) return std::nullopt;
    // 17 significant digits are enough to restore any double, so this form is valid whatever the
    // loop finds.
    QString text = QString::number(double(*tenths) / 10.0, 'g', 17);
    // The shortest form that reads back as the same number, always with a point.
    for (int digits = 1; digits <= 17; ++digits) {
        // For 12 tenths one digit gives "1", which does not read back as 1.2; two digits give
        // "1.2" and the loop stops.
        const QString shorter = QString::number(double(*tenths) / 10.0, 'g', digits);
        if (shorter.toDouble() == double(*tenths) / 10.0) {
            text = shorter;
            break;
        }
    }
    // 20 tenths comes out of the loop as "2" and becomes "2.0".
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) text += QStringLiteral(".0");
    return text;
}

std::optional<QString> ModuleInfoText::deviceTime(std::optional<qint64> secondsSince1970) {
    // Zero or less counts as a clock that is not set, rather than as a date in 1970 or before.
    if (!secondsSince1970 || *secondsSince1970 <= 0) return std::nullopt;
    // Shown in the time zone of the device running the app, in a fixed pattern that does not
    // follow the language.
    return QDateTime::fromSecsSinceEpoch(*secondsSince1970, Qt::LocalTime).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The translation context is spelled out as ModuleInfoV; changing it or a source text breaks the
// link to existing translations. The switch has no default, so a value outside the list also ends
// at "Other".
QString ModuleInfoText::resetReasonLabel(ResetReasonLast reason) {
    switch (reason) {
    case ResetReasonLast::none: return QCoreApplication::translate("ModuleInfoV", "None");
    case ResetReasonLast::software: return QCoreApplication::translate("ModuleInfoV", "Software reset");
    case ResetReasonLast::wdt: return QCoreApplication::translate("ModuleInfoV", "Watchdog");
    case ResetReasonLast::brownout: return QCoreApplication::translate("ModuleInfoV", "Brownout");
    case ResetReasonLast::exception: return QCoreApplication::translate("ModuleInfoV", "Exception");
    case ResetReasonLast::stackOverflow: return QCoreApplication::translate("ModuleInfoV", "Stack overflow");
    case ResetReasonLast::other: break;
    }
    return QCoreApplication::translate("ModuleInfoV", "Other");
}

int ModuleInfoText::signalBars(int csq) {
    // Tested from the highest threshold down, so the first match decides: 9 fails 12, passes 8 and
    // gives 3 bars. Zero and negative values give none.
    if (csq >= 12) return 4;
    if (csq >= 8) return 3;
    if (csq >= 4) return 2;
    if (csq >= 1) return 1;
    return 0;
}

// Several flags can be set at once and each adds its own alert. The order of the add calls is the
// order of the list, so errors stand before the tertiary-coloured warnings.
QList<ModuleInfoText::Alert> ModuleInfoText::collectAlerts(const StatusFlags& status) {
    QList<Alert> alerts;
    const auto add = [&](qint64 bit, ColorRole colour, const char* icon, const char* text) {
        if (status.has(bit)) alerts.append({colour, QString::fromLatin1(icon), QString::fromLatin1(text)});
    };
    add(0x80000000LL, ColorRole::error, "error", "Fatal error reported");
    add(0x2000000, ColorRole::error, "sd_card_alert", "Storage error");
    add(0x4000000, ColorRole::error, "system_update_alt", "Firmware update error");
    add(0x1000000, ColorRole::tertiary, "memory", "Low memory");
    add(0x8000000, ColorRole::tertiary, "link_off", "LoRa link down");
    return alerts;
}

QString ModuleInfoText::model(const ModuleVM& module) {
    // Only the presence of a part number is tested; the type's code is the fallback.
    if (module.part_number) return *module.part_number;
    return module.type.code();
}

int ModuleInfoText::wifiPercent(const ModuleVM& module) {
    // A missing rssi goes into the calculation as 0. The result is rounded to the nearest whole
    // number, so 56.5 becomes 57.
    return int(std::lround(ModuleSectionV::calc_wifiPer_from_rssi(double(module.rssi.value_or(0)))));
}

// Returns only a suffix with its own separator, so the caller can append it unconditionally; it is
// empty when the link is not known. The Wi-Fi label comes from the caller, which lets each place
// choose its wording.
QString ModuleInfoText::withCloudLink(const ModuleVM& module, const QString& wifiLabel) {
    const std::optional<CloudLink> link = module.cloudLink();
    if (!link) return {};
    switch (*link) {
    case CloudLink::sim: return QStringLiteral(" · SIM");
    case CloudLink::lan: return QStringLiteral(" · LAN");
    case CloudLink::wifi: break;
    }
    return QStringLiteral(" · ") + wifiLabel;
}

QString ModuleInfoText::shareText(const ModuleVM& module, const ShareLinks& links, const QString& appVersion) {
    const QString na = QStringLiteral("N/A");
    QString internet;
    switch (links.remote) {
    case CloudPresence::unknown: internet = QStringLiteral("Unknown"); break;
    case CloudPresence::disconnected: internet = QStringLiteral("Disconnected"); break;
    // The link is named only while connected, for example "Connected · LAN".
    case CloudPresence::connected: internet = QStringLiteral("Connected") + withCloudLink(module, QStringLiteral("Wi-Fi")); break;
    }
    QString text;
    text += line("Serial number", module.mid);
    text += line("Model", model(module));
    text += line("Local IP", module.localIp.value_or(na));
    text += line("MAC", module.mac.value_or(na));
    text += line("Wi-Fi", QString::number(wifiPercent(module)) + QLatin1Char('%'));
    text += line("Firmware version", module.v.value_or(na));
    text += line("Hardware version", hardwareVersion(module.hv).value_or(na));
    text += line("Uptime", formatUptime(module.uptime));
    text += line("Device time", deviceTime(module.time).value_or(na));
    // This text arrives ready-made in links, unlike the internet state, which is worded above.
    text += line("Local connection", links.directStateText);
    text += line("Internet connection", internet);
    // The line before already ended with a break, so the leading one leaves an empty line above
    // the app version.
    text += QStringLiteral("\nAPP: ") + appVersion + QLatin1Char('\n');
    return text;
}
