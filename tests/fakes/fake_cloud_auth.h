#pragma once

#include "platform/json.h"

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QHash>
#include <QPointer>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

class FrontServer;
class QHttpServerRequest;
class QHttpServerResponder;
class QTcpSocket;
class QHttpServerResponse;

// One REST request as the fake cloud received it.
struct RestRequest {
    QString path;
    QHash<QByteArray, QByteArray> headers;  // names in lower case
    Json body;
};

// The cloud's sign-in and profile paths: "/auth/req_sms_code" (checks the "pass" header),
// "/auth/login_with_sms", "/auth/finalize_password_login", "/user/me" and "/user/profile". Every
// reply to a request with a valid bearer token may carry a renewed token in "newToken". A refused
// code or second password is a 401 whose body names it in "messageCode" ("auth.wrong_code",
// "auth.wrong_password").
class FakeCloudAuth {
public:
    struct Account {
        QString phone;
        int code = 0;              // the SMS code the cloud "sent"
        Json user;                 // the user record ("_id", "displayName", ...), without token
        std::optional<QString> password;  // the second password, when the account has one
    };

    void install(FrontServer& front);

    // The "pass" value of this deployment; a request without it is refused with 403.
    void setPass(QString pass) { pass_ = std::move(pass); }
    void addAccount(Account account) { accounts_.insert(account.phone, std::move(account)); }
    // The next reply to a request with a valid token carries "newToken" with this token, which is
    // valid from then on.
    void renewNextWith(QString token) { renewal_ = std::move(token); }
    bool isValidToken(const QString& token) const { return tokens_.contains(token); }

    const QList<RestRequest>& received() const { return received_; }
    // The received requests of one path.
    QList<RestRequest> receivedAt(const QString& path) const;
    // The next request to `path` ("/auth/...", "/user/...") gets this reply instead of its usual one: the status
    // and the body as it is (JSON or not).
    void replyNextWith(const QString& path, int status, QByteArray body);
    // While on, SMS-code requests get no answer; turning it off answers the held ones.
    void holdCodeRequests(bool hold);
    // The "_id" of the account whose valid bearer token the headers carry.
    std::optional<QString> uidOf(const QHash<QByteArray, QByteArray>& requestHeaders) const;
    // Adds the "newToken" header when a renewal is armed and the request carried a valid token.
    void decorate(const QHash<QByteArray, QByteArray>& requestHeaders, QHttpServerResponse& response);

private:
    struct Scripted {
        int status;
        QByteArray body;
    };

    RestRequest record(const QHttpServerRequest& request);
    std::optional<Scripted> takeScripted(const QString& path);
    std::optional<QString> bearerOf(const QHash<QByteArray, QByteArray>& headers) const;
    QString issueToken(const QString& uid);
    Json signedInUser(const Account& account, const QString& token) const;

    QString pass_;
    QHash<QString, Account> accounts_;      // by phone
    QHash<QString, QString> tempTokens_;    // temporary token -> phone
    QHash<QString, QString> tokenOwners_;   // token -> phone
    QSet<QString> tokens_;
    std::optional<QString> renewal_;
    QList<RestRequest> received_;
    QHash<QString, QList<Scripted>> scripted_;  // by path, first due first
    struct HeldRequest {
        std::shared_ptr<QHttpServerResponder> responder;
        QPointer<QTcpSocket> socket;  // the caller may have gone
    };
    QList<HeldRequest> heldCodeRequests_;
    bool holdCodeRequests_ = false;
    int issued_ = 0;
};
