#pragma once
#include <QHash>

namespace tv::store {
class Database;
}

namespace tv::businesssetup {

// The area of a crop or pasture enterprise in a plan year, in area units.
//
// It is the sum of the usable areas of the paddocks allocated to the
// enterprise-year that year (`padd` rows with that enterprise-year id and
// year; an allocation whose paddock is missing from the register adds 0).
// When that sum is 0 (no paddock allocated, or only paddocks of usable area
// 0) it is the enterprise's size for the year in `entsize` (matched on the
// enterprise's master id; of several rows the last stored counts), and 0
// when there is none. The result is not rounded.
//
// entYearId is `ent.entid` of the enterprise-year, entMasterId its `entone`
// (the master `entone.entid`), year the plan year (`nyear`). The two ids are
// never mixed: allocations point to enterprise-years, sizes to masters.
double enterpriseArea(store::Database& db, int entYearId, int entMasterId, int year);

// The same for an enterprise-year row looked up by its id; 0 when there is
// no such row.
double enterpriseArea(store::Database& db, int entYearId);

// The first half of the rule alone: the usable area allocated to the
// enterprise-year in the year.
double allocatedArea(store::Database& db, int entYearId, int year);

// The same rule for a whole business at once, for calculators that ask it of
// every enterprise-year: the tables are read once, then asked per row.
class EnterpriseAreas {
public:
    static EnterpriseAreas load(store::Database& db);
    double area(int entYearId, int year) const;

private:
    static qint64 key(int id, int year) { return (qint64(id) << 32) | quint32(year); }
    QHash<qint64, double> paddocks_; // enterprise-year id, year -> usable area
    QHash<qint64, double> sizes_;    // enterprise master id, year -> size (last row stored)
    QHash<int, int> master_;         // enterprise-year id -> enterprise master id
};

} // namespace tv::businesssetup
