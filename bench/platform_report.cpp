// Rendering a 50-page report to PDF.
#include "platform/report.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QTemporaryDir>

namespace {
// Holds a report layout and times its output as a PDF. The layout is parsed and the rows are built
// once, before the timed loop, so only the writing of the report is measured. The column, group
// and total fields named in the layout must match the keys of the row maps built below, and the
// page count of the last pass becomes a counter.
const char* kLayout = R"json({
  "title": "Bench report",
  "font": {"family": "DejaVu Sans", "size": 9},
  "titleBand": [{"center": "{busname}", "bold": true, "size": 14}],
  "pageHeader": [{"left": "{busname}", "right": "{date}"}],
  "columns": [
    {"field": "num", "heading": "No.", "width": 8, "format": "0"},
    {"field": "descp", "heading": "Description", "width": 40},
    {"field": "ddate", "heading": "Date", "width": 14, "date": "dd/MM/yyyy"},
    {"field": "qnt", "heading": "Quantity", "width": 14, "format": "#,##0.0"},
    {"field": "amt", "heading": "Amount", "width": 18, "format": "(#,##0.00)"}
  ],
  "groups": [{"field": "nyear", "header": [{"left": "Plan year {nyear}", "bold": true}],
              "footer": {"label": "Total {nyear}", "totals": ["qnt", "amt"]}}],
  "summary": {"label": "Grand total", "totals": ["qnt", "amt"]},
  "pageFooter": [{"right": "Page {page} of {pages}"}]
})json";
}

static void BM_RenderReportPdf50Pages(benchmark::State& state)
{
    const tv::platform::ReportLayout layout = tv::platform::ReportLayout::fromJson(kLayout, QStringLiteral("bench"));
    tv::platform::ReportData d;
    d.params.insert(QStringLiteral("busname"), QStringLiteral("Glenmore Pastoral Co"));
    const int n = int(state.range(0));
    // Integer division cuts the rows into five equal years in ascending order. With n = 2740, row
    // 548 gives 547 * 5 / 2740 = 0, so 2024, row 549 gives 1, so 2025, and row 2740 gives 4, so
    // 2028. With n = 0 the loop does not run and nothing is divided.
    for (int i = 1; i <= n; ++i)
        d.rows << QVariantMap{{QStringLiteral("num"), i},
                              {QStringLiteral("nyear"), 2024 + (i - 1) * 5 / n},
                              {QStringLiteral("descp"), QStringLiteral("Budget line %1 of the plan").arg(i)},
                              {QStringLiteral("ddate"), QDate(2024, 7, 1).addDays(i % 365)},
                              {QStringLiteral("qnt"), i * 1.5},
                              {QStringLiteral("amt"), i % 7 == 0 ? -i * 3.25 : i * 10.5}};
    QTemporaryDir dir;
    int pages = 0;
    for (auto _ : state)
        pages = tv::platform::writeReportPdf(layout, d, dir.filePath(QStringLiteral("bench.pdf")));
    state.counters["pages"] = pages;
}
// About 56 detail rows fit an A4 page at 9 points.
BENCHMARK(BM_RenderReportPdf50Pages)->Arg(2740)->Unit(benchmark::kMillisecond)->Iterations(3);
