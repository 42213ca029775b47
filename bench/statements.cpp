// Both one-year statements for each year of the large plan (largeplan.h) with
// 1,000 assets, and of the demonstration farm; the interest walk that the
// screens run once at opening is done before timing.
#include "engine/cashflow.h"
#include "largeplan.h"
#include "statements/balancesheet.h"
#include "statements/profitloss.h"

#include <benchmark/benchmark.h>

#include <QFile>

using namespace tv;
using namespace tv::bench;

namespace {


void statementsOf(benchmark::State& state, store::Database& db, store::Database& sys)
{
    const engine::Walk walk = engine::runCashflow(db, sys).walk;
    const engine::Plan probe = engine::loadPlan(db, sys);
    const int first = probe.settings.firstYear, last = probe.settings.lastYear;
    for (auto _ : state) {
        // As each output does: the plan read, one statement built.
        for (int y = first; y <= last; ++y) {
            const engine::Plan plan = engine::loadPlan(db, sys);
            benchmark::DoNotOptimize(statements::buildProfitLoss(plan, y).beforeamt);
            const engine::Plan again = engine::loadPlan(db, sys);
            benchmark::DoNotOptimize(statements::buildBalanceSheet(again, walk, y).capitalLine);
        }
    }
    state.counters["statements"] = 2 * (last - first + 1);
}

void BM_LargePlanStatements(benchmark::State& state)
{
    static Business b(1000);
    statementsOf(state, b.db, b.sys);
}
BENCHMARK(BM_LargePlanStatements)->Unit(benchmark::kMillisecond);

void BM_DemonstrationFarmStatements(benchmark::State& state)
{
    DemoCopy demo;
    store::Database& db = demo.db;
    store::Database& sys = demo.sys;
    statementsOf(state, db, sys);
}
BENCHMARK(BM_DemonstrationFarmStatements)->Unit(benchmark::kMillisecond);

} // namespace
