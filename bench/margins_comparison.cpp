// The enterprise comparison of one plan year: 100 enterprises (40 breeding,
// 20 trading livestock, 30 crops, 10 other) in a plan of ten years with
// 100,000 budget lines and 20,000 movements, on a database file.
#include "margins/marginbuilder.h"
#include "store/database.h"
#include "store/schema.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace tv;

namespace {

constexpr int kEnterprises = 100, kLines = 100000, kMovements = 20000, kYears = 10, kBase = 2026;

// The order of the ranges matters: enterprises 1 to 60 are livestock and 1 to 90 have a trading
// account, and the movement loop draws within those limits.
QString kindOf(int e) { return e <= 40 ? "B" : e <= 60 ? "T" : e <= 90 ? "C" : "O"; }

struct Business {
    // Members are destroyed in reverse order, so the database goes before the folder that holds
    // its file.
    QTemporaryDir dir;
    store::Database db;

    Business()
    {
        db.open(dir.filePath(QStringLiteral("data.db")));
        store::createBusinessSchema(db);
        store::Transaction tx(db);
        db.exec(QStringLiteral("INSERT INTO general (busname, yrstartdate, firstyear, lastyear) VALUES ('Bench', '2026-07-01', 2026, ?)"),
                {kBase + kYears - 1});
        // Row ids run from 1000 * band to 1000 * band + 4, and odd bands get a positive sign. The
        // budget lines use the same two formulas, so they always refer to a row that exists.
        for (int band : {1, 2, 3, 4})
            for (int k = 0; k < 5; ++k)
                db.insert(QStringLiteral("nominal"), {{"nglid", 1000 * band + k}, {"nband", band}, {"npr", band % 2 ? 1 : -1},
                                                      {"cname", QStringLiteral("Row %1").arg(1000 * band + k)}});
        QRandomGenerator rng(20261226);
        for (int p = 1; p <= 50; ++p)
            db.insert(QStringLiteral("paddock"), {{"paddid", p}, {"cname", QStringLiteral("P%1").arg(p)}, {"usable", 40 + p},
                                                  {"dserating", 8}});
        for (int e = 1; e <= kEnterprises; ++e) {
            const QString lorp = kindOf(e);
            // Each account takes three consecutive ids, itself and the two rows it links to
            // through nsc and npc: enterprise 1 has 103, 104 and 105, enterprise 90 has 370, 371
            // and 372. All stay below the chart rows, which start at 1000. Kind O has no account,
            // shown by 0.
            const int account = lorp == "O" ? 0 : 100 + 3 * e;
            if (account) {
                db.insert(QStringLiteral("nominal"), {{"nglid", account}, {"nband", 5}, {"npr", 1}, {"nsc", account + 1}, {"npc", account + 2}});
                db.insert(QStringLiteral("nominal"), {{"nglid", account + 1}, {"nband", 1}, {"npr", 1}, {"nsc", account}});
                db.insert(QStringLiteral("nominal"), {{"nglid", account + 2}, {"nband", 2}, {"npr", -1}, {"nsc", account}});
            }
            for (int q = 1; q <= kYears; ++q) {
                // The year index and the enterprise share one number, so year 2 of enterprise 41
                // is 2041. This stays unique while there are fewer than 1,000 enterprises.
                const int id = 1000 * q + e;
                db.insert(QStringLiteral("ent"), {{"entid", id}, {"entone", e}, {"nyear", kBase + q - 1}, {"lorp", lorp},
                                                  {"nglid", account}, {"lused", true}, {"num", lorp == "B" || lorp == "T" ? 500 : 0},
                                                  {"dse", 1.5}, {"cname", QStringLiteral("Enterprise %1").arg(e)}});
                if (account)
                    db.insert(QStringLiteral("tradpl"), {{"nglid", account}, {"nyear", kBase + q - 1}, {"nglidno", 10000 * q + account},
                                                         {"bplman", 10000 + rng.bounded(50000)}, {"bpltax", 9000}});
                // Crops are enterprises 61 to 90, which land on paddocks 12 to 41, so no two share
                // one in a year.
                if (lorp == "C")
                    db.insert(QStringLiteral("padd"), {{"paddid", 1 + e % 50}, {"nyear", kBase + q - 1}, {"entid", id}});
            }
        }
        for (int i = 0; i < kLines; ++i) {
            const int e = 1 + int(rng.bounded(kEnterprises));
            const int q = 1 + int(rng.bounded(kYears));
            const int band = 1 + int(rng.bounded(4));
            // Braced initialisers are evaluated left to right, so the draws inside a row have a
            // fixed order and the seed gives the same plan each time. Every tenth line has entid 0
            // and belongs to no enterprise.
            db.insert(QStringLiteral("items"), {{"num", i + 1}, {"nglid", 1000 * band + int(rng.bounded(5))}, {"npr", band % 2 ? 1 : -1},
                                                {"nyear", kBase + q - 1}, {"entid", i % 10 == 0 ? 0 : 1000 * q + e}, {"nband", band},
                                                {"qnt", 1 + rng.bounded(50)}, {"amt", 10 + rng.bounded(9000)},
                                                {"nmth", 1 + int(rng.bounded(16))}, {"nca", 0}});
        }
        const int codes[] = {1, 2, -1, -2, -3};
        for (int i = 0; i < kMovements; ++i) {
            const int e = 1 + int(rng.bounded(90));
            const int q = 1 + int(rng.bounded(kYears));
            const int kind = codes[rng.bounded(5)];
            // A positive kind selects one of the account's two linked rows: enterprise 41 with
            // kind 2 gives 100 + 123 + 2 = 225. Negative kinds are stored as they are. For -3, mth
            // holds an enterprise-year id instead of a month, one of the livestock enterprises in
            // the same year, such as 2001 to 2060 when q is 2.
            db.insert(QStringLiteral("ltradmov"), {{"num", i + 1}, {"nglid", kind > 0 ? 100 + 3 * e + kind : kind},
                                                   {"npr", kind == 1 ? 1 : -1}, {"entid", 1000 * q + e}, {"nyear", kBase + q - 1},
                                                   {"qnt", 1 + rng.bounded(40)}, {"amt", 100 + rng.bounded(5000)},
                                                   {"mth", kind == -3 ? 1000 * q + 1 + int(rng.bounded(60)) : 1 + int(rng.bounded(12))}});
        }
        tx.commit();
    }
};

Business& business()
{
    static Business b;
    return b;
}

void BM_ComparisonOfAYear(benchmark::State& state)
{
    // Fetched before the loop, so the fill is not timed. Loading the year is inside it, and the
    // year is 2030, whose enterprise ids are 5001 to 5100.
    Business& b = business();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            margins::compareEnterprises(margins::MarginYear::load(b.db, kBase + 4), margins::Basis::Management, "hectares"));
}
BENCHMARK(BM_ComparisonOfAYear)->Unit(benchmark::kMillisecond);

} // namespace
