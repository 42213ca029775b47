// The whole cashflow of the large plan (largeplan.h) with 500 assets: load,
// GST, the interest walk to its fixed point, store.
// Also the demonstration farm's whole cashflow.
#include "engine/cashflow.h"
#include "figuresum.h"
#include "largeplan.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <optional>

using namespace tv;

using namespace tv::bench;

namespace {

Business& business()
{
    static Business b;
    return b;
}

// Everything stored afresh on every run.
void BM_LargePlanStoringEverything(benchmark::State& state)
{
    Business& b = business();
    int passes = 0;
    std::optional<engine::Cashflow> last;
    for (auto _ : state) {
        state.PauseTiming();
        last.reset();
        b.forgetStored();
        state.ResumeTiming();
        last = engine::runCashflow(b.db, b.sys);
        passes = last->walk.passes;
    }
    if (last)
        bench::printFigures("large plan", *last);
    state.counters["walk passes"] = passes;
    state.counters["peak MiB"] = peakMiB();
}
BENCHMARK(BM_LargePlanStoringEverything)->Unit(benchmark::kMillisecond);

// Nothing changed since the last run: read and worked out, nothing written.
void BM_LargePlanNothingChanged(benchmark::State& state)
{
    Business& b = business();
    bench::printFigures("large plan, nothing changed", engine::runCashflow(b.db, b.sys));
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::runCashflow(b.db, b.sys).walk.passes);
    state.counters["peak MiB"] = peakMiB();
}
BENCHMARK(BM_LargePlanNothingChanged)->Unit(benchmark::kMillisecond);

// The demonstration farm, from a copy of the shipped data set.
void BM_DemonstrationFarm(benchmark::State& state)
{
    DemoCopy demo;
    store::Database& db = demo.db;
    store::Database& sys = demo.sys;
    bench::printFigures("demonstration farm", engine::runCashflow(db, sys));
    for (auto _ : state) {
        const engine::Cashflow c = engine::runCashflow(db, sys);
        for (int y = c.plan.settings.firstYear; y <= c.plan.settings.lastYear; ++y)
            benchmark::DoNotOptimize(engine::cashOfYear(c, y, engine::MonthOptions::statements()).closing());
    }
}
BENCHMARK(BM_DemonstrationFarm)->Unit(benchmark::kMillisecond);

} // namespace
