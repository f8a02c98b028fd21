#include "front_server.h"

#include <QTcpSocket>
#include <QWebSocket>

#include <stdexcept>

namespace detail_front_server {

constexpr qsizetype kMaxHead = 16 * 1024;

bool parseHead(const QByteArray& head, UpgradeRequest* request, bool* isUpgrade) {
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() < 3) return false;
    const QUrl target(QString::fromUtf8(requestLine[1]));
    request->path = target.path();
    request->query = QUrlQuery(target);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0) request->headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    *isUpgrade = request->headers.value("upgrade").toLower() == "websocket";
    return true;
}

QByteArray reasonFor(int status) {
    switch (status) {
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 503: return "Service Unavailable";
    default: return "Refused";
    }
}

}  // namespace detail_front_server

// The HTTP server takes connections from a QTcpServer only: this one hands over the connections the
// front server has routed to it. It listens too (on a free port of the same address), only because
// the HTTP server expects a listening server; nothing connects to it.
class FrontServer::HandOff : public QTcpServer {
public:
    void handOff(QTcpSocket* socket) {
        addPendingConnection(socket);
        emit newConnection();
    }
};

FrontServer::FrontServer(QObject* parent)
    : QTcpServer(parent), handOff_(new HandOff), sockets_(QStringLiteral("fake"), QWebSocketServer::NonSecureMode) {
    connect(&sockets_, &QWebSocketServer::newConnection, this, &FrontServer::onNewSocket);
}

void FrontServer::start(const QHostAddress& address, quint16 port) {
    if (!listen(address, port))
        throw std::runtime_error("cannot listen on " + address.toString().toStdString() + ":" +
                                 std::to_string(port) + ": " + errorString().toStdString());
    handOff_->listen(address, 0);
    http_.bind(handOff_);
}

QUrl FrontServer::baseUrl() const {
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(serverAddress().toString());
    url.setPort(serverPort());
    return url;
}

void FrontServer::addSocketRoute(const QString& path, SocketHandler handler) {
    socketRoutes_.insert(path, std::move(handler));
}

void FrontServer::incomingConnection(qintptr descriptor) {
    // Not handed to the HTTP server yet: the head decides where the connection goes.
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { route(socket); });
}

void FrontServer::route(QTcpSocket* socket) {
    const QByteArray peeked = socket->peek(detail_front_server::kMaxHead);
    const qsizetype end = peeked.indexOf("\r\n\r\n");
    if (end < 0) {
        if (peeked.size() >= detail_front_server::kMaxHead) refuse(socket, 400);
        return;  // wait for the rest of the head
    }
    socket->disconnect(this);  // routed once
    UpgradeRequest request;
    bool isUpgrade = false;
    if (!detail_front_server::parseHead(peeked.left(end), &request, &isUpgrade)) {
        refuse(socket, 400);
        return;
    }
    if (!isUpgrade) {
        // The HTTP server reads the request from the socket's buffer once it is told data is there.
        socket->setParent(handOff_);
        handOff_->handOff(socket);
        QMetaObject::invokeMethod(socket, [socket] { emit socket->readyRead(); }, Qt::QueuedConnection);
        return;
    }
    int status = socketRoutes_.contains(request.path) ? 0 : 404;
    if (status == 0 && gate_) status = gate_(request);
    if (status != 0) {
        refuse(socket, status);
        return;
    }
    sockets_.handleConnection(socket);
}

void FrontServer::refuse(QTcpSocket* socket, int status) {
    socket->disconnect(this);
    socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + detail_front_server::reasonFor(status) +
                  "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    socket->disconnectFromHost();
}

void FrontServer::onNewSocket() {
    while (QWebSocket* socket = sockets_.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
        const auto handler = socketRoutes_.constFind(socket->requestUrl().path());
        if (handler == socketRoutes_.constEnd()) {
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
            continue;
        }
        (*handler)(socket);
    }
}
