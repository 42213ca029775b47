#include "margins/screens/cropmargins.h"
#include "margins/screens/paddockmargins.h"
#include "linescreentest.h"
#include "sessionfixture.h"
#include "store/database.h"
#include "ui/grideditor.h"
#include "ui/registry.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace tv;
using namespace tv::margins::screens;
using Col = LineEntryScreen::Column;

using test::cell;
using test::shownLine;
using test::type;

namespace {

QStringList listed(QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}
// Fills a line: a chart row by shortcut, a description, a rate and a price.
void enterLine(LineEntryScreen& w, int position, const QString& descp, const QString& qnt, const QString& price)
{
    ASSERT_TRUE(type(w, position, Col::Shortcut, "SEED"));
    ASSERT_TRUE(type(w, position, Col::Description, descp));
    ASSERT_TRUE(type(w, position, Col::Quantity, qnt));
    ASSERT_TRUE(type(w, position, Col::Price, price));
}

} // namespace

// Opening on the year's first stored allocation, the paddock's lines only,
// priced with its usable area; a change of year to a paddock of another area.
TEST(PaddockMargins, FirstStoredPaddockItsLinesAndItsArea)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    // 2027's first stored allocation is then Top hill (190 ha, wheat's that year), not River flat.
    db.exec("DELETE FROM padd WHERE paddid = 1 AND nyear = 2027");
    PaddockMarginScreen w(f.s);
    w.show();
    EXPECT_EQ(w.windowTitle(), "Gross margins by paddocks");
    EXPECT_EQ(w.paddockBox->currentText(), "River flat") << "the first stored, not Back creek, the first by name";
    EXPECT_EQ(listed(w.paddockBox).first(), "Back creek");
    EXPECT_EQ(w.areaBox->text(), "115.00");
    EXPECT_EQ(w.enterpriseName->text(), "Wheat");
    EXPECT_EQ(w.grid->model()->headerData(w.column(Col::Quantity), Qt::Horizontal).toString(), " No. / Ha");
    for (QPushButton* b : w.findChildren<QPushButton*>())
        EXPECT_NE(b->text(), "?") << "no help button";

    // Wheat's lines without a paddock are not listed here.
    EXPECT_EQ(w.grid->shownCount(), 2);
    EXPECT_EQ(cell(w, shownLine(w, "MAP fertiliser"), Col::Price), "1,800.00");
    EXPECT_EQ(cell(w, shownLine(w, "MAP fertiliser"), Col::Quantity), "0.1350") << "four decimals, not rounded to 0";

    w.chooseYear(2027);
    EXPECT_EQ(w.paddockBox->currentText(), "Top hill");
    EXPECT_EQ(w.areaBox->text(), "190.00");
    EXPECT_EQ(w.enterpriseName->text(), "Wheat");
    enterLine(w, 0, "Canola seed", "0.05", "1000");
    EXPECT_EQ(cell(w, 0, Col::Total), "9,500") << "0.05 x 1,000 x 190, not x 115";
    ASSERT_TRUE(w.doSave());
    EXPECT_EQ(db.scalar("SELECT count(*) FROM items WHERE descp = 'Canola seed' AND nyear = 2027 AND paddid = 2 "
                        "AND entid = 11 AND amt = 9500 AND qnt = 0.05")
                  .toInt(),
              1)
        << "the new line carries the year, the paddock and its enterprise-year";

    // Choosing a paddock by name.
    w.choosePaddock("Lucerne flat");
    EXPECT_EQ(w.areaBox->text(), "60.00");
    EXPECT_EQ(w.enterpriseName->text(), "Lucerne");
}

