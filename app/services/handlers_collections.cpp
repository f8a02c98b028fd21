// Editing a module's lists (schedules, rules, controllers, scenes, groups): one change is sent, and
// only once the module has accepted it is the same change made to the stored copy, so a refused
// change never shows up on screen.

#include "services/handlers.h"

#include "daos/data_dao.h"
#include "models/collection.h"
#include "models/group.h"
#include "models/iftt_rule.h"
#include "models/raw_map.h"
#include "models/scene.h"
#include "models/schedule.h"
#include "platform/errors.h"
#include "platform/json_read.h"
#include "platform/navigator.h"
#include "services/commands_in_flight.h"
#include "services/held_items.h"
#include "services/communication_service.h"
#include "services/jrpc.h"
#include "services/packet_router.h"
#include "models/automatic_control.h"
#include "utils/log_a.h"
#include "utils/packet_logger.h"
#include "utils/utils.h"

#include <nlohmann/json.hpp>

namespace detail_handlers_collections {

const QString kScheds = QStringLiteral("scheds");
const QString kIfts = QStringLiteral("ifts");
const QString kAcs = QStringLiteral("acs");
const QString kScenes = QStringLiteral("scenes");
const QString kGroups = QStringLiteral("groups");

std::optional<qint64> idOfMap(const Json& map) { return heldItemId(map); }
template <typename Item>
std::optional<qint64> idOf(const Item& item) {
    return idOfMap(item.toMap());
}

// Replaces the item with the same id where it stands, or appends it.
template <typename Item>
void upsertById(QList<Item>& items, const Item& item) {
    const std::optional<qint64> id = idOf(item);
    for (Item& entry : items) {
        if (idOf(entry) == id) {
            entry = item;
            return;
        }
    }
    items.append(item);
}

template <typename Item>
void removeById(QList<Item>& items, qint64 id) {
    items.removeIf([id](const Item& entry) { return idOf(entry) == id; });
}

QString keyOf(const QString& mid, const QString& kind) { return mid + QLatin1Char('-') + kind; }

Collection<RawMap> emptyCollection(const QString& mid, const QString& kind) {
    Collection<RawMap> collection;
    collection.t = kind;
    collection.mid = mid;
    return collection;
}

// The first stored list of this kind for the module, items kept as they are stored.
Task<std::optional<Collection<RawMap>>> storedCollection(QString mid, QString kind) {
    const QList<Collection<RawMap>> lists = co_await DataDao::I().queryCollections<RawMap>(kind, mid, &RawMap::fromMap);
    if (lists.isEmpty()) co_return std::nullopt;
    co_return lists.first();
}

// "_c" of the written map is the number of items (the legacy rule list keeps no revision of its own).
Task<> writeCollection(Collection<RawMap> collection, QString mid, QString kind, bool countItems = false) {
    Json map = collection.toMap();
    if (countItems) map["_c"] = static_cast<qint64>(collection.items.size());
    co_await DataDao::I().set(std::move(map), keyOf(mid, kind));
}

// The stored list takes the item (replacing the one with the same id, else appended); a list is made
// when none is stored.
Task<> storeUpsert(QString mid, QString kind, Json item, bool countItems = false) {
    std::optional<Collection<RawMap>> stored = co_await storedCollection(mid, kind);
    Collection<RawMap> collection = stored.value_or(emptyCollection(mid, kind));
    upsertById(collection.items, RawMap::fromMap(item));
    co_await writeCollection(std::move(collection), std::move(mid), std::move(kind), countItems);
}

// Removes the item from the stored list; false when no list of the kind is stored.
Task<bool> storeRemove(QString mid, QString kind, qint64 id) {
    std::optional<Collection<RawMap>> collection = co_await storedCollection(mid, kind);
    if (!collection) co_return false;
    removeById(collection->items, id);
    co_await writeCollection(std::move(*collection), std::move(mid), std::move(kind));
    co_return true;
}

// `request` with `params` in place of the params its builder wrote.
Json withParams(Json request, Json params) {
    request["params"] = std::move(params);
    return request;
}

// A stored legacy rule as the module gave it (its legacy "id"), rather than as this app stored a rule
// it saved.
bool inModuleForm(const Json& map) { return map.is_object() && map.contains("id"); }

Json legacyAsRead(const Json& held) { return IFTTM::fromMap(held).toMap_v0(); }

// The whole legacy rule list for "iftt.set": the stored list as the module holds it, with `rule` in
// place of the one with its id (only the fields the edit changed put in) or appended, and without the
// rule `removed`. A rule as the module gave it, and a map that does not read as a rule, go back
// exactly as stored; a rule this app stored in its own form goes in the legacy form.
Json legacyRuleList(const Collection<RawMap>& stored, const std::optional<IFTTM>& rule, std::optional<qint64> removed) {
    Json list = Json::array();
    bool placed = false;
    for (const RawMap& item : stored.items) {
        const Json map = item.toMap();
        const std::optional<qint64> id = idOfMap(map);
        if (removed && id == removed) continue;
        if (rule && !placed && id == rule->i) {
            list.push_back(inModuleForm(map) ? heldItemWithEdit(map, rule->toMap_v0(), &legacyAsRead) : rule->toMap_v0());
            placed = true;
            continue;
        }
        if (inModuleForm(map)) {
            list.push_back(map);
            continue;
        }
        try {
            list.push_back(IFTTM::fromMap(map).toMap_v0());
        } catch (const std::exception& e) {
            LogA::w(QStringLiteral("iftt.set: a stored rule that cannot be read goes back unchanged: ") + QString::fromUtf8(e.what()));
            list.push_back(map);
        }
    }
    if (rule && !placed) list.push_back(rule->toMap_v0());
    return list;
}

Json legacySchedAsRead(const Json& held) { return ScheduleM::fromMap_v0(held).toMap_v0(); }

// What a legacy module's "sched.upsert" carries and the store then keeps: the schedule the module holds
// under the same id, in its own form, with only the fields the edit changed put in; a new schedule, or
// one this app stored in its own form, as the legacy form writes it.
Json legacySchedSent(const std::optional<Collection<RawMap>>& stored, const ScheduleM& schedule) {
    const Json after = schedule.toMap_v0();
    const std::optional<Json> held = heldItemById(stored, schedule.id);
    if (!held || !inModuleForm(*held)) return after;
    Json sent = heldItemWithEdit(held, after, &legacySchedAsRead);
    // The start is one time of day in three keys: a start the user moved starts on its minute.
    if (sent.is_object() && sent.contains("s") && after.contains("s") &&
        (!sameJson(sent.value("h", Json()), held->value("h", Json()), NumberMatch::byValueAndKind) ||
         !sameJson(sent.value("m", Json()), held->value("m", Json()), NumberMatch::byValueAndKind)))
        sent["s"] = after["s"];
    return sent;
}

// The judgement every edit shares: an accepted reply is logged and the user told `notice`.
bool accepted(const std::optional<Json>& reply, const QString& notice) {
    if (!Handlers::_rpc_accepted(reply)) return false;
    LogA::i(QStringLiteral("result=") + QString::fromUtf8(printJson(PacketLogger::scrub(*reply))));
    Utils::toast(notice);
    return true;
}

void failed(const char* where, const std::exception& e) {
    LogA::w(QString::fromLatin1(where) + QStringLiteral(" failed: ") + QString::fromUtf8(e.what()));
    Utils::toast(Handlers::tr("Error sending data"), true);
}

}  // namespace detail_handlers_collections

