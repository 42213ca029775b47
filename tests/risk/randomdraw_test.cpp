// The draw prototype: its ranges, its draws with both bounds included, the
// pause at a bound, and the depreciation period of the chosen plan year.
#include "risk/randomdraw.h"
#include "risk/screens/randomdraw.h"
#include "sessionfixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace tv;
using namespace tv::risk;

namespace {

TEST(RandomDraw, BothEndsOfARangeAreDrawn)
{
    // The draw r lies in 0 to 1 and is spread over hi - lo + 1 whole numbers, so both bounds can
    // come up. For 2001 to 2020 that is 20 years: 0.5 gives 10 and so 2011, 0.9999 gives 19 and so
    // 2020. A range of one number gives that number.
    struct Case {
        int lo, hi;
        double r;
        int drawn;
    };
    for (const Case& c : {Case{2001, 2020, 0.0, 2001}, Case{2001, 2020, 0.9999, 2020}, Case{2001, 2020, 0.5, 2011},
                          Case{1, 1000, 0.999, 1000}, Case{7, 7, 0.6, 7}})
        EXPECT_EQ(drawBetween(c.lo, c.hi, c.r), c.drawn) << c.lo << " " << c.hi << " " << c.r;
}

class DrawScreen : public ::testing::Test {
protected:
    std::unique_ptr<screens::RandomDrawScreen> screen(QList<double> draws)
    {
        auto w = std::make_unique<screens::RandomDrawScreen>(f.s, nullptr, std::make_unique<ScriptedRandom>(draws));
        // The pause at a bound becomes a counter. The lambda holds this, so a screen must not
        // outlive its fixture.
        w->pause = [this] { ++pauses; };
        return w;
    }
    test::SessionFixture f;
    test::MessageRecorder messages;
    int pauses = 0;
};

TEST_F(DrawScreen, BoundsComeFromYieldYearsAndRunsOfColumnOne)
{
    // The demonstration yields run 2006-2025; a year 0 row and column-2 prices take no part.
    f.s.db.exec("INSERT INTO yield (num, yr, entid, yield) VALUES (99, 0, 1, 1)");
    f.s.db.exec("INSERT INTO prices (num, nrun, ncol, entid, price, ntype) VALUES (1, 3, 1, 1, 1, 100), (2, 900, 1, 1, 1, 100), "
                "(3, 9999, 2, 1, 1, 100)");
    // Each draw() takes two numbers, the year's first and the run's second. The pair 0.0 and
    // 0.9999 gives 2006 and 900; the pair 0.5 and 0.5 gives 2016 and a run inside 3 to 900, so no
    // pause is added.
    const auto w = screen({0.0, 0.9999, 0.5, 0.5});
    EXPECT_EQ(w->boxes[1]->text(), "2006");
    EXPECT_EQ(w->boxes[2]->text(), "2025");
    EXPECT_EQ(w->boxes[3]->text(), "3");
    EXPECT_EQ(w->boxes[4]->text(), "900");
    ASSERT_TRUE(w->draw());
    EXPECT_EQ(w->boxes[0]->text(), "2006");
    EXPECT_EQ(w->boxes[5]->text(), "900");
    // The run 900 is a bound as well, yet the draw pauses once.
    EXPECT_EQ(pauses, 1); // the drawn year is a bound
    ASSERT_TRUE(w->draw());
    EXPECT_EQ(w->boxes[0]->text(), "2016");
    EXPECT_EQ(pauses, 1);
    // Typed bounds are the ones drawn from.
    w->boxes[1]->setText("2030");
    w->boxes[2]->setText("2030");
    ASSERT_TRUE(w->draw());
    EXPECT_EQ(w->boxes[0]->text(), "2030");
    EXPECT_EQ(pauses, 2);
}

TEST_F(DrawScreen, NothingLoadedIsRefusedAndTheReportButtonsOnlyWarn)
{
    f.s.db.exec("DELETE FROM yield");
    const auto w = screen({0.5});
    // With no rows to narrow them, the lower bounds stand above the upper ones. Such a range is
    // empty, so draw() refuses and leaves the year at 0.
    EXPECT_EQ(w->boxes[1]->text(), "2100");
    EXPECT_EQ(w->boxes[2]->text(), "0");
    EXPECT_EQ(w->boxes[3]->text(), "10000");
    EXPECT_FALSE(w->draw());
    EXPECT_EQ(w->boxes[0]->text(), "0");
    w->previewButton->click();
    EXPECT_EQ(messages.lastTitle(), "Search records");
    EXPECT_EQ(messages.last(), "No items for this selection were found");
}

TEST_F(DrawScreen, APlanYearChoiceSetsItsDepreciationPeriod)
{
    struct Case {
        const char* start;
        int lastyear;
        const char* first;
        const char* last;
        int years;
    };
    // The period ends a day before the start date's next anniversary. 2028-02-29 plus a year is
    // 2029-02-28, less a day 2029-02-27. A last year of 0 leaves no plan years and no dates.
    for (const Case& c : {Case{"2026-07-01", 2028, "2026-07-01", "2027-06-30", 3}, Case{"2028-02-29", 2029, "2028-02-29", "2029-02-27", 2},
                          Case{"2026-07-01", 0, "", "", 0}}) {
        SCOPED_TRACE(c.start);
        // The session outlives each case, so dates left from the case before would hide a screen
        // that sets none.
        f.s.g.gbldepsdate = QDate();
        f.s.g.gbldepfdate = QDate();
        f.s.db.exec("UPDATE general SET yrstartdate = ?, firstyear = ?, lastyear = ?",
                    {c.start, QDate::fromString(c.start, Qt::ISODate).year(), c.lastyear});
        const auto w = screen({0.5});
        EXPECT_EQ(w->year->count(), c.years);
        EXPECT_EQ(f.s.g.gbldepsdate.toString(Qt::ISODate), c.first);
        EXPECT_EQ(f.s.g.gbldepfdate.toString(Qt::ISODate), c.last);
    }
}

} // namespace
