#pragma once

// Finding modules on the LAN: a browse of their DNS-SD service type through the platform's service
// discovery, and multicast DNS lookups of the app's own when the browse fails. Only names that start
// with "ivra-" are modules, and only IPv4 literals are taken as their addresses.

#include "platform/completion.h"
#include "platform/json.h"
#include "platform/task.h"

#include <QHostAddress>
#include <QList>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class MdnsClient;
class QUdpSocket;
struct DatagramBinding;

// One module found on the LAN.
struct MDNSClient {
    QString ip;    // dotted IPv4
    QString name;  // the instance name as announced
    // The name with every "ivra-" removed.
    QString mid() const;
    // "{<mid> @ <ip>}"
    QString toString() const;
    bool operator==(const MDNSClient&) const = default;
};

// How the starter of a scan ends it early: stop() ends the browse's wait and the multicast DNS
// lookups of the scan it was handed to, which then finishes at once with what it found so far (and
// tries nothing further). The starter keeps it; stopping twice, or after the scan ended, does nothing.
class MdnsScanStop {
public:
    void stop();
    bool stopped() const { return stopped_; }

private:
    friend class MDNS_Service;
    bool stopped_ = false;
    std::weak_ptr<MdnsClient> client_;
    std::weak_ptr<Completion<>> browseWait_;
};

class MDNS_Service {
public:
    static constexpr char kServiceType[] = "_arduino._tcp";
    static constexpr char kInstancePrefix[] = "ivra-";
    static constexpr char kBrowseChannel[] = "ivra/dns_sd";
    static constexpr std::chrono::milliseconds kBrowseTime{5000};
    static constexpr std::chrono::milliseconds kPtrTime{5000};
    static constexpr std::chrono::milliseconds kResolveTime{1000};

    // One discovery pass: the platform browse, else multicast DNS (whose failure reaches the caller).
    // With `stop`, its starter can end the scan early.
    static Task<QList<MDNSClient>> scan_clients(std::shared_ptr<MdnsScanStop> stop = {});
    static Task<QList<MDNSClient>> scanWithNsd(std::shared_ptr<MdnsScanStop> stop = {});
    static Task<QList<MDNSClient>> _scanWithMulticastDns(std::shared_ptr<MdnsScanStop> stop = {});
    // The lookups of the fallback over a started client.
    static Task<QList<MDNSClient>> collectMulticastClients(std::shared_ptr<MdnsClient> client);
    // The instance name of a full service-instance name "<instance>._arduino._tcp.local", unescaped
    // ("ivra-GARDEN\.v2._arduino._tcp.local" gives "ivra-GARDEN.v2"); none for any other name.
    static std::optional<QString> instanceOf(const QString& fullName);
    // The IPv4 address of an instance through its SRV and A records; none when none answers.
    static Task<std::optional<QString>> _resolveInstanceIpv4(std::shared_ptr<MdnsClient> client, QString fullName);

    // The first IPv4 literal among a browsed service's "addresses"; none without one. The service's
    // host text is never taken: a name is not an address that may enter a URL.
    static std::optional<QString> _serviceIp(const Json& service);
    // The IPv4 any-address for none, an empty text, "0.0.0.0" or a null address; else the host.
    static QHostAddress _normalizeDatagramBindHost(const std::optional<QString>& host);
    // The app's datagram sockets: bound with address reuse on, port reuse off, and the time-to-live
    // asked for (1 when none is asked) on what they send by multicast and by unicast. Throws when
    // binding or setting fails.
    static std::unique_ptr<QUdpSocket> makeDatagramSocket(const DatagramBinding& binding);
    // Whether an announced instance name is a module's.
    static bool isModuleName(const QString& name);
    // Each scan failure text is logged once a process; this forgets which were.
    static void _forgetLoggedFailures();
};
