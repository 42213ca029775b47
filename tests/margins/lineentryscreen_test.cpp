/*
 * Drives a LineEntryScreen through its grid as a user would and checks the cells, the recorded
 * messages and the rows left in the items table. A test builds a SessionFixture, then a screen on
 * its session, adds lines with newLine and ends them with doSave, doReject or doExit. The same
 * screen class runs in two setups, chosen by its options: other gross margins, which belong to an
 * enterprise, and income and costs of no enterprise. Grid calls take shown positions, so stored
 * numbers are fetched through shownRow, and before a deletion, since the line then leaves the
 * grid.
 */
#include "editors.h"
#include "linescreentest.h"
#include "margins/screens/linescreens.h"
#include "sessionfixture.h"
#include "store/budgetlines.h"
#include "store/database.h"
#include "ui/grideditor.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace tv;
using margins::screens::LineEntryScreen;

namespace {
using C = LineEntryScreen::Column;

// Opens the gross-margin screen with the margin type already set in gentemp, because
// otherMarginOptions takes its settings from the database.
struct OtherScreen {
    explicit OtherScreen(test::SessionFixture& f, const char* type = "O")
        : ready((f.s.db.exec(QString("UPDATE gentemp SET cptype = '%1'").arg(type)), true)),
          w(f.s, margins::screens::otherMarginOptions(f.s.db))
    {
    }
    // Must stay declared before w: members are initialised in declaration order, and the comma
    // expression that sets this one runs the UPDATE first. With the order reversed, the screen
    // would be built before the type is set.
    bool ready;
    LineEntryScreen w;
};

// Adds a line at the end with the down arrow, as the user does.
int newLine(LineEntryScreen& w)
{
    // The down arrow adds a line only from the last shown one; from an earlier line it just moves
    // down.
    w.grid->goToPosition(w.grid->shownCount() - 1, 0);
    w.grid->downArrow();
    // Counted again because the grid is now one longer. The result is a shown position, and it
    // goes stale once a line above it is deleted.
    const int p = w.grid->shownCount() - 1;
    w.grid->focusCell(p, 0);
    return p;
}
} // namespace

