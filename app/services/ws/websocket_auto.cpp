#include "services/ws/websocket_auto.h"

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

namespace detail_websocket_auto {

using std::chrono::milliseconds;

qint64 ageMs(std::chrono::microseconds since) {
    return std::chrono::duration_cast<milliseconds>(Clock::I().monotonic() - since).count();
}

// Error texts of the platform may quote the URL; its query (with the token) never goes further.
QString redactUrlIn(QString text, const QUrl& url) {
    if (!url.hasQuery() || url.query().isEmpty()) return text;
    const QString logged = WebsocketAuto::_logUrl(url);
    for (const QString& form : {url.toString(QUrl::FullyEncoded), url.toString(), url.toDisplayString()})
        if (!form.isEmpty()) text.replace(form, logged);
    const QString redactedQuery = QStringLiteral("redacted=1");
    for (const QString& query : {url.query(QUrl::FullyEncoded), url.query(QUrl::FullyDecoded), url.query()})
        if (!query.isEmpty()) text.replace(query, redactedQuery);
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        Q_UNUSED(key);
        if (value.size() < 4) continue;
        text.replace(value, Redaction::kLogCredential);
        text.replace(QString::fromUtf8(QUrl::toPercentEncoding(value)), Redaction::kLogCredential);
    }
    return text;
}

std::exception_ptr platformError(QAbstractSocket::SocketError error, const QString& errorString, const QUrl& url) {
    ConnectionErrorKind kind = ConnectionErrorKind::socket;
    switch (error) {
    case QAbstractSocket::SslHandshakeFailedError: kind = ConnectionErrorKind::tlsHandshake; break;
    case QAbstractSocket::ProxyAuthenticationRequiredError:
    case QAbstractSocket::ProxyConnectionRefusedError:
    case QAbstractSocket::ProxyConnectionClosedError:
    case QAbstractSocket::ProxyConnectionTimeoutError:
    case QAbstractSocket::ProxyNotFoundError:
    case QAbstractSocket::ProxyProtocolError: kind = ConnectionErrorKind::http; break;
    default:
        // The upgrade answered with something else than 101: the HTTP layer refused the socket.
        if (errorString.contains(QLatin1String("processHandshake")) || errorString.contains(QLatin1String("http status")))
            kind = ConnectionErrorKind::http;
        break;
    }
    return std::make_exception_ptr(ConnectionError(kind, redactUrlIn(errorString, url).toStdString()));
}

std::exception_ptr websocketError(const char* text) {
    return std::make_exception_ptr(ConnectionError(ConnectionErrorKind::websocket, text));
}

// The text form of a header value, as request keys are built.
QString keyText(const Json& header, const char* name) {
    const auto it = header.find(name);
    if (it == header.end() || it->is_null()) return QStringLiteral("null");
    if (it->is_string()) return QString::fromStdString(it->get<std::string>());
    return QString::fromUtf8(printJson(*it));
}

bool isPong(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed == QLatin1String("pong") || trimmed == QLatin1String("\"pong\"");
}

}  // namespace detail_websocket_auto

void WebsocketAuto::_ConnectAttempt::closeClient(bool force) {
    if (!client) return;
    QObject* gone = client.data();
    client = nullptr;
    if (force)
        for (QWebSocket* socket : gone->findChildren<QWebSocket*>()) socket->abort();
    gone->deleteLater();
}

qint64 WebsocketAuto::_ConnectAttempt::ageMs() const { return detail_websocket_auto::ageMs(startedAt); }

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
    _failPending(detail_websocket_auto::websocketError("WebSocket disposed by client"));
}

// ---- connecting ----

void WebsocketAuto::_startConnect() {
    if (status_ != WSReconnectStatus::disconnected || pending_ || socket_ || closed_) return;
    reconnectTimer_.cancel();
    ++generation_;
    ++attempts_;
    auto attempt = std::make_shared<_ConnectAttempt>();
    attempt->generation = generation_;
    attempt->attempt = attempts_;
    attempt->startedAt = Clock::I().monotonic();
    pending_ = attempt;
    _setStatus(WSReconnectStatus::connecting, attempt->attempt, attempt->generation,
               ConnectionTransitionReason::connectStart, {.attemptAgeMs = 0});
    if (pending_ != attempt) return;  // the owner closed it from its status callback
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
        _handleConnectError(attempt, std::current_exception());
    }
}

