// Cold start of IVRA to its first painted page, beside a minimal Qt Widgets window started the same
// way. Each run of either program gets fresh, empty XDG folders (configuration, data, cache, state),
// as on a first start: nothing stored from an earlier run is read. Each program reports the
// steady-clock time of its first frame and closes; the time counts from just before the process is
// started. Reported: both times and their ratio.

#include <benchmark/benchmark.h>

#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <stdexcept>

namespace detail_bench_startup {

double millisecondsToFirstFrame(const QString& program) {
    QProcess process;
    QTemporaryDir folders;
    if (!folders.isValid()) throw std::runtime_error("no temporary folder");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("IVRA_ENGINE_FIRST_FRAME"), QStringLiteral("print,close"));
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        environment.insert(QString::fromLatin1(name), folders.path() + QLatin1Char('/') + QString::fromLatin1(name).toLower());
    process.setProcessEnvironment(environment);
    const auto started = std::chrono::steady_clock::now().time_since_epoch();
    process.start(program, {});
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        throw std::runtime_error("the program did not close after its first frame");
    }
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        if (!line.startsWith("first-frame ")) continue;
        const qint64 frameNs = line.mid(12).toLongLong();
        return double(frameNs - std::chrono::duration_cast<std::chrono::nanoseconds>(started).count()) / 1e6;
    }
    throw std::runtime_error("the program reported no first frame");
}

void StartupToFirstFrame(benchmark::State& state) {
    double ivraTotal = 0;
    double minimalTotal = 0;
    for (auto _ : state) {
        const double ivra = millisecondsToFirstFrame(QStringLiteral(IVRA_PROGRAM));
        const double minimal = millisecondsToFirstFrame(QStringLiteral(MINIMAL_WINDOW_PROGRAM));
        state.SetIterationTime(ivra / 1000.0);
        ivraTotal += ivra;
        minimalTotal += minimal;
    }
    const double runs = double(state.iterations());
    state.counters["ivra_ms"] = ivraTotal / runs;
    state.counters["minimal_ms"] = minimalTotal / runs;
    state.counters["ratio"] = ivraTotal / minimalTotal;
}

}  // namespace detail_bench_startup

BENCHMARK(detail_bench_startup::StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
