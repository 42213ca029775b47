/*
 * Checks the cashflow summary export, first on hand-built plans and then on a session's database.
 * A plan goes through cashOf and cashflowSummary to summaryRows; lineOf then finds a row by its
 * order number and columnsOf reads m0 to m10 by field name. With a session, openSummaryCashflow
 * may store interest and GST in the database before the summary is made, so a comparison that
 * reads the database has to run after it. One test drives the screen and looks at the workbook it
 * writes.
 */
#include "../engine/planbuilder.h"
#include "exports/budgetexport.h"
#include "exports/cashflowsummary.h"
#include "exports/exportframe.h"
#include "exports/screens/summaryscreens.h"
#include "sessionfixture.h"
#include "statements/summary.h"
#include "store/database.h"
#include "store/numbers.h"
#include "store/rawsqlite.h"
#include "store/tabledef.h"
#include "ui/registry.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

#include <functional>

using namespace tv;
using namespace tv::test;

namespace {
// Keys a row's values by field name, so the tests don't depend on column positions. The first row
// with that norder wins, and an unknown norder gives an empty map, whose fields read as 0.
QVariantMap lineOf(const QList<QVariantList>& rows, int norder)
{
    const QStringList names = exports::fieldNames(exports::summaryTable());
    for (const QVariantList& r : rows)
        if (r.value(names.indexOf("norder")).toInt() == norder) {
            QVariantMap m;
            for (int i = 0; i < names.size(); ++i)
                m.insert(names[i], r.value(i));
            return m;
        }
    return {};
}
std::array<double, 11> columnsOf(const QVariantMap& m)
{
    std::array<double, 11> out{};
    for (int k = 0; k <= 10; ++k)
        out[k] = m.value(QStringLiteral("m%1").arg(k)).toDouble();
    return out;
}
engine::ChartRow& gstRow(engine::Plan& p)
{
    return *std::find_if(p.chart.begin(), p.chart.end(), [](const engine::ChartRow& r) { return r.nglid == Gst; });
}
int orderOf(const engine::Plan& p, int nglid) { return p.row(nglid)->norder; }
} // namespace

TEST(CashflowSummaryExport, FieldsAreTheStagingTablesInOrder)
{
    QStringList expected{"cname", "bandname", "norder"};
    for (int k = 0; k <= 10; ++k)
        expected << QStringLiteral("m%1").arg(k);
    expected << "npr" << "band";
    EXPECT_EQ(exports::fieldNames(exports::summaryTable()), expected);
}

TEST(CashflowSummaryExport, YearColumnsByHandArithmetic)
{
    struct Case {
        const char* what;
        std::function<void(engine::Plan&)> setUp;
        int row;
        std::array<double, 11> columns; // m0 .. m10
    };
    // A case may leave out trailing columns: they are initialised to 0, so {0, 3} also demands 0
    // in m2 to m10. In the first case 100 at timing 16 counts twelve times, giving 1200 in m1, and
    // the line of 2028 lands in m3.
    const Case cases[] = {
        {"three plan years fill m1 to m3 only",
         [](engine::Plan& p) { addLine(p, Drawings, 100, 16); addLine(p, Drawings, 10, 1, 2028); }, Drawings,
         {0, 1200, 0, 10}},
        {"twelve plan years: the first ten only",
         [](engine::Plan& p) {
             // The plan starts in 2026, so 2035 is year 10 and fills m10 with 7. The two nines
             // fall in years 11 and 12, which have no column.
             p.settings.lastYear = 2037;
             addLine(p, Drawings, 7, 1, 2035);
             addLine(p, Drawings, 9, 1, 2036);
             addLine(p, Drawings, 9, 1, 2037);
         },
         Drawings, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7}},
        {"2.5 goes to 3", [](engine::Plan& p) { addLine(p, Drawings, 2.5, 1); }, Drawings, {0, 3}},
        {"-2.5 goes to -3", [](engine::Plan& p) { addLine(p, Plant, -2.5, 1); }, Plant, {0, -3}},
        {"quarterly: minus the opening in month 1 and three quarters in the base year",
         [](engine::Plan& p) {
             // The opening 50 enters as -50; with the -100 settled in month 4 the base year shows
             // -150. GST of month 11 is settled after the year's end, so -200 goes to m2.
             gstRow(p).bopenvm = 50;
             addLine(p, Sales, 1100, 2);  // GST -100, settled in month 4
             addLine(p, Sales, 2200, 11); // GST -200, settled next year
         },
         Gst, {0, -150, -200}},
        {"monthly: each month from the month before, month 1 from the year before's month 12",
         [](engine::Plan& p) {
             // Month 2's GST of -100 is settled in month 3, which with the opening of -50 gives
             // -150. The sale in month 12 of 2028 would be settled in 2029, beyond the last plan
             // year, so m3 stays 0.
             p.settings.gstMonthly = true;
             gstRow(p).bopenvm = 50;
             addLine(p, Sales, 1100, 2);
             addLine(p, Sales, 2200, 12); // settled in month 1 of the next year
             addLine(p, Sales, 3300, 12, 2028); // after the plan: in no column
         },
         Gst, {0, -150, -200, 0}},
        {"the tax-paid row holds only its own lines though the plan computes tax",
         [](engine::Plan& p) { addLine(p, Sales, 500000, 6, 2027); addLine(p, TaxPaid, 5, 1, 2027); }, TaxPaid,
         {0, 0, 5}},
    };
    for (const Case& c : cases) {
        engine::Plan p = smallPlan();
        c.setUp(p);
        p.reindex();
        const QList<QVariantList> rows = exports::summaryRows(
            statements::cashflowSummary(cashOf(p), exports::summaryCashOptions()));
        // One row per chart row, with or without amounts. A missing line would otherwise read as a
        // line of zeros, since columnsOf gets 0 from an empty map.
        ASSERT_EQ(rows.size(), p.chart.size()) << c.what;
        EXPECT_EQ(columnsOf(lineOf(rows, orderOf(p, c.row))), c.columns) << c.what;
    }
}