// A 12.5 ha paddock of a 100 ha crop at 2 per ha and 10.00: 250 on both
// screens, also when the price is typed again; a rate saved on the crop
// screen survives a save on the paddock screen.
TEST(PaddockMargins, APaddocksLineOnBothScreens)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    db.exec("UPDATE paddock SET usable = 12.5 WHERE paddid = 1");
    db.exec("UPDATE paddock SET usable = 87.5 WHERE paddid = 4");
    {
        PaddockMarginScreen w(f.s);
        const int map = shownLine(w, "MAP fertiliser");
        ASSERT_TRUE(type(w, map, Col::Quantity, "2"));
        ASSERT_TRUE(type(w, map, Col::Price, "10"));
        EXPECT_EQ(cell(w, map, Col::Total), "250");
        ASSERT_TRUE(w.doSave());
        w.doExit();
    }
    {
        AreaMarginScreen crop(f.s, "C");
        crop.chooseEnterprise("Wheat");
        EXPECT_EQ(crop.areaBox->text(), "100.00");
        int map = -1;
        for (int p = 0; p < crop.grid->shownCount(); ++p)
            if (cell(crop, p, Col::Description) == "MAP fertiliser" && cell(crop, p, Col::Total) == "250")
                map = p;
        ASSERT_GE(map, 0) << "the paddock's line is listed among wheat's";
        EXPECT_EQ(cell(crop, map, Col::Price), "10.00") << "not 1.25 with the crop's 100 ha";
        ASSERT_TRUE(type(crop, map, Col::Price, "10"));
        EXPECT_EQ(cell(crop, map, Col::Total), "250") << "not 2,000";
        // A rate with a fraction typed on the crop screen on the paddock's other line.
        const int urea = [&] {
            for (int p = 0; p < crop.grid->shownCount(); ++p)
                if (cell(crop, p, Col::Description) == "Urea top-dressing" && cell(crop, p, Col::Total) == "21,620")
                    return p;
            return -1;
        }();
        ASSERT_GE(urea, 0);
        ASSERT_TRUE(type(crop, urea, Col::Quantity, "2.5"));
        ASSERT_TRUE(crop.doSave());
        crop.doExit();
    }
    PaddockMarginScreen w(f.s);
    const int urea = shownLine(w, "Urea top-dressing");
    EXPECT_EQ(cell(w, urea, Col::Quantity), "2.5000");
    ASSERT_TRUE(type(w, shownLine(w, "MAP fertiliser"), Col::Price, "10"));
    ASSERT_TRUE(w.doSave());
    EXPECT_DOUBLE_EQ(db.scalar("SELECT qnt FROM items WHERE paddid = 1 AND descp = 'Urea top-dressing'").toDouble(), 2.5)
        << "a save here does not round the crop screen's rate";
    EXPECT_EQ(db.scalar("SELECT amt FROM items WHERE paddid = 1 AND descp = 'MAP fertiliser'").toDouble(), 250);
}

// A paddock that passes to another enterprise keeps its earlier lines under
// their enterprise-year; new lines go to the new one. A paddock of usable
// area 0 gives amounts of 0. A name shared by two picks the one stored first.
TEST(PaddockMargins, LinesKeepTheirEnterpriseYear)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    db.exec("UPDATE padd SET entid = 2 WHERE paddid = 1 AND nyear = 2026"); // River flat to canola
    db.exec("UPDATE padd SET cname = 'River flat' WHERE paddid = 4 AND nyear = 2026");
    db.exec("UPDATE paddock SET usable = 0 WHERE paddid = 6");
    PaddockMarginScreen w(f.s);
    EXPECT_EQ(w.enterpriseName->text(), "Canola");
    EXPECT_EQ(w.grid->shownCount(), 2) << "wheat's earlier lines still listed under the paddock";
    ASSERT_TRUE(type(w, shownLine(w, "MAP fertiliser"), Col::Price, "1900"));
    EXPECT_FALSE(w.paddockBox->isEnabled()) << "the paddock cannot change while a change is pending";
    w.grid->goToPosition(w.grid->shownCount() - 1, w.column(Col::Shortcut));
    w.grid->downArrow();
    w.grid->focusCell(w.grid->shownCount() - 1, w.column(Col::Shortcut));
    enterLine(w, w.grid->shownCount() - 1, "Canola fert", "0.1", "1000");
    EXPECT_EQ(cell(w, w.grid->shownCount() - 1, Col::Total), "11,500");
    ASSERT_TRUE(w.doSave());
    EXPECT_EQ(db.scalar("SELECT entid FROM items WHERE paddid = 1 AND nyear = 2026 AND descp = 'MAP fertiliser'").toInt(), 1);
    EXPECT_EQ(db.scalar("SELECT entid FROM items WHERE paddid = 1 AND nyear = 2026 AND descp = 'Canola fert'").toInt(), 2);

    w.choosePaddock("River flat");
    EXPECT_EQ(w.areaBox->text(), "115.00") << "of two of one name, the one stored first";
    w.choosePaddock("Woolshed");
    EXPECT_EQ(w.areaBox->text(), "0.00");
    enterLine(w, 0, "Nothing", "2", "10");
    EXPECT_EQ(cell(w, 0, Col::Total), "0");
    ASSERT_TRUE(type(w, 0, Col::Total, "500"));
    EXPECT_EQ(cell(w, 0, Col::Total), "0");
    EXPECT_EQ(cell(w, 0, Col::Price), "0.00");
    w.doReject();
}

