#include "fixedassets/assetimport.h"
#include "fixedassets/screens/assetgrid.h"
#include "fixedassets/screens/openingassets.h"
#include "platform/spreadsheet.h"
#include "sessionfixture.h"
#include "ui/registry.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace tv;
using namespace tv::fixedassets;
using namespace tv::fixedassets::screens;

TEST(AssetRules, YearsAndRateFollowEachOther)
{
    EXPECT_DOUBLE_EQ(rateForYears(8), 12.5);
    EXPECT_DOUBLE_EQ(rateForYears(3), 33.333);
    EXPECT_DOUBLE_EQ(rateForYears(0), 0);
    EXPECT_DOUBLE_EQ(yearsForRate(15), 7); // 6.67, whole
    EXPECT_DOUBLE_EQ(yearsForRate(0), 0);
    EXPECT_DOUBLE_EQ(yearsForRate(1), 99); // 100 years do not fit the field
}

namespace {
QList<int> shownNumbers(const OpeningAssetsScreen& w)
{
    QList<int> n;
    for (int r : w.grid->shownRows())
        n << w.grid->value(r, "nnom").toInt();
    return n;
}
int counter(store::Database& db) { return db.scalar("SELECT nprevno FROM counter WHERE cfilename = 'assets'").toInt(); }
} // namespace

TEST(OpeningAssetsScreen, ListsTheOpeningAssetsAndKeepsTheirTaxationSettings)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    OpeningAssetsScreen w(f.s);
    EXPECT_EQ(w.rowBox->currentText(), "Plant and machinery"); // land is not offered
    EXPECT_EQ(shownNumbers(w), (QList<int>{4, 5, 6, 7})); // the chaser bin is bought in the plan
    EXPECT_FALSE(w.importButton->isVisibleTo(&w));         // assets exist
    ui::GridEditor* g = w.grid;
    // A serial of the mask's 15 characters, capitals and digits, shows whole.
    EXPECT_EQ(g->text(0, AssetGrid::Serial), "1RW6155RLMD0123");
    EXPECT_GT(g->columnWidth(AssetGrid::Serial), g->fontMetrics().horizontalAdvance("1RW6155RLMD0123") + 8);
    g->typeInto(0, AssetGrid::Name, "Tractor JD 6155R (2)");
    g->typeInto(0, AssetGrid::YearsMan, "8");
    EXPECT_DOUBLE_EQ(g->value(g->shownRow(0), "nrateman").toDouble(), 12.5);
    g->typeInto(0, AssetGrid::Date, "01/07/2026"); // the base year's first day
    EXPECT_EQ(msgs.last(), "Purchase date must be earlier than the start date");
    EXPECT_EQ(g->text(0, AssetGrid::Date), "30/06/2026"); // the day before the base year
    ASSERT_TRUE(w.doSave());
    const auto a = findAsset(f.s.db, 4);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->cname, "Tractor JD 6155R (2)");
    EXPECT_EQ(a->ctypetax, "D"); // kept, as are its years and rate
    EXPECT_DOUBLE_EQ(a->nyrtax, 4);
    EXPECT_DOUBLE_EQ(a->nratetax, 22.5);
    EXPECT_DOUBLE_EQ(findAsset(f.s.db, 5)->nyrman, 10); // an untouched line is not rewritten
}

