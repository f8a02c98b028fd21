// The LoRa records read from module replies, the signal and verdict rules, the reply outcome and the
// texts the three LoRa screens share.

#include "l10n/app_localizations.h"
#include "models/lora_m.h"
#include "services/lora_client.h"
#include "views/lora/lora_parts.h"
#include "views/lora/lora_texts.h"

#include "boundary_numbers.h"
#include "random_run.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <random>

namespace detail_lora_records_test {

using namespace lora_read;

// Switches the language of the whole program for one scope. The destructor goes back to English,
// also when an ASSERT leaves the test early, because other tests here compare English texts. It
// sets "en" and does not remember the language from before, so nested use would not restore the
// outer one.
struct Language {
    explicit Language(const char* code) { installAppLanguage(QString::fromLatin1(code)); }
    ~Language() { installAppLanguage(QStringLiteral("en")); }
};

// Copies the text before parsing, so a pointer into a temporary byte array may be passed as long
// as that lives to the end of the statement.
Json json(const char* text) { return parseJson(QByteArray(text)); }

TEST(LoRaRead, NumbersOutOfRangeOrNotFiniteReadAsNone) {
    struct IntCase { const char* raw; std::optional<qint64> expected; };
    // Real numbers are cut toward zero: 7.9 gives 7 and -7.9 gives -7. A text must be a whole
    // number from its first to its last character, so "1.5" and " 4" give none.
    // 18446744073709551615 does not fit a signed 64-bit number and is none too, not a wrapped -1.
    const IntCase ints[] = {
        {"7", 7}, {"7.9", 7}, {"-7.9", -7}, {"\"12\"", 12}, {"\"-3\"", -3}, {"\"1.5\"", std::nullopt}, {"\"x\"", std::nullopt},
        {"\"\"", std::nullopt}, {"\" 4\"", std::nullopt}, {"1e300", std::nullopt}, {"-1e300", std::nullopt},
        {"18446744073709551615", std::nullopt}, {"\"inf\"", std::nullopt}, {"true", std::nullopt}, {"null", std::nullopt},
        {"[1]", std::nullopt},
    };
    for (const IntCase& each : ints) EXPECT_EQ(_int(json(each.raw)), each.expected) << each.raw;

    struct RealCase { const char* raw; std::optional<double> expected; };
    // 1e300 is a proper double here although the integer reader refuses it. The texts "inf" and
    // "NaN" name numbers that are not finite, so they are none.
    const RealCase reals[] = {
        {"1.5", 1.5}, {"-4", -4.0}, {"\"2.5\"", 2.5}, {"1e300", 1e300}, {"\"inf\"", std::nullopt}, {"\"NaN\"", std::nullopt},
        {"\"x\"", std::nullopt}, {"true", std::nullopt}, {"null", std::nullopt},
    };
    for (const RealCase& each : reals) EXPECT_EQ(_double(json(each.raw)), each.expected) << each.raw;

    // Numbers other than zero mean yes, but a text does not, even "1". The integer reader differs
    // in this, as it does accept digits in a text.
    for (const char* yes : {"true", "1", "-2", "0.5"}) EXPECT_TRUE(_bool(json(yes))) << yes;
    for (const char* no : {"false", "0", "\"1\"", "null", "{}"}) EXPECT_FALSE(_bool(json(no))) << no;
}

TEST(LoRaRead, DiagnosticsKeepReadableLinksByNodeAndTheNodesTest) {
    // Of six elements under "pr" three have a node number and are kept. They arrive as nodes 3, 1,
    // 2, so the subscripts below hold only if the reader sorts them. "lr" has two meanings: at the
    // top it is the profile map, inside a link it is the time since it was last heard.
    const LoRaDiagM diag = LoRaDiagM::fromParams(json(R"({"mid":"L1","bt":"9","lr":{"sf":9,"bw":7},"pe":{"pr":[
        {"ln":3,"en":1,"rd":true,"ts":true,"lk":{"r":-100,"sn":7}},
        5, "text", {"en":1},
        {"ln":1,"en":true,"rd":0,"hl":"","ts":1,"lr":100000},
        {"ln":2,"en":0,"ts":"1","hl":"no route","lk":"bad"}],
        "ts":{"id":11,"ln":3,"st":"running","on":1}}})"));
    ASSERT_EQ(diag.links.size(), 3);
    EXPECT_EQ(diag.links[0].nodeNumber, 1);
    EXPECT_EQ(diag.links[1].nodeNumber, 2);
    EXPECT_EQ(diag.links[2].nodeNumber, 3);
    EXPECT_TRUE(diag.links[0].testable) << "\"ts\": 1";
    EXPECT_FALSE(diag.links[1].testable) << "\"ts\": \"1\"";
    EXPECT_TRUE(diag.links[2].testable) << "\"ts\": true";
    EXPECT_FALSE(diag.links[0].reason) << "an empty reason is none";
    EXPECT_EQ(diag.links[1].reason, QStringLiteral("no route"));
    EXPECT_FALSE(diag.links[1].rssi) << "a \"lk\" that is not a map is empty";
    EXPECT_EQ(diag.links[0].heardAgoMs, 100000);
    // The link's -100 and 7 are combined with the profile of the reply, SF 9 and bandwidth index
    // 7; this is the first worked example of the SignalQuality test.
    EXPECT_EQ(diag.links[2].signal(diag.profile), 50);
    EXPECT_EQ(diag.mid, QStringLiteral("L1"));
    EXPECT_EQ(diag.bt, 9);
    ASSERT_TRUE(diag.test);
    EXPECT_EQ(diag.test->durationMs, 0);
    // A sum is enough as a check because these counts are never read as negative, so they cannot
    // cancel out.
    EXPECT_EQ(diag.test->answered + diag.test->timeouts + diag.test->elapsedMs, 0);
    EXPECT_TRUE(diag.test->running);

    EXPECT_FALSE(LoRaDiagM::fromParams(json(R"({"pe":{"ts":{"ln":3}}})")).test) << "a test without an id";
    // A reply without parameters still gives a record, with no links and its optional fields
    // unset.
    const LoRaDiagM empty = LoRaDiagM::fromParams(std::nullopt);
    EXPECT_TRUE(empty.links.isEmpty());
    EXPECT_FALSE(empty.mid || empty.bt || empty.profile || empty.test);
}

