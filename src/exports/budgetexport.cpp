/*
 * Shapes one plan year's month table into rows of the expdata staging table and writes them out as
 * a workbook or CSV file. Both exports load a plan, throw when it has no year to give, and share
 * budgetRows for the rows, so the two file formats carry the same figures.
 */
#include "exports/budgetexport.h"

#include "engine/plan.h"
#include "engine/walk.h"
#include "exports/exportframe.h"
#include "store/error.h"
#include "store/schema.h"
#include "store/tabledef.h"

#include <QDir>

#include <algorithm>

namespace tv::exports {

const store::TableDef& budgetTable()
{
    // Looked up on the first call and kept for the life of the program; a failed lookup is kept
    // too, so later calls throw again.
    static const store::TableDef* def = store::findBusinessTable(QStringLiteral("expdata"));
    if (!def)
        throw Error(QStringLiteral("The export table expdata is not defined."));
    return *def;
}

QList<QVariantList> budgetRows(const engine::Plan& plan, int year)
{
    // With all three flags off the fill skips GST settlement, tax and replacement cost, so the tax
    // of 0 and the empty asset figures passed below are never used.
    const engine::MonthOptions none{false, false, false};
    const engine::MonthTable t = engine::fillYear(plan, year, none, 0, {}, nullptr, nullptr);

    QList<const engine::ChartRow*> order;
    order.reserve(plan.chart.size());
    for (const engine::ChartRow& r : plan.chart)
        order << &r;
    // Sorts pointers, leaving plan.chart itself untouched: norder 20, 10, 10 comes out as the two
    // 10s in chart order, then the 20.
    std::stable_sort(order.begin(), order.end(),
                     [](const engine::ChartRow* a, const engine::ChartRow* b) { return a->norder < b->norder; });

    QList<QVariantMap> rows;
    rows.reserve(order.size());
    for (const engine::ChartRow* c : order) {
        QVariantMap m{{"cname", c->cname}, {"exp", c->nglid}, {"norder", c->norder},
                      {"npr", c->npr},     {"band", c->band},  {"bandname", c->bandname}};
        // A chart row with no row in the month table is still exported, with twelve zeros.
        const engine::MonthRow* r = t.row(c->nglid);
        for (int k = 1; k <= 12; ++k)
            m.insert(QStringLiteral("m%1").arg(k), r ? r->m[k - 1] : 0.0);
        rows << m;
    }
    return stageRows(budgetTable(), rows);
}

QString exportBudget(store::Database& db, store::Database& sys, int year, const QString& programRoot,
                  const QString& exportDir, const QString& boxText, BudgetFormat format)
{
    const Target t = resolveTarget(programRoot, exportDir, boxText,
                                   format == BudgetFormat::Csv ? kCsvExtension : kWorkbookExtension);
    // The budget of a year reads that year's lines only.
    const engine::Plan plan = engine::loadPlanOfYear(db, sys, year);
    // Checked before the folder is prepared or a file written: with plan years 2024 to 2028, both
    // 2023 and 2029 throw.
    if (!plan.settings.hasPlanYears() || year < plan.settings.firstYear || year > plan.settings.lastYear)
        throw Error(QStringLiteral("There is no plan year %1 to export.").arg(year));
    const QList<QVariantList> rows = budgetRows(plan, year);
    prepareFolder(t, exportDir, true);
    if (format == BudgetFormat::Csv)
        writeStagedCsv(t, budgetTable(), rows);
    else
        writeStagedWorkbook(t, budgetTable(), rows);
    return t.shown;
}

QString exportBaseYearCsv(store::Database& db, store::Database& sys, const QString& programRoot,
                          const QString& exportDir)
{
    // The base year is known only from the plan's settings, so there is no year yet to give
    // loadPlanOfYear.
    const engine::Plan plan = engine::loadPlan(db, sys);
    if (!plan.settings.hasPlanYears())
        throw Error(QStringLiteral("There is no plan year to export."));
    const Target t = resolveTarget(programRoot, exportDir, QString::fromLatin1(kBaseYearFile), kCsvExtension);
    prepareFolder(t, exportDir, true);
    writeStagedCsv(t, budgetTable(), budgetRows(plan, plan.settings.firstYear));
    return t.path;
}

} // namespace tv::exports
