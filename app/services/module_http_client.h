#pragma once

// The HTTP client of requests to modules on the LAN: the shared client's JSON handling and
// time-outs over the module access manager, which follows no redirect and uses no proxy, so a local
// token or password never leaves for another host. It carries no cloud authorization.

#include "platform/network_managers.h"
#include "services/cloud_http_client.h"

#include <QString>
#include <QUrl>

#include <optional>

class ModuleHttpClient {
public:
    ModuleHttpClient();
    CloudHttpClient& client() { return client_; }

    // The registered client; one is registered on first use when start-up has not done so.
    static ModuleHttpClient& I();

private:
    ModuleNetworkManager manager_;  // declared first: it outlives the client
    CloudHttpClient client_;
};

// A module address as it may enter a URL: a dotted-quad IPv4 literal (four decimal parts 0-255, no
// leading zeros), trimmed. None for anything else: a host name, an IPv6 address, "1.2.3", "0x7f.0.0.1".
std::optional<QString> moduleIpv4(const QString& text);

// "http://<ip>/api/rpc", built with QUrl; fails with InvalidArgumentError for an address that is not
// an IPv4 literal, before anything is sent.
QUrl moduleRpcUrl(const QString& ip);
