// Pictures for people to look at: the schedule list with cards, and each case of the clock strip, in
// English and Persian.

#include "picture_dir.h"
#include "fake_clock.h"
#include "page_host.h"
#include "wait_until.h"

#include "l10n/app_localizations.h"
#include "platform/registry.h"
#include "theme/app_theme.h"
#include "schedule/views/sched_home_v.h"
#include "services/home_modules.h"
#include "services/ws/ws_hub.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace detail_schedules_grabs_test {

using namespace std::chrono_literals;

// Builds a card's schedule of either kind. `now` matters only for the periodic kind, whose first
// run is placed relative to it.
ScheduleM schedule(qint64 id, const QString& name, bool enabled, SchedIntervalType type, Instant now) {
    ScheduleM s;
    s.id = id;
    s.name = name;
    s.enabled = enabled;
    s.type = type;
    if (type == SchedIntervalType::Weekly) {
        // Bits 0, 2 and 4 are Saturday, Monday and Wednesday, counting from Saturday at bit 0. The
        // starts are 06:00 and 18:30.
        s.wd = 1 | 4 | 16;
        s.starts = {360, 1110};
    } else {
        // The first run lies ten days back, so the next one has to be worked out from the period
        // of 90 minutes and the windows 05:00-08:00, 12:00-13:00 and 16:40-18:20.
        s.firstEpoch = (now - std::chrono::hours(24 * 10)).secs();
        s.period = 5400;
        s.starts = {300, 720, 1000};
        s.ends = {480, 780, 1100};
        s.enabledSeasonalAdjust = true;
        s.seasonalAdjust = 80;
    }
    s.zones = QList<ZoneM>{{0, 600, 0, std::nullopt}, {1, 900, 600, std::nullopt}};
    return s;
}

// A current module whose clock reads `now`, in the zone `offset` seconds east of UTC.
ModuleVM moduleAt(Instant now, int offset) {
    ModuleVM vm;
    vm.mid = QStringLiteral("G-9");
    vm.schema = 1;
    vm.v = QStringLiteral("4.105+600");
    // `uat` and `time` get the same moment, so the reading is fresh and without skew. What the
    // clock strip then shows depends on `offset` alone.
    vm.uat = now;
    vm.time = now.secs();
    vm.timezoneOffsetSeconds = offset;
    return vm;
}

// Both tests draw under one fake clock, so the times and countdowns in the pictures follow from it
// and not from the moment of the run.
class SchedulesGrabs : public testing::Test {
protected:
    // Language, default locale, home modules and registry are global and would leak into the next
    // test. The fake clock is still installed here, since members are destroyed after TearDown.
    // The theme is not put back; each test applies the light one itself.
    void TearDown() override {
        installAppLanguage(QStringLiteral("en"));
        QLocale::setDefault(QLocale(QStringLiteral("en")));
        HomeModules::setModules({});
        Registry::reset();
    }
    static void save(QWidget* window, const QString& name, const QList<const QWidget*>& shows) {
        // Lets layout and painting finish first; a picture taken at once could show widgets that
        // are not yet placed.
        settle(50ms);
        // A fatal assertion leaves only this function. The test is marked as failed but goes on to
        // its remaining pictures.
        ASSERT_TRUE(savePicture(*window, name, shows));
    }
    FakeClock clock_;
    // Declared after clock_, which it refers to: it is built later and destroyed earlier, so the
    // clock outlives its installation.
    ScopedClock installed_{clock_};
};

