#pragma once

#include "front_server.h"
#include "platform/json.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpSocket>

#include <functional>
#include <optional>

class QWebSocket;
class RpcEndpoint;

// The cloud's front server, which can stall: while stalled, new connections are accepted and never
// answered (a cloud that hangs in the upgrade).
class StallableFront : public FrontServer {
    Q_OBJECT
public:
    using FrontServer::FrontServer;
    void setStalled(bool stalled);
    bool stalled() const { return stalled_; }
    // Connections held unanswered that are still open.
    qsizetype heldConnections() const;

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    bool stalled_ = false;
    QList<QPointer<QTcpSocket>> held_;
};

// The user socket of the cloud, "/api/v1?type=phone&token=…": request envelopes are answered by
// their "cid" (a test says what each module answers), pushes go out in the v1 (method and params) and
// v2 (header and payload) forms, upgrades can be refused with a chosen status, and faults can be
// injected: drop every connection, stall, close with a code.
class FakeCloudSocket : public QObject {
    Q_OBJECT
public:
    // Answers one received text frame that is not a request envelope; none sends nothing back.
    using Responder = std::function<std::optional<Json>(const QString& message)>;
    // The payload of the reply to one request envelope; none leaves it unanswered.
    using ModuleResponder = std::function<std::optional<Json>(const Json& envelope)>;

    void install(StallableFront& front, const QString& path);

    void setResponder(Responder responder) { responder_ = std::move(responder); }
    // Without one, every request is answered {"id": the request's id, "result": {}}.
    void setModuleResponder(ModuleResponder responder) { moduleResponder_ = std::move(responder); }
    // A device request for module `mid` is handed to that module's JSON-RPC methods (a FakeModule's
    // rpc()), which answer it and keep it as received, before any module responder is asked.
    void relayTo(const QString& mid, RpcEndpoint& module) { relays_.insert(mid, &module); }
    // The token upgrades must carry; none accepts any non-empty token. A wrong one is refused with 401.
    void setAcceptedToken(std::optional<QString> token) { acceptedToken_ = std::move(token); }
    // Refuses every upgrade with `status` until cleared with none.
    void refuseUpgrades(std::optional<int> status) { refusal_ = status; }

    // Faults.
    // Ends every open socket at once, without a close frame.
    void dropAll();
    // Closes every open socket with `code` and `reason`.
    void closeAll(int code, const QString& reason = {});
    // While stalled, new connections hang in the upgrade and no request envelope is answered.
    void setStalled(bool stalled);

    // Pushes to every open socket.
    void push(const Json& message);
    // A text frame as it is, JSON or not.
    void pushText(const QString& text);
    void pushV1(const QString& method, const Json& params);
    void pushV2(const QString& mid, const Json& params, const QString& type = QStringLiteral("NOTIFY"));

    // The payload of a refused command: {"error": {"code", "reason", "msg"}}.
    static Json errorPayload(int code, const QString& reason, const QString& message);

    const QList<QString>& received() const { return received_; }
    const QList<Json>& envelopes() const { return envelopes_; }
    // Drops the kept texts and envelopes (see RpcEndpoint::forgetReceived).
    void forgetReceived() {
        received_.clear();
        envelopes_.clear();
    }
    const QList<UpgradeRequest>& upgrades() const { return upgrades_; }
    // Close codes of sockets that ended, as the server read them (the client's code).
    const QList<int>& closeCodes() const { return closeCodes_; }
    qsizetype openSockets() const;

signals:
    void socketOpened();
    void messageReceived(const QString& message);

private:
    int gate(const UpgradeRequest& request);
    void onSocket(QWebSocket* socket);
    void onText(QWebSocket* socket, const QString& message);

    StallableFront* front_ = nullptr;
    QString path_;
    QList<QPointer<QWebSocket>> sockets_;
    QList<QString> received_;
    QList<Json> envelopes_;
    QList<UpgradeRequest> upgrades_;
    QList<int> closeCodes_;
    Responder responder_;
    ModuleResponder moduleResponder_;
    QHash<QString, RpcEndpoint*> relays_;
    std::optional<QString> acceptedToken_;
    std::optional<int> refusal_;
};
