/*
 * Checks the balance sheet and the profit and loss summary exports on small plans built in memory.
 * bsSheet and plSheet reindex a copy of the plan, run the export and hand back its rows as maps by
 * field name; named then picks a line by its text and at reads a column. On the balance sheet m0
 * is the opening position, and m1 onwards are the plan years, 2026 to 2028 in the small plan. An
 * absent line reads as 0, which is why the table-driven tests assert that the line was found
 * before comparing its columns.
 */
#include "../engine/planbuilder.h"
#include "exports/cashflowsummary.h"
#include "exports/exportframe.h"
#include "exports/statementsummaries.h"
#include "statements/summary.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tv;
using namespace tv::test;

namespace {

// The sheet's rows by field name, in sheet order.
QList<QVariantMap> sheet(const QList<QVariantList>& rows)
{
    const QStringList names = exports::fieldNames(exports::summaryTable());
    QList<QVariantMap> out;
    for (const QVariantList& r : rows) {
        QVariantMap m;
        for (int i = 0; i < names.size(); ++i)
            m.insert(names[i], r.value(i));
        out << m;
    }
    return out;
}

// The n-th line of that name (0 the first): its place, or -1; the line, or an empty map.
int indexNamed(const QList<QVariantMap>& s, const QString& name, int nth = 0)
{
    // The count goes down on a name match only, because && skips nth-- for other lines. With nth 1
    // the first match compares 1 and leaves 0, and the second match returns.
    for (int i = 0; i < s.size(); ++i)
        if (s[i].value("cname").toString() == name && nth-- == 0)
            return i;
    return -1;
}
QVariantMap named(const QList<QVariantMap>& s, const QString& name, int nth = 0)
{
    const int i = indexNamed(s, name, nth);
    return i < 0 ? QVariantMap() : s[i];
}

// The reference points into p.chart, so use it before anything is appended there; growth may move
// the rows. The row must exist, since the search result is dereferenced directly.
engine::ChartRow& rowRef(engine::Plan& p, int nglid)
{
    return *std::find_if(p.chart.begin(), p.chart.end(), [nglid](const engine::ChartRow& r) { return r.nglid == nglid; });
}

double at(const QVariantMap& m, int k) { return m.value(QStringLiteral("m%1").arg(k)).toDouble(); }

// Both bases get the same life and rate, so management and taxation agree for these assets. The
// rate is a yearly percentage of cost: the default of 5 means 20 years, and 20,000 loses 1,000 a
// year.
fixedassets::Asset plant(double cost, QDate bought, double rate = 5)
{
    fixedassets::Asset a;
    a.nglid = Plant, a.bpurvalue = cost, a.dpurdate = bought;
    a.nyrman = a.nyrtax = 100 / rate, a.nrateman = a.nratetax = rate;
    return a;
}

// The plan comes by value, so reindexing and exporting leave the caller's plan as it was, and a
// test can change it and export it again.
QList<QVariantMap> bsSheet(engine::Plan p, engine::Basis basis = engine::Basis::Management)
{
    p.reindex();
    return sheet(exports::balanceSheetSummaryRows(cashOf(p), basis));
}
} // namespace

