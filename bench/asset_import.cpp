// The asset-register import of a 5,000-line register: every line checked,
// then stored in one transaction with the counter set.
#include "fixedassets/assetimport.h"
#include "platform/spreadsheet.h"
#include "store/database.h"
#include "store/schema.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

using namespace tv;

namespace {

// Builds a register sheet in memory and times its import into a business database on disk. The
// constructor prepares the schema, the counter and the three ledger rows the sheet refers to; the
// benchmark then imports the same sheet on each pass, emptying the assets table beforehand with
// the clock stopped.
constexpr int kLines = 5000;

struct Register {
    QTemporaryDir dir;
    store::Database db;
    platform::Sheet sheet;

    Register()
    {
        db.open(dir.filePath(QStringLiteral("data.db")));
        store::createBusinessSchema(db);
        db.exec(QStringLiteral("INSERT INTO general (busname, yrstartdate, firstyear, lastyear) VALUES ('Bench', '2026-07-01', 2026, 2035)"));
        db.exec(QStringLiteral("INSERT INTO counter (cfilename, nprevno) VALUES ('assets', 1)"));
        for (int row : {702, 703, 704})
            db.insert(QStringLiteral("nominal"), {{"nglid", row}, {"nband", 7}, {"cname", QStringLiteral("Assets %1").arg(row)}});
        sheet.columnCount = 16;
        sheet.rows << QVariantList{"nglid", "nglidname", "cname", "nnom"};
        // Each row fills all 16 columns. The day stays within 1 to 28, so it is valid in any
        // month: i = 27 gives 28 April 2001. 702 + i % 3 only yields the ledger rows inserted
        // above.
        for (int i = 1; i <= kLines; ++i)
            sheet.rows << QVariantList{702 + i % 3, "Plant", QStringLiteral("Item %1").arg(i), i, "", 1000.0 + i, QVariant(),
                                       i % 2 ? "S" : "D", "D", 10, 8, 10, 12.5, 1 + i % 28, 1 + i % 12, 2000 + i % 26};
    }
};

void BM_ImportRegister(benchmark::State& state)
{
    Register r;
    for (auto _ : state) {
        state.PauseTiming();
        r.db.exec(QStringLiteral("DELETE FROM assets"));
        state.ResumeTiming();
        benchmark::DoNotOptimize(fixedassets::importAssetRegister(r.db, r.sheet));
    }
}
BENCHMARK(BM_ImportRegister)->Unit(benchmark::kMillisecond);

} // namespace