TEST(CashflowSummaryExport, LinesInOrderTiesInStoredOrder)
{
    engine::Plan p = smallPlan();
    std::reverse(p.chart.begin(), p.chart.end()); // stored order against display order
    // After the reversal the two highest orders stand first in storage. Giving both the lower of
    // the two keeps them last on the sheet, and sorting has to leave chart[0] ahead of chart[1].
    p.chart[0].norder = p.chart[1].norder;       // a tie: stored order decides
    p.reindex();
    const QList<QVariantList> rows = exports::summaryRows(statements::cashflowSummary(cashOf(p)));
    QStringList names;
    for (const QVariantList& r : rows)
        names << r.value(0).toString();
    EXPECT_EQ(names.first(), "Row 101");
    EXPECT_EQ(names.mid(names.size() - 2),
              (QStringList{p.chart[0].cname, p.chart[1].cname}));
}

TEST(CashflowSummaryExport, EachYearIsTheSumOfTheOneYearExportsMonths)
{
    SessionFixture f;
    const engine::Cashflow c = exports::openSummaryCashflow(f.s.db, f.s.sys);
    const QList<QVariantList> summary =
        exports::summaryRows(statements::cashflowSummary(c, exports::summaryCashOptions()));
    // Loaded after openSummaryCashflow, so that the budget rows come from the same stored interest
    // and GST as the summary.
    const engine::Plan plan = engine::loadPlan(f.s.db, f.s.sys);
    ASSERT_GT(plan.years(), 1);
    const QStringList bnames = exports::fieldNames(exports::budgetTable());
    int nonZero = 0;
    for (int q = 1; q <= std::min(plan.years(), 10); ++q) {
        for (const QVariantList& b : exports::budgetRows(plan, plan.settings.firstYear + q - 1)) {
            const int nglid = b.value(bnames.indexOf("exp")).toInt();
            if (nglid == plan.settings.gstRow)
                continue;
            double months = 0;
            for (int k = 1; k <= 12; ++k)
                months += b.value(bnames.indexOf(QStringLiteral("m%1").arg(k))).toDouble();
            const QVariantMap s = lineOf(summary, plan.row(nglid)->norder);
            if (std::count_if(plan.chart.begin(), plan.chart.end(),
                              [&](const engine::ChartRow& r) { return r.norder == plan.row(nglid)->norder; }) > 1)
                continue; // a shared order number does not name one line
            // The months are added first and rounded once: three months of 0.4 make 1.2 and give
            // 1, while rounding month by month would give 0.
            EXPECT_EQ(s.value(QStringLiteral("m%1").arg(q)).toDouble(), roundTo(months, 0))
                << "row " << nglid << " year " << q;
            // Counts the non-zero comparisons, because a database without amounts would satisfy
            // the loop with zeros alone.
            nonZero += months != 0;
        }
    }
    EXPECT_GT(nonZero, 0);
}

// The walk's interest lines and the GST that follows them are one result: a
// stop between two commits would leave a GST table of another plan.
TEST(CashflowSummaryExport, TheWalkAndItsGstAreStoredInOneCommit)
{
    SessionFixture f;
    // Overdraft interest that carries GST: the walk's lines change the GST.
    f.s.db.exec("UPDATE nominal SET cvatcode='S' WHERE nglid=406");
    int commits = 0;
    // Set after the UPDATE, so that its commit isn't counted. Returning 0 lets a commit proceed;
    // another value would turn it into a rollback. The hook is removed below because it holds a
    // pointer to the local counter.
    sqlite3_commit_hook(store::rawHandle(f.s.db), [](void* n) { ++*static_cast<int*>(n); return 0; }, &commits);
    const engine::Cashflow c = exports::openSummaryCashflow(f.s.db, f.s.sys);
    sqlite3_commit_hook(store::rawHandle(f.s.db), nullptr, nullptr);
    ASSERT_TRUE(c.wroteWalk);
    ASSERT_TRUE(c.wroteGst);
    EXPECT_EQ(commits, 1);
    // What was stored is what a fresh run finds: nothing is left to write.
    const engine::Cashflow again = exports::openSummaryCashflow(f.s.db, f.s.sys);
    EXPECT_FALSE(again.wroteWalk);
    EXPECT_FALSE(again.wroteGst);
}

