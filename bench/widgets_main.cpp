// The main of the benchmark programs that show widgets: a widgets application in place of the core
// one of the shared main, under the app's look, then Google Benchmark with its own command-line
// options.

#include "app_look.h"

#include <benchmark/benchmark.h>

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    bench::useAppLook();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
