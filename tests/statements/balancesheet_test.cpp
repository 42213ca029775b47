#include "engine/cashflow.h"
#include "engine/gst.h"
#include "engine/loans.h"
#include "sessionfixture.h"
#include "statements/balancesheet.h"
#include "statements/ratios.h"
#include "statements/summary.h"
#include "store/database.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tv;
using namespace tv::statements;
using Section = BsLine::Section;

TEST(LandValueRule, EveryCaseOfAParcel)
{
    // 10 ha bought at 100 (P = 1,000), revalued at 150 (R = 1,500); plan year 2027 from July.
    const QDate d1(2027, 7, 1), d2(2028, 6, 30), start(2026, 7, 1);
    struct Case { const char* what; QDate bought; int sale, reval; double year, opening; } cases[] = {
        {"held", QDate(2010, 1, 1), 0, 0, 1000, 1000},
        {"bought in the year", QDate(2027, 9, 1), 0, 0, 1000, 0},
        {"bought after the year", QDate(2028, 8, 1), 0, 0, 0, 0},
        {"revalued later", QDate(2010, 1, 1), 0, 2028, 1000, 1000},
        {"revalued in the year", QDate(2010, 1, 1), 0, 2027, 1500, 1000},
        {"revalued earlier", QDate(2010, 1, 1), 0, 2026, 1500, 1500},
        {"sold in the year, never revalued", QDate(2010, 1, 1), 2027, 0, 0, 1000},
        {"sold in the year, revalued earlier", QDate(2010, 1, 1), 2027, 2026, 0, 1500},
        {"sold in the year it was revalued", QDate(2010, 1, 1), 2027, 2027, 0, 1000},
        {"sold in an earlier year", QDate(2010, 1, 1), 2026, 2025, 0, 0},
        {"to be sold, revalued earlier", QDate(2010, 1, 1), 2029, 2026, 1500, 1500},
        {"revalued before it was bought", QDate(2028, 8, 1), 0, 2026, 0, 0},
    };
    for (const auto& c : cases) {
        fixedassets::Asset a;
        a.ha = 10;
        a.purperha = 100;
        a.dpurdate = c.bought;
        if (c.reval)
            a.revperha = 150, a.nyear = c.reval;
        if (c.sale)
            a.salperha = 120, a.saleyear = c.sale;
        const LandValues v = landValues(a, 2027, d1, d2, start);
        EXPECT_DOUBLE_EQ(v.year, c.year) << c.what;
        EXPECT_DOUBLE_EQ(v.opening, c.opening) << c.what;
    }
}

namespace {
struct DemoBalanceSheet : ::testing::Test {
    test::SessionFixture f;
    store::Database& db = f.s.db;
    BalanceSheet build(int year, engine::Basis basis = engine::Basis::Management)
    {
        const engine::Cashflow c = engine::runCashflow(db, f.s.sys);
        const engine::Plan plan = engine::loadPlan(db, f.s.sys); // with the interest just stored
        return buildBalanceSheet(plan, c.walk, year, {basis});
    }
};
} // namespace

TEST_F(DemoBalanceSheet, BalancesInBothColumnsEveryYearOnBothBases)
{
    for (int y : {2026, 2027, 2028})
        for (auto basis : {engine::Basis::Management, engine::Basis::Taxation}) {
            const BalanceSheet bs = build(y, basis);
            EXPECT_NEAR(bs.capitalLine + bs.otherCapital + bs.privateIncome + bs.profit - bs.privateExpenses, bs.businessCapital.closing, 0.01);
            EXPECT_NEAR(bs.nonCurrentLiabilities.closing + bs.businessCapital.closing, bs.netAssets.closing, 0.01);
            EXPECT_NEAR(bs.nonCurrentLiabilities.opening + bs.businessCapital.opening, bs.netAssets.opening, 0.01);
            EXPECT_GT(bs.nonCurrentLiabilities.closing, 0) << y;
            if (y > 2026)
                EXPECT_GT(bs.tax, 0) << y;
        }
}

