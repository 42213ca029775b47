// The cashflow exports on the large plan (largeplan.h): the ten-year summary
// workbook from opening (walk and GST stored afresh) to the written file, and
// one plan year's workbook.
#include "exports/budgetexport.h"
#include "exports/cashflowsummary.h"
#include "largeplan.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

using namespace tv;
using namespace tv::bench;

namespace {

Business& business()
{
    static Business b;
    return b;
}

void BM_SummaryWorkbookFromOpening(benchmark::State& state)
{
    Business& b = business();
    QTemporaryDir out;
    for (auto _ : state) {
        state.PauseTiming();
        b.forgetStored();
        state.ResumeTiming();
        const engine::Cashflow c = exports::openSummaryCashflow(b.db, b.sys);
        exports::exportCashflowSummary(c, out.path(), out.path(), out.filePath("summary.xlsx"));
    }
    state.counters["peak MiB"] = peakMiB();
}
BENCHMARK(BM_SummaryWorkbookFromOpening)->Unit(benchmark::kMillisecond);

void BM_OneYearWorkbook(benchmark::State& state)
{
    Business& b = business();
    QTemporaryDir out;
    for (auto _ : state)
        exports::exportBudget(b.db, b.sys, kBase + 5, out.path(), out.path(), out.filePath("year.xlsx"),
                              exports::BudgetFormat::Workbook);
    state.counters["peak MiB"] = peakMiB();
}
BENCHMARK(BM_OneYearWorkbook)->Unit(benchmark::kMillisecond);

} // namespace
