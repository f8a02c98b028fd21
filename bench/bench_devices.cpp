// The device list's work after one change of the hub's list with 200 entries: searching, grouping,
// sorting and rebuilding the visible rows of the screen (1280 wide, sorted by name), beside sorting
// the same 200 entries by a plain text key.

#include "platform/registry.h"
#include "services/ws/ws_hub.h"
#include "views/devices/devices_v.h"

#include "device_entries.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QVBoxLayout>

#include <algorithm>

namespace detail_bench_devices {

constexpr int kEntries = 200;

QList<WsListEntry> entries() { return bench::deviceEntries(kEntries); }

void BM_DeviceListAfterOneHubChange(benchmark::State& state) {
    Registry::put(std::make_unique<WsHub>());
    for (const WsListEntry& e : entries()) WsHub::I().testing_putDevice(e);
    auto window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* page = new DevicesV;
    layout->addWidget(page);
    window->resize(1280, 900);
    window->show();
    QApplication::processEvents();
    page->_setSort(DeviceSort::name);
    QApplication::processEvents();
    WsListEntry changed = entries().first();
    int n = 0;
    for (auto _ : state) {
        changed.config->nodeName = QStringLiteral("Renamed %1").arg(++n);
        WsHub::I().testing_putDevice(changed);
        QApplication::processEvents();  // the queued rebuild: filter, sort, rows
        benchmark::DoNotOptimize(page->view().shown.size());
    }
    window.reset();
    Registry::reset();
}
BENCHMARK(BM_DeviceListAfterOneHubChange)->Unit(benchmark::kMicrosecond);

// The list's own work without widgets: search, groups and the sort by name.
void BM_BuildDeviceListOnly(benchmark::State& state) {
    DeviceListInput input;
    input.entries = entries();
    input.sort = DeviceSort::name;
    input.connected = [](const QString&) { return false; };
    for (auto _ : state) benchmark::DoNotOptimize(buildDeviceList(input).shown.size());
}
BENCHMARK(BM_BuildDeviceListOnly)->Unit(benchmark::kMicrosecond);

void BM_SortByPlainTextKey(benchmark::State& state) {
    const QList<WsListEntry> list = entries();
    for (auto _ : state) {
        QList<WsListEntry> copy = list;
        std::sort(copy.begin(), copy.end(), [](const WsListEntry& a, const WsListEntry& b) { return a.mid < b.mid; });
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_SortByPlainTextKey)->Unit(benchmark::kMicrosecond);

}  // namespace detail_bench_devices
