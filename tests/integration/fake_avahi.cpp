/*
 * Plays the Avahi daemon on the session bus for the DNS-SD tests. Announced services are kept in
 * one list, which feeds both the signals to browsers and the answers to resolve requests. A client
 * first asks for a browser and is told of matching services by signal, then resolves each by name
 * to get its host, address and port. Withdrawals and failures go out as signals to browsers not
 * yet freed. Calls are answered from the event loop, so a test has to keep it running.
 */
#include "fake_avahi.h"

#include <QDBusMessage>
#include <QDBusMetaType>

namespace detail_fake_avahi {
const QString kBrowserInterface = QStringLiteral("org.freedesktop.Avahi.ServiceBrowser");
}

// A connection of its own, apart from sessionBus(), makes calls between plugin and daemon really
// cross the bus. The list type is registered because ResolveService sends one, and QtDBus can't
// marshal an unregistered type.
FakeAvahi::FakeAvahi() : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-avahi"))) {
    qDBusRegisterMetaType<QList<QByteArray>>();
    if (!bus_.registerService(QStringLiteral("org.freedesktop.Avahi")) ||
        !bus_.registerObject(QStringLiteral("/"), this, QDBusConnection::ExportAllSlots))
        throw std::runtime_error("the fake Avahi daemon cannot take its name");
}

// The name is given up explicitly so that the next test's daemon can take it; bus_ still holds a
// reference, which keeps the connection open past the disconnect.
FakeAvahi::~FakeAvahi() {
    bus_.unregisterService(QStringLiteral("org.freedesktop.Avahi"));
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-avahi"));
}

// Freed browsers stay in the list, so it can be compared with the paths in freed_.
QStringList FakeAvahi::browsers() const {
    QStringList paths;
    for (const auto& browser : browsers_) paths.append(browser->path);
    return paths;
}

void FakeAvahi::sendItem(const QString& path, const char* signal, const Service& service, int interface, int protocol) {
    QDBusMessage message = QDBusMessage::createSignal(path, detail_fake_avahi::kBrowserInterface, QString::fromLatin1(signal));
    message << interface << protocol << service.name << service.type << QStringLiteral("local") << 0u;
    bus_.send(message);
}

void FakeAvahi::announce(const Service& service) {
    services_.push_back(service);
    for (const auto& browser : browsers_)
        if (!browser->freed && browser->type == service.type) sendItem(browser->path, "ItemNew", service, service.interface, service.protocol);
}

// The service stays in services_, so a resolve request already on its way is still answered.
void FakeAvahi::withdraw(const QString& name, int interface, int protocol) {
    for (const Service& service : services_) {
        if (service.name != name) continue;
        for (const auto& browser : browsers_)
            if (!browser->freed && browser->type == service.type) sendItem(browser->path, "ItemRemove", service, interface, protocol);
        return;
    }
}

void FakeAvahi::fail(const QString& error) {
    for (const auto& browser : browsers_) {
        if (browser->freed) continue;
        QDBusMessage message = QDBusMessage::createSignal(browser->path, detail_fake_avahi::kBrowserInterface, QStringLiteral("Failure"));
        message << error;
        bus_.send(message);
    }
}

QDBusObjectPath FakeAvahi::ServiceBrowserNew(int, int, const QString& type, const QString&, uint) {
    const QString path = QStringLiteral("/Client1/ServiceBrowser%1").arg(nextBrowser_++);
    // Held by pointer, so the object registered on the bus keeps its address when the vector
    // grows.
    browsers_.push_back(std::make_unique<FakeAvahiBrowser>(path, type, [this](const QString& freed) { freed_.append(freed); }));
    bus_.registerObject(path, browsers_.back().get(), QDBusConnection::ExportAllSlots);
    // Sent before the reply leaves: the browser is already running when its creator learns its path.
    for (const Service& service : services_)
        if (service.type == type) sendItem(path, "ItemNew", service, service.interface, service.protocol);
    return QDBusObjectPath(path);
}

void FakeAvahi::ResolveService(int interface, int protocol, const QString& name, const QString& type, const QString& domain,
                               int addressProtocol, uint) {
    // Counted before the lookup, so requests that end in the timeout error count too.
    ++resolutions_;
    for (const Service& service : services_) {
        if (service.name != name || service.type != type || service.host.isEmpty()) continue;
        const QList<QVariant> out{interface, protocol, name, type, domain, service.host, addressProtocol, service.address,
                                  QVariant::fromValue(service.port), QVariant::fromValue(QList<QByteArray>{}), 0u};
        // Keeps QtDBus from sending its own empty reply for this void slot; the eleven values go
        // out by hand.
        setDelayedReply(true);
        bus_.send(message().createReply(out));
        return;
    }
    sendErrorReply(QStringLiteral("org.freedesktop.Avahi.TimeoutError"), QStringLiteral("Timeout reached"));
}

QString FakeAvahi::GetVersionString() { return QStringLiteral("avahi 0.8"); }
