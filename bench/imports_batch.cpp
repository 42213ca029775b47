// The import batch on a large folder: a cashentry.csv of 2,000 lines with
// every month filled, a quarter of them sales and purchase rows spread over
// 40 crop enterprises, 40 crop lines and 500 asset lines; read, checked and
// posted with the trading recalculation.
#include "imports/importbatch.h"
#include "sessionfixture.h"
#include "store/database.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

constexpr int kLines = 2000;
constexpr int kSalesAndPurchases = kLines / 4;
constexpr int kEnterprises = 40;
constexpr int kAssets = 500;

struct Big {
    tv::test::SessionFixture f;

    void write(const QString& file, const QString& text)
    {
        QFile out(QDir(f.pf.root()).filePath("AUTOENTRY/" + file));
        out.open(QIODevice::WriteOnly);
        out.write(text.toUtf8());
    }

    Big()
    {
        auto& db = f.s.db;
        tv::store::Transaction tx(db);
        QDir(f.pf.path("AUTOENTRY")).removeRecursively();
        QDir(f.pf.root()).mkpath("AUTOENTRY");
        const int year = db.scalar("SELECT firstyear FROM general").toInt();
        db.exec("DELETE FROM padd"); // areas from the sizes the batch posts
        QString crops;
        int crop = 0;
        for (const QVariantMap& r : db.rows("SELECT entid FROM entone WHERE lorp='C'"))
            crops += QStringLiteral("Crop,%1,0,0,0,C,2,300,%2\n").arg(r.value("entid").toInt()).arg(50 + ++crop);
        for (int e = crop + 1; e <= kEnterprises; ++e) {
            db.exec("INSERT INTO entone (entid, cname, lorp, lorpname) VALUES (?, ?, 'C', 'Crop')", {100 + e, QStringLiteral("Crop %1").arg(e)});
            db.exec("INSERT INTO ent (entid, entone, nyear, cname, lorp, lorpname, num) VALUES (?, ?, ?, ?, 'C', 'Crop', 0)",
                    {1000 + e, 100 + e, year, QStringLiteral("Crop %1").arg(e)});
            crops += QStringLiteral("Crop %1,%2,0,0,0,C,2,300,%3\n").arg(e).arg(100 + e).arg(20 + e);
        }
        write("crops.csv", crops);
        QString cash;
        for (int i = 0; i < kLines; ++i) {
            const int id = 3000 + i;
            const int band = i < kSalesAndPurchases ? 1 + i % 2 : 4;
            db.exec("INSERT INTO nominal (nglid, norder, nband, npr, cname, cqnt, cvatcode) VALUES (?, ?, ?, ?, ?, 'N', 'E')",
                    {id, 1000 + i, band, band == 1 ? 1 : -1, QStringLiteral("Row %1").arg(i)});
            QStringList months;
            for (int m = 0; m < 12; ++m)
                months << QString::number(100 + (i * 37 + m * 11) % 900);
            cash += QStringLiteral("\"Row %1\",%2,%3,0,0,%4\n").arg(i).arg(id).arg(band).arg(months.join(u','));
        }
        write("cashentry.csv", cash);
        QString plant;
        for (int i = 0; i < kAssets; ++i)
            plant += QStringLiteral("\"Asset %1\",702,7,1,%2,01/01/2020,%3,%4\n").arg(i).arg(1000 + i).arg(i % 2 ? "D" : "S").arg(5 + i % 30);
        write("plant.csv", plant);
        tx.commit();
    }
};

} // namespace

static void BM_ImportBatch(benchmark::State& state)
{
    Big b;
    tv::imports::ImportBatchHooks h;
    h.ask = [](const QString&) { return true; };
    for (auto _ : state)
        benchmark::DoNotOptimize(tv::imports::importBatch(b.f.s.db, b.f.pf.root(), h));
    state.counters["items"] = b.f.s.db.scalar("SELECT count(*) FROM items").toDouble();
    state.counters["assets"] = b.f.s.db.scalar("SELECT count(*) FROM assets").toDouble();
}
// Each repetition on a fresh copy, so every run replaces the demonstration
// farm's own budget, as a first import does.
BENCHMARK(BM_ImportBatch)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
