#pragma once

// The local websocket "/ws" of a FakeModule, as a module on the LAN serves it. With a local password
// set, an upgrade without a token the module issued ("lt" query value or header "X-VXN-Local-Token")
// is refused with HTTP 401. On an open socket it answers a text "ping" with "pong" and the identity
// probe {"method": "config.get", "id": n} with {"id": n, "src": <its id>, "params": <its
// configuration>}, answers a request envelope ({"header": {"type": "REQ", ...}, "payload": <request>})
// with a "RESP" envelope whose payload its methods give, and pushes its state and configuration when
// told. A test can make it answer as
// another module, fall silent, drop its sockets or refuse upgrades with a status of its choosing.

#include "front_server.h"
#include "platform/json.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class ModuleLocalRpc;
class RpcEndpoint;
class QWebSocket;

class ModuleLocalSocket : public QObject {
    Q_OBJECT
public:
    // Answers one received text frame; none sends nothing back.
    using Responder = std::function<std::optional<Json>(const QString& message)>;

    // `methods` gives the configuration the probe reply carries ("config.get"); `local` the password
    // and the tokens the handshake checks.
    void install(FrontServer& front, const QString& path, QString id, RpcEndpoint& methods, ModuleLocalRpc& local);

    // A test's own answers, in place of the module's (ping, probe).
    void setResponder(Responder responder) { responder_ = std::move(responder); }

    const QList<QString>& received() const { return received_; }
    // Sends a text frame to every open socket.
    void push(const Json& message);
    // Sends a binary frame to every open socket.
    void pushBinary(const QByteArray& bytes);
    qsizetype openSockets() const;
    // Upgrades let through and upgrades refused, and the head of every upgrade request seen.
    int accepted() const { return accepted_; }
    int refused() const { return refused_; }
    const QList<UpgradeRequest>& upgrades() const { return upgrades_; }

    // A state push {"method": "NotifyStatus", "src": id, "params": {"mid": id, "s": s}}.
    void pushState(qint64 s = 0);
    // A configuration push {"method": "NotifyConfig", "src": id, "params": <configuration>}.
    void pushConfig();

    // The module names `id` in its probe replies and pushes (none: itself again).
    void answerAs(std::optional<QString> id) { answerAs_ = std::move(id); }
    // A silent module takes every frame in and answers none of them (no pong, no probe reply).
    void setSilent(bool silent) { silent_ = silent; }
    // Aborts every open socket, as a module that lost power.
    void dropAll();
    // Every upgrade is refused with `status` (none: the handshake decides again).
    void refuseUpgrades(std::optional<int> status) { refuseWith_ = status; }

signals:
    void socketOpened();
    void messageReceived(const QString& message);

private:
    int gate(const UpgradeRequest& request);
    std::optional<Json> answer(const QString& message) const;
    Json replyEnvelope(const Json& request) const;
    QString name() const { return answerAs_.value_or(id_); }
    Json configuration() const;

    QString id_;
    RpcEndpoint* methods_ = nullptr;
    ModuleLocalRpc* local_ = nullptr;
    QList<QPointer<QWebSocket>> sockets_;
    QList<QString> received_;
    QList<UpgradeRequest> upgrades_;
    Responder responder_;
    std::optional<QString> answerAs_;
    std::optional<int> refuseWith_;
    bool silent_ = false;
    int accepted_ = 0;
    int refused_ = 0;
};