QString Handlers::unreadListText(const QString& kind) {
    using namespace detail_handlers_collections;
    if (kind == kScenes)
        return Handlers::tr("Couldn't read the scenes saved on this device. A new one could replace one of them, so adding waits "
                            "until they are read.");
    if (kind == kGroups)
        return Handlers::tr("Couldn't read the groups saved on this device. A new one could replace one of them, so adding waits "
                            "until they are read.");
    return Handlers::tr("Couldn't read the controllers saved on this device. A new one could replace one of them, so adding "
                        "waits until they are read.");
}

namespace detail_handlers_collections {

// Saves one item of a list that every API version edits alike; true when the module accepted it.
// Until the module's list has been read nothing is sent: an id chosen without it could overwrite an
// item the module already has.
// `request` is the builder's; its params become the held item with the edit put in (`heldItemSent`),
// which is also what the store keeps once the module has accepted it.
template <typename Record>
Task<bool> saveItem(ModuleVM vm, Json request, QString kind, Record record, const char* where) {
    try {
        const std::optional<Collection<RawMap>> stored = co_await storedCollection(vm.mid, kind);
        if (!stored) {
            LogA::w(QString::fromLatin1(where) + QStringLiteral(": the module's ") + kind + QStringLiteral(" have not been read, mid=") + vm.mid);
            Utils::toast(Handlers::unreadListText(kind), true);
            co_return false;
        }
        Json item = heldItemSent(stored, record);
        const std::optional<Json> reply = co_await Handlers::_send(vm, withParams(std::move(request), item));
        if (!accepted(reply, Handlers::tr("Saved"))) co_return false;
        co_await storeUpsert(vm.mid, std::move(kind), std::move(item));
        co_await Handlers::_rebuildAndRefresh();
        co_return true;
    } catch (const std::exception& e) {
        failed(where, e);
    }
    co_return false;
}

// Deletes one item of such a list. Without a stored list nothing is redrawn (`reportMissing`: logged
// as an error).
Task<> deleteItem(ModuleVM vm, Json request, QString kind, qint64 id, const char* where, bool reportMissing) {
    try {
        const std::optional<Json> reply = co_await Handlers::_send(vm, std::move(request));
        if (!accepted(reply, Handlers::tr("Deleted"))) co_return;
        const bool stored = co_await storeRemove(vm.mid, kind, id);
        if (!stored) {
            if (reportMissing) LogA::e(QString::fromLatin1(where) + QStringLiteral(": no stored ") + kind + QStringLiteral(" for mid=") + vm.mid);
            co_return;
        }
        co_await Handlers::_rebuildAndRefresh();
    } catch (const std::exception& e) {
        failed(where, e);
    }
}

}  // namespace detail_handlers_collections

