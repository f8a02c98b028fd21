#pragma once

// The lists a module holds and the operations the app's screens offer on each (add, edit unchanged,
// edit one field, delete another item, the enable switch, reorder, rename), as rows: each list held
// with an item of fields of its own, a plain one and one of a kind (or shape) this app does not read;
// how the app writes each operation; and the same change made to the held list, which is what the
// module, or for a sample module the store, must hold afterwards. Pressed over FakeModule on loopback
// and over the store of a sample module alike.

#include "absurd_records.h"
#include "models/automatic_control.h"
#include "models/din.h"
#include "models/dout.h"
#include "models/group.h"
#include "models/iftt_rule.h"
#include "models/scene.h"
#include "models/schedule.h"
#include "models/security_sensor.h"
#include "platform/errors.h"
#include "run_task.h"
#include "services/config_edit.h"
#include "services/handlers.h"
#include "views/security_system/security_entries.h"

#include <nlohmann/json.hpp>

#include <QList>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <optional>

namespace held_operation_rows {

using namespace std::chrono_literals;

enum class Op { add, editUnchanged, editField, deleteOther, switchOff, reorder, rename };

inline const std::map<Op, const char*>& opNames() {
    static const std::map<Op, const char*> names{{Op::add, "add"},
                                                 {Op::editUnchanged, "edit unchanged"},
                                                 {Op::editField, "edit one field"},
                                                 {Op::deleteOther, "delete another item"},
                                                 {Op::switchOff, "switch off"},
                                                 {Op::reorder, "reorder"},
                                                 {Op::rename, "rename"}};
    return names;
}

// How the app writes one operation on the first held item (read by the app's own reader), and the
// same change made to the held map itself: what the module should hold afterwards.
struct Change {
    std::function<void(Json&)> onRecord;  // on the record as the app writes it (its map), read back by the reader
    std::function<void(Json&)> onHeld;    // on the map the module holds
};

// One list of a module as the app writes it.
struct HeldList {
    const char* list;    // as the user knows it
    const char* kind;    // the stored list
    bool legacy;         // a module of API version 0
    const char* upsert;  // the method that saves an item
    const char* remove;  // the method that deletes one (none: the list is sent whole)
    const char* whole;   // the params key of a list sent whole (none: one item a request)
    // Item 1 with fields of its own, item 3 plain, item 5 of a kind (or shape) this app does not read.
    const char* held;
    const char* added;  // a new item as the app writes it (id 9)
    // Saves the item `map` (read by the app's reader) or deletes the item `id`.
    std::function<Task<bool>(ModuleVM, Json)> save;
    std::function<Task<>(ModuleVM, qint64)> del;
    std::map<Op, Change> changes;          // editField, switchOff, reorder, rename
    std::map<Op, const char*> notOffered;  // why
    // A list the module holds inside its configuration, under this key (none: a stored list of its
    // own), and the params sent beside a list sent whole.
    const char* configKey = nullptr;
    const char* besideWhole = nullptr;
    // A key of the item's kind beside "t" (kept through the boundary numbers, as "t" is).
    const char* kindKey = nullptr;
};

// The same change to the record and to the held map.
inline Change both(const std::function<void(Json&)>& change) { return {change, change}; }
inline const Change renamed = both([](Json& m) { m["n"] = "Renamed"; });
inline void reversed(Json& list) { std::reverse(list.begin(), list.end()); }

// Schedules and rules, alike in both API versions but for the key of a legacy schedule's name.
inline std::map<Op, Change> scheduleChanges(const char* nameKey) {
    return {{Op::editField, both([](Json& m) { m["wd"] = 3; })},
            {Op::switchOff, both([](Json& m) { m["e"] = false; })},
            {Op::reorder, both([](Json& m) { reversed(m["zones"]); })},
            {Op::rename, both([nameKey](Json& m) { m[nameKey] = "Renamed"; })}};
}
inline const std::map<Op, Change> ruleChanges{{Op::editField, both([](Json& m) { m["rp"] = 60; })},
                                       {Op::switchOff, both([](Json& m) { m["e"] = 0; })},
                                       {Op::reorder, both([](Json& m) { reversed(m["thens"]); })},
                                       {Op::rename, renamed}};
inline Task<bool> saveSchedule(ModuleVM vm, Json map) { co_return co_await Handlers::sched_upsert(vm, ScheduleM::fromMap(map)); }
inline Task<> deleteSchedule(ModuleVM vm, qint64 id) { co_await Handlers::sched_del(vm, id); }
inline Task<bool> saveRule(ModuleVM vm, Json map) { co_return co_await Handlers::ift_upsert(vm, IFTTM::fromMap(map)); }
inline Task<> deleteRule(ModuleVM vm, qint64 id) { co_await Handlers::ift_del(vm, id); }

// Security entries as their screens write them: the list the module holds, read as the list screen
// reads it, with the entry the editor opened (the stored one of that "rid") edited, one added or one
// deleted.
inline Task<Json> heldEntries(const QString& mid) {
    const std::optional<Json> config = co_await storedModuleConfig(mid);
    co_return config ? config->value("sss", Json::array()) : Json::array();
}
inline QList<SSSensor> shownEntries(const Json& held) {
    QList<SSSensor> shown;
    for (const Json& entry : held) {
        try {
            shown.append(SSSensor::fromMap(entry));
        } catch (const FormatError&) {
        }
    }
    return shown;
}
inline std::optional<SSSensor> entryOf(const Json& held, qint64 rid) {
    for (const SSSensor& entry : shownEntries(held))
        if (entry.rid == rid) return entry;
    return std::nullopt;
}
inline Task<bool> saveEntry(ModuleVM vm, Json map) {
    const Json held = co_await heldEntries(vm.mid);
    const SSSensor edited = SSSensor::fromMap(map);
    const std::optional<SSSensor> original = edited.rid ? entryOf(held, *edited.rid) : std::nullopt;
    QList<SSSensor> shown = shownEntries(held);
    if (!original) co_return co_await SecurityEntries::saveChange(vm, shown << edited, edited, std::nullopt);
    co_return co_await SecurityEntries::saveEdit(vm, shown, *original, edited);
}
inline Task<> deleteEntry(ModuleVM vm, qint64 rid) {
    const Json held = co_await heldEntries(vm.mid);
    if (const std::optional<SSSensor> removed = entryOf(held, rid))
        co_await SecurityEntries::saveChange(vm, shownEntries(held), std::nullopt, *removed);
}

inline const QList<HeldList>& heldLists() {
    static const char* kNoListReorder = "the list's screen shows its items in the module's order and offers no reordering";
    static const QList<HeldList> table = {
        {"controllers", "acs", false, "acs.upsert", "acs.del_by_id", nullptr,
         R"([{"i":1,"n":"A","e":1,"t":1,"i1":12,"i2":0,"io":0,"s":20,"h":2,"st":30,"fs":0,"mx":0,"zz":{"k":[1,2]}},
             {"i":3,"n":"C","t":1},{"i":5,"n":"X","t":7,"s":3,"q":1}])",
         R"({"i":9,"n":"New","t":1,"s":22.5,"h":1.5})",
         [](ModuleVM vm, Json map) -> Task<bool> { co_return co_await Handlers::acs_upsert(vm, AutomaticControlM::fromMap(map)); },
         [](ModuleVM vm, qint64 id) -> Task<> { co_await Handlers::acs_del(vm, id); },
         {{Op::editField, both([](Json& m) { m["s"] = 21.5; })},
          {Op::switchOff, both([](Json& m) { m["e"] = 0; })},
          {Op::rename, renamed}},
         {{Op::reorder, kNoListReorder}}},
        {"scenes", "scenes", false, "scenes.upsert", "scenes.del_by_id", nullptr,
         R"([{"i":1,"n":"A","e":1,"o":[{"t":0,"i":0,"v":1,"q":9},{"i":1,"v":0},{"t":13,"i":4,"v":3}],"zz":{"k":[1,2]}},
             {"i":3,"n":"C","e":1,"o":[]},{"i":5,"o":"not a list"}])",
         R"({"i":9,"n":"New","e":1,"o":[{"i":0,"v":1}]})",
         [](ModuleVM vm, Json map) -> Task<bool> { co_return co_await Handlers::scene_upsert(vm, SceneM::fromMap(map)); },
         [](ModuleVM vm, qint64 id) -> Task<> { co_await Handlers::scene_del(vm, id); },
         // The editor's one field: a step removed.
         {{Op::editField, both([](Json& m) { m["o"].erase(1); })}, {Op::rename, renamed}},
         {{Op::switchOff, "a scene has no switch: the list runs it, the editor edits its name and steps"},
          {Op::reorder, "the scene editor adds and removes steps; it offers no reordering"}}},
        {"groups", "groups", false, "groups.upsert", "groups.del_by_id", nullptr,
         R"([{"i":1,"n":"A","items":[{"i":0,"t":1,"q":1},{"i":2,"t":3,"i2":1}],"zz":{"k":[1,2]}},{"i":3,"n":"C","items":[]},{"i":5,"n":7}])",
         R"({"i":9,"n":"New","items":[{"i":0,"t":1}]})",
         [](ModuleVM vm, Json map) -> Task<bool> { co_return co_await Handlers::group_upsert(vm, GroupM::fromMap(map)); },
         [](ModuleVM vm, qint64 id) -> Task<> { co_await Handlers::group_del(vm, id); },
         // The editor's one field: a member added.
         {{Op::editField, both([](Json& m) { m["items"].push_back(Json::object({{"i", 4}, {"t", 2}})); })},
          {Op::rename, renamed}},
         {{Op::switchOff, "a group has no enable flag"}, {Op::reorder, "the group editor adds and removes members; it offers no reordering"}}},
        {"schedules", "scheds", false, "sched.upsert", "sched.del_by_id", nullptr,
         R"([{"n":"A","i":1,"e":true,"esa":false,"wd":127,"ss":[75],"t":1,"zones":[{"sid":0,"dur":60,"del":0,"q":1},{"sid":1,"dur":30,"del":5}],"zz":{"k":[1,2]}},
             {"n":"C","i":3,"e":true,"t":1},{"i":5,"n":"X","e":1}])",
         R"({"n":"New","i":9,"e":true,"esa":false,"wd":127,"ss":[75],"t":1,"zones":[{"sid":0,"dur":60,"del":0}]})",
         saveSchedule, deleteSchedule, scheduleChanges("n"), {}},
        {"schedules of a legacy module", "scheds", true, "sched.upsert", "sched.del", nullptr,
         R"([{"name":"A","id":1,"e":true,"wd":127,"h":1,"m":15,"s":30,"t":1,"zones":[{"sid":0,"dur":60,"del":0,"state":1,"q":1},{"sid":1,"dur":30,"del":5,"state":1}],"zz":{"k":[1,2]}},
             {"name":"C","id":3,"e":true,"t":1,"zones":[]},{"id":5,"name":7}])",
         R"({"name":"New","id":9,"e":true,"esa":false,"wd":127,"h":1,"m":15,"s":0,"t":1,"zones":[{"sid":0,"dur":60,"del":0,"state":1}]})",
         saveSchedule, deleteSchedule, scheduleChanges("name"), {}},
        {"rules", "ifts", false, "ift.upsert", "ift.del_by_id", nullptr,
         R"([{"i":1,"ifs":[[{"t":30,"i":0,"i2":0,"c":1,"v":5}]],"thens":[{"t":1,"i":0,"s":1,"dur":60,"del":0,"q":2},{"t":4,"ph":"+15550100","dur":30}],"n":"A","e":1,"zz":{"k":[1,2]}},
             {"i":3,"ifs":[],"thens":[],"n":"C"},{"i":5,"n":"Bad","ifs":[[{"t":99}]]}])",
         R"({"i":9,"ifs":[],"thens":[],"n":"New"})",
         saveRule, deleteRule, ruleChanges, {}},
        {"rules of a legacy module", "ifts", true, "iftt.set", nullptr, "iftts",
         R"([{"id":1,"ifs":[[{"t":30,"id":0,"id2":0,"c":1,"v":5}]],"thens":[{"t":1,"id":0,"s":1,"dur":60,"del":0,"q":2},{"t":4,"ph":"+15550100","dur":30}],"n":"A","e":1,"zz":{"k":[1,2]}},
             {"id":3,"ifs":[],"thens":[],"n":"C"},{"id":5,"n":"Bad","ifs":[[{"t":99}]]}])",
         R"({"id":9,"ifs":[],"thens":[],"n":"New"})",
         saveRule, deleteRule, ruleChanges, {}},
        {"outputs", "douts", false, "config.dout_upsert", nullptr, nullptr,
         R"([{"i":0,"n":"Pump","ss":2,"inv":0,"hd":0,"zz":{"k":[1,2]}},{"i":3,"n":"C"},{"i":5,"n":7}])", nullptr,
         [](ModuleVM vm, Json map) -> Task<bool> { co_return co_await Handlers::on_dout_save(vm, DoutM1::fromMap(map)); }, nullptr,
         {{Op::editField, both([](Json& m) { m["inv"] = 1; })}, {Op::rename, renamed}},
         {{Op::add, "a module's outputs are its hardware: none is added"},
          {Op::deleteOther, "a module's outputs are its hardware: none is deleted"},
          {Op::switchOff, "the output's switch sets its state now (sw.set), not a field of its record"},
          {Op::reorder, kNoListReorder}}},
        {"inputs", "dins", false, "config.din_upsert", nullptr, nullptr,
         R"([{"i":0,"n":"Door","t":1,"zz":{"k":[1,2]}},{"i":3,"n":"C"},{"i":5,"n":7}])", nullptr,
         [](ModuleVM vm, Json map) -> Task<bool> { co_return co_await Handlers::on_din_save(vm, DinM1::fromMap(map)); }, nullptr,
         {{Op::editField, both([](Json& m) { m["inv"] = 1; })}, {Op::rename, renamed}},
         {{Op::add, "a module's inputs are its hardware: none is added"},
          {Op::deleteOther, "a module's inputs are its hardware: none is deleted"},
          {Op::switchOff, "an input has no switch"},
          {Op::reorder, kNoListReorder}}},
        {"security entries", "config", false, "config.set", nullptr, "sss",
         R"([{"rid":1,"c":4242,"n":"Door","z":2,"t":1,"ch":0.0,"na":1,"zz":{"k":[1,2]}},
             {"rid":3,"c":0,"n":"Hall","z":4,"t":0},{"rid":5,"n":"Odd","t":99,"na":3}])",
         R"({"c":5151,"n":"New","z":1,"t":1})", saveEntry, deleteEntry,
         // The entry editor's fields: the name, and the chime as the one other field.
         {{Op::editField, both([](Json& m) { m["ch"] = 1; })}, {Op::rename, renamed}},
         {{Op::switchOff, "a security entry has no switch: the system is armed as a whole (sss.set)"},
          {Op::reorder, "the entries screen shows them in the module's order and offers no reordering"}},
         "sss", R"({"reset":false})", "z"},
    };
    return table;
}

