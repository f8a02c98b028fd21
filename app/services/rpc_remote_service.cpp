/*
 * Wraps the cloud's JSON calls in typed coroutines. Most wrappers build params with obj(), go
 * through call() or a helper such as _migrationCall to post_raw_v1, and there a server error
 * becomes an exception whose type depends on the Options. What returns is the whole reply, so a
 * wrapper either unwraps and checks "params" itself or hands the envelope on. Account deletion,
 * support uploads and attachment downloads build their own HTTP requests and read the answer
 * themselves. For simulated modules some wrappers answer from the demo service before any request
 * is made.
 */
#include "services/rpc_remote_service.h"

#include "services/support/support_attachments.h"

#include "globals.h"
#include "platform/registry.h"
#include "services/demo_mode_service.h"
#include "services/cloud_http_client.h"
#include "services/user_model.h"

#include <QRegularExpression>

#include <nlohmann/json.hpp>

#include <cmath>

using namespace std::chrono_literals;

namespace detail_rpc_remote_service {

// The text form of a code read as a decimal integer; none when it is not one.
std::optional<int> decimalCode(const Json& value) {
    // Reading the text form lets the string " 12 " count as the number 12. Text that is no
    // integer, or one too large for int, gives none, so an odd code never hides the error that
    // carried it.
    if (value.is_null()) return std::nullopt;
    bool ok = false;
    const int code = jsonTextForm(value).trimmed().toInt(&ok, 10);
    if (!ok) return std::nullopt;
    return code;
}

QString printedCode(const std::optional<int>& code) { return code ? QString::number(*code) : QStringLiteral("null"); }

// Returns a reference into `reply`, or to a shared null when there is no "params". The reply must
// outlive the result, which is why callers keep it in a local variable instead of passing the
// awaited call directly.
const Json& paramsOf(const Json& reply) {
    static const Json null;
    const auto it = reply.find("params");
    return it == reply.end() ? null : *it;
}

// Ends the recursion of the template below once all pairs are used up.
inline void put(Json&) {}

// Takes one key and value per step and passes the rest on, so a key without a value does not
// compile.
template <typename Value, typename... Rest>
void put(Json& map, const char* key, Value&& value, Rest&&... rest) {
    map[key] = std::forward<Value>(value);
    put(map, std::forward<Rest>(rest)...);
}

// A JSON object of key, value, key, value... in that order.
template <typename... Fields>
Json obj(Fields&&... fields) {
    Json map = Json::object();
    put(map, std::forward<Fields>(fields)...);
    return map;
}

// Options for claiming and account setup: a server error arrives as EnrollmentRpcException, the
// body is marked for redaction because it carries claim codes, and the request is tied to the
// given session.
RPC_Remote_Service::Options enrollment(std::shared_ptr<CancelToken> cancelToken, std::shared_ptr<const UserModel> session) {
    RPC_Remote_Service::Options options;
    options.cancelToken = std::move(cancelToken);
    options.enrollmentRequest = true;
    options.redactBody = true;
    options.session = std::move(session);
    return options;
}

// Makes post_raw_v1 throw ModuleRemovalException, which can tell the caller that cloud setup has
// to come first.
RPC_Remote_Service::Options removal() {
    RPC_Remote_Service::Options options;
    options.removalRequest = true;
    return options;
}

RPC_Remote_Service::Options aborting(std::shared_ptr<CancelToken> abort) {
    RPC_Remote_Service::Options options;
    options.cancelToken = std::move(abort);
    return options;
}

// Marks the body for redaction but keeps the general error type, so a refused support call arrives
// as CloudRpcError.
RPC_Remote_Service::Options redacted() {
    RPC_Remote_Service::Options options;
    options.redactBody = true;
    return options;
}

QString rpcUrl() { return server_url() + QStringLiteral("/api/v1/rpc"); }

// A simulated module of demo mode: the wrappers with a sample answer give it without a request.
bool isSampleDevice(const QString& mid) {
    // The demo service need not be registered; without it no module counts as simulated.
    const auto* demo = Registry::tryFind<DemoModeService>();
    return demo && demo->isSimulatedDevice(mid);
}

// The "credit.get" params a credit record is read back from.
Json creditParams(const DeviceCreditM& credit) {
    Json params = Json::object();
    params["credit"] = credit.credit;
    // Absent optional values leave their key out instead of writing null. A history that is
    // present but empty still gives an empty array, so the two cases stay apart.
    if (credit.history) {
        Json list = Json::array();
        for (const CreditHistoryEntryM& entry : *credit.history) {
            Json item = Json::object({{"at", entry.at.toIsoUtc().toStdString()}, {"amount", entry.amount}, {"kind", entry.kind.toStdString()}});
            if (entry.balanceAfter) item["balanceAfter"] = *entry.balanceAfter;
            if (entry.quantity) item["quantity"] = *entry.quantity;
            list.push_back(std::move(item));
        }
        params["history"] = std::move(list);
    }
    if (credit.topUpUrl) params["topUpUrl"] = credit.topUpUrl->toString().toStdString();
    return params;
}

}  // namespace detail_rpc_remote_service

