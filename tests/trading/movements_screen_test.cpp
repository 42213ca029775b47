/*
 * Drives the movements screen as a user would, on the demonstration session: picking from lists,
 * typing into cells, changing pages and years, saving and leaving. The enterprise type is handed
 * over through the database before each screen is built, and it decides titles, pages and columns.
 * Typed lines live in the grid until Save stores them, while leaving the screen recalculates the
 * trading tables, so the tests look at the grid, the movement rows and the yearly figures
 * separately. A recorder collects messages, which lets a test check both a refusal and the absence
 * of one.
 */
#include "editors.h"
#include "sessionfixture.h"
#include "shell/launchers.h"
#include "store/numbers.h"
#include "trading/screens/movements.h"
#include "tradingfixture.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace tv;
using tv::trading::screens::MovementsScreen;

namespace {
QString dump(store::Database& db, const QString& table) { return test::dumpTable(db, table); }
// Joins the yearly figures and the lines they are worked out from, so one comparison shows whether
// a step touched any of the four tables.
QString tradingTables(store::Database& db)
{
    return dump(db, "trad") + dump(db, "tradpl") + dump(db, "ltradmov") + dump(db, "transfers");
}
// Returns the position of the first choice with this text, or -1 when the list has none; callers
// compare with 0 and not with true.
int findChoice(const ui::GridEditor* g, int column, const QString& text)
{
    const auto& c = g->column(column).mask.choices();
    for (int i = 0; i < c.size(); ++i)
        if (c.at(i).text == text)
            return i;
    return -1;
}
// Adds a line below the last one and returns its shown position.
int newLine(ui::GridEditor* g)
{
    // Moving down from the last line is what starts a new one, so the cursor has to be placed
    // there first.
    g->goToPosition(g->shownCount() - 1, 0);
    g->downArrow();
    // Counted again after the move, because the new line is now the last one shown.
    return g->shownCount() - 1;
}
} // namespace

TEST(MovementsScreen, OpeningAndLeavingOnTheDemonstrationDataKeepsTheFigures)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    for (QChar type : {'B', 'T', 'C', 'P'}) {
        shell::handOverType(f.s.db, type);
        // Taken anew for each type, so a difference is reported for the type that caused it and
        // not for those that follow.
        const QString before = tradingTables(f.s.db);
        MovementsScreen w(f.s);
        // A screen stripped down to its notice would have nothing to recalculate, and the
        // comparison below would pass without proving anything.
        EXPECT_FALSE(w.stripped()) << type.toLatin1();
        w.doExit();
        EXPECT_EQ(tradingTables(f.s.db), before) << type.toLatin1();
    }
    EXPECT_TRUE(msgs.messages.isEmpty()) << msgs.last().toStdString();
}

