// Schedules and their output steps: which reader a map goes to, both wire forms, the strict reader's
// refusals and the texts the screens show, in the four languages.

#include "l10n/app_localizations.h"
#include "models/iftt_rule.h"
#include "models/schedule.h"
#include "services/demo_sample_data.h"
#include "record_test_support.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace detail_schedule_records_test {

using namespace detail_record_test_support;

// Schedule maps go through one of two readers and come out in two written forms; the first tests
// pin the choice of reader, the keys each writer leaves out and the refused values. Later ones
// build schedules in code and check lengths, day bits, names and the sequence of run times. The
// text tests change the language and the default locale, both of which are application-wide, so a
// fixture puts the language back. The last test passes the demo schedules and rules through the
// same record readers.
TEST(ScheduleRecords, ReaderChoiceFallbacksAndTheCurrentForm) {
    // A legacy start needs both parts: "h":7 with "m":30 gives 7 * 60 + 30 = 450, while "h" alone
    // gives no start, and an "ss" list wins over either. An "f" of 300, -1 or "1" is dropped, and
    // a "t" of 3 or "1" becomes 0. A step's "state" comes back as "cmd".
    const std::pair<const char*, const char*> cases[] = {
        // the keys of the current form, written back in their order
        {R"({"t":1,"zones":[],"sa":50,"esa":true,"e":true,"i":3,"n":"Lawn","wd":127,"ss":[450,1080]})",
         R"({"n":"Lawn","i":3,"e":true,"esa":true,"sa":50,"wd":127,"ss":[450,1080],"t":1,"zones":[]})"},
        // "name" goes to the legacy reader, which takes it over "n"; "h" and "m" give one start
        {R"({"name":"N","n":"X","id":2,"t":1,"wd":3,"h":7,"m":30,"s":0})", R"({"n":"N","i":2,"wd":3,"ss":[450],"t":1,"zones":[]})"},
        // only "s": the legacy reader too, which ignores "f"
        {R"({"s":0,"f":5,"i":4})", R"({"i":4,"t":0,"zones":[]})"},
        {R"({"m":5,"f":5,"ss":[1]})", R"({"ss":[1],"t":0,"zones":[]})"},
        {R"({"h":7,"ss":[60]})", R"({"ss":[60],"t":0,"zones":[]})"},
        {R"({"h":7})", R"({"t":0,"zones":[]})"},
        {R"({"id":1,"zones":[{"sid":0,"dur":60,"del":0,"state":0},{"sid":1,"dur":5,"del":60}]})",
         R"({"i":1,"t":0,"zones":[{"sid":0,"dur":60,"del":0,"cmd":0},{"sid":1,"dur":5,"del":60}]})"},
        // "f" and "t" fall back instead of failing
        {R"({"i":1,"f":300,"t":3})", R"({"i":1,"t":0,"zones":[]})"},
        {R"({"i":1,"f":-1,"t":"1"})", R"({"i":1,"t":0,"zones":[]})"},
        {R"({"i":1,"f":"1"})", R"({"i":1,"t":0,"zones":[]})"},
        // periodic: "fe" and "per" written, "wd" not; weekly the other way round
        {R"({"f":5,"t":2,"fe":100,"per":60,"wd":3,"ss":[60],"es":[120]})",
         R"({"f":5,"fe":100,"per":60,"ss":[60],"es":[120],"t":2,"zones":[]})"},
        {R"({"t":1,"wd":127,"fe":1,"per":2})", R"({"wd":127,"t":1,"zones":[]})"},
        // sensor conditions through the rule condition reader
        {R"({"ifs":[{"t":30,"i":1,"v":"2","c":1}]})", R"({"ifs":[{"t":30,"i":1,"i2":null,"v":2.0,"c":1}],"t":0,"zones":[]})"},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in);
        const ScheduleM schedule = ScheduleM::fromMap(json(in));
        EXPECT_EQ(printed(schedule.toMap()), out);
        // Maps with old keys have been rewritten in the current ones by now, so this pass shows
        // that the result no longer depends on the old keys.
        EXPECT_EQ(printed(ScheduleM::fromMap(schedule.toMap()).toMap()), out);
    }
    // A record made in the app without kind or steps still writes both keys.
    EXPECT_EQ(printed(ScheduleM().toMap()), R"({"e":false,"esa":false,"t":null,"zones":null})");
}

