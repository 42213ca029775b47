/*
 * Works out the tax contained in the plan's cash lines and movements by month, stores it and
 * settles it in the GST account row. The steps share one table keyed by year and month: computeGst
 * fills it from the plan, storeGst writes only where it differs from the stored rows, and
 * settleGst reads it to set months of one year's table.
 */
#include "engine/gst.h"

#include "engine/monthtable.h"
#include "engine/plan.h"
#include "store/database.h"
#include "store/numbers.h"

#include <QSet>

#include <array>
#include <QSqlQuery>

namespace tv::engine {

// The amount already includes the tax, hence the divisor: 115 at 15 percent gives 115 x 15 / 115 =
// 15.
double gstContent(double amount, double ratePercent)
{
    if (ratePercent == 0)
        return 0;
    return roundTo(amount * ratePercent / (100.0 + ratePercent), 0);
}

GstTable computeGst(const Plan& plan)
{
    GstTable g;
    const Settings& s = plan.settings;
    for (int y = s.firstYear; s.hasPlanYears() && y <= s.lastYear; ++y)
        for (int m = 1; m <= 12; ++m)
            g.insert(gstKey(y, m), 0);
    // Stored months outside the plan years start at 0 too, so storeGst, which deletes nothing, can
    // overwrite their old amounts.
    for (int key : plan.storedGstKeys)
        g.insert(key, 0);
    // At a zero rate the months still go back as zeros, which lets storeGst clear amounts stored
    // earlier.
    if (plan.gstRate == 0)
        return g;

    auto post = [&](int year, int code, double tax) {
        if (tax == 0)
            return;
        store::forEachTimingMonth(code, [&](int m) {
            auto it = g.find(gstKey(year, m));
            if (it != g.end())
                *it += tax;
        });
    };
    // Only the months of the table take tax: the lines of the years it holds,
    // each year's in stored order as the plan holds them.
    QSet<int> years;
    for (auto it = g.cbegin(); it != g.cend(); ++it) {
        // key = year x 100 + month 1-12, whatever the year's sign
        const int k = it.key() - 1;
        // Division truncates toward zero, so a negative year needs one less: key -88 (year -1,
        // month 12) gives k = -89, k / 100 = 0 and year -1.
        years.insert(k / 100 - (k % 100 < 0 ? 1 : 0));
    }
    for (int year : years) {
        // The year's twelve months in hand while its lines are added up, each
        // month taking its lines' tax in their order as the table would.
        std::array<GstTable::iterator, 12> at;
        for (int m = 1; m <= 12; ++m)
            at[m - 1] = g.find(gstKey(year, m));
        Months sum{};
        for (int m = 1; m <= 12; ++m)
            if (at[m - 1] != g.end())
                sum[m - 1] = *at[m - 1];
        for (const CashLine& l : plan.cashLinesOf(year)) {
            if (!(l.nband < 5 || l.nband == 7))
                continue;
            const ChartRow* r = plan.row(l.nglid);
            if (!r || !r->taxable())
                continue;
            // At 15 percent, amt 115 gives -15 with npr 1 and 15 with npr -1.
            const double tax = -gstContent(l.amt * l.npr, plan.gstRate);
            if (tax == 0)
                continue;
            // Each month of the timing takes the whole tax, not a share of it.
            store::forEachTimingMonth(l.nmth, [&](int m) { sum[m - 1] += tax; });
        }
        for (int m = 1; m <= 12; ++m)
            if (at[m - 1] != g.end())
                *at[m - 1] = sum[m - 1];
    }
    // The chart row's band decides for movements, and band 7 does not count here as it does for
    // lines.
    for (const PlanMovement& mv : plan.movements) {
        if (mv.nglid <= 0)
            continue;
        const ChartRow* r = plan.row(mv.nglid);
        if (!r || !r->taxable() || r->band >= 5)
            continue;
        post(mv.nyear, mv.mth, -gstContent(mv.amt * mv.npr, plan.gstRate));
    }
    return g;
}

bool storeGst(store::Database& db, const GstTable& gst)
{
    struct Stored { qint64 rid; double amt; };
    QHash<int, Stored> stored;
    int lastNum = 0;
    {
        // The order matters twice: numbering goes on from the last row's num, and where a month is
        // stored twice the first row is the one compared and rewritten.
        QSqlQuery q = db.exec(QStringLiteral("SELECT rid, num, yearmth, amt FROM gst ORDER BY rid"));
        while (q.next()) {
            lastNum = q.value(1).toInt();
            const int key = q.value(2).toInt();
            if (!stored.contains(key))
                stored.insert(key, {q.value(0).toLongLong(), q.value(3).toDouble()});
        }
    }
    // A QHash has no fixed order; sorting numbers the appended rows by month.
    QList<int> keys = gst.keys();
    std::sort(keys.begin(), keys.end());
    QList<int> appends, rewrites;
    for (int key : keys) {
        const auto it = stored.constFind(key);
        if (it == stored.cend())
            appends << key;
        else if (!sameAmount(it->amt, gst.value(key), 2))
            rewrites << key;
    }
    if (appends.isEmpty() && rewrites.isEmpty())
        return false;
    // Worked out from the plan, not entered: the backup flag stays as it is.
    const quint64 before = db.changeCount();
    store::Transaction t(db, store::Transaction::LeavesChangeFlag);
    for (int key : rewrites)
        db.update(QStringLiteral("gst"), stored.value(key).rid, {{"amt", gst.value(key)}});
    for (int key : appends)
        db.insert(QStringLiteral("gst"), {{"num", ++lastNum}, {"yearmth", key}, {"amt", gst.value(key)}});
    // Of what the plan reads only the months `gst` holds have changed: the
    // kept lines and plan carry over.
    store::keepLinesWritten(db, before, {});
    // The appended months join the kept plan's keys, so a later computeGst on that plan covers
    // them even outside its years.
    keepPlanWritten(db, before, [&](Plan& p) {
        for (int key : appends)
            p.storedGstKeys.insert(key);
        return true;
    });
    t.commit();
    return true;
}

void settleGst(MonthTable& table, const Plan& plan, const GstTable& gst)
{
    const Settings& s = plan.settings;
    const int row = s.gstRow;
    const ChartRow* chartRow = plan.row(row);
    if (row <= 0 || !chartRow || !table.row(row))
        return;
    const int y = table.year;
    auto at = [&](int year, int m) { return gst.value(gstKey(year, m), 0); };
    const bool base = y == s.firstYear;
    if (base)
        table.setMonth(row, 1, -chartRow->bopenvm);
    if (s.gstMonthly) {
        if (!base)
            table.setMonth(row, 1, at(y - 1, 12));
        for (int m = 2; m <= 12; ++m)
            table.setMonth(row, m, at(y, m - 1));
    } else {
        if (!base)
            table.setMonth(row, 1, at(y - 1, 10) + at(y - 1, 11) + at(y - 1, 12));
        // Amounts of -10, -20 and -30 in months 1 to 3 put -60 in month 4; months 2, 3, 5 and so
        // on keep what the table had.
        for (int m : {4, 7, 10})
            table.setMonth(row, m, at(y, m - 3) + at(y, m - 2) + at(y, m - 1));
    }
}

} // namespace tv::engine
