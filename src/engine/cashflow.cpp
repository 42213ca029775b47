#include "engine/cashflow.h"

#include "engine/profit.h"
#include "store/database.h"

namespace tv::engine {

Cashflow runCashflow(store::Database& db, store::Database& sys)
{
    Cashflow c;
    c.plan = loadPlan(db, sys);
    c.gst = computeGst(c.plan);
    c.walk = walkInterest(c.plan);
    // The GST table and the walk's lines are one result of one run: stored
    // together or not at all, so no reader finds one without the other. A run
    // that changes nothing commits nothing (and makes no backup due).
    store::Transaction t(db);
    c.wroteGst = storeGst(db, c.gst);
    c.wroteWalk = storeWalk(db, c.plan, c.walk);
    if (c.wroteGst || c.wroteWalk)
        t.commit();
    return c;
}

YearCash cashOfYear(const Cashflow& c, int year, const MonthOptions& options)
{
    YearCash y;
    const Plan& p = c.plan;
    const YearWalk* w = c.walk.year(year);
    const QList<fixedassets::AssetFigures> figures = assetFiguresOf(p, year);
    if (w)
        y.tax = w->tax;
    else if (p.isLaterYear(year))
        y.tax = taxOn(p.settings, profitOf(p, year, figures).total());
    y.table = fillYear(p, year, options, y.tax, figures, w && p.isLaterYear(year) ? &w->interest : nullptr, &c.gst);
    y.opening = c.walk.openingOf(p, year);
    y.balance = y.table.balances(y.opening);
    return y;
}

} // namespace tv::engine
