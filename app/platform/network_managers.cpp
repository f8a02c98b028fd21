/*
 * Sets up two HTTP managers that store nothing between requests and differ in how they treat
 * redirects and proxies. The constructors set the defaults, and the createRequest overrides then
 * hold each single request to them, because in Qt a policy set on a request wins over the
 * manager's.
 */
#include "platform/network_managers.h"

#include "platform/proxy_rule.h"

#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkProxy>

namespace detail_network_managers {

// Takes no cookies and gives none.
class NoCookieJar : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

void keepNothing(QNetworkAccessManager& manager) {
    // A manager makes itself a storing jar unless it is given one; it takes ownership of this one.
    manager.setCookieJar(new NoCookieJar(&manager));
    manager.setCache(nullptr);
}

}  // namespace detail_network_managers

ModuleNetworkManager::ModuleNetworkManager(QObject* parent) : QNetworkAccessManager(parent) {
    detail_network_managers::keepNothing(*this);
    setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
}

CloudNetworkManager::CloudNetworkManager(QObject* parent) : QNetworkAccessManager(parent) {
    detail_network_managers::keepNothing(*this);
    setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    setProxyFactory(new BypassProxyFactory);  // the manager owns it
}

QNetworkReply* ModuleNetworkManager::createRequest(Operation op, const QNetworkRequest& request, QIODevice* body) {
    // The request comes in as const, so the policy is forced on a copy.
    QNetworkRequest manual(request);
    manual.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return QNetworkAccessManager::createRequest(op, manual, body);
}

QNetworkReply* CloudNetworkManager::createRequest(Operation op, const QNetworkRequest& request, QIODevice* body) {
    const QVariant asked = request.attribute(QNetworkRequest::RedirectPolicyAttribute);
    // An invalid value means the request named no policy, and the one set in the constructor
    // applies.
    if (!asked.isValid() || asked.toInt() == QNetworkRequest::ManualRedirectPolicy)
        return QNetworkAccessManager::createRequest(op, request, body);
    QNetworkRequest sameOrigin(request);
    // A request that asks for NoLessSafeRedirectPolicy, for example, goes out with the same-origin
    // policy instead.
    sameOrigin.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    return QNetworkAccessManager::createRequest(op, sameOrigin, body);
}
