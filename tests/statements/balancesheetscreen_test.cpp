/*
 * Checks the balance sheet from the built statement to the printed page. The screen tests open a
 * session fixture, choose a year and a basis, and take the job or the PDF, which makes the screen
 * build its statement. They then compare the printed lines with that statement, or read the PDF
 * back through pdftotext and skip where the tool is not installed. The print-line test needs no
 * screen: it makes a one-year plan by hand, builds the statement and checks the report rows by
 * position and by name.
 */
#include "sessionfixture.h"
#include "platform/report.h"
#include "statements/screens/balancesheetscreen.h"
#include "store/plancalendar.h"
#include "store/database.h"
#include "ui/registry.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cmath>

using namespace tv;
using tv::statements::screens::BalanceSheetScreen;

namespace {
// The printed value of a line with this first text, in its last carried column.
double printed(const ui::ReportJob& j, const QString& name)
{
    // The widest total wins: tot3 is tried before tot2 and tot1. A row with the right name but no
    // valid total is passed over, and the search goes on to a later row of the same name. -1e300
    // stands for "not printed", far from a real figure.
    for (const QVariantMap& r : j.data.rows)
        if (r.value("cname").toString() == name)
            for (const char* f : {"tot3", "tot2", "tot1"})
                if (r.value(f).isValid())
                    return r.value(f).toDouble();
    return -1e300;
}
} // namespace

TEST(BalanceSheetScreen, PrintsTheSectionsAndBalances)
{
    test::SessionFixture f;
    BalanceSheetScreen w(f.s);
    EXPECT_EQ(w.windowTitle(), "Balance Sheet");
    EXPECT_EQ(w.scenarioBox()->text(), "Original");
    w.chooseYear(2);
    const ui::ReportJob j = w.job();
    w.job(); // printed again without building
    // One build covers the opening, the year choice and both jobs, so a second job with nothing
    // changed must reuse the statement.
    EXPECT_EQ(w.builds(), 1);
    EXPECT_EQ(j.layout, "balsheet");
    EXPECT_EQ(j.data.params.value("pname2").toString(), "Management");
    EXPECT_NEAR(printed(j, "TOTAL NET ASSETS"), printed(j, "TOTAL FINANCE"), 0.01);
    // Two missing lines would both give -1e300 and agree with one another, so this tie to the
    // statement's own figure shows that the total was really printed.
    EXPECT_NEAR(printed(j, "TOTAL NET ASSETS"), w.lastStatement().netAssets.closing, 0.01);
    // A change of basis makes the held statement stale: the next job builds again, taking the
    // count from 1 to 2, and prints the other name in pname2.
    w.chooseBasis(2);
    const ui::ReportJob t = w.job();
    EXPECT_EQ(w.builds(), 2);
    EXPECT_EQ(t.data.params.value("pname2").toString(), "Taxation");
    EXPECT_NEAR(printed(t, "TOTAL NET ASSETS"), printed(t, "TOTAL FINANCE"), 0.01);
}

TEST(BalanceSheetScreen, ItsCloseBoxLeavesItAsExitDoes)
{
    test::SessionFixture f;
    BalanceSheetScreen w(f.s);
    EXPECT_TRUE(w.hasCloseBox());
    // The dialog is shown first because isVisible() would be false at the end anyway for one that
    // had never been shown.
    w.show();
    w.job();
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Rejected);
}

TEST(BalanceSheetScreen, ThePdfReadsBack)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    test::SessionFixture f;
    BalanceSheetScreen w(f.s);
    const QString path = f.pf.root() + "/EXPORT/balsheet.pdf";
    // The chooser stands in for the file dialog, so no window waits for an answer. It holds the
    // path by reference, which must therefore outlive the pdf() call.
    w.buttons()->setPdfFileChooser([&](const QString&) { return path; });
    ASSERT_EQ(w.buttons()->pdf(), path);
    const QString text = test::pdfText(path);
    for (const char* s : {"NON-CURRENT ASSETS", "TOTAL CURRENT", "TOTAL NET ASSETS", "BUSINESS CAPITAL", "TOTAL FINANCE"})
        EXPECT_TRUE(text.contains(s)) << s;
    // Formatted with the same pattern the page is expected to use, so that the text can be
    // searched for as it stands. The same figure is looked for on both total lines because the two
    // sides must agree.
    const QString net = platform::formatNumber(w.lastStatement().netAssets.closing, "(#,##0)");
    // value(0) gives an empty string when no line matches, so a missing total fails the check
    // instead of indexing an empty list.
    EXPECT_TRUE(text.split('\n').filter("TOTAL NET ASSETS").value(0).contains(net)) << net.toStdString();
    EXPECT_TRUE(text.split('\n').filter("TOTAL FINANCE").value(0).contains(net));
}

