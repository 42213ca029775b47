/*
 * Holds the values in memory as a list of lines and carries edits back to `products` by a line's
 * num. load fills the list, shown turns one type into a list of indexes, and save and reject work
 * through those indexes. A deleted line keeps its place and only has its flag set, so indexes
 * handed out earlier still fit. leave removes rows from the table and does not touch the lines in
 * memory.
 */
#include "margins/valuelist.h"

#include "store/database.h"
#include "store/error.h"
#include "store/numbers.h"

#include <algorithm>

namespace tv::margins {

namespace {

ValueLine fromRow(const QVariantMap& r)
{
    ValueLine v;
    v.num = r.value("num").toInt();
    v.cname = r.value("cname").toString();
    v.prodtype = r.value("prodtype").toInt();
    v.amt = r.value("amt").toDouble();
    v.ldelete = r.value("ldelete").toBool();
    v.lused = r.value("lused").toBool();
    v.units = r.value("units").toString();
    return v;
}

QVariantMap fields(const ValueLine& v)
{
    return {{"num", v.num},         {"cname", v.cname},    {"prodtype", v.prodtype}, {"amt", v.amt},
            {"ldelete", v.ldelete}, {"lused", v.lused},    {"units", v.units}};
}

// When several rows share a num, the one with the lowest rid is taken, the same row reject reads.
// An invalid result means no row.
QVariant ridOf(store::Database& db, int num)
{
    return db.scalar(QStringLiteral("SELECT rid FROM products WHERE num = ? ORDER BY rid LIMIT 1"), {num});
}

} // namespace

ValueList ValueList::load(store::Database& db)
{
    ValueList out;
    for (const QVariantMap& r :
         db.rows(QStringLiteral("SELECT num, cname, prodtype, amt, ldelete, lused, units FROM products WHERE ldelete = 0 ORDER BY rid")))
        out.lines_ << fromRow(r);
    // Above every stored number, marked rows' included: a new line never takes
    // the number of a row still waiting to be removed, so Save and Reject find
    // only its own row.
    out.next_ = db.scalar(QStringLiteral("SELECT coalesce(max(num), 0) + 1 FROM products")).toInt();
    return out;
}

QList<int> ValueList::shown(int type) const
{
    QList<int> out;
    for (int i = 0; i < lines_.size(); ++i)
        if (lines_[i].prodtype == type && !lines_[i].ldelete)
            out << i;
    return out;
}

int ValueList::addLine(int type)
{
    ValueLine v;
    // The number is used up at once, saved or not: with next_ at 8, two new lines get 8 and 9.
    v.num = next_++;
    v.cname = QString::fromLatin1(kNewValueName);
    v.prodtype = type;
    lines_ << v;
    return int(lines_.size()) - 1;
}

void ValueList::save(store::Database& db, int type) const
{
    const QList<int> rows = shown(type);
    // Names are checked in a pass of their own, so an empty one throws before the first write.
    for (int i : rows)
        if (lines_[i].cname.trimmed().isEmpty())
            throw Error(QStringLiteral("Line %1 has no name. Type a name for the value, or delete the line.")
                            .arg(rows.indexOf(i) + 1));
    for (int i : rows) {
        const ValueLine& v = lines_[i];
        // Looked up again on each save, so a new line is inserted once and updated from then on.
        const QVariant rid = ridOf(db, v.num);
        if (rid.isValid())
            db.update(QStringLiteral("products"), rid.toLongLong(), fields(v));
        else
            db.insert(QStringLiteral("products"), fields(v));
    }
}

void ValueList::reject(store::Database& db, int type)
{
    for (int i : shown(type)) {
        ValueLine& v = lines_[i];
        const auto rows = db.rows(
            QStringLiteral("SELECT num, cname, prodtype, amt, ldelete, lused, units FROM products WHERE num = ? ORDER BY rid LIMIT 1"),
            {v.num});
        if (!rows.isEmpty()) {
            v = fromRow(rows.first());
            v.ldelete = false;
        } else {
            // Kept aside because the reset sets num to 0, and a later save finds the row by num.
            const int num = v.num;
            v = ValueLine{};
            v.num = num;
            v.cname = QString::fromLatin1(kNewValueName);
            v.prodtype = type;
        }
    }
}

bool ValueList::markDeleted(store::Database& db, int index)
{
    ValueLine& v = lines_[index];
    if (v.lused)
        return false;
    v.ldelete = true;
    if (const QVariant rid = ridOf(db, v.num); rid.isValid())
        db.update(QStringLiteral("products"), rid.toLongLong(), {{"ldelete", true}});
    return true;
}

int ValueList::leave(store::Database& db)
{
    QSqlQuery q = db.exec(QStringLiteral("DELETE FROM products WHERE ldelete <> 0 OR cname = ?"), {QString::fromLatin1(kNewValueName)});
    // Qt gives -1 when the number of rows is not known; that counts as 0.
    return std::max(0, q.numRowsAffected());
}

SalesTax salesTaxOf(store::Database& db, store::Database& sys)
{
    const QString country = db.scalar(QStringLiteral("SELECT trim(country) FROM gentemp LIMIT 1")).toString();
    SalesTax t;
    const auto rows = sys.rows(QStringLiteral("SELECT gst, gstrate FROM country WHERE trim(country) = ? ORDER BY rid LIMIT 1"), {country});
    // A country without a match leaves the word empty and the rate at 0.
    if (!rows.isEmpty()) {
        t.word = rows.first().value("gst").toString().trimmed();
        t.rate = rows.first().value("gstrate").toDouble();
    }
    return t;
}

// At 15 percent, 115 gives 115 / 1.15 = 100; a second call on that 100 gives 86.96.
double withoutTax(double amt, double ratePercent) { return roundTo(amt / ((100.0 + ratePercent) / 100.0), 2); }

} // namespace tv::margins
