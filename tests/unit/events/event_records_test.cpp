// The event record: strict reading, the two time rules, the actor texts and the sentence per type,
// in English and Persian.

#include "l10n/app_localizations.h"
#include "platform/errors.h"
#include "platform/json.h"
#include "services/event_history_record.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>

#include <nlohmann/json.hpp>

namespace detail_event_records_test {

// Feeds small JSON event records, written as text, through _Event::fromJson and the free helpers
// beside it, then checks the fields, times, actor labels, sentences and styles that come out. Most
// tests walk a table of cases under SCOPED_TRACE, so a failure names the raw record. The installed
// app language is state shared by the whole process: a test checks English first, then creates a
// Language guard and checks the same table again. isolates() spells the right-to-left expectations
// and reads that installed language, so it belongs after the guard.
Json parsed(const char* text) { return parseJson(QByteArray(text)); }

// What the reader throws passes straight through, which the refusal cases rely on.
_Event event(const char* text) { return _Event::fromJson(parsed(text)); }

// Holds the app in one language for a scope. Going through a destructor puts English back even
// when a failed assertion or an exception leaves the test early, so the English expectations of
// later tests in the process still hold.
struct Language {
    explicit Language(const char* code) { installAppLanguage(QString::fromLatin1(code)); }
    // Goes back to English and not to the language found at construction, so an inner guard would
    // leave an outer one's scope in English.
    ~Language() { installAppLanguage(QStringLiteral("en")); }
};

// A right-to-left expectation with "{" and "}" standing for FIRST STRONG ISOLATE and POP DIRECTIONAL
// ISOLATE around each inserted part, and "~" for the language's minus sign.
QString isolates(const char* text) {
    // The literals hold UTF-8 Persian and Arabic, which a Latin-1 conversion would garble.
    QString s = QString::fromUtf8(text);
    // The sign comes from the language installed at this moment, so the call has to come after the
    // switch. It goes in as a string because a locale's sign can be longer than one character.
    s.replace(QLatin1Char('~'), QLocale(l10n().localeName()).negativeSign());
    // Each brace in the text turns into an isolate mark, so an expectation cannot contain a
    // literal brace.
    s.replace(QLatin1Char('{'), QChar(0x2068));
    s.replace(QLatin1Char('}'), QChar(0x2069));
    return s;
}

}  // namespace detail_event_records_test

using namespace detail_event_records_test;