// `retryAfter` holds the header's text unparsed; by the HTTP standard it may be a number of
// seconds or a date, so whoever shows or waits on it has to handle both.
EnrollmentRpcException::EnrollmentRpcException(std::optional<int> code, std::optional<QString> retryAfter)
    : AppError(("Enrollment request rejected (" + detail_rpc_remote_service::printedCode(code) + ")").toStdString()),
      code(code),
      retryAfter(std::move(retryAfter)) {}

ModuleRemovalException::ModuleRemovalException(std::optional<int> code, bool cloudSetupRequired)
    : AppError(("Device removal rejected (" + detail_rpc_remote_service::printedCode(code) + ")").toStdString()),
      code(code),
      cloudSetupRequired(cloudSetupRequired) {}

// The base class is built first, so the message text copies `messageCode` before the initialiser
// below moves it into the member.
AccountDeletionException::AccountDeletionException(std::optional<int> code, std::optional<QString> messageCode)
    : AppError(("Account deletion rejected (" + detail_rpc_remote_service::printedCode(code) + ", " +
                messageCode.value_or(QStringLiteral("null")) + ")")
                   .toStdString()),
      code(code),
      messageCode(std::move(messageCode)) {}

ModuleEnrollmentStatus ModuleEnrollmentStatus::fromJson(const Json& params) {
    static const std::pair<const char*, ModuleEnrollmentState> states[] = {
        {"owned_by_you", ModuleEnrollmentState::ownedByYou},
        {"shared_with_you", ModuleEnrollmentState::sharedWithYou},
        {"unclaimed", ModuleEnrollmentState::unclaimed},
        {"owned_by_another", ModuleEnrollmentState::ownedByAnother},
        {"not_registered", ModuleEnrollmentState::notRegistered}};
    const auto status = params.find("status");
    // The match is exact and case-sensitive. An unknown, missing or non-string status throws
    // instead of falling back to some state, so a new server status needs a new row in the table.
    if (status != params.end() && status->is_string())
        for (const auto& [wire, state] : states)
            if (status->get<std::string>() == wire) return {state};
    throw FormatError("Invalid module enrollment status");
}

RPC_Remote_Service& RPC_Remote_Service::I() { return Registry::find<RPC_Remote_Service>(); }

// A reply without an error, or with an error of null, is returned as it came, even when it is not
// an object; checking its shape is left to the caller. The error branches are tried in a fixed
// order: removal, enrollment, then the general CloudRpcError.
Task<Json> RPC_Remote_Service::post_raw_v1(Json request, Options options) {
    using namespace detail_rpc_remote_service;
    HttpRequest http;
    http.method = QByteArrayLiteral("POST");
    http.target = rpcUrl();
    http.body = std::move(request);
    http.extras["redactBody"] = options.redactBody;
    http.requiredAuthSession = options.session;
    http.cancelToken = options.cancelToken;
    HttpResponse response = co_await client_.fetch(std::move(http));
    Json reply = std::move(response.data);
    const auto error = reply.is_object() ? reply.find("error") : reply.end();
    if (!reply.is_object() || error == reply.end() || error->is_null()) co_return reply;

    if (options.removalRequest) {
        // value() and find() work on objects, so an error that is a plain string or number is
        // reported without a code.
        if (!error->is_object()) throw ModuleRemovalException(std::nullopt, false);
        const auto data = error->find("data");
        // contains() is asked before operator[], which would add a missing key to the object. Only
        // the exact reason "cloud_setup_required" sets the flag; other reasons leave it false.
        const bool setupRequired = data != error->end() && data->is_object() && data->contains("reason") &&
                                   (*data)["reason"] == "cloud_setup_required";
        throw ModuleRemovalException(decimalCode(error->value("code", Json())), setupRequired);
    }
    if (options.enrollmentRequest) {
        // The header is read from the response, not from the JSON error, so it is available even
        // when the error has no usable code.
        const std::optional<QByteArray> retryAfter = response.header(QByteArrayLiteral("retry-after"));
        throw EnrollmentRpcException(error->is_object() ? decimalCode(error->value("code", Json())) : std::nullopt,
                                     retryAfter ? std::optional<QString>(QString::fromUtf8(*retryAfter)) : std::nullopt);
    }
    QString message;
    // Without a message the whole error serves as the text: the error "busy" gives "busy", and an
    // object holding just a code gives that object's text form.
    if (error->is_object() && error->contains("message") && !(*error)["message"].is_null())
        message = jsonTextForm((*error)["message"]);
    else
        message = jsonTextForm(*error);
    throw CloudRpcError(message.toStdString(), error->is_object() ? decimalCode(error->value("code", Json())) : std::nullopt);
}

