/*
 * Checks the multi-year summaries of cashflow, profit and loss and balance sheet against the
 * one-year reports they must agree with. A summary has ten columns, filled from the first plan
 * year on, and rows that are matched between years by a key. The tests build a plan, run the
 * interest walk where it is needed, and compare each column with the report of its year. Two tests
 * feed the row merging directly, to fix where a line joins that appears in one year only.
 */
#include "../engine/planbuilder.h"
#include "engine/cashflow.h"
#include "statements/balancesheet.h"
#include "statements/profitloss.h"
#include "statements/summary.h"

#include <gtest/gtest.h>

using namespace tv;
using namespace tv::engine;
using namespace tv::statements;
using namespace tv::test;

namespace {
// The small plan with an overdraft in year 1, income in later years (so the
// walk computes interest and tax) and a row used in year 2 only.
Plan busyPlan()
{
    Plan p = smallPlan();
    p.settings.openbal = -5000;
    p.settings.overdraftRate = 12000; // 12 %
    // Timing 13 repeats the amount, so a year's total is larger than the figure typed. Timing 2
    // below counts once, which is why repairs show exactly 900 in the summary.
    addLine(p, Purchases, 12000, 13, 2026);
    addLine(p, Sales, 40000, 13, 2027);
    addLine(p, Repairs, 900, 2, 2027);
    addLine(p, Sales, 70000, 13, 2028);
    addLine(p, Drawings, 6000, 13, 2028);
    return p;
}

constexpr int kAccount = 520, kOwnedSales = 120, kOwnedPurchases = 220;

// The busy plan with a trading account that has a year in 2027 only, owning
// its own sales and purchase rows.
Plan withAccountIn2027()
{
    Plan p = busyPlan();
    // Three chart rows are made in one loop: sales in band 1 with sign 1, purchases in band 2 with
    // sign -1, and the account itself in band 5.
    for (auto [id, band, npr] : {std::tuple{kOwnedSales, 1, 1.0}, {kOwnedPurchases, 2, -1.0}, {kAccount, 5, 1.0}}) {
        ChartRow c;
        c.nglid = id;
        c.band = band;
        c.npr = npr;
        c.norder = 100 + id;
        c.cname = QStringLiteral("Owned %1").arg(id);
        // nsc ties the sales and purchase rows to their account. The account is the owner, so it
        // gets no owner itself.
        if (id != kAccount)
            c.nsc = kAccount;
        p.chart << c;
    }
    p.reindex();
    trading::AccountYear a;
    a.nyear = 2027;
    a.nglid = trading::AccountId(kAccount);
    a.entid = trading::EnterpriseId(4);
    // The management profit follows from the other figures: sales 1,000 - purchases 400 + stock
    // rise 300 = 900. Taxation values differ from management values, so a summary on the wrong
    // basis does not match.
    a.bplman = 900, a.bpltax = 800, a.bsalev = 1000, a.bpurchv = 400;
    a.clps = QStringLiteral("L");
    a.bopenvm = 500, a.bclosvman = 800, a.bopenvt = 400, a.bclosvtax = 700;
    p.accounts << a;
    // Replaces the whole list of movements. The amounts equal the account's sales of 1,000 and
    // purchases of 400, so the two sources agree.
    p.movements = {{kOwnedSales, 2027, 16, 0, 1000, 1}, {kOwnedPurchases, 2027, 3, 0, 400, -1}};
    return p;
}

// With walk set to false the walk stays empty, which is how the one-year report of the base year
// is run.
Cashflow run(const Plan& p, bool walk = true)
{
    Cashflow c;
    c.plan = p;
    c.gst = computeGst(p);
    if (walk)
        c.walk = walkInterest(p);
    return c;
}
} // namespace

