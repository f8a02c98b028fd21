#pragma once

#include "models/c_icon.h"
#include "models/document.h"
#include "models/io_kinds.h"
#include "platform/json.h"

#include <QString>

#include <optional>

// One input of a current module, an item of its "dins" collection; "config.din_upsert" sends exactly
// its written form.
struct DinM1 : Document {
    std::optional<QString> n;
    std::optional<CIcon> ic;
    ISwitchType t = ISwitchType::DETACHED;
    std::optional<qint64> o;    // id of the bound output
    std::optional<qint64> inv;  // 1 when inverted
    std::optional<qint64> it;   // inching time, seconds

    // Fails with FormatError naming the key for a value of the wrong type or a "t" outside 0 to 3
    // ("dins" when `map` is not a map).
    static DinM1 fromMap(const Json& map);
    // "i" always (null when unset), then "n", "ic", "t" (always present after reading), "o", "inv", "it".
    Json toMap() const;
    // "{id: 2, name: Door, icon: 86, type: 1, boundOutputId: 0, inverted: null, inching_time_s: null}".
    QString toString() const;

    // The id takes no part: two inputs with the same settings are equal.
    bool operator==(const DinM1& other) const;
};

size_t qHash(const DinM1& input, size_t seed = 0);
