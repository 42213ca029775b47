#include "engine/cashflow.h"
#include "engine/profit.h"
#include "engine/walk.h"
#include "planbuilder.h"

#include <gtest/gtest.h>

using namespace tv;
using namespace tv::engine;
using namespace tv::test;

namespace {
Plan twoYears(double openbal, int overdraftRate, int creditRate)
{
    Plan p = smallPlan();
    p.settings.lastYear = 2027;
    p.settings.openbal = openbal;
    p.settings.overdraftRate = overdraftRate;
    p.settings.creditRate = creditRate;
    p.gstRate = 0;
    return p;
}
} // namespace

TEST(InterestWalk, MonthOneOfALaterYearOnTheOpeningBalanceTruncated)
{
    struct Case { double opening; int od, cr; double wantOd, wantCr; } cases[] = {
        {-10000, 12000, 0, 100, 0}, // 12 % on an overdraft of 10,000
        {5000, 0, 6000, 0, 25},     // 6 % credit on 5,000
        {-1234, 12000, 0, 12, 0},   // 12.34 truncated, not 13
        {0, 12000, 6000, 0, 0},     // nothing on a balance of 0
        {320, 0, 3750, 0, 1},       // 320 x 3.75 % / 12 is exactly 1
        {-320, 3750, 0, 1, 0},
        {-10000, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const Walk w = walkInterest(twoYears(c.opening, c.od, c.cr));
        ASSERT_EQ(w.years.size(), 2);
        EXPECT_EQ(w.years[0].interest, YearInterest{}) << "no computed interest in the base year";
        EXPECT_DOUBLE_EQ(w.years[1].opening, c.opening);
        EXPECT_DOUBLE_EQ(w.years[1].interest.overdraft[0], c.wantOd) << c.opening;
        EXPECT_DOUBLE_EQ(w.years[1].interest.credit[0], c.wantCr) << c.opening;
    }
    // Month 2 is charged on month 1's balance, its interest included.
    const Walk w = walkInterest(twoYears(-10000, 12000, 0));
    EXPECT_DOUBLE_EQ(w.years[1].interest.overdraft[1], 101);
    EXPECT_DOUBLE_EQ(w.years[1].balance[0], -10100);
    double paid = 0;
    for (double v : w.years[1].interest.overdraft)
        paid -= v;
    EXPECT_DOUBLE_EQ(w.years[1].interestPaid, paid); // months 1 to 12
    EXPECT_DOUBLE_EQ(w.years[1].closing, -10000 + paid);
}

TEST(InterestWalk, EachYearOpensAtTheClosingOfTheYearBefore)
{
    // Base year closing at 10,000 and +500 in year 2: year 2 opens at 10,000
    // and closes at 10,500, which year 3 opens at (no unit lost or gained).
    Plan p = smallPlan();
    p.gstRate = 0;
    p.settings.openbal = 10000;
    addLine(p, Sales, 500, 6, 2027);
    const Walk w = walkInterest(p);
    ASSERT_EQ(w.years.size(), 3);
    EXPECT_DOUBLE_EQ(w.years[0].closing, 10000);
    EXPECT_DOUBLE_EQ(w.years[1].opening, 10000);
    EXPECT_DOUBLE_EQ(w.years[1].closing, 10500);
    EXPECT_DOUBLE_EQ(w.years[2].opening, 10500);
    EXPECT_DOUBLE_EQ(w.carried(), 10500);
}

TEST(InterestWalk, BaseYearOnlyHasNoComputedInterest)
{
    Plan p = smallPlan();
    p.settings.lastYear = 2026;
    p.settings.openbal = -5000;
    p.settings.overdraftRate = 12000;
    addLine(p, Overdraft, 30, 4); // the user's own interest line of the base year counts
    const Walk w = walkInterest(p);
    ASSERT_EQ(w.years.size(), 1);
    EXPECT_EQ(w.years[0].interest, YearInterest{});
    EXPECT_DOUBLE_EQ(w.years[0].closing, -5030);
    EXPECT_DOUBLE_EQ(w.carried(), -5030);
    p.settings.lastYear = 0;
    EXPECT_TRUE(walkInterest(p).years.isEmpty());
}

TEST(InterestWalk, ComputedLinesStoredBeforeDoNotChangeTheResult)
{
    // Overdrawn later years of a partnership in profit: tax moves the balance,
    // the balance moves the interest, the interest moves the profit.
    Plan p = smallPlan();
    p.gstRate = 0;
    p.settings.openbal = -100000;
    p.settings.overdraftRate = 15000;
    p.settings.creditRate = 5000;
    p.settings.taxMonth = 3;
    for (int y : {2026, 2027, 2028}) {
        addLine(p, Sales, 9000, 16, y);
        addLine(p, Repairs, 2500, 16, y);
    }
    const Walk clean = walkInterest(p);
    EXPECT_GE(clean.passes, 2);
    EXPECT_LE(clean.passes, kMaxWalkPasses);
    EXPECT_GT(clean.years[1].tax, 0);
    EXPECT_GT(clean.years[1].interest.overdraft[0], 0);

    Plan stale = p;
    for (int y : {2027, 2028})
        for (int m = 1; m <= 12; ++m) {
            addLine(stale, Overdraft, 777 * m, m, y);
            addLine(stale, InterestIn, 55, m, y);
        }
    const Walk again = walkInterest(stale);
    for (int q = 0; q < 3; ++q) {
        EXPECT_EQ(again.years[q].interest, clean.years[q].interest);
        EXPECT_DOUBLE_EQ(again.years[q].closing, clean.years[q].closing);
        EXPECT_DOUBLE_EQ(again.years[q].tax, clean.years[q].tax);
    }
    // The tax of a later year is the tax on its profit with its own interest.
    const Profit pr = profitOf(p, 2027, {}, {}, &clean.years[1].interest);
    EXPECT_DOUBLE_EQ(clean.years[1].tax, taxOn(p.settings, pr.total()));
}

TEST(InterestWalk, TheYearTableAgreesWithTheWalkEveryYear)
{
    Plan p = smallPlan();
    p.gstRate = 10;
    p.settings.openbal = 2000;
    p.settings.overdraftRate = 9500;
    p.settings.creditRate = 1500;
    p.settings.taxMonth = 3; // not 9: the walk and the report both post it here
    for (int y : {2026, 2027, 2028}) {
        addLine(p, Sales, 60000, 5, y);
        addLine(p, Repairs, 3000, 16, y);
        addLine(p, Drawings, 1500, 16, y);
    }
    addLine(p, Overdraft, 100, 13, 2027); // a quarterly line on the interest row counts in both
    Cashflow c{p, computeGst(p), walkInterest(p)};
    for (int y : {2026, 2027, 2028}) {
        const YearCash yc = cashOfYear(c, y);
        const YearWalk* w = c.walk.year(y);
        EXPECT_DOUBLE_EQ(yc.opening, w->opening) << y;
        EXPECT_EQ(yc.balance, w->balance) << y;
        if (y > 2026) {
            EXPECT_DOUBLE_EQ(yc.table.row(TaxPaid)->m[2], w->tax) << y;
            EXPECT_DOUBLE_EQ(yc.opening, c.walk.year(y - 1)->closing);
        }
    }
    EXPECT_GT(c.walk.year(2027)->tax, 0);
    // Without the quarterly line year 2 ends 400 higher, less the tax its
    // higher profit costs, plus a few units of credit interest.
    Plan without = p;
    without.lines.removeLast();
    without.reindex();
    const Walk ww = walkInterest(without);
    const YearWalk* w2 = ww.year(2027);
    const YearWalk* w1 = c.walk.year(2027);
    EXPECT_NEAR(w2->closing - w1->closing, 400 - (w2->tax - w1->tax), 10);
    EXPECT_GT(w2->tax, w1->tax);
}

TEST(InterestWalk, ARowMissingFromTheChartEarnsNothing)
{
    Plan p = twoYears(-10000, 12000, 6000);
    p.settings.overdraftRow = 4999;
    const Walk w = walkInterest(p);
    EXPECT_EQ(w.years[1].interest, YearInterest{});
    EXPECT_DOUBLE_EQ(w.years[1].closing, -10000);
    EXPECT_EQ(interestLinesOf(p, 2027, {}).size(), 12); // the credit row's alone
}

TEST(InterestWalk, IncomeOfTheYear)
{
    Plan p = twoYears(0, 0, 0);
    p.settings.creditRow = 0;
    for (ChartRow& c : p.chart)
        if (c.nglid == Trading)
            c.npc = Purchases;
    p.reindex();
    p.otherIncomeRows = {InterestIn, Sales /* band 1 already counts, not again */, 0};
    p.enterpriseAccountRows = {Trading, Trading, 0}; // named twice, taken away twice
    addLine(p, Sales, 1000, 16, 2027);
    addLine(p, InterestIn, 50, 1, 2027);
    addLine(p, Purchases, 100, 2, 2027);
    EXPECT_DOUBLE_EQ(walkInterest(p).year(2027)->income, 12000 + 50 - 200);
}

TEST(InterestWalk, EveryPassAddsUpTheTaxMonthAsAFillWithItsTaxDoes)
{
    // Two lines on the tax row in the tax month that cancel, so large that
    // the tax added to the first loses its units below 8: a walk that reuses
    // what its passes share must still add the tax first and the lines after,
    // as the one-year report does.
    const double big = 36028797018963968.0; // 2^55
    Plan p = smallPlan();
    p.gstRate = 0;
    p.settings.openbal = -300.07;
    p.settings.overdraftRate = 9500;
    p.settings.creditRate = 1500;
    p.settings.company = true; // tax on any profit
    p.settings.companyRate = 3000;
    for (int y : {2026, 2027, 2028}) {
        addLine(p, Sales, 1234.37 + 10 * y, 5, y);
        addLine(p, TaxPaid, big, 9, y);
        addLine(p, TaxPaid, -big, 9, y);
        addLine(p, Drawings, 77.77, 13, y);
        addLine(p, Overdraft, 0.35, 14, y);
    }
    const Cashflow c = cashOf(p);
    ASSERT_GT(c.walk.passes, 1);
    int lost = 0;
    for (int y : {2027, 2028}) {
        const YearWalk* w = c.walk.year(y);
        ASSERT_TRUE(w);
        const double cell = (w->tax + big) - big;
        lost += cell != w->tax ? 1 : 0;
        const YearCash yc = cashOfYear(c, y);
        EXPECT_EQ(yc.table.row(TaxPaid)->m[8], cell) << y;
        EXPECT_EQ(yc.balance, w->balance) << y;
    }
    EXPECT_GT(lost, 0) << "the case shows nothing unless the tax loses units";
}

TEST(ProfitOfAYear, InTwoStepsAsInOne)
{
    Plan p = smallPlan();
    for (int y : {2026, 2027, 2028}) {
        addLine(p, Sales, 1000.1, 16, y);
        addLine(p, Repairs, 33.33, 13, y);
        addLine(p, Overdraft, 12.5, 3, y); // a stored computed line: the estimate's stand for it
        addLine(p, InterestIn, 0.07, 15, y);
    }
    YearInterest estimate;
    for (int m = 0; m < 12; ++m) {
        estimate.overdraft[m] = 10.01 * m;
        estimate.credit[m] = 0.03 * m;
    }
    for (int y : {2026, 2027, 2028})
        for (Basis basis : {Basis::Management, Basis::Taxation}) {
            const ProfitOptions o{basis, AssetPart::ReplacementVariant};
            const Profit one = profitOf(p, y, {}, o, &estimate);
            Profit two = profitBeforeInterest(p, y, {}, o);
            addInterestProfit(two, p, y, estimate);
            EXPECT_EQ(two.lines, one.lines) << y;
            EXPECT_EQ(two.total(), one.total()) << y;
        }
    // Without an estimate the stored lines count, the computed one too.
    EXPECT_EQ(profitOf(p, 2027, {}).lines, 1000.1 * 12 - 33.33 * 4 - 12.5 + 0.07 * 4);
}
