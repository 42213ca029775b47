#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace tv::store {

class Database;

// The plan calendar. Plan year q (1 = the base year) runs from the start date
// plus 12(q-1) months to the day before the start date plus 12q months, so every
// day lies in exactly one plan year, a 29 February start included. Month 1 of
// every plan year is the month of the start date. A plan year is named by the
// calendar year it begins in: firstyear + q - 1.
class PlanCalendar {
public:
    PlanCalendar() = default;
    explicit PlanCalendar(const QDate& yrstartdate);
    // From general.yrstartdate of the open business database.
    static PlanCalendar fromDatabase(Database& db);

    bool isValid() const { return start_.isValid(); }
    QDate startDate() const { return start_; }
    int firstYear() const { return start_.year(); }

    // q for a plan year named by its calendar year, and back.
    int index(int year) const { return year - firstYear() + 1; }
    int yearOf(int q) const { return firstYear() + q - 1; }

    QDate firstDay(int q) const;
    QDate lastDay(int q) const;
    // First and last day of month m (1..12) of plan year q.
    QDate monthStart(int q, int m) const;
    QDate monthEnd(int q, int m) const;
    // The plan year q a date falls in (may be 0 or negative before the plan).
    int planYearOf(const QDate& d) const;
    // The month 1..12 of its plan year that a date falls in.
    int monthOf(const QDate& d) const;

    // The sixteen timing names: codes 1..12 the month names from the start
    // month, 13..15 "Qtr-" with the names of codes 1..3, 16 "All mths".
    QStringList timingNames() const;
    QString timingName(int code) const;

private:
    QDate start_;
};

// The months (1..12 of the plan year) a timing code falls in: 1-12 that month,
// 13 months 1,4,7,10; 14 months 2,5,8,11; 15 months 3,6,9,12; 16 every month.
// Any other code falls in none.
QList<int> timingMonths(int code);
// The same months without a list, for the calculators that spread every line:
// f(month) for each month of the code, in the order timingMonths gives them.
template <class F>
void forEachTimingMonth(int code, F&& f)
{
    if (code >= 1 && code <= 12) {
        f(code);
    } else if (code >= 13 && code <= 16) {
        const int step = code == 16 ? 1 : 3;
        for (int m = code == 16 ? 1 : code - 12; m <= 12; m += step)
            f(m);
    }
}
// How many times a line's amount counts in the year: 1, 4 or 12 (0 for a bad code).
inline int timingMultiplier(int code)
{
    return code >= 1 && code <= 12 ? 1 : code >= 13 && code <= 15 ? 4 : code == 16 ? 12 : 0;
}
// Three-letter English month name, 1 = "Jan".
QString monthName(int calendarMonth);

} // namespace tv::store
