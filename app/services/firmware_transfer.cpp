/*
 * Moves firmware images over HTTP, from a server to this program and from here to a module on the
 * local network. The download and upload calls check the address, wrap the request in an action
 * and give it to _transfer, which races it against an overall limit and the cancel token;
 * checkLatest goes without that race. Below them, receiveImage, askLatest and sendImage each run
 * one reply under a Watch, wait for its end and let throwUnlessOk turn a bad end into an
 * exception. uploadToModule adds the credentials and a single retry after an unlock.
 */
#include "services/firmware_transfer.h"

#include "globals.h"
#include "platform/awaitables.h"
#include "platform/clock.h"
#include "platform/completion.h"
#include "platform/errors.h"
#include "platform/network_managers.h"
#include "platform/registry.h"
#include "platform/with_timeout.h"
#include "services/local_auth_service.h"
#include "services/module_http_client.h"
#include "services/rpc_remote_service.h"
#include "services/ws/ws_hub.h"

#include <QCryptographicHash>
#include <QHttpMultiPart>
#include <QHttpPart>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <nlohmann/json.hpp>

#include <exception>
#include <memory>
#include <utility>

namespace detail_firmware_transfer {

// Releases the reply on a later turn of the event loop, since the coroutine that owns it may be
// ending inside one of the reply's own signals.
struct LaterDelete {
    void operator()(QNetworkReply* reply) const {
        if (reply) reply->deleteLater();
    }
};

// send and receive limit the silence between two steps, not the whole transfer. maxBytes is the
// largest body receiveImage accepts.
struct Limits {
    std::chrono::milliseconds connect;
    std::chrono::milliseconds send;
    std::chrono::milliseconds receive;
    qint64 maxBytes = 0;
};

// Why a transfer was stopped from our side.
enum class Stop { none, cancel, connectTimeout, sendTimeout, receiveTimeout, tooLarge };

// Fills in just the method and target for error reports; the headers, which may carry credentials,
// are not copied.
std::shared_ptr<HttpRequest> describe(const QByteArray& method, const QUrl& url) {
    auto request = std::make_shared<HttpRequest>();
    request->method = method;
    request->target = url.toString();
    return request;
}

// The reply's end as the caller sees it: our own stop, a connection failure, an error status, or
// (none) a reply with a success status.
void throwUnlessOk(QNetworkReply& reply, Stop stop, const std::shared_ptr<HttpRequest>& request, QByteArray body) {
    // Our own stop is looked at first: an aborted reply also carries a network error and would
    // otherwise pass for a lost connection.
    switch (stop) {
    case Stop::none:
        break;
    case Stop::cancel:
        throw HttpError(HttpErrorKind::cancel, "The request was cancelled", request);
    case Stop::connectTimeout:
        throw HttpError(HttpErrorKind::connectionTimeout, "The connection timed out", request, std::nullopt,
                        QStringLiteral("TimeoutException"));
    // Both limits are reported with the same kind, so a caller cannot tell a stalled upload from a
    // stalled answer.
    case Stop::sendTimeout:
    case Stop::receiveTimeout:
        throw HttpError(HttpErrorKind::receiveTimeout, "The transfer timed out", request, std::nullopt,
                        QStringLiteral("TimeoutException"));
    case Stop::tooLarge:
        throw FirmwareImageError("The firmware image is larger than a module takes");
    }
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Without a status no HTTP answer arrived at all, so this is a connection failure.
    if (!status.isValid())
        throw HttpError(HttpErrorKind::connectionError, reply.errorString().toStdString(), request, std::nullopt,
                        QStringLiteral("SocketException"));
    // Tested before reply.error(), because Qt also sets an error for statuses such as 401. In this
    // order the caller gets the status and body, which uploadToModule needs to recognise a 401.
    if (status.toInt() < 200 || status.toInt() > 299) {
        HttpResponse response;
        response.status = status.toInt();
        response.bytes = std::move(body);
        for (const auto& [name, value] : reply.rawHeaderPairs()) response.headers.insert(name.toLower(), value);
        response.request = request;
        throw HttpError(HttpErrorKind::badResponse, "The server answered with status " + std::to_string(status.toInt()),
                        request, std::move(response));
    }
    if (reply.error() != QNetworkReply::NoError)  // a success status, then the connection broke
        throw HttpError(HttpErrorKind::connectionError, reply.errorString().toStdString(), request, std::nullopt,
                        QStringLiteral("SocketException"));
}

// Watches one reply: the connect limit until the request is out, the send limit between upload
// steps, the receive limit between chunks, the caller's token. Each only marks the stop and aborts on
// a later turn, so the wait always ends on the reply's own signal.
class Watch {
public:
    Watch(QNetworkReply* reply, const Limits& limits, const std::shared_ptr<CancelToken>& token)
        : reply_(reply), limits_(limits) {
        // Runs once and is never restarted; the first upload progress, sent request, header or
        // body data ends it.
        connectTimer_ = Clock::I().after(limits.connect, &guard_, [this] { stop(Stop::connectTimeout); });
        QObject::connect(reply, &QNetworkReply::uploadProgress, &guard_, [this](qint64, qint64) {
            connectTimer_.cancel();
            arm(Stop::sendTimeout, limits_.send);
        });
        QObject::connect(reply, &QNetworkReply::requestSent, &guard_, [this] { receiving(); });
        QObject::connect(reply, &QNetworkReply::metaDataChanged, &guard_, [this] { receiving(); });
        QObject::connect(reply, &QNetworkReply::readyRead, &guard_, [this] { receiving(); });
        QObject::connect(token.get(), &CancelToken::cancelledNow, &guard_, [this] { stop(Stop::cancel); });
        // A token cancelled before this point will not signal again, so its state has to be read
        // here.
        if (token->isCancelled()) stop(Stop::cancel);
    }
    ~Watch() {
        connectTimer_.cancel();
        timer_.cancel();
    }

