/*
 * Prepares outgoing requests and judges what comes back. onRequest() refuses calls of an old
 * session or a blocked mode, then records the session, a number and the start time in the request
 * and sets or removes the authorization header. onResponse() reads those records back to decide
 * whether a renewed token may be taken and to log the duration. Both use isCloudOrigin() with the
 * current server address, so a token is sent to and accepted from the same place.
 */
#include "api/cloud_http_interceptor.h"

#include "globals.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "services/auth.h"
#include "services/demo_mode_service.h"
#include "services/user_model.h"
#include "utils/log_a.h"

#include <QCoreApplication>

#include <nlohmann/json.hpp>

namespace detail_cloud_http_interceptor {

const QString kTag = QStringLiteral("[HTTP] ");

qint64 requestCounter = 0;

// An https address without a port and one with :443 both give 443 and so compare as equal; another
// scheme without a port gives -1.
int effectivePort(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.port(scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1);
}

// "/api//" becomes "/api" and "/" becomes empty, which isCloudOrigin() takes as the whole host.
QString withoutTrailingSlash(QString path) {
    while (path.endsWith(QLatin1Char('/'))) path.chop(1);
    return path;
}

QString method(const HttpRequest& request) { return QString::fromLatin1(request.method); }

}  // namespace detail_cloud_http_interceptor

bool isCloudOrigin(const QUrl& url, const QUrl& base) {
    using namespace detail_cloud_http_interceptor;
    if (!url.isValid() || !base.isValid() || base.host().isEmpty()) return false;
    if (url.scheme().compare(base.scheme(), Qt::CaseInsensitive) != 0) return false;
    if (url.host().compare(base.host(), Qt::CaseInsensitive) != 0) return false;
    if (effectivePort(url) != effectivePort(base)) return false;
    if (!url.userInfo().isEmpty()) return false;
    // Compared in encoded form, so that an encoded slash (%2F) inside a segment does not pass for
    // a real separator.
    const QString basePath = withoutTrailingSlash(base.path(QUrl::FullyEncoded));
    const QString path = url.path(QUrl::FullyEncoded);
    if (basePath.isEmpty()) return true;
    // The added slash makes the match end at a segment: with the base "/api", "/api/v1" belongs to
    // the cloud and "/apiv2" does not.
    return path == basePath || path.startsWith(basePath + QLatin1Char('/'));
}

// The services are looked up on each call, not here, so the interceptor may be built before they
// are registered. Without Auth there is no user and a renewed token is dropped; without
// DemoModeService no call is blocked.
CloudHttpInterceptor::CloudHttpInterceptor()
    : CloudHttpInterceptor(
          []() -> std::shared_ptr<const UserModel> {
              const Auth* auth = Registry::tryFind<Auth>();
              return auth ? auth->currentUser() : nullptr;
          },
          [](QString token) {
              if (Auth* auth = Registry::tryFind<Auth>()) detach(auth->updateToken(std::move(token)), "Auth::updateToken");
          },
          [] {
              const DemoModeService* demo = Registry::tryFind<DemoModeService>();
              return demo && demo->shouldBlockRemoteCalls();
          }) {}

CloudHttpInterceptor::CloudHttpInterceptor(CurrentUser currentUser, TokenUpdate updateToken, SpecialMode specialMode)
    : currentUser_(std::move(currentUser)), updateToken_(std::move(updateToken)), specialMode_(std::move(specialMode)) {}

