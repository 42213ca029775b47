/*
 * Checks the rows a budget export stages, one for each chart row with its twelve months, and the
 * path that a typed file name leads to. The plan tests add lines or movements to a smallPlan,
 * reindex it and pass it to budgetRows, which answers with plain lists of values; rowOf and
 * monthsOf turn these back into named fields and twelve numbers. The path test needs no plan and
 * compares strings.
 */
#include "../engine/planbuilder.h"
#include "exports/budgetexport.h"
#include "exports/exportframe.h"
#include "store/error.h"
#include "store/tabledef.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace tv;
using namespace tv::test;

namespace {
// A row of the staged rows by its chart row id, as a map by field name.
QVariantMap rowOf(const QList<QVariantList>& rows, int nglid)
{
    const QStringList names = exports::fieldNames(exports::budgetTable());
    for (const QVariantList& r : rows)
        if (r.value(names.indexOf("exp")).toInt() == nglid) {
            QVariantMap m;
            for (int i = 0; i < names.size(); ++i)
                m.insert(names[i], r.value(i));
            return m;
        }
    // A row that is not found gives an empty map, which monthsOf reads as twelve zeros, the same
    // as a row without figures.
    return {};
}
std::array<double, 12> monthsOf(const QVariantMap& m)
{
    std::array<double, 12> out{};
    for (int k = 1; k <= 12; ++k)
        out[k - 1] = m.value(QStringLiteral("m%1").arg(k)).toDouble();
    return out;
}
engine::PlanMovement movement(int nglid, int mth, double amt, int year = 2026)
{
    engine::PlanMovement m;
    m.nglid = nglid;
    m.mth = mth;
    m.amt = amt;
    m.nyear = year;
    m.npr = 1;
    return m;
}
} // namespace

TEST(BudgetRows, FieldsInTheStagingTablesOrderWithNoTotal)
{
    // The order matters because a row is a bare list: the next test reads the id at place 1 and
    // the months at places 2 to 13.
    const QStringList names = exports::fieldNames(exports::budgetTable());
    QStringList expected{"cname", "exp"};
    for (int k = 1; k <= 12; ++k)
        expected << QStringLiteral("m%1").arg(k);
    expected << "norder" << "npr" << "band" << "bandname";
    EXPECT_EQ(names, expected);
}

TEST(BudgetRows, OneRowPerChartRowInDisplayOrderTiesInStoredOrder)
{
    engine::Plan p = smallPlan();
    // Reverse the display order, with two rows sharing one place.
    for (engine::ChartRow& c : p.chart)
        c.norder = 100 - c.norder;
    p.chart[3].norder = p.chart[4].norder; // rows 3 and 4 tie: stored order keeps 3 first
    // A cut at twenty characters falls just after the space behind "more"; the name expected below
    // has 19, so no space is left at the end.
    p.chart[0].bandname = "A band name of more than twenty characters";
    p.reindex();
    const QList<QVariantList> rows = exports::budgetRows(p, 2026);
    ASSERT_EQ(rows.size(), p.chart.size());
    QList<int> ids;
    for (const QVariantList& r : rows)
        ids << r.value(1).toInt();
    QList<int> expected;
    for (int i = p.chart.size() - 1; i >= 0; --i)
        expected << p.chart[i].nglid;
    // Plain reversal puts Repairs (index 4) before InterestIn (index 3); as both now have norder
    // 95, stored order decides and the two change places.
    std::swap(expected[expected.indexOf(p.chart[3].nglid)], expected[expected.indexOf(p.chart[4].nglid)]);
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(rowOf(rows, p.chart[0].nglid).value("bandname").toString(), "A band name of more");
    for (const QVariantList& r : rows)
        for (int k = 2; k < 14; ++k)
            EXPECT_EQ(r.value(k).toDouble(), 0) << "an empty year has every month 0";
}

