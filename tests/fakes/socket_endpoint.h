#pragma once

#include "platform/json.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class FrontServer;
class QWebSocket;

// Whether a received message is a request envelope ("header" "type" "REQ").
bool isRequestEnvelope(const Json& message);
// The "RESP" envelope answering a request envelope: source and destination swapped, its "seq" and
// "cid" kept, `payload` inside.
Json replyEnvelope(const Json& request, Json payload);

// A websocket path of a fake peer: it keeps every text frame received and can push to every open
// socket. A test may answer each frame.
class SocketEndpoint : public QObject {
    Q_OBJECT
public:
    // Answers one received text frame; none sends nothing back.
    using Responder = std::function<std::optional<Json>(const QString& message)>;

    void install(FrontServer& front, const QString& path);
    void setResponder(Responder responder) { responder_ = std::move(responder); }

    const QList<QString>& received() const { return received_; }
    void push(const Json& message);
    qsizetype openSockets() const;

signals:
    void socketOpened();
    void messageReceived(const QString& message);

private:
    QList<QPointer<QWebSocket>> sockets_;
    QList<QString> received_;
    Responder responder_;
};
