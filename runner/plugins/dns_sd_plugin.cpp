/*
 * Runs Avahi service browses over D-Bus and answers channel calls from what they collect. A start
 * asks the daemon for a browser object and, once its path arrives, files a browse under a new
 * handle. Signals are matched to a browse by that path and update its service list, and each new
 * sighting triggers a resolve request whose reply fills in host, port and addresses. A stop
 * removes the browse, frees the daemon's browser and returns the list. Replies arrive
 * asynchronously, so they look up their browse again instead of holding pointers to it.
 */
#include "runner/plugins/dns_sd_plugin.h"

#include "engine/plugin_registrar.h"
#include "runner/plugins/channel_arguments.h"
#include "runner/plugins/dbus_call.h"

#include <QDBusObjectPath>
#include <QHostAddress>
#include <QRegularExpression>

#include <nlohmann/json.hpp>

namespace detail_dns_sd_plugin {

const QString kAvahi = QStringLiteral("org.freedesktop.Avahi");
const QString kServer = QStringLiteral("org.freedesktop.Avahi.Server");
const QString kBrowser = QStringLiteral("org.freedesktop.Avahi.ServiceBrowser");
constexpr int kAnyInterface = -1;
constexpr int kAnyProtocol = -1;
constexpr int kIPv4 = 0;
// This limit is shared by all browsers being created at the time; signals beyond it are dropped.
constexpr size_t kMaxEarlySignals = 1024;

// The arguments of an ItemNew or ItemRemove signal: interface, protocol, name, type, domain, flags.
bool isItem(const QDBusMessage& message) {
    // The shape is checked before dispatch and resolve read these arguments by index. The flags
    // only count towards the size; their type is not examined.
    const QList<QVariant> a = message.arguments();
    return a.size() == 6 && a[0].typeId() == QMetaType::Int && a[1].typeId() == QMetaType::Int &&
           a[2].typeId() == QMetaType::QString && a[3].typeId() == QMetaType::QString && a[4].typeId() == QMetaType::QString;
}

}  // namespace detail_dns_sd_plugin

void DnsSdPlugin::registerWithRegistrar(PluginRegistrar& registrar) {
    registrar.addPlugin(std::make_unique<DnsSdPlugin>(registrar.messenger()));
}

DnsSdPlugin::DnsSdPlugin(BinaryMessenger& messenger, std::optional<QDBusConnection> bus)
    : channel_(messenger, QString::fromLatin1(kChannel)), bus_(std::move(bus)) {
    channel_.setMethodCallHandler([this](const MethodCall& call, MethodResult result) { handle(call, std::move(result)); });
}

// The first call connects, if no bus was given, and subscribes; later calls return the same
// connection. The caller still has to test isConnected().
QDBusConnection& DnsSdPlugin::bus() {
    using namespace detail_dns_sd_plugin;
    if (subscribed_) return *bus_;
    if (!bus_) bus_ = QDBusConnection::systemBus();
    subscribed_ = true;
    // Subscribed before any browser exists, for every browser path, so that no early signal is lost.
    if (bus_->isConnected()) {
        bus_->connect(kAvahi, QString(), kBrowser, QStringLiteral("ItemNew"), this, SLOT(onItemNew(QDBusMessage)));
        bus_->connect(kAvahi, QString(), kBrowser, QStringLiteral("ItemRemove"), this, SLOT(onItemRemove(QDBusMessage)));
        bus_->connect(kAvahi, QString(), kBrowser, QStringLiteral("Failure"), this, SLOT(onFailure(QDBusMessage)));
    }
    return *bus_;
}

DnsSdPlugin::~DnsSdPlugin() {
    for (const auto& [handle, browse] : browses_) freeBrowser(browse.path);
}

void DnsSdPlugin::handle(const MethodCall& call, MethodResult result) {
    if (call.method() == QLatin1String("startBrowse")) {
        // Accepts "_http._tcp" but refuses "_http._tcp.local" and subtypes such as
        // "_printer._sub._http._tcp", since the name part may not contain a dot.
        static const QRegularExpression serviceType(QStringLiteral("^_[A-Za-z0-9-]{1,63}\\._(tcp|udp)$"));
        const std::optional<QString> type = textArgument(call, "type");
        if (!type || !serviceType.match(*type).hasMatch())
            return result.error(QStringLiteral("bad_args"), QStringLiteral("\"type\" must be a service type such as \"_http._tcp\""));
        return start(*type, std::move(result));
    }
    if (call.method() == QLatin1String("stopBrowse")) {
        const std::optional<qint64> handle = integerArgument(call, "handle");
        if (!handle) return result.error(QStringLiteral("bad_args"), QStringLiteral("\"handle\" must be a whole number"));
        return stop(*handle, std::move(result));
    }
    result.notImplemented();
}

