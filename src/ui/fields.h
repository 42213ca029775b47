#pragma once
#include <QDate>
#include <QLineEdit>

#include "store/numberrange.h"

#include <optional>

namespace tv::ui {

// The one reading of a number a user types, in a box, a grid cell or a mask:
// a blank is 0; anything else is read whole by
// store::readNumber ("12,50", "1,5", "nan" and "12.9 t" are not numbers) and
// must lie in the field's range r. Empty when the text is refused.
std::optional<double> readTypedNumber(const QString& text, const store::NumberRange& r);
// Why readTypedNumber refused `text` for the field called `field`, naming the
// field and its range; empty when the text reads.
QString typedNumberRefusal(const QString& field, const QString& text, const store::NumberRange& r);

// A box that takes digits only, at most maxDigits of them (phone, fax).
class DigitsEdit : public QLineEdit {
    Q_OBJECT
public:
    DigitsEdit(int maxDigits, QWidget* parent = nullptr);
};

// A number box: an optional sign, digits, thousands separators and (when
// decimals > 0) a fraction. Letters cannot be typed. value() is empty when the
// text is not a number or lies outside the box's range (readTypedNumber); an
// empty box reads as 0. The range is the field's (setRange); until one is set, a four-byte whole
// number for a box without decimals, fifteen digits for one with, and nothing
// below 0 when no sign may be typed: so a typed number never wraps.
class NumberEdit : public QLineEdit {
    Q_OBJECT
public:
    NumberEdit(int decimals, bool allowSign, QWidget* parent = nullptr);
    std::optional<double> value() const;
    void setValue(double v);
    int decimals() const { return decimals_; }
    void setRange(const store::NumberRange& r);
    const store::NumberRange& range() const { return range_; }
    // What the box takes, for a refusal: "a whole number from 0 to 2,147,483,647".
    QString rangeText() const { return range_.text(); }
    // Why value() is empty, for the field called `field`; empty when it is not.
    QString refusal(const QString& field) const { return typedNumberRefusal(field, text(), range_); }

private:
    int decimals_;
    bool allowSign_;
    store::NumberRange range_;
};

// A date box in day/month/four-digit-year form. date() is empty when the text
// is empty or not a real date (31/02/2026).
class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);
    std::optional<QDate> date() const;
    void setDate(const QDate& d);
};

std::optional<QDate> parseDate(const QString& text);
QString formatNumber(double v, int decimals);

} // namespace tv::ui
