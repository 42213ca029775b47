#pragma once
#include "fixedassets/assetrecord.h"

namespace tv::shell {
struct Globals;
}
namespace tv::store {
class Database;
class PlanCalendar;
} // namespace tv::store

namespace tv::fixedassets {

// Land is held in parcels of whole hectares at a whole price per hectare; its
// values are those prices times the hectares, exactly.
double landValue(int pricePerHa, int ha);

// Refuses a parcel the opening or the purchase screen is about to store
// (tv::Refusal: a missing date under `dateTitle`, the rest under "Checking
// data entry"). Every parcel needs hectares and a purchase date. A parcel
// held at the start needs a price as well, or it would be worth nothing; one
// bought in the plan may cost nothing, and its payment is then 0.
void checkParcel(const Asset& a, bool bought, const QString& dateTitle);

// A revaluation of a parcel at `pricePerHa` on `date` (0 and an empty date:
// no revaluation). The revalued value counts from the plan year of the date,
// which becomes `nyear`; without a revaluation `nyear` is kept. Stores the
// asset. Throws tv::Error for a price without a date.
void saveRevaluation(store::Database& db, const store::PlanCalendar& calendar, Asset& a, int pricePerHa, const QDate& date);

// Copies each asset's chart-row name into nglidname.
void refreshChartRowNames(store::Database& db);

// Runs the depreciation engine for the period the settings hold, or for the
// base year when they hold none.
void depnForSetPeriodOrBaseYear(const shell::Globals& g, store::Database& db);

} // namespace tv::fixedassets
