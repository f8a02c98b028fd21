// The app's one redaction engine: secret keys, RF code members at every depth they hide (as the app's
// readers decide what is RF), credentials, RF codes, phone numbers and codes inside free text,
// including texts that hold JSON, in the support and the log styles; and inputs nested 100,000 deep.

#include "platform/json.h"
#include "print_qstring.h"
#include "services/communication_service.h"
#include "utils/packet_logger.h"
#include "utils/redaction.h"
#include "utils/redaction_scan.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <nlohmann/json.hpp>

namespace detail_support_redaction_test {

using namespace Redaction;

Json json(const char* text) { return parseJson(QByteArray(text)); }
QString printed(const Json& value) { return QString::fromUtf8(printJson(value)); }

TEST(SupportRedaction, SecretKeys) {
    struct Case {
        const char* key;
        bool secret;
    };
    const Case cases[] = {
        {"wp", true},           {"sms_pin", true},   {"apiKey", true},   {"accessToken", true}, {"tokenB", true},
        {"Wi-Fi PSK", true},    {"passwordHash", true},
        // every key the app's log redacts, and cookies
        {"pass", true},         {"pinHash", true},   {"pinSalt", true},  {"sig", true},         {"cookie", true},
        {"X-VXN-Local-Token", true}, {"client_secret", true}, {"claimCode", true},
        {"tokenizer", false},   {"pk", false},       {"sequence", false}, {"n", false},         {"passive", false},
    };
    for (const Case& c : cases) EXPECT_EQ(_isSecretKey(QString::fromLatin1(c.key)), c.secret) << c.key;
}

TEST(SupportRedaction, Values) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        // booleans and null under a secret key stay; anything else goes, maps and lists included
        {R"({"wp":true,"sk":null,"token":12,"mqp":{"a":1},"psk":[1],"n":"Pump"})",
         R"({"wp":true,"sk":null,"token":"[removed credential]","mqp":"[removed credential]","psk":"[removed credential]","n":"Pump"})"},
        // an RF code list loses its codes at every depth below an element
        {R"({"rfs":[{"c":"123","n":"Gate","rid":4,"x":{"code":5,"k":1}}]})", R"({"rfs":[{"n":"Gate","rid":4,"x":{"k":1}}]})"},
        // security entries: RF by number (1, 10) or by name; a wired one keeps its code
        {R"({"sss":[{"t":1,"c":7},{"t":10,"c":8},{"t":0,"c":9},{"t":"rf_remote","c":10},{"t":" 0x0A ","c":11}]})",
         R"({"sss":[{"t":1},{"t":10},{"t":0,"c":9},{"t":"rf_remote"},{"t":" 0x0A "}]})"},
        // an RF-trigger condition loses its own code only; another condition keeps everything
        {R"({"ifs":[{"t":60,"code":"99","rid":2,"to":1100,"sub":{"code":3}},{"t":61,"code":"5"}]})",
         R"({"ifs":[{"t":60,"rid":2,"to":1100,"sub":{"code":3}},{"t":61,"code":"5"}]})"},
        {R"({"Type":"RF Trigger","Security-Code":"1"})", R"({"Type":"RF Trigger"})"},
        // what the readers take for RF: an entry without a type or with a null one, a condition whose
        // type is the text "60" (or 60.0, or " 0x3C "), with "type" read when "t" is null
        {R"({"sss":[{"c":21,"n":"A"},{"t":null,"c":22},{"t":"0","c":23},{"t":[1],"c":24}]})",
         R"({"sss":[{"n":"A"},{"t":null},{"t":"0","c":23},{"t":[1]}]})"},
        {R"({"ifs":[{"t":"60","code":31},{"t":60.0,"code":32},{"t":" 0x3C ","rfCode":33},{"t":null,"type":"60","code":34}]})",
         R"({"ifs":[{"t":"60"},{"t":60.0},{"t":" 0x3C "},{"t":null,"type":"60"}]})"},
        // a code heard by a module, and codes under RF code keys wherever they stand
        {R"({"method":"NotifyRFCode","params":{"x":{"c":41}},"rf":42,"deep":{"rf_code":"0x2B"}})",
         R"({"method":"NotifyRFCode","params":{"x":{}},"deep":{}})"},
        // texts are redacted as texts
        {R"({"msg":"Authorization: Bearer abc.def"})", R"({"msg":"[removed credential] credential]"})"},
        {R"([1,2.5,false,null])", R"([1,2.5,false,null])"},
    };
    for (const Case& c : cases) EXPECT_EQ(printed(_sanitizeValue(json(c.in))), QString::fromUtf8(c.out)) << c.in;
}