// Negative counts are out of range and read as none (0), so a test never reads "100 of 5 answered".
TEST(LoRaRead, TestCountsBelowZeroReadAsNone) {
    // In the second row the lowest 64-bit number and the negative times become 0. In the third,
    // both counts are the highest number and their sum stays there instead of overflowing. "-3" as
    // text is readable as an integer but is still refused for its sign. The last row is the plain
    // case: 3 + 9 = 12 sent.
    const struct {
        const char* raw;
        qint64 answered, timeouts, sent, durationMs, elapsedMs;
    } cases[] = {
        {R"({"id":1,"ln":2,"rx":100,"tm":-95})", 100, 0, 100, 0, 0},
        {R"({"id":1,"ln":2,"rx":-9223372036854775808,"tm":5,"du":-1,"el":-60000})", 0, 5, 5, 0, 0},
        {R"({"id":1,"ln":2,"rx":9223372036854775807,"tm":9223372036854775807})", 9223372036854775807, 9223372036854775807,
         9223372036854775807, 0, 0},
        {R"({"id":1,"ln":2,"rx":"-3","tm":-1e300,"du":60000,"el":100})", 0, 0, 0, 60000, 100},
        {R"({"id":1,"ln":2,"rx":3,"tm":9,"du":60000,"el":100})", 3, 9, 12, 60000, 100},
    };
    for (const auto& c : cases) {
        const std::optional<LoRaTestM> test = LoRaTestM::fromMap(json(c.raw));
        // Must be an ASSERT: the lines below dereference the optional, which is undefined when it
        // is empty.
        ASSERT_TRUE(test) << c.raw;
        EXPECT_EQ(test->answered, c.answered) << c.raw;
        EXPECT_EQ(test->timeouts, c.timeouts) << c.raw;
        EXPECT_EQ(test->sent(), c.sent) << c.raw;
        EXPECT_EQ(test->durationMs, c.durationMs) << c.raw;
        EXPECT_EQ(test->elapsedMs, c.elapsedMs) << c.raw;
    }
    // The same rule for the time since a link was last heard: below zero is not heard.
    const struct {
        const char* lr;
        std::optional<qint64> heardAgoMs;
    } heard[] = {{"-5000", std::nullopt}, {"-9223372036854775808", std::nullopt}, {"0", 0}, {"9223372036854775807", 9223372036854775807}};
    for (const auto& h : heard) {
        // The number is put into the JSON unquoted, so it goes through the parser as a number. The
        // temporary byte array lives until json has returned.
        const Json link = json(QStringLiteral(R"({"ln":1,"lr":%1})").arg(QString::fromLatin1(h.lr)).toUtf8().constData());
        EXPECT_EQ(LoRaLinkM::fromMap(link)->heardAgoMs, h.heardAgoMs) << h.lr;
    }
    const std::optional<LoRaTestM> lopsided = LoRaTestM::fromMap(json(R"({"id":1,"ln":2,"rx":100,"tm":-95})"));
    // Had -95 been added as it came, the text would give 5 sent. With the negative count read as
    // 0, the tests sent are the 100 answered.
    EXPECT_EQ(LoRaTexts::testAnswered(lopsided->answered, lopsided->sent()), QStringLiteral("100 of 100 answered"));
}