TEST_F(DemoBalanceSheet, EachYearOpensWhereTheYearBeforeClosed)
{
    const engine::Cashflow c = engine::runCashflow(db, f.s.sys);
    const engine::Plan plan = engine::loadPlan(db, f.s.sys);
    for (int y : {2026, 2027}) {
        const BalanceSheet a = buildBalanceSheet(plan, c.walk, y), b = buildBalanceSheet(plan, c.walk, y + 1);
        for (const BsLine& l : a.lines) {
            // The capital section holds the year's flows. Replacement costs are not
            // in use, so the replacement-cost row carries its balance like any other.
            if (l.section == Section::CapitalLine || l.section == Section::OtherCapital || l.section == Section::PrivateIncome ||
                l.section == Section::Profit || l.section == Section::PrivateExpenses)
                continue;
            const BsLine* next = b.line(l.section, l.nglid);
            ASSERT_NE(next, nullptr) << l.name.toStdString();
            // Assets follow the depreciation engine, whose 365-day arithmetic lets a
            // 366-day year (2027, with 29 February 2028) differ a little.
            const double tolerance = l.section != Section::NonCurrent ? 0.01 : y == 2027 ? 0.001 * std::abs(l.closing) : 1;
            EXPECT_NEAR(next->opening, l.closing, tolerance) << y << " " << l.name.toStdString();
        }
        EXPECT_NEAR(b.nonCurrent.opening, a.nonCurrent.closing, y == 2027 ? 0.001 * a.nonCurrent.closing : 5);
    }
}

// The loans of the loan schedules feed nothing, so the farm's budget carries
// them: its liability rows close each plan year at what the schedules leave
// owed. A loan negotiated in the first month of a plan year is repaid through
// its years; one negotiated later pays each year's schedule at its anniversary,
// in the plan year after.
TEST_F(DemoBalanceSheet, TheLiabilitiesOweWhatTheLoanSchedulesLeave)
{
    const QList<engine::Loan> loans = engine::loansOf(db, 1);
    ASSERT_EQ(loans.size(), 3);
    const auto owed = [&](int nglid, int year) {
        double sum = 0;
        for (const engine::Loan& l : loans) {
            if (l.nglid != nglid || year < l.startyear)
                continue;
            const int scheduleYear = l.startmonth == 1 ? year : year - 1;
            double left = l.nvalue;
            for (const engine::ScheduleYear& s : engine::scheduleOf(l, l.annuity))
                if (s.nyear <= scheduleYear)
                    left = s.prinend;
            sum += left;
        }
        return sum;
    };
    const double tradeCreditors = db.scalar("SELECT bopenvm FROM nominal WHERE nglid = 801").toDouble() - owed(801, 2025);
    EXPECT_DOUBLE_EQ(db.scalar("SELECT bopenvm FROM nominal WHERE nglid = 901").toDouble(), owed(901, 2025));
    for (int y : {2026, 2027, 2028}) {
        const BalanceSheet bs = build(y);
        const BsLine* loan = bs.line(Section::NonCurrentLiability, 901);
        const BsLine* creditors = bs.line(Section::CurrentLiability, 801);
        ASSERT_TRUE(loan && creditors);
        EXPECT_NEAR(loan->closing, owed(901, y), 0.01) << y;
        EXPECT_NEAR(creditors->closing, tradeCreditors + owed(801, y), 0.01) << y;
    }
    EXPECT_DOUBLE_EQ(owed(901, 2028), 482500);
}

