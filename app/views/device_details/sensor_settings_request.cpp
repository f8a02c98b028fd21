/*
 * Sends a sensor screen's request through the command router and turns the reply into a yes or no,
 * telling the user the failure text when there is one.
 */
#include "views/device_details/sensor_settings_request.h"

#include "services/handlers.h"
#include "utils/app_notice.h"

#include <nlohmann/json.hpp>

#include <chrono>

Task<std::optional<Json>> SensorSettingsRequest::send(ModuleVM module, Json request) {
    SendOptions options;
    // Copied here because the return statement moves the module away.
    options.local_auth_label = module.name;
    co_return co_await Handlers::_send(std::move(module), std::move(request), std::move(options));
}

bool SensorSettingsRequest::accepted(const std::optional<Json>& reply) {
    if (CommunicationService::rpcResultOk(reply)) return true;
    const std::optional<QString> text = CommunicationService::rpcFailureMessage(reply);
    // A failure without a text is only reported as false.
    if (text && !text->isEmpty()) AppNotice::error(*text, std::chrono::seconds(4));
    return false;
}
