// The tank's level lookup table opened with 10,000 points, to its first painted frame: the editor made,
// placed in a shown window, its rows in view built and the window painted. Beside it the same with 10
// points, the yardstick of what the editor costs whatever its table.

#include "views/qelvo/level_lookup_editor.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QVBoxLayout>

#include <memory>

namespace detail_bench_lookup_table {

LutData table(int points) {
    QList<double> xs, ys;
    for (int i = 0; i < points; ++i) {
        xs.append(0.001 * (i + 1));
        ys.append(100.0 - 100.0 * i / points);
    }
    LutData lut;
    lut.x = xs;
    lut.y = ys;
    return lut;
}

void OpenLookupTable(benchmark::State& state) {
    const LutData lut = table(int(state.range(0)));
    auto window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    window->resize(700, 900);
    window->show();
    QApplication::processEvents();
    for (auto _ : state) {
        auto* editor = new LevelLookupEditor(lut, [](const LutData&) {});
        layout->addWidget(editor);
        QApplication::processEvents();  // placed, shown, the rows in view built
        window->repaint();              // the first frame with them
        state.PauseTiming();
        delete editor;
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(OpenLookupTable)->Arg(10)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace detail_bench_lookup_table
