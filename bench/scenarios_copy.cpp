// The copy of the base year with adjustments: ten plan years, a base year of
// 10,000 budget lines, 2,000 movements and 500 transfers over 50 trading
// accounts (40 breeding livestock, 10 crops), every enterprise adjusted in
// every later year, on a database file.
#include "scenarios/basecopy.h"
#include "store/database.h"
#include "store/schema.h"
#include "trading/recalc.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace tv;

namespace {

// Builds one business in a database file and times the copy of its base year, first into all later
// years, then into a single one. The constructor writes accounts, enterprises, adjustments, lines,
// movements and transfers that refer to each other by computed ids, then recalculates trading.
// Both benchmarks share that business and do not reset it, so later passes copy over years already
// filled.
constexpr int kEnterprises = 50, kCrops = 10, kLines = 10000, kMovements = 2000, kTransfers = 500, kYears = 10,
              kBase = 2026;

// Enterprise e (1..50) owns account 100 + 3e (sales row +1, purchases +2);
// its enterprise-year in year index q is 100q + e; its subclasses 2e + 1, 2e + 2.
struct Business {
    // Declared before the database so that it is destroyed after it: the folder must outlive the
    // open file.
    QTemporaryDir dir;
    store::Database db;

    Business()
    {
        db.open(dir.filePath(QStringLiteral("data.db")));
        store::createBusinessSchema(db);
        // One transaction covers all the inserts, which spares a commit for each row.
        store::Transaction tx(db);
        db.exec(QStringLiteral("INSERT INTO general (busname, yrstartdate, firstyear, lastyear, num10) "
                               "VALUES ('Bench', '2026-07-01', 2026, ?, 1)"),
                {kBase + kYears - 1});
        db.exec(QStringLiteral("INSERT INTO scenario (scenid, scenname, scendesc, ldelete) VALUES (1, 'Bench', '', 0)"));
        // Gives rows 1000 to 1004 up to 4000 to 4004, with sign 1 for odd bands and -1 for even
        // ones. The budget lines below pick from these same ids.
        for (int band : {1, 2, 3, 4})
            for (int k = 0; k < 5; ++k)
                db.insert(QStringLiteral("nominal"), {{"nglid", 1000 * band + k}, {"nband", band}, {"npr", band % 2 ? 1 : -1}});
        // The fixed seed gives the same data on each run, so times can be compared. Adding or
        // moving a draw changes all the data after it.
        QRandomGenerator rng(20260701);
        for (int e = 1; e <= kEnterprises; ++e) {
            // Each enterprise takes three ids in a row: 103 to 105 for the first, 250 to 252 for
            // the last, clear of the rows from 1000 up.
            const int row = 100 + 3 * e;
            // The last ten enterprises, 41 to 50, are the crops. The transfers and the kind -3
            // movements rely on livestock coming first.
            const bool crop = e > kEnterprises - kCrops;
            const QString lorp = crop ? QStringLiteral("C") : QStringLiteral("B");
            const QString clps = crop ? QStringLiteral("P") : QStringLiteral("L");
            db.insert(QStringLiteral("nominal"), {{"nglid", row}, {"nband", 5}, {"npr", 1}, {"nsc", row + 1}, {"npc", row + 2}});
            db.insert(QStringLiteral("nominal"), {{"nglid", row + 1}, {"nband", 1}, {"npr", 1}});
            db.insert(QStringLiteral("nominal"), {{"nglid", row + 2}, {"nband", 2}, {"npr", -1}});
            db.insert(QStringLiteral("entone"),
                      {{"entid", e}, {"cname", QStringLiteral("E%1").arg(e)}, {"lorp", lorp}, {"nglid", row}, {"baseyear", kBase}});
            // Index 1 is the base year, so its enterprise-years are 101 to 150. The ids stay
            // unique while there are fewer than 100 enterprises.
            for (int q = 1; q <= kYears; ++q) {
                db.insert(QStringLiteral("ent"), {{"entid", 100 * q + e}, {"entone", e}, {"nyear", kBase + q - 1},
                                                  {"lorp", lorp}, {"nglid", row}, {"lused", true}, {"baseyear", kBase},
                                                  {"cname", QStringLiteral("E%1").arg(e)}});
                if (crop)
                    db.insert(QStringLiteral("entsize"), {{"entid", e}, {"nyear", kBase + q - 1}, {"nsize", 100 + 5 * q}});
            }
            for (int k = 1; k <= 2; ++k)
                db.insert(QStringLiteral("trad"), {{"ntradno", 2 * e + k}, {"nglid", row}, {"nyear", kBase},
                                                   {"yrno", 10000 + 2 * e + k}, {"clps", clps}, {"bopenn", 500},
                                                   {"bclosavem", 80}, {"bclosavet", 60}, {"lused", true}});
            db.insert(QStringLiteral("tradpl"), {{"nglid", row}, {"nyear", kBase}, {"nglidno", 10000 + row}, {"clps", clps},
                                                 {"entid", e}, {"bclosavem", 80}, {"bclosavet", 60}, {"bbthn", 200}});
            // Every adjustment code of the kind, in every later year.
            const QList<int> codes = crop ? QList<int>{1, 2, 4, 5, 10, 11} : QList<int>{2, 3, 4, 6, 7, 15, 16};
            // Starts at 1 because the base year itself is not adjusted. The number packs year,
            // enterprise and position: p = 3, e = 12, i = 2 gives 30012002.
            for (int p = 1; p < kYears; ++p)
                for (int i = 0; i < codes.size(); ++i)
                    db.insert(QStringLiteral("adjustyear"),
                              {{"num", p * 10000000 + e * 1000 + i}, {"scenid", 1}, {"entone", e}, {"nyear", kBase + p},
                               {"type", codes[i]}, {"nchange", 1.5 * p}, {"lorp", lorp}});
        }
        // One adjustment a year on row 4000, with no enterprise. The offset 9004000 lies above the
        // highest enterprise part, 50000 plus the position, so the numbers cannot clash.
        for (int p = 1; p < kYears; ++p)
            db.insert(QStringLiteral("adjustyear"), {{"num", p * 10000000 + 9004000}, {"scenid", 1}, {"nyear", kBase + p},
                                                     {"type", 90}, {"nglid", 4000}, {"nchange", -2.0}, {"lorp", "D"}});
        for (int i = 0; i < kLines; ++i) {
            // Every tenth line belongs to no enterprise and is stored with entid 0; the others get
            // a base-year id from 101 to 150.
            const int e = i % 10 == 0 ? 0 : 1 + int(rng.bounded(kEnterprises));
            const int band = 1 + int(rng.bounded(4));
            db.insert(QStringLiteral("items"), {{"num", i + 1}, {"nglid", 1000 * band + int(rng.bounded(5))},
                                                {"npr", band % 2 ? 1 : -1}, {"nyear", kBase}, {"entid", e == 0 ? 0 : 100 + e},
                                                {"nband", band}, {"qnt", 1 + rng.bounded(50)}, {"amt", 10 + rng.bounded(9000)},
                                                {"nmth", 1 + int(rng.bounded(16))}, {"nca", 0}});
        }
        for (int i = 0; i < kMovements; ++i) {
            const int e = 1 + int(rng.bounded(kEnterprises));
            const bool crop = e > kEnterprises - kCrops;
            // Sales (1) appear twice, so they are drawn twice as often as any other kind. Only
            // crops draw from all six entries; livestock stops before -3.
            const int kinds[] = {1, 1, 2, -1, -2, -3};
            const int kind = kinds[rng.bounded(crop ? 6 : 5)];
            // A positive kind becomes an account row, so kind 2 of enterprise 45 gives 100 + 135 +
            // 2 = 237. A negative kind is stored as the code itself.
            const int code = kind > 0 ? 100 + 3 * e + kind : kind;
            // Picks one of the two subclasses created above for this enterprise: 3 or 4 for
            // enterprise 1.
            const int sub = 2 * e + 1 + int(rng.bounded(2));
            // For kind -3 the mth field holds a livestock enterprise-year, 101 to 140, instead of
            // a month from 1 to 12.
            db.insert(QStringLiteral("ltradmov"),
                      {{"num", i + 1}, {"nglid", code}, {"npr", kind == 1 ? 1 : kind == 2 ? -1 : 0}, {"ntradno", sub},
                       {"qnt", crop ? rng.bounded(300) / 100.0 : 1.0 + rng.bounded(40)},
                       {"amt", kind == -1 ? 0 : 100 + rng.bounded(5000)},
                       {"mth", kind == -3 ? 100 + 1 + int(rng.bounded(kEnterprises - kCrops)) : 1 + int(rng.bounded(12))},
                       {"entid", 100 + e}, {"trad", 100 + 3 * e}, {"nyear", kBase}, {"lorp", crop ? "C" : "B"},
                       {"yrno", 10000 + sub}});
        }
        // Livestock only, and within one account. Even entries are births, from -1 with no amount;
        // odd ones move stock from the first subclass to the second at 600.
        for (int i = 0; i < kTransfers; ++i) {
            const int e = 1 + int(rng.bounded(kEnterprises - kCrops));
            const bool births = i % 2 == 0;
            db.insert(QStringLiteral("transfers"),
                      {{"num", i + 1}, {"within", true}, {"tradfrom", 100 + 3 * e}, {"tradto", 100 + 3 * e},
                       {"subfrom", births ? -1 : 2 * e + 1}, {"subto", 2 * e + 2}, {"qnt", 1 + rng.bounded(30)},
                       {"amount", births ? 0 : 600}, {"entfrom", 100 + e}, {"entto", 100 + e}, {"nyear", kBase},
                       {"yrnof", births ? 9999 : 10000 + 2 * e + 1}, {"yrnot", 10000 + 2 * e + 2}, {"lorp", "B"}});
        }
        tx.commit();
        // Runs after the commit, on the complete data, and as part of the set-up, so it is not
        // timed.
        trading::recalculateTrading(db, trading::RecalcOptions::cropMovementsExit());
    }
};

Business& business()
{
    // Built at the first call, which both benchmarks make before their timed loop.
    static Business b;
    return b;
}

void BM_CopyAllYears(benchmark::State& state)
{
    Business& b = business();
    const QList<int> years = scenarios::laterPlanYears(b.db);
    for (auto _ : state)
        benchmark::DoNotOptimize(scenarios::copyBaseYear(b.db, years, scenarios::CopyOptions::withAdjustments(1)));
}
BENCHMARK(BM_CopyAllYears)->Unit(benchmark::kMillisecond);

void BM_CopyYear(benchmark::State& state)
{
    Business& b = business();
    // Copies into 2030 only, the fifth plan year.
    for (auto _ : state)
        benchmark::DoNotOptimize(scenarios::copyBaseYear(b.db, {kBase + 4}, scenarios::CopyOptions::withAdjustments(1)));
}
BENCHMARK(BM_CopyYear)->Unit(benchmark::kMillisecond);

} // namespace
