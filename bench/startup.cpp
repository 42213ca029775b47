// Start-up to the event loop on the demonstration data set, in a program
// folder whose data set is already in place (the usual start).
#include "shell/screens/program.h"
#include "shell/session.h"
#include "testsupport.h"

#include <benchmark/benchmark.h>

static void BM_StartupToEventLoop(benchmark::State& state)
{
    tv::test::ProgramFolderFixture pf;
    { auto first = tv::shell::screens::startProgram(pf.root()); }
    for (auto _ : state) {
        auto p = tv::shell::screens::startProgram(pf.root());
        if (!p->error.isEmpty())
            state.SkipWithError(qPrintable(p->error));
        benchmark::DoNotOptimize(p.get());
    }
}
BENCHMARK(BM_StartupToEventLoop)->Unit(benchmark::kMillisecond);

static void BM_FirstStartWithSeeding(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto pf = std::make_unique<tv::test::ProgramFolderFixture>();
        state.ResumeTiming();
        auto p = tv::shell::screens::startProgram(pf->root());
        benchmark::DoNotOptimize(p.get());
        state.PauseTiming();
        p.reset();
        pf.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstStartWithSeeding)->Unit(benchmark::kMillisecond);
