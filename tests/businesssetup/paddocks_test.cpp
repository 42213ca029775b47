/*
 * Tests the paddock register, the screen for a single paddock and the store functions under both.
 * Register edits and deletions stay in the grid until they are saved or the screen is left, while
 * the single screen stores names at once and details on saving. The demonstration data holds eight
 * paddocks, and several tests first delete the padd rows that keep paddocks in use. New ids come
 * from a sequence that goes on past deleted paddocks. Code that calls savePaddocks directly opens
 * the transaction and commits it.
 */
#include "businesssetup/paddocks.h"
#include "businesssetup/screens/paddocks.h"
#include "businesssetup/screens/paddocksingle.h"
#include "sessionfixture.h"
#include "store/error.h"
#include "ui/fields.h"
#include "ui/reportbuttons.h"
#include "columngeometry.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace tv;
using businesssetup::screens::PaddockRegisterScreen;
using Col = PaddockRegisterScreen::Column;
using businesssetup::screens::SinglePaddockScreen;

namespace {

// Writes to the cell without opening its editor, so the key mask is not applied and a test can put
// in text that could not be typed, such as "-5".
void set(PaddockRegisterScreen& w, int row, int col, const QString& text) { w.grid->item(row, col)->setText(text); }

QStringList names(store::Database& db)
{
    QStringList out;
    for (const auto& r : db.rows("SELECT cname FROM paddock ORDER BY rid"))
        out << r["cname"].toString();
    return out;
}

// Gives the first row with this name as the grid shows it, saved or not, or -1 when there is none.
int rowOf(PaddockRegisterScreen& w, const QString& name)
{
    for (int r = 0; r < w.grid->rowCount(); ++r)
        if (w.grid->item(r, Col::Name)->text() == name)
            return r;
    return -1;
}

using tv::test::pdfText;

} // namespace

TEST(PaddockRegister, IdsComeFromTheSequenceAndAreNeverHandedOutTwice)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    // A paddock that padd points to is in use and could not be deleted below.
    db.exec("DELETE FROM padd");
    db.exec("DELETE FROM counter WHERE cfilename = 'paddock'"); // a data set that never had the sequence
    {
        store::Transaction t(db);
        // The first list is saved and the second holds ids to delete. With paddock 8 gone the
        // highest id left is 7, so 9 can only come from a sequence that took note of 8 during this
        // call.
        businesssetup::savePaddocks(db, {}, {8});
        t.commit();
    }
    businesssetup::Paddock p = businesssetup::newPaddock();
    p.cname = "New ground";
    store::Transaction t(db);
    const auto saved = businesssetup::savePaddocks(db, {p}, {});
    t.commit();
    EXPECT_EQ(saved.first().paddid, 9) << "the id of the deleted top paddock is not given again";
}

TEST(PaddockRegister, APaddockAnythingPointsToIsInUse)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    db.exec("DELETE FROM padd");
    db.exec("UPDATE items SET paddid = 0"); // the demonstration's lines by paddock
    EXPECT_TRUE(businesssetup::paddocksInUse(db).isEmpty());
    // Each of the four tables points to a different paddock, so a table that the check overlooked
    // would show as an id missing from the set.
    db.exec("INSERT INTO padd (paddid, nyear, entid, lorp) VALUES (1, 2026, 1, 'C')");
    db.exec("INSERT INTO items (num, nglid, nyear, entid, paddid) VALUES (900, 207, 2026, 1, 2)");
    db.exec("INSERT INTO ltradmov (num, nglid, nyear, entid, paddid) VALUES (900, 101, 2026, 1, 3)");
    db.exec("INSERT INTO rotations (num, paddockname) VALUES (4, 'Windmill')");
    EXPECT_EQ(businesssetup::paddocksInUse(db), (QSet<int>{1, 2, 3, 4}));
    for (int id : {1, 2, 3, 4}) {
        // Each refused deletion has its own transaction, which ends without a commit. All eight
        // paddocks are still there at the end.
        store::Transaction t(db);
        EXPECT_THROW(businesssetup::savePaddocks(db, {}, {id}), Error) << id;
    }
    EXPECT_EQ(db.scalar("SELECT count(*) FROM paddock").toInt(), 8);
}

