#pragma once
#include <QList>
#include <QString>
#include <QVariantMap>

namespace tv::store {
class Database;
}

namespace tv::businesssetup {

inline constexpr int kSizeYears = 10;
inline constexpr int kMaxSize = 99999; // whole area units, the box takes five digits

// One crop or pasture enterprise and its size in each of the (at most ten)
// plan years, in whole area units.
struct EnterpriseSizeRow {
    int num = 0;     // position in the list, from 1
    QString cname;
    int entone = 0;  // enterprise master id
    QString lorp;    // "C" or "P"
    double sizes[kSizeYears] = {};
};

struct EnterpriseSizes {
    int firstYear = 0;
    // Plan years shown (N): from the base year to the latest enterprise-year.
    int years = 0;
    // Fewer than two plan years have enterprise-years: only a notice is shown.
    bool tooFewYears = true;
    QString scenario; // the current scenario's name, or "Not specified"
    QList<EnterpriseSizeRow> rows;
};

// The sizes of every crop and pasture enterprise for the plan years shown
// (of two stored rows for one enterprise and year, the later counts).
EnterpriseSizes loadEnterpriseSizes(store::Database& db);

// Stores the sizes of the years shown (and in the plan): an existing
// `entsize` row is updated (of several, the last stored), a missing one is
// added with the next `num`. Throws tv::Error with nothing written for a size
// that is negative, not whole, or above 99,999. Call inside a transaction.
void saveEnterpriseSizes(store::Database& db, const EnterpriseSizes& sizes);

// The report rows (`adjustarea`): written before each report, one per listed
// enterprise, and read back in list order. Emptied when the screen closes.
QList<QVariantMap> fillSizeReport(store::Database& db, const EnterpriseSizes& sizes);
void clearSizeReport(store::Database& db);

// The column headings of the year columns: the year in four digits, empty
// past the years shown.
QString sizeYearHeading(const EnterpriseSizes& sizes, int k);

// The sizes of one plan year as the older one-year screen edits them: every
// `entsize` row of the year in stored order, each change stored at once.
struct YearSize {
    qint64 rid = 0;
    QString entname;
    QString lorpname;
    int nsize = 0;
};
QList<YearSize> sizesOfYear(store::Database& db, int year);
// Throws tv::Error for a size that is not a whole number from 0 to 999,999.
void setYearSize(store::Database& db, qint64 rid, double size);
// The total arable area of a year (`area`), and its change (same limits).
int yearArea(store::Database& db, int year);
void setYearArea(store::Database& db, int year, double area);

} // namespace tv::businesssetup
