/*
 * Runs the websocket side of a fake peer. Each accepted socket is kept as a guarded pointer, and
 * its text frames go to the log, then the responder, then the signal. The two free functions
 * recognise a request envelope and build its answer, for use in a responder.
 */
#include "socket_endpoint.h"

#include "front_server.h"

#include <QWebSocket>

#include <nlohmann/json.hpp>

#include <algorithm>

void SocketEndpoint::install(FrontServer& front, const QString& path) {
    front.addSocketRoute(path, [this](QWebSocket* socket) {
        sockets_.append(socket);
        connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString& message) {
            // Logged first and signalled last, so a slot of messageReceived finds the frame in
            // received() and any reply already handed to the socket.
            received_.append(message);
            if (responder_)
                if (const auto reply = responder_(message)) socket->sendTextMessage(QString::fromUtf8(printJson(*reply)));
            emit messageReceived(message);
        });
        emit socketOpened();
    });
}

void SocketEndpoint::push(const Json& message) {
    const QString text = QString::fromUtf8(printJson(message));
    for (const auto& socket : sockets_)
        if (socket) socket->sendTextMessage(text);
}

// A socket may be closing or closed before it is deleted, so a non-null pointer alone does not
// count as open.
qsizetype SocketEndpoint::openSockets() const {
    return std::count_if(sockets_.begin(), sockets_.end(), [](const auto& socket) {
        return socket && socket->state() == QAbstractSocket::ConnectedState;
    });
}

bool isRequestEnvelope(const Json& message) {
    if (!message.is_object()) return false;
    const auto header = message.find("header");
    // value() throws on anything but an object, hence the is_object() check before it.
    return header != message.end() && header->is_object() && header->value("type", Json()) == Json("REQ");
}

// The request must have a "header" object, as isRequestEnvelope() ensures, because a const lookup
// does not create a missing key. Absent fields such as "seq" are answered as null.
Json replyEnvelope(const Json& request, Json payload) {
    const Json& header = request["header"];
    Json reply = Json::object();
    reply["header"] = Json::object({{"type", "RESP"},
                                    {"src", header.value("dst", Json())},
                                    {"dst", header.value("src", Json())},
                                    {"seq", header.value("seq", Json())},
                                    {"cid", header.value("cid", Json())}});
    reply["payload"] = std::move(payload);
    return reply;
}
