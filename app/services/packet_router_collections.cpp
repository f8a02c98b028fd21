// The legacy schedule and rule pushes, stored as list documents {"t", "mid", "_c", "items"}.

#include "services/packet_router.h"

#include "daos/data_dao.h"
#include "platform/clock.h"
#include "utils/log_a.h"

#include <nlohmann/json.hpp>

namespace detail_packet_router_collections {

// The document of kind `t`: the map entries of "items", else of `legacyKey`; "_c" as given, else
// the number of entries taken.
Json legacyCollection(const Json& params, const QString& mid, const char* t, const char* legacyKey) {
    Json items = Json::array();
    if (params.is_object()) {
        auto list = params.find("items");
        // "items" wins by being present, whatever its type: when it is there but is no array,
        // legacyKey is not consulted and the document gets an empty list.
        if (list == params.end()) list = params.find(legacyKey);
        if (list != params.end() && list->is_array()) {
            for (const Json& entry : *list) {
                if (entry.is_object()) items.push_back(entry);
            }
        }
    }
    Json document = Json::object();
    document["t"] = t;
    document["mid"] = mid;
    const auto counter = params.is_object() ? params.find("_c") : params.end();
    if (params.is_object() && counter != params.end() && !counter->is_null())
        document["_c"] = *counter;
    else
        document["_c"] = items.size();
    // Moved last, because the fallback counter above still needs the size: of two maps and a
    // number, two entries are kept and, without a "_c", the counter is 2.
    document["items"] = std::move(items);
    return document;
}

}  // namespace detail_packet_router_collections

using namespace detail_packet_router_collections;

// The stored kind is "ifts" while the older key inside params is "iftts". The two must not be
// swapped, as the resync's list table looks for "ifts".
Json PacketRouter::normalize_iftts_payload_v0(const Json& params, const QString& mid) {
    return legacyCollection(params, mid, "ifts", "iftts");
}

Json PacketRouter::_normalize_scheds_payload_v0(const Json& params, const QString& mid) {
    return legacyCollection(params, mid, "scheds", "scheds");
}

Json PacketRouter::_backendBStatWithReceiptTime(Json status) {
    // Overwrites a value already under this key, so the time is that of this app's clock.
    status["_backendReceivedAt"] = Clock::I().now().toIsoUtc();
    return status;
}

Task<> PacketRouter::_handle_notify_sched_v0(Json packet, _Route route) {
    const auto params = packet.find("params");
    if (params == packet.end() || !params->is_object()) co_return;
    // The sender named by the packet goes before the mid inside params; the document's key is
    // built from the first one found.
    QString mid = _textOf(packet, "src");
    if (mid.isEmpty()) mid = _textOf(*params, "mid");
    if (mid.isEmpty()) {
        LogA::w(QStringLiteral("[PacketRouter] notifySched_v0 ignored: missing mid"));
        co_return;
    }
    // The mid was read from the packet itself, so the route is asked whether it may store for that
    // module before anything is written.
    if (!_mayStoreFor(route, mid, "schedules")) co_return;
    co_await DataDao::I().set(_normalize_scheds_payload_v0(*params, mid), mid + QStringLiteral("-scheds"));
}

Task<> PacketRouter::_handle_notifydatas_scheds_v0(Json params, QString mid, _Route route) {
    if (!_mayStoreFor(route, mid, "schedules")) co_return;
    co_await DataDao::I().set(_normalize_scheds_payload_v0(params, mid), mid + QStringLiteral("-scheds"));
}

Task<> PacketRouter::_handle_notifydatas_iftts_v0(Json params, QString mid, _Route route) {
    if (!_mayStoreFor(route, mid, "rules")) co_return;
    co_await DataDao::I().set(normalize_iftts_payload_v0(params, mid), mid + QStringLiteral("-ifts"));
}

Task<> PacketRouter::_handle_notifydata_iftts_v0(Json packet, _Route route) {
    const auto params = packet.find("params");
    if (params == packet.end() || !params->is_object()) co_return;
    // Here the mid inside params comes first and the sender later, the reverse of the schedule
    // push; the header is the last resort.
    QString mid = _textOf(*params, "mid");
    if (mid.isEmpty()) mid = _textOf(packet, "mid");
    if (mid.isEmpty()) mid = _textOf(packet, "src");
    if (mid.isEmpty()) {
        const auto header = packet.find("header");
        if (header != packet.end()) mid = _textOf(*header, "src");
    }
    if (mid.isEmpty()) {
        LogA::w(QStringLiteral("[PacketRouter] notifyData_iftts_v0 ignored: missing mid"));
        co_return;
    }
    // The right to store is checked in the handler called here, so this one does not ask
    // _mayStoreFor itself.
    co_await _handle_notifydatas_iftts_v0(*params, mid, route);
}