TEST_F(SchedulesGrabs, ListAndStripInEnglishAndPersian) {
    Registry::put(std::make_unique<WsHub>());
    const Instant now = clock_.now();
    // Without a zone argument this is the computer's local time, so `offset` follows the machine
    // the test runs on.
    const QDateTime phone = QDateTime::fromMSecsSinceEpoch(now.millis());
    const int offset = phone.offsetFromUtc();
    for (const char* code : {"en", "fa"}) {
        const QString language = QString::fromLatin1(code);
        const bool persian = language == QLatin1String("fa");
        installAppLanguage(language);
        QLocale::setDefault(QLocale(language));
        AppTheme::apply(ThemeMode::light);
        ModuleVM vm = moduleAt(now, offset + 3600);  // the module's zone one hour ahead: a strip and module times
        // The three cards differ on purpose: a named weekly one, a periodic one with an empty name
        // and a paused one.
        vm.scheds = QList<ScheduleM>{schedule(1, persian ? QStringLiteral("چمن جلو") : QStringLiteral("Front lawn"), true, SchedIntervalType::Weekly, now),
                                     schedule(2, QString(), true, SchedIntervalType::Periodic, now),
                                     schedule(3, persian ? QStringLiteral("گلخانه") : QStringLiteral("Greenhouse"), false, SchedIntervalType::Weekly, now)};
        // The home list and the screen get the same module; the block below closes its host before
        // the list is replaced.
        HomeModules::setModules({vm});
        {
            PageHost host(760, 1100);
            host.setLayoutDirection(persian ? Qt::RightToLeft : Qt::LeftToRight);
            auto* screen = host.hold(new SchedHomeV(vm));
            save(&host, QStringLiteral("schedules-list-%1").arg(language), {screen, pageTitle(screen)});
        }
        {
            ModuleVM empty = vm;
            // A list that is present but empty, not an absent one. The offset goes back to the
            // computer's own so that no zone difference adds a strip to this picture.
            empty.scheds = QList<ScheduleM>();
            empty.timezoneOffsetSeconds = offset;
            HomeModules::setModules({empty});
            PageHost host(760, 700);
            host.setLayoutDirection(persian ? Qt::RightToLeft : Qt::LeftToRight);
            auto* screen = host.hold(new SchedHomeV(empty));
            save(&host, QStringLiteral("schedules-empty-%1").arg(language), {screen, pageTitle(screen)});
        }
        struct Strip {
            const char* name;
            DeviceClock clock;
            bool local;
            bool road;
        };
        // The reported time or the observation is shifted per row: 5 minutes slow, 75 s fast, or
        // read an hour ago. A reported 0 is an unset clock, and a missing offset leaves the zone
        // unknown.
        const QList<Strip> strips = {
            {"unset", DeviceClock::fromSnapshot(offset, phone, now, 0), true, true},
            {"unset-cloud", DeviceClock::fromSnapshot(offset, phone, now, 0), false, true},
            {"slow", DeviceClock::fromSnapshot(offset, phone, now, (now - 5min).secs()), true, true},
            {"fast-cloud", DeviceClock::fromSnapshot(offset, phone, now, (now + 75s).secs()), false, true},
            {"stale", DeviceClock::fromSnapshot(offset, phone, now - 1h, (now - 1h).secs()), false, true},
            {"unknown", DeviceClock::fromSnapshot(offset, phone, std::nullopt, std::nullopt), false, false},
            {"no-zone", DeviceClock::fromSnapshot(std::nullopt, phone, now, now.secs()), true, true},
            {"zones", DeviceClock::fromSnapshot(12600, phone, now, now.secs()), true, true},
        };
        PageHost host(560, 1300);
        host.setLayoutDirection(persian ? Qt::RightToLeft : Qt::LeftToRight);
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        for (const Strip& s : strips) {
            std::function<void()> check;
            // An empty function means there is no way to check again; a lambda that does nothing
            // is still a present one and so counts as a road.
            if (s.road) check = [] {};
            layout->addWidget(new ScheduleClockStrip(s.clock, s.local, [] {}, check));
        }
        // Takes up the spare height, so the strips keep their own size at the top instead of being
        // stretched over the page.
        layout->addStretch(1);
        host.hold(column);
        save(&host, QStringLiteral("schedules-strips-%1").arg(language), {column->findChild<ScheduleClockStrip*>()});
    }
}