void WebsocketAuto::connectPlatformWebSocket(const QUrl& url, const std::optional<Headers>& headers, QObject* client,
                                             OpenCallback onOpen, FailCallback onFail) {
    using namespace detail_websocket_auto;
    auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, client);
    applyProxyRule(*socket, url);
    QNetworkRequest request(url);
    if (headers)
        for (auto it = headers->cbegin(); it != headers->cend(); ++it) request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());

    // Exactly one outcome; the handlers go once it is known.
    struct Outcome {
        bool settled = false;
        QList<QMetaObject::Connection> connections;
        bool settle() {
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
            const std::exception_ptr failure = platformError(error, socket->errorString(), url);
            socket->deleteLater();
            onFail(failure);
        });
    outcome->connections << QObject::connect(socket, &QWebSocket::disconnected, socket, [outcome, socket, onFail] {
        if (!outcome->settle()) return;
        socket->deleteLater();
        onFail(websocketError("WebSocket closed during the handshake"));
    });
    socket->open(request);
}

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
    socket->setParent(this);
    attempt->closeClient(false);
    const qint64 generation = attempt->generation;
    socket_ = socket;
    socketGeneration_ = generation;
    socketAttempt_ = attempt->attempt;
    socketSince_ = Clock::I().monotonic();
    lastInboundAt_.reset();
    reconnectTimer_.cancel();
    _resetRetryBackoff();
    try {
        _listen(socket, generation);
    } catch (...) {
        _handleConnectionLost(socket, generation, std::current_exception(), ConnectionTransitionReason::socketError);
        return;
    }
    _setStatus(WSReconnectStatus::connected, attempt->attempt, generation, ConnectionTransitionReason::connectSucceeded,
               {.attemptAgeMs = attempt->ageMs(), .socketAgeMs = 0});
    if (_isCurrent(socket, generation)) _startPinging();
    // A socket that ended before it was handed over: its end was not heard, so look now.
    if (_isCurrent(socket, generation) && socket->state() != QAbstractSocket::ConnectedState)
        QMetaObject::invokeMethod(this, [this, socket, generation] { _handleSocketDone(socket, generation); }, Qt::QueuedConnection);
}

void WebsocketAuto::_handleConnectError(std::shared_ptr<_ConnectAttempt> attempt, std::exception_ptr error) {
    if (!_claimPending(attempt)) return;
    attempt->closeClient(true);
    _setStatus(WSReconnectStatus::disconnected, attempt->attempt, attempt->generation, _reasonForError(error, true),
               {.attemptAgeMs = attempt->ageMs(), .error = error});
    _failPending(error);
    _notifyError(error);
    _scheduleReconnect(attempt->generation);
}

void WebsocketAuto::_handleConnectTimeout(std::shared_ptr<_ConnectAttempt> attempt) {
    if (!_claimPending(attempt)) return;
    attempt->closeClient(true);
    const std::exception_ptr error = std::make_exception_ptr(TimeoutError("WebSocket handshake deadline exceeded"));
    _setStatus(WSReconnectStatus::disconnected, attempt->attempt, attempt->generation, ConnectionTransitionReason::connectTimeout,
               {.attemptAgeMs = attempt->ageMs(), .error = error});
    _failPending(error);
    _notifyError(error);
    _scheduleReconnect(attempt->generation);
}

// ---- the connected socket ----

void WebsocketAuto::_listen(QWebSocket* socket, qint64 generation) {
    using namespace detail_websocket_auto;
    connect(socket, &QWebSocket::textMessageReceived, this,
            [this, socket, generation](const QString& text) { _readInbound(socket, generation, Message(text)); });
    connect(socket, &QWebSocket::binaryMessageReceived, this,
            [this, socket, generation](const QByteArray& bytes) { _readInbound(socket, generation, Message(bytes)); });
    connect(socket, &QWebSocket::disconnected, this, [this, socket, generation] { _handleSocketDone(socket, generation); });
    connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            [this, socket, generation](QAbstractSocket::SocketError error) {
                const std::exception_ptr failure = platformError(error, socket->errorString(), url_);
                _handleConnectionLost(socket, generation, failure, _reasonForError(failure, false));
            });
    connect(socket, &QWebSocket::pong, this, [this, socket, generation] {
        if (_isCurrent(socket, generation)) pongOutstanding_ = false;
    });
}

