#pragma once
// What the copy of the base year and the adjustments it applies share (used
// by scenarios/basecopy.cpp and scenarios/copyadjust.cpp only): the plan's
// enterprise-years read once, which enterprises a target year takes from
// where, and the scaling of whole amounts in SQL.
#include "scenarios/basecopy.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantList>

namespace tv::businesssetup {
class EnterpriseAreas;
}
namespace tv::store {
class Database;
}

namespace tv::scenarios::copying {

// Whole units, halves away from zero, as tv::roundTo(x, 0) does, for amounts
// that are scaled in the database; every ? is the factor.
QString scaledWhole(const QString& field, const QString& factor = QStringLiteral("?"));

// The binds of `times` scaled amounts by f, then the rest.
QVariantList factored(double f, int times, const QVariantList& rest);

struct EntRow {
    int entid = 0, entone = 0, nyear = 0, baseyear = 0, nglid = 0;
    bool lused = false;
    QString lorp, cname;
};

struct Plan {
    int first = 0, last = 0;
    QList<EntRow> ents;                 // stored order
    QHash<qint64, int> ownRow;          // (entone, year) -> index of the last row of that year
    QHash<int, int> byEntid;            // entid -> first row
    QHash<int, EntRow> owner;           // account -> the enterprise that owns it
    struct Chart {
        int band = 0, nsc = 0, npc = 0;
    };
    QHash<int, Chart> chart;

    static qint64 key(int entone, int year) { return (qint64(entone) << 32) | quint32(year); }
    const EntRow* own(int entone, int year) const
    {
        const auto it = ownRow.constFind(key(entone, year));
        return it == ownRow.cend() ? nullptr : &ents[*it];
    }
};

// One enterprise copied into the target year.
struct Copied {
    int entone = 0;
    int source = 0; // enterprise-year id in the source year
    int sourceYear = 0;
    int target = 0; // its own row in the target year
    QString lorp;
    // A crop or pasture: what it sells and harvests is counted by its area.
    bool byArea() const { return lorp == QLatin1String("C") || lorp == QLatin1String("P"); }
};

struct YearPlan {
    int year = 0, q = 0;
    QList<Copied> copied;    // in the order of their source rows
    QSet<int> copiedMasters; // entone
    QSet<int> keptEntYears;  // every enterprise-year id of the enterprises left alone
};

// The area rule of one sales movement of a crop, as a yield adjustment has it:
// the value per unit from the area the movement was valued with (areaFrom),
// the quantity after the factor to three decimals, and the value again from
// that unit value and the area of the year (areaTo). Without a quantity or
// an area to take a unit value from, the movement stays as it was.
void priceByArea(AdjustedMovement& m, double f, double areaFrom, double areaTo);

// Applies the scenario's adjustments of the year to what was just copied into it.
void adjustYear(store::Database& db, const Plan& p, const YearPlan& y, const CopyOptions& o,
                const businesssetup::EnterpriseAreas& areas);

} // namespace tv::scenarios::copying