// The summary walks once for all its years, whereas each one-year report is run by itself. Equal
// totals show that the single walk gives each year the same interest and tax.
TEST(CashflowSummary, EachColumnIsTheOneYearReportOfItsYear)
{
    const Plan p = busyPlan();
    const Summary s = cashflowSummary(run(p));
    ASSERT_EQ(s.years, 3);
    ASSERT_EQ(s.rows.size(), p.chart.size());
    // j is the column number from 1, so its year is 2025 + j and its array index is j - 1.
    for (int j = 1; j <= 3; ++j) {
        const int year = 2025 + j;
        // The one-year report walks only for a later year.
        const YearCash y = cashOfYear(run(p, p.isLaterYear(year)), year, MonthOptions::report());
        for (const SummaryRow& r : s.rows) {
            const MonthRow* m = y.table.row(r.nglid);
            // A missing row ends the test here, before the pointer is used.
            ASSERT_NE(m, nullptr);
            EXPECT_DOUBLE_EQ(r.m[j - 1], m->total()) << "row " << r.nglid << " year " << j;
        }
        EXPECT_DOUBLE_EQ(s.total[j - 1], y.closing()) << "year " << j;
        for (int k = 4; k <= kSummaryYears; ++k)
            EXPECT_EQ(s.rows.first().m[k - 1], 0);
    }
    // Stored order and row details come from the chart.
    for (int i = 0; i < p.chart.size(); ++i) {
        EXPECT_EQ(s.rows[i].nglid, p.chart[i].nglid);
        EXPECT_EQ(s.rows[i].key, p.chart[i].nglid);
        EXPECT_EQ(s.rows[i].band, p.chart[i].band);
    }
    // Index 1 is 2027, the only year with repairs; the zeros on both sides show that the amount
    // does not spill into other columns.
    EXPECT_EQ(s.row(Repairs)->m[1], 900);
    EXPECT_EQ(s.row(Repairs)->m[0], 0);
    EXPECT_EQ(s.row(Repairs)->m[2], 0);
    // The walk's interest and tax land in their rows and each year opens at
    // the close of the year before.
    EXPECT_GT(s.row(Overdraft)->m[1], 0);
    EXPECT_EQ(s.row(Overdraft)->m[0], 0);
    EXPECT_GT(s.row(TaxPaid)->m[2], 0);
    const Walk w = walkInterest(p);
    // The year-end balance of one column must be the opening of the next, 2027 from column 1 and
    // 2028 from column 2.
    EXPECT_DOUBLE_EQ(w.openingOf(p, 2027), s.total[0]);
    EXPECT_DOUBLE_EQ(w.openingOf(p, 2028), s.total[1]);
    EXPECT_EQ(s.mtt[0], "2026");
    EXPECT_EQ(s.mtt[2], "2028");
    EXPECT_TRUE(s.mtt[3].isEmpty());
    EXPECT_TRUE(s.mtt[9].isEmpty());
}

// The run computes GST for the plan, yet the summary must not turn it into payments on the GST
// row.
TEST(CashflowSummary, GstIsNotSettled)
{
    Plan p = busyPlan();
    const Summary s = cashflowSummary(run(p));
    // Only lines posted to the GST row show there: none in this plan.
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ(s.row(Gst)->m[j], 0);
}

// A last year before the first gives no columns, and even the opening balance of 1,000 must then
// not appear in the totals.
TEST(CashflowSummary, YearCountsAtTheEdges)
{
    struct Case { int first, last, years; const char* lastHeading; };
    const Case cases[] = {
        {2026, 2026, 1, "2026"},  // one plan year: column 1 only
        {2026, 2025, 0, ""},      // no plan year: blank headings, zero columns
        {2026, 2037, 10, "2035"}, // twelve years: the first ten get columns
    };
    for (const Case& c : cases) {
        Plan p = smallPlan();
        p.settings.lastYear = c.last;
        p.settings.firstYear = c.first;
        p.settings.openbal = 1000;
        addLine(p, Sales, 500, 1, 2026);
        const Summary s = cashflowSummary(run(p));
        EXPECT_EQ(s.years, c.years) << c.last;
        // With no plan year the index would be -1, so max() makes it look at the first heading,
        // which must be blank. With ten columns it looks at index 9, which is 2026 + 9 = 2035.
        EXPECT_EQ(s.mtt[std::max(c.years, 1) - 1], QString::fromLatin1(c.lastHeading)) << c.last;
        for (int k = c.years; k < kSummaryYears; ++k) {
            EXPECT_TRUE(s.mtt[k].isEmpty()) << c.last << " column " << k + 1;
            EXPECT_EQ(s.total[k], 0) << c.last << " column " << k + 1;
            for (const SummaryRow& r : s.rows)
                EXPECT_EQ(r.m[k], 0);
        }
        if (c.years) {
            EXPECT_EQ(s.row(Sales)->m[0], 500);
        }
    }
}

