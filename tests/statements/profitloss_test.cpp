/*
 * Checks buildProfitLoss against figures worked by hand on small plans held in memory. A test
 * takes the small plan, adds budget lines, movements, asset figures or a trading account, builds
 * one year and looks up single lines and the profit before tax. The chart lines are found by row
 * id and the fixed ones by kind, and a null result is how a test sees that a line was left out.
 * The last test ties the statement's profit to the engine's.
 */
#include "../engine/planbuilder.h"
#include "statements/profitloss.h"

#include <gtest/gtest.h>

using namespace tv;
using namespace tv::engine;
using namespace tv::statements;
using namespace tv::test;

namespace {
// The kind is checked as well as the id, so a fixed line can never be taken for a chart row. The
// pointer leads into the statement's own list and is good only while that statement lives.
const PlLine* lineOf(const ProfitLoss& pl, int nglid)
{
    for (const PlLine& l : pl.lines)
        if (l.kind == PlLine::Kind::Chart && l.nglid == nglid)
            return &l;
    return nullptr;
}
const PlLine* fixedLine(const ProfitLoss& pl, PlLine::Kind k)
{
    // Gives the first line of the kind, or null, which the tests read as "this line is not on the
    // statement".
    for (const PlLine& l : pl.lines)
        if (l.kind == k)
            return &l;
    return nullptr;
}
constexpr int kOwnedSales = 120, kOwnedPurchases = 220, kAccount = 520;

// The small plan with a trading account of its own: profit 900, sales 1,000, purchases 400.
Plan withAccount()
{
    Plan p = smallPlan();
    // The sales and purchase rows name the account in nsc, which makes them its own. The account
    // row itself is left without an owner.
    for (auto [id, band, npr, order] : {std::tuple{kOwnedSales, 1, 1.0, 0}, {kOwnedPurchases, 2, -1.0, 0}, {kAccount, 5, 1.0, 0}}) {
        ChartRow c;
        c.nglid = id;
        c.band = band;
        c.npr = npr;
        c.norder = 100 + id;
        c.cname = QStringLiteral("Owned %1").arg(id);
        if (id != kAccount)
            c.nsc = kAccount;
        p.chart << c;
    }
    p.reindex();
    trading::AccountYear a;
    a.nyear = 2026;
    a.nglid = trading::AccountId(kAccount);
    a.entid = trading::EnterpriseId(4);
    // Sales less purchases make 600, so the management profit of 900 leaves 300 as valuation
    // difference. The tax profit differs on purpose, to show which of the two a basis takes.
    a.bplman = 900, a.bpltax = 800, a.bsalev = 1000, a.bpurchv = 400;
    p.accounts << a;
    // The movements repeat the account's own sales and purchases, so both views of the account can
    // reach the same profit.
    p.movements = {{kOwnedSales, 2026, 16, 0, 1000, 1}, {kOwnedPurchases, 2026, 3, 0, 400, -1}};
    return p;
}
} // namespace

TEST(ProfitLossStatement, LinesByTimingAndMovementsOnce)
{
    // The wanted figure shows how often a code makes the amount count: 250 at code 14 counts four
    // times, 100 at code 16 twelve times and at code 7 once. A line without a valid code adds
    // nothing.
    struct Case { const char* what; int row; double amt; int code; double want; } cases[] = {
        {"code 14", Sales, 250, 14, 1000}, {"code 16", Repairs, 100, 16, 1200}, {"code 7", Repairs, 100, 7, 100},
        {"no valid code", Repairs, 100, 0, 0},
    };
    for (const auto& c : cases) {
        Plan p = smallPlan();
        addLine(p, c.row, c.amt, c.code);
        EXPECT_DOUBLE_EQ(lineOf(buildProfitLoss(p, 2026, {}, {}), c.row)->amt, c.want) << c.what;
    }
    Plan p = smallPlan();
    // The sales movement carries 16 as well but counts once, as 800. Of the two -2 movements, the
    // one charged to Repairs is a cost there and the one charged to Drawings gets no line. The -1
    // and -3 movements do not reach the profit.
    p.movements = {{Sales, 2026, 16, 0, 800, 1}, {-1, 2026, 2, 0, 50, 0}, {-3, 2026, 2, 0, 70, -1},
                   {-2, 2026, 2, Repairs, 60, -1}, {-2, 2026, 2, Drawings, 90, -1}};
    store::BudgetLine refund = lineOn(p, Purchases, 30, 1);
    refund.npr = 1; // counts by its own sign: a refund lowers the purchases
    p.lines << refund << lineOn(p, Purchases, 100, 1);
    p.reindex();
    const ProfitLoss pl = buildProfitLoss(p, 2026, {}, {});
    EXPECT_DOUBLE_EQ(lineOf(pl, Sales)->amt, 800);
    EXPECT_DOUBLE_EQ(lineOf(pl, Repairs)->amt, 60);
    // 100 of purchases less the refund of 30.
    EXPECT_DOUBLE_EQ(lineOf(pl, Purchases)->amt, 70);
    EXPECT_EQ(lineOf(pl, Drawings), nullptr);
    EXPECT_DOUBLE_EQ(pl.beforeamt, 800 - 60 - 70);
}

