#pragma once

#include "platform/errors.h"
#include "platform/json.h"
#include "platform/task.h"
#include "services/event_history_pager.h"
#include "services/support_records.h"

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class CancelToken;
class CloudHttpClient;
struct UserModel;

// A reply of a state the caller cannot work with ("Invalid module list response", ...).
class StateError : public AppError {
public:
    using AppError::AppError;
};

// The cloud's error reply to any other call: what() is the error's "message"; the code as the cloud
// gave it, read as a decimal number (none when absent or not one).
class CloudRpcError : public AppError {
public:
    CloudRpcError(const std::string& message, std::optional<int> code) : AppError(message), code(code) {}
    std::optional<int> code;
};

// An error reply of a claim, enrollment or account-setup call.
class EnrollmentRpcException : public AppError {
public:
    EnrollmentRpcException(std::optional<int> code, std::optional<QString> retryAfter);
    std::optional<int> code;
    std::optional<QString> retryAfter;  // the reply header "retry-after"
};

// An error reply of a removal call.
class ModuleRemovalException : public AppError {
public:
    ModuleRemovalException(std::optional<int> code, bool cloudSetupRequired);
    std::optional<int> code;
    bool cloudSetupRequired = false;
};

class AccountDeletionException : public AppError {
public:
    AccountDeletionException(std::optional<int> code, std::optional<QString> messageCode);
    std::optional<int> code;
    std::optional<QString> messageCode;
};

enum class ModuleEnrollmentState { ownedByYou, sharedWithYou, unclaimed, ownedByAnother, notRegistered };

struct ModuleEnrollmentStatus {
    ModuleEnrollmentState state = ModuleEnrollmentState::notRegistered;
    // "status" must be one of the five wire texts; anything else is FormatError.
    static ModuleEnrollmentStatus fromJson(const Json& params);
};

struct LegacyMigrationChallenge {
    QString challengeId;  // 64 lower-case hex digits
    QString message;      // the JSON text the module signs
};

// The client of the cloud JSON-RPC endpoint server_url() + "/api/v1/rpc" (and of the support upload
// paths), through the shared cloud client and its interceptor. It keeps no state between calls.
class RPC_Remote_Service {
public:
    struct Options {
        std::shared_ptr<CancelToken> cancelToken;
        bool enrollmentRequest = false;
        bool redactBody = false;
        bool removalRequest = false;
        // The login session the call belongs to; refused when another one is current.
        std::shared_ptr<const UserModel> session;
    };

    explicit RPC_Remote_Service(CloudHttpClient& client) : client_(client) {}

    // The reply map, when its "error" is absent or null; otherwise the error reply as an exception.
    Task<Json> post_raw_v1(Json request, Options options);
    Task<Json> post_raw_v1(Json request);

    // Account modules and claims.
    Task<QList<SupportDeviceOption>> v1_module_list_for_user();
    Task<> v1_module_claim(QString mid, QString claimCode, std::shared_ptr<CancelToken> cancelToken,
                           std::shared_ptr<const UserModel> session);
    Task<ModuleEnrollmentStatus> v1_module_enrollment_status(QString mid, QString claimCode,
                                                             std::shared_ptr<CancelToken> cancelToken,
                                                             std::shared_ptr<const UserModel> session);
    Task<LegacyMigrationChallenge> beginLegacyMigration(QString mid, QString claimCode, QString legacyToken,
                                                        QString publicKey, std::shared_ptr<const UserModel> session);
    Task<> completeLegacyMigration(QString mid, QString challengeId, std::shared_ptr<const UserModel> session,
                                   QString signature);
    // The checked "params" of "module.account_setup_status".
    Task<Json> accountSetupStatus(QString mid, QString claimCode, std::shared_ptr<const UserModel> session);

    // A call given `abort` ends its request when the token is cancelled (a caller's time-out).

