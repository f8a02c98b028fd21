#include "services/config_edit.h"

#include "daos/data_dao.h"
#include "daos/private_config_merge.h"

#include <nlohmann/json.hpp>

#include <vector>

Json fieldsChangedOver(Json base, const Json& before, const Json& after) {
    if (!base.is_object()) base = Json::object();
    if (after.is_object()) {
        for (auto field = after.begin(); field != after.end(); ++field) {
            const auto was = before.is_object() ? before.find(field.key()) : before.end();
            // By value and kind: a number the page turned from a real into an integer is a change.
            if (!before.is_object() || was == before.end() || !sameJson(*was, field.value(), NumberMatch::byValueAndKind))
                base[field.key()] = field.value();
        }
    }
    if (before.is_object())
        for (auto field = before.begin(); field != before.end(); ++field)
            if (!after.is_object() || !after.contains(field.key())) base.erase(field.key());
    return base;
}

namespace detail_config_edit {

// Both maps carry the same id "i".
bool sameId(const Json& a, const Json& b) {
    if (!a.is_object() || !b.is_object()) return false;
    const auto x = a.find("i");
    const auto y = b.find("i");
    return x != a.end() && y != b.end() && !x->is_null() && sameJson(*x, *y, NumberMatch::byValueAndKind);
}

// Two maps of which neither carries an id "i": elements known by their place in a list.
bool placed(const Json& a, const Json& b) { return a.is_object() && b.is_object() && !a.contains("i") && !b.contains("i"); }

// A changed value inside a record: a map as heldWhereUnchanged merges one; a list (of steps, members,
// conditions, values) element by element, each element the edit left as it was going back as held,
// and an edited element merged over the held one of the same place when both carry the same id "i",
// or, in a list whose length the edit kept, when neither carries one (an element known by its place).
// `before` is `held` as read, so where the two lists differ in length nothing is taken from `held`.
Json heldInside(const Json& held, const Json& before, const Json& after) {
    if (held.is_object() && before.is_object() && after.is_object()) return heldWhereUnchanged(held, before, after);
    if (!held.is_array() || !before.is_array() || !after.is_array() || held.size() != before.size()) return after;
    const bool byPlace = after.size() == before.size();
    Json out = Json::array();
    std::vector<bool> used(held.size(), false);
    for (std::size_t n = 0; n < after.size(); ++n) {
        const Json& element = after[n];
        std::optional<std::size_t> same;
        for (std::size_t k = 0; k < before.size() && !same; ++k)
            if (!used[k] && sameJson(before[k], element, NumberMatch::byValueAndKind)) same = k;
        if (same) {
            used[*same] = true;
            out.push_back(held[*same]);
        } else if (n < before.size() && !used[n] && (sameId(before[n], element) || (byPlace && placed(before[n], element)))) {
            used[n] = true;
            out.push_back(heldWhereUnchanged(held[n], before[n], element));
        } else {
            out.push_back(element);
        }
    }
    return out;
}

}  // namespace detail_config_edit

Json heldWhereUnchanged(const Json& held, const Json& before, const Json& after) {
    if (!held.is_object() || !after.is_object()) return after;
    Json out = after;
    std::vector<std::string> notHeld;  // written by the app's reading alone, left as read: not sent
    for (auto field = out.begin(); field != out.end(); ++field) {
        const auto was = before.is_object() ? before.find(field.key()) : before.end();
        if (was == before.end()) continue;
        const bool unchanged = sameJson(*was, field.value(), NumberMatch::byValueAndKind);
        const auto kept = held.find(field.key());
        if (kept == held.end()) {
            if (unchanged) notHeld.push_back(field.key());
            continue;
        }
        field.value() = unchanged ? *kept : detail_config_edit::heldInside(*kept, *was, field.value());
    }
    for (const std::string& key : notHeld) out.erase(key);
    for (auto field = held.begin(); field != held.end(); ++field)
        if (!out.contains(field.key()) && !(before.is_object() && before.contains(field.key()))) out[field.key()] = field.value();
    return out;
}

