// The demonstration farm's statements as a bank would read them, as shipped
// and after "Copy all years" under the Original scenario and under a scenario
// with adjustments: every balance sheet balances in both columns with no
// negative asset or liability, one profit runs through every statement, the
// ratios and the tax, and each year opens where the last closed. (Today's
// copies take the bank from credit into overdraft in 2027 and back in 2028.)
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

bool isAssetOrLiability(Section s)
{
    return s == Section::NonCurrent || s == Section::Bank || s == Section::CurrentAsset || s == Section::TradingAccount ||
           s == Section::CurrentLiability || s == Section::NonCurrentLiability;
}

} // namespace

TEST(DemoStatements, BalanceInBothColumnsWithOneProfitAndEachYearOpeningWhereTheLastClosed)
{
    for (Plan which : {Plan::Shipped, Plan::CopiedOriginal, Plan::CopiedWheatDown}) {
        test::SessionFixture f;
        store::Database& db = f.s.db;
        prepare(db, which);
        const engine::Cashflow c = engine::runCashflow(db, f.s.sys);
        const engine::Plan plan = engine::loadPlan(db, f.s.sys);
        const RatioInputs in = loadRatioInputs(db);
        for (auto basis : {engine::Basis::Management, engine::Basis::Taxation}) {
            BalanceSheetOptions bo;
            bo.basis = basis;
            ProfitLossOptions po;
            po.basis = basis;
            const Summary summary = balanceSheetSummary(plan, c.walk, bo);
            for (int y = 2026; y <= 2028; ++y) {
                const std::string at = std::string(nameOf(which)) + " " + std::to_string(y) +
                                       (basis == engine::Basis::Management ? " management" : " taxation");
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
