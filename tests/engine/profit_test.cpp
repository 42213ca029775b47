/*
 * Checks a year's profit and the tax on it against figures worked out by hand. The profit tests
 * fill a smallPlan with lines, trading accounts, movements and asset figures, then compare the
 * separate parts of profitOf as well as the total. The tax test needs no plan and gives taxOn bare
 * Settings.
 */
#include "engine/profit.h"
#include "planbuilder.h"

#include <gtest/gtest.h>

using namespace tv;
using namespace tv::engine;
using namespace tv::test;

TEST(Profit, LinesCountByTimingOnBandsOneToFourWithoutCapitalLines)
{
    // The timing code says how often the amount counts: code 16 gives 12 x 100 = 1200, made -1200
    // by the sign of Repairs, and code 14 gives 4 x 250 = 1000.
    struct Case { const char* what; int row; double amt; int code; int nca; double want; } cases[] = {
        {"overhead every month", Repairs, 100, 16, 0, -1200},
        {"sales quarterly", Sales, 250, 14, 0, 1000},
        {"one month", Purchases, 70, 5, 0, -70},
        {"capital line", Sales, 900, 1, 1, 0},
        {"band 7", Plant, 900, 1, 0, 0},
        {"band 12", Drawings, 900, 1, 0, 0},
        {"row missing from the chart", 9999, 900, 1, 0, 0},
    };
    for (const auto& c : cases) {
        Plan p = smallPlan();
        store::BudgetLine l = lineOn(p, c.row, c.amt, c.code);
        l.nca = c.nca;
        // lineOn gives a row the chart lacks band 0, which could drop the line by itself; with
        // band 1 the missing row must be the cause of the 0.
        if (!p.row(c.row))
            l.nband = 1;
        p.lines << l;
        p.reindex();
        EXPECT_DOUBLE_EQ(profitOf(p, 2026, {}).total(), c.want) << c.what;
    }
    // The line's own sign counts, not its row's: a refund on a purchases row raises profit.
    Plan p = smallPlan();
    store::BudgetLine refund = lineOn(p, Purchases, 300, 16);
    refund.npr = 1;
    p.lines << refund;
    p.reindex();
    EXPECT_DOUBLE_EQ(profitOf(p, 2026, {}).lines, 3600);
}