TEST(BalanceSheetSummaryExport, TheSmallExampleWithThePlantAtItsWrittenDownValue)
{
    // A machine written down from 10,000 to 9,000 in the base year (bought on
    // the last day of a year, so every later year is a whole one), the bank
    // from 2,000 to 5,000, one creditor of 1,500 and a profit of 2,000.
    engine::Plan p = smallPlan();
    p.settings.openbal = 2000;
    p.assets << plant(20000, QDate(2016, 6, 30));
    rowRef(p, Creditors).bopenvm = 1500;
    addLine(p, ExemptSales, 3000, 1);
    const QList<QVariantMap> s = bsSheet(p);
    const QVariantMap machine = named(s, "Row 702"), bank = named(s, "Bank Account"), creditor = named(s, "Row 801");
    ASSERT_FALSE(machine.isEmpty());
    // The engine's day counts leave the machine a few units under 10,000.
    const fixedassets::BasisFigures f = engine::assetFiguresOf(p, 2026)[0].man;
    ASSERT_NEAR(f.wdv, 10000, 10);
    ASSERT_EQ(f.dep, 1000);
    // Ten years at 1,000 bring 20,000 to about 10,000. The exact figure is taken from the engine
    // and rounded to whole units as on the sheet, so the expected values don't depend on its day
    // counts.
    const double W = std::round(f.wdv);
    EXPECT_EQ(at(machine, 1), W - 1000);
    EXPECT_EQ(at(machine, 0), W); // its written-down value at the start (F.26), not 0
    EXPECT_EQ(at(bank, 0), 2000);
    EXPECT_EQ(at(bank, 1), 5000);
    EXPECT_EQ(at(creditor, 0), 1500);
    EXPECT_EQ(at(creditor, 1), 1500);
    EXPECT_EQ(at(named(s, "Profit / Loss"), 1), 2000);
    const QVariantMap capital = named(s, "Row 1");
    // (W - 1000) + 5000 - 1500 - 2000 is W + 500, the same as the opening W + 2000 - 1500. The
    // profit of 2,000 is the sale of 3,000 less 1,000 depreciation; it has its own line, so it
    // must not be in the capital too.
    EXPECT_EQ(at(capital, 1), (W - 1000) + 5000 - 1500 - 2000);
    EXPECT_EQ(at(capital, 0), W + 2000 - 1500);
    // The capital line carries chart row 1's id, sign and band.
    EXPECT_EQ(capital.value("norder").toInt(), 1);
    EXPECT_EQ(capital.value("npr").toInt(), 1);
    EXPECT_EQ(capital.value("band").toInt(), 10);
    // Lines in the order of the statement, both bank lines named alike.
    QStringList names;
    for (const QVariantMap& m : s)
        names << m.value("cname").toString();
    // The first bank line stands ahead of the current assets and is used in credit; the second
    // opens the liabilities and takes an overdraft.
    EXPECT_EQ(names.mid(0, 7), (QStringList{"Row 701", "Row 702", "Bank Account", "Row 601", "Row 602", "Bank Account", "Row 2"}));
    EXPECT_EQ(names.mid(names.size() - 4), (QStringList{"Row 1", "Private income", "Profit / Loss", "Private expenses"}));
}

