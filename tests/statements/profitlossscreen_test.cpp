/*
 * Runs the profit and loss screen on a session fixture, from its opening to the printed page. The
 * choices made on the screen lead to a job, the job brings the statement up to date, and the
 * statement is then compared with the engine's profit, with the printed rows or with the text of
 * the PDF. Without plan years the screen gives a message instead.
 */
#include "engine/profit.h"
#include "fixedassets/period.h"
#include "sessionfixture.h"
#include "statements/screens/profitlossscreen.h"
#include "store/database.h"
#include "ui/registry.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStandardPaths>

using namespace tv;
using tv::statements::screens::ProfitLossScreen;

TEST(ProfitLossScreen, OpensAfterTheWalkAndBuildsTheChosenYear)
{
    test::SessionFixture f;
    ProfitLossScreen w(f.s);
    EXPECT_EQ(w.windowTitle(), "Profit and Loss");
    EXPECT_EQ(w.scenarioBox()->text(), "Original");
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM balyear").toInt(), 3); // the walk ran on opening
    w.chooseYear(2);
    // Choosing the year also moves the depreciation period held in the session, so the asset
    // figures are worked for the year shown.
    EXPECT_EQ(fixedassets::depnPeriod(f.s.g).first, QDate(2027, 7, 1));
    w.valuationOption()->click();
    // The job comes before lastStatement(), so that the statement read below belongs to the year
    // and view just chosen.
    const ui::ReportJob j = w.job();
    EXPECT_EQ(j.layout, "pl");
    const statements::ProfitLoss& pl = w.lastStatement();
    EXPECT_EQ(pl.year, 2027);
    // The statement's profit in this view is the engine's, the rations the farm
    // charges to drawings (band 12) left out of both.
    const engine::Plan plan = engine::loadPlan(f.s.db, f.s.sys);
    // Worked afresh from the database with the same year's asset figures, so the screen's
    // statement is checked against a separate calculation.
    EXPECT_NEAR(pl.beforeamt, engine::profitOf(plan, 2027, engine::assetFiguresOf(plan, 2027)).total(), 0.01);
    EXPECT_GT(pl.intamt, 0);
    EXPECT_EQ(j.data.params.value("pname").toString(), "Management Profit & Loss");
    const int all = int(j.data.rows.size());
    w.zeroValuesBox()->setChecked(false);
    // The rows are refilled after the box is cleared, and the next job then has fewer of them than
    // the count taken before.
    w.refill();
    EXPECT_LT(w.job().data.rows.size(), all); // lines of 0 leave the printout
    EXPECT_EQ(w.lastStatement().lines.size(), pl.lines.size()); // not the statement
}

TEST(ProfitLossScreen, ThePdfShowsTheSectionsAndTheProfit)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    test::SessionFixture f;
    ProfitLossScreen w(f.s);
    const QString path = f.pf.root() + "/EXPORT/pl.pdf";
    w.buttons()->setPdfFileChooser([&](const QString&) { return path; });
    ASSERT_EQ(w.buttons()->pdf(), path);
    const QString text = test::pdfText(path);
    // The text may come back with the joined "ﬁ" as one character or as two letters, so both
    // spellings are accepted. No year was chosen, so the sheet is for the first one, 2026.
    EXPECT_TRUE(text.contains("Management Proﬁt & Loss 2026") || text.contains("Management Profit & Loss 2026")) << text.toStdString();
    for (const char* s : {"Trading Proﬁt & Loss", "Total Overheads", "Depreciation"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s)) || text.contains(QString::fromUtf8(s).replace(QString::fromUtf8("ﬁ"), "fi"))) << s;
    // Formatted as on the page and looked for on the first line naming the profit before tax, so
    // the same number elsewhere does not count.
    const QString profit = platform::formatNumber(w.lastStatement().beforeamt, "(#,##0)");
    EXPECT_TRUE(text.split('\n').filter("before tax").value(0).contains(profit)) << profit.toStdString();
}

TEST(ProfitLossScreen, WithoutPlanYearsTheScreenDoesNotOpen)
{
    test::SessionFixture f;
    test::MessageRecorder messages;
    // The recorder above must exist before the target is opened, since the message is raised
    // during that call.
    f.s.db.exec("UPDATE general SET lastyear = 0");
    ASSERT_TRUE(ui::openTarget("pl", f.s, nullptr));
    EXPECT_TRUE(messages.last().contains("Create plan years first"));
}
