// The purchase and sale screens of non-current assets on the demonstration farm.
#include "fixedassets/assetrecord.h"
#include "fixedassets/screens/ncapurchases.h"
#include "sessionfixture.h"
#include "store/budgetlines.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace tv;
using namespace tv::fixedassets;
using tv::fixedassets::screens::AssetGrid;
using tv::fixedassets::screens::NcaPurchasesScreen;

namespace {
// Assets and items as stored, for before/after comparisons.
QString snapshot(store::Database& db)
{
    QString out;
    for (const QVariantMap& r : db.rows("SELECT nnom, nglid, cname, bpurvalue, dpurdate, purnum, bsalevalue, dsaledate, salnum, "
                                        "saleyear, lused, ldelete FROM assets ORDER BY nnom"))
        out += QStringList(r.keys()).join(',') + ":" + [&] { QStringList v; for (const QVariant& x : r) v << x.toString(); return v.join(','); }() + "\n";
    for (const QVariantMap& r : db.rows("SELECT num, nglid, npr, nyear, nband, descp, amt, nmth, nca, ldelete FROM items WHERE nca = 1 ORDER BY num")) {
        QStringList v;
        for (const QVariant& x : r)
            v << x.toString();
        out += v.join(',') + "\n";
    }
    return out;
}

QList<int> shownNumbers(const AssetGrid* g)
{
    QList<int> n;
    for (int r : g->shownRows())
        n << g->value(r, "nnom").toInt();
    return n;
}
} // namespace

TEST(NcaPurchases, ListsThePlanPurchasesOfTheChosenRowAndSavesThemUnchanged)
{
    test::SessionFixture f;
    const QString before = snapshot(f.s.db);
    NcaPurchasesScreen w(f.s);
    EXPECT_EQ(w.windowTitle(), "Non-current asset purchases");
    EXPECT_EQ(w.chosenRow(), 702);
    EXPECT_EQ(shownNumbers(w.grid), (QList<int>{8, 9})); // opening assets and land are not listed
    EXPECT_TRUE(w.notice->isHidden());
    w.chooseRow(703);
    EXPECT_EQ(shownNumbers(w.grid), QList<int>{13});
    // A no-change edit and Save rewrites every listed asset and item as it was.
    w.grid->typeInto(0, AssetGrid::Serial, "Hino 500 FD");
    ASSERT_TRUE(w.editing());
    ASSERT_TRUE(w.doSave());
    w.doExit();
    EXPECT_EQ(snapshot(f.s.db), before);
}

TEST(NcaPurchases, DateWindowYearsRateAndANewAsset)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    NcaPurchasesScreen w(f.s);
    const int last = f.s.db.scalar("SELECT max(num) FROM items").toInt();
    w.grid->goToPosition(1, AssetGrid::Name);
    w.grid->downArrow();
    ASSERT_EQ(w.grid->shownCount(), 3);
    const int r = w.grid->shownRow(2);
    EXPECT_EQ(w.grid->value(r, "cname").toString(), "<<< New name >>>");
    EXPECT_EQ(w.grid->value(r, "dpurdate").toDate(), QDate(2026, 7, 1));
    // Both ends of the window: 1 Jul 2026 to 30 Jun 2029.
    struct { const char* typed; QDate kept; bool warned; } dates[] = {
        {"30/06/2026", {2026, 7, 1}, true},
        {"01/07/2026", {2026, 7, 1}, false},
        {"30/06/2029", {2029, 6, 30}, false},
        {"01/07/2029", {2029, 6, 30}, true},
    };
    for (const auto& d : dates) {
        const int n = msgs.messages.size();
        w.grid->typeInto(2, AssetGrid::Date, d.typed);
        EXPECT_EQ(w.grid->value(r, "dpurdate").toDate(), d.kept) << d.typed;
        EXPECT_EQ(msgs.messages.size() > n, d.warned) << d.typed;
        if (d.warned)
            EXPECT_EQ(msgs.last(), "This date is not within the selected years");
    }
    w.grid->typeInto(2, AssetGrid::Name, "Baler");
    w.grid->typeInto(2, AssetGrid::Price, "45000");
    w.grid->typeInto(2, AssetGrid::Date, "15/03/2027");
    w.grid->typeInto(2, AssetGrid::YearsMan, "3");
    EXPECT_DOUBLE_EQ(w.grid->value(r, "nrateman").toDouble(), 33.333);
    w.grid->typeInto(2, AssetGrid::RateTax, "15");
    EXPECT_DOUBLE_EQ(w.grid->value(r, "nyrtax").toDouble(), 7);
    ASSERT_TRUE(w.doSave());
    const int nnom = f.s.db.scalar("SELECT nnom FROM assets WHERE cname = 'Baler'").toInt();
    EXPECT_EQ(nnom, 18); // after every opening asset and parcel
    const Asset a = *findAsset(f.s.db, nnom);
    EXPECT_EQ(a.purnum, last + 1);
    const store::BudgetLine l = *store::findBudgetLine(f.s.db, a.purnum);
    EXPECT_EQ(l.amt, 45000);
    EXPECT_EQ(l.nyear, 2026);
    EXPECT_EQ(l.nmth, 9);
    EXPECT_EQ(a.nglidname, "Plant and machinery");
}

TEST(NcaPurchases, SaveRefusesAnEmptyDateAndNamesTheAsset)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    NcaPurchasesScreen w(f.s);
    const int assets = f.s.db.scalar("SELECT count(*) FROM assets").toInt();
    w.grid->goToPosition(1, AssetGrid::Name);
    w.grid->downArrow();
    w.grid->typeInto(2, AssetGrid::Name, "Baler");
    w.grid->setValue(w.grid->shownRow(2), "dpurdate", QVariant()); // as a cleared cell would leave it
    EXPECT_FALSE(w.doSave());
    EXPECT_TRUE(msgs.last().contains("\"Baler\" has no purchase date"));
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM assets").toInt(), assets);
    // Reject of the never-saved line keeps its default date.
    w.doReject();
    ASSERT_EQ(w.grid->shownCount(), 3);
    EXPECT_EQ(w.grid->value(w.grid->shownRow(2), "dpurdate").toDate(), QDate(2026, 7, 1));
}

TEST(NcaPurchases, DeleteUntypedLinesAndUsedAssets)
{
    test::SessionFixture f;
    test::MessageRecorder msgs(true);
    f.s.db.exec("UPDATE assets SET lused = 1 WHERE nnom = 9");
    const QString before = snapshot(f.s.db);
    {
        NcaPurchasesScreen w(f.s);
        w.grid->focusCell(1, AssetGrid::Name); // the telehandler is used
        EXPECT_TRUE(w.deleteButton()->isHidden());
        w.grid->downArrow(); // a new line never typed in
        w.doExit();
    }
    EXPECT_EQ(snapshot(f.s.db), before);

    NcaPurchasesScreen w(f.s);
    w.grid->focusCell(0, AssetGrid::Name); // the chaser bin
    EXPECT_FALSE(w.deleteButton()->isHidden());
    const int purnum = findAsset(f.s.db, 8)->purnum;
    w.deleteCurrent();
    EXPECT_EQ(shownNumbers(w.grid), QList<int>{9});
    EXPECT_TRUE(findAsset(f.s.db, 8)); // nothing goes before leaving
    w.doExit();
    EXPECT_FALSE(findAsset(f.s.db, 8));
    EXPECT_FALSE(store::findBudgetLine(f.s.db, purnum));
}