// No page of the demonstration farm's balance sheets ends on a section heading
// or the rule under it: a heading goes over the page with the line after it.
TEST(BalanceSheetScreen, NoHeadingStandsAloneAtTheFootOfAPage)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    test::SessionFixture f;
    BalanceSheetScreen w(f.s);
    // Compared with startsWith, so an entry also catches longer headings that begin with it. Total
    // lines begin with TOTAL and do not match.
    const QStringList headings{"NON-CURRENT ASSETS", "CURRENT ASSETS", "Bank in Credit", "OTHER CURRENT", "TRADING ACCs",
                               "CURRENT LIABILITIES", "Bank Overdrawn", "NON-CURRENT", "BUSINESS CAPITAL"};
    // Matches a line made of nothing but one or two runs of at least ten - or = signs, starting
    // within four spaces of the margin. Twenty = signs at the margin match; sixteen of them after
    // thirty spaces do not, so rules under figures far to the right are let through.
    static const QRegularExpression underline(QStringLiteral("^\\s{0,4}[-=]{10,}(\\s+[-=]{10,})?$"));
    // Counts the page ends examined. If every sheet fitted on one page the loops would check
    // nothing, and the final expectation turns that into a failure.
    int pagesSeen = 0;
    for (int q = 1; q <= w.yearCount(); ++q) {
        w.chooseYear(q);
        for (int basis : {1, 2}) {
            w.chooseBasis(basis);
            // Year and basis are both in the name, as in balsheet-2-1.pdf, so no run reads back
            // the file of another.
            const QString path = f.pf.root() + QString("/EXPORT/balsheet-%1-%2.pdf").arg(q).arg(basis);
            w.buttons()->setPdfFileChooser([&](const QString&) { return path; });
            ASSERT_EQ(w.buttons()->pdf(), path);
            const QStringList pages = test::pdfPages(path);
            // The last page is left out, as no line follows it that a heading could be parted
            // from. Writing pg + 1 < size also copes with an empty list.
            for (int pg = 0; pg + 1 < pages.size(); ++pg) {
                // The last line above the page's footer.
                QStringList lines = pages[pg].split(u'\n');
                // Blank lines and the footer are stripped from the bottom together, in whatever
                // order they come, until a line of the sheet itself is last.
                while (!lines.isEmpty() && (lines.last().trimmed().isEmpty() || lines.last().contains("Printed ")))
                    lines.removeLast();
                // last() needs a list that is not empty, so a page with nothing above its footer
                // stops the test here.
                ASSERT_FALSE(lines.isEmpty());
                const QString last = lines.last();
                const std::string at = std::to_string(w.chosenYear()) + " basis " + std::to_string(basis) + " page " +
                                       std::to_string(pg + 1) + ": " + last.toStdString();
                EXPECT_FALSE(underline.match(last).hasMatch()) << at;
                for (const QString& h : headings)
                    EXPECT_FALSE(last.trimmed().startsWith(h)) << at;
                ++pagesSeen;
            }
        }
    }
    EXPECT_GT(pagesSeen, 0);
}

TEST(BalanceSheetScreen, WithoutPlanYearsTheScreenDoesNotOpen)
{
    test::SessionFixture f;
    test::MessageRecorder messages;
    // A last year of 0 leaves the session without plan years. The recorder is already in place by
    // now, so it can catch the message raised while the target opens.
    f.s.db.exec("UPDATE general SET lastyear = 0");
    // openTarget still returns true in this case, so the refusal is seen from the message and not
    // from the return value.
    ASSERT_TRUE(ui::openTarget("balsheet", f.s, nullptr));
    EXPECT_TRUE(messages.last().contains("Create plan years first"));
}

