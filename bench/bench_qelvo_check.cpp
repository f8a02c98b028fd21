// One frame of the live tank diagram with a warm text cache, and one waveform frame through the live
// installation check (the feed's state, the page's rebuild and its repaint), each beside a bare
// QPainter fill of the same size.

#include "qelvo_frame_builder.h"
#include "services/qelvo_stream.h"
#include "views/qelvo/qelvo_install_diagrams.h"
#include "views/qelvo/qelvo_install_v.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

namespace detail_bench_qelvo_check {

const QString kMid = QStringLiteral("B1");
const QSize kDiagram(340, 190);
const QSize kPage(700, 1000);

LiveTankDiagram::Inputs inputs() {
    LiveTankDiagram::Inputs in;
    in.distanceM = 1.2;
    in.fullM = 0.3;
    in.emptyM = 2.3;
    in.levelText = QStringLiteral("52%");
    in.volumeText = QStringLiteral("1,040 L");
    in.onEditLimit = [](bool) {};
    return in;
}

void DiagramFrame(benchmark::State& state) {
    LiveTankDiagram diagram(inputs());
    diagram.resize(kDiagram);
    QImage image(kDiagram, QImage::Format_ARGB32_Premultiplied);
    diagram.render(&image);  // warms the text cache
    for (auto _ : state) {
        diagram.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// A module reached over its local link whose wired level sensor streams.
ModuleVM streamingModule() {
    ModuleVM vm;
    vm.mid = kMid;
    vm.localStatus = WSReconnectStatus::connected;
    SensorVM1 sensor;
    sensor.id = 1;
    sensor.p = 30;
    SensorState2 ok;
    ok.status = SensorState_Status::sensorStateStatusOK;
    sensor.state = ok;
    sensor.qr = 1;
    vm.sensors_v1 = QList<SensorVM1>{sensor};
    return vm;
}

void CheckFrame(benchmark::State& state) {
    QELvoInstallV page(streamingModule(), 1, std::nullopt);
    page.resize(kPage);
    QImage image(kPage, QImage::Format_ARGB32_Premultiplied);
    QelvoFrameBuilder b = QelvoFrameBuilder::withEcho();
    b.selectionFlags = 0;
    b.selected = 0xFFFF;
    b.samples = 800;
    float distance = 1.0f;
    for (auto _ : state) {
        distance = distance > 2 ? 1.0f : distance + 0.01f;
        b.distanceM = distance;
        QelvoStream::deliver(kMid, b.build());
        QCoreApplication::processEvents();  // the frame reaches the feed, the page rebuilds
        QCoreApplication::processEvents();
        page.render(&image);
    }
    state.counters["frames_kept"] = double(page.feed()->frames().size());
}

void BareFill(benchmark::State& state) {
    const QSize size = state.range(0) ? kPage : kDiagram;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&image);
        p.fillRect(image.rect(), Qt::white);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

}  // namespace detail_bench_qelvo_check

BENCHMARK(detail_bench_qelvo_check::DiagramFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(detail_bench_qelvo_check::BareFill)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(detail_bench_qelvo_check::CheckFrame)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(detail_bench_qelvo_check::BareFill)->Arg(1)->Unit(benchmark::kMicrosecond);
