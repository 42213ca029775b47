/*
 * Drives two size-entry screens against a database from the session fixture, one with plan years
 * side by side and one showing a single year at a time. The tests set widget contents, call the
 * screens' save, reject and exit handlers directly, then check both the widgets and the stored
 * rows. The side-by-side screen holds typed sizes until it is saved, while the single-year screen
 * writes each accepted change at once. Each test has its own fixture, and changes to tables or
 * settings come before the screen is constructed so that it starts from them.
 */
#include "businesssetup/enterprisesizes.h"
#include "businesssetup/screens/enterprisesizes.h"
#include "businesssetup/screens/enterprisesizesbyyear.h"
#include "sessionfixture.h"
#include "store/error.h"
#include "ui/reportbuttons.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace tv;
using businesssetup::screens::EnterpriseSizesScreen;
using Col = EnterpriseSizesScreen::Column;
using businesssetup::screens::YearSizesScreen;

namespace {

// Here k counts years from the first plan year, so k = 2 means 2028 when the plan starts in 2026.
// The item must exist, because the pointer is used unchecked.
QString cell(EnterpriseSizesScreen& w, int row, int k) { return w.grid->item(row, Col::FirstYear + k)->text(); }
// Setting the item's text raises the table's change signal without opening an editor, so the
// screen sees it as an edit. It also bypasses the item's editable flag.
void type(EnterpriseSizesScreen& w, int row, int k, const QString& t) { w.grid->item(row, Col::FirstYear + k)->setText(t); }

QList<QVariantMap> sizes(store::Database& db)
{
    // Ordering by num lets tests pick rows by index and compare the whole table before and after a
    // save.
    return db.rows("SELECT num, nyear, entid, entname, nsize, lorpname FROM entsize ORDER BY num");
}

} // namespace

TEST(EnterpriseSizes, FewerThanTwoPlanYearsShowOnlyTheNotice)
{
    test::SessionFixture f;
    f.s.db.exec("DELETE FROM ent WHERE nyear > 2026");
    EnterpriseSizesScreen w(f.s);
    EXPECT_FALSE(w.notice->isHidden());
    EXPECT_TRUE(w.grid->isHidden());
    // An empty plan is checked separately from a plan of one year, since there is then no first
    // year either.
    f.s.db.exec("DELETE FROM ent");
    EnterpriseSizesScreen none(f.s);
    EXPECT_FALSE(none.notice->isHidden());
}

