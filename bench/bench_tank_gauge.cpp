// One frame of the tank gauge at 64 × 140 (a card's size; fifty cards repaint about 12 times a second
// while their surfaces move), mid-slosh at 60 %, beside a bare rounded-rectangle fill of the same size.

#include "theme/app_theme.h"
#include "views/qelvo/water_level_gauge.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

namespace detail_bench_tank_gauge {

QImage canvas() {
    QImage image(64, 140, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void BM_TankGaugeFrame(benchmark::State& state) {
    QImage image = canvas();
    TankPainter::Frame frame{0.6, true, TankColors::of(AppTheme::current(), false), 0.3, 0};
    for (auto _ : state) {
        frame.flowPhase = frame.flowPhase >= 1 ? 0 : frame.flowPhase + 0.0166;  // one 83 ms step of the 5 s cycle
        QPainter painter(&image);
        TankPainter::paint(painter, QSizeF(64, 140), frame);
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TankGaugeFrame)->Unit(benchmark::kMicrosecond);

void BM_BareRoundedFill(benchmark::State& state) {
    QImage image = canvas();
    const QColor colour(0x5AA0EC);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRoundedRect(QRectF(0, 0, 64, 140), 16, 16);
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BareRoundedFill)->Unit(benchmark::kMicrosecond);

}  // namespace detail_bench_tank_gauge