bool WebsocketAuto::_isCurrent(QWebSocket* socket, qint64 generation) const {
    return socket && socket_ == socket && socketGeneration_ == generation;
}

QWebSocket* WebsocketAuto::_detachSocket() {
    QWebSocket* socket = socket_.data();
    socket_ = nullptr;
    socketGeneration_ = 0;
    socketAttempt_ = 0;
    socketSince_.reset();
    lastInboundAt_.reset();
    if (socket) QObject::disconnect(socket, nullptr, this, nullptr);
    return socket;
}

void WebsocketAuto::_handleConnectionLost(QWebSocket* socket, qint64 generation, std::exception_ptr error,
                                          ConnectionTransitionReason reason) {
    if (!_isCurrent(socket, generation) || status_ == WSReconnectStatus::closed || status_ == WSReconnectStatus::disposed)
        return;
    const qint64 attempt = socketAttempt_;
    const TransitionValues values{.error = error, .lastInboundAgeMs = _lastInboundAgeMs(), .socketAgeMs = _socketAgeMs()};
    _detachSocket();
    _stopPinging();
    _setStatus(WSReconnectStatus::disconnected, attempt, generation, reason, values);
    _failPending(error);
    _closeSocket(socket, 4000, connectionTransitionReasonWireText(reason));
    _notifyError(error);
    _scheduleReconnect(generation);
}

void WebsocketAuto::_handleSocketDone(QWebSocket* socket, qint64 generation) {
    if (!_isCurrent(socket, generation)) return;
    // Qt reports 1000 unless the peer's close frame said otherwise; without a close frame the error
    // handler has already taken the socket.
    const int closeCode = int(socket->closeCode());
    const QString closeReason = socket->closeReason();
    const qint64 attempt = socketAttempt_;
    const TransitionValues values{.closeCode = closeCode, .lastInboundAgeMs = _lastInboundAgeMs(), .socketAgeMs = _socketAgeMs()};
    _detachSocket();
    _stopPinging();
    socket->deleteLater();
    const bool ownerEnded = closed_;
    if (status_ != WSReconnectStatus::disposed) {
        const bool closed = closed_ || status_ == WSReconnectStatus::closed;
        _setStatus(closed ? WSReconnectStatus::closed : WSReconnectStatus::disconnected, attempt, generation,
                   _reasonForPeerClose(closeCode, closeReason), values);
    }
    if (!ownerEnded) _failPending(detail_websocket_auto::websocketError("WebSocket closed unexpectedly"));
    if (options_.onDone) _call("done", [this, closeCode] { options_.onDone(closeCode); });
    if (!ownerEnded) _scheduleReconnect(generation);
}

void WebsocketAuto::_readInbound(QWebSocket* socket, qint64 generation, const Message& message) {
    // A handler or a resumed waiter may dispose of this object here; the destructor then leaves the
    // socket, still inside its signal, to be deleted later.
    const QPointer<WebsocketAuto> self(this);
    ++reading_;
    _handleInbound(socket, generation, message);
    if (self) --reading_;
}

void WebsocketAuto::_handleInbound(QWebSocket* socket, qint64 generation, const Message& message) {
    if (!_isCurrent(socket, generation) || status_ != WSReconnectStatus::connected) return;
    lastInboundAt_ = Clock::I().monotonic();
    const auto* text = std::get_if<QString>(&message);
    if (!text) {
        _call("data", [this, &message] { onData_(message); });
        return;
    }
    if (detail_websocket_auto::isPong(*text)) {
        pongTimer_.cancel();
        return;
    }
    Json packet;
    try {
        packet = parseJson(text->toUtf8());
    } catch (const std::exception&) {
        packet = Json();
    }
    const auto header = packet.is_object() ? packet.find("header") : packet.end();
    if (!packet.is_object() || header == packet.end() || header->is_null()) {
        _deliverText(message, *text, packet);
        return;
    }
    QString type;
    if (header->is_object()) {
        const auto typeValue = header->find("type");
        if (typeValue != header->end() && typeValue->is_string()) type = QString::fromStdString(typeValue->get<std::string>());
        const QString key = detail_websocket_auto::keyText(*header, "src") + QLatin1Char('-') +
                            detail_websocket_auto::keyText(*header, "seq");
        if (const auto completer = pending_requests_.take(key)) {
            // A reply of these types ends here and is handed over whole; any other also goes to the data
            // handler first, and its waiter gets a copy. The waiter resumes at once, as the last thing
            // done here: it sees its reply before any frame read after it, and may close or dispose of
            // this socket.
            std::exception_ptr refused = rpcError(packet) ? std::make_exception_ptr(RpcReplyError(packet)) : nullptr;
            Json reply;
            if (_isReplyType(type)) {
                if (!refused) reply = std::move(packet);
            } else {
                if (!refused) reply = packet;
                _deliverText(message, *text, packet);
            }
            if (refused) completer->fail(std::move(refused));
            else completer->succeed(std::move(reply));
            return;
        }
    }
    if (_isReplyType(type)) return;
    _deliverText(message, *text, packet);
}

