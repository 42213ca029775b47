/*
 * Drives the opening balances screen against a fixture database, comparing what its grid lists
 * with what it writes to nominal. Each test builds a fresh session, prepares general, nominal or
 * the import target where it needs to, and only then constructs the screen. Edits go through the
 * grid, and end with doSave or doReject before another import can run.
 */
#include "fixedassets/openingbalances.h"
#include "fixedassets/screens/openingbalances.h"
#include "sessionfixture.h"
#include "ui/registry.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

using namespace tv;
using tv::fixedassets::screens::OpeningBalancesScreen;

namespace {
// The opening values of every chart row, for before/after comparisons.
QString openingValues(store::Database& db)
{
    QString out;
    // Ordering by rid gives two snapshots the same row sequence, so comparing the strings reveals
    // a changed value on either basis.
    for (const QVariantMap& r : db.rows("SELECT nglid, bopenvm, bopenvt FROM nominal ORDER BY rid"))
        out += QStringLiteral("%1 %2 %3\n").arg(r["nglid"].toString(), r["bopenvm"].toString(), r["bopenvt"].toString());
    return out;
}

QList<int> shownRows(const OpeningBalancesScreen& w)
{
    QList<int> ids;
    for (int r : w.grid->shownRows())
        ids << w.grid->value(r, "nglid").toInt();
    return ids;
}
} // namespace

TEST(OpeningBalances, TheRowsOfEachBand)
{
    test::SessionFixture f;
    // Both settings matter: num9 nominates row 602, and num17 = 2 puts replacement costs in use.
    // With num17 at 0 or 1 the row is listed.
    f.s.db.exec("UPDATE general SET num9 = 602, num17 = 2");
    OpeningBalancesScreen w(f.s);
    EXPECT_EQ(w.windowTitle(), "Opening balances");
    EXPECT_EQ(w.band(), 6);
    EXPECT_EQ(shownRows(w), QList<int>{601}); // the replacement fund is left out
    EXPECT_EQ(w.grid->text(0, OpeningBalancesScreen::Amount), "18,500");
    w.showBand(8);
    EXPECT_EQ(shownRows(w), (QList<int>{2, 801})); // the GST account is listed
    w.showBand(10);
    EXPECT_EQ(w.grid->shownCount(), 0); // the capital account never is, so the band is empty
    EXPECT_EQ(w.bandBox->text(), w.bandButton[3]->text());
    // With num9 at 0 no row is nominated, so 602 appears although num17 is still 2.
    f.s.db.exec("UPDATE general SET num9 = 0");
    OpeningBalancesScreen all(f.s);
    EXPECT_EQ(shownRows(all), (QList<int>{601, 602}));
}

// While replacement costs are not in use the nominated row is an ordinary
// current asset: its opening value, which every balance sheet shows, is listed.
TEST(OpeningBalances, TheNominatedReplacementRowIsListedWhileReplacementCostsAreNotInUse)
{
    test::SessionFixture f;
    f.s.db.exec("UPDATE nominal SET bopenvm = 5000, bopenvt = 5000 WHERE nglid = 602");
    ASSERT_EQ(f.s.db.scalar("SELECT num9 FROM general").toInt(), 602);
    for (int num17 : {0, 1}) {
        f.s.db.exec("UPDATE general SET num17 = ?", {num17});
        OpeningBalancesScreen w(f.s);
        ASSERT_EQ(shownRows(w), (QList<int>{601, 602})) << num17;
        EXPECT_EQ(w.grid->text(1, OpeningBalancesScreen::Amount), "5,000");
    }
}

TEST(OpeningBalances, SavingABandWritesItsRowsOnBothBasesOnly)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    OpeningBalancesScreen w(f.s);
    w.showBand(9);
    ASSERT_EQ(shownRows(w), QList<int>{901});
    // Taken before the edit, while 901 still holds 250000 on both bases.
    const QString others = openingValues(f.s.db);
    w.grid->typeInto(0, OpeningBalancesScreen::Amount, "312,000");
    EXPECT_TRUE(w.editing());
    EXPECT_FALSE(w.bandButton[0]->isEnabled());
    EXPECT_FALSE(w.importButton->isEnabled());
    w.close(); // the close box refuses while a change waits
    EXPECT_EQ(msgs.last(), "Save or reject changes before exiting");
    ASSERT_TRUE(w.doSave());
    EXPECT_DOUBLE_EQ(f.s.db.scalar("SELECT bopenvm FROM nominal WHERE nglid = 901").toDouble(), 312000);
    EXPECT_DOUBLE_EQ(f.s.db.scalar("SELECT bopenvt FROM nominal WHERE nglid = 901").toDouble(), 312000);
    // Puts 901 back to its snapshot value, so a difference left in the comparison below can only
    // come from another row that the save touched.
    f.s.db.exec("UPDATE nominal SET bopenvm = 250000, bopenvt = 250000 WHERE nglid = 901");
    EXPECT_EQ(openingValues(f.s.db), others);
}

TEST(OpeningBalances, ImportHandsOverAndReloadsEveryBand)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    // A stand-in for the trial-balance import.
    ui::registerTarget("importtb", [](shell::Session& s, QWidget*) {
        // Changes bopenvm alone, so the 4,321 expected later also shows which column the grid
        // reads.
        s.db.exec("UPDATE nominal SET bopenvm = 4321 WHERE nband IN (6, 8, 9, 10)");
    });
    OpeningBalancesScreen w(f.s);
    EXPECT_TRUE(w.importButton->isVisibleTo(&w));
    w.grid->typeInto(0, OpeningBalancesScreen::Amount, "5");
    w.importData(); // not while editing
    EXPECT_NE(f.s.db.scalar("SELECT bopenvm FROM nominal WHERE nglid = 601").toDouble(), 4321);
    // Ends the pending edit; without this the second importData would be refused like the first.
    w.doReject();
    w.importData();
    EXPECT_FALSE(w.editing());
    EXPECT_EQ(w.grid->text(0, OpeningBalancesScreen::Amount), "4,321");
    // Band 9 was not on screen during the import, yet must show the imported value too.
    w.showBand(9);
    EXPECT_EQ(w.grid->text(0, OpeningBalancesScreen::Amount), "4,321");
}
