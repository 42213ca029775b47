#include "businesssetup/enterprisearea.h"
#include "margins/screens/cropmargins.h"
#include "linescreentest.h"
#include "sessionfixture.h"
#include "store/database.h"
#include "ui/grideditor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace tv;
using namespace tv::margins::screens;
using Col = LineEntryScreen::Column;

using test::cell;
using test::shownLine;
using test::type;

// Each line with its own area: a whole-crop line with the enterprise's, a
// paddock's line with its paddock's, on loading and after its price is typed
// again; a later year's line with its own year's; the paddock kept at Save.
TEST(CropMargins, EachLinePricedWithItsOwnArea)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    AreaMarginScreen w(f.s, "C");
    EXPECT_EQ(w.windowTitle(), "Cropping gross margins");
    EXPECT_EQ(w.grid->model()->headerData(w.column(Col::Quantity), Qt::Horizontal).toString(), " No. / Ha");
    EXPECT_EQ(w.grid->model()->headerData(w.column(Col::Price), Qt::Horizontal).toString(), " Price");
    EXPECT_EQ(w.enterpriseBox->currentText(), "Canola") << "the first crop by name";
    EXPECT_EQ(w.areaBox->text(), "190.00");

    w.chooseEnterprise("Wheat");
    EXPECT_EQ(w.areaBox->text(), "290.00") << "River flat 115 and Windmill 175";
    const int seed = shownLine(w, "Seed wheat");
    const int river = shownLine(w, "MAP fertiliser", 1);
    const int windmill = shownLine(w, "MAP fertiliser", 4);
    ASSERT_GE(seed, 0);
    ASSERT_GE(river, 0);
    ASSERT_GE(windmill, 0);
    EXPECT_EQ(cell(w, seed, Col::Price), "1,000.00") << "23,200 / 0.08 / 290";
    EXPECT_EQ(cell(w, river, Col::Price), "1,800.00") << "27,945 / 0.135 / 115, not / 290";
    EXPECT_EQ(cell(w, windmill, Col::Price), "1,800.00") << "24,255 / 0.077 / 175";

    // The price typed again on a paddock's line: its paddock's area still.
    ASSERT_TRUE(type(w, river, Col::Price, "1800"));
    EXPECT_EQ(cell(w, river, Col::Total), "27,945");
    // A rate with four decimals on a whole-crop line: 0.0125 x 1,000 x 290.
    ASSERT_TRUE(type(w, seed, Col::Quantity, "0.0125"));
    EXPECT_EQ(cell(w, seed, Col::Total), "3,625");
    EXPECT_EQ(cell(w, seed, Col::Quantity), "0.0125");
    ASSERT_TRUE(w.doSave());
    EXPECT_DOUBLE_EQ(db.scalar("SELECT qnt FROM items WHERE entid = 1 AND descp = 'Seed wheat'").toDouble(), 0.0125);
    EXPECT_EQ(db.scalar("SELECT amt FROM items WHERE entid = 1 AND descp = 'Seed wheat'").toDouble(), 3625);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM items WHERE entid = 1 AND descp = 'MAP fertiliser' AND paddid = 1 "
                        "AND amt = 27945").toInt(),
              1)
        << "the paddock's line keeps its paddock and its amount";

    // A 2027 line in the buffer was priced with wheat's 2027 area, whatever the screen showed.
    const double area2027 = businesssetup::enterpriseArea(db, 11);
    ASSERT_GT(area2027, 0);
    bool seen = false;
    for (int i = 0; i < w.lines().lineCount(); ++i) {
        const auto& l = w.lines().line(i);
        if (l.entid == 11 && l.descp == "Seed wheat") {
            EXPECT_DOUBLE_EQ(l.ave, margins::loadedPrice(l.amt, l.qnt, area2027));
            seen = true;
        }
    }
    EXPECT_TRUE(seen);
}

