/*
 * Checks input in two layers: a validator limits which characters go into a box, and a reader
 * decides whether the finished text is a value. Numbers go through store::readNumber and then a
 * range, dates through parseDate, and a refused text comes back as an empty optional. One number
 * reading serves NumberEdit::value() and whoever else calls readTypedNumber.
 */
#include "ui/fields.h"

#include "store/messagetext.h"
#include "ui/screen.h"

#include <QLocale>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace tv::ui {

DigitsEdit::DigitsEdit(int maxDigits, QWidget* parent) : QLineEdit(parent)
{
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(maxDigits)), this));
    setMaxLength(maxDigits);
}

NumberEdit::NumberEdit(int decimals, bool allowSign, QWidget* parent)
    : QLineEdit(parent), decimals_(decimals), allowSign_(allowSign),
      range_(decimals == 0 ? store::wholeNumberRange() : store::rangeOf(store::B(QString(), decimals)))
{
    if (!allowSign)
        range_ = range_.notNegative();
    QString re = allowSign ? QStringLiteral("-?") : QString();
    // Commas are let through anywhere, so "1,5" can be typed; it is value() that refuses it.
    re += QStringLiteral("[0-9,]*");
    if (decimals > 0)
        re += QStringLiteral("(\\.[0-9]{0,%1})?").arg(decimals);
    setValidator(new QRegularExpressionValidator(QRegularExpression(re), this));
    setAlignment(Qt::AlignRight);
}

std::optional<double> readTypedNumber(const QString& text, const store::NumberRange& r)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0.0;
    const std::optional<double> v = store::readNumber(t);
    if (!v || !r.contains(*v))
        return std::nullopt;
    return *v + 0.0; // no -0
}

// Makes the same tests in the same order as readTypedNumber; change both together, or a text could
// be refused without a reason.
QString typedNumberRefusal(const QString& field, const QString& text, const store::NumberRange& r)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QString();
    const std::optional<double> v = store::readNumber(t);
    if (!v)
        return QStringLiteral("%1: %2 is not a number: it takes %3.").arg(field, quoteField(t), r.text());
    const QString out = store::outOfRange(*v, r);
    return out.isEmpty() ? QString() : QStringLiteral("%1: %2").arg(field, out);
}

std::optional<double> NumberEdit::value() const { return readTypedNumber(text(), range_); }

// A box without a sign leaves out the part of r below 0, whatever the caller passes.
void NumberEdit::setRange(const store::NumberRange& r) { range_ = allowSign_ ? r : r.notNegative(); }

QString formatNumber(double v, int decimals)
{
    // The locale is fixed, so 1234.5 with two decimals gives "1,234.50" whatever the machine's
    // language.
    QLocale c(QLocale::English, QLocale::UnitedStates);
    return c.toString(v, 'f', decimals);
}

void NumberEdit::setValue(double v) { setText(formatNumber(v, decimals_)); }

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent)
{
    setPlaceholderText(QStringLiteral("dd/mm/yyyy"));
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9/]{0,10}")), this));
}

std::optional<QDate> parseDate(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const QRegularExpression re(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const auto m = re.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    // The pattern checks the shape and QDate the calendar: 31/02/2026 matches but is no valid
    // date.
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<QDate> DateEdit::date() const { return parseDate(text()); }

void DateEdit::setDate(const QDate& d) { setText(d.isValid() ? d.toString(QString::fromLatin1(kDateFormat)) : QString()); }

} // namespace tv::ui
