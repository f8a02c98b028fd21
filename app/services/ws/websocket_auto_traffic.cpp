// The connected socket of the self-reconnecting websocket: what arrives on it, the keep-alive, and the
// requests that wait for their replies.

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

namespace detail_websocket_auto_traffic {

// The text form of a header value, as request keys are built.
QString keyText(const Json& header, const char* name) {
    const auto it = header.find(name);
    // A missing value and an explicit null give the same text. A number becomes its JSON form, so
    // a seq of 7 matches the "7" that send() puts into its key.
    if (it == header.end() || it->is_null()) return QStringLiteral("null");
    if (it->is_string()) return QString::fromStdString(it->get<std::string>());
    return QString::fromUtf8(printJson(*it));
}

// Accepts the bare word and its quoted JSON form, with white space around either; the comparison
// is case-sensitive.
bool isPong(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed == QLatin1String("pong") || trimmed == QLatin1String("\"pong\"");
}

}  // namespace detail_websocket_auto_traffic

// ---- the connected socket ----

void WebsocketAuto::_listen(QWebSocket* socket, qint64 generation) {
    using namespace websocket_auto_support;
    // The handlers carry the socket and generation they were made for, so a late signal can be
    // told from one of the current connection. They use this object as receiver, which lets
    // _detachSocket remove them together.
    connect(socket, &QWebSocket::textMessageReceived, this,
            [this, socket, generation](const QString& text) { _readInbound(socket, generation, Message(text)); });
    connect(socket, &QWebSocket::binaryMessageReceived, this,
            [this, socket, generation](const QByteArray& bytes) { _readInbound(socket, generation, Message(bytes)); });
    connect(socket, &QWebSocket::disconnected, this, [this, socket, generation] { _handleSocketDone(socket, generation); });
    // The name error is both a getter and a signal in QWebSocket, so the overload has to be
    // picked.
    connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            [this, socket, generation](QAbstractSocket::SocketError error) {
                const std::exception_ptr failure = platformError(error, socket->errorString(), url_);
                _handleConnectionLost(socket, generation, failure, _reasonForError(failure, false));
            });
    connect(socket, &QWebSocket::pong, this, [this, socket, generation] {
        if (_isCurrent(socket, generation)) pongOutstanding_ = false;
    });
}

// The pointer alone is not enough, since a new socket may get the address of a deleted one; the
// generation tells them apart. Null is never current.
bool WebsocketAuto::_isCurrent(QWebSocket* socket, qint64 generation) const {
    return socket && socket_ == socket && socketGeneration_ == generation;
}

// Forgets the current socket and hands it to the caller, who must close or delete it; the result
// is null if there was none. Attempt, ages and generation are wiped, so callers read what they
// need beforehand.
QWebSocket* WebsocketAuto::_detachSocket() {
    QWebSocket* socket = socket_.data();
    socket_ = nullptr;
    socketGeneration_ = 0;
    socketAttempt_ = 0;
    socketSince_.reset();
    lastInboundAt_.reset();
    // Just connections received by this object are cut. Those from the socket to its own
    // deleteLater stay in force.
    if (socket) QObject::disconnect(socket, nullptr, this, nullptr);
    return socket;
}

void WebsocketAuto::_handleConnectionLost(QWebSocket* socket, qint64 generation, std::exception_ptr error,
                                          ConnectionTransitionReason reason) {
    // The first report about a socket wins: once it is detached, a further error or a pong
    // time-out for it fails this test.
    if (!_isCurrent(socket, generation) || status_ == WSReconnectStatus::closed || status_ == WSReconnectStatus::disposed)
        return;
    // These values must be copied before _detachSocket resets them.
    const qint64 attempt = socketAttempt_;
    const TransitionValues values{.error = error, .lastInboundAgeMs = _lastInboundAgeMs(), .socketAgeMs = _socketAgeMs()};
    _detachSocket();
    _stopPinging();
    // The owner hears of the new status before the requests fail and the error is reported.
    // Scheduling comes last because it needs the disconnected status and an empty socket_; if a
    // callback has already moved the state on, its guards refuse the retry.
    _setStatus(WSReconnectStatus::disconnected, attempt, generation, reason, values);
    _failPending(error);
    _closeSocket(socket, 4000, connectionTransitionReasonWireText(reason));
    _notifyError(error);
    _scheduleReconnect(generation);
}

