#include "services/cloud_http_client.h"

#include "platform/aside.h"
#include "platform/awaitables.h"
#include "platform/clock.h"
#include "platform/network_managers.h"
#include "platform/registry.h"
#include "platform/scoped_count.h"
#include "utils/log_a.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <QPointer>
#include <QThreadPool>

#include <functional>

#include <nlohmann/json.hpp>

namespace detail_cloud_http_client {

// The reply goes with the frame that waits for it, unless it is gone already: a manager deletes its
// replies when it ends, and the frame then unwinds with Cancelled after the reply was freed.
struct HeldReply {
    QPointer<QNetworkReply> reply;
    explicit HeldReply(QNetworkReply* r) : reply(r) {}
    HeldReply(const HeldReply&) = delete;
    HeldReply& operator=(const HeldReply&) = delete;
    ~HeldReply() {
        if (reply) reply->deleteLater();
    }
};

Json decodeBody(const QByteArray& bytes) {
    if (bytes.isEmpty()) return Json();
    try {
        return parseJson(bytes);
    } catch (const FormatError&) {
        return Json(QString::fromUtf8(bytes));
    }
}

// A reply this large (a long support conversation runs to megabytes) is parsed away from the event
// loop: parsing it here would hold the window still for tens of milliseconds.
constexpr qsizetype kParseAsideBytes = 256 * 1024;

Task<Json> decodeBodyAside(QByteArray bytes) {
    if (bytes.size() < kParseAsideBytes) co_return decodeBody(bytes);
    std::function<Json()> work = [bytes = std::move(bytes)] { return decodeBody(bytes); };
    co_return co_await runAside(QThreadPool::globalInstance(), std::move(work));
}

}  // namespace detail_cloud_http_client

std::optional<QByteArray> HttpResponse::header(const QByteArray& name) const {
    const auto it = headers.constFind(name.toLower());
    if (it == headers.constEnd()) return std::nullopt;
    return *it;
}

QString HttpError::userMessage() const {
    if (!response || response->bytes.isEmpty()) {
        if (response && response->status != 0) return QLatin1Char(' ') + QString::number(response->status);
        return QCoreApplication::translate("Utils", "Connection error");
    }
    const Json& body = response->data;
    if (!body.is_object()) return {};
    for (const char* key : {"errorFa", "message", "error"}) {
        const auto it = body.find(key);
        if (it == body.end() || it->is_null()) continue;
        return it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
    }
    return {};
}

CloudHttpClient::CloudHttpClient(QNetworkAccessManager* manager)
    : ownManager_(manager ? nullptr : std::make_unique<CloudNetworkManager>()),
      manager_(manager ? manager : ownManager_.get()) {}

CloudHttpClient::~CloudHttpClient() { life_->alive = false; }

CloudHttpClient& CloudHttpClient::I() { return Registry::find<CloudHttpClient>(); }

Task<HttpResponse> CloudHttpClient::fetch(HttpRequest request) {
    const std::shared_ptr<Life> life = life_;
    const ScopedCount counted(life->inFlight);
    auto shared = std::make_shared<HttpRequest>(std::move(request));
    const std::function<void()> ensureAlive = [&life, &shared] {
        if (!life->alive) throw HttpError(HttpErrorKind::cancel, "The request was cancelled", shared);
    };
    if (!baseUrl.isEmpty() && QUrl(shared->target).isRelative()) shared->target = baseUrl + shared->target;
    // A refusal here reaches the caller as it is: nothing was sent, so nothing else hears of it.
    for (std::size_t i = 0; i < interceptors_.size(); ++i) {
        co_await interceptors_[i]->onRequest(*shared);
        ensureAlive();
    }
    try {
        HttpResponse response = co_await transfer(shared);
        ensureAlive();
        if (shared->account) shared->account->require();
        for (const auto& interceptor : interceptors_) interceptor->onResponse(response);
        co_return response;
    } catch (HttpError& error) {
        ensureAlive();
        for (const auto& interceptor : interceptors_) interceptor->onError(error);
        if (shared->account) shared->account->require();
        throw;
    } catch (const ReplyTooLarge&) {
        ensureAlive();
        if (shared->account) shared->account->require();
        throw;
    }
}

