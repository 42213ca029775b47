#pragma once
#include "engine/gst.h"
#include "engine/interestlines.h"
#include "engine/monthtable.h"

#include <QList>

namespace tv::store {
class Database;
}

namespace tv::engine {

struct Plan;

// What differs between the callers that fill a year: whether the GST is
// settled into the GST account row (the statements and exports), whether a
// later year gets its tax and its replacement cost. The one-year report and
// the walk settle nothing.
struct MonthOptions {
    bool settleGst = false;
    bool tax = true;
    bool replacement = true;

    static MonthOptions report() { return {}; }
    static MonthOptions statements() { return {true, true, true}; }
    // The summary exports' cash view: GST settled, no tax or replacement cost posted.
    static MonthOptions summaryExports() { return {true, false, false}; }
};

// The monthly replacement cost of a later year: each asset's increase in
// replacement value, floored at 0, summed, divided by 12 and truncated.
double monthlyReplacementCost(const Plan& plan, const QList<fixedassets::AssetFigures>& figures);

// Fills the month table of a year: the GST settlement when asked, then for a
// later year the replacement cost and `tax` in the tax month, then the year's
// lines (each its amount times its own sign, on its row) and its sale and
// purchase movements. `interest` stands for the computed interest lines.
MonthTable fillYear(const Plan& plan, int year, const MonthOptions& options, double tax,
                    const QList<fixedassets::AssetFigures>& figures, const YearInterest* interest,
                    const GstTable* gst = nullptr);

// One plan year as the walk left it.
struct YearWalk {
    int year = 0;
    double opening = 0;
    YearInterest interest; // none in the base year
    double tax = 0;        // posted in the tax month (later years)
    Months balance{};      // month-end balances
    double closing = 0;    // balance at the end of month 12
    double interestPaid = 0; // overdraft interest of months 1-12, as a negative number
    double income = 0;
};

struct Walk {
    QList<YearWalk> years;
    int passes = 0;

    const YearWalk* year(int y) const;
    // The balance a year opens with: the business's opening balance in the
    // base year, else the year before's closing.
    double openingOf(const Plan& plan, int y) const;
    double carried() const { return years.isEmpty() ? 0 : years.last().closing; }
};

// Walks the bank balance month by month through every plan year, charging
// overdraft interest on a negative and crediting interest on a positive
// balance of the month before (month 1 on the opening), truncated. The walk
// starts from no computed interest and is repeated until the interest stops
// changing, so its result rests on the plan alone.
Walk walkInterest(const Plan& plan);
inline constexpr int kMaxWalkPasses = 12;

// Stores the walk in one transaction: the computed interest lines of every
// later year (twelve per nominated row in the chart, numbers from the one
// allocator, stale ones removed), a `balyear` row per plan year and the
// carried balance `general.num12`. Writes nothing when everything agrees
// already. True when it wrote.
bool storeWalk(store::Database& db, const Plan& plan, const Walk& walk);

} // namespace tv::engine
