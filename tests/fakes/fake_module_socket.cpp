/*
 * Serves the module's end of a local websocket. The front server asks gate() about each upgrade on
 * a known path, and every socket let through is kept in sockets_ and has its text frames answered
 * by the test's responder or by answer(). Configuration and envelope replies come from the
 * module's own RpcEndpoint, so the socket gives what its methods give. The push methods write to
 * whichever kept sockets are still connected.
 */
#include "fake_module_socket.h"

#include "fake_module_local_rpc.h"
#include "platform/errors.h"
#include "rpc_endpoint.h"
#include "socket_endpoint.h"

#include <QWebSocket>

#include <nlohmann/json.hpp>

#include <algorithm>

// The endpoint, the local RPC object and this object are held by plain pointer or captured in
// handlers, so they must outlive the traffic on the front server.
void ModuleLocalSocket::install(FrontServer& front, const QString& path, QString id, RpcEndpoint& methods,
                                ModuleLocalRpc& local) {
    id_ = std::move(id);
    methods_ = &methods;
    local_ = &local;
    front.setUpgradeGate([this](const UpgradeRequest& request) { return gate(request); });
    front.addSocketRoute(path, [this](QWebSocket* socket) {
        sockets_.append(socket);
        connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString& message) {
            received_.append(message);
            // A responder replaces answer() entirely, including its silence check. The reply is
            // sent before the signal, so a listener that pushes a frame does so after it.
            const std::optional<Json> reply = responder_ ? responder_(message) : answer(message);
            if (reply) socket->sendTextMessage(QString::fromUtf8(printJson(*reply)));
            emit messageReceived(message);
        });
        emit socketOpened();
    });
}

// A status set by the test wins over the token check. The "lt" query value is looked at first and
// the header only when that is empty, so a wrong "lt" gives 401 even beside a valid header.
int ModuleLocalSocket::gate(const UpgradeRequest& request) {
    upgrades_.append(request);
    int status = refuseWith_.value_or(0);
    if (status == 0 && local_->password()) {
        QString token = request.query.queryItemValue(QStringLiteral("lt"), QUrl::FullyDecoded);
        if (token.isEmpty()) token = QString::fromUtf8(request.headers.value("x-vxn-local-token"));
        if (!local_->issuedTokens().contains(token)) status = 401;
    }
    if (status == 0) ++accepted_;
    else ++refused_;
    return status;
}

std::optional<Json> ModuleLocalSocket::answer(const QString& message) const {
    if (silent_) return std::nullopt;
    // Compared before parsing, since a bare ping is not JSON and would go unanswered.
    if (message == QLatin1String("ping")) return Json("pong");
    Json request;
    try {
        request = parseJson(message.toUtf8());
    } catch (const FormatError&) {
        return std::nullopt;
    }
    if (isRequestEnvelope(request)) return replyEnvelope(request);
    if (!request.is_object() || request.value("method", Json()) != Json("config.get") || !request.contains("id"))
        return std::nullopt;
    Json reply = Json::object();
    reply["id"] = request["id"];
    reply["src"] = name().toStdString();
    reply["params"] = configuration();
    return reply;
}

// The payload answered by the module's methods, in an envelope back to the sender under the request's
// sequence number.
Json ModuleLocalSocket::replyEnvelope(const Json& request) const {
    // The "::" picks the free function; without it the name would find this member, which takes
    // one argument.
    return ::replyEnvelope(request, methods_->answer(printJson(request.value("payload", Json()))));
}

// Falls back to an empty object when "config.get" gives no "params" object, so a caller can always
// set keys on the result.
Json ModuleLocalSocket::configuration() const {
    const Json reply = methods_->answer(QByteArrayLiteral(R"({"method":"config.get"})"));
    Json params = reply.is_object() && reply.contains("params") && reply["params"].is_object() ? reply["params"] : Json::object();
    if (answerAs_) params["mid"] = answerAs_->toStdString();
    return params;
}

void ModuleLocalSocket::push(const Json& message) {
    const QString text = QString::fromUtf8(printJson(message));
    for (const auto& socket : std::as_const(sockets_))
        if (socket && socket->state() == QAbstractSocket::ConnectedState) socket->sendTextMessage(text);
}

void ModuleLocalSocket::pushBinary(const QByteArray& bytes) {
    for (const auto& socket : std::as_const(sockets_))
        if (socket && socket->state() == QAbstractSocket::ConnectedState) socket->sendBinaryMessage(bytes);
}

// Counts instead of taking the list's size, because closed sockets stay in the list, as null
// pointers once deleted.
qsizetype ModuleLocalSocket::openSockets() const {
    return std::count_if(sockets_.begin(), sockets_.end(), [](const auto& socket) {
        return socket && socket->state() == QAbstractSocket::ConnectedState;
    });
}

void ModuleLocalSocket::pushState(qint64 s) {
    Json params = Json::object();
    params["mid"] = name().toStdString();
    params["s"] = s;
    Json packet = Json::object();
    packet["method"] = "NotifyStatus";
    packet["src"] = name().toStdString();
    packet["params"] = std::move(params);
    push(packet);
}

void ModuleLocalSocket::pushConfig() {
    Json packet = Json::object();
    packet["method"] = "NotifyConfig";
    packet["src"] = name().toStdString();
    packet["params"] = configuration();
    push(packet);
}

void ModuleLocalSocket::dropAll() {
    // The list is emptied first because abort() can emit disconnected at once, and code run by
    // that signal must not alter the list being walked.
    const QList<QPointer<QWebSocket>> sockets = std::exchange(sockets_, {});
    for (const auto& socket : sockets)
        if (socket) socket->abort();
}