TEST(MovementsScreen, TitlesHeadingsAndWhatEachTypeShows)
{
    test::SessionFixture f;
    shell::handOverType(f.s.db, 'T');
    {
        MovementsScreen w(f.s);
        EXPECT_EQ(w.windowTitle(), "Livestock movements and transfers");
        EXPECT_EQ(w.heading->text(), "Trading livestock");
        EXPECT_EQ(w.enterpriseBox->currentText(), "Trade lambs"); // first in name order
        EXPECT_EQ(w.moves->column(MovementsScreen::MNumber).heading, " No. animals");
        // The list must hold the twelve months alone and start with July, the first month of the
        // financial year.
        ASSERT_EQ(w.moves->column(MovementsScreen::MMonth).mask.choices().size(), 12); // no quarters, no "All mths"
        EXPECT_EQ(w.moves->column(MovementsScreen::MMonth).mask.choices().first().text, "Jul");
        // Livestock has no fed-out page. The button is not created at all, so code that goes
        // through the pages has to expect a null pointer here.
        EXPECT_EQ(w.pageButton[MovementsScreen::Fed], nullptr);
    }
    shell::handOverType(f.s.db, 'C');
    {
        MovementsScreen w(f.s);
        EXPECT_EQ(w.windowTitle(), "Cropping movements");
        EXPECT_EQ(w.enterpriseBox->currentText(), "Canola");
        // The area multiplies every total on the page, so both the number used and the text shown
        // are checked.
        EXPECT_DOUBLE_EQ(w.hectares(), 190); // the Top hill paddock
        EXPECT_EQ(w.hectaresBox->text(), "190.00");
        EXPECT_FALSE(w.notice->isVisibleTo(&w));
        EXPECT_TRUE(w.moves->isVisibleTo(&w));
    }
    // Pasture: no menu entry opens it; its enterprises have no trading account.
    shell::handOverType(f.s.db, 'P');
    {
        MovementsScreen w(f.s);
        EXPECT_EQ(w.windowTitle(), "Pasture movements");
        EXPECT_EQ(w.heading->text(), "Pasture");
        // The enterprise exists but has no trading account. The screen then puts a notice in place
        // of all three grids, which differs from having no enterprise of the type.
        EXPECT_EQ(w.notice->text(), "This trading account has not been setup");
        EXPECT_TRUE(w.notice->isVisibleTo(&w));
        for (ui::GridEditor* g : {w.moves, w.fed, w.transfers})
            EXPECT_FALSE(g->isVisibleTo(&w));
    }
}

TEST(MovementsScreen, ACropSaleEnteredAndSaved)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    shell::handOverType(f.s.db, 'C');
    MovementsScreen w(f.s);
    ui::GridEditor* g = w.moves;
    const int p = newLine(g);
    const int num = g->value(g->shownRow(p), "mnum").toInt();
    // The number is given when the line is started, not when it is saved. At this point it is one
    // above the highest stored number.
    EXPECT_EQ(num, f.s.db.scalar("SELECT max(num) + 1 FROM ltradmov").toInt());
    ASSERT_TRUE(g->pick(p, MovementsScreen::MLedger, "Sales"));
    // One subclass on the account: the ledger fills it and the description.
    EXPECT_EQ(g->text(p, MovementsScreen::MSubclass), "Canola");
    EXPECT_EQ(g->text(p, MovementsScreen::MDescription), "Canola");
    g->typeInto(p, MovementsScreen::MNumber, "1.234");
    g->typeInto(p, MovementsScreen::MPrice, "99.99");
    // The total follows from yield, price and area as soon as the price is entered: 1.234 x 99.99
    // x 190 = 23443.6554, kept to two decimals.
    EXPECT_DOUBLE_EQ(g->value(g->shownRow(p), "amt").toDouble(), roundTo(1.234 * 99.99 * 190, 2)); // 23443.66
    EXPECT_TRUE(w.editing());
    // Another page or year would replace the lines on screen, so both ways out are closed until
    // the edit is saved or rejected.
    EXPECT_FALSE(w.pageButton[MovementsScreen::Fed]->isEnabled()); // no page switch while editing
    EXPECT_FALSE(w.yearBox->isEnabled());
    // Counted after typing and before saving, which shows that the line reaches the table through
    // Save alone.
    const int before = f.s.db.scalar("SELECT count(*) FROM ltradmov").toInt();
    ASSERT_TRUE(w.doSave());
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM ltradmov").toInt(), before + 1); // the untouched lines stay as they were
    const QVariantMap m = f.s.db.rows("SELECT * FROM ltradmov WHERE num = ?", {num}).value(0);
    EXPECT_EQ(m["nglid"].toInt(), 102);
    EXPECT_EQ(m["ntradno"].toInt(), 2);
    EXPECT_DOUBLE_EQ(m["nsize"].toDouble(), 190);
    EXPECT_DOUBLE_EQ(m["amt"].toDouble(), 23443.66);
    EXPECT_EQ(g->currentId().toInt(), num); // back on the line after the reload
    EXPECT_TRUE(w.pageButton[MovementsScreen::Fed]->isEnabled());
    EXPECT_TRUE(msgs.messages.isEmpty());
}

