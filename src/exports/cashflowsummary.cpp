/*
 * Brings the stored interest walk and GST up to date, then turns the resulting cashflow into rows
 * of the expbssumm staging table and writes them as a workbook. openSummaryCashflow comes first
 * and does the database work; exportCashflowSummary takes its result and needs no database.
 */
#include "exports/cashflowsummary.h"

#include "engine/gst.h"
#include "exports/exportframe.h"
#include "statements/summary.h"
#include "store/database.h"
#include "store/error.h"
#include "store/numbers.h"
#include "store/schema.h"
#include "store/tabledef.h"

#include <algorithm>

namespace tv::exports {

const store::TableDef& summaryTable()
{
    static const store::TableDef* def = store::findBusinessTable(QStringLiteral("expbssumm"));
    if (!def)
        throw Error(QStringLiteral("The export table expbssumm is not defined."));
    return *def;
}

engine::MonthOptions summaryCashOptions() { return engine::MonthOptions::summaryExports(); }

engine::Cashflow openSummaryCashflow(store::Database& db, store::Database& sys)
{
    // The walk, its GST and the GST that follows the walk's interest lines
    // are one result: committed together or not at all.
    store::Transaction t(db);
    engine::Cashflow c = engine::runCashflow(db, sys);
    if (c.wroteWalk) {
        // The walk rewrote interest lines: the GST table follows them.
        c.plan = engine::loadPlan(db, sys);
        // Needs the plan reloaded just above; the GST would otherwise be computed from the
        // interest lines as they stood before the walk.
        c.gst = engine::computeGst(c.plan);
        // storeGst stands left of the || so that it runs even when wroteGst is already true; the
        // other way round, short-circuiting would skip the store.
        c.wroteGst = engine::storeGst(db, c.gst) || c.wroteGst;
    }
    if (c.wroteGst || c.wroteWalk)
        t.commit();
    return c;
}

QList<QVariantList> summaryRows(const statements::Summary& s)
{
    QList<const statements::SummaryRow*> order;
    for (const statements::SummaryRow& r : s.rows)
        order << &r;
    std::stable_sort(order.begin(), order.end(),
                     [](const statements::SummaryRow* a, const statements::SummaryRow* b) { return a->norder < b->norder; });
    QList<QVariantMap> rows;
    rows.reserve(order.size());
    for (const statements::SummaryRow* r : order) {
        // m0 is rounded to whole units here, just as the year columns are below.
        QVariantMap m{{"cname", r->cname},   {"bandname", r->bandname}, {"norder", r->norder},
                      {"m0", roundTo(r->m0, 0)}, {"npr", r->npr},       {"band", r->band}};
        // Fills m1 to m10 whatever the plan's length: a three-year summary gets 0 in m4 to m10,
        // and years after the tenth are left out.
        for (int k = 1; k <= 10; ++k)
            m.insert(QStringLiteral("m%1").arg(k), k <= int(r->m.size()) ? roundTo(r->m[k - 1], 0) : 0.0);
        rows << m;
    }
    return stageRows(summaryTable(), rows);
}

QString exportCashflowSummary(const engine::Cashflow& c, const QString& programRoot, const QString& exportDir,
                              const QString& boxText)
{
    const Target t = resolveTarget(programRoot, exportDir, boxText, kWorkbookExtension);
    // The rows are built before the folder is prepared, so an error while building them leaves no
    // new folder behind.
    const QList<QVariantList> rows = summaryRows(statements::cashflowSummary(c, summaryCashOptions()));
    prepareFolder(t, exportDir, false);
    writeStagedWorkbook(t, summaryTable(), rows);
    return t.shown;
}

} // namespace tv::exports
