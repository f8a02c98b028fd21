/*
 * Plays the sign-in flow and the profile paths. A request for an SMS code is followed by a login
 * with that code, which yields either a bearer token or, for an account with a second password, a
 * temporary token that the finalize step trades for a bearer token. Tokens lead to an account
 * through its phone number, and the profile paths accept a bearer token only if it was registered
 * here. Each handler records its request first and then looks for a scripted reply, which replaces
 * the usual checks and effects altogether.
 */
#include "fake_cloud_auth.h"

#include "front_server.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QTcpSocket>

#include <nlohmann/json.hpp>

namespace detail_fake_cloud_auth {

QHttpServerResponse reply(const Json& body, QHttpServerResponse::StatusCode status = QHttpServerResponse::StatusCode::Ok) {
    return QHttpServerResponse(QByteArrayLiteral("application/json"), printJson(body), status);
}

Json message(const char* text, const char* code = nullptr) {
    Json body = Json::object();
    body["message"] = text;
    if (code) body["messageCode"] = code;
    return body;
}

Json codeSent() {
    Json body = Json::object();
    body["sent"] = true;
    return body;
}

// A body that is no object, a missing key and a value that is no string all give an empty QString,
// so callers need no separate check for a malformed request.
QString textOf(const Json& body, const char* key) {
    const auto it = body.is_object() ? body.find(key) : body.end();
    return it != body.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

}  // namespace detail_fake_cloud_auth

QList<RestRequest> FakeCloudAuth::receivedAt(const QString& path) const {
    QList<RestRequest> matching;
    for (const RestRequest& request : received_)
        if (request.path == path) matching.append(request);
    return matching;
}

void FakeCloudAuth::replyNextWith(const QString& path, int status, QByteArray body) {
    scripted_[path].append({status, std::move(body)});
}

void FakeCloudAuth::holdCodeRequests(bool hold) {
    holdCodeRequests_ = hold;
    // Only requests that had passed the "pass" check were parked, so releasing them needs no
    // second check. The list is swapped out first, which leaves nothing to answer twice.
    if (hold) return;
    // Answered now, to whoever still waits.
    for (const HeldRequest& held : std::exchange(heldCodeRequests_, {}))
        if (held.socket) held.responder->write(printJson(detail_fake_cloud_auth::codeSent()), QByteArrayLiteral("application/json"));
}

std::optional<FakeCloudAuth::Scripted> FakeCloudAuth::takeScripted(const QString& path) {
    auto found = scripted_.find(path);
    // A path that was never scripted and one whose replies are used up look the same to the
    // caller, which then goes on to its usual answer.
    if (found == scripted_.end() || found->isEmpty()) return std::nullopt;
    return found->takeFirst();
}

RestRequest FakeCloudAuth::record(const QHttpServerRequest& request) {
    RestRequest received;
    received.path = request.url().path();
    // Names are lowered because the lookups use "authorization" and "pass" in lower case, however
    // the client spelled them. If a name comes twice, the later value replaces the earlier one.
    for (const auto& [name, value] : request.headers()) received.headers.insert(name.toLower(), value);
    try {
        received.body = request.body().isEmpty() ? Json() : parseJson(request.body());
    } catch (const std::exception&) {
        received.body = Json();
    }
    received_.append(received);
    return received;
}

std::optional<QString> FakeCloudAuth::bearerOf(const QHash<QByteArray, QByteArray>& headers) const {
    const QByteArray header = headers.value(QByteArrayLiteral("authorization"));
    // The scheme is matched with its exact case and one space, and mid(7) cuts off those seven
    // characters. An unregistered token counts as no token.
    if (!header.startsWith("Bearer ")) return std::nullopt;
    const QString token = QString::fromUtf8(header.mid(7));
    if (!tokens_.contains(token)) return std::nullopt;
    return token;
}

std::optional<QString> FakeCloudAuth::uidOf(const QHash<QByteArray, QByteArray>& requestHeaders) const {
    const std::optional<QString> token = bearerOf(requestHeaders);
    if (!token) return std::nullopt;
    // Goes from token to phone to account. An account whose user record has no string "_id" gives
    // nullopt, just like an invalid token.
    const auto account = accounts_.constFind(tokenOwners_.value(*token));
    if (account == accounts_.constEnd() || !account->user.is_object() || !account->user.value("_id", Json()).is_string())
        return std::nullopt;
    return QString::fromStdString(account->user["_id"].get<std::string>());
}

QString FakeCloudAuth::issueToken(const QString& phone) {
    // The counter is shared with the temporary tokens and only grows, so no number is given out
    // twice. For a phone ending in 4567, a first login with a second password gives "tmp-1" and
    // finalizing it gives "tok-4567-2".
    const QString token = QStringLiteral("tok-%1-%2").arg(phone.right(4)).arg(++issued_);
    tokens_.insert(token);
    tokenOwners_.insert(token, phone);
    return token;
}

Json FakeCloudAuth::signedInUser(const Account& account, const QString& token) const {
    // Works on a copy, so the token never gets into the stored user record, which the profile
    // paths send back.
    Json user = account.user;
    user["token"] = token;
    return user;
}

void FakeCloudAuth::decorate(const QHash<QByteArray, QByteArray>& requestHeaders, QHttpServerResponse& response) {
    if (!renewal_) return;
    const std::optional<QString> token = bearerOf(requestHeaders);
    // Without a valid token the renewal stays armed for a later request. With one it is used up:
    // the new token gets the same owner as the old, and the old one stays valid as well, since
    // nothing removes it from tokens_.
    if (!token) return;
    const QString renewed = *renewal_;
    renewal_.reset();
    tokens_.insert(renewed);
    tokenOwners_.insert(renewed, tokenOwners_.value(*token));
    response.setHeader(QByteArrayLiteral("newToken"), renewed.toUtf8());
}

void FakeCloudAuth::install(FrontServer& front) {
    using namespace detail_fake_cloud_auth;
    using Method = QHttpServerRequest::Method;
    using Status = QHttpServerResponse::StatusCode;
    const auto scriptedReply = [](const Scripted& scripted) {
        return QHttpServerResponse(QByteArrayLiteral("application/json"), scripted.body, static_cast<Status>(scripted.status));
    };

    front.http().route(QStringLiteral("/auth/req_sms_code"), Method::Post,
                       [this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
                           const RestRequest received = record(request);
                           // A scripted reply comes before both the "pass" check and the hold, so
                           // it goes out even while code requests are held.
                           if (const auto scripted = takeScripted(received.path)) {
                               responder.write(scripted->body, QByteArrayLiteral("application/json"),
                                               static_cast<QHttpServerResponder::StatusCode>(scripted->status));
                               return;
                           }
                           // Until setPass() has given a value, every unscripted request is
                           // refused. A refused request gets its 403 at once, even during a hold.
                           const bool allowed = !pass_.isEmpty() && received.headers.value(QByteArrayLiteral("pass")) == pass_.toUtf8();
                           if (allowed && holdCodeRequests_) {
                               auto kept = std::make_shared<QHttpServerResponder>(std::move(responder));
                               heldCodeRequests_.append({kept, QPointer<QTcpSocket>(kept->socket())});
                               return;
                           }
                           if (!allowed) {
                               responder.write(printJson(message("Access denied")), QByteArrayLiteral("application/json"),
                                               QHttpServerResponder::StatusCode::Forbidden);
                               return;
                           }
                           responder.write(printJson(codeSent()), QByteArrayLiteral("application/json"));
                       });

    front.http().route(QStringLiteral("/auth/login_with_sms"), Method::Post, [this, scriptedReply](const QHttpServerRequest& request) {
        const RestRequest received = record(request);
        if (const auto scripted = takeScripted(received.path)) return scriptedReply(*scripted);
        const QString phone = textOf(received.body, "phone");
        const auto account = accounts_.constFind(phone);
        const Json code = received.body.is_object() ? received.body.value("code", Json()) : Json();
        // An unknown phone and a wrong code get the same 401. The code must be a JSON integer:
        // with 1234 expected, the string "1234" is refused too.
        if (account == accounts_.constEnd() || !code.is_number_integer() || code.get<int>() != account->code)
            return reply(message("auth.wrong_code", "auth.wrong_code"), Status::Unauthorized);
        Json data = Json::object();
        // With a second password the SMS code alone earns no bearer token, only a temporary one
        // that remembers the phone for the finalize step. Without one, token and user are sent
        // side by side.
        if (account->password) {
            const QString temp = QStringLiteral("tmp-%1").arg(++issued_);
            tempTokens_.insert(temp, phone);
            data["status"] = "awaiting_password";
            data["tempToken"] = temp;
            data["phone"] = phone;
        } else {
            data["token"] = issueToken(phone);
            data["user"] = account->user;
        }
        Json body = Json::object();
        body["data"] = std::move(data);
        return reply(body);
    });

    front.http().route(QStringLiteral("/auth/finalize_password_login"), Method::Post, [this, scriptedReply](const QHttpServerRequest& request) {
        const RestRequest received = record(request);
        if (const auto scripted = takeScripted(received.path)) return scriptedReply(*scripted);
        const QString phone = tempTokens_.value(textOf(received.body, "tempToken"));
        const auto account = accounts_.constFind(phone);
        if (account == accounts_.constEnd() || !account->password || *account->password != textOf(received.body, "password"))
            return reply(message("auth.wrong_password", "auth.wrong_password"), Status::Unauthorized);
        // The temporary token is removed only after the password matched, so a wrong attempt can
        // be repeated with the same token, while a successful one cannot.
        tempTokens_.remove(textOf(received.body, "tempToken"));
        Json body = Json::object();
        // Here the token sits inside the user record, unlike in the reply of the SMS login, where
        // it stands next to it.
        body["data"] = signedInUser(*account, issueToken(phone));
        return reply(body);
    });

    // One handler serves both profile routes; the method decides whether it changes the record
    // before sending it back.
    auto profile = [this, scriptedReply](const QHttpServerRequest& request) {
        const RestRequest received = record(request);
        if (const auto scripted = takeScripted(received.path)) return scriptedReply(*scripted);
        const std::optional<QString> token = bearerOf(received.headers);
        if (!token) return reply(message("Unauthorized"), Status::Unauthorized);
        // operator[] would create a missing account, but tokens are issued only for accounts that
        // were found, and a renewed token takes over its predecessor's owner. The reference is
        // needed so that a PATCH changes the stored record.
        Account& account = accounts_[tokenOwners_.value(*token)];
        if (request.method() == QHttpServerRequest::Method::Patch && received.body.is_object()) {
            // The request's "name" is stored as "displayName". A key that is absent leaves its
            // field alone, and values are taken over without a type check.
            if (received.body.contains("name")) account.user["displayName"] = received.body["name"];
            if (received.body.contains("locale")) account.user["locale"] = received.body["locale"];
        }
        Json body = Json::object();
        body["user"] = account.user;
        QHttpServerResponse response = reply(body);
        // Reached only on the usual successful path, so a scripted reply or a 401 neither carries
        // nor uses up an armed renewal.
        decorate(received.headers, response);
        return response;
    };
    front.http().route(QStringLiteral("/user/me"), Method::Get, [profile](const QHttpServerRequest& request) {
        return profile(request);
    });
    front.http().route(QStringLiteral("/user/profile"), Method::Patch, [profile](const QHttpServerRequest& request) {
        return profile(request);
    });
}
