/*
 * Drives the summary screen over the fixture's demonstration farm: a test builds a screen for one
 * statement, sets its options, calls job() and reads the returned report data or lastSummary(). A
 * job carries the layout name, named parameters and rows whose values sit in columns named m0
 * upwards. With the PDF tool present, the first test also prints through the screen's buttons and
 * searches the text. The last test compares storage addresses between screens to tell reused
 * figures from newly worked out ones.
 */
#include "platform/report.h"
#include "sessionfixture.h"
#include "statements/screens/summaryscreens.h"
#include "store/database.h"
#include "ui/registry.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStandardPaths>

using namespace tv;
using tv::statements::screens::SummaryScreen;
using St = SummaryScreen::Statement;

TEST(SummaryScreens, EachStatementInBothLayoutsToPdf)
{
    // Reading a PDF back needs the pdftotext program. Without it the layout and parameter checks
    // still run, but no PDF is written or read.
    const bool pdf = !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
    test::SessionFixture f;
    // The layout names also become the PDF file names below, so all six must differ or one case
    // would overwrite another's file. The last member is a label that has to appear in the printed
    // text.
    struct Case { St which; const char* title; const char* portrait; const char* landscape; const char* line; } cases[] = {
        {St::Cashflow, "Cashflow summary over years", "cashflow3", "cashflow2", "Bank balance at year end"},
        {St::ProfitLoss, "Profit and Loss summary", "pl3", "pl2", "Profit before tax"},
        {St::BalanceSheet, "Balance Sheet summary", "bs3", "bs2", "Bank in Credit"},
    };
    for (const Case& c : cases) {
        SummaryScreen w(f.s, c.which);
        EXPECT_EQ(w.windowTitle(), c.title);
        EXPECT_EQ(w.scenarioBox()->text(), "Original");
        for (bool landscape : {false, true}) {
            (landscape ? w.landscapeOption() : w.portraitOption())->setChecked(true);
            // Taken anew for each layout on the same screen, so the second pass also shows that
            // switching the option takes effect in the next job.
            const ui::ReportJob j = w.job();
            EXPECT_EQ(j.layout, landscape ? c.landscape : c.portrait);
            // The demonstration farm's three years fill three columns.
            EXPECT_EQ(w.lastSummary().years, 3);
            // The heading parameters count from 1: years 2026 to 2028 belong to mtt1 to mtt3, so
            // mtt4 is the first that must be empty.
            EXPECT_EQ(j.data.params.value("mtt1").toString(), "2026");
            EXPECT_TRUE(j.data.params.value("mtt4").toString().isEmpty());
            if (!pdf)
                continue;
            const QString path = f.pf.root() + QStringLiteral("/EXPORT/%1.pdf").arg(j.layout);
            // Answers the file choice with a fixed path, so the test needs nobody at the screen.
            w.buttons()->setPdfFileChooser([&](const QString&) { return path; });
            ASSERT_EQ(w.buttons()->pdf(), path);
            const QString text = test::pdfText(path);
            for (const char* s : {"2026", "2028", c.line})
                EXPECT_TRUE(text.contains(QString::fromLatin1(s))) << j.layout.toStdString() << ": " << s;
            // The columns past the third plan year stay blank, totals too.
            for (const QString& line : text.split(u'\n'))
                EXPECT_FALSE(line.simplified().endsWith(QStringLiteral(" 0 0 0 0 0"))) << j.layout.toStdString() << ": " << line.toStdString();
            // The year-end bank balances print under their years in whole units.
            if (c.which == St::Cashflow)
                for (int i = 0; i < 3; ++i) {
                    // The totals count from 0, unlike the mtt headings: total[0] belongs to the
                    // first plan year.
                    const QString balance = platform::formatNumber(w.lastSummary().total[i], QStringLiteral("#,##0"));
                    EXPECT_TRUE(text.contains(balance)) << j.layout.toStdString() << ": " << balance.toStdString();
                }
        }
    }
}

TEST(SummaryScreens, TheBalanceSheetPrintoutTotalsItsCapitalAsTheNetAssets)
{
    test::SessionFixture f;
    SummaryScreen w(f.s, St::BalanceSheet);
    const ui::ReportJob j = w.job();
    for (const char* col : {"m0", "m1", "m2", "m3"}) {
        // The sums start afresh for each column, so a surplus in one cannot hide a shortfall in
        // another.
        double assets = 0, liabilities = 0, capital = 0;
        for (const QVariantMap& r : j.data.rows) {
            // Kind 1 adds to the assets, 2 to the liabilities and any other value to the capital.
            // A row without a kind reads as 0 and so counts as capital.
            const int kind = r.value("kind").toInt();
            const double v = r.value(col).toDouble();
            (kind == 1 ? assets : kind == 2 ? liabilities : capital) += v;
        }
        // With assets of 500 and liabilities of 200 the capital must come to 300. The tolerance
        // takes up the rounding error of adding many doubles.
        EXPECT_NEAR(assets - liabilities, capital, 0.01) << col;
    }
}

