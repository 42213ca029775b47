/*
 * Holds a fixed table of launchers and carries out what each asks for before its screen opens.
 * findLauncher turns a name into a table row; prepareLaunch takes that row, writes its type to
 * gentemp and tests its condition against the database. The result is a text, empty when the
 * screen may open. Opening the screen is left to the caller.
 */
#include "shell/launchers.h"

#include "store/database.h"
#include "store/error.h"

namespace tv::shell {

namespace {
using C = LaunchCondition;

// Several launchers can share a screen and differ only in the type: croppadd and pastpadd both
// open selectpaddock, one with C and one with P. The names must be unique, since the search stops
// at the first match.
constexpr Launcher kLaunchers[] = {
    // Set-up and opening balance sheet.
    {"ledgers", 0, C::Always, "ledgers"},
    {"suta", 0, C::Always, "suta"},
    {"assetalloc", 0, C::Always, "assetallocation"},
    // Paddock selection and movements.
    {"croppadd", 'C', C::Always, "selectpaddock"},
    {"pastpadd", 'P', C::Always, "selectpaddock"},
    {"livemovec", 'C', C::Always, "livemovec"},
    {"livemovep", 'P', C::Always, "livemovec"},
    {"livemoveb", 'B', C::Always, "livemove2"},
    {"livemovet", 'T', C::Always, "livemove2"},
    // Closing values and gross margins need enterprise years.
    {"tradaccc", 'C', C::EnterpriseYears, "tradacc"},
    {"tradaccp", 'P', C::EnterpriseYears, "tradacc"},
    {"tradaccb", 'B', C::EnterpriseYears, "tradacc"},
    {"tradacct", 'T', C::EnterpriseYears, "tradacc"},
    {"gmc", 'C', C::EnterpriseYears, "gmcrop"},
    {"gmp", 'P', C::EnterpriseYears, "gmpasture"},
    {"gmb", 'B', C::EnterpriseYears, "gmanimal"},
    {"gmt", 'T', C::EnterpriseYears, "gmanimal"},
    {"gmo", 'O', C::EnterpriseYears, "gm"},
    {"gmbypaddock", 'C', C::EnterpriseYears, "gmbypaddock"},
    {"cropgmc", 'C', C::Always, "gmpadd"},
    {"cropgmp", 'P', C::Always, "gmpadd"},
    // Work on plan years.
    {"transfers", 0, C::PlanYears, "transfers"},
    {"costs", 0, C::PlanYears, "costs"},
    {"suadjust2", 0, C::PlanYears, "suadjust2"},
    {"adjustments2", 0, C::PlanYears, "adjustments2"},
    {"copyyear2", 0, C::PlanYears, "copyyear2"},
    // The first one-year forms: on no menu or hub.
    {"suadjust", 0, C::PlanYears, "suadjust"},
    {"adjustments", 0, C::PlanYears, "adjustments"},
    // Land and assets in the plan.
    {"landbuy", 0, C::Always, "landbuy"},
    {"landsell", 0, C::Always, "landsell"},
    {"landrevalue", 0, C::Always, "landrevalue"},
    {"ncabuy", 0, C::Always, "ncabuy"},
    {"ncasell", 0, C::Always, "ncasell"},
    // Scenarios and enterprise reports.
    {"scenario", 0, C::Always, "scenario"},
    {"gmreport", 0, C::Always, "gmreport"},
    {"entreport", 0, C::Always, "entreport"},
    {"rotations", 0, C::Always, "rotations"},
};
} // namespace

std::span<const Launcher> launchers() { return kLaunchers; }

// The pointer leads into the static table, so it stays valid while the program runs and must not
// be deleted. The comparison is case-sensitive; an unknown name gives null.
const Launcher* findLauncher(const QString& name)
{
    for (const Launcher& l : kLaunchers)
        if (name == QLatin1String(l.name))
            return &l;
    return nullptr;
}

void handOverType(store::Database& db, QChar type)
{
    // Written only when it differs, so what was read before stays current.
    store::Transaction t(db, store::Transaction::LeavesChangeFlag);
    // IS NOT also counts a null cptype as different, where <> would pass over it. With C already
    // stored, handing over C touches no row.
    db.exec(QStringLiteral("UPDATE gentemp SET cptype=? WHERE cptype IS NOT ?"), {QString(type), QString(type)});
    t.commit();
}

bool conditionHolds(store::Database& db, LaunchCondition c)
{
    switch (c) {
    case LaunchCondition::Always:
        return true;
    case LaunchCondition::EnterpriseYears:
        // The table test comes first because a query on a missing ent would fail; a data set
        // without that table simply has no enterprise years.
        return db.tableExists(QStringLiteral("ent")) && db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM ent)")).toInt() == 1;
    case LaunchCondition::PlanYears:
        // A null lastyear converts to 0, so the condition does not hold.
        return db.scalar(QStringLiteral("SELECT lastyear FROM general LIMIT 1")).toDouble() > 0;
    }
    return false;
}

QString conditionNotice(LaunchCondition c)
{
    switch (c) {
    case LaunchCondition::Always:
        return QString();
    case LaunchCondition::EnterpriseYears:
        return QStringLiteral("Create enterprises first: there are no enterprises for any plan year yet (Setup, Enterprises).");
    case LaunchCondition::PlanYears:
        return QStringLiteral("Create plan years first: select the enterprises of the plan years (Setup, Enterprises, Select enterprises).");
    }
    return QString();
}

QString prepareLaunch(store::Database& db, const Launcher& l)
{
    // The type is written before the condition is tested, so it stays in gentemp even when the
    // launch is refused. For gmc with an empty ent, C is stored and the notice about enterprises
    // comes back.
    if (l.type != 0)
        handOverType(db, QChar::fromLatin1(l.type));
    return conditionHolds(db, l.condition) ? QString() : conditionNotice(l.condition);
}

} // namespace tv::shell
