#pragma once

#include "platform/json.h"

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class FrontServer;
class QHttpServerRequest;
class QHttpServerResponse;

// One REST request as the fake cloud received it.
struct RestRequest {
    QString path;
    QHash<QByteArray, QByteArray> headers;  // names in lower case
    Json body;
};

// The cloud's sign-in and profile paths: "/auth/req_sms_code" (checks the "pass" header),
// "/auth/login_with_sms", "/auth/finalize_password_login", "/user/me" and "/user/profile". Every
// reply to a request with a valid bearer token may carry a renewed token in "newToken".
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
    // Adds the "newToken" header when a renewal is armed and the request carried a valid token.
    void decorate(const QHash<QByteArray, QByteArray>& requestHeaders, QHttpServerResponse& response);

private:
    RestRequest record(const QHttpServerRequest& request);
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
    int issued_ = 0;
};
