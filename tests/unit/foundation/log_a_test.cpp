// LogA: the threshold, the text of an entry, redaction, the bounded ring.

#include "fake_clock.h"
#include "utils/log_a.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace detail_log_a_test {

class LogATest : public testing::Test {
protected:
    void TearDown() override { LogA::configure(Level::info); }

    static qsizetype kept() { return LogA::getLogs().size(); }
    static LogM last() { return LogA::getLogs().constLast(); }
};

struct RedactionCase {
    const char* rule;
    const char* input;
    const char* expected;
};

// One row per rule and per added key; keys keep their quotes and separators, values go.
const RedactionCase kRedactions[] = {
    {"1: JWT anywhere", "got eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.c2lnbmF0dXJl in reply", "got <JWT> in reply"},
    {"1: eyJ without two dots stays", "eyJhbGciOiJIUzI1NiJ9.abc", "eyJhbGciOiJIUzI1NiJ9.abc"},
    {"2: token", "token=abcdefghij12 TOKEN: ABCDEFGHIJKL", "token=<REDACTED> TOKEN: <REDACTED>"},
    {"2: short token and accessToken stay", "token=short accessToken=abcdefghijkl", "token=short accessToken=abcdefghijkl"},
    {"3: fcmToken", R"("fcmToken": "f1:abc", next)", R"("fcmToken": <REDACTED>, next)"},
    {"4: Authorization keeps the scheme, loses the credential", "Authorization: Bearer abc.def-123 sent",
     "Authorization: Bearer <REDACTED> sent"},
    {"4: authorization without a scheme", "authorization=secretvalue,x", "authorization=<REDACTED>,x"},
    {"5: refreshToken", "refreshToken: r-1234567890", "refreshToken: <REDACTED>"},
    {"6: deviceId", "deviceId=ab12-cd34 deviceId=ab12", "deviceId=<REDACTED> deviceId=ab12"},
    {"7: phone", "phone: +491701234567 phone: 1234567", "phone: <REDACTED> phone: 1234567"},
    {"7: phone past 15 digits", "phone=12345678901234567", "phone=<REDACTED>67"},
    {"8: RF codes", "rf=0x1A2B rfcode: '123' RF_CODE = \"77\"", "rf=<RF_CODE> rfcode: <RF_CODE> RF_CODE = <RF_CODE>"},
    {"8: a JSON member with an RF code key loses its code too", R"("rf": 123, "code":7345901)", R"("rf": <RF_CODE>, "code":<RF_CODE>)"},
    {"password", R"(password=hunter2 {"password": "hu nter\"2"})", R"(password=<REDACTED> {"password": "<REDACTED>"})"},
    {"pass", R"(pass: p4ss {"pass":"p4ss"} bypass: open)", R"(pass: <REDACTED> {"pass":"<REDACTED>"} bypass: open)"},
    {"pwd", R"(pwd=abc {"pwd": "abc"})", R"(pwd=<REDACTED> {"pwd": "<REDACTED>"})"},
    {"secret", R"(secret: s3 {"secret": "s3"})", R"(secret: <REDACTED> {"secret": "<REDACTED>"})"},
    {"wp", R"(wp=wifi-pass {"wp": "wifi pass"})", R"(wp=<REDACTED> {"wp": "<REDACTED>"})"},
    {"mqp", R"(mqp=mq {"mqp": "mq"})", R"(mqp=<REDACTED> {"mqp": "<REDACTED>"})"},
    {"tokenm", R"(tokenm=tm {"tokenm": "tm"})", R"(tokenm=<REDACTED> {"tokenm": "<REDACTED>"})"},
    {"newToken", R"(newToken=nt {"newToken": "nt"})", R"(newToken=<REDACTED> {"newToken": "<REDACTED>"})"},
    {"tempToken", R"(tempToken=tt {"tempToken": "tt"})", R"(tempToken=<REDACTED> {"tempToken": "<REDACTED>"})"},
    {"claimCode", R"(claimCode=C-1 {"claimCode": "C-1"})", R"(claimCode=<REDACTED> {"claimCode": "<REDACTED>"})"},
    {"sig", R"(sig=abc {"sig": "abc"} signal: 3)", R"(sig=<REDACTED> {"sig": "<REDACTED>"} signal: 3)"},
    {"pinHash", R"(pinHash=ab12 {"pinHash": "ab12"})", R"(pinHash=<REDACTED> {"pinHash": "<REDACTED>"})"},
    {"pinSalt", R"(pinSalt=cd34 {"pinSalt": "cd34"})", R"(pinSalt=<REDACTED> {"pinSalt": "<REDACTED>"})"},
    {"X-VXN-Local-Token", R"(X-VXN-Local-Token: lt9 {"X-VXN-Local-Token": "lt9"})",
     R"(X-VXN-Local-Token: <REDACTED> {"X-VXN-Local-Token": "<REDACTED>"})"},
    {"quoted JSON inside a JSON text", R"(body="{\"password\":\"hunter2\"}")", R"(body="{\"password\":\"<REDACTED>\"}")"},
    {"token and refreshToken as quoted JSON", R"({"token": "abc", "refreshToken": "def"})",
     R"({"token": "<REDACTED>", "refreshToken": "<REDACTED>"})"},
    {"11-12: phone numbers and six-digit codes in free text", "sms code 424242 for +19998887766 (status code 404, 123456 ms)",
     "sms code <REDACTED> for <REDACTED> (status code 404, 123456 ms)"},
};