TEST(SummaryScreens, RegisteredUnderTheirTargetNames)
{
    // The balance sheet registers as balsheet2 although its layout is bs2; for the other two
    // statements the target and landscape layout names agree.
    for (const char* name : {"cashflow2", "pl2", "balsheet2"})
        EXPECT_TRUE(ui::hasTarget(QString::fromLatin1(name))) << name;
}

TEST(SummaryScreens, TheProfitAndLossLeavesOutLinesZeroInEveryYearOnlyWhenAsked)
{
    test::SessionFixture f;
    SummaryScreen w(f.s, St::ProfitLoss);
    ASSERT_NE(w.zeroValuesBox(), nullptr);
    EXPECT_EQ(w.zeroValuesBox()->text(), "  Print zero values");
    EXPECT_TRUE(w.zeroValuesBox()->isChecked());
    // Only the profit and loss screen is shown to have the box; the balance sheet returns null, so
    // code using zeroValuesBox() must check it.
    EXPECT_EQ(SummaryScreen(f.s, St::BalanceSheet).zeroValuesBox(), nullptr);
    // A column missing from the row reads as 0, so unused years never keep a row from counting as
    // zero. The comparison is exact: a value of 0.001 keeps the row.
    auto allZero = [](const QVariantMap& r) {
        for (int i = 0; i <= 10; ++i)
            if (r.value(QStringLiteral("m%1").arg(i)).toDouble() != 0)
                return false;
        return true;
    };
    // The purchase rows of the grain accounts stay at 0 in every year of the demonstration farm.
    w.valuationOption()->setChecked(true);
    const ui::ReportJob all = w.job();
    EXPECT_EQ(all.data.params.value("nblank").toInt(), 0);
    const qsizetype zeros = std::count_if(all.data.rows.begin(), all.data.rows.end(), allZero);
    // Without at least one such row the size comparison below would hold even if the box did
    // nothing.
    ASSERT_GT(zeros, 0);
    w.zeroValuesBox()->setChecked(false);
    const ui::ReportJob some = w.job();
    EXPECT_EQ(some.data.params.value("nblank").toInt(), 1);
    EXPECT_EQ(some.data.rows.size(), all.data.rows.size() - zeros);
    EXPECT_TRUE(std::none_of(some.data.rows.begin(), some.data.rows.end(), allZero));
    // Leaving rows out must not change the totals, so total21 to total23 are compared between the
    // two jobs.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(some.data.params.value(QStringLiteral("total2%1").arg(i)), all.data.params.value(QStringLiteral("total2%1").arg(i)));
}

TEST(SummaryScreens, APreviewAgainShowsTheFiguresWorkedOutWhileNothingChanged)
{
    test::SessionFixture f;
    // Worked out once, then shown again by a later press and by the screen
    // opened next, with the same choices.
    auto figuresOf = [&](St which, bool taxation = false) {
        // The screen is gone when the lambda returns, so figures shared by two calls must be held
        // somewhere that outlives it.
        SummaryScreen w(f.s, which);
        if (taxation)
            w.chooseBasis(2);
        // Called for its side effect: lastSummary() is read only after a job has been made.
        w.job();
        return w.lastSummary();
    };
    for (St which : {St::Cashflow, St::ProfitLoss, St::BalanceSheet}) {
        const statements::Summary first = figuresOf(which);
        const statements::Summary again = figuresOf(which);
        // Compares addresses, not contents: equal figures worked out twice would sit in different
        // storage. Both summaries are still alive, so an address cannot have been freed and used
        // again.
        EXPECT_EQ(again.rows.constData(), first.rows.constData()) << int(which);
    }
    // Another statement or another basis works its own figures out.
    const statements::Summary man = figuresOf(St::BalanceSheet);
    const statements::Summary tax = figuresOf(St::BalanceSheet, true);
    EXPECT_NE(tax.rows.constData(), man.rows.constData());
    // A change to the plan works them out again, with the change.
    const statements::Summary before = figuresOf(St::Cashflow);
    f.s.db.exec("UPDATE general SET openbal=openbal+1000");
    const statements::Summary after = figuresOf(St::Cashflow);
    EXPECT_NE(after.rows.constData(), before.rows.constData());
    // The higher opening balance carries in full into the first year's closing total, which shows
    // that the new storage also holds new figures.
    EXPECT_DOUBLE_EQ(after.total[0], before.total[0] + 1000);
}
