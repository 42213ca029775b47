#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace tv::store {
class Database;
}

namespace tv::risk {

// One row of `sheep`: a month, flock, class and value.
struct SheepRow {
    int num = 0, nyear = 0, nmonth = 0, entno = 0;
    QString entname;
    int nclass = 0;
    QString classname;
    int valuenum = 0;
    QString valuename;
    double bvalue = 0;
};

inline constexpr int kSheepClasses = 19, kSheepValues = 10;

// The fixed flock, class and value names of the simulator's nineteen classes.
int flockOfClass(int nclass);
QString flockName(int entno);
QString className(int nclass);
QString valueName(int valuenum);

// One month of values, value-major: values[v - 1][c - 1] is value v of class c.
using SheepMonth = std::array<std::array<double, kSheepClasses>, kSheepValues>;

// The 190 rows of one month under the fixed names, value by value and class by
// class within each value, numbered on from num (which is advanced); values
// rounded to two decimals.
void appendMonthRows(QList<SheepRow>& out, int& num, int year, int month, const SheepMonth& values);

// A derived value: first value x partner value of the same year, month, flock
// and class, written under its own value number and name.
struct DerivedPair {
    int first, partner, derived;
    QString name;
};
// The three pairs of the fixed names: wool, sale and purchase value.
const QList<DerivedPair>& fixedDerivedPairs();

// The derived rows of rows, pair by pair and within each pair in row order,
// numbered on from the largest num present. The partner is found by key; when
// several rows match the last one counts; without a partner the product is 0.
QList<SheepRow> derivedRows(const QList<SheepRow>& rows, const QList<DerivedPair>& pairs);

// The rows of the unattended sheep file's records (records 1 and 2 are
// headings): value field n after the month is value ((n-1) div 19) + 1 of class
// ((n-1) mod 19) + 1.
QList<SheepRow> sheepRowsFromRecords(const QList<QStringList>& records);

// `sheep` as stored, in table order.
QList<SheepRow> readSheep(store::Database& db);
// Replaces the whole of `sheep` in one transaction.
void replaceSheep(store::Database& db, const QList<SheepRow>& rows);
// Appends the derived values of what `sheep` holds, in one transaction.
int appendDerivedValues(store::Database& db, const QList<DerivedPair>& pairs);

} // namespace tv::risk
