#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// One browser object of the fake daemon, at its own path.
class FakeAvahiBrowser : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Avahi.ServiceBrowser")
public:
    FakeAvahiBrowser(QString path, QString type, std::function<void(const QString&)> onFree)
        : path(std::move(path)), type(std::move(type)), onFree_(std::move(onFree)) {}

    const QString path;
    const QString type;
    bool freed = false;

public slots:
    void Free() {
        freed = true;
        onFree_(path);
    }

private:
    std::function<void(const QString&)> onFree_;
};

// An Avahi daemon for the tests, on the test's own session bus: it serves the part of the daemon's
// D-Bus interface that DNS-SD browsing uses (service browsers and service resolution) with services
// the test announces, and sends nothing on any network. Like the real daemon, it announces the
// services it already knows before its answer to ServiceBrowserNew.
class FakeAvahi : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Avahi.Server")
public:
    struct Service {
        QString name;
        QString type = QStringLiteral("_arduino._tcp");
        QString host;     // empty: the service cannot be resolved
        QString address;  // IPv4
        quint16 port = 80;
        int interface = 2;
        int protocol = 0;  // 0 IPv4, 1 IPv6
    };

    FakeAvahi();
    ~FakeAvahi() override;

    void announce(const Service& service);
    void withdraw(const QString& name, int interface = 2, int protocol = 0);
    void fail(const QString& error);

    int resolutions() const { return resolutions_; }
    QStringList freed() const { return freed_; }
    QStringList browsers() const;

public slots:
    QDBusObjectPath ServiceBrowserNew(int interface, int protocol, const QString& type, const QString& domain, uint flags);
    void ResolveService(int interface, int protocol, const QString& name, const QString& type, const QString& domain,
                        int addressProtocol, uint flags);
    QString GetVersionString();

private:
    void sendItem(const QString& path, const char* signal, const Service& service, int interface, int protocol);

    QDBusConnection bus_;
    std::vector<Service> services_;
    std::vector<std::unique_ptr<FakeAvahiBrowser>> browsers_;
    QStringList freed_;
    int resolutions_ = 0;
    int nextBrowser_ = 1;
};