Task<HttpResponse> CloudHttpClient::transfer(std::shared_ptr<HttpRequest> request) {
    using namespace detail_cloud_http_client;
    if (request->cancelToken && request->cancelToken->isCancelled())
        throw HttpError(HttpErrorKind::cancel, "The request was cancelled", request);

    QNetworkRequest wire(request->url());
    for (auto it = request->headers.cbegin(); it != request->headers.cend(); ++it) wire.setRawHeader(it.key(), it.value());
    QByteArray payload;
    if (request->body) {
        payload = printJson(*request->body);
        wire.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    }
    wire.setRawHeader(QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json"));
    QNetworkReply* raw = request->body || request->method != "GET" ? manager_->sendCustomRequest(wire, request->method, payload)
                                                                    : manager_->get(wire);
    const HeldReply held(raw);

    // The timers and handlers below live as long as this frame; they only mark the reply and abort it
    // on a later turn, so the wait below always resumes from the reply's own signal.
    QObject guard;
    std::optional<HttpErrorKind> abortedAs;
    const std::function<void(HttpErrorKind)> abortAs = [&abortedAs, raw](HttpErrorKind kind) {
        if (abortedAs || raw->isFinished()) return;
        abortedAs = kind;
        QMetaObject::invokeMethod(raw, &QNetworkReply::abort, Qt::QueuedConnection);
    };
    // One timer per request: the connection limit until the request is sent, then the receive limit
    // counted from the last progress. Progress only moves the mark; when the timer fires before the
    // mark's limit it waits out the rest, so neither sending nor a reply arriving in many pieces makes
    // a timer. The timer belongs to `guard` and goes with this frame.
    const std::chrono::milliseconds receiveLimit = request->receiveTimeout.value_or(receiveTimeout);
    const std::chrono::milliseconds connectLimit = std::max(connectTimeout, request->sendTimeout.value_or(connectTimeout));
    bool sent = false;
    std::chrono::microseconds lastProgress{0};
    std::chrono::microseconds firesAt = Clock::I().monotonic() + connectLimit;
    ClockTimer deadline;
    std::function<void(std::chrono::milliseconds)> arm = [&](std::chrono::milliseconds delay) {
        firesAt = Clock::I().monotonic() + delay;
        deadline = Clock::I().after(delay, &guard, [&] {
            if (!sent) return abortAs(HttpErrorKind::connectionTimeout);
            const auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::I().monotonic() - lastProgress);
            if (idle >= receiveLimit) return abortAs(HttpErrorKind::receiveTimeout);
            arm(receiveLimit - idle);
        });
    };
    arm(connectLimit);
    // The overall deadline, however the reply trickles in.
    ClockTimer overall;
    if (const std::optional<std::chrono::milliseconds> limit = request->deadline ? request->deadline : this->deadline) {
        overall = Clock::I().after(*limit, &guard, [&abortAs, limit] {
            LogA::w(QStringLiteral("[HTTP] a request ran past its deadline of %1 ms and was ended").arg(limit->count()));
            abortAs(HttpErrorKind::receiveTimeout);
        });
    }
    const std::function<void()> progress = [&] {
        lastProgress = Clock::I().monotonic();
        if (sent) return;
        sent = true;
        // The timer set for the connection limit serves unless the receive limit ends before it.
        if (lastProgress + receiveLimit >= firesAt) return;
        deadline.cancel();
        arm(receiveLimit);
    };
    // A body over the limit is stopped as soon as its length is announced or reached.
    bool tooLarge = false;
    if (!request->maxBytes) request->maxBytes = maxReplyBytes;
    if (request->maxBytes) {
        const qint64 limit = *request->maxBytes;
        // A std::function rather than a lambda's own type: a coroutine frame may not hold a member of
        // a type without linkage.
        const std::function<void(qint64, qint64)> check = [&tooLarge, &abortAs, raw, limit](qint64 received, qint64 total) {
            if (tooLarge || (received <= limit && total <= limit)) return;
            tooLarge = true;
            abortAs(HttpErrorKind::cancel);
        };
        QObject::connect(raw, &QNetworkReply::metaDataChanged, &guard,
                         [raw, check] { check(0, raw->header(QNetworkRequest::ContentLengthHeader).toLongLong()); });
        QObject::connect(raw, &QNetworkReply::downloadProgress, &guard, check);
    }
    QObject::connect(raw, &QNetworkReply::requestSent, &guard, progress);
    QObject::connect(raw, &QNetworkReply::metaDataChanged, &guard, progress);
    QObject::connect(raw, &QNetworkReply::readyRead, &guard, progress);
    if (request->cancelToken)
        QObject::connect(request->cancelToken.get(), &CancelToken::cancelledNow, &guard,
                         [&] { abortAs(HttpErrorKind::cancel); });

    co_await replyFinished(raw);

    if (tooLarge) throw ReplyTooLarge(*request->maxBytes);
    if (abortedAs) {
        switch (*abortedAs) {
        case HttpErrorKind::cancel:
            throw HttpError(HttpErrorKind::cancel, "The request was cancelled", request);
        case HttpErrorKind::connectionTimeout:
            throw HttpError(HttpErrorKind::connectionTimeout, "The connection timed out", request, std::nullopt,
                            QStringLiteral("TimeoutException"));
        default:
            throw HttpError(HttpErrorKind::receiveTimeout, "The reply timed out", request, std::nullopt,
                            QStringLiteral("TimeoutException"));
        }
    }
    const QVariant statusAttribute = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!statusAttribute.isValid()) {
        throw HttpError(HttpErrorKind::connectionError, raw->errorString().toStdString(), request, std::nullopt,
                        QStringLiteral("SocketException"));
    }
    HttpResponse response;
    response.status = statusAttribute.toInt();
    response.bytes = raw->readAll();
    for (const auto& [name, value] : raw->rawHeaderPairs()) response.headers.insert(name.toLower(), value);
    if (!request->rawBytes) response.data = co_await decodeBodyAside(response.bytes);
    response.request = request;
    if (response.status < 200 || response.status > 299) {
        const std::string message = "The server answered with status " + std::to_string(response.status);
        throw HttpError(HttpErrorKind::badResponse, message, request, std::move(response));
    }
    co_return response;
}
