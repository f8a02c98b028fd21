#include "services/home_module_list_service.h"

#include "daos/config_dao.h"
#include "daos/data_dao.h"
#include "daos/state_dao.h"
#include "platform/aside.h"
#include "services/ws/ws_hub.h"
#include "utils/log_a.h"

#include <QHash>
#include <QStringList>

#include <exception>
#include <functional>
#include <utility>

namespace detail_home_module_list_service {

// The first record of `records` that belongs to module `mid` (compared exactly).
template <typename Record>
std::optional<Record> firstOf(const QList<Record>& records, const QString& mid) {
    for (const Record& record : records) {
        if (record.mid == mid) return record;
    }
    return std::nullopt;
}

// The kinds of record a module's view model is made of.
const QStringList kModuleListKinds = {QStringLiteral("config"), QStringLiteral("douts"), QStringLiteral("dins"),
                                      QStringLiteral("scheds"), QStringLiteral("sensors"), QStringLiteral("ifts"),
                                      QStringLiteral("scenes"), QStringLiteral("groups"), QStringLiteral("acs"),
                                      QStringLiteral("bstat")};

// The first record of each module in `records`, by module id (compared exactly) as firstOf finds it:
// for the whole store, where firstOf per module and kind walks the whole list each time.
template <typename Record>
class FirstByMid {
public:
    explicit FirstByMid(const QList<Record>& records) {
        index_.reserve(records.size());
        for (const Record& record : records) {
            const QString* mid = idOf(record.mid);
            if (mid && !index_.contains(*mid)) index_.insert(*mid, &record);
        }
    }
    std::optional<Record> operator()(const QString& mid) const {
        const auto at = index_.constFind(mid);
        if (at == index_.cend()) return std::nullopt;
        return **at;
    }

private:
    static const QString* idOf(const QString& mid) { return &mid; }
    static const QString* idOf(const std::optional<QString>& mid) { return mid ? &*mid : nullptr; }

    QHash<QString, const Record*> index_;
};

// The view models being built: a module met again replaces its first view model in place.
class BuiltList {
public:
    explicit BuiltList(qsizetype expected = 0) { reserve(expected); }
    void reserve(qsizetype expected) {
        list_.reserve(expected);
        places_.reserve(expected);
    }
    void upsert(ModuleVM vm) {
        const auto at = places_.constFind(vm.mid);
        if (at != places_.cend()) {
            list_[*at] = std::move(vm);
            return;
        }
        places_.insert(vm.mid, list_.size());
        list_.append(std::move(vm));
    }
    QList<ModuleVM> take() { return std::move(list_); }

private:
    QList<ModuleVM> list_;
    QHash<QString, qsizetype> places_;
};

// Builds one view model; one module's bad records cost only that module.
template <typename Build>
void buildInto(BuiltList& list, const QString& mid, Build build) {
    try {
        list.upsert(build());
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("[HomeModuleListService] left out module %1, whose stored records cannot be read: %2")
                    .arg(mid, QString::fromUtf8(e.what())));
    }
}

QString statusName(WSReconnectStatus status) {
    switch (status) {
    case WSReconnectStatus::disconnected: return QStringLiteral("disconnected");
    case WSReconnectStatus::connecting: return QStringLiteral("connecting");
    case WSReconnectStatus::connected: return QStringLiteral("connected");
    case WSReconnectStatus::closed: return QStringLiteral("closed");
    case WSReconnectStatus::disposed: return QStringLiteral("disposed");
    }
    return {};
}

// The records of the modules' documents, read into their types.
struct ModuleRecords {
    QList<ConfigM> configs;
    QList<Collection<DoutM1>> douts;
    QList<Collection<DinM1>> dins;
    QList<Collection<RawMap>> scheds;
    QList<Collection<SensorCM1>> sensors;
    QList<Collection<RawMap>> iftts;
    QList<Collection<SceneM>> scenes;
    QList<Collection<GroupM>> groups;
    QList<Collection<RawMap>> acs;
    QList<BStatM> bstats;
};

ModuleRecords recordsIn(const QList<Json>& docs) {
    ModuleRecords records;
    records.configs = DataDao::configsIn(docs);
    records.douts = DataDao::collectionsIn<DoutM1>(docs, QStringLiteral("douts"));
    records.dins = DataDao::collectionsIn<DinM1>(docs, QStringLiteral("dins"));
    records.scheds = DataDao::collectionsIn<RawMap>(docs, QStringLiteral("scheds"));
    records.sensors = DataDao::sensorsIn(docs);
    records.iftts = DataDao::collectionsIn<RawMap>(docs, QStringLiteral("ifts"));
    records.scenes = DataDao::collectionsIn<SceneM>(docs, QStringLiteral("scenes"));
    records.groups = DataDao::collectionsIn<GroupM>(docs, QStringLiteral("groups"));
    records.acs = DataDao::collectionsIn<RawMap>(docs, QStringLiteral("acs"));
    records.bstats = DataDao::bstatsIn(docs);
    return records;
}

