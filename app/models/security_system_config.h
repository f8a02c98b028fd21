#pragma once

#include "platform/json.h"

#include <QtGlobal>

#include <optional>

// The security system's settings ("ssc" of a configuration). Every field is read with the loose
// integer rule, so the record also reads from the values of a settings form (texts, 0/1 toggles).
struct SecuritySystemConfig {
    qint64 alarm_pin_ind = 0;     // "is": output that drives the siren; 255 means no siren output
    std::optional<qint64> ic;     // "ic": reported by the module; kept, never interpreted, never written
    qint64 ad = 0;                // "ad": alarm (siren) duration in seconds
    qint64 ae = 0;                // "ae": 1 when the siren sounds on a trigger
    qint64 tc = 120;              // "tc": seconds a second notice of the same sensor is held back

    // Unreadable values take the defaults above; fails only when `map` is not a map.
    static SecuritySystemConfig fromMap(const Json& map);
    // Exactly "ad", "ae", "tc": the module owns the siren output and "ic".
    Json toMap() const;
    // A copy with the given siren output, or the same one.
    SecuritySystemConfig copyWith(std::optional<qint64> alarm_pin_ind = std::nullopt) const;
    // The loose integer rule (see jsonLooseInt).
    static std::optional<qint64> _toInt(const Json& value);

    bool operator==(const SecuritySystemConfig&) const = default;
};

size_t qHash(const SecuritySystemConfig& config, size_t seed = 0);
