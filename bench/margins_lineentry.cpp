// The line-entry grid on a plan of 100,000 gross-margin lines: ten plan years
// of twenty Other enterprises (500 lines an enterprise-year) on the
// demonstration farm. Opening `gm` (the buffer filled, one enterprise-year
// shown), a Save of one enterprise-year after one changed line, and leaving
// after one deletion.
#include "margins/screens/linescreens.h"
#include "sessionfixture.h"
#include "store/database.h"
#include "ui/grideditor.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <QSqlQuery>

#include <memory>

using namespace tv;
using margins::screens::LineEntryScreen;

namespace {

constexpr int kLines = 100000, kYears = 10, kEnterprises = 20, kBase = 2026;
const int kRows[] = {108, 109, 207, 208, 209, 210, 211, 401, 402, 403, 404, 405};
const int kBands[] = {1, 1, 2, 2, 2, 2, 2, 4, 4, 4, 4, 4};

struct Plan {
    test::SessionFixture f;
    Plan()
    {
        store::Database& db = f.s.db;
        store::Transaction tx(db);
        db.exec(QStringLiteral("UPDATE general SET lastyear=?"), {kBase + kYears - 1});
        db.exec(QStringLiteral("UPDATE gentemp SET cptype='O'"));
        db.exec(QStringLiteral("DELETE FROM ent WHERE lorp='O'"));
        QSqlQuery ent(db.handle());
        ent.prepare(QStringLiteral("INSERT INTO ent (entid, entone, nyear, cname, lorp, lused) VALUES (?, ?, ?, ?, 'O', 1)"));
        for (int y = 0; y < kYears; ++y)
            for (int e = 0; e < kEnterprises; ++e) {
                ent.addBindValue(5000 + y * kEnterprises + e);
                ent.addBindValue(900 + e);
                ent.addBindValue(kBase + y);
                ent.addBindValue(QStringLiteral("Other %1").arg(e, 2, 10, QLatin1Char('0')));
                ent.exec();
            }
        QRandomGenerator rng(11);
        QSqlQuery ins(db.handle());
        ins.prepare(QStringLiteral("INSERT INTO items (num, nglid, npr, nyear, entid, nband, descp, qnt, amt, nmth, paddid, nca, ldelete) "
                                   "VALUES (?, ?, ?, ?, ?, ?, 'Line', ?, ?, ?, 0, 0, 0)"));
        for (int i = 0; i < kLines; ++i) {
            const int k = int(rng.bounded(12));
            const int ey = i % (kYears * kEnterprises);
            ins.addBindValue(200000 + i);
            ins.addBindValue(kRows[k]);
            ins.addBindValue(kBands[k] == 1 ? 1 : -1);
            ins.addBindValue(kBase + ey / kEnterprises);
            ins.addBindValue(5000 + ey);
            ins.addBindValue(kBands[k]);
            ins.addBindValue(double(rng.bounded(50)));
            ins.addBindValue(double(10 + rng.bounded(9000)));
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

void BM_OpenTheGrossMarginScreen(benchmark::State& state)
{
    Plan& p = plan();
    int buffered = 0, shown = 0;
    for (auto _ : state) {
        LineEntryScreen w(p.f.s, margins::screens::otherMarginOptions(p.f.s.db));
        buffered = w.lines().lineCount();
        shown = w.grid->shownCount();
    }
    state.counters["buffer lines"] = buffered;
    state.counters["shown lines"] = shown;
}
BENCHMARK(BM_OpenTheGrossMarginScreen)->Unit(benchmark::kMillisecond);

void BM_SaveOneEnterpriseYear(benchmark::State& state)
{
    Plan& p = plan();
    LineEntryScreen w(p.f.s, margins::screens::otherMarginOptions(p.f.s.db));
    int value = 100;
    for (auto _ : state) {
        state.PauseTiming();
        w.grid->typeInto(3, w.column(LineEntryScreen::Total), QString::number(++value));
        state.ResumeTiming();
        if (!w.doSave())
            state.SkipWithError("Save failed");
    }
    state.counters["lines written"] = w.grid->shownCount();
}
BENCHMARK(BM_SaveOneEnterpriseYear)->Unit(benchmark::kMillisecond);

void BM_LeaveAfterOneDeletion(benchmark::State& state)
{
    Plan& p = plan();
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<LineEntryScreen>(p.f.s, margins::screens::otherMarginOptions(p.f.s.db));
        w->lines().markDeleted(w->grid->value(w->grid->shownRow(0), "idx").toInt());
        state.ResumeTiming();
        w->lines().leave(p.f.s.db);
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LeaveAfterOneDeletion)->Unit(benchmark::kMillisecond);

} // namespace
