// The automatic resync: a stored state push whose counters differ from what the store holds makes
// the app fetch the configuration or the list again, quietly, with a back-off per module and method.

#include "services/packet_router.h"

#include "daos/data_dao.h"
#include "platform/clock.h"
#include "services/communication_service.h"
#include "services/jrpc.h"
#include "services/packet_router_memory.h"
#include "utils/log_a.h"

#include <nlohmann/json.hpp>

#include <chrono>

namespace detail_packet_router_sync {

// The result points into reply, so it is good only while that optional lives unchanged; null
// covers a missing reply and one whose params is no map.
const Json* paramsMap(const std::optional<Json>& reply) {
    if (!reply || !reply->is_object()) return nullptr;
    const auto params = reply->find("params");
    if (params == reply->end() || !params->is_object()) return nullptr;
    return &*params;
}

// The stored revision of a list: "_c" of its first stored document (0 when absent); none when
// nothing is stored.
std::optional<qint64> storedCounterIn(const QList<Json>& docs, const QString& kind) {
    // Stays empty when no document is found, which the caller reads as not stored yet; a first
    // document with a missing or non-integer "_c" gives 0. With two documents of "_c" 4 and 9 the
    // result is 4.
    std::optional<qint64> counter;
    bool first = true;
    DataDao::eachOfKindIn(docs, kind, [&counter, &first](const Json& doc) {
        if (!first) return;
        first = false;
        const auto c = doc.find("_c");
        counter = c != doc.end() && c->is_number_integer() ? c->get<qint64>() : 0;
    });
    return counter;
}

// The names must match the counterKey column of syncedLists; an unlisted name yields none, the
// same as a push that lacks the counter.
std::optional<qint64> counterOf(const StateM& state, const char* key) {
    const QString name = QString::fromLatin1(key);
    if (name == QLatin1String("v_dins")) return state.v_dins;
    if (name == QLatin1String("v_douts")) return state.v_douts;
    if (name == QLatin1String("v_sensors")) return state.v_sensors;
    if (name == QLatin1String("v_scenes")) return state.v_scenes;
    if (name == QLatin1String("v_groups")) return state.v_groups;
    if (name == QLatin1String("v_s")) return state.v_s;
    if (name == QLatin1String("v_i")) return state.v_i;
    if (name == QLatin1String("v_acs")) return state.v_acs;
    return std::nullopt;
}

// What a state push reads of its module, in one read: whole the records a state is checked and
// shown with (DataDao::stateKinds, which the home's refresh after the packet reads again in the same
// turn), and of its other lists only their revision: a module's rules and schedules are not read and
// parsed per push.
Task<QList<Json>> docsForStatePush(QString mid) {
    QStringList kinds = DataDao::stateKinds();
    QStringList fields{QStringLiteral("_c")};
    co_return co_await DataDao::I().moduleDocFields(std::move(mid), std::move(kinds), std::move(fields));
}

}  // namespace detail_packet_router_sync

using namespace detail_packet_router_sync;

const QList<PacketRouter::SyncedList>& PacketRouter::syncedLists() {
    // Each row holds the stored kind, the counter's name in the state, the request, the starting
    // capability and a config_flags mask. The mask of a required list is not read; for the others
    // _onStateV2 works out the capability from the flags. The lists are handled in this order, one
    // awaited before the next.
    static const QList<SyncedList> lists = {
        {"dins", "v_dins", &JRPC::dins_getAll, CollectionCapability::required, 0},
        {"douts", "v_douts", &JRPC::douts_getAll, CollectionCapability::required, 0},
        {"sensors", "v_sensors", &JRPC::sensors_config_getAll, CollectionCapability::required, 0},
        {"scenes", "v_scenes", &JRPC::scenes_get_all, CollectionCapability::unknown, 64},
        {"groups", "v_groups", &JRPC::groups_get_all, CollectionCapability::unknown, 8192},
        {"scheds", "v_s", &JRPC::sched_get_all, CollectionCapability::unknown, 4},
        {"ifts", "v_i", &JRPC::ift_get_all, CollectionCapability::unknown, 128},
        {"acs", "v_acs", &JRPC::acs_get_all, CollectionCapability::unknown, 256},
    };
    return lists;
}

bool hasUsableRemoteConnectionForState(const QList<BStatM>& statuses, bool viaCloud) {
    const Instant now = Clock::I().now();
    for (const BStatM& status : statuses) {
        if (status.isOnlineFreshAt(now)) return true;
    }
    // With no fresh online status, a push that itself came through the cloud still counts as a
    // remote connection.
    return viaCloud;
}

