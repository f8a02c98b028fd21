#pragma once

#include "platform/json.h"
#include "platform/task.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <memory>
#include <optional>

class CancelToken;
class CloudHttpClient;

// The reply of the SMS sign-in: the user data, or the temporary token of a login that still needs the
// account's second password.
struct SmsLoginResult {
    std::optional<Json> userData;
    std::optional<QString> tempToken;
    std::optional<QString> phone;

    bool requiresPassword() const { return tempToken && !tempToken->isEmpty(); }
    static SmsLoginResult success(Json userData) { return {std::move(userData), std::nullopt, std::nullopt}; }
    static SmsLoginResult awaitingPassword(QString phone, QString tempToken) {
        return {std::nullopt, std::move(tempToken), std::move(phone)};
    }
};

// The synchronised location settings: {"version", "locations", "moduleLocationIdsByMid"}.
struct UserLocationsSettingsResponse {
    Json settings;
    static UserLocationsSettingsResponse fromData(const Json& reply);
};

struct NotificationPreferencesResponse {
    bool marketingEnabled = true;
    static NotificationPreferencesResponse fromData(const Json& reply);
};

// The account's deletion-code request refused by the cloud.
class AccountDeletionCodeException : public std::runtime_error {
public:
    AccountDeletionCodeException(std::optional<int> statusCode, std::optional<QString> messageCode);
    std::optional<int> statusCode;
    std::optional<QString> messageCode;
};

// The client of the cloud REST paths (sign-in, profile, update policy, synchronised settings). Every
// address is server_url() and the path, read at each call.
class BackendService {
public:
    explicit BackendService(CloudHttpClient& client) : client_(client) {}

    // POST "/auth/req_sms_code" with the deployment's access value in the header "pass" (the "dev"
    // preference "state.sms_pass"); without one the call fails before anything is sent.
    Task<Json> req_sms_code(QString phone, QString signature, std::shared_ptr<CancelToken> abort = nullptr);
    Task<SmsLoginResult> login_with_sms(QString phone, qint64 code);
    Task<Json> finalize_password_login(QString password, QString tempToken);
    Task<Json> getCurrentUserProfile(std::shared_ptr<CancelToken> abort = nullptr);
    Task<Json> updateProfileName(QString name);
    Task<Json> updateProfileLocale(QString locale);
    // `abort`, when cancelled, ends the request (a caller's time-out).
    Task<Json> checkAppUpdatePolicy(Json request, std::shared_ptr<CancelToken> abort = nullptr);
    Task<UserLocationsSettingsResponse> getUserLocationSettings();
    Task<UserLocationsSettingsResponse> putUserLocationSettings(Json settings);
    Task<NotificationPreferencesResponse> getNotificationPreferences();
    Task<NotificationPreferencesResponse> putNotificationPreferences(bool marketingEnabled);
    Task<> requestAccountDeletionCode();

    static BackendService& I();

    // The text of a value, trimmed; none when absent, null or blank.
    static std::optional<QString> _nonEmptyString(const Json& value);
    static Json _extractUserData(const Json& data);

private:
    Task<Json> send(QByteArray method, QString path, std::optional<Json> body, bool redactBody = false,
                    std::shared_ptr<CancelToken> abort = nullptr);

    CloudHttpClient& client_;
};