// Rows are merged by key. Key 20 first comes in year 2, after 10, so it is put between 10 and 30;
// key 40 follows 30 in year 3 and goes to the end.
TEST(SummaryModel, ALineOfOneYearOnlyJoinsInOrderAndKeepsTheOthersOnTheirRows)
{
    Summary s;
    // A year's line carries its value in its own column.
    auto line = [](int key, int column, double value) {
        SummaryRow r;
        r.key = key;
        r.m[column - 1] = value;
        return r;
    };
    s.addYear(1, {line(10, 1, 100), line(30, 1, 300)});
    s.addYear(2, {line(10, 2, 110), line(20, 2, 250), line(30, 2, 310)}); // 20 in year 2 only
    s.addYear(3, {line(30, 3, 320), line(40, 3, 400)});
    ASSERT_EQ(s.rows.size(), 4);
    const int keys[] = {10, 20, 30, 40};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(s.rows[i].key, keys[i]); // each after the line before it in its year
    EXPECT_EQ(s.row(20)->m[0], 0);
    EXPECT_EQ(s.row(20)->m[1], 250);
    EXPECT_EQ(s.row(30)->m[0], 300);
    EXPECT_EQ(s.row(30)->m[1], 310);
    // Key 10 is absent from year 3. Its row stays, with 0 in that column.
    EXPECT_EQ(s.row(10)->m[2], 0);
    EXPECT_EQ(s.row(99), nullptr);
}

TEST(ProfitLossSummary, EachColumnIsTheOneYearStatementOnBothBasesAndViews)
{
    const Plan p = withAccountIn2027();
    for (Basis basis : {Basis::Management, Basis::Taxation})
        for (TradingView view : {TradingView::TradingProfit, TradingView::ValuationDifferences}) {
            ProfitLossOptions o;
            o.basis = basis;
            o.view = view;
            const Summary s = profitLossSummary(p, o);
            ASSERT_EQ(s.years, 3);
            for (int j = 1; j <= 3; ++j) {
                const ProfitLoss pl = buildProfitLoss(p, 2025 + j, o);
                double seen = 0, signedSum = 0;
                for (const PlLine& l : pl.lines) {
                    // The key comes from the statement line, so the same line finds the same row
                    // whichever year is being compared.
                    const SummaryRow* r = s.row(summaryKeyOf(l));
                    ASSERT_NE(r, nullptr) << l.ledger.toStdString();
                    EXPECT_DOUBLE_EQ(r->m[j - 1], l.amt) << l.ledger.toStdString() << " year " << j;
                    seen += l.amt;
                }
                double all = 0;
                for (const SummaryRow& r : s.rows) {
                    all += r.m[j - 1];
                    signedSum += r.m[j - 1] * r.npr;
                }
                // Equal sums show that no row outside this year's statement holds an amount in its
                // column, which the line-by-line check alone would miss.
                EXPECT_DOUBLE_EQ(all, seen) << "a line outside the year carries nothing";
                EXPECT_DOUBLE_EQ(s.total[j - 1], pl.intamt);
                // total is the statement's intamt, and total2 adds the rows to it, each with its
                // sign npr.
                EXPECT_DOUBLE_EQ(s.total2[j - 1] - s.total[j - 1], signedSum);
            }
            // The account's trading line shows in 2027 only, and keeps its row.
            const SummaryRow* trading = s.row(int(PlLine::Kind::Trading) * 100000000 + kAccount);
            ASSERT_NE(trading, nullptr);
            EXPECT_NE(trading->m[1], 0);
            EXPECT_EQ(trading->m[0], 0);
            EXPECT_EQ(trading->m[2], 0);
            EXPECT_EQ(s.total[3], 0);
            EXPECT_EQ(s.total2[9], 0);
            EXPECT_TRUE(s.mtt[3].isEmpty());
        }
}

