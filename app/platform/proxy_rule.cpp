/*
 * Decides whether a connection goes direct or through a system proxy. The bypass check comes first
 * for websockets and for network manager requests alike, so local hosts skip the system lookup in
 * both. The websocket path then picks a single proxy from the system's list, while the factory
 * hands over the whole list. Nothing is kept between calls.
 */
#include "platform/proxy_rule.h"

#include <QHostAddress>
#include <QStringList>
#include <QWebSocket>

#include <array>
#include <optional>

namespace detail_proxy_rule {

// Four decimal parts, each a number: only then is a host treated as a private IPv4 range.
std::optional<std::array<int, 4>> ipv4Parts(const QString& host) {
    const QStringList parts = host.split(QLatin1Char('.'));
    if (parts.size() != 4) return std::nullopt;
    std::array<int, 4> numbers{};
    for (int i = 0; i < 4; ++i) {
        const QString& part = parts[i];
        // At most three digits keeps toInt() far from overflow; "10..0.1" and "10.0.0.1234" both
        // end here.
        if (part.isEmpty() || part.size() > 3) return std::nullopt;
        for (const QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        numbers[i] = part.toInt();
        if (numbers[i] > 255) return std::nullopt;
    }
    return numbers;
}

QUrl lookupFormOf(QUrl url) {
    if (url.scheme() == QLatin1String("ws")) url.setScheme(QStringLiteral("http"));
    else if (url.scheme() == QLatin1String("wss")) url.setScheme(QStringLiteral("https"));
    return url;
}

// A websocket needs a two-way tunnel through the proxy; one that only fetches or caches pages
// cannot give it.
bool carriesSockets(const QNetworkProxy& proxy) {
    return proxy.capabilities().testFlag(QNetworkProxy::TunnelingCapability);
}

}  // namespace detail_proxy_rule

bool shouldBypassProxy(const QUrl& url) {
    if (!url.isValid()) return false;
    const QString host = url.host().toLower();
    if (host.isEmpty()) return false;
    if (host == QLatin1String("localhost") || host.endsWith(QLatin1String(".local"))) return true;
    QHostAddress address;
    // setAddress() fails for host names, which then fall through to the check of the parts. This
    // step also covers IPv6, such as ::1.
    if (address.setAddress(host) && (address.isLoopback() || address.isLinkLocal())) return true;
    const auto parts = detail_proxy_rule::ipv4Parts(host);
    if (!parts) return false;
    const auto [a, b, c, d] = *parts;
    Q_UNUSED(c);
    Q_UNUSED(d);
    return a == 10 || (a == 172 && b >= 16 && b <= 31) || (a == 192 && b == 168);
}

QNetworkProxy proxyFor(const QUrl& url) {
    if (shouldBypassProxy(url)) return QNetworkProxy(QNetworkProxy::NoProxy);
    const QNetworkProxyQuery query(detail_proxy_rule::lookupFormOf(url));
    // The list is in order of preference, so the first usable entry wins. An entry that says
    // NoProxy ends the search as well, and a list with nothing usable means a direct connection.
    for (const QNetworkProxy& proxy : QNetworkProxyFactory::systemProxyForQuery(query)) {
        if (proxy.type() == QNetworkProxy::NoProxy || detail_proxy_rule::carriesSockets(proxy)) return proxy;
    }
    return QNetworkProxy(QNetworkProxy::NoProxy);
}

void applyProxyRule(QWebSocket& socket, const QUrl& url) { socket.setProxy(proxyFor(url)); }

QList<QNetworkProxy> BypassProxyFactory::queryProxy(const QNetworkProxyQuery& query) {
    if (shouldBypassProxy(query.url())) return {QNetworkProxy(QNetworkProxy::NoProxy)};
    return QNetworkProxyFactory::systemProxyForQuery(query);
}
