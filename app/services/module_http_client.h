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
    // Every request to a module ends by this time, whatever the peer does (the connect and receive
    // limits of 10 s and 15 s, and a margin); a reply body above this size is given up.
    static constexpr std::chrono::milliseconds kDeadline{30000};
    static constexpr qint64 kMaxReplyBytes = 8 * 1024 * 1024;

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
