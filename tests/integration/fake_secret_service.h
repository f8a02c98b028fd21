#pragma once

// A Secret Service for the tests, on the test's own bus, that answers for its collection only by the
// collection's own path: it has no object at an alias's path, as a service may be written. Its one
// collection, the default, is locked or not as the test sets it.

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>

class FakeSecretCollection : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Secret.Collection")
    Q_PROPERTY(bool Locked READ locked)
public:
    bool locked() const { return isLocked; }
    bool isLocked = true;
};

class FakeSecretService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Secret.Service")
public:
    static constexpr const char* kCollectionPath = "/org/freedesktop/secrets/collection/only";

    // Serves on `bus` under the Secret Service's name; false when the name or a path is taken.
    bool serveOn(QDBusConnection bus) {
        return bus.registerObject(QStringLiteral("/org/freedesktop/secrets"), this, QDBusConnection::ExportAllSlots) &&
               bus.registerObject(QString::fromLatin1(kCollectionPath), &collection, QDBusConnection::ExportAllProperties) &&
               bus.registerService(QStringLiteral("org.freedesktop.secrets"));
    }

    FakeSecretCollection collection;

public slots:
    QDBusObjectPath ReadAlias(const QString& name) {
        return QDBusObjectPath(name == QLatin1String("default") ? QString::fromLatin1(kCollectionPath) : QStringLiteral("/"));
    }
};
