#pragma once
#include "engine/rowindex.h"

#include <QHash>
#include <QList>
#include <QString>

#include <array>

namespace tv::engine {

struct Plan;

using Months = std::array<double, 12>;

// One chart row of a year's month table. Month amounts are unsigned as lines
// and movements carry them; the row's npr gives them their cash sign.
struct MonthRow {
    int nglid = 0;
    int norder = 0;
    int band = 0;
    double npr = 0;
    QString cname, bandname;
    Months m{};

    double total() const;
};

// The month table of one plan year: a row per chart row in stored order.
class MonthTable {
public:
    int year = 0;
    QList<MonthRow> rows;

    MonthRow* row(int nglid);
    const MonthRow* row(int nglid) const;
    // Adds the amount to each month of the timing code; a code outside 1-16 or
    // a row missing from the chart adds nothing.
    void spread(int nglid, int code, double amount);
    // Replaces the row's months (every month, or one) with v.
    void setAll(int nglid, double v);
    void setMonth(int nglid, int month, double v);
    // The bank movement of a month: every row's amount times its npr.
    double net(int month) const;
    // Month-end balances from an opening balance.
    Months balances(double opening) const;

    void reindex();

private:
    RowIndex at_;
};

// The empty table of a year: one row per chart row.
MonthTable emptyMonthTable(const Plan& plan, int year);

} // namespace tv::engine
