#pragma once
#include <QList>
#include <QString>

namespace tv::store {
class Database;
}

namespace tv::margins {

// The name a value line carries until it is named; such lines go when the
// value list is left.
inline constexpr const char* kNewValueName = "<<< New name >>>";

// One value per unit of a product type, free of sales tax (`products`).
struct ValueLine {
    int num = 0;
    QString cname;
    int prodtype = 0;
    double amt = 0;
    bool ldelete = false;
    bool lused = false; // protects the value from deletion; nothing sets it here
    QString units;
};

// The value list while its screen is open: every value not marked deleted,
// of every type, plus the lines added since. Nothing reaches `products` but
// Save (the shown type's lines), a deletion (that row at once) and leaving.
class ValueList {
public:
    static ValueList load(store::Database& db);

    const QList<ValueLine>& lines() const { return lines_; }
    ValueLine& line(int index) { return lines_[index]; }
    // Indexes of the lines of a type that are not deleted, in the order added.
    QList<int> shown(int type) const;
    // A placeholder line of the type under the next key; returns its index.
    int addLine(int type);
    int nextKey() const { return next_; }

    // Writes the type's shown lines into `products` (inside the caller's
    // transaction). An emptied name is refused with the row named, nothing written.
    void save(store::Database& db, int type) const;
    // The type's shown lines as `products` holds them; a line never saved
    // becomes a placeholder again under its own number.
    void reject(store::Database& db, int type);
    // Marks the line deleted, and its `products` row when it has one (the
    // caller commits that at once). False for a value marked used.
    bool markDeleted(store::Database& db, int index);

    // Leaving: every marked or unnamed value of every type goes.
    static int leave(store::Database& db);

private:
    QList<ValueLine> lines_;
    int next_ = 1;
};

// The sales tax of the business's country: its word ("GST", "VAT") and rate
// in percent, from gentemp.country and the shipped country table.
struct SalesTax {
    QString word;
    double rate = 0;
};
SalesTax salesTaxOf(store::Database& db, store::Database& sys);

// A value with the tax taken out: amt ÷ ((100 + rate) ÷ 100), to cents,
// halves away from zero. Each call takes it out again.
double withoutTax(double amt, double ratePercent);

} // namespace tv::margins