Task<Json> RPC_Remote_Service::post_raw_v1(Json request) { return post_raw_v1(std::move(request), Options()); }

Task<Json> RPC_Remote_Service::call(const char* method, Json params) { return call(method, std::move(params), Options()); }

// Builds the {"method", "params"} envelope that the endpoint expects. `params` is moved in as
// given, so a method without arguments is called with an empty object.
Task<Json> RPC_Remote_Service::call(const char* method, Json params, Options options) {
    Json request = Json::object();
    request["method"] = method;
    request["params"] = std::move(params);
    co_return co_await post_raw_v1(std::move(request), std::move(options));
}

Task<QList<SupportDeviceOption>> RPC_Remote_Service::v1_module_list_for_user() {
    const Json reply = co_await call("module.list_for_user", Json::object());
    const Json& params = detail_rpc_remote_service::paramsOf(reply);
    // A params value that is not an array fails the whole call, while single bad entries in the
    // array are only skipped. Of three entries, one a string and one whose option has an empty
    // mid, one option remains.
    if (!params.is_array()) throw StateError("Invalid module list response");
    QList<SupportDeviceOption> options;
    for (const Json& item : params) {
        if (!item.is_object()) continue;
        SupportDeviceOption option = SupportDeviceOption::fromAccountJson(item);
        if (!option.mid.isEmpty()) options.append(std::move(option));
    }
    co_return options;
}

Task<> RPC_Remote_Service::v1_module_claim(QString mid, QString claimCode, std::shared_ptr<CancelToken> cancelToken,
                                           std::shared_ptr<const UserModel> session) {
    using namespace detail_rpc_remote_service;
    const Json reply = co_await call("module.claim", obj("mid", mid, "claimCode", claimCode),
                                     enrollment(cancelToken, session));
    const Json& params = paramsOf(reply);
    // The reply has to name the same module. A FormatError here means that the answer was
    // unusable, not that the claim was refused; a refusal has already been thrown as
    // EnrollmentRpcException.
    if (!params.is_object() || params.value("mid", Json()) != Json(mid)) throw FormatError("Invalid module claim response");
}

Task<ModuleEnrollmentStatus> RPC_Remote_Service::v1_module_enrollment_status(QString mid, QString claimCode,
                                                                             std::shared_ptr<CancelToken> cancelToken,
                                                                             std::shared_ptr<const UserModel> session) {
    using namespace detail_rpc_remote_service;
    // Sends the same fields and options as the claim, so both report a server refusal in the same
    // way, but it returns the module's state instead of just a confirmation.
    const Json reply = co_await call("module.enrollment_status", obj("mid", mid, "claimCode", claimCode),
                                     enrollment(cancelToken, session));
    const Json& params = paramsOf(reply);
    if (!params.is_object()) throw FormatError("Invalid module enrollment response");
    co_return ModuleEnrollmentStatus::fromJson(params);
}

// Shared by the account setup calls: it posts with the enrollment options and returns the
// unwrapped params. It passes no cancel token, so these calls cannot be cancelled through one.
Task<Json> RPC_Remote_Service::_migrationCall(QString method, Json params, std::shared_ptr<const UserModel> session) {
    Json request = Json::object();
    request["method"] = method;
    request["params"] = std::move(params);
    const Json reply = co_await post_raw_v1(std::move(request), detail_rpc_remote_service::enrollment(nullptr, session));
    const Json& result = detail_rpc_remote_service::paramsOf(reply);
    if (!result.is_object()) throw FormatError("Invalid account setup response");
    co_return result;
}

