// Save of the land purchases screen: one land row with 100 parcels, each
// rewriting its capital item, then leaving with its depreciation run, in a plan
// of 5,000 assets and 100,000 budget lines.
#include "fixedassets/capitalitems.h"
#include "fixedassets/land.h"
#include "fixedassets/screens/landpurchases.h"
#include "sessionfixture.h"
#include "store/database.h"
#include "store/plancalendar.h"

#include <benchmark/benchmark.h>

#include <QSqlQuery>

using namespace tv;
using tv::fixedassets::screens::LandGrid;
using tv::fixedassets::screens::LandPurchasesScreen;

namespace {

// kAssets is the total with the parcels included, so 4,900 machines are inserted directly and 100
// parcels go through savePurchase.
constexpr int kParcels = 100, kAssets = 5000, kLines = 100000;

struct Plan {
    test::SessionFixture f;
    Plan()
    {
        store::Database& db = f.s.db;
        // One transaction spans the whole fill; without it each of the 100,000 inserts would
        // commit on its own.
        store::Transaction tx(db);
        QSqlQuery ins(db.handle());
        ins.prepare(QStringLiteral("INSERT INTO items (num, nglid, npr, nyear, entid, nband, descp, qnt, amt, nmth, paddid, nca, ldelete) "
                                   "VALUES (?, 301, 1, 2026, 0, 3, '', 1, 100, 1, 0, 0, 0)"));
        for (int i = 0; i < kLines; ++i) {
            ins.addBindValue(100000 + i);
            ins.exec();
        }
        QSqlQuery as(db.handle());
        as.prepare(QStringLiteral("INSERT INTO assets (nnom, nglid, nglidname, cname, bpurvalue, dpurdate, ctypeman, nyrman, nrateman, "
                                  "ctypetax, nyrtax, nratetax, ha, lused, ldelete) VALUES (?, 702, 'Plant and machinery', ?, ?, "
                                  "'2020-01-01', 'S', 10, 10, 'D', 5, 20, 0, 0, 0)"));
        // On an empty table max() is null, which toInt() turns into 0, so numbering would start at
        // 1.
        const int first = db.scalar(QStringLiteral("SELECT max(nnom) FROM assets")).toInt() + 1;
        for (int k = 0; k < kAssets - kParcels; ++k) {
            as.addBindValue(first + k);
            as.addBindValue(QStringLiteral("Machine %1").arg(k));
            as.addBindValue(1000.0 + k);
            as.exec();
        }
        // The machines took explicit numbers, first to first + 4899, so the counter is moved
        // beyond them before savePurchase adds the parcels.
        db.exec(QStringLiteral("UPDATE counter SET nprevno = ? WHERE cfilename = 'assets'"), {first + kAssets});
        const store::PlanCalendar cal = store::PlanCalendar::fromDatabase(db);
        for (int k = 0; k < kParcels; ++k) {
            fixedassets::Asset a;
            a.nglid = 701;
            a.nglidname = QStringLiteral("Land");
            a.cname = QStringLiteral("Parcel %1").arg(k);
            a.ha = 10 + k;
            a.purperha = 4000;
            a.bpurvalue = fixedassets::landValue(a.purperha, a.ha);
            a.dpurdate = QDate(2027, 1, 1).addDays(k);
            fixedassets::savePurchase(db, cal, a);
        }
        tx.commit();
    }
};

void BM_SaveHundredParcelsAndLeave(benchmark::State& state)
{
    // The library may call this function several times while it settles on an iteration count; the
    // static keeps the costly fill to one, and earlier saves stay in the plan.
    static Plan p;
    int price = 4000;
    int shown = 0;
    for (auto _ : state) {
        // Opening the screen, typing and destroying it are left out of the timing, so only doSave
        // and doExit are measured.
        state.PauseTiming();
        auto w = std::make_unique<LandPurchasesScreen>(p.f.s, LandPurchasesScreen::Kind::Purchase);
        shown = w->grid->shownCount();
        // Raising the price before each use, 4001 first, keeps the typed value different from the
        // one before it within a run.
        w->grid->typeInto(0, LandGrid::Price, QString::number(++price));
        state.ResumeTiming();
        // SkipWithError marks the run as failed but does not leave the loop body, so doExit and
        // the reset still follow.
        if (!w->doSave())
            state.SkipWithError("save failed");
        w->doExit();
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    // The count was taken while the screen was open, as no screen is left after the loop.
    state.counters["parcels"] = shown;
}
BENCHMARK(BM_SaveHundredParcelsAndLeave)->Unit(benchmark::kMillisecond);

} // namespace