TEST_F(DemoBalanceSheet, ALineOnABalanceSheetRowLeavesTheCapitalLineAlone)
{
    // The replacement-cost row shows the year's increase of the replacement
    // values, which a new machine raises: kept out of this check.
    db.exec("UPDATE general SET num14 = 0");
    struct Set { const char* name; BalanceSheetOptions options; } sets[] = {
        {"screen", {}}, {"export", BalanceSheetOptions::summaryExport()}};
    auto capital = [&](const BalanceSheetOptions& o) {
        const engine::Cashflow c = engine::runCashflow(db, f.s.sys);
        const engine::Plan plan = engine::loadPlan(db, f.s.sys);
        const BalanceSheet bs = buildBalanceSheet(plan, c.walk, 2027, o);
        return std::pair{bs.capitalLine, bs.line(Section::NonCurrent, 702)->purchases};
    };
    double before[2], bought = capital({}).second; // the telehandler
    for (int k = 0; k < 2; ++k)
        before[k] = capital(sets[k].options).first;
    struct Case { const char* what; int nglid; int band; double npr; double amt; int nmth; } cases[] = {
        {"debtors rise", 601, 6, -1, 5000, 16},
        {"GST paid over", 2, 8, 1, -3000, 5},
        {"creditors paid", 801, 8, -1, 2500, 13},
        {"loan repaid", 901, 9, -1, 10000, 6},
        {"more borrowed", 901, 9, -1, -40000, 2},
    };
    int num = 9000;
    for (const auto& c : cases) {
        db.exec("INSERT INTO items (num, nglid, npr, nyear, entid, nband, descp, amt, nmth) VALUES (?, ?, ?, 2027, 0, ?, 'case', ?, ?)",
                {++num, c.nglid, c.npr, c.band, c.amt, c.nmth});
        for (int k = 0; k < 2; ++k)
            EXPECT_NEAR(capital(sets[k].options).first, before[k], 0.01) << c.what << " " << sets[k].name;
    }
    // A machine bought in the year with its capital line: its cost leaves the
    // bank, its end value stands among the assets, its depreciation lowers the profit.
    db.exec("INSERT INTO assets (nnom, nglid, cname, bpurvalue, dpurdate, ctypeman, nyrman, nrateman, ctypetax, nyrtax, nratetax) "
            "VALUES (50, 702, 'Baler', 60000, '2027-10-15', 'S', 10, 10, 'S', 10, 10)");
    db.exec("INSERT INTO items (num, nglid, npr, nyear, entid, nband, descp, amt, nmth, nca) VALUES (9100, 702, -1, 2027, 0, 7, 'Baler', 60000, 4, 1)");
    // The settled cash view also gets the GST of the price back, which the
    // asset's stored cost still holds: the capital line takes that much.
    const double refund = engine::gstContent(60000, engine::loadPlan(db, f.s.sys).gstRate);
    ASSERT_GT(refund, 0);
    EXPECT_NEAR(capital(sets[0].options).first, before[0], 0.01);
    EXPECT_NEAR(capital(sets[1].options).first, before[1] + refund, 0.01);
    EXPECT_NEAR(capital({}).second, bought + 60000, 1);
}

namespace {
// Plan years 2026 and 2027 from July with these band-7 rows and nothing else.
engine::Plan assetPlan(std::initializer_list<int> rows)
{
    engine::Plan p;
    p.settings.firstYear = 2026;
    p.settings.lastYear = 2027;
    p.settings.yrstartdate = QDate(2026, 7, 1);
    p.calendar = store::PlanCalendar(p.settings.yrstartdate);
    for (int nglid : rows) {
        engine::ChartRow row;
        row.nglid = nglid, row.norder = nglid, row.band = 7, row.npr = -1;
        p.chart << row;
    }
    return p;
}
} // namespace

TEST(AssetGroupFigures, BoughtMixedAndHeldRows)
{
    // Plant bought in the year beside land held all year, on one row; an asset
    // bought the year before opens at its start value.
    engine::Plan p = assetPlan({702});
    fixedassets::Asset plant;
    plant.nglid = 702, plant.bpurvalue = 10000, plant.dpurdate = QDate(2027, 7, 1), plant.nyrman = 10, plant.nrateman = 10;
    plant.nyrtax = 10, plant.nratetax = 10;
    fixedassets::Asset land;
    land.nglid = 702, land.ha = 10, land.purperha = 5000, land.dpurdate = QDate(2001, 1, 1);
    fixedassets::Asset older = plant;
    older.bpurvalue = 5000, older.dpurdate = QDate(2026, 7, 1);
    p.assets = {plant, land, older};
    p.reindex();
    const BalanceSheet bs = buildBalanceSheet(p, engine::Walk{}, 2027);
    const BsLine* l = bs.line(Section::NonCurrent, 702);
    ASSERT_NE(l, nullptr);
    const QList<fixedassets::AssetFigures> f = engine::assetFiguresOf(p, 2027);
    EXPECT_NEAR(l->closing, f[0].man.end + 50000 + f[2].man.end, 0.01);           // the land adds its value, whatever the order
    EXPECT_NEAR(l->purchases, 10000, 0.5);                                          // end plus depreciation: the cost
    EXPECT_NEAR(l->opening, 50000 + f[2].man.wdv, 0.01);                            // the older asset at its start value
    EXPECT_GT(f[2].man.wdv, 0);
    EXPECT_NEAR(bs.nonCurrent.opening, l->opening, 0.01);
}

