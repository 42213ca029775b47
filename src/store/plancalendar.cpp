/*
 * Converts between dates and plan years or months by adding whole months to one start date.
 * planYearOf finds the year a date lies in, and monthOf builds on it and on monthStart. The timing
 * functions read codes 1 to 16 as months counted from the start month, not from January.
 */
#include "store/plancalendar.h"

#include "store/database.h"

namespace tv::store {

PlanCalendar::PlanCalendar(const QDate& yrstartdate) : start_(yrstartdate) {}

PlanCalendar PlanCalendar::fromDatabase(Database& db)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT yrstartdate FROM general LIMIT 1"));
    return PlanCalendar(QDate::fromString(v.toString(), Qt::ISODate));
}

QDate PlanCalendar::firstDay(int q) const { return start_.addMonths(12 * (q - 1)); }

QDate PlanCalendar::lastDay(int q) const { return start_.addMonths(12 * q).addDays(-1); }

QDate PlanCalendar::monthStart(int q, int m) const { return start_.addMonths(12 * (q - 1) + (m - 1)); }

QDate PlanCalendar::monthEnd(int q, int m) const { return start_.addMonths(12 * (q - 1) + m).addDays(-1); }

int PlanCalendar::planYearOf(const QDate& d) const
{
    // Whole months from the start, then step back where the day has not come yet.
    int months = (d.year() - start_.year()) * 12 + (d.month() - start_.month());
    // With a start of 15 July 2020, 10 July 2021 first counts as 12 months; 15 July 2021 is later
    // than the date, so the count drops to 11 and the plan year is 1.
    while (start_.addMonths(months) > d)
        --months;
    while (start_.addMonths(months + 1) <= d)
        ++months;
    // Integer division drops the fraction toward zero, so months before the start need their own
    // formula: -1 and -12 give year 0, -13 gives -1.
    return months >= 0 ? months / 12 + 1 : -((-months - 1) / 12);
}

int PlanCalendar::monthOf(const QDate& d) const
{
    const int q = planYearOf(d);
    for (int m = 12; m >= 1; --m)
        if (monthStart(q, m) <= d)
            return m;
    return 1;
}

QStringList PlanCalendar::timingNames() const
{
    QStringList out;
    const int first = start_.isValid() ? start_.month() : 1;
    for (int i = 0; i < 12; ++i)
        out << monthName((first - 1 + i) % 12 + 1);
    // The quarter names reuse the first three entries, so the months must already be in the list.
    for (int i = 0; i < 3; ++i)
        out << QStringLiteral("Qtr-") + out[i];
    out << QStringLiteral("All mths");
    return out;
}

QString PlanCalendar::timingName(int code) const
{
    const QStringList n = timingNames();
    return code >= 1 && code <= 16 ? n[code - 1] : QString();
}

QList<int> timingMonths(int code)
{
    if (code >= 1 && code <= 12)
        return {code};
    if (code >= 13 && code <= 15) {
        const int m = code - 12;
        return {m, m + 3, m + 6, m + 9};
    }
    if (code == 16)
        return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    return {};
}

QString monthName(int m)
{
    static const char* const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return m >= 1 && m <= 12 ? QString::fromLatin1(names[m - 1]) : QString();
}

} // namespace tv::store
