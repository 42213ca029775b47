/*
 * The two dates in the settings are the shared state: setting a plan year writes both, and later
 * reads and engine runs take them from there.
 */
#include "fixedassets/period.h"

#include "session/globals.h"
#include "store/error.h"
#include "store/plancalendar.h"

namespace tv::fixedassets {

Period setDepnPeriod(shell::Globals& g, const store::PlanCalendar& calendar, int q)
{
    if (!calendar.isValid())
        throw Error(QStringLiteral("The business has no start date for its base year, so no plan year can be chosen."));
    const Period p{calendar.firstDay(q), calendar.lastDay(q)};
    g.gbldepsdate = p.first;
    g.gbldepfdate = p.last;
    return p;
}

Period setDepnPeriod(shell::Globals& g, store::Database& db, int q)
{
    return setDepnPeriod(g, store::PlanCalendar::fromDatabase(db), q);
}

Period depnPeriod(const shell::Globals& g) { return {g.gbldepsdate, g.gbldepfdate}; }

QList<Asset> depnForSetPeriod(const shell::Globals& g, store::Database& db)
{
    // No check is needed first: depn throws before it touches the database if a date is empty or
    // the two are reversed.
    return depn(db, g.gbldepsdate, g.gbldepfdate);
}

} // namespace tv::fixedassets