bool WebsocketAuto::_isReplyType(const QString& type) {
    return type == QLatin1String("REQ") || type == QLatin1String("RESP") || type == QLatin1String("ACK");
}

void WebsocketAuto::_deliverText(const Message& message, const QString& text, Json& packet) {
    if (options_.onText)
        _call("data", [this, &text, &packet] { options_.onText(text, std::move(packet)); });
    else
        _call("data", [this, &message] { onData_(message); });
}

// ---- reconnecting ----

void WebsocketAuto::_scheduleReconnect(qint64 generation) {
    if (reconnectTimer_.isActive() || status_ != WSReconnectStatus::disconnected || pending_ || socket_ ||
        generation != generation_)
        return;
    if (!retrySince_) retrySince_ = Clock::I().monotonic();
    const std::chrono::milliseconds base = _currentRetryInterval;
    _advanceRetryBackoff();
    const std::chrono::milliseconds jitter(QRandomGenerator::global()->bounded(kRetryJitterMs));
    reconnectTimer_ = Clock::I().after(base + jitter, this, [this, generation] {
        reconnectTimer_ = ClockTimer();
        if (status_ == WSReconnectStatus::disconnected && !pending_ && !socket_ && generation_ == generation) _startConnect();
    });
}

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

void WebsocketAuto::_resetRetryBackoff() {
    retrySince_.reset();
    _currentRetryInterval = kStartRetryInterval;
    _nextRetryInterval = _capRetryInterval(kStartNextRetryInterval);
}

std::chrono::milliseconds WebsocketAuto::_capRetryInterval(std::chrono::milliseconds interval) const {
    return std::min(interval, options_.maxRetryInterval);
}

// ---- keep-alive ----

void WebsocketAuto::_startPinging() {
    _stopPinging();
    if (pingInterval_.count() <= 0) return;
    QWebSocket* socket = socket_.data();
    const qint64 generation = socketGeneration_;
    pingTimer_ = Clock::I().every(pingInterval_, this, [this, socket, generation] {
        if (!_isCurrent(socket, generation) || status_ != WSReconnectStatus::connected) return;
        if (textPing_) _sendTextPing();
        else _sendProtocolPing();
    });
}

void WebsocketAuto::_stopPinging() {
    pingTimer_.cancel();
    pongTimer_.cancel();
    pongOutstanding_ = false;
}

void WebsocketAuto::_sendTextPing() {
    if (!socket_ || status_ != WSReconnectStatus::connected || !textPing_) return;
    QWebSocket* socket = socket_.data();
    const qint64 generation = socketGeneration_;
    if (socket->state() != QAbstractSocket::ConnectedState || socket->sendTextMessage(QStringLiteral("ping")) < 0) {
        _handleConnectionLost(socket, generation, detail_websocket_auto::websocketError("ping could not be sent"),
                              ConnectionTransitionReason::sendError);
        return;
    }
    pongTimer_.cancel();
    pongTimer_ = Clock::I().after(kPongTimeout, this, [this, socket, generation] {
        _handleConnectionLost(socket, generation, detail_websocket_auto::websocketError("pong timeout"),
                              ConnectionTransitionReason::pongTimeout);
    });
}

// Protocol keep-alive: a ping frame every period; one still unanswered at the next tick means the peer
// is gone.
void WebsocketAuto::_sendProtocolPing() {
    QWebSocket* socket = socket_.data();
    if (pongOutstanding_) {
        _handleConnectionLost(socket, socketGeneration_, detail_websocket_auto::websocketError("pong timeout"),
                              ConnectionTransitionReason::pongTimeout);
        return;
    }
    pongOutstanding_ = true;
    socket->ping();
}

