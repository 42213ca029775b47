/*
 * Exercises the month table and the GST calculation on small plans built in memory, with no
 * database. A test puts lines, movements or settings into a plan, calls fillYear, computeGst or
 * settleGst and compares month figures, held at index month - 1. Rows and the lines of a year are
 * found through an index, so lines or chart rows appended by hand are followed by reindex(). In
 * the GST table tax on sales is negative and tax on purchases positive; settleGst moves those sums
 * to the later month in which they are settled.
 */
#include "engine/gst.h"
#include "engine/walk.h"
#include "planbuilder.h"

#include <gtest/gtest.h>

using namespace tv;
using namespace tv::engine;
using namespace tv::test;

namespace {
// Takes pairs of month and amount, so {3, 100} fills index 2, and leaves the other months at 0.
// The month has to be 1 to 12.
Months months(std::initializer_list<std::pair<int, double>> set)
{
    Months m{};
    for (auto [k, v] : set)
        m[k - 1] = v;
    return m;
}
MonthTable fill(const Plan& p, int year, double tax = 0, const QList<fixedassets::AssetFigures>& f = {})
{
    return fillYear(p, year, MonthOptions::report(), tax, f, nullptr);
}
} // namespace

TEST(MonthEngine, LinesSpreadByTimingCode)
{
    // The amount is paid each time the code falls due and is not shared out: 100 with code 13
    // comes to 400 a year. Codes 13 to 15 start in months 1 to 3 and repeat every third month, 16
    // is every month, and 0 and 17 lie outside the codes and add nothing.
    struct Case { int code; Months want; double total; } cases[] = {
        {3, months({{3, 100}}), 100},
        {13, months({{1, 100}, {4, 100}, {7, 100}, {10, 100}}), 400},
        {14, months({{2, 100}, {5, 100}, {8, 100}, {11, 100}}), 400},
        {15, months({{3, 100}, {6, 100}, {9, 100}, {12, 100}}), 400},
        {16, months({{1, 100}, {2, 100}, {3, 100}, {4, 100}, {5, 100}, {6, 100}, {7, 100}, {8, 100}, {9, 100}, {10, 100}, {11, 100}, {12, 100}}), 1200},
        {0, {}, 0},
        {17, {}, 0},
    };
    for (const auto& c : cases) {
        Plan p = smallPlan();
        addLine(p, Repairs, 100, c.code);
        addLine(p, 9999, 100, c.code); // a row the chart does not hold adds nothing
        const MonthTable t = fill(p, 2026);
        EXPECT_EQ(t.row(Repairs)->m, c.want) << c.code;
        EXPECT_DOUBLE_EQ(t.row(Repairs)->total(), c.total) << c.code;
        EXPECT_EQ(t.rows.size(), p.chart.size());
    }
}

TEST(MonthEngine, ALineCountsByItsOwnSignAndOnlySalesAndPurchaseMovementsCount)
{
    Plan p = smallPlan();
    addLine(p, Purchases, 300, 2);
    store::BudgetLine refund = lineOn(p, Purchases, 100, 2);
    // The line's own sign decides, so on a purchases row this counts against the others: 300 - 100
    // = 200.
    refund.npr = 1; // a refund booked on a purchases row
    p.lines << refund;
    p.reindex();
    // Just the first movement counts. The next three fall in the right month but have negative
    // numbers in place of a chart row, and the last belongs to 2027.
    p.movements = {{Sales, 2026, 2, 0, 800, 1}, {-1, 2026, 2, 0, 50, 0}, {-2, 2026, 2, Repairs, 60, -1}, {-3, 2026, 2, 0, 70, -1},
                   {Sales, 2027, 2, 0, 999, 1}};
    const MonthTable t = fill(p, 2026);
    EXPECT_DOUBLE_EQ(t.row(Purchases)->m[1], 200);
    EXPECT_DOUBLE_EQ(t.row(Sales)->m[1], 800);
    EXPECT_DOUBLE_EQ(t.row(Repairs)->total(), 0);
    // 800 in, 300 out, the refund of 100 back in.
    EXPECT_DOUBLE_EQ(t.net(2), 600);
    // Index 11 is the closing month: the opening 1,000 plus the year's net 600.
    EXPECT_DOUBLE_EQ(t.balances(1000)[11], 1600);
}

