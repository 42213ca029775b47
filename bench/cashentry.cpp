// The cashflow entry grid on a plan of 400 chart rows, ten plan years and
// 100,000 budget lines: filling the grid as the screen opens, and leaving it
// after one changed row-year.
#include "engine/screens/cashentryscreen.h"
#include "sessionfixture.h"
#include "store/database.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <QSqlQuery>

using namespace tv;

namespace {

// Fills a plan with chart rows and random budget lines, then times the entry screen on it: once
// for building the screen, once for leaving it after a typed change. Both benchmarks share the
// plan that plan() builds on first use, so figures stored by leaving the screen stay in it for
// later passes.
constexpr int kRows = 400, kLines = 100000, kYears = 10, kBase = 2026;

struct Plan {
    test::SessionFixture f;
    Plan()
    {
        store::Database& db = f.s.db;
        store::Transaction tx(db);
        db.exec(QStringLiteral("UPDATE general SET lastyear=?"), {kBase + kYears - 1});
        // Overheads, private rows and balance-sheet rows, spread over the offered bands.
        const int bands[] = {3, 4, 6, 7, 8, 9, 11, 12};
        QSqlQuery row(db.handle());
        row.prepare(QStringLiteral("INSERT INTO nominal (nglid, norder, nband, npr, cname, cvatcode) VALUES (?, ?, ?, ?, ?, 'E')"));
        for (int k = 0; k < kRows; ++k) {
            // Integer division cuts the rows into eight blocks of 50, one for each band: k = 49
            // gives 0 and band 3, k = 100 gives 2 and band 6. The lines below use the same
            // formula, so a line carries the band of its row.
            const int band = bands[k * 8 / kRows];
            row.addBindValue(5000 + k);
            row.addBindValue(100 + k);
            row.addBindValue(band);
            row.addBindValue(band == 3 || band == 11 ? 1 : -1);
            row.addBindValue(QStringLiteral("Row %1").arg(k));
            row.exec();
        }
        // A fixed seed, so every run draws the same lines.
        QRandomGenerator rng(7);
        QSqlQuery ins(db.handle());
        ins.prepare(QStringLiteral("INSERT INTO items (num, nglid, npr, nyear, entid, nband, descp, qnt, amt, nmth, paddid, nca, ldelete) "
                                   "VALUES (?, ?, -1, ?, ?, ?, '', 0, ?, ?, 0, 0, 0)"));
        for (int i = 0; i < kLines; ++i) {
            const int k = int(rng.bounded(kRows));
            ins.addBindValue(100000 + i);
            ins.addBindValue(5000 + k);
            ins.addBindValue(kBase + int(rng.bounded(kYears)));
            ins.addBindValue(i % 10 == 0 ? 3 : 0); // a tenth are enterprise lines the screen leaves alone
            ins.addBindValue(bands[k * 8 / kRows]);
            ins.addBindValue(double(10 + rng.bounded(900)));
            ins.addBindValue(1 + int(rng.bounded(16)));
            ins.exec();
        }
        tx.commit();
    }
};

Plan& plan()
{
    static Plan p;
    return p;
}

void BM_FillTheEntryGrid(benchmark::State& state)
{
    Plan& p = plan();
    int shown = 0;
    for (auto _ : state) {
        // The screen lives for one pass, so its destruction is timed along with its building.
        engine::screens::CashEntryScreen w(p.f.s);
        shown = w.grid()->rowCount();
    }
    state.counters["grid rows"] = shown;
}
BENCHMARK(BM_FillTheEntryGrid)->Unit(benchmark::kMillisecond);

void BM_LeaveAfterOneChangedRowYear(benchmark::State& state)
{
    Plan& p = plan();
    int value = 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<engine::screens::CashEntryScreen>(p.f.s);
        w->chooseYear(4);
        // Counting up makes each pass type a different figure from the pass before, so there is a
        // change to leave with. Row 5100 is k = 100 of the plan.
        w->grid()->typeInto(w->positionOf(5100), 2, QString::number(++value));
        state.ResumeTiming();
        w->leave();
        // The clock is stopped before the screen is destroyed, so only leave() is measured.
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LeaveAfterOneChangedRowYear)->Unit(benchmark::kMillisecond);

} // namespace