TEST(BalanceSheetSummaryExport, EdgeCasesOfTheLines)
{
    auto land = [](QDate bought, int saleyear) {
        fixedassets::Asset a;
        a.nglid = Land, a.ha = 10, a.purperha = 1000, a.dpurdate = bought;
        if (saleyear)
            a.salperha = 1200, a.saleyear = saleyear, a.dsaledate = QDate(saleyear, 9, 1), a.bsalevalue = 12000;
        return a;
    };
    // nth separates lines of the same name: for the bank, 0 is the line in credit and 1 the
    // overdrawn one. Only m0 to m3 are listed, since the loop below holds m4 to m10 at 0.
    struct Case {
        const char* what;
        std::function<void(engine::Plan&)> setUp;
        const char* line;
        int nth;
        std::array<double, 4> columns; // m0 .. m3
    };
    const Case cases[] = {
        {"land sold in the base year, never revalued, starts at its price (F.25)",
         [&](engine::Plan& p) { p.assets << land(QDate(2001, 1, 1), 2026); }, "Row 701", 0, {10000, 0, 0, 0}},
        {"land bought in the year counts at its price at the end only",
         [&](engine::Plan& p) { p.assets << land(QDate(2026, 10, 1), 0); }, "Row 701", 0, {0, 10000, 10000, 10000}},
        {"a loan of 50,000 repaid 1,000 a month ends the year at 38,000 and opens the next there",
         [](engine::Plan& p) {
             // Twelve repayments of 1,000 take 50,000 down to 38,000. No repayments follow in 2027
             // and 2028, so that balance is carried on unchanged.
             rowRef(p, Loan).bopenvm = 50000;
             addLine(p, Loan, 1000, 16);
         },
         "Row 901", 0, {50000, 38000, 38000, 38000}},
        {"a current asset without lines keeps its opening (F.28)",
         [](engine::Plan& p) { rowRef(p, Debtors).bopenvm = 700; }, "Row 601", 0, {700, 700, 700, 700}},
        // Each column places the bank by its own balance, the opening column too.
        {"a bank closing at exactly 0 stands in credit; overdrawn at the start, it opens on the other line",
         [](engine::Plan& p) {
             // -400 plus the 400 of sales closes at 0, which belongs to the line in credit. That
             // line shows 0 at the opening too, because the overdraft then stands on the other
             // line.
             p.settings.openbal = -400;
             addLine(p, ExemptSales, 400, 1);
         },
         "Bank Account", 0, {0, 0, 0, 0}},
        {"the opening overdraft on the second bank line, turned positive",
         [](engine::Plan& p) {
             p.settings.openbal = -400;
             addLine(p, ExemptSales, 400, 1);
         },
         "Bank Account", 1, {400, 0, 0, 0}},
        {"an overdrawn bank on the second bank line, turned positive",
         [](engine::Plan& p) {
             // 100 less 600 leaves -500, shown as 500 on the second line. The opening 100 isn't
             // here but on the first line, as the next case checks.
             p.settings.openbal = 100;
             addLine(p, Drawings, 600, 1);
         },
         "Bank Account", 1, {0, 500, 500, 500}},
        {"in credit at the start, the opening stays on the first bank line",
         [](engine::Plan& p) {
             p.settings.openbal = 100;
             addLine(p, Drawings, 600, 1);
         },
         "Bank Account", 0, {100, 0, 0, 0}},
        {"two private-income rows on one line; the replacement row an ordinary current asset",
         [](engine::Plan& p) {
             // Rows 1101 and 1102 share band 11, and the sheet adds them into a single line: 100
             // once in 2026, then 50 twelve times in 2027, making 600. Unlike the loan, this line
             // carries no balance forward, so 2028 is 0.
             for (int id : {1101, 1102}) {
                 engine::ChartRow r;
                 r.nglid = id, r.norder = 40 + id, r.band = 11, r.npr = 1, r.cname = QStringLiteral("Row %1").arg(id);
                 p.chart << r;
             }
             p.reindex();
             addLine(p, 1101, 100, 1);
             addLine(p, 1102, 50, 16, 2027);
         },
         "Private income", 0, {0, 100, 600, 0}},
        {"no tax among the private expenses though the plan makes a profit",
         [](engine::Plan& p) {
             addLine(p, ExemptSales, 200000, 1, 2027);
             addLine(p, Drawings, 10, 1, 2027);
         },
         "Private expenses", 0, {0, 0, 10, 0}},
        {"2.5 goes to 3, -2.5 to -3",
         [](engine::Plan& p) {
             // The balance is carried unrounded and rounded for display: 2.5 shows 3, then 2.5 - 5
             // = -2.5 shows -3. Carrying the shown 3 forward would give -2.
             addLine(p, Debtors, 2.5, 1);
             addLine(p, Debtors, -5, 1, 2027);
         },
         "Row 601", 0, {0, 3, -3, -3}},
    };
    for (const Case& c : cases) {
        engine::Plan p = smallPlan();
        c.setUp(p);
        const QList<QVariantMap> s = bsSheet(p);
        const QVariantMap m = named(s, c.line, c.nth);
        ASSERT_FALSE(m.isEmpty()) << c.what;
        for (int k = 0; k <= 3; ++k)
            EXPECT_EQ(at(m, k), c.columns[k]) << c.what << " m" << k;
        for (int k = 4; k <= 10; ++k)
            EXPECT_EQ(at(m, k), 0) << c.what << " m" << k; // three plan years
        // Whatever the case, every column balances over the lines' sides.
        for (int k = 0; k <= 3; ++k) {
            double sum = 0;
            for (int i = 0; i < s.size(); ++i) {
                // Lines above the second bank line are assets, and private expenses count on that
                // side too; the rest are subtracted. In the small example above, m1 gives (W -
                // 1000) + 5000 - 1500 - (W + 500) - 2000 = 0.
                const bool asset = i < indexNamed(s, "Bank Account", 1) || s[i].value("cname") == "Private expenses";
                sum += (asset ? 1 : -1) * at(s[i], k);
            }
            EXPECT_NEAR(sum, 0, 2) << c.what << " m" << k; // whole units, rounded line by line
        }
    }
}

