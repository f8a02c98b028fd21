#pragma once

#include "platform/errors.h"
#include "platform/json.h"
#include "platform/task.h"
#include "platform/with_timeout.h"
#include "services/account_generation.h"

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class QNetworkAccessManager;
struct UserModel;

// Cancels the requests it was handed to; they fail with HttpError of kind `cancel`.
class CancelToken : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void cancel() {
        if (cancelled_) return;
        cancelled_ = true;
        emit cancelledNow();
    }
    bool isCancelled() const { return cancelled_; }

signals:
    void cancelledNow();

private:
    bool cancelled_ = false;
};

// A time-out's end of a request: the request's own abort.
inline GiveUp cancelling(std::shared_ptr<CancelToken> token) {
    return GiveUp::ending([token = std::move(token)] { token->cancel(); });
}

// One request of the shared client, as the caller built it and the interceptors see it.
struct HttpRequest {
    QByteArray method = QByteArrayLiteral("GET");
    QString target;                          // the whole address, as the caller passed it
    QHash<QByteArray, QByteArray> headers;   // names in lower case
    std::optional<Json> body;                // sent as JSON
    Json extras = Json::object();            // "redactBody", "req_id", "requestStartTime"
    // The login session a session-bound call belongs to (the user object itself).
    std::shared_ptr<const UserModel> requiredAuthSession;
    // The user that was current when the request left; set by the interceptor, never keeps it alive.
    std::weak_ptr<const UserModel> session;
    std::optional<std::chrono::milliseconds> sendTimeout;
    std::optional<std::chrono::milliseconds> receiveTimeout;
    bool rawBytes = false;                   // the reply is kept as bytes, not decoded
    std::optional<qint64> maxBytes;          // a longer reply body is given up (ReplyTooLarge)
    // The whole request, from its start to the last byte of the reply; none: the client's deadline.
    std::optional<std::chrono::milliseconds> deadline;
    std::shared_ptr<CancelToken> cancelToken;
    // The account a cloud call was made for (set by the interceptor): an answer, or a failure, that
    // arrives once the account or the mode has changed ends the call as AccountGeneration::Changed,
    // so nothing of it is stored or shown for the next account.
    std::optional<AccountGeneration::Mark> account;

    QUrl url() const { return QUrl(target); }
};

struct HttpResponse {
    int status = 0;
    Json data;         // the decoded JSON reply; a text for a body that is not JSON; null without a body
    QByteArray bytes;  // the body as it came
    QHash<QByteArray, QByteArray> headers;  // names in lower case
    std::shared_ptr<HttpRequest> request;

    std::optional<QByteArray> header(const QByteArray& name) const;
};

enum class HttpErrorKind { cancel, connectionTimeout, receiveTimeout, badResponse, connectionError, unknown };

// A failed call of the shared client: its request, the response when one arrived (a status outside
// 200-299), and the kind and type name of what went wrong underneath.
class HttpError : public AppError {
public:
    HttpError(HttpErrorKind kind, const std::string& message, std::shared_ptr<HttpRequest> request,
              std::optional<HttpResponse> response = std::nullopt, QString underlyingType = {})
        : AppError(message), kind(kind), request(std::move(request)), response(std::move(response)),
          underlyingType(std::move(underlyingType)) {}

    // The reply's own message ("errorFa", "message" or "error"), " <status>" for a bare failure
    // status, "Connection error" when no reply came; empty for a reply that names no message.
    QString userMessage() const override;

    HttpErrorKind kind;
    std::shared_ptr<HttpRequest> request;
    std::optional<HttpResponse> response;
    QString underlyingType;  // "SocketException", "TimeoutException", ... (for logs)
};

// A reply body longer than its request's maxBytes: announced by its length or found while it arrived.
class ReplyTooLarge : public AppError {
public:
    explicit ReplyTooLarge(qint64 limit) : AppError("The reply is larger than " + std::to_string(limit) + " bytes"), limit(limit) {}
    qint64 limit;
};

// Sees every request, response and error of the client, in that order of stages.
class HttpInterceptor {
public:
    virtual ~HttpInterceptor() = default;
    // May refuse the request by throwing (an HttpError of kind cancel).
    virtual Task<> onRequest(HttpRequest& request) = 0;
    virtual void onResponse(HttpResponse& response) = 0;
    virtual void onError(HttpError& error) = 0;
};

// The one HTTP client of the cloud calls: JSON bodies out, JSON replies in, a status outside 200-299
// fails the call. Connect and receive time-outs run on Clock.
class CloudHttpClient {
public:
    // Without a manager the client makes its own CloudNetworkManager.
    explicit CloudHttpClient(QNetworkAccessManager* manager = nullptr);
    ~CloudHttpClient();

    std::chrono::milliseconds connectTimeout{10000};
    std::chrono::milliseconds receiveTimeout{15000};
    // Limits of every request that does not set its own: an overall deadline, which a peer answering
    // a byte at a time cannot stretch (the receive time-out counts from the last byte), and the
    // largest reply body. None: no such limit.
    std::optional<std::chrono::milliseconds> deadline;
    std::optional<qint64> maxReplyBytes;
    QString baseUrl;  // empty: every request names its whole address

    void addInterceptor(std::unique_ptr<HttpInterceptor> interceptor) { interceptors_.push_back(std::move(interceptor)); }

    Task<HttpResponse> fetch(HttpRequest request);

    // Calls begun and not ended yet: whoever takes the services down first lets these end.
    int requestsInFlight() const { return life_->inFlight; }

    static CloudHttpClient& I();

private:
    Task<HttpResponse> transfer(std::shared_ptr<HttpRequest> request);

    std::unique_ptr<QNetworkAccessManager> ownManager_;
    QNetworkAccessManager* manager_;
    std::vector<std::unique_ptr<HttpInterceptor>> interceptors_;
    // Shared with every call in flight: a call whose reply comes after the client is gone (the
    // services were taken down while it waited) counts itself out and ends without the client.
    struct Life {
        int inFlight = 0;
        bool alive = true;
    };
    std::shared_ptr<Life> life_ = std::make_shared<Life>();
};