// A year in which the type has no enterprise: area 0, no grid, nothing to save.
TEST(CropMargins, AYearWithoutACropHidesTheGrid)
{
    test::SessionFixture f;
    f.s.db.exec("UPDATE ent SET lorp = 'O' WHERE nyear = 2027 AND lorp = 'C'");
    AreaMarginScreen w(f.s, "C");
    w.show();
    w.chooseYear(2027);
    EXPECT_EQ(w.areaBox->text(), "0.00") << "not the area of the crop current before";
    EXPECT_FALSE(w.grid->isVisible());
    EXPECT_FALSE(w.hint->isVisible());
    w.chooseYear(2026);
    EXPECT_TRUE(w.grid->isVisible());
    EXPECT_EQ(w.areaBox->text(), "190.00");
}

// The pasture screen's Ledger list offers the rows a trading account owns; the crop screen's does not.
TEST(CropMargins, PastureLedgerListOffersTradingRows)
{
    test::SessionFixture f;
    const int owned = f.s.db.scalar("SELECT nglid FROM nominal WHERE notav = 1 AND nband = 1 ORDER BY rid LIMIT 1").toInt();
    ASSERT_GT(owned, 0);
    auto offers = [&](const QString& type) {
        AreaMarginScreen w(f.s, type);
        const int index = w.lines().addLine(); // band "ALL"
        for (const margins::LedgerRow* r : w.lines().ledgerChoices(index))
            if (r->nglid == owned)
                return true;
        return false;
    };
    EXPECT_FALSE(offers("C"));
    EXPECT_TRUE(offers("P"));
    AreaMarginScreen pasture(f.s, "P");
    EXPECT_EQ(pasture.windowTitle(), "Pasture gross margins");

    // The quantity's whole text is selected when its cell is entered, so a
    // rate typed replaces it. The screen then goes with the cell still open.
    pasture.show();
    QApplication::setActiveWindow(&pasture);
    pasture.grid->setFocus();
    pasture.grid->goToPosition(0, pasture.column(Col::Quantity));
    QTest::keyClick(pasture.grid, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    EXPECT_FALSE(editor->text().isEmpty());
    EXPECT_EQ(editor->selectedText(), editor->text());
}

// Opening and closing numbers of the chosen enterprise-year, both at once.
TEST(LivestockMargins, HerdFiguresFollowTheYearAndEnterprise)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    db.exec("UPDATE gentemp SET cptype = 'B'");
    db.exec("UPDATE ent SET nglid = 0 WHERE entid = 25"); // the ewes of 2028 without an account
    db.exec("UPDATE ent SET lorp = 'O' WHERE entid = 26");
    LivestockMarginScreen w(f.s);
    w.show();
    EXPECT_EQ(w.windowTitle(), "Breeding livestock gross margins");
    EXPECT_EQ(w.grid->model()->headerData(w.column(Col::Quantity), Qt::Horizontal).toString(), " No. animals");
    struct Step {
        const char* what;
        std::function<void()> act;
        QString opening, closing;
    } steps[] = {
        {"opening on the first by name", [] {}, "145", "143"},
        {"another enterprise", [&] { w.chooseEnterprise("Merino ewes"); }, "2,360", "2,320"},
        {"another year: its first by name", [&] { w.chooseYear(2027); }, "143", "141"},
        {"an enterprise without an account", [&] { w.chooseYear(2028); }, "0", "0"},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(w.openingBox->text(), s.opening) << s.what;
        EXPECT_EQ(w.closingBox->text(), s.closing) << s.what;
    }
    EXPECT_EQ(w.enterpriseBox->currentText(), "Merino ewes");

    db.exec("UPDATE ent SET lorp = 'O' WHERE nyear = 2027 AND lorp = 'B'");
    LivestockMarginScreen again(f.s);
    again.show();
    again.chooseYear(2027);
    EXPECT_EQ(again.openingBox->text(), "0") << "a year without breeding livestock";
    EXPECT_EQ(again.closingBox->text(), "0");
    EXPECT_FALSE(again.grid->isVisible());

    db.exec("UPDATE gentemp SET cptype = 'T'");
    LivestockMarginScreen trading(f.s);
    EXPECT_EQ(trading.windowTitle(), "Trading livestock gross margins");
    EXPECT_EQ(trading.enterpriseBox->currentText(), "Trade lambs");
    EXPECT_EQ(trading.openingBox->text(), "500");
}