TEST(BudgetRows, MonthsByHandArithmetic)
{
    struct Case {
        const char* what;
        std::function<void(engine::Plan&)> setUp;
        int row;
        std::array<double, 12> months;
    };
    // Months carry the amounts as stored, without the row's sign: Repairs has npr -1 and still
    // shows 100 + 40.5 = 140.5. The sign has a column of its own.
    const Case cases[] = {
        {"code 15 adds the whole amount to months 3, 6, 9 and 12",
         [](engine::Plan& p) { addLine(p, Sales, 250, 15); }, Sales, {0, 0, 250, 0, 0, 250, 0, 0, 250, 0, 0, 250}},
        {"two lines of one row and month are summed",
         [](engine::Plan& p) { addLine(p, Repairs, 100, 2); addLine(p, Repairs, 40.5, 2); }, Repairs,
         {0, 140.5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a line and a movement of one row and month are summed",
         [](engine::Plan& p) { addLine(p, Sales, 100, 4); p.movements << movement(Sales, 4, 60); }, Sales,
         {0, 0, 0, 160, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"deaths, rations and fed-out movements add nothing",
         [](engine::Plan& p) {
             // These codes stand where a chart row id would and match no row; the 75 on Sales
             // shows that an ordinary movement still counts.
             for (int code : {-1, -2, -3}) {
                 engine::PlanMovement m = movement(code, 4, 999);
                 p.movements << m;
             }
             p.movements << movement(Sales, 4, 75);
         },
         Sales, {0, 0, 0, 75, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"code 16 every month, other years and codes nothing",
         [](engine::Plan& p) {
             addLine(p, Drawings, 10, 16);
             addLine(p, Drawings, 500, 3, 2027);
             addLine(p, Drawings, 500, 17);
         },
         Drawings, {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10}},
        {"a capital line stored negative stays negative",
         [](engine::Plan& p) { addLine(p, Plant, -1200, 5); }, Plant, {0, 0, 0, 0, -1200, 0, 0, 0, 0, 0, 0, 0}},
        {"the GST row holds only its own lines, no settlement",
         [](engine::Plan& p) { addLine(p, Sales, 1100, 1); addLine(p, Gst, 30, 7); }, Gst,
         {0, 0, 0, 0, 0, 0, 30, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        engine::Plan p = smallPlan();
        c.setUp(p);
        // Some cases push movements straight into the plan, without the reindex that addLine does,
        // so it is done here for every case before the rows are read.
        p.reindex();
        EXPECT_EQ(monthsOf(rowOf(exports::budgetRows(p, 2026), c.row)), c.months) << c.what;
    }
}

TEST(BudgetRows, ALaterYearGetsNoTaxAndOnlyStoredInterest)
{
    engine::Plan p = smallPlan();
    addLine(p, Sales, 90000, 6, 2027); // profit enough for tax, were it computed
    addLine(p, Purchases, 200000, 1, 2027); // an overdraft, were interest computed
    addLine(p, Overdraft, 12, 3, 2027);     // a stored interest line counts as any line
    // budgetRows gets the plan alone and no Cashflow, so no result of walkInterest is handed to
    // it.
    const QList<QVariantList> rows = exports::budgetRows(p, 2027);
    EXPECT_EQ(monthsOf(rowOf(rows, TaxPaid)), (std::array<double, 12>{}));
    EXPECT_EQ(monthsOf(rowOf(rows, Overdraft)), (std::array<double, 12>{0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(monthsOf(rowOf(rows, InterestIn)), (std::array<double, 12>{}));
}

TEST(ExportTarget, PathsFromTheBox)
{
    const QString root = "/pf", exp = "/pf/EXPORT";
    const QString xlsx = exports::kWorkbookExtension, csv = exports::kCsvExtension;
    struct Case {
        const char* text;
        const QString& extension;
        const char* path;
        const char* shown;
    };
    // An .xls ending gets an x added and keeps its capitals. A bare name lands in the export
    // folder and is shown in full, while a relative path with a folder starts at the root and is
    // shown as typed. Backslashes turn into slashes in path but stay in shown.
    const Case cases[] = {
        {"/pf/EXPORT/expbudget.xls", xlsx, "/pf/EXPORT/expbudget.xlsx", "/pf/EXPORT/expbudget.xlsx"},
        {"\\farm\\out\\b.XLS", xlsx, "/farm/out/b.XLSx", "\\farm\\out\\b.XLSx"},
        {"plain.xlsx", xlsx, "/pf/EXPORT/plain.xlsx", "/pf/EXPORT/plain.xlsx"},
        {"/tmp/x/y.csv", csv, "/tmp/x/y.csv", "/tmp/x/y.csv"},
        {"EXPORT/sub/z.xlsx", xlsx, "/pf/EXPORT/sub/z.xlsx", "EXPORT/sub/z.xlsx"},
    };
    for (const Case& c : cases) {
        const exports::Target t = exports::resolveTarget(root, exp, c.text, c.extension);
        EXPECT_EQ(t.path, c.path) << c.text;
        EXPECT_EQ(t.shown, c.shown) << c.text;
    }
    // Blank text and text that ends at a folder name no file, so there is nothing to write to and
    // an Error is thrown.
    for (const char* empty : {"", "   ", "/pf/EXPORT/", "C:\\out\\"})
        EXPECT_THROW(exports::resolveTarget(root, exp, empty, xlsx), Error) << empty;
    // A CSV export keeps ".xls" as typed, and so refuses it.
    EXPECT_THROW(exports::resolveTarget(root, exp, "b.xls", csv), Error);
}
