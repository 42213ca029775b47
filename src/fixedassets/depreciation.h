#pragma once
#include "fixedassets/assetrecord.h"

#include <QDate>
#include <QList>

namespace tv::store {
class Database;
class PlanCalendar;
}

namespace tv::fixedassets {

// A period of the engine: first and last day, both included. Its label year is
// the calendar year of its first day, which is the name of a plan year.
struct Period {
    QDate first, last;

    bool isValid() const { return first.isValid() && last.isValid() && first <= last; }
    int labelYear() const { return first.year(); }
    bool contains(const QDate& d) const { return d.isValid() && first <= d && d <= last; }
};

// The period computed and its two neighbours, which give the opening figures
// (the period before) and the management end value and replacement figure of
// the period after.
struct DepnPeriods {
    Period previous, current, next;
};

// The neighbours of [from, to]. When the period is plan year q of the calendar
// they are plan years q-1 and q+1, so no day falls between them (a 29 February
// start included); any other period gets the twelve months that adjoin it.
DepnPeriods periodsFor(const store::PlanCalendar& calendar, const QDate& from, const QDate& to);
// Plan year q and its neighbours.
DepnPeriods periodsForYear(const store::PlanCalendar& calendar, int q);

// What the engine reads of the business record.
struct DepnSettings {
    QDate yrstartdate;   // first day of the base year
    int replacementRow = 0;   // general.num9, the nominated replacement-cost row
    int replacementGrowth = 0; // general.num14, yearly growth in thousandths of a percent (3 % = 3000)

    bool replacementOn() const { return replacementRow > 0 && replacementGrowth > 0; }
    static DepnSettings fromDatabase(store::Database& db);
};

// One asset's figures for the periods, computed from its entered fields alone.
// This is the whole engine; depn() only reads the rows and stores the results.
AssetFigures computeAsset(const Asset& a, const DepnPeriods& periods, const DepnSettings& settings);

// Runs the engine for the period [from, to] (normally the first and last day of
// a plan year) over every row of `assets`, rows marked for removal included:
// computes each row's figures, stores them on the row in one transaction and
// returns the rows with their new figures in stored order. The result depends
// on the period and the rows alone, never on an earlier run. Throws tv::Error
// when the period is not a valid range of dates.
QList<Asset> depn(store::Database& db, const QDate& from, const QDate& to);
// The same for plan year q of the business (1 = the base year).
QList<Asset> depnForYear(store::Database& db, int q);

} // namespace tv::fixedassets
