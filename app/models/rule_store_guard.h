#pragma once

// The estimate of how much of an older module's fixed rule store a rule list fills, and the test
// the rule editor makes before it sends a rule to such a module.

#include "models/iftt_rule.h"
#include "models/raw_map.h"

#include <QList>
#include <QString>

struct ModuleVM;

// The store's limit, in the units of legacyRuleStoreCost.
inline constexpr qint64 kLegacyRuleStoreLimit = 1800;

// 16 per node plus, per distinct string, its UTF-8 length + 1. `unread`: stored rules the app could
// not read, each counted as stored (every value a node, every key and text a string), so that the
// estimate never leaves out what the module's store holds.
qint64 legacyRuleStoreCost(const QList<IFTTM>& rules, const QString& mid, const QList<RawMap>& unread = {});
// A copy of `rules` with the first rule of the same id replaced by `rule`, or `rule` appended.
QList<IFTTM> rulesWith(const QList<IFTTM>& rules, const IFTTM& rule);
// True when the module's list with `rule` saved would cost more than the limit and more than now; the
// module's unreadable rules count on both sides.
bool legacyRuleSaveOverflows(const ModuleVM& vm, const IFTTM& rule);
