/*
 * Turns the arguments of each LoRa screen into a generic route and back, and builds the screen
 * that belongs to a route name. toRoute writes the module and a JSON object, fromRoute reads the
 * same keys, fills in defaults for optional values and returns nothing when a required one is
 * missing, and build turns that into a null widget. The JSON holds bare counts, so both sides of a
 * pair must agree on the unit as well as the key.
 */
#include "views/lora/lora_routes.h"

#include "models/lora_m.h"
#include "utils/log_a.h"
#include "views/device_details/module_routes.h"
#include "views/lora/lora_link_v.h"
#include "views/lora/lora_range_v.h"
#include "views/lora/lora_v.h"
#include "views/route_args.h"

#include <nlohmann/json.hpp>

namespace detail_lora_routes {

using namespace std::chrono_literals;

// The keys of the three screens' arguments, written and read only here.
constexpr const char* kPollSeconds = "pollSeconds";
constexpr const char* kFlag = "flag";
constexpr const char* kNode = "node";
constexpr const char* kFastMs = "fastMs";
constexpr const char* kSlowMs = "slowMs";
// Must stay the same key as in the module's configuration params, because build wraps the map
// under it and parses the result as such params.
constexpr const char* kRange = "rg";
constexpr const char* kPollMs = "pollMs";

// The check comes first because value() throws on JSON that isn't an object. A missing key gives a
// null Json.
Json member(const RouteArgs& args, const char* key) { return args.extra.is_object() ? args.extra.value(key, Json()) : Json(); }

// Reads the number as milliseconds. With no integer under the key and a fallback of 2000ms, the
// result is 2000 ms.
std::chrono::milliseconds millisOf(const RouteArgs& args, const char* key, std::chrono::milliseconds fallback) {
    return std::chrono::milliseconds(lora_read::_int(member(args, key)).value_or(fallback.count()));
}

}  // namespace detail_lora_routes

using namespace detail_lora_routes;

RouteArgs LoRaArgs::toRoute() const {
    // poll is counted in whole seconds here, while the other two routes write milliseconds.
    return RouteArgs{module, QString(), Json::object({{kPollSeconds, poll.count()}, {kFlag, option}})};
}

std::optional<LoRaArgs> LoRaArgs::fromRoute(const RouteArgs& args) {
    if (!args.module) return std::nullopt;
    // The fallback repeats the default of LoRaArgs::poll; change both together.
    const qint64 seconds = lora_read::_int(member(args, kPollSeconds)).value_or(5);
    return LoRaArgs{*args.module, std::chrono::seconds(seconds), lora_read::_bool(member(args, kFlag))};
}

RouteArgs LoRaLinkArgs::toRoute() const {
    return RouteArgs{module, QString(), Json::object({{kNode, node}, {kFastMs, fastPoll.count()}, {kSlowMs, slowPoll.count()}})};
}

std::optional<LoRaLinkArgs> LoRaLinkArgs::fromRoute(const RouteArgs& args) {
    const std::optional<qint64> node = lora_read::_int(member(args, kNode));
    // The node has no fallback, since a link test needs its target. The check is for absence, so
    // node 0 passes.
    if (!args.module || !node) return std::nullopt;
    return LoRaLinkArgs{*args.module, *node, millisOf(args, kFastMs, 2000ms), millisOf(args, kSlowMs, 5000ms)};
}

RouteArgs LoRaRangeArgs::toRoute() const {
    return RouteArgs{module, QString(), Json::object({{kRange, range}, {kPollMs, poll.count()}})};
}

std::optional<LoRaRangeArgs> LoRaRangeArgs::fromRoute(const RouteArgs& args) {
    // Checks just that there is an object to read from; whether the range map makes sense is
    // decided in build, which parses it.
    if (!args.module || !args.extra.is_object()) return std::nullopt;
    return LoRaRangeArgs{*args.module, member(args, kRange), millisOf(args, kPollMs, 5000ms)};
}

// The screens are created without a parent, so the caller takes ownership. An unknown name gives
// null too.
QWidget* LoRaRoutes::build(const QString& name, const RouteArgs& args) {
    if (name == ModuleRoutes::kLoRaV) {
        const std::optional<LoRaArgs> given = LoRaArgs::fromRoute(args);
        // The constructor takes milliseconds, and chrono converts: 5 s arrives as 5000 ms.
        return given ? new LoRaV(given->module, given->poll, given->option) : nullptr;
    }
    if (name == ModuleRoutes::kLoRaLinkV) {
        const std::optional<LoRaLinkArgs> given = LoRaLinkArgs::fromRoute(args);
        return given ? new LoRaLinkV(given->module, given->node, given->fastPoll, given->slowPoll) : nullptr;
    }
    if (name == ModuleRoutes::kLoRaRangeV) {
        const std::optional<LoRaRangeArgs> given = LoRaRangeArgs::fromRoute(args);
        if (!given) return nullptr;
        // The range the overview read, as the module's configuration params hold it.
        const std::optional<LoRaRangeM> range = LoRaRangeM::fromConfigParams(Json::object({{kRange, given->range}}));
        return range ? new LoRaRangeV(given->module, *range, given->poll) : nullptr;
    }
    return nullptr;
}
