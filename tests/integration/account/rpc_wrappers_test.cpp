// Every cloud JSON-RPC wrapper against the fake cloud's success reply and its error reply, and the
// reply shapes the wrappers check.

#include "account_world.h"

#include <QStringList>

namespace detail_rpc_wrappers_test {

using namespace account_world;

// Runs the cloud's JSON-RPC wrappers from two tables, one for the usual and the error replies and
// one for replies of the wrong shape. Small coroutines call one wrapper each with fixed arguments
// and turn the result into a short text, so that different return types fit one function type. The
// tests program the fake cloud for the row's method, run the call, and compare that text or, for a
// failure, the text from failureOf. Arguments in a coroutine and expected texts in its rows belong
// together and have to be changed together.
RPC_Remote_Service& rpc() { return RPC_Remote_Service::I(); }

// Prints without spaces and keeps the order of the keys, so the expected texts in the tables must
// match character for character.
QString words(const Json& value) { return QString::fromUtf8(printJson(value)); }

// One wrapper call, with its result in words.
using Call = Task<QString> (*)();

// Joins the options as "mid|name" with commas, for example "M-1|Pump house,M-2|Garden". A missing
// name becomes "-".
Task<QString> listForUser() {
    QStringList items;
    for (const SupportDeviceOption& option : co_await rpc().v1_module_list_for_user())
        items.append(option.mid + "|" + option.name.value_or("-"));
    co_return items.join(',');
}
// The wrapper returns nothing, so a fixed word shows that the call came to its end without an
// exception.
Task<QString> claim() {
    co_await rpc().v1_module_claim("M-1", "CLAIMCODE1", nullptr, nullptr);
    co_return "claimed";
}
Task<QString> enrollmentStatus() {
    const ModuleEnrollmentStatus status = co_await rpc().v1_module_enrollment_status("M-1", "CLAIMCODE1", nullptr, nullptr);
    // The state is printed as its number; the usual reply gives "0", so the order of the
    // enumerators matters here.
    co_return QString::number(int(status.state));
}
Task<QString> setupStatus() { co_return words(co_await rpc().accountSetupStatus("M-1", "CLAIMCODE1", nullptr)); }
// Reports sizes, not contents: the length of the challenge id and the number of top-level fields
// in the message, which is itself JSON text. "64:4" means 64 characters and four fields.
Task<QString> migrationBegin() {
    const LegacyMigrationChallenge challenge = co_await rpc().beginLegacyMigration("M-1", "CLAIMCODE1", "legacy", "PUBKEY", nullptr);
    co_return QString::number(challenge.challengeId.size()) + ":" + QString::number(parseJson(challenge.message.toUtf8()).size());
}
Task<QString> migrationComplete() {
    co_await rpc().completeLegacyMigration("M-1", "challenge", nullptr, "signature");
    co_return "completed";
}
Task<QString> moduleGet() { co_return words(co_await rpc().v1_module_get("M-1")); }
Task<QString> moduleDelete() {
    co_await rpc().v1_module_delete("M-1");
    co_return "deleted";
}
Task<QString> newToken() { co_return co_await rpc().v1_module_get_new_token("M-1"); }
// Printed as JSON, so the expected text has quotes around the token, while newToken returns its
// text bare.
Task<QString> mqttToken() { co_return words(co_await rpc().v1_module_get_token_for_mqtt("M-1")); }
Task<QString> share() { co_return words(co_await rpc().v1_module_share_with_user("M-1", "+15550009999")); }
Task<QString> removeUser() { co_return words(co_await rpc().v1_module_remove_user("M-1", "+15550009999")); }
Task<QString> transfer() { co_return words(co_await rpc().v1_module_transfer_ownership("M-1", "+15550009999")); }
Task<QString> members() { co_return words(co_await rpc().v1_module_members("M-1")); }
Task<QString> invites() { co_return words(co_await rpc().v1_module_invites()); }
// The argument true is sent as the action "accept". The word comes from the reply and not from
// that argument, so an unconfirmed answer reads "declined".
Task<QString> inviteRespond() {
    const bool accepted = co_await rpc().v1_module_invite_respond("inv-1", true);
    co_return accepted ? "accepted" : "declined";
}
// The two empty optionals leave no trace in the request; the limit of 100 is added by the wrapper.
Task<QString> events() { co_return words(co_await rpc().v1_module_get_events("M-1", std::nullopt, std::nullopt)); }
Task<QString> alertRules() { co_return words(co_await rpc().v1_notif_getall("M-1")); }
// The value is sent as a JSON true, and the empty last argument is left out of the params.
Task<QString> alertSet() { co_return words(co_await rpc().v1_notif_set("M-1", "SS_TRG", "sms", Json(true), std::nullopt)); }
Task<QString> recipients() { co_return words(co_await rpc().v1_module_notif_user_set("M-1", Json::array())); }
// No record is a valid result and becomes "none"; it is not a failure.
Task<QString> credit() {
    const std::optional<Json> record = co_await rpc().credit_get("M-1");
    co_return record ? words(*record) : "none";
}
// The limit of 30 in the expected params comes from the wrapper, since nothing is passed here.
Task<QString> inboxList() { co_return words(co_await rpc().v1_inbox_list()); }
Task<QString> inboxRead() {
    const QList<QString> nids = QList<QString>() << QStringLiteral("n-1");
    // The number is the unread count from the reply, not the number of entries marked as read.
    co_return QString::number(co_await rpc().v1_inbox_read(nids));
}
Task<QString> inboxReadAll() { co_return QString::number(co_await rpc().v1_inbox_read_all()); }
Task<QString> deleteAccount() {
    // The empty second argument is not sent: the expected params hold the code alone.
    const bool deleted = co_await rpc().v1_user_delete_account(QStringLiteral("123456"), std::nullopt);
    co_return deleted ? "deleted" : "kept";
}
// Picks the key and the default priority of each category, for example "app/normal", to show that
// the nested list was read.
Task<QString> supportConfiguration() {
    const SupportConfiguration configuration = co_await rpc().v1_support_configuration();
    QStringList keys;
    for (const SupportCategory& category : configuration.categories) keys.append(category.key + "/" + category.defaultPriority);
    co_return keys.join(',');
}
Task<QString> ticketGet() {
    const SupportTicketDetail detail = co_await rpc().v1_support_ticket_get("t-1");
    // Joins id and revision, so "t-1@7" proves that both were taken from the reply.
    co_return detail.ticket.id + "@" + QString::number(detail.ticket.revision);
}
Task<QString> ticketRead() {
    co_await rpc().v1_support_ticket_read("t-1", "vxnx-read-1", 4);
    co_return "read";
}
// Page 1 and a limit of 50 are the wrapper's own defaults, visible only in the expected params.
Task<QString> ticketsList() { co_return words(co_await rpc().v1_support_tickets_list()); }
// The channel in the expected params is not passed here; the wrapper adds it.
Task<QString> ticketReply() { co_return words(co_await rpc().v1_support_ticket_reply("t-1", "Hello", "vxnx-reply-1", 3)); }
Task<QString> ticketStatus() { co_return words(co_await rpc().v1_support_ticket_status("t-1", "resolve", "vxnx-status-1", 3)); }
// The 9 is the message to withdraw and the 3 the expected revision; distinct numbers, so that
// swapped arguments would show in the sent params.
Task<QString> withdraw() { co_return words(co_await rpc().v1_support_ticket_message_withdraw("t-1", 9, "vxnx-withdraw-1", 3)); }

// How a call failed, in words: the error's kind and what it carries.
QString failureOf(Call call) {
    try {
        // Sends the call anew, so the reply that makes it fail must still be programmed when this
        // runs.
        runTask(call(), 10s);
        // A call that unexpectedly succeeds gives this text, which then appears in the failed
        // comparison.
        return QStringLiteral("no failure");
    } catch (const EnrollmentRpcException& e) {
        // The handlers are tried from top to bottom, so the specific types stand before AppError.
        // A code or a retry time that is absent is written as "none".
        return QStringLiteral("enrollment %1 retry %2")
            .arg(e.code ? QString::number(*e.code) : "none", e.retryAfter.value_or("none"));
    } catch (const ModuleRemovalException& e) {
        return QStringLiteral("removal %1 setup %2").arg(e.code ? QString::number(*e.code) : "none", e.cloudSetupRequired ? "true" : "false");
    } catch (const AccountDeletionException& e) {
        return QStringLiteral("deletion: ") + e.what();
    } catch (const FormatError& e) {
        return QStringLiteral("format: ") + e.what();
    } catch (const StateError& e) {
        return QStringLiteral("state: ") + e.what();
    } catch (const AppError& e) {
        // Comes last for errors without a type of their own above. An exception that is not an
        // AppError either leaves this function and fails the test.
        return QStringLiteral("error: ") + e.what();
    }
}

// One wrapper with the request it must send and its two outcomes. The method name is used twice:
// to program the fake cloud and to check what was sent.
struct WrapperCase {
    const char* method;
    Call call;
    // Compared as printed text, so the order of the fields counts too.
    const char* sentParams;  // the params the cloud received
    const char* result;      // with the fake cloud's usual answer
    const char* failure;     // with the error reply {"code": 429, "message": "Slow down", "data": {"reason": ...}}
};

// A new wrapper needs a coroutine above and a row here. "module.invites" has two rows because two
// wrappers share the method: without params it lists the invites, with an id and an action it
// answers one.
const WrapperCase kWrappers[] = {
    {"module.list_for_user", listForUser, "{}", "M-1|Pump house,M-2|Garden", "error: Slow down"},
    {"module.claim", claim, R"({"mid":"M-1","claimCode":"CLAIMCODE1"})", "claimed", "enrollment 429 retry 30"},
    {"module.enrollment_status", enrollmentStatus, R"({"mid":"M-1","claimCode":"CLAIMCODE1"})", "0", "enrollment 429 retry 30"},
    {"module.account_setup_status", setupStatus, R"({"mid":"M-1","claimCode":"CLAIMCODE1"})", R"({"status":"owned_by_you"})",
     "enrollment 429 retry 30"},
    {"module.legacy_migration_begin", migrationBegin,
     R"({"mid":"M-1","publicKey":"PUBKEY","claimCode":"CLAIMCODE1","legacyToken":"legacy"})", "64:4",
     "enrollment 429 retry 30"},
    {"module.legacy_migration_complete", migrationComplete, R"({"mid":"M-1","challengeId":"challenge","signature":"signature"})",
     "completed", "enrollment 429 retry 30"},
    {"module.get", moduleGet, R"({"mid":"M-1"})", R"({"mid":"M-1"})", "error: Slow down"},
    {"module.delete", moduleDelete, R"({"mid":"M-1"})", "deleted", "removal 429 setup true"},
    {"module.get_new_token", newToken, R"({"mid":"M-1"})", "module-token-1", "error: Slow down"},
    {"module.get_token_for_mqtt", mqttToken, R"({"mid":"M-1"})", R"("mqtt-token-1")", "error: Slow down"},
    {"module.share_with_user", share, R"({"mid":"M-1","phone":"+15550009999"})", R"({"params":{"ok":true}})", "error: Slow down"},
    {"module.remove_user", removeUser, R"({"mid":"M-1","phone":"+15550009999"})", R"({"params":{"ok":true}})", "error: Slow down"},
    {"module.transfer_ownership", transfer, R"({"mid":"M-1","phone":"+15550009999"})", R"({"params":{"ok":true}})",
     "error: Slow down"},
    {"module.get_users", members, R"({"mid":"M-1"})", R"([{"phone":"+15550001111","role":"owner"}])", "error: Slow down"},
    {"module.invites", invites, "{}", R"([{"id":"inv-1","mid":"M-3"}])", "error: Slow down"},
    {"module.invites", inviteRespond, R"({"id":"inv-1","action":"accept"})", "accepted", "error: Slow down"},
    {"module.get_events", events, R"({"mid":"M-1","limit":100})", R"({"params":{"mid":"M-1","items":[]}})", "error: Slow down"},
    {"notif.getall", alertRules, R"({"mid":"M-1","all":true})", R"({"params":[{"type":"SS_TRG","methods":["push"]}]})",
     "error: Slow down"},
    {"notif.set", alertSet, R"({"mid":"M-1","type":"SS_TRG","method":"sms","value":true})", R"({"params":{"ok":true}})",
     "error: Slow down"},
    {"module.notif_user_set", recipients, R"({"mid":"M-1","values":[]})", R"({"params":{"ok":true}})", "error: Slow down"},
    {"credit.get", credit, R"({"mid":"M-1","history":true})", R"({"credit":1200,"history":[]})", "error: Slow down"},
    {"inbox.list", inboxList, R"({"limit":30})", R"({"items":[],"unread":2})", "error: Slow down"},
    {"inbox.read", inboxRead, R"({"nids":["n-1"]})", "1", "error: Slow down"},
    {"inbox.read_all", inboxReadAll, "{}", "0", "error: Slow down"},
    {"user.delete_account", deleteAccount, R"({"code":"123456"})", "deleted", "deletion: Account deletion rejected (429, null)"},
    {"support.configuration", supportConfiguration, "{}", "app/normal", "error: Slow down"},
    {"support.tickets.get", ticketGet, R"({"ticketId":"t-1"})", "t-1@7", "error: Slow down"},
    {"support.tickets.read", ticketRead, R"({"ticketId":"t-1","idempotencyKey":"vxnx-read-1","messageSequence":4})", "read",
     "error: Slow down"},
    {"support.tickets.list", ticketsList, R"({"page":1,"limit":50})", R"({"items":[],"total":0})", "error: Slow down"},
    {"support.tickets.reply", ticketReply,
     R"({"ticketId":"t-1","body":"Hello","channel":"vxnx","idempotencyKey":"vxnx-reply-1","expectedRevision":3})", R"({"ok":true})",
     "error: Slow down"},
    {"support.tickets.status", ticketStatus,
     R"({"ticketId":"t-1","action":"resolve","idempotencyKey":"vxnx-status-1","expectedRevision":3})", R"({"ok":true})",
     "error: Slow down"},
    {"support.tickets.messages.withdraw", withdraw,
     R"({"ticketId":"t-1","messageId":9,"idempotencyKey":"vxnx-withdraw-1","expectedRevision":3})", R"({"ok":true})",
     "error: Slow down"},
};

using RpcWrappersTest = AccountWorld;

TEST_F(RpcWrappersTest, EveryWrapperAgainstItsSuccessAndErrorReplies) {
    for (const WrapperCase& c : kWrappers) {
        SCOPED_TRACE(c.method);
        // Starts from the usual answer, so a reply programmed earlier for this method cannot reach
        // the row.
        cloud_.rpcMethods().reset(c.method);
        EXPECT_EQ(runTask(c.call(), 10s), c.result);
        // Read before the error call below, which sends a request of its own.
        const Json sent = parseJson(cloud_.rpc().received().last().body);
        EXPECT_EQ(sent["method"], c.method);
        EXPECT_EQ(printJson(sent["params"]), QByteArray(c.sentParams));
        // An absent error and a null one both pass; value() supplies the null for a missing key.
        EXPECT_EQ(sent.value("error", Json()), Json());

        // The same error for all rows, while the wrappers take different parts of it: the
        // enrollment ones report the retry time 30, the removal reads the reason as "setup true",
        // and the plain ones keep only the message.
        cloud_.rpcMethods().setError(c.method, 429, "Slow down", Json::object({{"reason", "cloud_setup_required"}}),
                                     QByteArrayLiteral("30"));
        EXPECT_EQ(failureOf(c.call), c.failure);
        // Removes the error again, since a later row may use the same method.
        cloud_.rpcMethods().reset(c.method);
    }
}

// A single reply of unusual shape and what the wrapper makes of it. The name only labels the
// trace, and reply is the whole answer as JSON text.
struct ShapeCase {
    const char* name;
    const char* method;
    const char* reply;
    Call call;
    const char* outcome;  // the result, or the failure in words
};

// Not every odd shape is an error. A count of -3 becomes 0 and 7.9 becomes 7, but the text "7" is
// refused. An error code given as the text "429" is read as 429, while 1.5 counts as no code.
const ShapeCase kShapes[] = {
    {"a null error is a success", "module.get", R"({"error":null,"params":{"mid":"M-1"}})", moduleGet, R"({"mid":"M-1"})"},
    {"a module list that is a map", "module.list_for_user", R"({"params":{}})", listForUser, "state: Invalid module list response"},
    {"a claim naming another module", "module.claim", R"({"params":{"mid":"M-9"}})", claim, "format: Invalid module claim response"},
    {"an unknown enrollment status", "module.enrollment_status", R"({"params":{"status":"owned"}})", enrollmentStatus,
     "format: Invalid module enrollment status"},
    {"an enrollment code of digits in a text", "module.claim", R"({"error":{"code":"429","message":"x"}})", claim,
     "enrollment 429 retry none"},
    {"an enrollment code of 1.5", "module.claim", R"({"error":{"code":1.5,"message":"x"}})", claim, "enrollment none retry none"},
    {"a removal error without data", "module.delete", R"({"error":{"code":409,"message":"x"}})", moduleDelete,
     "removal 409 setup false"},
    {"a removal confirmed by a text", "module.delete", R"({"params":{"deleted":"true"}})", moduleDelete,
     "format: Device removal was not confirmed"},
    {"an invite answer that is a list", "module.invites", R"({"params":[]})", inviteRespond, "format: Invalid invite response"},
    {"an invite answer without accepted", "module.invites", R"({"params":{}})", inviteRespond, "declined"},
    {"a negative unread count", "inbox.read", R"({"params":{"unread":-3}})", inboxRead, "0"},
    {"a real unread count", "inbox.read", R"({"params":{"unread":7.9}})", inboxRead, "7"},
    {"an unread count in a text", "inbox.read", R"({"params":{"unread":"7"}})", inboxRead, "format: Invalid inbox unread response"},
    {"an inbox page without items", "inbox.list", R"({"params":{"unread":1}})", inboxList, "format: Invalid inbox response"},
    {"a credit record that is not a map", "credit.get", R"({"params":[1]})", credit, "none"},
    {"a support reply without a map", "support.configuration", R"({"params":[]})", supportConfiguration,
     "state: Invalid support response"},
    {"a deletion code that is not numeric", "user.delete_account", R"({"error":{"code":"abc","messageCode":"auth.bad"}})",
     deleteAccount, "deletion: Account deletion rejected (null, auth.bad)"},
    {"a challenge id in upper case", "module.legacy_migration_begin",
     R"({"params":{"challengeId":"ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789","message":"{}"}})",
     migrationBegin, "format: Invalid cloud upgrade challenge"},
    {"a challenge for another device", "module.legacy_migration_begin",
     R"({"params":{"challengeId":"abcdef0123456789abcdef0123456789abcdef0123456789abcdef0123456789","message":"{\"purpose\":\"vxn-legacy-cloud-upgrade-v1\",\"mid\":\"M-2\",\"publicKey\":\"PUBKEY\",\"challengeId\":\"abcdef0123456789abcdef0123456789abcdef0123456789abcdef0123456789\"}"}})",
     migrationBegin, "format: Cloud upgrade challenge does not match this device"},
    {"an upgrade completion of another state", "module.legacy_migration_complete", R"({"params":{"mid":"M-1","status":"pending"}})",
     migrationComplete, "format: Invalid cloud upgrade completion"},
};