TEST(MonthEngine, TaxGoesToItsMonthOfLaterYearsWithLinesOnTop)
{
    Plan p = smallPlan();
    p.settings.taxMonth = 12;
    addLine(p, TaxPaid, 40, 3, 2027);
    MonthTable t = fill(p, 2027, 5000);
    EXPECT_EQ(t.row(TaxPaid)->m, months({{3, 40}, {12, 5000}}));
    EXPECT_DOUBLE_EQ(fill(p, 2026, 5000).row(TaxPaid)->total(), 0); // never in the base year
    // With no row set for tax the computed 5,000 has nowhere to go, and the typed 40 remains.
    p.settings.taxRow = 0;
    EXPECT_DOUBLE_EQ(fill(p, 2027, 5000).row(TaxPaid)->total(), 40);
}

TEST(MonthEngine, ReplacementCostFloorsEachAssetThenTruncatesTheMonth)
{
    Plan p = smallPlan();
    p.settings.replacementCosts = true;
    p.settings.inflationRate = 3000;
    QList<fixedassets::AssetFigures> f(3);
    f[0].replacement = 1000, f[0].replaceNext = 2300; // +1,300
    f[1].replacement = 900, f[1].replaceNext = 400;   // -500 counts 0, not against the first
    f[2].replacement = 700, f[2].replaceNext = 700;   // 0
    // 1,300 / 12 = 108.33, cut to 108. Had the -500 been set against the first asset, 800 / 12
    // would give 66.
    EXPECT_DOUBLE_EQ(monthlyReplacementCost(p, f), 108);
    const MonthTable t = fill(p, 2027, 0, f);
    for (double v : t.row(Replacement)->m)
        EXPECT_DOUBLE_EQ(v, 108);
    // The base year takes no replacement cost, even with the setting on.
    EXPECT_DOUBLE_EQ(fill(p, 2026, 0, f).row(Replacement)->total(), 0);
    p.settings.replacementCosts = false;
    EXPECT_DOUBLE_EQ(fill(p, 2027, 0, f).row(Replacement)->total(), 0);
}

TEST(GstSettlement, QuarterlyAndMonthlyIntoTheGstRow)
{
    Plan p = smallPlan();
    for (ChartRow& c : p.chart)
        if (c.nglid == Gst)
            c.bopenvm = 700;
    GstTable g;
    g[gstKey(2026, 10)] = -50, g[gstKey(2026, 11)] = -25, g[gstKey(2026, 12)] = 5;
    g[gstKey(2027, 1)] = -300, g[gstKey(2027, 2)] = -200, g[gstKey(2027, 3)] = 100;
    // Starts from an empty table, so what shows in the GST row comes from the settlement alone.
    auto settled = [&](int year) {
        MonthTable t = emptyMonthTable(p, year);
        settleGst(t, p, g);
        return t.row(Gst)->m;
    };
    // The opening 700 is paid in month 1 of the base year. Months 10 to 12 are not settled within
    // 2026; they carry over to the next year.
    EXPECT_EQ(settled(2026), months({{1, -700}, {10, 0}}));
    // Month 1 settles the last quarter of 2026, -50 - 25 + 5 = -70, and month 4 settles -300 - 200
    // + 100 = -400.
    EXPECT_EQ(settled(2027), months({{1, -70}, {4, -400}}));

    p.settings.gstMonthly = true;
    // Monthly settlement comes one month later, so the 5 of month 12 of 2026 lands in month 1.
    EXPECT_EQ(settled(2027), months({{1, 5}, {2, -300}, {3, -200}, {4, 100}}));
    const Months base = settled(2026);
    EXPECT_DOUBLE_EQ(base[0], -700);
    EXPECT_DOUBLE_EQ(base[10], -50);
    EXPECT_DOUBLE_EQ(base[11], -25);

    // Paying over the tax collected lowers the bank.
    p.settings.gstMonthly = false;
    MonthTable t = fillYear(p, 2027, MonthOptions::statements(), 0, {}, nullptr, &g);
    // By month 4 both settlements have gone out: -70 - 400 = -470.
    EXPECT_DOUBLE_EQ(t.balances(0)[3], -470);
    // The same GST table is passed, but the report options leave the settlement out.
    EXPECT_DOUBLE_EQ(fillYear(p, 2027, MonthOptions::report(), 0, {}, nullptr, &g).balances(0)[3], 0);
}

