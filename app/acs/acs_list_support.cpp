/*
 * Holds the logic that the controller screens share: it picks a free id, fills a new controller
 * with defaults, carries a controller through a route as JSON, and words its values. toRoute() and
 * fromRoute() form a pair joined by the "_untyped" mark, so a change to one needs the other. The
 * text functions treat an absent count as 0.
 */
#include "acs/acs_list_support.h"

#include "l10n/local_number.h"
#include "platform/checked_number.h"
#include "utils/bidi_isolate.h"
#include "utils/log_a.h"
#include "wids/value_text.h"

#include <nlohmann/json.hpp>


std::optional<qint64> AcsListSupport::firstFreeId(const ModuleVM& module) {
    const QList<qint64> taken = module.acs_ids_in_use();
    // Gaps are filled first: with 1, 2 and 4 taken the result is 3.
    for (qint64 id = 1; id <= kMaxId; ++id)
        if (!taken.contains(id)) return id;
    return std::nullopt;
}

AutomaticControlM AcsListSupport::newController(const ModuleVM& module, qint64 id) {
    const QList<SensorValueVM> values = module.sensors_value_vms();
    AutomaticControlM controller;
    controller.i = id;
    controller.enabled = 1;
    controller.type = AC_t::BANG_BANG();
    // Without any sensor value both ids stay unset, and the editor then asks for a sensor before
    // it saves.
    if (!values.isEmpty()) {
        controller.i1 = values.first().id;
        controller.i2 = values.first().index;
    }
    if (module.douts && !module.douts->isEmpty()) controller.oid = module.douts->first().id;
    controller.output_inverted = 1;
    // 0.0 covers two cases: no sensor values at all, and a first value that has no reading yet.
    controller.setpoint = values.isEmpty() ? 0.0 : values.first().value.value_or(0.0);
    controller.hysteresis = 1.0;
    controller.stable_time_s = 0;
    if (module.supportsAcFailsafe()) {
        controller.failsafe = 0;
        controller.max_on_min = 0;
    }
    return controller;
}

Json AcsListSupport::toRoute(const AutomaticControlM& controller) {
    Json map = controller.toMap();
    // A controller without any type (nor a kept code) still reads back: a stand-in code and a mark
    // that it stands in.
    if (!map.contains("t")) {
        map["t"] = 0;
        map["_untyped"] = true;
    }
    return map;
}

std::optional<AutomaticControlM> AcsListSupport::fromRoute(const Json& extra) {
    try {
        AutomaticControlM controller = AutomaticControlM::fromMap(extra);
        if (extra.is_object() && extra.contains("_untyped")) {
            controller.type.reset();
            controller.storedTypeCode.reset();
        }
        return controller;
    } catch (const std::exception& e) {
        // Route data that cannot be read ends as a warning and an empty result, so the caller must
        // handle having no controller.
        LogA::w(QStringLiteral("controller editor opened without a controller: ") + QString::fromUtf8(e.what()));
    }
    return std::nullopt;
}

QString AcsTexts::threshold(std::optional<double> value, const QString& absent) {
    if (!value) return absent;
    // In a right-to-left language a negative threshold still reads "-1.0", not "1.0-".
    return ltrIsolateInRtl(localFixed(*value, 1));
}

QString AcsTexts::stableTime(std::optional<qint64> seconds) {
    const qint64 n = seconds.value_or(0);
    // Zero, negative and absent all read as disabled; 1 has its own text for the singular.
    if (n < 1) return tr("Disabled");
    if (n == 1) return tr("1 second");
    return tr("%1 seconds").arg(localNumber(n));
}

QString AcsTexts::minutes(std::optional<qint64> minutes) {
    const qint64 n = minutes.value_or(0);
    if (n < 1) return tr("Disabled");
    if (n == 1) return tr("1 minute");
    return tr("%1 minutes").arg(localNumber(n));
}

QString AcsTexts::newController() { return tr("New controller"); }

QString AcsTexts::sensorLabel(const SensorValueVM& value) {
    if (value.name && !value.name->isEmpty()) return *value.name;
    return tr("Sensor %1").arg(localOneBased(value.id));
}

QString AcsTexts::valueTypeName(const SensorValueVM& value) { return value.type ? value.type->toStringFa() : tr("Value"); }

QString AcsTexts::outputLabel(const ModuleDOut& output) {
    if (output.name) return *output.name;
    return tr("Output %1").arg(localOneBased(output.id));
}