// The log style keeps the members and marks them; the packet log, the command ring and task reports
// use it.
TEST(SupportRedaction, TheLogStyleMarksWhatTheSupportStyleLeavesOut) {
    const Json in = json(R"({"sss":[{"c":5,"n":"Door"},{"t":0,"c":6}],"ifs":[{"t":"60","code":7}],"wp":"k","ok":true})");
    EXPECT_EQ(printed(PacketLogger::scrub(in)),
              R"({"sss":[{"c":"<RF_CODE>","n":"Door"},{"t":0,"c":6}],"ifs":[{"t":"60","code":"<RF_CODE>"}],"wp":"<REDACTED>","ok":true})");
    EXPECT_EQ(printed(_sanitizeValue(in)), R"({"sss":[{"n":"Door"},{"t":0,"c":6}],"ifs":[{"t":"60"}],"wp":"[removed credential]","ok":true})");
}

// A device task's reply to an "rf." request loses its codes wherever they stand, its "error" included
// (an error's "code" cannot be told from a raw code), and code members written as JSON into a text.
// Other replies keep what is no RF code.
TEST(SupportRedaction, TaskRepliesToRfRequestsLoseEveryCode) {
    const Json learn = json(R"({"method":"rf.learn","params":{}})");
    EXPECT_EQ(printed(CommunicationService::privacySafeRemoteReply(
                  learn, json(R"({"result":{"rid":7,"code":987650011},"params":{"c":1},"src":"M1",)"
                              R"("error":{"code":7345901,"c":7345902,"msg":"exists: {\"c\":7345903}","data":{"rfCode":"0x70171D"}}})"))),
              R"({"result":{"rid":7,"code":"<RF_CODE>"},"params":{"c":"<RF_CODE>"},"src":"M1",)"
              R"("error":{"code":"<RF_CODE>","c":"<RF_CODE>","msg":"exists: {\"c\":<RF_CODE>}","data":{"rfCode":"<RF_CODE>"}}})");
    EXPECT_EQ(printed(CommunicationService::privacySafeRemoteReply(json(R"({"method":"sw.set"})"),
                                                                   json(R"({"result":{"code":5},"error":{"code":3,"msg":"busy"}})"))),
              R"({"result":{"code":5},"error":{"code":3,"msg":"busy"}})");
}

// 100,000 levels of nesting, as a value and as a text holding JSON: the walk ends, cut below its
// depth limit, and the text is read by the depth-limited reader and redacted as plain text.
TEST(SupportRedaction, HundredThousandLevelsOfNestingEnd) {
    constexpr int kLevels = 100000;
    Json deep = Json::object({{"token", "T0K3N"}});
    for (int i = 0; i < kLevels; ++i) deep = Json::array({Json::object({{"n", i}, {"inner", std::move(deep)}})});
    for (const Json& out : {_sanitizeValue(deep), PacketLogger::scrub(deep)}) {
        const Json* at = &out;
        int levels = 0;
        while (at->is_array() || at->is_object()) {
            at = at->is_array() ? &(*at)[0] : &(*at)["inner"];
            ++levels;
        }
        EXPECT_LE(levels, kMaxDepth);
        EXPECT_EQ(*at, Json(kTooDeep.toStdString()));
    }
    const QString brackets = QString(kLevels, QLatin1Char('[')) + QStringLiteral("{\"wp\":\"K3Y\"}") + QString(kLevels, QLatin1Char(']'));
    const QString text = sanitizeSupportText(brackets);
    EXPECT_EQ(text, QString(kLevels, QLatin1Char('[')) + QLatin1Char('{') + kRemovedCredential + QLatin1Char('}') +
                        QString(kLevels, QLatin1Char(']')));
    EXPECT_FALSE(Redaction::holdsRawRfCondition(json(R"({"ifs":[{"t":61,"code":1}]})")));
    EXPECT_TRUE(Redaction::holdsRawRfCondition(json(R"({"a":[{"ifs":[{"t":"60","code":1}]}]})")));
    EXPECT_TRUE(Redaction::holdsRawRfCondition(deep));  // too deep to look through: refused
}