TEST(BalanceSheetSummaryExport, PlantBoughtInTheYearEndsAtItsEndValue)
{
    // Not its start value (0) less its depreciation, as the one-year statement has it.
    engine::Plan p = smallPlan();
    // Plan year 2026 starts on 1 July 2026, so the machine is bought inside it and opens at 0. At
    // 1,000 a year it is still worth a little over 7,000 after the third year, hence the bound
    // below.
    p.assets << plant(10000, QDate(2026, 9, 1), 10);
    const QVariantMap m = named(bsSheet(p), "Row 702");
    EXPECT_EQ(at(m, 0), 0);
    for (int k = 1; k <= 3; ++k) {
        const double end = engine::assetFiguresOf(p, 2025 + k)[0].man.end;
        EXPECT_GT(end, 7000);
        EXPECT_EQ(at(m, k), std::round(end)) << k;
    }
}

TEST(BalanceSheetSummaryExport, BankLinesAChartRowOfThatNameAndTheYearCounts)
{
    engine::Plan p = smallPlan();
    for (int band = 1; band <= 12; ++band)
        p.bandNames.insert(band, QStringLiteral("Band %1").arg(band));
    // Renaming the debtors row puts three lines of the same name on the sheet: the bank in credit,
    // then this row, then the overdrawn bank. The indexes 0, 1 and 2 below rely on that order.
    for (engine::ChartRow& r : p.chart) {
        if (r.nglid == Debtors)
            r.cname = "Bank Account";
    }
    const QList<QVariantMap> s = bsSheet(p);
    const QVariantMap credit = named(s, "Bank Account", 0), overdrawn = named(s, "Bank Account", 2);
    EXPECT_EQ(named(s, "Bank Account", 1).value("band").toInt(), 6); // the row itself
    EXPECT_EQ(credit.value("bandname"), "Band 6");
    EXPECT_EQ(overdrawn.value("bandname"), "Band 8");
    // Both bank lines take order number, sign and band 6 from the chart row called Bank Account.
    // Their band names differ, 6 for the line in credit and 8 for the overdrawn one, so band and
    // bandname don't agree on the latter.
    for (const QVariantMap& m : {credit, overdrawn}) {
        EXPECT_EQ(m.value("norder").toInt(), Debtors);
        EXPECT_EQ(m.value("npr").toInt(), -1);
        EXPECT_EQ(m.value("band").toInt(), 6);
    }
    // Computed lines that no row names carry 0; the capital section band 10's name.
    for (const char* name : {"Private income", "Profit / Loss", "Private expenses"}) {
        EXPECT_EQ(named(s, name).value("norder").toInt(), 0) << name;
        EXPECT_EQ(named(s, name).value("band").toInt(), 0) << name;
        EXPECT_EQ(named(s, name).value("bandname"), "Band 10") << name;
    }

    // The names come from the bands, not from chart rows: without any band-6
    // row the bank in credit still carries band 6's name.
    engine::Plan noCurrentAssets = p;
    noCurrentAssets.chart.removeIf([](const engine::ChartRow& r) { return r.band == 6; });
    EXPECT_EQ(named(bsSheet(noCurrentAssets), "Bank Account", 0).value("bandname"), "Band 6");

    engine::Plan twelve = smallPlan();
    twelve.settings.lastYear = 2037;
    addLine(twelve, Debtors, 7, 1, 2035);
    addLine(twelve, Debtors, 9, 1, 2036);
    const QVariantMap d = named(bsSheet(twelve), "Row 601");
    EXPECT_EQ(at(d, 9), 0);
    EXPECT_EQ(at(d, 10), 7); // plan year 10; year 11 reaches no column

    engine::Plan none = smallPlan();
    // A lastYear of 0 leaves no plan year, and the balance sheet then has no lines at all. The
    // profit and loss sheet behaves differently and keeps its lines with zeros.
    none.settings.lastYear = 0;
    EXPECT_TRUE(bsSheet(none).isEmpty());
}

