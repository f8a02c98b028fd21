#pragma once

#include "models/ws_reconnect_status.h"
#include "platform/clock.h"
#include "platform/completion.h"
#include "platform/errors.h"
#include "platform/json.h"
#include "platform/task.h"
#include "services/ws/connection_transition_journal.h"

#include <nlohmann/json.hpp>  // RpcReplyError holds a Json by value

#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <chrono>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <variant>

class QWebSocket;

// A request whose reply carried an error (at the top level or inside "payload"): the whole reply,
// so that callers read the error with WebsocketAuto::rpcError.
class RpcReplyError : public AppError {
public:
    explicit RpcReplyError(Json reply) : AppError("the module refused the request"), reply(std::move(reply)) {}
    Json reply;
};

// The one websocket client of the app: the cloud socket and every local module socket. It starts
// connecting when it is made and keeps itself connected: a watchdog on each attempt, a growing,
// jittered delay before each reconnect, a keep-alive (protocol ping frames or a text "ping"/"pong"),
// request envelopes matched to their replies, and every status change reported to the owner and to
// ConnectionTransitionJournal::shared(). Every delay runs on Clock::I().
//
// The callbacks run on the event loop, one at a time; one that throws is logged and changes nothing.
// The owner may close or dispose of the client from a callback, but deletes it only with deleteLater().
// Destroying it ends everything it runs (socket, attempt, timers, waiting requests) without callbacks.
class WebsocketAuto : public QObject {
    Q_OBJECT
public:
    using Headers = QMap<QString, QString>;
    // An inbound message: a text or bytes.
    using Message = std::variant<QString, QByteArray>;
    using DataCallback = std::function<void(const Message& message)>;
    // A text message with the JSON value the client has read from it (null when the text is none).
    using TextCallback = std::function<void(const QString& text, Json packet)>;
    using ErrorCallback = std::function<void(std::exception_ptr error)>;
    using StatusCallback = std::function<void(WSReconnectStatus status)>;
    // The close code of an ended stream (none when the peer sent none).
    using DoneCallback = std::function<void(std::optional<int> closeCode)>;

    // Opens one platform socket: calls exactly one of onOpen (handing over a connected socket) and
    // onFail. `client` is the attempt's HTTP client: a socket made as its child dies with it when the
    // attempt is given up.
    using OpenCallback = std::function<void(QWebSocket* socket)>;
    using FailCallback = std::function<void(std::exception_ptr error)>;
    using Connector = std::function<void(const QUrl& url, const std::optional<Headers>& headers, QObject* client,
                                         OpenCallback onOpen, FailCallback onFail)>;

    // The named arguments.
    struct Options {
        std::optional<QString> diagnosticMid;                      // recorded in the journal
        std::chrono::milliseconds maxRetryInterval{std::chrono::seconds(30)};  // cap of the reconnect delay
        DoneCallback onDone;                                       // the socket's stream ended
        // How long after the first failure of a series the reconnect delay stays at its start value.
        std::chrono::milliseconds retryBackoffAfter{0};
        // How a socket is opened; the platform websocket unless a test puts another.
        Connector connectWebSocket;
        // When set, text messages come here in place of the data callback, read once by the client.
        TextCallback onText;
    };

    WebsocketAuto(QUrl url, std::chrono::milliseconds connectTimeout, ConnectionRoute route,
                  std::optional<Headers> headers, DataCallback onData, ErrorCallback onError, StatusCallback onStatus,
                  std::chrono::milliseconds pingInterval, bool textPing, Options options);
    // The same with the named arguments at their defaults.
    WebsocketAuto(QUrl url, std::chrono::milliseconds connectTimeout, ConnectionRoute route,
                  std::optional<Headers> headers, DataCallback onData, ErrorCallback onError, StatusCallback onStatus,
                  std::chrono::milliseconds pingInterval, bool textPing);
    ~WebsocketAuto() override;

