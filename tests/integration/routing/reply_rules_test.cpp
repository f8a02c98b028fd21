// How replies are judged and what the cloud may see of a request: rpcResultOk, rpcFailureMessage
// and the privacy filter, with the reply tag helpers.

#include "services/communication_service.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace detail_reply_rules_test {

// Feeds literal JSON text to static helpers of CommunicationService and checks what comes back: a
// verdict, a message, a transport or a rewritten packet. The larger tests are tables run by one
// loop, which prints the input of a failing row. Packets are compared as printed text, so the
// order of keys counts as well as their values, and an empty optional prints as "null", the mark
// the privacy table uses for a request that may not leave. The tests share no state and can run in
// any order.
std::string printed(const std::optional<Json>& value) { return value ? printJson(*value).toStdString() : "null"; }

Json json(const char* text) { return parseJson(text); }

// A reply fails only on an explicit sign of failure, looked for at the top level and again inside
// a payload that is an object. A reply with no such sign passes, as does one whose "error" is
// null.
TEST(ReplyRules, RpcResultOk) {
    // Type and case matter: the text "false" is not the boolean and "ERROR" is not "error", so
    // both rows pass. An outer "ok" does not hide a payload whose status is "error".
    const std::vector<std::pair<const char*, bool>> rows = {
        {R"({"params":{"id":1}})", true},
        {R"({"success":true,"error":null})", true},
        {R"({"success":false})", false},
        {R"({"status":"error"})", false},
        {R"({"error":"timeout","ip":"127.0.0.1"})", false},
        {R"({"error":{"code":5}})", false},
        {R"({"status":"ok","payload":{"status":"error"}})", false},
        {R"({"payload":{"success":false}})", false},
        {R"({"payload":{"error":{"msg":"x"}}})", false},
        {R"({"payload":"not a map","success":"false"})", true},
        {R"({"status":"ERROR"})", true},
    };
    for (const auto& [reply, ok] : rows) EXPECT_EQ(CommunicationService::rpcResultOk(json(reply)), ok) << reply;
    // No reply and a JSON null both count as failure, unlike an object that merely lacks the
    // success and error fields.
    EXPECT_FALSE(CommunicationService::rpcResultOk(std::nullopt));
    EXPECT_FALSE(CommunicationService::rpcResultOk(Json()));
}

// The text comes from the error object, at the top or in the payload: "msg" first, then "message"
// if "msg" is null. It is trimmed, and a blank one gives way to the general text. Among plain
// string errors, "timeout" has its own wording, with or without an "ip", while "other" gets the
// general text.
TEST(ReplyRules, RpcFailureMessage) {
    const std::vector<std::pair<const char*, const char*>> rows = {
        {R"({"error":{"code":5,"msg":"busy"}})", "busy"},
        {R"({"payload":{"error":{"message":"  Locked  "}}})", "Locked"},
        {R"({"error":{"msg":null,"message":"from message"}})", "from message"},
        {R"({"error":{"msg":"first","message":"second"}})", "first"},
        {R"({"error":{"message":"   "}})", "Error sending data"},
        {R"({"error":"timeout","ip":"127.0.0.9"})", "Request timed out."},
        {R"({"error":"timeout"})", "Request timed out."},
        {R"({"error":"other"})", "Error sending data"},
        {R"({"success":false})", "Error sending data"},
        {R"({"error":{"msg":42}})", "42"},
    };
    // An optional equals a plain QString only if it holds that text, so a row also fails when no
    // message is returned.
    for (const auto& [reply, message] : rows)
        EXPECT_EQ(CommunicationService::rpcFailureMessage(json(reply)), QString::fromUtf8(message)) << reply;
    // Without a reply there is no message at all, not even the general one, although rpcResultOk
    // calls the same input a failure. Callers must handle a failure without text.
    EXPECT_EQ(CommunicationService::rpcFailureMessage(std::nullopt), std::nullopt);
}

TEST(ReplyRules, PermissionDeniedNeedsBothCodeAndReason) {
    // The code is accepted as text or as a number.
    EXPECT_TRUE(CommunicationService::isRemotePermissionDenied(json(R"({"code":"403","reason":"permission_denied"})")));
    EXPECT_TRUE(CommunicationService::isRemotePermissionDenied(json(R"({"code":403,"reason":"permission_denied"})")));
    // This row and the next each change one of the two fields, so neither field is enough alone.
    EXPECT_FALSE(CommunicationService::isRemotePermissionDenied(json(R"({"code":403,"reason":"other"})")));
    EXPECT_FALSE(CommunicationService::isRemotePermissionDenied(json(R"({"code":401,"reason":"permission_denied"})")));
}

