// The trading recalculation of a business with 50 trading accounts (40
// livestock, 10 produce; two subclasses each), 20,000 movements and 1,000
// transfers over ten plan years, on a database file.
#include "store/database.h"
#include "store/schema.h"
#include "trading/recalc.h"
#include "trading/records.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace tv;
using namespace tv::trading;

namespace {

constexpr int kAccounts = 50, kProduce = 10, kMovements = 20000, kTransfers = 1000, kYears = 10, kBase = 2026;

// Account a (0..49) is chart row 100 + 3a, its sales row +1, purchases +2;
// its subclasses are 2a + 1 and 2a + 2; produce accounts use enterprise-year
// 1000 + a in every year, enterprise a + 1, of 150 hectares.
struct Business {
    QTemporaryDir dir;
    store::Database db;

    Business()
    {
        db.open(dir.filePath(QStringLiteral("data.db")));
        store::createBusinessSchema(db);
        store::Transaction tx(db);
        db.exec(QStringLiteral("INSERT INTO general (busname, yrstartdate, firstyear, lastyear) VALUES ('Bench', '2026-07-01', 2026, ?)"),
                {kBase + kYears - 1});
        QRandomGenerator rng(20260701);
        for (int a = 0; a < kAccounts; ++a) {
            const int row = 100 + 3 * a;
            const bool produce = a >= kAccounts - kProduce;
            const QString clps = produce ? QStringLiteral("P") : QStringLiteral("L");
            db.insert(QStringLiteral("nominal"), {{"nglid", row}, {"nband", 5}, {"npr", 1}, {"clps", clps}, {"nsc", row + 1}, {"npc", row + 2}});
            db.insert(QStringLiteral("nominal"), {{"nglid", row + 1}, {"nband", 1}, {"npr", 1}, {"clps", clps}});
            db.insert(QStringLiteral("nominal"), {{"nglid", row + 2}, {"nband", 2}, {"npr", -1}, {"clps", clps}});
            if (produce)
                for (int y = 0; y < kYears; ++y) {
                    db.insert(QStringLiteral("ent"), {{"entid", 1000 + a + 100 * y}, {"entone", a + 1}, {"nyear", kBase + y}, {"lorp", "C"}});
                    db.insert(QStringLiteral("entsize"), {{"entid", a + 1}, {"nyear", kBase + y}, {"nsize", 150}});
                }
            for (int k = 1; k <= 2; ++k) {
                SubclassYear s;
                s.ntradno = SubclassId(2 * a + k);
                s.nglid = AccountId(row);
                s.nyear = kBase;
                s.yrno = subclassYearKey(1, s.ntradno);
                s.clps = clps;
                s.bopenn = 500 + rng.bounded(1000);
                s.bclosavem = 50 + rng.bounded(100);
                s.bopenvm = s.bopenn * s.bclosavem;
                s.bclosavet = s.bclosavem * 0.8;
                insertSubclassYear(db, s);
            }
            AccountYear y;
            y.nglid = AccountId(row);
            y.nyear = kBase;
            y.nglidno = accountYearKey(1, y.nglid);
            y.bclosavem = 75;
            y.bbthn = 200;
            insertAccountYear(db, y);
        }
        // Sales (1), purchases (2), deaths, rations or seed; produce also fed out.
        const int kinds[] = {1, 1, 1, 2, 2, Deaths, Rations, FedOut};
        for (int i = 0; i < kMovements; ++i) {
            const int a = int(rng.bounded(kAccounts));
            const bool produce = a >= kAccounts - kProduce;
            const int year = int(rng.bounded(kYears));
            const int sub = 2 * a + 1 + int(rng.bounded(2));
            const int kind = kinds[rng.bounded(produce ? 8 : 7)];
            const int code = kind > 0 ? 100 + 3 * a + kind : kind;
            Movement m;
            m.num = i + 1;
            m.nglid = code;
            m.npr = kind == 1 ? 1 : kind == 2 ? -1 : 0;
            m.ntradno = SubclassId(sub);
            m.qnt = produce ? rng.bounded(300) / 100.0 : 1 + rng.bounded(40);
            m.amt = code == Deaths ? 0 : 100 + rng.bounded(5000);
            m.mth = 1 + int(rng.bounded(12));
            m.entid = EntYearId(produce ? 1000 + a + 100 * year : 0);
            m.trad = AccountId(100 + 3 * a);
            m.nyear = kBase + year;
            m.lorp = produce ? QStringLiteral("C") : QStringLiteral("B");
            m.yrno = subclassYearKey(year + 1, m.ntradno);
            insertMovement(db, m);
        }
        for (int i = 0; i < kTransfers; ++i) {
            const int a = int(rng.bounded(kAccounts));
            const int q = 1 + int(rng.bounded(kYears));
            const bool births = i % 2 == 0;
            Transfer t;
            t.num = i + 1;
            t.within = true;
            t.tradfrom = t.tradto = AccountId(100 + 3 * a);
            t.subfrom = births ? kPool : SubclassId(2 * a + 1);
            t.subto = SubclassId(2 * a + 2);
            t.qnt = 1 + rng.bounded(30);
            t.amount = births ? 0 : t.qnt * 60;
            t.nyear = kBase + q - 1;
            t.yrnof = births ? poolKey(q) : subclassYearKey(q, t.subfrom);
            t.yrnot = subclassYearKey(q, t.subto);
            insertTransfer(db, t);
        }
        tx.commit();
        // The first run adds the year rows of the nine later years.
        recalculateTrading(db, RecalcOptions::cropMovementsExit());
    }
};

Business& business()
{
    static Business b;
    return b;
}

// Nothing changed since the last run: everything is read and worked out, nothing written.
void BM_LivestockExit(benchmark::State& state)
{
    Business& b = business();
    for (auto _ : state)
        benchmark::DoNotOptimize(recalculateTrading(b.db, RecalcOptions::livestockMovementsExit()));
}
BENCHMARK(BM_LivestockExit)->Unit(benchmark::kMillisecond);

// The crop exit also reads the enterprise areas and sums every movement.
void BM_CropExit(benchmark::State& state)
{
    Business& b = business();
    for (auto _ : state)
        benchmark::DoNotOptimize(recalculateTrading(b.db, RecalcOptions::cropMovementsExit()));
}
BENCHMARK(BM_CropExit)->Unit(benchmark::kMillisecond);

// Every base-year opening number changed: every later opening, closing number,
// closing value and profit is written again.
void BM_LivestockExitRewritingEveryYear(benchmark::State& state)
{
    Business& b = business();
    int written = 0;
    double bump = 1;
    for (auto _ : state) {
        state.PauseTiming();
        b.db.exec(QStringLiteral("UPDATE trad SET bopenn = bopenn + ? WHERE nyear = ?"), {bump, kBase});
        bump = -bump;
        state.ResumeTiming();
        written = recalculateTrading(b.db, RecalcOptions::livestockMovementsExit()).rowsWritten;
    }
    state.counters["rows written"] = written;
}
BENCHMARK(BM_LivestockExitRewritingEveryYear)->Unit(benchmark::kMillisecond);

} // namespace
