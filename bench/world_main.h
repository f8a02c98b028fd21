#pragma once

// The main of a widgets benchmark whose world is built once: the application under the app's look,
// then the world, the benchmarks with `slot` pointing at it, and the world taken down after the last.

#include "app_look.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace bench {

template <typename World>
int runWithWorld(int argc, char** argv, World*& slot) {
    QApplication application(argc, argv);
    useAppLook();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    {
        World world;
        slot = &world;
        benchmark::RunSpecifiedBenchmarks();
        slot = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
