/*
 * Turns method calls into JSON requests to the cloud and its replies into checked results. Nearly
 * all calls go through send, which adds the server address and hands back only the decoded body;
 * the SMS-code request builds its own because it needs an extra header. A status outside 200-299
 * has already been thrown by the HTTP client as HttpError, so the parsing here sees successful
 * replies only. Sign-in and profile replies of the wrong shape throw, while the settings parsers
 * fall back to defaults. The object keeps nothing between calls except the client reference, which
 * must outlive it.
 */
#include "services/backend_service.h"

#include "globals.h"
#include "platform/preference_store.h"
#include "platform/registry.h"
#include "services/cloud_http_client.h"
#include "utils/utils.h"
#include "utils/log_a.h"

#include <QCoreApplication>

#include <nlohmann/json.hpp>

namespace detail_backend_service {

// The deployment's access value of the SMS-code request, or none.
std::optional<QString> smsPass() {
    // Read anew for each request, so a changed preference counts from the next one. An unopened
    // container, a missing or non-string entry and a blank text all end as none.
    const PreferenceContainer* dev = PreferenceStore::I().opened(QStringLiteral("dev"));
    if (!dev) return std::nullopt;
    const std::optional<Json> stored = dev->read(QStringLiteral("state.sms_pass"));
    if (!stored || !stored->is_string()) return std::nullopt;
    const QString value = QString::fromStdString(stored->get<std::string>()).trimmed();
    if (value.isEmpty()) return std::nullopt;
    return value;
}

// Returns a copy of the reply's "user" object, so the result does not depend on the reply's
// lifetime. A missing or non-object "user" throws.
Json userMapOf(const Json& reply) {
    if (reply.is_object()) {
        const auto user = reply.find("user");
        if (user != reply.end() && user->is_object()) return *user;
    }
    throw AppError("Invalid profile response");
}

}  // namespace detail_backend_service

// The base class is initialised first, so the text is built before messageCode is moved into its
// member. Absent parts are written as null: status 400 without a code gives "Account deletion code
// refused (400, null)".
AccountDeletionCodeException::AccountDeletionCodeException(std::optional<int> statusCode, std::optional<QString> messageCode)
    : std::runtime_error(QStringLiteral("Account deletion code refused (%1, %2)")
                             .arg(statusCode ? QString::number(*statusCode) : QStringLiteral("null"),
                                  messageCode.value_or(QStringLiteral("null")))
                             .toStdString()),
      statusCode(statusCode),
      messageCode(std::move(messageCode)) {}

// Accepts a "settings" object as it stands, without checking its fields; other replies give an
// empty version 1 document, so callers always receive an object.
UserLocationsSettingsResponse UserLocationsSettingsResponse::fromData(const Json& reply) {
    if (reply.is_object()) {
        const auto settings = reply.find("settings");
        if (settings != reply.end() && settings->is_object()) return {*settings};
    }
    Json defaults = Json::object();
    defaults["version"] = 1;
    defaults["locations"] = Json::array();
    defaults["moduleLocationIdsByMid"] = Json::object();
    return {defaults};
}

// The flag counts only as a JSON boolean inside "settings". A text such as "false", or a missing
// flag, falls through to the default of true.
NotificationPreferencesResponse NotificationPreferencesResponse::fromData(const Json& reply) {
    if (reply.is_object()) {
        const auto settings = reply.find("settings");
        if (settings != reply.end() && settings->is_object()) {
            const auto flag = settings->find("marketingEnabled");
            if (flag != settings->end() && flag->is_boolean()) return {flag->get<bool>()};
        }
    }
    return {true};
}

BackendService& BackendService::I() { return Registry::find<BackendService>(); }

std::optional<QString> BackendService::_nonEmptyString(const Json& value) {
    if (value.is_null()) return std::nullopt;
    const QString text = jsonTextForm(value).trimmed();
    if (text.isEmpty()) return std::nullopt;
    return text;
}

// Flattens a login reply into one user object. {"user": {"id": 7}, "token": "t"} becomes {"id": 7,
// "token": "t"}; without a nested "user" object the data is returned unchanged.
Json BackendService::_extractUserData(const Json& data) {
    const auto user = data.find("user");
    if (user == data.end() || !user->is_object()) return data;
    Json copy = *user;
    const auto token = data.find("token");
    const auto own = copy.find("token");
    // The outer token only fills a gap: a non-null token already inside the user object wins.
    if (token != data.end() && !token->is_null() && (own == copy.end() || own->is_null())) copy["token"] = *token;
    return copy;
}

