/*
 * Plays the password-protected HTTP entrance of a fake module in front of its RpcEndpoint. The
 * route handler records the request, then takes one of three ways: trickle a body without end,
 * hold the request, or answer it at once. Held requests later go through the same answer() as
 * immediate ones, which serves login and password changes itself and passes other methods on once
 * the token is accepted. Password and tokens are shared state, so changing them also decides
 * requests still held.
 */
#include "fake_module_local_rpc.h"

#include "front_server.h"
#include "platform/errors.h"
#include "rpc_endpoint.h"

#include <QHttpServerRequest>
#include <QTimer>

#include <nlohmann/json.hpp>

namespace detail_fake_module_local_rpc {

// A body that does not parse becomes null, which answer() reads as an empty method name: without a
// valid token it gets 401 while a password is set, otherwise the raw body still reaches the
// endpoint.
Json parsedOrNull(const QByteArray& body) {
    try {
        return parseJson(body);
    } catch (const FormatError&) {
        return Json();
    }
}

// A missing or non-string value reads as empty text. In a login that cannot match, since
// setPassword keeps no empty password; in local_auth.set_password it removes the password.
QString textParam(const Json& request, const char* key) {
    if (!request.is_object() || !request.contains("params") || !request["params"].is_object()) return {};
    const Json& params = request["params"];
    return params.contains(key) && params[key].is_string() ? QString::fromStdString(params[key].get<std::string>())
                                                           : QString();
}

void writeJson(QHttpServerResponder& responder, const Json& reply) {
    responder.write(printJson(reply), QByteArrayLiteral("application/json"));
}

}  // namespace detail_fake_module_local_rpc

void ModuleLocalRpc::install(FrontServer& front, const QString& path, RpcEndpoint& methods) {
    methods_ = &methods;
    front.http().route(path, QHttpServerRequest::Method::Post,
                       [this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
                           ReceivedRequest received{request.url().path(), {}, request.body()};
                           for (const auto& [name, value] : request.headers())
                               received.headers.insert(name.toLower(), value);
                           // Recorded before any decision, so requests refused, held or trickled
                           // count as received too.
                           methods_->record(received);
                           const QByteArray token = received.headers.value("x-vxn-local-token");
                           if (onRequest) onRequest();
                           if (trickle_) {
                               // The responder must outlive this call, so it moves into trickles_.
                               // Trickling wins when silence is set as well.
                               auto kept = std::make_shared<QHttpServerResponder>(std::move(responder));
                               QPointer<QTcpSocket> socket(kept->socket());
                               trickles_.append({kept, socket, request.body(), token});
                               if (!socket) return;
                               socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                             "Content-Length: 1000000\r\n\r\n{");
                               auto* drip = new QTimer(socket.data());  // goes with the connection
                               QObject::connect(drip, &QTimer::timeout, socket.data(), [socket] {
                                   if (socket) socket->write(" ");
                               });
                               // At a 10 ms interval the remaining 999,999 bytes would take almost
                               // three hours.
                               drip->start(int(trickle_->count()));
                               return;
                           }
                           if (silent_) {
                               auto kept = std::make_shared<QHttpServerResponder>(std::move(responder));
                               held_.append({kept, QPointer<QTcpSocket>(kept->socket()), request.body(), token});
                               return;
                           }
                           answer(responder, request.body(), token);
                       });
}

void ModuleLocalRpc::setPassword(std::optional<QString> password) {
    password_ = std::move(password);
    if (password_ && password_->isEmpty()) password_.reset();
    // Tokens go even when the same password is set again. nextToken_ runs on, so after tok-1 is
    // forgotten the next login gets tok-2.
    tokens_.clear();
}

int ModuleLocalRpc::openTrickles() const {
    int open = 0;
    for (const Held& request : trickles_)
        if (request.socket && request.socket->state() == QAbstractSocket::ConnectedState) ++open;
    return open;
}

void ModuleLocalRpc::answerHeld() {
    // Requests are judged by the password and tokens of now, not of their arrival. Silence is not
    // lifted, so new ones are still held.
    const QList<Held> held = std::exchange(held_, {});
    for (const Held& request : held)
        if (request.socket) answer(*request.responder, request.body, request.token);
}

void ModuleLocalRpc::answer(QHttpServerResponder& responder, const QByteArray& body, const QByteArray& token) {
    using namespace detail_fake_module_local_rpc;
    const Json request = parsedOrNull(body);
    const std::string method =
        request.is_object() && request.contains("method") && request["method"].is_string() ? request["method"].get<std::string>() : "";
    // Login comes before the token check, as a client without a token must be able to get one.
    // With no password set, any login succeeds.
    if (method == "local_auth.login") {
        ++logins_;
        loginPasswords_.append(textParam(request, "password"));
        if (password_ && textParam(request, "password") != *password_) {
            ++refusals_;
            responder.write(QHttpServerResponder::StatusCode::Unauthorized);
            return;
        }
        const QString issued = QStringLiteral("tok-%1").arg(nextToken_++);
        tokens_.insert(issued);
        writeJson(responder, Json::object({{"params", Json::object({{"token", issued.toStdString()}})}}));
        return;
    }
    if (password_ && !tokens_.contains(QString::fromUtf8(token))) {
        ++refusals_;
        responder.write(QHttpServerResponder::StatusCode::Unauthorized);
        return;
    }
    if (method == "local_auth.set_password") {
        setPassword(textParam(request, "password"));
        writeJson(responder, Json::object({{"params", Json::object()}}));
        return;
    }
    writeJson(responder, methods_->answer(body));
}
