// The router's entry: decoding, the packet log, publishing, and dispatch by form and kind.

#include "services/packet_router.h"

#include "daos/config_dao.h"
#include "daos/data_dao.h"
#include "platform/checked_number.h"
#include "platform/errors.h"
#include "platform/registry.h"
#include "services/notification_inbox_service.h"
#include "services/ws/ws_hub.h"
#include "services/ws/ws_data.h"
#include "utils/log_a.h"
#include "utils/packet_logger.h"

#include <nlohmann/json.hpp>

#include <QUrl>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace detail_packet_router {

// A packet of the wrong shape where the handling cannot go on (nothing more is stored, no callback).
class PacketShapeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The value under `key` when `map` is an object that has it and it is not null.
const Json* member(const Json& map, const char* key) {
    if (!map.is_object()) return nullptr;
    // A JSON null is treated like an absent key, so callers need one pointer test to cover both.
    // The pointer leads into `map` itself and is usable only while that map lives and is not
    // changed.
    const auto it = map.find(key);
    if (it == map.end() || it->is_null()) return nullptr;
    return &*it;
}

// A packet as the log shows it: without raw RF codes or secrets, as the packet log keeps it.
QString printed(const Json* value) { return value ? QString::fromUtf8(printJson(PacketLogger::scrub(*value))) : QStringLiteral("null"); }

// The first non-empty of the candidates.
QString firstOf(std::initializer_list<QString> candidates) {
    // The order of the list is the order of preference: {"", "m1"} gives "m1", and {"m2", "m1"}
    // gives "m2". Only a text of length zero is passed over; one made of spaces still wins, which
    // is why some callers test the trimmed result as well.
    for (const QString& candidate : candidates) {
        if (!candidate.isEmpty()) return candidate;
    }
    return {};
}

// The whole part of a count sent by the cloud; none when it is not a finite number.
std::optional<qint64> wholeCount(const Json& value) {
    // Unsigned is tested first because the JSON library also answers true to is_number_integer()
    // for unsigned values. Read as qint64 directly, 9223372036854775808 would turn negative; here
    // it is held at 9223372036854775807.
    if (value.is_number_unsigned()) {
        const auto count = value.get<std::uint64_t>();
        return count > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                                      : static_cast<qint64>(count);
    }
    if (value.is_number_integer()) return value.get<qint64>();
    if (!value.is_number_float()) return std::nullopt;
    // Cuts towards zero: 3.9 becomes 3 and -3.9 becomes -3. NaN and infinity pass through trunc
    // unchanged and are refused by the next test.
    const double number = std::trunc(value.get<double>());
    if (!std::isfinite(number)) return std::nullopt;
    // A finite double can still lie far outside 64 bits, such as 1e300, and converting it with a
    // plain cast is undefined in C++. The bounds handed over are therefore the whole qint64 range.
    return clampedInt(number, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
}

}  // namespace detail_packet_router

using namespace detail_packet_router;

// The text form of a module id or kind: a text as it is, a number as its decimal text, else empty.
QString PacketRouter::_textOf(const Json& map, const char* key) {
    const Json* value = member(map, key);
    if (!value) return {};
    if (value->is_string()) return QString::fromStdString(value->get<std::string>());
    // Lets an id sent as the number 42 match the same id sent as the text "42". Booleans, lists
    // and maps fall through to the empty text, the same result as a missing key.
    if (value->is_number()) return QString::fromUtf8(printJson(*value));
    return {};
}



