/*
 * Reads delimited risk files into rows of fixed field count and turns loosely written numbers into
 * values. readStagedFile cuts fields to widths such as stagingWidths takes from a table
 * definition, while leadingNumber and wholePart convert text without failing, giving 0 where no
 * usable number is found.
 */
#include "risk/riskfiles.h"

#include "platform/delimited.h"
#include "platform/files.h"
#include "store/error.h"
#include "store/schema.h"

#include <QFileInfo>

#include <cmath>

namespace tv::risk {

// Takes the longest number at the start and ignores the rest: " 12.5kg" gives 12.5, "-.5" gives
// -0.5, "1e3x" gives 1000 and "3e" gives 3.
double leadingNumber(const QString& text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && text[i].isSpace())
        ++i;
    const int start = i;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    int digits = 0;
    while (i < n && text[i].isDigit()) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && text[i].isDigit()) {
            ++i;
            ++digits;
        }
    }
    // Digits on either side of the point count, so a lone sign or point ends here.
    if (digits == 0)
        return 0;
    int end = i;
    // An exponent counts only when digits follow it.
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        int j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        if (j < n && text[j].isDigit()) {
            while (j < n && text[j].isDigit())
                ++j;
            end = j;
        }
    }
    bool ok = false;
    const double v = text.mid(start, end - start).toDouble(&ok);
    // A number too large for a double, such as 1e999, becomes 0.
    return ok && std::isfinite(v) ? v : 0;
}

// Cuts toward zero, so "-3.9" gives -3. The range test has to precede the cast, which is undefined
// for values an int cannot hold.
int wholePart(const QString& text)
{
    const double v = std::trunc(leadingNumber(text));
    if (v > 2147483647.0 || v < -2147483648.0)
        return 0;
    return int(v);
}

QList<QStringList> readStagedFile(const QString& path, QChar delimiter, const QList<int>& widths)
{
    if (!QFileInfo(path).isFile())
        throw Error(QStringLiteral("The file %1 is missing.").arg(QFileInfo(path).absoluteFilePath()));
    const QString text = platform::readTextFile(path);
    QStringList lines = text.split(u'\n');
    // The line end after the last line is no line of its own.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QList<QStringList> out;
    out.reserve(lines.size());
    // Each line is parsed by itself, so a quoted field cannot run over a line end. A blank line
    // still yields a row of empty fields, which keeps row index and line number in step.
    for (int ln = 0; ln < lines.size(); ++ln) {
        QString line = lines[ln];
        if (line.endsWith(u'\r'))
            line.chop(1);
        QStringList fields;
        if (!line.isEmpty()) {
            try {
                const QList<QStringList> rec = platform::parseDelimited(line, delimiter);
                if (!rec.isEmpty())
                    fields = rec.first();
            } catch (const Error&) {
                throw Error(QStringLiteral("The file %1 cannot be read: line %2 has a quoted field that is never closed.")
                                .arg(QFileInfo(path).fileName())
                                .arg(ln + 1));
            }
        }
        QStringList staged;
        staged.reserve(widths.size());
        for (int k = 0; k < widths.size(); ++k) {
            QString f = k < fields.size() ? fields[k] : QString();
            // Only trailing space goes; leading space stays. The cut comes afterwards, so "ab  c"
            // at width 3 keeps a space at its end.
            while (!f.isEmpty() && f.back().isSpace())
                f.chop(1);
            // A width of 0 means no limit.
            if (widths[k] > 0 && f.size() > widths[k])
                f.truncate(widths[k]);
            staged << f;
        }
        out << staged;
    }
    return out;
}

// Widths are in the table's column order, so a file staged with them must have its fields in that
// order.
QList<int> stagingWidths(const QString& table)
{
    QList<int> w;
    for (const store::Column& c : store::businessTable(table).columns)
        w << c.width;
    return w;
}

// The folder is resolved first and the file name then looked up inside it, both without regard to
// letter case.
QString autoentryFile(const QString& programFolder, const QString& name)
{
    return platform::pathCaseless(platform::pathCaseless(programFolder, QStringLiteral("AUTOENTRY")), name);
}

} // namespace tv::risk