// Whole numbers of head: a fraction cannot be typed, nor a number beyond the
// mask; a stored fraction shows whole and is written back as it was.
TEST(LivestockMargins, WholeHeadAndAStoredFractionKept)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    db.exec("UPDATE gentemp SET cptype = 'B'");
    db.exec("UPDATE items SET qnt = 59.6 WHERE entid = 6 AND descp = 'Hay'");
    LivestockMarginScreen w(f.s);
    const int hay = shownLine(w, "Hay");
    const int vet = shownLine(w, "Vaccines and vet");
    ASSERT_GE(hay, 0);
    EXPECT_EQ(cell(w, hay, Col::Quantity), "60");
    EXPECT_EQ(cell(w, hay, Col::Price), "221.48") << "13,200 / 59.6";

    ASSERT_TRUE(type(w, vet, Col::Quantity, "12.5"));
    EXPECT_EQ(cell(w, vet, Col::Quantity), "125") << "the point is refused";
    ASSERT_TRUE(type(w, vet, Col::Quantity, "1234567"));
    EXPECT_EQ(cell(w, vet, Col::Quantity), "123,456") << "no seventh digit";
    EXPECT_EQ(cell(w, vet, Col::Total), "1,234,560");
    ASSERT_TRUE(w.doSave());
    EXPECT_DOUBLE_EQ(db.scalar("SELECT qnt FROM items WHERE entid = 6 AND descp = 'Hay'").toDouble(), 59.6);
    EXPECT_EQ(db.scalar("SELECT amt FROM items WHERE entid = 6 AND descp = 'Hay'").toDouble(), 13200);
    EXPECT_EQ(db.scalar("SELECT amt FROM items WHERE entid = 6 AND descp = 'Vaccines and vet'").toDouble(), 1234560);
}

// A save that fails says so and leaves the lines typed and `items` as they were.
TEST(CropMargins, AFailedSaveChangesNothing)
{
    test::SessionFixture f;
    test::MessageRecorder messages;
    store::Database& db = f.s.db;
    AreaMarginScreen w(f.s, "C");
    w.chooseEnterprise("Wheat");
    const int seed = shownLine(w, "Seed wheat");
    ASSERT_TRUE(type(w, seed, Col::Price, "1100"));
    EXPECT_EQ(cell(w, seed, Col::Total), "25,520");
    db.exec("CREATE TRIGGER fail BEFORE UPDATE ON items BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    EXPECT_FALSE(w.doSave());
    EXPECT_TRUE(messages.last().contains("disk full")) << messages.last().toStdString();
    EXPECT_TRUE(w.editing());
    EXPECT_EQ(cell(w, seed, Col::Total), "25,520");
    EXPECT_EQ(db.scalar("SELECT amt FROM items WHERE entid = 1 AND descp = 'Seed wheat'").toDouble(), 23200);
    db.exec("DROP TRIGGER fail");
    EXPECT_TRUE(w.doSave());
    EXPECT_EQ(db.scalar("SELECT amt FROM items WHERE entid = 1 AND descp = 'Seed wheat'").toDouble(), 25520);
}

// A shortcut typed straight after a click on the cell already current (the
// blank line of a screen just opened) is looked up, not lost.
TEST(CropMargins, AShortcutTypedOnTheFirstLineOfAScreenJustOpenedIsKept)
{
    test::SessionFixture f;
    f.s.db.exec("DELETE FROM items WHERE entid IN (SELECT entid FROM ent WHERE lorp = 'P')");
    AreaMarginScreen w(f.s, "P");
    w.show();
    QApplication::setActiveWindow(&w);
    QCoreApplication::processEvents();
    ASSERT_EQ(w.grid->shownCount(), 1);
    const QModelIndex sc = w.grid->model()->index(0, w.column(Col::Shortcut));
    QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {}, w.grid->visualRect(sc).center());
    QCoreApplication::processEvents();
    QTest::keyClicks(QApplication::focusWidget(), "seed");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.grid->model()->index(0, w.column(Col::Shortcut)).data().toString(), "SEED");
    EXPECT_EQ(w.grid->model()->index(0, w.column(Col::Ledger)).data().toString(), "Seed and fertiliser");
}
