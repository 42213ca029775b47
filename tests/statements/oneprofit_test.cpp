// The profit of a year is one figure: the profit and loss statement's, which
// the balance sheets, their summary, the ratios and the tax all take.
#include "engine/cashflow.h"
#include "engine/profit.h"
#include "sessionfixture.h"
#include "statements/balancesheet.h"
#include "statements/profitloss.h"
#include "statements/ratios.h"
#include "statements/summary.h"
#include "store/database.h"

#include <gtest/gtest.h>

using namespace tv;
using namespace tv::statements;

TEST(OneProfit, TheStatementsTheSummariesTheRatiosAndTheTaxTakeTheProfitAndLossFigure)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    // The demonstration farm draws rations for the household every year.
    ASSERT_GT(db.scalar("SELECT count(*) FROM ltradmov m JOIN nominal n ON n.nglid = m.ratid WHERE m.nglid = -2 AND n.nband = 12").toInt(), 0);
    const engine::Cashflow c = engine::runCashflow(db, f.s.sys);
    const engine::Plan plan = engine::loadPlan(db, f.s.sys);
    const RatioInputs in = loadRatioInputs(db);
    for (auto basis : {engine::Basis::Management, engine::Basis::Taxation}) {
        ProfitLossOptions po;
        po.basis = basis;
        BalanceSheetOptions bo;
        bo.basis = basis;
        const Summary pls = profitLossSummary(plan, po);
        const Summary bss = balanceSheetSummary(plan, c.walk, bo);
        const SummaryRow* bsProfit = nullptr;
        for (const SummaryRow& r : bss.rows)
            if (r.cname == "Profit / Loss")
                bsProfit = &r;
        ASSERT_NE(bsProfit, nullptr);
        for (int y = 2026; y <= 2028; ++y) {
            const int j = y - 2026;
            const double profit = buildProfitLoss(plan, y, po).beforeamt;
            const BalanceSheet bs = buildBalanceSheet(plan, c.walk, y, bo);
            EXPECT_NEAR(bs.profit, profit, 0.5) << y;
            EXPECT_NEAR(pls.total2[j] - pls.total[j], profit, 0.01) << y;
            EXPECT_NEAR(bsProfit->m[j], profit, 0.5) << y;
            const double manProfit = buildProfitLoss(plan, y, {}).beforeamt;
            // The tax is worked on the management profit, on the balance sheets and in the walk.
            const double tax = engine::taxOn(plan.settings, manProfit);
            EXPECT_GT(tax, 0) << y;
            EXPECT_DOUBLE_EQ(bs.tax, tax) << y;
            if (y > 2026)
                EXPECT_DOUBLE_EQ(c.walk.year(y)->tax, tax) << y;
            if (basis == engine::Basis::Management) {
                const RatioFigures r = buildRatioFigures(plan, c.walk, in, y);
                EXPECT_NEAR(r.closing(ratiorow::Profit), profit, 0.01) << y;
                if (y > 2026)
                    EXPECT_NEAR(r.opening(ratiorow::Profit), buildProfitLoss(plan, y - 1, {}).beforeamt, 0.01) << y;
            }
        }
    }
}

// Rations drawn for the household are a drawing, not a cost: charged to the
// drawings row they leave the profit alone and stand among the private
// expenses; charged to an overhead they lower the profit instead. The capital
// line is the same either way.
TEST(OneProfit, RationsChargedToAPrivateRowAreADrawing)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    db.exec("UPDATE general SET num6 = 0"); // no tax, so the bank is the same either way
    struct Figures { double profit, pl, privateExpenses, capitalLine; };
    auto figures = [&] {
        const engine::Cashflow c = engine::runCashflow(db, f.s.sys);
        const engine::Plan plan = engine::loadPlan(db, f.s.sys);
        const BalanceSheet bs = buildBalanceSheet(plan, c.walk, 2027);
        return Figures{bs.profit, buildProfitLoss(plan, 2027, {}).beforeamt, bs.privateExpenses, bs.capitalLine};
    };
    const Figures drawn = figures();
    db.exec("UPDATE ltradmov SET ratid = 401 WHERE nglid = -2 AND ratid = 1202");
    const Figures cost = figures();
    EXPECT_NEAR(drawn.profit, drawn.pl, 0.5);
    EXPECT_NEAR(cost.profit, cost.pl, 0.5);
    EXPECT_NEAR(drawn.profit - cost.profit, 1200, 0.5);
    EXPECT_NEAR(drawn.privateExpenses - cost.privateExpenses, 1200, 0.5);
    EXPECT_NEAR(drawn.capitalLine, cost.capitalLine, 0.5);
}