TEST(GrossMarginScreen, OpensOnTheFirstOtherEnterpriseAndKeepsItsLines)
{
    test::SessionFixture f;
    test::MessageRecorder messages(true);
    OtherScreen s(f);
    LineEntryScreen& w = s.w;
    EXPECT_EQ(w.windowTitle(), "Other gross margins");
    EXPECT_EQ(w.enterpriseBox->currentText(), "Contract harvesting");
    ASSERT_EQ(w.grid->shownCount(), 2);
    EXPECT_EQ(w.grid->text(0, w.column(C::Band)), "Sales");
    EXPECT_EQ(w.grid->text(0, w.column(C::Month)), "Jan") << "code 7 of a July year";
    // The window is never shown in this test, so isVisible would be false for everything;
    // isVisibleTo tells whether the button would appear along with its window.
    EXPECT_TRUE(w.deleteButton()->isVisibleTo(&w));

    // A new line takes no edit state; a lower-case shortcut is found and the edit state begins.
    const int p = newLine(w);
    EXPECT_FALSE(w.editing());
    EXPECT_TRUE(w.grid->typeInto(p, w.column(C::Shortcut), "cont"));
    EXPECT_TRUE(w.editing());
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.last().toStdString();
    EXPECT_EQ(w.grid->text(p, w.column(C::Shortcut)), "CONT");
    EXPECT_EQ(w.grid->text(p, w.column(C::Ledger)), "Contract harvesting");
    EXPECT_FALSE(w.yearBox->isEnabled());

    // A quantity beyond the mask cannot be typed; 10 x 12.35 is 124.
    w.grid->typeInto(p, w.column(C::Quantity), "12345678");
    // The mask takes six digits before the point, so the 7 and 8 are dropped.
    EXPECT_EQ(w.grid->text(p, w.column(C::Quantity)), "123,456.000");
    w.grid->typeInto(p, w.column(C::Quantity), "10");
    w.grid->typeInto(p, w.column(C::Price), "12.35");
    // 10 x 12.35 is 123.50, and this screen keeps whole dollars, so it becomes 124. The screen of
    // no enterprise keeps the cents.
    EXPECT_EQ(w.grid->text(p, w.column(C::Total)), "124");
    ASSERT_TRUE(w.doSave());
    EXPECT_FALSE(w.editing());
    // The row already holds month 1, the July of a July year, although the cell below is still
    // blank.
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM items WHERE entid = 9 AND nyear = 2026 AND amt = 124 AND nmth = 1").toInt(), 1);
    EXPECT_EQ(w.grid->text(p, w.column(C::Month)), "") << "no timing shows none until the line is read again";

    // The pick-list: values of type 3, the price as stored, the amount over the quantity.
    w.grid->rightClick(p, w.column(C::Description));
    ASSERT_TRUE(w.pickList->isVisibleTo(&w));
    ASSERT_EQ(w.pickList->count(), 2);
    EXPECT_EQ(w.pickList->itemText(0), "Contract spraying  (ha)");
    w.choosePickValue(0);
    EXPECT_FALSE(w.pickList->isVisibleTo(&w));
    EXPECT_TRUE(w.editing());
    EXPECT_EQ(w.grid->text(p, w.column(C::Description)), "Contract spraying");
    // The picked value replaces the typed 12.35, and the quantity of 10 stays, so the total
    // becomes 10 x 12.00 = 120.
    EXPECT_EQ(w.grid->text(p, w.column(C::Price)), "12.00");
    EXPECT_EQ(w.grid->text(p, w.column(C::Total)), "120");
    // Rejecting reads the saved line again: the picked 120 gives way to the stored 124, and the
    // month now shows.
    w.doReject();
    EXPECT_EQ(w.grid->text(p, w.column(C::Total)), "124");
    EXPECT_EQ(w.grid->text(p, w.column(C::Month)), "Jul");

    // Right-click delete on Short cut: asked, marked, stored row untouched until leaving.
    const int num = w.grid->value(w.grid->shownRow(p), "num").toInt();
    w.grid->rightClick(p, w.column(C::Shortcut));
    EXPECT_EQ(messages.lastTitle(), "Deleting row");
    EXPECT_EQ(w.grid->shownCount(), 2);
    EXPECT_FALSE(w.editing());
    EXPECT_EQ(f.s.db.scalar(QString("SELECT ldelete FROM items WHERE num = %1").arg(num)).toInt(), 0);
    // Leaving carries out the pending deletion, so the row itself goes and not just its mark.
    w.doExit();
    EXPECT_EQ(f.s.db.scalar(QString("SELECT count(*) FROM items WHERE num = %1").arg(num)).toInt(), 0);
}

TEST(GrossMarginScreen, ShortcutMessagesAndTheBandWindow)
{
    test::SessionFixture f;
    test::MessageRecorder messages(true);
    OtherScreen s(f);
    LineEntryScreen& w = s.w;
    const int p = newLine(w);
    w.grid->typeInto(p, w.column(C::Shortcut), "wheat");
    EXPECT_EQ(messages.last(), "The shortcut    WHEAT\n\nis for a ledger not in a gross margin");
    EXPECT_EQ(messages.lastTitle(), "Searching for shortcut");
    // A refused shortcut leaves the line without a ledger row, and the band stays at ALL.
    EXPECT_EQ(w.grid->text(p, w.column(C::Band)), "ALL");
    // WHEAT exists, yet WH is not found: a shortcut must match in full, not by its beginning.
    w.grid->typeInto(p, w.column(C::Shortcut), "WH");
    EXPECT_EQ(messages.last(), " The shortcut \n\n       WH\n\n can not be found");

    // A band choice does not enter the edit state; the Ledger list follows it.
    w.doReject();
    const int q = newLine(w);
    // The list offers the long text, but the cell keeps only the part before the dash.
    EXPECT_TRUE(w.grid->pick(q, w.column(C::Band), "Ovhd - Overheads"));
    EXPECT_FALSE(w.editing());
    EXPECT_EQ(w.grid->text(q, w.column(C::Band)), "Ovhd");
    w.grid->focusCell(q, w.column(C::Ledger));
    // pick returns false for a choice that is not in the list: fuel is not offered under
    // overheads, wages are.
    EXPECT_FALSE(w.grid->pick(q, w.column(C::Ledger), "Fuel and oil"));
    EXPECT_TRUE(w.grid->pick(q, w.column(C::Ledger), "Wages"));
    EXPECT_TRUE(w.editing());
    // The link works both ways: a shortcut fills in the ledger, and a chosen ledger fills in the
    // shortcut.
    EXPECT_EQ(w.grid->text(q, w.column(C::Shortcut)), "WAGE");
}

