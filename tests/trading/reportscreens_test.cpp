// The trading report screens on the demonstration data set: the PDFs they
// write, the work tables they leave, and the backup flag they do not raise.
#include "sessionfixture.h"
#include "trading/screens/tradingreports.h"
#include "ui/reportbuttons.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStandardPaths>

using namespace tv;
using namespace tv::trading;

namespace {

// Runs the report screens against a full session. The tests call job() to inspect rows and layout,
// or press buttons to go the user's way, and read warnings back from the message recorder. The
// work tables and the backup flag are checked directly in the session's database.
class DemoReports : public ::testing::Test {
protected:
    // The flag starts at 0 in each test, so a 1 found later was raised during that test.
    void SetUp() override { f.s.db.exec("UPDATE general SET num46 = 0"); }
    int backupFlag() { return f.s.db.scalar("SELECT num46 FROM general").toInt(); }
    int count(const char* table) { return f.s.db.scalar(QString("SELECT count(*) FROM %1").arg(table)).toInt(); }

    // The report written to a PDF and read back.
    QString pdfOf(ui::ReportScreen& w, const QString& name)
    {
        // The chooser is replaced by one that returns a fixed path, so no file dialog opens.
        // Comparing the returned path with it confirms that the report went to the expected file
        // before its text is read.
        const QString path = f.pf.path(name + ".pdf");
        w.buttons()->setPdfFileChooser([path](const QString&) { return path; });
        const QString written = w.buttons()->pdf();
        EXPECT_EQ(written, path);
        return test::pdfText(path);
    }

    // findText returns -1 for a name that is not offered. The tests use a negative result to prove
    // absence and a result of 0 or more to prove presence.
    static int indexOf(ui::ReportScreen& w, const QString& name) { return w.enterpriseList()->findText(name); }

    test::SessionFixture f;
    test::MessageRecorder messages;
};

// The text checks need the pdftotext program. Where it is not installed they are left out, and the
// checks on rows, tables and flags still run.
bool havePdfText() { return !QStandardPaths::findExecutable("pdftotext").isEmpty(); }

// A number as a report prints it with three decimals: 1,234.500.
QString threeDecimals(double v) { return QLocale(QLocale::English).toString(v, 'f', 3); }

} // namespace

TEST_F(DemoReports, MovementsListPrintsTheSameRowsTwiceAndLeavesNothingBehind)
{
    screens::MovementsListScreen w(f.s);
    // Opening the screen already sets the session's period to the first plan year, before any
    // choice is made.
    EXPECT_EQ(f.s.g.gbldepsdate, QDate(2026, 7, 1));
    EXPECT_EQ(f.s.g.gbldepfdate, QDate(2027, 6, 30));
    EXPECT_EQ(w.scenarioBox()->text(), "Original");
    const ui::ReportJob first = w.job();
    ASSERT_FALSE(first.data.rows.isEmpty());
    const int stored = count("movements");
    EXPECT_EQ(stored, first.data.rows.size());
    // One row is removed behind the screen's back. If the next job filled the table again, the
    // count would return to its old value; that it stays one short shows that the stored fill was
    // reused.
    f.s.db.exec("DELETE FROM movements WHERE rid = (SELECT max(rid) FROM movements)");
    EXPECT_EQ(w.job().data.rows, first.data.rows); // no choice changed: the same fill
    EXPECT_EQ(count("movements"), stored - 1);

    if (havePdfText()) {
        const QString t = pdfOf(w, "movements");
        for (const char* s : {"Wattle Creek Farm", "Movements for all enterprises", "Cashflow row", "Scenario: Original", "lines listed"})
            EXPECT_TRUE(t.contains(QLatin1String(s))) << s;
        // The ledger name is taken from the filled rows, so the check does not depend on which
        // line of the demonstration data comes first.
        EXPECT_TRUE(t.contains(first.data.rows[0].value("ledger").toString()));
        // Canola's seed is 0.004 a hectare: every stored decimal shows.
        EXPECT_TRUE(t.contains("0.004")) << "canola seed";
        // A paddock's urea at 0.1175 a hectare, as the line-entry grid shows it.
        EXPECT_TRUE(t.contains("0.1175")) << "paddock urea";
    }

    // A year and a single enterprise: the title follows the first of the year's list.
    w.chooseYear(2);
    EXPECT_EQ(f.s.g.gbldepsdate, QDate(2027, 7, 1));
    w.choose(MovementSelection::SingleEnterprise);
    EXPECT_TRUE(w.enterpriseList()->isVisibleTo(&w));
    EXPECT_EQ(w.title(), "Movements for " + w.enterpriseList()->itemText(0));
    // An enterprise without lines: the warning, nothing printed.
    w.chooseEnterprise(indexOf(w, "Farm-stay cottage"));
    // The lines are deleted for 2027 because that is the year now chosen; lines of other years
    // would not affect the selection.
    f.s.db.exec("DELETE FROM items WHERE entid = (SELECT entid FROM ent WHERE cname = 'Farm-stay cottage' AND nyear = 2027)");
    bool previewed = false;
    // The hook stands in for the preview window and only records that it was reached. The flag
    // must stay false, since an empty selection has to end at the warning.
    w.buttons()->setPreviewHook([&](QPrinter&, const std::function<void(QPrinter*)>&) { previewed = true; });
    w.buttons()->previewButton()->click();
    EXPECT_FALSE(previewed);
    EXPECT_EQ(messages.last(), "No items for this selection were found");
    EXPECT_EQ(messages.lastTitle(), "Search records");

    w.show();
    w.exitButton()->click();
    // Leaving the screen is what empties the work table; until then the rows of the last fill stay
    // in it.
    EXPECT_EQ(count("movements"), 0);
    EXPECT_EQ(backupFlag(), 0);
}

