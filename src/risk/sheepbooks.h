#pragma once
#include "platform/spreadsheet.h"
#include "risk/sheepdata.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tv::risk {

// The label of the sheet's k-th column (1 = A, 27 = AA, 192 = GJ).
QString sheetColumnLabel(int k);

// The fixed-layout workbook: every row is a data row; column A the year, B the
// month (whole parts), C to GJ the 190 values, value by value and class by
// class within each value; columns after GJ are not read.
QList<SheepRow> fixedLayoutSheepRows(const platform::Sheet& sheet);

// The self-describing workbook's layout, from its marker records: column A,
// trimmed and in lower case, begins with "ent", "subclass", "subnumber" or
// "value"; the last record of a marker gives what is read for it.
struct SheepLayout {
    int enterprises = 0, classes = 0, values = 0;
    int counts[4] = {0, 0, 0, 0};
    int bounds[4] = {0, 0, 0, 0};
    QStringList enterpriseNames{QString(), QString(), QString(), QString()};
    QStringList classNames, valueNames;
    int enterpriseOf(int nclass) const;
};
// Throws tv::Error when the class count is not 1 to 32 or the value count not 1 to 10.
SheepLayout readSheepLayout(const platform::Sheet& sheet);
// Data records from the sixth on: S x V value cells from column C, value-major.
QList<SheepRow> selfDescribingSheepRows(const platform::Sheet& sheet, const SheepLayout& layout);
// The derived values of the self-describing workbook's value numbers.
const QList<DerivedPair>& selfDescribingDerivedPairs();
// The layout counts kept in general (num26 to num32).
void storeSheepLayout(store::Database& db, const SheepLayout& layout);

} // namespace tv::risk