TEST(LoRaRead, RangeStatesPresetsAndChannels) {
    // No state means that no range record may be read at all; the preset and channel of such a row
    // are not compared. -1 stands for a preset code that was not sent.
    struct Case { const char* params; std::optional<LoRaRangeState> state; qint64 preset; std::optional<LoRaChannel> channel; };
    // An empty "rg" map is still a range, with state none, while a list or a missing "rg" is not.
    // Preset code 7 is kept as sent, but channel 5 is neither a nor b and reads as none.
    const Case cases[] = {
        {R"({"rg":{"p":1,"c":0,"st":1}})", LoRaRangeState::switching, 1, LoRaChannel::a},
        {R"({"rg":{"p":2,"c":1,"st":2}})", LoRaRangeState::done, 2, LoRaChannel::b},
        {R"({"rg":{"p":7,"c":5,"st":3,"fn":3}})", LoRaRangeState::failed, 7, std::nullopt},
        {R"({"rg":{"st":0}})", LoRaRangeState::none, -1, std::nullopt},
        {R"({"rg":{}})", LoRaRangeState::none, -1, std::nullopt},
        {R"({"rg":[1]})", std::nullopt, 0, std::nullopt},
        {R"({"type":20})", std::nullopt, 0, std::nullopt},
    };
    for (const Case& each : cases) {
        const std::optional<LoRaRangeM> range = LoRaRangeM::fromConfigParams(json(each.params));
        ASSERT_EQ(range.has_value(), each.state.has_value()) << each.params;
        // Rows without a range end here, before the dereferences.
        if (!range) continue;
        EXPECT_EQ(range->state, *each.state) << each.params;
        EXPECT_EQ(range->presetCode, each.preset) << each.params;
        EXPECT_EQ(range->channel(), each.channel) << each.params;
    }
    // Code 7 belongs to no preset, so preset() is empty and the label falls back to "Custom",
    // while the channel beside it is still read.
    const LoRaRangeM custom = *LoRaRangeM::fromConfigParams(json(R"({"rg":{"p":7,"c":1}})"));
    EXPECT_FALSE(custom.preset());
    EXPECT_EQ(LoRaTexts::presetLabel(custom.preset()), QStringLiteral("Custom"));
    EXPECT_EQ(LoRaTexts::channelLabel(custom.channel()), QStringLiteral("Channel B · 433.300 MHz"));
    // With false as the second argument the label leaves out the unit.
    EXPECT_EQ(LoRaTexts::channelLabel(LoRaChannel::a, false), QStringLiteral("Channel A · 434.500"));
}

