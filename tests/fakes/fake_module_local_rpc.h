#pragma once

// The local HTTP road of a FakeModule: POST "/api/rpc" as a module with a local password answers it.
// With a password set, a request without a token the module issued (header "X-VXN-Local-Token") gets
// HTTP 401; "local_auth.login" trades the password for a new token (401 for a wrong one) and
// "local_auth.set_password" sets or, with an empty password, removes it (every issued token is
// forgotten). Other methods go to the module's RpcEndpoint. The module can also fall silent: requests
// are then held, unanswered, until it is told to answer them.

#include "platform/json.h"

#include <QHttpServerResponder>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTcpSocket>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class FrontServer;
class RpcEndpoint;

class ModuleLocalRpc {
public:
    void install(FrontServer& front, const QString& path, RpcEndpoint& methods);

    void setPassword(std::optional<QString> password);
    const std::optional<QString>& password() const { return password_; }
    // Tokens "local_auth.login" handed out and still valid.
    const QSet<QString>& issuedTokens() const { return tokens_; }
    // A token as if a login had handed it out earlier (the app holds it from an older session).
    void issueToken(const QString& token) { tokens_.insert(token); }

    // While silent, requests wait without an answer.
    void setSilent(bool silent) { silent_ = silent; }
    qsizetype heldRequests() const { return held_.size(); }
    // Answers every held request as it would have been answered (sockets already gone are skipped).
    void answerHeld();

    // While trickling, every request gets a status line and headers announcing a long body, then one
    // byte of it per `interval` of real time, never the end: a device that never finishes its reply.
    void setTrickle(std::optional<std::chrono::milliseconds> interval) { trickle_ = interval; }
    // Requests trickled to so far, and those whose connection the app still holds open.
    int trickled() const { return int(trickles_.size()); }
    int openTrickles() const;

    // Runs as each request arrives, before it is answered or held.
    std::function<void()> onRequest;

    // Requests refused with 401, and logins tried.
    int refusals() const { return refusals_; }
    int logins() const { return logins_; }
    // The password of every login tried, in order.
    const QList<QString>& loginPasswords() const { return loginPasswords_; }

private:
    struct Held {
        std::shared_ptr<QHttpServerResponder> responder;
        QPointer<QTcpSocket> socket;
        QByteArray body;
        QByteArray token;
    };
    void answer(QHttpServerResponder& responder, const QByteArray& body, const QByteArray& token);

    RpcEndpoint* methods_ = nullptr;
    std::optional<QString> password_;
    QSet<QString> tokens_;
    bool silent_ = false;
    QList<Held> held_;
    std::optional<std::chrono::milliseconds> trickle_;
    QList<Held> trickles_;
    int refusals_ = 0;
    int logins_ = 0;
    QList<QString> loginPasswords_;
    int nextToken_ = 1;
};
