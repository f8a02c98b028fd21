#pragma once

#include "models/module_config.h"
#include "platform/json.h"

#include <QString>

class WebsocketAuto;

// Fire-and-forget sends over a module's identity-verified local socket; no reply is awaited.
class WebsocketService {
public:
    // The verified local socket of the module, or null.
    static WebsocketAuto* local_get_ws_client(const QString& mid);
    // The packet as JSON text on the verified local socket; throws "verified local client not
    // connected: <mid>" without one.
    static void local_send_raw(const QString& mid, const Json& packet);
};
