// Save of the non-current asset purchases screen: one chart row with 300
// purchases, each rewriting its capital item, in a plan of 100,000 budget lines.
#include "fixedassets/capitalitems.h"
#include "fixedassets/screens/ncapurchases.h"
#include "sessionfixture.h"
#include "store/database.h"
#include "store/plancalendar.h"

#include <benchmark/benchmark.h>

#include <QSqlQuery>

using namespace tv;

namespace {

constexpr int kAssets = 300, kLines = 100000;

struct Plan {
    test::SessionFixture f;
    Plan()
    {
        store::Database& db = f.s.db;
        // A single transaction covers the lines and the purchases, so the fill does not commit row
        // by row.
        store::Transaction tx(db);
        QSqlQuery ins(db.handle());
        ins.prepare(QStringLiteral("INSERT INTO items (num, nglid, npr, nyear, entid, nband, descp, qnt, amt, nmth, paddid, nca, ldelete) "
                                   "VALUES (?, 301, 1, 2026, 0, 3, '', 1, 100, 1, 0, 0, 0)"));
        for (int i = 0; i < kLines; ++i) {
            ins.addBindValue(100000 + i);
            ins.exec();
        }
        const store::PlanCalendar cal = store::PlanCalendar::fromDatabase(db);
        // The purchases are saved after the budget lines are in. They cost 1000 to 1299 and fall
        // on consecutive days, from 1 January to 27 October 2027.
        for (int k = 0; k < kAssets; ++k) {
            fixedassets::Asset a;
            a.nglid = 702;
            a.nglidname = QStringLiteral("Plant and machinery");
            a.cname = QStringLiteral("Machine %1").arg(k);
            a.bpurvalue = 1000 + k;
            a.dpurdate = QDate(2027, 1, 1).addDays(k);
            fixedassets::savePurchase(db, cal, a);
        }
        tx.commit();
    }
};

void BM_SaveThreeHundredPurchases(benchmark::State& state)
{
    // The plan is static because the library can call this function repeatedly to choose an
    // iteration count. The screen is opened anew for each call, before the loop and so outside the
    // timing.
    static Plan p;
    fixedassets::screens::NcaPurchasesScreen w(p.f.s);
    int price = 1;
    for (auto _ : state) {
        state.PauseTiming();
        // The price goes up by one each time, so every save in a run has a changed row to write.
        w.grid->typeInto(0, fixedassets::screens::AssetGrid::Price, QString::number(++price));
        state.ResumeTiming();
        if (!w.doSave())
            state.SkipWithError("save failed");
    }
    state.counters["rows"] = w.grid->shownCount();
}
BENCHMARK(BM_SaveThreeHundredPurchases)->Unit(benchmark::kMillisecond);

} // namespace
