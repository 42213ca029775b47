#include "fixedassets/period.h"
#include "session/globals.h"
#include "store/error.h"
#include "store/plancalendar.h"

#include <gtest/gtest.h>

using namespace tv;

TEST(DepnPeriod, IsThePlanYearOfTheCalendar)
{
    const struct {
        QDate start;
        int q;
        QDate first, last;
    } cases[] = {
        {{2020, 7, 1}, 1, {2020, 7, 1}, {2021, 6, 30}},
        {{2020, 7, 1}, 2, {2021, 7, 1}, {2022, 6, 30}},
        // A 29 February start: every year starts on the day the calendar gives,
        // so the day itself belongs to the base year and no day is skipped.
        {{2024, 2, 29}, 1, {2024, 2, 29}, {2025, 2, 27}},
        {{2024, 2, 29}, 2, {2025, 2, 28}, {2026, 2, 27}},
        {{2024, 2, 29}, 5, {2028, 2, 29}, {2029, 2, 27}},
    };
    for (const auto& c : cases) {
        shell::Globals g;
        const fixedassets::Period p = fixedassets::setDepnPeriod(g, store::PlanCalendar(c.start), c.q);
        EXPECT_EQ(g.gbldepsdate, c.first) << c.start.toString() << " q" << c.q;
        EXPECT_EQ(g.gbldepfdate, c.last) << c.start.toString() << " q" << c.q;
        EXPECT_EQ(p.first, c.first);
        EXPECT_EQ(fixedassets::depnPeriod(g).last, c.last);
    }
}

TEST(DepnPeriod, NeedsAStartDate)
{
    shell::Globals g;
    EXPECT_THROW(fixedassets::setDepnPeriod(g, store::PlanCalendar(), 1), Error);
    EXPECT_FALSE(g.gbldepsdate.isValid());
}