TEST(PaddockRegister, EmptyRegisterOffersANewRowThatDoesNotSurviveUnnamed)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    db.exec("DELETE FROM padd");
    db.exec("DELETE FROM paddock");
    {
        PaddockRegisterScreen w(f.s);
        // The row offered in an empty register exists only in the grid, and leaving without a
        // change stores nothing.
        ASSERT_EQ(w.grid->rowCount(), 1);
        EXPECT_EQ(w.grid->item(0, Col::Name)->text(), "<< New paddock >>");
        EXPECT_FALSE(w.editing());
        w.doExit();
    }
    EXPECT_EQ(db.scalar("SELECT count(*) FROM paddock").toInt(), 0);
    {
        // Saved with its placeholder name, it still goes when the screen is left.
        PaddockRegisterScreen w(f.s);
        set(w, 0, Col::Size, "5");
        // Typing a size is a change, so the row can now be saved even though it still has its
        // placeholder name.
        ASSERT_TRUE(w.editing());
        ASSERT_TRUE(w.doSave());
        EXPECT_EQ(db.scalar("SELECT count(*) FROM paddock").toInt(), 1);
        w.doExit();
    }
    EXPECT_EQ(db.scalar("SELECT count(*) FROM paddock").toInt(), 0);
}

TEST(PaddockRegister, UsableIsCappedAtTheSizeAndTheAverageIsWrittenOnLeaving)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    db.exec("DELETE FROM padd");
    db.exec("DELETE FROM paddock");
    PaddockRegisterScreen w(f.s);
    w.show();
    const QStringList rows[] = {{"North", "100", "10"}, {"South", "50", "20"}, {"East", "30", "25"}};
    for (int i = 0; i < 3; ++i) {
        // The empty register already offers its first row, so only the second and third have to be
        // added.
        if (i > 0) {
            w.grid->setCurrentCell(w.grid->rowCount() - 1, Col::Name);
            QTest::keyClick(w.grid, Qt::Key_Down); // the down arrow on the last row adds one
        }
        set(w, i, Col::Name, rows[i][0]);
        set(w, i, Col::Size, rows[i][1]);
        set(w, i, Col::Usable, rows[i][2]);
    }
    ASSERT_EQ(w.grid->rowCount(), 3);
    set(w, 0, Col::Usable, "120");
    // The size is 100 at this point, so 120 is cut to 100.
    EXPECT_EQ(w.grid->item(0, Col::Usable)->text(), "100.00");
    set(w, 0, Col::Size, "80");
    EXPECT_EQ(w.grid->item(0, Col::Usable)->text(), "100.00") << "lowering the size later leaves the usable area";
    // The sizes are now 80 + 50 + 30 = 160 and the usable areas 100 + 20 + 25 = 145.
    EXPECT_EQ(w.totalSize->text(), "160.00") << "totals include unsaved edits";
    EXPECT_EQ(w.totalUsable->text(), "145.00");
    set(w, 0, Col::Usable, "10");
    ASSERT_TRUE(w.doSave());
    // Leaving comes after saving here because the average is written on the way out.
    w.doExit();
    const auto stored = db.rows("SELECT paddid, cname, usable, avesize FROM paddock ORDER BY rid");
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[0]["paddid"].toInt(), 9) << "the sequence of the data set goes on";
    // All rows get the same average of the usable areas: (10 + 20 + 25) / 3 = 18.33, rounded to
    // two places.
    for (const auto& r : stored)
        EXPECT_DOUBLE_EQ(r["avesize"].toDouble(), 18.33);
}

