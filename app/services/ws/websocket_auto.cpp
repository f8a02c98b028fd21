// The self-reconnecting websocket's construction and its connecting: an attempt through the proxy
// rule, with its watchdog, and what its success, failure or time-out leads to.

#include "services/ws/websocket_auto.h"
#include "services/ws/websocket_auto_support.h"

#include "platform/awaitables.h"
#include "platform/proxy_rule.h"
#include "services/auth.h"
#include "services/module_http_client.h"
#include "platform/registry.h"
#include "services/ws/connection_error.h"
#include "utils/log_a.h"
#include "utils/packet_logger.h"
#include "utils/redaction.h"

#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QUrlQuery>
#include <QWebSocket>

#include <algorithm>
#include <utility>
#include <vector>

// The pointer is cleared first, so a second call does nothing. With force, sockets still below the
// client are aborted at once. Deletion waits for the event loop, because this can run inside a
// signal of one of those sockets.
void WebsocketAuto::_ConnectAttempt::closeClient(bool force) {
    if (!client) return;
    QObject* gone = client.data();
    client = nullptr;
    if (force)
        for (QWebSocket* socket : gone->findChildren<QWebSocket*>()) socket->abort();
    gone->deleteLater();
}

qint64 WebsocketAuto::_ConnectAttempt::ageMs() const { return websocket_auto_support::ageMs(startedAt); }

WebsocketAuto::WebsocketAuto(QUrl url, std::chrono::milliseconds connectTimeout, ConnectionRoute route,
                             std::optional<Headers> headers, DataCallback onData, ErrorCallback onError,
                             StatusCallback onStatus, std::chrono::milliseconds pingInterval, bool textPing,
                             Options options)
    : url_(std::move(url)),
      logUrl_(_logUrl(url_)),
      connectTimeout_(connectTimeout),
      route_(route),
      headers_(std::move(headers)),
      onData_(std::move(onData)),
      onError_(std::move(onError)),
      onStatus_(std::move(onStatus)),
      pingInterval_(pingInterval),
      textPing_(textPing),
      options_(std::move(options)),
      _nextRetryInterval(std::min(kStartNextRetryInterval, options_.maxRetryInterval)),
      journal_(ConnectionTransitionJournal::shared()) {
    // Connecting begins inside the constructor, so the owner's status callback can run before the
    // owner has stored its pointer to this object.
    _startConnect();
}

WebsocketAuto::WebsocketAuto(QUrl url, std::chrono::milliseconds connectTimeout, ConnectionRoute route,
                             std::optional<Headers> headers, DataCallback onData, ErrorCallback onError,
                             StatusCallback onStatus, std::chrono::milliseconds pingInterval, bool textPing)
    : WebsocketAuto(std::move(url), connectTimeout, route, std::move(headers), std::move(onData), std::move(onError),
                    std::move(onStatus), pingInterval, textPing, Options()) {}

WebsocketAuto::~WebsocketAuto() {
    // Quietly: the owner is going away, so no callback runs.
    closed_ = true;
    // Emptying pending_ before the abort means that a failure signalled by the dying socket no
    // longer matches a pending attempt.
    if (auto attempt = std::exchange(pending_, nullptr)) {
        attempt->cancelWatchdog();
        attempt->closeClient(true);
    }
    if (QWebSocket* socket = _detachSocket()) {
        socket->abort();
        if (reading_ > 0) {
            // Disposed of from inside the socket's own signal: the socket returns into its read, so it
            // outlives this object until the event loop deletes it.
            socket->setParent(nullptr);
            socket->deleteLater();
        }
    }
    _failPending(websocket_auto_support::websocketError("WebSocket disposed by client"));
}

// ---- connecting ----

void WebsocketAuto::_startConnect() {
    // At most one attempt or socket exists at a time, and a closed client never starts again.
    // Callers must therefore have set the status back to disconnected before a reconnect can take
    // effect.
    if (status_ != WSReconnectStatus::disconnected || pending_ || socket_ || closed_) return;
    reconnectTimer_.cancel();
    // The new number tags this attempt and later its socket, so that events arriving late can be
    // told from those of the current connection.
    ++generation_;
    ++attempts_;
    auto attempt = std::make_shared<_ConnectAttempt>();
    attempt->generation = generation_;
    attempt->attempt = attempts_;
    attempt->startedAt = Clock::I().monotonic();
    // Stored before the status is announced, so that a close from the callback finds the attempt
    // and the comparison after the announcement notices it.
    pending_ = attempt;
    _setStatus(WSReconnectStatus::connecting, attempt->attempt, attempt->generation,
               ConnectionTransitionReason::connectStart, {.attemptAgeMs = 0});
    if (pending_ != attempt) return;  // the owner closed it from its status callback
    // The attempt owns the watchdog, so a strong pointer in the timer's callback would let the
    // attempt keep itself alive.
    std::weak_ptr<_ConnectAttempt> watched = attempt;
    attempt->watchdog = Clock::I().after(connectTimeout_, this, [this, watched] {
        if (auto current = watched.lock()) _handleConnectTimeout(current);
    });
    _openAttempt(attempt);
}

