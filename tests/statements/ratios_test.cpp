/*
 * Builds small plans in memory and checks the rows that buildRatioFigures derives from a plan, an
 * interest walk and the enterprise inputs, then the ratios that ratiosOf forms from such rows. The
 * fixture holds those three inputs; a test changes them and asks for the figures of one year, each
 * row with an opening and a closing column. The walk does not follow later changes to the plan, so
 * a test that needs computed interest runs it after adding its lines. A shared check of the
 * identities between rows follows many scenarios, and the last test applies it to the stored
 * demonstration farm.
 */
#include "../engine/planbuilder.h"
#include "engine/cashflow.h"
#include "sessionfixture.h"
#include "statements/balancesheet.h"
#include "statements/ratios.h"
#include "store/database.h"

#include <gtest/gtest.h>

using namespace tv;
using namespace tv::engine;
using namespace tv::statements;
using namespace tv::test;
namespace R = tv::statements::ratiorow;

namespace {
// The two enterprise ids are those of 2026. A later year adds 100 per year, so livestock is 11,
// then 111 in 2027 and 211 in 2028.
constexpr int kFarmLoan = 405, kLivestockEnt = 11, kCropEnt = 12;

// The small plan with a farm-loan interest row, a livestock and a crop
// enterprise-year in each plan year.
struct Fixture {
    Plan p = smallPlan();
    RatioInputs in;
    // Stays empty unless a test fills it. The asset test relies on this: its closing current
    // assets are the stock alone, with no bank amount.
    Walk walk;

    Fixture()
    {
        ChartRow c;
        c.nglid = kFarmLoan, c.band = 4, c.npr = -1, c.norder = 50, c.cname = QStringLiteral("Farm loan interest");
        p.chart << c;
        p.reindex();
        // Without this the figures could not tell which chart row carries farm-loan interest. In
        // the interest test, 50 every month on this row adds 600 to the interest.
        in.farmLoanRow = kFarmLoan;
        // An enterprise-year belongs to one year only. A 2026 line that names the id of 2027 is
        // therefore no livestock line, which one of the income cases uses. Type B feeds the
        // livestock rows and type C the crop rows.
        for (int y : {2026, 2027, 2028}) {
            in.enterprises << RatioInputs::EnterpriseYear{kLivestockEnt + 100 * (y - 2026), y, QStringLiteral("B")};
            in.enterprises << RatioInputs::EnterpriseYear{kCropEnt + 100 * (y - 2026), y, QStringLiteral("C")};
        }
    }
    // nmth is a timing code rather than a plain month: 100 with code 16 makes 1,200 in the year,
    // 100 with code 13 makes 400, and 100 with code 1 stays 100. An entid of 0 ties the line to no
    // enterprise, and an nca of 1 makes it a capital line.
    void line(int nglid, double amt, int nmth, int entid = 0, int nca = 0, int year = 2026)
    {
        store::BudgetLine l = lineOn(p, nglid, amt, nmth, year);
        l.entid = entid;
        l.nca = nca;
        p.lines << l;
        p.reindex();
    }
    // A movement as both the profit rule and the enterprise figures read it.
    void movement(int code, const char* lorp, double npr, double amt, int ratid = 0, int year = 2026)
    {
        // The two copies must agree in code, year, amount and sign. The charged row, ratid, goes
        // to the plan's copy only, and the type letter, lorp, to the other copy only.
        p.movements << PlanMovement{code, year, 3, ratid, amt, npr};
        in.movements << RatioInputs::Movement{code, year, QString::fromLatin1(lorp), npr, amt};
    }
    // Computes afresh on each call, so one test can change the plan between calls or compare two
    // years of the same plan.
    RatioFigures figures(int year = 2026) const { return buildRatioFigures(p, walk, in, year); }
};

// A walk year made by hand sets the bank balances directly, so a test can put them exactly at,
// above or below 0 without finding lines that lead there.
YearWalk yearWalk(int year, double opening, double closing)
{
    YearWalk w;
    w.year = year;
    w.opening = opening;
    w.closing = closing;
    return w;
}

// Relations that must hold whatever the plan contains. The tolerance of 1e-6 allows for sums taken
// in a different order.
void expectIdentities(const RatioFigures& f, const std::string& where)
{
    EXPECT_NEAR(f.opening(R::TotalAssets), f.opening(R::NonCurrentAssets) + f.opening(R::CurrentAssets), 1e-6) << where;
    EXPECT_NEAR(f.closing(R::TotalAssets), f.closing(R::NonCurrentAssets) + f.closing(R::CurrentAssets), 1e-6) << where;
    for (int col : {0, 1}) {
        auto v = [&](int r) { return col ? f.closing(r) : f.opening(r); };
        // Equity is stated before the year's profit, which has a row of its own, so the profit is
        // taken off as well. With assets 1,050, liabilities 400 and 200 and profit 50, equity is
        // 400.
        EXPECT_NEAR(v(R::Equity), v(R::TotalAssets) - v(R::NonCurrentLiabilities) - v(R::CurrentLiabilities) - v(R::Profit), 1e-6)
            << where << " column " << col;
    }
    // These rows have a figure for the year only, so their opening stays 0. The profit row is
    // absent from the list because a later year opens with the profit of the year before.
    for (int r : {9, 10, 11, 16, 21, 22, 23, 24, 25, 26, 27})
        EXPECT_EQ(f.opening(r), 0) << where << " row " << r;
    // Row 11 keeps its label but carries no amount in either column.
    EXPECT_EQ(f.at(11).label, "External liabilities");
    EXPECT_EQ(f.closing(11), 0);
    // The rows without a label must be empty in both columns, so that a figure written to a wrong
    // row number shows up here.
    for (int r : {1, 2, 3, 4, 17, 18, 19, 20, 28, 29, 30}) {
        EXPECT_TRUE(f.at(r).label.isEmpty()) << r;
        EXPECT_EQ(f.opening(r), 0) << r;
        EXPECT_EQ(f.closing(r), 0) << r;
    }
}
} // namespace

