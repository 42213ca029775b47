#pragma once
#include <QString>

class QWidget;

namespace tv::shell {
struct Session;
}

namespace tv::statements::screens {

// A statement screen opens only while the plan has a year: otherwise the user
// is told how to make one. True when the screen may open.
bool planYearsOrNotice(shell::Session& s, QWidget* parent, const QString& title);

// A year choice sets the depreciation period to that plan year (q = 1 the base year).
void setPeriodOfYear(shell::Session& s, int q);

} // namespace tv::statements::screens
