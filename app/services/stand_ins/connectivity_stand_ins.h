#pragma once

// STAND-INS until the connection hub and local authentication land: the least that start-up and the
// services built on the hub read of them. Each is replaced by its real class.

#include "platform/task.h"
#include "platform/instant.h"

#include <QObject>
#include <QList>
#include <QMap>

#include <optional>

// State of a managed socket.
enum class WSReconnectStatus { disconnected, connecting, connected, closed, disposed };

// One entry of the hub's device list, keyed by the module id without "ivra-".
struct WsListEntry {
    std::optional<bool> show;  // false: hidden by the user; absent: seen on the network, not yet accepted
};

// The hub's local link to one module, as the module list reads it.
struct _LocalClient {
    QString mid;
    std::optional<QString> ip;
    WSReconnectStatus status = WSReconnectStatus::disconnected;  // its socket's current status
    bool verified = false;  // the module at the other end has proved its identity
};

// The connection hub. The stand-in is idle for good: no socket, no scan, status disconnected.
class WsHub : public QObject {
    Q_OBJECT
    Q_PROPERTY(WSReconnectStatus status READ status NOTIFY statusChanged)

public:
    using QObject::QObject;

    WSReconnectStatus status() const { return status_; }
    // The real hub sets it from its cloud socket; the stand-in only from tests.
    void setStatus(WSReconnectStatus status);
    // The real hub reconnects and rescans; the stand-in was never started, so there is nothing to do.
    Task<> handleAppResumed() { co_return; }

    // When the cloud socket last became connected (by the process clock); none under every other status.
    std::optional<Instant> connectedAt() const { return connectedAt_; }

    // The module id with the first lower-case "ivra-" removed, wherever it stands; every lookup of the
    // device list and the local clients goes through it.
    static QString _normalizeMid(const QString& mid);
    // The device list, keyed by normalised module id. The stand-in's holds what tests put in it.
    QMap<QString, WsListEntry> devices() const { return devices_; }
    void setDeviceEntry(const QString& mid, WsListEntry entry) { devices_.insert(_normalizeMid(mid), entry); }
    // The module's local client in whatever state it is; none when the hub has none.
    std::optional<_LocalClient> _localClientFor(const QString& mid) const;
    // The local clients, in the hub's order.
    QList<_LocalClient> localClients() const { return localClients_; }
    // The stand-in's clients are what tests put in: this one replaces the module's previous one.
    void setLocalClient(_LocalClient client);

    static WsHub& I();

signals:
    void statusChanged(WSReconnectStatus status);

private:
    WSReconnectStatus status_ = WSReconnectStatus::disconnected;
    std::optional<Instant> connectedAt_;
    QMap<QString, WsListEntry> devices_;
    QList<_LocalClient> localClients_;
};

// Local authentication of module links.
class LocalAuthService {
public:
    static LocalAuthService& I();
};