// Handles a closing that came through the disconnected signal. It does nothing if
// _handleConnectionLost or _finish has already detached the socket.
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
    // The socket is still emitting its signal here, so it must not be deleted directly.
    socket->deleteLater();
    // Read before the callbacks, which may call close() and change closed_. In that case the steps
    // below stay harmless: the requests are already gone, and _scheduleReconnect refuses because
    // the status is no longer disconnected.
    const bool ownerEnded = closed_;
    if (status_ != WSReconnectStatus::disposed) {
        const bool closed = closed_ || status_ == WSReconnectStatus::closed;
        _setStatus(closed ? WSReconnectStatus::closed : WSReconnectStatus::disconnected, attempt, generation,
                   _reasonForPeerClose(closeCode, closeReason), values);
    }
    if (!ownerEnded) _failPending(websocket_auto_support::websocketError("WebSocket closed unexpectedly"));
    if (options_.onDone) _call("done", [this, closeCode] { options_.onDone(closeCode); });
    if (!ownerEnded) _scheduleReconnect(generation);
}

void WebsocketAuto::_readInbound(QWebSocket* socket, qint64 generation, const Message& message) {
    // A handler or a resumed waiter may dispose of this object here; the destructor then leaves the
    // socket, still inside its signal, to be deleted later.
    const QPointer<WebsocketAuto> self(this);
    // A counter instead of a flag keeps the mark correct if one read is nested inside another.
    ++reading_;
    _handleInbound(socket, generation, message);
    // The counter is a member, so it may be touched only while this object still exists.
    if (self) --reading_;
}