// ---- requests ----

Task<Json> WebsocketAuto::send(Json payload, QString dst, bool journal, qint64 timeoutMs) {
    if (status_ != WSReconnectStatus::connected) throw AppError("WebSocket is not connected");
    const qint64 seq = sequence_++;
    const QString cid = createCommandCorrelationId();
    const Auth* auth = Registry::tryFind<Auth>();
    const std::optional<QString> userId = auth ? auth->currentUserId() : std::nullopt;
    if (!userId) throw AppError("WebSocket request needs a signed-in user");

    Json header = Json::object();
    header["type"] = "REQ";
    header["src"] = (*userId + QStringLiteral(":phone")).toStdString();
    header["dst"] = dst.toStdString();
    header["seq"] = seq;
    header["cid"] = cid.toStdString();
    // A request without a time-out has no expiry: "now" would read as already expired.
    if (timeoutMs > 0) header["exp"] = Clock::I().now().millis() + timeoutMs;
    Json envelope = Json::object();
    envelope["header"] = std::move(header);
    envelope["payload"] = std::move(payload);

    const QString key = dst + QLatin1Char('-') + QString::number(seq);
    // Woken inside the read of its reply (see _handleInbound); a time-out or a closing socket wakes it on
    // a later turn.
    auto completer = std::make_shared<Completion<Json>>(Completion<Json>::Wake::atOnce);
    pending_requests_.insert(key, completer);
    std::optional<std::chrono::microseconds> due;
    if (timeoutMs > 0) {
        due = Clock::I().monotonic() + std::chrono::milliseconds(timeoutMs);
        expiries_.emplace(*due, _Expiry{key, dst, completer});
        _armExpiry();
    }
    if (LogA::enabled(Level::debug)) {
        const Json& sent = envelope["payload"];
        const auto method = sent.is_object() ? sent.find("method") : sent.end();
        const QString methodText = method != sent.end() && method->is_string() ? QString::fromStdString(method->get<std::string>())
                                                                                 : QStringLiteral("null");
        LogA::d(QStringLiteral("[WS]Sending ") + methodText + QStringLiteral(" to ") + logUrl_);
    }
    if (journal) PacketLogger::startCommand(envelope);
    add(QString::fromUtf8(printJson(envelope)));

    QPointer<WebsocketAuto> self(this);
    std::exception_ptr failure;
    Json reply;
    try {
        reply = co_await Completion<Json>::take(completer);  // this request's only waiter
    } catch (...) {
        failure = std::current_exception();
    }
    if (self && due) {
        auto [first, last] = self->expiries_.equal_range(*due);
        const auto mine = std::find_if(first, last, [&completer](const auto& entry) { return entry.second.completer == completer; });
        if (mine != last) self->expiries_.erase(mine);
    }
    if (self && self->pending_requests_.value(key) == completer) self->pending_requests_.remove(key);
    if (!failure) {
        if (journal) PacketLogger::finishCommand(cid, QStringLiteral("ok"));
        co_return reply;
    }
    if (journal) {
        QString outcome = QStringLiteral("transport_error");
        std::optional<Json> errorCode;
        try {
            std::rethrow_exception(failure);
        } catch (const TimeoutError&) {
            outcome = QStringLiteral("timeout");
        } catch (const RpcReplyError& rejected) {
            if (const auto error = rpcError(rejected.reply)) {
                outcome = QStringLiteral("device_error");
                if (error->contains("code")) errorCode = (*error)["code"];
            }
        } catch (const ConnectionError& e) {
            if (e.kind() == ConnectionErrorKind::websocket) outcome = QStringLiteral("disconnected");
        } catch (...) {
        }
        PacketLogger::finishCommand(cid, outcome, errorCode);
    }
    std::rethrow_exception(failure);
}

void WebsocketAuto::add(const QString& text) {
    if (status_ != WSReconnectStatus::connected || !socket_) throw AppError("WebSocket is not connected");
    socket_->sendTextMessage(text);
}

void WebsocketAuto::_armExpiry() {
    if (expiries_.empty()) return;
    const std::chrono::microseconds earliest = expiries_.begin()->first;
    if (expiryTimer_.isActive() && expiryTimerDue_ <= earliest) return;
    expiryTimer_.cancel();
    const std::chrono::microseconds now = Clock::I().monotonic();
    const auto delay = std::max(std::chrono::ceil<std::chrono::milliseconds>(earliest - now), std::chrono::milliseconds(0));
    expiryTimerDue_ = now + delay;
    expiryTimer_ = Clock::I().after(delay, this, [this] { _expireRequests(); });
}

