#pragma once
#include <QList>
#include <QString>
#include <QVariant>

namespace tv::store {
class Database;
struct TableDef;
} // namespace tv::store

namespace tv::engine {
struct Plan;
}

namespace tv::exports {

// The one-year cashflow staging table's definition, as the data set holds it.
const store::TableDef& budgetTable();

// The staged rows of plan year `year`: the month engine's table of that year
// with no calculator run (no GST settled, no tax, replacement cost or balance
// posted; stored interest lines count as any line), one row per chart row in
// display order, ties in stored order, in the staging table's column order.
QList<QVariantList> budgetRows(const engine::Plan& plan, int year);

// The default file names, in the program folder's EXPORT.
inline constexpr const char* kBudgetFile = "expbudget.xlsx";
inline constexpr const char* kBaseYearFile = "CFFY.csv";

enum class BudgetFormat { Workbook, Csv };

// Reads the plan and writes year's rows to path (folders made when missing).
// Returns the box's text as it should now read (the name written). Throws
// tv::Error naming the path; an old file is kept then.
QString exportBudget(store::Database& db, store::Database& sys, int year, const QString& programRoot,
                  const QString& exportDir, const QString& boxText, BudgetFormat format);

// The base year to EXPORT/CFFY.csv, as the menu and the import batch run it.
// Returns the path written. Throws tv::Error naming the path.
QString exportBaseYearCsv(store::Database& db, store::Database& sys, const QString& programRoot,
                          const QString& exportDir);

} // namespace tv::exports
