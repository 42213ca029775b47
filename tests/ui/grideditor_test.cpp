#include "editors.h"
#include "sessionfixture.h"
#include "store/error.h"
#include "ui/cellmask.h"
#include "ui/grideditor.h"
#include "ui/screen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QImage>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using namespace tv;
using ui::CellMask;

TEST(CellMask, TakesOnlyWhatTheMaskAllowsWhileTyping)
{
    struct Case {
        CellMask mask;
        const char* typed;
        bool ok;
    };
    const Case cases[] = {
        {CellMask::number("999.99"), "999.99", true},
        {CellMask::number("999.99"), "1000", false},    // four digits before the point
        {CellMask::number("999.99"), "1.234", false},   // three decimals
        {CellMask::number("999.99"), "12.", true},      // on the way to 12.5
        {CellMask::number("999.99"), "-", true},
        {CellMask::number("999.99", false), "-1", false},
        {CellMask::number("999.99"), "1,000", false},   // no separators in this mask
        {CellMask::number("9,999.99"), "9,999.99", true},
        {CellMask::number("9,999.99"), "9999.99", true},
        {CellMask::number("9,999.99"), "10,000", false},
        {CellMask::number("9,999.99"), ",9", false},
        {CellMask::number("99,999"), "99999", true},
        {CellMask::number("99,999"), "1.5", false},     // whole numbers only
        {CellMask::number("99,999"), "12a", false},
        {CellMask::text(3), "Jan", true},
        {CellMask::text(3), "June", false},
        {CellMask::date(), "3/0", true},
        {CellMask::date(), "31/12/2026", true},
        {CellMask::date(), "31/12/20261", false},
        {CellMask::date(), "3a", false},
        {CellMask::pick({{"Sales", 1}, {"Deaths", -1}}), "Deaths", true},
        {CellMask::pick({{"Sales", 1}}), "Sale", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.mask.accepts(c.typed), c.ok) << c.typed;
    EXPECT_DOUBLE_EQ(CellMask::number("9,999.99").largest(), 9999.99);
    EXPECT_DOUBLE_EQ(CellMask::number("99,999").largest(), 99999);
}

TEST(CellMask, ReadsAndShowsValues)
{
    const CellMask money = CellMask::number("99,999,999.99");
    EXPECT_DOUBLE_EQ(money.read("1,480.65")->toDouble(), 1480.65);
    EXPECT_DOUBLE_EQ(money.read("")->toDouble(), 0);
    EXPECT_DOUBLE_EQ(money.read("12.")->toDouble(), 12);
    EXPECT_EQ(money.show(1480.649), "1,480.65");
    EXPECT_EQ(money.show(-0.001), "0.00");
    EXPECT_EQ(money.editText(1480.65), "1480.65");
    EXPECT_EQ(CellMask::number("999.99").show(1234.5), "1234.50"); // no separators in the mask
    EXPECT_EQ(money.show(QVariant()), "");
    EXPECT_EQ(money.show(QString()), "");   // an empty cell of a grid that keeps text
    EXPECT_EQ(money.show(QString("1,480.65")), "1,480.65");
    // Separators only in groups of three: "12,50" and "1,5" are no numbers.
    for (const char* refused : {"12,50", "1,5", "1,2,3"})
        EXPECT_FALSE(money.read(refused)) << refused;
    EXPECT_EQ(CellMask::number("9,999").within(store::NumberRange{0, 500, 0, true}).range().text(), "a whole number from 0 to 500");

    const CellMask date = CellMask::date();
    EXPECT_EQ(date.read("1/7/2026")->toDate(), QDate(2026, 7, 1));
    EXPECT_FALSE(date.read("31/02/2026")); // impossible
    EXPECT_FALSE(date.read("3/07"));       // unfinished
    EXPECT_TRUE(date.read("")->isNull());
    EXPECT_EQ(date.show(QDate(2026, 7, 1)), "01/07/2026");
}

// An empty number cell paints nothing; a 0 paints its 0 (as the grid is seen).
TEST(CellMask, AnEmptyNumberCellPaintsNothing)
{
    QTableWidget t(1, 2);
    auto* d = new ui::CellMaskDelegate(&t);
    d->setMask(0, CellMask::number("99,999", false));
    d->setMask(1, CellMask::number("99,999", false));
    t.setItemDelegate(d);
    auto* empty = new QTableWidgetItem(QString());
    empty->setFlags(Qt::NoItemFlags); // as the years past the plan are
    t.setItem(0, 0, empty);
    auto* zero = new QTableWidgetItem(QStringLiteral("0"));
    zero->setFlags(Qt::NoItemFlags);
    t.setItem(0, 1, zero);
    t.resize(300, 100);
    t.show();
    QCoreApplication::processEvents();
    const QImage shot = t.viewport()->grab().toImage();
    auto inks = [&](int column) {
        const QRect r = t.visualRect(t.model()->index(0, column)).adjusted(2, 2, -2, -2);
        const QRgb ground = shot.pixel(r.topLeft());
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += shot.pixel(x, y) != ground;
        return n;
    };
    EXPECT_EQ(inks(0), 0);
    EXPECT_GT(inks(1), 0);
}

TEST(CellMask, DelegateMasksAPlainTableWidget)
{
    QTableWidget t(1, 2);
    auto* d = new ui::CellMaskDelegate(&t);
    d->setMask(0, CellMask::number("9,999.99"));
    d->setMask(1, CellMask::pick({{"Sales", 7}, {"Deaths", -1}}));
    t.setItemDelegate(d);
    t.setItem(0, 0, new QTableWidgetItem);
    t.setItem(0, 1, new QTableWidgetItem);
    t.show();

    const QModelIndex cell = t.model()->index(0, 0);
    std::unique_ptr<QWidget> editor(d->createEditor(t.viewport(), {}, cell));
    auto* line = qobject_cast<QLineEdit*>(editor.get());
    ASSERT_TRUE(line);
    d->setEditorData(line, cell);
    QTest::keyClicks(line, "12x345.678"); // the letter, a fifth whole digit and a third decimal are refused
    EXPECT_EQ(line->text(), "1234.67");
    d->setModelData(line, t.model(), cell);
    EXPECT_DOUBLE_EQ(t.item(0, 0)->data(Qt::EditRole).toDouble(), 1234.67);

    const QModelIndex pickCell = t.model()->index(0, 1);
    std::unique_ptr<QWidget> box(d->createEditor(t.viewport(), {}, pickCell));
    auto* combo = qobject_cast<QComboBox*>(box.get());
    ASSERT_TRUE(combo);
    combo->setCurrentIndex(1);
    d->setModelData(combo, t.model(), pickCell);
    EXPECT_EQ(t.item(0, 1)->text(), "Deaths");
    EXPECT_EQ(t.item(0, 1)->data(Qt::UserRole).toInt(), -1);
}

namespace {
// A screen of lines (id, group, kind word and code, number, price, total),
// filtered to one group, the total following number x price.
class LinesScreen : public ui::EditScreen {
public:
    explicit LinesScreen(shell::Session& s) : ui::EditScreen(s, nullptr, "lines", "Lines")
    {
        grid = new ui::GridEditor({"id", "grp", "word", "code", "qnt", "ave", "amt", "note", "gone", "chg"}, this);
        grid->setColumns({
            ui::GridColumn("word", "Ledger", CellMask::pick({{"Sales", 1}, {"Deaths", -1}})).chars(9).valueInto("code"),
            ui::GridColumn("qnt", "No.", CellMask::number("999,999")).onLeave([this](int r) { total(r); }),
            ui::GridColumn("ave", "$/unit", CellMask::number("99,999.99")).onLeave([this](int r) { total(r); }),
            ui::GridColumn("amt", "Total", CellMask::number("99,999,999")).locked(),
            ui::GridColumn("note", "Description", CellMask::text(5)),
        });
        grid->setIdField("id");
        grid->setDeletedField("gone");
        grid->setChangedField("chg");
        grid->setFilter([this](const ui::GridRow& r) { return r.at(1).toInt() == group; });
        grid->setDefaultRow([this] { return ui::GridRow{nextId++, group, "Deaths", -1, 0.0, 0.0, 0.0, "", false}; });
        grid->setSetupHook([this](int r, int col) {
            if (col == 4)
                return false; // the description alone does not start a line
            grid->setValue(r, "id", nextId++);
            grid->setValue(r, "grp", group);
            return true;
        });
        grid->setDeleteHook([this](int r) {
            if (refuseDelete)
                throw Error("Kept.");
            deleted << grid->value(r, "id").toInt();
        });
        grid->bindScreen(this);
        reload();
    }
    void total(int r)
    {
        ++rules;
        grid->setValue(r, "amt", grid->value(r, "qnt").toDouble() * grid->value(r, "ave").toDouble());
    }
    int rules = 0; // how often a rule ran
    ui::GridEditor* grid;
    int group = 1;
    int nextId = 10;
    bool refuseDelete = false;
    QList<int> deleted;
    QList<ui::GridRow> stored{
        {1, 1, "Sales", 1, 2.0, 3.0, 6.0, "", false},
        {2, 2, "Sales", 1, 5.0, 1.0, 5.0, "", false},
        {3, 1, "Deaths", -1, 1.0, 0.0, 0.0, "", false},
        {4, 1, "Sales", 1, 4.0, 1.0, 4.0, "", false},
    };

protected:
    void load() override { grid->setRows(stored); }
    void save() override { stored = grid->rows(); }
};

QList<int> shownIds(const ui::GridEditor& g)
{
    QList<int> ids;
    for (int r : g.shownRows())
        ids << g.value(r, "id").toInt();
    return ids;
}
} // namespace

TEST(GridEditor, ShowsTheFilteredLinesAndADefaultLineWhenNone)
{
    test::SessionFixture f;
    LinesScreen w(f.s);
    EXPECT_EQ(shownIds(*w.grid), (QList<int>{1, 3, 4}));
    EXPECT_EQ(w.grid->text(0, 3), "6");
    EXPECT_EQ(w.grid->text(0, 2), "3.00");
    w.group = 3;
    w.grid->refilter();
    ASSERT_EQ(w.grid->shownCount(), 1);
    EXPECT_EQ(w.grid->text(0, 0), "Deaths");
    EXPECT_EQ(shownIds(*w.grid), (QList<int>{10}));
    w.grid->refilter(); // the default line now passes the filter: not added twice
    EXPECT_EQ(w.grid->rowCount(), 5);
    EXPECT_FALSE(w.editing());
}

TEST(GridEditor, TypingGoesThroughTheMaskAndLeavingRunsTheRule)
{
    test::SessionFixture f;
    LinesScreen w(f.s);
    EXPECT_TRUE(w.grid->typeInto(0, 2, "12.345")); // the third decimal is refused
    EXPECT_DOUBLE_EQ(w.grid->value(0, "ave").toDouble(), 12.34);
    EXPECT_DOUBLE_EQ(w.grid->value(0, "amt").toDouble(), 24.68);
    EXPECT_TRUE(w.editing());
    EXPECT_TRUE(w.grid->value(0, "chg").toBool());
    EXPECT_FALSE(w.grid->value(1, "chg").toBool());
    EXPECT_FALSE(w.grid->typeInto(0, 3, "5")); // read-only
    EXPECT_DOUBLE_EQ(w.grid->value(0, "amt").toDouble(), 24.68);
    w.grid->typeInto(1, 4, "abcdefg");
    EXPECT_EQ(w.grid->value(w.grid->shownRow(1), "note").toString(), "abcde");

    // The keyboard through the delegate's editor does the same.
    w.show();
    w.grid->goToPosition(2, 1);
    w.grid->edit(w.grid->currentIndex());
    auto* editor = w.grid->viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    editor->clear();
    QTest::keyClicks(editor, "3");
    QTest::keyClicks(editor, "x0");
    EXPECT_EQ(editor->text(), "30");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits on a queued call
    EXPECT_DOUBLE_EQ(w.grid->value(w.grid->shownRow(2), "qnt").toDouble(), 30);
    EXPECT_DOUBLE_EQ(w.grid->value(w.grid->shownRow(2), "amt").toDouble(), 30);
}

TEST(GridEditor, PickingStoresTheTextAndTheChoiceValue)
{
    test::SessionFixture f;
    LinesScreen w(f.s);
    EXPECT_TRUE(w.grid->pick(1, 0, "Sales"));
    EXPECT_EQ(w.grid->value(w.grid->shownRow(1), "word").toString(), "Sales");
    EXPECT_EQ(w.grid->value(w.grid->shownRow(1), "code").toInt(), 1);
    EXPECT_FALSE(w.grid->pick(1, 0, "Purchases"));
    w.grid->setChoices(0, {{"Purchases", 2}});
    EXPECT_TRUE(w.grid->pick(1, 0, "Purchases"));
    EXPECT_EQ(w.grid->value(w.grid->shownRow(1), "code").toInt(), 2);
}

TEST(GridEditor, DownArrowOnTheLastLineAddsALineSetUpWhenItTakesTheFocus)
{
    test::SessionFixture f;
    LinesScreen w(f.s);
    w.show();
    w.grid->goToPosition(0, 4);
    w.grid->downArrow();
    EXPECT_EQ(w.grid->currentPosition(), 1); // not the last line: moves down
    w.grid->goToPosition(2, 4);
    QTest::keyClick(w.grid, Qt::Key_Down); // the real key, on the description column
    ASSERT_EQ(w.grid->shownCount(), 4);
    const int added = w.grid->shownRow(3);
    EXPECT_EQ(w.grid->currentPosition(), 3);
    EXPECT_TRUE(w.grid->isBlank(added));
    w.grid->downArrow(); // a line never set up is not followed by another
    EXPECT_EQ(w.grid->shownCount(), 4);
    w.grid->focusCell(3, 1);
    EXPECT_FALSE(w.grid->isBlank(added));
    EXPECT_EQ(w.grid->value(added, "id").toInt(), 10);
    EXPECT_EQ(w.grid->value(added, "grp").toInt(), 1);
    EXPECT_FALSE(w.editing()); // adding a line is not yet a change

    // A blank line left without a set-up is dropped at the next refilter.
    w.grid->goToPosition(3, 4);
    w.grid->downArrow();
    EXPECT_EQ(w.grid->shownCount(), 5);
    w.grid->refilter();
    EXPECT_EQ(shownIds(*w.grid), (QList<int>{1, 3, 4, 10}));
}

TEST(GridEditor, RightClickOnTheFirstCellDeletesAfterAskingAndNotWhileEditing)
{
    test::SessionFixture f;
    test::MessageRecorder msgs(false);
    LinesScreen w(f.s);
    w.grid->rightClick(2, 1); // not the first cell: nothing
    EXPECT_TRUE(msgs.messages.isEmpty());
    w.grid->rightClick(2, 0); // answered No
    EXPECT_EQ(msgs.last(), "Do you want to delete this row ?");
    EXPECT_EQ(msgs.lastTitle(), "Deleting a row");
    EXPECT_EQ(shownIds(*w.grid), (QList<int>{1, 3, 4}));

    msgs.answer(true);
    w.refuseDelete = true; // the stored row could not be marked: the line stays
    w.grid->rightClick(2, 0);
    EXPECT_EQ(shownIds(*w.grid), (QList<int>{1, 3, 4}));
    w.refuseDelete = false;

    w.grid->rightClick(2, 0); // id 4: the grid goes to id 3, the last one below it
    EXPECT_EQ(w.deleted, (QList<int>{4}));
    EXPECT_EQ(shownIds(*w.grid), (QList<int>{1, 3}));
    EXPECT_EQ(w.grid->currentId().toInt(), 3);
    EXPECT_TRUE(w.grid->value(3, "gone").toBool());
    EXPECT_FALSE(w.editing()); // a delete is written at once, not a change to save
    w.grid->rightClick(0, 0);  // id 1: nothing below it, the first line
    EXPECT_EQ(w.grid->currentId().toInt(), 3);
    w.grid->rightClick(0, 0); // the last line: a default line takes its place
    EXPECT_EQ(shownIds(*w.grid), (QList<int>{10}));

    w.grid->typeInto(0, 1, "2");
    ASSERT_TRUE(w.editing());
    const qsizetype asked = msgs.messages.size();
    w.grid->rightClick(0, 0);
    EXPECT_EQ(msgs.last(), "Save or reject changes before deleting a row");
    EXPECT_EQ(msgs.messages.size(), asked + 1);
    EXPECT_EQ(shownIds(*w.grid), (QList<int>{10}));
}

TEST(GridEditor, SaveAndRejectReturnToTheCurrentLineById)
{
    test::SessionFixture f;
    LinesScreen w(f.s);
    w.grid->typeInto(2, 1, "7"); // id 4
    ASSERT_TRUE(w.editing());
    w.stored.prepend({5, 1, "Sales", 1, 1.0, 1.0, 1.0, "", false}); // a line ahead of it after the reload
    w.doReject();
    EXPECT_FALSE(w.editing());
    EXPECT_EQ(w.grid->currentId().toInt(), 4);
    EXPECT_DOUBLE_EQ(w.grid->value(w.grid->currentRow(), "qnt").toDouble(), 4); // the stored value again

    w.grid->typeInto(2, 1, "9"); // id 3, behind the new id 5 and id 1
    EXPECT_TRUE(w.doSave());
    EXPECT_FALSE(w.editing());
    EXPECT_EQ(w.grid->currentId().toInt(), 3);
    EXPECT_EQ(w.grid->currentIndex().column(), 1);
    EXPECT_DOUBLE_EQ(w.stored.at(3).at(4).toDouble(), 9);
}

namespace {
using test::openEditor;
// Opens the editor on a shown cell and presses a key in it.
void keyInEditor(ui::GridEditor& g, int position, int column, Qt::Key key)
{
    g.goToPosition(position, column);
    g.edit(g.currentIndex());
    QWidget* editor = openEditor(g);
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, key);
    QCoreApplication::processEvents();
}
} // namespace

