/*
 * Turns field texts, numbers, file sizes and file positions into short readable pieces for
 * messages, so that odd input cannot garble the message around it.
 */
#include "store/messagetext.h"

#include <QLocale>

#include <cmath>

namespace tv {

QString quoteField(QStringView text, int maxLength)
{
    const QStringView t = text.trimmed();
    QString out;
    // The 5 covers two quotes and three dots.
    out.reserve(qMin<qsizetype>(t.size(), maxLength) + 5);
    out += u'"';
    int taken = 0;
    qsizetype i = 0;
    while (i < t.size() && taken < maxLength) {
        const QChar c = t[i];
        char32_t code = c.unicode();
        qsizetype width = 1;
        // A valid surrogate pair is judged, copied and counted as one character, so the cut at
        // maxLength cannot split it.
        if (c.isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, t[i + 1]);
            width = 2;
        } else if (c.isSurrogate()) {
            code = 0; // half a pair prints nothing
        }
        if (code == U' ' || (code != 0 && QChar::isPrint(code) && code != 0xFFFD))
            out += t.mid(i, width);
        else
            out += u'?';
        i += width;
        ++taken;
    }
    if (i < t.size())
        out += QStringLiteral("...");
    out += u'"';
    return out;
}

QString numberForMessage(double value)
{
    if (std::isnan(value))
        return QStringLiteral("not a number");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("infinity") : QStringLiteral("minus infinity");
    const double a = std::fabs(value);
    // Zero is excluded by name, or it would fall below 1e-6 and go to the scientific form.
    if (a != 0 && (a >= 1e15 || a < 1e-6))
        return QString::number(value, 'g', 6);
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString sizeForMessage(qint64 bytes) { return QLocale::system().formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat); }

QString fileLineMessage(const QString& file, qint64 line, const QString& problem, const QString& remedy)
{
    // The file name is filled in last, so a "%1" inside it is not taken for a placeholder. A line
    // of 0 or less is left out.
    QString out = line > 0 ? QStringLiteral("Line %1 of %2: ").arg(line).arg(file) : QStringLiteral("%1: ").arg(file);
    out += problem;
    if (!remedy.isEmpty())
        out += u' ' + remedy;
    return out;
}

} // namespace tv
