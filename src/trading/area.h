#pragma once
#include "trading/ids.h"

#include <QHash>

namespace tv::store {
class Database;
}

namespace tv::trading {

// The area of a crop or pasture enterprise in a plan year: the usable areas of
// the paddocks its enterprise-year uses that year (`padd`, `paddock.usable`; a
// paddock missing from the register adds 0); when they sum to 0, the
// enterprise's size for the year (`entsize.nsize` of its master id, the last
// such row); else 0. Not rounded. Loaded once, then asked per enterprise-year.
class EnterpriseAreas {
public:
    static EnterpriseAreas load(store::Database& db);
    double area(EntYearId entYear, int year) const;

private:
    static qint64 key(int id, int year) { return (qint64(id) << 32) | quint32(year); }
    QHash<qint64, double> paddocks_; // enterprise-year id, year -> usable area
    QHash<qint64, double> sizes_;    // enterprise master id, year -> size
    QHash<int, int> master_;         // enterprise-year id -> enterprise master id
};

} // namespace tv::trading