TEST(GrossMarginScreen, NoOtherEnterpriseHidesTheGridAndAnUnusedFirstOneIsCurrent)
{
    test::SessionFixture f;
    test::MessageRecorder messages(true);
    // Takes this type away from 2026 only, so the screen opens on a year with no enterprise while
    // 2027 still has one.
    f.s.db.exec("UPDATE ent SET lorp = 'B' WHERE lorp = 'O' AND nyear = 2026");
    {
        // The inner block destroys this screen before the enterprises are changed again for the
        // second one.
        OtherScreen s(f);
        EXPECT_EQ(s.w.currentEnterprise(), 0);
        EXPECT_FALSE(s.w.grid->isVisibleTo(&s.w));
        EXPECT_FALSE(s.w.hint->isVisibleTo(&s.w));
        s.w.chooseYear(2027);
        EXPECT_TRUE(s.w.grid->isVisibleTo(&s.w));
        EXPECT_EQ(s.w.currentEnterprise(), 19);
    }
    f.s.db.exec("UPDATE ent SET lorp = 'O' WHERE entid IN (9, 10)");
    f.s.db.exec("UPDATE ent SET lused = 0 WHERE entid = 9");
    OtherScreen s(f);
    // The current enterprise need not be in the chooser: 9 is unused but comes first, while the
    // list holds only 10.
    EXPECT_EQ(s.w.currentEnterprise(), 9);
    EXPECT_EQ(s.w.enterpriseBox->count(), 1) << "the chooser lists used enterprises only";
}

TEST(NonEnterpriseScreen, LinesOfNoEnterpriseWithWorkingFigures)
{
    test::SessionFixture f;
    test::MessageRecorder messages(true);
    LineEntryScreen w(f.s, margins::screens::nonEnterpriseOptions());
    EXPECT_EQ(w.windowTitle(), "Non enterprise income and costs");
    // This setup has no enterprise chooser at all, so code shared by both setups must allow for a
    // null box.
    EXPECT_EQ(w.enterpriseBox, nullptr);
    EXPECT_EQ(w.grid->column(4).heading, " Total $");
    EXPECT_EQ(w.grid->column(7).heading, " Ave");
    EXPECT_EQ(w.grid->shownCount(),
              f.s.db.scalar("SELECT count(*) FROM items WHERE entid = 0 AND nca = 0 AND nyear = 2026 AND ldelete = 0").toInt());
    EXPECT_EQ(w.grid->column(w.column(C::Band)).mask.choices().size(), 11);

    const int p = newLine(w);
    w.grid->typeInto(p, w.column(C::Shortcut), "wheat");
    EXPECT_EQ(messages.last(), " The shortcut    WHEAT\n\nis for a ledger which can not be used");
    w.grid->typeInto(p, w.column(C::Shortcut), "fuel");
    w.grid->typeInto(p, w.column(C::Quantity), "3");
    w.grid->typeInto(p, w.column(C::Price), "2.5");
    // 3 x 2.5 is kept as 7.5 and not rounded to whole dollars.
    EXPECT_EQ(w.grid->value(w.grid->shownRow(p), "amt").toDouble(), 7.5);
    ASSERT_TRUE(w.doSave());
    const int num = w.grid->value(w.grid->shownRow(p), "num").toInt();
    const auto stored = store::findBudgetLine(f.s.db, num);
    ASSERT_TRUE(stored);
    EXPECT_DOUBLE_EQ(stored->amt, 7.5);
    // Quantity and average only help to work out the total here, so the typed 3 is stored as 0.
    EXPECT_DOUBLE_EQ(stored->qnt, 0);
    EXPECT_EQ(stored->entid, 0);

    // No right-click delete; a later year's one-month line on the overdraft row refused at Save.
    const int before = int(messages.messages.size());
    w.grid->rightClick(p, w.column(C::Shortcut));
    EXPECT_EQ(messages.messages.size(), before);
    // Possible because the Save above ended the edit state; the year box is disabled while a line
    // is being edited.
    w.chooseYear(2027);
    const int q = newLine(w);
    w.grid->typeInto(q, w.column(C::Shortcut), "odi");
    w.grid->typeInto(q, w.column(C::Total), "-40");
    w.grid->pick(q, w.column(C::Month), "Sep");
    // A refused Save stores nothing and keeps both the line and the edit state, so changing the
    // month alone is enough for the next Save to succeed.
    EXPECT_FALSE(w.doSave());
    EXPECT_TRUE(messages.last().contains("Overdraft interest")) << messages.last().toStdString();
    EXPECT_TRUE(w.editing());
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM items WHERE amt = -40").toInt(), 0);
    w.grid->pick(q, w.column(C::Month), "Qtr-Sep");
    ASSERT_TRUE(w.doSave());
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM items WHERE amt = -40 AND nmth = 15 AND nglid = 406").toInt(), 1);
}

