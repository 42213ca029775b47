#pragma once
#include "engine/monthtable.h"

#include <QList>
#include <QString>

namespace tv::store {
class Database;
}

namespace tv::engine {

// One chart row in one plan year of the month-by-month cash entry.
struct CashEntryRow {
    int nglid = 0;
    int norder = 0;
    int band = 0;
    double npr = 0;
    QString cname, bandname;
    int level1 = 0; // shading: 1 for the first band met, then 0 and 1 in turn at each change of band
    int nyear = 0;
    Months m{};
    double mt = 0;
    Months loaded{}; // the months as they were read, to tell a changed row-year
    // Why the row-year cannot be typed into (the months of the interest rows
    // after the base year belong to the interest walk); empty when it can.
    QString lock;

    double monthSum() const;
    bool changed() const;
    // A total typed but never spread: saving writes months, so it would be lost.
    bool totalNotSpread() const;
    // The two ways of spreading a total: evenly (each month the total / 12,
    // whole units, halves away from zero) or the whole total in every month.
    void proportionTotal();
    void addTotalToEachMonth();
};

// Every row the cash entry offers (bands above 2 but not 5, without the
// capital and the replacement-cost rows), row by row in chart order and, for
// each, every plan year; its months hold the lines it owns (no enterprise, no
// capital line, stored band above 2, on an offered row, in a plan year), each
// added into the months of its timing code.
struct CashEntry {
    int firstYear = 0, lastYear = 0;
    QList<CashEntryRow> rows;
    // The rows of one year, as indices into rows, in chart order.
    QList<int> rowsOf(int year) const;
};

CashEntry loadCashEntry(store::Database& db);

// Writes back the row-years whose months changed, in one transaction: their
// owned lines are replaced by one line per month with an amount (codes 1-12,
// no description, numbers from the one allocator); every other line stays as
// stored. Writes nothing when nothing changed. Returns the row-years written.
int saveCashEntry(store::Database& db, const CashEntry& entry);

} // namespace tv::engine