// The key of a held item's id: "i", "id" or "rid"; and the id.
inline const char* idKey(const Json& item) { return item.contains("rid") ? "rid" : item.contains("id") ? "id" : "i"; }
inline Json idOf(const Json& item) { return item.value(idKey(item), Json()); }

// The item as the app reads and writes it (the form its screens edit); throws when not read.
inline Json readAsApp(const HeldList& list, const Json& item) {
    const QString kind = QString::fromLatin1(list.kind);
    if (kind == QStringLiteral("acs")) return AutomaticControlM::fromMap(item).toMap();
    if (kind == QStringLiteral("scenes")) return SceneM::fromMap(item).toMap();
    if (kind == QStringLiteral("groups")) return GroupM::fromMap(item).toMap();
    if (kind == QStringLiteral("scheds")) return list.legacy ? ScheduleM::fromMap(item).toMap_v0() : ScheduleM::fromMap(item).toMap();
    if (kind == QStringLiteral("ifts")) return list.legacy ? IFTTM::fromMap(item).toMap_v0() : IFTTM::fromMap(item).toMap();
    if (kind == QStringLiteral("douts")) return DoutM1::fromMap(item).toMap();
    if (QLatin1String(list.configKey) == QLatin1String("sss")) return SSSensor::fromMap(item).toMap();
    return DinM1::fromMap(item).toMap();
}