TEST(BalanceSheetSummaryExport, CurrentLiabilitiesThenNonCurrentOnesEachInDisplayOrder)
{
    engine::Plan p = smallPlan();
    engine::ChartRow loan2 = rowRef(p, Loan);
    loan2.nglid = 902;
    loan2.cname = "Row 902";
    p.chart << loan2;
    rowRef(p, Loan).norder = 0; // a band-9 row shown before every band-8 row
    // Display order counts only within a band: 901 with order 0 comes before 902 with 13, but both
    // stay behind the band-8 rows.
    rowRef(p, 902).norder = 13;
    const QList<QVariantMap> s = bsSheet(p);
    const int gst = indexNamed(s, "Row 2"), creditors = indexNamed(s, "Row 801");
    const int loan = indexNamed(s, "Row 901"), other = indexNamed(s, "Row 902");
    // indexNamed returns -1 for a missing line, and -1 would satisfy the comparisons below as the
    // smaller side.
    ASSERT_TRUE(gst >= 0 && creditors >= 0 && loan >= 0 && other >= 0);
    EXPECT_LT(gst, creditors);
    EXPECT_LT(creditors, loan);
    EXPECT_LT(loan, other);
}

TEST(BalanceSheetSummaryExport, ALaterYearWithOneAccountMoreOrFewerKeepsEveryValueOnItsLine)
{
    engine::Plan p = smallPlan();
    for (int id : {510, 520, 530}) {
        engine::ChartRow r;
        r.nglid = id, r.norder = 9 + id / 10 - 50, r.band = 5, r.npr = 1, r.cname = QStringLiteral("Stock %1").arg(id);
        p.chart << r;
    }
    auto account = [&](int id, int year, double close) {
        trading::AccountYear a;
        a.nyear = year, a.nglid = trading::AccountId(id), a.entid = trading::EnterpriseId(1), a.clps = "L";
        a.bclosvman = close;
        p.accounts << a;
    };
    account(510, 2026, 100), account(520, 2026, 200);
    // 530 is stored between the two known accounts. Matching the years by position would put its
    // 330 on Stock 520, so the lines must be matched by account.
    account(510, 2027, 110), account(530, 2027, 330), account(520, 2027, 220); // one more
    account(520, 2028, 230);                                                   // one fewer
    // The drawings stand on the last line of the sheet, so a shift caused by the changing number
    // of accounts would show there too.
    addLine(p, Drawings, 5, 1, 2028);
    const QList<QVariantMap> s = bsSheet(p);
    auto columns = [&](const char* name) {
        const QVariantMap m = named(s, name);
        return std::array<double, 3>{at(m, 1), at(m, 2), at(m, 3)};
    };
    EXPECT_EQ(columns("Stock 510"), (std::array<double, 3>{100, 110, 0}));
    EXPECT_EQ(columns("Stock 520"), (std::array<double, 3>{200, 220, 230}));
    EXPECT_EQ(columns("Stock 530"), (std::array<double, 3>{0, 330, 0}));
    EXPECT_EQ(columns("Private expenses"), (std::array<double, 3>{0, 0, 5}));
    EXPECT_EQ(named(s, "Stock 530").value("band").toInt(), 5);
    // The account first seen in 2027 joins at the end of the trading accounts.
    EXPECT_EQ(indexNamed(s, "Stock 530"), indexNamed(s, "Stock 520") + 1);
    EXPECT_EQ(indexNamed(s, "Bank Account", 1), indexNamed(s, "Stock 530") + 1);
}