TEST_F(RpcWrappersTest, RepliesOfTheWrongShapeFailWithTheirOwnMessages) {
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        // Stays in force until the reset at the end of the loop, so a second call gets the same
        // answer.
        cloud_.rpcMethods().setReply(c.method, parseJson(QByteArray(c.reply)));
        QString outcome;
        try {
            outcome = runTask(c.call(), 10s);
        } catch (const std::exception&) {
            // The exception itself is not examined here: failureOf makes the call again and words
            // its failure, which works because the same reply is still set.
            outcome = failureOf(c.call);
        }
        EXPECT_EQ(outcome, c.outcome);
        cloud_.rpcMethods().reset(c.method);
    }
}

TEST_F(RpcWrappersTest, ChallengeMessagesUpToTheirLengthLimitPass) {
    // 64 lower-case hexadecimal digits, the form the wrapper accepts; the table above shows upper
    // case being refused.
    const QString id = QString(64, QLatin1Char('a'));
    // Builds a reply whose message is exactly length characters long when printed. The length must
    // be at least 164, the size with an empty pad; below that the padding would be negative and
    // turn into a huge size.
    const auto challengeOf = [&id](qsizetype length) {
        Json message = Json::object({{"purpose", "vxn-legacy-cloud-upgrade-v1"}, {"mid", "M-1"}, {"publicKey", "PUBKEY"},
                                     {"challengeId", id.toStdString()}, {"pad", ""}});
        // Measured with pad already present, so its key and quotes are counted. For 2048 that
        // leaves 2048 - 164 = 1884 characters to fill.
        const qsizetype padding = length - printJson(message).size();
        // The letter x needs no escaping in JSON, so each one lengthens the printed text by
        // exactly one.
        message["pad"] = std::string(std::size_t(padding), 'x');
        return Json::object({{"params", Json::object({{"challengeId", id.toStdString()}, {"message", printJson(message).toStdString()}})}});
    };
    cloud_.rpcMethods().setReply("module.legacy_migration_begin", challengeOf(2048));
    // Five fields, because pad is one more than usual: an additional field does not make the
    // challenge invalid.
    EXPECT_EQ(runTask(migrationBegin(), 10s), "64:5");
    // One character over the limit, padded with 1885 instead of 1884, so only the length differs
    // from the reply that passed.
    cloud_.rpcMethods().setReply("module.legacy_migration_begin", challengeOf(2049));
    EXPECT_EQ(failureOf(migrationBegin), "format: Invalid cloud upgrade challenge");
}

}  // namespace detail_rpc_wrappers_test
