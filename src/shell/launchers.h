#pragma once
#include <QString>

#include <span>

namespace tv::store {
class Database;
}

namespace tv::shell {

// A launcher prepares one screen and opens it: it may hand an enterprise type
// to the screen through gentemp.cptype, and it may open the screen only while
// the data allow it. Screens register under their own names; the menu and the
// hubs run launchers by the launcher's name.
enum class LaunchCondition {
    Always,
    EnterpriseYears, // at least one enterprise-year row in ent
    PlanYears,       // general.lastyear above 0
};

struct Launcher {
    const char* name;
    char type; // the enterprise type handed over, 0 for none
    LaunchCondition condition;
    const char* screen;
};

// The launchers that only hand over a type, test a condition and open their
// screen. Launchers that do more (the new business, the import batch, the
// cashflow entry) are registered as targets by their own subsystems.
std::span<const Launcher> launchers();
const Launcher* findLauncher(const QString& name);

// Writes type into cptype of the one gentemp row and commits. Not a change to
// the business data, so it does not make a backup due.
void handOverType(store::Database& db, QChar type);

bool conditionHolds(store::Database& db, LaunchCondition c);

// What the user is told when a launcher's condition keeps its screen shut.
QString conditionNotice(LaunchCondition c);

// Runs a launcher up to the opening of its screen: hands over its type, then
// tests its condition. Returns an empty text when the screen may open, else
// the notice for the user.
QString prepareLaunch(store::Database& db, const Launcher& l);

} // namespace tv::shell
