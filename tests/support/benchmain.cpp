/*
 * Runs the registered benchmarks while a QApplication exists, as widgets need.
 */
#include <benchmark/benchmark.h>

#include <QApplication>

int main(int argc, char** argv)
{
    // Must come before the QApplication, whose constructor reads it; a preset platform wins.
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
