/*
 * Reads the security system's settings from a JSON map, writes back the part the app may set, and
 * supports copying and hashing. Reading goes through one loose integer rule, with a default for
 * each field except "ic".
 */
#include "models/security_system_config.h"

#include "platform/json_read.h"

#include <nlohmann/json.hpp>

#include <QHashFunctions>

SecuritySystemConfig SecuritySystemConfig::fromMap(const Json& map) {
    jsonMap(map, "ssc");
    SecuritySystemConfig config;
    config.alarm_pin_ind = _toInt(jsonField(map, "is")).value_or(0);
    config.ic = _toInt(jsonField(map, "ic"));
    config.ad = _toInt(jsonField(map, "ad")).value_or(0);
    config.ae = _toInt(jsonField(map, "ae")).value_or(0);
    // The default replaces only a missing or unreadable value; an explicit 0 stays 0.
    config.tc = _toInt(jsonField(map, "tc")).value_or(120);
    return config;
}

// Reading this map back gives siren output 0 and no "ic", so it cannot stand in for the full
// record.
Json SecuritySystemConfig::toMap() const { return Json{{"ad", ad}, {"ae", ae}, {"tc", tc}}; }

SecuritySystemConfig SecuritySystemConfig::copyWith(std::optional<qint64> alarm_pin_ind) const {
    SecuritySystemConfig copy = *this;
    if (alarm_pin_ind) copy.alarm_pin_ind = *alarm_pin_ind;
    return copy;
}

size_t qHash(const SecuritySystemConfig& config, size_t seed) {
    // Hashing has_value as well keeps an unset "ic" apart from one that is 0.
    return qHashMulti(seed, config.alarm_pin_ind, config.ic.has_value(), config.ic.value_or(0), config.ad, config.ae,
                      config.tc);
}

std::optional<qint64> SecuritySystemConfig::_toInt(const Json& value) { return jsonLooseInt(value); }
