#pragma once
#include <QList>
#include <QString>
#include <QVariantList>

namespace tv::store {
class Database;
}

namespace tv::risk {

// The three percentile workbooks (woolpercentile, sheeppercentile and
// croppercentile, .xls or .xlsx, any letter case) of a folder, read whole and
// checked before anything is written: every series needs exactly one row at
// each even percentile 0 to 100 (blank sheet rows are skipped). Prices are
// rounded to whole units. Rows as the tables take them:
// wool (num, micron, percentile, price), meat (num, type, percentile, price),
// crop (num, ncrop, cropname, percentile, price).
struct PercentileLoad {
    QList<QVariantList> wool, meat, crop;
};
PercentileLoad readPercentileWorkbooks(const QString& folder);

// Replaces the three tables together in one transaction on sysdata.
void replacePercentileTables(store::Database& sys, const PercentileLoad& load);

// The sheep values of the risk analysis in general: four values kept as
// hundredths (rounded, not cut) and the wool fibre diameter in microns.
struct SheepValues {
    double skin = 0, tradeLamb = 0, heavyLamb = 0, mutton = 0; // num39, num40, num41, num33
    int micron = 0;                                            // num37
};
SheepValues readSheepValues(store::Database& db);
void storeSheepValues(store::Database& db, const SheepValues& v);

// A row of the shipped price ranges as the sheep values screen edits it.
struct PriceRange {
    qint64 rid = 0;
    int num = 0, nrange = 0;
    QString cname;
};
// The sheep values screen's one save: the values in the business database
// and the price ranges in sysdata (at sysdataPath), both or neither.
void storeSheepValuesAndRanges(store::Database& db, const QString& sysdataPath, const SheepValues& v,
                               const QList<PriceRange>& ranges);

} // namespace tv::risk
