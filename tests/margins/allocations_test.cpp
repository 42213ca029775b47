/*
 * Checks how percentage shares of assets, overheads and private items are loaded into a sheet,
 * changed, and stored as one row for each combination of item and enterprise. The first tests
 * drive the sheet directly; the later ones go through the screen, where a cell edit changes a
 * share and closing the window writes the shares back. A share is identified by kind, item and
 * enterprise together, since an asset and a chart row can have the same number. The database is
 * read after storing or closing to see which rows were kept, dropped or zeroed.
 */
#include "margins/allocations.h"
#include "margins/screens/allocationscreen.h"
#include "sessionfixture.h"
#include "store/error.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>

using namespace tv;
using namespace tv::margins;

namespace {

int shareOf(store::Database& db, int kind, int item, int entid)
{
    return db.scalar("SELECT nperc FROM allocs WHERE ntype = ? AND nglid = ? AND entid = ?", {kind, item, entid}).toInt();
}

int count(store::Database& db, const QString& where = "1")
{
    return db.scalar("SELECT count(*) FROM allocs WHERE " + where).toInt();
}

} // namespace

TEST(Allocations, LeavingStoresEveryCombinationAndDropsVanishedEnterprises)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    db.exec("DELETE FROM allocs");
    // The new chart row deliberately has the number of an existing asset, 12. A lookup that
    // ignored the kind would mix the shares of the two.
    db.exec("INSERT INTO nominal (nglid, norder, nband, cname, npr) VALUES (12, 90, 4, 'Row twelve', -1)");
    db.exec("INSERT INTO allocs (ntype, entid, nglid, nperc) VALUES (1, 99, 4, 50)");  // an enterprise since deleted
    db.exec("INSERT INTO allocs (ntype, entid, nglid, nperc) VALUES (1, 1, 777, 40)"); // an asset since deleted
    AllocationSheet s = loadAllocations(db);
    EXPECT_EQ(s.enterprises.size(), 10);
    EXPECT_EQ(s.assetRows.size(), 3) << "band-7 rows that are not land";
    s.setShare(AssetShare, 12, 1, 60);   // the quad bike
    s.setShare(AssetShare, 12, 2, 90);
    s.setShare(OverheadShare, 12, 1, 7); // chart row 12
    // A page is a list of indexes into items, not of item numbers, hence the step through s.items
    // to reach number 12.
    const int row12 = s.page(OverheadShare).last();
    EXPECT_EQ(s.items[row12].item, 12);
    int quad = -1;
    for (int i : s.page(AssetShare, 703))
        if (s.items[i].item == 12)
            quad = i;
    ASSERT_NE(quad, -1);
    // 60 + 90 = 150: a total above 100 is neither refused nor scaled down.
    EXPECT_EQ(s.total(s.items[quad]), 150) << "stored as typed";
    storeAllocations(db, s);
    // The extra 1 is the row for asset 777, which is not among the sheet's items but belongs to an
    // enterprise that still exists. The row of enterprise 99 has gone.
    EXPECT_EQ(count(db), s.items.size() * 10 + 1) << "every item x enterprise, zeros included, and the deleted asset's";
    EXPECT_EQ(shareOf(db, AssetShare, 12, 2), 90);
    EXPECT_EQ(shareOf(db, OverheadShare, 12, 1), 7);
    EXPECT_EQ(shareOf(db, AssetShare, 12, 3), 0);
    EXPECT_EQ(count(db, "entid = 99"), 0);
    EXPECT_EQ(shareOf(db, AssetShare, 777, 1), 40);
    storeAllocations(db, loadAllocations(db));
    EXPECT_EQ(count(db), s.items.size() * 10 + 1) << "storing again adds nothing";

    // Zeroing the overheads leaves the assets.
    AllocationSheet z = loadAllocations(db);
    z.zeroPage(OverheadShare);
    EXPECT_EQ(z.share(OverheadShare, 12, 1), 0);
    EXPECT_EQ(z.share(AssetShare, 12, 2), 90);

    // No enterprise at all: every share goes.
    db.exec("DELETE FROM entone");
    // With no enterprise left the row of asset 777 goes too, although it survived the earlier
    // stores.
    storeAllocations(db, loadAllocations(db));
    EXPECT_EQ(count(db), 0);
}

TEST(Allocations, AFailingStoreChangesNothing)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    // Row ids are part of the snapshot, so deleting the rows and inserting equal ones would also
    // count as a change.
    const auto before = db.rows("SELECT * FROM allocs ORDER BY rid");
    AllocationSheet s = loadAllocations(db);
    s.setShare(OverheadShare, 401, 1, 55);
    // The trigger fails the insert itself. Whatever the store did before that point has to be
    // undone with it.
    db.exec("CREATE TEMP TRIGGER failalloc BEFORE INSERT ON allocs BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    EXPECT_THROW(storeAllocations(db, s), Error);
    EXPECT_EQ(db.rows("SELECT * FROM allocs ORDER BY rid"), before);
}