TEST(GrossMarginScreen, DeletingTheOnlyLineLeavesOneBlankLineAndNoDelete)
{
    test::SessionFixture f;
    test::MessageRecorder messages(true);
    OtherScreen s(f);
    LineEntryScreen& w = s.w;
    w.chooseEnterprise("Farm-stay cottage");
    ASSERT_EQ(w.grid->shownCount(), 2);
    const int first = w.grid->value(w.grid->shownRow(0), "num").toInt();
    // The delete button acts on the current line, so the second line is made current first.
    w.grid->goToPosition(1, 0);
    w.deleteButton()->click();
    EXPECT_EQ(messages.last(), "Do you want to delete this row");
    ASSERT_EQ(w.grid->shownCount(), 1);
    EXPECT_EQ(w.grid->value(w.grid->currentRow(), "num").toInt(), first) << "the line before it is current";
    w.deleteButton()->click();
    // Still one line, but a different one: the grid never stays empty, and a blank line takes the
    // place of the last deleted one.
    ASSERT_EQ(w.grid->shownCount(), 1);
    EXPECT_EQ(w.grid->text(0, w.column(C::Band)), "ALL");
    EXPECT_FALSE(w.deleteButton()->isVisibleTo(&w));
    EXPECT_FALSE(w.editing());
    // Another enterprise's Save does not write these marks; leaving does.
    w.chooseEnterprise("Contract harvesting");
    // The count ignores ldelete, so it proves that both rows are physically still there. The marks
    // must survive the change of enterprise, because doExit then removes rows of an enterprise no
    // longer on screen.
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM items WHERE entid = 10 AND nyear = 2026").toInt(), 2);
    w.doExit();
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM items WHERE entid = 10 AND nyear = 2026").toInt(), 0);
}

TEST(NonEnterpriseScreen, OpensWideEnoughForEveryColumn)
{
    // The screen with the most columns: none may be cut behind the scroll bar.
    test::SessionFixture f;
    LineEntryScreen w(f.s, margins::screens::nonEnterpriseOptions());
    // Viewport width and scroll bar are settled only once the window is shown and its events have
    // run.
    w.show();
    QCoreApplication::processEvents();
    EXPECT_GE(w.grid->viewport()->width(), w.grid->horizontalHeader()->length());
    EXPECT_FALSE(w.grid->horizontalScrollBar()->isVisible());
}

// Every way a line could be lost at Save: a line typed while another was
// still without a row, lines started in two years, and a stored line whose
// row was cleared before it was deleted.
namespace {
// Types a line on a row with one occurrence of `amount`.
void typeLine(LineEntryScreen& w, int p, const QString& sc, const QString& amount)
{
    // On failure ASSERT_TRUE returns from this helper only, and the calling test carries on. It
    // also requires the helper to return void.
    ASSERT_TRUE(w.grid->typeInto(p, w.column(C::Shortcut), sc));
    // With quantities kept, the total is worked out, so 1 x amount gives the amount; otherwise the
    // total is typed directly.
    if (w.options().grid.keepQuantity) {
        w.grid->typeInto(p, w.column(C::Quantity), "1");
        w.grid->typeInto(p, w.column(C::Price), amount);
    } else
        w.grid->typeInto(p, w.column(C::Total), amount);
}

// Counts rows not marked as deleted. The amount is bound as a parameter, while `where` is placed
// in the SQL as it stands; the default 1 is true for every row.
int storedWith(test::SessionFixture& f, double amt, const QString& where = "1")
{
    return f.s.db.scalar(QString("SELECT count(*) FROM items WHERE amt = ? AND ldelete = 0 AND %1").arg(where), {amt}).toInt();
}
} // namespace

