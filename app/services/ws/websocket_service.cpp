#include "services/ws/websocket_service.h"

#include "platform/errors.h"
#include "services/jrpc.h"
#include "services/ws/websocket_auto.h"
#include "services/ws/ws_hub.h"

#include <nlohmann/json.hpp>

WebsocketAuto* WebsocketService::local_get_ws_client(const QString& mid) { return WsHub::I().verifiedLocalWebSocketFor(mid); }

void WebsocketService::local_send_raw(const QString& mid, const Json& packet) {
    WebsocketAuto* socket = local_get_ws_client(mid);
    if (!socket) throw AppError((QStringLiteral("verified local client not connected: ") + mid).toStdString());
    socket->add(QString::fromUtf8(printJson(packet)));
}

void WebsocketService::local_config_set(const QString& mid, const ConfigM& config) {
    local_send_raw(mid, JRPC::config_set(config, false));
}

void WebsocketService::local_config_dout_set(const QString& mid, qint64 id, const RelayM& relay) {
    local_send_raw(mid, JRPC::dout_set(id, relay));
}

void WebsocketService::local_config_din_set(const QString& mid, qint64 id, const InputM& input) {
    local_send_raw(mid, JRPC::din_set(id, input));
}
