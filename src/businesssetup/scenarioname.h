#pragma once
#include <QString>

namespace tv::store {
class Database;
}

namespace tv::businesssetup {

// The current scenario's name as every report heading shows it: "Not
// specified" when general.num10 is 0, else the name of the scenario with that
// id, empty when no scenario has it.
QString currentScenarioName(store::Database& db);

} // namespace tv::businesssetup
