// The demonstration farm's statements as a bank would read them, as shipped
// and after "Copy all years" under the Original scenario and under a scenario
// with adjustments: every balance sheet balances in both columns with no
// negative asset or liability, one profit runs through every statement, the
// ratios and the tax, and each year opens where the last closed. (Today's
// copies take the bank from credit into overdraft in 2027 and back in 2028.)
#include "businesssetup/enterprises.h"
#include "engine/cashflow.h"
#include "engine/profit.h"
#include "scenarios/basecopy.h"
#include "sessionfixture.h"
#include "statements/balancesheet.h"
#include "statements/profitloss.h"
#include "statements/ratios.h"
#include "statements/screens/balancesheetscreen.h"
#include "statements/summary.h"
#include "store/database.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace tv;
using namespace tv::statements;
using Section = BsLine::Section;

namespace {

enum class Plan { Shipped, CopiedOriginal, CopiedWheatDown };

// A scenario with the wheat price 10 % lower in every later year.
void addWheatDown(store::Database& db)
{
    db.exec("INSERT INTO scenario (scenid, scenname, scendesc, ldelete) VALUES (5, 'Wheat price down', 'Wheat 10 % cheaper', 0)");
    db.exec("INSERT INTO adjustyear (num, entone, nyear, nchange, cname, lorp, ldelete, type, entname, nglid, scenid, typenum, factor) "
            "VALUES (10001001, 1, 2027, -10, 'Crop sale price', 'C', 0, 1, 'Wheat', 0, 5, 1, 0), "
            "(20001001, 1, 2028, -10, 'Crop sale price', 'C', 0, 1, 'Wheat', 0, 5, 1, 0)");
    db.exec("UPDATE general SET num10 = 5");
}

void prepare(store::Database& db, Plan which)
{
    if (which == Plan::Shipped)
        return;
    if (which == Plan::CopiedWheatDown)
        addWheatDown(db);
    const int scenid = db.scalar("SELECT num10 FROM general").toInt();
    scenarios::copyBaseYear(db, scenarios::laterPlanYears(db), scenarios::CopyOptions::withAdjustments(scenid));
}

const char* nameOf(Plan p)
{
    return p == Plan::Shipped ? "shipped" : p == Plan::CopiedOriginal ? "copied, Original" : "copied, wheat down";
}

// The one-year printout adds up: every figure in whole units; each land and
// asset row reads opening + purchases - sales + revaluation - depreciation =
// closing down its year column, its opening column holds its opening value,
// and the non-current total is the sum of the rows printed above it.
void expectPrintoutAddsUp(const BalanceSheet& bs, const RatioFigures* ratios, const std::string& at)
{
    const platform::ReportData d = screens::balanceSheetReportData(bs, QString(), QString());
    const struct { const char* text; int sign; } schedule[] = {
        {"      WDV/last val.", 1}, {"      Add purchases", 1}, {"      Less sales", -1}, {"      Revaluation", 1}, {"Less depn. for year", -1}};
    double year = 0, opening = 0, rowsOpening = 0, rowsClosing = 0;
    int rows = 0;
    bool inSchedule = false;
    for (const QVariantMap& r : d.rows) {
        for (const char* f : {"opening", "tot1", "tot2", "tot3"}) {
            const QVariant v = r.value(f);
            if (v.typeId() == QMetaType::Double)
                EXPECT_EQ(v.toDouble(), std::round(v.toDouble())) << at << " " << r.value("cname").toString().toStdString() << " " << f;
        }
        const QString descrip = r.value("descrip").toString();
        for (const auto& s : schedule)
            if (descrip == QLatin1String(s.text)) {
                if (s.sign == 1 && descrip.endsWith("WDV/last val.")) {
                    year = 0, inSchedule = true;
                    opening = r.value("opening").toDouble();
                }
                year += s.sign * r.value("tot1").toDouble();
            }
        if (inSchedule && r.value("tot2").typeId() == QMetaType::Double) {
            // The row's net line.
            EXPECT_DOUBLE_EQ(r.value("tot2").toDouble(), year) << at << " row " << rows;
            EXPECT_DOUBLE_EQ(r.value("opening").toDouble(), opening) << at << " row " << rows;
            rowsOpening += opening, rowsClosing += year;
            inSchedule = false;
            ++rows;
        }
        if (r.value("cname").toString() == "TOTAL NON-CURRENT") {
            EXPECT_DOUBLE_EQ(r.value("opening").toDouble(), rowsOpening) << at;
            EXPECT_DOUBLE_EQ(r.value("tot3").toDouble(), rowsClosing) << at;
            if (ratios) {
                EXPECT_DOUBLE_EQ(ratios->opening(ratiorow::NonCurrentAssets), rowsOpening) << at;
                EXPECT_DOUBLE_EQ(ratios->closing(ratiorow::NonCurrentAssets), rowsClosing) << at;
            }
        }
    }
    EXPECT_GT(rows, 0) << at;
}

// The demonstration farm prepared as `which`, with its walk and plan.
struct DemoFarm {
    explicit DemoFarm(Plan which)
    {
        prepare(f.s.db, which);
        c = engine::runCashflow(f.s.db, f.s.sys);
        plan = engine::loadPlan(f.s.db, f.s.sys);
    }
    test::SessionFixture f;
    engine::Cashflow c;
    engine::Plan plan;
};

std::string where(Plan which, engine::Basis basis, int year)
{
    return std::string(nameOf(which)) + " " + std::to_string(year) + (basis == engine::Basis::Management ? " management" : " taxation");
}

bool isAssetOrLiability(Section s)
{
    return s == Section::NonCurrent || s == Section::Bank || s == Section::CurrentAsset || s == Section::TradingAccount ||
           s == Section::CurrentLiability || s == Section::NonCurrentLiability;
}

} // namespace

