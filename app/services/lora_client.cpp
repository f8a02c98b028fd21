/*
 * Sends one request to a module through the command router and folds the two ways a device error
 * can come back, in the reply or through the callback, into one outcome. send() chooses the roads
 * and waits for the router, then hands both pieces to LoRaReply::from(), which decides what the
 * screens see.
 */
#include "services/lora_client.h"

#include "models/lora_m.h"
#include "platform/registry.h"
#include "services/communication_service.h"
#include "services/rpc_reply.h"
#include "services/ws/websocket_auto.h"
#include "services/ws/ws_hub.h"

#include <nlohmann/json.hpp>

#include <memory>

LoRaReply LoRaReply::from(const std::optional<Json>& reply, const std::optional<Json>& deviceError) {
    LoRaReply outcome;
    // The error handed back by the callback wins; the reply is searched for one only when there is
    // none.
    std::optional<Json> error = deviceError;
    if (!error && reply) error = WebsocketAuto::rpcError(*reply);
    if (!error) {
        if (reply && CommunicationService::rpcResultOk(reply)) {
            if (reply->contains("params") && (*reply)["params"].is_object()) outcome.params = (*reply)["params"];
            return outcome;
        }
        // Without a device error, a missing reply and a bad result both end here, with code and
        // message left unset.
        outcome.failed = true;
        outcome.timedOut = reply && reply->is_object() && reply->value("error", Json()) == Json("timeout");
        return outcome;
    }
    outcome.failed = true;
    if (const std::optional<DeviceErrorReply> read = DeviceErrorReply::read(*error)) {
        outcome.code = read->code;
        outcome.message = read->message;
    }
    return outcome;
}

bool DeviceLoRaClient::localAvailable() const {
    WsHub* hub = Registry::tryFind<WsHub>();
    return hub && hub->verifiedLocalIpFor(module_.mid).has_value();
}

Task<LoRaReply> DeviceLoRaClient::send(Json request, bool localOnly) const {
    const bool local = localAvailable();
    const bool remote = !localOnly && module_.isCloudAccessEnabled();
    // Shared with the callback, so the slot stays valid however long the router keeps the options.
    auto kept = std::make_shared<std::optional<Json>>();
    SendOptions options;
    options.mid = module_.mid;
    options.prompt_device_errors = false;
    options.prompt_connection_errors = false;
    options.on_device_error = [kept](const Json& error) { *kept = error; };
    const std::optional<Json> reply =
        co_await CommunicationService::send_v2(std::move(request), local, remote, module_.localIp.value_or(QString()), options);
    co_return LoRaReply::from(reply, *kept);
}
