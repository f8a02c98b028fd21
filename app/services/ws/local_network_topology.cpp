/*
 * Checks IPv4 addresses against subnets by turning the dotted text into a 32-bit number and
 * comparing it with the network under the prefix mask. The topology source here reports no
 * subnets, so a lookup in its result finds nothing.
 */
#include "services/ws/local_network_topology.h"

#include <QStringList>

Task<LocalNetworkTopology> LocalNetworkTopologyService::current() { co_return LocalNetworkTopology{}; }

std::optional<quint32> _tryParseIpv4(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4) return std::nullopt;
    quint32 value = 0;
    for (const QString& part : parts) {
        bool ok = false;
        const int byte = part.toInt(&ok);
        if (!ok || byte < 0 || byte > 255) return std::nullopt;
        value = value << 8 | quint32(byte);
    }
    return value;
}

bool subnetContains(const LocalSubnet& subnet, const QString& ip) {
    const std::optional<quint32> address = _tryParseIpv4(ip);
    if (!address || subnet.prefixLength < 0 || subnet.prefixLength > 32) return false;
    // Shifting a 32-bit value by 32 is undefined, so prefix 0 gets its zero mask directly and
    // matches every parsed address; prefix 24 gives 0xFFFFFF00.
    const quint32 mask = subnet.prefixLength == 0 ? 0 : ~quint32(0) << (32 - subnet.prefixLength);
    return (*address & mask) == (subnet.network & mask);
}

bool topologyContains(const LocalNetworkTopology& topology, const QString& ip) {
    for (const LocalSubnet& subnet : topology.subnets)
        if (subnetContains(subnet, ip)) return true;
    return false;
}