namespace {
// A one-year plan in memory: a machine bought in the year on a band-7 row, a
// band-6 and a band-9 row with opening balances, the bank opening at `opening`
// and closing at `closing`.
statements::BalanceSheet smallSheet(double closing, double opening = 1000)
{
    engine::Plan p;
    p.settings.firstYear = p.settings.lastYear = 2027;
    // The year starts on 1 July 2027, so the purchase dated 1 September 2027 falls inside it and
    // the machine has no opening value.
    p.settings.yrstartdate = QDate(2027, 7, 1);
    p.settings.openbal = opening;
    p.calendar = store::PlanCalendar(p.settings.yrstartdate);
    // Each row takes its id as its print order too, and its opening balance goes to bopenvm.
    auto row = [&](int nglid, int band, const char* name, double open) {
        engine::ChartRow r;
        r.nglid = nglid, r.norder = nglid, r.band = band, r.npr = -1, r.cname = name, r.bopenvm = open;
        p.chart << r;
    };
    row(1, 10, "Capital account", 0);
    row(601, 6, "Debtors", 300);
    row(702, 7, "Plant", 0);
    row(901, 9, "Farm loan", 5000);
    fixedassets::Asset a;
    a.nglid = 702, a.bpurvalue = 10000, a.dpurdate = QDate(2027, 9, 1), a.nyrman = 10, a.nrateman = 10, a.nyrtax = 10, a.nratetax = 10;
    p.assets << a;
    // Called once the chart and the assets are complete, and before the statement is built from
    // them.
    p.reindex();
    engine::Walk w;
    engine::YearWalk y;
    // The walk is filled in by hand instead of being run, so a case can set any closing bank
    // balance. The opening balance comes from the settings.
    y.year = 2027, y.closing = closing;
    w.years << y;
    return statements::buildBalanceSheet(p, w, 2027);
}

int rowOf(const platform::ReportData& d, const QString& cname, int from = 0)
{
    // The name must match in full. Passing the row after a hit as `from` finds the next line of
    // the same name, and -1 means there is none.
    for (int i = from; i < d.rows.size(); ++i)
        if (d.rows[i].value("cname").toString() == cname)
            return i;
    return -1;
}
} // namespace

