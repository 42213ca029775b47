#pragma once
#include <QString>
#include <QStringView>

namespace tv {

// How much of a field a message quotes: enough to find it in the file, never
// so much that a huge or garbled field makes the message itself unreadable.
inline constexpr int kQuotedFieldLength = 40;

// A field from a file or a sheet as a message shows it: in double quotes, at
// most kQuotedFieldLength characters (cut ones end in "..."), every character
// that does not print (NUL, control characters, line breaks, unpaired halves
// of a pair) shown as "?". Blanks around it are dropped.
QString quoteField(QStringView text, int maxLength = kQuotedFieldLength);

// A number as a message shows it: whole numbers in full up to 15 digits, a
// value too large or too small for that in scientific form ("1e+308"), never
// in the wrapped form an integer conversion gives.
QString numberForMessage(double value);

// A size of a file as a message shows it: "4.2 MB", "1.0 GB" (powers of 1000).
QString sizeForMessage(qint64 bytes);

// The one layout of a message about a line of an input file: where (the file,
// and the line when there is one), what is wrong, and what to do.
// "Line 12 of crops.csv: <problem> <remedy>"; line 0 leaves the line out.
QString fileLineMessage(const QString& file, qint64 line, const QString& problem, const QString& remedy = QString());

} // namespace tv