    // Module administration, sharing, invites.
    Task<Json> v1_module_get(QString mid);
    Task<> v1_module_delete(QString mid);
    Task<QString> v1_module_get_new_token(QString mid);
    Task<Json> v1_module_get_token_for_mqtt(QString mid);
    Task<Json> v1_module_share_with_user(QString mid, QString phone);
    Task<Json> v1_module_remove_user(QString mid, QString phone);
    Task<Json> v1_module_transfer_ownership(QString mid, QString phone);
    Task<Json> v1_module_get_users(QString mid, std::shared_ptr<CancelToken> abort = nullptr);
    // The member list (the checked "params" list).
    Task<Json> v1_module_members(QString mid, std::shared_ptr<CancelToken> abort = nullptr);
    // The invite list (the checked "params" list).
    Task<Json> v1_module_invites();
    Task<bool> v1_module_invite_respond(QString id, bool accept);

    // Events, alert rules, credit.
    Task<Json> v1_module_get_events(QString mid, std::optional<QString> before, std::optional<QList<QString>> types);
    // The same reply read as a page (EventHistoryPage::fromReply).
    Task<EventHistoryPage> v1_module_get_events_page(QString mid, std::optional<QString> before,
                                                     std::optional<QList<QString>> types);
    Task<Json> v1_notif_getall(QString mid, std::shared_ptr<CancelToken> abort = nullptr);
    Task<Json> v1_notif_set(QString mid, QString type, QString method, Json value, std::optional<QString> uid,
                          std::shared_ptr<CancelToken> abort = nullptr);
    Task<Json> v1_module_notif_user_set(QString mid, Json values, std::shared_ptr<CancelToken> abort = nullptr);
    // The credit "params" map, or none when it is not one.
    Task<std::optional<Json>> credit_get(QString mid, std::shared_ptr<CancelToken> abort = nullptr);

    // Inbox. The page: the checked "params" map (its "items" a list).
    Task<Json> v1_inbox_list(std::optional<QString> cursor = std::nullopt);
    Task<qint64> v1_inbox_read(QList<QString> nids);
    Task<qint64> v1_inbox_read_all();

    // Account deletion: whether the cloud confirmed it.
    Task<bool> v1_user_delete_account(std::optional<QString> code, std::optional<QString> password);

    // Support.
    Task<SupportConfiguration> v1_support_configuration();
    Task<SupportTicketDetail> v1_support_ticket_get(QString ticketId);
    Task<> v1_support_ticket_read(QString ticketId, QString idempotencyKey, qint64 messageSequence);
    Task<Json> v1_support_tickets_list();
    Task<Json> v1_support_ticket_reply(QString ticketId, QString body, QString idempotencyKey, qint64 expectedRevision);
    Task<Json> v1_support_ticket_status(QString ticketId, QString action, QString idempotencyKey, qint64 expectedRevision);
    Task<Json> v1_support_ticket_message_withdraw(QString ticketId, qint64 messageId, QString idempotencyKey,
                                                  qint64 expectedRevision);
    Task<Json> v1_support_diagnostic_create(Json payload);
    Task<Json> v1_support_diagnostic_append(std::optional<QString> captureId, QString idempotencyKey, Json payload,
                                            std::optional<QString> requestId, QString ticketId);
    Task<QByteArray> v1_support_attachment_download(QString id);

    // The unread count of a read-mark reply: params "unread" truncated and clamped to 0..2^32.
    static qint64 _inboxUnreadFromResponse(const Json& reply);

    static RPC_Remote_Service& I();

private:
    Task<Json> _migrationCall(QString method, Json params, std::shared_ptr<const UserModel> session);
    Task<Json> _supportCall(QString method, Json params = Json::object());
    // A support upload (POST with 60 s limits); a reply that is not a map is StateError(invalidReply).
    Task<Json> _supportUpload(QString path, Json body, QString invalidReply);
    Task<Json> call(const char* method, Json params, Options options);
    Task<Json> call(const char* method, Json params);

    CloudHttpClient& client_;
};
