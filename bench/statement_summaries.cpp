// The three summaries over the plan years of the large plan (largeplan.h) with
// 1,000 assets and of the demonstration farm, each with the interest walk its
// output runs, and the ratio figures of every plan year with the walk the
// ratio screen runs as it opens.
#include "engine/cashflow.h"
#include "largeplan.h"
#include "statements/balancesheet.h"
#include "statements/profitloss.h"
#include "statements/ratios.h"
#include "statements/summary.h"

#include <benchmark/benchmark.h>

using namespace tv;
using namespace tv::bench;

namespace {

enum Which { Cashflow, ProfitLoss, BalanceSheet, Ratios };

void summaryOf(benchmark::State& state, store::Database& db, store::Database& sys)
{
    const auto which = Which(state.range(0));
    int years = 0;
    for (auto _ : state) {
        const engine::Cashflow c = engine::runCashflow(db, sys);
        if (which == Ratios) {
            const statements::RatioInputs in = statements::loadRatioInputs(db);
            double sum = 0;
            years = c.plan.years();
            for (int y = c.plan.settings.firstYear; y <= c.plan.settings.lastYear; ++y)
                sum += statements::buildRatioFigures(c.plan, c.walk, in, y).closing(statements::ratiorow::Equity);
            benchmark::DoNotOptimize(sum);
            continue;
        }
        statements::Summary s;
        if (which == Cashflow)
            s = statements::cashflowSummary(c);
        else if (which == ProfitLoss)
            s = statements::profitLossSummary(engine::loadPlan(db, sys), {});
        else
            s = statements::balanceSheetSummary(engine::loadPlan(db, sys), c.walk, {});
        years = s.years;
        benchmark::DoNotOptimize(s.rows.size());
    }
    state.counters["years"] = years;
}

void BM_LargePlanSummary(benchmark::State& state)
{
    static Business b(1000);
    summaryOf(state, b.db, b.sys);
}
BENCHMARK(BM_LargePlanSummary)->Arg(Cashflow)->Arg(ProfitLoss)->Arg(BalanceSheet)->Arg(Ratios)->Unit(benchmark::kMillisecond);

void BM_DemonstrationFarmSummary(benchmark::State& state)
{
    DemoCopy demo;
    summaryOf(state, demo.db, demo.sys);
}
BENCHMARK(BM_DemonstrationFarmSummary)->Arg(Cashflow)->Arg(ProfitLoss)->Arg(BalanceSheet)->Arg(Ratios)->Unit(benchmark::kMillisecond);

} // namespace