// No paddock in use in a year: no grid, nothing saved without a paddock. An
// empty register: the notice and Exit alone.
TEST(PaddockMargins, NoPaddockInUseAndAnEmptyRegister)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    db.exec("DELETE FROM padd WHERE nyear = 2027");
    {
        PaddockMarginScreen w(f.s);
        w.show();
        EXPECT_FALSE(w.notice->isVisible());
        w.chooseYear(2027);
        EXPECT_FALSE(w.grid->isVisible());
        EXPECT_EQ(w.paddockBox->count(), 0);
        EXPECT_EQ(w.areaBox->text(), "0.00");
        EXPECT_TRUE(w.lines().shown().isEmpty()) << "2027's lines without a paddock are not this screen's";
    }
    const int lines = db.scalar("SELECT count(*) FROM items").toInt();
    db.exec("UPDATE items SET ldelete = 1 WHERE num = (SELECT min(num) FROM items)"); // marked by another screen
    db.exec("DELETE FROM padd");
    db.exec("UPDATE items SET paddid = 0");
    db.exec("DELETE FROM paddock");
    PaddockMarginScreen w(f.s);
    w.show();
    EXPECT_TRUE(w.notice->isVisible());
    EXPECT_EQ(w.notice->text(), "Paddocks have not been set up yet");
    EXPECT_FALSE(w.grid->isVisible());
    EXPECT_FALSE(w.yearBox->isVisible());
    EXPECT_FALSE(w.paddockBox->isVisible());
    EXPECT_FALSE(w.areaBox->isVisible());
    EXPECT_FALSE(w.saveButton()->isVisible());
    EXPECT_FALSE(w.deleteButton()->isVisible());
    EXPECT_TRUE(w.exitButton()->isVisible());
    w.doExit();
    EXPECT_EQ(db.scalar("SELECT count(*) FROM items").toInt(), lines - 1) << "Exit still removes the marked lines";
}

// The older screen: one enterprise-year's lines of one paddock, the paddock
// chooser enabled while editing, Save over every paddock; whole units.
TEST(OlderPaddockMargins, LinesOfEveryPaddockSavedTogether)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    db.exec("UPDATE gentemp SET cptype = 'C'");
    OlderPaddockMarginScreen w(f.s);
    w.show();
    EXPECT_EQ(w.windowTitle(), "Cropping gross margins by paddocks");
    EXPECT_EQ(w.enterpriseBox->currentText(), "Canola");
    EXPECT_EQ(w.paddockBox->currentText(), "Top hill");
    EXPECT_EQ(w.grid->shownCount(), 1) << "canola's lines have no paddock: a blank line";

    w.chooseEnterprise("Wheat");
    EXPECT_EQ(listed(w.paddockBox), QStringList({"River flat", "Windmill"}));
    EXPECT_EQ(w.paddockBox->currentText(), "River flat");
    EXPECT_EQ(w.grid->shownCount(), 2);
    // No area: quantity x price, rounded to whole units (3 x 2.55 = 7.65).
    const int map = shownLine(w, "MAP fertiliser");
    ASSERT_TRUE(type(w, map, Col::Quantity, "3"));
    ASSERT_TRUE(type(w, map, Col::Price, "2.55"));
    EXPECT_EQ(cell(w, map, Col::Total), "8");
    ASSERT_TRUE(w.editing());
    EXPECT_TRUE(w.paddockBox->isEnabled());
    w.choosePaddock("Windmill");
    const int windmill = shownLine(w, "Urea top-dressing");
    ASSERT_TRUE(type(w, windmill, Col::Total, "500"));
    ASSERT_TRUE(w.doSave());
    EXPECT_EQ(db.scalar("SELECT amt FROM items WHERE entid = 1 AND paddid = 1 AND descp = 'MAP fertiliser'").toDouble(), 8);
    EXPECT_EQ(db.scalar("SELECT amt FROM items WHERE entid = 1 AND paddid = 4 AND descp = 'Urea top-dressing'").toDouble(), 500);

    // A year without a crop: no grid.
    db.exec("UPDATE ent SET lorp = 'O' WHERE nyear = 2028 AND lorp = 'C'");
    OlderPaddockMarginScreen again(f.s);
    again.show();
    again.chooseYear(2028);
    EXPECT_FALSE(again.grid->isVisible());
    EXPECT_EQ(again.paddockBox->count(), 0);
}

// Every launcher's screen is there to open by name.
TEST(PaddockMargins, TheScreensAreRegistered)
{
    for (const char* t : {"gmcrop", "gmpasture", "gmanimal", "gmbypaddock", "gmpadd"})
        EXPECT_TRUE(ui::hasTarget(t)) << t;
}
