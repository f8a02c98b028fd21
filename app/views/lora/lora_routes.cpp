#include "views/lora/lora_routes.h"

#include "utils/log_a.h"
#include "views/device_details/module_routes.h"
#include "views/lora/lora_link_v.h"
#include "views/lora/lora_range_v.h"
#include "views/lora/lora_v.h"
#include "views/route_args.h"

#include <nlohmann/json.hpp>

namespace {
std::chrono::milliseconds millisOf(const Json& extra, const char* key, qint64 fallback) {
    return std::chrono::milliseconds(lora_read::_int(extra.is_object() ? extra.value(key, Json()) : Json()).value_or(fallback));
}
}  // namespace

QWidget* LoRaRoutes::build(const QString& name, const RouteArgs& args) {
    if (!args.module) {
        LogA::w(name + QStringLiteral(" opened without a module"));
        return nullptr;
    }
    const Json& extra = args.extra;
    if (name == ModuleRoutes::kLoRaV) {
        const qint64 seconds = lora_read::_int(extra.is_object() ? extra.value("pollSeconds", Json()) : Json()).value_or(5);
        const bool flag = extra.is_object() && lora_read::_bool(extra.value("flag", Json()));
        return new LoRaV(*args.module, std::chrono::seconds(seconds), flag);
    }
    if (name == ModuleRoutes::kLoRaLinkV) {
        const std::optional<qint64> node = lora_read::_int(extra.is_object() ? extra.value("node", Json()) : Json());
        if (!node) return nullptr;
        return new LoRaLinkV(*args.module, *node, millisOf(extra, "fastMs", 2000), millisOf(extra, "slowMs", 5000));
    }
    if (name == ModuleRoutes::kLoRaRangeV) {
        const std::optional<LoRaRangeM> range = LoRaRangeM::fromConfigParams(extra.is_object() ? std::optional<Json>(extra) : std::nullopt);
        if (!range) return nullptr;
        return new LoRaRangeV(*args.module, *range, millisOf(extra, "pollMs", 5000));
    }
    return nullptr;
}