// These lines must exist even when nothing was charged or sold, so the plan used here gives them
// zeros in each column. Their keys use a fixed order number where other lines use an account
// number.
TEST(ProfitLossSummary, TheThreeFixedLinesAlwaysWithTheirShortTexts)
{
    const Summary s = profitLossSummary(busyPlan(), {});
    struct Want { PlLine::Kind kind; int order; const char* text; int section; } want[] = {
        {PlLine::Kind::Charge, kChargeOrder, "Depreciation", 5},
        {PlLine::Kind::Loss, kLossOrder, "Loss on asset sale", 5},
        {PlLine::Kind::Gain, kGainOrder, "Profit on asset sale", 4},
    };
    for (const Want& w : want) {
        const SummaryRow* r = s.row(int(w.kind) * 100000000 + w.order);
        ASSERT_NE(r, nullptr) << w.text;
        EXPECT_EQ(r->cname, QString::fromLatin1(w.text));
        // The short texts may have at most 20 characters; "Profit on asset sale" has exactly 20.
        EXPECT_LE(r->cname.size(), 20);
        EXPECT_EQ(r->section, w.section);
        for (double v : r->m)
            EXPECT_EQ(v, 0);
    }
    Plan replacing = busyPlan();
    replacing.settings.replacementCosts = true;
    EXPECT_EQ(profitLossSummary(replacing, {}).row(int(PlLine::Kind::Charge) * 100000000 + kChargeOrder)->cname,
              "Replacement cost");
}

