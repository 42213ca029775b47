#pragma once
#include "engine/gst.h"
#include "engine/monthtable.h"
#include "engine/plan.h"
#include "engine/walk.h"

namespace tv::store {
class Database;
}

namespace tv::engine {

// The whole cashflow of a plan: the plan as read, its GST by month and the
// interest walk over every plan year.
struct Cashflow {
    Plan plan;
    GstTable gst;
    Walk walk;
    bool wroteGst = false, wroteWalk = false;
};

// Reads the plan, rebuilds `gst` and runs and stores the walk, both stores in
// one transaction and only when something changed. A run that found
// everything stored is kept for the session: while neither database has
// changed since, the next run hands it out again without working it out.
Cashflow runCashflow(store::Database& db, store::Database& sys);

// The figures of one year as a report or a statement shows them.
struct YearCash {
    MonthTable table;
    double opening = 0;
    Months balance{};
    double tax = 0;

    double closing() const { return balance[11]; }
};

// The month table of a year with the walk's interest and tax and its opening
// balance, the GST settled when the options ask for it.
YearCash cashOfYear(const Cashflow& c, int year, const MonthOptions& options = MonthOptions::report());

} // namespace tv::engine