TEST(PaddockRegister, DeleteIsOfferedOnlyForPaddocksNotInUseAndWaitsForSaveOrLeaving)
{
    test::SessionFixture f;
    // The recorder answers Yes, so each click on the delete button goes through.
    test::MessageRecorder msgs(true);
    store::Database& db = f.s.db;
    // Without their padd rows paddocks 5 and 6 are no longer allocated, which the delete button
    // requires.
    db.exec("DELETE FROM padd WHERE paddid IN (5, 6)");
    {
        PaddockRegisterScreen w(f.s);
        w.show();
        w.grid->setCurrentCell(0, Col::Name);
        EXPECT_FALSE(w.deleteButton()->isVisible()) << "River flat is allocated";
        w.grid->setCurrentCell(rowOf(w, "Ridge"), Col::Name);
        ASSERT_TRUE(w.deleteButton()->isVisible());
        QTest::mouseClick(w.deleteButton(), Qt::LeftButton);
        EXPECT_EQ(msgs.lastTitle(), "Delete paddock");
        EXPECT_EQ(msgs.last(), "Do you want to delete this paddock?\n\n           Ridge");
        EXPECT_EQ(rowOf(w, "Ridge"), -1);
        // The full register adds up to 1,350.00, so Ridge accounted for 250.00.
        EXPECT_EQ(w.totalSize->text(), "1,100.00") << "totals leave the deleted row out";
        EXPECT_EQ(db.scalar("SELECT count(*) FROM paddock").toInt(), 8) << "not stored yet";
        // An edit after the deletion, then Reject: the paddock is back.
        set(w, 0, Col::Soil, "Changed");
        ASSERT_TRUE(w.editing());
        // Reject drops the typed soil and the waiting deletion together, since neither has been
        // stored.
        w.doReject();
        EXPECT_NE(rowOf(w, "Ridge"), -1);
        EXPECT_EQ(db.scalar("SELECT soil FROM paddock WHERE paddid = 1").toString(), "Alluvial loam");
        // Deleted again, then left: removed for good.
        w.grid->setCurrentCell(rowOf(w, "Woolshed"), Col::Name);
        QTest::mouseClick(w.deleteButton(), Qt::LeftButton);
        // No save comes before this: leaving the screen is enough to carry out the deletion.
        w.doExit();
    }
    // Only Woolshed is missing from the eight, because Ridge came back with the reject.
    EXPECT_EQ(names(db).size(), 7);
    EXPECT_FALSE(names(db).contains("Woolshed"));
}

TEST(PaddockRegister, BadNumbersAreRefusedWithAMessageAndNothingStored)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    store::Database& db = f.s.db;
    const auto before = db.rows("SELECT * FROM paddock ORDER BY rid");
    // The texts are set without the key mask, so it is the check on saving that has to refuse them
    // and name the paddock or the field.
    const struct {
        int col;
        const char* text;
        const char* says;
    } cases[] = {{Col::Size, "-5", "size of paddock \"River flat\""},
                 {Col::Usable, "lots", "usable area of paddock \"River flat\" must be a number"},
                 {Col::Rating, "1000", "DSE rating"}};
    // Each case also types a note, which is a good change. It must not be stored either when the
    // number beside it is refused.
    for (const auto& c : cases) {
        PaddockRegisterScreen w(f.s);
        set(w, 0, Col::Notes, "typed");
        set(w, 0, c.col, c.text);
        EXPECT_FALSE(w.doSave()) << c.text;
        EXPECT_TRUE(w.editing());
        EXPECT_TRUE(msgs.last().contains(c.says)) << msgs.last();
        EXPECT_EQ(db.rows("SELECT * FROM paddock ORDER BY rid"), before);
        // The refused edits are still in the grid, and Reject drops them before the screen goes.
        w.doReject();
    }
}

TEST(PaddockRegister, TheRegisterReportListsThePaddocksInAPdf)
{
    test::SessionFixture f;
    QTemporaryDir out;
    PaddockRegisterScreen w(f.s);
    w.show();
    // The register offers Preview and Print, no Pdf button; the report is
    // read here through the PDF writer behind them.
    EXPECT_TRUE(w.report->previewButton()->isVisibleTo(&w));
    EXPECT_EQ(w.report->previewButton()->text(), "  Preview");
    EXPECT_EQ(w.report->printButton()->text(), "  Print");
    EXPECT_FALSE(w.report->pdfButton()->isVisibleTo(&w));
    set(w, 0, Col::Name, "Riverside");
    const QString file = out.filePath("paddock.pdf");
    // The chooser stands in for the file dialog: it checks the suggested name and sends the report
    // to the temporary folder, which is removed at the end of the test.
    w.report->setPdfFileChooser([&](const QString& suggested) {
        EXPECT_TRUE(suggested.endsWith("EXPORT/Paddock register.pdf")) << suggested;
        return file;
    });
    EXPECT_EQ(w.report->pdf(), file);
    const QString text = pdfText(file);
    EXPECT_TRUE(text.contains("Paddock register")) << text;
    EXPECT_TRUE(text.contains("Wattle Creek Farm"));
    EXPECT_TRUE(text.contains("Riverside")) << "unsaved edits are printed";
    EXPECT_TRUE(text.contains("Stony rise"));
    EXPECT_TRUE(text.contains("1,255.00")) << "total usable area";
    EXPECT_TRUE(text.contains("Hectares"));
}

