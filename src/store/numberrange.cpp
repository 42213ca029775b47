/*
 * Works out which numbers a column can hold, reads numbers from user text and words the refusal.
 * rangeOf derives the limits from a column's type, width and decimals; readNumber gives a double
 * or nothing; outOfRange compares the two and returns an empty text when the value fits. Overflow
 * travels as infinity, which no range contains.
 */
#include "store/numberrange.h"

#include "store/error.h"
#include "store/schema.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace tv::store {

namespace {

const QLocale& english()
{
    static const QLocale c(QLocale::English, QLocale::UnitedStates);
    return c;
}

double power(int digits) { return std::pow(10.0, digits); }

// The largest value with `digits` digits before the point and `decimals` after.
double largest(int digits, int decimals) { return digits <= 0 ? 0 : power(digits) - power(-decimals); }

} // namespace

// The finite test also refuses NaN.
bool NumberRange::contains(double v) const { return std::isfinite(v) && v >= lowest && v <= highest; }

// Fixed English format, whatever the system's locale: "a number from -9,999.99 to 99,999.99".
QString NumberRange::text() const
{
    const QLocale& c = english();
    return QStringLiteral("%1 from %2 to %3")
        .arg(whole ? QStringLiteral("a whole number") : QStringLiteral("a number"),
             c.toString(lowest, 'f', decimals), c.toString(highest, 'f', decimals));
}

NumberRange NumberRange::notNegative() const { return {std::max(0.0, lowest), highest, decimals, whole}; }

NumberRange wholeNumberRange() { return {-2147483648.0, 2147483647.0, 0, true}; }

NumberRange rangeOf(const Column& c)
{
    switch (c.type) {
    case ColType::I:
        return wholeNumberRange();
    case ColType::L:
        return {0, 1, 0, true};
    case ColType::N: {
        // The point takes one place of the width, and a minus sign another. Width 8 with 2
        // decimals leaves 8 - 3 = 5 digits, so the range runs from -9999.99 to 99999.99.
        const int digits = c.width - (c.decimals > 0 ? c.decimals + 1 : 0);
        return {-largest(digits - 1, c.decimals), largest(digits, c.decimals), c.decimals, c.decimals == 0};
    }
    case ColType::B: {
        // Keeps to 15 significant digits in total, which a double holds exactly enough to give
        // back: 2 decimals leave 13 before the point.
        const double top = largest(15 - c.decimals, c.decimals);
        return {-top, top, c.decimals, false};
    }
    case ColType::C:
    case ColType::D:
    case ColType::M:
        break;
    }
    const double top = largest(15, 0);
    return {-top, top, 2, false};
}

NumberRange fieldRange(const QString& table, const QString& column)
{
    const Column* c = businessTable(table).column(column);
    if (!c)
        throw Error(QStringLiteral("Internal error: table %1 has no field %2.").arg(table, column));
    return rangeOf(*c);
}

// Brackets mean minus, so "(1,250.5)" gives -1250.5. "1,25" is refused because commas must part
// groups of three.
std::optional<double> readNumber(const QString& text)
{
    // sign, currency, sign, digits (grouped by threes, or plain), fraction, exponent
    static const QRegularExpression plain(QStringLiteral(
        "^([-+]?)[$£€]?([-+]?)(\\d{1,3}(?:,\\d{3})+|\\d+|(?=\\.\\d))(\\.\\d*)?([eE][-+]?\\d+)?$"));
    static const QRegularExpression bracketed(QStringLiteral("^\\(\\s*(.*?)\\s*\\)$"));
    QString t = text.trimmed();
    bool negative = false;
    if (const QRegularExpressionMatch b = bracketed.match(t); b.hasMatch()) {
        t = b.captured(1);
        negative = true;
    }
    const QRegularExpressionMatch m = plain.match(t);
    // A sign may stand before or after the currency mark, but not on both sides: "-$5" and "$-5"
    // pass, "-$-5" does not.
    if (!m.hasMatch() || (!m.captured(1).isEmpty() && !m.captured(2).isEmpty()))
        return std::nullopt;
    const QString sign = m.captured(1) + m.captured(2);
    if (negative && !sign.isEmpty())
        return std::nullopt; // "(-5)" says minus twice
    QString digits = m.captured(3);
    digits.remove(u',');
    bool ok = false;
    double v = (digits + m.captured(4) + m.captured(5)).toDouble(&ok);
    if (!ok) // the pattern matched, so only an overflow is left
        v = std::numeric_limits<double>::infinity();
    if (negative || sign == QLatin1String("-"))
        v = -v;
    // Adding 0.0 turns minus zero, as read from "-0", into plain zero.
    return v + 0.0;
}

QString quoteNumber(double v)
{
    if (!std::isfinite(v))
        return std::isnan(v) ? QStringLiteral("not a number") : v > 0 ? QStringLiteral("infinity") : QStringLiteral("minus infinity");
    if (std::fabs(v) >= 1e15)
        return QString::number(v, 'g', 6);
    return english().toString(v, 'f', QLocale::FloatingPointShortest);
}

QString outOfRange(double v, const NumberRange& r)
{
    if (r.contains(v))
        return QString();
    return QStringLiteral("%1 is outside the range of this field: it takes %2.").arg(quoteNumber(v), r.text());
}

} // namespace tv::store
