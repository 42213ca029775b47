#pragma once
#include <QString>

namespace tv::store {
class Database;
}

namespace tv::businesssetup {

// What the name reads when general.num10 is 0: the reports' "Not specified",
// or blank, as the adjustment and copy screens show it.
enum class NoScenario { NotSpecified, Blank };

// The current scenario's name as every report heading shows it: "Not
// specified" (or blank) when general.num10 is 0, else the name of the scenario
// with that id, empty when no scenario has it.
QString currentScenarioName(store::Database& db, NoScenario none = NoScenario::NotSpecified);

} // namespace tv::businesssetup