Task<LegacyMigrationChallenge> RPC_Remote_Service::beginLegacyMigration(QString mid, QString claimCode, QString legacyToken,
                                                                        QString publicKey,
                                                                        std::shared_ptr<const UserModel> session) {
    using namespace detail_rpc_remote_service;
    const Json params = co_await _migrationCall(
        QStringLiteral("module.legacy_migration_begin"),
        obj("mid", mid, "publicKey", publicKey, "claimCode", claimCode, "legacyToken", legacyToken), session);
    const Json id = params.value("challengeId", Json());
    const Json message = params.value("message", Json());
    // \z matches only at the very end, whereas $ would also accept a line break after the 64
    // characters. Upper-case hex digits are refused.
    static const QRegularExpression hex64(QStringLiteral("^[a-f0-9]{64}\\z"));
    // The type tests stand before the text tests, so a null or numeric field ends the check early.
    // The limit of 2048 counts UTF-16 units, not bytes.
    if (!id.is_string() || !hex64.match(jsonTextForm(id)).hasMatch() || !message.is_string() ||
        jsonTextForm(message).isEmpty() || jsonTextForm(message).size() > 2048)
        throw FormatError("Invalid cloud upgrade challenge");
    const QString messageText = jsonTextForm(message);
    // The message is itself JSON text. It is parsed to compare its content with the request, but
    // the original text is returned, because writing the parsed object out again could change
    // bytes that a signature covers.
    const Json signedMessage = parseJson(messageText.toUtf8());
    // Ties the challenge to one purpose, module, key and id before the caller gets it. A message
    // made for another module or another key fails here, even when the outer fields look right.
    if (!signedMessage.is_object() || signedMessage.value("purpose", Json()) != "vxn-legacy-cloud-upgrade-v1" ||
        signedMessage.value("mid", Json()) != Json(mid) || signedMessage.value("publicKey", Json()) != Json(publicKey) ||
        signedMessage.value("challengeId", Json()) != id)
        throw FormatError("Cloud upgrade challenge does not match this device");
    co_return LegacyMigrationChallenge{jsonTextForm(id), messageText};
}

Task<> RPC_Remote_Service::completeLegacyMigration(QString mid, QString challengeId, std::shared_ptr<const UserModel> session,
                                                   QString signature) {
    using namespace detail_rpc_remote_service;
    const Json params =
        co_await _migrationCall(QStringLiteral("module.legacy_migration_complete"),
                                obj("mid", mid, "challengeId", challengeId, "signature", signature), session);
    // Both fields must match. An object with another status, such as one for work still going on,
    // is an error and not a partial success.
    if (params.value("mid", Json()) != Json(mid) || params.value("status", Json()) != "completed")
        throw FormatError("Invalid cloud upgrade completion");
}

Task<Json> RPC_Remote_Service::accountSetupStatus(QString mid, QString claimCode, std::shared_ptr<const UserModel> session) {
    // Only guarantees that the result is an object; the fields in it are for the caller to check.
    co_return co_await _migrationCall(QStringLiteral("module.account_setup_status"),
                                      detail_rpc_remote_service::obj("mid", mid, "claimCode", claimCode), session);
}

Task<Json> RPC_Remote_Service::v1_module_get(QString mid) {
    const Json reply = co_await call("module.get", detail_rpc_remote_service::obj("mid", mid));
    // Gives null when the reply has no params, without throwing, so the caller must be ready for a
    // value that is not an object.
    co_return detail_rpc_remote_service::paramsOf(reply);
}

Task<> RPC_Remote_Service::v1_module_delete(QString mid) {
    const Json reply = co_await call("module.delete", detail_rpc_remote_service::obj("mid", mid),
                                     detail_rpc_remote_service::removal());
    const Json& params = detail_rpc_remote_service::paramsOf(reply);
    // Only the boolean true confirms the removal; a missing field, the number 1 or the text "true"
    // throws. The caller can therefore take a normal return as confirmation.
    if (!params.is_object() || params.value("deleted", Json()) != Json(true))
        throw FormatError("Device removal was not confirmed");
}

