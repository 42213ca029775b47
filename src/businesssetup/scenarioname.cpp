/*
 * Finds the current scenario's name through the id held in general.num10.
 */
#include "businesssetup/scenarioname.h"

#include "store/database.h"
#include "store/numbers.h"

namespace tv::businesssetup {

QString currentScenarioName(store::Database& db, NoScenario none)
{
    // An empty table or a null value also reads as 0, and so counts as no scenario.
    const int id = int(roundTo(db.scalar(QStringLiteral("SELECT num10 FROM general ORDER BY rid LIMIT 1")).toDouble(), 0));
    if (id == 0)
        return none == NoScenario::Blank ? QString() : QStringLiteral("Not specified");
    return db.scalar(QStringLiteral("SELECT scenname FROM scenario WHERE scenid = ? ORDER BY rid LIMIT 1"), {id})
        .toString()
        .trimmed();
}

} // namespace tv::businesssetup
