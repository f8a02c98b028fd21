#pragma once

#include <QString>

// State of a managed socket. `closed` and `disposed` are final: nothing reconnects from them.
enum class WSReconnectStatus { disconnected, connecting, connected, closed, disposed };

// The status as its name: "disconnected", "connecting", "connected", "closed" or "disposed".
inline QString wsReconnectStatusName(WSReconnectStatus status) {
    switch (status) {
    case WSReconnectStatus::connecting: return QStringLiteral("connecting");
    case WSReconnectStatus::connected: return QStringLiteral("connected");
    case WSReconnectStatus::closed: return QStringLiteral("closed");
    case WSReconnectStatus::disposed: return QStringLiteral("disposed");
    case WSReconnectStatus::disconnected: break;
    }
    return QStringLiteral("disconnected");
}
