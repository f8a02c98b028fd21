#pragma once

// The desktop's Notifications service, played on the test's own session bus over a connection of its
// own (as a notification daemon would be): it keeps what it is asked to post and reports activations.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Posted {
        uint id;
        QString appName;
        QString summary;
        QString body;
        QStringList actions;
    };

    // `owner` false: the connection is made but never owns the service's name (an impostor).
    explicit FakeNotifications(const QString& connectionName, bool owner = true)
        : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName)) {
        if (owner) {
            registered = bus_.registerService(QStringLiteral("org.freedesktop.Notifications")) &&
                         bus_.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this, QDBusConnection::ExportAllSlots);
        }
    }
    ~FakeNotifications() override {
        bus_.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
        bus_.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        QDBusConnection::disconnectFromBus(bus_.name());
    }

    // The user activates notification `id` (its default action).
    void activate(uint id, const QString& action = QStringLiteral("default")) {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                         QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("ActionInvoked"));
        signal << id << action;
        bus_.send(signal);
    }
    void closed(uint id) {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                         QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("NotificationClosed"));
        signal << id << uint(2);
        bus_.send(signal);
    }

    bool registered = false;
    QList<Posted> posted;

public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& icon, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap& hints, int timeout) {
        Q_UNUSED(replacesId);
        Q_UNUSED(icon);
        Q_UNUSED(hints);
        Q_UNUSED(timeout);
        const uint id = 40 + uint(posted.size());
        posted.append({id, appName, summary, body, actions});
        return id;
    }
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }

private:
    QDBusConnection bus_;
};