// An integer field takes neither "1" nor 1.5, unlike the rule's tolerant numbers. A bad start
// names its list, while a bad step field names itself, as "del" does when missing. Condition kind
// 50 is valid in a rule but refused in a schedule, and kind 0 gives the condition reader's own
// message.
TEST(ScheduleRecords, StrictReaderRefusals) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"i":"1"})", "i"},
        {R"({"i":1.5})", "i"},
        {R"({"e":1})", "e"},
        {R"({"n":3})", "n"},
        {R"({"ss":[1,"2"]})", "ss"},
        {R"({"ss":[1,null]})", "ss"},
        {R"({"es":{}})", "es"},
        {R"({"zones":[{"sid":0,"dur":1}]})", "del"},
        {R"({"zones":[{"sid":0,"dur":1,"del":0,"cmd":"1"}]})", "cmd"},
        {R"({"zones":[5]})", "zones"},
        {R"({"ifs":[{"t":50}]})", "ifs"},
        {R"({"ifs":[{"t":0}]})", "invalid type = IfType_NA(0)"},
        {R"({"id":"x"})", "id"},
        {R"({"name":[]})", "name"},
    };
    for (const auto& [in, error] : cases) EXPECT_EQ(formatErrorOf([&] { ScheduleM::fromMap(json(in)); }), error) << in;
}

TEST(ScheduleRecords, LegacyForm) {
    ScheduleM weekly;
    weekly.id = 2;
    weekly.name = QStringLiteral("Lawn");
    weekly.enabled = true;
    // Without a value "esa" is left out; a new schedule holds false here, which would be written.
    weekly.enabledSeasonalAdjust = std::nullopt;
    weekly.type = SchedIntervalType::Weekly;
    weekly.wd = 3;
    weekly.flags = 1;
    // The legacy form has room for one start, so the first is taken: 75 minutes is "h":1 and
    // "m":15. The second start, the ends, the flags, the first epoch and the conditions do not
    // appear in the text.
    weekly.starts = {75, 600};
    weekly.ends = {700};
    weekly.firstEpoch = 100;
    weekly.ifs = {IfDIO{IfType::Sensor, 1, 0, 5.0, 1, std::nullopt, std::nullopt}};
    // Step 2 has a duration of 0 and is left out. Step 1 has no command and is written with
    // "state":1, while the explicit 0 of step 3 is kept.
    weekly.zones = QList<ZoneM>{{1, 60, 0, std::nullopt}, {2, 0, 0, 1}, {3, 30, 60, 0}};
    EXPECT_EQ(printed(weekly.toMap_v0()),
              R"({"name":"Lawn","id":2,"e":true,"wd":3,"h":1,"m":15,"s":0,"t":1,"zones":[{"sid":1,"dur":60,"del":0,"state":1},{"sid":3,"dur":30,"del":60,"state":0}]})");

    // For a periodic schedule the kind decides again: "fe" and "per" are written, but the weekdays
    // and the start are not, although both are set.
    ScheduleM periodic;
    periodic.type = SchedIntervalType::Periodic;
    periodic.wd = 3;
    periodic.firstEpoch = 1000;
    periodic.period = 3600;
    periodic.starts = {60};
    EXPECT_EQ(printed(periodic.toMap_v0()), R"({"e":false,"esa":false,"fe":1000,"per":3600,"t":2,"zones":[]})");
    // The legacy form writes missing steps as an empty list, where the current form writes null.
    EXPECT_EQ(printed(ScheduleM().toMap_v0()), R"({"e":false,"esa":false,"t":null,"zones":[]})");
}