TEST(MovementsScreen, ARefusedSaveKeepsTheLinesAndTheEditState)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    shell::handOverType(f.s.db, 'B');
    MovementsScreen w(f.s);
    ASSERT_EQ(w.enterpriseBox->currentText(), "Angus cows");
    ui::GridEditor* g = w.moves;
    const int shown = g->shownCount();
    const int p = newLine(g);
    g->pick(p, MovementsScreen::MLedger, "Sales"); // three subclasses: none filled
    g->typeInto(p, MovementsScreen::MNumber, "3");
    // Taken while the incomplete line is already on screen, so the comparison covers only what the
    // refused save does.
    const QString before = tradingTables(f.s.db);
    EXPECT_FALSE(w.doSave());
    EXPECT_EQ(msgs.last(), "Subclasses for each line must be entered");
    EXPECT_EQ(msgs.lastTitle(), "Checking data entry");
    EXPECT_EQ(msgs.messages.last().kind, ui::MessageKind::Warning);
    EXPECT_TRUE(w.editing());
    // The refusal must not reload the grid, or the typed line would be lost. It stays, and picking
    // the missing subclass is enough for the next save to succeed.
    EXPECT_EQ(g->shownCount(), shown + 1);
    EXPECT_EQ(tradingTables(f.s.db), before);
    g->pick(p, MovementsScreen::MSubclass, "Calves");
    // Picking the subclass also fills in the description, as picking the ledger does when the
    // account has a single subclass.
    EXPECT_EQ(g->text(p, MovementsScreen::MDescription), "Calves");
    EXPECT_TRUE(w.doSave());
    EXPECT_FALSE(w.editing());
}

// A transfer without its TO, or produce fed out without its source, would take
// the quantity out of one place and put it nowhere: Save refuses such a line,
// names it and keeps the lines on screen.
TEST(MovementsScreen, SaveRefusesALineThatWouldLoseItsQuantity)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    shell::handOverType(f.s.db, 'B');
    {
        MovementsScreen w(f.s);
        w.chooseEnterprise("Merino ewes");
        w.showPage(MovementsScreen::Transfers);
        ui::GridEditor* g = w.transfers;
        const int p = newLine(g);
        ASSERT_TRUE(g->pick(p, MovementsScreen::TFrom, "Ewes"));
        g->typeInto(p, MovementsScreen::TNumber, "10");
        const QString before = tradingTables(f.s.db);
        EXPECT_FALSE(w.doSave());
        EXPECT_EQ(msgs.lastTitle(), "Checking data entry");
        // Positions in the grid count from 0, rows in the message from 1.
        EXPECT_EQ(msgs.last(), QStringLiteral("Row %1: choose where the head come from and the subclass they go to.").arg(p + 1));
        EXPECT_TRUE(w.editing());
        EXPECT_EQ(g->text(p, MovementsScreen::TFrom), "Ewes");
        EXPECT_EQ(tradingTables(f.s.db), before);
        ASSERT_TRUE(g->pick(p, MovementsScreen::TTo, "Rams"));
        EXPECT_TRUE(w.doSave());
        // The yearly figures are worked out on leaving, so the closing number can be checked only
        // after this.
        w.doExit();
    }
    // The head moved between subclasses: the account closes on as many.
    EXPECT_DOUBLE_EQ(f.s.db.scalar("SELECT bclosn FROM tradpl WHERE nglid = 503 AND nyear = 2026").toDouble(), 2320);

    shell::handOverType(f.s.db, 'C');
    MovementsScreen w(f.s);
    w.showPage(MovementsScreen::Fed);
    ui::GridEditor* g = w.fed;
    const int p = newLine(g);
    // The first choice is used below, so an empty list has to stop the test here.
    ASSERT_FALSE(g->column(MovementsScreen::FReceiver).mask.choices().isEmpty());
    ASSERT_TRUE(g->pick(p, MovementsScreen::FReceiver, g->column(MovementsScreen::FReceiver).mask.choices().first().text));
    g->typeInto(p, MovementsScreen::FNumber, "100");
    g->typeInto(p, MovementsScreen::FPerUnit, "2.50");
    // 100 units at 2.50. The line has its value and its receiver, so the missing source is the
    // only thing left for the save to refuse.
    EXPECT_DOUBLE_EQ(g->value(g->shownRow(p), "tamt").toDouble(), 250);
    const QString before = tradingTables(f.s.db);
    EXPECT_FALSE(w.doSave());
    EXPECT_EQ(msgs.last(),
              QStringLiteral("Row %1: choose the subclass the produce is fed from and the livestock enterprise it is fed to.").arg(p + 1));
    EXPECT_TRUE(w.editing());
    EXPECT_EQ(tradingTables(f.s.db), before);
    ASSERT_TRUE(g->pick(p, MovementsScreen::FSource, g->column(MovementsScreen::FSource).mask.choices().first().text));
    EXPECT_TRUE(w.doSave());
}

