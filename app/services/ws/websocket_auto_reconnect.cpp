// The self-reconnecting websocket's reconnect loop with its back-off, its closing and disposal, and
// its status reports to the owner and the connection journal.

#include "services/ws/websocket_auto.h"
#include "services/ws/websocket_auto_support.h"

#include "platform/awaitables.h"
#include "platform/proxy_rule.h"
#include "services/auth.h"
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

// ---- reconnecting ----

void WebsocketAuto::_scheduleReconnect(qint64 generation) {
    // Several failure paths may end here for the same outage, so a running timer, a connect
    // attempt in progress or a live socket makes the call a no-op. A generation that has been
    // superseded is refused too, so a late report about an old socket cannot start a retry.
    if (reconnectTimer_.isActive() || status_ != WSReconnectStatus::disconnected || pending_ || socket_ ||
        generation != generation_)
        return;
    // The start of the outage is kept across repeated failures, because _advanceRetryBackoff
    // measures the quiet first phase from it. It stays until _resetRetryBackoff clears it.
    if (!retrySince_) retrySince_ = Clock::I().monotonic();
    // The base is read before the advance, which prepares the interval for the following retry.
    // The first retry after the early phase therefore still waits the start interval.
    const std::chrono::milliseconds base = _currentRetryInterval;
    _advanceRetryBackoff();
    // bounded() excludes its limit, so the extra delay runs from 0 to kRetryJitterMs - 1 and
    // spreads out clients that lost the same server together.
    const std::chrono::milliseconds jitter(QRandomGenerator::global()->bounded(kRetryJitterMs));
    reconnectTimer_ = Clock::I().after(base + jitter, this, [this, generation] {
        // The fired timer's handle is dropped first, so that a retry scheduled from within
        // _startConnect does not meet it in the isActive() check.
        reconnectTimer_ = ClockTimer();
        // The state may have moved on during the delay, so the conditions are tested again before
        // connecting.
        if (status_ == WSReconnectStatus::disconnected && !pending_ && !socket_ && generation_ == generation) _startConnect();
    });
}

// While the outage is younger than retryBackoffAfter, the pair is held at its start values. After
// that it grows like a Fibonacci series: a current and next of 1 s and 2 s would become 2 s and 3
// s, then 3 s and 5 s. Capping the next interval is enough, since the current one is later taken
// from it.
void WebsocketAuto::_advanceRetryBackoff() {
    const bool early = retrySince_ && Clock::I().monotonic() - *retrySince_ < options_.retryBackoffAfter;
    if (early) {
        _currentRetryInterval = kStartRetryInterval;
        _nextRetryInterval = _capRetryInterval(kStartNextRetryInterval);
        return;
    }
    const std::chrono::milliseconds oldCurrent = _currentRetryInterval;
    _currentRetryInterval = _nextRetryInterval;
    _nextRetryInterval = _capRetryInterval(oldCurrent + _nextRetryInterval);
}

// Clearing retrySince_ makes the next failure count as a new outage, with its early phase of short
// retries.
void WebsocketAuto::_resetRetryBackoff() {
    retrySince_.reset();
    _currentRetryInterval = kStartRetryInterval;
    _nextRetryInterval = _capRetryInterval(kStartNextRetryInterval);
}

std::chrono::milliseconds WebsocketAuto::_capRetryInterval(std::chrono::milliseconds interval) const {
    return std::min(interval, options_.maxRetryInterval);
}

// ---- close and dispose ----

std::pair<qint64, qint64> WebsocketAuto::_finalIdentity(TransitionValues* values) const {
    // Picks whom the final transition is booked on: the running attempt first, then the live
    // socket, else the latest counters. It must run before pending_ is taken and the socket
    // detached, since both steps wipe what it reads. Ages that do not apply stay unset.
    if (pending_) {
        values->attemptAgeMs = pending_->ageMs();
        return {pending_->attempt, pending_->generation};
    }
    if (socket_) {
        values->socketAgeMs = _socketAgeMs();
        values->lastInboundAgeMs = _lastInboundAgeMs();
        return {socketAttempt_, socketGeneration_};
    }
    return {attempts_, generation_};
}

// Shared end of close() and dispose(). With codeDisposed the socket is closed here and heldSocket
// is not touched, so it may be null; otherwise heldSocket must be valid and receives the detached
// socket, which the caller then has to close.
void WebsocketAuto::_finish(WSReconnectStatus finalStatus, ConnectionTransitionReason reason, const char* error,
                            bool codeDisposed, QWebSocket** heldSocket) {
    closed_ = true;
    _stopPinging();
    reconnectTimer_.cancel();
    TransitionValues values;
    const auto [attempt, generation] = _finalIdentity(&values);
    // The member is emptied before the attempt is torn down, so code that runs during the teardown
    // finds no attempt in progress.
    if (auto pending = std::exchange(pending_, nullptr)) {
        pending->cancelWatchdog();
        pending->closeClient(true);
    }
    // Detaching also cuts the signals to this object, so the close that follows does not come back
    // as a lost connection.
    QWebSocket* socket = _detachSocket();
    // The final status is set before the requests fail, so their waiters already find the client
    // closed when they wake.
    _setStatus(finalStatus, attempt, generation, reason, values);
    _failPending(websocket_auto_support::websocketError(error));
    if (!socket) return;
    if (codeDisposed) _closeSocket(socket, 4001, QStringLiteral("disposed"));
    else *heldSocket = socket;
}

