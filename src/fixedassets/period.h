#pragma once
#include "fixedassets/depreciation.h"

namespace tv::shell {
struct Globals;
}
namespace tv::store {
class Database;
class PlanCalendar;
}

namespace tv::fixedassets {

// Sets the depreciation period of the settings (gbldepsdate, gbldepfdate) to
// plan year q of the calendar (1 = the base year) and returns it. Every screen
// that shows the figures of a plan year sets its period through this, so the
// period always matches the plan calendar, a 29 February start included.
Period setDepnPeriod(shell::Globals& g, const store::PlanCalendar& calendar, int q);
// The same for the open business's calendar. Throws tv::Error when the
// business has no start date.
Period setDepnPeriod(shell::Globals& g, store::Database& db, int q);

// The period the settings hold.
Period depnPeriod(const shell::Globals& g);

// Runs the engine for the period the settings hold. Throws tv::Error when none is set.
QList<Asset> depnForSetPeriod(const shell::Globals& g, store::Database& db);

} // namespace tv::fixedassets