Task<QString> RPC_Remote_Service::v1_module_get_new_token(QString mid) {
    const Json reply = co_await call("module.get_new_token", detail_rpc_remote_service::obj("mid", mid));
    const Json& params = detail_rpc_remote_service::paramsOf(reply);
    // is_object() has to come first because value() throws its own type error on anything else.
    // After this check the token is known to exist and to be a string.
    if (!params.is_object() || !params.value("token", Json()).is_string()) throw FormatError("token");
    co_return QString::fromStdString(params["token"].get<std::string>());
}

Task<Json> RPC_Remote_Service::v1_module_get_token_for_mqtt(QString mid) {
    const Json reply = co_await call("module.get_token_for_mqtt", detail_rpc_remote_service::obj("mid", mid));
    const Json& params = detail_rpc_remote_service::paramsOf(reply);
    // Unlike v1_module_get_new_token, a missing token gives null here instead of an exception, and
    // a token of another type is passed on as it is.
    co_return params.is_object() ? params.value("token", Json()) : Json();
}

Task<Json> RPC_Remote_Service::v1_module_share_with_user(QString mid, QString phone) {
    // Returns the whole reply envelope, not its params, as removing a user and transferring
    // ownership do below. A server error has been thrown by then, so the caller need not look for
    // one.
    co_return co_await call("module.share_with_user", detail_rpc_remote_service::obj("mid", mid, "phone", phone));
}

Task<Json> RPC_Remote_Service::v1_module_remove_user(QString mid, QString phone) {
    co_return co_await call("module.remove_user", detail_rpc_remote_service::obj("mid", mid, "phone", phone));
}

Task<Json> RPC_Remote_Service::v1_module_transfer_ownership(QString mid, QString phone) {
    co_return co_await call("module.transfer_ownership", detail_rpc_remote_service::obj("mid", mid, "phone", phone));
}

Task<Json> RPC_Remote_Service::v1_module_get_users(QString mid, std::shared_ptr<CancelToken> abort) {
    co_return co_await call("module.get_users", detail_rpc_remote_service::obj("mid", mid),
                            detail_rpc_remote_service::aborting(std::move(abort)));
}

Task<Json> RPC_Remote_Service::v1_module_members(QString mid, std::shared_ptr<CancelToken> abort) {
    // Builds on v1_module_get_users, which returns the envelope; this one unwraps it and insists
    // on an array, so callers can loop over the result directly.
    const Json reply = co_await v1_module_get_users(mid, std::move(abort));
    const Json& params = detail_rpc_remote_service::paramsOf(reply);
    if (!params.is_array()) throw FormatError("Invalid member list response");
    co_return params;
}

Task<Json> RPC_Remote_Service::v1_module_invites() {
    const Json reply = co_await call("module.invites", Json::object());
    const Json& params = detail_rpc_remote_service::paramsOf(reply);
    if (!params.is_array()) throw FormatError("Invalid invite list response");
    co_return params;
}

Task<bool> RPC_Remote_Service::v1_module_invite_respond(QString id, bool accept) {
    // The same server method lists invites when called without arguments and answers one when
    // given an id and an action.
    const Json reply = co_await call(
        "module.invites", detail_rpc_remote_service::obj("id", id, "action", accept ? "accept" : "decline"));
    const Json& params = detail_rpc_remote_service::paramsOf(reply);
    if (!params.is_object()) throw FormatError("Invalid invite response");
    // Declining normally gives false, and so does an acceptance that the server did not confirm
    // with the boolean true; a caller that accepted should read false as not joined.
    co_return params.value("accepted", Json()) == Json(true);
}

Task<Json> RPC_Remote_Service::v1_module_get_events(QString mid, std::optional<QString> before,
                                                    std::optional<QList<QString>> types) {
    // A sample module of demo mode pages its sample history without a request.
    if (detail_rpc_remote_service::isSampleDevice(mid)) {
        // Wrapped in "params" like a server reply, so that v1_module_get_events_page can read both
        // in the same way.
        Json reply = Json::object();
        reply["params"] = DemoModeService::sampleEventPage(mid, before, types);
        co_return reply;
    }
    // Asks for up to 100 events. `before` and `types` are sent only when given; an empty list of
    // types is sent as an empty array, which is not the same request as leaving the key out.
    Json params = detail_rpc_remote_service::obj("mid", mid, "limit", 100);
    if (before) params["before"] = *before;
    if (types) {
        Json list = Json::array();
        for (const QString& type : *types) list.push_back(type);
        params["types"] = std::move(list);
    }
    co_return co_await call("module.get_events", std::move(params));
}

