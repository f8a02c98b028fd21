// Resident memory of the app as a user runs it: the app's shell (navigator, drawer, notices) with the
// classic home and 200 modules like the demo's (tank gauges, siren, outputs, scenes, rules) in a
// 1280x720 window, the hub connected to FakeCloud on loopback, the store in a temporary folder. Reported
// in MiB: before the shell was opened (the toolkit, the fakes, the store), once it is drawn, after a
// scroll through the home, and after ten screens opened and closed, twice over, so that what closed
// screens keep shows as the growth from the first ten to the second. Prints where the memory is (heap,
// stacks, the window's picture, libraries) once the shell is drawn and after the twenty screens, and
// checks that closed screens give their memory back: the first ten may leave what their first opening
// starts for good (the screens' code paged in, the services and caches they start, heap pages they
// leave part-used) within kFirstTenBoundMiB of the scrolled home; the second ten, opening the same
// screens again, no more than kSecondTenBoundMiB.

#include "platform/memory_trim.h"
#include "views/home/lazy_home_body.h"

#include "shell_world.h"

#include "memory_split.h"
#include "resident_memory.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>

#include <cstdio>

namespace detail_bench_shell_memory {

using bench::residentMiB;
using bench::settle;

constexpr double kFirstTenBoundMiB = 4.0;
constexpr double kSecondTenBoundMiB = 0.5;

void runFor(std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void ShellResidentMemory(benchmark::State& state) {
    bench::ShellWorld world(0, false, false);
    settle();
    const double before = residentMiB();
    double shown = 0, scrolled = 0, tenScreens = 0, twentyScreens = 0;
    for (auto _ : state) {
        MyApp* app = world.open({1280, 720});
        runFor(std::chrono::seconds(2));
        shown = residentMiB();
        std::printf("shell drawn: %s\n", qPrintable(bench::describe(bench::memorySplit())));
        auto* home = qobject_cast<HomeView*>(app->currentPage());
        if (home) {
            QScrollBar* bar = home->body()->verticalScrollBar();
            for (int value = 0; value < bar->maximum(); value += home->body()->viewport()->height()) {
                bar->setValue(value);
                settle();
            }
            bar->setValue(0);
        }
        runFor(std::chrono::seconds(2));
        scrolled = residentMiB();
        // Past the app's pass over the heap once the closed screens' remains have settled.
        const std::chrono::milliseconds settledTrim(kSettledTrimMs + 1000);
        bench::openAndCloseTenScreens(app, runFor);
        runFor(settledTrim);
        tenScreens = residentMiB();
        bench::openAndCloseTenScreens(app, runFor);
        runFor(settledTrim);
        twentyScreens = residentMiB();
        std::printf("after twenty screens: %s\n", qPrintable(bench::describe(bench::memorySplit())));
        const bool returned = tenScreens - scrolled <= kFirstTenBoundMiB && twentyScreens - tenScreens <= kSecondTenBoundMiB;
        std::printf("check, closed screens give their memory back: the first ten %+.1f MiB from the scrolled home (at most %+.1f), "
                    "the second ten %+.1f MiB (at most %+.1f): %s\n",
                    tenScreens - scrolled, kFirstTenBoundMiB, twentyScreens - tenScreens, kSecondTenBoundMiB, returned ? "ok" : "FAILED");
        world.window.reset();
        settle();
    }
    state.counters["before_shell_mib"] = before;
    state.counters["shell_mib"] = shown;
    state.counters["scrolled_mib"] = scrolled;
    state.counters["after_ten_screens_mib"] = tenScreens;
    state.counters["after_twenty_screens_mib"] = twentyScreens;
}

}  // namespace detail_bench_shell_memory

// Once per process: a second shell would start from the first one's memory.
BENCHMARK(detail_bench_shell_memory::ShellResidentMemory)->Iterations(1)->Repetitions(1)->UseRealTime()->Unit(benchmark::kMillisecond);