TEST(ProfitLossStatement, BothViewsOfATradingAccount)
{
    const Plan p = withAccount();
    const ProfitLoss tp = buildProfitLoss(p, 2026, {}, {Basis::Management, TradingView::TradingProfit});
    ASSERT_EQ(tp.lines.first().kind, PlLine::Kind::Trading);
    EXPECT_EQ(tp.lines.first().levelname, "Trading Profit & Loss");
    EXPECT_DOUBLE_EQ(tp.lines.first().amt, 900);
    // In this view the account's one line already holds its sales and purchases. Showing the owned
    // rows as well would count them twice.
    EXPECT_EQ(lineOf(tp, kOwnedSales), nullptr);
    EXPECT_EQ(lineOf(tp, kOwnedPurchases), nullptr);

    const ProfitLoss vd = buildProfitLoss(p, 2026, {}, {Basis::Management, TradingView::ValuationDifferences});
    EXPECT_EQ(vd.lines.first().levelname, "Valuation Differences");
    // 900 less (1000 - 400). With the owned rows shown on their own lines, 300 + 1000 - 400 comes
    // back to the same 900.
    EXPECT_DOUBLE_EQ(vd.lines.first().amt, 300);
    EXPECT_DOUBLE_EQ(lineOf(vd, kOwnedSales)->amt, 1000);
    EXPECT_EQ(lineOf(vd, kOwnedSales)->trad, 1);
    EXPECT_DOUBLE_EQ(lineOf(vd, kOwnedPurchases)->amt, 400);
    EXPECT_DOUBLE_EQ(tp.beforeamt, 900);
    EXPECT_DOUBLE_EQ(vd.beforeamt, 900);
    EXPECT_DOUBLE_EQ(buildProfitLoss(p, 2026, {}, {Basis::Taxation, TradingView::TradingProfit}).lines.first().amt, 800);

    Plan none = p;
    // An account without an enterprise gives no trading line.
    none.accounts[0].entid = {};
    EXPECT_NE(buildProfitLoss(none, 2026, {}, {}).lines.first().kind, PlLine::Kind::Trading);
}

TEST(ProfitLossStatement, FixedLinesForTheChargeAndSaleResults)
{
    Plan p = smallPlan();
    QList<fixedassets::AssetFigures> f(2);
    // A gain and a loss are not set off against each other: they print as 500 and 200, the loss
    // without its sign.
    f[0].man.profit = 500, f[1].man.profit = -200;
    f[0].man.dep = 700, f[1].man.dep = 0;
    f[0].replacement = 1000, f[0].replaceNext = 700; // -300 counts 0
    f[1].replacement = 100, f[1].replaceNext = 500;  // +400
    ProfitLoss pl = buildProfitLoss(p, 2026, f, {});
    EXPECT_EQ(fixedLine(pl, PlLine::Kind::Charge)->ledger, "Depreciation");
    EXPECT_DOUBLE_EQ(fixedLine(pl, PlLine::Kind::Charge)->amt, 700);
    EXPECT_DOUBLE_EQ(fixedLine(pl, PlLine::Kind::Gain)->amt, 500);
    EXPECT_EQ(fixedLine(pl, PlLine::Kind::Gain)->level1, 4);
    EXPECT_DOUBLE_EQ(fixedLine(pl, PlLine::Kind::Loss)->amt, 200);
    EXPECT_DOUBLE_EQ(pl.beforeamt, -700 + 500 - 200);

    p.settings.replacementCosts = true;
    pl = buildProfitLoss(p, 2026, f, {});
    EXPECT_EQ(fixedLine(pl, PlLine::Kind::Charge)->ledger, "Replacement costs");
    // The floor of 0 applies asset by asset: 0 + 400 makes 400, where netting the two first would
    // give 100.
    EXPECT_DOUBLE_EQ(fixedLine(pl, PlLine::Kind::Charge)->amt, 400);
    ProfitLossOptions exported;
    // The option overrides the plan's replacement setting, so the charge is depreciation again, at
    // 700.
    exported.depreciationAlways = true; // the exports' sheets
    pl = buildProfitLoss(p, 2026, f, exported);
    EXPECT_EQ(fixedLine(pl, PlLine::Kind::Charge)->ledger, "Depreciation");
    EXPECT_DOUBLE_EQ(fixedLine(pl, PlLine::Kind::Charge)->amt, 700);

    const ProfitLoss bare = buildProfitLoss(smallPlan(), 2026, {}, {});
    // The charge line is kept even at 0, unlike the gain and loss lines, which appear when there
    // is something to show.
    ASSERT_NE(fixedLine(bare, PlLine::Kind::Charge), nullptr); // present at 0
    EXPECT_DOUBLE_EQ(fixedLine(bare, PlLine::Kind::Charge)->amt, 0);
    EXPECT_EQ(fixedLine(bare, PlLine::Kind::Loss), nullptr);
    EXPECT_EQ(fixedLine(bare, PlLine::Kind::Gain), nullptr);
}

TEST(ProfitLossStatement, InterestChargeAndTheEnginesProfit)
{
    Plan p = withAccount();
    // Naming Repairs as a finance row brings its budget line into the interest charge.
    p.settings.financeRows = {Repairs};
    addLine(p, Overdraft, 40, 3, 2026);
    addLine(p, InterestIn, 10, 13, 2026);
    addLine(p, Repairs, 25, 16, 2026);
    addLine(p, Sales, 5000, 5, 2026);
    p.movements << PlanMovement{-2, 2026, 4, Repairs, 75, -1};
    QList<fixedassets::AssetFigures> f(1);
    f[0].man.dep = 350, f[0].man.profit = 120;
    const ProfitLoss vd = buildProfitLoss(p, 2026, f, {Basis::Management, TradingView::ValuationDifferences});
    // Overdraft 40 once, less interest received of 10 four times, plus the finance row's 25 twelve
    // times. The ration movement of 75 charged to the same row stays out of the interest.
    EXPECT_DOUBLE_EQ(vd.intamt, 40 - 40 + 300);
    // The statement's net in the Valuation Differences view is the engine's profit.
    EXPECT_DOUBLE_EQ(vd.beforeamt, profitOf(p, 2026, f).total());
}
