#include "statements/summary.h"

#include "engine/cashflow.h"

#include <algorithm>

namespace tv::statements {

SummaryRow* Summary::row(int key)
{
    auto it = std::find_if(rows.begin(), rows.end(), [key](const SummaryRow& r) { return r.key == key; });
    return it == rows.end() ? nullptr : &*it;
}

const SummaryRow* Summary::row(int key) const
{
    return const_cast<Summary*>(this)->row(key);
}

SummaryRow& Summary::put(int column, const SummaryRow& line, double value)
{
    SummaryRow* r = row(line.key);
    if (!r) {
        auto at = std::find_if(rows.begin(), rows.end(), [&line](const SummaryRow& x) { return x.norder > line.norder; });
        SummaryRow fresh = line;
        fresh.m = {};
        fresh.m0 = 0;
        r = &*rows.insert(at, fresh);
    }
    if (column >= 1 && column <= kSummaryYears)
        r->m[column - 1] = value;
    return *r;
}

std::array<QString, kSummaryYears> yearHeadings(int firstYear, int years)
{
    std::array<QString, kSummaryYears> h;
    for (int i = 0; i < std::min(years, kSummaryYears); ++i)
        h[i] = QString::number(firstYear + i).rightJustified(4, QLatin1Char(' '));
    return h;
}

Summary cashflowSummary(const engine::Cashflow& c)
{
    const engine::Plan& p = c.plan;
    Summary s;
    for (const engine::ChartRow& r : p.chart) {
        SummaryRow x;
        x.key = x.nglid = r.nglid;
        x.norder = r.norder;
        x.npr = r.npr;
        x.band = r.band;
        x.cname = r.cname;
        x.bandname = r.bandname;
        s.rows << x;
    }
    s.years = std::min(p.years(), kSummaryYears);
    s.mtt = yearHeadings(p.settings.firstYear, s.years);
    for (int i = 1; i <= s.years; ++i) {
        const engine::YearCash y = engine::cashOfYear(c, p.settings.firstYear + i - 1, engine::MonthOptions::report());
        for (SummaryRow& r : s.rows) {
            const engine::MonthRow* m = y.table.row(r.nglid);
            r.m[i - 1] = m ? m->total() : 0;
        }
        s.total[i - 1] = y.closing();
    }
    return s;
}

Summary cashflowSummary(store::Database& db, store::Database& sys)
{
    return cashflowSummary(engine::runCashflow(db, sys));
}

} // namespace tv::statements