// The list as written in the row, or with `number` in every number of item 1 but its id and kinds.
inline Json heldWith(const HeldList& list, const std::optional<Json>& number) {
    Json held = parseJson(list.held);
    if (!number) return held;
    const Json id = idOf(held[0]);
    const Json kind = list.kindKey ? held[0].value(list.kindKey, Json()) : Json();
    held[0] = withNumber(held[0], *number, Round::allButKindsAndIds);
    held[0][idKey(held[0])] = id;
    if (list.kindKey) held[0][list.kindKey] = kind;
    return held;
}

// One operation pressed: what the list should hold afterwards, the item an upsert should carry (none
// for a delete), and whether the app took the save.
struct Pressed {
    Json expected;
    std::optional<Json> item;
    bool saved = true;
};

// Presses `op` of `list` on module `vm`, which holds `held`. Throws FormatError when the app does not
// read the item the operation is on (the screens do not show it, so it is not offered on it).
inline Pressed press(const HeldList& list, const Json& held, Op op, const ModuleVM& vm) {
    Pressed pressed{held, std::nullopt, true};
    if (op == Op::add) {
        pressed.expected.push_back(readAsApp(list, parseJson(list.added)));  // a new item goes as the app writes it
        pressed.item = pressed.expected.back();
        pressed.saved = runTask(list.save(vm, parseJson(list.added)), 10s);
    } else if (op == Op::deleteOther) {
        pressed.expected.erase(1);
        runTask(list.del(vm, 3), 10s);
    } else {
        const auto change = list.changes.find(op);
        const Change none;
        const Change& c = change == list.changes.end() ? none : change->second;
        const Json read = readAsApp(list, held[0]);
        Json record = read;
        if (c.onRecord) c.onRecord(record);
        // A change the app cannot see (two steps that read alike swapped) leaves the item as held.
        if (c.onHeld && !sameJson(readAsApp(list, record), read, NumberMatch::byValueAndKind)) c.onHeld(pressed.expected[0]);
        pressed.item = pressed.expected[0];
        pressed.saved = runTask(list.save(vm, record), 10s);
    }
    return pressed;
}

}  // namespace held_operation_rows
