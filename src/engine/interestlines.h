#pragma once
#include "engine/monthtable.h"
#include "store/budgetlines.h"

#include <QList>
#include <QString>

namespace tv::store {
class Database;
}

namespace tv::engine {

struct Plan;
struct Settings;

// The interest the walk computes for one later year, month by month, as
// amounts of 0 or more on the overdraft and the interest-received rows.
struct YearInterest {
    Months overdraft{};
    Months credit{};
    bool operator==(const YearInterest&) const = default;
};

inline const QString kOverdraftInterestText = QStringLiteral("Interest");
inline const QString kCreditInterestText = QStringLiteral("Interest received");

// True for a line the interest walk owns: a line of the nominated overdraft
// or interest-received row, in a year after the base year, with a timing of
// one month (1-12). Lines of codes 13-16 there are ordinary lines.
bool isComputedInterestLine(const Settings& s, int nglid, int nyear, int nmth);
bool isComputedInterestLine(const Settings& s, const store::BudgetLine& l);

// The check every entry screen and import makes before it writes a line, and
// its message: the one rule lives with the budget-line record, so that every
// writer of lines may call it.
using store::computedInterestMessage;
using store::refuseComputedInterestLine;

// The computed interest lines of a year as the walk writes them: twelve per
// nominated interest row that the chart holds (amounts of 0 included).
QList<store::BudgetLine> interestLinesOf(const Plan& plan, int year, const YearInterest& interest);

// Calls f with every line of the year that counts (as a CashLine): when `interest` is given,
// the stored computed interest lines give way to its lines.
template <class F>
void forEachLine(const Plan& plan, int year, const YearInterest* interest, F&& f);

} // namespace tv::engine

#include "engine/plan.h"

namespace tv::engine {
template <class F>
void forEachLine(const Plan& plan, int year, const YearInterest* interest, F&& f)
{
    const bool replace = interest && plan.isLaterYear(year);
    for (const CashLine& l : plan.cashLinesOf(year)) {
        if (replace && isComputedInterestLine(plan.settings, l.nglid, year, l.nmth))
            continue;
        f(l);
    }
    if (replace)
        for (const store::BudgetLine& l : interestLinesOf(plan, year, *interest))
            f(CashLine{l.nglid, l.nmth, l.nband, l.nca, l.amt, l.npr});
}
} // namespace tv::engine