namespace {
constexpr int kAccount = 520, kOwnedSales = 120;

// The small plan with a trading account in 2027 that owns a sales row.
engine::Plan withAccount()
{
    engine::Plan p = smallPlan();
    for (auto [id, band] : {std::pair{kOwnedSales, 1}, {kAccount, 5}}) {
        engine::ChartRow c;
        c.nglid = id, c.band = band, c.npr = band == 5 ? -1 : 1, c.norder = 100 + id;
        c.cname = QStringLiteral("Owned %1").arg(id);
        c.bandname = band == 5 ? "Trading" : "Sales";
        if (id != kAccount)
            c.nsc = kAccount;
        p.chart << c;
    }
    trading::AccountYear a;
    a.nyear = 2027, a.nglid = trading::AccountId(kAccount), a.entid = trading::EnterpriseId(4);
    // The figures tell the views apart: 900 is the management profit, 800 the taxation profit, and
    // 900 - 1000 + 400 = 300 the valuation difference.
    a.bplman = 900, a.bpltax = 800, a.bsalev = 1000, a.bpurchv = 400;
    p.accounts << a;
    // The movement of 1,000 counts once despite its timing of 16, so with the line of 50 added
    // below the owned row comes to 1,050 in 2027.
    p.movements = {{kOwnedSales, 2027, 16, 0, 1000, 1}};
    p.reindex();
    addLine(p, kOwnedSales, 50, 1, 2027);
    return p;
}

QList<QVariantMap> plSheet(engine::Plan p, engine::Basis basis = engine::Basis::Management,
                           statements::TradingView view = statements::TradingView::TradingProfit)
{
    p.reindex();
    return sheet(exports::profitLossSummaryRows(p, basis, view));
}
} // namespace

