#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace tv::store {
class Database;
struct TableDef;
} // namespace tv::store

namespace tv::exports {

// Where the export writes the file named in its path box. The folder is
// everything up to the last separator (/ or \); a name with no folder goes
// into the program folder's EXPORT; a relative folder is taken from the
// program folder. An ".xls" name is written as ".xlsx", since the workbook
// writer makes only that format; the screen then shows the name written.
// extension is that of the file written (".xlsx" or ".csv"): the target must
// pass the program's check of output paths (session/typedpaths.h), so an export
// never lands on the data set, the program's files or a backup.
struct Target {
    QString path;   // absolute, with / separators
    QString folder; // the folder part of path
    QString shown;  // the box's text as it should now read
};

// Throws tv::Error for an empty name (or one that is only a folder), and for
// a target the check refuses.
Target resolveTarget(const QString& programRoot, const QString& exportDir, const QString& text, const QString& extension);
inline const QString kWorkbookExtension = QStringLiteral(".xlsx");
inline const QString kCsvExtension = QStringLiteral(".csv");

// Makes sure the target's folder exists. With createAny every missing folder
// of the path is made; without it only the program folder's EXPORT is, and
// any other missing folder is refused with a message naming it.
void prepareFolder(const Target& t, const QString& exportDir, bool createAny);

// Staging rows shaped by a table's definition: one list per row in the
// table's column order, each value under its column's store rule (texts cut,
// numbers rounded). The rows stay in memory; nothing is written to the data set.
QStringList fieldNames(const store::TableDef& def);
QList<QVariantList> stageRows(const store::TableDef& def, const QList<QVariantMap>& rows);

// Writes the staged rows as a workbook (field names in row 1) or as CSV, the
// old file replaced only once the new one is complete. A failure throws
// tv::Error naming the path.
void writeStagedWorkbook(const Target& t, const store::TableDef& def, const QList<QVariantList>& rows);
void writeStagedCsv(const Target& t, const store::TableDef& def, const QList<QVariantList>& rows);

// What every cashflow export does on leaving: the chart's `exp` mark, read by
// nothing, goes back to 0 on the rows where it is not 0 already.
void clearExportMarks(store::Database& db);

} // namespace tv::exports
