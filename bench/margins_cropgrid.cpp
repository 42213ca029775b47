// The crop gross-margin screen on a plan of 100,000 gross-margin lines: 100
// crops over ten plan years, half of them on allocated paddocks, the rest on
// sizes, a tenth of the lines entered per paddock. Opening the screen prices
// every line with its own enterprise-year's (or paddock's) area, the areas
// read once; Save writes the shown enterprise-year.
#include "margins/screens/cropmargins.h"
#include "session/session.h"
#include "store/database.h"
#include "store/schema.h"
#include "ui/grideditor.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace tv;

namespace {

constexpr int kCrops = 100, kLines = 100000, kYears = 10, kBase = 2026, kPaddocks = 100;

struct Farm {
    // Declared before the session so that the folder outlives the database opened in it.
    QTemporaryDir dir;
    shell::Session s;

    Farm()
    {
        store::Database& db = s.db;
        db.open(dir.filePath(QStringLiteral("data.db")));
        store::createBusinessSchema(db);
        // The whole fill is one transaction, which spares a commit for each of the 100,000 lines.
        store::Transaction tx(db);
        db.exec(QStringLiteral("INSERT INTO general (busname, yrstartdate, firstyear, lastyear) VALUES ('Bench', '2026-07-01', 2026, ?)"),
                {kBase + kYears - 1});
        db.exec(QStringLiteral("INSERT INTO gentemp (country, cptype) VALUES ('AUS', 'C')"));
        for (int band = 1; band <= 4; ++band) {
            db.insert(QStringLiteral("bands"), {{"nbandno", band}, {"cbandshrt", QStringLiteral("B%1").arg(band)},
                                                {"cbandname", QStringLiteral("Band %1").arg(band)}});
            for (int k = 0; k < 20; ++k)
                db.insert(QStringLiteral("nominal"), {{"nglid", 100 * band + k}, {"nband", band}, {"npr", band % 2 ? 1 : -1},
                                                      {"norder", 100 * band + k}, {"sht", QStringLiteral("S%1").arg(100 * band + k)},
                                                      {"cname", QStringLiteral("Row %1").arg(100 * band + k)}});
        }
        for (int p = 1; p <= kPaddocks; ++p)
            db.insert(QStringLiteral("paddock"), {{"paddid", p}, {"cname", QStringLiteral("P%1").arg(p)}, {"usable", 20.5 + p}});
        // Crop e's enterprise-year in year q is 1000 q + e; odd crops sit on a
        // paddock each year, even ones have a size.
        for (int e = 1; e <= kCrops; ++e) {
            // The number is padded to three digits so that names sort as text in numeric order,
            // "Crop 002" ahead of "Crop 010".
            db.insert(QStringLiteral("entone"), {{"entid", e}, {"cname", QStringLiteral("Crop %1").arg(e, 3, 10, QLatin1Char('0'))},
                                                 {"lorp", "C"}});
            for (int q = 1; q <= kYears; ++q) {
                const int id = 1000 * q + e;
                db.insert(QStringLiteral("ent"), {{"entid", id}, {"entone", e}, {"nyear", kBase + q - 1}, {"lorp", "C"}, {"lused", true},
                                                  {"cname", QStringLiteral("Crop %1").arg(e, 3, 10, QLatin1Char('0'))}});
                // Within a year the odd crops all get different paddocks, as their numbers differ
                // modulo 100: crop 99 in year 10 gets 1 + 109 % 100 = 10. Allocations refer to the
                // enterprise-year id, whereas a size is keyed by the crop's own number together
                // with the year.
                if (e % 2)
                    db.insert(QStringLiteral("padd"), {{"paddid", 1 + (e + q) % kPaddocks}, {"nyear", kBase + q - 1}, {"entid", id},
                                                       {"lorp", "C"}, {"cname", QStringLiteral("P%1").arg(1 + (e + q) % kPaddocks)}});
                else
                    db.insert(QStringLiteral("entsize"), {{"entid", e}, {"nyear", kBase + q - 1}, {"nsize", 50 + e + q}});
            }
        }
        QRandomGenerator rng(20261226);
        QSqlQuery ins(db.handle());
        ins.prepare(QStringLiteral("INSERT INTO items (num, nglid, npr, nyear, entid, nband, descp, qnt, amt, nmth, paddid, nca, ldelete) "
                                   "VALUES (?, ?, ?, ?, ?, ?, 'Line', ?, ?, ?, ?, 0, 0)"));
        for (int i = 0; i < kLines; ++i) {
            const int e = 1 + int(rng.bounded(kCrops));
            const int q = 1 + int(rng.bounded(kYears));
            const int band = 1 + int(rng.bounded(4));
            ins.addBindValue(i + 1);
            ins.addBindValue(100 * band + int(rng.bounded(20)));
            ins.addBindValue(band % 2 ? 1 : -1);
            ins.addBindValue(kBase + q - 1);
            ins.addBindValue(1000 * q + e);
            ins.addBindValue(band);
            // The floating-point overload of bounded is used here, giving a fractional quantity
            // from 0.05 to just under 5.05; the other draws are whole numbers.
            ins.addBindValue(0.05 + rng.bounded(5.0));
            ins.addBindValue(double(100 + rng.bounded(50000)));
            ins.addBindValue(1 + int(rng.bounded(16)));
            // Only odd crops have an allocation, so about one line in twenty names a paddock. The
            // formula must stay the same as the one that filled padd, or a line would name a
            // paddock its crop is not on that year.
            ins.addBindValue(e % 2 && i % 10 == 0 ? 1 + (e + q) % kPaddocks : 0);
            ins.exec();
        }
        // Items were given numbers 1 to 100,000 directly, so the counter starts beyond them and
        // numbers drawn from it for new lines do not repeat existing ones.
        db.exec(QStringLiteral("INSERT INTO counter (cfilename, nprevno) VALUES ('items', ?)"), {kLines + 1});
        tx.commit();
    }
};

Farm& farm()
{
    // Both benchmarks share this farm, so whatever a Save writes is still there for later runs.
    static Farm f;
    return f;
}

void BM_OpenCropScreen(benchmark::State& state)
{
    Farm& f = farm();
    for (auto _ : state) {
        // The screen is built and destroyed within each iteration, so the time covers closing as
        // well as opening.
        margins::screens::AreaMarginScreen w(f.s, QStringLiteral("C"));
        benchmark::DoNotOptimize(w.grid->shownCount());
    }
}
BENCHMARK(BM_OpenCropScreen)->Unit(benchmark::kMillisecond);

void BM_SaveOneEnterpriseYear(benchmark::State& state)
{
    Farm& f = farm();
    // One screen stays open for the whole run, and with typing paused only doSave is timed.
    margins::screens::AreaMarginScreen w(f.s, QStringLiteral("C"));
    const int price = w.column(margins::screens::LineEntryScreen::Price);
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Every shown row gets a price from 10 to 59. As k carries on between iterations, a row's
        // price changes from one save to the next unless the row count is a multiple of 50: with
        // 93 rows the first gets 10, then 10 + 93 % 50 = 53.
        for (int p = 0; p < w.grid->shownCount(); ++p)
            w.grid->typeInto(p, price, QString::number(10 + (k++ % 50)));
        state.ResumeTiming();
        // A failed save is reported, but the loop body runs on to its end.
        if (!w.doSave())
            state.SkipWithError("Save failed");
    }
    state.counters["lines"] = w.grid->shownCount();
}
BENCHMARK(BM_SaveOneEnterpriseYear)->Unit(benchmark::kMillisecond);

} // namespace
