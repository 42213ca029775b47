#include "exports/statementsummaries.h"

#include "exports/cashflowsummary.h"
#include "exports/exportframe.h"
#include "statements/balancesheet.h"
#include "statements/summary.h"
#include "store/numbers.h"
#include "store/tabledef.h"

#include <QHash>

namespace tv::exports {

namespace {
// One sheet row in the staging table's columns; year columns in whole units.
QVariantMap sheetRow(const statements::SummaryRow& r, const QString& cname, const QString& bandname, int norder, int npr,
                     int band, double m0)
{
    QVariantMap m{{"cname", cname}, {"bandname", bandname}, {"norder", norder},
                  {"m0", roundTo(m0, 0)}, {"npr", npr},       {"band", band}};
    for (int k = 1; k <= 10; ++k)
        m.insert(QStringLiteral("m%1").arg(k), k <= int(r.m.size()) ? roundTo(r.m[k - 1], 0) : 0.0);
    return m;
}


void write(const Target& t, const QString& exportDir, const QList<QVariantList>& rows, SheetFormat format)
{
    prepareFolder(t, exportDir, false);
    if (format == SheetFormat::Csv)
        writeStagedCsv(t, summaryTable(), rows);
    else
        writeStagedWorkbook(t, summaryTable(), rows);
}
} // namespace

QList<QVariantList> balanceSheetSummaryRows(const engine::Cashflow& c, engine::Basis basis)
{
    const engine::Plan& plan = c.plan;
    const statements::Summary s =
        statements::balanceSheetSummary(plan, c.walk, statements::BalanceSheetOptions::summaryExport(basis), &c.gst);
    // The chart row bearing a line's name, the first in display order.
    QList<const engine::ChartRow*> chart;
    for (const engine::ChartRow& r : plan.chart)
        chart << &r;
    std::stable_sort(chart.begin(), chart.end(), [](const engine::ChartRow* a, const engine::ChartRow* b) { return a->norder < b->norder; });
    QHash<QString, const engine::ChartRow*> byName;
    for (const engine::ChartRow* r : chart) {
        const QString name = r->cname.trimmed();
        if (!byName.contains(name))
            byName.insert(name, r);
    }
    // Band names from the bands themselves: a band without a chart row (no
    // band-6 row, say) still names the bank line that carries it.
    const QHash<int, QString>& bands = plan.bandNames;
    QList<QVariantMap> rows;
    for (const statements::SummaryRow& r : s.rows) {
        // Both bank rows are the bank account; the capital section's lines carry band 10's name.
        const bool bank = r.key < 0;
        const QString name = bank ? QStringLiteral("Bank Account") : r.cname;
        const int band = r.band >= 10 ? 10 : r.band;
        const engine::ChartRow* row = byName.value(store::cutText(name, 20).trimmed());
        rows << sheetRow(r, name, bands.value(band), row ? row->nglid : 0, row ? int(row->npr) : 0, row ? row->band : 0,
                         r.m0);
    }
    return stageRows(summaryTable(), rows);
}

QList<QVariantList> profitLossSummaryRows(const engine::Plan& plan, engine::Basis basis, statements::TradingView view)
{
    statements::ProfitLossOptions o;
    o.basis = basis;
    o.view = view;
    o.depreciationAlways = true;
    const statements::Summary s = statements::profitLossSummary(plan, o);
    QList<QVariantMap> rows;
    for (const statements::SummaryRow& r : s.rows) {
        // A trading line carries its account row's cash sign; the others their own.
        const engine::ChartRow* row = r.section == 1 ? plan.row(r.nglid) : nullptr;
        const int npr = row ? (row->npr < 0 ? -1 : 1) : int(r.npr);
        rows << sheetRow(r, r.cname, r.bandname, r.norder, npr, r.band, 0);
    }
    return stageRows(summaryTable(), rows);
}

QString exportBalanceSheetSummary(const engine::Cashflow& c, engine::Basis basis, const QString& programRoot,
                                  const QString& exportDir, const QString& boxText, SheetFormat format)
{
    // The path is checked before anything is worked out.
    resolveTarget(programRoot, exportDir, boxText, format == SheetFormat::Csv ? kCsvExtension : kWorkbookExtension);
    return exportBalanceSheetSummary(balanceSheetSummaryRows(c, basis), programRoot, exportDir, boxText, format);
}

QString exportBalanceSheetSummary(const QList<QVariantList>& rows, const QString& programRoot, const QString& exportDir,
                                  const QString& boxText, SheetFormat format)
{
    const Target t = resolveTarget(programRoot, exportDir, boxText, format == SheetFormat::Csv ? kCsvExtension : kWorkbookExtension);
    write(t, exportDir, rows, format);
    return t.shown;
}

QString exportProfitLossSummary(const engine::Plan& plan, engine::Basis basis, statements::TradingView view,
                                const QString& programRoot, const QString& exportDir, const QString& boxText,
                                SheetFormat format)
{
    const Target t = resolveTarget(programRoot, exportDir, boxText, format == SheetFormat::Csv ? kCsvExtension : kWorkbookExtension);
    write(t, exportDir, profitLossSummaryRows(plan, basis, view), format);
    return t.shown;
}

} // namespace tv::exports