Task<EventHistoryPage> RPC_Remote_Service::v1_module_get_events_page(QString mid, std::optional<QString> before,
                                                                     std::optional<QList<QString>> types) {
    const Json reply = co_await v1_module_get_events(std::move(mid), std::move(before), std::move(types));
    co_return EventHistoryPage::fromReply(reply);
}

Task<Json> RPC_Remote_Service::v1_notif_getall(QString mid, std::shared_ptr<CancelToken> abort) {
    // A sample module of demo mode answers with its sample alert rules, without a request.
    if (const auto* demo = Registry::tryFind<DemoModeService>()) {
        // No sample rules means that the module is not answered by demo mode, and the call goes on
        // to the server.
        if (std::optional<Json> rules = demo->sampleAlertRules(mid)) co_return Json::object({{"params", std::move(*rules)}});
    }
    co_return co_await call("notif.getall", detail_rpc_remote_service::obj("mid", mid, "all", true),
                            detail_rpc_remote_service::aborting(std::move(abort)));
}

Task<Json> RPC_Remote_Service::v1_notif_set(QString mid, QString type, QString method, Json value, std::optional<QString> uid,
                                            std::shared_ptr<CancelToken> abort) {
    // Acknowledges the change for a simulated module in the shape of a server reply; the new value
    // is not handed to the demo service.
    if (detail_rpc_remote_service::isSampleDevice(mid)) co_return Json::object({{"params", true}});
    Json params = detail_rpc_remote_service::obj("mid", mid, "type", type, "method", method, "value", value);
    if (uid) params["uid"] = *uid;
    co_return co_await call("notif.set", std::move(params), detail_rpc_remote_service::aborting(std::move(abort)));
}

Task<Json> RPC_Remote_Service::v1_module_notif_user_set(QString mid, Json values, std::shared_ptr<CancelToken> abort) {
    co_return co_await call("module.notif_user_set", detail_rpc_remote_service::obj("mid", mid, "values", values),
                            detail_rpc_remote_service::aborting(std::move(abort)));
}

Task<std::optional<Json>> RPC_Remote_Service::credit_get(QString mid, std::shared_ptr<CancelToken> abort) {
    if (const auto* demo = Registry::tryFind<DemoModeService>()) {
        // Returns the bare params, as the server branch does below, so callers see one shape. A
        // module without a sample credit falls through to the request.
        if (const std::optional<DeviceCreditM> credit = demo->sampleCredit(mid)) co_return detail_rpc_remote_service::creditParams(*credit);
    }
    const Json reply = co_await call("credit.get", detail_rpc_remote_service::obj("mid", mid, "history", true),
                                     detail_rpc_remote_service::aborting(std::move(abort)));
    const Json& params = detail_rpc_remote_service::paramsOf(reply);
    // Params that are not an object mean no credit record and give none, not an exception; server
    // errors still throw.
    if (!params.is_object()) co_return std::nullopt;
    co_return params;
}

Task<Json> RPC_Remote_Service::v1_inbox_list(std::optional<QString> cursor) {
    Json params = detail_rpc_remote_service::obj("limit", 30);
    if (cursor) params["cursor"] = *cursor;
    const Json reply = co_await call("inbox.list", std::move(params));
    const Json& page = detail_rpc_remote_service::paramsOf(reply);
    // Only "items" is checked, but the whole page is returned so that the caller can also read
    // what stands beside it.
    if (!page.is_object() || !page.value("items", Json()).is_array()) throw FormatError("Invalid inbox response");
    co_return page;
}

qint64 RPC_Remote_Service::_inboxUnreadFromResponse(const Json& reply) {
    const Json& params = detail_rpc_remote_service::paramsOf(reply);
    const Json unread = params.is_object() ? params.value("unread", Json()) : Json();
    if (!unread.is_number()) throw FormatError("Invalid inbox unread response");
    // Drops any fraction first, so 2.9 counts as 2 and 0.4 as 0.
    const double number = std::trunc(unread.get<double>());
    // Written as a negation so that NaN ends here too, along with zero and negative counts.
    if (!(number > 0)) return 0;
    // Capped before the cast, because converting a double beyond the range of qint64 is undefined.
    // A count of 1e20 becomes 4294967296.
    if (number > 4294967296.0) return 4294967296LL;
    return static_cast<qint64>(number);
}