    WSReconnectStatus status() const { return status_; }

    // One request/reply exchange: the payload goes out in a request envelope addressed to `dst`; the
    // result is the whole reply object. Fails with "WebSocket is not connected" unless connected, with
    // RpcReplyError when the reply carries an error, with TimeoutError after `timeoutMs` (0 or less:
    // no time-out) and with the connection's error when it is lost first. `journal` also records the
    // command in PacketLogger's command log.
    Task<Json> send(Json payload, QString dst, bool journal, qint64 timeoutMs);
    // Sends one text frame; throws "WebSocket is not connected" unless connected.
    void add(const QString& text);
    // The owner's close; final status `closed`. Ends when the socket has closed.
    Task<> close();
    // Final status `disposed`; the socket is closed with 4001 "disposed", not waited for.
    void dispose();
    // Reconnects now when disconnected, or probes with a text ping when connected with text keep-alive.
    void nudgeConnection(bool resetBackoff = false);

    // The error object of a reply: its "error" when that is an object, else the "error" object of its
    // "payload"; none otherwise.
    static std::optional<Json> rpcError(const Json& reply);
    // 12 secure random bytes in base64url without "=": 16 characters of [A-Za-z0-9_-].
    static QString createCommandCorrelationId();
    // The URL as logs may show it: a query is replaced by "redacted=1" (the token travels there).
    static QString _logUrl(const QUrl& url);
    // The platform connector: a QWebSocket with the proxy of the socket proxy rule. A socket to a
    // module on the LAN (ws:// to an IPv4 address) takes no message or frame above
    // kMaxLocalMessageBytes: Qt closes it (code 1009) before it holds the payload, and one line is
    // logged.
    static constexpr qint64 kMaxLocalMessageBytes = 4 * 1024 * 1024;
    static void connectPlatformWebSocket(const QUrl& url, const std::optional<Headers>& headers, QObject* client,
                                         OpenCallback onOpen, FailCallback onFail);

    static constexpr std::chrono::milliseconds kStartRetryInterval{5000};
    static constexpr std::chrono::milliseconds kStartNextRetryInterval{8000};
    static constexpr std::chrono::milliseconds kPongTimeout{4000};
    static constexpr int kRetryJitterMs = 300;

private:
    struct _ConnectAttempt {
        qint64 generation = 0;
        qint64 attempt = 0;
        std::chrono::microseconds startedAt{0};
        ClockTimer watchdog;
        QPointer<QObject> client;
        void closeClient(bool force);
        void cancelWatchdog() { watchdog.cancel(); }
        qint64 ageMs() const;
    };
    // The optional values of one recorded transition.
    struct TransitionValues {
        std::optional<qint64> attemptAgeMs;
        std::optional<qint64> closeCode;
        std::exception_ptr error;
        std::optional<qint64> lastInboundAgeMs;
        std::optional<qint64> socketAgeMs;
    };

