/*
 * Drives the screen where inventory values are edited and the report that lists them by type.
 * Edits go in through the grid cells, and the tests then compare the grid, the buttons, the
 * messages and the products table. An edit stays in the grid until a save, a deletion reaches the
 * table at once, and leaving clears out marked and unnamed values. The report test opens on a type
 * without values, then switches to one that has some.
 */
#include "businesssetup/scenarioname.h"
#include "margins/screens/inventoryscreen.h"
#include "margins/screens/valuesscreen.h"
#include "sessionfixture.h"
#include "store/database.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace tv;
using margins::screens::ValuesScreen;

namespace {
// Sets the text on the cell's item, which the screen takes as an edit. The row must already exist,
// since item() gives null for a cell without one.
void type(ValuesScreen& w, int row, int col, const QString& text) { w.grid->item(row, col)->setText(text); }
// The first type in stored order, which is the one the values screen opens on.
int firstType(test::SessionFixture& f) { return f.s.db.scalar("SELECT num FROM prodtype ORDER BY rid LIMIT 1").toInt(); }
} // namespace

TEST(ValuesScreen, AddSaveStripTheTaxAndLeave)
{
    test::SessionFixture f;
    // Answers yes to each question; the deletion further down depends on it.
    test::MessageRecorder messages(true);
    f.s.db.exec("DELETE FROM products");
    ValuesScreen w(f.s);
    EXPECT_EQ(w.typeNum(), firstType(f));
    EXPECT_EQ(w.taxLabel->text(), "All prices are GST exclusive");
    ASSERT_EQ(w.grid->rowCount(), 1) << "an empty type shows one new line";
    EXPECT_EQ(w.grid->item(0, ValuesScreen::Name)->text(), margins::kNewValueName);

    // The down arrow adds a line, no change yet; Delete is not offered on it.
    w.grid->setCurrentCell(0, ValuesScreen::Name);
    QTest::keyClick(w.grid, Qt::Key_Down);
    EXPECT_EQ(w.grid->rowCount(), 2);
    EXPECT_FALSE(w.editing());
    // The screen is not shown in this test, so isVisible() would be false for any button.
    // isVisibleTo() tells whether it would appear along with the screen.
    EXPECT_FALSE(w.deleteButton()->isVisibleTo(&w));

    type(w, 1, ValuesScreen::Name, "Urea");
    type(w, 1, ValuesScreen::Value, "110");
    EXPECT_TRUE(w.editing());
    // At 10 per cent, 110 / 1.1 gives 100.00; the second call takes 100 / 1.1 = 90.909, shown as
    // 90.91.
    w.stripTax(1);
    EXPECT_EQ(w.grid->item(1, ValuesScreen::Value)->text(), "100.00");
    w.stripTax(1);
    EXPECT_EQ(w.grid->item(1, ValuesScreen::Value)->text(), "90.91") << "each right-click takes it out again";
    EXPECT_FALSE(w.close()) << "the close box refuses while editing";
    ASSERT_TRUE(w.doSave());
    EXPECT_EQ(f.s.db.scalar("SELECT amt FROM products WHERE cname = 'Urea'").toDouble(), 90.91);
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM products").toInt(), 2) << "the placeholder is stored too";

    // Delete asks, then marks the row at once.
    w.grid->setCurrentCell(1, ValuesScreen::Name);
    // The line is stored now, so the button that was hidden on a new line is offered.
    EXPECT_TRUE(w.deleteButton()->isVisibleTo(&w));
    w.deleteCurrent();
    EXPECT_TRUE(messages.last().contains("Do you wish to delete inventory item")) << messages.last().toStdString();
    EXPECT_EQ(f.s.db.scalar("SELECT ldelete FROM products WHERE cname = 'Urea'").toInt(), 1);

    w.doExit();
    // Both rows go: Urea because it is marked, the other because it still has the placeholder
    // name.
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM products").toInt(), 0) << "marked and unnamed values go";
}

TEST(ValuesScreen, AnEmptiedNameIsRefusedAndAUsedValueOffersNoDelete)
{
    test::SessionFixture f;
    test::MessageRecorder messages;
    f.s.db.exec("DELETE FROM products");
    f.s.db.insert("products", {{"num", 1}, {"cname", "Drench"}, {"prodtype", firstType(f)}, {"amt", 3}, {"lused", true}});
    ValuesScreen w(f.s);
    ASSERT_EQ(w.grid->rowCount(), 1);
    EXPECT_FALSE(w.deleteButton()->isVisibleTo(&w));
    type(w, 0, ValuesScreen::Name, "");
    EXPECT_FALSE(w.doSave());
    EXPECT_TRUE(messages.last().contains("has no name")) << messages.last().toStdString();
    // The refused save left the stored name in place, which is what the reject below brings back.
    EXPECT_EQ(f.s.db.scalar("SELECT cname FROM products").toString(), "Drench");
    w.doReject();
    EXPECT_EQ(w.grid->item(0, ValuesScreen::Name)->text(), "Drench");
    w.doExit();
}

// The report opens on the first type by name, titles itself after it, and
// refuses a type without values.
TEST(InventoryScreen, TitledByTypeAndRefusingAnEmptyOne)
{
    test::SessionFixture f;
    test::MessageRecorder messages;
    f.s.db.exec("DELETE FROM products");
    // Takes type 2 out of the chooser, while the report can still open on it.
    f.s.db.exec("UPDATE prodtype SET lused = 0 WHERE num = 2");
    f.s.db.insert("products", {{"num", 1}, {"cname", "Urea"}, {"prodtype", 1}, {"amt", 640}, {"units", "tonne"}});
    margins::screens::InventoryScreen w(f.s);
    // By name "Animals" comes first, though its type is not offered in the chooser.
    EXPECT_EQ(w.typeNum(), 2);
    EXPECT_EQ(w.reportTitle(), "Inventory items for Animals");
    EXPECT_EQ(w.type->findText("Animals"), -1);
    EXPECT_EQ(w.scenarioBox()->text(), businesssetup::currentScenarioName(f.s.db));
    // All products but the one of type 1 are gone, so printing type 2 gives the message instead of
    // a report.
    w.buttons()->printButton()->click();
    EXPECT_EQ(messages.lastTitle(), "Search records");
    EXPECT_EQ(messages.last(), "No items for this selection were found");

    // Looks the entry up by its type number, as its position in the chooser depends on which types
    // are offered.
    w.chooseType(w.type->findData(1));
    EXPECT_EQ(w.reportTitle(), "Inventory items for Crops and pastures");
    const ui::ReportJob job = w.job();
    ASSERT_EQ(job.data.rows.size(), 1);
    EXPECT_EQ(job.data.rows.first().value("cname").toString(), "Urea");
    EXPECT_EQ(job.data.params.value("reporttitle").toString(), "Inventory items for Crops and pastures");
    w.doExit();
}
