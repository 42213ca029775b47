/*
 * Checks the calendar that maps dates to plan years and plan months, both counted from the start
 * date, and the timing codes that stand for sets of those months. The conversions are tested in
 * both directions and at the edges of a year, where an error would put a day into the wrong plan
 * year.
 */
#include "store/plancalendar.h"

#include <gtest/gtest.h>

using tv::store::PlanCalendar;

TEST(PlanCalendar, YearsMonthsAndNamesFollowTheStartDate)
{
    // Names follow the start month: from July, code 7 is the seventh month, January. Code 13 is
    // named after the first month, July, and code 15 after the third, September.
    struct Case {
        QDate start;
        int q;
        QDate first, last;
        QString code1, code7, code13, code15;
    } cases[] = {
        {{2026, 7, 1}, 1, {2026, 7, 1}, {2027, 6, 30}, "Jul", "Jan", "Qtr-Jul", "Qtr-Sep"},
        {{2026, 7, 1}, 3, {2028, 7, 1}, {2029, 6, 30}, "Jul", "Jan", "Qtr-Jul", "Qtr-Sep"},
        {{2026, 1, 1}, 2, {2027, 1, 1}, {2027, 12, 31}, "Jan", "Jul", "Qtr-Jan", "Qtr-Mar"},
        {{2026, 4, 1}, 1, {2026, 4, 1}, {2027, 3, 31}, "Apr", "Oct", "Qtr-Apr", "Qtr-Jun"},
        // A leap-day start: the next years start on 28 February and no day is lost.
        {{2024, 2, 29}, 1, {2024, 2, 29}, {2025, 2, 27}, "Feb", "Aug", "Qtr-Feb", "Qtr-Apr"},
        {{2024, 2, 29}, 2, {2025, 2, 28}, {2026, 2, 27}, "Feb", "Aug", "Qtr-Feb", "Qtr-Apr"},
    };
    for (const Case& c : cases) {
        PlanCalendar cal(c.start);
        EXPECT_EQ(cal.firstDay(c.q), c.first) << c.start.toString();
        EXPECT_EQ(cal.lastDay(c.q), c.last) << c.start.toString();
        // Years must join without a gap or overlap: for the leap-day start, 27 February 2025 is
        // followed by 28 February as the first day of year 2.
        EXPECT_EQ(cal.lastDay(c.q).addDays(1), cal.firstDay(c.q + 1));
        EXPECT_EQ(cal.planYearOf(c.first), c.q);
        EXPECT_EQ(cal.planYearOf(c.last), c.q);
        EXPECT_EQ(cal.planYearOf(c.last.addDays(1)), c.q + 1);
        EXPECT_EQ(cal.timingName(1), c.code1);
        EXPECT_EQ(cal.timingName(7), c.code7);
        EXPECT_EQ(cal.timingName(13), c.code13);
        EXPECT_EQ(cal.timingName(15), c.code15);
        EXPECT_EQ(cal.timingName(16), "All mths");
    }
}

TEST(PlanCalendar, MonthsOfAPlanYear)
{
    PlanCalendar cal(QDate(2026, 7, 1));
    // Month 7 of a plan year starting in July already lies in the next calendar year.
    EXPECT_EQ(cal.monthStart(1, 7), QDate(2027, 1, 1));
    EXPECT_EQ(cal.monthEnd(1, 8), QDate(2027, 2, 28));
    EXPECT_EQ(cal.monthOf(QDate(2027, 2, 15)), 8);
    // The day before the start gives plan year 0, not an error.
    EXPECT_EQ(cal.planYearOf(QDate(2026, 6, 30)), 0);
    // Turns a calendar year into a plan year number: 2028 - 2026 + 1 = 3. yearOf() goes the other
    // way.
    EXPECT_EQ(cal.index(2028), 3);
    EXPECT_EQ(cal.yearOf(3), 2028);
}

TEST(PlanCalendar, TimingCodesExpand)
{
    using tv::store::timingMonths;
    using tv::store::timingMultiplier;
    EXPECT_EQ(timingMonths(5), QList<int>({5}));
    EXPECT_EQ(timingMonths(13), QList<int>({1, 4, 7, 10}));
    EXPECT_EQ(timingMonths(14), QList<int>({2, 5, 8, 11}));
    EXPECT_EQ(timingMonths(15), QList<int>({3, 6, 9, 12}));
    EXPECT_EQ(timingMonths(16).size(), 12);
    EXPECT_TRUE(timingMonths(0).isEmpty());
    EXPECT_TRUE(timingMonths(17).isEmpty());
    EXPECT_EQ(timingMultiplier(3), 1);
    EXPECT_EQ(timingMultiplier(14), 4);
    EXPECT_EQ(timingMultiplier(16), 12);
    // The list-free walk over a code's months gives the same months in the
    // same order, and the multiplier their number, for every code.
    for (int code = -2; code <= 18; ++code) {
        QList<int> walked;
        tv::store::forEachTimingMonth(code, [&](int m) { walked << m; });
        // The loop runs past both ends of the valid codes. There the walk must visit no month and
        // the multiplier must be 0, so an amount multiplied by it vanishes.
        EXPECT_EQ(walked, timingMonths(code)) << code;
        EXPECT_EQ(timingMultiplier(code), timingMonths(code).size()) << code;
    }
}