// A module's state with the status of the hub's local link to it, taken on the event loop's thread
// (the hub lives there), so that the view models can be built on another.
struct LinkedState {
    StateM state;
    WSReconnectStatus localStatus;
};

// The current view models of `states` from `records`, in the states' order; `listed`: whether a module
// was met that has a configuration (the local clients are logged then).
struct BuiltV1 {
    QList<ModuleVM> list;
    bool listed = false;
};

BuiltV1 buildV1(const QList<LinkedState>& states, const ModuleRecords& records) {
    const FirstByMid<ConfigM> configOf(records.configs);
    const FirstByMid<Collection<RawMap>> acsOf(records.acs);
    const FirstByMid<BStatM> bstatOf(records.bstats);
    const FirstByMid<Collection<DinM1>> dinsOf(records.dins);
    const FirstByMid<Collection<DoutM1>> doutsOf(records.douts);
    const FirstByMid<Collection<GroupM>> groupsOf(records.groups);
    const FirstByMid<Collection<RawMap>> ifttsOf(records.iftts);
    const FirstByMid<Collection<SceneM>> scenesOf(records.scenes);
    const FirstByMid<Collection<RawMap>> schedsOf(records.scheds);
    const FirstByMid<Collection<SensorCM1>> sensorsOf(records.sensors);
    BuiltList list(states.size());
    bool listed = false;
    for (const LinkedState& linked : states) {
        const StateM& state = linked.state;
        const std::optional<ConfigM> config = configOf(state.mid);
        if (!config) continue;
        listed = true;
        buildInto(list, state.mid, [&] {
            return ModuleVM::from_config_state_v1(*config, state, linked.localStatus, acsOf(state.mid), bstatOf(state.mid),
                                                  dinsOf(state.mid).value_or(Collection<DinM1>()),
                                                  doutsOf(state.mid).value_or(Collection<DoutM1>()), groupsOf(state.mid),
                                                  ifttsOf(state.mid), scenesOf(state.mid), schedsOf(state.mid),
                                                  sensorsOf(state.mid));
        });
    }
    return {list.take(), listed};
}

// The documents read into records and built into view models on the event loop's thread at the most
// (a few hundred modules' worth, a few milliseconds); more go to a worker thread.
constexpr qsizetype kRecordsHere = 2000;

// The same on a worker thread: for the whole store, reading and building grow with what is stored.
// What it is given goes with it, and the documents and records are freed there too.
std::function<BuiltV1()> buildAside(QList<LinkedState> states, QList<Json> docs) {
    return [states = std::move(states), docs = std::move(docs)]() mutable {
        const ModuleRecords records = recordsIn(docs);
        docs.clear();
        return buildV1(states, records);
    };
}

// One debug line with every local client, only when it differs from the last one.
void logLocalClients() {
    QStringList entries;
    for (const std::shared_ptr<_LocalClient>& client : WsHub::I().localClients())
        entries.append(QStringLiteral("%1,%2=%3").arg(client->mid(), client->ip, statusName(client->status())));
    const QString text = entries.join(u';');
    LogA::_logIfChanged(QStringLiteral("clients.ws_status"), text, QStringLiteral("clients.ws_status=") + text);
}

}  // namespace detail_home_module_list_service

WSReconnectStatus HomeModuleListService::localStatusFor(const QString& mid) {
    return WsHub::I().localConnectionStatusFor(mid).value_or(WSReconnectStatus::disconnected);
}

bool HomeModuleListService::isHidden(const QString& mid) {
    const std::optional<WsListEntry> entry = WsHub::I().devices().value(WsHub::_normalizeMid(mid));
    return entry && entry->show == false;
}

