/*
 * Turns the rows of a sheep workbook into SheepRow records, for two kinds of sheet. The fixed
 * layout needs no preparation: each row becomes a value-by-class table handed to appendMonthRows.
 * The self-describing kind takes two steps, since readSheepLayout must first find and check the
 * counts and names that selfDescribingSheepRows then uses to place every cell. Reading works on
 * the sheet in memory alone; storeSheepLayout is the part that writes to the database.
 */
#include "risk/sheepbooks.h"

#include "risk/riskfiles.h"
#include "store/database.h"
#include "store/error.h"
#include "store/numbers.h"

#include <cmath>

namespace tv::risk {

namespace {
// Rows may differ in length, so a position outside the sheet gives an invalid QVariant and callers
// need no bounds checks of their own.
QVariant cell(const platform::Sheet& s, int row, int col)
{
    if (row < 0 || row >= s.rows.size() || col < 0 || col >= s.rows[row].size())
        return QVariant();
    return s.rows[row][col];
}
// The number a cell gives: a number as it stands, a text by the number it begins with.
double number(const QVariant& v)
{
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
        return v.toDouble();
    return leadingNumber(platform::cellText(v));
}
// Cuts toward zero and does not round: 3.9 gives 3, and -3.9 gives -3.
int whole(const QVariant& v) { return int(std::trunc(number(v))); }
QString name(const QVariant& v) { return platform::cellText(v).trimmed(); }
} // namespace

QString sheetColumnLabel(int k) { return platform::columnName(k - 1).toUpper(); }

QList<SheepRow> fixedLayoutSheepRows(const platform::Sheet& sheet)
{
    QList<SheepRow> out;
    int num = 0;
    for (int r = 0; r < sheet.rows.size(); ++r) {
        SheepMonth m{};
        // v and c count from 1 while columns count from 0, and the first two columns hold year and
        // month. Value 1 of class 1 is thus at index 2, and value 2 of class 1 lies kSheepClasses
        // columns further on.
        for (int v = 1; v <= kSheepValues; ++v)
            for (int c = 1; c <= kSheepClasses; ++c)
                m[v - 1][c - 1] = number(cell(sheet, r, 2 + (v - 1) * kSheepClasses + c - 1));
        appendMonthRows(out, num, whole(cell(sheet, r, 0)), whole(cell(sheet, r, 1)), m);
    }
    return out;
}

// The bounds are running totals. With counts 5, 3, 0 and 4 they are 5, 8, 8 and 12, so class 6
// belongs to enterprise 2 and class 9 to enterprise 4, passing over the empty third. The last
// bound is not tested: whatever lies above the third goes to 4.
int SheepLayout::enterpriseOf(int s) const
{
    if (s <= bounds[0])
        return 1;
    if (s <= bounds[1])
        return 2;
    if (s <= bounds[2])
        return 3;
    return 4;
}

SheepLayout readSheepLayout(const platform::Sheet& sheet)
{
    SheepLayout l;
    auto last = [&](const QString& marker) {
        // Stays -1 when no row has the marker, and the fields read from that record then keep
        // their defaults.
        int found = -1;
        for (int r = 0; r < sheet.rows.size(); ++r)
            if (name(cell(sheet, r, 0)).toLower().startsWith(marker))
                found = r;
        return found;
    };
    if (const int r = last(QStringLiteral("ent")); r >= 0) {
        l.enterprises = whole(cell(sheet, r, 1));
        for (int k = 0; k < 4; ++k)
            l.enterpriseNames[k] = name(cell(sheet, r, 2 + k));
    }
    if (const int r = last(QStringLiteral("subclass")); r >= 0)
        l.classes = whole(cell(sheet, r, 1));
    // Without this record the bounds stay 0 and every class falls to enterprise 4.
    if (const int r = last(QStringLiteral("subnumber")); r >= 0)
        for (int k = 0; k < 4; ++k)
            l.counts[k] = whole(cell(sheet, r, 1 + k));
    if (const int r = last(QStringLiteral("value")); r >= 0)
        l.values = whole(cell(sheet, r, 1));
    // A missing record leaves the count at 0 and is refused here too, so the "subclass" and
    // "value" records are required while the other two are not.
    if (l.classes < 1 || l.classes > 32)
        throw Error(QStringLiteral("The sheep workbook gives %1 classes in its \"subclass\" record; 1 to 32 can be read. Nothing was changed.")
                        .arg(l.classes));
    if (l.values < 1 || l.values > 10)
        throw Error(QStringLiteral("The sheep workbook gives %1 values in its \"value\" record; 1 to 10 can be read. Nothing was changed.")
                        .arg(l.values));
    // Both rows exist by now, since the checks above fail without them.
    const int rc = last(QStringLiteral("subclass")), rv = last(QStringLiteral("value"));
    for (int k = 0; k < l.classes; ++k)
        l.classNames << name(cell(sheet, rc, 2 + k));
    for (int k = 0; k < l.values; ++k)
        l.valueNames << name(cell(sheet, rv, 2 + k));
    int b = 0;
    for (int k = 0; k < 4; ++k) {
        b += l.counts[k];
        l.bounds[k] = b;
    }
    return l;
}

// The layout must come from readSheepLayout: a class count of 0 would divide by zero, and the name
// lists must be as long as their counts.
QList<SheepRow> selfDescribingSheepRows(const platform::Sheet& sheet, const SheepLayout& l)
{
    QList<SheepRow> out;
    int num = 0;
    for (int r = 5; r < sheet.rows.size(); ++r) {
        const int year = whole(cell(sheet, r, 0)), month = whole(cell(sheet, r, 1));
        for (int k = 1; k <= l.classes * l.values; ++k) {
            // With 3 classes and 2 values, k = 5 gives value 4 / 3 + 1 = 2 and class 4 % 3 + 1 =
            // 2, read from index 6, column G.
            const int v = (k - 1) / l.classes + 1, s = (k - 1) % l.classes + 1;
            SheepRow row;
            row.num = ++num;
            row.nyear = year;
            row.nmonth = month;
            row.entno = l.enterpriseOf(s);
            row.entname = l.enterpriseNames[row.entno - 1];
            row.nclass = s;
            row.classname = l.classNames[s - 1];
            row.valuenum = v;
            row.valuename = l.valueNames[v - 1];
            row.bvalue = roundTo(leadingNumber(platform::cellText(cell(sheet, r, k + 1))), 2);
            out << row;
        }
    }
    return out;
}

const QList<DerivedPair>& selfDescribingDerivedPairs()
{
    static const QList<DerivedPair> p{{4, 5, 104, QStringLiteral("wool value")},
                                      {6, 7, 106, QStringLiteral("sale value")},
                                      {8, 9, 108, QStringLiteral("purchase value")}};
    return p;
}

void storeSheepLayout(store::Database& db, const SheepLayout& l)
{
    // Only counts that differ are written: a workbook of the layout already
    // kept changes nothing and makes no backup due.
    const QVariant rid = db.scalar(QStringLiteral("SELECT rid FROM general ORDER BY rid LIMIT 1"));
    // With no row in general there is nothing to update, and none is created.
    if (!rid.isValid())
        return;
    store::Transaction t(db);
    // The bounds are kept, not the counts of each enterprise: 5, 3, 0 and 4 are stored as 5, 8, 8
    // and 12.
    db.update(QStringLiteral("general"), rid.toLongLong(),
              {{"num26", l.enterprises}, {"num27", l.classes}, {"num28", l.bounds[0]}, {"num29", l.bounds[1]}, {"num30", l.bounds[2]},
               {"num31", l.bounds[3]}, {"num32", l.values}});
    t.commit();
}

} // namespace tv::risk
