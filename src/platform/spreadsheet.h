#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tv::store {
class Database;
struct NumberRange;
}

namespace tv::platform {

// The first sheet of a workbook as a grid: rows[r][c] is the cell in sheet row
// r + 1 and column c + 1. Cells hold what the sheet holds: QString, double,
// bool, QDate, QDateTime or QTime, or a null QVariant for an empty cell. Rows
// have columnCount cells each; empty rows and columns after the last value are
// dropped, those before and between values are kept (blank records).
struct Sheet {
    QList<QVariantList> rows;
    int columnCount = 0;
};

// Reads the first sheet of an .xls workbook (Excel 5 / BIFF5 or BIFF8) or an
// .xlsx workbook, told apart by content, not by extension. A missing, empty,
// damaged, encrypted or non-workbook file, and a sheet without a value, throw
// tv::Error. A cell that cannot be read (a formula without a cached value, an
// error value such as #DIV/0!) stops the read with a message naming the cell.
// The file is parsed by the reader program shipped beside Tillvane, under a
// memory and a time limit; a reader that crashes, runs out of a limit or
// answers nonsense becomes a tv::Error too. A sheet reaching past 10,000,000
// cells (rows times columns) is refused.
Sheet readWorkbook(const QString& path);

// The reader program and its time limit, for tests that stand a misbehaving
// reader in; an empty program restores the shipped one.
void setWorkbookReader(const QString& program, int timeoutMs = 180000);

// Column letters: 0 -> "a", 25 -> "z", 26 -> "aa" (lower case, as the import
// table's columns are named); cellName(2, 1) is "B3".
QString columnName(int column);
QString cellName(int row, int column);
QStringList columnNames(int count);

// A cell as text for the import table: numbers in their shortest exact form
// (12, 12.5), dates day/month/year, booleans TRUE/FALSE, empty as "".
QString cellText(const QVariant& cell);

// The number a cell holds, for a field of the given range: a number cell as
// it is; a text cell read whole as a person writes a number (store::readNumber:
// "12,500", "$3,000", "(1,200)"); an empty cell is 0, and so are "-" and "n/a"
// (any case), the marks of a cell left without a number, unless strict. Any
// other text that is not one number ("lots", "12.9 t", "12,50") and a number
// outside range throw tv::Error naming the cell, the first sheet and the file,
// and the range.
double cellNumber(const QVariant& cell, int row, int column, const QString& file, const store::NumberRange& range,
                  bool strict = false);

// Replaces table (in schema) with the sheet: text columns a, b, c, ... and one
// record per sheet row, in one transaction. table must be one of the program's
// own names (letters, digits and _), never a name taken from a file.
void importSheet(store::Database& db, const Sheet& sheet, const QString& table,
                 const QString& schema = QStringLiteral("main"));

// Writes an .xlsx workbook of one sheet: the field names in row 1, then one row
// per record. Numbers are written as numbers, QDate and QDateTime as dates
// (shown day/month/year), booleans as booleans, null as an empty cell. The file
// is written under a temporary name and renamed into place when complete.
// Throws tv::Error.
void writeWorkbook(const QString& path, const QStringList& fieldNames, const QList<QVariantList>& rows,
                   const QString& sheetName = QStringLiteral("Sheet1"));

} // namespace tv::platform
