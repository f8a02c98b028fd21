// Every operation the app offers on a module's list (add, edit unchanged, edit one field, delete
// another item, the enable switch, reorder, rename), over FakeModule's verified local road, on lists
// the module holds with an item of a kind this app does not read, fields of its own and, in turn,
// each boundary number in every number of the edited item: what each operation sends, on every
// method sent, is the item (or, where the module takes the whole list, the list) the module holds
// with only the named change put in, and once the module took it the store holds the same list. A
// save the app refuses reads as refused, with what it said, and leaves module and store alone.
//
// The table below holds one row per list and operation the screens offer; an operation a list does
// not offer names why. The lists a module keeps item by item (RF and IR codes, virtual sensors) are
// pressed on their screens: held_operations_more_lists.h. Every method the app writes to a module's lists either has a row here or
// names the test that sweeps it (EveryListWriteHasARow, from the app's source).

#include "../packets/packet_world.h"

#include "absurd_records.h"
#include "boundary_numbers.h"
#include "built_methods.h"
#include "kept_notices.h"
#include "models/automatic_control.h"
#include "models/din.h"
#include "models/dout.h"
#include "models/group.h"
#include "models/iftt_rule.h"
#include "models/scene.h"
#include "models/schedule.h"
#include "models/security_sensor.h"
#include "services/config_edit.h"
#include "services/handlers.h"
#include "utils/app_notice.h"
#include "views/security_system/security_entries.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

namespace detail_held_operations_sweep_test {

using namespace packet_world;

enum class Op { add, editUnchanged, editField, deleteOther, switchOff, reorder, rename };

const std::map<Op, const char*>& opNames() {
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
Change both(const std::function<void(Json&)>& change) { return {change, change}; }
const Change renamed = both([](Json& m) { m["n"] = "Renamed"; });
void reversed(Json& list) { std::reverse(list.begin(), list.end()); }

// Schedules and rules, alike in both API versions but for the key of a legacy schedule's name.
std::map<Op, Change> scheduleChanges(const char* nameKey) {
    return {{Op::editField, both([](Json& m) { m["wd"] = 3; })},
            {Op::switchOff, both([](Json& m) { m["e"] = false; })},
            {Op::reorder, both([](Json& m) { reversed(m["zones"]); })},
            {Op::rename, both([nameKey](Json& m) { m[nameKey] = "Renamed"; })}};
}
const std::map<Op, Change> ruleChanges{{Op::editField, both([](Json& m) { m["rp"] = 60; })},
                                       {Op::switchOff, both([](Json& m) { m["e"] = 0; })},
                                       {Op::reorder, both([](Json& m) { reversed(m["thens"]); })},
                                       {Op::rename, renamed}};
Task<bool> saveSchedule(ModuleVM vm, Json map) { co_return co_await Handlers::sched_upsert(vm, ScheduleM::fromMap(map)); }
Task<> deleteSchedule(ModuleVM vm, qint64 id) { co_await Handlers::sched_del(vm, id); }
Task<bool> saveRule(ModuleVM vm, Json map) { co_return co_await Handlers::ift_upsert(vm, IFTTM::fromMap(map)); }
Task<> deleteRule(ModuleVM vm, qint64 id) { co_await Handlers::ift_del(vm, id); }

// Security entries as their screens write them: the list the module holds, read as the list screen
// reads it, with the entry the editor opened (the stored one of that "rid") edited, one added or one
// deleted.
Task<Json> heldEntries(const QString& mid) {
    const std::optional<Json> config = co_await storedModuleConfig(mid);
    co_return config ? config->value("sss", Json::array()) : Json::array();
}
QList<SSSensor> shownEntries(const Json& held) {
    QList<SSSensor> shown;
    for (const Json& entry : held) {
        try {
            shown.append(SSSensor::fromMap(entry));
        } catch (const FormatError&) {
        }
    }
    return shown;
}
std::optional<SSSensor> entryOf(const Json& held, qint64 rid) {
    for (const SSSensor& entry : shownEntries(held))
        if (entry.rid == rid) return entry;
    return std::nullopt;
}
Task<bool> saveEntry(ModuleVM vm, Json map) {
    const Json held = co_await heldEntries(vm.mid);
    const SSSensor edited = SSSensor::fromMap(map);
    const std::optional<SSSensor> original = edited.rid ? entryOf(held, *edited.rid) : std::nullopt;
    QList<SSSensor> shown = shownEntries(held);
    if (!original) co_return co_await SecurityEntries::saveChange(vm, shown << edited, edited, std::nullopt);
    co_return co_await SecurityEntries::saveEdit(vm, shown, *original, edited);
}
Task<> deleteEntry(ModuleVM vm, qint64 rid) {
    const Json held = co_await heldEntries(vm.mid);
    if (const std::optional<SSSensor> removed = entryOf(held, rid))
        co_await SecurityEntries::saveChange(vm, shownEntries(held), std::nullopt, *removed);
}

const QList<HeldList>& heldLists() {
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
         R"({"c":5151,"n":"New","z":1,"t":0})", saveEntry, deleteEntry,
         // The entry editor's fields: the name, and the chime as the one other field.
         {{Op::editField, both([](Json& m) { m["ch"] = 1; })}, {Op::rename, renamed}},
         {{Op::switchOff, "a security entry has no switch: the system is armed as a whole (sss.set)"},
          {Op::reorder, "the entries screen shows them in the module's order and offers no reordering"}},
         "sss", R"({"reset":false})", "z"},
    };
    return table;
}