TEST(AllocationScreen, OneColumnPerEnterpriseHoweverManyAndTheNoticeWithoutAssetRows)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    // Ten more join the ten of the demonstration set. Column 0 is the total, so enterprise columns
    // run from 1 to 20.
    for (int e = 11; e <= 20; ++e)
        db.exec("INSERT INTO entone (entid, cname, lorp) VALUES (?, ?, 'O')", {e, QString("Extra %1").arg(e)});
    {
        screens::AllocationScreen w(f.s);
        EXPECT_EQ(w.grid->columnCount(), 1 + 20) << "Total and twenty enterprises";
        w.choosePage(OverheadShare);
        ASSERT_GT(w.grid->rowCount(), 0);
        w.grid->item(0, 20)->setText("60"); // the twentieth enterprise
        w.grid->item(0, 19)->setText("90");
        // 100 + 60 + 90 = 250, worked out again as soon as the cells are edited.
        EXPECT_EQ(w.grid->item(0, 0)->text(), "250") << "wages: the demonstration's 100 % and 60 + 90, as typed";
        EXPECT_EQ(w.grid->verticalHeaderItem(0)->text(), "Wages   250 %") << "name and total stay in view";
        {
            // Zeroing asks first; this recorder answers yes. The page chosen just before decides
            // which kind is cleared, so kinds 1 and 2 must keep their shares.
            test::MessageRecorder yes(true);
            w.choosePage(PrivateShare);
            w.zeroAll();
            EXPECT_EQ(yes.last(), "Do you want to zero all values");
        }
        // Closing stores the sheet, and the queries after this block read what it wrote.
        w.close();
    }
    EXPECT_EQ(db.scalar("SELECT nperc FROM allocs WHERE ntype = 2 AND entid = 20 AND nglid = 401").toInt(), 60);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM allocs WHERE ntype = 3 AND nperc <> 0").toInt(), 0);
    EXPECT_GT(db.scalar("SELECT count(*) FROM allocs WHERE ntype = 1 AND nperc <> 0").toInt(), 0) << "other pages kept";

    // Land rows are left out of the asset rows, so marking the whole of band 7 as land leaves
    // none, and the notice takes the grid's place.
    db.exec("UPDATE nominal SET land = 1 WHERE nband = 7");
    db.exec("DELETE FROM entone WHERE entid = 20");
    screens::AllocationScreen w(f.s);
    EXPECT_FALSE(w.notice->isHidden());
    EXPECT_TRUE(w.grid->isHidden());
    EXPECT_FALSE(w.overheadsOption->isEnabled());
    w.close();
    // Closing stores even while the grid is hidden, which clears out the shares of the enterprise
    // just deleted.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM allocs WHERE entid = 20").toInt(), 0);
}

TEST(AllocationScreen, AShareThatIsNoWholeNumberIsRefusedWithAMessage)
{
    test::SessionFixture f;
    test::MessageRecorder msgs(false);
    screens::AllocationScreen w(f.s);
    w.choosePage(OverheadShare);
    ASSERT_GT(w.grid->rowCount(), 0);
    w.grid->item(0, 1)->setText("40");
    // Messages are counted from here, so that each refusal can be shown to add exactly one and
    // each accepted entry none.
    const int shown = msgs.messages.size();
    // A refused text puts back the 40 that stood in the cell. Spaces around a number are ignored,
    // a negative share is accepted, and an empty cell means 0.
    struct Case {
        const char* typed;
        bool refused;
        const char* after;
    } cases[] = {{"12.5", true, "40"}, {"half", true, "40"}, {"1/2", true, "40"}, {" 35 ", false, "35"},
                 {"-10", false, "-10"}, {"", false, "0"}};
    int refusals = 0;
    for (const Case& c : cases) {
        w.grid->item(0, 1)->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(w.grid->item(0, 1)->text(), c.after) << c.typed;
        if (c.refused) {
            ++refusals;
            EXPECT_EQ(msgs.messages.size(), shown + refusals) << c.typed;
            EXPECT_TRUE(msgs.last().contains(QString::fromUtf8(c.typed))) << msgs.last().toStdString();
        } else {
            EXPECT_EQ(msgs.messages.size(), shown + refusals) << c.typed;
            // Back to 40, so that the next case starts from a known value and the last one leaves
            // 40 to be stored on closing.
            w.grid->item(0, 1)->setText("40");
        }
    }
    w.close();
    // Column 1 belongs to the first enterprise in row order, so its number is looked up instead of
    // assumed.
    const int first = f.s.db.scalar("SELECT entid FROM entone ORDER BY rid LIMIT 1").toInt();
    EXPECT_EQ(shareOf(f.s.db, OverheadShare, 401, first), 40);
}