// The method, path and body are taken by value because the coroutine may outlive the caller's
// arguments. Failures of the fetch pass through unchanged.
Task<Json> BackendService::send(QByteArray method, QString path, std::optional<Json> body, bool redactBody,
                                std::shared_ptr<CancelToken> abort) {
    HttpRequest request;
    request.method = std::move(method);
    request.target = server_url() + path;
    request.body = std::move(body);
    // Only a mark for the client's interceptors, which receive the request with its extras; the
    // flag itself does not alter the body.
    if (redactBody) request.extras["redactBody"] = true;
    request.cancelToken = std::move(abort);
    HttpResponse response = co_await client_.fetch(std::move(request));
    co_return std::move(response.data);
}

Task<Json> BackendService::req_sms_code(QString phone, QString signature, std::shared_ptr<CancelToken> abort) {
    LogA::d(QStringLiteral("req sms code for signature set=") + (signature.isEmpty() ? "false" : "true"));
    // Checked before the request is built, so a missing value surfaces as a translated AppError
    // rather than as an HTTP failure.
    const std::optional<QString> pass = detail_backend_service::smsPass();
    if (!pass) {
        throw AppError(QCoreApplication::translate(
                           "BackendService", "SMS sign-in is not set up on this installation. Please contact support.")
                           .toStdString());
    }
    HttpRequest request;
    request.method = QByteArrayLiteral("POST");
    request.target = server_url() + QStringLiteral("/auth/req_sms_code");
    Json body = Json::object();
    body["phone"] = phone;
    body["signature"] = signature;
    request.body = std::move(body);
    request.headers.insert(QByteArrayLiteral("pass"), pass->toUtf8());
    request.cancelToken = std::move(abort);
    try {
        HttpResponse response = co_await client_.fetch(std::move(request));
        co_return std::move(response.data);
    } catch (const HttpError& error) {
        // Only the type name is logged, with "HttpError" standing in when the client named no
        // underlying type, as for a cancelled call or a bad status. The rethrow keeps the original
        // error, with its response, for the caller.
        LogA::w(QStringLiteral("req sms code error runtimeType=") +
                (error.underlyingType.isEmpty() ? QStringLiteral("HttpError") : error.underlyingType));
        throw;
    }
}

// The outcome depends on two fields of "data". A non-blank tempToken asks for the password
// whatever the status says; no token and another status means success; "awaiting_password" without
// a usable token is an error.
Task<SmsLoginResult> BackendService::login_with_sms(QString phone, qint64 code) {
    Json body = Json::object();
    body["phone"] = phone;
    body["code"] = code;
    body["deviceId"] = co_await Utils::deviceId();
    const Json reply = co_await send(QByteArrayLiteral("POST"), QStringLiteral("/auth/login_with_sms"), std::move(body));
    const Json* data = reply.is_object() && reply.contains("data") ? &reply["data"] : nullptr;
    if (!data || !data->is_object()) throw AppError("Invalid login response");
    const Json copy = *data;
    // A tempToken of spaces only counts as absent here, so it cannot start a password step.
    const std::optional<QString> tempToken = _nonEmptyString(copy.value("tempToken", Json()));
    const QString status = copy.contains("status") ? jsonTextForm(copy["status"]) : QString();
    if (status != QLatin1String("awaiting_password") && !tempToken) co_return SmsLoginResult::success(_extractUserData(copy));
    if (tempToken) {
        const auto sentPhone = copy.find("phone");
        // The cloud's form of the number is preferred; the number the caller typed serves when the
        // reply has none.
        const QString shownPhone = sentPhone != copy.end() && !sentPhone->is_null() ? jsonTextForm(*sentPhone) : phone;
        co_return SmsLoginResult::awaitingPassword(shownPhone, *tempToken);
    }
    throw AppError("Invalid password login challenge");
}