    // The first reason sticks, and a reply that has already finished is left alone, so a timer
    // firing just after the end cannot turn a success into a failure.
    void stop(Stop why) {
        if (stopped_ != Stop::none || reply_->isFinished()) return;
        stopped_ = why;
        // abort() makes the reply emit finished at once. Queued, that cannot happen in the middle
        // of a readyRead handler that calls stop().
        QMetaObject::invokeMethod(reply_, &QNetworkReply::abort, Qt::QueuedConnection);
    }
    Stop stopped() const { return stopped_; }
    QObject& guard() { return guard_; }

private:
    // Both phases use timer_, so the first sign of an answer also replaces a send limit that is
    // still running.
    void receiving() {
        connectTimer_.cancel();
        arm(Stop::receiveTimeout, limits_.receive);
    }
    // Each call starts the limit afresh. With a limit of 30 seconds, chunks arriving every 20
    // seconds can go on for as long as they like; one gap of 30 seconds stops the transfer.
    void arm(Stop why, std::chrono::milliseconds limit) {
        timer_.cancel();
        timer_ = Clock::I().after(limit, &guard_, [this, why] { stop(why); });
    }

    QObject guard_;
    QNetworkReply* reply_;
    Limits limits_;
    Stop stopped_ = Stop::none;
    ClockTimer connectTimer_;
    ClockTimer timer_;
};

// Collects the body of a GET while checking its size, and returns it with the version the server
// named. The handlers capture locals of this frame by reference; they are tied to the guard of
// `watch`, so they cannot outlive the frame.
Task<FirmwareImage> receiveImage(std::shared_ptr<QNetworkAccessManager> client, std::shared_ptr<CancelToken> token, QUrl url,
                              QHash<QByteArray, QByteArray> headers, TransferProgress onReceive, Limits limits) {
    const auto request = describe(QByteArrayLiteral("GET"), url);
    QNetworkRequest wire(url);
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) wire.setRawHeader(it.key(), it.value());
    std::unique_ptr<QNetworkReply, LaterDelete> reply(client->get(wire));
    QNetworkReply* raw = reply.get();
    // Declared after `reply` and so destroyed before it: the timers and connections are gone when
    // the reply is released.
    Watch watch(raw, limits, token);