void WebsocketAuto::_openAttempt(std::shared_ptr<_ConnectAttempt> attempt) {
    try {
        // The attempt's HTTP client: the socket being opened lives under it until it is handed over,
        // so giving the attempt up takes the half-open socket with it.
        attempt->client = new QObject(this);
        if (pending_ != attempt || status_ != WSReconnectStatus::connecting || closed_) {
            attempt->closeClient(true);
            return;
        }
        QPointer<WebsocketAuto> self(this);
        // The connector may answer after this object is gone. A socket opened by then has no
        // owner, so it is ended here. The attempt is captured strongly, because _claimPending
        // recognises it by its pointer.
        OpenCallback onOpen = [self, attempt](QWebSocket* socket) {
            if (!self) {
                socket->abort();
                socket->deleteLater();
                return;
            }
            self->_handleConnectSuccess(attempt, socket);
        };
        FailCallback onFail = [self, attempt](std::exception_ptr error) {
            if (self) self->_handleConnectError(attempt, std::move(error));
        };
        const Connector& connector = options_.connectWebSocket ? options_.connectWebSocket : Connector(&connectPlatformWebSocket);
        connector(url_, headers_, attempt->client.data(), std::move(onOpen), std::move(onFail));
    } catch (...) {
        // A connector that throws counts as a failed connect. If it had already reported an
        // outcome, the attempt is no longer pending and this second report is dropped.
        _handleConnectError(attempt, std::current_exception());
    }
}

void WebsocketAuto::connectPlatformWebSocket(const QUrl& url, const std::optional<Headers>& headers, QObject* client,
                                             OpenCallback onOpen, FailCallback onFail) {
    using namespace websocket_auto_support;
    auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, client);
    applyProxyRule(*socket, url);
    if (url.scheme() == QLatin1String("ws") && moduleIpv4(url.host())) {
        // The largest message a module sends (a configuration with every entry, a code list) is far
        // below this; a peer that goes past it is cut off, not buffered.
        socket->setMaxAllowedIncomingMessageSize(quint64(kMaxLocalMessageBytes));
        socket->setMaxAllowedIncomingFrameSize(quint64(kMaxLocalMessageBytes));
        QObject::connect(socket, &QWebSocket::disconnected, socket, [socket, url] {
            if (socket->closeCode() == QWebSocketProtocol::CloseCodeTooMuchData)
                LogA::w(QStringLiteral("[WS] %1 sent a message above %2 bytes: the socket was closed")
                            .arg(_logUrl(url))
                            .arg(kMaxLocalMessageBytes));
        });
    }
    QNetworkRequest request(url);
    if (headers)
        for (auto it = headers->cbegin(); it != headers->cend(); ++it) request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());

    // Exactly one outcome; the handlers go once it is known.
    struct Outcome {
        bool settled = false;
        QList<QMetaObject::Connection> connections;
        bool settle() {
            // One failure can raise both error and disconnected, and only the first signal to
            // arrive gets through. After a successful handshake the removed handlers also keep a
            // later disconnect from being reported as a handshake failure.
            if (settled) return false;
            settled = true;
            for (const auto& connection : std::as_const(connections)) QObject::disconnect(connection);
            return true;
        }
    };
    auto outcome = std::make_shared<Outcome>();
    outcome->connections << QObject::connect(socket, &QWebSocket::connected, socket, [outcome, socket, onOpen] {
        if (outcome->settle()) onOpen(socket);
    });
    outcome->connections << QObject::connect(
        socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), socket,
        [outcome, socket, onFail, url](QAbstractSocket::SocketError error) {
            if (!outcome->settle()) return;
            // The error text is read while the socket is still whole. The socket is then deleted
            // through the event loop, since this code runs inside its own signal.
            const std::exception_ptr failure = platformError(error, socket->errorString(), url);
            socket->deleteLater();
            onFail(failure);
        });
    outcome->connections << QObject::connect(socket, &QWebSocket::disconnected, socket, [outcome, socket, onFail] {
        if (!outcome->settle()) return;
        socket->deleteLater();
        onFail(websocketError("WebSocket closed during the handshake"));
    });
    // Opened last, once the proxy, limits, headers and handlers are in place, so no outcome can go
    // unheard.
    socket->open(request);
}

