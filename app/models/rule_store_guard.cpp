/*
 * Estimates the size of a module's rules in its store and tells whether saving a rule would take
 * it over the limit. The estimate counts nodes and distinct strings, both for the rules and for
 * stored maps kept unread. The save check runs the same estimate on the list before and after the
 * rule is put in, so the two figures can be compared.
 */
#include "models/rule_store_guard.h"

#include "models/module_vm.h"

#include <QSet>

#include <nlohmann/json.hpp>

namespace detail_rule_store_guard {

// The generic condition types the store keeps.
bool storedType(const IfType& type) {
    // A condition of a type not listed here adds nothing to the estimate.
    static const QList<IfType> types = {IfType::DI_Trigger, IfType::DO_Trigger, IfType::Sensor,
                                        IfType::IntertnetConnection_Trigger};
    return types.contains(type);
}

// The strings form a set, so a key or text used by many rules is counted once, while nodes add up
// with every use.
struct Estimate {
    qint64 nodes = 4;
    QSet<QString> strings;

    void add(std::initializer_list<const char*> keys) {
        for (const char* key : keys) strings.insert(QString::fromLatin1(key));
    }
    qint64 total() const {
        qint64 sum = 16 * nodes;
        // Length is taken in UTF-8 bytes, so a Persian letter counts as two. With no rules, no
        // unread maps and the mid "ab", the total is 4 * 16 = 64 for nodes, 20 for the five fixed
        // keys and 3 for the mid, so 87.
        for (const QString& text : strings) sum += text.toUtf8().size() + 1;
        return sum;
    }
};

// A stored value as it stands: one node per value, and every key and text a string.
void addStored(Estimate& estimate, const Json& value) {
    // Containers count as nodes themselves, keys do not: {"a": [1, 2]} adds four nodes (object,
    // array, two numbers) and the string "a".
    estimate.nodes += 1;
    if (value.is_string()) {
        estimate.strings.insert(QString::fromStdString(value.get<std::string>()));
    } else if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            estimate.strings.insert(QString::fromStdString(key));
            addStored(estimate, member);
        }
    } else if (value.is_array()) {
        for (const Json& member : value) addStored(estimate, member);
    }
}

}  // namespace detail_rule_store_guard

using namespace detail_rule_store_guard;

qint64 legacyRuleStoreCost(const QList<IFTTM>& rules, const QString& mid, const QList<RawMap>& unread) {
    Estimate estimate;
    estimate.add({"t", "_c", "mid", "items", "ifts"});
    estimate.strings.insert(mid);
    for (const RawMap& stored : unread) addStored(estimate, stored.toMap());
    for (const IFTTM& rule : rules) {
        estimate.nodes += 6;
        estimate.add({"i", "n", "e", "ifs", "thens"});
        // Rules with a missing or empty name all share the one string "null".
        estimate.strings.insert(rule.n && !rule.n->isEmpty() ? *rule.n : QStringLiteral("null"));
        for (const QList<IfBase>& group : rule.ifs) {
            estimate.nodes += 1;
            for (const IfBase& condition : group) {
                const IfDIO* generic = condition.dio();
                // Skipped conditions cost nothing, but the node of their group has already been
                // counted.
                if (!generic || !storedType(generic->t)) continue;
                estimate.nodes += 5;
                estimate.add({"t", "i", "i2", "v"});
                // Zero and absent are treated alike here and for "to", "dur" and "del": neither
                // adds a node or a key.
                if (generic->c.value_or(0) != 0) {
                    estimate.nodes += 1;
                    estimate.add({"c"});
                }
                if (generic->to.value_or(0) != 0) {
                    estimate.nodes += 1;
                    estimate.add({"to"});
                }
            }
        }
        for (const ThenBase& action : rule.thens) {
            if (const auto* sw = action.as<ThenSwitch>()) {
                estimate.nodes += 4;
                estimate.add({"t", "i", "s"});
                if (sw->dur.value_or(0) != 0) {
                    estimate.nodes += 1;
                    estimate.add({"dur"});
                }
                if (sw->del.value_or(0) != 0) {
                    estimate.nodes += 1;
                    estimate.add({"del"});
                }
            } else if (const auto* notify = action.as<ThenNotify>()) {
                estimate.nodes += 3;
                estimate.add({"t", "message"});
                // A dynamic notification counts an empty string, whatever its message holds.
                estimate.strings.insert(notify->dyn ? QString() : notify->message.value_or(QString()));
            } else if (action.as<ThenScene>() || action.as<ThenSched>()) {
                estimate.nodes += 3;
                estimate.add({"t", "i"});
            }
        }
    }
    return estimate.total();
}

QList<IFTTM> rulesWith(const QList<IFTTM>& rules, const IFTTM& rule) {
    // Works on a copy, so the caller's list stays as it was. A matching rule is replaced in its
    // place; otherwise the new one goes to the end.
    QList<IFTTM> list = rules;
    for (IFTTM& entry : list) {
        if (entry.sameRule(rule)) {
            entry = rule;
            return list;
        }
    }
    list.append(rule);
    return list;
}

bool legacyRuleSaveOverflows(const ModuleVM& vm, const IFTTM& rule) {
    const QList<IFTTM> rules = vm.iftts.value_or(QList<IFTTM>());
    const qint64 before = legacyRuleStoreCost(rules, vm.mid, vm.unreadable_iftt_maps);
    const qint64 after = legacyRuleStoreCost(rulesWith(rules, rule), vm.mid, vm.unreadable_iftt_maps);
    // Both conditions are needed, so a store already above the limit can still take an edit that
    // doesn't enlarge it. If the limit were 1000, going from 1200 to 1150 would pass, while 1200
    // to 1210 would count as an overflow.
    return after > kLegacyRuleStoreLimit && after > before;
}
