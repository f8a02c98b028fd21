#pragma once

#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QUrl>

class QWebSocket;

// The proxy rule of every cloud connection: hosts on this machine or the local network go direct,
// everything else takes the system's proxy settings.

// True for "localhost", names ending in ".local", loopback and link-local addresses, and IPv4
// addresses in 10.0.0.0/8, 172.16.0.0/12 and 192.168.0.0/16. An unparsable URL or an empty host
// gives false.
bool shouldBypassProxy(const QUrl& url);

// The proxy for a connection to `url` by the rule: NoProxy, or the system's proxy for it (websocket
// URLs are looked up as their http/https form; a proxy that cannot carry a socket counts as none).
QNetworkProxy proxyFor(const QUrl& url);

// Gives a websocket its proxy for `url` by the rule; call before open().
void applyProxyRule(QWebSocket& socket, const QUrl& url);

// The proxy factory of the cloud network manager: the rule above for every request.
class BypassProxyFactory : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override;
};