// Integer fields take a JSON integer or null and refuse 3.0 although it is whole, as they refuse
// "3" and true. The message fields take only text or null, while eid and the actor fields accept
// other kinds and keep their JSON text.
TEST(EventRecord, IntegerFieldsAreStrictAndTextsTakeAnyKind) {
    struct Case {
        const char* raw;
        bool refused;
    };
    // The last accepted ts is set by 64-bit microseconds, which end at 9223372036854775807:
    // 9223372036854775 ms times 1000 ends in 5000 and fits, one millisecond more ends in 6000 and
    // does not. A ts that is no time at all, such as "yesterday" or an object, is read without
    // complaint; only a number out of range is refused.
    const Case cases[] = {
        {R"({"v1": 3})", false},         {R"({"v1": null})", false},     {R"({"v1": 3.0})", true},
        {R"({"v2": "3"})", true},        {R"({"n": 1.5})", true},        {R"({"sec": true})", true},
        {R"({"ev": 2.0})", true},        {R"({"index": "1"})", true},    {R"({"ev": 7, "index": 0})", false},
        {R"({"msg2": 5})", true},        {R"({"msg": []})", true},       {R"({"msg2": null, "msg": "x"})", false},
        {R"({"ts": 1e300})", true},      {R"({"ts": "1e300"})", true},   {R"({"ts_server": 18446744073709551615})", true},
        {R"({"ts": 9223372036854775})", false},                          {R"({"ts": 9223372036854776})", true},
        {R"({"ts": "yesterday"})", false}, {R"({"ts": {}})", false},     {R"({"eid": {"a": 1}, "a": 4})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        // Only a FormatError counts as a refusal; another exception type fails the case.
        if (c.refused) EXPECT_THROW(event(c.raw), FormatError);
        else EXPECT_NO_THROW(event(c.raw));
    }
    const _Event texts = event(R"({"eid": 42, "a": 5, "an": "  Sam ", "act": true, "type": 5})");
    EXPECT_EQ(texts.eid, QStringLiteral("42"));
    EXPECT_EQ(texts.a, QStringLiteral("5"));
    EXPECT_EQ(texts.an, QStringLiteral("  Sam "));  // not trimmed
    EXPECT_EQ(texts.act, QStringLiteral("true"));
    // A numeric type is not taken as an enumerator's index: 5 is an unknown type, and its text is
    // kept in typeText.
    EXPECT_EQ(texts.type, MQTTEventType::NA);
    EXPECT_EQ(texts.typeText, QStringLiteral("5"));
}

// The wire code and the enumerator's name are different things: SS_DSM is the code of SS_DISARM,
// while the text "SS_DISARM" is unknown. Matching is also case-sensitive, so "do_chg" is not
// DO_CHG.
TEST(EventRecord, TypesMatchTheirWireCodesExactly) {
    EXPECT_EQ(event(R"({"type": "SS_DSM"})").type, MQTTEventType::SS_DISARM);
    // typeText is filled for an unknown type and stays empty for a recognised one.
    EXPECT_EQ(event(R"({"type": "SS_DSM"})").typeText, std::nullopt);
    const _Event byName = event(R"({"type": "SS_DISARM"})");
    EXPECT_EQ(byName.type, MQTTEventType::NA);
    // With no sentence for an unknown type, the raw text itself is shown; with no type at all the
    // text is "NA".
    EXPECT_EQ(byName.toEventStr(), QStringLiteral("SS_DISARM"));
    EXPECT_EQ(event(R"({"type": "do_chg"})").type, MQTTEventType::NA);
    EXPECT_EQ(event(R"({})").toEventStr(), QStringLiteral("NA"));
    EXPECT_EQ(event(R"({"type": "DBG"})").toEventStr(), QStringLiteral("DBG"));
    // The round trip fails if two types share a code, since one of them would come back as the
    // other. The loop relies on the enumerators running from 0 to DEBUG without gaps, so a type
    // added after DEBUG is not covered.
    for (int i = 0; i <= static_cast<int>(MQTTEventType::DEBUG); ++i)
        EXPECT_EQ(eventTypeFromWire(wireCode(static_cast<MQTTEventType>(i))), static_cast<MQTTEventType>(i));
}

// The magnitude decides the unit: 99999999999 is still seconds and 100000000000 is already
// milliseconds. Text goes through the same rule once trimmed, or is read as an ISO date.
TEST(EventRecord, TimesReadFromSecondsMillisecondsAndText) {
    const std::optional<Instant> expected = Instant::fromSecs(1700000000);
    struct Case {
        const char* value;
        std::optional<Instant> time;
    };
    // A fraction is dropped, so 1700000000.9 gives the same instant as 1700000000. The two ISO
    // texts name that instant too: 01:43:20 less the 03:30 offset is 22:13:20 on the day before.
    // Zero and negative numbers mean no time, and so do booleans, arrays and null.
    const Case cases[] = {
        {"1700000000", expected},
        {"1700000000000", expected},
        {R"(" 1700000000 ")", expected},
        {R"("1700000000000")", expected},
        {"1700000000.9", expected},
        {"99999999999", Instant::fromSecs(99999999999)},
        {"100000000000", Instant::fromMillis(100000000000)},
        {R"("2023-11-14T22:13:20Z")", expected},
        {R"("2023-11-15T01:43:20+03:30")", expected},
        {"0", std::nullopt},
        {"-5", std::nullopt},
        {R"("-5")", std::nullopt},
        {R"("soon")", std::nullopt},
        {R"("")", std::nullopt},
        {"true", std::nullopt},
        {"[1700000000]", std::nullopt},
        {"null", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(parseEventTimestamp(parsed(c.value)), c.time);
    }
    // Too large a number is refused with an exception, as a number and as text alike, whereas text
    // that is no usable number, "inf" included, is merely no time.
    EXPECT_THROW(parseEventTimestamp(parsed("1e300")), FormatError);
    EXPECT_THROW(parseEventTimestamp(parsed(R"("1e300")")), FormatError);
    EXPECT_EQ(parseEventTimestamp(parsed(R"("inf")")), std::nullopt);
}

// The device's time wins when its clock has been set and it is at most 300 seconds ahead of the
// server's; otherwise the server's is shown. Without a server time even an unset clock's time is
// shown, since nothing better exists.
TEST(EventRecord, TheShownTimeTrustsASetDeviceClockUnlessItRunsAheadOfTheCloud) {
    const Instant server = Instant::fromSecs(1700000000);
    const Instant in1999 = Instant::fromSecs(930000000);
    struct Case {
        const char* what;
        std::optional<Instant> device, server, shown;
    };
    // A clock counts as set from 1000000000000 ms on, that value included, which falls in
    // September 2001; 930000000 s lies below it. Lagging does not disqualify the device: a day
    // behind is still shown, as an event may reach the cloud late.
    const Case cases[] = {
        {"device an hour ahead", server + std::chrono::hours(1), server, server},
        {"device 300 s ahead", server + std::chrono::seconds(300), server, server + std::chrono::seconds(300)},
        {"device 301 s ahead", server + std::chrono::seconds(301), server, server},
        {"device a day behind", server - std::chrono::hours(24), server, server - std::chrono::hours(24)},
        {"device clock in 1999", in1999, server, server},
        {"unset clock alone", in1999, std::nullopt, in1999},
        {"set clock alone", server, std::nullopt, server},
        {"server alone", std::nullopt, server, server},
        {"neither", std::nullopt, std::nullopt, std::nullopt},
        {"clock set at the boundary", Instant::fromMillis(1000000000000), server, Instant::fromMillis(1000000000000)},
        {"just before the boundary", Instant::fromMillis(999999999999), server, server},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(selectEventTimestamp(c.device, c.server), c.shown);
    }
    // With neither time the event gives a default Instant, not an empty optional.
    EXPECT_EQ(event(R"({"type": "ESP_ONL"})").effectiveTimestamp(), Instant());
}

// The label joins the trimmed name and the last four digits of the phone. The filter key is the
// label, or the kind when the label is empty, or "Unknown" when there is no kind either.
TEST(EventRecord, ActorLabelAndFilterKey) {
    struct Case {
        std::optional<QString> kind, name, phone;
        QString label, key;
    };
    // Only digits of the phone count: "+1 (555) 123-4567" ends in 4567, while "567" and "5-6-7"
    // have three and add nothing. A name of spaces counts as none.
    const Case cases[] = {
        {"app", "  Sam  ", "+1 (555) 123-4567", QStringLiteral("Sam · •••• 4567"), QStringLiteral("Sam · •••• 4567")},
        {"app", std::nullopt, "4567", QStringLiteral("•••• 4567"), QStringLiteral("•••• 4567")},
        {"sms", "Sam", "567", QStringLiteral("Sam"), QStringLiteral("Sam")},
        {"sms", std::nullopt, "567", QString(), QStringLiteral("sms")},
        {std::nullopt, "   ", "5-6-7", QString(), QStringLiteral("Unknown")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        EXPECT_EQ(eventActorLabel(c.name, c.phone), c.label);
        EXPECT_EQ(eventActorFilterKey(c.kind, c.name, c.phone), c.key);
    }
}

// A summary is the actor label, the kind and the connection, joined by dots, with absent parts
// left out.
TEST(EventRecord, ActorSummaryPerKindInEnglishAndPersian) {
    struct Case {
        const char* raw;
        const char* english;
        const char* persian;
    };
    // The label appears for app, web, sms and iftt; schedule and local drop the name even when one
    // is sent. An unknown platform falls back to plain "App", an unknown route is left out, and an
    // unknown kind such as "APP" leaves just the label.
    const Case cases[] = {
        {R"({"a": "app", "p": "windows", "r": "remote", "an": " Sam ", "ap4": "+98 912 000 1234"})",
         "Sam · •••• 1234 · Windows app · Remote connection", "{Sam · •••• 1234} · برنامه ویندوز · اتصال از راه دور"},
        {R"({"a": "app", "p": "toaster"})", "App", "برنامه"},
        {R"({"a": "web", "an": "Ana", "r": "local"})", "Ana · Web app · Local connection", "{Ana} · برنامه وب · اتصال محلی"},
        {R"({"a": "local", "an": "Ana", "r": "elsewhere"})", "Local web interface", "رابط وب محلی"},
        {R"({"a": "remote"})", "RF remote", "ریموت RF"},
        {R"({"a": "sms", "ap4": "1234"})", "•••• 1234 · SMS", "{•••• 1234} · {SMS}"},
        {R"({"a": "iftt", "an": "Ana"})", "Ana · IFTT", "{Ana} · {IFTT}"},
        {R"({"a": "schedule", "an": "Ana"})", "Schedule", "برنامه زمانی"},
        {R"({"a": "mqtt"})", "MQTT", "MQTT"},
        {R"({"a": "modbus"})", "Modbus", "Modbus"},
        {R"({"a": "input"})", "Physical input", "ورودی فیزیکی"},
        {R"({"a": "auto"})", "Automatic control", "کنترل خودکار"},
        {R"({"a": "system"})", "System", "سیستم"},
        {R"({"a": "APP", "an": "Ana"})", "Ana", "{Ana}"},
        {R"({})", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(event(c.raw).actorSummary(), QString::fromUtf8(c.english));
    }
    // Created after the English loop, because the summaries follow the installed language.
    const Language persian("fa");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(event(c.raw).actorSummary(), isolates(c.persian));
    }
}

// Runs each record through both languages. In Persian, inserted names and numbers are isolated and
// numbers take Persian digits, while fixed words stay bare.
TEST(EventRecord, SentencePerTypeInEnglishAndPersian) {
    struct Case {
        const char* raw;
        const char* english;
        const char* persian;
    };
    // Outputs are numbered from one: v1 0 reads "Output 1", and the largest v1 gives
    // 9223372036854775808, which a signed 64-bit sum cannot hold. Inputs and schedules show v1
    // unchanged. For an output, act outranks v2, and neither means Off. A repeat count shows above
    // 1, and seconds only beside such a count and when positive: n 1 with sec 9 adds nothing, n 3
    // with sec 0 adds just ×3. An empty msg2 counts as absent.
    const Case cases[] = {
        {R"({"type": "DO_CHG", "v1": 0, "v2": 1})", "Output 1: On", "خروجی {۱}: روشن"},
        {R"({"type": "DO_CHG", "v1": 0, "v2": 1, "act": "off"})", "Output 1: Off", "خروجی {۱}: خاموش"},
        {R"({"type": "DO_CHG", "msg2": "Pump", "act": "on", "n": 4, "sec": 30})", "Pump: On ×4 · 30s", "{Pump}: روشن {×۴ · ۳۰s}"},
        {R"({"type": "DO_CHG", "msg2": "", "v2": 0, "n": 3, "sec": 0})", "Output 1: Off ×3", "خروجی {۱}: خاموش {×۳}"},
        {R"({"type": "DO_CHG", "v1": 2, "n": 1, "sec": 9})", "Output 3: Off", "خروجی {۳}: خاموش"},
        // Numbers at the ends of the 64-bit range, as a cloud page can carry them.
        {R"({"type": "DO_CHG", "v1": 9223372036854775807, "v2": 1})", "Output 9223372036854775808: On", "خروجی {۹۲۲۳۳۷۲۰۳۶۸۵۴۷۷۵۸۰۸}: روشن"},
        {R"({"type": "DO_CHG", "v1": -9223372036854775808, "v2": 0, "n": 9223372036854775807, "sec": -1})",
         "Output -9223372036854775807: Off ×9223372036854775807", "خروجی {~۹۲۲۳۳۷۲۰۳۶۸۵۴۷۷۵۸۰۷}: خاموش {×۹۲۲۳۳۷۲۰۳۶۸۵۴۷۷۵۸۰۷}"},
        {R"({"type": "SCH_RUN", "v1": -9223372036854775808})", "Schedule -9223372036854775808 executed", "برنامه زمانی {~۹۲۲۳۳۷۲۰۳۶۸۵۴۷۷۵۸۰۸} اجرا شد"},
        {R"({"type": "DI_CHG", "v1": 2, "v2": 0})", "Input 2 became Inactive", "ورودی {۲} غیرفعال شد"},
        {R"({"type": "DI_CHG", "v2": 1})", "Input 0 became Active", "ورودی {۰} فعال شد"},
        {R"({"type": "ESP_BT", "msg2": "power on"})", "Device booted - power on", "دستگاه راه‌اندازی شد - {power on}"},
        {R"({"type": "ESP_BT"})", "Device booted", "دستگاه راه‌اندازی شد"},
        {R"({"type": "ESP_RBT"})", "Device rebooted", "دستگاه دوباره راه‌اندازی شد"},
        {R"({"type": "ESP_ONL"})", "Device online", "دستگاه آنلاین شد"},
        {R"({"type": "ESP_OFL"})", "Device offline", "دستگاه آفلاین شد"},
        {R"({"type": "SCH_RUN", "msg2": "Lawn"})", "Schedule Lawn executed", "برنامه زمانی {Lawn} اجرا شد"},
        {R"({"type": "SCH_RUN", "v1": 4})", "Schedule 4 executed", "برنامه زمانی {۴} اجرا شد"},
        {R"({"type": "SCH_RCV"})", "Schedule  resumed after power loss", "برنامه زمانی  پس از قطع برق ادامه یافت"},
        {R"({"type": "IFT_RUN", "msg2": "Night"})", "If-Then rule ran: Night", "قانون اگر-آنگاه اجرا شد: {Night}"},
        {R"({"type": "IFT_SMS_FAIL"})", "Cloud SMS could not be sent", "پیامک ابری ارسال نشد"},
        {R"({"type": "SCN_RUN", "v1": 2})", "Scenes: 2", "سناریوها: {۲}"},
        {R"({"type": "OBJ_CHG"})", "item: update", "item: update"},
        {R"({"type": "OBJ_CHG", "entity": "sched", "msg2": "Lawn", "op": "delete"})", "sched Lawn: delete", "sched {Lawn}: delete"},
        {R"({"type": "SS_ARM"})", "Alarm armed", "دزدگیر مسلح شد"},
        {R"({"type": "SS_DSM"})", "Alarm disarmed", "دزدگیر غیرمسلح شد"},
        {R"({"type": "SS_TRG", "msg2": "Door"})", "Zone Door triggered", "ناحیه {Door} تحریک شد"},
        {R"({"type": "SS_TRG"})", "Zone  triggered", "ناحیه  تحریک شد"},
        {R"({"type": "SS_SON"})", "Siren on", "آژیر روشن شد"},
        {R"({"type": "SS_SOF"})", "Siren off", "آژیر خاموش شد"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(event(c.raw).toEventStr(), QString::fromUtf8(c.english));
    }
    const Language persian("fa");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(event(c.raw).toEventStr(), isolates(c.persian));
    }
}

TEST(EventRecord, ArabicSentencesIsolateTheNameWhereverItStands) {
    // The name ends the Arabic schedule and zone sentences; isolated, a Latin name and its digits read
    // as one part at the sentence's end instead of pulling the words around.
    const Language arabic("ar");
    // An inserted number takes Arabic digits, so 12 becomes ١٢, while digits inside a name, as in
    // "Lawn 2", stay as sent.
    const struct {
        const char* raw;
        const char* arabic;
    } cases[] = {
        {R"({"type": "SCH_RUN", "msg2": "Lawn 2"})", "تم تنفيذ الجدول {Lawn 2}"},
        {R"({"type": "SS_TRG", "msg2": "Door 3"})", "تم تشغيل المنطقة {Door 3}"},
        {R"({"type": "DI_CHG", "v1": 12, "v2": 1})", "أصبح المدخل {١٢} نشطًا"},
        {R"({"type": "DO_CHG", "msg2": "Pump 1", "act": "on", "n": 2})", "{Pump 1}: تشغيل {×٢}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(event(c.raw).toEventStr(), isolates(c.arabic));
    }
    // In a left-to-right language nothing is added.
    installAppLanguage(QStringLiteral("de"));
    // The Arabic guard is still alive here; its destructor replaces German with English at the end
    // of the test.
    EXPECT_FALSE(event(R"({"type": "SCH_RUN", "msg2": "Lawn 2"})").toEventStr().contains(QChar(0x2068)));
}

TEST(EventRecord, DayLabelStaysEnglishAndTimeOfDayIsLocal) {
    const Language persian("fa");
    // Built and shown in the machine's own zone, so the expected texts hold wherever the test
    // runs.
    const QDateTime local(QDate(2024, 3, 5), QTime(7, 8, 9));
    const Instant time = Instant::fromMillis(local.toMSecsSinceEpoch());
    EXPECT_EQ(dtex::toWeekdayDayMonth(time), QStringLiteral("Tue 5 Mar"));
    Json raw = Json::object();
    // Milliseconds of this size are above the seconds limit, and with no device time the server's
    // is the one shown.
    raw["ts_server"] = local.toMSecsSinceEpoch();
    // The time of day in the language's digits, as the event's age beside it.
    EXPECT_EQ(_Event::fromJson(raw).hour_minute_second(), QStringLiteral("۰۷:۰۸:۰۹"));
}

// Pins the severity of the types that call for attention or report success.
TEST(EventRecord, StylePerType) {
    EXPECT_EQ(eventStyleFor(MQTTEventType::SS_TRG).severity, _EventSeverity::critical);
    EXPECT_EQ(eventStyleFor(MQTTEventType::ESP_OFFLINE).severity, _EventSeverity::critical);
    EXPECT_EQ(eventStyleFor(MQTTEventType::SS_ARM).severity, _EventSeverity::warning);
    EXPECT_EQ(eventStyleFor(MQTTEventType::IFTT_CLOUD_SMS_FAILED).severity, _EventSeverity::warning);
    EXPECT_EQ(eventStyleFor(MQTTEventType::SS_DISARM).severity, _EventSeverity::success);
    // Compares the whole style, not only the severity: DEBUG looks like an unknown type.
    EXPECT_EQ(eventStyleFor(MQTTEventType::DEBUG), eventStyleFor(MQTTEventType::NA));
}