// The module takes "rg" as a whole: a range change sends the held map with only the chosen preset or
// channel put in where it differs, the state, the failed node and fields of its own kept as held.
TEST(LoRaRequests, RangeSetSendsTheHeldRangeWithOnlyTheChoiceChanged) {
    // In the first row the held channel is already b, so only "p" changes. In the second, 1.0
    // equals channel b and must stay written as 1.0. In the third, "x" and 9 are replaced, and
    // "q", too large for a signed number, passes unchanged. In the last, the missing "p" and "c"
    // are added behind "st".
    const struct {
        const char* held;
        LoRaPreset preset;
        LoRaChannel channel;
        const char* sent;
    } cases[] = {
        {R"({"p":0,"c":1,"st":3,"fn":4,"zz":{"k":[1,2]}})", LoRaPreset::max, LoRaChannel::b, R"({"p":2,"c":1,"st":3,"fn":4,"zz":{"k":[1,2]}})"},
        {R"({"c":1.0,"p":0})", LoRaPreset::long_, LoRaChannel::b, R"({"c":1.0,"p":1})"},
        {R"({"p":"x","c":9,"q":18446744073709551615})", LoRaPreset::ultra, LoRaChannel::a, R"({"p":3,"c":0,"q":18446744073709551615})"},
        {R"({"st":1})", LoRaPreset::standard, LoRaChannel::a, R"({"st":1,"p":0,"c":0})"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.held);
        const LoRaRangeM held = *LoRaRangeM::fromConfigParams(Json::object({{"rg", parseJson(QByteArray(each.held))}}));
        const Json request = LoRaRequests::rangeSet(held, each.preset, each.channel);
        // Compared as printed text, because comparing JSON values would take 1 and 1.0 as equal
        // and miss that rewrite.
        EXPECT_EQ(printJson(request["params"]["rg"]), QByteArray(each.sent));
    }
}

TEST(LoRaRequests, CarryExactlyTheirKeysInOrder) {
    EXPECT_EQ(printJson(LoRaRequests::diagConnections()), R"({"method":"diag.connections_get"})");
    // The arguments come in another order than the keys: bt first, then the test id, the node and
    // the mid. The duration of 60000 is set by the request itself, and a stop leaves out both node
    // and duration.
    EXPECT_EQ(printJson(LoRaRequests::testStart(7, 42, 3, QStringLiteral("L1"))),
              R"({"method":"diag.connection_test","params":{"ac":"start","id":42,"ln":3,"du":60000,"mid":"L1","bt":7}})");
    EXPECT_EQ(printJson(LoRaRequests::testStop(7, 42, QStringLiteral("L1"))),
              R"({"method":"diag.connection_test","params":{"ac":"stop","id":42,"mid":"L1","bt":7}})");
    // An empty held range adds nothing, so only the two chosen values are sent.
    EXPECT_EQ(printJson(LoRaRequests::rangeSet(LoRaRangeM{}, LoRaPreset::max, LoRaChannel::b)), R"({"method":"config.set","params":{"rg":{"p":2,"c":1}}})");
    // Test ids stay within 1 to 2000000000: 0 gives 1, 1999999999 gives the upper end, and the
    // next input starts again at 1. An id is thus not 0 and fits a signed 32-bit number.
    EXPECT_EQ(loraTestId(0), 1);
    EXPECT_EQ(loraTestId(1999999999), 2000000000);
    EXPECT_EQ(loraTestId(2000000000), 1);
}