// Ends the connection and waits for the socket to disconnect. A repeated call returns at once,
// without waiting for a closing still under way.
Task<> WebsocketAuto::close() {
    if (status_ == WSReconnectStatus::closed || status_ == WSReconnectStatus::disposed) co_return;
    QWebSocket* socket = nullptr;
    _finish(WSReconnectStatus::closed, ConnectionTransitionReason::clientClose, "WebSocket closed by client", false, &socket);
    if (socket) co_await _awaitClosed(QPointer<QWebSocket>(socket));
}

Task<> WebsocketAuto::_awaitClosed(QPointer<QWebSocket> socket) {
    // The socket is a child of this client: at the latest it goes with it, which also ends the wait.
    QObject::connect(socket.data(), &QWebSocket::disconnected, socket.data(), &QObject::deleteLater);
    socket->close();
    // close() can emit signals before it returns, and their handlers may destroy the socket, hence
    // the guarded pointer.
    if (!socket) co_return;
    // An unconnected socket will not emit disconnected any more, so waiting for it would not end.
    if (socket->state() == QAbstractSocket::UnconnectedState) {
        socket->deleteLater();
        co_return;
    }
    try {
        co_await nextSignal(socket.data(), &QWebSocket::disconnected);
    } catch (const Cancelled&) {
    }
}

// Unlike close(), this does not wait for the peer. It also works after close(): the status moves
// on to disposed, and no socket is left to detach.
void WebsocketAuto::dispose() {
    if (status_ == WSReconnectStatus::disposed) return;
    _finish(WSReconnectStatus::disposed, ConnectionTransitionReason::disposed, "WebSocket disposed by client", true, nullptr);
}

// Takes over a detached socket and arranges its deletion. Deletion is deferred because the caller
// may be running inside one of the socket's own signals.
void WebsocketAuto::_closeSocket(QWebSocket* socket, std::optional<int> code, const QString& reason) {
    if (!socket) return;
    QObject::connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
    // The codes passed in, 4000 for a lost connection and 4001 for disposal, lie in the range that
    // the websocket protocol leaves to applications.
    if (code) socket->close(QWebSocketProtocol::CloseCode(*code), reason);
    else socket->close();
    // If the socket was already down, disconnected may not come again, so deletion is requested
    // here as well; asking twice is harmless.
    if (socket->state() == QAbstractSocket::UnconnectedState) socket->deleteLater();
}

// Asks for a quick check of the connection. When disconnected, it skips the rest of the retry
// delay; when connected with text pings, it pings now, so a dead link shows after the pong
// time-out instead of waiting for the next period. In other states only the optional back-off
// reset takes effect.
void WebsocketAuto::nudgeConnection(bool resetBackoff) {
    if (status_ == WSReconnectStatus::closed || status_ == WSReconnectStatus::disposed) return;
    if (resetBackoff) _resetRetryBackoff();
    if (status_ == WSReconnectStatus::disconnected) {
        reconnectTimer_.cancel();
        reconnectTimer_ = ClockTimer();
        _startConnect();
    } else if (textPing_ && status_ == WSReconnectStatus::connected && socket_) {
        _sendTextPing();
    }
}

// ---- status and reports ----

void WebsocketAuto::_setStatus(WSReconnectStatus status, qint64 attempt, qint64 generation, ConnectionTransitionReason reason,
                               TransitionValues values) {
    // Setting the same status again neither writes to the journal nor calls the owner.
    if (status == status_) return;
    const WSReconnectStatus from = status_;
    // Stored before the journal and the callback, so an owner that reads the status or calls back
    // into this object sees the new state.
    status_ = status;
    _recordEvent(from, status, attempt, generation, reason, values);
    if (onStatus_) _call("status", [this, status] { onStatus_(status); });
}

// Attempt and generation are passed in because callers detach the socket first, which sets the
// members to zero.
void WebsocketAuto::_recordEvent(WSReconnectStatus from, WSReconnectStatus to, qint64 attempt, qint64 generation,
                                 ConnectionTransitionReason reason, const TransitionValues& values) {
    journal_.record({.route = route_,
                     .mid = options_.diagnosticMid,
                     .generation = generation,
                     .attempt = attempt,
                     .from = wsReconnectStatusName(from),
                     .to = wsReconnectStatusName(to),
                     .reason = reason,
                     .attemptAgeMs = values.attemptAgeMs,
                     .closeCode = values.closeCode,
                     .error = values.error,
                     .socketAgeMs = values.socketAgeMs,
                     .lastInboundAgeMs = values.lastInboundAgeMs});
}