using namespace detail_handlers_collections;

// ---- Schedules ----

Task<bool> Handlers::sched_upsert(ModuleVM vm, ScheduleM schedule) {
    try {
        std::optional<Json> reply;
        std::optional<Json> sent;  // what the module is sent and the store keeps
        if (vm.schema == 0) {
            // The legacy form cannot carry everything a schedule holds: what it would drop is refused
            // here, before anything is sent, and what the module took is what the store keeps.
            if (const std::optional<QString> refusal = schedule.legacyFormRefusal()) {
                Utils::toast(*refusal, true);
                co_return false;
            }
            // The schedule as the module holds it (its legacy keys), with only what the edit changed put
            // in: a start second, a step field or a key this app does not read goes back as held.
            const std::optional<Collection<RawMap>> stored = co_await storedCollection(vm.mid, kScheds);
            sent = legacySchedSent(stored, schedule);
            reply = co_await _send(vm, withParams(JRPC::sched_upsert_v0(schedule), *sent));
        } else {
            const std::optional<Collection<RawMap>> stored = co_await storedCollection(vm.mid, kScheds);
            sent = heldItemSent(stored, schedule);
            reply = co_await _send(vm, withParams(JRPC::sched_upsert(schedule), *sent));
        }
        if (!accepted(reply, tr("Saved"))) co_return false;
        co_await storeUpsert(vm.mid, kScheds, std::move(*sent));
        co_await _rebuildAndRefresh();
        co_return true;
    } catch (const std::exception& e) {
        failed("sched_upsert", e);
    }
    co_return false;
}

Task<> Handlers::sched_del(ModuleVM vm, qint64 id) {
    try {
        std::optional<Json> reply;
        if (vm.schema == 0)
            reply = co_await _sched_del_send_v0(vm, id);
        else
            reply = co_await _send(vm, JRPC::sched_del_by_id(id));
        if (!accepted(reply, tr("Deleted"))) co_return;
        co_await _sched_cache_del_v0(vm, id);
        co_await _rebuildAndRefresh();
    } catch (const std::exception& e) {
        failed("sched_del", e);
    }
}

Task<> Handlers::sched_run(ModuleVM vm, qint64 id) {
    CommandsInFlight::Hold hold = CommandsInFlight::I().begin({vm.mid, CommandsInFlight::Kind::schedule, id});
    if (!hold) co_return;
    try {
        std::optional<Json> reply;
        if (vm.schema == 0)
            reply = co_await _sched_run_send_v0(vm, id);
        else
            reply = co_await _send(vm, JRPC::sched_run(id));
        accepted(reply, tr("Executed"));
    } catch (const std::exception& e) {
        failed("sched_run", e);
    }
}

Task<std::optional<Json>> Handlers::_sched_del_send_v0(ModuleVM vm, qint64 id) {
    co_return co_await _send(std::move(vm), JRPC::sched_del_v0(id));
}

Task<std::optional<Json>> Handlers::_sched_run_send_v0(ModuleVM vm, qint64 id) {
    co_return co_await _send(std::move(vm), JRPC::sched_run_v0(id));
}

Task<> Handlers::_sched_cache_del_v0(ModuleVM vm, qint64 id) {
    co_await storeRemove(vm.mid, kScheds, id);
}

// ---- If-then rules ----