TEST(GridEditor, OnlyAChangedValueRunsTheRuleAndEntersTheEditState)
{
    test::SessionFixture f;
    LinesScreen w(f.s);
    w.show();
    // Editors passed through with Tab or Return, or the same choice picked, change nothing.
    keyInEditor(*w.grid, 0, 1, Qt::Key_Tab);
    ASSERT_TRUE(openEditor(*w.grid)) << "Tab opens the next cell's editor";
    QTest::keyClick(openEditor(*w.grid), Qt::Key_Tab);
    QCoreApplication::processEvents();
    keyInEditor(*w.grid, 1, 1, Qt::Key_Return);
    EXPECT_TRUE(w.grid->pick(0, 0, "Sales"));
    EXPECT_EQ(w.rules, 0);
    EXPECT_FALSE(w.editing());
    EXPECT_FALSE(w.grid->value(0, "chg").toBool());
    // A figure kept with more decimals than the cell shows is not cut by passing through.
    w.grid->setValue(0, "ave", 3.004);
    keyInEditor(*w.grid, 0, 2, Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(w.grid->value(0, "ave").toDouble(), 3.004);
    EXPECT_EQ(w.rules, 0);
    EXPECT_FALSE(w.editing());

    // Another value does, and so does another choice.
    EXPECT_TRUE(w.grid->typeInto(0, 1, "3"));
    EXPECT_EQ(w.rules, 1);
    EXPECT_TRUE(w.editing());
    w.doReject();
    EXPECT_TRUE(w.grid->pick(0, 0, "Deaths"));
    EXPECT_TRUE(w.editing());
}

// A stored 2.5 head shows as 3: typing 3 is a value typed, so its rule runs
// and the total follows what the cell now holds; passing through does not.
TEST(GridEditor, AValueTypedCountsAsTypedEvenWhenItIsTheOneShown)
{
    test::SessionFixture f;
    LinesScreen w(f.s);
    w.stored[0] = {1, 1, "Sales", 1, 2.5, 100.0, 250.0, "", false};
    w.doReject();
    w.show();
    ASSERT_EQ(w.grid->text(0, 1), "3");
    keyInEditor(*w.grid, 0, 1, Qt::Key_Tab);
    EXPECT_EQ(w.rules, 0);
    EXPECT_DOUBLE_EQ(w.grid->value(0, "qnt").toDouble(), 2.5);

    // Typed in the cell's own editor, key by key.
    w.grid->goToPosition(0, 1);
    w.grid->edit(w.grid->currentIndex());
    auto* editor = qobject_cast<QLineEdit*>(openEditor(*w.grid));
    ASSERT_TRUE(editor);
    editor->selectAll();
    QTest::keyClicks(editor, "3");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.rules, 1);
    EXPECT_DOUBLE_EQ(w.grid->value(0, "qnt").toDouble(), 3);
    EXPECT_DOUBLE_EQ(w.grid->value(0, "amt").toDouble(), 300);
    EXPECT_TRUE(w.editing());

    // And through the typing gesture.
    w.doReject();
    EXPECT_TRUE(w.grid->typeInto(0, 1, "3"));
    EXPECT_EQ(w.rules, 2);
    EXPECT_DOUBLE_EQ(w.grid->value(0, "amt").toDouble(), 300);
}