TEST(LineEntrySave, ALineStartedBeforeAnotherIsStoredBesideItNotOverIt)
{
    struct Case {
        const char* screen;
        const char* sc;
        const char* first;
        const char* second;
    };
    // The amounts differ within each case, so a count of 0 for one of them shows which line was
    // lost or overwritten.
    for (const Case& c : {Case{"gm", "CONT", "333", "777"}, Case{"costs", "FUEL", "6666", "8888"}}) {
        SCOPED_TRACE(c.screen);
        test::SessionFixture f;
        test::MessageRecorder messages(true);
        f.s.db.exec("UPDATE gentemp SET cptype = 'O'");
        LineEntryScreen w(f.s, QString(c.screen) == "gm" ? margins::screens::otherMarginOptions(f.s.db)
                                                          : margins::screens::nonEnterpriseOptions());
        // A description on a new line left without a row; a second line saved.
        const int first = newLine(w);
        // With no ledger row this line cannot be stored yet, so the Save of the second line must
        // pass over it and keep it on the screen.
        ASSERT_TRUE(w.grid->typeInto(first, w.column(C::Description), "waiting"));
        const int second = newLine(w);
        typeLine(w, second, c.sc, c.second);
        ASSERT_TRUE(w.doSave());
        // The first line gets its row and is saved: both are stored.
        const int p = test::shownLine(w, "waiting");
        // Looked up by its description, as its position may have changed with the Save.
        ASSERT_GE(p, 0);
        typeLine(w, p, c.sc, c.first);
        ASSERT_TRUE(w.doSave());
        EXPECT_EQ(storedWith(f, QString(c.second).toDouble()), 1);
        EXPECT_EQ(storedWith(f, QString(c.first).toDouble()), 1);
        // Leaving writes to the table as well, so both lines are counted once more afterwards.
        w.doExit();
        EXPECT_EQ(storedWith(f, QString(c.second).toDouble()), 1);
        EXPECT_EQ(storedWith(f, QString(c.first).toDouble()), 1);
    }
}

TEST(LineEntrySave, LinesStartedInTwoYearsStayInTheirOwnYears)
{
    test::SessionFixture f;
    test::MessageRecorder messages(true);
    // With their lines gone, both years open on a single blank line, which is why typeLine can use
    // position 0 below.
    f.s.db.exec("DELETE FROM items WHERE entid IN (SELECT entid FROM ent WHERE lorp = 'O' AND nyear IN (2027, 2028))");
    OtherScreen s(f);
    LineEntryScreen& w = s.w;
    w.chooseYear(2027);
    // An enterprise id belongs to one year, so each year has its own. Visiting both years before
    // typing leaves a blank line started in each.
    const int in2027 = w.currentEnterprise();
    w.chooseYear(2028);
    const int in2028 = w.currentEnterprise();
    ASSERT_TRUE(in2027 > 0 && in2028 > 0);
    typeLine(w, 0, "CONT", "555");
    ASSERT_TRUE(w.doSave());
    // Goes back to the blank line started before the 2028 one was saved; its Save must neither
    // take over that row nor move to that year.
    w.chooseYear(2027);
    typeLine(w, 0, "CONT", "444");
    ASSERT_TRUE(w.doSave());
    const QString y27 = QString("nyear = 2027 AND entid = %1").arg(in2027);
    const QString y28 = QString("nyear = 2028 AND entid = %1").arg(in2028);
    EXPECT_EQ(storedWith(f, 555, y28), 1);
    EXPECT_EQ(storedWith(f, 444, y27), 1);
    w.doExit();
    EXPECT_EQ(storedWith(f, 555, y28), 1);
    EXPECT_EQ(storedWith(f, 444, y27), 1);
}

