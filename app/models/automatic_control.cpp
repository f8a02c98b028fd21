/*
 * Carries a controller between its JSON map and AutomaticControlM, keeping what the fields cannot
 * hold. fromMap stores two kinds of leftovers beside the fields: a type code without a constant,
 * and whole numbers too large for a double to hold exactly. toMap writes a leftover back only
 * while the type is still absent, or while the threshold field still equals the number read.
 * Thresholds are kept as a middle and half a distance, which setThresholds, lower and upper
 * convert. Equality and hash look at the fields alone, not at the leftovers.
 */
#include "models/automatic_control.h"

#include "models/record_fields.h"
#include "platform/errors.h"
#include "platform/json_read.h"

#include <nlohmann/json.hpp>

namespace detail_automatic_control {

QString orNullText(const std::optional<qint64>& value) { return value ? QString::number(*value) : QStringLiteral("null"); }
// QString::number keeps six significant digits by default, so 1234.5678 prints as 1234.57: enough
// for a log text, not for storing.
QString orNullText(const std::optional<double>& value) { return value ? QString::number(*value) : QStringLiteral("null"); }

// The whole number under `key` when it lies past 2^53 either way; none otherwise (a real, or a
// whole within 2^53, which goes back as a real).
std::optional<AutomaticControlM::StoredWhole> wholeBeyondReal(const Json& map, const char* key) {
    const Json& value = jsonField(map, key);
    // Unsigned is tested first because is_number_integer is true for unsigned numbers too, and a
    // value above 2^63 - 1 would not fit the qint64 read below.
    if (value.is_number_unsigned()) {
        const quint64 whole = value.get<quint64>();
        if (whole <= (quint64(1) << 53)) return std::nullopt;
        return AutomaticControlM::StoredWhole{whole, true};
    }
    if (value.is_number_integer()) {
        const qint64 whole = value.get<qint64>();
        if (whole <= (qint64(1) << 53) && whole >= -(qint64(1) << 53)) return std::nullopt;
        // The cast keeps the bit pattern of a negative number; realOrStored casts it back to
        // qint64 and gets the same value.
        return AutomaticControlM::StoredWhole{static_cast<quint64>(whole), false};
    }
    return std::nullopt;
}

// The stored whole number when `field` still holds the real read from it, else the field as a real.
Json realOrStored(const std::optional<double>& field, const std::optional<AutomaticControlM::StoredWhole>& stored) {
    if (stored) {
        const Json whole = stored->isUnsigned ? Json(stored->bits) : Json(static_cast<qint64>(stored->bits));
        if (whole.get<double>() == *field) return whole;
    }
    return Json(*field);  // a double: written with its fraction
}

}  // namespace detail_automatic_control

std::optional<AC_t> AC_t::fromInt(qint64 code) {
    // The int code is widened to qint64 for the comparison, so a huge number is never cut down to
    // a code that happens to match.
    for (const AC_t& type : {NA(), BANG_BANG(), PID()})
        if (type.code() == code) return type;
    return std::nullopt;
}

QString AC_t::toLocalizedString() const {
    switch (code_) {
    case 0: return tr("N/A");
    case 1: return tr("Bang-Bang");
    case 2: return QStringLiteral("PID");
    default: return label();
    }
}

AutomaticControlM AutomaticControlM::fromMap(const Json& map) {
    AutomaticControlM controller;
    controller.i = readInt(map, "i");
    controller.name = readText(map, "n");
    controller.enabled = readInt(map, "e");
    const std::optional<qint64> type = readInt(map, "t");
    if (!type) throw FormatError("t");
    controller.type = AC_t::fromInt(*type);
    // With "t" as 7 the type stays empty and 7 is kept here, which toMap writes back. A type set
    // later takes precedence over it.
    if (!controller.type) controller.storedTypeCode = *type;
    controller.i1 = readInt(map, "i1");
    controller.i2 = readInt(map, "i2");
    controller.oid = readInt(map, "io");
    controller.output_inverted = readInt(map, "oin");
    controller.setpoint = readNum(map, "s");
    controller.hysteresis = readNum(map, "h");
    // Looks at the raw map again, since the double in the field has already lost the lowest digits
    // of a large whole.
    if (controller.setpoint) controller.storedSetpoint = detail_automatic_control::wholeBeyondReal(map, "s");
    if (controller.hysteresis) controller.storedHysteresis = detail_automatic_control::wholeBeyondReal(map, "h");
    controller.stable_time_s = readInt(map, "st");
    controller.failsafe = readInt(map, "fs");
    controller.max_on_min = readInt(map, "mx");
    return controller;
}