// A number the mask lets through key by key but that is no number ("1,5"
// on the way to "1,500") leaves the cell as it was and says what it takes.
TEST(GridEditor, ARefusedNumberLeavesTheCellAndNamesTheColumn)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    LinesScreen w(f.s);
    w.show();
    for (const char* typed : {"1,5", "12,50"}) {
        w.grid->goToPosition(0, 1);
        w.grid->edit(w.grid->currentIndex());
        auto* editor = qobject_cast<QLineEdit*>(openEditor(*w.grid));
        ASSERT_TRUE(editor);
        editor->selectAll();
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents(); // the message follows the editor's closing
        EXPECT_DOUBLE_EQ(w.grid->value(0, "qnt").toDouble(), 2) << typed;
        EXPECT_EQ(msgs.last(), QStringLiteral("No.: \"%1\" is not a number: it takes a whole number from -999,999 to 999,999.").arg(typed));
        EXPECT_EQ(msgs.lastTitle(), "Lines");
    }
    EXPECT_EQ(w.rules, 0);
    EXPECT_FALSE(w.editing());
    msgs.messages.clear();
    EXPECT_FALSE(w.grid->typeInto(0, 1, "1,5"));
    EXPECT_TRUE(msgs.last().startsWith("No.: \"1,5\" is not a number")) << msgs.last().toStdString();
    EXPECT_DOUBLE_EQ(w.grid->value(0, "qnt").toDouble(), 2);
}