void DnsSdPlugin::start(const QString& type, MethodResult result) {
    using namespace detail_dns_sd_plugin;
    if (!bus().isConnected())
        return result.error(QStringLiteral("unavailable"), QStringLiteral("no Avahi daemon answers: no system bus"));
    // Browsers still being created count too, as they join browses_ only when their reply arrives:
    // with 6 running and 2 pending, a ninth request is refused.
    if (browses_.size() + creating_ >= size_t(kMaxBrowses))
        return result.error(QStringLiteral("busy"), QStringLiteral("too many browses at once"));
    QDBusMessage create = QDBusMessage::createMethodCall(kAvahi, QStringLiteral("/"), kServer, QStringLiteral("ServiceBrowserNew"));
    // The argument types determine the D-Bus signature: the flags must be unsigned, hence 0u. The
    // empty domain leaves the choice to the daemon's default.
    create << kAnyInterface << kAnyProtocol << type << QString() << 0u;
    // Raised before the request goes out, so dispatch already keeps signals that overtake the
    // reply. Every reply, error or not, lowers it again.
    ++creating_;
    whenAnswered(bus(), create, this, [this, result](const QDBusMessage& reply) mutable {
        --creating_;
        // An error reply or an unexpected argument count leaves the path empty, which is handled
        // as a failure below.
        const QString path = reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1
                                 ? reply.arguments().constFirst().value<QDBusObjectPath>().path()
                                 : QString();
        if (path.isEmpty()) {
            // With no creation pending, no browser can claim the kept signals any more; otherwise
            // they may belong to one of the others.
            if (creating_ == 0) early_.clear();
            return result.error(QStringLiteral("unavailable"), QStringLiteral("no Avahi daemon answers: ") + reply.errorMessage());
        }
        const qint64 handle = nextHandle_++;
        // The browse has to be stored before the replay, because dispatch finds it by its path.
        browses_[handle] = Browse{handle, path, {}, {}};
        // The list is taken out first because the loop refills early_. If browsers A and B are
        // both pending and A answers first, A's signals are replayed and the rest are kept for B;
        // once nothing is pending, unmatched signals are dropped.
        std::vector<QDBusMessage> early = std::exchange(early_, {});
        for (const QDBusMessage& message : early) {
            if (message.path() == path)
                dispatch(message);
            else if (creating_ > 0)
                early_.push_back(message);
        }
        result.success({{"handle", handle}});
    });
}

void DnsSdPlugin::stop(qint64 handle, MethodResult result) {
    const auto found = browses_.find(handle);
    if (found == browses_.end()) return result.error(QStringLiteral("unknown_handle"), QStringLiteral("no browse has this handle"));
    // The browse leaves the map whether or not it failed, so a second stop with the same handle
    // gives "unknown_handle". Handles are not reused, so a late resolve reply cannot reach a
    // different browse.
    const Browse browse = std::move(found->second);
    browses_.erase(found);
    freeBrowser(browse.path);
    // A null text means no failure was reported. After a failure, the services found so far are
    // not returned.
    if (!browse.failure.isNull()) return result.error(QStringLiteral("failed"), browse.failure);
    ChannelValue services = ChannelValue::array();
    for (const Service& service : browse.services) {
        ChannelValue addresses = ChannelValue::array();
        for (const QString& address : service.addresses) addresses.push_back(address.toStdString());
        services.push_back({{"name", service.name.toStdString()},
                            {"type", service.type.toStdString()},
                            {"domain", service.domain.toStdString()},
                            {"host", service.host.toStdString()},
                            {"port", service.port},
                            {"addresses", std::move(addresses)}});
    }
    result.success({{"services", std::move(services)}});
}

// Uses bus_ directly, since bus() could open a connection just for cleaning up. The message is
// sent without waiting for an answer.
void DnsSdPlugin::freeBrowser(const QString& path) {
    using namespace detail_dns_sd_plugin;
    // A browser's path came from the bus: it was reached by then.
    if (path.isEmpty() || !bus_ || !bus_->isConnected()) return;
    bus_->send(QDBusMessage::createMethodCall(kAvahi, path, kBrowser, QStringLiteral("Free")));
}