TEST(GstCalculator, PerLineTaxByRateBandAndCode)
{
    // Amounts include the tax, so the share is amount x rate / (100 + rate): 1,100 x 10 / 110 =
    // 100 and 1,150 x 15 / 115 = 150. Each line is rounded to a whole number, as in 1,000 x 10 /
    // 110 = 90.91, which gives 91.
    struct Case { const char* what; double rate; int row; double amt; int code; int band; Months want; } cases[] = {
        {"sale at 10 %", 10, Sales, 1100, 3, 1, months({{3, -100}})},
        {"overhead at 10 %", 10, Repairs, 550, 3, 4, months({{3, 50}})},
        {"purchase quarterly", 10, Purchases, 220, 14, 2, months({{2, 20}, {5, 20}, {8, 20}, {11, 20}})},
        {"sale at 15 %", 15, Sales, 1150, 1, 1, months({{1, -150}})},
        {"rounded per line", 10, Sales, 1000, 16, 1, months({{1, -91}, {2, -91}, {3, -91}, {4, -91}, {5, -91}, {6, -91}, {7, -91}, {8, -91}, {9, -91}, {10, -91}, {11, -91}, {12, -91}})},
        {"asset bought", 10, Plant, 11000, 5, 7, months({{5, 1000}})},
        {"asset sold (negative amount)", 10, Plant, -5500, 6, 7, months({{6, -500}})},
        {"exempt row", 10, ExemptSales, 1100, 3, 1, {}},
        {"band 5", 10, Trading, 1100, 3, 5, {}},
        {"band 6", 10, Debtors, 1100, 3, 6, {}},
        {"band 8", 10, Creditors, 1100, 3, 8, {}},
        {"band 9", 10, Loan, 1100, 3, 9, {}},
        {"band 12", 10, Drawings, 1100, 3, 12, {}},
        {"no rate", 0, Sales, 1100, 3, 1, {}},
    };
    for (const auto& c : cases) {
        Plan p = smallPlan();
        p.gstRate = c.rate;
        store::BudgetLine l = lineOn(p, c.row, c.amt, c.code, 2027);
        // Replaces the band the line was built with, so the case alone decides whether the band is
        // taxed.
        l.nband = c.band;
        p.lines << l;
        p.reindex();
        const GstTable g = computeGst(p);
        // All 36 months of the three plan years are present, even when no tax falls in them.
        EXPECT_EQ(g.size(), 36) << c.what;
        Months got{};
        for (int m = 1; m <= 12; ++m)
            got[m - 1] = g.value(gstKey(2027, m));
        EXPECT_EQ(got, c.want) << c.what;
    }
}

TEST(GstCalculator, MovementsOnTaxableRowsAndMonthsNetted)
{
    Plan p = smallPlan();
    addLine(p, Sales, 1100, 3);
    addLine(p, Repairs, 550, 3);
    p.movements = {{Sales, 2026, 4, 0, 2200, 1}, {Purchases, 2026, 4, 0, 1100, -1}, {-2, 2026, 4, Repairs, 1100, -1},
                   {-3, 2026, 4, 0, 1100, -1}, {Trading, 2026, 4, 0, 1100, 1}};
    const GstTable g = computeGst(p);
    // -100 on the sale and +50 on the repair.
    EXPECT_DOUBLE_EQ(g.value(gstKey(2026, 3)), -50);
    // The sales movement gives -200 and the purchases movement +100; the other three add nothing.
    EXPECT_DOUBLE_EQ(g.value(gstKey(2026, 4)), -100);
}