TEST(SupportRedaction, Texts) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        // the scheme and token go, then the key and the marker's first word go again
        {"Authorization: Bearer eyJhbGciOi.abc", "[removed credential] credential]"},
        {"basic dXNlcjpwYXNz", "[removed credential]"},
        // JSON inside a text: the member, key included, is replaced (no longer valid JSON)
        {R"({"token":"abc","n":1})", R"({[removed credential],"n":1})"},
        {R"({"code":404})", R"({"code":[removed RF code]})"},
        {"rf: 0x1A2B", "[removed RF code]"},
        {"rf_code=12345 done", "[removed RF code] done"},
        {"wp='secret pass' next", "[removed credential] next"},
        {"password = hunter2, ok", "[removed credential], ok"},
        // a JSON string or number is plain text
        {R"("token")", R"("token")"},
        {"42", "42"},
        {"nothing to hide", "nothing to hide"},
        // phone numbers and six-digit codes after words such as "code", without a key
        {"... sms code 424242 for +19998887766", "... sms code [removed credential] for [removed phone number]"},
        {"Verification code is 135790, call 0098912345678", "Verification code is [removed credential], call [removed phone number]"},
        {"status code 404 after 123456 ms", "status code 404 after 123456 ms"},
    };
    for (const Case& c : cases) EXPECT_EQ(sanitizeSupportText(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// Every form in which the app's readers take a raw RF code (any sign, a fraction or an exponent, "0x",
// quotes plain or escaped, blanks inside them), after every key they read it under, in free text and
// in JSON that is no longer read as JSON; in the support text and in the log.
TEST(SupportRedaction, RfCodesInTextsInEveryFormTheAppReads) {
    struct Case {
        const char* in;
        const char* support;
        const char* log;
    };
    const Case cases[] = {
        {"rf: 0x1A2B", "[removed RF code]", "rf: <RF_CODE>"},
        {"rf_code=12345 done", "[removed RF code] done", "rf_code=<RF_CODE> done"},
        {R"({"code":404})", R"({"code":[removed RF code]})", R"({"code":<RF_CODE>})"},
        // JSON held in a JSON text, as text rules meet it when the outer text cannot be read
        {R"(x {\"rfs\":[{\"c\":\" 91000010 \",\"n\":\"G\"}]})", R"(x {\"rfs\":[{\"c\":[removed RF code],\"n\":\"G\"}]})",
         R"(x {\"rfs\":[{\"c\":<RF_CODE>,\"n\":\"G\"}]})"},
        {R"(x {\"t\":60,\"rfCode\":-91000011})", R"(x {\"t\":60,\"rfCode\":[removed RF code]})", R"(x {\"t\":60,\"rfCode\":<RF_CODE>})"},
        {R"(x {\\\"sss\\\":[{\\\"t\\\":1,\\\"c\\\":\\\"\\t+0x56C98D\\\"}]})", R"(x {\\\"sss\\\":[{\\\"t\\\":1,\\\"c\\\":[removed RF code]}]})",
         R"(x {\\\"sss\\\":[{\\\"t\\\":1,\\\"c\\\":<RF_CODE>}]})"},
        {R"(x "securityCode": "+0x1F", "rf":9.1e7, "code":'12.5')", R"(x "securityCode": [removed RF code], "rf":[removed RF code], "code":[removed RF code])",
         R"(x "securityCode": <RF_CODE>, "rf":<RF_CODE>, "code":<RF_CODE>)"},
        // the app's own sentences keep their numbers in the log; a time or a name is no code
        {"remote command rejected code=403 reason=x", "remote command rejected code=[removed RF code] reason=x",
         "remote command rejected code=403 reason=x"},
        {R"(x "at":"12:30", "n":"Gate", "c":"RFRAW")", R"(x "at":"12:30", "n":"Gate", "c":"RFRAW")", R"(x "at":"12:30", "n":"Gate", "c":"RFRAW")"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sanitizeSupportText(QString::fromUtf8(c.in)), QString::fromUtf8(c.support)) << c.in;
        EXPECT_EQ(sanitizeLogText(QString::fromUtf8(c.in)), QString::fromUtf8(c.log)) << c.in;
    }
    // A JSON text nested deeper than the reader follows is redacted as plain text: no code of an RF
    // code list, an RF security entry or an RF-trigger condition is left, in any form.
    const QString inner = QStringLiteral(R"({"rfs":[{"c":"  91000010"}],"sss":[{"t":1,"c":-91000011}],"ifs":[{"t":60,"rfCode":"0x56C98D"}],)"
                                         R"("note":"{\"rfs\":[{\"code\":91000013.0}]}"})");
    const QString deep = QString(70, QLatin1Char('[')) + inner + QString(70, QLatin1Char(']'));
    for (const QString& out : {sanitizeSupportText(deep), sanitizeLogText(deep)}) {
        for (const char* code : {"91000010", "91000011", "56C98D", "91000013"}) EXPECT_FALSE(out.contains(QLatin1String(code))) << code;
        EXPECT_TRUE(out.startsWith(QString(70, QLatin1Char('[')) + QStringLiteral(R"({"rfs":[{"c":)"))) << out.toStdString();
    }
}

// The credential rule is a linear scan now; it removes exactly what the regular expression of the
// support text rules removed, on random texts made of its keys, quotes, escapes, blanks and separators.
TEST(SupportRedaction, KeyedSecretsScanRemovesWhatThePatternRemoved) {
    const QRegularExpression pattern(
        QStringLiteral(R"((["']?)\b(?:[A-Za-z_-]*(?:password|passwd|passphrase|secret|token[a-z0-9]?|private[_-]?key|api[_-]?key|claim[_-]?code)|authorization|pwd|psk|wp|mqp|mqu|sk|sms_pin|claim)\1\s*[:=]\s*(?:"(?:[^"\\]|\\.)*"|'[^']*'|[^\s,;}]+))"),
        QRegularExpression::CaseInsensitiveOption);
    const char* pieces[] = {"password", "PassWd", "passphrase", "secret", "token", "tokenX", "Token9", "private", "_key", "-key", "api",
                            "Key",      "claim",  "_code",      "-", "_", "wp", "psk", "sk", "mqu", "sms_pin", "authorization", "a",
                            "9",        " ",      "\t",         "\n", "\r", ":", "=", "\"", "'", "\\", ",", ";", "}", "é", "x1"};
    QRandomGenerator random(20261217);
    int changed = 0;
    for (int round = 0; round < 20000; ++round) {
        QString text;
        const int length = int(random.bounded(16));
        for (int i = 0; i < length; ++i) text += QString::fromUtf8(pieces[random.bounded(int(std::size(pieces)))]);
        const QString expected = QString(text).replace(pattern, kRemovedCredential);
        const QString scanned = RedactionScan::removeKeyedSecrets(text, kRemovedCredential);
        ASSERT_EQ(scanned, expected) << text.toStdString();
        if (expected != text) ++changed;
    }
    EXPECT_GT(changed, 1000);  // the texts hold secrets often enough to say something
}

// Random texts and values, with a planted secret in each: no crash, and the secret never comes out.
TEST(SupportRedaction, SeededRandomInputsLoseTheirPlantedSecrets) {
    QRandomGenerator random(20261215);
    const QString secret = QStringLiteral("S3cr3tV4lu3");
    const char* pieces[] = {"{", "}", "[", "]", "\"", ":", ",", "token", "rf", "code", " ", "=", "0x1f", "12", "Bearer", "'", "\\", "n", "é"};
    for (int round = 0; round < 400; ++round) {
        QString noise;
        const int length = int(random.bounded(12));
        for (int i = 0; i < length; ++i) noise += QString::fromUtf8(pieces[random.bounded(int(std::size(pieces)))]);
        const QString text = noise + QStringLiteral(" token=") + secret + QLatin1Char(' ') + noise;
        EXPECT_FALSE(sanitizeSupportText(text).contains(secret)) << text.toStdString();
        Json value = Json::object();
        value[noise.toStdString()] = noise.toStdString();
        value["password"] = secret.toStdString();
        value["list"] = Json::array({Json::object({{"token", secret.toStdString()}})});
        EXPECT_FALSE(printed(_sanitizeValue(value)).contains(secret)) << printed(value).toStdString();
    }
}

}  // namespace detail_support_redaction_test