TEST(MovementsScreen, RationsListKeepsTheLinesChargedRowUnlessOneIsPicked)
{
    test::SessionFixture f;
    shell::handOverType(f.s.db, 'B');
    MovementsScreen w(f.s);
    ui::GridEditor* g = w.moves;
    const int p = newLine(g);
    // The ledger is picked by its place in the list. The check that follows makes sure the line
    // got the code this test is about, and stops it if the list is ordered differently.
    g->pick(p, MovementsScreen::MLedger, g->column(MovementsScreen::MLedger).mask.choices().at(3).text);
    ASSERT_EQ(g->value(g->shownRow(p), "nglid").toInt(), -2);
    // Entering the description of such a line brings up the list of chart rows it can be charged
    // to.
    g->focusCell(p, MovementsScreen::MDescription);
    EXPECT_TRUE(w.rationList->isVisibleTo(&w));
    ASSERT_GT(w.rationList->count(), 1);
    w.pickRation(w.rationList->itemText(1));
    // The text of an item is what the description shows; its data is the chart row's number, which
    // is what the line stores.
    const int charged = w.rationList->itemData(1).toInt();
    EXPECT_EQ(g->value(g->shownRow(p), "ratid").toInt(), charged);
    EXPECT_EQ(g->text(p, MovementsScreen::MDescription), w.rationList->itemText(1));
    EXPECT_FALSE(w.rationList->isVisibleTo(&w));
    // Entered again and left for the number without a pick: the charged row stays.
    g->focusCell(p, MovementsScreen::MDescription);
    EXPECT_TRUE(w.rationList->isVisibleTo(&w));
    // Leaving without a choice only hides the list. If leaving counted as picking the item shown,
    // each pass through the cell could charge the line to another row.
    g->focusCell(p, MovementsScreen::MNumber);
    EXPECT_FALSE(w.rationList->isVisibleTo(&w));
    EXPECT_EQ(g->value(g->shownRow(p), "ratid").toInt(), charged);
}

TEST(MovementsScreen, ARightClickDeleteMarksTheStoredMovementAtOnce)
{
    test::SessionFixture f;
    test::MessageRecorder msgs(true);
    shell::handOverType(f.s.db, 'C');
    MovementsScreen w(f.s);
    ui::GridEditor* g = w.moves;
    ASSERT_GT(g->shownCount(), 1);
    // Read before the click, since the position may show another line afterwards.
    const int num = g->value(g->shownRow(1), "mnum").toInt();
    g->rightClick(1, 0);
    // The mark is written at once, without Save, which is why the screen is not in its edit state
    // below. The row itself goes when the screen is left.
    EXPECT_TRUE(f.s.db.scalar("SELECT ldelete FROM ltradmov WHERE num = ?", {num}).toBool());
    EXPECT_FALSE(w.editing());
    w.doExit();
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM ltradmov WHERE num = ?", {num}).toInt(), 0);
}

