/*
 * Drives the depreciation schedule screen without a user: it picks plan years, compares the report
 * rows, then prints the other basis to PDF and searches its text. The screen publishes the chosen
 * period through the session's gbldepsdate and gbldepfdate.
 */
#include "fixedassets/screens/depnschedule.h"
#include "sessionfixture.h"
#include "ui/reportbuttons.h"

#include <gtest/gtest.h>

#include <QStandardPaths>

using namespace tv;

TEST(DepnScheduleScreen, RunsTheEngineForTheChosenYearAndPrintsEitherBasis)
{
    test::SessionFixture f;
    f.s.db.exec("UPDATE general SET num46 = 0");
    fixedassets::screens::DepnScheduleScreen w(f.s);
    EXPECT_EQ(f.s.g.gbldepsdate, QDate(2026, 7, 1));
    EXPECT_EQ(f.s.g.gbldepfdate, QDate(2027, 6, 30));
    // Kept as the reference: year 2 must differ from it and a return to year 1 must reproduce it.
    const ui::ReportJob opening = w.job();
    ASSERT_FALSE(opening.data.rows.isEmpty());
    EXPECT_EQ(opening.data.params.value("title").toString(), "Management Depreciation Schedule");
    w.chooseYear(2);
    EXPECT_EQ(f.s.g.gbldepsdate, QDate(2027, 7, 1));
    EXPECT_EQ(f.s.g.gbldepfdate, QDate(2028, 6, 30));
    EXPECT_NE(w.job().data.rows, opening.data.rows);
    w.chooseYear(1);
    EXPECT_EQ(w.job().data.rows, opening.data.rows);
    // Choosing years must leave the stored num46 as it was set above.
    EXPECT_EQ(f.s.db.scalar("SELECT num46 FROM general").toInt(), 0);

    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    w.chooseBasis(2);
    const QString path = f.pf.path("depn.pdf");
    // Supplies the path in place of a file dialog, which would block the test.
    w.buttons()->setPdfFileChooser([path](const QString&) { return path; });
    ASSERT_EQ(w.buttons()->pdf(), path);
    const QString t = test::pdfText(path);
    for (const char* s : {"Wattle Creek Farm", "Taxation Depreciation Schedule 2026", "For the period 01/07/2026 to 30/06/2027",
                          "Scenario: Original", "Tractor JD 6155R", "Start value", "Total (",
                          "22.500", "2.500"}) // rates with the three decimals they are kept to
        EXPECT_TRUE(t.contains(QLatin1String(s))) << s;
}
