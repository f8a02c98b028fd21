/*
 * Each call asks the hub for the module's socket afresh and queues JSON text on it, so no socket
 * pointer is kept between sends.
 */
#include "services/ws/websocket_service.h"

#include "platform/errors.h"
#include "services/jrpc.h"
#include "services/ws/websocket_auto.h"
#include "services/ws/ws_hub.h"

#include <nlohmann/json.hpp>

WebsocketAuto* WebsocketService::local_get_ws_client(const QString& mid) { return WsHub::I().verifiedLocalWebSocketFor(mid); }

void WebsocketService::local_send_raw(const QString& mid, const Json& packet) {
    WebsocketAuto* socket = local_get_ws_client(mid);
    // Null covers an unverified client and a disconnected one alike.
    if (!socket) throw AppError((QStringLiteral("verified local client not connected: ") + mid).toStdString());
    socket->add(QString::fromUtf8(printJson(packet)));
}

