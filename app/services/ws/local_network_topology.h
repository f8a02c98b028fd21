#pragma once

// The local networks this computer is on, as far as the platform tells: on this platform nothing is
// known, so no module address is ranked by subnet.

#include "platform/task.h"
#include "services/ws/local_link_records.h"

#include <QString>

#include <optional>

class LocalNetworkTopologyService {
public:
    // Always the unknown topology, without subnets.
    static Task<LocalNetworkTopology> current();
};

// A dotted-quad text as a 32-bit number, the first part most significant: exactly four parts, each
// an integer from 0 to 255; none for anything else.
std::optional<quint32> _tryParseIpv4(const QString& text);
// Whether the subnet holds the address: its leading `prefixLength` bits equal the network's. False
// for a text that is not an IPv4 address.
bool subnetContains(const LocalSubnet& subnet, const QString& ip);
// Whether any subnet of the topology holds the address.
bool topologyContains(const LocalNetworkTopology& topology, const QString& ip);
