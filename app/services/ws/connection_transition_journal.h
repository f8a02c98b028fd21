#pragma once

#include "platform/instant.h"
#include "platform/json.h"

#include <QList>
#include <QMap>
#include <QString>

#include <deque>
#include <exception>
#include <optional>

// Which socket a transition belongs to: the cloud socket or a local module socket.
enum class ConnectionRoute { remoteWs, localWs };
// "remote_ws" or "local_ws".
QString connectionRouteWireText(ConnectionRoute route);

// Why a managed socket changed its status.
enum class ConnectionTransitionReason {
    connectStart,
    connectSucceeded,
    connectTimeout,
    connectError,
    authenticationFailed,
    connectionRefused,
    connectionReset,
    connectionAborted,
    socketError,
    sendError,
    pongTimeout,
    normalClose,
    peerGoingAway,
    peerClosed,
    clientClose,
    disposed,
    staleConnectCompletion,
};
// The reason's snake_case text ("connect_start", "pong_timeout", …).
QString connectionTransitionReasonWireText(ConnectionTransitionReason reason);

// One recorded status change of a socket. Holds no URL, token or message content.
struct ConnectionTransition {
    Instant at;
    std::optional<QString> mid;  // sanitised
    ConnectionRoute route = ConnectionRoute::remoteWs;
    qint64 generation = 0;
    qint64 attempt = 0;
    QString from;  // one of the five status names
    QString to;
    ConnectionTransitionReason reason = ConnectionTransitionReason::connectStart;
    std::optional<int> closeCode;
    std::optional<QString> errorClass;  // "timeout", "tls_handshake", "websocket", "socket", "http", "other"
    std::optional<qint64> attemptAgeMs;
    std::optional<qint64> socketAgeMs;
    std::optional<qint64> lastInboundAgeMs;

    // {"at", "mid"?, "route", "generation", "attempt", "from", "to", "reason", "closeCode"?,
    // "errorClass"?, "attemptAgeMs"?, "socketAgeMs"?, "lastInboundAgeMs"?}: absent values left out.
    Json toJson() const;
    bool operator==(const ConnectionTransition&) const = default;
};

// What a socket hands to ConnectionTransitionJournal::record; the journal bounds every value.
struct ConnectionTransitionEvent {
    ConnectionRoute route = ConnectionRoute::remoteWs;
    std::optional<QString> mid;
    qint64 generation = 0;
    qint64 attempt = 0;
    QString from;  // status names; any other text is recorded as "disconnected"
    QString to;
    ConnectionTransitionReason reason = ConnectionTransitionReason::connectStart;
    std::optional<qint64> attemptAgeMs;
    std::optional<qint64> closeCode;
    std::exception_ptr error;  // reduced to its kind
    std::optional<qint64> socketAgeMs;
    std::optional<qint64> lastInboundAgeMs;
};

// The in-memory record of how the app's sockets came and went, read by support snapshots. Bounded per
// socket (32 entries) and in total (200). Used on the event loop only.
class ConnectionTransitionJournal {
public:
    // The one journal of the process.
    static ConnectionTransitionJournal& shared();

    void record(const ConnectionTransitionEvent& event);
    // Every entry, oldest first (by time, then by recording order).
    QList<ConnectionTransition> snapshot() const;

    static constexpr qsizetype kPerKeyLimit = 32;
    static constexpr qsizetype kGlobalLimit = 200;

private:
    struct _SequencedTransition {
        quint64 sequence = 0;
        ConnectionTransition transition;
    };

    void _enforceGlobalLimit();

    QMap<QString, std::deque<_SequencedTransition>> byKey_;
    quint64 nextSequence_ = 0;
};
