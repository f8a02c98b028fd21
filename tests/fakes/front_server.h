#pragma once

#include <QHash>
#include <QHostAddress>
#include <QHttpServer>
#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>
#include <QWebSocketServer>

#include <functional>

class QWebSocket;

// The head of a websocket upgrade request, as the gate sees it.
struct UpgradeRequest {
    QString path;
    QUrlQuery query;
    QHash<QByteArray, QByteArray> headers;  // names in lower case
};

// One host:port of a fake peer. It reads the head of every request: websocket upgrades go to a
// QWebSocketServer (or are refused with a status the test chooses), every other request goes to a
// QHttpServer with the routes of the peer.
class FrontServer : public QTcpServer {
    Q_OBJECT
public:
    // Decides an upgrade: 0 lets it through, any other value refuses it with that HTTP status.
    using UpgradeGate = std::function<int(const UpgradeRequest&)>;
    using SocketHandler = std::function<void(QWebSocket* socket)>;

    explicit FrontServer(QObject* parent = nullptr);

    // Listens on address:port; throws when the address is taken.
    void start(const QHostAddress& address, quint16 port);
    QUrl baseUrl() const;  // "http://address:port"

    QHttpServer& http() { return http_; }
    // A websocket path and what handles each new socket on it; other paths are refused with 404.
    void addSocketRoute(const QString& path, SocketHandler handler);
    void setUpgradeGate(UpgradeGate gate) { gate_ = std::move(gate); }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void route(QTcpSocket* socket);
    void refuse(QTcpSocket* socket, int status);
    void onNewSocket();

    QHttpServer http_;
    class HandOff;
    HandOff* handOff_;  // owned by http_
    QWebSocketServer sockets_;
    QHash<QString, SocketHandler> socketRoutes_;
    UpgradeGate gate_;
};