// The opening and closing balances are placed separately. A bank going from 3,000 to -2,000 is a
// current asset of 3,000 in the first column and a current liability of 2,000 in the second.
TEST(RatioFigures, EachColumnPutsTheBankOnTheSideOfItsOwnBalance)
{
    struct Case { const char* what; double open, close; double row14Open, row14Close, row7Open, row7Close; } cases[] = {
        {"in credit", 3000, 5000, 3000, 5000, 0, 0},
        {"closing at exactly 0 counts as credit", 3000, 0, 3000, 0, 0, 0},
        {"overdrawn at the close, in credit at the start", 3000, -2000, 3000, 0, 0, 2000},
        {"overdrawn at the start, in credit at the close", -1000, 2000, 0, 2000, 1000, 0},
        {"overdrawn throughout", -1000, -2000, 0, 0, 1000, 2000},
    };
    for (const Case& c : cases) {
        Fixture f;
        // The plan's opening balance and the walk's first opening are set to the same value, as
        // they would be if the walk had been computed from this plan.
        f.p.settings.openbal = c.open;
        f.walk.years = {yearWalk(2026, c.open, c.close)};
        const RatioFigures r = f.figures();
        EXPECT_DOUBLE_EQ(r.opening(R::CurrentAssets), c.row14Open) << c.what;
        EXPECT_DOUBLE_EQ(r.closing(R::CurrentAssets), c.row14Close) << c.what;
        EXPECT_DOUBLE_EQ(r.opening(R::CurrentLiabilities), c.row7Open) << c.what;
        EXPECT_DOUBLE_EQ(r.closing(R::CurrentLiabilities), c.row7Close) << c.what;
        // Wherever the bank stands, the equity counts it once with its sign.
        EXPECT_DOUBLE_EQ(r.opening(R::Equity), c.open) << c.what;
        EXPECT_DOUBLE_EQ(r.closing(R::Equity), c.close) << c.what;
        expectIdentities(r, c.what);
        // No column holds a negative asset or liability, so no ratio of them turns negative.
        for (int row : {R::CurrentAssets, R::CurrentLiabilities}) {
            EXPECT_GE(r.opening(row), 0) << c.what << " row " << row;
            EXPECT_GE(r.closing(row), 0) << c.what << " row " << row;
        }
        for (const Ratio& x : ratiosOf(r))
            if (x.name == "Current ratio") {
                // The opening of a ratio is optional, but the current ratio has one, so it can be
                // read directly here.
                EXPECT_GE(*x.opening, 0) << c.what;
                EXPECT_GE(x.closing, 0) << c.what;
            }
    }
    // A later year opens at the year before's close.
    Fixture f;
    // The openings are given explicitly, 700 for 2027, because a hand-made walk does not carry a
    // closing forward by itself.
    f.walk.years = {yearWalk(2026, 0, 700), yearWalk(2027, 700, 900)};
    EXPECT_DOUBLE_EQ(f.figures(2027).opening(R::CurrentAssets), 700);
}