// Second step after login_with_sms answered with a tempToken. The "data" object is returned as it
// came, without _extractUserData, so a nested "user" stays nested for the caller.
Task<Json> BackendService::finalize_password_login(QString password, QString tempToken) {
    Json body = Json::object();
    body["tempToken"] = tempToken;
    body["password"] = password;
    body["deviceId"] = co_await Utils::deviceId();
    // The final true marks the body for redaction, since it carries the password and the temporary
    // token.
    const Json reply =
        co_await send(QByteArrayLiteral("POST"), QStringLiteral("/auth/finalize_password_login"), std::move(body), true);
    if (reply.is_object() && reply.contains("data") && reply["data"].is_object()) co_return reply["data"];
    throw AppError("Invalid finalize login response");
}

Task<Json> BackendService::getCurrentUserProfile(std::shared_ptr<CancelToken> abort) {
    const Json reply = co_await send(QByteArrayLiteral("GET"), QStringLiteral("/user/me"), std::nullopt, false, std::move(abort));
    co_return detail_backend_service::userMapOf(reply);
}

// Sends the name alone to the path the locale update also uses, and returns the user object from
// the reply rather than the text that was sent.
Task<Json> BackendService::updateProfileName(QString name) {
    Json body = Json::object();
    body["name"] = name.trimmed();
    const Json reply = co_await send(QByteArrayLiteral("PATCH"), QStringLiteral("/user/profile"), std::move(body));
    co_return detail_backend_service::userMapOf(reply);
}

Task<Json> BackendService::updateProfileLocale(QString locale) {
    Json body = Json::object();
    body["locale"] = locale;
    const Json reply = co_await send(QByteArrayLiteral("PATCH"), QStringLiteral("/user/profile"), std::move(body));
    co_return detail_backend_service::userMapOf(reply);
}

Task<Json> BackendService::checkAppUpdatePolicy(Json request, std::shared_ptr<CancelToken> abort) {
    const Json reply =
        co_await send(QByteArrayLiteral("POST"), QStringLiteral("/app-updates/check"), std::move(request), true, std::move(abort));
    // Only the outer shape is checked; the caller has to validate the policy's fields.
    if (!reply.is_object()) throw FormatError("Invalid app update policy response");
    co_return reply;
}

Task<UserLocationsSettingsResponse> BackendService::getUserLocationSettings() {
    co_return UserLocationsSettingsResponse::fromData(
        co_await send(QByteArrayLiteral("GET"), QStringLiteral("/user/settings/locations"), std::nullopt));
}

// The result is parsed from the cloud's reply, not from the settings passed in, which have been
// moved into the request.
Task<UserLocationsSettingsResponse> BackendService::putUserLocationSettings(Json settings) {
    co_return UserLocationsSettingsResponse::fromData(
        co_await send(QByteArrayLiteral("PUT"), QStringLiteral("/user/settings/locations"), std::move(settings)));
}

Task<NotificationPreferencesResponse> BackendService::getNotificationPreferences() {
    co_return NotificationPreferencesResponse::fromData(
        co_await send(QByteArrayLiteral("GET"), QStringLiteral("/user/settings/notifications"), std::nullopt));
}

Task<NotificationPreferencesResponse> BackendService::putNotificationPreferences(bool marketingEnabled) {
    Json body = Json::object();
    body["version"] = 1;
    body["marketingEnabled"] = marketingEnabled;
    co_return NotificationPreferencesResponse::fromData(
        co_await send(QByteArrayLiteral("PUT"), QStringLiteral("/user/settings/notifications"), std::move(body)));
}

// Separates a refusal by the cloud from a failure to reach it. A reply with status 429 and a
// messageCode becomes AccountDeletionCodeException carrying both.
Task<> BackendService::requestAccountDeletionCode() {
    try {
        co_await send(QByteArrayLiteral("POST"), QStringLiteral("/auth/req_account_deletion_code"), Json::object());
    } catch (const HttpError& error) {
        // Time-outs, cancellation and connection errors have no response and go on as the original
        // HttpError.
        if (!error.response) throw;
        std::optional<QString> messageCode;
        const Json& body = error.response->data;
        // The body may be null or plain text when the reply was not JSON, so its type is tested
        // before the lookup; the exception then carries the status alone.
        if (body.is_object() && body.contains("messageCode") && !body["messageCode"].is_null())
            messageCode = jsonTextForm(body["messageCode"]);
        throw AccountDeletionCodeException(error.response->status, messageCode);
    }
}
