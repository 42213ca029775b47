// Reading a 100,000-row CSV file (eight fields, some quoted).
#include "platform/delimited.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

// Writes its input once to a temporary folder, then times only the parse. Each pass checks the row
// count, so lost or split rows fail the run.
static void BM_ReadCsv100k(benchmark::State& state)
{
    const int n = int(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cashentry.csv"));
    {
        QByteArray text;
        // The comma inside quotes would make a plain split give nine fields, not eight.
        for (int i = 0; i < n; ++i)
            text += QByteArray::number(i) + ",\"Line " + QByteArray::number(i) + ", with comma\"," + QByteArray::number(i * 1.25)
                    + ",12.5,0,-4.75,\"say \"\"hi\"\"\",01/07/2024\r\n";
        // Leaving this block closes the file, so everything is on file before the first read.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
    }
    for (auto _ : state) {
        const auto rows = tv::platform::readDelimited(path);
        if (rows.size() != n)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ReadCsv100k)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);
