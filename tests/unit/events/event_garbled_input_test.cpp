// A seeded run of garbled records and replies: _Event::fromJson either reads a record or refuses it
// with FormatError, EventHistoryPage::fromReply never fails, and the screen pages, merges, filters
// and draws such replies without anything thrown past it.

#include "platform/errors.h"
#include "services/event_history_pager.h"
#include "views/events/events_v.h"

#include "boundary_numbers.h"
#include "random_run.h"
#include "run_task.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <limits>
#include <random>

namespace detail_event_garbled_input_test {

// Throws random JSON at the event reader, the reply reader and the screen, drawn from one seeded
// generator per test. value() makes junk, record() mixes it with plausible fields so that some
// records read, and reply() wraps records in an envelope that may itself be junk. Each draw moves
// the generator on, so adding, dropping or reordering a pick changes what follows it for a given
// seed.
class Garbler {
public:
    explicit Garbler(unsigned seed) : random_(seed) {}

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    Json value(int depth = 0) {
        static const char* texts[] = {"", " 1700000000 ", "1e300", "-5", "2024-02-30T10:00:00Z", "2024-03-05T12:00:00+03:30",
                                      "DO_CHG", "SS_TRG", "on", "off", "x\xc3\xa9", "NaN", "inf", "0x10", "42"};
        // Kinds 7 and 8, lists and maps, are out of reach at depth 3, which ends the recursion: a
        // list in a list in a list can hold plain values and nothing deeper.
        switch (pick(depth > 2 ? 7 : 9)) {
        case 0: return Json();
        case 1: return pick(2) == 0;
        case 2: return std::uniform_int_distribution<qint64>(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max())(random_);
        case 3: return pick(2) == 0 ? Json(std::numeric_limits<quint64>::max() - quint64(pick(1000))) : boundaryNumber(random_);
        case 4: {
            static const double reals[] = {3.0, -0.5, 1e300, -1e300, 1.7e9, 1.7e12, 9.3e15, 1e-300,
                                           std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()};
            return reals[pick(10)];
        }
        // The bound has to match the number of texts above; a larger one would read past the
        // array.
        case 5: return texts[pick(15)];
        case 6: return pick(2000000000);
        case 7: {
            Json list = Json::array();
            for (int i = pick(4); i > 0; --i) list.push_back(value(depth + 1));
            return list;
        }
        default: {
            Json map = Json::object();
            for (int i = pick(4); i > 0; --i) map[std::string(1, char('a' + pick(26)))] = value(depth + 1);
            return map;
        }
        }
    }

    Json record() {
        static const char* keys[] = {"eid", "type", "v1", "v2", "ts", "ts_server", "msg2", "a", "p", "r", "an",
                                     "ap4", "act", "n", "sec", "entity", "op", "ev", "index", "msg"};
        Json raw = Json::object();
        for (const char* key : keys)
            if (pick(3) == 0) raw[key] = value();
        // Fifty possible ids make repeats across pages common, which gives the merging work to do.
        // With the junk above, eid is present in 1/2 + 1/2 * 1/3 = 2/3 of the records.
        if (pick(2) == 0) raw["eid"] = pick(50);
        if (pick(2) == 0) raw["type"] = std::array{"DO_CHG", "SS_ARM", "ESP_OFL", "SCH_RUN", "OBJ_CHG", "DI_CHG"}[pick(6)];
        if (pick(2) == 0) raw["ts_server"] = 1700000000 + pick(1000000);
        return raw;
    }

    Json reply() {
        if (pick(6) == 0) return value();
        Json items = Json::array();
        for (int i = pick(30); i > 0; --i) items.push_back(pick(8) == 0 ? value() : record());
        Json params = Json::object();
        params["items"] = pick(10) == 0 ? value() : items;
        // There are five possible text cursors, c0 to c4, so a walk through older pages soon meets
        // one it has had before.
        if (pick(3) > 0) params["next"] = pick(4) == 0 ? value() : Json("c" + std::to_string(pick(5)));
        Json reply = Json::object();
        reply["params"] = pick(12) == 0 ? value() : params;
        return reply;
    }

private:
    std::mt19937_64 random_;
};

// The shared pointer is taken by value so that the coroutine's own frame keeps the generator
// alive.
Task<EventHistoryPage> garbledPage(std::shared_ptr<Garbler> garbler) { co_return EventHistoryPage::fromReply(garbler->reply()); }

}  // namespace detail_event_garbled_input_test

using namespace detail_event_garbled_input_test;

TEST(EventGarbledInput, RecordsAreReadOrRefusedAndRepliesAlwaysRead) {
    const RandomRun run = randomRun("event-records", 51, 3000);
    Garbler garbler(run.seed);
    int read = 0, refused = 0;
    for (int i = 0; i < run.rounds; ++i) {
        const Json raw = garbler.record();
        try {
            // An event that was read must also give its texts and times without an unexpected
            // exception; the results are thrown away.
            const _Event event = _Event::fromJson(raw);
            (void)event.toEventStr();
            (void)event.actorSummary();
            (void)event.hour_minute_second();
            (void)dtex::toWeekdayDayMonth(event.effectiveTimestamp());
            ++read;
        } catch (const FormatError&) {
            ++refused;
        }
        EXPECT_NO_THROW((void)EventHistoryPage::fromReply(garbler.reply()));
    }
    // The run reaches both outcomes.
    EXPECT_GT(read, 100);
    EXPECT_GT(refused, 100);
}

TEST(EventGarbledInput, TheScreenTakesGarbledRepliesWithoutThrowing) {
    const RandomRun run = randomRun("events-screen", 7, 40);
    auto garbler = std::make_shared<Garbler>(run.seed);
    // Ignores both arguments, so the screen gets pages that need not fit its cursor or filter.
    const EventsVState::PageSource source = [garbler](std::optional<QString>, std::optional<QList<QString>>) {
        return garbledPage(garbler);
    };
    auto* page = new EventsV(QStringLiteral("M-9"), source);
    page->resize(420, 800);
    page->show();
    ASSERT_TRUE(waitUntil([page] { return !page->state()->loading(); }));
    for (int round = 0; round < run.rounds; ++round) {
        const EventFilter filter = kEventFilters[garbler->pick(5)];
        page->state()->_onFilterChanged(filter);
        // About one round in three calls _init again and the others call _loadOlder, so fresh
        // starts and paging mix in one run.
        EXPECT_NO_THROW(runTask(garbler->pick(3) == 0 ? page->state()->_init() : page->state()->_loadOlder()));
        settle(std::chrono::milliseconds(1));
    }
    // After the last round the groups and the filtered events must agree on whether there is
    // anything to show.
    EXPECT_EQ(page->groups().isEmpty(), page->state()->shownEvents().isEmpty());
    delete page;
}