// The log line gets the kind of the error and the redacted URL; the error itself goes to the
// owner's handler.
void WebsocketAuto::_notifyError(std::exception_ptr error) {
    LogA::w(QStringLiteral("[WS] connection error for ") + logUrl_ + QStringLiteral(" (") + connectionErrorKind(error) +
            QLatin1Char(')'));
    if (onError_) _call("error", [this, &error] { onError_(error); });
}

// Runs an owner's callback at once and absorbs whatever it throws, so the caller's remaining
// steps, such as failing requests and scheduling a retry, still happen. Because it is synchronous,
// callers may capture locals by reference. The log names the exception's type, not its text.
void WebsocketAuto::_call(const char* what, const std::function<void()>& callback) {
    try {
        callback();
    } catch (...) {
        const ErrorDescription thrown = describeError(std::current_exception());
        LogA::w(QStringLiteral("[WS] ") + QLatin1String(what) + QStringLiteral(" callback failed for ") + logUrl_ +
                QStringLiteral(" (") + thrown.typeName + QLatin1Char(')'));
    }
}

std::optional<qint64> WebsocketAuto::_socketAgeMs() const {
    if (!socketSince_) return std::nullopt;
    return websocket_auto_support::ageMs(*socketSince_);
}

std::optional<qint64> WebsocketAuto::_lastInboundAgeMs() const {
    if (!lastInboundAt_) return std::nullopt;
    return websocket_auto_support::ageMs(*lastInboundAt_);
}

// Classifies by searching the lower-cased text, and the first match wins: a text with both "403"
// and "reset" counts as an authentication failure. The connecting flag matters just for the
// fallback.
ConnectionTransitionReason WebsocketAuto::_reasonForError(std::exception_ptr error, bool connecting) {
    const QString text = describeError(error).text.toLower();
    if (text.contains(QLatin1String("401")) || text.contains(QLatin1String("403")) ||
        text.contains(QLatin1String("unauthorized")) || text.contains(QLatin1String("forbidden")))
        return ConnectionTransitionReason::authenticationFailed;
    if (text.contains(QLatin1String("refused"))) return ConnectionTransitionReason::connectionRefused;
    if (text.contains(QLatin1String("reset"))) return ConnectionTransitionReason::connectionReset;
    if (text.contains(QLatin1String("aborted"))) return ConnectionTransitionReason::connectionAborted;
    return connecting ? ConnectionTransitionReason::connectError : ConnectionTransitionReason::socketError;
}

// The codes 1000 and 1001 decide before the text is looked at. Otherwise the reason counts: 1008
// with "Unauthorized" gives authenticationFailed. A missing code equals neither number and also
// falls through to the text.
ConnectionTransitionReason WebsocketAuto::_reasonForPeerClose(std::optional<int> closeCode, const QString& closeReason) {
    if (closeCode == 1000) return ConnectionTransitionReason::normalClose;
    if (closeCode == 1001) return ConnectionTransitionReason::peerGoingAway;
    const QString text = closeReason.toLower();
    if (text.contains(QLatin1String("401")) || text.contains(QLatin1String("403")) ||
        text.contains(QLatin1String("unauthorized")) || text.contains(QLatin1String("forbidden")))
        return ConnectionTransitionReason::authenticationFailed;
    if (text.contains(QLatin1String("reset"))) return ConnectionTransitionReason::connectionReset;
    if (text.contains(QLatin1String("aborted"))) return ConnectionTransitionReason::connectionAborted;
    return ConnectionTransitionReason::peerClosed;
}

// ---- static helpers ----

std::optional<Json> WebsocketAuto::rpcError(const Json& reply) {
    // An error may sit at the top level or inside the payload, and the top level wins. Just
    // objects count, so a null or string "error" is taken as no error.
    if (!reply.is_object()) return std::nullopt;
    const auto error = reply.find("error");
    if (error != reply.end() && error->is_object()) return *error;
    const auto payload = reply.find("payload");
    if (payload != reply.end() && payload->is_object()) {
        const auto inner = payload->find("error");
        if (inner != payload->end() && inner->is_object()) return *inner;
    }
    return std::nullopt;
}

QString WebsocketAuto::createCommandCorrelationId() {
    // QRandomGenerator::system() is the operating system's secure source, shared by every call.
    QByteArray bytes(12, Qt::Uninitialized);
    // Three 32-bit words fill the 12 bytes exactly, and these encode to 16 URL-safe characters.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), 3);
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Replaces the whole query, names included: a URL ending in ?a=1&b=2 is logged as ending in
// ?redacted=1.
QString WebsocketAuto::_logUrl(const QUrl& url) {
    if (!url.hasQuery() || url.query().isEmpty()) return url.toString();
    QUrl logged = url;
    logged.setQuery(QStringLiteral("redacted=1"));
    return logged.toString();
}