// A row's opening, purchases, sales, revaluation and depreciation give its
// closing, in whole units, whatever its parcels and assets do in the year.
TEST(AssetGroupFigures, OpeningPurchasesSalesRevaluationAndDepreciationGiveTheClosing)
{
    engine::Plan p = assetPlan({701, 702});
    auto parcel = [](int ha, int price) {
        fixedassets::Asset a;
        a.nglid = 701, a.ha = ha, a.purperha = price, a.dpurdate = QDate(2001, 1, 1);
        return a;
    };
    fixedassets::Asset held = parcel(10, 1000), revalued = parcel(5, 1000), bought = parcel(2, 1500), sold = parcel(3, 1000);
    revalued.revperha = 1600, revalued.nyear = 2027;
    bought.dpurdate = QDate(2027, 9, 1);
    sold.salperha = 1200, sold.saleyear = 2027, sold.dsaledate = QDate(2027, 10, 1), sold.bsalevalue = 3600;
    auto machine = [](double cost, QDate purchase) {
        fixedassets::Asset a;
        a.nglid = 702, a.bpurvalue = cost, a.dpurdate = purchase;
        a.ctypeman = a.ctypetax = QStringLiteral("D"), a.nyrman = a.nyrtax = 10, a.nrateman = a.nratetax = 30;
        return a;
    };
    fixedassets::Asset plant = machine(20000, QDate(2020, 7, 1)), newPlant = machine(7777.5, QDate(2027, 8, 15)),
                       soldPlant = machine(15000, QDate(2021, 3, 1));
    soldPlant.dsaledate = QDate(2028, 2, 1), soldPlant.bsalevalue = 4000;
    p.assets = {held, revalued, bought, sold, plant, newPlant, soldPlant};
    p.reindex();
    for (auto basis : {engine::Basis::Management, engine::Basis::Taxation}) {
        const BalanceSheet bs = buildBalanceSheet(p, engine::Walk{}, 2027, {basis});
        const BsLine* land = bs.line(Section::NonCurrent, 701);
        const BsLine* machines = bs.line(Section::NonCurrent, 702);
        ASSERT_TRUE(land && machines);
        EXPECT_EQ(land->opening, 10000 + 5000 + 3000);
        EXPECT_EQ(land->purchases, 3000);
        EXPECT_EQ(land->sales, 3000);
        EXPECT_EQ(land->revaluation, 8000 - 5000);
        EXPECT_EQ(land->depreciation, 0);
        EXPECT_EQ(land->closing, 10000 + 8000 + 3000);
        EXPECT_EQ(machines->purchases, 7778); // its price, in whole units
        EXPECT_GT(machines->sales, 0);
        EXPECT_EQ(machines->revaluation, 0);
        for (const BsLine* l : {land, machines}) {
            EXPECT_EQ(l->opening + l->purchases - l->sales + l->revaluation - l->depreciation, l->closing);
            for (double v : {l->opening, l->purchases, l->sales, l->depreciation, l->closing})
                EXPECT_EQ(v, std::round(v));
        }
        EXPECT_EQ(bs.nonCurrent.opening, land->opening + machines->opening);
        EXPECT_EQ(bs.nonCurrent.closing, land->closing + machines->closing);
    }
}

