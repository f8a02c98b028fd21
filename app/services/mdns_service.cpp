/*
 * Finds modules on the LAN in one pass: it browses through the platform channel for a fixed time
 * and, when that fails, asks by multicast DNS itself. The fallback looks up PTR records for the
 * service type, then follows each module instance through SRV and A records to an IPv4 address.
 * Both paths keep only names with the module prefix. An MdnsScanStop links a scan to its starter:
 * the scan leaves weak references there to what it waits on, and checks the stop flag before it
 * goes on to the fallback.
 */
#include "services/mdns_service.h"

#include "platform/channel_client.h"
#include "platform/clock.h"
#include "platform/completion.h"
#include "platform/errors.h"
#include "platform/mdns/mdns_client.h"
#include "services/module_http_client.h"
#include "services/ws/ws_hub.h"
#include "utils/log_a.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUdpSocket>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

#ifdef Q_OS_WIN
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <netinet/in.h>
#include <sys/socket.h>
#endif

namespace detail_mdns_service {

// The leading dot parts the instance label from the service type. Code that needs the bare service
// name drops it with mid(1), which gives "_arduino._tcp.local".
constexpr char kFullSuffix[] = "._arduino._tcp.local";


// A scan runs every 10 s and fails the same way each time while its cause lasts (no multicast route,
// no browse daemon): each failure text is logged once, the first time it happens.
QSet<QString>& loggedFailures() {
    static QSet<QString> logged;
    return logged;
}

// True when the text has not been remembered yet. The set stops growing at 64 texts; a new text
// after that is not remembered and so counts as first each time, which bounds the memory without
// silencing an unseen failure.
bool firstTimeLogged(const QString& message) {
    QSet<QString>& logged = loggedFailures();
    if (logged.contains(message)) return false;
    if (logged.size() < 64) logged.insert(message);
    return true;
}

void warnOnce(const QString& message) {
    if (firstTimeLogged(message)) LogA::w(message);
}

void errorOnce(const QString& message) {
    if (firstTimeLogged(message)) LogA::e(message);
}

Json handleArguments(const Json& handle) {
    Json arguments = Json::object();
    arguments["handle"] = handle;
    return arguments;
}

// Works on the native descriptor, so the socket must be bound before this is called. Winsock takes
// the value as a DWORD behind a char pointer, the other platforms as an int. False means the
// system refused the option.
bool setUnicastTtl(QUdpSocket& socket, int ttl) {
#ifdef Q_OS_WIN
    const DWORD value = DWORD(ttl);
    return ::setsockopt(SOCKET(socket.socketDescriptor()), IPPROTO_IP, IP_TTL, reinterpret_cast<const char*>(&value), sizeof value) == 0;
#else
    const int value = ttl;
    return ::setsockopt(int(socket.socketDescriptor()), IPPROTO_IP, IP_TTL, &value, sizeof value) == 0;
#endif
}

}  // namespace detail_mdns_service

using namespace detail_mdns_service;

void MdnsScanStop::stop() {
    // The flag is set before the waits are ended, so a scan that resumes because of them already
    // sees itself as stopped.
    stopped_ = true;
    // The references are weak: once the scan has let go of its client or wait, lock() gives null
    // and there is nothing to end.
    if (const std::shared_ptr<MdnsClient> client = client_.lock()) client->stop();
    if (const std::shared_ptr<Completion<>> wait = browseWait_.lock()) wait->succeed();
}

QString MDNSClient::mid() const { return QString(name).remove(QLatin1String(MDNS_Service::kInstancePrefix)); }

QString MDNSClient::toString() const { return QStringLiteral("{") + mid() + QStringLiteral(" @ ") + ip + QStringLiteral("}"); }

bool MDNS_Service::isModuleName(const QString& name) { return name.startsWith(QLatin1String(kInstancePrefix)); }

Task<QList<MDNSClient>> MDNS_Service::scan_clients(std::shared_ptr<MdnsScanStop> stop) {
    // A coroutine cannot co_await inside a catch handler, so the exception is carried out of it
    // and the fallback runs afterwards.
    std::exception_ptr browseError;
    try {
        co_return co_await scanWithNsd(stop);
    } catch (...) {
        browseError = std::current_exception();
    }
    // A scan that was stopped while its browse failed ends empty instead of starting several more
    // seconds of lookups.
    if (stop && stop->stopped()) co_return QList<MDNSClient>();
    warnOnce(QStringLiteral("NSD scan failed on ") + WsHub::cloudPlatform() + QStringLiteral(", falling back to multicast DNS: ") +
             describeErrorText(browseError));
    co_return co_await _scanWithMulticastDns(std::move(stop));
}