TEST(ScheduleRecords, StepsLengthsAndTimes) {
    // sameStep ignores the command, the one field in which these two steps differ; full equality
    // includes it.
    EXPECT_TRUE((ZoneM{1, 60, 0, 1}).sameStep(ZoneM{1, 60, 0, 0}));
    EXPECT_NE((ZoneM{1, 60, 0, 1}), (ZoneM{1, 60, 0, 0}));

    ScheduleM schedule;
    schedule.zones = QList<ZoneM>{{0, 60, 0, std::nullopt}, {1, 30, 45, std::nullopt}};
    // Delays count from a common start, so the length is the latest end and not a sum: step 0 ends
    // at 60 and step 1 at 45 + 30 = 75.
    EXPECT_EQ(schedule.totalWateringLength(), 75);
    schedule.enabledSeasonalAdjust = true;
    EXPECT_EQ(schedule.totalWateringLength(), 75);  // no percentage: 100
    schedule.seasonalAdjust = 50;
    // Half of 75 is 37.5, and the fraction is dropped.
    EXPECT_EQ(schedule.totalWateringLength(), 37);
    // The end of this step is already one past the largest 64-bit value, and 1000 percent would
    // multiply it by ten; the result has to stay at the maximum instead of wrapping.
    schedule.zones = QList<ZoneM>{{0, std::numeric_limits<qint64>::max(), 1, std::nullopt}};
    schedule.seasonalAdjust = 1000;
    EXPECT_EQ(schedule.totalWateringLength(), std::numeric_limits<qint64>::max());  // no overflow

    ScheduleM named;
    named.name = QString();
    named.id = 2;
    // Ids count from 0 and the shown number from 1, so an unnamed schedule with id 2 appears as 3.
    // With neither name nor id there is nothing to show, and the call throws.
    EXPECT_EQ(named.name_for_ui(), "3");
    named.name = QStringLiteral("Beds");
    EXPECT_EQ(named.name_for_ui(), "Beds");
    EXPECT_THROW(ScheduleM().name_for_ui(), AppError);

    // Minute 1440 is the end of the day and must stay 24:00 instead of wrapping to 00:00.
    for (const auto& [minute, text] : {std::pair{75, "01:15"}, {1440, "24:00"}, {1439, "23:59"}, {0, "00:00"}})
        EXPECT_EQ(ScheduleM::hm_str_toHM(minute), text);

    ScheduleM days;
    // Position n in the list sets bit n, so positions 0, 2 and 6 give 1 + 4 + 64 = 69. Position 0
    // is Saturday, as the day names further down show.
    days.setCustomWeekDayIsSelected({true, false, true, false, false, false, true});
    EXPECT_EQ(days.wd, 69);
    EXPECT_TRUE(days.hasSelectedDays());
    EXPECT_FALSE(ScheduleM().hasSelectedDays());
    // The setting is bit 0 of the flags. Starting from 6 shows that the other bits survive both
    // switching on and switching off.
    days.flags = 6;
    days.setResumeAfterPowerLoss(true);
    EXPECT_EQ(days.flags, 7);
    days.setResumeAfterPowerLoss(false);
    EXPECT_EQ(days.flags, 6);

    ScheduleM periodic;
    periodic.firstEpoch = 1000;
    periodic.period = 600;
    // Runs fall on 1000, 1600, 2200 and so on. At 1601 the run at 1600 has passed, so the first
    // result is 2200; asking at exactly 1600 still returns 1600, and asking before the first epoch
    // returns the first epoch.
    ScheduleM::Instances runs = periodic.getInstances(QDateTime::fromSecsSinceEpoch(1601));
    EXPECT_EQ(runs.next().toSecsSinceEpoch(), 2200);
    EXPECT_EQ(runs.next().toSecsSinceEpoch(), 2800);
    EXPECT_EQ(periodic.getInstances(QDateTime::fromSecsSinceEpoch(5)).next().toSecsSinceEpoch(), 1000);
    EXPECT_EQ(periodic.getInstances(QDateTime::fromSecsSinceEpoch(1600)).next().toSecsSinceEpoch(), 1600);
    EXPECT_THROW(ScheduleM().getInstances(QDateTime::fromSecsSinceEpoch(0)), AppError);
}

class ScheduleTexts : public testing::Test {
protected:
    // The installed language outlives a test, and TearDown runs even when an expectation failed,
    // so later tests find English again.
    void TearDown() override { installAppLanguage(QStringLiteral("en")); }
};