TEST_F(DemoBalanceSheet, TheExportSetDiffersFromTheScreensOnlyOnItsOwnLines)
{
    const engine::Cashflow c = engine::runCashflow(db, f.s.sys);
    const engine::Plan plan = engine::loadPlan(db, f.s.sys);
    // Replacement costs are not in use, so the replacement-cost row is an
    // ordinary row in both sets.
    const int gstRow = plan.settings.gstRow;
    bool bankDiffers = false, gstDiffers = false, expensesDiffer = false;
    for (int y : {2026, 2027, 2028})
        for (auto basis : {engine::Basis::Management, engine::Basis::Taxation}) {
            const BalanceSheet screen = buildBalanceSheet(plan, c.walk, y, {basis}, &c.gst);
            const BalanceSheet ex = buildBalanceSheet(plan, c.walk, y, BalanceSheetOptions::summaryExport(basis), &c.gst);
            ASSERT_EQ(screen.lines.size(), ex.lines.size());
            for (int i = 0; i < screen.lines.size(); ++i) {
                const BsLine &a = screen.lines[i], &b = ex.lines[i];
                ASSERT_EQ(a.section, b.section);
                ASSERT_EQ(a.nglid, b.nglid);
                const bool own = a.section == Section::Bank || a.section == Section::CapitalLine || a.section == Section::Profit ||
                                 a.section == Section::PrivateExpenses || a.nglid == gstRow;
                const bool differs = std::abs(a.opening - b.opening) > 0.01 || std::abs(a.closing - b.closing) > 0.01;
                if (!own) {
                    EXPECT_FALSE(differs) << y << " " << a.name.toStdString();
                    continue;
                }
                bankDiffers |= a.section == Section::Bank && differs;
                gstDiffers |= a.nglid == gstRow && differs;
                expensesDiffer |= a.section == Section::PrivateExpenses && differs;
            }
            // No tax among the private expenses; the capital line still balances.
            EXPECT_EQ(ex.tax, 0);
            EXPECT_NEAR(ex.privateExpenses, screen.privateExpenses - screen.tax, 0.01) << y;
            EXPECT_NEAR(ex.capitalLine + ex.otherCapital + ex.privateIncome + ex.profit - ex.privateExpenses, ex.businessCapital.closing, 0.01);
            EXPECT_NEAR(ex.nonCurrentLiabilities.opening + ex.businessCapital.opening, ex.netAssets.opening, 0.01);
        }
    EXPECT_TRUE(bankDiffers);
    EXPECT_TRUE(gstDiffers);
    EXPECT_TRUE(expensesDiffer);
}

TEST_F(DemoBalanceSheet, TheCashViewBankOpensEachYearWhereTheLastClosed)
{
    const engine::Cashflow c = engine::runCashflow(db, f.s.sys);
    const engine::Plan plan = engine::loadPlan(db, f.s.sys);
    const auto ex = BalanceSheetOptions::summaryExport();
    double expectedOpening = plan.settings.openbal;
    for (int y : {2026, 2027, 2028}) {
        const BalanceSheet bs = buildBalanceSheet(plan, c.walk, y, ex, &c.gst);
        const BsLine* bank = bs.line(Section::Bank);
        EXPECT_NEAR(bank->opening, expectedOpening, 0.01) << y;
        // The year's cash movement is that of the cash view's month table (the
        // statement's two balances each in whole units).
        const engine::YearCash view = engine::cashOfYear(c, y, engine::MonthOptions::summaryExports());
        EXPECT_NEAR(bank->closing - bank->opening, view.closing() - view.opening, 1) << y;
        expectedOpening = bank->closing;
    }
    // The walk's bank carries the tax: the two views part from the second year.
    EXPECT_GT(std::abs(expectedOpening - c.walk.year(2027)->closing), 1);
}