    // -1 stands for an unknown length, also towards onReceive.
    qint64 total = -1;
    qint64 done = 0;
    bool success = false;
    std::optional<QString> version;
    QList<QByteArray> chunks;  // kept as they come and joined once at the end
    // Runs at each change of the headers, and later values replace earlier ones.
    QObject::connect(raw, &QNetworkReply::metaDataChanged, &watch.guard(), [&] {
        const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        success = status >= 200 && status <= 299;
        bool number = false;
        const qint64 announced = raw->rawHeader(QByteArrayLiteral("content-length")).trimmed().toLongLong(&number);
        // "1024" gives 1024; a missing header, "abc" or "-5" gives -1, and the length check after
        // the transfer is then skipped.
        total = number && announced >= 0 ? announced : -1;
        const QString named = QString::fromUtf8(raw->rawHeader(QByteArrayLiteral("x-vxn-fw-version"))).trimmed();
        version = named.isEmpty() ? std::nullopt : std::optional<QString>(named);
        // Stops before the body is collected if the announced size is already too large. A size of
        // exactly maxBytes is accepted.
        if (success && total > limits.maxBytes) watch.stop(Stop::tooLarge);
    });
    QObject::connect(raw, &QNetworkReply::readyRead, &watch.guard(), [&] {
        // The body of an error answer is left in the reply, so that it can be read after the end
        // and put into the HttpError.
        if (!success || watch.stopped() != Stop::none) return;
        QByteArray chunk = raw->readAll();
        if (chunk.isEmpty()) return;
        done += chunk.size();
        chunks.append(std::move(chunk));
        // The announced length may be missing or wrong, so the bytes that really came are counted
        // too.
        if (done > limits.maxBytes) {
            watch.stop(Stop::tooLarge);
            return;
        }
        if (onReceive) onReceive(done, total);
    });

    co_await replyFinished(raw);
    if (!success || watch.stopped() != Stop::none) throwUnlessOk(*raw, watch.stopped(), request, raw->readAll());
    // Takes what was still buffered when the reply finished. The size test throws directly here,
    // because stop() does nothing on a finished reply.
    if (QByteArray rest = raw->readAll(); !rest.isEmpty()) {
        done += rest.size();
        chunks.append(std::move(rest));
        if (done > limits.maxBytes) throw FirmwareImageError("The firmware image is larger than a module takes");
        if (onReceive) onReceive(done, total);
    }
    // A connection that broke before the announced end gives a short image: never taken.
    if (total >= 0 && done != total) throw FirmwareImageError("The firmware image is incomplete");
    // Comes after the length check, so a break with a known length is reported as an incomplete
    // image. With no length announced, this call is what notices the broken connection.
    throwUnlessOk(*raw, Stop::none, request, {});
    // An announced length of 0 with no body passes the length check as 0 == 0, so an empty image
    // needs its own test.
    if (done == 0) throw FirmwareImageError("The firmware reply has no body");
    FirmwareImage image;
    image.bytes.reserve(done);
    for (const QByteArray& chunk : chunks) image.bytes.append(chunk);
    image.version = version;
    co_return image;
}

// A HEAD request: the version is read from the reply's headers alone. A missing or blank header
// gives nullopt and no error, while a status outside 200 to 299 throws.
Task<std::optional<QString>> askLatest(std::shared_ptr<QNetworkAccessManager> client, std::shared_ptr<CancelToken> token,
                                       QUrl url, QHash<QByteArray, QByteArray> headers, Limits limits) {
    const auto request = describe(QByteArrayLiteral("HEAD"), url);
    QNetworkRequest wire(url);
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) wire.setRawHeader(it.key(), it.value());
    std::unique_ptr<QNetworkReply, LaterDelete> reply(client->head(wire));
    QNetworkReply* raw = reply.get();
    Watch watch(raw, limits, token);
    co_await replyFinished(raw);
    throwUnlessOk(*raw, watch.stopped(), request, raw->readAll());
    const QString named = QString::fromUtf8(raw->rawHeader(QByteArrayLiteral("x-vxn-fw-version"))).trimmed();
    co_return named.isEmpty() ? std::nullopt : std::optional<QString>(named);
}

Task<> sendImage(std::shared_ptr<QNetworkAccessManager> client, std::shared_ptr<CancelToken> token, QByteArray image,
                 QUrl url, UploadService::OrderedHeaders headers, TransferProgress onSend, Limits limits) {
    const auto request = describe(QByteArrayLiteral("POST"), url);
    QNetworkRequest wire(url);
    for (const auto& [name, value] : headers) wire.setRawHeader(name, value);
    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentDispositionHeader, QByteArrayLiteral("form-data; name=\"file\""));
    file.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));
    file.setBody(image);
    form->append(file);
    std::unique_ptr<QNetworkReply, LaterDelete> reply(client->post(wire, form));
    // post() does not take ownership of the form, but the reply reads from it while sending. As a
    // child of the reply it lives exactly as long as needed.
    form->setParent(reply.get());
    QNetworkReply* raw = reply.get();
    Watch watch(raw, limits, token);
    if (onSend)
        QObject::connect(raw, &QNetworkReply::uploadProgress, &watch.guard(), [onSend](qint64 sent, qint64 total) {
            // A (0, 0) signal says nothing about progress and is skipped. An unknown total is
            // passed on as -1: (512, 0) becomes (512, -1).
            if (sent > 0 || total > 0) onSend(sent, total > 0 ? total : -1);
        });
    QByteArray body;  // read to its end and dropped
    QObject::connect(raw, &QNetworkReply::readyRead, &watch.guard(), [&] { body += raw->readAll(); });
    co_await replyFinished(raw);
    body += raw->readAll();
    // For an error status the collected body goes into the HttpError.
    throwUnlessOk(*raw, watch.stopped(), request, std::move(body));
}

