#pragma once

#include "models/document.h"
#include "models/input.h"
#include "platform/json.h"

#include <QString>

// One input of a current module, an item of its "dins" collection; "config.din_upsert" sends exactly
// its written form. Its settings are those of a legacy input (InputM) with the input's id.
struct DinM1 : Document, InputM {
    // Fails with FormatError naming the key for a value of the wrong type or a "t" outside 0 to 3
    // ("dins" when `map` is not a map).
    static DinM1 fromMap(const Json& map);
    // "i" always (null when unset), then "n", "ic", "t" (always), "o", "inv", "it" as InputM writes them.
    Json toMap() const;
    // "{id: 2, name: Door, icon: 86, type: 1, boundOutputId: 0, inverted: null, inching_time_s: null}".
    QString toString() const;

    const InputM& settings() const { return *this; }
    // The id takes no part: two inputs with the same settings are equal.
    bool operator==(const DinM1& other) const { return settings() == other.settings(); }
};

inline size_t qHash(const DinM1& input, size_t seed = 0) { return qHash(input.settings(), seed); }
