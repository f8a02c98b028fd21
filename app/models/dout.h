#pragma once

#include "models/c_icon.h"
#include "models/document.h"
#include "platform/json.h"

#include <QString>

#include <optional>

// One output of a current module, an item of its "douts" collection; "config.dout_upsert" sends
// exactly its written form.
struct DoutM1 : Document {
    std::optional<QString> n;
    std::optional<qint64> ss;  // startup state, a RelayStartupState number kept as the number
    std::optional<CIcon> ic;
    std::optional<qint64> inv;  // 1 when inverted
    std::optional<qint64> hd;   // 1 when hidden from lists, group tiles and pickers
    std::optional<qint64> ul;   // 1 when the security system has locked the output

    // Fails with FormatError naming the key for a value of the wrong type ("douts" when `map` is
    // not a map).
    static DoutM1 fromMap(const Json& map);
    // "i" always (null when unset), then "n", "ss", "ic", "inv", "hd", "ul" when set.
    Json toMap() const;
    // "{i:0, n:Pump, icon:121}", for logs.
    QString toString() const;
};
