#pragma once
#include "platform/spreadsheet.h"
#include "risk/mapping.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tv::store {
class Database;
}

namespace tv::risk {

// The Ausfarm yield workbook as the yield screen reads it: every cell as text.
// A header row has "GSR" in column B; in the first header row with "DSE" in one
// of columns D to W, the first such column ends the crop columns (C onward);
// each header row in turn names them, so the last one's names stand.
QStringList ausfarmCropHeadings(const platform::Sheet& sheet);

// The yield rows of a save: for every sheet row after the first, for every
// grid line with a number above 0 (an Ausfarm crop number), in grid order:
// the year of column A, the line's enterprise (the base-year enterprise-year
// id in num3) and the yield of that crop's column, three decimals.
struct YieldRow;
QList<YieldRow> ausfarmYieldRows(const platform::Sheet& sheet, const QList<MappingRow>& grid);

// Save: replaces `yield` with those rows and keeps each line's number in the
// mapping list for the generator run, in one transaction.
int saveAusfarmYields(store::Database& db, const platform::Sheet& sheet, const QList<MappingRow>& grid);

} // namespace tv::risk
