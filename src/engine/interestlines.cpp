#include "engine/interestlines.h"

#include "businesssetup/nominate.h"
#include "engine/plan.h"
#include "store/database.h"
#include "store/error.h"

namespace tv::engine {

bool isComputedInterestLine(const Settings& s, int nglid, int nyear, int nmth)
{
    if (nglid <= 0 || (nglid != s.overdraftRow && nglid != s.creditRow))
        return false;
    return nyear > s.firstYear && nmth >= 1 && nmth <= 12;
}

bool isComputedInterestLine(const Settings& s, const store::BudgetLine& l)
{
    return isComputedInterestLine(s, l.nglid, l.nyear, l.nmth);
}

void refuseComputedInterestLine(store::Database& db, const store::BudgetLine& l)
{
    Settings s = settingsFrom(businesssetup::loadNomination(db));
    s.firstYear = db.scalar(QStringLiteral("SELECT firstyear FROM general ORDER BY rid LIMIT 1")).toInt();
    if (!isComputedInterestLine(s, l))
        return;
    const QString row = businesssetup::chartRowName(db, l.nglid);
    throw Error(computedInterestMessage(row.isEmpty() ? QString::number(l.nglid) : row, l.nyear));
}

QString computedInterestMessage(const QString& rowName, int year)
{
    return QStringLiteral("The interest on \"%1\" is worked out month by month for every year after the base year, "
                          "so a line of one month cannot be entered on it in %2. Use a quarterly or "
                          "\"All mths\" timing, or another row.")
        .arg(rowName.trimmed())
        .arg(year);
}

QList<store::BudgetLine> interestLinesOf(const Plan& plan, int year, const YearInterest& interest)
{
    QList<store::BudgetLine> out;
    const Settings& s = plan.settings;
    auto add = [&](int nglid, const Months& amounts, const QString& text, double npr) {
        const ChartRow* r = plan.row(nglid);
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
    add(s.overdraftRow, interest.overdraft, kOverdraftInterestText, -1);
    if (s.creditRow != s.overdraftRow)
        add(s.creditRow, interest.credit, kCreditInterestText, 1);
    return out;
}

} // namespace tv::engine