TEST(EnterpriseSizes, YearsOfThePlanReplicateAndSave)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    db.exec("DELETE FROM entsize");
    // Besides testing that the row survives, its num of 40 makes the numbers given to new rows
    // predictable: they start at 41.
    db.exec("INSERT INTO entsize (num, nyear, entid, nsize) VALUES (40, 2031, 1, 9)"); // a year outside the plan
    {
        EnterpriseSizesScreen w(f.s);
        w.show();
        EXPECT_TRUE(w.notice->isHidden());
        ASSERT_EQ(w.grid->rowCount(), 4) << "every crop and pasture";
        EXPECT_EQ(w.grid->item(0, Col::Name)->text(), "Wheat");
        EXPECT_EQ(w.grid->item(2, Col::Type)->text(), "P");
        EXPECT_EQ(w.grid->horizontalHeaderItem(Col::FirstYear + 2)->text(), "2028");
        EXPECT_EQ(w.grid->horizontalHeaderItem(Col::FirstYear + 3)->text(), "");
        // The plan has three years, so the fourth year column has a blank heading and must not
        // accept typing.
        EXPECT_FALSE(w.grid->item(0, Col::FirstYear + 3)->flags() & Qt::ItemIsEditable);
        type(w, 0, 0, "1,250");
        EXPECT_TRUE(w.editing());
        w.doSave();
        EXPECT_FALSE(w.editing());
        // Replicate carries the first year's size across the later plan years and stops there,
        // leaving the blank fourth column empty. The result is still an unsaved edit.
        QTest::mouseClick(w.replicate, Qt::LeftButton);
        EXPECT_TRUE(w.editing());
        EXPECT_EQ(cell(w, 0, 2), "1,250");
        EXPECT_EQ(cell(w, 0, 3), "");
        w.doReject();
        EXPECT_EQ(cell(w, 0, 2), "0") << "Reject shows what is stored";
        QTest::mouseClick(w.replicate, Qt::LeftButton);
        type(w, 3, 1, "715");
        ASSERT_TRUE(w.doSave());
        w.doExit();
    }
    // Index 0 is the row for 2031, then come three years for each enterprise in grid order. Grid
    // row 3 with k = 1 is therefore index 1 + 3 * 3 + 1 = 11, the 715 typed for 2027.
    const auto rows = sizes(db);
    ASSERT_EQ(rows.size(), 13) << "three years for each of four enterprises, beside the row outside the plan";
    EXPECT_EQ(rows[0]["num"].toInt(), 40);
    EXPECT_EQ(rows[0]["nsize"].toInt(), 9) << "a year outside the plan is left alone";
    EXPECT_EQ(rows[1]["num"].toInt(), 41);
    EXPECT_EQ(rows[1]["entname"].toString(), "Wheat");
    EXPECT_EQ(rows[1]["lorpname"].toString(), "Crop");
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(rows[i]["nsize"].toInt(), 1250) << i;
    EXPECT_EQ(rows[11]["nyear"].toInt(), 2027);
    EXPECT_EQ(rows[11]["nsize"].toInt(), 715);
    EXPECT_EQ(rows[12]["nsize"].toInt(), 0) << "a size of 0 is stored like any other";
    EXPECT_EQ(db.scalar("SELECT count(*) FROM adjustarea").toInt(), 0);
}

TEST(EnterpriseSizes, OfTwoRowsForOneYearTheLaterIsShownAndSaved)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    db.exec("INSERT INTO entsize (num, nyear, entid, entname, nsize, lorpname) VALUES (13, 2026, 1, 'Wheat', 333, 'Crop')");
    EnterpriseSizesScreen w(f.s);
    EXPECT_EQ(cell(w, 0, 0), "333");
    type(w, 0, 0, "444");
    ASSERT_TRUE(w.doSave());
    // The earlier duplicate keeps its 290: saving updates the row whose size was shown and does
    // not merge or delete the other.
    EXPECT_EQ(db.scalar("SELECT nsize FROM entsize WHERE num = 1").toInt(), 290);
    EXPECT_EQ(db.scalar("SELECT nsize FROM entsize WHERE num = 13").toInt(), 444);
}

TEST(EnterpriseSizes, BadSizesAreRefusedWithAMessageAndNothingStored)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    store::Database& db = f.s.db;
    const auto before = sizes(db);
    for (const char* bad : {"-5", "ten", "12.5", "100000"}) {
        EnterpriseSizesScreen w(f.s);
        // A valid change to another enterprise goes in beside the bad one, so a save that stored
        // the good cells before finding the bad one would fail the comparison below.
        type(w, 1, 0, "200");
        type(w, 0, 2, bad);
        EXPECT_FALSE(w.doSave()) << bad;
        // Grid row 0 is Wheat and k = 2 is 2028, so the message must name the exact cell that was
        // refused.
        EXPECT_TRUE(msgs.last().contains("Wheat in 2028")) << msgs.last();
        EXPECT_EQ(sizes(db), before) << bad;
        w.doReject();
    }
}