// Twelve payments of 100 make 1,200. Creditors and loans take it off, 1,000 - 1,200 = -200, while
// the GST account and debtors add it, 1,000 + 1,200 = 2,200. The row keeps its sign when it passes
// 0; unlike the bank, it does not change sides.
TEST(RatioFigures, BalanceRowsMoveByTheirLinesAsTheBalanceSheetDoes)
{
    // A line of 100 every month (timing 16) in the base year; the rows open at 1,000.
    struct Case { const char* what; int row; int figure; double open, close; } cases[] = {
        {"creditors fall by what is paid", Creditors, R::CurrentLiabilities, 1000, -200},
        {"a loan falls by what is repaid", Loan, R::NonCurrentLiabilities, 1000, -200},
        {"the GST account takes its lines as they come", Gst, R::CurrentLiabilities, 1000, 2200},
        {"debtors rise by the year amount", Debtors, R::CurrentAssets, 1000, 2200},
    };
    for (const Case& c : cases) {
        Fixture f;
        // The opening value sits on the chart row itself, so it is set there before the plan is
        // reindexed and the line added.
        for (ChartRow& r : f.p.chart)
            if (r.nglid == c.row)
                r.bopenvm = 1000;
        f.p.reindex();
        f.line(c.row, 100, 16);
        const RatioFigures r = f.figures();
        EXPECT_DOUBLE_EQ(r.opening(c.figure), c.open) << c.what;
        EXPECT_DOUBLE_EQ(r.closing(c.figure), c.close) << c.what;
        // The next year starts where this one ended.
        EXPECT_DOUBLE_EQ(f.figures(2027).opening(c.figure), c.close) << c.what;
        expectIdentities(r, c.what);
    }
}

// Uses one asset of each sort that matters: plant that depreciates, land that keeps its price, and
// land bought only in the next year. Management and taxation stock values differ widely, so taking
// the wrong basis would be seen at once.
TEST(RatioFigures, AssetsAndStockComeFromTheBalanceSheet)
{
    Fixture f;
    fixedassets::Asset plant;
    plant.nglid = Plant, plant.bpurvalue = 10000, plant.dpurdate = QDate(2026, 7, 1), plant.nyrman = 10, plant.nrateman = 10;
    fixedassets::Asset land;
    // Land is valued by area and price per hectare: 10 x 5,000 = 50,000, the amount added to the
    // plant's end value below.
    land.nglid = Land, land.ha = 10, land.purperha = 5000, land.dpurdate = QDate(2026, 9, 1);
    fixedassets::Asset later = land;
    later.dpurdate = QDate(2027, 9, 1); // bought in the next year: not yet held
    f.p.assets = {plant, land, later};
    trading::AccountYear a;
    a.nyear = 2026, a.entid = trading::EnterpriseId(kLivestockEnt), a.clps = QStringLiteral("L");
    a.bopenvm = 4000, a.bclosvman = 4500, a.bopenvt = 1, a.bclosvtax = 2;
    f.p.accounts = {a};
    f.p.reindex();
    // The expected plant value and depreciation come from the asset calculation itself, so this
    // test checks how they are carried over and not the depreciation method. Index 0 is the plant,
    // the first asset in the list.
    const QList<fixedassets::AssetFigures> figs = assetFiguresOf(f.p, 2026);
    const RatioFigures r = f.figures();
    // Plant bought in the year opens at 0 and closes at its end value; land
    // bought in the year counts at its price at the close only.
    EXPECT_DOUBLE_EQ(r.opening(R::NonCurrentAssets), 0);
    EXPECT_NEAR(r.closing(R::NonCurrentAssets), figs[0].man.end + 50000, 1e-6);
    // Guards the comparison above, which would prove little if the plant had no end value.
    EXPECT_GT(figs[0].man.end, 0);
    EXPECT_DOUBLE_EQ(r.opening(R::Stock), 4000);
    EXPECT_DOUBLE_EQ(r.closing(R::Stock), 4500);
    EXPECT_DOUBLE_EQ(r.closing(R::CurrentAssets), 4500); // no bank, no other current assets
    // Liquid assets leave stock out, so 4,500 of current assets that are all stock give 0.
    EXPECT_DOUBLE_EQ(r.closing(R::LiquidAssets), 0);
    // The profit by the plain asset part: the depreciation, which the expenses count too.
    EXPECT_NEAR(r.closing(R::Profit), -figs[0].man.dep, 1e-6);
    EXPECT_NEAR(r.depreciation, figs[0].man.dep, 1e-6);
    EXPECT_NEAR(r.closing(R::TotalExpenses), figs[0].man.dep, 1e-6);
    expectIdentities(r, "assets");
}