TEST_F(LogATest, RedactsEveryRuleAndSecretKeyBeforeKeeping) {
    for (const RedactionCase& row : kRedactions) {
        EXPECT_EQ(LogA::sanitize(QString::fromUtf8(row.input)), QString::fromUtf8(row.expected)) << row.rule;
        LogA::w(QString::fromUtf8(row.input));
        EXPECT_EQ(last().msg, QString::fromUtf8(row.expected)) << row.rule;
    }
}

TEST_F(LogATest, ThresholdDecidesWhatIsKept) {
    LogA::configure(Level::off);
    const qsizetype before = kept();
    LogA::e(QStringLiteral("dropped"));
    EXPECT_EQ(kept(), before);

    LogA::configure(Level::warning);
    LogA::i(QStringLiteral("info"));
    LogA::d(QStringLiteral("debug"));
    LogA::_logIfChanged(QStringLiteral("k-warning"), QStringLiteral("1"), QStringLiteral("changed"));
    EXPECT_EQ(kept(), before);
    LogA::w(QStringLiteral("kept"));
    EXPECT_EQ(last().level, int(Level::warning));

    // Nothing was remembered at warning: the first debug-level call logs.
    LogA::configure(Level::debug);
    const QStringList values = {"1", "1", "2", "1", "1"};
    QStringList logged;
    for (const QString& value : values) {
        const qsizetype size = kept();
        LogA::_logIfChanged(QStringLiteral("k-warning"), value, QStringLiteral("now ") + value);
        if (kept() != size) logged.append(last().msg);
    }
    EXPECT_EQ(logged, QStringList({"now 1", "now 2", "now 1"}));
}

TEST_F(LogATest, AnEntryJoinsItsPartsWithOneLineFeedEach) {
    FakeClock clock(Instant::fromMicros(1714557600123456));  // 2024-05-01T10:00:00.123456Z
    ScopedClock installed(clock);
    LogA::e(QStringLiteral("failed"), QStringLiteral("the error"));
    EXPECT_EQ(last().msg, "failed\nthe error");
    LogA::w(QStringLiteral("failed"), std::nullopt, QStringLiteral("#0 main"));
    EXPECT_EQ(last().msg, "failed\n#0 main");
    LogA::e(QStringLiteral("failed"), QStringLiteral("e"), QStringLiteral("s"));
    EXPECT_EQ(last().msg, "failed\ne\ns");

    EXPECT_EQ(printJson(last().toMap()), R"({"msg":"failed\ne\ns","ts":"2024-05-01T10:00:00.123456Z","level":1})");
    EXPECT_EQ(last().toString(), "{l: 1, msg: failed\ne\ns, ts: " + Instant::fromMicros(1714557600123456).toLocalText() + "}");
}

TEST_F(LogATest, TheRingHoldsAtMostAThousandAndDropsFiftyAtATime) {
    while (kept() < LogA::kMaxEntries) LogA::w(QStringLiteral("filler"));
    LogA::w(QStringLiteral("the 1001st"));
    EXPECT_EQ(kept(), 951);
    EXPECT_EQ(last().msg, "the 1001st");
    for (int i = 0; i < 49; ++i) LogA::w(QStringLiteral("more"));
    EXPECT_EQ(kept(), 1000);
    LogA::w(QStringLiteral("next"));
    EXPECT_EQ(kept(), 951);

    const QList<LogM> copy = LogA::getLogs();
    LogA::w(QStringLiteral("after the copy"));
    EXPECT_EQ(copy.size(), 951);
}

TEST(LogALevels, ComeFromTheirNames) {
    EXPECT_EQ(LogA::levelFromName(QStringLiteral(" Warn ")), Level::warning);
    EXPECT_EQ(LogA::levelFromName(QStringLiteral("WARNING")), Level::warning);
    EXPECT_EQ(LogA::levelFromName(QStringLiteral("off")), Level::off);
    EXPECT_EQ(LogA::levelFromName(QStringLiteral("trace")), Level::trace);
    EXPECT_EQ(LogA::levelFromName(QStringLiteral("fatal")), Level::fatal);
    EXPECT_EQ(LogA::levelFromName(QStringLiteral("verbose")), std::nullopt);
    EXPECT_EQ(LogA::levelFromName(QString()), std::nullopt);
}

}  // namespace detail_log_a_test