Task<> CloudHttpInterceptor::onRequest(HttpRequest& request) {
    using namespace detail_cloud_http_interceptor;
    // Read and recorded in one step: nothing below waits.
    const std::shared_ptr<const UserModel> current = currentUser_();
    const std::shared_ptr<const UserModel> required = std::move(request.requiredAuthSession);
    // The request gives up its strong reference, so neither it nor the copies in the errors below
    // keep an old session alive.
    request.requiredAuthSession.reset();
    // Compares the objects, not their contents: another UserModel for the same person still counts
    // as a changed session. A request that requires no session passes.
    if (required && required != current)
        throw HttpError(HttpErrorKind::cancel, "Account session changed", std::make_shared<HttpRequest>(request));

    const bool toCloud = isCloudOrigin(request.url(), QUrl(server_url()));
    // Demo and offline mode work from local data only: their placeholder users have no real token,
    // and nothing of theirs may reach the network.
    if (toCloud && specialMode_ && specialMode_()) {
        throw HttpError(HttpErrorKind::cancel,
                        QCoreApplication::translate("CloudHttpInterceptor",
                                                    "Cloud services are not available in demo or offline mode.")
                            .toStdString(),
                        std::make_shared<HttpRequest>(request));
    }
    request.session = current;
    // Every cloud call belongs to the account it was made for; a module's answer is judged where it lands.
    if (toCloud) request.account = AccountGeneration::mark();

    const QString token = current && current->token ? current->token->trimmed() : QString();
    // A token that already starts with "bearer ", in any letter case, is sent as it is, while
    // "abc" becomes "Bearer abc". A token of spaces was trimmed to nothing and counts as none.
    if (toCloud && !token.isEmpty()) {
        request.headers.insert(QByteArrayLiteral("authorization"),
                               token.toLower().startsWith(QLatin1String("bearer ")) ? token.toUtf8()
                                                                                    : QByteArrayLiteral("Bearer ") + token.toUtf8());
    } else {
        // Nobody signed in, or not the cloud (a module on the LAN): no cloud authorization at all.
        request.headers.remove(QByteArrayLiteral("authorization"));
    }

    const qint64 id = ++requestCounter;
    // Taken from the monotonic clock, so a change of the system time cannot distort the duration.
    request.extras["requestStartTime"] = Clock::I().monotonic().count();
    request.extras["req_id"] = id;
    if (LogA::enabled(Level::debug))
        LogA::d(kTag + QString::number(id) + QLatin1Char(':') + method(request) + QLatin1Char(' ') + request.url().path());
    co_return;
}

void CloudHttpInterceptor::onResponse(HttpResponse& response) {
    using namespace detail_cloud_http_interceptor;
    const HttpRequest* request = response.request.get();
    if (!request) return;
    const std::optional<QByteArray> renewed = response.header(QByteArrayLiteral("newtoken"));
    if (renewed && !renewed->trimmed().isEmpty()) {
        // The request holds its session weakly. If that user has been released or replaced since,
        // the renewed token is ignored and cannot land in another login.
        const std::shared_ptr<const UserModel> session = request->session.lock();
        const bool fromCloud = isCloudOrigin(request->url(), QUrl(server_url()));
        if (fromCloud && session && session == currentUser_()) {
            updateToken_(QString::fromUtf8(renewed->trimmed()));
            LogA::i(kTag + QStringLiteral("updating auth token"));
        }
    }
    const auto started = request->extras.find("requestStartTime");
    const qint64 elapsedMs =
        started != request->extras.end() && started->is_number_integer()
            ? (Clock::I().monotonic().count() - started->get<qint64>()) / 1000
            : 0;
    // A 404 is a warning however fast it came. Otherwise a 200 after 499 ms is logged as debug and
    // after 500 ms as info; an unknown start counts as 0 ms.
    const Level level = response.status >= 400 ? Level::warning : elapsedMs < 500 ? Level::debug : Level::info;
    if (!LogA::enabled(level)) return;  // the line (and its redaction) is built only to be kept
    const auto id = request->extras.find("req_id");
    const QString line = kTag + (id != request->extras.end() ? QString::fromUtf8(printJson(*id)) : QStringLiteral("?")) +
                         QStringLiteral(":[") + QString::number(response.status) + QStringLiteral("] ") + method(*request) +
                         QLatin1Char(' ') + LogA::sanitize(request->target) + QStringLiteral(" - ") +
                         QString::number(elapsedMs) + QStringLiteral("ms");
    LogA::log(level, line);
}

void CloudHttpInterceptor::onError(HttpError& error) {
    using namespace detail_cloud_http_interceptor;
    // Without a usable HTTP status, as when no reply arrived, the error's own text is logged in
    // its place.
    const QString reason = error.response && error.response->status != 0 ? QString::number(error.response->status)
                                                                           : QString::fromUtf8(error.what());
    const QString target = error.request ? LogA::sanitize(error.request->target) : QString();
    LogA::e(kTag + reason + QLatin1Char(' ') + (error.request ? method(*error.request) : QString()) + QLatin1Char(' ') +
            target);
}
