/*
 * Answers JSON-RPC posts for a fake peer and logs them. The route records a request, makes its
 * reply through answer(), lets the decorator alter it, then either writes it or parks it in held_
 * until release(). The log and the held replies are separate, so forgetReceived() does not touch a
 * waiting reply.
 */
#include "rpc_endpoint.h"

#include "front_server.h"
#include "platform/errors.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QPointer>
#include <QTcpSocket>

#include <algorithm>

#include <nlohmann/json.hpp>

Json rpcError(int code, const QString& message) {
    Json error = Json::object();
    error["code"] = code;
    error["msg"] = message.toStdString();
    Json reply = Json::object();
    reply["error"] = std::move(error);
    return reply;
}

// One parked reply. The responder is what the reply must be written through, and the guarded
// socket pointer turns null once the connection's socket is destroyed, which release() checks
// before writing.
struct RpcEndpoint::Held {
    QString method;
    std::shared_ptr<QHttpServerResponder> responder;
    QPointer<QTcpSocket> socket;
    std::shared_ptr<QHttpServerResponse> response;
};

// The handler captures `this`, so the endpoint must outlive the route's use.
void RpcEndpoint::install(FrontServer& front, const QString& path) {
    front.http().route(path, QHttpServerRequest::Method::Post, [this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
        ReceivedRequest received{request.url().path(), {}, request.body()};
        for (const auto& [name, value] : request.headers()) received.headers.insert(name.toLower(), value);
        // Logged before answer() runs, so a method handler already finds its own request in
        // received().
        received_.append(received);
        // The reply is fixed on arrival: a handler replaced while the reply is held does not
        // change it.
        auto response = std::make_shared<QHttpServerResponse>(QByteArrayLiteral("application/json"), printJson(answer(request.body())));
        if (decorator_) decorator_(received, *response);
        QString method;
        // Parsed again just to learn the method. A body that does not parse leaves it empty, so
        // its error reply is never held.
        try {
            const Json body = parseJson(request.body());
            if (body.is_object() && body.value("method", Json()).is_string()) method = QString::fromStdString(body["method"].get<std::string>());
        } catch (const FormatError&) {
        }
        if (!method.isEmpty() && heldMethods_.contains(method)) {
            auto kept = std::make_shared<QHttpServerResponder>(std::move(responder));
            held_.append(std::make_shared<Held>(Held{method, kept, QPointer<QTcpSocket>(kept->socket()), response}));
            return;
        }
        response->write(std::move(responder));
    });
}

// Ending a hold affects later requests; replies already parked still wait for release().
void RpcEndpoint::hold(const QString& method, bool held) {
    if (held) heldMethods_.insert(method);
    else heldMethods_.remove(method);
}

int RpcEndpoint::release(const QString& method) {
    int sent = 0;
    // The whole list is taken out first, and replies of other methods are put back in their old
    // order.
    const QList<std::shared_ptr<Held>> all = std::exchange(held_, {});
    for (const std::shared_ptr<Held>& held : all) {
        if (held->method != method) {
            held_.append(held);
            continue;
        }
        if (!held->socket) continue;
        held->response->write(std::move(*held->responder));
        ++sent;
    }
    return sent;
}

// Also counts replies whose connection has gone, until release() drops them.
int RpcEndpoint::heldCount(const QString& method) const {
    return int(std::count_if(held_.begin(), held_.end(), [&method](const std::shared_ptr<Held>& held) { return held->method == method; }));
}

// The checks go from outside in: unparsable text gives -32700, a wrong shape -32600, an unknown
// method -32601. The handler's result is returned as it is, with no envelope added, so a handler
// can return rpcError() itself.
Json RpcEndpoint::answer(const QByteArray& body) const {
    Json request;
    try {
        request = parseJson(body);
    } catch (const FormatError&) {
        return rpcError(-32700, QStringLiteral("Parse error"));
    }
    if (!request.is_object() || !request.contains("method") || !request["method"].is_string())
        return rpcError(-32600, QStringLiteral("Invalid request"));
    const auto method = methods_.constFind(QString::fromStdString(request["method"].get<std::string>()));
    if (method == methods_.constEnd()) return rpcError(-32601, QStringLiteral("Method not found"));
    return (*method)(request.contains("params") ? request["params"] : Json());
}

// Reads the log, so requests answered with an error count too, as do those added by record().
// Absent params appear as null, which keeps one entry per request.
QList<Json> RpcEndpoint::receivedParams(const char* method) const {
    QList<Json> params;
    for (const ReceivedRequest& request : received_) {
        const Json body = parseJson(request.body);
        if (body.is_object() && body.value("method", Json()) == method) params.append(body.value("params", Json()));
    }
    return params;
}
