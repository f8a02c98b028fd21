/*
 * Compares, hashes, labels and converts the records of a module's outputs, inputs and sensors. The
 * record() methods copy a view item's settings into the form the module takes, leaving live state
 * behind. Display text is built from a reading, the decimals for its kind and its unit. Groups and
 * sensor values are compared through their JSON form, where an integer and a real are different
 * values.
 */
#include "models/module_vm_items.h"

#include "l10n/local_number.h"
#include "platform/checked_number.h"
#include "platform/json.h"

#include <nlohmann/json.hpp>

#include <QHashFunctions>

#include <cmath>

namespace detail_module_vm_items {

// Two absent groups are equal, and an absent one never equals a present one. The first line
// settles both cases, so the maps are read only when both groups exist.
bool sameGroup(const std::optional<GroupM>& a, const std::optional<GroupM>& b) {
    if (!a || !b) return !a && !b;
    return sameJson(a->toMap(), b->toMap(), NumberMatch::byValueAndKind);
}

}  // namespace detail_module_vm_items

QString ModuleDOut::to_string_for_ui() const {
    // An empty name counts as no name, so output 0 with an empty name shows as number 1 instead of
    // a blank label.
    if (name && !name->isEmpty()) return *name;
    return localOneBased(id);
}

QString ModuleDOut::toString() const { return QStringLiteral("sw[%1]=%2)").arg(id).arg(state); }

DoutM1 ModuleDOut::record() const {
    DoutM1 record;
    record.i = id;
    record.n = name;
    record.ss = startupState;
    record.ic = icon;
    record.inv = inverted;
    record.hd = hidden;
    record.ul = locked;
    return record;
}

DinM1 ModuleDIn::record() const {
    DinM1 record;
    record.i = id;
    record.n = name;
    if (icon && icon->inCatalogue()) record.ic = icon;
    if (type) record.t = *type;
    record.o = output;
    record.inv = inverted;
    record.it = inchingTime;
    return record;
}

bool ModuleDOut::operator==(const ModuleDOut& other) const {
    return id == other.id && name == other.name && state == other.state && inverted == other.inverted &&
           startupState == other.startupState && hidden == other.hidden && locked == other.locked &&
           stateUnknown == other.stateUnknown && icon == other.icon &&
           detail_module_vm_items::sameGroup(group, other.group);
}

size_t qHash(const ModuleDOut& output, size_t seed) {
    // Icon and group are left out: outputs that differ only there hash alike and are told apart by
    // operator==. Equal outputs still get equal hashes, which is what a hash container needs. A
    // field added here must also take part in operator==.
    return qHashMulti(seed, output.id, output.name.value_or(QString()), output.state, output.inverted.value_or(-1),
                      output.startupState.value_or(-1), output.hidden.value_or(-1), output.locked.value_or(-1),
                      output.stateUnknown);
}

bool SensorVM1::operator==(const SensorVM1& other) const {
    // The sizes are compared here so that the loop below can use one index for both lists. The
    // order of the values counts.
    if (id != other.id || name != other.name || p != other.p || state != other.state || qr != other.qr ||
        values.size() != other.values.size())
        return false;
    for (qsizetype k = 0; k < values.size(); ++k) {
        if (!sameJson(values.at(k).toMap(), other.values.at(k).toMap(), NumberMatch::byValueAndKind)) return false;
    }
    return true;
}

int SensorValueVM::decimals() const { return type && type->value() == SensorType_t::WaterLevel_raw ? 2 : 1; }

QString SensorValueVM::format(std::optional<double> reading) const {
    // The presence test must come first, because the finite test dereferences the reading.
    if (!reading || !std::isfinite(*reading)) return QStringLiteral("—");
    // QString::number ignores the locale, so the separator stays a point: 1.234 as a raw water
    // level gives "1.23m", and 25 as a temperature gives "25.0°".
    return QString::number(*reading, 'f', decimals()) + unit();
}

QString SensorValueVM::formatInLanguage(std::optional<double> reading) const {
    if (!reading || !std::isfinite(*reading)) return QStringLiteral("—");
    return localFixed(*reading, decimals()) + unit();
}

QString SensorValueVM::unit() const {
    if (!type) return {};
    switch (type->value()) {
    case SensorType_t::TemperatureHumidity: return QStringLiteral("°C/%");
    case SensorType_t::Temperature: return QStringLiteral("°");
    case SensorType_t::Humidity: return QStringLiteral("%");
    case SensorType_t::WaterLevel_raw: return QStringLiteral("m");
    case SensorType_t::WaterLevel_percent: return QStringLiteral("%");
    case SensorType_t::WaterLevel_liter: return QStringLiteral("L");
    case SensorType_t::FlowRate: return QStringLiteral(" L/min");
    case SensorType_t::FlowMeter:
    case SensorType_t::FlowVolume: return QStringLiteral(" L");
    case SensorType_t::Test: return QStringLiteral("test");
    // A kind without a unit adds nothing, and the formatted number stands alone.
    default: return {};
    }
}
