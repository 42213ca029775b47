#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace tv::risk {

// The reading rules for the simulator's files. Every field is text; its
// numeric value is the number its text begins with (leading blanks ignored),
// 0 when it begins with none; its whole part drops the fraction.
double leadingNumber(const QString& text);
int wholePart(const QString& text);

// A file read whole into records, one per line in file order (an empty line is
// a record too, so record numbers are line numbers), each field cut to the
// width of its staging column, missing fields blank, extra fields dropped.
// Throws tv::Error naming the file when it is missing or cannot be read.
QList<QStringList> readStagedFile(const QString& path, QChar delimiter, const QList<int>& widths);

// The widths of a staging table's columns, from its definition.
QList<int> stagingWidths(const QString& table);

// The fixed files of the unattended import, found whatever their letter case.
QString autoentryFile(const QString& programFolder, const QString& name);

} // namespace tv::risk