Task<bool> Handlers::list_load(ModuleVM vm, ModuleListKind kind) {
    using namespace detail_handlers_collections;
    const QString name = kind == ModuleListKind::rules       ? kIfts
                         : kind == ModuleListKind::schedules ? kScheds
                         : kind == ModuleListKind::scenes    ? kScenes
                         : kind == ModuleListKind::groups    ? kGroups
                                                             : kAcs;
    // Only rules and schedules have a legacy form.
    const bool legacy = vm.schema == 0 && (kind == ModuleListKind::rules || kind == ModuleListKind::schedules);
    try {
        SendOptions options;
        options.prompt_device_errors = false;
        options.prompt_connection_errors = false;
        const Json request = kind == ModuleListKind::rules       ? (legacy ? JRPC::iftt_get_v0() : JRPC::ift_get_all())
                             : kind == ModuleListKind::schedules ? JRPC::sched_get_all()
                             : kind == ModuleListKind::scenes    ? JRPC::scenes_get_all()
                             : kind == ModuleListKind::groups    ? JRPC::groups_get_all()
                                                                 : JRPC::acs_get_all();
        const std::optional<Json> reply = co_await _send(vm, request, std::move(options));
        if (!reply || !reply->is_object() || !CommunicationService::rpcResultOk(reply)) co_return false;
        const auto params = reply->find("params");
        if (params == reply->end() || !params->is_object()) co_return false;
        if (legacy) {
            Json normalised = kind == ModuleListKind::rules ? PacketRouter::normalize_iftts_payload_v0(*params, vm.mid)
                                                            : PacketRouter::_normalize_scheds_payload_v0(*params, vm.mid);
            co_await DataDao::I().set(std::move(normalised), keyOf(vm.mid, name));
        } else {
            // The answer names its own list; it is stored only as this module's list of that kind, so
            // that a reply cannot overwrite another module's data or another kind of document, and
            // only when it reads as a list.
            if (params->value("t", Json()) != Json(name.toStdString()) || params->value("mid", Json()) != Json(vm.mid.toStdString())) {
                LogA::w(QStringLiteral("list_load mid=") + vm.mid + QStringLiteral(": the answer is not this module's ") + name);
                co_return false;
            }
            (void)Collection<RawMap>::fromMap(*params, &RawMap::fromMap);
            co_await DataDao::I().set(*params);
        }
        co_await _rebuildAndRefresh();
        co_return true;
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("list_load failed mid=") + vm.mid + QStringLiteral(" ") + name + QStringLiteral(": ") +
                QString::fromUtf8(e.what()));
    }
    co_return false;
}

Task<bool> Handlers::ift_setEnabled(ModuleVM vm, IFTTM rule, bool enabled) {
    if (!rule.i) co_return false;
    CommandsInFlight::Hold hold = CommandsInFlight::I().begin({vm.mid, CommandsInFlight::Kind::ruleSwitch, *rule.i});
    if (!hold) co_return false;
    rule.e = enabled ? 1 : 0;
    const bool saved = co_await ift_upsert(std::move(vm), std::move(rule));
    co_return saved;
}

Task<bool> Handlers::ift_upsert(ModuleVM vm, IFTTM rule) {
    try {
        std::optional<Json> reply;
        std::optional<Json> sent;  // the held rule with the edit put in; a legacy module: the whole list
        if (vm.schema == 0) {
            const Collection<RawMap> stored = co_await _ift_cache_load_or_create_v0(vm);
            sent = legacyRuleList(stored, rule, std::nullopt);
            reply = co_await _ift_set_send_v0(vm, *sent);
        } else {
            const std::optional<Collection<RawMap>> stored = co_await storedCollection(vm.mid, kIfts);
            sent = heldItemSent(stored, rule);
            reply = co_await _send(vm, withParams(JRPC::ift_upsert(rule), *sent));
        }
        if (!accepted(reply, tr("Saved"))) co_return false;
        if (vm.schema == 0)
            co_await _ift_cache_set_v0(vm, std::move(*sent));
        else
            co_await storeUpsert(vm.mid, kIfts, std::move(*sent));
        co_await _rebuildAndRefresh();
        co_return true;
    } catch (const std::exception& e) {
        failed("ift_upsert", e);
    }
    co_return false;
}

