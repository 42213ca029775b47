// Reading a price file of the generator: 1,000 runs of 20 series over 10
// years (200,000 values) into simprices.
#include "risk/generator.h"
#include "store/database.h"
#include "store/schema.h"
#include "testsupport.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

using namespace tv;

namespace {

// Writes the price file and creates an empty database once, then times parsing and storing
// together. The database is declared after the folder, so it is destroyed first, before the folder
// holding its file is removed.
struct File {
    QTemporaryDir dir;
    QString path;
    store::Database db;
    File()
    {
        path = dir.filePath(QStringLiteral("commodityprice.csv"));
        QString text;
        for (int run = 1; run <= 1000; ++run)
            for (int s = 1; s <= 20; ++s) {
                text += QStringLiteral("%1,Series %2,%3").arg(run).arg(s).arg(100 + s);
                // Values lie between 1.00 and 1.39: run 1, series 1, year 1 gives 7 + 3 + 1 = 11,
                // so 1.11.
                for (int y = 1; y <= 10; ++y)
                    text += QStringLiteral(",%1").arg(1 + ((run * 7 + s * 3 + y) % 40) / 100.0);
                text += u'\n';
            }
        test::writeText(path, text);
        db.open(dir.filePath(QStringLiteral("data.db")));
        store::createBusinessSchema(db);
    }
};

void BM_ReadPriceFile(benchmark::State& state)
{
    // Static, so the set-up runs once even if the benchmark function is called again.
    static File f;
    for (auto _ : state)
        risk::replaceSimprices(f.db, risk::readPriceFile(f.path));
    state.counters["rows"] = f.db.scalar(QStringLiteral("SELECT count(*) FROM simprices")).toDouble();
}
BENCHMARK(BM_ReadPriceFile)->Unit(benchmark::kMillisecond);

} // namespace
