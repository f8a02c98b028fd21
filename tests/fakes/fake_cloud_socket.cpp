/*
 * Plays the server end of the user socket. An upgrade first passes gate(), an accepted socket goes
 * to onSocket(), and its text frames go to onText(), which logs them before it looks for an
 * answer. The stall flag lives in the front and serves both layers: it holds back new TCP
 * connections and also silences request envelopes on sockets that are already open. install() has
 * to run first, because onText() and setStalled() use the front it stores.
 */
#include "fake_cloud_socket.h"

#include "rpc_endpoint.h"
#include "socket_endpoint.h"

#include <QWebSocket>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace detail_fake_cloud_socket {

}  // namespace detail_fake_cloud_socket

// Ending a stall aborts the held connections instead of handing them to the server, so a client
// that hung in the upgrade sees its connection end and has to connect anew.
void StallableFront::setStalled(bool stalled) {
    stalled_ = stalled;
    if (stalled) return;
    for (const auto& socket : std::exchange(held_, {}))
        if (socket) socket->abort();
}

// An entry turns null once its socket is deleted. The state check also leaves out sockets that
// have closed but still wait for deleteLater.
qsizetype StallableFront::heldConnections() const {
    return std::count_if(held_.begin(), held_.end(), [](const auto& socket) {
        return socket && socket->state() == QAbstractSocket::ConnectedState;
    });
}

void StallableFront::incomingConnection(qintptr descriptor) {
    if (!stalled_) {
        FrontServer::incomingConnection(descriptor);
        return;
    }
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    // The front is the parent, but a held socket goes as soon as its peer hangs up, which clears
    // its QPointer in held_.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    held_.append(socket);  // read nothing, answer nothing
}

void FakeCloudSocket::install(StallableFront& front, const QString& path) {
    front_ = &front;
    path_ = path;
    front.setUpgradeGate([this](const UpgradeRequest& request) { return gate(request); });
    front.addSocketRoute(path, [this](QWebSocket* socket) { onSocket(socket); });
}

// Returns 0 to let the upgrade go on, or the HTTP status to refuse it with. The request is logged
// first, so refused upgrades are listed too, and a scripted refusal comes before the path check,
// so it also hits other paths.
int FakeCloudSocket::gate(const UpgradeRequest& request) {
    upgrades_.append(request);
    if (refusal_) return *refusal_;
    if (request.path != path_) return 0;
    if (request.query.queryItemValue(QStringLiteral("type")) != QLatin1String("phone")) return 400;
    // Full decoding matters for the comparison: a token sent as "a%2Bb" is compared as "a+b",
    // while the default decoding would leave the escape in place.
    const QString token = request.query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
    if (token.isEmpty() || (acceptedToken_ && token != *acceptedToken_)) return 401;
    return 0;
}

void FakeCloudSocket::onSocket(QWebSocket* socket) {
    sockets_.append(socket);
    connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString& message) { onText(socket, message); });
    connect(socket, &QWebSocket::disconnected, this, [this, socket] { closeCodes_.append(int(socket->closeCode())); });
    // Emitted after the socket is listed and connected, so a slot can push at once and reach it.
    emit socketOpened();
}

void FakeCloudSocket::onText(QWebSocket* socket, const QString& message) {
    using namespace detail_fake_cloud_socket;
    received_.append(message);
    Json parsed;
    // Text that is not JSON leaves parsed null. It is still logged and announced like other
    // frames.
    try {
        parsed = parseJson(message.toUtf8());
    } catch (const std::exception&) {
    }
    if (isRequestEnvelope(parsed)) {
        envelopes_.append(parsed);
        if (!front_->stalled()) {
            std::optional<Json> payload;
            const Json header = parsed.value("header", Json::object());
            const QString dst = header.is_object() && header.value("dst", Json()).is_string()
                                    ? QString::fromStdString(header["dst"].get<std::string>())
                                    : QString();
            // An id without a relay gives a null pointer and falls through to the module
            // responder, then to the default reply.
            if (RpcEndpoint* module = relays_.value(dst)) {
                const QByteArray body = printJson(parsed.value("payload", Json()));
                module->record(ReceivedRequest{QStringLiteral("cloud"), {}, body});
                payload = module->answer(body);
            } else if (moduleResponder_) {
                payload = moduleResponder_(parsed);
            } else {
                payload = Json::object({{"result", Json::object()}});
                const Json& request = parsed.value("payload", Json());
                if (request.is_object() && request.contains("id")) (*payload)["id"] = request["id"];
            }
            if (payload) socket->sendTextMessage(QString::fromUtf8(printJson(replyEnvelope(parsed, *payload))));
        }
    } else if (responder_) {
        if (const auto reply = responder_(message)) socket->sendTextMessage(QString::fromUtf8(printJson(*reply)));
    }
    // Comes last, so a waiting test finds the logs filled and the reply, if there is one, already
    // handed to the socket.
    emit messageReceived(message);
}

void FakeCloudSocket::dropAll() {
    for (const auto& socket : std::as_const(sockets_))
        if (socket) socket->abort();
}

void FakeCloudSocket::closeAll(int code, const QString& reason) {
    for (const auto& socket : std::as_const(sockets_))
        if (socket) socket->close(QWebSocketProtocol::CloseCode(code), reason);
}

void FakeCloudSocket::setStalled(bool stalled) { front_->setStalled(stalled); }

void FakeCloudSocket::push(const Json& message) { pushText(QString::fromUtf8(printJson(message))); }

void FakeCloudSocket::pushText(const QString& text) {
    for (const auto& socket : std::as_const(sockets_))
        if (socket) socket->sendTextMessage(text);
}

void FakeCloudSocket::pushV1(const QString& method, const Json& params) {
    push(Json::object({{"method", method.toStdString()}, {"params", params}}));
}

void FakeCloudSocket::pushV2(const QString& mid, const Json& params, const QString& type) {
    Json message = Json::object();
    message["header"] = Json::object({{"type", type.toStdString()}, {"src", mid.toStdString()}});
    message["payload"] = Json::object({{"params", params}});
    push(message);
}

Json FakeCloudSocket::errorPayload(int code, const QString& reason, const QString& message) {
    return Json::object(
        {{"error", Json::object({{"code", code}, {"reason", reason.toStdString()}, {"msg", message.toStdString()}})}});
}

qsizetype FakeCloudSocket::openSockets() const {
    return std::count_if(sockets_.begin(), sockets_.end(), [](const auto& socket) {
        return socket && socket->state() == QAbstractSocket::ConnectedState;
    });
}