TEST(LoRaRules, SignalQuality) {
    // The fields stand in the order of loraSignal's arguments: bandwidth, strength, spreading
    // factor, SNR. LoRaProfileM takes the spreading factor first, so the two are easily swapped.
    struct Case { qint64 bw; qint64 rssi; qint64 sf; double snr; int expected; const char* what; };
    // At SF 9 the SNR margin counts from -12.5: -5 leaves 7.5 and -12.9 leaves -0.4, which gives
    // 0. Below an SNR of 5 the smaller of the two margins decides; from 5 on only the strength
    // does, so -100 jumps from 28 to 50 between 4.9 and 5. The rows with strength 0 make the SNR
    // the limit. The extreme rows need arithmetic that does not overflow and a result held within
    // 0 to 100.
    const Case cases[] = {
        {7, -100, 9, 7, 50, "worked example, SNR above 5"},
        {7, -100, 9, -5, 13, "worked example, SNR margin 7.5"},
        {7, -100, 6, 7, 0, "SF 6"},
        {7, -100, 13, 7, 0, "SF 13"},
        {-1, -100, 9, 7, 0, "bandwidth index -1"},
        {10, -100, 9, 7, 0, "bandwidth index 10"},
        {7, 0, 9, -12.9, 0, "margin -0.4"},
        {7, 0, 9, -12.0, 1, "margin 0.5"},
        {7, -70, 9, 10, 100, "margin about 60"},
        {7, -55, 9, 10, 100, "margin about 75"},
        {7, -100, 9, 5, 50, "SNR 5 ignores the SNR margin"},
        {7, -100, 9, 4.9, 28, "SNR 4.9 takes the smaller margin"},
        {7, std::numeric_limits<qint64>::max(), 9, 1e300, 100, "absurd strength"},
        {7, std::numeric_limits<qint64>::min(), 9, -1e300, 0, "absurd weakness"},
    };
    for (const Case& each : cases) EXPECT_EQ(loraSignal(each.bw, each.rssi, each.sf, each.snr), each.expected) << each.what;

    LoRaLinkM link;
    link.rssi = -100;
    link.snr = 7;
    // No signal at all is given while the profile, or one of its two values, is unknown.
    EXPECT_FALSE(link.signal(std::nullopt));
    EXPECT_FALSE(link.signal(LoRaProfileM{9, std::nullopt}));
    EXPECT_EQ(link.signal(LoRaProfileM{13, 7}), 0) << "an impossible profile gives 0 %, not none";
}

TEST(LoRaRules, Verdict) {
    struct Case { qint64 received; qint64 sent; std::optional<int> here; std::optional<int> remote; LoRaTestVerdict expected; };
    // Four tests are too few for a judgement, whether all or none were answered. 7 of 10 is
    // unreliable even with strong signals, and 8 of 10 is still weak. With 20 of 20 the weaker
    // side decides: 39 at the remote end makes it weak although 45 here would do. An unknown
    // signal does not lower the verdict.
    const Case cases[] = {
        {4, 4, 90, 90, LoRaTestVerdict::tooFew},
        {0, 4, std::nullopt, std::nullopt, LoRaTestVerdict::tooFew},
        {8, 10, 90, 80, LoRaTestVerdict::weak},
        {20, 20, 45, 39, LoRaTestVerdict::weak},
        {20, 20, 45, std::nullopt, LoRaTestVerdict::good},
        {20, 20, std::nullopt, std::nullopt, LoRaTestVerdict::good},
        {7, 10, 90, 90, LoRaTestVerdict::unreliable},
    };
    for (const Case& each : cases)
        EXPECT_EQ(loraTestVerdict(each.received, each.sent, each.here, each.remote), each.expected) << each.received << "/" << each.sent;
}

TEST(LoRaReplyOutcome, DeviceErrorsTimeOutsAndSilence) {
    // The first argument is the reply, the second an error reported apart from it. A code sent as
    // text is read as a number, and the message is trimmed.
    const LoRaReply busyText = LoRaReply::from(json(R"({"error":{"code":"409","msg":"  busy  "}})"), std::nullopt);
    EXPECT_TRUE(busyText.failed);
    EXPECT_EQ(busyText.code, 409);
    EXPECT_EQ(busyText.message, QStringLiteral("busy"));
    // Here the map is the error itself, not wrapped in "error". Without a "msg" the message stays
    // unset, which the text rules below distinguish.
    const LoRaReply busyNumber = LoRaReply::from(std::nullopt, json(R"({"code":409})"));
    EXPECT_EQ(busyNumber.code, 409);
    EXPECT_FALSE(busyNumber.message);
    const LoRaReply timedOut = LoRaReply::from(json(R"({"error":"timeout"})"), std::nullopt);
    EXPECT_TRUE(timedOut.failed && timedOut.timedOut);
    // Neither a reply nor an error still counts as failed, but not as timed out, so the two can be
    // told apart.
    const LoRaReply silent = LoRaReply::from(std::nullopt, std::nullopt);
    EXPECT_TRUE(silent.failed);
    EXPECT_FALSE(silent.timedOut);
    const LoRaReply ok = LoRaReply::from(json(R"({"result":"ok","params":{"rg":{"p":1}}})"), std::nullopt);
    EXPECT_FALSE(ok.failed);
    ASSERT_TRUE(ok.params);
    EXPECT_TRUE(ok.params->contains("rg"));

    const QString busy = QStringLiteral("A range change is already running.");
    // For code 409 the text handed in by the caller wins over the device's own message. Without
    // such a text the message is shown, and without a message the general connection error.
    EXPECT_EQ(LoRaTexts::replyError(busyText, busy), busy);
    EXPECT_EQ(LoRaTexts::replyError(busyText), QStringLiteral("busy"));
    EXPECT_EQ(LoRaTexts::replyError(busyNumber), QStringLiteral("Connection error"));
    EXPECT_EQ(LoRaTexts::replyError(timedOut), QStringLiteral("Request timed out."));
    // When a reply is both timed out and marked 409, the time-out text is the one shown.
    LoRaReply busyTimedOut = timedOut;
    busyTimedOut.code = 409;
    EXPECT_EQ(LoRaTexts::replyError(busyTimedOut), QStringLiteral("Request timed out."));
}

