#include "services/ws/local_actor_access_policy.h"

#include "services/stand_ins/routing_stand_ins.h"

#include <nlohmann/json.hpp>

namespace {

// The text of a pushed value: a text as it is, a number as its decimal form, anything else empty.
QString textOf(const Json& map, const char* key) {
    const auto it = map.find(key);
    if (it == map.end()) return {};
    if (it->is_string()) return QString::fromStdString(it->get<std::string>());
    if (it->is_number()) return QString::fromUtf8(printJson(*it));
    return {};
}

}  // namespace

std::optional<AccountDeviceListChange> parseAccountDeviceListChange(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    const QString action = textOf(value, "action").trimmed().toLower();
    const QString mid = normalizeAccountModuleId(textOf(value, "mid"));
    if ((action != QLatin1String("added") && action != QLatin1String("removed")) || mid.isEmpty()) return std::nullopt;
    return AccountDeviceListChange{action, mid};
}
