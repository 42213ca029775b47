// The whole upgrade chain from 5.001 on a data set of 100,000 budget lines
// and 10,000 trading movements: the copy taken first, 92 steps each in its own
// transaction, and the adjustment-type refresh.
#include "session/upgrade.h"
#include "store/database.h"
#include "store/schema.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

using namespace tv;

namespace {

void fill(store::Database& db)
{
    store::Transaction t(db);
    store::createBusinessSchemaAt(db, 5.001);
    db.exec("INSERT INTO general (busname, version) VALUES ('Bench farm', 5.001)");
    db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<100000) "
            "INSERT INTO items (num, nglid, npr, nyear, entid, nband, descp, qnt, amt, nmth) "
            "SELECT i, 100 + i % 40, 1 - 2 * (i % 2), 2026 + i % 3, i % 10, 1 + i % 12, 'Line ' || i, i % 7, i % 1000, 1 + i % 16 FROM n");
    db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<10000) "
            "INSERT INTO ltradmov (num, nglid, descp, npr, ntradno, qnt, amt, mth, entid, trad, nyear, lorp, yrno) "
            "SELECT i, 101, 'Move ' || i, 1, 1 + i % 20, i % 50, i % 5000, 1 + i % 12, i % 10, 501, 2026 + i % 3, 'B', 10001 + i % 20 FROM n");
    t.commit();
}

void BM_WholeChainFrom5001(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString master = dir.filePath("master.db");
    {
        store::Database db;
        db.open(master);
        fill(db);
    }
    store::Database sys;
    sys.open(dir.filePath("sysdata.db"));
    store::createSysdataSchema(sys);
    sys.exec("INSERT INTO adjusttype2 (num, lorp, type, cname, ldelete) VALUES (1, 'C', 1, 'Crop sale price', 0)");

    const QString data = dir.filePath("data.db");
    for (auto _ : state) {
        state.PauseTiming();
        for (const QString& f : QDir(dir.path()).entryList({"data.db*"}))
            QFile::remove(dir.filePath(f));
        QFile::copy(master, data);
        {
            // The copy's pages reach the disk before the clock runs, as an
            // existing data set's have.
            QFile f(data);
            if (f.open(QIODevice::ReadWrite))
                ::fsync(f.handle());
        }
        store::Database db;
        db.open(data, true);
        state.ResumeTiming();
        shell::upgradeDatabase(db, sys, data);
    }
}
BENCHMARK(BM_WholeChainFrom5001)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