TEST(GstCalculator, AShortenedPlanKeepsTheMonthsAlreadyStored)
{
    Plan p = smallPlan();
    p.settings.lastYear = 2027;
    p.storedGstKeys = {gstKey(2028, 1), gstKey(2029, 2)};
    addLine(p, Sales, 1100, 2, 2029);
    addLine(p, Sales, 1100, 3, 2031); // a year never planned: nowhere to go
    const GstTable g = computeGst(p);
    // 24 months for 2026 and 2027 plus the two stored keys. The sale of 2029 still counts because
    // its key is stored, while 2028 month 1 is kept with 0.
    EXPECT_EQ(g.size(), 26);
    EXPECT_DOUBLE_EQ(g.value(gstKey(2028, 1)), 0);
    EXPECT_DOUBLE_EQ(g.value(gstKey(2029, 2)), -100);
    EXPECT_FALSE(g.contains(gstKey(2031, 3)));

    p.settings.lastYear = 0; // no plan year at all
    p.storedGstKeys.clear();
    EXPECT_TRUE(computeGst(p).isEmpty());
}

TEST(MonthEngine, EachYearHoldsItsOwnLinesInStoredOrder)
{
    // Years far apart (a line of year 0 beside the plan's) as well as close.
    for (const QList<int>& years : {QList<int>{2026, 2028, 2026, 2027, 2028}, QList<int>{2026, 0, 2026, 3000}}) {
        Plan p;
        for (int i = 0; i < years.size(); ++i) {
            store::BudgetLine l;
            // The row number records the position, 100 + i, so the comparison shows order as well
            // as membership.
            l.nyear = years[i], l.nglid = 100 + i, l.amt = i + 1, l.npr = 1;
            p.lines << l;
        }
        p.reindex();
        QHash<int, QList<int>> want;
        for (int i = 0; i < years.size(); ++i)
            want[years[i]] << 100 + i;
        // Years without a line are asked for too and have to give an empty list.
        for (int y : {0, 2025, 2026, 2027, 2028, 3000}) {
            QList<int> got;
            for (const CashLine& c : p.cashLinesOf(y))
                got << c.nglid;
            EXPECT_EQ(got, want.value(y)) << y;
        }
    }
}

TEST(MonthEngine, RowsAreFoundByAnyNumberTheFirstOfANumberWinning)
{
    Plan p;
    // Holds a duplicate, a negative number, zero, and neighbours on both sides of 4096. norder
    // keeps the position, so order 0 for number 5 shows that the first of the two was found.
    const QList<int> numbers{5, 5, -3, 5000, 0, 4095, 4096};
    for (int i = 0; i < numbers.size(); ++i) {
        ChartRow r;
        r.nglid = numbers[i], r.norder = i;
        p.chart << r;
    }
    p.reindex();
    const MonthTable t = emptyMonthTable(p, 2026);
    for (auto [nglid, order] : {std::pair{5, 0}, {-3, 2}, {5000, 3}, {0, 4}, {4095, 5}, {4096, 6}}) {
        ASSERT_TRUE(p.row(nglid)) << nglid;
        EXPECT_EQ(p.row(nglid)->norder, order) << nglid;
        ASSERT_TRUE(t.row(nglid)) << nglid;
        EXPECT_EQ(t.row(nglid)->norder, order) << nglid;
    }
    // Near misses and a very large number have to give null in both the plan and the table.
    for (int missing : {4, 6, -1, 4097, 1 << 30})
        EXPECT_FALSE(p.row(missing) || t.row(missing)) << missing;
}