TEST(LoRaTexts, AgesLabelsAndRangeStatesInEnglishAndGerman) {
    struct Case { qint64 ms; const char* english; };
    // Units change only from two of the larger one, and the remainder is cut off, not rounded:
    // 119999 ms is 119 s, and one more gives 2 min.
    const Case ages[] = {{119999, "119 s"}, {120000, "2 min"}, {7199999, "119 min"}, {7200000, "2 h"}};
    for (const Case& each : ages) EXPECT_EQ(LoRaTexts::age(each.ms), QString::fromUtf8(each.english));

    LoRaRangeM range;
    // A range without a state has no text at all, so a screen must be ready for none here.
    EXPECT_FALSE(LoRaTexts::rangeStateText(range));
    range.state = LoRaRangeState::failed;
    EXPECT_EQ(*LoRaTexts::rangeStateText(range), QStringLiteral("Failed. Everything stayed on the previous setting."));
    range.failedNode = 3;
    EXPECT_EQ(*LoRaTexts::rangeStateText(range), QStringLiteral("Failed: node 3 did not answer. Everything stayed on the previous setting."));

    // Needs a name: an unnamed object would be destroyed at once and English would be back before
    // the next line. The English checks have to stand above it, as German holds until the test
    // ends.
    const Language german("de");
    EXPECT_EQ(LoRaTexts::presetLabel(LoRaPreset::long_), QStringLiteral("Weit"));
    EXPECT_EQ(LoRaTexts::presetLabel(std::nullopt), QStringLiteral("Benutzerdefiniert"));
    EXPECT_EQ(LoRaTexts::age(120000), QStringLiteral("2 min"));
}