TEST(OpeningAssetsScreen, NewLinesDatesDeleteAndLeaving)
{
    test::SessionFixture f;
    test::MessageRecorder msgs(true);
    OpeningAssetsScreen w(f.s);
    ui::GridEditor* g = w.grid;
    g->goToPosition(g->shownCount() - 1, AssetGrid::Name);
    g->downArrow();
    const int p = g->shownCount() - 1;
    g->focusCell(p, AssetGrid::Name);
    const int nnom = g->value(g->shownRow(p), "nnom").toInt();
    EXPECT_GT(nnom, 10);
    EXPECT_EQ(g->text(p, AssetGrid::Name), "<<< New name >>>");
    EXPECT_EQ(g->text(p, AssetGrid::Date), "30/06/2026");
    EXPECT_TRUE(w.editing());
    g->typeInto(p, AssetGrid::Price, "1500");
    w.doReject(); // a line never saved: a new name, no price, the default date again
    ASSERT_EQ(g->shownCount(), 5);
    EXPECT_EQ(g->text(4, AssetGrid::Price), "0");
    EXPECT_EQ(g->text(4, AssetGrid::Date), "30/06/2026");
    // A line without a date is refused at Save.
    g->typeInto(4, AssetGrid::Price, "2500");
    g->typeInto(4, AssetGrid::Date, "");
    EXPECT_FALSE(w.doSave());
    EXPECT_TRUE(w.editing());
    g->typeInto(4, AssetGrid::Date, "15/5/2020");
    ASSERT_TRUE(w.doSave());
    EXPECT_DOUBLE_EQ(findAsset(f.s.db, nnom)->bpurvalue, 2500);

    // A sold asset offers no Delete; another does, and asks first.
    f.s.db.exec("UPDATE assets SET lused = 1 WHERE nnom = 5");
    w.reload();
    g->focusCell(1, AssetGrid::Name);
    EXPECT_FALSE(w.deleteButton()->isVisibleTo(&w));
    g->focusCell(2, AssetGrid::Name); // number 6
    EXPECT_TRUE(w.deleteButton()->isVisibleTo(&w));
    w.doDelete();
    EXPECT_EQ(msgs.lastTitle(), "Deleting asset");
    EXPECT_EQ(msgs.last(), "Do you wish to delete asset\n\n     Air seeder and bar");
    EXPECT_FALSE(shownNumbers(w).contains(6));
    EXPECT_EQ(w.grid->currentId().toInt(), 5); // the highest number below it
    w.reload(); // a deletion outlives a reload until leaving
    EXPECT_FALSE(shownNumbers(w).contains(6));
    f.s.db.exec("UPDATE counter SET nprevno = 90 WHERE cfilename = 'assets'"); // numbers taken and never used
    w.doExit();
    EXPECT_FALSE(findAsset(f.s.db, 6));
    EXPECT_EQ(counter(f.s.db), nnom + 1);
    EXPECT_EQ(findAsset(f.s.db, nnom)->nglidname, "Plant and machinery");
}

TEST(OpeningAssetsScreen, TheImportIsOfferedWhileNoAssetExistsAndListsItsRows)
{
    test::SessionFixture f;
    f.s.db.exec("DELETE FROM assets");
    f.s.db.exec("UPDATE counter SET nprevno = 1 WHERE cfilename = 'assets'");
    ui::registerTarget("importassets", [](shell::Session& s, QWidget*) {
        importAssetRegister(s.db, platform::readWorkbook(test::sourceDir() + "/tests/fixtures/fixedassets/expassets.xls"));
    });
    OpeningAssetsScreen w(f.s);
    EXPECT_TRUE(w.importButton->isVisibleTo(&w));
    ASSERT_EQ(w.grid->shownCount(), 1); // a first line of the row
    EXPECT_EQ(w.grid->text(0, AssetGrid::Name), "<<< New name >>>");
    w.importData();
    EXPECT_EQ(shownNumbers(w), QList<int>{1}); // the header of plant and machinery, once
    w.chooseRow(704);
    EXPECT_EQ(shownNumbers(w), QList<int>{5});
    EXPECT_FALSE(w.importButton->isVisibleTo(&w));
    w.grid->goToPosition(0, AssetGrid::Name);
    w.grid->downArrow();
    w.grid->focusCell(1, AssetGrid::Name);
    EXPECT_EQ(w.grid->value(w.grid->shownRow(1), "nnom").toInt(), 6); // after the highest imported
}

TEST(OpeningAssetsScreen, WithoutAssetRowsTheNoticeShows)
{
    test::SessionFixture f;
    f.s.db.exec("UPDATE nominal SET nband = 6 WHERE nband = 7 AND coalesce(land, 0) = 0");
    OpeningAssetsScreen w(f.s);
    EXPECT_TRUE(w.notice->isVisibleTo(&w));
    EXPECT_EQ(w.notice->text(), "Non-current asset rows have not been set up");
    EXPECT_FALSE(w.grid->isVisibleTo(&w));
    EXPECT_FALSE(w.rowBox->isEnabled());
}
