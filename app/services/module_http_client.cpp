#include "services/module_http_client.h"

#include "api/cloud_http_interceptor.h"
#include "platform/errors.h"
#include "platform/registry.h"
#include "utils/log_a.h"

#include <QStringList>

ModuleHttpClient::ModuleHttpClient() : client_(&manager_) {
    // The interceptor strips any cloud authorization from a request to a module, refuses calls of an
    // ended session and logs one line per call (never a body).
    client_.addInterceptor(std::make_unique<CloudHttpInterceptor>());
    // A module answers within its connect and receive limits; no device on the LAN holds a request
    // open longer by answering slowly, nor makes the app hold more than a module's largest reply.
    client_.deadline = kDeadline;
    client_.maxReplyBytes = kMaxReplyBytes;
}

ModuleHttpClient& ModuleHttpClient::I() {
    if (ModuleHttpClient* client = Registry::tryFind<ModuleHttpClient>()) return *client;
    return Registry::put(std::make_unique<ModuleHttpClient>());
}

std::optional<QString> moduleIpv4(const QString& text) {
    const QString trimmed = text.trimmed();
    const QStringList parts = trimmed.split(QLatin1Char('.'));
    if (parts.size() != 4) return std::nullopt;
    for (const QString& part : parts) {
        if (part.isEmpty() || part.size() > 3) return std::nullopt;
        for (const QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        if (part.size() > 1 && part.front() == QLatin1Char('0')) return std::nullopt;
        if (part.toInt() > 255) return std::nullopt;
    }
    return trimmed;
}

QUrl moduleRpcUrl(const QString& ip) {
    const std::optional<QString> address = moduleIpv4(ip);
    if (!address) throw InvalidArgumentError("Invalid module address: " + LogA::sanitize(ip).toStdString());
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(*address);
    url.setPath(QStringLiteral("/api/rpc"));
    return url;
}
