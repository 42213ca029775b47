/*
 * Tells computed interest lines from ordinary ones and turns a year's computed interest into
 * budget lines, which forEachLine can pass on in place of the stored ones.
 */
#include "engine/interestlines.h"

#include "engine/plan.h"
#include "store/database.h"

namespace tv::engine {

bool isComputedInterestLine(const Settings& s, int nglid, int nyear, int nmth)
{
    return store::isComputedInterestLine({s.overdraftRow, s.creditRow, s.firstYear}, nglid, nyear, nmth);
}

bool isComputedInterestLine(const Settings& s, const store::BudgetLine& l)
{
    return isComputedInterestLine(s, l.nglid, l.nyear, l.nmth);
}

QList<store::BudgetLine> interestLinesOf(const Plan& plan, int year, const YearInterest& interest)
{
    QList<store::BudgetLine> out;
    const Settings& s = plan.settings;
    auto add = [&](int nglid, const Months& amounts, const QString& text, double npr) {
        const ChartRow* r = plan.row(nglid);
        // A row that is not nominated or not in the chart yields no lines.
        if (nglid <= 0 || !r)
            return;
        for (int m = 1; m <= 12; ++m) {
            store::BudgetLine l;
            l.nglid = nglid;
            l.npr = npr;
            l.nyear = year;
            l.nband = r->band;
            l.descp = text;
            l.amt = amounts[m - 1];
            l.nmth = m;
            out << l;
        }
    };
    // Interest amounts are 0 or more, so npr carries the direction: 50 of overdraft interest
    // counts as -50.
    add(s.overdraftRow, interest.overdraft, kOverdraftInterestText, -1);
    // When one row serves both, only the overdraft lines are made.
    if (s.creditRow != s.overdraftRow)
        add(s.creditRow, interest.credit, kCreditInterestText, 1);
    return out;
}

} // namespace tv::engine
