// The balance-sheet and profit-and-loss summary workbooks on the large plan
// (largeplan.h) with 1,000 assets and 50 trading accounts in every plan year:
// each from the opened cashflow (the walk and GST, run once as the screen
// opens, apart) to the written file, the assets' depreciation worked out for
// every plan year.
#include "exports/cashflowsummary.h"
#include "exports/statementsummaries.h"
#include "largeplan.h"
#include "store/database.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

using namespace tv;
using namespace tv::bench;

namespace {

// Adds trading accounts to a large plan, opens its cashflow once and times the summary workbooks
// written from it. The benchmarks on the large plan share this one instance through opened(), so
// the export timings leave out the loading and the walk. Opening is timed by itself, with the
// stored results forgotten before each pass. The demonstration farm has its own copy and is
// exported from a cashflow opened before the loop.
struct Opened {
    Business b{1000};
    engine::Cashflow cash;
    Opened()
    {
        store::Transaction tx(b.db);
        for (int k = 1; k <= 50; ++k) {
            const int row = 5000 + k;
            b.db.exec(QStringLiteral("INSERT INTO nominal (nglid, nband, npr, cname, cvatcode, norder) VALUES (?, 5, 1, ?, 'E', ?)"),
                      {row, QStringLiteral("Account %1").arg(k), row});
            // One row for each account and plan year. nglidno joins the two: row 5001 in the
            // fourth year gives 5001 * 100 + 3 = 500103, which stays unique while a plan has at
            // most 100 years.
            for (int y = kBase; y < kBase + kYears; ++y)
                b.db.exec(QStringLiteral("INSERT INTO tradpl (nglid, nyear, nglidno, entid, clps, bopenvm, bopenvt, bsalev, bpurchv, "
                                         "bclosn, bclosvman, bclosvtax, bplman, bpltax) VALUES (?, ?, ?, 1, 'L', ?, ?, ?, ?, 100, ?, ?, ?, ?)"),
                          {row, y, row * 100 + y - kBase, 1000 * k, 900 * k, 400 * k, 150 * k, 1100 * k, 950 * k, 300 * k, 250 * k});
        }
        // Committed before the cashflow is opened, so that the plan loaded next includes the new
        // accounts.
        tx.commit();
        cash = exports::openSummaryCashflow(b.db, b.sys);
    }
};

Opened& opened()
{
    static Opened o;
    return o;
}

void BM_BalanceSheetSummaryWorkbook(benchmark::State& state)
{
    Opened& o = opened();
    QTemporaryDir out;
    for (auto _ : state)
        exports::exportBalanceSheetSummary(o.cash, engine::Basis::Management, out.path(), out.path(), out.filePath("bs.xlsx"),
                                           exports::SheetFormat::Workbook);
    state.counters["years"] = o.cash.plan.years();
    // The list covers all plan years, so its size is divided by their number to give the accounts
    // of one year.
    state.counters["accounts"] = double(o.cash.plan.accounts.size()) / o.cash.plan.years();
    state.counters["peak MiB"] = peakMiB();
}
BENCHMARK(BM_BalanceSheetSummaryWorkbook)->Unit(benchmark::kMillisecond);

// Needs only the loaded plan, not the walk or the GST, unlike the balance sheet, which takes the
// whole cashflow.
void BM_ProfitLossSummaryWorkbook(benchmark::State& state)
{
    Opened& o = opened();
    QTemporaryDir out;
    for (auto _ : state)
        exports::exportProfitLossSummary(o.cash.plan, engine::Basis::Management, statements::TradingView::ValuationDifferences,
                                         out.path(), out.path(), out.filePath("pl.xlsx"), exports::SheetFormat::Workbook);
    state.counters["peak MiB"] = peakMiB();
}
BENCHMARK(BM_ProfitLossSummaryWorkbook)->Unit(benchmark::kMillisecond);

void BM_OpeningTheCashflow(benchmark::State& state)
{
    Opened& o = opened();
    for (auto _ : state) {
        state.PauseTiming();
        // Forgotten afresh on each pass, because opening stores the walk and GST again. The shared
        // o.cash is left as it was, so the export benchmarks don't depend on whether this one ran.
        o.b.forgetStored();
        state.ResumeTiming();
        benchmark::DoNotOptimize(exports::openSummaryCashflow(o.b.db, o.b.sys).walk.passes);
    }
}
BENCHMARK(BM_OpeningTheCashflow)->Unit(benchmark::kMillisecond);

void BM_DemonstrationFarmWorkbooks(benchmark::State& state)
{
    DemoCopy demo;
    const engine::Cashflow c = exports::openSummaryCashflow(demo.db, demo.sys);
    QTemporaryDir out;
    // One pass writes both workbooks, so the time shown is their sum.
    for (auto _ : state) {
        exports::exportBalanceSheetSummary(c, engine::Basis::Management, out.path(), out.path(), out.filePath("bs.xlsx"),
                                           exports::SheetFormat::Workbook);
        exports::exportProfitLossSummary(c.plan, engine::Basis::Management, statements::TradingView::TradingProfit, out.path(),
                                         out.path(), out.filePath("pl.xlsx"), exports::SheetFormat::Workbook);
    }
}
BENCHMARK(BM_DemonstrationFarmWorkbooks)->Unit(benchmark::kMillisecond);

} // namespace
