#pragma once

#include "platform/json.h"

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

class RpcEndpoint;

// The cloud's JSON-RPC methods ("/api/v1/rpc") with plausible answers, each of which a test may
// replace by another reply or by the cloud's error form {"error": {"code", "message", "data"}}.
class FakeCloudRpc {
public:
    void install(RpcEndpoint& endpoint);

    // Every method the cloud knows here.
    static const QList<QString>& methods();

    void setReply(const QString& method, Json reply) { replies_.insert(method, std::move(reply)); }
    // The error reply; `retryAfter` also sends that "retry-after" header.
    void setError(const QString& method, Json code, const QString& message, Json data = Json(),
                  std::optional<QByteArray> retryAfter = std::nullopt);
    void reset(const QString& method);
    // Whether a test set the reply of `method`.
    bool has(const QString& method) const { return replies_.contains(method); }

    // The "retry-after" header for a reply of `method`, when one was set.
    std::optional<QByteArray> retryAfterFor(const QString& method) const;

    // The reply to one request: the one a test set, else the plausible answer.
    Json answer(const QString& method, const Json& params) const;

private:

    QHash<QString, Json> replies_;
    QHash<QString, QByteArray> retryAfter_;
};

// The cloud's error reply.
Json cloudRpcError(Json code, const QString& message, Json data = Json());