Json heldWhereUnread(Json sent, const Json& held, const Json& before, const Json& shown, const Json& after) {
    const auto inside = [](const Json& value, const char* kind) { return kind[0] == 'o' ? value.is_object() : value.is_array(); };
    for (const char* kind : {"o", "a"}) {
        if (!inside(sent, kind) || !inside(held, kind) || !inside(before, kind) || !inside(shown, kind) || !inside(after, kind)) continue;
        if (sent.is_array()) {
            if (held.size() != sent.size() || before.size() != sent.size() || shown.size() != sent.size() || after.size() != sent.size()) return sent;
            for (std::size_t n = 0; n < sent.size(); ++n) sent[n] = heldWhereUnread(sent[n], held[n], before[n], shown[n], after[n]);
            return sent;
        }
        for (auto field = held.begin(); field != held.end(); ++field) {
            const std::string& key = field.key();
            if (!sent.contains(key) || !shown.contains(key) || !after.contains(key)) continue;
            // Not read: left out of the reading, or read as nothing where the module holds a value.
            if (!before.contains(key) || (before[key].is_null() && !field.value().is_null())) {
                if (sameJson(after[key], shown[key], NumberMatch::byValueAndKind)) sent[key] = field.value();
            } else {
                sent[key] = heldWhereUnread(sent[key], field.value(), before[key], shown[key], after[key]);
            }
        }
    }
    return sent;
}

Json heldWhereFilledIn(Json sent, const Json& held, const Json& before, const Json& shown, const Json& after) {
    if (sent.is_array() && held.is_array() && before.is_array() && shown.is_array() && after.is_array()) {
        if (held.size() != sent.size() || before.size() != sent.size() || shown.size() != sent.size() || after.size() != sent.size()) return sent;
        for (std::size_t n = 0; n < sent.size(); ++n) sent[n] = heldWhereFilledIn(sent[n], held[n], before[n], shown[n], after[n]);
        return sent;
    }
    if (!sent.is_object() || !held.is_object() || !before.is_object() || !shown.is_object() || !after.is_object()) return sent;
    for (auto field = shown.begin(); field != shown.end(); ++field) {
        const std::string& key = field.key();
        if (sent.contains(key) && after.contains(key) && !before.contains(key) && !held.contains(key) &&
            sameJson(after[key], field.value(), NumberMatch::byValueAndKind))
            sent.erase(key);
    }
    for (auto field = held.begin(); field != held.end(); ++field) {
        const std::string& key = field.key();
        if (sent.contains(key) && before.contains(key) && shown.contains(key) && after.contains(key))
            sent[key] = heldWhereFilledIn(sent[key], field.value(), before[key], shown[key], after[key]);
    }
    return sent;
}

Json heldItemWithEdit(const std::optional<Json>& held, const Json& after, const HeldItemReading& asRead) {
    if (!held || !held->is_object()) return after;
    Json before;
    try {
        before = asRead(*held);
    } catch (const std::exception&) {
        return after;  // not read by this app: the edit cannot have started from it
    }
    return heldWhereUnchanged(*held, before, after);
}

Json heldListWithChange(const Json& heldList, const std::function<bool(const Json&)>& names, const std::optional<Json>& edited,
                        const HeldItemReading& asRead) {
    Json out = Json::array();
    bool picked = false;
    if (heldList.is_array()) {
        for (const Json& item : heldList) {
            if (!names(item) || (edited && picked)) {
                out.push_back(item);  // an edit takes the first item picked; a later one stays as held
                continue;
            }
            picked = true;
            if (edited) out.push_back(heldItemWithEdit(item, *edited, asRead));
        }
    }
    if (!picked && edited) out.push_back(*edited);
    return out;
}

Task<std::optional<Json>> storedModuleConfig(QString mid) {
    QStringList kinds{QStringLiteral("config")};
    const QList<Json> stored = co_await DataDao::I().moduleDocs(mid, std::move(kinds));
    if (stored.isEmpty() || !stored.first().is_object()) co_return std::nullopt;
    co_return withoutStoreKeys(stored.first());
}

std::optional<QString> heldLabel(const std::optional<QString>& chosen, const std::optional<QString>& stored) {
    return chosen.value_or(QString()) == stored.value_or(QString()).trimmed() ? stored : chosen;
}
