// The device list's work after one change of the hub's list with 200 entries: searching, grouping,
// sorting and rebuilding the visible rows of the screen (1280 wide, sorted by name), beside sorting
// the same 200 entries by a plain text key.

#include "platform/registry.h"
#include "services/ws/ws_hub.h"
#include "views/devices/devices_v.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QVBoxLayout>

#include <algorithm>

namespace detail_bench_devices {

constexpr int kEntries = 200;

QList<WsListEntry> entries() {
    QList<WsListEntry> list;
    for (int i = 0; i < kEntries; ++i) {
        WsListEntry e;
        e.mid = QStringLiteral("M%1").arg(i * 7919 % 100000, 5, 10, QLatin1Char('0'));
        e.ip = QStringLiteral("10.0.%1.%2").arg(i / 250).arg(i % 250 + 1);
        e.show = i % 3 == 0 ? std::optional<bool>() : std::optional<bool>(i % 3 == 1);
        ConfigM config;
        config.mid = e.mid;
        config.nodeName = QStringLiteral("Pump %1").arg(kEntries - i);
        e.config = config;
        list.append(e);
    }
    return list;
}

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