TEST(DemoStatements, BalanceInBothColumnsWithOneProfitAndEachYearOpeningWhereTheLastClosed)
{
    for (Plan which : {Plan::Shipped, Plan::CopiedOriginal, Plan::CopiedWheatDown}) {
        DemoFarm demo(which);
        const engine::Cashflow& c = demo.c;
        const engine::Plan& plan = demo.plan;
        const RatioInputs in = loadRatioInputs(demo.f.s.db);
        for (auto basis : {engine::Basis::Management, engine::Basis::Taxation}) {
            BalanceSheetOptions bo;
            bo.basis = basis;
            ProfitLossOptions po;
            po.basis = basis;
            const Summary summary = balanceSheetSummary(plan, c.walk, bo);
            for (int y = 2026; y <= 2028; ++y) {
                const std::string at = where(which, basis, y);
                const BalanceSheet bs = buildBalanceSheet(plan, c.walk, y, bo);
                // Both columns balance, and no column holds a negative asset or liability.
                EXPECT_NEAR(bs.capitalLine + bs.otherCapital + bs.privateIncome + bs.profit - bs.privateExpenses,
                            bs.businessCapital.closing, 0.01) << at;
                for (const BsLine& l : bs.lines)
                    if (isAssetOrLiability(l.section) && l.section != Section::Bank) {
                        EXPECT_GE(l.opening, 0) << at << " " << l.name.toStdString();
                        EXPECT_GE(l.closing, 0) << at << " " << l.name.toStdString();
                    }
                for (const BalanceSheet::Pair& p : {bs.nonCurrent, bs.currentAssets, bs.totalAssets, bs.currentLiabilities,
                                                    bs.nonCurrentLiabilities}) {
                    EXPECT_GE(p.opening, 0) << at;
                    EXPECT_GE(p.closing, 0) << at;
                }
                // The summary's bank rows: each column on its own side.
                for (const SummaryRow& r : summary.rows)
                    if (r.key < 0) {
                        EXPECT_GE(r.m[y - 2026], 0) << at << " " << r.cname.toStdString();
                        EXPECT_GE(r.m0, 0) << at << " " << r.cname.toStdString();
                    }

                // One profit: the statement's, on the balance sheet, in the ratios and under the tax.
                const double profit = buildProfitLoss(plan, y, po).beforeamt;
                const double manProfit = buildProfitLoss(plan, y, {}).beforeamt;
                EXPECT_NEAR(bs.profit, profit, 0.5) << at;
                EXPECT_DOUBLE_EQ(bs.tax, engine::taxOn(plan.settings, manProfit)) << at;
                if (y > 2026)
                    EXPECT_DOUBLE_EQ(c.walk.year(y)->tax, engine::taxOn(plan.settings, manProfit)) << at;
                std::optional<RatioFigures> ratios;
                if (basis == engine::Basis::Management)
                    ratios = buildRatioFigures(plan, c.walk, in, y);
                expectPrintoutAddsUp(bs, ratios ? &*ratios : nullptr, at);
                if (ratios) {
                    const RatioFigures& r = *ratios;
                    EXPECT_NEAR(r.closing(ratiorow::Profit), profit, 0.01) << at;
                    EXPECT_DOUBLE_EQ(r.opening(ratiorow::CurrentLiabilities), bs.currentLiabilities.opening) << at;
                    EXPECT_DOUBLE_EQ(r.closing(ratiorow::CurrentLiabilities), bs.currentLiabilities.closing) << at;
                    for (const Ratio& x : ratiosOf(r))
                        if (x.name == "Current ratio") {
                            EXPECT_GT(*x.opening, 0) << at;
                            EXPECT_GT(x.closing, 0) << at;
                        }
                }

                // The year opens where the last closed; the assets follow the
                // depreciation engine, whose 365-day arithmetic lets a 366-day
                // year (2027, with 29 February 2028) differ a little.
                if (y > 2026) {
                    const BalanceSheet before = buildBalanceSheet(plan, c.walk, y - 1, bo);
                    for (const BsLine& l : before.lines) {
                        if (!isAssetOrLiability(l.section))
                            continue;
                        const BsLine* next = bs.line(l.section, l.nglid);
                        ASSERT_NE(next, nullptr) << at << " " << l.name.toStdString();
                        const double tolerance = l.section != Section::NonCurrent ? 0.01 : y == 2028 ? 0.001 * std::abs(l.closing) : 1;
                        EXPECT_NEAR(next->opening, l.closing, tolerance) << at << " " << l.name.toStdString();
                    }
                }
            }
        }
    }
}

