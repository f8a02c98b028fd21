/*
 * Reads and writes whole if-then rules, leaving each condition to IfBase and each action to
 * ThenBase. The legacy form has no writer of its own: it is made by rewriting the finished current
 * form, so a field added to toMap appears in both.
 */
#include "models/iftt_rule.h"

#include "platform/errors.h"
#include "platform/json_read.h"

#include <nlohmann/json.hpp>

namespace detail_iftt_rule {

// The value under the short key when present and not null, else under the long one.
const Json& shortOrLong(const Json& map, const char* key, const char* alias) { return jsonField(map, key, alias); }

// Renames "i" and "i2" and leaves out nulls, at every depth, keeping the order of what is kept.
Json legacyForm(const Json& value) {
    // {"i": 3, "i2": null, "v": 1} becomes {"id": 3, "v": 1}. The renaming goes by key alone, so
    // it also reaches the maps inside actions.
    if (value.is_object()) {
        Json map = Json::object();
        for (const auto& [key, entry] : value.items()) {
            if (entry.is_null()) continue;
            const std::string name = key == "i" ? "id" : key == "i2" ? "id2" : key;
            map[name] = legacyForm(entry);
        }
        return map;
    }
    if (value.is_array()) {
        Json list = Json::array();
        for (const Json& entry : value) {
            // Dropping a null moves the later entries up: [1, null, 2] becomes [1, 2].
            if (!entry.is_null()) list.push_back(legacyForm(entry));
        }
        return list;
    }
    return value;
}

}  // namespace detail_iftt_rule

using namespace detail_iftt_rule;

IFTTM IFTTM::fromMap(const Json& map) {
    IFTTM rule;
    const Json* groups = jsonList(map, "ifs");
    if (!groups) throw FormatError("ifs");
    for (std::size_t g = 0; g < jsonSize(*groups); ++g) {
        const Json& group = jsonAt(*groups, g);
        if (!group.is_array()) throw FormatError("ifs");
        QList<IfBase> conditions;
        // A condition that cannot be read throws out of the whole rule; skipping it would leave a
        // group that holds more easily than intended.
        for (std::size_t c = 0; c < jsonSize(group); ++c) conditions.append(IfBase::fromMap(jsonAt(group, c)));
        rule.ifs.append(std::move(conditions));
    }
    rule.i = IfBase::_to_int_v0(shortOrLong(map, "i", "id"));
    rule.n = readText(map, "n");
    rule.e = readInt(map, "e");
    rule.rp = IfBase::_to_int_v0(shortOrLong(map, "rp", "repeatPeriod"));
    // Without a list of actions the rule keeps its empty one.
    if (auto actions = readList(map, "thens", [](const Json& item) { return ThenBase::fromMap(item); }))
        rule.thens = std::move(*actions);
    return rule;
}

Json IFTTM::toMap() const {
    Json map = Json::object();
    map["i"] = i ? Json(*i) : Json();
    Json groups = Json::array();
    for (const QList<IfBase>& group : ifs) {
        Json conditions = Json::array();
        for (const IfBase& condition : group) conditions.push_back(condition.toMap());
        groups.push_back(std::move(conditions));
    }
    map["ifs"] = std::move(groups);
    Json actions = Json::array();
    for (const ThenBase& action : thens) actions.push_back(action.toMap());
    map["thens"] = std::move(actions);
    if (n) map["n"] = *n;
    if (e) map["e"] = *e;
    // A period of 0 is left out and reads back as absent, so such a rule does not compare equal to
    // itself after a round trip, although both mean no repeat.
    if (rp && *rp > 0) map["rp"] = *rp;
    return map;
}

// An absent id is null in toMap, so here it has no key at all.
Json IFTTM::toMap_v0() const { return legacyForm(toMap()); }
