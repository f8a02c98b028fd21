// The next-run prediction of six schedule cards in the worst periodic case: a period of 1 s and a
// one-minute window that has just passed, so each card walks about 86,400 candidates before the
// window comes round again. Beside it, a bare loop over the same candidates with the same test.

#include "models/schedule.h"
#include "schedule/device_clock.h"
#include "schedule/next_run.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QTimeZone>

namespace detail_bench_schedules {

constexpr int kCards = 6;
constexpr qint64 kWindowStart = 600;  // 10:00 module time
constexpr qint64 kWindowEnd = 601;    // 10:01

// The module's wall clock reads 10:01:00 (UTC, offset 0): the window closed a moment ago.
QDateTime now() { return QDateTime(QDate(2026, 3, 7), QTime(10, 1), QTimeZone::utc()); }

ScheduleM worstCase(qint64 id) {
    ScheduleM s;
    s.id = id;
    s.enabled = true;
    s.type = SchedIntervalType::Periodic;
    s.period = 1;
    s.firstEpoch = now().toSecsSinceEpoch() - 86400 * 30;
    s.starts = {kWindowStart};
    s.ends = {kWindowEnd};
    return s;
}

void NextRunSixWorstCaseCards(benchmark::State& state) {
    QList<ScheduleM> cards;
    for (int i = 1; i <= kCards; ++i) cards.append(worstCase(i));
    const QDateTime at = now();
    const qint64 secs = at.toSecsSinceEpoch();
    const DeviceClock clock = DeviceClock::fromSnapshot(0, at, Instant::fromSecs(secs), secs);
    for (auto _ : state) {
        for (const ScheduleM& card : cards) benchmark::DoNotOptimize(calculateScheduleNextRun(card, clock));
    }
    state.counters["candidates_per_card"] = double(86400 - 60);
}

void BareCandidateLoop(benchmark::State& state) {
    const qint64 start = now().toSecsSinceEpoch();
    for (auto _ : state) {
        for (int card = 0; card < kCards; ++card) {
            qint64 found = -1;
            for (qint64 i = 0; i < 86400; ++i) {
                const qint64 e = start + i;
                const qint64 second = ((e % 86400) + 86400) % 86400;
                if (second >= kWindowStart * 60 && second < kWindowEnd * 60) {
                    found = e;
                    break;
                }
            }
            benchmark::DoNotOptimize(found);
        }
    }
}

}  // namespace detail_bench_schedules

BENCHMARK(detail_bench_schedules::NextRunSixWorstCaseCards)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(detail_bench_schedules::BareCandidateLoop)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