// The list as a new schedule joins it, at the window's two widths and in the four languages: every
// card's countdown is whole and, once the list is scrolled to its end, clear of the "New" button.
TEST_F(SchedulesGrabs, CountdownsStayWholeAndClearOfNew) {
    Registry::put(std::make_unique<WsHub>());
    const Instant now = clock_.now();
    const QDateTime phone = QDateTime::fromMSecsSinceEpoch(now.millis());
    AppTheme::apply(ThemeMode::light);
    for (const char* code : {"en", "de", "fa", "ar"}) {
        const QString language = QString::fromLatin1(code);
        installAppLanguage(language);
        QLocale::setDefault(QLocale(language));
        ModuleVM vm = moduleAt(now, phone.offsetFromUtc());
        ScheduleM fresh = schedule(3, QStringLiteral("New schedule"), true, SchedIntervalType::Weekly, now);
        // 127 sets all seven day bits, so the new schedule runs on the next occurrence of its
        // start whatever weekday the clock shows.
        fresh.wd = 127;
        // QTime wraps at midnight: 23:00 plus 94 minutes is 00:34, stored as 34, which the full
        // day mask makes tomorrow's run. Seconds are dropped, so the countdown starts between 93
        // and 94 minutes.
        const QTime in94 = phone.time().addSecs(94 * 60);
        fresh.starts = {in94.hour() * 60 + in94.minute()};
        vm.scheds = QList<ScheduleM>{schedule(1, QStringLiteral("Morning Lights"), true, SchedIntervalType::Weekly, now),
                                     schedule(2, QStringLiteral("Evening Irrigation"), true, SchedIntervalType::Periodic, now), fresh};
        HomeModules::setModules({vm});
        for (const int width : {480, 1280}) {
            SCOPED_TRACE(std::string(code) + " at " + std::to_string(width));
            PageHost host(width, 720);
            host.setLayoutDirection(language == QLatin1String("fa") || language == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
            auto* screen = host.hold(new SchedHomeV(vm));
            settle(50ms);
            // The scroll range is known only after layout, hence the settle before this line. The
            // one after it lets the cards move before they are measured.
            for (QScrollArea* scroll : screen->findChildren<QScrollArea*>()) scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            settle(20ms);
            const QWidget* fab = screen->findChild<QWidget*>(QStringLiteral("schedulesNew"));
            ASSERT_TRUE(fab);
            // Both rectangles are mapped to the host, because the button and the labels have
            // different parents and their own positions could not be compared.
            const QRect fabRect(fab->mapTo(&host, QPoint(0, 0)), fab->size());
            const QList<QLabel*> countdowns = screen->findChildren<QLabel*>(QStringLiteral("scheduleCardCountdown"));
            ASSERT_EQ(countdowns.size(), 3);
            for (const QLabel* countdown : countdowns) {
                // U+2026 is the ellipsis that eliding leaves behind. A label can also be cut off
                // without one, so the text is measured too, line by line, as the width must hold
                // each line and not their sum.
                EXPECT_FALSE(countdown->text().contains(QChar(0x2026))) << countdown->text().toStdString();
                for (const QString& line : countdown->text().split(QLatin1Char('\n')))
                    EXPECT_LE(countdown->fontMetrics().horizontalAdvance(line), countdown->width()) << line.toStdString();
            }
            // The order of the found children need not be their order on the page, so the lowest
            // label is picked by its y position.
            const QLabel* last = countdowns.last();
            for (const QLabel* countdown : countdowns)
                if (countdown->mapTo(&host, QPoint(0, 0)).y() > last->mapTo(&host, QPoint(0, 0)).y()) last = countdown;
            const QRect lastRect(last->mapTo(&host, QPoint(0, 0)), last->size());
            // The list is already at its end, so a countdown covered here could not be scrolled
            // clear of the button.
            EXPECT_FALSE(lastRect.intersects(fabRect)) << "the last countdown lies under New";
            save(&host, QStringLiteral("schedules-new-card-%1-%2").arg(language).arg(width), {screen, last, fab});
        }
    }
}

}  // namespace detail_schedules_grabs_test