TEST(ReplyRules, TransportTag) {
    const Json tagged = CommunicationService::_withTransport(json(R"({"params":{}})"), ConfigTransport::local);
    EXPECT_EQ(printed(tagged), R"({"params":{},"__vxnTransport":"local"})");
    EXPECT_EQ(CommunicationService::responseTransport(tagged), ConfigTransport::local);
    // An unknown transport name reads as no tag instead of falling back to a default.
    EXPECT_EQ(CommunicationService::responseTransport(json(R"({"__vxnTransport":"cloud"})")), std::nullopt);
    // The flag decides only for an untagged reply: true gives local, false gives remote.
    EXPECT_EQ(CommunicationService::resolvedResponseTransport(json("{}"), true), ConfigTransport::local);
    EXPECT_EQ(CommunicationService::resolvedResponseTransport(json("{}"), false), ConfigTransport::remote);
    // The tag wins over the flag, which alone would have given local here.
    EXPECT_EQ(CommunicationService::resolvedResponseTransport(json(R"({"__vxnTransport":"remote"})"), true),
              ConfigTransport::remote);
    // A payload that is an object replaces the whole reply, so the header is dropped.
    EXPECT_EQ(printed(CommunicationService::normalizeRpcResponse(json(R"({"header":{},"payload":{"a":1}})"))), R"({"a":1})");
    // The payload 3 is not an object, so the reply comes back whole, with "a" still in it.
    EXPECT_EQ(printed(CommunicationService::normalizeRpcResponse(json(R"({"payload":3,"a":1})"))), R"({"payload":3,"a":1})");
    // The addresses are appended after the request's own fields: the module id as "dst", the user
    // id with ":phone" added as "src".
    EXPECT_EQ(printed(CommunicationService::buildLegacyRemotePacket(json(R"({"method":"sw.set"})"), "M1", "u-1")),
              R"({"method":"sw.set","dst":"M1","src":"u-1:phone"})");
}

