/*
 * Turns a module's Wi-Fi scan reply into a list with one entry per network name, strongest first.
 * The reply is checked from the outside in, then each item is cleaned and merged by name, and the
 * sort comes last.
 */
#include "models/wifi_network.h"

#include "platform/json_read.h"

#include <nlohmann/json.hpp>

#include <QHash>

#include <algorithm>

namespace detail_wifi_network {

// The name as text (a number or flag in its JSON form), without control characters, trimmed.
QString cleanName(const Json& value) {
    if (value.is_null()) return {};
    QString text = value.is_string() ? QString::fromStdString(value.get_ref<const std::string&>())
                                     : QString::fromUtf8(printJson(value));
    // Control characters go before the trim, so blanks that stood behind them at either end are
    // trimmed too. Inside a name they vanish without a space: "My", a tab and "Net" give "MyNet".
    text.removeIf([](QChar c) { return c.unicode() <= 0x1F || c.unicode() == 0x7F; });
    return text.trimmed();
}

}  // namespace detail_wifi_network

QList<WifiNetworkM> WifiNetworkM::fromRpcResponse(const Json& reply) {
    if (!reply.is_object()) throw FormatError("Invalid Wi-Fi scan response");
    const Json& status = jsonField(reply, "status");
    // The type is tested first because get_ref throws on a value that is no string. Either sign is
    // enough: the status "error" or an "error" that is not null.
    if ((status.is_string() && status.get_ref<const std::string&>() == "error") || !jsonField(reply, "error").is_null())
        throw WifiScanFailed();

    const Json& params = jsonField(reply, "params");
    if (params.is_null()) return {};
    if (!params.is_object()) throw FormatError("Invalid Wi-Fi scan response");
    const Json& items = jsonField(params, "items");
    if (items.is_null()) return {};
    if (!items.is_array()) throw FormatError("Invalid Wi-Fi scan items");

    QList<WifiNetworkM> networks;
    QHash<QString, qsizetype> placeOf;  // name -> index in networks
    for (const Json& item : items) {
        if (!item.is_object()) continue;
        WifiNetworkM network;
        network.ssid = detail_wifi_network::cleanName(jsonField(item, "ssid"));
        if (network.ssid.isEmpty()) continue;
        network.rssi = jsonLooseInt(jsonField(item, "rssi")).value_or(-100);
        network.channel = jsonLooseInt(jsonField(item, "channel"));
        network.encryption = jsonLooseInt(jsonField(item, "encryption"));

        const auto kept = placeOf.constFind(network.ssid);
        if (kept == placeOf.cend()) {
            // The size before the append is the index the new entry is about to get.
            placeOf.insert(network.ssid, networks.size());
            networks.append(network);
        } else if (network.rssi > networks[*kept].rssi) {
            // The whole entry is replaced, so channel and encryption belong to the stronger
            // signal. With "Home" at -70, then -50, then -50 again, the second is kept.
            networks[*kept] = network;  // stays where the name first appeared
        }
    }
    // Sorting has to wait until the loop ends, as it makes the indexes in placeOf stale. Being
    // stable, it leaves equally strong networks in the order their names first appeared.
    std::stable_sort(networks.begin(), networks.end(),
                     [](const WifiNetworkM& a, const WifiNetworkM& b) { return a.rssi > b.rssi; });
    return networks;
}