// Sales are 12,000 in both years, 12 x 1,000 and then 4 x 3,000. The two profits therefore differ
// by the depreciation alone, and a year charged with the other year's depreciation fails.
TEST(RatioFigures, ProfitOfTheYearAndTheYearBeforeEachWithItsOwnDepreciation)
{
    Fixture f;
    fixedassets::Asset plant;
    plant.nglid = Plant, plant.bpurvalue = 20000, plant.dpurdate = QDate(2020, 7, 1);
    plant.ctypeman = QStringLiteral("D"), plant.nyrman = 5, plant.nrateman = 30;
    f.p.assets = {plant};
    f.line(Sales, 1000, 16, 0, 0, 2026);
    f.line(Sales, 3000, 13, 0, 0, 2027);
    const double dep26 = assetFiguresOf(f.p, 2026)[0].man.dep, dep27 = assetFiguresOf(f.p, 2027)[0].man.dep;
    ASSERT_GT(dep26, dep27); // diminishing value: the years differ
    {
        const RatioFigures base = f.figures(2026), next = f.figures(2027);
        EXPECT_EQ(base.opening(R::Profit), 0); // the base year has no year before
        EXPECT_NEAR(base.closing(R::Profit), 12000 - dep26, 1e-6);
        EXPECT_NEAR(next.opening(R::Profit), 12000 - dep26, 1e-6);
        EXPECT_NEAR(next.closing(R::Profit), 12000 - dep27, 1e-6);
        EXPECT_NEAR(next.closing(R::TotalExpenses), dep27, 1e-6);
        expectIdentities(next, "2027");
    }
    // Replacement costs in use: the ratios charge what the profit and loss
    // statement charges, the replacement increase in place of depreciation.
    f.p.settings.replacementCosts = true;
    // The row and the growth rate are held both in the settings and in the depreciation options,
    // so both are set to the same values.
    f.p.settings.replacementRow = f.p.depn.replacementRow = Replacement;
    f.p.settings.inflationRate = f.p.depn.replacementGrowth = 5000;
    const QList<fixedassets::AssetFigures> fig27 = assetFiguresOf(f.p, 2027);
    // The charge is the rise in replacement cost over the year, and a fall counts as 0.
    const double charge27 = std::max(0.0, fig27[0].replaceNext - fig27[0].replacement);
    // If the two charges were equal, the checks below could not tell which one had been used.
    ASSERT_NE(charge27, dep27);
    const RatioFigures next = f.figures(2027);
    EXPECT_NEAR(next.closing(R::Profit), 12000 - charge27, 1e-6);
    EXPECT_NEAR(next.closing(R::TotalExpenses), charge27, 1e-6);
    expectIdentities(next, "2027 with replacement costs");
}

