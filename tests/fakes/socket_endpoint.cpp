#include "socket_endpoint.h"

#include "front_server.h"

#include <QWebSocket>

#include <nlohmann/json.hpp>

#include <algorithm>

void SocketEndpoint::install(FrontServer& front, const QString& path) {
    front.addSocketRoute(path, [this](QWebSocket* socket) {
        sockets_.append(socket);
        connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString& message) {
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

qsizetype SocketEndpoint::openSockets() const {
    return std::count_if(sockets_.begin(), sockets_.end(), [](const auto& socket) {
        return socket && socket->state() == QAbstractSocket::ConnectedState;
    });
}