std::optional<Json> PacketRouter::_decodeText(const QString& packet, const QString& source) {
    // Must come before the brace test, which would otherwise write every ping to the log as a
    // module's log line.
    if (packet == QLatin1String("__ping__")) return std::nullopt;
    // The very first character decides, with no whitespace skipped. A JSON list, or an object with
    // a space in front, is therefore logged as plain text and never parsed.
    if (!packet.startsWith(QLatin1Char('{'))) {
        LogA::d(QStringLiteral("esp_log ") + source + QStringLiteral("= ") + packet);
        return std::nullopt;
    }
    try {
        return parseJson(packet.toUtf8());
    } catch (const std::exception& e) {
        LogA::e(QStringLiteral("jsonDecode error= ") + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

Task<> PacketRouter::handle(QString packet, bool isLocal, AfterPacket afterPacket, QString source, WsDataStream* stream,
                            DeviceListChanged onAccountDeviceListChanged) {
    std::optional<Json> json = _decodeText(packet, source);
    // Without JSON the handling ends here, so a ping, a log line or a garbled text does not run
    // `afterPacket` either.
    if (!json) co_return;
    co_await handleDecoded(std::move(*json), isLocal, std::move(afterPacket), std::move(source), stream,
                           std::move(onAccountDeviceListChanged));
}

bool PacketRouter::_admit(const Json& json, bool isLocal, const QString& source, WsDataStream* stream) {
    if (!json.is_object()) {
        LogA::e(QStringLiteral("jsonDecode error= not a JSON object"));
        return false;
    }

    // A packet whose parts have the wrong type is not logged, published or stored.
    const Json* method = member(json, "method");
    const Json* header = member(json, "header");
    const Json* payload = member(json, "payload");
    const Json* params = member(json, "params");
    // The dispatchers build on these checks: dispatchV1 reads "method" as text and dispatchV2 uses
    // "header" as a map without testing again. "params" is left out because its proper form
    // depends on the method: NotifyDatas carries a list, NotifyStatus a map. A null part counts as
    // absent and passes.
    if ((method && !method->is_string()) || (header && !header->is_object()) || (payload && !payload->is_object())) {
        LogA::w(QStringLiteral("[PacketRouter] malformed packet dropped (method, header or payload of the wrong type)"));
        return false;
    }

    PacketLogger::add(json, isLocal ? QStringLiteral("local") : QStringLiteral("remote"));
    // Delivery is queued and reaches only those connected now: with none, the copy is not made.
    if (stream && stream->hasListeners()) {
        WSData data;
        // Params of another type, such as a number, are left unset in the published copy, while
        // the packet itself is still published. Header and payload need no such test, since
        // anything but a map was refused above.
        if (params && (params->is_object() || params->is_array())) data.params = *params;
        if (method) data.method = QString::fromStdString(method->get<std::string>());
        data.srcIp = source;
        data.isLocal = isLocal;
        if (header) data.header = *header;
        if (payload) data.payload = *payload;
        stream->publish(data);
    }
    return true;
}

Task<> PacketRouter::handleDecoded(Json json, bool isLocal, AfterPacket afterPacket, QString source, WsDataStream* stream,
                                   DeviceListChanged onAccountDeviceListChanged) {
    // Admission runs to its end before any storing starts, so a packet whose storing later fails
    // is already in the packet log and published. A refused packet also skips `afterPacket`.
    if (!_admit(json, isLocal, source, stream)) co_return;
    co_await _dispatch(std::move(json), isLocal, std::move(source), std::move(afterPacket), std::move(onAccountDeviceListChanged));
}

Task<> PacketRouter::_dispatch(Json json, bool isLocal, QString source, AfterPacket afterPacket,
                               DeviceListChanged onAccountDeviceListChanged) {
    _Route route;
    route.isLocal = isLocal;
    route.source = source;
    // Only the host part is kept, for _mayStoreFor to compare with the module's verified IP. If no
    // host can be read from the address it stays empty, and every store check for this link then
    // fails.
    if (isLocal) route.host = QUrl(source).host();
    try {
        // The presence of a header alone picks the form: a packet with both "header" and "method"
        // goes to dispatchV2, which does not look at the method. Both dispatchers take the packet
        // by reference; that holds across their suspensions because `json` belongs to this
        // coroutine, which waits for them.
        if (member(json, "header"))
            co_await dispatchV2(json, route);
        else
            co_await dispatchV1(json, route, std::move(onAccountDeviceListChanged));
    } catch (const std::exception& e) {
        // Ends this packet only; the exception does not reach the caller.
        LogA::e(QStringLiteral("[PacketRouter] packet handling failed: ") + QString::fromUtf8(e.what()));
        co_return;
    }
    // Reached whenever dispatch returned normally, which includes packets that were unknown,
    // invalid or refused by _mayStoreFor. Only an exception skips it. It stands outside the try,
    // so a failure of the callback itself goes on to the caller.
    if (afterPacket) co_await afterPacket();
}

bool PacketRouter::_mayStoreFor(const _Route& route, const QString& mid, const char* what) {
    // The cloud passes with any id, even an empty one. Callers that need an id must test for it
    // themselves.
    if (!route.isLocal) return true;
    const std::optional<QString> verified = mid.trimmed().isEmpty() ? std::nullopt : WsHub::I().verifiedLocalIpFor(mid.trimmed());
    // The host must be non-empty as well as equal, so that an address without a readable host
    // cannot match an empty verified one. A blank id or a module with no verified address gives no
    // value above and is refused here.
    if (verified && !route.host.isEmpty() && *verified == route.host) return true;
    LogA::w(QStringLiteral("[PacketRouter] local %1 for another module dropped: mid=%2, link=%3")
                .arg(QString::fromUtf8(what), mid, route.host));
    return false;
}

Task<> PacketRouter::dispatchV1(const Json& packet, _Route route, DeviceListChanged onAccountDeviceListChanged) {
    const Json* methodValue = member(packet, "method");
    if (!methodValue) {
        LogA::e(QStringLiteral("[PacketRouter] UNHANDLED packet (no header, no method): ") + printed(&packet));
        co_return;
    }
    // Relies on _admit having refused a method that is not text; get() would throw on any other
    // type.
    const QString method = QString::fromStdString(methodValue->get<std::string>());
    const Json* params = member(packet, "params");
    const QString packetMid = PacketRouter::_textOf(packet, "mid");

    if (method == QLatin1String("NotifyDatas")) {
        // Throwing, unlike the warnings in other branches, also makes _dispatch skip
        // `afterPacket`.
        if (!params || !params->is_array()) throw PacketShapeError("NotifyDatas params is not a list");
        // Each item on its own: one that cannot be stored is logged and skipped, the others still are.
        for (const Json& item : *params) {
            // The try sits inside the loop so that one failure costs one item. With three items of
            // which the second is a plain number, the first and third are still handled, and
            // `afterPacket` runs because nothing leaves this loop.
            try {
                co_await _handleNotifyDatasItem(item, packet, route);
            } catch (const std::exception& e) {
                LogA::w(QStringLiteral("[PacketRouter] NotifyDatas item skipped: ") + QString::fromUtf8(e.what()));
            }
        }
    } else if (method == QLatin1String("DeviceListChanged")) {
        const std::optional<AccountDeviceListChange> change = params ? parseAccountDeviceListChange(*params) : std::nullopt;
        if (!change) {
            LogA::w(QStringLiteral("[PacketRouter] invalid DeviceListChanged payload"));
        } else if (!route.isLocal && onAccountDeviceListChanged) {
            // The callback is tested first because calling an empty std::function throws. A valid
            // change from a local link is ignored without a log line.
            co_await onAccountDeviceListChanged(*change);
        }
    } else if (method == QLatin1String("NotifyInbox")) {
        const Json* unread = params && params->is_object() ? member(*params, "unread") : nullptr;
        const std::optional<qint64> count = unread ? wholeCount(*unread) : std::nullopt;
        // Tests whether there is a count, not its value, so an unread count of 0 is valid and
        // clears through to the inbox. A text such as "7" gives no count and is reported as
        // invalid.
        if (!count) {
            LogA::w(QStringLiteral("[PacketRouter] invalid NotifyInbox payload"));
        } else if (!route.isLocal) {
            // The inbox may not be registered; the count is then dropped.
            if (auto* inbox = Registry::tryFind<NotificationInboxService>()) inbox->handleRealtimeUnread(*count);
        }
    } else if (method == QLatin1String("NotifyStatus")) {
        if (params && params->is_object()) {
            // The id inside the params wins over the one on the packet, which serves only when the
            // params carry none.
            const QString mid = firstOf({PacketRouter::_textOf(*params, "mid"), packetMid});
            if (!mid.trimmed().isEmpty() && _mayStoreFor(route, mid, "state"))
                co_await storeIncomingStateMap(*params, route.isLocal, mid);
        }
    } else if (method == QLatin1String("NotifyConfig")) {
        // The id must stand in the params themselves here; the packet's own "mid" is not used as a
        // fallback.
        if (params && params->is_object() && !PacketRouter::_textOf(*params, "mid").isEmpty() && member(*params, "type")) {
            ConfigM config = ConfigM::fromMap2(*params);
            // The check uses the id of the parsed configuration, which is why parsing comes first:
            // the id checked is the one in the object that gets stored.
            if (_mayStoreFor(route, config.mid.value_or(QString()), "configuration"))
                co_await ConfigDao::I().upsertConfig(std::move(config), route.isLocal ? ConfigTransport::local : ConfigTransport::remote, *params);
        } else {
            LogA::i(QStringLiteral("Invalid config packet; keys=%1").arg(params && params->is_object() ? params->size() : 0));
        }
    } else if (method == QLatin1String("NotifySched")) {
        co_await _handle_notify_sched_v0(packet, route);
    } else if (method == QLatin1String("NotifyData")) {
        if (!params || !params->is_object()) throw PacketShapeError("NotifyData params is not a map");
        const QString kind = PacketRouter::_textOf(*params, "t");
        if (kind == QLatin1String("scheds")) {
            const QString mid = firstOf({PacketRouter::_textOf(*params, "mid"), packetMid});
            if (!mid.isEmpty()) co_await _handle_notifydatas_scheds_v0(*params, mid, route);
        } else if (kind == QLatin1String("iftts") || kind == QLatin1String("ifts")) {
            co_await _handle_notifydata_iftts_v0(packet, route);
        } else if (kind == QLatin1String("bstat") && route.isLocal) {
            // Only the local case is caught here. A "bstat" from the cloud matches none of the
            // named kinds and is stored by the last branch.
            LogA::w(QStringLiteral("[WS] ignoring locally authored bstat: mid=") + PacketRouter::_textOf(*params, "mid"));
        } else if (kind == QLatin1String("config")) {
            // Through the merge, so the security entries and RF codes learned locally stay.
            if (_mayStoreFor(route, PacketRouter::_textOf(*params, "mid"), "configuration"))
                co_await DataDao::I().upsertConfig(*params, route.isLocal ? ConfigTransport::local : ConfigTransport::remote);
        } else if (_mayStoreFor(route, PacketRouter::_textOf(*params, "mid"), "data")) {
            // Any kind not named above is stored as it came, whereas _handleNotifyDatasItem logs
            // an unknown kind and stores nothing.
            co_await DataDao::I().set(*params);
        }
    } else if (method == QLatin1String("NotifyRFCode") || method == QLatin1String("NotifyIRCode") ||
               method == QLatin1String("NotifyStateV2")) {
        // Screens read these from the published packet.
    } else {
        LogA::w(QStringLiteral("[PacketRouter] UNHANDLED v1 method:") + method + QStringLiteral(", json:") + printed(&packet));
    }
}

Task<> PacketRouter::_handleNotifyDatasItem(Json item, const Json& packet, _Route route) {
    if (!item.is_object()) throw PacketShapeError("NotifyDatas item is not a map");
    const QString packetMid = PacketRouter::_textOf(packet, "mid");
    // Done before the id is read and the item logged, so both see the completed item, as do the
    // handlers below that receive it. An item's own id is kept; a null one counts as missing and
    // is replaced. This write is why the item is taken by value.
    if (!member(item, "mid") && !packetMid.isEmpty()) item["mid"] = packetMid;
    const QString kind = PacketRouter::_textOf(item, "t");
    const QString mid = PacketRouter::_textOf(item, "mid");
    PacketLogger::add(item, QStringLiteral("remote"));
    LogA::d(QStringLiteral("[WS] remote received data[") + kind + QStringLiteral("] for ") + mid);

    if (kind == QLatin1String("state")) {
        // Needed because _mayStoreFor lets cloud packets through without looking at the id.
        if (mid.trimmed().isEmpty()) {
            LogA::w(QStringLiteral("[PacketRouter] remote state packet is missing mid"));
            co_return;
        }
        if (_mayStoreFor(route, mid, "state")) co_await storeIncomingStateMap(item, false, mid);
    } else if (kind == QLatin1String("config")) {
        if (mid.isEmpty() || !member(item, "type")) {
            LogA::i(QStringLiteral("Invalid config packet; keys=%1").arg(item.size()));
            co_return;
        }
        ConfigM config = ConfigM::fromMap2(item);
        if (_mayStoreFor(route, mid, "configuration")) co_await ConfigDao::I().upsertConfig(std::move(config), ConfigTransport::remote, item);
    } else if (kind == QLatin1String("scheds")) {
        if (!mid.isEmpty()) co_await _handle_notifydatas_scheds_v0(item, mid, route);
    } else if (kind == QLatin1String("iftts") || kind == QLatin1String("ifts")) {
        if (!mid.isEmpty()) co_await _handle_notifydatas_iftts_v0(item, mid, route);
    } else if (kind == QLatin1String("bstat")) {
        if (route.isLocal) {
            LogA::w(QStringLiteral("[WS] ignoring locally authored bstat (v1): mid=") + mid);
            co_return;
        }
        if (!mid.isEmpty() && member(item, "online"))
            LogA::i(QStringLiteral("[WS] bstat received (v1): mid=") + mid + QStringLiteral(", online=") + printed(member(item, "online")));
        // The receipt time is added to a copy just before storing, so the stored status tells when
        // this app got it.
        co_await DataDao::I().upsertBStat(_backendBStatWithReceiptTime(item));
    } else {
        LogA::w(QStringLiteral("[WS] remote received unknown data type:") + kind);
    }
}

Task<> PacketRouter::dispatchV2(const Json& packet, _Route route) {
    // Dereferenced without a test because _dispatch comes here only after finding a non-null
    // header; any new caller must ensure the same.
    const Json& header = *member(packet, "header");
    const Json* payload = member(packet, "payload");
    const Json* paramsValue = payload ? member(*payload, "params") : nullptr;
    // Gives the reference below something to bind to when the payload has no params map. It is
    // static so that it outlives every suspension. The kind then reads as empty and the packet
    // ends in the unhandled branch.
    static const Json noParams = Json::object();
    const Json& params = paramsValue && paramsValue->is_object() ? *paramsValue : noParams;
    const QString kind = PacketRouter::_textOf(params, "t");
    const QString src = PacketRouter::_textOf(header, "src");

    if (kind == QLatin1String("state")) {
        // The module is named by the header's "src" for a state; an id inside the params is not
        // consulted.
        if (!_mayStoreFor(route, src, "state")) co_return;
        std::optional<QString> host;
        // Stays without a value for the cloud, so _onStateV2 gets either viaCloud true and no
        // host, or viaCloud false and the link's host.
        if (route.isLocal) host = route.host;
        co_await _onStateV2(params, !route.isLocal, host, src);
    } else if (kind == QLatin1String("bstat")) {
        // The status names its module in the params first; the sender in "src" is only the
        // fallback.
        const QString mid = firstOf({PacketRouter::_textOf(params, "mid"), src});
        if (route.isLocal) {
            LogA::w(QStringLiteral("[WS] ignoring locally authored bstat: mid=") + mid);
            co_return;
        }
        if (!mid.isEmpty() && member(params, "online"))
            LogA::i(QStringLiteral("[WS] bstat received: mid=") + mid + QStringLiteral(", online=") + printed(member(params, "online")));
        co_await DataDao::I().upsertBStat(_backendBStatWithReceiptTime(params));
    } else if (kind == QLatin1String("config")) {
        // Uses the id in the params alone. A local configuration without one is refused even when
        // "src" is filled.
        if (_mayStoreFor(route, PacketRouter::_textOf(params, "mid"), "configuration"))
            co_await DataDao::I().upsertConfig(params, route.isLocal ? ConfigTransport::local : ConfigTransport::remote);
    } else if (kind == QLatin1String("iftts") || kind == QLatin1String("ifts")) {
        // Rebuilds the shape of a v1 packet, with params and mid at the top level, so that one
        // rules handler serves both forms. For example, src "m1" with params {"t":"iftts"} becomes
        // {"params":{"t":"iftts"},"mid":"m1","header":{...}}.
        Json legacy = Json::object();
        legacy["params"] = params;
        legacy["mid"] = firstOf({src, PacketRouter::_textOf(packet, "mid")});
        legacy["header"] = header;
        co_await _handle_notifydata_iftts_v0(std::move(legacy), route);
    } else {
        // Also reached when payload or params is missing, with an empty kind in the log line. A
        // missing header type is printed as null.
        LogA::e(QStringLiteral("[PacketRouter] UNHANDLED v2 packet: header.type=") + printed(member(header, "type")) +
                QStringLiteral(", data.t=") + kind + QStringLiteral(", json=") + printed(&packet));
    }
}
