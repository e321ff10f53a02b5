#pragma once
// The main of the console benchmarks: a QApplication, off screen unless a platform is set, around
// the registered benchmarks.
#include "bench/ConsoleBench.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace bench {

inline int RunWithApplication(int argc, char** argv)
{
    UseOffscreen();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