TEST(LineEntrySave, AStoredLineWhoseBandWasChangedIsRemovedWhenDeleted)
{
    test::SessionFixture f;
    test::MessageRecorder messages(true);
    OtherScreen s(f);
    LineEntryScreen& w = s.w;
    ASSERT_GE(w.grid->shownCount(), 2);
    const int num = w.grid->value(w.grid->shownRow(0), "num").toInt();
    // This second line moves up to position 0 once the first is deleted, and the description below
    // is typed on it.
    const int kept = w.grid->value(w.grid->shownRow(1), "num").toInt();
    // A band choice clears the line's row; then the line is deleted.
    ASSERT_TRUE(w.grid->pick(0, w.column(C::Band), "Ovhd - Overheads"));
    w.grid->goToPosition(0, 0);
    w.deleteButton()->click();
    // A Save of another line stores the deletion mark too.
    ASSERT_TRUE(w.grid->typeInto(0, w.column(C::Description), "changed"));
    ASSERT_TRUE(w.doSave());
    // A Save only marks the row; it stays in the table until doExit removes it.
    EXPECT_EQ(f.s.db.scalar(QString("SELECT ldelete FROM items WHERE num = %1").arg(num)).toInt(), 1);
    w.doExit();
    EXPECT_EQ(f.s.db.scalar(QString("SELECT count(*) FROM items WHERE num = %1").arg(num)).toInt(), 0);
    EXPECT_EQ(f.s.db.scalar(QString("SELECT count(*) FROM items WHERE num = %1 AND descp = 'changed'").arg(kept)).toInt(), 1);

    // Deleted without a Save, it is removed when the screen is left.
    OtherScreen again(f);
    const int next = again.w.grid->value(again.w.grid->shownRow(0), "num").toInt();
    ASSERT_TRUE(again.w.grid->pick(0, again.w.column(C::Band), "Ovhd - Overheads"));
    again.w.grid->goToPosition(0, 0);
    again.w.deleteButton()->click();
    // No Save came before, so leaving has to find the stored row by itself even though the line's
    // band and ledger no longer match it.
    again.w.doExit();
    EXPECT_EQ(f.s.db.scalar(QString("SELECT count(*) FROM items WHERE num = %1").arg(next)).toInt(), 0);
}

using test::openEditor;

TEST(LineEntryCells, PassingThroughCellsWithTabChangesNoFigure)
{
    // A total typed on a line of no quantity, then Tab through Month, Quantity and Ave.
    test::SessionFixture f;
    test::MessageRecorder messages(true);
    LineEntryScreen w(f.s, margins::screens::nonEnterpriseOptions());
    // Needed for real key presses: the cell editors opened below must live in a shown window.
    w.show();
    const int p = newLine(w);
    ASSERT_TRUE(w.grid->typeInto(p, w.column(C::Shortcut), "INS"));
    ASSERT_TRUE(w.grid->typeInto(p, w.column(C::Total), "3500"));
    QCoreApplication::processEvents(); // the shortcut's move on to Description
    // Back to Total, since the pending move has just made another cell current.
    w.grid->goToPosition(p, w.column(C::Total));
    w.grid->edit(w.grid->currentIndex());
    for (int i = 0; i < 3; ++i) {
        // Fetched anew in each round, because Tab closes one cell's editor and opens the next.
        QWidget* editor = openEditor(*w.grid);
        ASSERT_TRUE(editor) << i;
        QTest::keyClick(editor, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    // Three Tabs from Total pass Month and Quantity and end on Price, the column headed Ave.
    EXPECT_EQ(w.grid->currentIndex().column(), w.column(C::Price));
    // Quantity and price are both empty here; recalculating on the way through would turn 3,500
    // into 0 x 0.
    EXPECT_EQ(w.grid->text(p, w.column(C::Total)), "3,500.00");
    ASSERT_TRUE(w.doSave());
    EXPECT_EQ(storedWith(f, 3500, "entid = 0 AND nyear = 2026"), 1);
}

TEST(LineEntryCells, TheDownArrowOnAShortcutCellMovesToTheNextLineWithoutAChange)
{
    test::SessionFixture f;
    test::MessageRecorder messages(true);
    OtherScreen s(f);
    LineEntryScreen& w = s.w;
    w.show();
    ASSERT_GE(w.grid->shownCount(), 2);
    w.grid->goToPosition(0, w.column(C::Shortcut));
    w.grid->edit(w.grid->currentIndex());
    QWidget* editor = openEditor(*w.grid);
    ASSERT_TRUE(editor);
    // Sent to the open editor and not to the grid, so the editor has to pass the key on.
    QTest::keyClick(editor, Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.grid->currentPosition(), 1);
    EXPECT_EQ(w.grid->currentIndex().column(), w.column(C::Shortcut));
    // Opening and closing an editor without typing is no change: no edit state, no locked year box
    // and no new search for the shortcut.
    EXPECT_FALSE(w.editing());
    EXPECT_TRUE(w.yearBox->isEnabled());
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.last().toStdString();
}