// The table rows of one list: each operation run, or why it is not offered (told once, on the held
// list as written).
QStringList operationRows(const char* list, const std::map<Op, const char*>& notOffered, bool asWritten, const std::function<QString(Op)>& run) {
    QStringList rows;
    for (const auto& [op, name] : opNames()) {
        SCOPED_TRACE(name);
        if (const auto why = notOffered.find(op); why != notOffered.end()) {
            if (asWritten) rows << QStringLiteral("  %1 × %2: not offered (%3)").arg(QString::fromUtf8(list), QString::fromUtf8(name), QString::fromUtf8(why->second));
            continue;
        }
        rows << QStringLiteral("  %1 × %2: %3").arg(QString::fromUtf8(list), QString::fromUtf8(name), run(op));
    }
    return rows;
}

// The key of a held item's id: "i", "id" or "rid"; and the id.
const char* idKey(const Json& item) { return item.contains("rid") ? "rid" : item.contains("id") ? "id" : "i"; }
Json idOf(const Json& item) { return item.value(idKey(item), Json()); }

class HeldOperationsSweep : public PacketWorld {
protected:
    // A current and a legacy module on their verified local links, answering every list write.
    void addModules() {
        for (const auto& [mid, n, legacy] : {std::tuple{kCurrent, 81, false}, std::tuple{kLegacy, 82, true}}) {
            FakeModule& fake = module(mid, n);
            for (const HeldList& list : heldLists())
                for (const char* method : {list.upsert, list.remove})
                    if (method && !list.configKey)
                        fake.rpc().on(QString::fromLatin1(method), [](const Json&) { return Json::object({{"params", Json::object()}}); });
            // A configuration write is merged into what the module holds, and answered with all of it.
            fake.rpc().on(QStringLiteral("config.set"), [&fake](const Json& params) {
                fake.config().merge(params);
                return Json::object({{"result", "ok"}, {"params", fake.config().document()}});
            });
            if (legacy) {
                Json config = parseJson(R"({"type":20,"rc":1,"relays":[{"n":"Pump"}]})");
                config["mid"] = mid.toStdString();
                config["network"] = 1;
                runTask(ConfigDao::I().set(ConfigM::fromMap2(config)), 10s);
            } else {
                const Json config = Json::object({{"t", "config"}, {"mid", mid.toStdString()}, {"type", 20}, {"_c", 1}, {"v", "4.10+1"}, {"network", 1}});
                fake.config().setDocument(config);
                runTask(DataDao::I().upsertConfig(config, ConfigTransport::local), 10s);
            }
            storeState(mid, Json::object({{"douts", 0}, {"uat", (clock_.now() - 1min).toIsoUtc().toStdString()}}));
            fakes_[mid] = &fake;
        }
    }