Json AutomaticControlM::toMap() const {
    using record_fields::putPresent;
    Json map = Json::object();
    map["i"] = record_fields::orNull(i);
    // An empty name is left out like an absent one, so it reads back as absent.
    if (name && !name->isEmpty()) map["n"] = *name;
    putPresent(map, "e", enabled);
    if (type) map["t"] = type->code();
    else if (storedTypeCode) map["t"] = *storedTypeCode;
    putPresent(map, "i1", i1);
    putPresent(map, "i2", i2);
    putPresent(map, "io", oid);
    putPresent(map, "oin", output_inverted);
    if (setpoint) map["s"] = detail_automatic_control::realOrStored(setpoint, storedSetpoint);
    if (hysteresis) map["h"] = detail_automatic_control::realOrStored(hysteresis, storedHysteresis);
    putPresent(map, "st", stable_time_s);
    putPresent(map, "fs", failsafe);
    putPresent(map, "mx", max_on_min);
    return map;
}

AutomaticControlM AutomaticControlM::copyWith(std::optional<QString> newName) const {
    AutomaticControlM copy = *this;
    if (newName) copy.name = std::move(newName);
    return copy;
}

// Thresholds 20 and 26 give setpoint 23 and hysteresis 3, from which lower() and upper() return 20
// and 26. Given as 26 and 20, hysteresis becomes -3 and lower() still returns 26.
void AutomaticControlM::setThresholds(double lowerValue, double upperValue) {
    setpoint = (lowerValue + upperValue) / 2;
    hysteresis = (upperValue - lowerValue) / 2;
    // Without the resets, a new value equal to the real read before would be written as the old
    // stored whole.
    storedSetpoint.reset();
    storedHysteresis.reset();
}

bool AutomaticControlM::operator==(const AutomaticControlM& o) const {
    return i == o.i && name == o.name && enabled == o.enabled && type == o.type && i1 == o.i1 && i2 == o.i2 && oid == o.oid &&
           output_inverted == o.output_inverted && setpoint == o.setpoint && hysteresis == o.hysteresis &&
           stable_time_s == o.stable_time_s && failsafe == o.failsafe && max_on_min == o.max_on_min;
}

std::optional<double> AutomaticControlM::lower() const {
    if (!setpoint || !hysteresis) return std::nullopt;
    return *setpoint - *hysteresis;
}

std::optional<double> AutomaticControlM::upper() const {
    if (!setpoint || !hysteresis) return std::nullopt;
    return *setpoint + *hysteresis;
}

QString AutomaticControlM::toString() const {
    using detail_automatic_control::orNullText;
    return QStringLiteral("AutomaticcontrolM{id: %1, name: %2, enabled: %3, type: %4, i1: %5, i2: %6, oid: %7, setpoint: %8, "
                          "hysteresis: %9, stable_time_s: %10, failsafe: %11, max_on_min: %12}")
        .arg(orNullText(i), name.value_or(QStringLiteral("null")), orNullText(enabled),
             type ? type->label() : QStringLiteral("null"), orNullText(i1), orNullText(i2), orNullText(oid),
             orNullText(setpoint), orNullText(hysteresis))
        .arg(orNullText(stable_time_s), orNullText(failsafe), orNullText(max_on_min));
}

size_t qHash(const AutomaticControlM& c, size_t seed) {
    // The type is hashed by its code, the same thing its equality compares, so equal controllers
    // get equal hashes. A field added to operator== may be added here too, but one hashed here
    // must also be compared there.
    const std::optional<int> type = c.type ? std::optional<int>(c.type->code()) : std::nullopt;
    return record_fields::hashFields(std::tie(c.i, c.name, c.enabled, type, c.i1, c.i2, c.oid, c.output_inverted, c.setpoint,
                                              c.hysteresis, c.stable_time_s, c.failsafe, c.max_on_min),
                                     seed);
}

QString acFailsafeShortLabel(std::optional<qint64> code) {
    // A free function has no tr() of its own; these labels are looked up in the AutomaticControlM
    // translation context.
    if (code == 1) return AutomaticControlM::tr("ON");
    if (code == 2) return AutomaticControlM::tr("unchanged");
    return AutomaticControlM::tr("OFF");
}