// Interest is what is paid on the overdraft and the farm loan, less what is received. In the base
// year that is 100 - 40 + 12 x 50 = 660. In the later year the walk's monthly amounts take the
// place of the typed overdraft line.
TEST(RatioFigures, InterestTakesTheWalksLinesInLaterYears)
{
    Fixture f;
    f.p.settings.openbal = -20000;
    f.p.settings.overdraftRate = 12000; // 12 %
    f.p.settings.creditRate = 3000;
    // Base year: typed lines on the interest rows count as they stand.
    f.line(Overdraft, 100, 5);
    f.line(InterestIn, 40, 2);
    f.line(kFarmLoan, 50, 16);
    f.line(Sales, 6000, 16, 0, 0, 2027);
    // A stale stored line where the walk computes: the walk's lines replace it.
    f.line(Overdraft, 99999, 3, 0, 0, 2027);
    // Run after the lines above, since the walk's result depends on the plan as it is at this
    // call.
    f.walk = walkInterest(f.p);
    EXPECT_DOUBLE_EQ(f.figures(2026).closing(R::Interest), 100 - 40 + 600);
    const YearWalk* w = f.walk.year(2027);
    // The farm-loan line is of 2026 only, so the expected interest of 2027 is just the walk's
    // overdraft less its credit interest, month by month.
    double want = 0;
    for (int m = 0; m < 12; ++m)
        want += w->interest.overdraft[m] - w->interest.credit[m];
    ASSERT_GT(want, 0);
    const RatioFigures r = f.figures(2027);
    EXPECT_DOUBLE_EQ(r.closing(R::Interest), want);
    // Adding the interest back to the profit gives the profit before interest, here the whole 12 x
    // 6,000 = 72,000 of sales.
    EXPECT_DOUBLE_EQ(r.closing(R::ProfitBeforeInterest), r.closing(R::Profit) + want);
    EXPECT_NEAR(r.closing(R::Profit), 72000 - want, 1e-6); // the interest is an expense of the profit
}

TEST(RatioFigures, IncomeAndExpenseRowsByLineAndMovement)
{
    // The columns are independent on purpose, as an amount can reach one and miss another. Produce
    // fed out at 250 is a crop sale and a livestock expense, counts in total expenses, and leaves
    // gross income and profit at 0.
    struct Want { double gross, lsExp, lsSales, cropExp, cropSales, expenses, profit; };
    // Each entry adds lines or movements to a fresh fixture and states the result for 2026.
    // Rations of 40 charged to repairs reduce the profit, while deaths of 90 count as an expense
    // and leave the profit alone.
    struct Case { const char* what; std::function<void(Fixture&)> add; Want want; } cases[] = {
        {"livestock sale line", [](Fixture& f) { f.line(Sales, 100, 16, kLivestockEnt); }, {1200, 0, 1200, 0, 0, 0, 1200}},
        {"livestock cost line", [](Fixture& f) { f.line(Purchases, 100, 13, kLivestockEnt); }, {0, 400, 0, 0, 0, 400, -400}},
        {"crop sale and cost lines", [](Fixture& f) { f.line(Sales, 500, 1, kCropEnt); f.line(Repairs, 70, 2, kCropEnt); },
         {500, 0, 0, 70, 500, 70, 430}},
        {"interest received, no enterprise", [](Fixture& f) { f.line(InterestIn, 30, 1); }, {30, 0, 0, 0, 0, 0, 30}},
        {"an enterprise-year of another year counts in the totals only",
         [](Fixture& f) { f.line(Sales, 100, 1, kLivestockEnt + 100); }, {100, 0, 0, 0, 0, 0, 100}},
        {"capital lines: income counts, expenses do not", [](Fixture& f) { f.line(Sales, 800, 1, 0, 1); f.line(Repairs, 900, 1, 0, 1); },
         {800, 0, 0, 0, 0, 0, 0}},
        {"livestock sale movement", [](Fixture& f) { f.movement(Sales, "B", 1, 2000); }, {2000, 0, 2000, 0, 0, 0, 2000}},
        // No profit and loss row: it counts in no profit, as the statement has no line for it.
        {"crop sale movement on a row outside the income bands",
         [](Fixture& f) { f.movement(Trading, "C", 1, 300); }, {0, 0, 0, 0, 300, 0, 0}},
        {"livestock purchase movement", [](Fixture& f) { f.movement(Purchases, "T", -1, 600); }, {0, 0, 0, 0, 0, 0, -600}},
        {"produce fed out", [](Fixture& f) { f.movement(-3, "C", -1, 250); }, {0, 250, 0, 0, 250, 250, 0}},
        {"deaths", [](Fixture& f) { f.movement(-1, "B", 0, 90); }, {0, 0, 0, 0, 0, 90, 0}},
        {"rations charged to repairs", [](Fixture& f) { f.movement(-2, "B", -1, 40, Repairs); }, {0, 0, 0, 0, 0, 40, -40}},
        {"a deleted enterprise-year is no enterprise",
         [](Fixture& f) { f.in.enterprises.removeFirst(); f.line(Sales, 100, 1, kLivestockEnt); }, {100, 0, 0, 0, 0, 0, 100}},
    };
    for (const Case& c : cases) {
        Fixture f;
        c.add(f);
        const RatioFigures r = f.figures();
        EXPECT_DOUBLE_EQ(r.closing(R::GrossIncome), c.want.gross) << c.what;
        EXPECT_DOUBLE_EQ(r.closing(R::LivestockExpenses), c.want.lsExp) << c.what;
        EXPECT_DOUBLE_EQ(r.closing(R::LivestockSales), c.want.lsSales) << c.what;
        EXPECT_DOUBLE_EQ(r.closing(R::CropExpenses), c.want.cropExp) << c.what;
        EXPECT_DOUBLE_EQ(r.closing(R::CropSales), c.want.cropSales) << c.what;
        EXPECT_DOUBLE_EQ(r.closing(R::TotalExpenses), c.want.expenses) << c.what;
        // Net sales are the two enterprise sales together, not gross income: interest of 30
        // received raises gross income and leaves net sales at 0.
        EXPECT_DOUBLE_EQ(r.closing(R::NetSales), c.want.lsSales + c.want.cropSales) << c.what;
        EXPECT_DOUBLE_EQ(r.closing(R::Profit), c.want.profit) << c.what;
        // Nothing of 2026 shows in 2027.
        EXPECT_DOUBLE_EQ(f.figures(2027).closing(R::GrossIncome), 0) << c.what;
    }
}

