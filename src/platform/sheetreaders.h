#pragma once
// What the two workbook readers share (used by the parser's own files only):
// the messages of a file that cannot be read, the cell list held to its
// limits, the date of a serial number.
#include "platform/sheetparse.h"

#include <QString>
#include <QVariant>

namespace tv::platform::sheetread {

QString fileOf(const QString& path);
Error damaged(const QString& path, const QString& detail = QString());
Error encrypted(const QString& path);
Error unreadableCell(const QString& path, int row, int col, const QString& what);
void putCell(SparseSheet& s, int row, int col, const QVariant& v, const QString& path);
QVariant fromSerial(double serial, bool date1904);

// The first sheet of an .xls workbook, through freexl.
SparseSheet readXls(const QString& path);
// The first sheet of an .xlsx workbook, through libzip and the XML reader.
SparseSheet readXlsx(const QString& path);

} // namespace tv::platform::sheetread