Task<qint64> RPC_Remote_Service::v1_inbox_read(QList<QString> nids) {
    // The ids go out in the given order with duplicates kept, and an empty list still makes a
    // request. The result is the unread count that the server reports afterwards.
    Json list = Json::array();
    for (const QString& nid : nids) list.push_back(nid);
    co_return _inboxUnreadFromResponse(co_await call("inbox.read", detail_rpc_remote_service::obj("nids", list)));
}

Task<qint64> RPC_Remote_Service::v1_inbox_read_all() {
    co_return _inboxUnreadFromResponse(co_await call("inbox.read_all", Json::object()));
}

// Builds its request by hand instead of using post_raw_v1, whose exceptions have no place for the
// "messageCode" that AccountDeletionException carries.
Task<bool> RPC_Remote_Service::v1_user_delete_account(std::optional<QString> code, std::optional<QString> password) {
    using namespace detail_rpc_remote_service;
    Json params = Json::object();
    // Each credential is sent only when given, so the server can tell a missing password from an
    // empty one.
    if (password) params["password"] = *password;
    if (code) params["code"] = *code;
    HttpRequest http;
    http.method = QByteArrayLiteral("POST");
    http.target = rpcUrl();
    http.body = obj("method", "user.delete_account", "params", params);
    http.extras["redactBody"] = true;
    const HttpResponse response = co_await client_.fetch(std::move(http));
    const Json& reply = response.data;
    if (reply.is_object() && reply.contains("error") && reply["error"].is_object()) {
        const Json& error = reply["error"];
        std::optional<QString> messageCode;
        if (error.contains("messageCode") && !error["messageCode"].is_null()) messageCode = jsonTextForm(error["messageCode"]);
        throw AccountDeletionException(decimalCode(error.value("code", Json())), messageCode);
    }
    // True needs the boolean true in "deleted". A reply with neither an error object nor a params
    // object counts as not deleted.
    if (reply.is_object() && reply.contains("params") && reply["params"].is_object())
        co_return reply["params"].value("deleted", Json()) == Json(true);
    co_return false;
}

// The common path of the support ticket calls: it marks the body for redaction, since it may hold
// what users write, and returns the unwrapped params. Params of another type throw StateError,
// where the module calls mostly use FormatError.
Task<Json> RPC_Remote_Service::_supportCall(QString method, Json params) {
    Json request = Json::object();
    request["method"] = method;
    request["params"] = std::move(params);
    const Json reply = co_await post_raw_v1(std::move(request), detail_rpc_remote_service::redacted());
    const Json& result = detail_rpc_remote_service::paramsOf(reply);
    if (!result.is_object()) throw StateError("Invalid support response");
    co_return result;
}

Task<SupportConfiguration> RPC_Remote_Service::v1_support_configuration() {
    co_return SupportConfiguration::fromJson(co_await _supportCall(QStringLiteral("support.configuration")));
}

Task<SupportTicketDetail> RPC_Remote_Service::v1_support_ticket_get(QString ticketId) {
    co_return SupportTicketDetail::fromJson(co_await _supportCall(
        QStringLiteral("support.tickets.get"), detail_rpc_remote_service::obj("ticketId", ticketId)));
}

Task<> RPC_Remote_Service::v1_support_ticket_read(QString ticketId, QString idempotencyKey, qint64 messageSequence) {
    // The result is not used, but the await still matters: a server error or a malformed reply
    // throws to the caller.
    co_await _supportCall(QStringLiteral("support.tickets.read"),
                          detail_rpc_remote_service::obj("ticketId", ticketId, "idempotencyKey", idempotencyKey,
                                                         "messageSequence", messageSequence));
}

Task<Json> RPC_Remote_Service::v1_support_tickets_list() {
    // Asks for the first page of 50 tickets; there is no parameter for a later page.
    co_return co_await _supportCall(QStringLiteral("support.tickets.list"),
                                    detail_rpc_remote_service::obj("page", 1, "limit", 50));
}

