#pragma once
#include <QHash>
#include <QList>
#include <QStringList>
#include <QString>

namespace tv::store {

class Database;

// Every field of the business tables that holds a plan year or a date of the
// plan, so that a shift of the plan moves them together. Kept beside the
// schema: a test holds every year-named or date column to be in this list or
// in notPlanYearFields().
enum class PlanYearKind {
    Year,      // a calendar year, 0 for none
    Date,      // an ISO date, empty for none
    YearMonth, // plan year x 100 + month, 0 for none
};
struct PlanYearField {
    const char* table;
    const char* column;
    PlanYearKind kind;
    // Rebuilt from other rows by the calculators, the reports or a screen
    // (work tables, GST, bank balances, an enterprise's first year): such a
    // row never holds the plan where it is.
    bool result = false;
};
const QList<PlanYearField>& planYearFields();

// Whether the plan holds data of its plan years: a row of any listed field,
// other than the business record's own and the results, with a year or a
// date, and, in a table planFigureColumns() names, a figure. The start of the
// base year stays where it is while it does: moving it would detach those
// rows from their plan years and months. Tables named in `except` (which a
// caller is about to replace) are not looked at.
bool planDataExists(Database& db, const QStringList& except = {});

// Tables whose rows screens make before anything is planned (an empty
// account-year per trading account at the chart's exit, an area of 0 from
// the paddock screens): such a row is plan data only when one of these
// columns holds a figure. A start moved past them takes them along
// (shiftPlanYears).
const QHash<QString, QStringList>& planFigureColumns();

// Year-named or date columns that are not plan years ("table.column"): year
// numbers and ids, lengths in years, simulated years of the risk tables,
// staging tables of the imports, labels.
const QStringList& notPlanYearFields();

// Moves every plan-year field of the data set by `years` (0 and empty stay
// as they are; a 29 February becomes the 28th in a year without one), and
// sets every chart row's year stamp to the business record's first plan year.
// Runs inside the caller's transaction; tables the data set does not hold,
// and those named in `except`, are skipped.
void shiftPlanYears(Database& db, int years, const QStringList& except = {});

} // namespace tv::store
