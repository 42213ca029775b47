#pragma once
#include "platform/spreadsheet.h"

#include <QList>
#include <QString>

namespace tv::store {
class Database;
}

namespace tv::imports {

// One opening value for a chart row named by id, with where it came from.
struct OpeningValue {
    int id = 0;
    double value = 0; // whole units
    int line = 0;     // sheet row or file line, for the report
};

struct OpeningValuesResult {
    int set = 0;
    QList<int> skipped;       // ids that name no chart row
    QList<int> outsideBands;  // rows set that lie outside bands 6 to 10 (the opening-balances screen does not show them)
};

// Sets bopenvm and bopenvt of every chart row an entry names (a later entry
// for one id wins) and reports the rest. Call inside the caller's transaction
// or alone (it opens its own, a savepoint when nested).
OpeningValuesResult setOpeningValues(store::Database& db, const QList<OpeningValue>& values);

// The account rows of a trial-balance sheet: a row whose column C is exactly
// "cname" (trimmed) is a heading; every other row gives id = the whole part
// of G's number and value = D + E rounded once to whole units, except a row
// without an id (G blank, "-", "n/a" or 0), whose D and E are not read. Cells are read
// whole (platform::cellNumber: "18,500" is 18500); a cell that is not a number
// or a value outside the opening values' range throws tv::Error naming the
// cell of file.
QList<OpeningValue> trialBalanceValues(const platform::Sheet& sheet, const QString& file = QStringLiteral("EXPTRIAL.xls"));

// The trial-balance workbook of the program folder: EXPORT/EXPTRIAL.xls (or
// .xlsx), found in any letter case; the .xls path when neither exists.
QString defaultTrialBalancePath(const QString& programFolder);

// Reads the workbook at path whole, then sets the values in one transaction.
OpeningValuesResult importTrialBalance(store::Database& db, const QString& path);

// The closing line: "Data has been copied" with the rows set and the ids
// skipped or outside bands 6 to 10.
QString openingValuesReport(const OpeningValuesResult& r);

} // namespace tv::imports
