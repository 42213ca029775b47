#include "engine/cashflow.h"

#include "engine/profit.h"
#include "store/database.h"

namespace tv::engine {

namespace {
// The last run that found everything stored as it worked it out, and the
// counts of both databases it ran under: while they hold, a run would work
// out the same figures again from the same plan.
struct KeptCashflow {
    quint64 db = 0, sys = 0;
    Cashflow c;
};
KeptCashflow& keptCashflow()
{
    static KeptCashflow kept;
    return kept;
}
} // namespace

Cashflow runCashflow(store::Database& db, store::Database& sys)
{
    KeptCashflow& kept = keptCashflow();
    const quint64 atDb = db.changeCount(), atSys = sys.changeCount();
    if (kept.db && kept.db == atDb && kept.sys == atSys)
        return kept.c;
    kept.db = 0;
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
    if (c.wroteGst || c.wroteWalk) {
        // The plan it read no longer holds what it wrote: the next run reads
        // and works out again.
        t.commit();
        return c;
    }
    kept = {atDb, atSys, c};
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
