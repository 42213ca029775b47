// The quick retrieve and the zip backup and retrieve of a large data set
// (100,000 budget lines, 20,000 trading movements); the retrieve with the
// safety copy of the current data.
#include "backups/backup.h"
#include "backups/retrieve.h"
#include "backups/zipbackup.h"
#include "session/session.h"
#include "testsupport.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

// Adds bulk rows to a started session's database and times a folder retrieve, a zip backup and a
// zip retrieve on it. LargeSession starts the session, fills it through this function and ends it
// again, so each benchmark has its own data set. What a retrieve reads is made once before its
// loop, and the backup or archive is then reused on each pass.
void fillLarge(tv::store::Database& db)
{
    tv::store::Transaction t(db);
    // The recursive query counts x from 1 to 100000 and derives each column from it. As 10 divides
    // 50, a row always meets the same year: x = 123 and x = 173 both give row 223 and year 2027.
    db.exec("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 100000) "
            "INSERT INTO items (num, nglid, npr, nyear, entid, nband, descp, qnt, amt, nmth, paddid, ldelete) "
            "SELECT 100000 + x, 200 + x % 50, 1, 2024 + x % 10, x % 40, 4, 'Line ' || x, x % 17, x * 1.25, x % 12 + 1, 0, 0 FROM c");
    db.exec("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 20000) "
            "INSERT INTO ltradmov (num, nglid, descp, npr, ntradno, qnt, amt, mth, entid, trad, nyear, lorp, yrno, ratid, ldelete, paddid) "
            "SELECT 100000 + x, 300 + x % 20, 'Move ' || x, 1, x % 30, x % 90, x * 3.5, x % 12 + 1, x % 40, 1, 2024 + x % 10, 'B', 1, 0, 0, 0 FROM c");
    t.commit();
}

// A started session on the large data set.
struct LargeSession {
    LargeSession()
    {
        s.folder = tv::shell::ProgramFolder(pf.root());
        tv::shell::startSession(s, {});
        fillLarge(s.db);
    }
    // Runs before the members are destroyed, so the session ends while the program folder still
    // exists.
    ~LargeSession() { tv::shell::endSession(s); }
    tv::test::ProgramFolderFixture pf;
    tv::shell::Session s;
};

} // namespace

static void BM_RetrieveLargeDataSet(benchmark::State& state)
{
    LargeSession large;
    auto& pf = large.pf;
    auto& s = large.s;
    QDir(pf.root()).mkpath("LARGE");
    // Taken once, outside the timed loop; every pass retrieves this same copy.
    tv::backups::backupInto(s, pf.path("LARGE"));
    for (auto _ : state) {
        auto source = tv::backups::checkRetrieveFolder(s, "LARGE");
        const QString safety = tv::backups::retrieveDataSet(s, source);
        // Each retrieve leaves a safety copy of the data it replaced. It is removed with the clock
        // stopped, so copies don't pile up over the passes and the deletion isn't measured.
        state.PauseTiming();
        QDir(safety).removeRecursively();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RetrieveLargeDataSet)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_ZipBackupLargeDataSet(benchmark::State& state)
{
    LargeSession large;
    auto& pf = large.pf;
    auto& s = large.s;
    QTemporaryDir target;
    for (auto _ : state) {
        auto archive = tv::backups::makeDataSetArchive(s.db, pf.root());
        tv::backups::placeArchive(archive->file(), target.path(), "large.zip", true);
    }
}
BENCHMARK(BM_ZipBackupLargeDataSet)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_ZipRetrieveLargeDataSet(benchmark::State& state)
{
    LargeSession large;
    auto& pf = large.pf;
    auto& s = large.s;
    QTemporaryDir target;
    QDir(pf.root()).mkpath("LARGE");
    {
        // The inner block destroys the archive object before timing starts; the loop needs only
        // the placed large.zip.
        auto archive = tv::backups::makeDataSetArchive(s.db, pf.root());
        tv::backups::placeArchive(archive->file(), target.path(), "large.zip", true);
    }
    for (auto _ : state) {
        auto unpacked = tv::backups::checkDataSetArchive(target.filePath("large.zip"), pf.root());
        tv::backups::placeUnpackedArchive(unpacked, pf.path("LARGE"));
    }
}
BENCHMARK(BM_ZipRetrieveLargeDataSet)->Unit(benchmark::kMillisecond)->Iterations(5);
