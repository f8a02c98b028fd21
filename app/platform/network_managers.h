#pragma once

#include <QNetworkAccessManager>

// The two HTTP clients of the app. Neither keeps cookies or a cache.

// Requests to modules on the local network: redirects are never followed (a reply that redirects
// comes back as it is, so a module's token never goes to another host) and no proxy is used,
// whatever the system or the environment says.
class ModuleNetworkManager : public QNetworkAccessManager {
    Q_OBJECT
public:
    explicit ModuleNetworkManager(QObject* parent = nullptr);

protected:
    // A request's own redirect policy does not override the manager's here.
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* body) override;
};

// Requests to the cloud: redirects only within the same scheme, host and port; the proxy by the
// rule of platform/proxy_rule.h.
class CloudNetworkManager : public QNetworkAccessManager {
    Q_OBJECT
public:
    explicit CloudNetworkManager(QObject* parent = nullptr);

protected:
    // A request may ask for manual redirects, never for a looser policy than same-origin.
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* body) override;
};
