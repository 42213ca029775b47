// The template imports on a large sheet: 2,000 coded rows and 4,000 more
// amount rows, the sales and purchases spread over 40 enterprises.
#include "imports/cashflowimport.h"
#include "imports/template.h"
#include "imports/templateimport.h"
#include "sessionfixture.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kCoded = 2000;
constexpr int kMore = 4000;
constexpr int kEnterprises = 40;

struct Big {
    tv::test::SessionFixture f;
    tv::imports::Template t;
    QHash<int, int> choices;

    Big()
    {
        auto& db = f.s.db;
        const int year = db.scalar("SELECT firstyear FROM general").toInt();
        // Enough crop enterprises for 40 in all, each with a base-year row and an area.
        const int have = db.scalar("SELECT count(*) FROM entone").toInt();
        // The count takes in every entone row, whatever its kind, and the loop adds the
        // difference: with 12 present, e runs from 13 to 40 and adds masters 113 to 140. The ent
        // row has its own number, 1000 + e, and refers to the master through entone, while entsize
        // is keyed by the master's number.
        for (int e = have + 1; e <= kEnterprises; ++e) {
            db.exec("INSERT INTO entone (entid, cname, lorp, lorpname) VALUES (?, ?, 'C', 'Crop')", {100 + e, QStringLiteral("Crop %1").arg(e)});
            db.exec("INSERT INTO ent (entid, entone, nyear, cname, lorp, lorpname, num, avev, yield) VALUES (?, ?, ?, ?, 'C', 'Crop', 0, 300, 2)",
                    {1000 + e, 100 + e, year, QStringLiteral("Crop %1").arg(e)});
            db.exec("INSERT INTO entsize (num, nyear, entid, entname, nsize, lorpname) VALUES (?, ?, ?, ?, ?, 'Crop')",
                    {500 + e, year, 100 + e, QStringLiteral("Crop %1").arg(e), 20 + e});
        }
        QList<int> masters;
        for (const QVariantMap& r : db.rows("SELECT entone FROM ent WHERE nyear=? AND lorp IN ('B','T','C') ORDER BY rid", {year}))
            masters << r.value("entone").toInt();
        tv::platform::Sheet s;
        s.columnCount = 15;
        // Columns 3 to 14 hold the twelve months, and an id of 0 leaves column 2 a null variant.
        // Four months in twelve get an amount from 100 to 999: seed 1 fills m = 2, 5, 8 and 11,
        // the first with 100 + (37 + 22) % 900 = 159.
        auto row = [&](const QString& code, const QString& name, int id, int seed) {
            QVariantList r(15);
            r[0] = code;
            r[1] = name;
            if (id)
                r[2] = double(id);
            for (int m = 0; m < 12; ++m)
                if ((m + seed) % 3 == 0)
                    r[3 + m] = double(100 + (seed * 37 + m * 11) % 900);
            s.rows << r;
        };
        row("Code", "Name", 0, 0);
        for (int i = 0; i < kCoded; ++i) {
            const QString code = i < 800 ? "SAL" : i < 1400 ? "PUR" : "OVH";
            row(code, QStringLiteral("Row %1").arg(i), 3 + i, i);
        }
        // These rows have no code or id and reuse the coded rows' names, each name twice.
        for (int i = 0; i < kMore; ++i)
            row(QString(), QStringLiteral("Row %1").arg(i % kCoded), 0, i + 7);
        t = tv::imports::templateFromSheet(s, "cofa.xlsx", {"Capital account", "GST account"});
        // Importing the chart during set-up means the other two benchmarks do not rely on
        // BM_TemplateChartImport having run, for instance under a filter.
        tv::imports::importTemplateChart(db, t);
        // Ids 3 to 1402 are exactly the SAL and PUR rows. The modulo needs at least one master in
        // the base year.
        for (int i = 0; i < 1400; ++i)
            choices.insert(3 + i, i % 5 == 0 ? tv::imports::kCropGroup : masters[i % masters.size()]);
    }
};

Big& big()
{
    // Built on the first call and shared by the three benchmarks, so each import meets the
    // database as the previous one left it.
    static Big b;
    return b;
}

} // namespace

static void BM_TemplateChartImport(benchmark::State& state)
{
    Big& b = big();
    for (auto _ : state)
        benchmark::DoNotOptimize(tv::imports::importTemplateChart(b.f.s.db, b.t));
}
BENCHMARK(BM_TemplateChartImport)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_TemplateNonEnterpriseLines(benchmark::State& state)
{
    Big& b = big();
    for (auto _ : state)
        benchmark::DoNotOptimize(tv::imports::importNonEnterpriseLines(b.f.s.db, b.t));
}
BENCHMARK(BM_TemplateNonEnterpriseLines)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_TemplateCashflowImport(benchmark::State& state)
{
    Big& b = big();
    for (auto _ : state)
        benchmark::DoNotOptimize(tv::imports::importCashflow(b.f.s.db, b.t, b.choices, true));
}
BENCHMARK(BM_TemplateCashflowImport)->Unit(benchmark::kMillisecond)->Iterations(3);