TEST(CashflowSummaryScreen, WritesTheWorkbookAndRefusesAMissingFolder)
{
    SessionFixture f;
    MessageRecorder m;
    exports::screens::CashflowSummaryScreen w(f.s);
    EXPECT_TRUE(w.opened());
    EXPECT_EQ(w.windowTitle(), "Cashflow summary export");
    QDir(f.s.folder.exportDir()).removeRecursively();
    ASSERT_TRUE(w.exportNow()) << m.last().toStdString(); // EXPORT itself is made
    const QString file = f.s.folder.exportDir() + "/expCashflowSummary.xlsx";
    EXPECT_FALSE(w.notice()->isHidden());
    // The cells are compared only when peerCells returns something. The count is one row per
    // nominal record plus the header, where m0 stands at index 3 after cname, bandname and norder.
    if (const auto cells = peerCells(file)) {
        EXPECT_EQ(cells->size(), f.s.db.scalar("SELECT COUNT(*) FROM nominal").toInt() + 1);
        EXPECT_EQ(cells->front().value(3), "m0");
    }
    const QString missing = f.pf.root() + "/nowhere/s.xlsx";
    w.pathBox()->setText(missing);
    EXPECT_FALSE(w.exportNow());
    EXPECT_TRUE(w.notice()->isHidden());
    EXPECT_TRUE(m.last().contains(QDir::toNativeSeparators(missing))) << m.last().toStdString();
    EXPECT_FALSE(QDir(f.pf.root() + "/nowhere").exists());
    EXPECT_TRUE(ui::hasTarget("expcashflow2"));
}

TEST(CashflowSummaryExport, OnlyAStoredOneSettlesMonthly)
{
    SessionFixture f;
    // GST in months 10 and 11, so monthly and quarterly differ in the base year.
    const QVariantMap taxable =
        f.s.db.rows("SELECT nglid, npr, nband FROM nominal WHERE nband=1 AND cvatcode='S' ORDER BY rid LIMIT 1").front();
    for (int k : {10, 11})
        f.s.db.exec("INSERT INTO items (num, nglid, npr, nyear, entid, nband, descp, amt, nmth) VALUES "
                    "((SELECT MAX(num)+1 FROM items), ?, ?, (SELECT firstyear FROM general), 0, ?, 'test', 1100, ?)",
                    {taxable["nglid"], taxable["npr"], taxable["nband"], k});
    for (int num2 : {1, 3, 0}) {
        f.s.db.exec("UPDATE general SET num2=?", {num2});
        const engine::Cashflow c = exports::openSummaryCashflow(f.s.db, f.s.sys);
        const engine::Plan& p = c.plan;
        const int base = p.settings.firstYear;
        const engine::ChartRow* gst = p.row(p.settings.gstRow);
        ASSERT_TRUE(gst);
        // The base year's settlements by hand: minus the opening value, then
        // months 1-11 (monthly) or the first three quarters (quarterly).
        double expected = -gst->bopenvm;
        // GST of month 12, or of the fourth quarter, is settled in the next year, so the sum stops
        // at month 11 or 9.
        for (int k = 1; k <= (num2 == 1 ? 11 : 9); ++k)
            expected += c.gst.value(engine::gstKey(base, k));
        // Lines entered on the GST row itself count as well, multiplied by the number of months
        // their timing covers. The sign is turned when the row's own npr is negative.
        for (const engine::CashLine& l : p.cashLinesOf(base))
            if (l.nglid == gst->nglid)
                expected += l.amt * l.npr * (gst->npr < 0 ? -1 : 1) * store::BudgetLine{.nmth = l.nmth}.months().size();
        const QList<QVariantList> rows =
            exports::summaryRows(statements::cashflowSummary(c, exports::summaryCashOptions()));
        EXPECT_EQ(lineOf(rows, gst->norder).value("m1").toDouble(), roundTo(expected, 0)) << "num2 " << num2;
        // If months 10 and 11 cancelled out, monthly and quarterly settlement would give the same
        // base year and the case would prove nothing.
        EXPECT_NE(c.gst.value(engine::gstKey(base, 10)) + c.gst.value(engine::gstKey(base, 11)), 0);
    }
}