// One upload attempt. The credential headers are asked for anew each time, so a second attempt
// after an unlock does not reuse those that were refused.
Task<> uploadOnce(UploadService& service, QString mid, QString ip, QByteArray image, QString targetVersion,
                  std::shared_ptr<CancelToken> token, TransferProgress onSend) {
    const QHash<QByteArray, QByteArray> auth = co_await LocalAuthService::I().headersForHost(ip, mid);
    // The module's token goes only over its own verified route, checked after the keyring's answer.
    LocalAuthService::requireCredentialRoute(CredentialRoute::verified, LocalCredential::token, ip, mid);
    // The local-authentication headers first, then the image's four, in this order.
    UploadService::OrderedHeaders headers;
    for (auto it = auth.cbegin(); it != auth.cend(); ++it) headers.append({it.key(), it.value()});
    headers.append({QByteArrayLiteral("X-VXN-FW-Type"), UploadService::kFirmwareType.toUtf8()});
    headers.append({QByteArrayLiteral("X-VXN-FW-Version"), targetVersion.toUtf8()});
    // Size and hash are taken from the same bytes that are sent, and before `image` is moved into
    // upload2 below.
    headers.append({QByteArrayLiteral("X-VXN-FW-Size"), QByteArray::number(image.size())});
    headers.append({QByteArrayLiteral("X-VXN-FW-SHA256"), QCryptographicHash::hash(image, QCryptographicHash::Sha256).toHex()});
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(ip);
    url.setPath(QStringLiteral("/update"));
    // upload2 checks the address once more, so a route lost since the start ends here with an
    // exception.
    co_await service.upload2(std::move(image), url, std::move(token), std::move(headers), std::move(onSend));
}

// Whether the hub holds `ip` as the identity-verified local address of one of its modules.
bool isVerifiedModuleAddress(const QString& ip) {
    // With no hub registered no address counts as verified, so uploads are refused.
    const WsHub* hub = Registry::tryFind<WsHub>();
    if (!hub) return false;
    for (const std::shared_ptr<_LocalClient>& client : hub->localClients())
        if (hub->verifiedLocalIpFor(client->mid()) == std::optional<QString>(ip)) return true;
    return false;
}

}  // namespace detail_firmware_transfer

using namespace detail_firmware_transfer;

// Accepts https to any host. Plain http needs the flag and the literal loopback address; the name
// localhost is not matched. An address with user information in it is refused in either case.
bool FirmwareSourcePolicy::allows(const QUrl& url) const {
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty()) return false;
    if (url.scheme() == QLatin1String("https")) return true;
    return allowLoopbackHttp && url.scheme() == QLatin1String("http") && url.host() == QLatin1String("127.0.0.1");
}

// Runs one action and ends with whatever comes first: its result, the overall limit or a cancel.
// The action is detached, so the caller need not wait for an aborted request to wind down.
template <typename T>
Task<T> UploadService::_transfer(Action<T> action, std::shared_ptr<CancelToken> token, bool toModule) {
    // Needed even if the caller never cancels, because the limit below stops the request through
    // this token.
    if (!token) token = std::make_shared<CancelToken>();
    std::shared_ptr<QNetworkAccessManager> client;
    if (toModule) client = std::make_shared<ModuleNetworkManager>();
    else client = std::make_shared<CloudNetworkManager>();
    auto outcome = std::make_shared<Completion<T>>();
    QObject guard;  // the race's watchers go with this frame
    const std::chrono::milliseconds limit = overallLimit;
    Clock::I().after(limit, &guard, [outcome, token, limit] {
        // Must come before cancel(): that call triggers the cancelled handler, which also fails
        // the outcome, and the caller would then see a cancel where a timeout happened.
        outcome->fail(std::make_exception_ptr(FirmwareTransferTimedOut(limit)));
        token->cancel();  // aborts the request in flight
    });
    const auto cancelled = [outcome] {
        outcome->fail(std::make_exception_ptr(
            HttpError(HttpErrorKind::cancel, "The firmware transfer was cancelled", std::make_shared<HttpRequest>())));
    };
    QObject::connect(token.get(), &CancelToken::cancelledNow, &guard, cancelled);
    // Covers a token cancelled before the call, which will not signal again. The action still
    // starts, and its Watch ends it.
    if (token->isCancelled()) cancelled();
    // The action holds the client for as long as it runs; a cancelled token ends it promptly. A failure
    // after the limit or the cancel has no waiter left and is logged.
    detach(detail_with_timeout::forward<T>(action(client, token), outcome), "firmware transfer after its end");
    // Leaves the client to the action, so that it lives as long as the request and not as long as
    // this wait.
    client.reset();
    co_return co_await Completion<T>::wait(outcome);
}