TEST(ProfitLossSummaryExport, EdgeCasesOfTheLines)
{
    using V = statements::TradingView;
    struct Case {
        const char* what;
        std::function<void(engine::Plan&)> setUp;
        V view;
        const char* line;
        std::array<double, 4> columns; // m0 .. m3
        int npr;
    };
    const Case cases[] = {
        {"timing code 14 counts four times, 16 twelve times",
         [](engine::Plan& p) { addLine(p, Repairs, 100, 14); addLine(p, Repairs, 100, 16, 2027); }, V::TradingProfit, "Row 402",
         {0, 400, 1200, 0}, -1},
        {"a sale movement counts once whatever its timing",
         [](engine::Plan& p) { p.movements << engine::PlanMovement{Sales, 2026, 16, 0, 100, 1}; }, V::TradingProfit, "Row 101",
         {0, 100, 0, 0}, 1},
        {"rations charged to a private row reach no line",
         [](engine::Plan& p) { p.movements << engine::PlanMovement{-2, 2026, 1, Drawings, 300, -1}; }, V::TradingProfit, "Row 402",
         {0, 0, 0, 0}, -1},
        {"an asset sold at a loss of 500",
         [](engine::Plan& p) {
             fixedassets::Asset a = plant(10000, QDate(2016, 6, 30), 10); 
             a.bpurvalue = 20000, a.nrateman = a.nratetax = 5, a.nyrman = a.nyrtax = 20;
             // The asset goes in unsold first, because its written-down value is needed to set the
             // sale price, and is then replaced by the sold one. Rounding the price shifts the
             // loss by at most half a unit: a value of 10,001.6 sells at 9,502, the loss is 499.6
             // and shows as 500.
             p.assets << a;
             p.reindex();
             // Sold on the first day of the year, 500 under its written-down value.
             a.dsaledate = QDate(2026, 7, 1), a.bsalevalue = std::round(engine::assetFiguresOf(p, 2026)[0].man.wdv) - 500;
             p.assets[0] = a;
         },
         V::TradingProfit, "Loss on asset sale", {0, 500, 0, 0}, -1},
        {"the replacement-cost setting leaves the charge as depreciation",
         [](engine::Plan& p) {
             // 20,000 at 5 percent is 1,000 a year, and that must remain the figure on the
             // depreciation line although the setting and a high inflation rate are on.
             p.settings.replacementCosts = true;
             p.settings.inflationRate = 5000;
             p.assets << plant(20000, QDate(2016, 6, 30));
         },
         V::TradingProfit, "Depreciation", {0, 1000, 1000, 1000}, -1},
        {"under trading profit the account's line carries its profit",
         [](engine::Plan& p) { p = withAccount(); }, V::TradingProfit, "Owned 520", {0, 0, 900, 0}, -1},
        {"under valuation differences profit less sales plus purchases",
         [](engine::Plan& p) { p = withAccount(); }, V::ValuationDifferences, "Owned 520", {0, 0, 900 - 1000 + 400, 0}, -1},
        {"under valuation differences the owned row has its lines and movements",
         [](engine::Plan& p) { p = withAccount(); }, V::ValuationDifferences, "Owned 120", {0, 0, 1050, 0}, 1},
    };
    for (const Case& c : cases) {
        engine::Plan p = smallPlan();
        c.setUp(p);
        const QList<QVariantMap> s = plSheet(p, engine::Basis::Management, c.view);
        const QVariantMap m = named(s, c.line);
        ASSERT_FALSE(m.isEmpty()) << c.what;
        for (int k = 0; k <= 3; ++k)
            EXPECT_EQ(at(m, k), c.columns[k]) << c.what << " m" << k;
        for (int k = 4; k <= 10; ++k)
            EXPECT_EQ(at(m, k), 0) << c.what;
        EXPECT_EQ(m.value("npr").toInt(), c.npr) << c.what;
        // The fixed lines close the sheet in their order, whatever the year holds.
        QStringList last;
        for (const QVariantMap& r : s.mid(s.size() - 3))
            last << r.value("cname").toString();
        EXPECT_EQ(last, (QStringList{"Depreciation", "Loss on asset sale", "Profit on asset sale"})) << c.what;
        // The order numbers of the fixed lines don't set their place: Depreciation has the larger
        // number and still comes before Profit on asset sale.
        EXPECT_EQ(named(s, "Depreciation").value("norder").toInt(), 99999999);
        EXPECT_EQ(named(s, "Profit on asset sale").value("norder").toInt(), 33333333);
    }
    // Under trading profit the owned sales row has no line at all.
    const QList<QVariantMap> tp = plSheet(withAccount());
    // The account's profit line stands for the owned row here; showing both would count the same
    // sales twice.
    EXPECT_TRUE(named(tp, "Owned 120").isEmpty());
    EXPECT_EQ(named(tp, "Owned 520").value("bandname"), "Trading Profit & Loss");
    EXPECT_EQ(named(plSheet(withAccount(), engine::Basis::Management, V::ValuationDifferences), "Owned 520").value("bandname"),
              "Valuation Differences");
}

