// Schedules over boundary numbers: the title of an id at the end of the 64-bit range, the timeline's
// layout of steps whose ends do not fit, and a seeded random run that puts boundary numbers into
// every numeric field of both wire forms, then reads, describes, predicts, lays out and paints them.

#include "page_host.h"
#include "test_clock.h"

#include "l10n/app_localizations.h"
#include "schedule/device_clock.h"
#include "schedule/next_run.h"
#include "schedule/schedule_texts.h"
#include "schedule/views/schedule_card.h"
#include "schedule/views/schedule_timeline.h"
#include "schedule/views/timeline_layout.h"

#include "boundary_numbers.h"
#include "random_run.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cmath>
#include <limits>

namespace detail_schedule_boundary_test {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

class ScheduleBoundaryTest : public testing::Test {
protected:
    void SetUp() override { installAppLanguage(QStringLiteral("en")); }
};

TEST_F(ScheduleBoundaryTest, TitlesOfBoundaryIds) {
    const struct {
        std::optional<qint64> id;
        const char* title;
    } cases[] = {{kMax, "Schedule 9223372036854775808"}, {kMin, "Schedule -9223372036854775807"}, {-1, "Schedule 0"},
                 {std::nullopt, "Schedule 1"}, {2, "Schedule 3"}, {qint64(1) << 53, "Schedule 9007199254740993"}};
    for (const auto& c : cases) {
        ScheduleM schedule;
        schedule.id = c.id;
        EXPECT_EQ(ScheduleTexts::title(schedule), QString::fromLatin1(c.title));
        if (c.id) {
            EXPECT_EQ(schedule.name_for_ui(), QString::fromLatin1(c.title).mid(9));
        }
    }
}

// Every range lies inside the width, in input order; ends that do not fit are held at the largest time.
TEST_F(ScheduleBoundaryTest, TimelineOfBoundaryStartsAndDurations) {
    const QList<QList<ScheduleTimelineInterval>> cases = {
        {{kMax, kMax}},
        {{kMax, 0}},
        {{0, kMax}, {kMax, 0}},
        {{kMin, kMin}, {kMax - 1, 2}},
        {{qint64(1) << 53, qint64(1) << 62}, {qint64(1) << 62, qint64(1) << 62}},
        {{kMax - 60, 0}, {kMax - 30, 60}},
        {{0, 60}, {60, 0}},
    };
    for (const QList<ScheduleTimelineInterval>& intervals : cases) {
        const ScheduleTimelineLayout layout = ScheduleTimelineLayout::build(intervals, 320);
        ASSERT_EQ(layout.ranges.size(), intervals.size());
        EXPECT_TRUE(std::isfinite(layout.width));
        EXPECT_GE(layout.width, 320);
        for (int k = 0; k < layout.ranges.size(); ++k) {
            EXPECT_EQ(layout.ranges[k].index, k);
            EXPECT_GE(layout.ranges[k].left, 0);
            EXPECT_GE(layout.ranges[k].width, 0);
            EXPECT_LE(layout.ranges[k].left + layout.ranges[k].width, layout.width + 1e-6);
        }
    }
    // Ordinary steps keep their layout: a 60 s step, then an open one from 60 s.
    const ScheduleTimelineLayout ordinary = ScheduleTimelineLayout::build({{0, 60}, {60, 0}}, 0);
    EXPECT_NEAR(ordinary.ranges[0].width, std::log2(61) * 5 + 64, 1e-9);
    EXPECT_NEAR(ordinary.ranges[1].left, ordinary.ranges[0].width, 1e-9);
}

// A step of both wire forms and the schedule's own numbers, each in turn a boundary number.
TEST_F(ScheduleBoundaryTest, RandomBoundaryNumbersThroughReadersTextsPredictionLayoutAndPaint) {
    const char* samples[] = {
        R"({"n":"Lawn","i":3,"e":true,"esa":true,"sa":50,"f":1,"wd":127,"ss":[450,1080],"es":[500,1100],"ifs":[{"t":30,"i":1,"i2":0,"v":2,"c":1}],"t":1,"zones":[{"sid":0,"dur":60,"del":0,"cmd":1},{"sid":1,"dur":30,"del":45}]})",
        R"({"n":"Every","i":4,"e":true,"fe":1700000000,"per":600,"ss":[0],"es":[1440],"t":2,"zones":[{"sid":2,"dur":0,"del":10}]})",
        R"({"name":"Old","id":2,"e":true,"h":7,"m":30,"s":0,"t":2,"fe":1000,"per":600,"zones":[{"sid":0,"dur":60,"del":0,"state":0}]})",
    };
    const RandomRun run = randomRun("schedule", 7303, 400);
    std::mt19937 random(run.seed);
    ModuleVM module;
    module.mid = QStringLiteral("S1");
    module.schema = 1;
    const QDateTime render = QDateTime::fromMSecsSinceEpoch(testInstant().millis());
    PageHost host(420, 700);
    ScheduleTimelinePreview* preview = host.hold(new ScheduleTimelinePreview);
    ScheduleCard* card = nullptr;
    int read = 0;
    for (int round = 0; round < run.rounds; ++round) {
        Json map = parseJson(samples[random() % std::size(samples)]);
        // A boundary number in place of some numbers, at the top and in the lists of starts and steps.
        const auto garble = [&random](Json& value) {
            for (auto it = value.begin(); it != value.end(); ++it)
                if ((it->is_number() || it->is_boolean()) && random() % 3 == 0) *it = boundaryNumber(random);
        };
        garble(map);
        for (const char* list : {"ss", "es", "zones", "ifs"}) {
            if (!map.contains(list) || !map[list].is_array()) continue;
            for (Json& item : map[list]) {
                if (item.is_object()) garble(item);
                else if (random() % 3 == 0) item = boundaryNumber(random);
            }
        }
        std::optional<ScheduleM> schedule;
        try {
            schedule = ScheduleM::fromMap(map);
        } catch (const FormatError&) {
            continue;
        }
        ++read;
        schedule->toMap();
        schedule->toMap_v0();
        ScheduleTexts::title(*schedule);
        ScheduleTexts::summaryText(*schedule);
        ScheduleTexts::chips(*schedule);
        // The module's clock and zone offset: ordinary, or a boundary integer.
        const auto wholeOrElse = [&random](qint64 ordinary) {
            const Json number = boundaryNumber(random);
            return number.is_number_integer() && !number.is_number_unsigned() && random() % 2 ? number.get<qint64>() : ordinary;
        };
        const std::optional<qint64> offset = wholeOrElse(3600);
        // Now and then a module clock within ten days of the last second a time holds.
        const std::optional<qint64> seconds =
            random() % 4 == 0 ? kMax / 1000000 - qint64(random() % 864000) : wholeOrElse(testInstant().secs());
        const DeviceClock clock = DeviceClock::fromSnapshot(offset, render, testInstant(), seconds);
        const ScheduleNextRun next = calculateScheduleNextRun(*schedule, clock);
        ScheduleTexts::nextRunText(next, render);
        ScheduleTexts::deviceTimeText(next);
        ScheduleTexts::countdownLabel(next, render);
        const QList<ZoneM> steps = schedule->zones.value_or(QList<ZoneM>());
        QList<ScheduleTimelineInterval> intervals;
        for (const ZoneM& step : steps) intervals.append({step.delay, step.duration});
        ScheduleTimelineLayout::build(intervals, 320);
        // The screens' first paint, every few rounds (painting is the slow part).
        if (round % 8 == 0) {
            preview->setSteps(steps, module, random() % 2 ? std::optional<qint64>(kMax - 10) : std::nullopt,
                              [](qint64 s) { return QString::number(s); }, {});
            ScheduleCard::Inputs inputs{*schedule, module, clock, render, {}, {}, [](bool) -> Task<> { co_return; }, {}};
            if (!card) card = host.hold(new ScheduleCard(inputs));
            else card->setInputs(inputs);
            preview->grab();
            card->grab();
        }
    }
    EXPECT_GT(read, run.rounds / 10);
}

}  // namespace detail_schedule_boundary_test
