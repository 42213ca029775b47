/*
 * Lets a statement screen open only when the plan has a year, and moves the session's depreciation
 * period to a chosen year. The period stays as it was when the calendar read from the database is
 * not valid.
 */
#include "statements/screens/statementscreens.h"

#include "businesssetup/enterprises.h"
#include "fixedassets/period.h"
#include "shell/launchers.h"
#include "session/session.h"
#include "store/plancalendar.h"
#include "ui/messages.h"

namespace tv::statements::screens {

bool planYearsOrNotice(shell::Session& s, QWidget* parent, const QString& title)
{
    if (businesssetup::planYearSpan(s.db).count() > 0)
        return true;
    ui::inform(parent, title, shell::conditionNotice(shell::LaunchCondition::PlanYears));
    return false;
}

void setPeriodOfYear(shell::Session& s, int q)
{
    const store::PlanCalendar calendar = store::PlanCalendar::fromDatabase(s.db);
    if (calendar.isValid())
        fixedassets::setDepnPeriod(s.g, calendar, q);
}

} // namespace tv::statements::screens
