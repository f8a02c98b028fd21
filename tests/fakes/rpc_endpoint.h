#pragma once

#include "platform/json.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

class FrontServer;
class QHttpServerResponse;

// A JSON-RPC request as a fake peer received it.
struct ReceivedRequest {
    QString path;
    QHash<QByteArray, QByteArray> headers;  // names in lower case
    QByteArray body;
};

// A JSON-RPC endpoint of a fake peer: POST requests to one path, answered by the methods a test
// installs. Each method takes the request's "params" (null when absent) and returns the whole reply
// object; unknown methods get a "Method not found" error reply.
class RpcEndpoint {
public:
    using Method = std::function<Json(const Json& params)>;
    // May add headers to the reply of a request.
    using Decorator = std::function<void(const ReceivedRequest& request, QHttpServerResponse& response)>;

    void install(FrontServer& front, const QString& path);
    void on(const QString& method, Method handler) { methods_.insert(method, std::move(handler)); }
    void setDecorator(Decorator decorator) { decorator_ = std::move(decorator); }
    const QList<ReceivedRequest>& received() const { return received_; }
    // The params of every received request of `method`, oldest first.
    QList<Json> receivedParams(const char* method) const;
    // Keeps a request that another route of the peer took in (the module's local road).
    void record(ReceivedRequest request) { received_.append(std::move(request)); }
    // Drops the kept requests: a benchmark sending thousands of them clears the log between
    // requests, so that the fake's own growing record does not spread the heap under what is timed.
    void forgetReceived() { received_.clear(); }

    // A slow peer: replies to requests of `method` are made as they arrive but held back until
    // released (in arrival order); a reply whose connection has gone is dropped.
    void hold(const QString& method, bool held = true);
    // Sends the held replies of `method`; how many went out.
    int release(const QString& method);
    int heldCount(const QString& method) const;

    // The reply to one request body; a body that is not a JSON object with a "method" text gets an
    // error reply.
    Json answer(const QByteArray& body) const;

private:
    struct Held;
    QHash<QString, Method> methods_;
    QSet<QString> heldMethods_;
    QList<std::shared_ptr<Held>> held_;
    QList<ReceivedRequest> received_;
    Decorator decorator_;
};

// The error reply of a device or the cloud: {"error": {"code": code, "msg": message}}.
Json rpcError(int code, const QString& message);