// The capital account is the balancing figure, so whatever the year's lines do
// not explain it takes up. On the demonstration farm that is, besides the
// year's profit, private income and expenses, other capital rows and land
// revaluations, exactly two flows that have no line of their own: the base
// year's tax, charged among the private expenses though the plan's cash never
// pays it and no line holds it owed (later years pay their own tax in the
// tax month), and produce fed out, credited to its crop's trading profit at
// its value while the livestock it feeds bear no cost for it. The check keeps
// any further unexplained movement from creeping into the capital line.
TEST(DemoStatements, TheCapitalMovesByItsLinesTheUnpaidBaseYearTaxAndTheProduceFedOut)
{
    for (Plan which : {Plan::Shipped, Plan::CopiedOriginal, Plan::CopiedWheatDown}) {
        const DemoFarm demo(which);
        const engine::Cashflow& c = demo.c;
        const engine::Plan& plan = demo.plan;
        ASSERT_GT(plan.settings.taxRow, 0);
        for (auto basis : {engine::Basis::Management, engine::Basis::Taxation}) {
            BalanceSheetOptions bo;
            bo.basis = basis;
            for (int y = 2026; y <= 2028; ++y) {
                const std::string at = where(which, basis, y);
                const BalanceSheet bs = buildBalanceSheet(plan, c.walk, y, bo);
                double revaluation = 0, fedOut = 0;
                for (const BsLine& l : bs.lines)
                    if (l.section == Section::NonCurrent)
                        revaluation += l.revaluation;
                for (const engine::PlanMovement& m : plan.movements)
                    if (m.nglid == -3 && m.nyear == y)
                        fedOut += m.amt;
                EXPECT_GT(fedOut, 0) << at;
                // The walk pays every later year's tax in that year; the base year's it never pays.
                EXPECT_GT(bs.tax, 0) << at;
                if (y > plan.settings.firstYear) {
                    EXPECT_DOUBLE_EQ(c.walk.year(y)->tax, bs.tax) << at;
                }
                const double taxUnpaid = y == plan.settings.firstYear ? bs.tax : 0;
                const double explained = bs.profit + bs.privateIncome - bs.privateExpenses + bs.otherCapital + revaluation;
                EXPECT_NEAR(bs.businessCapital.closing - bs.businessCapital.opening, explained + taxUnpaid - fedOut, 0.5) << at;
            }
        }
    }
}

