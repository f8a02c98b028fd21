#include "rpc_endpoint.h"

#include "front_server.h"
#include "platform/errors.h"

#include <QHttpServerRequest>
#include <QHttpServerResponse>

#include <nlohmann/json.hpp>

Json rpcError(int code, const QString& message) {
    Json error = Json::object();
    error["code"] = code;
    error["msg"] = message.toStdString();
    Json reply = Json::object();
    reply["error"] = std::move(error);
    return reply;
}

void RpcEndpoint::install(FrontServer& front, const QString& path) {
    front.http().route(path, QHttpServerRequest::Method::Post, [this](const QHttpServerRequest& request) {
        ReceivedRequest received{request.url().path(), {}, request.body()};
        for (const auto& [name, value] : request.headers()) received.headers.insert(name.toLower(), value);
        received_.append(received);
        QHttpServerResponse response(QByteArrayLiteral("application/json"), printJson(answer(request.body())));
        if (decorator_) decorator_(received, response);
        return response;
    });
}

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

QList<Json> RpcEndpoint::receivedParams(const char* method) const {
    QList<Json> params;
    for (const ReceivedRequest& request : received_) {
        const Json body = parseJson(request.body);
        if (body.is_object() && body.value("method", Json()) == method) params.append(body.value("params", Json()));
    }
    return params;
}
