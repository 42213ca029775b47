// The unattended risk-data import on the demonstration farm: the price step
// for 12 crop columns and one sheep enterprise (260,000 rows), and a sheep load
// of 1,200 monthly lines with their derived values.
#include "risk/importchain.h"
#include "risk/randomsource.h"
#include "risk/riskfiles.h"
#include "session/session.h"
#include "testsupport.h"

#include <benchmark/benchmark.h>

#include <QDir>

using namespace tv;

namespace {

// Sets up a session on a program folder, writes the two import files into it and times the price
// step and the sheep load against them. Both benchmarks share one farm, built at the first call of
// farm(), so its set-up stays outside the timed loops and what one benchmark stores stays in the
// database for the other.
struct Farm {
    test::ProgramFolderFixture pf;
    shell::Session s;
    Farm()
    {
        s.folder = shell::ProgramFolder(pf.root());
        shell::startSession(s, {});
        QDir(pf.root()).mkpath(QStringLiteral("AUTOENTRY"));
        QStringList ids, series;
        // Ids alternate 1, 2 and series run 2, 3, 4, 5, 6, 1, so columns 7 to 12 repeat the pairs
        // of columns 1 to 6.
        for (int k = 1; k <= 12; ++k) {
            ids << QString::number(k % 2 ? 1 : 2);
            series << QString::number(1 + k % 6);
        }
        test::writeText(risk::autoentryFile(pf.root(), QStringLiteral("importyields.csv")),
                        QStringLiteral("h\nh\n,,%1\n,,%2\n,2001,%3\n").arg(ids.join(','), series.join(','), ids.join(',')));
        QStringList lines{QStringLiteral("h"), QStringLiteral("h")};
        for (int i = 0; i < 1200; ++i) {
            QStringList f{QStringLiteral("1/7/2008"), QString::number(1900 + i / 12), QString::number(1 + i % 12)};
            for (int k = 0; k < 190; ++k)
                f << QString::number((i * 7 + k * 13) % 997 / 10.0);
            lines << f.join('\t');
        }
        test::writeText(risk::autoentryFile(pf.root(), QStringLiteral("importsheep.txt")), lines.join('\n') + '\n');
    }
    // The destructor body runs before the members are destroyed, so the session ends while its
    // folder still exists.
    ~Farm() { shell::endSession(s); }
};

Farm& farm()
{
    static Farm f;
    return f;
}

void BM_PriceStep(benchmark::State& state)
{
    Farm& f = farm();
    risk::ClockRandom random;
    for (auto _ : state)
        benchmark::DoNotOptimize(risk::priceYieldFileCrops(f.s.db, f.s.sys, f.pf.root(), random));
    state.counters["rows"] = f.s.db.scalar(QStringLiteral("SELECT count(*) FROM prices")).toDouble();
}
BENCHMARK(BM_PriceStep)->Unit(benchmark::kMillisecond);

void BM_SheepLoad(benchmark::State& state)
{
    Farm& f = farm();
    for (auto _ : state)
        benchmark::DoNotOptimize(risk::loadSheepFile(f.s.db, f.pf.root()));
    state.counters["rows"] = f.s.db.scalar(QStringLiteral("SELECT count(*) FROM sheep")).toDouble();
}
BENCHMARK(BM_SheepLoad)->Unit(benchmark::kMillisecond);

} // namespace