Task<QByteArray> UploadService::download(QUrl url, std::shared_ptr<CancelToken> token,
                                         QHash<QByteArray, QByteArray> headers, TransferProgress onReceive) {
    if (!sourcePolicy.allows(url)) throw InvalidArgumentError("Firmware downloads only come over https");
    const Limits limits{connectTimeout, sendTimeout, receiveTimeout, maxImageBytes};
    // Named first: g++ 12 destroys a temporary handed to a coroutine parameter twice.
    Action<FirmwareImage> action = [url, headers, onReceive, limits](std::shared_ptr<QNetworkAccessManager> client,
                                                                     std::shared_ptr<CancelToken> t) {
        // The action may run on for a while after _transfer has stopped waiting, so it works on
        // copies and refers to nothing in the caller's frame.
        return receiveImage(std::move(client), std::move(t), url, headers, onReceive, limits);
    };
    // Only the bytes are handed on; the version the server named is dropped. fetchLatest returns
    // both.
    co_return (co_await _transfer<FirmwareImage>(std::move(action), std::move(token), false)).bytes;
}

Task<> UploadService::upload2(QByteArray image, QUrl url, std::shared_ptr<CancelToken> token, OrderedHeaders headers,
                              TransferProgress onSend) {
    // Requires plain http, an IPv4 literal, no user information and an address the hub holds as
    // verified at this moment. Tested here and not only in uploadToModule, because upload2 can
    // also be called directly.
    if (url.scheme() != QLatin1String("http") || !moduleIpv4(url.host()) || !url.userInfo().isEmpty() ||
        !isVerifiedModuleAddress(url.host()))
        throw InvalidArgumentError("Firmware uploads only go to a module's verified local address");
    const Limits limits{connectTimeout, sendTimeout, receiveTimeout, maxImageBytes};
    Action<void> action = [image, url, headers, onSend, limits](std::shared_ptr<QNetworkAccessManager> client,
                                                                std::shared_ptr<CancelToken> t) {
        return sendImage(std::move(client), std::move(t), image, url, headers, onSend, limits);
    };
    co_await _transfer<void>(std::move(action), std::move(token), true);
}

QUrl UploadService::latestUrl() { return QUrl(server_url() + QStringLiteral("/firmware/latest")); }

// Joins firmware type and version with an underscore. Version 1.4.0 makes the value end in
// "_1.4.0", and a missing version makes it end in "_0".
QHash<QByteArray, QByteArray> UploadService::versionHeader(const std::optional<QString>& firmwareVersion) {
    const QString version = firmwareVersion ? *firmwareVersion : QStringLiteral("0");
    QHash<QByteArray, QByteArray> headers;
    headers.insert(QByteArrayLiteral("x-esp8266-version"), (kFirmwareType + QLatin1Char('_') + version).toUtf8());
    return headers;
}