TEST_F(ScheduleTexts, DurationsDaysAndStepsInFourLanguages) {
    struct Case {
        const char* language;
        // 90061 seconds are 86400 + 3600 + 60 + 1, one of each unit, which exercises the singular
        // forms.
        const char* day90061;
        // 7322 seconds are 2 * 3600 + 2 * 60 + 2, which exercises the plurals and leaves out the
        // empty day part.
        const char* hours7322;
        const char* zero;
        const char* days;      // Saturday, Monday, Friday
        const char* stepDelay; // 30 s off after 60 s
    };
    // Arabic expresses a count of one with a word and no digit, so its first text contains no
    // numerals, while 2, 0 and 30 appear in its own digits.
    const Case cases[] = {
        {"en", "1 day and 1 hour and 1 minute and 1 second", "2 hours and 2 minutes and 2 seconds", "0 seconds",
         "Sa Mo Fr", "After 1 minute, 30 seconds Off"},
        {"de", "1 Tag und 1 Stunde und 1 Minute und 1 Sekunde", "2 Stunden und 2 Minuten und 2 Sekunden", "0 Sekunden",
         "Sa Mo Fr", "Nach 1 Minute, 30 Sekunden Aus"},
        // Every count in the language's own digits.
        {"fa", "۱ روز و ۱ ساعت و ۱ دقیقه و ۱ ثانیه", "۲ ساعت و ۲ دقیقه و ۲ ثانیه", "۰ ثانیه", "ش د ج",
         "بعد از ۱ دقیقه, ۳۰ ثانیه خاموش"},
        {"ar", "يوم واحد و ساعة واحدة و دقيقة واحدة و ثانية واحدة", "٢ ساعات و ٢ دقائق و ٢ ثوانٍ", "٠ ثوانٍ",
         "السبت الاثنين الجمعة", "بعد دقيقة واحدة, ٣٠ ثوانٍ إيقاف"},
    };
    ScheduleM days;
    days.wd = 1 | 4 | 64;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        installAppLanguage(QString::fromLatin1(c.language));
        QLocale::setDefault(QLocale(QString::fromLatin1(c.language)));  // as the app sets them together
        EXPECT_EQ(ScheduleM::duration_to_readable(90061), QString::fromUtf8(c.day90061));
        EXPECT_EQ(ScheduleM::duration_to_readable(7322), QString::fromUtf8(c.hours7322));
        // Negative lengths and fractions below one second must also give the zero text, not an
        // empty one.
        for (const double zero : {0.0, -5.0, 0.5}) EXPECT_EQ(ScheduleM::duration_to_readable(zero), QString::fromUtf8(c.zero));
        EXPECT_EQ(days.getSelectedWeekDaysNames(), QString::fromUtf8(c.days));
        EXPECT_EQ((ZoneM{0, 30, 60, 0}).getDurationDelay(), QString::fromUtf8(c.stepDelay));
    }
    installAppLanguage(QStringLiteral("en"));
    QLocale::setDefault(QLocale(QStringLiteral("en")));
    EXPECT_EQ(ScheduleM::duration_to_readable(3600), "1 hour");
    EXPECT_EQ(ScheduleM::duration_to_readable(60), "1 minute");
    EXPECT_EQ(ScheduleM().getSelectedWeekDaysNames(), "Select days");
    EXPECT_EQ(ScheduleM().getStartTimes(), "Select times");
    ScheduleM times;
    times.starts = {450, 1080};
    EXPECT_EQ(times.getStartTimes(), "07:30  18:00");
    // Minutes are rounded to at most two decimals without trailing zeros: 150 / 60 is 2.5, 100 /
    // 60 is 1.67 and 60 / 60 is 1. A step without a command reads as On.
    EXPECT_EQ((ZoneM{0, 150, 0, std::nullopt}).getDuration(), "2.5 min On");
    EXPECT_EQ((ZoneM{0, 100, 0, 0}).getDuration(), "1.67 min Off");
    EXPECT_EQ((ZoneM{0, 60, 0, 1}).getDuration(), "1 min On");
}

// The demo modules' sample schedules and rules are records the screens can show.
TEST(ScheduleRecords, DemoSamplesReadAsRecords) {
    // The count proves that the loops reached some records; with no matching documents the checks
    // inside would pass without running.
    int items = 0;
    for (const QString& mid : DemoSampleData::moduleIds()) {
        for (const DemoSampleDocument& document : DemoSampleData::documents(mid, Instant())) {
            if (document.kind != QLatin1String("scheds") && document.kind != QLatin1String("ifts")) continue;
            // A document without "items" yields an empty list here, so it adds nothing to the
            // count and shows up in the final total.
            for (const Json& item : document.doc.value("items", Json::array())) {
                SCOPED_TRACE(printed(item));
                if (document.kind == QLatin1String("scheds"))
                    EXPECT_NO_THROW(ScheduleM::fromMap(item));
                else
                    EXPECT_NO_THROW(IFTTM::fromMap(item));
                ++items;
            }
        }
    }
    EXPECT_EQ(items, 6);
}

}  // namespace detail_schedule_records_test
