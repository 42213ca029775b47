// Writing a 100,000-row workbook (six columns: numbers, text, a date).
#include "platform/spreadsheet.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QTemporaryDir>

// Times a workbook being written and, in a second benchmark, one being read back. Both build their
// rows in memory before the clock runs, and each keeps its file in a temporary folder of its own,
// so neither depends on the other having run.
static void BM_WriteWorkbook100k(benchmark::State& state)
{
    const int n = int(state.range(0));
    QList<QVariantList> rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i)
        rows.append({i, QStringLiteral("Line %1").arg(i), i * 1.25, -i * 0.5, QDate(2024, 7, 1).addDays(i % 365),
                     QStringLiteral("Wool")});
    const QStringList fields{QStringLiteral("nglid"), QStringLiteral("cname"), QStringLiteral("m1"), QStringLiteral("m2"),
                             QStringLiteral("ddate"), QStringLiteral("band")};
    QTemporaryDir dir;
    // Every pass writes to the same path, so from the second pass on the file already exists.
    for (auto _ : state)
        tv::platform::writeWorkbook(dir.filePath(QStringLiteral("big.xlsx")), fields, rows);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_WriteWorkbook100k)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_ReadWorkbook100k(benchmark::State& state)
{
    const int n = int(state.range(0));
    QList<QVariantList> rows;
    for (int i = 0; i < n; ++i)
        rows.append({i, QStringLiteral("Line %1").arg(i), i * 1.25, QDate(2024, 7, 1).addDays(i % 365)});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.xlsx"));
    // The input is written once outside the timed loop. It has four columns, not the six of the
    // write benchmark, so the two times do not cover the same data.
    tv::platform::writeWorkbook(path, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}, rows);
    for (auto _ : state)
        benchmark::DoNotOptimize(tv::platform::readWorkbook(path));
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ReadWorkbook100k)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
