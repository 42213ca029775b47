#pragma once
#include "businesssetup/enterprisearea.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace tv::store {
class Database;
}
namespace tv::trading {
struct AccountYear;
}

namespace tv::margins {

// What the crop, pasture and paddock grids multiply a line's quantity per
// area unit by, read once for the whole business so that every loaded line of
// every year can be priced without a query of its own.
//
// A line that carries a paddock is priced and recomputed with that paddock's
// usable area, wherever it is shown: pricing it with the whole enterprise's
// area would show a price the paddock never had, and retyping that price
// would multiply the paddock's quantity by the enterprise's hectares.
class LineAreas {
public:
    static LineAreas load(store::Database& db);

    // The enterprise-year's area in the plan year (the one enterprise-area rule).
    double enterprise(int entYearId, int year) const { return enterprises_.area(entYearId, year); }
    // A paddock's usable area in the register; 0 for a paddock not there.
    double paddock(int paddid) const { return usable_.value(paddid, 0.0); }
    // The area a line is priced with: its paddock's when it has one, else its
    // own enterprise-year's in its own year.
    double ofLine(int entYearId, int year, int paddid) const
    {
        return paddid > 0 ? paddock(paddid) : enterprise(entYearId, year);
    }

private:
    businesssetup::EnterpriseAreas enterprises_;
    QHash<int, double> usable_;
};

// The number of head a livestock enterprise starts and ends a plan year with,
// as its trading account's row of that year holds them.
struct HerdFigures {
    double opening = 0;
    double closing = 0;
    bool operator==(const HerdFigures&) const = default;
};

// The trading accounts' rows of every year, and each enterprise-year's
// account, read once when the livestock screen opens (nothing on that screen
// changes them); asked again at each change of year or enterprise.
class HerdBook {
public:
    static HerdBook load(store::Database& db);
    // From rows already read; enterprise-year ids map to their accounts.
    HerdBook(const QList<trading::AccountYear>& rows, QHash<int, int> accountOfEntYear);

    // The account's row of that year only, never another year's: 0 and 0 when
    // there is no account or no row of the year.
    HerdFigures ofAccount(int account, int year) const;
    // The same for an enterprise-year through its trading account (`ent.nglid`).
    HerdFigures ofEnterpriseYear(int entYearId, int year) const
    {
        return ofAccount(accountOfEntYear_.value(entYearId, 0), year);
    }

private:
    static qint64 key(int account, int year) { return (qint64(account) << 32) | quint32(year); }
    QHash<qint64, HerdFigures> figures_; // account, year -> the first stored row's figures
    QHash<int, int> accountOfEntYear_;
};

// One paddock in use in a plan year: a `padd` row with what the paddock
// screen shows beside it.
struct PaddockInUse {
    int paddid = 0;
    int year = 0;
    QString name;       // as the allocation copied it from the register
    int entYearId = 0;  // the enterprise-year that uses it that year
    QString lorp;       // that enterprise's type
    double usable = 0;  // the register's usable area; 0 when the paddock is gone
    QString enterprise; // the enterprise-year's name
};

// Every paddock allocation of every year, in stored order, and the choosers'
// rules over them.
class PaddocksInUse {
public:
    static PaddocksInUse load(store::Database& db);

    // No paddock in the register at all (the screen then offers only Exit).
    bool registerEmpty() const { return registerEmpty_; }

    // The year's paddocks as the chooser lists them: by name, a name shared by
    // two in stored order. With entYearId above 0 only that enterprise-year's.
    QList<PaddockInUse> listed(int year, int entYearId = 0) const;
    // The one chosen when the year (or enterprise-year) is: the first stored
    // allocation, whatever its name; none when nothing is in use.
    std::optional<PaddockInUse> first(int year, int entYearId = 0) const;
    // The one a name picks: of two allocations sharing the name, the one
    // stored first.
    std::optional<PaddockInUse> named(int year, const QString& name, int entYearId = 0) const;

private:
    QList<PaddockInUse> rows_; // stored order
    bool registerEmpty_ = true;
};

} // namespace tv::margins