Task<> Handlers::ift_del(ModuleVM vm, qint64 id) {
    try {
        std::optional<Json> reply;
        Json sent;  // a legacy module: the whole list without the rule
        if (vm.schema == 0) {
            const Collection<RawMap> stored = co_await _ift_cache_load_or_create_v0(vm);
            sent = legacyRuleList(stored, std::nullopt, id);
            reply = co_await _ift_set_send_v0(vm, sent);
        } else {
            reply = co_await _send(vm, JRPC::ift_del_by_id(id));
        }
        if (!accepted(reply, tr("Deleted"))) co_return;
        if (vm.schema == 0) {
            co_await _ift_cache_set_v0(vm, std::move(sent));
        } else {
            const bool stored = co_await storeRemove(vm.mid, kIfts, id);
            if (!stored) {
                LogA::e(QStringLiteral("wtf: ifts.length == 0"));
                co_return;
            }
        }
        co_await _rebuildAndRefresh();
    } catch (const std::exception& e) {
        failed("ift_del", e);
    }
}

Task<> Handlers::ift_run(ModuleVM vm, qint64 id) {
    CommandsInFlight::Hold hold = CommandsInFlight::I().begin({vm.mid, CommandsInFlight::Kind::rule, id});
    if (!hold) co_return;
    try {
        if (vm.schema == 0) {
            InfoRequest dialog;
            dialog.message = tr("Not implemented");
            co_await Navigator::info(std::move(dialog));
            co_return;
        }
        const std::optional<Json> reply = co_await _send(vm, JRPC::ift_run(id));
        accepted(reply, tr("Executed"));
    } catch (const std::exception& e) {
        failed("ift_run", e);
    }
}

Task<std::optional<Json>> Handlers::_ift_set_send_v0(ModuleVM vm, Json rules) {
    if (!vm.iftts) {
        Utils::toast(tr("Couldn't read the automations saved on this device. A new one could replace one of them, so "
                        "adding waits until they are read."),
                     true);
        co_return std::nullopt;
    }
    co_return co_await _send(std::move(vm), JRPC::iftt_set_v0(std::move(rules)));
}

Task<Collection<RawMap>> Handlers::_ift_cache_load_or_create_v0(ModuleVM vm) {
    std::optional<Collection<RawMap>> stored = co_await storedCollection(vm.mid, kIfts);
    co_return stored.value_or(emptyCollection(vm.mid, kIfts));
}

Task<> Handlers::_ift_cache_set_v0(ModuleVM vm, Json rules) {
    Collection<RawMap> collection = co_await _ift_cache_load_or_create_v0(vm);
    collection.items.clear();
    for (const Json& rule : rules) collection.items.append(RawMap::fromMap(rule));
    co_await writeCollection(std::move(collection), vm.mid, kIfts, true);
}

// ---- Automatic controllers, scenes and groups ----
//
// These send the same request whatever the API version. A save needs the module's list read first
// (list_load); a module with no stored list of the kind takes no save.


Task<bool> Handlers::acs_upsert(ModuleVM vm, AutomaticControlM controller) {
    co_return co_await saveItem(std::move(vm), JRPC::acs_upsert(controller), kAcs, controller, "acs_upsert");
}

Task<> Handlers::acs_del(ModuleVM vm, qint64 id) {
    co_await deleteItem(std::move(vm), JRPC::acs_del_by_id(id), kAcs, id, "acs_del", true);
}

Task<bool> Handlers::scene_upsert(ModuleVM vm, SceneM scene) {
    co_return co_await saveItem(std::move(vm), JRPC::scenes_upsert(scene), kScenes, scene, "scene_upsert");
}

Task<> Handlers::scene_del(ModuleVM vm, qint64 id) {
    co_await deleteItem(std::move(vm), JRPC::scene_del_by_id(id), kScenes, id, "scene_del", false);
}

Task<> Handlers::scene_run(ModuleVM vm, qint64 id) {
    // A run of this scene is on its way (from whichever tile): a second press sends nothing.
    CommandsInFlight::Hold hold = CommandsInFlight::I().begin({vm.mid, CommandsInFlight::Kind::scene, id});
    if (!hold) co_return;
    try {
        const std::optional<Json> reply = co_await _send(vm, JRPC::scenes_run(id));
        accepted(reply, tr("Executed"));
    } catch (const std::exception& e) {
        failed("scene_run", e);
    }
}

Task<bool> Handlers::group_upsert(ModuleVM vm, GroupM group) {
    co_return co_await saveItem(std::move(vm), JRPC::groups_upsert(group), kGroups, group, "group_upsert");
}

Task<> Handlers::group_del(ModuleVM vm, qint64 id) {
    co_await deleteItem(std::move(vm), JRPC::groups_del_by_id(id), kGroups, id, "group_del", false);
}
