/*
 * Checks how general.num10 picks the name shown for the current scenario.
 */
#include "businesssetup/scenarioname.h"
#include "sessionfixture.h"

#include <gtest/gtest.h>

using namespace tv;

TEST(ScenarioName, FollowsTheCurrentScenarioSetting)
{
    test::SessionFixture f;
    f.s.db.exec("INSERT INTO scenario (scenid, scenname) VALUES (7, 'Dry year  ')");
    // Scenario 7 loses the trailing blanks of its stored name; 99, which has no row, gives an
    // empty string.
    const struct {
        int num10;
        const char* expected;
    } cases[] = {{0, "Not specified"}, {1, "Original"}, {7, "Dry year"}, {99, ""}};
    for (const auto& c : cases) {
        f.s.db.exec("UPDATE general SET num10=?", {c.num10});
        EXPECT_EQ(businesssetup::currentScenarioName(f.s.db), QString(c.expected)) << c.num10;
    }
}
