/*
 * Turns the wide month records of the sheep file into flat `sheep` rows and works out money values
 * from them. A record becomes a SheepMonth grid, which appendMonthRows unrolls into rows with
 * fixed names and a running number. replaceSheep stores such rows; appendDerivedValues then reads
 * the table back, multiplies paired values in derivedRows and adds the products as further rows.
 * Reading and both ways of writing share one column list, so a new column has to go into
 * columns(), values() and readSheep together.
 */
#include "risk/sheepdata.h"

#include "risk/riskfiles.h"
#include "store/bulkinsert.h"
#include "store/database.h"
#include "store/numbers.h"
#include "store/schema.h"

#include <QHash>

#include <algorithm>

namespace tv::risk {

namespace {
const char* const kClassNames[kSheepClasses] = {
    "Merino ewe weaned", "Merino ewe hoggett", "Merino ewe maiden", "Merino ewe", "Merino ewe old",
    "Merino male weaned", "Merino male hogget", "Merino male mature", "Merino lamb", "Cross ewe weaned",
    "Cross ewe hogget", "Cross ewe maiden", "Cross ewe mature", "Cross ewe old", "Cross male weaned",
    "Cross male hogget", "Cross male mature", "Cross lamb", "Trade lamb"};
const char* const kValueNames[kSheepValues] = {"Opening number", "Closing number", "Opening weight", "Opening age",
                                               "No. shorn", "Kg of wool", "No. sold", "Sale weight",
                                               "No. purchased", "Purchase weight"};

const QStringList& columns()
{
    static const QStringList c{"num", "nyear", "nmonth", "entno", "entname", "nclass", "classname", "valuenum", "valuename", "bvalue"};
    return c;
}

// The order has to match columns(), since names and values are passed as two separate lists and
// pair up by position.
QVariantList values(const SheepRow& r)
{
    return {r.num, r.nyear, r.nmonth, r.entno, r.entname, r.nclass, r.classname, r.valuenum, r.valuename, r.bvalue};
}

// Packs the year into the high 32 bits and gives month, flock, class and value a byte apiece, so
// class 3, value 6 ends in 0x0306. The four small parts are masked to 8 bits: numbers up to 255
// stay distinct, and 256 would look like 0.
quint64 key(int year, int month, int entno, int nclass, int valuenum)
{
    // Years and months as the simulator writes them fit easily; the key only
    // has to tell apart the rows of one load.
    return (quint64(quint32(year)) << 32) ^ (quint64(quint32(month) & 0xff) << 24) ^ (quint64(quint32(entno) & 0xff) << 16)
        ^ (quint64(quint32(nclass) & 0xff) << 8) ^ quint64(quint32(valuenum) & 0xff);
}
} // namespace

// Classes 1 to 9 are flock 1 and 10 to 18 flock 2; what lies above, normally just class 19, is
// flock 3.
int flockOfClass(int nclass) { return nclass <= 9 ? 1 : nclass <= 18 ? 2 : 3; }
QString flockName(int entno)
{
    return entno == 1 ? QStringLiteral("Merino") : entno == 2 ? QStringLiteral("Merino Cross") : QStringLiteral("Trade lamb");
}
QString className(int nclass)
{
    return nclass >= 1 && nclass <= kSheepClasses ? QString::fromLatin1(kClassNames[nclass - 1]) : QString();
}
QString valueName(int v) { return v >= 1 && v <= kSheepValues ? QString::fromLatin1(kValueNames[v - 1]) : QString(); }

// num is raised before use, so a caller starting at 0 gets rows 1 to 190 and the next month goes
// on at 191.
void appendMonthRows(QList<SheepRow>& out, int& num, int year, int month, const SheepMonth& values)
{
    for (int v = 1; v <= kSheepValues; ++v)
        for (int c = 1; c <= kSheepClasses; ++c) {
            SheepRow r;
            r.num = ++num;
            r.nyear = year;
            r.nmonth = month;
            r.entno = flockOfClass(c);
            r.entname = flockName(r.entno);
            r.nclass = c;
            r.classname = className(c);
            r.valuenum = v;
            r.valuename = valueName(v);
            r.bvalue = roundTo(values[v - 1][c - 1], 2);
            out << r;
        }
}

// In the first pair, value 5 (number shorn) times value 6 (kg of wool) is written as value 104.
// The derived numbers lie above the ten stored values and still fit the single byte that key()
// keeps for them.
const QList<DerivedPair>& fixedDerivedPairs()
{
    static const QList<DerivedPair> p{{5, 6, 104, QStringLiteral("wool value")},
                                      {7, 8, 106, QStringLiteral("sale value")},
                                      {9, 10, 108, QStringLiteral("purchase value")}};
    return p;
}

// Two passes: the first indexes the rows by key and finds the largest num, the second walks the
// rows once per pair. With 120 in value 5 and 4.5 in value 6 of the same class and month, the
// first fixed pair gives a row 104 holding 540. Products go to a separate list, so one pair cannot
// feed on the result of another.
QList<SheepRow> derivedRows(const QList<SheepRow>& rows, const QList<DerivedPair>& pairs)
{
    int num = 0;
    QHash<quint64, double> byKey;
    byKey.reserve(rows.size());
    for (const SheepRow& r : rows) {
        num = std::max(num, r.num);
        byKey.insert(key(r.nyear, r.nmonth, r.entno, r.nclass, r.valuenum), r.bvalue); // the last one wins
    }
    QList<SheepRow> out;
    for (const DerivedPair& p : pairs)
        for (const SheepRow& r : rows) {
            if (r.valuenum != p.first)
                continue;
            // Copying the source row carries over its year, month, flock and class; the number,
            // value and name are then overwritten.
            SheepRow d = r;
            d.num = ++num;
            d.valuenum = p.derived;
            d.valuename = p.name;
            d.bvalue = roundTo(r.bvalue * byKey.value(key(r.nyear, r.nmonth, r.entno, r.nclass, p.partner), 0.0), 2);
            out << d;
        }
    return out;
}

QList<SheepRow> sheepRowsFromRecords(const QList<QStringList>& records)
{
    QList<SheepRow> out;
    int num = 0;
    for (int i = 2; i < records.size(); ++i) {
        const QStringList& f = records[i];
        // A short record gives empty strings for its missing fields instead of an index out of
        // range.
        auto field = [&](int k) { return k < f.size() ? f[k] : QString(); };
        SheepMonth m{};
        // Field 1 is the year, field 2 the month, and the values start at field 3 in blocks of 19
        // classes. Value 2 of class 1 is therefore field 3 + 19 = 22, and value 10 of class 19 is
        // field 192.
        for (int v = 1; v <= kSheepValues; ++v)
            for (int c = 1; c <= kSheepClasses; ++c)
                m[v - 1][c - 1] = leadingNumber(field(3 + kSheepClasses * (v - 1) + c - 1));
        appendMonthRows(out, num, wholePart(field(1)), wholePart(field(2)), m);
    }
    return out;
}

// The map keys used here are the names in columns(), which also build the SELECT.
QList<SheepRow> readSheep(store::Database& db)
{
    QList<SheepRow> out;
    for (const QVariantMap& m : db.rows(QStringLiteral("SELECT %1 FROM sheep ORDER BY rid").arg(columns().join(QStringLiteral(", "))))) {
        SheepRow r;
        r.num = m["num"].toInt();
        r.nyear = m["nyear"].toInt();
        r.nmonth = m["nmonth"].toInt();
        r.entno = m["entno"].toInt();
        r.entname = m["entname"].toString();
        r.nclass = m["nclass"].toInt();
        r.classname = m["classname"].toString();
        r.valuenum = m["valuenum"].toInt();
        r.valuename = m["valuename"].toString();
        r.bvalue = m["bvalue"].toDouble();
        out << r;
    }
    return out;
}

void replaceSheep(store::Database& db, const QList<SheepRow>& rows)
{
    QList<QVariantList> v;
    v.reserve(rows.size());
    for (const SheepRow& r : rows)
        v << values(r);
    store::replaceRows(db, store::businessTable(QStringLiteral("sheep")), columns(), v);
}

// Works from what the table holds at the time of the call, so the base rows must be stored first.
// Returns the number of rows added.
int appendDerivedValues(store::Database& db, const QList<DerivedPair>& pairs)
{
    const QList<SheepRow> derived = derivedRows(readSheep(db), pairs);
    store::Transaction t(db);
    store::BulkInsert ins(db, store::businessTable(QStringLiteral("sheep")), columns());
    for (const SheepRow& r : derived)
        ins.add(values(r));
    t.commit();
    return int(derived.size());
}

} // namespace tv::risk
