/*
 * Loads three percentile workbooks into sysdata tables and keeps the sheep values of general,
 * which are edited as units but stored as hundredths. readPercentileWorkbooks only reads and
 * checks, throwing on a missing book or percentile, and its result goes to
 * replacePercentileTables, so a bad workbook is refused before a table is touched. The sheep
 * values have their own read and store pair, and storeSheepValuesAndRanges wraps the store with
 * the price ranges in an outer transaction.
 */
#include "risk/percentiletables.h"

#include "platform/files.h"
#include "platform/spreadsheet.h"
#include "risk/riskfiles.h"
#include "store/bulkinsert.h"
#include "store/database.h"
#include "store/error.h"
#include "store/numbers.h"
#include "store/schema.h"

#include <QFileInfo>
#include <QSet>

#include <cmath>

namespace tv::risk {

namespace {
// When a folder holds both formats, the .xlsx book is taken and the .xls one is not looked at.
platform::Sheet book(const QString& folder, const QString& base)
{
    for (const QString& ext : {QStringLiteral(".xlsx"), QStringLiteral(".xls")}) {
        const QString p = platform::findCaseless(folder, base + ext);
        if (!p.isEmpty())
            return platform::readWorkbook(p);
    }
    throw Error(QStringLiteral("The workbook %1.xls (or .xlsx) is not in %2; no percentile table was changed.").arg(base, folder));
}

// Numeric cells are used as they are; others go through their text, so "45.5 c" counts as 45.5 and
// a text without leading digits as 0.
double number(const QVariant& v)
{
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
        return v.toDouble();
    return leadingNumber(platform::cellText(v));
}

bool blank(const QVariantList& row)
{
    for (const QVariant& v : row)
        if (!platform::cellText(v).trimmed().isEmpty())
            return false;
    return true;
}

// The data rows (row 2 on, blank ones skipped), checked for one row at each
// even percentile 0 to 100.
QList<QVariantList> dataRows(const platform::Sheet& s, const QString& base)
{
    QList<QVariantList> rows;
    QSet<int> seen;
    // Index 0 is the heading row. A later row that has only a remark in its first cell is not
    // blank: it reads as percentile 0 and collides with the real row 0.
    for (int r = 1; r < s.rows.size(); ++r) {
        if (blank(s.rows[r]))
            continue;
        const int p = int(std::trunc(number(s.rows[r].value(0))));
        if (p >= 0 && p <= 100 && p % 2 == 0) {
            if (seen.contains(p))
                throw Error(QStringLiteral("%1 has two rows at percentile %2; no percentile table was changed.").arg(base).arg(p));
            seen.insert(p);
        }
        // Rows at odd or out-of-range percentiles are kept too; they are merely exempt from the
        // duplicate check.
        rows << s.rows[r];
    }
    for (int p = 0; p <= 100; p += 2)
        if (!seen.contains(p))
            throw Error(QStringLiteral("%1 has no row at percentile %2; no percentile table was changed.").arg(base).arg(p));
    return rows;
}

double price(const QVariantList& row, int col) { return roundTo(number(row.value(col)), 0); }
int percentileOf(const QVariantList& row) { return int(std::trunc(number(row.value(0)))); }
} // namespace

// All three books are opened before the rows of the first are checked. One sheet row fans out into
// one table row per price column, and num counts on across sheet rows, starting again for each
// table.
PercentileLoad readPercentileWorkbooks(const QString& folder)
{
    const platform::Sheet wool = book(folder, QStringLiteral("woolpercentile"));
    const platform::Sheet meat = book(folder, QStringLiteral("sheeppercentile"));
    const platform::Sheet crop = book(folder, QStringLiteral("croppercentile"));
    PercentileLoad l;
    int num = 0;
    for (const QVariantList& r : dataRows(wool, QStringLiteral("woolpercentile")))
        for (int m = 17; m <= 27; ++m)
            l.wool << QVariantList{++num, m, percentileOf(r), price(r, 1 + m - 17)};
    num = 0;
    for (const QVariantList& r : dataRows(meat, QStringLiteral("sheeppercentile")))
        for (int t = 1; t <= 3; ++t)
            l.meat << QVariantList{++num, t, percentileOf(r), price(r, t)};
    // The series names come from the heading row, columns 1 to 6; an empty sheet gives empty names
    // here and is then refused by dataRows.
    QStringList names;
    for (int k = 1; k <= 6; ++k)
        names << (crop.rows.isEmpty() ? QString() : platform::cellText(crop.rows[0].value(k)).trimmed());
    num = 0;
    for (const QVariantList& r : dataRows(crop, QStringLiteral("croppercentile")))
        for (int k = 1; k <= 6; ++k)
            l.crop << QVariantList{++num, k, names[k - 1], percentileOf(r), price(r, k)};
    return l;
}

// The column lists must keep the order in which readPercentileWorkbooks builds its rows. The
// single commit comes after all three tables.
void replacePercentileTables(store::Database& sys, const PercentileLoad& load)
{
    store::Transaction t(sys, store::Transaction::LeavesChangeFlag);
    store::replaceRows(sys, store::sysdataTable(QStringLiteral("woolpercentiles")), {"num", "micron", "percentile", "price"}, load.wool);
    store::replaceRows(sys, store::sysdataTable(QStringLiteral("meatpercentiles")), {"num", "type", "percentile", "price"}, load.meat);
    store::replaceRows(sys, store::sysdataTable(QStringLiteral("croppercentiles")), {"num", "ncrop", "cropname", "percentile", "price"},
                       load.crop);
    t.commit();
}

// A stored 4250 is returned as 42.5. Without a row in general every value is 0. The micron value
// is not scaled.
SheepValues readSheepValues(store::Database& db)
{
    const QVariantMap g = db.rows(QStringLiteral("SELECT num33, num37, num39, num40, num41 FROM general ORDER BY rid LIMIT 1")).value(0);
    SheepValues v;
    v.skin = g["num39"].toDouble() / 100;
    v.tradeLamb = g["num40"].toDouble() / 100;
    v.heavyLamb = g["num41"].toDouble() / 100;
    v.mutton = g["num33"].toDouble() / 100;
    v.micron = g["num37"].toInt();
    return v;
}

void storeSheepValues(store::Database& db, const SheepValues& v)
{
    // Rounding comes before the conversion because 4.35 * 100 is slightly below 435 in floating
    // point and would be cut to 434.
    auto hundredths = [](double x) { return qlonglong(roundTo(x * 100, 0)); };
    store::Transaction t(db);
    // The order must match the column order in both halves of the statement; the list is bound
    // twice, first for SET and then for WHERE.
    const QVariantList values{hundredths(v.skin), hundredths(v.tradeLamb), hundredths(v.heavyLamb), hundredths(v.mutton), v.micron};
    // Values left as they were are not stored again.
    db.exec(QStringLiteral("UPDATE general SET num39 = ?, num40 = ?, num41 = ?, num33 = ?, num37 = ? "
                           "WHERE NOT (num39 IS ? AND num40 IS ? AND num41 IS ? AND num33 IS ? AND num37 IS ?)"),
            values + values);
    t.commit();
}

void storeSheepValuesAndRanges(store::Database& db, const QString& sysdataPath, const SheepValues& v,
                               const QList<PriceRange>& ranges)
{
    const store::TableDef& def = store::sysdataTable(QStringLiteral("priceranges"));
    // sysdata joins the business database's connection for the save, so one
    // commit writes both files.
    const store::Attachment shipped(db, sysdataPath, QStringLiteral("shipped"));
    // Declared after the attachment, so it is destroyed first and the transaction ends while
    // sysdata is still attached. storeSheepValues opens and commits a transaction of its own
    // inside this one, so saving both or neither depends on that nesting.
    store::Transaction t(db);
    for (const PriceRange& r : ranges)
        db.update(def, r.rid, {{"num", r.num}, {"cname", r.cname}, {"nrange", r.nrange}}, QStringLiteral("shipped"));
    storeSheepValues(db, v);
    t.commit();
}

} // namespace tv::risk