TEST(SinglePaddock, NamesAreStoredAtOnceAndTheDetailsOnSave)
{
    test::SessionFixture f;
    test::MessageRecorder msgs(true);
    store::Database& db = f.s.db;
    db.exec("DELETE FROM padd");
    db.exec("DELETE FROM paddock");
    SinglePaddockScreen w(f.s);
    // The screen is not shown yet, so isVisible() would be false for every widget. isHidden()
    // tells whether this one was hidden itself.
    EXPECT_TRUE(w.details->isHidden()) << "an empty register shows no details";
    EXPECT_TRUE(w.changeName->isHidden());

    QTest::mouseClick(w.newPaddock, Qt::LeftButton);
    // A name of spaces only counts as blank and is not stored.
    w.nameBox->setText("  ");
    w.nameEntered();
    EXPECT_EQ(msgs.lastTitle(), "Checking name");
    EXPECT_EQ(msgs.last(), "A paddock name can not be blank");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM paddock").toInt(), 0);
    w.nameBox->setText("Home");
    w.nameEntered();
    // The name was stored without a call to doSave. Its id is 9 although the table is empty,
    // because the sequence remembers the eight paddocks before it.
    EXPECT_EQ(db.scalar("SELECT paddid FROM paddock WHERE cname = 'Home'").toInt(), 9) << "from the sequence";
    EXPECT_FALSE(w.details->isHidden());
    EXPECT_EQ(w.paddock->currentText(), "Home");

    w.size->setText("10,000,000"); // past what the field's nine characters hold
    EXPECT_FALSE(w.doSave());
    // The single screen refuses both fields with one message, which gives the range they share.
    EXPECT_EQ(msgs.last(), "The size and the usable area must each be a number from 0.00 to 999,999.99.");
    w.size->setText("40");
    w.usable->selectAll();
    QTest::keyClicks(w.usable, "45"); // not capped on this screen
    EXPECT_TRUE(w.editing());
    ASSERT_TRUE(w.doSave());
    // The usable area of 45 is stored although the size is 40.
    EXPECT_EQ(db.scalar("SELECT usable FROM paddock WHERE paddid = 9").toDouble(), 45);

    // nameEntered serves both buttons: after this one it renames the current paddock, which keeps
    // its id 9, and after the other it adds a new one.
    QTest::mouseClick(w.changeName, Qt::LeftButton);
    EXPECT_EQ(w.nameBox->text(), "Home");
    w.nameBox->setText("Homestead");
    w.nameEntered();
    EXPECT_EQ(db.scalar("SELECT cname FROM paddock WHERE paddid = 9").toString(), "Homestead");

    // The button can report itself visible only once the window is shown.
    w.show();
    ASSERT_TRUE(w.deleteButton()->isVisible());
    QTest::mouseClick(w.deleteButton(), Qt::LeftButton);
    // A deletion on this screen is stored at once, without saving or leaving.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM paddock").toInt(), 0);
}

TEST(PaddockRegister, EveryHeadingFitsItsColumn)
{
    test::SessionFixture f;
    PaddockRegisterScreen w(f.s);
    w.show();
    EXPECT_EQ(w.grid->horizontalHeaderItem(Col::Rating)->text(), " DSE rating\\ha");
    for (int c : {Col::Name, Col::Size, Col::Usable, Col::Rating, Col::Soil}) {
        const QString heading = w.grid->horizontalHeaderItem(c)->text();
        // Each column needs more than 20 pixels beyond the width of its heading text.
        EXPECT_GT(w.grid->columnWidth(c), w.grid->horizontalHeader()->fontMetrics().horizontalAdvance(heading) + 20)
            << heading.toStdString();
    }
}

TEST(PaddockRegister, TheTotalsStandUnderTheirColumns)
{
    test::SessionFixture f;
    PaddockRegisterScreen w(f.s);
    w.resize(900, 480);
    w.show();
    // The list is built before the loop runs, so the first pass uses the width the screen chose
    // itself and the second uses 300.
    for (const int nameWidth : {w.grid->columnWidth(Col::Name), 300}) {
        w.grid->setColumnWidth(Col::Name, nameWidth); // the columns move: the totals follow
        // Pending events are handled first, so that the totals have moved before their place is
        // checked.
        QApplication::processEvents();
        EXPECT_TRUE(test::standsOver(w.totalSize, w.grid, Col::Size, Col::Size)) << nameWidth;
        EXPECT_TRUE(test::standsOver(w.totalUsable, w.grid, Col::Usable, Col::Usable)) << nameWidth;
    }
    EXPECT_EQ(w.totalSize->text(), "1,350.00");
}
