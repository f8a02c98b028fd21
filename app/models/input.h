#pragma once

#include "models/c_icon.h"
#include "models/io_kinds.h"
#include "platform/json.h"

#include <QString>

#include <optional>

// One input of a legacy module; position k of a configuration's "inputs" is input k.
struct InputM {
    std::optional<QString> n;
    std::optional<CIcon> ic;
    ISwitchType t = ISwitchType::DETACHED;
    std::optional<qint64> o;    // id of the bound output
    std::optional<qint64> inv;  // 1 when inverted
    std::optional<qint64> it;   // inching time, seconds

    // Fails with FormatError naming the key for a value of the wrong type or a "t" outside 0 to 3
    // ("inputs" when `map` is not a map).
    static InputM fromMap(const Json& map);
    // "n", "ic" when set; "t" always; "o", "inv", "it" when set.
    Json toMap() const;
    InputM copyWith() const { return *this; }
    // "InputM{name: Door, icon: 86, type: 1, boundOutputId: 0, inverted: null, inching_time_s: null}".
    QString toString() const;

    bool operator==(const InputM&) const = default;
};

size_t qHash(const InputM& input, size_t seed = 0);
