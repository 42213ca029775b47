#pragma once
#include "store/tabledef.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <functional>

namespace tv::store {
class Database;
}

namespace tv::platform {

// Comma-separated (RFC 4180) and tab-delimited text. Fields may be enclosed in
// double quotes, "" inside quotes is one quote, and quoted fields may hold the
// delimiter and line breaks. Lines end with CR LF or LF.
struct DelimitedOptions {
    QChar delimiter = u',';
    bool crlf = true;        // line ends written
    bool quoteAllText = false; // quote every text field, not only those that need it
};

// The records of text. An empty line (nothing between two line ends) is no
// record; the line end after the last record is optional. A quoted field that
// is never closed throws tv::Error naming its line. recordLines, when given,
// gains the line each record begins on.
QList<QStringList> parseDelimited(QStringView text, QChar delimiter = u',', QList<int>* recordLines = nullptr);
// The same records handed one at a time to take, with the line each begins on,
// as they are read: nothing of the text is kept as records.
void forEachDelimited(QStringView text, QChar delimiter, const std::function<void(const QStringList&, int)>& take);

// Reads a file: UTF-8 (a byte-order mark is skipped); a file that is not valid
// UTF-8 is read as Windows-1252, the code page such files come in from Excel.
// Throws tv::Error when the file is missing or cannot be read.
QList<QStringList> readDelimited(const QString& path, QChar delimiter = u',', QList<int>* recordLines = nullptr);
// Throws tv::Error naming the file and saying why when it is not text.
QString readTextFile(const QString& path);
// Why bytes are not text (UTF-16, NUL bytes, control characters); empty when
// they may be.
QString notTextReason(QByteArrayView bytes);

QString formatDelimited(const QList<QStringList>& rows, const DelimitedOptions& opt = {});
// Writes UTF-8 text in one piece (the old file stays until the new one is complete).
void writeDelimited(const QString& path, const QList<QStringList>& rows, const DelimitedOptions& opt = {});

// A value as exported text: numbers in their shortest exact form without an
// exponent, dates day/month/year, booleans TRUE/FALSE, null as nothing.
QString exportText(const QVariant& v);

// A table as delimited text: the field names on the first line, then one line
// per row, values through exportText (numbers never quoted).
void writeTable(const QString& path, const QStringList& fieldNames, const QList<QVariantList>& rows,
                const DelimitedOptions& opt = {});

// Appends delimited text to a table: one record per line, the k-th field into
// the k-th column of def (rid excluded), long texts cut to the column width
// (the store's rule). A line with fewer or more fields than def has columns,
// and a quoted field that runs past its line end, stop the append with a
// message naming the line (where the record began). Numbers,
// whole numbers, logicals and dates (day/month/year, or ISO) are checked: a
// field that does not read as its column's kind stops the whole append with a
// message naming the line and column, and nothing is added. One transaction.
// Returns the number of records added.
int appendDelimited(store::Database& db, const store::TableDef& def, const QString& path, QChar delimiter = u',',
                    const QString& schema = QStringLiteral("main"));

// The value a text field gives for column c, as appendDelimited reads it;
// ok is false when the text does not read as the column's kind.
QVariant fieldValue(const store::Column& c, const QString& text, bool* ok);

} // namespace tv::platform
