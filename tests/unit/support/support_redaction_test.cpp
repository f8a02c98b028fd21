// The redaction of support data: secret keys, RF code members at every depth they hide, and
// credentials or RF codes inside free text, including texts that hold JSON.

#include "platform/json.h"
#include "print_qstring.h"
#include "services/support/support_redaction.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <nlohmann/json.hpp>

namespace detail_support_redaction_test {

using namespace support_redaction;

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
        // texts are redacted as texts
        {R"({"msg":"Authorization: Bearer abc.def"})", R"({"msg":"[removed credential] credential]"})"},
        {R"([1,2.5,false,null])", R"([1,2.5,false,null])"},
    };
    for (const Case& c : cases) EXPECT_EQ(printed(_sanitizeValue(json(c.in))), QString::fromUtf8(c.out)) << c.in;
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
    };
    for (const Case& c : cases) EXPECT_EQ(sanitizeSupportText(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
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
