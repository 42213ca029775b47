#pragma once
#include "platform/spreadsheet.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace tv::store {
class Database;
}

namespace tv::imports {

// A chart row's name as the template gives it and as every match compares
// it: trimmed, cut to the chart's 20 characters, trimmed at the right again.
// Matches are exact (case and length count).
QString templateName(const QString& cell);

// The band and cash sign of a template band code (trimmed, upper-cased),
// found by prefix in table order: "PURCHASES" is PUR (band 2), "CASH" is CA
// (band 6); an unknown code is sales. CL and NCL take -1, the sign the
// shipped bands 8 and 9 carry.
struct BandCode {
    int band = 1;
    int npr = 1;
};
BandCode bandOfCode(const QString& code);

// One sheet row of the template below its heading: A band code, B name,
// C id, D to O the twelve base-year months (rounded to whole units).
struct TemplateRow {
    int sheetRow = 0;   // 1-based row of the sheet
    bool coded = false; // column A not blank: the row makes a chart row
    QString name;       // templateName(B)
    int id = 0;         // the chart row id (coded rows; assigned when the sheet had none)
    int order = 0;      // norder: its count among coded rows, the heading counting 1
    BandCode band;
    // The months of a row an import takes. A row no import takes (a title, a
    // note, a row named like no chart row) is never refused for its cells: a
    // month cell that is not a number throws here, naming the cell, when the
    // row is taken.
    const std::array<double, 12>& amounts() const;
    bool hasAmounts() const;

    std::array<double, 12> months{}; // read through amounts()
    QString unreadMonth;             // why a month cell does not read; empty when all do
};

// The template read whole and checked: every row below the heading (the first
// row whose column A is not blank), and the index of the rows by name.
struct Template {
    QString file;
    QList<TemplateRow> rows;
    QHash<QString, QList<int>> byName; // name -> indices into rows, sheet order
    QList<int> rowsNamed(const QString& chartName) const { return byName.value(templateName(chartName)); }
};

// Reads and checks a template sheet, refusing it (tv::Error naming the file,
// the sheet row and the field) when: no row below the heading is coded (a
// workbook that is not a template, or a template saved on another sheet,
// would otherwise replace the chart with nothing); an id is 1 or 2, repeated, or 10000 or
// more; a coded row has no name; two coded rows share a name; a coded row is
// named like one of fixedNames (the chart's rows 1 and 2). A coded row whose
// id is empty, not a number or below 1 takes the next free id above the
// sheet's own ids and above 2.
Template templateFromSheet(const platform::Sheet& sheet, const QString& file, const QStringList& fixedNames);

// The template workbook at path (any name, .xls or .xlsx), read and checked.
Template readTemplate(const QString& path, const QStringList& fixedNames);
// Reads it with the names of the open business's rows 1 and 2.
Template readTemplate(store::Database& db, const QString& path);

} // namespace tv::imports
