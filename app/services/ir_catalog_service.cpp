/*
 * Downloads the library's index and model files over HTTP and passes their bytes to the JSON
 * readers. index() and device() both go through fetch(), which gets the address from fileUrl(),
 * starts the request and lets a FetchWatch gather the body until the reply has ended. The watch
 * turns a pause, an oversized body, a transport error or a bad status into an IrCatalogFetchError,
 * so the readers see only bodies of finished 2xx replies. The parsed index is the only data kept
 * from one call to the next.
 */
#include "services/ir_catalog_service.h"

#include "globals.h"
#include "platform/awaitables.h"
#include "platform/clock.h"
#include "platform/network_managers.h"
#include "platform/registry.h"

#include <QNetworkReply>
#include <QNetworkRequest>

#include <utility>

namespace detail_ir_catalog_service {

// deleteLater keeps the reply alive until the event loop runs again, so a coroutine that ends
// inside one of the reply's own signals does not destroy the sender under it.
struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const {
        if (reply) reply->deleteLater();
    }
};

// One fetch's limits: until the reply's head arrives, then between chunks of the body, and the
// size. A limit only marks why and aborts on a later turn, so the wait ends on the reply's own end.
class FetchWatch {
public:
    FetchWatch(QNetworkReply* reply, qint64 maxBytes) : reply_(reply), maxBytes_(maxBytes) {
        timer_ = Clock::I().after(IrCatalogService::kConnectTimeout, &guard_, [this] { stop("no reply within 10 s"); });
        QObject::connect(reply, &QNetworkReply::metaDataChanged, &guard_, [this] {
            // Without a Content-Length header this is 0 and passes; the count of received bytes
            // then enforces the limit.
            const qint64 announced = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong();
            if (announced > maxBytes_) stop("the file is larger than it may be");
            else receiving();
        });
        QObject::connect(reply, &QNetworkReply::readyRead, &guard_, [this] {
            if (!why_.isEmpty()) return;
            body_ += reply_->readAll();
            if (body_.size() > maxBytes_) stop("the file is larger than it may be");
            else receiving();
        });
    }
    ~FetchWatch() { timer_.cancel(); }

    // The whole body, or the reason the fetch failed.
    QByteArray finish() {
        timer_.cancel();
        // Picks up bytes that no readyRead handler has taken yet, which is why the size is checked
        // again below.
        if (why_.isEmpty()) body_ += reply_->readAll();
        if (body_.size() > maxBytes_) why_ = QStringLiteral("the file is larger than it may be");
        if (!why_.isEmpty()) throw IrCatalogFetchError(why_.toStdString());
        const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // The status is judged before error(), because Qt also reports an error for 4xx and 5xx
        // replies. A 404 is thus named by its number, and the later check catches a transfer that
        // broke after a 200.
        if (!status.isValid()) throw IrCatalogFetchError(reply_->errorString().toStdString());
        if (status.toInt() < 200 || status.toInt() > 299)
            throw IrCatalogFetchError("the server answered with status " + std::to_string(status.toInt()));
        if (reply_->error() != QNetworkReply::NoError) throw IrCatalogFetchError(reply_->errorString().toStdString());
        return std::move(body_);
    }

private:
    // Restarts the pause limit. Chunks at 0, 15 and 30 s pass, since no gap reaches 20 s.
    void receiving() {
        timer_.cancel();
        timer_ = Clock::I().after(IrCatalogService::kReceiveTimeout, &guard_, [this] { stop("the reply paused for 20 s"); });
    }
    void stop(const char* why) {
        // The first reason stands, and a reply that has already finished is not failed by a late
        // timer.
        if (!why_.isEmpty() || reply_->isFinished()) return;
        why_ = QString::fromLatin1(why);
        timer_.cancel();
        // abort() emits finished() at once, which could resume the coroutine and destroy this
        // watch while its own handler is running; the queued call avoids that.
        QMetaObject::invokeMethod(reply_, &QNetworkReply::abort, Qt::QueuedConnection);
    }

    QObject guard_;
    QNetworkReply* reply_;
    qint64 maxBytes_;
    QByteArray body_;
    QString why_;
    ClockTimer timer_;
};

}  // namespace detail_ir_catalog_service

using namespace detail_ir_catalog_service;

IrCatalogService::IrCatalogService() : client_(std::make_unique<CloudNetworkManager>()) {}

IrCatalogService::~IrCatalogService() = default;

IrCatalogService& IrCatalogService::I() {
    if (IrCatalogService* service = Registry::tryFind<IrCatalogService>()) return *service;
    return Registry::put(std::make_unique<IrCatalogService>(), QString(), true);
}

// For example, the id "a/b c" gives "a%2Fb%20c.json".
QByteArray IrCatalogService::modelFileName(const QString& id) {
    return QUrl::toPercentEncoding(id, QByteArrayLiteral("!~*'()")) + QByteArrayLiteral(".json");
}

std::optional<QUrl> IrCatalogService::fileUrl(const QByteArray& encodedName) {
    const QString base = server_url();
    if (!isAcceptableServerUrl(base)) return std::nullopt;
    // The name goes in as encoded text: "%2F" stays inside its step.
    const QUrl root(base + kPath);
    const QUrl url = QUrl::fromEncoded(root.toEncoded() + '/' + encodedName, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != root.scheme() || url.host() != root.host() || url.port() != root.port()) return std::nullopt;
    return url;
}

Task<QByteArray> IrCatalogService::fetch(QByteArray encodedName, qint64 maxBytes) {
    const std::optional<QUrl> url = fileUrl(encodedName);
    if (!url) throw IrCatalogFetchError("the cloud address is not one the app fetches from");
    QNetworkRequest request(*url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(client_->get(request));
    // Declared after the reply so that it is destroyed first; it holds a plain pointer to it.
    FetchWatch watch(reply.get(), maxBytes);
    co_await replyFinished(reply.get());
    co_return watch.finish();
}

Task<IrCatalogIndex> IrCatalogService::index(bool reload) {
    if (cached_ && !reload) {
        IrCatalogIndex copy = *cached_;  // a co_return of the member itself would move it out
        co_return copy;
    }
    const QByteArray body = co_await fetch(QByteArrayLiteral("index.json"), kMaxIndexBytes);
    IrCatalogIndex read = IrCatalogIndex::fromJson(body);
    // Reached only after a successful parse, so a failed reload leaves the earlier index in place.
    cached_ = read;
    co_return read;
}

Task<IrCatalogDeviceM> IrCatalogService::device(IrCatalogModelM model) {
    const QByteArray body = co_await fetch(modelFileName(model.id), kMaxModelBytes);
    co_return IrCatalogDeviceM::fromJson(body, model);
}