// Does not go through _transfer, so `limit` applies to each stage by itself: with 5 seconds,
// connecting and waiting for the answer may each take nearly that long. nullopt means that the
// server named no version.
Task<std::optional<QString>> UploadService::checkLatest(std::optional<QString> firmwareVersion, std::shared_ptr<CancelToken> token,
                                                        std::chrono::milliseconds limit) {
    const QUrl url = latestUrl();
    if (!sourcePolicy.allows(url)) throw InvalidArgumentError("Firmware versions only come over https");
    // Watch dereferences the token without a test, so there has to be one.
    if (!token) token = std::make_shared<CancelToken>();
    QHash<QByteArray, QByteArray> headers = versionHeader(firmwareVersion);
    // Asks caches on the way not to answer with a stored reply, which could name an outdated
    // version.
    headers.insert(QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-cache"));
    headers.insert(QByteArrayLiteral("Pragma"), QByteArrayLiteral("no-cache"));
    // A client of its own: the account's credentials never go with it.
    auto client = std::make_shared<CloudNetworkManager>();
    // The 0 is no size limit in effect: askLatest does not look at maxBytes.
    const Limits limits{limit, limit, limit, 0};
    co_return co_await askLatest(client, std::move(token), url, std::move(headers), limits);
}

// Bytes and version come from the same reply, so the version belongs to exactly this image. Asking
// checkLatest first and downloading afterwards could mix two releases.
Task<FirmwareImage> UploadService::fetchLatest(std::optional<QString> firmwareVersion, std::shared_ptr<CancelToken> token,
                                               TransferProgress onReceive) {
    const QUrl url = latestUrl();
    if (!sourcePolicy.allows(url)) throw InvalidArgumentError("Firmware downloads only come over https");
    const Limits limits{connectTimeout, sendTimeout, receiveTimeout, maxImageBytes};
    const QHash<QByteArray, QByteArray> headers = versionHeader(firmwareVersion);
    Action<FirmwareImage> action = [url, headers, onReceive, limits](std::shared_ptr<QNetworkAccessManager> client,
                                                                     std::shared_ptr<CancelToken> t) {
        return receiveImage(std::move(client), std::move(t), url, headers, onReceive, limits);
    };
    co_return co_await _transfer<FirmwareImage>(std::move(action), std::move(token), false);
}

Task<QByteArray> UploadService::downloadLatest(std::optional<QString> firmwareVersion, std::shared_ptr<CancelToken> token,
                                               TransferProgress onReceive) {
    // An empty version text means "none reported", as for the version check.
    if (firmwareVersion && firmwareVersion->isEmpty()) firmwareVersion.reset();
    co_return (co_await fetchLatest(std::move(firmwareVersion), std::move(token), std::move(onReceive))).bytes;
}

// Throws if the module has no verified route, and also if the address is not IPv4, which upload2
// would refuse anyway.
QString UploadService::verifiedIpOf(const QString& mid) {
    const QString ip = WsHub::I().requireVerifiedLocalIp(mid);
    if (!moduleIpv4(ip)) throw StateError(QStringLiteral("No verified local route to %1").arg(mid).toStdString());
    return ip;
}

// Uploads once and, if the module answers 401, unlocks it and tries exactly once more. A second
// 401 reaches the caller.
Task<> UploadService::uploadToModule(QString mid, QByteArray image, QString targetVersion,
                                     std::shared_ptr<CancelToken> token, TransferProgress onSend, std::optional<QString> authLabel) {
    // Both attempts share this token, so that a cancel during the unlock between them is noticed.
    if (!token) token = std::make_shared<CancelToken>();
    const QString ip = verifiedIpOf(mid);
    // Kept outside the handler because C++ does not allow co_await inside a catch block, and
    // unlock() has to be awaited.
    std::exception_ptr unauthorized;
    try {
        // `image` and `onSend` are passed as copies here, since the second attempt may need them;
        // that one moves them.
        co_await uploadOnce(*this, mid, ip, image, targetVersion, token, onSend);
        co_return;
    } catch (const HttpError& error) {
        // A 401 alone leads on to the unlock. A timeout, a cancel or a status such as 403 goes
        // straight to the caller.
        if (!error.response || error.response->status != 401) throw;
        unauthorized = std::current_exception();
    }
    const bool unlocked = co_await LocalAuthService::I().unlock(ip, mid, authLabel, true);
    // If the module was not unlocked, the caller gets the original 401 and not a new error.
    if (!unlocked) std::rethrow_exception(unauthorized);
    // unlock() is not given the token, so a cancel made during it shows up only here.
    if (token->isCancelled())
        throw HttpError(HttpErrorKind::cancel, "The firmware transfer was cancelled", std::make_shared<HttpRequest>());
    const QString again = verifiedIpOf(mid);  // the route may have changed while the module was unlocked
    // The unlock was done for the old address, so a changed one ends the upload instead of sending
    // the image there.
    if (again != ip) throw StateError(QStringLiteral("No verified local route to %1").arg(mid).toStdString());
    // This attempt gets a full overall limit of its own, and the time spent unlocking counts
    // towards neither attempt.
    co_await uploadOnce(*this, mid, ip, std::move(image), std::move(targetVersion), std::move(token), std::move(onSend));
}
