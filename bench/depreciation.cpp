// The depreciation engine over 5,000 assets and ten plan years: the pure
// computation, and the full runs that also store the figures on `assets`.
#include "fixedassets/depreciation.h"
#include "fixedassets/schedule.h"
#include "platform/report.h"
#include "store/database.h"
#include "store/plancalendar.h"
#include "store/schema.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace tv;
using namespace tv::fixedassets;

namespace {

constexpr int kAssets = 5000;
constexpr int kYears = 10;
const QDate kStart(2026, 7, 1);

// A register of every kind: both methods, bought long before and during the
// plan, some sold, some land (a few revalued).
QList<Asset> makeRegister()
{
    QRandomGenerator rng(20260701);
    QList<Asset> out;
    for (int i = 0; i < kAssets; ++i) {
        Asset a;
        a.nnom = i + 1;
        a.nglid = 70 + i % 4;
        a.cname = QStringLiteral("Asset %1").arg(i + 1);
        a.dpurdate = kStart.addDays(int(rng.bounded(365 * 25)) - 365 * 20);
        if (i % 10 == 0) {
            a.ha = 10 + int(rng.bounded(400));
            a.purperha = 800 + int(rng.bounded(4000));
            a.bpurvalue = double(a.ha) * a.purperha;
            if (i % 30 == 0) {
                a.revperha = a.purperha + 500;
                a.nyear = 2026 + int(rng.bounded(kYears));
            }
        } else {
            a.bpurvalue = 1000 + rng.bounded(250000);
            a.ctypeman = i % 3 == 0 ? "D" : "S";
            a.ctypetax = i % 2 == 0 ? "D" : "S";
            a.nrateman = 5 + rng.bounded(30);
            a.nratetax = 5 + rng.bounded(30);
            a.nyrman = 3 + rng.bounded(17);
            a.nyrtax = a.nyrman;
        }
        if (i % 7 == 0) {
            a.dsaledate = std::max(a.dpurdate, kStart).addDays(int(rng.bounded(365 * kYears)));
            a.bsalevalue = a.bpurvalue / 2;
        }
        out << a;
    }
    return out;
}

DepnSettings settings()
{
    DepnSettings s;
    s.yrstartdate = kStart;
    s.replacementRow = 20;
    s.replacementGrowth = 3000;
    return s;
}

// Every asset's figures for each of the ten plan years, in memory.
void BM_ComputeTenYears(benchmark::State& state)
{
    const QList<Asset> reg = makeRegister();
    const DepnSettings s = settings();
    const store::PlanCalendar cal(kStart);
    double sum = 0;
    for (auto _ : state) {
        for (int q = 1; q <= kYears; ++q) {
            const DepnPeriods p = periodsForYear(cal, q);
            for (const Asset& a : reg)
                sum += computeAsset(a, p, s).man.end;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["asset_years"] = double(kAssets) * kYears;
}
BENCHMARK(BM_ComputeTenYears)->Unit(benchmark::kMillisecond);

struct Business {
    Business()
    {
        db.open(QStringLiteral(":memory:"));
        store::createBusinessSchema(db);
        db.exec(QStringLiteral("INSERT INTO general (yrstartdate, firstyear, lastyear, num9, num14) VALUES ('2026-07-01', 2026, 2035, 20, 3000)"));
        store::Transaction t(db);
        QList<Asset> reg = makeRegister();
        for (Asset& a : reg)
            addAsset(db, a);
        t.commit();
    }
    store::Database db;
};

// depn() for each of the ten years: read the rows, compute, store every row's
// new figures in one transaction per year.
void BM_DepnTenYearsStored(benchmark::State& state)
{
    Business b;
    for (auto _ : state) {
        for (int q = 1; q <= kYears; ++q)
            benchmark::DoNotOptimize(depnForYear(b.db, q));
    }
}
BENCHMARK(BM_DepnTenYearsStored)->Unit(benchmark::kMillisecond);

// The same year run again, as a report does on each redraw: nothing has
// changed, so nothing is written.
void BM_DepnSameYearAgain(benchmark::State& state)
{
    Business b;
    depnForYear(b.db, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(depnForYear(b.db, 1));
}
BENCHMARK(BM_DepnSameYearAgain)->Unit(benchmark::kMillisecond);

// The management schedule of the base year to PDF, as Pdf on the schedule
// screen makes it: the engine's run, the rows, and the report.
void BM_ScheduleToPdf(benchmark::State& state)
{
    Business b;
    const platform::ReportLayout layout =
        platform::ReportLayout::load(QStringLiteral(TV_SOURCE_DIR "/resources/reports/depn.json"));
    QTemporaryDir dir;
    int pages = 0;
    for (auto _ : state) {
        const QList<Asset> assets = depnForYear(b.db, 1);
        platform::ReportData d;
        d.rows = scheduleRows(assets, Basis::Management);
        d.params = {{"title", scheduleTitle(Basis::Management)}, {"year", 2026}, {"first", kStart},
                    {"last", kStart.addYears(1).addDays(-1)}, {"busname", QStringLiteral("Bench")}};
        pages = platform::writeReportPdf(layout, d, dir.filePath(QStringLiteral("depn.pdf")));
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ScheduleToPdf)->Unit(benchmark::kMillisecond);

} // namespace
