// The event history screen's state with a 10,000-event history walked to its last older page:
// merging the pager's records again (read once, kept beside each record), cutting the five filters,
// the sheet's options, sorting and grouping by day; beside a plain stable sort of the same 10,000 raw
// records by their time. Reported: wall-clock time per merge and per sort.

#include "platform/json.h"
#include "services/event_history_state.h"

#include "bench_finish.h"
#include "event_history.h"

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>

namespace detail_bench_events {

constexpr int kEvents = 10000;
constexpr int kPage = 100;

using bench::finish;

std::shared_ptr<const QList<Json>> history() { return bench::eventHistory(kEvents); }

Task<EventHistoryPage> pageOf(std::shared_ptr<const QList<Json>> all, std::optional<QString> before) {
    return bench::pageOf(std::move(all), std::move(before), kPage);
}

Task<bool> walked(EventsVState* state) {
    co_await state->_init();
    while (state->_footer() == _HistoryFooter::loadOlder) co_await state->_loadOlder();
    co_return state->_allComplete();
}

void MergeFilterGroupAfterLastPage(benchmark::State& state) {
    const auto all = history();
    EventsVState events(QStringLiteral("M-1"), [all](std::optional<QString> before, std::optional<QList<QString>>) {
        return pageOf(all, std::move(before));
    });
    if (!finish(walked(&events)) || events.allEvents().size() != kEvents) {
        state.SkipWithError("the history did not load whole");
        return;
    }
    events._onFilterChanged(EventFilter::security);
    for (auto _ : state) {
        events._applyPagerItems();
        benchmark::DoNotOptimize(events.dayGroups().size());
    }
    state.counters["events"] = kEvents;
}

void SortRawRecordsByTime(benchmark::State& state) {
    const auto all = history();
    for (auto _ : state) {
        QList<Json> sorted = *all;
        std::stable_sort(sorted.begin(), sorted.end(), [](const Json& a, const Json& b) {
            return a["ts_server"].get<qint64>() > b["ts_server"].get<qint64>();
        });
        benchmark::DoNotOptimize(sorted.data());
    }
    state.counters["events"] = kEvents;
}

}  // namespace detail_bench_events

BENCHMARK(detail_bench_events::MergeFilterGroupAfterLastPage)->Unit(benchmark::kMillisecond);
BENCHMARK(detail_bench_events::SortRawRecordsByTime)->Unit(benchmark::kMillisecond);