// Sets the rows directly, without a plan, so that each formula is tested by itself. The values
// differ enough that most mix-ups of rows would change a result.
TEST(Ratios, EveryFormulaWithItsZeroDivisor)
{
    RatioFigures f = blankRatioFigures();
    auto set = [&](int row, double open, double close) { f.at(row).opening = open, f.at(row).closing = close; };
    set(R::Equity, 300, 400);
    set(R::NonCurrentLiabilities, 500, 400);
    set(R::CurrentLiabilities, 200, 200);
    set(R::Profit, 0, 50);
    set(R::Interest, 0, 20);
    set(R::ProfitBeforeInterest, 0, 70);
    set(R::TotalAssets, 1000, 1050);
    set(R::CurrentAssets, 300, 250);
    set(R::LiquidAssets, 0, 100);
    set(R::GrossIncome, 0, 400);
    set(R::LivestockExpenses, 0, 60);
    set(R::LivestockSales, 0, 240);
    set(R::CropExpenses, 0, 90);
    set(R::CropSales, 0, 120);
    set(R::TotalExpenses, 0, 330);
    struct Want { const char* name; std::optional<double> open; double close; };
    // An empty opening means that the ratio is given for the year only. Return on assets divides
    // by the mean of opening and closing assets, (1,000 + 1,050) / 2 = 1,025, but return on equity
    // by closing equity, 400. The livestock margin is (240 - 60) / 240.
    const Want want[] = {
        {"Equity ratio", 300.0 / 1000, 400.0 / 1050},
        {"Debt ratio", 700.0 / 1000, 600.0 / 1050},
        {"Current ratio", 300.0 / 200, 250.0 / 200},
        {"Liquidity ratio", std::nullopt, 100.0 / 200},
        {"Return on assets", std::nullopt, 70.0 / 1025},
        {"Return on equity", std::nullopt, 50.0 / 400},
        {"Interest cover", std::nullopt, 70.0 / 20},
        {"Interest to gross income", std::nullopt, 20.0 / 400},
        {"Expenses to gross income", std::nullopt, 330.0 / 400},
        {"Livestock margin", std::nullopt, 180.0 / 240},
        {"Crop margin", std::nullopt, 30.0 / 120},
    };
    const QList<Ratio> r = ratiosOf(f);
    // Stops the test if the counts differ, because the loop indexes both lists together.
    ASSERT_EQ(r.size(), std::size(want));
    for (int i = 0; i < r.size(); ++i) {
        EXPECT_EQ(r[i].name, want[i].name);
        EXPECT_FALSE(r[i].formula.isEmpty());
        EXPECT_EQ(r[i].opening.has_value(), want[i].open.has_value()) << want[i].name;
        if (want[i].open)
            EXPECT_DOUBLE_EQ(*r[i].opening, *want[i].open) << want[i].name;
        EXPECT_DOUBLE_EQ(r[i].closing, want[i].close) << want[i].name;
    }
    // Every divisor 0: every ratio 0, nothing infinite.
    for (const Ratio& z : ratiosOf(blankRatioFigures())) {
        EXPECT_EQ(z.closing, 0) << z.name.toStdString();
        EXPECT_EQ(z.opening.value_or(0), 0) << z.name.toStdString();
    }
    // Opening total assets 0, closing not: the mean still divides.
    set(R::TotalAssets, 0, 1400);
    // The mean of 0 and 1,400 is 700, so the return is 70 / 700 = 0.1. Index 4 is return on assets
    // and index 0 the equity ratio.
    EXPECT_DOUBLE_EQ(ratiosOf(f)[4].closing, 70.0 / 700);
    EXPECT_DOUBLE_EQ(*ratiosOf(f)[0].opening, 0);

    // The ratio decides its own format, a percentage with one decimal or a plain number with two.
    // A tiny negative such as -0.01 % rounds to 0 and must lose its minus sign.
    EXPECT_EQ(formatRatio(r[0], 0.38095), "38.1 %");
    EXPECT_EQ(formatRatio(r[2], 1.25), "1.25");
    EXPECT_EQ(formatRatio(r[0], -0.0001), "0.0 %");
}