TEST_F(DemoBalanceSheet, TheGstAccountHoldsWhatIsStillOwedAtTheYearEnd)
{
    const engine::Cashflow c = engine::runCashflow(db, f.s.sys);
    engine::Plan plan = engine::loadPlan(db, f.s.sys);
    engine::GstTable gst;
    // Tax collected is negative, tax paid positive.
    gst[engine::gstKey(2026, 9)] = -900;
    gst[engine::gstKey(2026, 10)] = -100;
    gst[engine::gstKey(2026, 11)] = -200;
    gst[engine::gstKey(2026, 12)] = -300;
    gst[engine::gstKey(2027, 10)] = 40;
    gst[engine::gstKey(2027, 12)] = -50;
    struct Case { bool monthly; double close2026, close2027; } cases[] = {
        {false, 100 + 200 + 300, -40 + 50},
        {true, 300, 50},
    };
    for (const auto& k : cases) {
        plan.settings.gstMonthly = k.monthly;
        const auto ex = BalanceSheetOptions::summaryExport();
        const BalanceSheet a = buildBalanceSheet(plan, c.walk, 2026, ex, &gst), b = buildBalanceSheet(plan, c.walk, 2027, ex, &gst);
        const BsLine* ga = a.line(Section::CurrentLiability, 2);
        const BsLine* gb = b.line(Section::CurrentLiability, 2);
        EXPECT_DOUBLE_EQ(ga->opening, 1450) << k.monthly; // the row's opening balance
        EXPECT_DOUBLE_EQ(ga->closing, k.close2026) << k.monthly;
        EXPECT_DOUBLE_EQ(gb->opening, k.close2026) << k.monthly;
        EXPECT_DOUBLE_EQ(gb->closing, k.close2027) << k.monthly;
    }
}

TEST_F(DemoBalanceSheet, TheExportSetChargesDepreciationWhateverTheReplacementSetting)
{
    db.exec("UPDATE general SET num17 = 2");
    const engine::Cashflow c = engine::runCashflow(db, f.s.sys);
    const engine::Plan plan = engine::loadPlan(db, f.s.sys);
    const QList<fixedassets::AssetFigures> fig = engine::assetFiguresOf(plan, 2027);
    const double plain = engine::profitOf(plan, 2027, fig, {engine::Basis::Management, engine::AssetPart::Plain}).total();
    const double variant = engine::profitOf(plan, 2027, fig).total();
    ASSERT_GT(std::abs(plain - variant), 1);
    // The statement's profit in whole units.
    EXPECT_NEAR(buildBalanceSheet(plan, c.walk, 2027, BalanceSheetOptions::summaryExport(), &c.gst).profit, plain, 0.5);
    EXPECT_NEAR(buildBalanceSheet(plan, c.walk, 2027, {}, &c.gst).profit, variant, 0.5);
}

// The walk pays into the replacement-cost row only while replacement costs are
// in use; otherwise the row is an ordinary current asset on the balance sheet,
// its summary and the ratios, and no fund grows on it that no cash paid for.
TEST_F(DemoBalanceSheet, TheReplacementRowIsAFundOnlyWhileReplacementCostsAreInUse)
{
    ASSERT_EQ(db.scalar("SELECT num17 FROM general").toInt(), 1);
    ASSERT_GT(db.scalar("SELECT num14 FROM general").toDouble(), 0);
    const int row = db.scalar("SELECT num9 FROM general").toInt();
    const double opening = db.scalar("SELECT bopenvm FROM nominal WHERE nglid = ?", {row}).toDouble();
    auto sheets = [&](bool fund) {
        const engine::Cashflow c = engine::runCashflow(db, f.s.sys);
        const engine::Plan plan = engine::loadPlan(db, f.s.sys);
        const Summary sum = balanceSheetSummary(plan, c.walk, {});
        const RatioInputs in = loadRatioInputs(db);
        for (int y : {2026, 2027, 2028}) {
            const BalanceSheet bs = buildBalanceSheet(plan, c.walk, y);
            const BsLine* l = bs.line(Section::CurrentAsset, row);
            ASSERT_NE(l, nullptr);
            const SummaryRow* s = sum.row(int(Section::CurrentAsset) * 100000000 + row);
            ASSERT_NE(s, nullptr);
            EXPECT_DOUBLE_EQ(s->m[y - 2026], l->closing) << y;
            const RatioFigures r = buildRatioFigures(plan, c.walk, in, y);
            EXPECT_NEAR(r.closing(ratiorow::CurrentAssets), bs.currentAssets.closing, 0.01) << y;
            if (fund) {
                EXPECT_EQ(l->opening, 0) << y;
                EXPECT_GT(l->closing, 1000) << y; // the year's increase of the replacement values
            } else {
                EXPECT_EQ(l->opening, opening) << y;
                EXPECT_EQ(l->closing, opening) << y;
            }
        }
    };
    sheets(false);
    db.exec("UPDATE general SET num17 = 2");
    sheets(true);
}
