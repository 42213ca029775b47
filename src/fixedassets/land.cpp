/*
 * Handles what is particular to land parcels: exact whole-number values, entry checks that refuse
 * before anything is stored, revaluation, and a depreciation run that falls back to the base year.
 */
#include "fixedassets/land.h"

#include "fixedassets/capitalitems.h"
#include "fixedassets/depreciation.h"
#include "fixedassets/period.h"
#include "store/database.h"
#include "store/error.h"
#include "store/plancalendar.h"

namespace tv::fixedassets {

// Both factors are widened before multiplying: 50,000 times 50,000 is 2,500,000,000, too large for
// a 32-bit int.
double landValue(int pricePerHa, int ha) { return double(qint64(pricePerHa) * qint64(ha)); }

void checkParcel(const Asset& a, bool bought, const QString& dateTitle)
{
    const QString who = a.cname.trimmed().isEmpty() ? QStringLiteral("The parcel") : QStringLiteral("\"%1\"").arg(a.cname.trimmed());
    const QString entry = QStringLiteral("Checking data entry");
    if (a.ha <= 0)
        throw Refusal(entry, who + QStringLiteral(" has no hectares. Enter its area."));
    // A negative price is refused in either case; only an exact 0 depends on `bought`.
    if (a.purperha < 0 || (a.purperha == 0 && !bought))
        throw Refusal(entry, who + QStringLiteral(" has no price. Enter its price per hectare."));
    if (!a.dpurdate.isValid())
        throw Refusal(dateTitle, who + QStringLiteral(" has no purchase date. Enter the date it was bought."));
}

void saveRevaluation(store::Database& db, const store::PlanCalendar& calendar, Asset& a, int pricePerHa, const QDate& date)
{
    if (pricePerHa != 0 && !date.isValid())
        throw Error(QStringLiteral("\"%1\" has a revalued price but no date. Enter the date of the revaluation.").arg(a.cname.trimmed()));
    a.revperha = pricePerHa;
    a.drevalue = pricePerHa != 0 ? date : QDate();
    // A price of 0 clears both values here, just as the line before clears the date.
    a.brevalman = a.brevaltax = landValue(pricePerHa, a.ha);
    // itemPlaceOf throws for an empty date, so it is asked only when a revaluation exists.
    if (a.drevalue.isValid())
        a.nyear = itemPlaceOf(calendar, a.drevalue).nyear;
    saveAsset(db, a);
}

void refreshChartRowNames(store::Database& db)
{
    // Where no chart row matches, coalesce keeps the stored name; with duplicates the lowest rid
    // wins.
    db.assign(QStringLiteral("assets"), QStringLiteral("nglidname"),
              QStringLiteral("coalesce((SELECT n.cname FROM nominal n WHERE n.nglid = assets.nglid ORDER BY n.rid LIMIT 1), nglidname)"));
}

void depnForSetPeriodOrBaseYear(const shell::Globals& g, store::Database& db)
{
    if (depnPeriod(g).isValid())
        depnForSetPeriod(g, db);
    else
        depnForYear(db, 1);
}

} // namespace tv::fixedassets
