// STAND-IN until the packet router lands: publishes each JSON object packet on the stream and runs the
// after-packet callback; stores nothing.

#include "services/packet_router.h"

#include "services/ws/ws_data.h"

#include <nlohmann/json.hpp>

// Turns a text packet into a WSData, publishes it if a stream was given, then awaits the callback.
// A packet rejected on the way ends the call early, without publishing and without the callback.
Task<> PacketRouter::handle(QString packet, bool isLocal, AfterPacket afterPacket, QString source,
                            WsDataStream* stream, DeviceListChanged onAccountDeviceListChanged) {
    Q_UNUSED(isLocal);
    Q_UNUSED(onAccountDeviceListChanged);
    // The brace must be the very first character: leading white space is enough for the packet to
    // be ignored.
    if (!packet.startsWith(QLatin1Char('{'))) co_return;
    Json json;
    try {
        json = parseJson(packet.toUtf8());
    } catch (const std::exception&) {
        co_return;
    }
    if (!json.is_object()) co_return;
    // A member that is missing or is not an object is passed on as absent.
    const auto member = [&json](const char* key) -> std::optional<Json> {
        const auto it = json.find(key);
        if (it == json.end() || !it->is_object()) return std::nullopt;
        return *it;
    };
    WSData data{member("params"), std::nullopt, source, member("header"), member("payload")};
    if (const auto method = json.find("method"); method != json.end() && method->is_string())
        data.method = QString::fromStdString(method->get<std::string>());
    if (stream) stream->publish(data);
    // Awaited after publishing, and also when there is no stream.
    if (afterPacket) co_await afterPacket();
}