// Stores the push, then brings the configuration up to date, then the lists, because the list step
// depends on the configuration's flags and revision. A push that storeIncomingStateMap refuses
// starts no request.
Task<> PacketRouter::_onStateV2(Json params, bool viaCloud, std::optional<QString> host, QString mid) {
    const bool isLocal = !viaCloud;
    const std::optional<StateM> state = co_await storeIncomingStateMap(std::move(params), isLocal, mid);
    if (!state) co_return;
    mid = state->mid;

    // One read of the module's documents serves the statuses, the configuration and every list's
    // counter; it is read again only after a request of this push went out, as the store may have
    // changed while it was away.
    QList<Json> docs = co_await docsForStatePush(mid);
    const QList<BStatM> statuses = DataDao::bstatsIn(docs);
    const bool remoteAllowed = hasUsableRemoteConnectionForState(statuses, viaCloud);
    const bool localAllowed = isLocal;

    const QList<ConfigM> configs = DataDao::configsIn(docs);
    std::optional<ConfigM> config;
    if (!configs.isEmpty()) config = configs.first();

    // A missing stored v_c counts as 0, and a push without v_c never causes a refetch of a
    // configuration already held. Stored 6 and pushed 7 asks for it again; stored 7 and pushed 7
    // does not.
    if (!config || (state->v_c && config->v_c.value_or(0) != *state->v_c)) {
        const std::optional<Json> reply = co_await _sendAutomaticSyncRequest(
            JRPC::config_get(), remoteAllowed, host, localAllowed, mid, collectionSyncRevision(state->v_c));
        const Json* fetched = paramsMap(reply);
        if (fetched && _mayStoreReply(*reply, *fetched, host, "configuration")) {
            const ConfigTransport transport = CommunicationService::resolvedResponseTransport(*reply, isLocal);
            // "config.get" answers the bare configuration; the stored document is found by its kind.
            Json document = *fetched;
            if (!document.contains("t") || document["t"].is_null()) document["t"] = "config";
            co_await DataDao::I().upsertConfig(document, transport);
            config = ConfigM::fromMap2(document);
        }
        docs = co_await DataDao::I().moduleDocs(mid);
    }

    std::optional<ConfigM> current;
    // Stays empty when the revisions still differ, e.g. pushed 7 but held 6 after a failed fetch:
    // the flags of an outdated configuration must not decide which optional lists to ask for.
    if (config && (!state->v_c || config->v_c == state->v_c)) current = config;

    for (const SyncedList& list : syncedLists()) {
        const std::optional<qint64> counter = counterOf(*state, list.counterKey);
        if (list.capability == CollectionCapability::required) {
            // Required lists get config even if it is outdated or absent, since
            // _syncDataCollection insists on one only for the others.
            co_await _syncDataCollection(config, remoteAllowed, host, localAllowed, mid, list, counter,
                                         CollectionCapability::required, &docs);
        } else {
            const CollectionCapability capability =
                collectionCapabilityFromFlags(current ? current->config_flags : std::nullopt, list.flagBit);
            co_await _syncDataCollection(current, remoteAllowed, host, localAllowed, mid, list, counter, capability, &docs);
        }
    }
}

// Compares one list's stored revision with the pushed counter and fetches the list when they
// differ. The early returns stand before _sendAutomaticSyncRequest, so a list that is in step
// leaves its back-off untouched.
Task<> PacketRouter::_syncDataCollection(std::optional<ConfigM> config, bool remoteAllowed, std::optional<QString> host,
                                         bool localAllowed, QString mid, SyncedList list, std::optional<qint64> counter,
                                         CollectionCapability capability, QList<Json>* moduleDocs) {
    const bool required = capability == CollectionCapability::required;
    if (!required && !config) co_return;
    const QString kind = QString::fromLatin1(list.kind);
    QList<Json> docs = moduleDocs ? *moduleDocs : QList<Json>();
    if (!moduleDocs) docs = co_await DataDao::I().moduleDocs(mid);
    const std::optional<qint64> stored = storedCounterIn(docs, kind);
    if (capability == CollectionCapability::disabled) co_return;
    // With neither a known capability nor a counter there is no sign that the module has this
    // list, so nothing is asked.
    if (capability == CollectionCapability::unknown && !counter) co_return;
    // Nothing stored leads to a request; stored 3 and pushed 3, or no pushed counter, does not. A
    // difference in either direction counts, so stored 5 and pushed 3 asks too.
    if (stored && (!counter || *stored == *counter)) co_return;

    // The back-off is told the revision being asked for: the counter and the configuration's v_c
    // go in, and for lists that are not required its flags too.
    const QString revision = collectionSyncRevision(counter, config ? config->v_c : std::nullopt,
                                                    required || !config ? std::nullopt : config->config_flags);
    const std::optional<Json> reply =
        co_await _sendAutomaticSyncRequest(list.request(), remoteAllowed, host, localAllowed, mid, revision, !required);
    const Json* fetched = paramsMap(reply);
    if (fetched && _mayStoreReply(*reply, *fetched, host, list.kind)) {
        // Caught here because an exception leaving this coroutine would end the loop in _onStateV2
        // and skip the lists after this one.
        try {
            co_await DataDao::I().set(*fetched);
        } catch (const std::exception& e) {
            LogA::w(QStringLiteral("automatic sync reply not stored mid=%1 t=%2: %3")
                        .arg(mid, kind, QString::fromUtf8(e.what())));
        }
    }
    // Refreshes the caller's copy through the pointer, so the caller must keep it alive until this
    // coroutine ends; _onStateV2 does so by awaiting it.
    if (moduleDocs) *moduleDocs = co_await DataDao::I().moduleDocs(mid);
}