Task<QList<MDNSClient>> MDNS_Service::scanWithNsd(std::shared_ptr<MdnsScanStop> stop) {
    const QString channel = QString::fromLatin1(kBrowseChannel);
    // Holds a value exactly while a started browse still has to be closed. It is reset once
    // stopBrowse has answered, so the clean-up at the end does not close the browse a second time.
    std::optional<Json> handle;
    std::exception_ptr failure;
    QList<MDNSClient> results;
    try {
        Json browseArguments = Json::object();
        browseArguments["type"] = std::string(kServiceType);
        const Json started = co_await Channels::call(channel, QStringLiteral("startBrowse"), std::move(browseArguments));
        if (!started.is_object() || !started.contains("handle")) throw FormatError("startBrowse gave no handle");
        handle = started["handle"];
        // The browse collects for its time, or until the scan is stopped.
        auto browsing = std::make_shared<Completion<>>();
        // The wait is published before the flag is read below. A stop() that came during
        // startBrowse found no wait to end, and the flag check then ends this one at once; a later
        // stop() reaches it directly.
        if (stop) stop->browseWait_ = browsing;
        QObject timerContext;  // lives in this frame: the timer goes with it
        Clock::I().after(kBrowseTime, &timerContext, [browsing] { browsing->succeed(); });
        if (stop && stop->stopped()) browsing->succeed();
        co_await Completion<>::wait(browsing);
        // The services arrive with the answer to stopBrowse, so a scan stopped early still returns
        // what the browse had gathered by then.
        const Json stopped = co_await Channels::call(channel, QStringLiteral("stopBrowse"), handleArguments(*handle));
        handle.reset();
        if (!stopped.is_object() || !stopped.contains("services") || !stopped["services"].is_array())
            throw FormatError("stopBrowse gave no service list");
        // The plugin lists each service once, in the order first found, without those lost since.
        for (const Json& service : stopped["services"]) {
            if (!service.is_object()) continue;
            const std::optional<QString> address = _serviceIp(service);
            const QString name = service.contains("name") && service["name"].is_string()
                                     ? QString::fromStdString(service["name"].get<std::string>())
                                     : QString();
            if (!address || name.isEmpty() || !isModuleName(name)) continue;
            LogA::_logIfChanged(QStringLiteral("mdns:") + name, *address,
                                QStringLiteral("NSD found: name=") + name + QStringLiteral(", addr=") + *address);
            const MDNSClient client{*address, name};
            auto same = std::find_if(results.begin(), results.end(), [&](const MDNSClient& c) { return c.name == name; });
            if (same != results.end()) *same = client;
            else results.append(client);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return results;
    errorOnce(QStringLiteral("NSD scan failed: ") + describeErrorText(failure));
    if (handle) {
        // A browse left open by the failure is closed here. An error from this call is dropped, so
        // that the caller gets the failure that came first.
        try {
            co_await Channels::call(channel, QStringLiteral("stopBrowse"), handleArguments(*handle));
        } catch (...) {
        }
    }
    std::rethrow_exception(failure);
}

std::optional<QString> MDNS_Service::_serviceIp(const Json& service) {
    if (!service.is_object() || !service.contains("addresses") || !service["addresses"].is_array()) return std::nullopt;
    for (const Json& address : service["addresses"]) {
        if (!address.is_string()) continue;
        if (auto ipv4 = moduleIpv4(QString::fromStdString(address.get<std::string>()))) return ipv4;
    }
    return std::nullopt;
}

QHostAddress MDNS_Service::_normalizeDatagramBindHost(const std::optional<QString>& host) {
    if (!host || host->trimmed().isEmpty()) return QHostAddress(QHostAddress::AnyIPv4);
    const QHostAddress address(host->trimmed());
    // Text that is no address literal parses to a null QHostAddress, so it also ends up as the
    // any-address instead of making the bind fail.
    if (address.isNull() || address == QHostAddress(QHostAddress::AnyIPv4)) return QHostAddress(QHostAddress::AnyIPv4);
    return address;
}

std::unique_ptr<QUdpSocket> MDNS_Service::makeDatagramSocket(const DatagramBinding& binding) {
    auto socket = std::make_unique<QUdpSocket>();
    const QHostAddress host =
        _normalizeDatagramBindHost(binding.host.isNull() ? std::nullopt : std::optional<QString>(binding.host.toString()));
    if (!socket->bind(host, binding.port, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint))
        throw AppError("cannot bind a datagram socket: " + socket->errorString().toStdString());
    // Both limits are set after bind(), since the descriptor they apply to exists only from then
    // on. A value of 1 keeps the datagrams on the local link, as routers do not forward them.
    const int ttl = binding.ttl.value_or(1);
    socket->setSocketOption(QAbstractSocket::MulticastTtlOption, ttl);
    // Qt sets only the multicast time-to-live; what the socket sends by unicast takes the same.
    if (!setUnicastTtl(*socket, ttl)) throw AppError("cannot set the time-to-live of a datagram socket");
    return socket;
}

Task<QList<MDNSClient>> MDNS_Service::_scanWithMulticastDns(std::shared_ptr<MdnsScanStop> stop) {
    if (stop && stop->stopped()) co_return QList<MDNSClient>();
    auto client = std::make_shared<MdnsClient>(&MDNS_Service::makeDatagramSocket);
    // Handed over before the client starts, so stop() can reach it during the lookups.
    if (stop) stop->client_ = client;
    try {
        client->start();
    } catch (...) {
        errorOnce(QStringLiteral("mDNS client start failed: ") + describeErrorText(std::current_exception()));
        throw;
    }
    QList<MDNSClient> found;
    // The failure is held back so that the client is stopped on success and failure alike before
    // the error goes on to the caller.
    std::exception_ptr failure;
    try {
        found = co_await collectMulticastClients(client);
    } catch (...) {
        failure = std::current_exception();
    }
    client->stop();
    if (failure) {
        errorOnce(QStringLiteral("mDNS lookup failed: ") + describeErrorText(failure));
        std::rethrow_exception(failure);
    }
    co_return found;
}

Task<QList<MDNSClient>> MDNS_Service::collectMulticastClients(std::shared_ptr<MdnsClient> client) {
    const QString serviceName = QString::fromLatin1(kFullSuffix).mid(1);
    const QList<dns::Record> pointers = co_await client->lookup(serviceName, dns::PTR, kPtrTime);
    QStringList names;  // full names, in the order first answered
    // Runs parallel to names: entry i is the short name of full name i, which the resolving loop
    // relies on. Append to both or to neither.
    QStringList instances;
    for (const dns::Record& pointer : pointers) {
        // Only instances of the module service type, named as modules are: other devices on the LAN
        // that answer are never taken for modules. An instance name is one label, dots and all.
        const std::optional<QString> instance = instanceOf(pointer.target);
        if (!instance || !isModuleName(*instance)) continue;
        // Without this check a pointer answered more than once would be resolved and listed more
        // than once.
        if (std::any_of(names.begin(), names.end(), [&](const QString& n) { return dns::sameName(n, pointer.target); })) continue;
        names.append(pointer.target);
        instances.append(*instance);
    }
    // Every instance is resolved at the same time (tasks start running when made).
    std::vector<Task<std::optional<QString>>> resolving;
    for (const QString& fullName : names) resolving.push_back(_resolveInstanceIpv4(client, fullName));
    QList<MDNSClient> found;
    for (qsizetype i = 0; i < names.size(); ++i) {
        // Awaiting the tasks one by one costs no extra time, since they already run side by side,
        // and it keeps the results in the order of names.
        const std::optional<QString> address = co_await std::move(resolving[size_t(i)]);
        const QString& shortName = instances[i];
        // The address is the module's own A record, never where a datagram came from: any host on
        // the link may send or repeat an answer.
        if (!address || !moduleIpv4(*address)) {
            LogA::d(QStringLiteral("mDNS: no address record for ") + shortName);
            continue;
        }
        LogA::_logIfChanged(QStringLiteral("mdns:") + shortName, *address,
                            QStringLiteral("mDNS found: name=") + shortName + QStringLiteral(", addr=") + *address);
        found.append(MDNSClient{*address, shortName});
    }
    co_return found;
}

std::optional<QString> MDNS_Service::instanceOf(const QString& fullName) {
    const QStringList labels = dns::labelsOf(fullName);
    const QStringList service = dns::labelsOf(QString::fromLatin1(kFullSuffix).mid(1));
    // Exactly one label may stand before the three of the service: "ivra-A._arduino._tcp.local"
    // has four labels and passes, while the bare service name has three and gives none.
    if (labels.size() != service.size() + 1 || labels.first().isEmpty()) return std::nullopt;
    // DNS names compare without regard to case, so "_Arduino._TCP.local" matches as well.
    for (qsizetype i = 0; i < service.size(); ++i)
        if (labels[i + 1].compare(service[i], Qt::CaseInsensitive) != 0) return std::nullopt;
    return labels.first();
}

// Goes through the SRV records in turn and takes the first address of the first host that has one;
// a host without an A record only moves it to the next. The parameters are taken by value because
// the coroutine still needs them after its waits.
Task<std::optional<QString>> MDNS_Service::_resolveInstanceIpv4(std::shared_ptr<MdnsClient> client, QString fullName) {
    const QList<dns::Record> services = co_await client->lookup(fullName, dns::SRV, kResolveTime);
    for (const dns::Record& service : services) {
        if (service.target.isEmpty()) continue;
        const QList<dns::Record> hosts = co_await client->lookup(service.target, dns::A, kResolveTime, true);
        if (!hosts.isEmpty()) co_return dns::ipv4Text(hosts.first().ipv4);
    }
    co_return std::nullopt;
}

void MDNS_Service::_forgetLoggedFailures() { detail_mdns_service::loggedFailures().clear(); }