TEST(GridEditor, UpAndDownArrowsMoveBetweenLinesFromAnOpenEditor)
{
    test::SessionFixture f;
    LinesScreen w(f.s);
    w.show();
    keyInEditor(*w.grid, 0, 4, Qt::Key_Down);
    EXPECT_EQ(w.grid->currentPosition(), 1);
    EXPECT_EQ(w.grid->currentIndex().column(), 4);
    EXPECT_FALSE(w.editing());
    keyInEditor(*w.grid, 1, 1, Qt::Key_Up);
    EXPECT_EQ(w.grid->currentPosition(), 0);
    EXPECT_FALSE(w.editing());

    // What was typed is taken before the move, its rule run.
    w.grid->goToPosition(0, 1);
    w.grid->edit(w.grid->currentIndex());
    auto* editor = qobject_cast<QLineEdit*>(openEditor(*w.grid));
    ASSERT_TRUE(editor);
    editor->clear();
    QTest::keyClicks(editor, "8");
    QTest::keyClick(editor, Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.grid->currentPosition(), 1);
    EXPECT_DOUBLE_EQ(w.grid->value(w.grid->shownRow(0), "amt").toDouble(), 24);
    EXPECT_TRUE(w.editing());

    // On the last line the down arrow adds a line, as it does without an editor.
    keyInEditor(*w.grid, 2, 1, Qt::Key_Down);
    EXPECT_EQ(w.grid->shownCount(), 4);
    EXPECT_EQ(w.grid->currentPosition(), 3);
}