Task<Json> RPC_Remote_Service::v1_support_ticket_reply(QString ticketId, QString body, QString idempotencyKey,
                                                       qint64 expectedRevision) {
    // The idempotency key comes from the caller and is not made here, so a retry of the same reply
    // can carry the same key. The status and withdraw calls below follow the same rule.
    co_return co_await _supportCall(QStringLiteral("support.tickets.reply"),
                                    detail_rpc_remote_service::obj("ticketId", ticketId, "body", body, "channel", "vxnx",
                                                                   "idempotencyKey", idempotencyKey, "expectedRevision",
                                                                   expectedRevision));
}

Task<Json> RPC_Remote_Service::v1_support_ticket_status(QString ticketId, QString action, QString idempotencyKey,
                                                        qint64 expectedRevision) {
    co_return co_await _supportCall(QStringLiteral("support.tickets.status"),
                                    detail_rpc_remote_service::obj("ticketId", ticketId, "action", action, "idempotencyKey",
                                                                   idempotencyKey, "expectedRevision", expectedRevision));
}

Task<Json> RPC_Remote_Service::v1_support_ticket_message_withdraw(QString ticketId, qint64 messageId, QString idempotencyKey,
                                                                  qint64 expectedRevision) {
    co_return co_await _supportCall(QStringLiteral("support.tickets.messages.withdraw"),
                                    detail_rpc_remote_service::obj("ticketId", ticketId, "messageId", messageId,
                                                                   "idempotencyKey", idempotencyKey, "expectedRevision",
                                                                   expectedRevision));
}

// Posts a bare JSON body to its own path, without the method envelope, and returns the response
// object without looking for an "error" key in it. `invalidReply` becomes the exception text when
// the answer is not an object.
Task<Json> RPC_Remote_Service::_supportUpload(QString path, Json body, QString invalidReply) {
    HttpRequest http;
    http.method = QByteArrayLiteral("POST");
    http.target = server_url() + path;
    http.body = std::move(body);
    http.extras["redactBody"] = true;
    // Set for sending and receiving separately, because diagnostics can be much larger than an
    // ordinary call.
    http.sendTimeout = 60s;
    http.receiveTimeout = 60s;
    const HttpResponse response = co_await client_.fetch(std::move(http));
    if (!response.data.is_object()) throw StateError(invalidReply.toStdString());
    co_return response.data;
}

Task<Json> RPC_Remote_Service::v1_support_diagnostic_create(Json payload) {
    co_return co_await _supportUpload(QStringLiteral("/support/diagnostics"), std::move(payload),
                                      QStringLiteral("Invalid support diagnostic response"));
}

// The order of the parameters differs from the order of the body, and several are strings, so two
// swapped arguments would still compile.
Task<Json> RPC_Remote_Service::v1_support_diagnostic_append(std::optional<QString> captureId, QString idempotencyKey,
                                                            Json payload, std::optional<QString> requestId, QString ticketId) {
    Json body = Json::object();
    body["ticketId"] = ticketId;
    if (requestId) body["requestId"] = *requestId;
    if (captureId) body["captureId"] = *captureId;
    body["idempotencyKey"] = idempotencyKey;
    // Copies just these five keys and drops the rest, so a payload cannot overwrite "ticketId" or
    // "idempotencyKey" set above. With "logs" and "extra" in it, only "logs" is sent; a payload
    // that is not an object adds nothing.
    for (const char* key : {"app", "connectivity", "logs", "packetSummaries", "clientSnapshot"})
        if (payload.is_object() && payload.contains(key)) body[key] = payload[key];
    co_return co_await _supportUpload(QStringLiteral("/support/diagnostics/snapshots"), std::move(body),
                                      QStringLiteral("Invalid support snapshot response"));
}

Task<QByteArray> RPC_Remote_Service::v1_support_attachment_download(QString id) {
    HttpRequest http;
    // Encoding keeps the id within one path segment: a "/" in it becomes "%2F" instead of starting
    // a new segment.
    http.target = server_url() + QStringLiteral("/support/attachments/") + QString::fromLatin1(QUrl::toPercentEncoding(id));
    http.extras["redactBody"] = true;
    // Asks for the body as bytes, which is why the result is read from response.bytes and not from
    // response.data as in the JSON calls.
    http.rawBytes = true;
    // Attachments are held in memory whole, so an oversized one is refused rather than read.
    http.maxBytes = kSupportAttachmentMaxBytes;
    const HttpResponse response = co_await client_.fetch(std::move(http));
    co_return response.bytes;
}