void WebsocketAuto::_handleInbound(QWebSocket* socket, qint64 generation, const Message& message) {
    if (!_isCurrent(socket, generation) || status_ != WSReconnectStatus::connected) return;
    // Counts for binary frames and pongs too, before the content is looked at.
    lastInboundAt_ = Clock::I().monotonic();
    const auto* text = std::get_if<QString>(&message);
    if (!text) {
        _call("data", [this, &message] { onData_(message); });
        return;
    }
    // The answer to a text ping ends the wait started in _sendTextPing and is not passed to the
    // owner.
    if (detail_websocket_auto_traffic::isPong(*text)) {
        pongTimer_.cancel();
        return;
    }
    Json packet;
    try {
        packet = parseJson(text->toUtf8());
    } catch (const std::exception&) {
        // Text that is not JSON is not dropped: it goes on as a null packet and reaches the owner
        // by the branch below.
        packet = Json();
    }
    const auto header = packet.is_object() ? packet.find("header") : packet.end();
    if (!packet.is_object() || header == packet.end() || header->is_null()) {
        _deliverText(message, *text, packet);
        return;
    }
    QString type;
    // A header that is not an object leaves the type empty, so the frame is delivered like any
    // ordinary one.
    if (header->is_object()) {
        const auto typeValue = header->find("type");
        if (typeValue != header->end() && typeValue->is_string()) type = QString::fromStdString(typeValue->get<std::string>());
        // Mirrors the key built in send(): the reply's source is the request's destination. A
        // reply from "dev1" with seq 7 looks up "dev1-7".
        const QString key = detail_websocket_auto_traffic::keyText(*header, "src") + QLatin1Char('-') +
                            detail_websocket_auto_traffic::keyText(*header, "seq");
        // take() also removes the entry, so a second reply with the same key finds no waiter.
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
    // Frames of these types without a waiter, such as a reply arriving after its time-out, are
    // dropped here.
    if (_isReplyType(type)) return;
    _deliverText(message, *text, packet);
}

bool WebsocketAuto::_isReplyType(const QString& type) {
    return type == QLatin1String("REQ") || type == QLatin1String("RESP") || type == QLatin1String("ACK");
}

// With an onText handler the parsed packet is moved into it, so the caller must not use the packet
// afterwards. Without one the raw message goes to the general data handler.
void WebsocketAuto::_deliverText(const Message& message, const QString& text, Json& packet) {
    if (options_.onText)
        _call("data", [this, &text, &packet] { options_.onText(text, std::move(packet)); });
    else
        _call("data", [this, &message] { onData_(message); });
}

// ---- keep-alive ----

void WebsocketAuto::_startPinging() {
    // Stopping first allows a restart without leaving a second timer; an interval of zero or less
    // then leaves the keep-alive off.
    _stopPinging();
    if (pingInterval_.count() <= 0) return;
    QWebSocket* socket = socket_.data();
    const qint64 generation = socketGeneration_;
    pingTimer_ = Clock::I().every(pingInterval_, this, [this, socket, generation] {
        // A tick may belong to a socket that has since been replaced. The captured pointer is
        // compared here, not followed.
        if (!_isCurrent(socket, generation) || status_ != WSReconnectStatus::connected) return;
        if (textPing_) _sendTextPing();
        else _sendProtocolPing();
    });
}

void WebsocketAuto::_stopPinging() {
    pingTimer_.cancel();
    pongTimer_.cancel();
    // A leftover mark would make the first tick on the next socket report a pong time-out.
    pongOutstanding_ = false;
}

void WebsocketAuto::_sendTextPing() {
    // Checked here as well because nudgeConnection also calls this, outside the ping timer.
    if (!socket_ || status_ != WSReconnectStatus::connected || !textPing_) return;
    QWebSocket* socket = socket_.data();
    const qint64 generation = socketGeneration_;
    // A ping that cannot be sent is treated as a lost connection right away, without waiting for
    // the pong time-out.
    if (socket->state() != QAbstractSocket::ConnectedState || socket->sendTextMessage(QStringLiteral("ping")) < 0) {
        _handleConnectionLost(socket, generation, websocket_auto_support::websocketError("ping could not be sent"),
                              ConnectionTransitionReason::sendError);
        return;
    }
    // One timer serves the latest ping: two pings in quick succession leave a single deadline,
    // counted from the second.
    pongTimer_.cancel();
    pongTimer_ = Clock::I().after(kPongTimeout, this, [this, socket, generation] {
        _handleConnectionLost(socket, generation, websocket_auto_support::websocketError("pong timeout"),
                              ConnectionTransitionReason::pongTimeout);
    });
}

// Protocol keep-alive: a ping frame every period; one still unanswered at the next tick means the peer
// is gone.
void WebsocketAuto::_sendProtocolPing() {
    // The caller must have checked that the socket is current, as the timer tick does, since the
    // pointer is used without a null test.
    QWebSocket* socket = socket_.data();
    // With a period of 30 s, a ping sent at 30 s and still unanswered at 60 s ends the connection
    // at 60 s.
    if (pongOutstanding_) {
        _handleConnectionLost(socket, socketGeneration_, websocket_auto_support::websocketError("pong timeout"),
                              ConnectionTransitionReason::pongTimeout);
        return;
    }
    pongOutstanding_ = true;
    socket->ping();
}

// ---- requests ----

Task<Json> WebsocketAuto::send(Json payload, QString dst, bool journal, qint64 timeoutMs) {
    // Sends one request and waits for its reply. Registering the completer under destination and
    // sequence number lets _handleInbound find it; _expireRequests and _failPending can end the
    // wait instead. The caller gets the whole reply packet or an exception.
    if (status_ != WSReconnectStatus::connected) throw AppError("WebSocket is not connected");
    // The number grows with every request that gets this far, which keeps the keys in
    // pending_requests_ distinct.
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
    // The request is registered before the frame goes out, so its reply will find a waiter.
    pending_requests_.insert(key, completer);
    std::optional<std::chrono::microseconds> due;
    if (timeoutMs > 0) {
        // The wait is measured on the monotonic clock, while the expiry in the header is
        // wall-clock time for the receiver.
        due = Clock::I().monotonic() + std::chrono::milliseconds(timeoutMs);
        expiries_.emplace(*due, _Expiry{key, dst, completer});
        _armExpiry();
    }
    // The text is built just when debug logging is on, and it names the method without its
    // parameters.
    if (LogA::enabled(Level::debug)) {
        const Json& sent = envelope["payload"];
        const auto method = sent.is_object() ? sent.find("method") : sent.end();
        const QString methodText = method != sent.end() && method->is_string() ? QString::fromStdString(method->get<std::string>())
                                                                                 : QStringLiteral("null");
        LogA::d(QStringLiteral("[WS]Sending ") + methodText + QStringLiteral(" to ") + logUrl_);
    }
    if (journal) PacketLogger::startCommand(envelope);
    add(QString::fromUtf8(printJson(envelope)));

    // This object may be destroyed during the wait. Key, completer and the other locals live on in
    // the coroutine, but members may be reached only through this pointer.
    QPointer<WebsocketAuto> self(this);
    std::exception_ptr failure;
    Json reply;
    try {
        reply = co_await Completion<Json>::take(completer);  // this request's only waiter
    } catch (...) {
        // The exception is held back so that the clean-up below runs for success and failure
        // alike.
        failure = std::current_exception();
    }
    if (self && due) {
        auto [first, last] = self->expiries_.equal_range(*due);
        // Several requests can be due at the same moment, so the completer identifies this one's
        // entry.
        const auto mine = std::find_if(first, last, [&completer](const auto& entry) { return entry.second.completer == completer; });
        if (mine != last) self->expiries_.erase(mine);
    }
    // After a normal reply the entry is already gone; the comparison ensures that no other
    // request's entry is removed.
    if (self && self->pending_requests_.value(key) == completer) self->pending_requests_.remove(key);
    if (!failure) {
        if (journal) PacketLogger::finishCommand(cid, QStringLiteral("ok"));
        co_return reply;
    }
    if (journal) {
        // The outcome follows the exception type. A ConnectionError of the websocket kind, as from
        // a pong time-out or close(), is noted as disconnected; other kinds keep transport_error.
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

// Sends now or throws; nothing is queued for a later connection.
void WebsocketAuto::add(const QString& text) {
    if (status_ != WSReconnectStatus::connected || !socket_) throw AppError("WebSocket is not connected");
    socket_->sendTextMessage(text);
}

// One timer serves all requests: expiries_ is sorted by due time, so its first entry decides when
// to wake.
void WebsocketAuto::_armExpiry() {
    if (expiries_.empty()) return;
    const std::chrono::microseconds earliest = expiries_.begin()->first;
    // A timer that fires no later than needed can stay, since _expireRequests arms it again. If it
    // is set for 5 s, a request due at 8 s changes nothing, while one due at 3 s replaces it.
    if (expiryTimer_.isActive() && expiryTimerDue_ <= earliest) return;
    expiryTimer_.cancel();
    const std::chrono::microseconds now = Clock::I().monotonic();
    // Rounding up avoids waking before the deadline: 1200 microseconds left give 2 ms. An overdue
    // entry gives a negative difference, raised to zero.
    const auto delay = std::max(std::chrono::ceil<std::chrono::milliseconds>(earliest - now), std::chrono::milliseconds(0));
    expiryTimerDue_ = now + delay;
    expiryTimer_ = Clock::I().after(delay, this, [this] { _expireRequests(); });
}

void WebsocketAuto::_expireRequests() {
    // Emptied first, so the _armExpiry call at the end does not mistake the fired timer for an
    // active one.
    expiryTimer_ = ClockTimer();
    // upper_bound includes entries due exactly now. They are moved out and erased before any
    // request fails, so the loop does not depend on the map.
    const auto end = expiries_.upper_bound(Clock::I().monotonic());
    std::vector<_Expiry> due;
    for (auto it = expiries_.begin(); it != end; ++it) due.push_back(std::move(it->second));
    expiries_.erase(expiries_.begin(), end);
    for (const _Expiry& expiry : due) {
        // The reply may already have arrived while its entry was still in the map.
        if (expiry.completer->done()) continue;
        if (pending_requests_.value(expiry.key) == expiry.completer) pending_requests_.remove(expiry.key);
        // failLater resumes the waiter on a later turn, so its code cannot run in the middle of
        // this loop.
        expiry.completer->failLater(std::make_exception_ptr(
            TimeoutError((QStringLiteral("WebSocket request to ") + expiry.dst + QStringLiteral(" timed out")).toStdString())));
    }
    _armExpiry();
}

// Ends every waiting request with the same error, when the connection goes or the client is
// closed.
void WebsocketAuto::_failPending(std::exception_ptr error) {
    expiryTimer_.cancel();
    expiries_.clear();
    // The map is emptied before the completers fail, so requests made afterwards start in a fresh
    // one and are not hit by this error.
    const auto pending = std::exchange(pending_requests_, {});
    for (const auto& completer : pending) completer->failLater(error);
}
