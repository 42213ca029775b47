/*
 * Holds twelve monthly amounts for each chart row of a year and turns them into bank movements and
 * running balances. emptyMonthTable lays out the rows, callers fill them by row id, and balances
 * adds up the net of each month. Lookups use an index of positions, so reindex must follow any
 * change to the order or number of rows.
 */
#include "engine/monthtable.h"

#include "engine/plan.h"
#include "store/plancalendar.h"

namespace tv::engine {

double MonthRow::total() const
{
    double t = 0;
    for (double v : m)
        t += v;
    return t;
}

// The pointer leads into the row list, so adding or removing rows can invalidate it.
MonthRow* MonthTable::row(int nglid)
{
    const int i = at_.find(nglid);
    return i < 0 ? nullptr : &rows[i];
}

const MonthRow* MonthTable::row(int nglid) const
{
    const int i = at_.find(nglid);
    return i < 0 ? nullptr : &rows[i];
}

// The amount goes whole into each month, not divided: 100 with code 14 puts 100 in months 2, 5, 8
// and 11, 400 in total.
void MonthTable::spread(int nglid, int code, double amount)
{
    MonthRow* r = row(nglid);
    if (!r || code < 1 || code > 16)
        return;
    if (code <= 12) {
        r->m[code - 1] += amount;
        return;
    }
    // 13-15 every third month from month 1, 2 or 3; 16 every month.
    const int step = code == 16 ? 1 : 3;
    for (int m = code == 16 ? 0 : code - 13; m < 12; m += step)
        r->m[m] += amount;
}

void MonthTable::setAll(int nglid, double v)
{
    if (MonthRow* r = row(nglid))
        r->m.fill(v);
}

void MonthTable::setMonth(int nglid, int month, double v)
{
    if (MonthRow* r = row(nglid); r && month >= 1 && month <= 12)
        r->m[month - 1] = v;
}

// The month is not checked here and must be 1-12.
double MonthTable::net(int month) const
{
    double t = 0;
    for (const MonthRow& r : rows)
        t += r.m[month - 1] * r.npr;
    return t;
}

Months MonthTable::balances(double opening) const
{
    Months b{};
    double bal = opening;
    for (int k = 1; k <= 12; ++k) {
        bal += net(k);
        b[k - 1] = bal;
    }
    return b;
}

void MonthTable::reindex()
{
    at_.clear();
    for (int i = 0; i < rows.size(); ++i)
        at_.add(rows[i].nglid, i);
}

MonthTable emptyMonthTable(const Plan& plan, int year)
{
    MonthTable t;
    t.year = year;
    t.rows.reserve(plan.chart.size());
    for (const ChartRow& c : plan.chart)
        t.rows << MonthRow{c.nglid, c.norder, c.band, c.npr, c.cname, c.bandname, {}};
    t.reindex();
    return t;
}

} // namespace tv::engine