// The same copy under Original and with the wheat price 10 % lower: wheat
// sells the same tonnes on the hectares of each year, for 10 % less, and the
// profit falls by that cut and the interest the smaller bank earns or pays.
TEST(DemoStatements, AWheatPriceCutLowersTheSalesAndTheProfitByTheCut)
{
    const DemoFarm original(Plan::CopiedOriginal), cheaper(Plan::CopiedWheatDown);
    auto wheatSales = [](const engine::Plan& plan, int year) {
        double sum = 0;
        for (const engine::PlanMovement& m : plan.movements)
            if (m.nglid == 101 && m.nyear == year)
                sum += m.amt;
        return sum;
    };
    // 2.2 t/ha at 340.00 and 0.6 t/ha at 350.00 on 365 ha, then on 305 ha.
    const struct { int year; double full, cut; } years[] = {{2027, 349670, 349670 - 314703}, {2028, 292190, 292190 - 262971}};
    for (const auto& [year, full, cut] : years) {
        SCOPED_TRACE(year);
        EXPECT_EQ(wheatSales(original.plan, year), full);
        EXPECT_EQ(wheatSales(original.plan, year) - wheatSales(cheaper.plan, year), cut);
        const engine::Profit a = engine::profitOf(original.plan, year, engine::assetFiguresOf(original.plan, year));
        const engine::Profit b = engine::profitOf(cheaper.plan, year, engine::assetFiguresOf(cheaper.plan, year));
        EXPECT_DOUBLE_EQ(a.movements - b.movements, cut);
        EXPECT_NEAR(a.trading, b.trading, 0.005) << "the tonnes kept are valued alike";
        const double interest = a.lines - b.lines; // the only lines that differ
        EXPECT_GE(interest, 0);
        const double before = buildProfitLoss(original.plan, year, {}).beforeamt;
        const double after = buildProfitLoss(cheaper.plan, year, {}).beforeamt;
        EXPECT_NEAR(before - after, cut + interest, 0.5);
        EXPECT_LT(engine::taxOn(cheaper.plan.settings, after), engine::taxOn(original.plan.settings, before));
    }
}

// A plan year added to the demonstration farm opens where the year before
// closed, trading stock and all, before anything is copied into it.
TEST(DemoStatements, AnAddedYearOpensWhereTheYearBeforeClosed)
{
    test::SessionFixture f;
    businesssetup::addPlanYear(f.s.db, businesssetup::newYearTrading());
    businesssetup::leaveSelectEnterprises(f.s.db, businesssetup::yearRowRebuild());
    const engine::Cashflow c = engine::runCashflow(f.s.db, f.s.sys);
    const engine::Plan plan = engine::loadPlan(f.s.db, f.s.sys);
    const BalanceSheet closed = buildBalanceSheet(plan, c.walk, 2028), opened = buildBalanceSheet(plan, c.walk, 2029);
    EXPECT_NEAR(opened.totalAssets.opening, closed.totalAssets.closing, 1);
    double stock = 0;
    for (const BsLine& l : closed.lines)
        if (l.section == Section::TradingAccount) {
            const BsLine* next = opened.line(Section::TradingAccount, l.nglid);
            ASSERT_NE(next, nullptr) << l.name.toStdString();
            EXPECT_EQ(next->opening, l.closing) << l.name.toStdString();
            stock += l.closing;
        }
    EXPECT_GT(stock, 0);
}