TEST(ProfitLossSummaryExport, LinesKeptApartByIdentityAndAccountsOfLaterYears)
{
    // Two chart rows sharing an order number keep their own amounts (F.30).
    engine::Plan p = withAccount();
    // Purchases and Repairs now share an order number. Collecting amounts by that number would
    // merge 70 and 30 into 100, so the lines have to be kept by row.
    rowRef(p, Purchases).norder = p.row(Repairs)->norder;
    p.reindex();
    addLine(p, Purchases, 70, 1);
    addLine(p, Repairs, 30, 1);
    const QList<QVariantMap> s = plSheet(p);
    EXPECT_EQ(at(named(s, "Row 201"), 1), 70);
    EXPECT_EQ(at(named(s, "Row 402"), 1), 30);
    // An account with a year in 2027 only keeps its line (F.29).
    EXPECT_EQ(at(named(s, "Owned 520"), 2), 900);
    EXPECT_EQ(named(s, "Owned 520").value("norder").toInt(), 100 + kAccount);
    // Taxation changes the trading line and the asset lines only.
    const QList<QVariantMap> t = plSheet(p, engine::Basis::Taxation);
    EXPECT_EQ(at(named(t, "Owned 520"), 2), 800);
    EXPECT_EQ(at(named(t, "Row 201"), 1), 70);
}

TEST(ProfitLossSummaryExport, WithoutReplacementCostsTheFiguresAreTheSummaryScreens)
{
    engine::Plan p = withAccount();
    p.assets << plant(20000, QDate(2016, 6, 30));
    addLine(p, Sales, 5000, 13, 2028);
    for (auto basis : {engine::Basis::Management, engine::Basis::Taxation})
        for (auto view : {statements::TradingView::TradingProfit, statements::TradingView::ValuationDifferences}) {
            statements::ProfitLossOptions o;
            o.basis = basis, o.view = view;
            const statements::Summary screen = statements::profitLossSummary(p, o);
            const QList<QVariantMap> s = plSheet(p, basis, view);
            // The lists are walked by the same index, so their sizes must match first. The
            // screen's m[0] is the first plan year, which the sheet holds in m1 because m0 is the
            // opening column.
            ASSERT_EQ(s.size(), screen.rows.size());
            for (int i = 0; i < s.size(); ++i)
                for (int k = 1; k <= 3; ++k)
                    EXPECT_EQ(at(s[i], k), std::round(screen.rows[i].m[k - 1])) << screen.rows[i].cname.toStdString();
        }
    // No plan year: the lines, every column 0.
    engine::Plan none = smallPlan();
    none.settings.lastYear = 0;
    const QList<QVariantMap> s = plSheet(none);
    EXPECT_FALSE(named(s, "Row 101").isEmpty());
    EXPECT_FALSE(named(s, "Depreciation").isEmpty());
    for (const QVariantMap& m : s)
        for (int k = 0; k <= 10; ++k)
            EXPECT_EQ(at(m, k), 0);
}

// The fixed lines' band names come from the bands, so "Profit on asset sale"
// has its band's name though no chart row stands in band 3.
TEST(ProfitLossSummaryExport, TheFixedLinesTakeTheirBandNamesFromTheBands)
{
    engine::Plan p = smallPlan();
    for (int band = 1; band <= 12; ++band)
        p.bandNames.insert(band, QStringLiteral("Band %1").arg(band));
    p.chart.removeIf([](const engine::ChartRow& c) { return c.band == 3; });
    p.settings.creditRow = 0;
    for (engine::ChartRow& c : p.chart)
        c.bandname = p.bandNames.value(c.band); // as the plan is read
    p.reindex();
    const QList<QVariantMap> s = plSheet(p);
    // The two asset-sale lines differ in band: a profit is named after band 3, a loss after band 4
    // together with depreciation.
    EXPECT_EQ(named(s, "Profit on asset sale").value("bandname"), "Band 3");
    EXPECT_EQ(named(s, "Depreciation").value("bandname"), "Band 4");
    EXPECT_EQ(named(s, "Loss on asset sale").value("bandname"), "Band 4");
    EXPECT_EQ(named(s, "Row 101").value("bandname"), "Band 1");
}