    // Every list × operation with the held lists carrying `number` (none: as written above) in every
    // number of item 1 but its id and kinds; the rows' outcomes as a table.
    void sweep(const std::optional<Json>& number) {
        QStringList table{QStringLiteral("held item 1 with %1:").arg(number ? QString::fromUtf8(printJson(*number)) : QStringLiteral("its own numbers"))};
        for (const HeldList& list : heldLists()) {
            SCOPED_TRACE(list.list);
            Json held = parseJson(list.held);
            if (number) {
                const Json id = idOf(held[0]);
                const Json kind = list.kindKey ? held[0].value(list.kindKey, Json()) : Json();
                held[0] = withNumber(held[0], *number, Round::allButKindsAndIds);
                held[0][idKey(held[0])] = id;
                if (list.kindKey) held[0][list.kindKey] = kind;
            }
            table << operationRows(list.list, list.notOffered, !number, [&](Op op) { return run(list, held, op); });
        }
        std::printf("%s\n", table.join(QLatin1Char('\n')).toLocal8Bit().constData());
    }

    // One operation on a fresh copy of the held list; what came of it.
    QString run(const HeldList& list, const Json& held, Op op) {
        const QString mid = list.legacy ? kLegacy : kCurrent;
        hold(list, mid, held);
        const ModuleVM vm = vmOf(mid);
        const qsizetype before = fakes_[mid]->rpc().received().size();
        notices_.shown.clear();
        AppNotice::resetDuplicateGuard();

        // What the module should hold afterwards, and the app's operation.
        Json expected = held;
        std::optional<Json> item;  // the item the request should carry (none: a delete or a whole list)
        bool saved = true;
        try {
            if (op == Op::add) {
                expected.push_back(readAsApp(list, parseJson(list.added)));  // a new item goes as the app writes it
                item = expected.back();
                saved = runTask(list.save(vm, parseJson(list.added)), 10s);
            } else if (op == Op::deleteOther) {
                expected.erase(1);
                runTask(list.del(vm, 3), 10s);
            } else {
                const auto change = list.changes.find(op);
                const Change none;
                const Change& c = change == list.changes.end() ? none : change->second;
                const Json read = readAsApp(list, held[0]);  // throws: the app does not read the item, the screens do not show it
                Json record = read;
                if (c.onRecord) c.onRecord(record);
                // A change the app cannot see (two steps that read alike swapped) leaves the item as held.
                if (c.onHeld && !sameJson(readAsApp(list, record), read, NumberMatch::byValueAndKind)) c.onHeld(expected[0]);
                item = expected[0];
                saved = runTask(list.save(vm, record), 10s);
            }
        } catch (const FormatError& e) {
            return QStringLiteral("item 1 not read by the app (%1): not offered on it").arg(QString::fromUtf8(e.what()));
        }

        // Every request sent: the named item as expected, or the whole list.
        const QList<ReceivedRequest>& received = fakes_[mid]->rpc().received();
        QStringList faults;
        for (qsizetype i = before; i < received.size(); ++i) {
            const Json request = parseJson(received[i].body);
            const std::string method = request.value("method", std::string());
            Json params = request.value("params", Json());
            if (params.is_object()) params.erase("_ac");
            Json want = list.whole ? Json::object({{list.whole, expected}}) : op == Op::deleteOther ? Json() : item.value_or(Json());
            if (list.whole && list.besideWhole) want.update(parseJson(list.besideWhole));
            if (op == Op::deleteOther && !list.whole) {
                if (method != list.remove || !params.is_object() || !sameJson(idOf(params), Json(3), NumberMatch::byValueAndKind))
                    faults << QString::fromStdString(method + " " + printJson(params).toStdString());
            } else if (method != list.upsert || !sameJson(params, want, NumberMatch::byValueAndKind)) {
                faults << QStringLiteral("%1 %2, the module holds %3")
                              .arg(QString::fromStdString(method), QString::fromUtf8(printJson(params)), QString::fromUtf8(printJson(want)));
            }
        }
        const qsizetype sent = received.size() - before;
        QStringList said = notices_.texts();
        said.removeAll(QStringLiteral("Saved"));
        said.removeAll(QStringLiteral("Deleted"));
        const Json storedItems = storedList(list, mid);
        if (!saved) {
            // Refused by the app: nothing sent, the store as it was, and the user told why.
            EXPECT_EQ(sent, 0) << faults.join(QStringLiteral("; ")).toStdString();
            EXPECT_TRUE(sameJson(storedItems, held, NumberMatch::byValueAndKind)) << printJson(storedItems).toStdString();
            EXPECT_FALSE(said.isEmpty()) << "a refused save says why";
            return QStringLiteral("REFUSED: ") + said.join(QStringLiteral("; "));
        }
        EXPECT_EQ(sent, 1);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("; ")).toStdString();
        EXPECT_TRUE(sameJson(storedItems, expected, NumberMatch::byValueAndKind))
            << "stored " << printJson(storedItems).toStdString() << "\nheld   " << printJson(expected).toStdString();
        return faults.isEmpty() ? QStringLiteral("sent and stored as held with only that change") : QStringLiteral("SENT ") + faults.join(QStringLiteral("; "));
    }

    // The module holds `held` as the list, and the store has it as the module gave it.
    void hold(const HeldList& list, const QString& mid, const Json& held) {
        if (!list.configKey) {
            runTask(DataDao::I().set(Json::object({{"t", list.kind}, {"mid", mid.toStdString()}, {"_c", 3}, {"items", held}}),
                                     mid + QLatin1Char('-') + QString::fromLatin1(list.kind)),
                    10s);
            return;
        }
        Json config = fakes_[mid]->config().document();
        config[list.configKey] = held;
        fakes_[mid]->config().setDocument(config);
        config["t"] = "config";
        runTask(DataDao::I().upsertConfig(config, ConfigTransport::local), 10s);
    }
    // The list as stored now.
    Json storedList(const HeldList& list, const QString& mid) {
        if (list.configKey) {
            const std::optional<Json> config = runTask(storedModuleConfig(mid), 10s);
            return config ? config->value(list.configKey, Json()) : Json();
        }
        const std::optional<Json> stored = doc(QStringLiteral("datas"), mid + QLatin1Char('-') + QString::fromLatin1(list.kind));
        return stored ? stored->value("items", Json()) : Json();
    }

    // The item as the app reads and writes it (the form its screens edit); throws when not read.
    static Json readAsApp(const HeldList& list, const Json& item) {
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

    const QString kCurrent = QStringLiteral("O1");
    const QString kLegacy = QStringLiteral("O0");
    QMap<QString, FakeModule*> fakes_;
    InstalledKeptNotices notices_;
};

}  // namespace detail_held_operations_sweep_test