TEST(MovementsScreen, ChangingTheYearShowsItsEnterpriseAndReceivingList)
{
    test::SessionFixture f;
    shell::handOverType(f.s.db, 'C');
    MovementsScreen w(f.s);
    // Collects the enterprise-year numbers behind the receiving list, because the names shown can
    // be the same in both years.
    const auto receivers = [&] {
        QList<int> ids;
        for (const ui::Choice& c : w.fed->column(MovementsScreen::FReceiver).mask.choices())
            ids << c.value.toInt();
        return ids;
    };
    const QList<int> base = receivers();
    EXPECT_FALSE(base.isEmpty());
    w.chooseYear(2027);
    EXPECT_EQ(w.shownYear(), 2027);
    EXPECT_EQ(w.enterpriseBox->currentText(), "Canola");
    // Canola keeps its name in 2027 but is a different enterprise-year, and new lines must be tied
    // to that one.
    EXPECT_EQ(w.shownEntYear(), 12);
    const QList<int> next = receivers();
    EXPECT_EQ(next.size(), base.size());
    // The list has as many entries as before and shares none with 2026. One number left over would
    // feed produce to stock of the wrong year.
    for (int id : next)
        EXPECT_FALSE(base.contains(id)); // every year's own enterprise-years
    w.showPage(MovementsScreen::Fed);
    EXPECT_TRUE(w.fed->isVisibleTo(&w));
    EXPECT_FALSE(w.moves->isVisibleTo(&w));
    ASSERT_GE(w.fed->shownCount(), 1);
    EXPECT_GE(findChoice(w.fed, MovementsScreen::FReceiver, "Trade lambs"), 0);
}

TEST(MovementsScreen, WithNoEnterpriseOfTheTypeLeavingChangesNoTable)
{
    test::SessionFixture f;
    // The rows are deleted outright and not just marked as unused, so the screen finds no
    // enterprise of this type in any year.
    f.s.db.exec("DELETE FROM ent WHERE lorp = 'T'");
    shell::handOverType(f.s.db, 'T');
    // The enterprise table is included, so the test also notices a screen that creates an
    // enterprise in order to have something to show.
    const QString before = tradingTables(f.s.db) + dump(f.s.db, "ent");
    MovementsScreen w(f.s);
    EXPECT_TRUE(w.stripped());
    EXPECT_EQ(w.notice->text(), "Select enterprises for years");
    EXPECT_FALSE(w.moves->isVisibleTo(&w));
    EXPECT_FALSE(w.saveButton()->isVisibleTo(&w));
    w.doExit();
    // Leaving a stripped screen still counts as a normal exit.
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(tradingTables(f.s.db) + dump(f.s.db, "ent"), before);
}

TEST(MovementsScreen, AFailedExitSaysWhatFailedAndClosesWithTheLinesSaved)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    shell::handOverType(f.s.db, 'B');
    MovementsScreen w(f.s);
    ui::GridEditor* g = w.moves;
    const int p = newLine(g);
    g->pick(p, MovementsScreen::MLedger, "Sales");
    g->pick(p, MovementsScreen::MSubclass, "Calves");
    g->typeInto(p, MovementsScreen::MNumber, "2");
    ASSERT_TRUE(w.doSave());
    // Taken after the save and before the failure is set up: the line is stored by now, but the
    // yearly figures do not include it yet.
    const QString trad = dump(f.s.db, "trad") + dump(f.s.db, "tradpl");
    // Takes away the start of the plan, without which the recalculation on leaving cannot work out
    // its years.
    f.s.db.exec("UPDATE general SET yrstartdate = NULL, firstyear = 0");
    w.doExit();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_FALSE(msgs.last().isEmpty());
    // A failed recalculation must leave no half-written figures behind. The line was stored by its
    // own save, so it survives, as the last check shows.
    EXPECT_EQ(dump(f.s.db, "trad") + dump(f.s.db, "tradpl"), trad);
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM ltradmov WHERE num = ?", {g->value(g->shownRow(p), "mnum")}).toInt(), 1);
}