TEST_F(DemoReports, TradingAccountOfEachKind)
{
    screens::TradingAccountScreen w(f.s);
    ASSERT_GE(indexOf(w, "Merino ewes"), 0);
    EXPECT_LT(indexOf(w, "Lucerne"), 0); // no trading account
    w.chooseEnterprise(indexOf(w, "Merino ewes"));
    const ui::ReportJob job = w.job();
    EXPECT_EQ(job.layout, "tradl2");
    EXPECT_EQ(count("traddata"), job.data.rows.size());
    // Unlike the movements list, this screen does not keep an earlier fill. Equal rows also show
    // that filling twice does not double them.
    EXPECT_EQ(w.job().data.rows, job.data.rows); // every press fills afresh, with the same rows
    if (havePdfText()) {
        const QString t = pdfOf(w, "tradl2");
        for (const char* s : {"Livestock Trading Account - Merino ewes - 2026", "Management basis", "Subclass", "Ewes", "Total",
                              "Closing", "Average"})
            EXPECT_TRUE(t.contains(QLatin1String(s))) << s;
        // Which of the two words prints depends on the demonstration figures, so either is
        // accepted.
        EXPECT_TRUE(t.contains("Trading Profit") || t.contains("Trading Loss"));
        w.chooseEnterprise(indexOf(w, "Wheat"));
        // Basis 2 is taxation. The same screen now has to change layout, heading and values
        // without being opened again.
        w.chooseBasis(2);
        const QString p = pdfOf(w, "tradp2");
        for (const char* s : {"Produce Trading Account - Wheat - 2026", "Taxation basis", "Harvest", "Hectares ="})
            EXPECT_TRUE(p.contains(QLatin1String(s))) << s;
        // Produce numbers print with the three decimals they are kept to.
        const QString harvest = threeDecimals(w.job().data.params.value("totb").toDouble());
        // The expected number is formatted from the job's own total in a fixed English locale, so
        // the check holds whatever the figures or the machine's regional settings are.
        EXPECT_TRUE(p.contains(harvest)) << harvest.toStdString();
    }
    w.show();
    w.exitButton()->click();
    EXPECT_EQ(count("traddata"), 0);
    EXPECT_EQ(backupFlag(), 0); // the links were already as stored
}

