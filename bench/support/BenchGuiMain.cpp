#include "RunFixtures.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>

// Benchmarks of widgets need an application object; offscreen unless told.
int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CRunFixtures::ReleaseAll();
    return 0;
}
