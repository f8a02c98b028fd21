#pragma once

// The level-sensor stream of a FakeModule: the text requests "stream.subscribe" and
// "stream.unsubscribe" on its local websocket switch the stream on and off (the module answers
// them nothing), and send() puts binary frames on the socket while it streams. A test can make it
// fall silent (subscriptions taken, no frames sent) or drop its sockets, and can push frames
// whatever the subscription (push()).

#include "platform/json.h"

#include <QByteArray>
#include <QList>
#include <QObject>

#include <nlohmann/json.hpp>  // Json fields held by value

class ModuleLocalSocket;

class ModuleStream : public QObject {
    Q_OBJECT
public:
    void install(ModuleLocalSocket& socket);

    bool streaming() const { return subscribed_ && !silent_; }
    // Sends `bytes` as one binary frame when streaming; true when sent.
    bool send(const QByteArray& bytes);
    // Sends `bytes` as one binary frame on every open socket, subscribed or not.
    void push(const QByteArray& bytes);
    void setSilent(bool silent) { silent_ = silent; }
    // Aborts the sockets; the subscription ends with them.
    void dropSockets();

    // Every stream request taken in, as sent, oldest first.
    QList<QString> requests;

signals:
    void subscribed();

private:
    ModuleLocalSocket* socket_ = nullptr;
    bool subscribed_ = false;
    bool silent_ = false;
};