void WebsocketAuto::_expireRequests() {
    expiryTimer_ = ClockTimer();
    const auto end = expiries_.upper_bound(Clock::I().monotonic());
    std::vector<_Expiry> due;
    for (auto it = expiries_.begin(); it != end; ++it) due.push_back(std::move(it->second));
    expiries_.erase(expiries_.begin(), end);
    for (const _Expiry& expiry : due) {
        if (expiry.completer->done()) continue;
        if (pending_requests_.value(expiry.key) == expiry.completer) pending_requests_.remove(expiry.key);
        expiry.completer->failLater(std::make_exception_ptr(
            TimeoutError((QStringLiteral("WebSocket request to ") + expiry.dst + QStringLiteral(" timed out")).toStdString())));
    }
    _armExpiry();
}

void WebsocketAuto::_failPending(std::exception_ptr error) {
    expiryTimer_.cancel();
    expiries_.clear();
    const auto pending = std::exchange(pending_requests_, {});
    for (const auto& completer : pending) completer->failLater(error);
}

// ---- close and dispose ----

std::pair<qint64, qint64> WebsocketAuto::_finalIdentity(TransitionValues* values) const {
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

void WebsocketAuto::_finish(WSReconnectStatus finalStatus, ConnectionTransitionReason reason, const char* error,
                            bool codeDisposed, QWebSocket** heldSocket) {
    closed_ = true;
    _stopPinging();
    reconnectTimer_.cancel();
    TransitionValues values;
    const auto [attempt, generation] = _finalIdentity(&values);
    if (auto pending = std::exchange(pending_, nullptr)) {
        pending->cancelWatchdog();
        pending->closeClient(true);
    }
    QWebSocket* socket = _detachSocket();
    _setStatus(finalStatus, attempt, generation, reason, values);
    _failPending(detail_websocket_auto::websocketError(error));
    if (!socket) return;
    if (codeDisposed) _closeSocket(socket, 4001, QStringLiteral("disposed"));
    else *heldSocket = socket;
}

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
    if (!socket) co_return;
    if (socket->state() == QAbstractSocket::UnconnectedState) {
        socket->deleteLater();
        co_return;
    }
    try {
        co_await nextSignal(socket.data(), &QWebSocket::disconnected);
    } catch (const Cancelled&) {
    }
}

void WebsocketAuto::dispose() {
    if (status_ == WSReconnectStatus::disposed) return;
    _finish(WSReconnectStatus::disposed, ConnectionTransitionReason::disposed, "WebSocket disposed by client", true, nullptr);
}

void WebsocketAuto::_closeSocket(QWebSocket* socket, std::optional<int> code, const QString& reason) {
    if (!socket) return;
    QObject::connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
    if (code) socket->close(QWebSocketProtocol::CloseCode(*code), reason);
    else socket->close();
    if (socket->state() == QAbstractSocket::UnconnectedState) socket->deleteLater();
}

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
    if (status == status_) return;
    const WSReconnectStatus from = status_;
    status_ = status;
    _recordEvent(from, status, attempt, generation, reason, values);
    if (onStatus_) _call("status", [this, status] { onStatus_(status); });
}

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

void WebsocketAuto::_notifyError(std::exception_ptr error) {
    LogA::w(QStringLiteral("[WS] connection error for ") + logUrl_ + QStringLiteral(" (") + connectionErrorKind(error) +
            QLatin1Char(')'));
    if (onError_) _call("error", [this, &error] { onError_(error); });
}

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
    return detail_websocket_auto::ageMs(*socketSince_);
}

std::optional<qint64> WebsocketAuto::_lastInboundAgeMs() const {
    if (!lastInboundAt_) return std::nullopt;
    return detail_websocket_auto::ageMs(*lastInboundAt_);
}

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
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), 3);
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString WebsocketAuto::_logUrl(const QUrl& url) {
    if (!url.hasQuery() || url.query().isEmpty()) return url.toString();
    QUrl logged = url;
    logged.setQuery(QStringLiteral("redacted=1"));
    return logged.toString();
}
