// Resident memory of a process showing the classic home with 200 modules stored (the hub connected to
// FakeCloud on loopback, the store in a temporary folder), once the sections in view are drawn and
// once every section has been scrolled through and drawn. Reported in MiB, beside the resident
// memory of the same process before the home was opened (the toolkit, the fakes, the store).

#include "views/home/home_view.h"
#include "views/home/lazy_home_body.h"

#include "home_world.h"

#include "resident_memory.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>

namespace detail_bench_memory {

using bench::waitFor;

constexpr int kModules = 200;

using bench::residentMiB;
using bench::settle;

void HomeResidentMemory(benchmark::State& state) {
    bench::HomeWorld world(kModules);
    settle();
    const double before = residentMiB();
    double inView = 0;
    double scrolled = 0;
    for (auto _ : state) {
        HomeView* home = world.openHome();
        settle();
        inView = residentMiB();
        // Every row built: scrolled to the end page by page.
        QScrollBar* bar = home->body()->verticalScrollBar();
        while (home->body()->builtRowCount() < home->body()->rowCount()) {
            bar->setValue(bar->value() + home->body()->viewport()->height());
            settle();
            if (bar->value() >= bar->maximum() && home->body()->builtRowCount() < home->body()->rowCount()) settle();
            if (bar->value() >= bar->maximum()) break;
        }
        settle();
        scrolled = residentMiB();
        world.window.reset();
        settle();
    }
    state.counters["before_home_mib"] = before;
    state.counters["home_mib"] = inView;
    state.counters["all_sections_mib"] = scrolled;
}

}  // namespace detail_bench_memory

// Once per process, whatever the repetitions asked: a second home would start from the first one's memory.
BENCHMARK(detail_bench_memory::HomeResidentMemory)->Iterations(1)->Repetitions(1)->UseRealTime()->Unit(benchmark::kMillisecond);