// Runs the stored sample data through the same path, to cover combinations that the small plans do
// not have.
TEST(RatioFigures, DemonstrationFarmEveryYear)
{
    test::SessionFixture fx;
    const Cashflow c = runCashflow(fx.s.db, fx.s.sys);
    const Plan plan = loadPlan(fx.s.db, fx.s.sys);
    const RatioInputs in = loadRatioInputs(fx.s.db);
    for (int y = 2026; y <= 2028; ++y) {
        const RatioFigures f = buildRatioFigures(plan, c.walk, in, y);
        const std::string where = std::to_string(y);
        expectIdentities(f, where);
        // The balance rows are the balance sheet's, on the management basis.
        const BalanceSheet bs = buildBalanceSheet(plan, c.walk, y, {Basis::Management, false});
        EXPECT_DOUBLE_EQ(f.opening(R::NonCurrentLiabilities), bs.nonCurrentLiabilities.opening) << where;
        EXPECT_DOUBLE_EQ(f.closing(R::CurrentLiabilities), bs.currentLiabilities.closing) << where;
        EXPECT_DOUBLE_EQ(f.closing(R::TotalAssets), bs.totalAssets.closing) << where;
        EXPECT_DOUBLE_EQ(f.opening(R::NonCurrentAssets), bs.nonCurrent.opening) << where;
        // The farm has livestock and crops, income, interest and stock.
        for (int r : {R::GrossIncome, R::LivestockSales, R::LivestockExpenses, R::CropSales, R::CropExpenses, R::TotalExpenses,
                      R::Stock, R::NonCurrentAssets})
            EXPECT_GT(f.closing(r), 0) << where << " row " << r;
        EXPECT_NE(f.closing(R::Interest), 0) << where;
        // The base year is left out because it has no year before it and opens with a profit of 0.
        if (y > 2026)
            EXPECT_DOUBLE_EQ(f.opening(R::Profit), buildRatioFigures(plan, c.walk, in, y - 1).closing(R::Profit)) << where;
    }
}
