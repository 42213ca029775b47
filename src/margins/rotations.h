#pragma once
#include <QList>
#include <QString>

namespace tv::store {
class Database;
}

namespace tv::margins {

inline constexpr int kRotationColumns = 10;

// One paddock's use over the year columns from a starting year: a name
// stands where the paddock passes to another enterprise or is used again after
// a year without use (flag 1), and the flag after the last column marks where
// the period ends.
struct RotationRow {
    int num = 0; // paddock id
    QString paddockname;
    QString names[kRotationColumns];
    int flags[kRotationColumns] = {};
};

// Every paddock in stored order; names are the enterprise-years' names cut to
// 20 characters; of several uses of a paddock in a year the last stored counts.
QList<RotationRow> buildRotations(store::Database& db, int startYear, int columns);

} // namespace tv::margins