#include "held_operations_more_lists.h"

namespace detail_held_operations_sweep_test {

// Every operation of every list is a row or says why it is not offered.
TEST(HeldOperationsTable, EveryOperationOfEveryListIsARowOrNotOffered) {
    for (const HeldList& list : heldLists()) {
        for (const auto& [op, name] : opNames()) {
            const bool notOffered = list.notOffered.count(op) > 0;
            const bool row = op == Op::editUnchanged || (op == Op::add ? list.added != nullptr
                                                          : op == Op::deleteOther ? list.del != nullptr
                                                                                  : list.changes.count(op) > 0);
            EXPECT_NE(row, notOffered) << list.list << " × " << name << (row ? ": a row and not offered" : ": neither a row nor not offered");
        }
    }
    // A list kept item by item runs every operation but those it names as not offered.
    for (const ItemList& list : itemLists())
        EXPECT_LT(list.notOffered.size(), opNames().size()) << list.list << " offers nothing";
}

// The app's reorder actions, read from its source: each reorders the items of a module list that has
// a reorder row, or the app's own preferences.
TEST(HeldOperationsTable, EveryReorderTheScreensOfferHasARow) {
    static const QMap<QString, QString> reorders{
        {"IFTTDetailsV", "rules"},  // a rule's actions
        {"SchedEditV", "schedules"},  // a schedule's steps
        {"HomeLocationsV", ""},  // the locations: the app's own preferences, no module's list
        {"HomeLocationManualOrderV", ""},  // the manual order of modules: the same
    };
    QSet<QString> found;
    static const QRegularExpression definition(QStringLiteral(R"(^[\w:<>]+\s+(\w+)::_?\w*[Rr]eorder\w*\()"),
                                               QRegularExpression::MultilineOption);
    QDirIterator it(QStringLiteral(IVRA_SOURCE_DIR "/app"), {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile source(it.next());
        if (!source.open(QIODevice::ReadOnly)) continue;
        for (auto match = definition.globalMatch(QString::fromUtf8(source.readAll())); match.hasNext();) {
            const QString owner = match.next().captured(1);
            if (owner != QStringLiteral("ReorderableColumn")) found.insert(owner);
        }
    }
    for (const QString& owner : found) {
        ASSERT_TRUE(reorders.contains(owner)) << owner.toStdString() << " offers a reorder the table does not know";
        const QString list = reorders.value(owner);
        if (list.isEmpty()) continue;
        bool rowed = false;
        for (const HeldList& row : heldLists())
            rowed = rowed || (QString::fromLatin1(row.list).startsWith(list) && row.changes.count(Op::reorder) > 0);
        EXPECT_TRUE(rowed) << owner.toStdString() << " reorders " << list.toStdString() << ", which has no reorder row";
    }
    EXPECT_GE(found.size(), 2) << "the app's source was not read";
}

// The table's lists against the methods the app writes to a module's lists: each such method has a
// row here or names the test that sweeps its operations.
TEST(HeldOperationsTable, EveryListWriteHasARow) {
    static const QMap<QString, QString> elsewhere{
        {"config.set", "a module's settings and the LoRa range: AbsurdModuleSweep (unchanged saves), LoRaRequests.RangeSetSendsTheHeldRangeWithOnlyTheChoiceChanged"},
        {"lconfig.set", "network settings: AbsurdModuleSweep; SIM users' add, edit unchanged, edit one field and delete another: "
                        "LconfigScreensTest.SimUserOperationsSendTheHeldUsersWithOnlyTheirChange; legacy direct rules: "
                        "DirectNotifServiceTest.APatchSendsTheHeldRuleWithOnlyItsChange"},
        {"dnotif.patch", "DirectNotifServiceTest.APatchSendsTheHeldRuleWithOnlyItsChange"},
        // The store keeps a legacy module's configuration only as read, so a field of an input or
        // output this app does not read is gone before any operation: no held list to compare with.
        {"config.din_set", "a legacy module's input renamed, one by index, from the configuration as read"},
        {"config.dout_set", "a legacy module's output renamed, one by index, from the configuration as read"},
    };
    // Methods of that shape that change no list: they do something now.
    // ("sss.set" arms or disarms the security system; its entries are written by config.set, a row.)
    static const QSet<QString> commands{"sw.set", "rf.code_send", "time.set", "sensors.test_set", "sss.set"};
    QSet<QString> rowed;
    for (const HeldList& list : heldLists())
        for (const char* method : {list.upsert, list.remove})
            if (method) rowed.insert(QString::fromLatin1(method));
    for (const ItemList& list : itemLists())
        for (const QString& method : list.methods) rowed.insert(method);
    static const QRegularExpression writes(QStringLiteral(R"(\.(upsert|set|del|del_by_id|dout_upsert|din_upsert|patch|code_\w+)$)"));
    QStringList missing;
    for (const QString& method : builtMethods())
        if (writes.match(method).hasMatch() && !rowed.contains(method) && !elsewhere.contains(method) && !commands.contains(method))
            missing << method;
    EXPECT_TRUE(missing.isEmpty()) << "a list write with no row: " << missing.join(QStringLiteral(", ")).toStdString();
    for (const QString& method : elsewhere.keys())
        EXPECT_TRUE(builtMethods().contains(method)) << method.toStdString() << " is no longer sent";
}

// A module's sharing (its members, an invite, a transfer of ownership) lives in the cloud account: the
// sharing screens call the cloud's module-member endpoints, and no method the app sends a module
// writes a member list ("user.delete_account" ends the account in the cloud). A list write of that
// kind would need a row above.
TEST(HeldOperationsTable, SharingIsNoListTheAppWritesToAModule) {
    static const QRegularExpression sharing(QStringLiteral(R"(share|member|owner|invite)"), QRegularExpression::CaseInsensitiveOption);
    QStringList written;
    for (const QString& method : builtMethods())
        if (sharing.match(method).hasMatch()) written << method;
    EXPECT_TRUE(written.isEmpty()) << "a module method of sharing: " << written.join(QStringLiteral(", ")).toStdString();
    QFile screen(QStringLiteral(IVRA_SOURCE_DIR "/app/views/sharing/share_with_v.cpp"));
    ASSERT_TRUE(screen.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(screen.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("v1_module_share_with_user")) && text.contains(QStringLiteral("v1_module_remove_user")))
        << "the sharing screen no longer writes through the cloud's member endpoints";
}

// A legacy schedule's start is one time of day in "h", "m" and "s": kept to the second while the user
// leaves it, on its minute once the user moves it.
TEST_F(HeldOperationsSweep, ALegacyStartMovedStartsOnItsMinute) {
    addModules();
    const Json held = parseJson(heldLists()[4].held);
    ASSERT_STREQ(heldLists()[4].list, "schedules of a legacy module");
    const auto sentFor = [&](qint64 start) {
        runTask(DataDao::I().set(Json::object({{"t", "scheds"}, {"mid", kLegacy.toStdString()}, {"_c", 3}, {"items", held}}),
                                 kLegacy + QStringLiteral("-scheds")),
                10s);
        ScheduleM schedule = ScheduleM::fromMap(held[0]);
        schedule.starts = {start};
        const qsizetype before = fakes_[kLegacy]->rpc().received().size();
        EXPECT_TRUE(runTask(Handlers::sched_upsert(vmOf(kLegacy), schedule), 10s));
        const QList<ReceivedRequest>& received = fakes_[kLegacy]->rpc().received();
        return received.size() > before ? parseJson(received.back().body).value("params", Json()) : Json();
    };
    Json sent = sentFor(75);  // 01:15, as held
    EXPECT_EQ(printJson(Json::array({sent["h"], sent["m"], sent["s"]})), "[1,15,30]");
    sent = sentFor(7 * 60);
    EXPECT_EQ(printJson(Json::array({sent["h"], sent["m"], sent["s"]})), "[7,0,0]");
    EXPECT_EQ(sent["zz"], held[0]["zz"]);
}

// Plain held lists, then each boundary number in item 1: a suite a quarter of the numbers, so CTest
// runs them side by side.
class HeldOperationsSweepAsWritten : public HeldOperationsSweep {};
TEST_F(HeldOperationsSweepAsWritten, EveryListAndOperation) {
    addModules();
    sweep(std::nullopt);
}

#define HELD_OPERATIONS_SHARD(shard, from, to)                            \
    class HeldOperationsSweep##shard : public HeldOperationsSweep {};     \
    TEST_F(HeldOperationsSweep##shard, BoundaryNumbers) {                 \
        addModules();                                                     \
        for (int n = from; n < to && n < boundaryNumbers().size(); ++n) { \
            SCOPED_TRACE(printJson(boundaryNumbers()[n]).toStdString());  \
            sweep(boundaryNumbers()[n]);                                  \
        }                                                                 \
    }

HELD_OPERATIONS_SHARD(A, 0, 5)
HELD_OPERATIONS_SHARD(B, 5, 10)
HELD_OPERATIONS_SHARD(C, 10, 15)
HELD_OPERATIONS_SHARD(D, 15, 21)

#undef HELD_OPERATIONS_SHARD

// The lists kept item by item, pressed on their screens: as written, then each boundary number in
// item 1, in two halves.
class HeldItemScreensAsWritten : public HeldItemScreens {};
TEST_F(HeldItemScreensAsWritten, EveryListAndOperation) {
    addModule();
    sweep(std::nullopt);
}

#define HELD_ITEM_SCREENS_SHARD(shard, from, to)                          \
    class HeldItemScreens##shard : public HeldItemScreens {};             \
    TEST_F(HeldItemScreens##shard, BoundaryNumbers) {                     \
        addModule();                                                      \
        for (int n = from; n < to && n < boundaryNumbers().size(); ++n) { \
            SCOPED_TRACE(printJson(boundaryNumbers()[n]).toStdString());  \
            sweep(boundaryNumbers()[n]);                                  \
        }                                                                 \
    }

HELD_ITEM_SCREENS_SHARD(A, 0, 11)
HELD_ITEM_SCREENS_SHARD(B, 11, 21)

#undef HELD_ITEM_SCREENS_SHARD

}  // namespace detail_held_operations_sweep_test
