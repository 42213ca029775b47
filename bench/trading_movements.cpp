// The trading screens on a business with 50 trading accounts (40 breeding
// livestock, 10 crops; two subclasses each), 20,000 movements and 1,000
// transfers over ten plan years: opening a movements screen (loading every
// line of its type and showing one enterprise-year), showing another
// enterprise-year, the exits' recalculation, and leaving the opening trading
// accounts (re-pointing every movement to its account's rows).
#include "session/session.h"
#include "store/database.h"
#include "store/schema.h"
#include "trading/movementlines.h"
#include "trading/openingaccounts.h"
#include "trading/screens/movements.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace tv;
using namespace tv::trading;

namespace {

// kBase is also written out as 2026 in the general row that Farm stores, so the two change
// together. The ids 1000 + a + 100y stay distinct only while there are at most 100 accounts.
// Accounts 40 to 49 are the crops.
constexpr int kAccounts = 50, kCrops = 10, kMovements = 20000, kTransfers = 1000, kYears = 10, kBase = 2026;

// The session is declared after the directory and so is destroyed first, which means its database
// is gone before the directory and the file in it are removed.
struct Farm {
    QTemporaryDir dir;
    shell::Session s;

    Farm()
    {
        store::Database& db = s.db;
        db.open(dir.filePath(QStringLiteral("data.db")));
        store::createBusinessSchema(db);
        // More than 20,000 inserts share this one commit, so the setup does not pay for a commit
        // per row.
        store::Transaction tx(db);
        // The last plan year is inclusive: 2026 + 10 - 1 = 2035.
        db.exec(QStringLiteral("INSERT INTO general (busname, yrstartdate, firstyear, lastyear) VALUES ('Bench', '2026-07-01', 2026, ?)"),
                {kBase + kYears - 1});
        db.exec(QStringLiteral("INSERT INTO gentemp (country, cptype) VALUES ('AUS', 'B')"));
        // The fixed seed builds the same farm in each run, which keeps timings comparable. Adding
        // or removing a draw shifts the random data after it.
        QRandomGenerator rng(7);
        // Account a is chart row 100 + 3a (sales +1, purchases +2), subclasses
        // 2a + 1 and 2a + 2, enterprise a + 1, enterprise-year 1000 + a + 100y.
        auto crop = [](int a) { return a >= kAccounts - kCrops; };
        for (int a = 0; a < kAccounts; ++a) {
            const int row = 100 + 3 * a;
            const QString clps = crop(a) ? QStringLiteral("P") : QStringLiteral("L");
            // nsc and npc tie the account to its sales and purchases rows: account 3 is row 109,
            // with 110 and 111.
            db.insert(QStringLiteral("nominal"), {{"nglid", row}, {"nband", 5}, {"npr", 1}, {"clps", clps}, {"nsc", row + 1}, {"npc", row + 2}});
            db.insert(QStringLiteral("nominal"), {{"nglid", row + 1}, {"nband", 1}, {"npr", 1}, {"cname", "Sales"}});
            db.insert(QStringLiteral("nominal"), {{"nglid", row + 2}, {"nband", 2}, {"npr", -1}, {"cname", "Purchases"}});
            for (int y = 0; y < kYears; ++y) {
                // The name carries the zero-padded index while entone is one higher: account 17 is
                // "Enterprise 17" with entone 18, and its 2029 row has entid 1317.
                db.insert(QStringLiteral("ent"), {{"entid", 1000 + a + 100 * y}, {"entone", a + 1}, {"nyear", kBase + y},
                                                  {"cname", QStringLiteral("Enterprise %1").arg(a, 2, 10, QLatin1Char('0'))},
                                                  {"lorp", crop(a) ? "C" : "B"}, {"nglid", row}, {"lused", true}});
                // Sizes are keyed by the enterprise number a + 1 and the year, not by the
                // enterprise-year id that ent uses.
                if (crop(a))
                    db.insert(QStringLiteral("entsize"), {{"entid", a + 1}, {"nyear", kBase + y}, {"nsize", 150}});
            }
            // Subclass rows are inserted for the base year alone. yrno is the plan year's number
            // times 10000 plus the subclass, so subclass 22 starts at 10022.
            for (int k = 1; k <= 2; ++k)
                db.insert(QStringLiteral("trad"), {{"ntradno", 2 * a + k}, {"nglid", row}, {"nyear", kBase}, {"yrno", 10000 + 2 * a + k},
                                                   {"cname", QStringLiteral("Class %1").arg(k)}, {"clps", clps}, {"bopenn", 800},
                                                   {"bclosavem", 90}});
        }
        // Positive kinds are offsets from the account's chart row, while the named ones are stored
        // as they are. Listing 1 twice makes sales twice as likely as any other kind.
        const int codes[] = {1, 1, 2, Deaths, Rations};
        for (int i = 0; i < kMovements; ++i) {
            const int a = int(rng.bounded(kAccounts));
            const int y = int(rng.bounded(kYears));
            const int sub = 2 * a + 1 + int(rng.bounded(2));
            const int kind = codes[rng.bounded(5)];
            const int code = kind > 0 ? 100 + 3 * a + kind : kind;
            // The keys of a row have to agree: account 10, subclass 22 in 2029 gives entid 1310,
            // trad 130 and yrno 40022. Deaths carry no amount and skip that random draw.
            db.insert(QStringLiteral("ltradmov"), {{"num", i + 1}, {"nglid", code}, {"npr", kind == 1 ? 1 : kind == 2 ? -1 : 0},
                                                   {"ntradno", sub}, {"qnt", 1 + rng.bounded(40)}, {"avev", 50},
                                                   {"amt", code == Deaths ? 0 : 100 + rng.bounded(5000)}, {"mth", 1 + rng.bounded(12)},
                                                   {"entid", 1000 + a + 100 * y}, {"trad", 100 + 3 * a}, {"nyear", kBase + y},
                                                   {"lorp", crop(a) ? "C" : "B"}, {"yrno", (y + 1) * 10000 + sub}, {"nsize", 1}});
        }
        for (int i = 0; i < kTransfers; ++i) {
            const int a = int(rng.bounded(kAccounts));
            const int y = int(rng.bounded(kYears));
            // Source subclass -1 goes with the key (y + 1) * 10000 - 1, which is 9999 in the first
            // year. Both ends lie in the same account and enterprise-year.
            db.insert(QStringLiteral("transfers"), {{"num", i + 1}, {"within", true}, {"tradfrom", 100 + 3 * a}, {"tradto", 100 + 3 * a},
                                                    {"subfrom", -1}, {"subto", 2 * a + 1}, {"qnt", 1 + rng.bounded(30)},
                                                    {"lorp", crop(a) ? "C" : "B"}, {"entfrom", 1000 + a + 100 * y},
                                                    {"entto", 1000 + a + 100 * y}, {"nyear", kBase + y},
                                                    {"yrnof", (y + 1) * 10000 - 1}, {"yrnot", (y + 1) * 10000 + 2 * a + 1}});
        }
        tx.commit();
        leaveMovementScreen(db, QLatin1Char('C')); // lays out the later years' rows
    }
    // The screen's constructor receives just the session, so the movement type reaches it through
    // this stored row. Call this before building a screen.
    void handOver(char type) { s.db.exec(QStringLiteral("UPDATE gentemp SET cptype = ?"), {QString(QLatin1Char(type))}); }
};

// Built on the first call and then shared, so setup stays outside the timed loops, but whatever
// one benchmark stores is still there for the next.
Farm& farm()
{
    static Farm f;
    return f;
}

void BM_OpenLivestockScreen(benchmark::State& state)
{
    Farm& f = farm();
    f.handOver('B');
    for (auto _ : state) {
        // The screen is destroyed at the end of each pass, so closing it is timed along with
        // opening it.
        screens::MovementsScreen w(f.s);
        benchmark::DoNotOptimize(w.moves->shownCount());
    }
}
BENCHMARK(BM_OpenLivestockScreen)->Unit(benchmark::kMillisecond);

void BM_OpenCropScreen(benchmark::State& state)
{
    Farm& f = farm();
    // The shared farm may still hold the 'B' of an earlier benchmark.
    f.handOver('C');
    for (auto _ : state) {
        screens::MovementsScreen w(f.s);
        benchmark::DoNotOptimize(w.moves->shownCount());
    }
}
BENCHMARK(BM_OpenCropScreen)->Unit(benchmark::kMillisecond);

void BM_ShowAnotherEnterpriseYear(benchmark::State& state)
{
    Farm& f = farm();
    f.handOver('B');
    screens::MovementsScreen w(f.s);
    int y = 0;
    for (auto _ : state) {
        // Counting up before the remainder gives 2027 first, then on to 2035 and back to 2026, so
        // each pass asks for a different year from the pass before.
        w.chooseYear(kBase + (++y % kYears));
        // The text must match the padded name stored by Farm. Account 17 is below 40, hence
        // livestock, as handed over above.
        w.chooseEnterprise(QStringLiteral("Enterprise 17"));
        benchmark::DoNotOptimize(w.moves->shownCount());
    }
}
BENCHMARK(BM_ShowAnotherEnterpriseYear)->Unit(benchmark::kMillisecond);

void BM_LeaveLivestockScreen(benchmark::State& state)
{
    Farm& f = farm();
    // The type is an argument here, so no handOver is needed. Nothing is edited between passes.
    for (auto _ : state)
        leaveMovementScreen(f.s.db, QLatin1Char('B'));
}
BENCHMARK(BM_LeaveLivestockScreen)->Unit(benchmark::kMillisecond);

void BM_LeaveCropScreen(benchmark::State& state)
{
    Farm& f = farm();
    for (auto _ : state)
        leaveMovementScreen(f.s.db, QLatin1Char('C'));
}
BENCHMARK(BM_LeaveCropScreen)->Unit(benchmark::kMillisecond);

void BM_LeaveOpeningAccounts(benchmark::State& state)
{
    Farm& f = farm();
    for (auto _ : state)
        benchmark::DoNotOptimize(leaveOpeningAccounts(f.s.db, {}));
}
BENCHMARK(BM_LeaveOpeningAccounts)->Unit(benchmark::kMillisecond);

} // namespace