Task<QList<ModuleVM>> HomeModuleListService::calcModuleVms() {
    using namespace detail_home_module_list_service;
    const QList<ConfigM> configs = co_await ConfigDao::I().query();
    BuiltList list(configs.size());
    // Modules of the first generation are rare: their other records are read only when one is stored.
    if (!configs.isEmpty()) {
        const QList<StateM> states = co_await StateDao::I().query();
        QStringList kinds{QStringLiteral("scheds"), QStringLiteral("ifts"), QStringLiteral("bstat")};
        const QList<Json> docs = co_await DataDao::I().docsOfKinds(std::move(kinds));
        const QList<Collection<RawMap>> scheds = DataDao::collectionsIn<RawMap>(docs, QStringLiteral("scheds"));
        const QList<Collection<RawMap>> iftts = DataDao::collectionsIn<RawMap>(docs, QStringLiteral("ifts"));
        const QList<BStatM> bstats = DataDao::bstatsIn(docs);
        const FirstByMid<StateM> stateOf(states);
        const FirstByMid<Collection<RawMap>> schedsOf(scheds);
        const FirstByMid<Collection<RawMap>> ifttsOf(iftts);
        const FirstByMid<BStatM> bstatOf(bstats);
        for (const ConfigM& config : configs) {
            const QString mid = config.mid.value_or(QString());
            if (isHidden(mid)) continue;
            const std::optional<StateM> state = config.mid ? stateOf(*config.mid) : std::nullopt;
            if (!state) continue;
            const WSReconnectStatus localStatus = localStatusFor(mid);
            buildInto(list, mid, [&] {
                return ModuleVM::from_config_state_v0(config, *state, localStatus, bstatOf(mid), ifttsOf(mid), schedsOf(mid));
            });
        }
    }
    QList<ModuleVM> current = co_await calcModuleVmsV1();
    // Without legacy modules the current list is the list: handed over as it is, not moved over one
    // view model at a time.
    if (configs.isEmpty()) co_return current;
    list.reserve(configs.size() + current.size());
    for (ModuleVM& vm : current) list.upsert(std::move(vm));
    co_return list.take();
}

Task<QList<ModuleVM>> HomeModuleListService::calcModuleVmV1State(ModuleVM kept) {
    using namespace detail_home_module_list_service;
    const QString mid = kept.mid;
    BuiltList list;
    if (isHidden(mid)) co_return list.take();
    const std::optional<StateM> state = co_await StateDao::I().get(mid);
    if (!state) co_return list.take();
    // The records a state is built with; not the scenes, groups, controllers, schedules or rules.
    QStringList kinds = DataDao::stateKinds();
    const QList<Json> docs = co_await DataDao::I().moduleDocs(mid, std::move(kinds));
    const std::optional<ConfigM> config = firstOf(DataDao::configsIn(docs), mid);
    if (!config) co_return list.take();
    const WSReconnectStatus localStatus = localStatusFor(mid);
    buildInto(list, mid, [&] {
        return kept.withState_v1(*config, *state, localStatus, firstOf(DataDao::bstatsIn(docs), mid),
                                 firstOf(DataDao::collectionsIn<DinM1>(docs, QStringLiteral("dins")), mid).value_or(Collection<DinM1>()),
                                 firstOf(DataDao::collectionsIn<DoutM1>(docs, QStringLiteral("douts")), mid).value_or(Collection<DoutM1>()),
                                 firstOf(DataDao::sensorsIn(docs), mid));
    });
    co_return list.take();
}

Task<QList<ModuleVM>> HomeModuleListService::calcModuleVmsV1(std::optional<QString> mid) {
    using namespace detail_home_module_list_service;
    DataDao& data = DataDao::I();
    QList<StateM> states;
    QList<Json> docs;
    if (mid) {
        // One module (after a packet): its documents in one read, not one read per kind.
        if (std::optional<StateM> state = co_await StateDao::I().get(*mid)) states.append(std::move(*state));
        docs = co_await data.moduleDocs(*mid);
    } else {
        // Every module's records in one read of the store, not one scan of the store per kind.
        states = co_await StateDao::I().query();
        docs = co_await data.docsOfKinds(kModuleListKinds);
    }
    // What the hub says of each module, here; hidden modules are left out.
    QList<LinkedState> linked;
    linked.reserve(states.size());
    for (StateM& state : states) {
        if (isHidden(state.mid)) continue;
        const WSReconnectStatus localStatus = localStatusFor(state.mid);
        linked.append({std::move(state), localStatus});
    }
    states.clear();
    BuiltV1 built;
    // Thousands of modules take long to read into records and build: that is done away from the
    // event loop, and the list comes back whole, not copied.
    if (docs.size() <= kRecordsHere && linked.size() <= kRecordsHere) built = buildV1(linked, recordsIn(docs));
    else {
        std::function<BuiltV1()> work = buildAside(std::move(linked), std::move(docs));
        built = co_await runAside(QThreadPool::globalInstance(), std::move(work));
    }
    if (built.listed) logLocalClients();
    co_return std::move(built.list);
}