// The pointer stays valid while other browses are added or removed, because map nodes do not move.
DnsSdPlugin::Browse* DnsSdPlugin::browseAt(const QString& path) {
    for (auto& [handle, browse] : browses_)
        if (browse.path == path) return &browse;
    return nullptr;
}

void DnsSdPlugin::onItemNew(const QDBusMessage& message) { dispatch(message); }
void DnsSdPlugin::onItemRemove(const QDBusMessage& message) { dispatch(message); }
void DnsSdPlugin::onFailure(const QDBusMessage& message) { dispatch(message); }

void DnsSdPlugin::dispatch(const QDBusMessage& message) {
    using namespace detail_dns_sd_plugin;
    Browse* browse = browseAt(message.path());
    if (!browse) {
        // A signal for an unknown path is worth keeping only while a browser is being created;
        // otherwise it may come from one that was already stopped.
        if (creating_ > 0 && early_.size() < kMaxEarlySignals) early_.push_back(message);
        return;
    }
    const QString& member = message.member();
    if (member == QLatin1String("Failure")) {
        const QList<QVariant> a = message.arguments();
        browse->failure = a.isEmpty() ? QStringLiteral("the browse failed") : a.constFirst().toString();
        return;
    }
    if (!isItem(message)) return;
    const QList<QVariant> a = message.arguments();
    const Sighting sighting{a[0].toInt(), a[1].toInt()};
    const QString name = a[2].toString();
    // Services are matched by name alone, and each interface and protocol pair is one sighting. A
    // printer seen on interfaces 2 and 3 is one service with two sightings: losing it on 2 keeps
    // it listed, losing it on 3 as well removes it.
    auto service = std::find_if(browse->services.begin(), browse->services.end(), [&](const Service& s) { return s.name == name; });
    if (member == QLatin1String("ItemRemove")) {
        if (service == browse->services.end()) return;
        std::erase(service->sightings, sighting);
        if (service->sightings.empty()) browse->services.erase(service);
        return;
    }
    if (member != QLatin1String("ItemNew")) return;
    if (service == browse->services.end()) {
        // At the limit only new names are turned away; services already listed still gain
        // sightings.
        if (browse->services.size() >= size_t(kMaxServices)) return;
        browse->services.push_back(Service{name, a[3].toString(), a[4].toString(), {}, 0, {}, {}});
        // push_back may move the vector's storage, so the iterator is taken again.
        service = browse->services.end() - 1;
    }
    // A repeated announcement of the same sighting stops here and causes no second resolve
    // request.
    if (std::find(service->sightings.begin(), service->sightings.end(), sighting) != service->sightings.end()) return;
    service->sightings.push_back(sighting);
    resolve(browse->handle, message);
}

// The reply handler captures the handle and name, not pointers: before the reply comes, the browse
// may be stopped, the service lost or the vector moved. In each case the lookups below end quietly
// or find the current entry.
void DnsSdPlugin::resolve(qint64 handle, const QDBusMessage& itemNew) {
    using namespace detail_dns_sd_plugin;
    const QList<QVariant> a = itemNew.arguments();
    QDBusMessage call = QDBusMessage::createMethodCall(kAvahi, QStringLiteral("/"), kServer, QStringLiteral("ResolveService"));
    call << a[0].toInt() << a[1].toInt() << a[2].toString() << a[3].toString() << a[4].toString() << kIPv4 << 0u;
    const QString name = a[2].toString();
    whenAnswered(bus(), call, this, [this, handle, name](const QDBusMessage& reply) {
        // Out: interface, protocol, name, type, domain, host, address protocol, address, port, txt, flags.
        const QList<QVariant> r = reply.arguments();
        // Index 8, the port, is the highest one read, hence at least 9 arguments.
        if (reply.type() != QDBusMessage::ReplyMessage || r.size() < 9) return;  // unresolved: listed without an address
        const auto browse = browses_.find(handle);
        if (browse == browses_.end()) return;
        auto& services = browse->second.services;
        const auto service = std::find_if(services.begin(), services.end(), [&](const Service& s) { return s.name == name; });
        if (service == services.end()) return;
        // Host and port come from the latest reply, while addresses accumulate across the
        // sightings.
        service->host = r[5].toString();
        service->port = r[8].toInt();
        // Text that is not an address parses to an unknown protocol and is skipped. Comparing the
        // normalised form keeps the same address from being listed twice when two interfaces
        // resolve to it.
        const QHostAddress address(r[7].toString());
        if (r[6].toInt() == kIPv4 && address.protocol() == QAbstractSocket::IPv4Protocol &&
            !service->addresses.contains(address.toString()))
            service->addresses.append(address.toString());
    });
}