// The single gate for success, error and time-out: whichever claims the attempt first decides it,
// and the others get false. If the watchdog fires first, for example, a socket that connects a
// moment later is refused. Clearing pending_ is also what allows _startConnect to begin another
// attempt.
bool WebsocketAuto::_claimPending(const std::shared_ptr<_ConnectAttempt>& attempt) {
    if (!attempt || pending_ != attempt || status_ != WSReconnectStatus::connecting || closed_) return false;
    pending_.reset();
    attempt->cancelWatchdog();
    return true;
}

void WebsocketAuto::_handleConnectSuccess(std::shared_ptr<_ConnectAttempt> attempt, QWebSocket* socket) {
    if (!_claimPending(attempt)) {
        // A late or superseded socket: it never becomes the client's.
        _recordEvent(status_, status_, attempt->attempt, attempt->generation, ConnectionTransitionReason::staleConnectCompletion,
                     {.attemptAgeMs = attempt->ageMs()});
        _closeSocket(socket, 4001, QStringLiteral("superseded"));
        return;
    }
    // The socket must move to this object before the client is released, because it was created as
    // the client's child and would be deleted with it. No force is needed then, as the socket is
    // already out of the client's reach.
    socket->setParent(this);
    attempt->closeClient(false);
    const qint64 generation = attempt->generation;
    socket_ = socket;
    socketGeneration_ = generation;
    socketAttempt_ = attempt->attempt;
    socketSince_ = Clock::I().monotonic();
    // Cleared so that the age of the last inbound message is not carried over from the previous
    // socket.
    lastInboundAt_.reset();
    reconnectTimer_.cancel();
    _resetRetryBackoff();
    try {
        // A failure to attach the listeners is handled as a lost connection, and connected is
        // never announced for this socket.
        _listen(socket, generation);
    } catch (...) {
        _handleConnectionLost(socket, generation, std::current_exception(), ConnectionTransitionReason::socketError);
        return;
    }
    _setStatus(WSReconnectStatus::connected, attempt->attempt, generation, ConnectionTransitionReason::connectSucceeded,
               {.attemptAgeMs = attempt->ageMs(), .socketAgeMs = 0});
    // The status callback may have closed or disposed of the client, so the socket is checked
    // again before the keep-alive starts.
    if (_isCurrent(socket, generation)) _startPinging();
    // A socket that ended before it was handed over: its end was not heard, so look now.
    if (_isCurrent(socket, generation) && socket->state() != QAbstractSocket::ConnectedState)
        QMetaObject::invokeMethod(this, [this, socket, generation] { _handleSocketDone(socket, generation); }, Qt::QueuedConnection);
}

void WebsocketAuto::_handleConnectError(std::shared_ptr<_ConnectAttempt> attempt, std::exception_ptr error) {
    if (!_claimPending(attempt)) return;
    // The attempt is claimed before its socket is aborted, so any signal the abort raises finds
    // nothing pending and cannot report a second failure.
    attempt->closeClient(true);
    // The status goes to disconnected first, since _startConnect refuses any other. Waiting
    // requests then fail, the owner hears the error, and the reconnect is scheduled last, after
    // the callbacks have run.
    _setStatus(WSReconnectStatus::disconnected, attempt->attempt, attempt->generation, _reasonForError(error, true),
               {.attemptAgeMs = attempt->ageMs(), .error = error});
    _failPending(error);
    _notifyError(error);
    _scheduleReconnect(attempt->generation);
}

void WebsocketAuto::_handleConnectTimeout(std::shared_ptr<_ConnectAttempt> attempt) {
    if (!_claimPending(attempt)) return;
    // Aborting the half-open socket can make the connector report a failure of its own; the
    // attempt is already claimed, so the owner hears only of the time-out.
    attempt->closeClient(true);
    // The socket has given no error at this point, so one is made here and shared by the journal
    // entry, the waiting requests and the owner's callback.
    const std::exception_ptr error = std::make_exception_ptr(TimeoutError("WebSocket handshake deadline exceeded"));
    _setStatus(WSReconnectStatus::disconnected, attempt->attempt, attempt->generation, ConnectionTransitionReason::connectTimeout,
               {.attemptAgeMs = attempt->ageMs(), .error = error});
    _failPending(error);
    _notifyError(error);
    _scheduleReconnect(attempt->generation);
}
