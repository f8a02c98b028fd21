#pragma once

#include "platform/json.h"

#include <QString>

#include <optional>

// One learned radio code of a module ("rfs" of a configuration, "rf.codes_get_all"). The raw value
// `c` and the signal parameters stay on the local road: a copy that came over the cloud may lack
// them.
struct RFCodeM {
    std::optional<qint64> c;    // the raw code value
    std::optional<qint64> rid;  // id under which the module stores the code
    std::optional<QString> n;
    std::optional<QString> dev;
    bool rh = false;  // hidden
    std::optional<qint64> bt;
    std::optional<qint64> pc;
    std::optional<qint64> pl;

    // Lenient and never failing on a map: short keys or the long ones ("code", "id", "name",
    // "device", "hidden"), numbers as integers, reals or texts ("0x1F"); hidden when the value is the
    // number 1 (or a text holding it). Fails with FormatError("rfs") only when `map` is not a map.
    static RFCodeM fromMap(const Json& map);
    // "c", "rid", "n", "dev" when set; "rh": 1 when hidden; "bt", "pc", "pl" when set.
    Json toMap() const;
    RFCodeM copyWith() const { return *this; }

    // The trimmed name, else the trimmed device name, else "RF " and the code value, else "RF".
    QString displayName() const;
    // How the private merge of configurations matches codes: "rid:5" when the code has an id other
    // than 0, else "legacy:" and the code value.
    QString identityKey() const;
    // How the RF screens find this code among others: by id when it has one (0 too: only the merge key
    // takes 0 as no id), else by its code value; a code with neither matches nothing.
    bool sameCode(const RFCodeM& other) const;

    bool operator==(const RFCodeM&) const = default;
};

size_t qHash(const RFCodeM& code, size_t seed = 0);