TEST(MovementsScreen, PassingThroughTheYieldWithTabKeepsATypedTotal)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    shell::handOverType(f.s.db, 'C');
    MovementsScreen w(f.s);
    // This test needs real editors and keyboard focus, so the dialog has to be shown.
    w.show();
    ui::GridEditor* g = w.moves;
    const int p = newLine(g);
    ASSERT_TRUE(g->pick(p, MovementsScreen::MLedger, "Sales"));
    g->typeInto(p, MovementsScreen::MNumber, "1.234");
    g->typeInto(p, MovementsScreen::MPrice, "99.99");
    // Yield, price and area would give 23443.66, so the typed 25,000 can be told from a
    // recalculated total.
    g->typeInto(p, MovementsScreen::MTotal, "25000"); // a produce total stands as typed
    g->goToPosition(p, MovementsScreen::MNumber);
    g->edit(g->currentIndex());
    // The first Tab leaves the yield and the second the price, the two cells whose rules work out
    // the total. Since neither value was changed, neither may do so.
    for (int i = 0; i < 2; ++i) {
        QWidget* editor = test::openEditor(*g);
        ASSERT_TRUE(editor) << i;
        QTest::keyClick(editor, Qt::Key_Tab);
        // Lets the grid finish closing one editor and opening the next before the loop looks for
        // it.
        QCoreApplication::processEvents();
    }
    EXPECT_DOUBLE_EQ(g->value(g->shownRow(p), "amt").toDouble(), 25000);
    EXPECT_DOUBLE_EQ(g->value(g->shownRow(p), "ave").toDouble(), 99.99);
}

TEST(MovementsScreen, LinesStartedInTwoYearsAreEachStoredInTheirOwnYear)
{
    // New lines are numbered when they start; Save reads every line again, so
    // a number taken for a line never saved is never looked up as another's.
    test::SessionFixture f;
    test::MessageRecorder msgs;
    shell::handOverType(f.s.db, 'C');
    MovementsScreen w(f.s);
    ui::GridEditor* g = w.moves;
    newLine(g); // started in the base year and left
    // The line is never filled in or saved, but its number is used up.
    const int started = g->value(g->shownRow(g->shownCount() - 1), "mnum").toInt();
    // Changing the year is allowed here, since a line that was only started does not put the
    // screen into its edit state.
    w.chooseYear(2027);
    // A sale of 2 units for the total, on a new line, saved.
    const auto sale = [&](const char* total) {
        const int p = newLine(g);
        EXPECT_TRUE(g->pick(p, MovementsScreen::MLedger, "Sales"));
        g->typeInto(p, MovementsScreen::MNumber, "2");
        // The total is typed without a price. For produce it stands as entered, so the amounts 555
        // and 444 can serve to find the two rows again.
        g->typeInto(p, MovementsScreen::MTotal, total);
        return w.doSave();
    };
    ASSERT_TRUE(sale("555"));
    // The saved line got the number after the abandoned one, so the two never share a number.
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM ltradmov WHERE num = ?", {started + 1}).toInt(), 1);
    w.chooseYear(2026);
    // Back in the first year, the second sale must be stored there and leave the 2027 sale alone,
    // which the two searches by amount and year confirm.
    ASSERT_TRUE(sale("444"));
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM ltradmov WHERE amt = 555 AND nyear = 2027").toInt(), 1);
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM ltradmov WHERE amt = 444 AND nyear = 2026").toInt(), 1);
    EXPECT_TRUE(msgs.messages.isEmpty()) << msgs.last().toStdString();
}
