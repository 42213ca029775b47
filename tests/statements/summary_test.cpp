#include "../engine/planbuilder.h"
#include "engine/cashflow.h"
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
    addLine(p, Purchases, 12000, 13, 2026);
    addLine(p, Sales, 40000, 13, 2027);
    addLine(p, Repairs, 900, 2, 2027);
    addLine(p, Sales, 70000, 13, 2028);
    addLine(p, Drawings, 6000, 13, 2028);
    return p;
}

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

TEST(CashflowSummary, EachColumnIsTheOneYearReportOfItsYear)
{
    const Plan p = busyPlan();
    const Summary s = cashflowSummary(run(p));
    ASSERT_EQ(s.years, 3);
    ASSERT_EQ(s.rows.size(), p.chart.size());
    for (int j = 1; j <= 3; ++j) {
        const int year = 2025 + j;
        // The one-year report walks only for a later year.
        const YearCash y = cashOfYear(run(p, p.isLaterYear(year)), year, MonthOptions::report());
        for (const SummaryRow& r : s.rows) {
            const MonthRow* m = y.table.row(r.nglid);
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
    EXPECT_EQ(s.row(Repairs)->m[1], 900);
    EXPECT_EQ(s.row(Repairs)->m[0], 0);
    EXPECT_EQ(s.row(Repairs)->m[2], 0);
    // The walk's interest and tax land in their rows and each year opens at
    // the close of the year before.
    EXPECT_GT(s.row(Overdraft)->m[1], 0);
    EXPECT_EQ(s.row(Overdraft)->m[0], 0);
    EXPECT_GT(s.row(TaxPaid)->m[2], 0);
    const Walk w = walkInterest(p);
    EXPECT_DOUBLE_EQ(w.openingOf(p, 2027), s.total[0]);
    EXPECT_DOUBLE_EQ(w.openingOf(p, 2028), s.total[1]);
    EXPECT_EQ(s.mtt[0], "2026");
    EXPECT_EQ(s.mtt[2], "2028");
    EXPECT_TRUE(s.mtt[3].isEmpty());
    EXPECT_TRUE(s.mtt[9].isEmpty());
}

TEST(CashflowSummary, GstIsNotSettled)
{
    Plan p = busyPlan();
    const Summary s = cashflowSummary(run(p));
    // Only lines posted to the GST row show there: none in this plan.
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ(s.row(Gst)->m[j], 0);
}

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

TEST(SummaryModel, ALineOfOneYearOnlyJoinsInOrderAndKeepsTheOthersOnTheirRows)
{
    Summary s;
    auto line = [](int key, int norder) {
        SummaryRow r;
        r.key = key;
        r.norder = norder;
        r.m[4] = 99; // a value carried in is never taken
        return r;
    };
    s.put(1, line(10, 1), 100);
    s.put(1, line(30, 3), 300);
    s.put(2, line(20, 2), 250); // year 2 only
    s.put(2, line(30, 3), 310);
    s.put(3, line(40, 4), 400);
    s.put(11, line(10, 1), 7); // no eleventh column
    ASSERT_EQ(s.rows.size(), 4);
    const int keys[] = {10, 20, 30, 40};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(s.rows[i].key, keys[i]);
    EXPECT_EQ(s.row(20)->m[0], 0);
    EXPECT_EQ(s.row(20)->m[1], 250);
    EXPECT_EQ(s.row(30)->m[0], 300);
    EXPECT_EQ(s.row(30)->m[1], 310);
    EXPECT_EQ(s.row(10)->m[4], 0);
    EXPECT_EQ(s.row(99), nullptr);
}