TEST(BalanceSheetPrintLines, FollowTheLineListWithRulesAndTheBankOnItsSide)
{
    // The cases cover both signs at each end of the year, and a closing balance of exactly 0,
    // which counts as in credit.
    struct Case { double opening, closing; } cases[] = {{1000, 0}, {1000, 2000}, {1000, -500}, {-700, 2000}, {-700, -500}};
    for (const auto& k : cases) {
        const statements::BalanceSheet bs = smallSheet(k.closing, k.opening);
        const platform::ReportData d = tv::statements::screens::balanceSheetReportData(bs, "Farm", "Original");
        const auto& r = d.rows;
        // Stops a short report here, before the fixed row numbers below are used.
        ASSERT_GT(r.size(), 60);
        for (int i = 0; i < r.size(); ++i)
            EXPECT_EQ(r[i].value("nlevel").toInt(), i + 1);
        EXPECT_EQ(r[0].value("cname"), "NON-CURRENT ASSETS");
        // A section opens with three rows: the heading, a rule of twenty = signs and a blank. The
        // first schedule therefore starts at row 3.
        EXPECT_EQ(r[1].value("cname"), QString(20, '='));
        EXPECT_EQ(r[2].value("cname"), "");
        // The machine's schedule: bought in the year, so its purchases show.
        EXPECT_EQ(r[3].value("cname"), "Plant");
        EXPECT_EQ(r[3].value("descrip"), "      WDV/last val.");
        EXPECT_EQ(r[4].value("descrip"), "      Add purchases");
        EXPECT_NEAR(r[4].value("tot1").toDouble(), 10000, 0.5);
        EXPECT_EQ(r[5].value("descrip"), "Less depn. for year");
        // Rules are text placed in the figure columns. The dots close the opening and tot1
        // columns, where the schedule is worked, and leave tot2 empty until the net line below has
        // put its figure there.
        EXPECT_EQ(r[6].value("opening"), QString(20, '.'));
        EXPECT_EQ(r[6].value("tot1"), QString(20, '.'));
        EXPECT_FALSE(r[6].value("tot2").isValid());
        EXPECT_FALSE(r[7].value("tot1").isValid()); // the row's net line carries O and T2
        // Plant is the plan's one asset row, so its net value is also the whole non-current total.
        EXPECT_NEAR(r[7].value("tot2").toDouble(), bs.nonCurrent.closing, 0.01);
        EXPECT_EQ(r[8].value("tot2"), QString(20, '.'));

        // Each column carries the bank under the heading its own balance puts
        // it: a year that changes side prints the line under both headings,
        // each with its own column.
        const int credit = rowOf(d, "Bank in Credit"), overdrawn = rowOf(d, "Bank Overdrawn");
        const int first = rowOf(d, "Bank Account"), second = rowOf(d, "Bank Account", first + 1);
        ASSERT_GE(first, 0);
        // Zero belongs with credit here. From 1000 to 0 is no change and gives one bank line; from
        // 1000 to -500 is a change and gives two.
        const bool changes = (k.opening >= 0) != (k.closing >= 0);
        EXPECT_EQ(second >= 0, changes) << k.opening << " " << k.closing;
        // The bank line stands two rows below its heading, after the rule. A heading that is not
        // printed gives -1 and so points at row 1, which holds the rule of the first section, and
        // the answer is -1 as it should be.
        auto bankUnder = [&](int heading) {
            for (int b : {first, second})
                if (b == heading + 2)
                    return b;
            return -1;
        };
        for (const bool inCredit : {true, false}) {
            const int b = bankUnder(inCredit ? credit : overdrawn);
            // With 1000 opening and -500 closing, the line under Bank in Credit carries the
            // opening 1000 and no closing figure, while the one under Bank Overdrawn carries a
            // closing 500 and no opening one.
            const bool open = (k.opening >= 0) == inCredit, close = (k.closing >= 0) == inCredit;
            ASSERT_EQ(b >= 0, open || close) << k.opening << " " << k.closing;
            if (b < 0)
                continue;
            EXPECT_EQ(r[b].value("opening").isValid(), open);
            EXPECT_EQ(r[b].value("tot2").isValid(), close);
            // The heading tells the side, so the figure is printed without its sign: an overdraft
            // of -700 prints as 700.
            if (open)
                EXPECT_DOUBLE_EQ(r[b].value("opening").toDouble(), std::abs(k.opening));
            if (close)
                EXPECT_DOUBLE_EQ(r[b].value("tot2").toDouble(), std::abs(k.closing));
        }
        // No column prints a negative asset or liability total.
        for (const char* total : {"TOTAL CURRENT", "TOTAL ASSETS"})
            for (int i = 0; i < r.size(); ++i)
                if (r[i].value("cname").toString() == total) {
                    // All rows of the name are looked at, not just the first that rowOf would
                    // give, since a total's name can come back in a later section.
                    EXPECT_GE(r[i].value("opening").toDouble(), 0) << total;
                    EXPECT_GE(r[i].value("tot3").toDouble(), 0) << total;
                }
        // rowOf gives the first TOTAL CURRENT, which is the one for the current assets.
        EXPECT_NEAR(r[rowOf(d, "TOTAL CURRENT")].value("opening").toDouble(), bs.currentAssets.opening, 0.01);
        EXPECT_NEAR(r[rowOf(d, "TOTAL CURRENT")].value("tot3").toDouble(), bs.currentAssets.closing, 0.01);
        // Nothing in the plan moves the debtors, so the opening 300 is still there at the close.
        EXPECT_EQ(r[rowOf(d, "Debtors")].value("tot1").toDouble(), 300);

        // The statement balances by construction: finance capital equals net assets in both columns.
        const QVariantMap net = r[rowOf(d, "TOTAL NET ASSETS")], finance = r[rowOf(d, "TOTAL FINANCE")];
        EXPECT_EQ(finance.value("descrip"), "CAPITAL");
        EXPECT_NEAR(net.value("opening").toDouble(), finance.value("opening").toDouble(), 0.01);
        EXPECT_NEAR(net.value("tot3").toDouble(), finance.value("tot3").toDouble(), 0.01);
        EXPECT_NEAR(net.value("tot3").toDouble(), bs.netAssets.closing, 0.01);
        EXPECT_EQ(r[rowOf(d, "TOTAL NET ASSETS") + 1].value("tot3"), QString(16, '='));
        EXPECT_EQ(r.last().value("tot3"), QString(16, '='));
        // Capital line, private income and profit are added up; the private expenses come off.
        const int profit = rowOf(d, "Profit / Loss");
        // The sum stands two rows below the profit, and the private expenses two rows below the
        // sum, so they are not yet taken off in this figure.
        EXPECT_NEAR(r[profit + 2].value("tot2").toDouble(), bs.capitalLine + bs.privateIncome + bs.profit, 0.01);
        EXPECT_EQ(r[profit + 4].value("cname"), "Private expenses");
    }
}