// Raw RF codes never reach the cloud: a request either keeps no raw code anywhere or stays local.
TEST(ReplyRules, PrivacySafeRemotePacket) {
    // A row ends in one of three ways: the request passes unchanged, passes with fields removed,
    // or is refused. For "rf.code_send" a "rid" of 7 passes, but adding "c" or "code" refuses it
    // even with the "rid" present, and a null or absent "rid" is refused too.
    struct Row {
        const char* request;
        const char* expected;  // "null": stays local
    };
    // The type 60 is recognised as a number, as the text "60" and as 60.0, and "type" is read when
    // "t" is null. In "config.set" one entry without a usable "rid" removes its whole list: the
    // "rid" "0" in the first "rfs" row also takes the good entry 3 with it. When the entries can
    // be kept, only the raw value goes: {"rid":2,"c":5,"code":5,"n":"A"} becomes
    // {"rid":2,"n":"A"}. In "sss", the entry with type 2 keeps its "c" of 8, because it is not an
    // RF entry.
    const std::vector<Row> rows = {
        {R"({"method":"sw.set","params":{"id":1,"state":1}})", R"({"method":"sw.set","params":{"id":1,"state":1}})"},
        {R"({"method":"rf.code_upsert","params":{"rid":7}})", "null"},
        {R"({"method":"rf.codes_get_all","params":{"c":1}})", R"({"method":"rf.codes_get_all","params":{"c":1}})"},
        {R"({"method":"rf.code_send","params":{"rid":7}})", R"({"method":"rf.code_send","params":{"rid":7}})"},
        {R"({"method":"rf.code_send","params":{"rid":7,"c":123}})", "null"},
        {R"({"method":"rf.code_send","params":{"rid":7,"code":123}})", "null"},
        {R"({"method":"rf.code_send","params":{"c":123}})", "null"},
        {R"({"method":"rf.code_send","params":{"rid":null}})", "null"},
        {R"({"method":"rf.code_send"})", "null"},
        {R"({"method":"rf.code_rename","params":{"rid":"a1","n":"G"}})", R"({"method":"rf.code_rename","params":{"rid":"a1","n":"G"}})"},
        {R"({"method":"rf.code_delete","params":{"c":5}})", "null"},
        {R"({"method":"rf.learn","params":{"rid":7}})", "null"},
        // Rules: a raw RF condition at any depth keeps the request local.
        {R"({"method":"ift.upsert","params":{"i":1,"ifs":[[{"t":60,"code":123}]]}})", "null"},
        {R"({"method":"ift.upsert","params":{"i":1,"ifs":[[{"t":1}],[{"x":{"y":[{"type":"RF_Trigger","rfCode":9}]}}]]}})", "null"},
        {R"({"method":"iftt.set","params":{"iftts":[{"c":{"t":"60","rf_code":1}}]}})", "null"},
        {R"({"method":"ift.upsert","params":{"ifs":[[{"t":null,"type":60.0,"code":1}]]}})", "null"},
        {R"({"method":"ift.upsert","params":{"ifs":[[{"t":60,"rid":4}]]}})", R"({"method":"ift.upsert","params":{"ifs":[[{"t":60,"rid":4}]]}})"},
        {R"({"method":"ift.upsert","params":{"ifs":[[{"t":61,"code":4}]]}})", R"({"method":"ift.upsert","params":{"ifs":[[{"t":61,"code":4}]]}})"},
        // A condition's comparison "c" and a security code are no RF trigger's code.
        {R"({"method":"ift.upsert","params":{"t":60,"c":1}})", R"({"method":"ift.upsert","params":{"t":60,"c":1}})"},
        {R"({"method":"ift.upsert","params":{"ifs":[[{"t":"RF_Trigger","rid":4,"securityCode":7,"Security-Code":8}]]}})",
         R"({"method":"ift.upsert","params":{"ifs":[[{"t":"RF_Trigger","rid":4,"securityCode":7,"Security-Code":8}]]}})"},
        // Configuration: RF codes leave without their raw value, or not at all.
        {R"({"method":"config.set","params":{"mid":"M","rfs":[{"rid":"0","c":5},{"rid":3,"c":6}]}})", R"({"method":"config.set","params":{"mid":"M"}})"},
        {R"({"method":"config.set","params":{"rfs":[{"rid":2,"c":5,"code":5,"n":"A"},{"rid":3,"c":6}]}})", R"({"method":"config.set","params":{"rfs":[{"rid":2,"n":"A"},{"rid":3}]}})"},
        {R"({"method":"config.set","params":{"rfs":[{"c":5}]}})", R"({"method":"config.set","params":{}})"},
        {R"({"method":"config.set","params":{"sss":[{"t":1,"rid":4,"c":9,"z":1},{"t":2,"c":8}]}})", R"({"method":"config.set","params":{"sss":[{"t":1,"rid":4,"z":1},{"t":2,"c":8}]}})"},
        {R"({"method":"config.set","params":{"sss":[{"t":"10","c":9},{"t":2}]}})", R"({"method":"config.set","params":{}})"},
        {R"({"method":"config.set","params":{"sss":[{"t":10,"rid":0,"code":9}]}})", R"({"method":"config.set","params":{}})"},
        {R"({"method":"config.set","params":"x"})", R"({"method":"config.set","params":"x"})"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(printed(CommunicationService::privacySafeRemotePacket(json(row.request))), row.expected) << row.request;
}

TEST(ReplyRules, RemoteAccessTexts) {
    using State = RemoteAccountAccessState;
    EXPECT_EQ(CommunicationService::remoteAccountAccessTitle(State::notInCurrentAccount), "Device not available in this account");
    // The account text is trimmed before it is put into the sentence. Only the opening words are
    // checked, so the rest of the message may change without failing this test.
    EXPECT_TRUE(CommunicationService::remoteAccountAccessMessage(State::notInCurrentAccount, QStringLiteral(" +15550001 "))
                    .startsWith("You are signed in with +15550001. This account"));
    // An account of blanks counts as none, so the sentence about being signed in is left out.
    EXPECT_TRUE(CommunicationService::remoteAccountAccessMessage(State::notInCurrentAccount, QStringLiteral("  "))
                    .startsWith("This account does not have remote access"));
    EXPECT_EQ(CommunicationService::remoteAccountAccessTitle(State::sessionRefreshing), "Remote access refreshed");
    EXPECT_EQ(CommunicationService::remoteAccountAccessTitle(State::unavailable), "Couldn't verify device access");
    // The name includes the enum's type and a dot, not just "ws".
    EXPECT_EQ(localComMethodSelectorName(LocalComMethodSelector::ws), "LocalComMethodSelector.ws");
}

}  // namespace detail_reply_rules_test