TEST_F(DemoReports, TradingAccountLinksCommitAsAChangeOnlyWhenOneDiffers)
{
    screens::TradingAccountScreen w(f.s);
    w.chooseEnterprise(indexOf(w, "Angus cows"));
    // The first job finds the links in order and must leave the flag alone. This gives a known
    // starting point for the change made below.
    w.job();
    EXPECT_EQ(backupFlag(), 0);
    // The right link is read before it is overwritten, so the last check compares with the stored
    // value instead of a fixed number.
    const int nsc = f.s.db.scalar("SELECT nsc FROM tradpl WHERE nglid = 504 AND nyear = 2028").toInt();
    f.s.db.exec("UPDATE tradpl SET nsc = 0 WHERE nglid = 504 AND nyear = 2028");
    // No year is chosen in this test, yet the 2028 row is put right: the links are compared in all
    // years of the account. The repair is a real change to the business, so the flag goes to 1.
    w.job();
    EXPECT_EQ(backupFlag(), 1);
    EXPECT_EQ(f.s.db.scalar("SELECT nsc FROM tradpl WHERE nglid = 504 AND nyear = 2028").toInt(), nsc);
}

TEST_F(DemoReports, TradingSchedulesOfEveryYear)
{
    screens::TradingSchedulesScreen w(f.s);
    // The schedules cover the whole plan, so there is no year to choose and the list is hidden.
    EXPECT_FALSE(w.yearList()->isVisibleTo(&w));
    EXPECT_LT(indexOf(w, "Lucerne"), 0);
    EXPECT_LT(indexOf(w, "Contract harvesting"), 0);
    w.chooseEnterprise(indexOf(w, "Merino ewes"));
    const ui::ReportJob job = w.job();
    EXPECT_EQ(job.layout, "tradl22");
    // Rows are grouped by year in rising order, so the last one belongs to the final plan year.
    EXPECT_EQ(job.data.rows.last().value("nyear").toInt(), 2028);
    if (havePdfText()) {
        const QString t = pdfOf(w, "tradl22");
        for (const char* s : {"Trading schedules summary - Merino ewes", "Plan year 2026", "Plan year 2028", "Ewes", "Births", "Total 2027"})
            EXPECT_TRUE(t.contains(QLatin1String(s))) << s;
        w.chooseEnterprise(indexOf(w, "Wheat"));
        const QString p = pdfOf(w, "tradp22");
        EXPECT_TRUE(p.contains("Harvest : Ha ="));
        // The last row is the harvest pool of the final year, since the pool follows the
        // subclasses within each year. Its harvested number must appear in the PDF with three
        // decimals.
        const QString harvest = threeDecimals(w.job().data.rows.last().value("bthsn").toDouble());
        EXPECT_TRUE(p.contains(harvest)) << harvest.toStdString();
    }
    w.show();
    w.exitButton()->click();
    EXPECT_EQ(count("traddata"), 0);
    EXPECT_EQ(backupFlag(), 0);
}

TEST_F(DemoReports, TransfersAndFedOut)
{
    screens::TransfersReportScreen w(f.s);
    w.chooseEnterprise(indexOf(w, "Merino ewes"));
    const ui::ReportJob job = w.job();
    EXPECT_EQ(job.layout, "transrep");
    ASSERT_FALSE(job.data.rows.isEmpty());
    if (havePdfText()) {
        const QString t = pdfOf(w, "transrep");
        for (const char* s : {"Transfers and fed out - Merino ewes", "Plan year 2026", "Births", "rows in all"})
            EXPECT_TRUE(t.contains(QLatin1String(s))) << s;
        w.chooseEnterprise(indexOf(w, "Wheat"));
        EXPECT_TRUE(pdfOf(w, "transrep-wheat").contains("Fed to"));
    }
    // Nothing in any year: the notice, no report.
    f.s.db.exec("DELETE FROM transfers");
    f.s.db.exec("DELETE FROM ltradmov WHERE nglid = -3");
    bool previewed = false;
    w.buttons()->setPreviewHook([&](QPrinter&, const std::function<void(QPrinter*)>&) { previewed = true; });
    // The press goes through the button, so it tests the screen's own check for records, which has
    // to give the notice and stop before the preview.
    w.buttons()->previewButton()->click();
    EXPECT_FALSE(previewed);
    EXPECT_EQ(messages.last(), "No records were found");
    EXPECT_EQ(messages.lastTitle(), "Checking records");
    w.show();
    w.exitButton()->click();
    EXPECT_EQ(count("transrep"), 0);
}
