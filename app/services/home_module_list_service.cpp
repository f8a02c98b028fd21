#include "services/home_module_list_service.h"

#include "daos/config_dao.h"
#include "daos/data_dao.h"
#include "daos/state_dao.h"
#include "services/ws/ws_hub.h"
#include "utils/log_a.h"

#include <QStringList>

#include <exception>

namespace detail_home_module_list_service {

// The first record of `records` that belongs to module `mid` (compared exactly).
template <typename Record>
std::optional<Record> firstOf(const QList<Record>& records, const QString& mid) {
    for (const Record& record : records) {
        if (record.mid == mid) return record;
    }
    return std::nullopt;
}

// Replaces the first view model of the same module in place, or appends.
void upsert(QList<ModuleVM>& list, ModuleVM vm) {
    for (ModuleVM& existing : list) {
        if (existing.mid == vm.mid) {
            existing = std::move(vm);
            return;
        }
    }
    list.append(std::move(vm));
}

// Builds one view model; one module's bad records cost only that module.
template <typename Build>
void buildInto(QList<ModuleVM>& list, const QString& mid, Build build) {
    try {
        upsert(list, build());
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
    const QList<StateM> states = co_await StateDao::I().query();
    const QList<Collection<RawMap>> scheds = co_await DataDao::I().queryScheds();
    const QList<Collection<RawMap>> iftts = co_await DataDao::I().queryIFTTTs();
    const QList<BStatM> bstats = co_await DataDao::I().queryBStats();

    QList<ModuleVM> list;
    for (const ConfigM& config : configs) {
        const QString mid = config.mid.value_or(QString());
        if (isHidden(mid)) continue;
        std::optional<StateM> state;
        for (const StateM& candidate : states) {
            if (config.mid && candidate.mid == *config.mid) {
                state = candidate;
                break;
            }
        }
        if (!state) continue;
        const WSReconnectStatus localStatus = localStatusFor(mid);
        buildInto(list, mid, [&] {
            return ModuleVM::from_config_state_v0(config, *state, localStatus, firstOf(bstats, mid), firstOf(iftts, mid),
                                                  firstOf(scheds, mid));
        });
    }
    for (ModuleVM& vm : co_await calcModuleVmsV1()) upsert(list, std::move(vm));
    co_return list;
}

Task<QList<ModuleVM>> HomeModuleListService::calcModuleVmV1State(ModuleVM kept) {
    using namespace detail_home_module_list_service;
    const QString mid = kept.mid;
    QList<ModuleVM> list;
    if (isHidden(mid)) co_return list;
    const std::optional<StateM> state = co_await StateDao::I().get(mid);
    if (!state) co_return list;
    // The records a state is built with; not the scenes, groups, controllers, schedules or rules.
    QStringList kinds = DataDao::stateKinds();
    const QList<Json> docs = co_await DataDao::I().moduleDocs(mid, std::move(kinds));
    const std::optional<ConfigM> config = firstOf(DataDao::configsIn(docs), mid);
    if (!config) co_return list;
    const WSReconnectStatus localStatus = localStatusFor(mid);
    buildInto(list, mid, [&] {
        return kept.withState_v1(*config, *state, localStatus, firstOf(DataDao::bstatsIn(docs), mid),
                                 firstOf(DataDao::collectionsIn<DinM1>(docs, QStringLiteral("dins")), mid).value_or(Collection<DinM1>()),
                                 firstOf(DataDao::collectionsIn<DoutM1>(docs, QStringLiteral("douts")), mid).value_or(Collection<DoutM1>()),
                                 firstOf(DataDao::collectionsIn<SensorCM1>(docs, QStringLiteral("sensors")), mid));
    });
    co_return list;
}

Task<QList<ModuleVM>> HomeModuleListService::calcModuleVmsV1(std::optional<QString> mid) {
    using namespace detail_home_module_list_service;
    DataDao& data = DataDao::I();
    QList<ConfigM> configs;
    QList<StateM> states;
    QList<Collection<DoutM1>> douts;
    QList<Collection<DinM1>> dins;
    QList<Collection<RawMap>> scheds;
    QList<Collection<SensorCM1>> sensors;
    QList<Collection<RawMap>> iftts;
    QList<Collection<SceneM>> scenes;
    QList<Collection<GroupM>> groups;
    QList<Collection<RawMap>> acs;
    QList<BStatM> bstats;
    if (mid) {
        // One module (after a packet): its documents in one read, not one read per kind.
        if (std::optional<StateM> state = co_await StateDao::I().get(*mid)) states.append(std::move(*state));
        const QList<Json> docs = co_await data.moduleDocs(*mid);
        configs = DataDao::configsIn(docs);
        douts = DataDao::collectionsIn<DoutM1>(docs, QStringLiteral("douts"));
        dins = DataDao::collectionsIn<DinM1>(docs, QStringLiteral("dins"));
        scheds = DataDao::collectionsIn<RawMap>(docs, QStringLiteral("scheds"));
        sensors = DataDao::collectionsIn<SensorCM1>(docs, QStringLiteral("sensors"));
        iftts = DataDao::collectionsIn<RawMap>(docs, QStringLiteral("ifts"));
        scenes = DataDao::collectionsIn<SceneM>(docs, QStringLiteral("scenes"));
        groups = DataDao::collectionsIn<GroupM>(docs, QStringLiteral("groups"));
        acs = DataDao::collectionsIn<RawMap>(docs, QStringLiteral("acs"));
        bstats = DataDao::bstatsIn(docs);
    } else {
        configs = co_await data.queryConfigs();
        states = co_await StateDao::I().query();
        douts = co_await data.queryDouts();
        dins = co_await data.queryDins();
        scheds = co_await data.queryScheds();
        sensors = co_await data.querySensors();
        iftts = co_await data.queryIFTTTs();
        scenes = co_await data.queryScenes();
        groups = co_await data.queryGroups();
        acs = co_await data.queryACs();
        bstats = co_await data.queryBStats();
    }

    QList<ModuleVM> list;
    for (const StateM& state : states) {
        if (isHidden(state.mid)) continue;
        const std::optional<ConfigM> config = firstOf(configs, state.mid);
        if (!config) continue;
        logLocalClients();
        const WSReconnectStatus localStatus = localStatusFor(state.mid);
        buildInto(list, state.mid, [&] {
            return ModuleVM::from_config_state_v1(*config, state, localStatus, firstOf(acs, state.mid),
                                                  firstOf(bstats, state.mid),
                                                  firstOf(dins, state.mid).value_or(Collection<DinM1>()),
                                                  firstOf(douts, state.mid).value_or(Collection<DoutM1>()),
                                                  firstOf(groups, state.mid), firstOf(iftts, state.mid),
                                                  firstOf(scenes, state.mid), firstOf(scheds, state.mid),
                                                  firstOf(sensors, state.mid));
        });
    }
    co_return list;
}
