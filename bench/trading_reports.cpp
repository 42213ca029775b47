// The report fills on large plans: the movements list of one plan year in a
// plan of 100,000 budget lines and 20,000 movements (aim: under 200 ms), and
// the depreciation schedule of 5,000 assets written to PDF (aim: under 2 s).
#include "fixedassets/assetrecord.h"
#include "fixedassets/depreciation.h"
#include "fixedassets/schedule.h"
#include "platform/report.h"
#include "store/budgetlines.h"
#include "store/database.h"
#include "store/schema.h"
#include "testsupport.h"
#include "trading/reports.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace tv;

namespace {

// Budget lines and movements are dealt out by i % kYears, so each year gets 20,000 lines and 4,000
// movements.
constexpr int kYears = 5;
constexpr int kLines = 100000;
constexpr int kMovements = 20000;
constexpr int kAssets = 5000;

// The members declared below are ready before the constructor body runs. The directory comes first
// among them, so the database is destroyed before its folder is removed.
struct Plan {
    Plan()
    {
        db.open(dir.filePath(QStringLiteral("data.db")));
        // SQLite then does not wait for the disk, which is acceptable for a throwaway file. It has
        // to come before the transaction, because SQLite refuses to change this setting inside
        // one.
        db.exec(QStringLiteral("PRAGMA synchronous = OFF"));
        store::createBusinessSchema(db);
        db.exec(QStringLiteral("INSERT INTO general (busname, yrstartdate, firstyear, lastyear, num3) VALUES ('Bench farm', '2026-07-01', 2026, ?, 406)"),
                {2025 + kYears});
        store::Transaction t(db);
        for (int band = 1; band <= 12; ++band)
            db.insert(QStringLiteral("bands"), {{"nbandno", band}, {"cbandshrt", QStringLiteral("B%1").arg(band)}});
        // Rows 300 to 359 rotate through the 12 bands, five rows to a band.
        for (int row = 0; row < 60; ++row)
            db.insert(QStringLiteral("nominal"), {{"nglid", 300 + row}, {"cname", QStringLiteral("Row %1").arg(row)},
                                                  {"sht", QStringLiteral("R%1").arg(row)}, {"nband", 1 + row % 12}});
        // Ids run from 101 to 140 for 2026 and from 501 to 540 for 2030. The budget lines and
        // movements below compute the same ids, so the formula must stay the same in all three
        // places.
        for (int y = 0; y < kYears; ++y)
            for (int e = 1; e <= 40; ++e)
                db.insert(QStringLiteral("ent"), {{"entid", 100 * (y + 1) + e}, {"entone", e}, {"nyear", 2026 + y},
                                                  {"cname", QStringLiteral("Enterprise %1").arg(e)}, {"lused", true}});
        QRandomGenerator rng(17);
        for (int i = 0; i < kLines; ++i) {
            store::BudgetLine l;
            const int y = i % kYears;
            l.nyear = 2026 + y;
            l.entid = i % 5 == 0 ? 0 : 100 * (y + 1) + 1 + int(rng.bounded(40));
            l.nglid = 300 + int(rng.bounded(60));
            l.descp = QStringLiteral("Line %1").arg(i);
            l.qnt = 1 + rng.bounded(100);
            l.amt = rng.bounded(10000);
            // bounded() excludes its limit, so these months run from 1 to 16, whereas the
            // movements below stay within 1 to 12.
            l.nmth = 1 + int(rng.bounded(16));
            l.npr = 1;
            l.num = i + 1;
            store::insertBudgetLine(db, l);
        }
        for (int i = 0; i < kMovements; ++i) {
            const int y = i % kYears;
            // Movement 21 falls in 2027 with entid 222 and chart row 321. Every fourth movement
            // takes a code from -1 to -3 instead of a chart row.
            db.insert(QStringLiteral("ltradmov"), {{"num", i + 1}, {"nyear", 2026 + y}, {"entid", 100 * (y + 1) + 1 + i % 40},
                                                   {"nglid", i % 4 == 0 ? -1 - i % 3 : 300 + i % 60}, {"lorp", "B"},
                                                   {"descp", QStringLiteral("Move %1").arg(i)}, {"qnt", 10}, {"amt", 1000},
                                                   {"mth", 1 + i % 12}});
        }
        t.commit();
    }
    QTemporaryDir dir;
    store::Database db;
};

void BM_MovementsListOfOneYear(benchmark::State& state)
{
    // The plan is local, so it is rebuilt whenever the library calls this function again to settle
    // its iteration count. That work is outside the timed loop.
    Plan p;
    size_t rows = 0;
    for (auto _ : state)
        rows = trading::fillMovementList(p.db, 2027, trading::MovementSelection::AllEnterprises, 0).size();
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_MovementsListOfOneYear)->Unit(benchmark::kMillisecond);

void BM_DepreciationScheduleToPdf(benchmark::State& state)
{
    QTemporaryDir dir;
    store::Database db;
    db.open(dir.filePath(QStringLiteral("data.db")));
    db.exec(QStringLiteral("PRAGMA synchronous = OFF"));
    store::createBusinessSchema(db);
    db.exec(QStringLiteral("INSERT INTO general (busname, yrstartdate, firstyear, lastyear) VALUES ('Bench farm', '2026-07-01', 2026, 2035)"));
    db.exec(QStringLiteral("INSERT INTO counter (cfilename, nprevno) VALUES ('assets', 1)"));
    {
        QRandomGenerator rng(5);
        store::Transaction t(db);
        for (int i = 0; i < kAssets; ++i) {
            fixedassets::Asset a;
            a.nglid = 70;
            a.nglidname = QStringLiteral("Plant and machinery");
            a.cname = QStringLiteral("Asset %1").arg(i + 1);
            a.cserial = QStringLiteral("SN-%1").arg(i * 7919);
            a.bpurvalue = 1000 + rng.bounded(250000);
            // The offset runs from -6935 to 364 days, so purchases spread over about 19 years
            // before the plan and its first year, ending on 30 June 2027.
            a.dpurdate = QDate(2026, 7, 1).addDays(int(rng.bounded(365 * 20)) - 365 * 19);
            // Every third asset is "D" and the others "S", with the same type and rate on the
            // management and tax sides.
            a.ctypeman = a.ctypetax = i % 3 == 0 ? "D" : "S";
            a.nrateman = a.nratetax = 5 + rng.bounded(20);
            fixedassets::addAsset(db, a);
        }
        t.commit();
    }
    // The layout is read once, before timing, from the resources folder of the source tree.
    const platform::ReportLayout layout = platform::loadReportLayout(test::sourceDir() + QStringLiteral("/resources"), QStringLiteral("depn"));
    int pages = 0;
    for (auto _ : state) {
        platform::ReportData data;
        // Year number 2 is 2027 in a plan that starts in 2026, so it must change together with the
        // year parameter below. Reading, row building and PDF writing are all timed.
        data.rows = fixedassets::scheduleRows(fixedassets::depnForYear(db, 2), fixedassets::Basis::Management);
        data.params = {{"title", fixedassets::scheduleTitle(fixedassets::Basis::Management)}, {"year", 2027}};
        pages = platform::writeReportPdf(layout, data, dir.filePath(QStringLiteral("depn.pdf")));
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_DepreciationScheduleToPdf)->Unit(benchmark::kMillisecond);

} // namespace