AutomaticSyncBackoff& PacketRouter::automaticSyncBackoff() { return PacketRouterMemory::I().automaticSyncBackoff(); }

bool PacketRouter::_mayStoreReply(const Json& reply, const Json& document, const std::optional<QString>& host,
                                  const char* what) {
    // Replies that did not come over the local link pass here; a local one is checked against the
    // mid named in its own document, with the host it was asked from as the route.
    if (CommunicationService::responseTransport(reply) != ConfigTransport::local) return true;
    _Route route;
    route.isLocal = true;
    route.host = host.value_or(QString());
    return _mayStoreFor(route, _textOf(document, "mid"), what);
}

// Gives back a reply only when it holds a params map; a refused start, a throw, an account change
// and an error answer all end in none.
Task<std::optional<Json>> PacketRouter::_sendAutomaticSyncRequest(Json request, bool remoteAllowed, std::optional<QString> host,
                                                                  bool localAllowed, QString mid, QString revision,
                                                                  bool canBeDisabled) {
    const auto methodValue = request.find("method");
    const QString method = methodValue != request.end() && methodValue->is_string()
                               ? QString::fromStdString(methodValue->get<std::string>())
                               : QStringLiteral("unknown");
    const QString key = mid + QLatin1Char(':') + method;
    // Nothing is sent while the back-off refuses this key and revision. The key joins module and
    // method, so one failing list does not hold up another.
    if (!automaticSyncBackoff().tryStart(key, revision)) co_return std::nullopt;

    auto lastDeviceError = std::make_shared<std::optional<Json>>();
    SendOptions options;
    options.mid = mid;
    options.local_method = LocalComMethodSelector::rest;
    options.prompt_device_errors = false;
    options.prompt_connection_errors = false;
    options.on_device_error = [lastDeviceError](const Json& error) { *lastDeviceError = error; };

    const quint64 generation = PacketRouterMemory::I().generation();
    std::optional<Json> reply;
    try {
        reply = co_await CommunicationService::send_v2(std::move(request), localAllowed, remoteAllowed, host.value_or(QString()),
                                                       std::move(options));
    } catch (const std::exception& e) {
        const auto delay = automaticSyncBackoff().fail(key, revision);
        LogA::w(QStringLiteral("automatic sync failed mid=%1 method=%2 retry=%3s error=%4")
                    .arg(mid, method)
                    .arg(std::chrono::duration_cast<std::chrono::seconds>(delay).count())
                    .arg(QString::fromUtf8(e.what())));
        co_return std::nullopt;
    }
    // The back-off is left alone here too: the reset has cleared it, and an entry made now would
    // carry the former account's module over.
    if (PacketRouterMemory::I().generation() != generation) {
        // The account changed while the request was out: its reply is not stored for the next one.
        LogA::i(QStringLiteral("automatic sync reply dropped after an account change mid=%1 method=%2").arg(mid, method));
        co_return std::nullopt;
    }
    if (paramsMap(reply)) {
        automaticSyncBackoff().succeed(key);
        co_return reply;
    }
    // Needs a device error caught by the callback above; required lists pass false for
    // canBeDisabled, so they are put off but not marked as switched off.
    const bool disabled = canBeDisabled && isFeatureDisabledRpcError(*lastDeviceError);
    const auto delay = automaticSyncBackoff().fail(key, revision, disabled);
    if (disabled) {
        LogA::i(QStringLiteral("automatic sync disabled until config changes mid=%1 method=%2").arg(mid, method));
    } else {
        LogA::w(QStringLiteral("automatic sync deferred mid=%1 method=%2 retry=%3s")
                    .arg(mid, method)
                    .arg(std::chrono::duration_cast<std::chrono::seconds>(delay).count()));
    }
    co_return std::nullopt;
}