TEST(Profit, TradingAssetAndMovementParts)
{
    Plan p = smallPlan();
    trading::AccountYear a;
    a.nyear = 2026;
    a.entid = trading::EnterpriseId(3);
    // Trading profit leaves out the sales and purchases held in the account: 5000 - 3000 + 1000 =
    // 3000 for management and 4000 - 3000 + 1000 = 2000 for tax. Counting either copy made below
    // would raise both.
    a.bplman = 5000, a.bpltax = 4000, a.bsalev = 3000, a.bpurchv = 1000;
    trading::AccountYear noEnterprise = a;
    noEnterprise.entid = {};
    trading::AccountYear otherYear = a;
    otherYear.nyear = 2027;
    p.accounts = {a, noEnterprise, otherYear};
    // A -2 movement counts through the row it names: the 500 on Repairs is taken off, the 200
    // without a row is not.
    p.movements = {{Sales, 2026, 3, 0, 8000, 1}, {-1, 2026, 3, 0, 400, 0}, {-3, 2026, 3, 0, 300, -1},
                   {-2, 2026, 3, Repairs, 500, -1}, {-2, 2026, 3, 0, 200, -1}, {Purchases, 2026, 3, 0, 600, -1},
                   {-2, 2026, 3, Drawings, 150, -1}, {Trading, 2026, 3, 0, 70, 1}}; // a drawing, a row outside bands 1-4
    QList<fixedassets::AssetFigures> f(3);
    f[0].man.dep = 700, f[0].tax.dep = 900, f[0].man.profit = 3000, f[0].tax.profit = 2500;
    f[1].man.dep = 100, f[1].tax.dep = 100, f[1].man.profit = -1000, f[1].tax.profit = -1200;
    f[2].man.dep = 50, f[2].replacement = 600, f[2].replaceNext = 400; // replacement falls by 200

    const Profit man = profitOf(p, 2026, f);
    EXPECT_DOUBLE_EQ(man.trading, 3000);
    EXPECT_DOUBLE_EQ(man.depreciation, 850);
    EXPECT_DOUBLE_EQ(man.gains, 3000);
    EXPECT_DOUBLE_EQ(man.losses, 1000);
    EXPECT_DOUBLE_EQ(man.movements, 8000 - 500 - 600);
    EXPECT_DOUBLE_EQ(man.total(), 3000 - 850 + 3000 - 1000 + 6900);

    const Profit tax = profitOf(p, 2026, f, {Basis::Taxation});
    EXPECT_DOUBLE_EQ(tax.trading, 2000);
    EXPECT_DOUBLE_EQ(tax.depreciation, 1000);
    EXPECT_DOUBLE_EQ(tax.gains - tax.losses, 2500 - 1200);

    // Replacement costs in place of depreciation on both bases, a fall counting 0.
    p.settings.replacementCosts = true;
    f[0].replacement = 1000, f[0].replaceNext = 1300;
    // For each asset it is the next cost less the present one: 1300 - 1000 = 300, nothing for the
    // second, and the third's 400 - 600 counts 0, so it does not pull the sum down to 100.
    EXPECT_DOUBLE_EQ(profitOf(p, 2026, f).depreciation, 300);
    EXPECT_DOUBLE_EQ(profitOf(p, 2026, f, {Basis::Taxation}).depreciation, 300);
    // The plain asset part keeps the depreciation the engine worked out.
    EXPECT_DOUBLE_EQ(profitOf(p, 2026, f, {Basis::Management, AssetPart::Plain}).depreciation, 850);
}

TEST(Tax, CompanyAndPartnershipBrackets)
{
    Settings company;
    company.company = true;
    // The rate is in hundredths of a percent, 3000 being 30 %, and tax comes out in whole units:
    // 33333 gives 9999.9, so 10000.
    company.companyRate = 3000;
    Settings partnership;
    // A bracket is floor, ceiling, tax due at the floor and percent above it. A profit of 60000
    // falls in the third: 6000 + 30 % of the 10000 above = 9000.
    partnership.brackets = {{0, 20000, 0, 0}, {20001, 50000, 0, 20}, {50001, 0, 6000, 30}};
    Settings shuffled = partnership;
    shuffled.brackets = {partnership.brackets[2], partnership.brackets[0], partnership.brackets[1]};
    // A last row of floor 0 and rate 0 no longer wins over a higher floor.
    Settings zeroLast = partnership;
    zeroLast.brackets << businesssetup::TaxBracket{0, 0, 0, 0};
    // A four-bracket scale whose first bracket is taxed, the fifth left
    // empty: its floor of 0 ties with the first's, yet it is never the bracket.
    Settings fourBrackets;
    fourBrackets.brackets = {{0, 14000, 0, 10.5}, {14001, 48000, 1470, 17.5}, {48001, 70000, 7420, 30}, {70001, 0, 14020, 33},
                             {0, 0, 0, 0}};

    struct Case { const Settings* s; double profit; double want; } cases[] = {
        {&company, 100000, 30000}, {&company, 33333, 10000}, {&company, -5000, 0}, {&company, 0, 0},
        {&partnership, 60000, 9000}, {&partnership, 50001, 6000}, {&partnership, 20000, 0}, {&partnership, 20001, 0},
        {&partnership, 20005, 1}, {&partnership, -5000, 0},
        {&shuffled, 60000, 9000}, {&shuffled, 30000, 2000},
        {&zeroLast, 60000, 9000},
        {&fourBrackets, 10000, 1050}, {&fourBrackets, 0, 0}, {&fourBrackets, 14001, 1470}, {&fourBrackets, 80000, 17320},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(taxOn(*c.s, c.profit), c.want) << c.profit;
}
