#pragma once

// STAND-INS until the connection hub and local authentication land: the least that start-up and the
// services built on the hub read of them. Each is replaced by its real class.

#include "platform/task.h"

#include <QObject>

// State of a managed socket.
enum class WSReconnectStatus { disconnected, connecting, connected, closed, disposed };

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

    static WsHub& I();

signals:
    void statusChanged(WSReconnectStatus status);

private:
    WSReconnectStatus status_ = WSReconnectStatus::disconnected;
};

// Local authentication of module links.
class LocalAuthService {
public:
    static LocalAuthService& I();
};