// Whatever a module sends, reading it ends in a record: random JSON and mutated valid replies.
TEST(LoRaRead, RandomRepliesNeverBreakTheReadersOrRules) {
    const RandomRun run = randomRun("lora", 20261215, 4000);
    // One generator serves the whole run, so a later round depends on the draws before it. To
    // repeat a failure, start again from the seed and not from the round.
    std::mt19937 random(run.seed);
    // The lambda gets itself as its first argument because it cannot call itself by name. The
    // return type is spelled out since the branches return different types.
    const auto value = [&](auto&& self, int depth) -> Json {
        // Beyond depth 2 only the first seven cases are left, which hold no nested values, so the
        // recursion ends.
        switch (random() % (depth > 2 ? 7 : 9)) {
        case 0: return Json();
        case 1: return random() % 2 == 0;
        // Two 32-bit draws give values far outside 32 bits on both sides, yet below 2^45 in size,
        // so the calculation itself cannot overflow.
        case 2: return qint64(random()) - qint64(random()) * 4096;
        case 3: {
            // 4.9 and 5.0 lie on the two sides of the SNR rule; 1e19 and -9.3e18 lie just outside
            // the signed 64-bit range.
            const double reals[] = {0.5, -1e300, 1e300, 1e-300, 4.9, 5.0, -12.5, 1e19, -9.3e18};
            return reals[random() % 9];
        }
        case 4: {
            // "-9223372036854775809" is one below the lowest 64-bit number, and "1e999" is too
            // large for a double.
            const char* texts[] = {"1", "409", "inf", "NaN", "-9223372036854775809", "", "running", "1e999"};
            return texts[random() % 8];
        }
        // Gives -2 to 13, small enough to hit node numbers, states and presets, and to reach the
        // impossible profiles at both ends, such as SF 6 and 13.
        case 5: return qint64(random() % 16) - 2;
        case 6: return boundaryNumber(random);
        case 7: {
            Json list = Json::array();
            for (int i = int(random() % 4); i > 0; --i) list.push_back(self(self, depth + 1));
            return list;
        }
        default: {
            const char* keys[] = {"ln", "en", "rd", "lk", "r", "sn", "lr", "ts", "id", "st", "on", "du", "el", "rx", "tm", "rs",
                                  "pe", "pr", "sf", "bw", "mid", "bt", "rg", "p", "c", "fn", "hl", "ow"};
            Json map = Json::object();
            // 28 is the number of keys above and has to change with them.
            for (int i = int(random() % 6); i > 0; --i) map[keys[random() % 28]] = self(self, depth + 1);
            return map;
        }
        }
    };
    const Json valid = json(R"({"mid":"L1","bt":7,"lr":{"sf":9,"bw":7},"pe":{"pr":[{"ln":1,"en":1,"rd":1,"lk":{"r":-90,"sn":3}}],
                              "ts":{"id":1,"ln":1,"on":1,"du":60000,"el":100,"rx":3,"tm":9,"rs":-80,"sn":2}},"rg":{"p":1,"c":0,"st":1}})");
    for (int round = 0; round < run.rounds; ++round) {
        // Even rounds read a wholly random value. Odd rounds damage one place in a valid reply,
        // which gets deeper into the readers than a random shape would.
        Json params = round % 2 == 0 ? value(value, 0) : valid;
        if (round % 2 == 1) {
            Json* target = &params;
            // Goes down at random: the target stays at the top, moves to "pe", or moves on to
            // "pr". If "pe" is skipped, "pr" is not found at the top and the target stays there.
            for (const char* key : {"pe", "pr"}) if (random() % 2 == 0 && target->contains(key)) target = &(*target)[key];
            // From the list of links the first one is taken, so the change lands inside a link and
            // not on the list.
            if (target->is_array() && !target->empty()) target = &(*target)[0];
            if (target->is_object()) {
                // A key the target does not hold is added, which also tests unexpected fields. The
                // 15 below is the length of this list.
                const char* keys[] = {"ln", "lk", "sn", "ts", "lr", "bw", "sf", "rg", "st", "du", "el", "rx", "tm", "rs", "r"};
                (*target)[keys[random() % 15]] = random() % 2 == 0 ? value(value, 1) : boundaryNumber(random);
            }
        }
        // There is no try block: reading must not throw whatever the input, and an exception would
        // fail the test.
        const LoRaDiagM diag = LoRaDiagM::fromParams(params);
        for (const LoRaLinkM& link : diag.links) {
            const std::optional<int> signal = link.signal(diag.profile);
            if (signal) {
                // The signal's range is the one result checked here; the calls around it only have
                // to return.
                EXPECT_TRUE(*signal >= 0 && *signal <= 100);
            }
            (void)LoRaLinkRow::statusLine(link, signal, 5000);
        }
        if (diag.test) {
            (void)loraTestVerdict(diag.test->answered, diag.test->sent(), std::nullopt, diag.test->remoteSignal(diag.profile));
            (void)LoRaTexts::testRunning(diag.test->elapsedMs, diag.test->durationMs);
        }
        // The same parameters are also read as a configuration reply and, below, as the content of
        // an error, so those readers meet shapes not meant for them.
        if (const std::optional<LoRaRangeM> range = LoRaRangeM::fromConfigParams(params)) (void)LoRaTexts::rangeStateText(*range);
        (void)LoRaReply::from(Json::object({{"error", params}}), std::nullopt);
    }
}

}  // namespace detail_lora_records_test
