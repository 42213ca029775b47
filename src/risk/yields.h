#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace tv::store {
class Database;
}

namespace tv::risk {

struct YieldRow {
    int num = 0, yr = 0, entid = 0;
    QString entname;
    double yield = 0;
};

inline constexpr int kCropColumns = 12;

// The enterprise ids of the crop columns, from record 3 of the yields file
// (value columns 1 to 12): the whole part of each, 0 where it is not above 0.
// The list stops at the last column whose id is above 0.
QList<int> cropColumns(const QList<QStringList>& records);

// The rows of the yields file's records: records 5 on, one row per crop column,
// the enterprise's name from `entone` (empty when no enterprise has the id),
// yields rounded to three decimals.
QList<YieldRow> yieldRowsFromRecords(store::Database& db, const QList<QStringList>& records);

// Replaces the whole of `yield` in one transaction.
void replaceYields(store::Database& db, const QList<YieldRow>& rows);

} // namespace tv::risk
