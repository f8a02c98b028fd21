// The schedule card: its texts in English and Persian (titles, next run, today and tomorrow across a
// daylight-saving change, the module-time line, countdowns, summaries, chips, the name warning) and
// its enable switch while a change is under way.

#include "fake_clock.h"
#include "page_host.h"
#include "print_qstring.h"
#include "wait_until.h"

#include "l10n/app_localizations.h"
#include "schedule/schedule_texts.h"
#include "schedule/views/schedule_card.h"
#include "wids/w_toggle.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>
#include <QTest>
#include <QToolButton>

#include <cstdlib>
#include <ctime>

namespace detail_schedule_card_test {

using namespace std::chrono_literals;

// Keeps the moment and drops the zone: 06:00 CEST and 04:00 UTC on the same date give the same
// Instant.
Instant instant(const QDateTime& when) { return Instant::fromMillis(when.toMSecsSinceEpoch()); }

// The process runs in a zone with daylight saving, given by a POSIX rule (no zone database needed).
class ScheduleCardTest : public testing::Test {
protected:
    void SetUp() override {
        // The old value is copied into a std::string before setenv, because the pointer from
        // getenv may not survive a change to the environment.
        const char* tz = std::getenv("TZ");
        if (tz) previousTz_ = tz;
        // One hour ahead of UTC, two in summer. The rule's last Sundays of March and October fall
        // on the 29th and the 25th in 2026, the dates the tests below are built around.
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
        language(QStringLiteral("en"));
    }
    void TearDown() override {
        language(QStringLiteral("en"));
        // An unset TZ is put back as unset, not as an empty string, which would select a different
        // zone setting. The tzset that follows makes the C library read the restored value.
        if (previousTz_) setenv("TZ", previousTz_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    // The app's texts and Qt's default locale change together, so that words and number or date
    // formats come from the same language. A test may switch freely, as TearDown goes back to
    // English.
    static void language(const QString& code) {
        installAppLanguage(code);
        QLocale::setDefault(QLocale(code));
    }
    // The year is fixed because the expected clock changes depend on the 2026 calendar.
    static QDateTime local(int month, int day, int hour, int minute) { return QDateTime(QDate(2026, month, day), QTime(hour, minute)); }
    // Builds a scheduled result without the predictor. With no deviceWall the module shows the
    // same wall time as the phone.
    static ScheduleNextRun run(const QDateTime& phone, std::optional<QDateTime> deviceWall = std::nullopt) {
        ScheduleNextRun next;
        next.state = ScheduleNextRunState::scheduled;
        next.phoneTime = instant(phone);
        const QDateTime wall = deviceWall.value_or(phone);
        // The module's wall time is stored as if it were UTC, so it is a clock reading and not the
        // real moment. A wall time of 07:00 becomes the instant 07:00 UTC, even when the run
        // itself happens at 04:00 UTC.
        next.deviceLocalTime = instant(QDateTime(wall.date(), wall.time(), QTimeZone::utc()));
        next.runEpochSeconds = next.phoneTime->secs();
        return next;
    }

    std::optional<std::string> previousTz_;
};

TEST_F(ScheduleCardTest, NextRunDatesAcrossDaylightSavingAndTheModuleTimeLine) {
    // 28 March 23:30 CET; the clocks go forward that night, so the next day has 23 hours.
    const QDateTime render = local(3, 28, 23, 30);
    // Stops the test early if the zone rule has not taken effect; the date expectations below
    // would then prove nothing about clock changes.
    ASSERT_EQ(render.offsetFromUtc(), 3600);
    ASSERT_EQ(local(3, 29, 23, 30).offsetFromUtc(), 7200);
    EXPECT_EQ(ScheduleTexts::nextRunText(run(local(3, 28, 23, 45)), render), "Next run: Today at 23:45");
    // Less than 24 hours on, yet the next calendar date.
    EXPECT_EQ(ScheduleTexts::nextRunText(run(local(3, 29, 23, 30)), render), "Next run: Tomorrow at 23:30");
    EXPECT_EQ(ScheduleTexts::nextRunText(run(local(3, 30, 6, 0)), render), "Next run: Mar 30 at 06:00");
    // The clocks go back on 25 October: that day has 25 hours.
    const QDateTime autumn = local(10, 24, 0, 30);
    // From 00:30 on the 24th this is 48 hours and 29 minutes away, counting the repeated hour, yet
    // it is still the next date. Dividing elapsed time by 24 hours would give two days.
    EXPECT_EQ(ScheduleTexts::relativeDate(local(10, 25, 23, 59), autumn), "Tomorrow");
    EXPECT_EQ(ScheduleTexts::relativeDate(local(10, 26, 0, 10), autumn), "Oct 26");

    // The conditional state changes the leading words, while the date part is formed as for a
    // scheduled run.
    ScheduleNextRun conditional = run(local(3, 29, 6, 0));
    conditional.state = ScheduleNextRunState::conditional;
    EXPECT_EQ(ScheduleTexts::nextRunText(conditional, render), "Next scheduled time: Tomorrow at 06:00");
    // The module's zone one hour ahead: its own time shows below; in the same zone nothing does.
    EXPECT_EQ(ScheduleTexts::deviceTimeText(run(local(3, 29, 6, 0), local(3, 29, 7, 0))), std::optional<QString>("Set for 07:00 device time"));
    // The two wall times differ by 59 seconds but share the minute 06:00, so a line in hours and
    // minutes would add nothing.
    EXPECT_EQ(ScheduleTexts::deviceTimeText(run(local(3, 29, 6, 0), local(3, 29, 6, 0).addSecs(59))), std::nullopt);

    // No times are set here, so each of these states must be described from the state alone,
    // without a countdown or a module time.
    ScheduleNextRun state;
    for (const auto& [s, text] : QList<std::pair<ScheduleNextRunState, QString>>{
             {ScheduleNextRunState::paused, "Paused"},
             {ScheduleNextRunState::unavailable, "Next run unavailable"},
             {ScheduleNextRunState::incomplete, "Schedule setup is incomplete"},
             {ScheduleNextRunState::neverEligible, "No run matches the current time windows"}}) {
        state.state = s;
        EXPECT_EQ(ScheduleTexts::nextRunText(state, render), text);
        EXPECT_EQ(ScheduleTexts::countdown(state, render), std::nullopt);
        EXPECT_EQ(ScheduleTexts::deviceTimeText(state), std::nullopt);
    }

    language(QStringLiteral("fa"));
    EXPECT_EQ(ScheduleTexts::nextRunText(run(local(3, 29, 6, 0)), render), "اجرای بعدی: فردا ساعت ۰۶:۰۰");
    EXPECT_EQ(ScheduleTexts::nextRunText(run(local(3, 30, 6, 0)), render), "اجرای بعدی: ۳۰ مارس ساعت ۰۶:۰۰");
    // The countdown beside the date counts in the same digits (it once read "16 ساعت و 42" in Latin ones).
    EXPECT_EQ(ScheduleTexts::countdownLabel(run(render.addSecs(90)), render), std::optional<QString>("۲ دقیقه دیگر"));
    // The run is 60120 seconds of elapsed time away, and the clock change during that night does
    // not alter the count.
    EXPECT_EQ(ScheduleTexts::countdownLabel(run(render.addSecs(16 * 3600 + 42 * 60)), render), std::optional<QString>("۱۶ ساعت و ۴۲ دقیقه دیگر"));
}

TEST_F(ScheduleCardTest, CountdownsTitlesSummariesAndChips) {
    const QDateTime render = local(5, 1, 12, 0);
    // Takes milliseconds so that rounding can be tested below a second. A missing countdown
    // becomes "none", which matches no expected text.
    const auto left = [&](qint64 ms) { return ScheduleTexts::countdown(run(render.addMSecs(ms)), render).value_or("none"); };
    // A part of a second is dropped, and a run already past is held at zero instead of counting
    // negative.
    EXPECT_EQ(left(400), "0 seconds");
    EXPECT_EQ(left(-5000), "0 seconds");
    EXPECT_EQ(left(30000), "30 seconds");
    // From a minute up, the time is rounded up to whole minutes: 61 and 90 seconds both give 2,
    // and 3601 seconds give 61 minutes, that is 1 hour and 1 minute.
    EXPECT_EQ(left(90000), "2 minutes");
    EXPECT_EQ(left(61000), "2 minutes");
    EXPECT_EQ(left(3601000), "1 hour and 1 minute");
    EXPECT_EQ(ScheduleTexts::countdownLabel(run(render.addSecs(30)), render), std::optional<QString>("in 30 seconds"));

    ScheduleM s;
    s.id = 3;
    s.name = QStringLiteral("   ");
    // A name of spaces counts as no name. The title then numbers from one, so id 3 reads as 4, and
    // a missing id reads as 1.
    EXPECT_EQ(ScheduleTexts::title(s), "Schedule 4");
    s.id.reset();
    EXPECT_EQ(ScheduleTexts::title(s), "Schedule 1");
    s.name = QStringLiteral("  Lawn ");
    EXPECT_EQ(ScheduleTexts::title(s), "Lawn");

    ScheduleM week;
    week.type = SchedIntervalType::Weekly;
    EXPECT_EQ(ScheduleTexts::summaryText(week), "Select days · No start time selected");
    // Bits 0 and 2 are set. Bit 0 is Saturday and bit 2 is Monday, so the days come out in bit
    // order.
    week.wd = 1 | 4;
    // Starts are minutes of the day: 360 is 06:00 and 1080 is 18:00.
    week.starts = {360, 1080};
    EXPECT_EQ(ScheduleTexts::summaryText(week), "Sa Mo · 06:00  18:00");
    EXPECT_EQ(ScheduleTexts::kind(week), "Weekly");

    ScheduleM every;
    every.type = SchedIntervalType::Periodic;
    // The period is in seconds, unlike the starts and ends. With this two-day period the summary
    // leaves out the two time windows.
    every.period = 2 * 86400;
    every.starts = {360, 720};
    every.ends = {420, 780};
    EXPECT_EQ(ScheduleTexts::summaryText(every), "Every 2 days");
    every.period = 5400;
    // Two windows are written out and the third is counted as "+1 more".
    every.starts = {360, 720, 1000};
    every.ends = {420, 780, 1100};
    EXPECT_EQ(ScheduleTexts::summaryText(every), "Every 1 hour and 30 minutes · 06:00–07:00 · 12:00–13:00 · +1 more");
    // The list of ends is now shorter than the starts. A start without its end is shown alone, as
    // 12:00 is here, and the lists must not be read as if they had equal lengths.
    every.ends = {420};
    EXPECT_EQ(ScheduleTexts::boundedRanges(every), "06:00–07:00 · 12:00 · +1 more");
    // With no type set, the schedule is described as periodic, and the missing period reads as
    // zero.
    ScheduleM kindless;
    EXPECT_EQ(ScheduleTexts::summaryText(kindless), "Every 0 seconds");
    EXPECT_EQ(ScheduleTexts::kind(kindless), "Periodic");

    ScheduleM chips;
    EXPECT_EQ(ScheduleTexts::chips(chips), (QStringList{"0 Outputs", "0 seconds"}));
    chips.zones = QList<ZoneM>{{0, 600, 30, std::nullopt}};
    chips.enabledSeasonalAdjust = true;
    // The time chip is 600 + 30 = 630 seconds. Adjustment is on but has no value yet, which shows
    // as 100% and leaves the time unscaled.
    EXPECT_EQ(ScheduleTexts::chips(chips), (QStringList{"1 Output", "10 minutes and 30 seconds", "100%"}));
    chips.seasonalAdjust = 50;
    chips.zones->append(ZoneM{1, 60, 0, 0});
    // The second step raises the output count but does not lengthen the time: half of the same 630
    // seconds is 315, or 5 minutes and 15 seconds.
    EXPECT_EQ(ScheduleTexts::chips(chips), (QStringList{"2 Outputs", "5 minutes and 15 seconds", "50%"}));
}

// A number inside a card's text is written in the language's digits: Persian and Arabic ones right to
// left, Latin ones in English and German; times, counts and the "+N more" count alike.
TEST_F(ScheduleCardTest, NumbersInTheTextsTakeTheLanguagesDigits) {
    ScheduleM every;
    every.type = SchedIntervalType::Periodic;
    every.period = 5400;
    every.starts = {360, 720, 1000};
    every.ends = {420, 780, 1100};
    ScheduleM chips;
    chips.zones = QList<ZoneM>{{0, 600, 30, std::nullopt}, {1, 60, 0, 0}};
    ScheduleM numbered;
    // Id 11 gives the title number 12, so two different digits are checked.
    numbered.id = 11;
    const struct {
        const char* language;
        const char* digits;  // 0 to 9 as the language writes them
    } cases[] = {{"en", "0123456789"}, {"de", "0123456789"}, {"fa", "۰۱۲۳۴۵۶۷۸۹"}, {"ar", "٠١٢٣٤٥٦٧٨٩"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        language(QString::fromLatin1(c.language));
        const QString digits = QString::fromUtf8(c.digits);
        // Rewrites a Latin sample by using each digit's value as an index into the ten digits of
        // the language; colons and other characters pass through unchanged.
        const auto written = [&](const QString& latin) {
            QString text;
            for (const QChar ch : latin) text += ch.isDigit() ? digits.at(ch.digitValue()) : ch;
            return text;
        };
        const QString more = ScheduleTexts::summaryText(every);
        // The expected words come from the same translation as the text under test, so this holds
        // in each language and checks the digits.
        EXPECT_TRUE(more.endsWith(ScheduleTexts::tr("+%1 more").arg(written(QStringLiteral("1"))))) << more.toStdString();
        EXPECT_TRUE(more.contains(written(QStringLiteral("06:00")))) << more.toStdString();
        const QStringList shown = ScheduleTexts::chips(chips);
        // Guards the calls to first() below, which need a list that is not empty.
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.first(), ScheduleTexts::tr("%1 Outputs").arg(written(QStringLiteral("2"))));
        EXPECT_EQ(ScheduleTexts::title(numbered), ScheduleTexts::tr("Schedule %1").arg(written(QStringLiteral("12"))));
        // English and German write Latin digits themselves, so the search for stray ones applies
        // just to the other two languages.
        if (digits.at(0) != QLatin1Char('0')) {
            for (const QString& text : QStringList{more, shown.first(), ScheduleTexts::title(numbered)})
                EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[0-9]")))) << text.toStdString();
        }
    }
}

// Counts the call before it suspends, so a started change is visible while still unfinished. The
// sleep runs on the installed clock and ends when the test advances it. The counter must outlive
// the coroutine.
Task<> slowToggle(int* calls) {
    ++*calls;
    co_await Clock::I().sleep(1s);
}

TEST_F(ScheduleCardTest, CardShowsItsTextsAndIgnoresASecondToggleWhileBusy) {
    // The clock is declared before the page host, so it is destroyed after the card that may still
    // be waiting on it.
    FakeClock clock;
    ScopedClock installed(clock);
    ModuleVM module;
    module.mid = QStringLiteral("S-1");
    module.schema = 1;
    module.v = QStringLiteral("4.50+1");  // reports limit names
    module.name = QStringLiteral("Barn");
    ScheduleM schedule;
    schedule.id = 2;
    schedule.enabled = true;
    schedule.type = SchedIntervalType::Weekly;
    schedule.wd = 127;
    schedule.starts = {480};
    schedule.name = QString(120, QLatin1Char('x'));
    // Ninety seconds before the 08:00 start (minute 480), which the countdown rounds up to 2
    // minutes.
    const QDateTime render = QDateTime(QDate(2026, 5, 2), QTime(7, 58, 30));  // CEST
    const Instant now = instant(render);
    int toggles = 0;
    int edits = 0;
    // The module's offset of 7200 seconds equals the phone's summer offset, so no module-time line
    // is expected.
    ScheduleCard::Inputs inputs{schedule, module, DeviceClock::fromSnapshot(7200, render, now, now.secs()), render, {}, {},
                                [&toggles](bool) { return slowToggle(&toggles); }, [&edits] { ++edits; }};
    PageHost host(600, 400);
    ScheduleCard* card = host.hold(new ScheduleCard(inputs));
    EXPECT_EQ(card->nextRunText(), "Next run: Today at 08:00");
    EXPECT_EQ(card->countdownText(), "in 2 minutes");
    EXPECT_EQ(card->deviceTimeText(), "");
    EXPECT_TRUE(card->showsNameWarning());
    inputs.schedule.name = QStringLiteral("Lawn");
    card->setInputs(inputs);
    EXPECT_FALSE(card->showsNameWarning());

    card->_onToggle(false);
    // Busy must be set before _onToggle returns; otherwise the second call on the next line could
    // start another change.
    ASSERT_TRUE(card->isBusy());
    card->_onToggle(true);
    EXPECT_EQ(toggles, 1);
    // Real time passes here but the fake clock stands still, so the change stays pending during
    // the checks that follow.
    settle(20ms);
    EXPECT_FALSE(card->enabledSwitch()->isEnabled());
    EXPECT_FALSE(card->menuButton()->isEnabled());
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(edits, 0);
    // The card shows the stored value all along; a redraw keeps the busy flag.
    card->setInputs(inputs);
    EXPECT_TRUE(card->isBusy());
    EXPECT_TRUE(card->enabledSwitch()->isChecked());
    // Matches the one-second sleep in slowToggle and lets the pending change finish.
    clock.advance(1s);
    ASSERT_TRUE(waitUntil([card] { return !card->isBusy(); }));
    EXPECT_TRUE(card->enabledSwitch()->isEnabled());
    // The second request was dropped while busy, not queued to run afterwards.
    EXPECT_EQ(toggles, 1);
    // The same point that did nothing while busy now opens the editor, which shows that the
    // earlier click was ignored and had not simply missed.
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(edits, 1);
}

}  // namespace detail_schedule_card_test