TEST(EnterpriseSizes, TheReportCarriesTheGridAndThePdfButtonFollowsTheSetting)
{
    test::SessionFixture f;
    QTemporaryDir out;
    {
        // The setting is changed before each screen is built, and a separate screen is used for
        // each value.
        f.s.g.gblprinter = 0;
        EnterpriseSizesScreen w(f.s);
        EXPECT_TRUE(w.report->pdfButton()->isHidden());
    }
    f.s.g.gblprinter = 1;
    EnterpriseSizesScreen w(f.s);
    EXPECT_FALSE(w.report->pdfButton()->isHidden());
    type(w, 1, 1, "4,321"); // typed, not saved
    const QString file = out.filePath("sizes.pdf");
    // The chooser is replaced so that the report gets its path without waiting for a file dialog.
    w.report->setPdfFileChooser([&](const QString&) { return file; });
    EXPECT_EQ(w.report->pdf(), file);
    // Making the report fills adjustarea with one row for each of the four enterprises. These rows
    // stay until doExit empties the table.
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM adjustarea WHERE ldelete = 0").toInt(), 4);
    const QString text = test::pdfText(file);
    EXPECT_TRUE(text.contains("Crop areas")) << text;
    EXPECT_TRUE(text.contains("Scenario: Original"));
    EXPECT_TRUE(text.contains("2026")) << text;
    EXPECT_TRUE(text.contains("2028"));
    EXPECT_FALSE(text.contains("2029"));
    EXPECT_TRUE(text.contains("Improved pasture"));
    EXPECT_TRUE(text.contains("4,321")) << "unsaved sizes are printed";
    EXPECT_TRUE(text.contains("715"));
    w.doReject();
    w.doExit();
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM adjustarea").toInt(), 0) << "emptied when the screen is left";
}

TEST(YearSizes, OneYearAtATimeEachChangeStoredAtOnce)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    store::Database& db = f.s.db;
    // Both deletions create gaps that constructing the screen must fill: four size rows for 2028
    // and one area row for each of the three plan years.
    db.exec("DELETE FROM entsize WHERE nyear = 2028");
    db.exec("DELETE FROM area");
    YearSizesScreen w(f.s);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM entsize WHERE nyear = 2028").toInt(), 4) << "missing size rows are added";
    EXPECT_EQ(db.scalar("SELECT count(*) FROM area").toInt(), 3);
    EXPECT_EQ(w.year->count(), 3);
    EXPECT_EQ(w.total->text(), "1,255");
    w.arable->setText("1,300");
    // Setting a line edit's text from code does not emit editingFinished, so the handler is called
    // by hand.
    w.arableEdited();
    EXPECT_EQ(db.scalar("SELECT area FROM area WHERE nyear = 2026").toInt(), 1300);
    // Remaining is the arable area less the total of the sizes: 1,300 - 1,255 = 45.
    EXPECT_EQ(w.remaining->text(), "45");
    w.grid->item(0, YearSizesScreen::Size)->setText("300");
    EXPECT_EQ(db.scalar("SELECT nsize FROM entsize WHERE num = 1").toInt(), 300);
    // Raising the size from 290 to 300 moves the total by 10, from 1,255 to 1,265.
    EXPECT_EQ(w.total->text(), "1,265");
    w.grid->item(0, YearSizesScreen::Size)->setText("-1");
    EXPECT_TRUE(msgs.last().contains("whole number")) << msgs.last();
    EXPECT_EQ(db.scalar("SELECT nsize FROM entsize WHERE num = 1").toInt(), 300);
    // A refused entry leaves the database alone and the cell goes back to the stored size, so grid
    // and table still agree.
    EXPECT_EQ(w.grid->item(0, YearSizesScreen::Size)->text(), "300");
    w.chooseYear(2028);
    EXPECT_EQ(w.grid->rowCount(), 4);
    // The rows added for 2028 start with a size of 0, so their total is 0 although four
    // enterprises are listed.
    EXPECT_EQ(w.total->text(), "0");
}

TEST(YearSizes, TheEnterpriseColumnShowsAWholeName)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    YearSizesScreen w(f.s);
    w.show();
    // The width is measured in the grid's own font, using twenty letters n as the sample name, so
    // the check adapts to the font in use.
    const int name = w.grid->fontMetrics().horizontalAdvance(QString(20, QLatin1Char('n')));
    EXPECT_GE(w.grid->columnWidth(YearSizesScreen::Enterprise), name);
}
