#pragma once
#include "store/tabledef.h"

#include <QString>

#include <optional>

namespace tv::store {

// The numbers a field can hold, from its column kind: I a four-byte whole
// number; N(w,d) what w characters show with d decimals (the point and a minus
// sign each take one); B(d) the numbers a double holds exactly to d decimals
// (fifteen digits in all). Every importer and every number box checks a value
// against its field's range here, so nothing wraps, overflows or is stored as
// infinity, and every refusal names the same range.
struct NumberRange {
    double lowest = 0;
    double highest = 0;
    int decimals = 0;   // shown in the range's text
    bool whole = false; // whole numbers only (I, L and N(w,0))

    bool contains(double v) const;
    // "a whole number from 0 to 99,999", "a number from -99.999 to 999.999".
    QString text() const;
    // The same range with nothing below 0 (prices, yields, areas).
    NumberRange notNegative() const;
};

NumberRange rangeOf(const Column& c);
// The range of a business table's field, by name (throws tv::Error for an unknown one).
NumberRange fieldRange(const QString& table, const QString& column);
// The range of a four-byte whole number, the I kind.
NumberRange wholeNumberRange();

// Reads a number as a person writes one: blanks around it, a sign (before or
// after a currency sign $, £ or €), thousands separators in groups of three,
// a decimal point, an exponent, or brackets for a negative ("(1,200)").
// "12,500" is 12500 and "$3,000" 3000; anything else after the number
// ("12.9 t", "12,50", "1.2.3") makes it not a number: nullopt, as are the
// words "inf" and "nan". Digits too many for a double read as infinity, which
// no range contains.
std::optional<double> readNumber(const QString& text);

// A number as a message quotes it: digits with separators, or the exponent
// form for one too large to write out.
QString quoteNumber(double v);

// The refusal of v for range r, empty when v fits: "1e+200 is outside the
// range of this field: it takes a whole number from 0 to 2,147,483,647."
QString outOfRange(double v, const NumberRange& r);

} // namespace tv::store