// A new line is placed after the line before it in its own year, not by the size of its key. Key 5
// comes first in year 3 and has no line before it, so it goes to the top: 5, 1, 2, 3, 9.
TEST(SummaryModel, AYearsNewLineJoinsAfterItsPredecessorInThatYear)
{
    auto line = [](int key, int column, double v) {
        SummaryRow r;
        r.key = key;
        r.m[column - 1] = v;
        return r;
    };
    Summary s;
    s.addYear(1, {line(1, 1, 10), line(3, 1, 30), line(9, 1, 90)});
    s.addYear(2, {line(1, 2, 11), line(2, 2, 21), line(3, 2, 31), line(9, 2, 91)}); // one line more in year 2
    s.addYear(3, {line(5, 3, 53), line(9, 3, 93)});
    const int keys[] = {5, 1, 2, 3, 9};
    ASSERT_EQ(s.rows.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(s.rows[i].key, keys[i]);
    EXPECT_EQ(s.row(3)->m[0], 30);
    EXPECT_EQ(s.row(3)->m[1], 31);
    EXPECT_EQ(s.row(2)->m[0], 0);
    EXPECT_EQ(s.row(9)->m[2], 93);
    EXPECT_EQ(s.row(5)->m[1], 0);
}

TEST(BalanceSheetSummary, EachColumnIsTheOneYearClosingAndBalances)
{
    Plan p = withAccountIn2027();
    p.settings.openbal = 2000; // in credit at the start, overdrawn by the end of year 1
    addLine(p, Debtors, 300, 1, 2026);
    addLine(p, Loan, 1500, 1, 2028);
    // Taken after the last change to the plan, because the balance sheets below must see the same
    // opening balance and lines as this walk.
    const Walk w = walkInterest(p);
    for (Basis basis : {Basis::Management, Basis::Taxation}) {
        BalanceSheetOptions o;
        o.basis = basis;
        const Summary s = balanceSheetSummary(p, w, o);
        ASSERT_EQ(s.years, 3);
        const Summary cash = cashflowSummary(run(p));
        for (int j = 1; j <= 3; ++j) {
            const BalanceSheet bs = buildBalanceSheet(p, w, 2025 + j, o);
            for (const BsLine& l : bs.lines) {
                // The summary shows the bank on two rows, in credit and overdrawn, so it has no
                // row under this line's key and is checked separately below.
                if (l.section == BsLine::Section::Bank)
                    continue;
                const SummaryRow* r = s.row(int(l.section) * 100000000 + l.nglid);
                ASSERT_NE(r, nullptr) << l.name.toStdString();
                EXPECT_DOUBLE_EQ(r->m[j - 1], l.closing) << l.name.toStdString() << " year " << j;
                // m0 is the extra column for the start of the plan, so it is compared with the
                // opening of the first year only.
                if (j == 1) {
                    EXPECT_DOUBLE_EQ(r->m0, l.opening) << l.name.toStdString();
                }
            }
            // The bank on the side its closing puts it, and the cashflow
            // summary's year-end balance is the balance sheet's closing bank.
            const double bank = bs.line(BsLine::Section::Bank)->closing;
            double credit = 0, overdrawn = 0;
            for (const SummaryRow& r : s.rows) {
                if (r.cname == "Bank in Credit")
                    credit = r.m[j - 1];
                if (r.cname == "Bank Overdrawn")
                    overdrawn = r.m[j - 1];
            }
            // The overdrawn row holds a positive amount, so credit less overdrawn gives the signed
            // balance. At most one of the two may be filled in a year.
            EXPECT_DOUBLE_EQ(credit - overdrawn, bank);
            EXPECT_TRUE(credit == 0 || overdrawn == 0);
            EXPECT_DOUBLE_EQ(cash.total[j - 1], bank) << "year " << j;
        }
        // The opening column places the bank by the opening balance: in
        // credit, though the first year closes overdrawn.
        ASSERT_LT(buildBalanceSheet(p, w, 2026, o).line(BsLine::Section::Bank)->closing, 0);
        for (const SummaryRow& r : s.rows) {
            if (r.cname == "Bank in Credit")
                EXPECT_DOUBLE_EQ(r.m0, 2000);
            if (r.cname == "Bank Overdrawn")
                EXPECT_DOUBLE_EQ(r.m0, 0);
        }
        // Every column, the opening one included, sums to 0 by the sides.
        for (int k = 0; k <= kSummaryYears; ++k) {
            double sum = 0;
            for (const SummaryRow& r : s.rows)
                sum += balanceSide(r) * (k == 0 ? r.m0 : r.m[k - 1]);
            EXPECT_NEAR(sum, 0, 1e-6) << "column " << k;
        }
    }
}

TEST(BalanceSheetSummary, AYearWithOneAccountMoreKeepsEveryOtherLineOnItsRow)
{
    const Plan p = withAccountIn2027();
    const Walk w = walkInterest(p);
    const Summary s = balanceSheetSummary(p, w, {});
    const BalanceSheet y1 = buildBalanceSheet(p, w, 2026, {});
    // Year 1's lines keep their order; the account of 2027 sits among the
    // trading accounts, before the liabilities.
    int last = 0;
    for (const BsLine& l : y1.lines) {
        if (l.section == BsLine::Section::Bank)
            continue;
        const SummaryRow* r = s.row(int(l.section) * 100000000 + l.nglid);
        ASSERT_NE(r, nullptr);
        EXPECT_GT(r->norder, last) << l.name.toStdString();
        last = r->norder;
    }
    // The account has no year in 2026, so its row exists with 0 in the first column.
    const SummaryRow* account = s.row(int(BsLine::Section::TradingAccount) * 100000000 + kAccount);
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->kind, 1);
    EXPECT_EQ(account->m[0], 0);
    // Rows of kind 2 are the liabilities, and each must come after the account that joined later.
    for (const SummaryRow& r : s.rows)
        if (r.kind == 2) {
            EXPECT_GT(r.norder, account->norder) << r.cname.toStdString();
        }
}
