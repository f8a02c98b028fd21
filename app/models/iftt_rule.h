#pragma once

#include "models/document.h"
#include "models/if_conditions.h"
#include "models/then_actions.h"
#include "platform/json.h"

#include <QList>
#include <QString>

#include <optional>

// One if-then rule of a module: it fires when any group holds (a group holds when all its
// conditions do) and then runs its actions in order. The id is the Document's "i".
struct IFTTM : Document {
    std::optional<QString> n;    // name
    std::optional<qint64> e;     // 1 enabled, 0 disabled
    std::optional<qint64> rp;    // repeat period in seconds; absent or 0: none
    QList<QList<IfBase>> ifs;    // groups joined by OR, conditions within a group by AND
    QList<ThenBase> thens;

    // The current form. Fails with FormatError without an "ifs" list, for a group that is not a
    // list, a condition or action that is not a map or has an unusable type, a "thens" that is not a
    // list, an "n" that is not text or an "e" that is not an integer. "i" else "id", "rp" else
    // "repeatPeriod": the short key wins when present, even when it does not read.
    static IFTTM fromMap(const Json& map);
    // "i" (null when absent), "ifs", "thens", then "n", "e" when present and "rp" when above 0.
    Json toMap() const;
    // The legacy form: toMap with every "i" renamed "id" and every "i2" "id2", at every depth, and
    // every null left out.
    Json toMap_v0() const;

    // The module's notion of the same rule: the same id.
    bool sameRule(const IFTTM& other) const { return i == other.i; }
    bool operator==(const IFTTM&) const = default;
};
