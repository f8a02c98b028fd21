#pragma once

// STAND-INS until the connection hub and local authentication land: the least that start-up and the
// services built on the hub read of them. Each is replaced by its real class.

#include "platform/json.h"
#include "platform/task.h"
#include "platform/instant.h"
#include "services/ws/ws_reconnect_status.h"

#include <QHash>
#include <QObject>
#include <QList>
#include <QMap>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

enum class RemoteAccountAccessState : int;  // services/stand_ins/routing_stand_ins.h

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

    // What the command router and the local HTTP client ask of the hub. The stand-in has no local
    // links and no cloud socket of its own: tests tell it which route is verified and what the cloud
    // answers.

    // The trimmed IP of the module's identity-verified local link; none when there is none.
    std::optional<QString> verifiedLocalIpFor(const QString& mid) const;
    void setVerifiedLocalIp(const QString& mid, std::optional<QString> ip);
    bool isBackendConnected() const { return status_ == WSReconnectStatus::connected; }
    // The real hub reconnects its cloud socket; the stand-in counts the asks.
    Task<> ensureBackendConnected() {
        ++backendConnectAsks_;
        co_return;
    }
    int backendConnectAsks() const { return backendConnectAsks_; }
    // Sends a request envelope to the module over the cloud socket and gives the reply envelope (none
    // without a cloud socket).
    using RemoteSender = std::function<Task<std::optional<Json>>(Json request, QString mid,
                                                                 std::chrono::milliseconds timeout, bool journal)>;
    Task<std::optional<Json>> sendRpcToBackend(Json request, QString mid, std::chrono::milliseconds timeout, bool journal);
    void setRemoteSender(RemoteSender sender) { remoteSender_ = std::move(sender); }
    // Sends a text packet on the cloud socket, without waiting for any reply.
    void sendToBackend(const QString& text) {
        if (textSender_) textSender_(text);
    }
    void setTextSender(std::function<void(const QString&)> sender) { textSender_ = std::move(sender); }
    // The module's signed local-actor context; none until local-actor assertions exist.
    std::optional<Json> localActorContext(const QString& mid) const;
    Task<> refreshLocalActorToken(QString mid) {
        Q_UNUSED(mid);
        co_return;
    }
    // Reloads the account's module list and says how a refused module relates to it; the stand-in
    // cannot reload, so it cannot tell.
    Task<RemoteAccountAccessState> reconcileRemotePermissionDenied(QString mid);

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
    QHash<QString, QString> verifiedIps_;
    int backendConnectAsks_ = 0;
    RemoteSender remoteSender_;
    std::function<void(const QString&)> textSender_;
};
