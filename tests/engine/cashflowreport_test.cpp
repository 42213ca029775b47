/*
 * Compares the figures of the cashflow report with the stored tables and with the text of its PDF.
 * job(), preview() and pdf() work out the chosen year, after which lastYear() holds the result.
 * The base year opens at the balance in general; a later year first runs a walk that stores
 * closing balances in balyear. computations() and walks() count that work, so the tests can tell a
 * reused result from a new one.
 */
#include "engine/screens/cashflowreport.h"
#include "fixedassets/period.h"
#include "sessionfixture.h"
#include "store/database.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace tv;
using namespace tv::engine;
using tv::engine::screens::CashflowReport;

namespace {
// Amounts are added with the sign in npr: a total of 800 with npr -1 takes 800 off.
double netCash(const YearCash& y)
{
    double t = 0;
    for (const MonthRow& r : y.table.rows)
        t += r.total() * r.npr;
    return t;
}
} // namespace

TEST(CashflowReport, BaseYearOpensAtTheOpeningBalanceWithNothingWorkedOut)
{
    test::SessionFixture f;
    f.s.db.exec("UPDATE general SET num17 = 2"); // replacement costs on: still none in the base year
    CashflowReport w(f.s);
    EXPECT_EQ(w.windowTitle(), "Cashflow report");
    EXPECT_EQ(w.scenarioBox()->text(), "Original");
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM gst").toInt(), 36); // rebuilt on opening
    // Has to come before lastYear(), which is filled by it.
    const ui::ReportJob job = w.job();
    EXPECT_EQ(job.layout, "cashflow");
    const YearCash& y = w.lastYear();
    EXPECT_EQ(w.walks(), 0);
    EXPECT_DOUBLE_EQ(y.opening, 25000);
    EXPECT_DOUBLE_EQ(y.closing(), 25000 + netCash(y));
    EXPECT_DOUBLE_EQ(y.table.row(1201)->total(), 0); // no tax
    EXPECT_DOUBLE_EQ(y.table.row(602)->total(), 0);  // no replacement cost
    EXPECT_DOUBLE_EQ(y.table.row(2)->total(), 0);    // no GST settlement
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM balyear").toInt(), 0);
    EXPECT_EQ(job.data.params.value("mth1").toString(), "Jul");
    // The twelfth balance printed is the closing one.
    EXPECT_DOUBLE_EQ(job.data.params.value("tot12").toDouble(), y.closing());
}

TEST(CashflowReport, ALaterYearWalksOnceAndOpensAtTheStoredClosing)
{
    test::SessionFixture f;
    CashflowReport w(f.s);
    w.chooseYear(2);
    EXPECT_EQ(fixedassets::depnPeriod(f.s.g).first, QDate(2027, 7, 1));
    w.job();
    w.job(); // a second press prints the same figures
    EXPECT_EQ(w.computations(), 1);
    EXPECT_EQ(w.walks(), 1);
    // A copy, since the years chosen below replace the report's own result.
    const YearCash y = w.lastYear();
    // One walk stored both years, and 2027 opens where 2026 closed.
    EXPECT_DOUBLE_EQ(y.opening, f.s.db.scalar("SELECT closebal FROM balyear WHERE year=2026").toDouble());
    EXPECT_DOUBLE_EQ(y.closing(), f.s.db.scalar("SELECT closebal FROM balyear WHERE year=2027").toDouble());
    const double stored = f.s.db.scalar("SELECT sum(amt) FROM items WHERE nglid=406 AND nyear=2027 AND nmth BETWEEN 1 AND 12").toDouble();
    EXPECT_GT(stored, 0);
    EXPECT_DOUBLE_EQ(y.table.row(406)->total(), stored); // the walk's interest, as stored
    EXPECT_GT(y.table.row(1201)->m[8], 0);                      // tax in month 9 (March)
    EXPECT_DOUBLE_EQ(y.table.row(602)->total(), 0);             // num17 is 1: no replacement cost
    EXPECT_DOUBLE_EQ(y.table.row(2)->total(), 0);               // and never a GST settlement

    w.chooseYear(1);
    w.job();
    // Only the latest year is kept, so going back to year 1 is worked out again.
    EXPECT_EQ(w.computations(), 2);
    EXPECT_EQ(w.walks(), 1); // the base year runs no walk
    w.chooseYear(3);
    // An empty hook takes the place of the preview window, so that nothing waits for a user.
    w.buttons()->setPreviewHook([](QPrinter&, const std::function<void(QPrinter*)>&) {});
    w.buttons()->preview();
    // The preview works the year out itself, without a job() before it.
    EXPECT_EQ(w.computations(), 3);
    EXPECT_EQ(w.walks(), 2);
}

TEST(CashflowReport, ThePdfShowsTheBandTotalsAndMonthEndBalances)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    test::SessionFixture f;
    CashflowReport w(f.s);
    w.chooseYear(2);
    const QString path = f.pf.root() + "/EXPORT/cashflow.pdf";
    // Replaces the file dialog and saves into the fixture's own folder.
    w.buttons()->setPdfFileChooser([&](const QString&) { return path; });
    ASSERT_EQ(w.buttons()->pdf(), path);
    const QString text = test::pdfText(path);
    const YearCash& y = w.lastYear();
    // Index 5 is the sixth month of a year that starts in July.
    const QString december = platform::formatNumber(y.balance[5], "(#,##0)");
    // value(0) gives an empty string when no line matches, so the check below fails with a
    // message.
    const QString balanceLine = text.split('\n').filter("Bank balance").value(0);
    EXPECT_TRUE(balanceLine.contains(december)) << balanceLine.toStdString() << " / " << december.toStdString();
    double overheads = 0;
    // Band 4 holds the overheads.
    for (const MonthRow& r : y.table.rows)
        if (r.band == 4)
            overheads += r.total();
    const QString totalLine = text.split('\n').filter("Total Overheads").value(0);
    EXPECT_TRUE(totalLine.contains(platform::formatNumber(overheads, "(#,##0)"))) << totalLine.toStdString();
    EXPECT_TRUE(text.contains("budget 2027")); // the text reader joins "fl" into one glyph
}

// An overdrawn bank prints as every printed statement prints a negative
// amount: in brackets, never with a minus.
TEST(CashflowReport, AnOverdraftPrintsInBrackets)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    test::SessionFixture f;
    f.s.db.exec("UPDATE general SET openbal = -5000000");
    CashflowReport w(f.s);
    const QString path = f.pf.root() + "/EXPORT/cashflow.pdf";
    w.buttons()->setPdfFileChooser([&](const QString&) { return path; });
    ASSERT_EQ(w.buttons()->pdf(), path);
    const QString text = test::pdfText(path);
    const YearCash& y = w.lastYear();
    // The overdraft has to last to the year's end, or the balance line would prove nothing about
    // brackets.
    ASSERT_LT(y.balance[11], 0);
    EXPECT_TRUE(text.contains("Opening bank balance (5,000,000)"));
    const QString balanceLine = text.split('\n').filter("Bank balance").value(0);
    EXPECT_TRUE(balanceLine.contains(platform::formatNumber(y.balance[11], "(#,##0)"))) << balanceLine.toStdString();
    // Matches a minus only at the start or after white space and with a digit to follow, so
    // "-5,000" is found but a hyphen inside "2026-27" is not.
    const QRegularExpression minus(QStringLiteral("(^|\\s)-[\\d,.]*\\d"));
    // On failure prints the text from up to 80 characters before the match.
    EXPECT_FALSE(text.contains(minus)) << text.mid(std::max<qsizetype>(0, text.indexOf(minus) - 80), 160).toStdString();
}