    void _startConnect();
    void _openAttempt(std::shared_ptr<_ConnectAttempt> attempt);
    bool _claimPending(const std::shared_ptr<_ConnectAttempt>& attempt);
    void _handleConnectSuccess(std::shared_ptr<_ConnectAttempt> attempt, QWebSocket* socket);
    void _handleConnectError(std::shared_ptr<_ConnectAttempt> attempt, std::exception_ptr error);
    void _handleConnectTimeout(std::shared_ptr<_ConnectAttempt> attempt);
    void _listen(QWebSocket* socket, qint64 generation);
    void _handleConnectionLost(QWebSocket* socket, qint64 generation, std::exception_ptr error,
                               ConnectionTransitionReason reason);
    void _handleSocketDone(QWebSocket* socket, qint64 generation);
    void _readInbound(QWebSocket* socket, qint64 generation, const Message& message);
    void _handleInbound(QWebSocket* socket, qint64 generation, const Message& message);
    static bool _isReplyType(const QString& type);
    void _deliverText(const Message& message, const QString& text, Json& packet);
    bool _isCurrent(QWebSocket* socket, qint64 generation) const;
    QWebSocket* _detachSocket();
    void _scheduleReconnect(qint64 generation);
    void _advanceRetryBackoff();
    void _resetRetryBackoff();
    std::chrono::milliseconds _capRetryInterval(std::chrono::milliseconds interval) const;
    void _startPinging();
    void _stopPinging();
    void _sendTextPing();
    void _sendProtocolPing();
    void _failPending(std::exception_ptr error);
    void _armExpiry();
    void _expireRequests();
    void _notifyError(std::exception_ptr error);
    void _setStatus(WSReconnectStatus status, qint64 attempt, qint64 generation, ConnectionTransitionReason reason,
                    TransitionValues values = {});
    void _recordEvent(WSReconnectStatus from, WSReconnectStatus to, qint64 attempt, qint64 generation,
                      ConnectionTransitionReason reason, const TransitionValues& values);
    // Notes the attempt and ages of what is being let go, for close and dispose.
    std::pair<qint64, qint64> _finalIdentity(TransitionValues* values) const;
    void _finish(WSReconnectStatus finalStatus, ConnectionTransitionReason reason, const char* error, bool codeDisposed,
                 QWebSocket** heldSocket);
    static void _closeSocket(QWebSocket* socket, std::optional<int> code, const QString& reason);
    std::optional<qint64> _socketAgeMs() const;
    std::optional<qint64> _lastInboundAgeMs() const;
    void _call(const char* what, const std::function<void()>& callback);
    Task<> _awaitClosed(QPointer<QWebSocket> socket);

    static ConnectionTransitionReason _reasonForError(std::exception_ptr error, bool connecting);
    static ConnectionTransitionReason _reasonForPeerClose(std::optional<int> closeCode, const QString& closeReason);

    // The configuration, unchanged for the life of the client.
    const QUrl url_;
    const QString logUrl_;
    const std::chrono::milliseconds connectTimeout_;
    const ConnectionRoute route_;
    const std::optional<Headers> headers_;
    const DataCallback onData_;
    const ErrorCallback onError_;
    const StatusCallback onStatus_;
    const std::chrono::milliseconds pingInterval_;
    const bool textPing_;
    const Options options_;

    WSReconnectStatus status_ = WSReconnectStatus::disconnected;
    QPointer<QWebSocket> socket_;
    qint64 socketGeneration_ = 0;
    qint64 socketAttempt_ = 0;
    std::optional<std::chrono::microseconds> socketSince_;
    std::optional<std::chrono::microseconds> lastInboundAt_;
    int reading_ = 0;  // inside the socket's message signal (see _readInbound)
    std::shared_ptr<_ConnectAttempt> pending_;
    ClockTimer pingTimer_;
    ClockTimer pongTimer_;
    ClockTimer reconnectTimer_;
    bool pongOutstanding_ = false;  // protocol keep-alive: a ping frame not yet answered
    std::chrono::milliseconds _currentRetryInterval = kStartRetryInterval;
    std::chrono::milliseconds _nextRetryInterval;
    std::optional<std::chrono::microseconds> retrySince_;
    qint64 generation_ = 0;
    qint64 attempts_ = 0;
    qint64 sequence_ = 0;
    bool closed_ = false;
    QHash<QString, std::shared_ptr<Completion<Json>>> pending_requests_;
    // The time-outs of the waiting requests, by monotonic due time. One timer serves them all, set for
    // the earliest; it may stay set after that request was answered and then only finds nothing due.
    struct _Expiry {
        QString key;
        QString dst;
        std::shared_ptr<Completion<Json>> completer;
    };
    std::multimap<std::chrono::microseconds, _Expiry> expiries_;
    ClockTimer expiryTimer_;
    std::chrono::microseconds expiryTimerDue_{0};
    ConnectionTransitionJournal& journal_;
};
