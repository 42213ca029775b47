// Start-up to the event loop on the demonstration data set, in a program
// folder whose data set is already in place (the usual start).
#include "shell/screens/program.h"
#include "session/session.h"
#include "otherlines.h"
#include "store/database.h"
#include "testsupport.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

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

// Start-up on a ten-year plan of 100,000 lines, and the share of it that the
// page check of the data set takes (PRAGMA quick_check, run before the start
// writes anything so that a damaged data set is never written to).
static void BM_StartupOnALargePlan(benchmark::State& state)
{
    tv::test::ProgramFolderFixture pf;
    {
        auto first = tv::shell::screens::startProgram(pf.root());
        tv::bench::addOtherLines(first->session->db, int(state.range(0)));
    }
    { auto warm = tv::shell::screens::startProgram(pf.root()); }
    double started = 0;
    int n = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        auto p = tv::shell::screens::startProgram(pf.root());
        if (!p->error.isEmpty())
            state.SkipWithError(qPrintable(p->error));
        benchmark::DoNotOptimize(p.get());
        started += t.nsecsElapsed() / 1e6;
        ++n;
    }
    tv::store::Database db;
    db.open(pf.path(QStringLiteral("data/data.db")), true);
    QElapsedTimer t;
    t.start();
    for (int k = 0; k < 5; ++k)
        benchmark::DoNotOptimize(db.scalar(QStringLiteral("PRAGMA quick_check")));
    const double check = t.nsecsElapsed() / 1e6 / 5;
    state.counters["quick_check ms"] = check;
    state.counters["quick_check share %"] = n ? 100 * check / (started / n) : 0;
}
BENCHMARK(BM_StartupOnALargePlan)->Arg(100000)->Unit(benchmark::kMillisecond);
