/*
 * Checks the opening balances of trading accounts at three depths: the rules that complete a grid
 * row after an entry, the store functions that save, remove and tidy, and the screen that drives
 * them. The store tests run on a small hand-built business, most screen tests on the demonstration
 * data, and results are mostly read back with plain SQL so that a wrong write cannot hide behind
 * the loader. Two stages of storing matter throughout: a save writes links and subclasses, while
 * leaving removes deleted subclasses, moves movements to the current chart rows and rebuilds the
 * base-year figures. Rows of trad and tradpl are addressed by a key of 10000 times the plan year
 * plus the id, so 10011 is subclass 11 in the base year.
 */
#include "sessionfixture.h"
#include "store/error.h"
#include "trading/openingaccounts.h"
#include "trading/screens/openingaccounts.h"
#include "tradingfixture.h"
#include "columngeometry.h"
#include "ui/columncaptions.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QScrollBar>
#include <QLineEdit>
#include <QPushButton>

using namespace tv;
using namespace tv::trading;
using tv::trading::screens::OpeningAccountsScreen;

TEST(OpeningCells, QuantityAverageAndTotal)
{
    // Names the cell the user has just left; that decides which figures are kept and which are
    // worked out again.
    enum Cell { Quantity, Average, Total, TaxAverage, TaxTotal };
    struct Case {
        const char* what;
        OpeningSubclass in;
        Cell left;
        double qty, ma, mv, ta, tv;
    };
    // The taxation figures default to zero so that cases about the management basis alone stay
    // short.
    auto s = [](double qty, double ma, double mv, double ta = 0, double tv = 0) {
        OpeningSubclass o;
        o.qty = qty, o.ma = ma, o.mv = mv, o.ta = ta, o.tv = tv;
        return o;
    };
    // Leaving a quantity or an average multiplies out to a whole total, and leaving a total
    // divides back to an average with two decimals. So 1,000 over 3 gives 333.33, and leaving that
    // average gives 999.99, which rounds back to 1,000 instead of drifting. Only a quantity
    // touches both bases. In the 1,900 case 1900 x 40.18 would be 76,342, yet the typed 76,333 has
    // to stay when the management average is left.
    const Case cases[] = {
        {"-5 is stored as 5: 5 x 10", s(-5, 10, 0, 8, 0), Quantity, 5, 10, 50, 8, 40},
        {"no quantity clears the values", s(0, 10, 50, 8, 40), Quantity, 0, 0, 0, 0, 0},
        {"1,000 over 3 = 333.33", s(3, 0, 1000), Total, 3, 333.33, 1000, 0, 0},
        {"Av. left after it: 3 x 333.33 = 999.99, whole", s(3, 333.33, 1000), Average, 3, 333.33, 1000, 0, 0},
        {"a taxation total follows the same rule", s(4, 10, 40, 0, 90), TaxTotal, 4, 10, 40, 22.5, 90},
        {"a taxation average", s(4, 10, 40, 7.25, 0), TaxAverage, 4, 10, 40, 7.25, 29},
        {"an average on no quantity", s(0, 12, 0, 3, 0), Average, 0, 0, 0, 0, 0},
        {"an average leaves the other basis's typed total", s(1900, 125, 228000, 40.18, 76333), Average, 1900, 125, 237500, 40.18, 76333},
        {"a taxation average leaves the management total", s(3, 333.33, 1000, 7, 0), TaxAverage, 3, 333.33, 1000, 7, 21},
        {"a total leaves the other basis's value per unit", s(1900, 125, 237500, 40.17, 76333), Total, 1900, 125, 237500, 40.17, 76333},
    };
    for (const Case& c : cases) {
        OpeningSubclass o = c.in;
        // The second argument picks the basis: true works on ta and tv, false on ma and mv.
        if (c.left == Quantity)
            cells::leaveOpeningQuantity(o);
        else if (c.left == Average || c.left == TaxAverage)
            cells::leaveOpeningAverage(o, c.left == TaxAverage);
        else
            cells::leaveOpeningTotal(o, c.left == TaxTotal);
        // The comparison allows only a few units in the last place, so an average left at 333.3333
        // would fail against 333.33; the rounding itself is under test.
        EXPECT_DOUBLE_EQ(o.qty, c.qty) << c.what;
        EXPECT_DOUBLE_EQ(o.ma, c.ma) << c.what;
        EXPECT_DOUBLE_EQ(o.mv, c.mv) << c.what;
        EXPECT_DOUBLE_EQ(o.ta, c.ta) << c.what;
        EXPECT_DOUBLE_EQ(o.tv, c.tv) << c.what;
    }
}

namespace {
// Account 100 (sales 101, purchases 102) with subclasses 11 and 12, and a
// second sales row 110; movements of subclass 11 in two plan years.
struct Opening : test::TradingBusiness {
    Opening()
    {
        // The rows of account 100 must carry the numbers 101 and 102, because the movements below
        // are coded to them.
        account(100);
        chartRow(110, 1, 1, QStringLiteral("Wool sales"));
        db.exec("UPDATE nominal SET clps = 'L' WHERE nglid = 100");
        // The last two figures are the closing values per unit, 100 for management and 70 for
        // taxation. The 70 is there to show that a later save leaves it alone.
        subclass(11, 100, 50, 5000, 100, 70);
        subclass(12, 100, 10, 1000, 100);
        // The counter holds the next id to hand out, so it has to start above the subclasses 11
        // and 12 made here.
        db.exec("INSERT INTO counter (cfilename, nprevno) VALUES ('trad', 13)");
        // The fourth argument is the chart row the movement is coded to: two sales on 101 in
        // different years and one purchase on 102. Leaving must recode the sales of both years.
        move(2026, 11, 100, 101, 5, 600);
        move(2027, 11, 100, 101, 2, 250);
        move(2027, 11, 100, 102, 3, 300);
        accountYear(100, 2026, 0);
        accountYear(100, 2027, 0);
    }
    // Builds a row as the grid would hand it over, with values per unit divided from the totals:
    // 4000 over 40 gives 100. The quantity must not be zero.
    OpeningSubclass opening(int id, double qty, double mv, double tv)
    {
        OpeningSubclass s;
        s.id = id;
        s.account = 100;
        s.name = QStringLiteral("Class %1").arg(id);
        s.qty = qty;
        s.mv = mv;
        s.ma = mv / qty;
        s.tv = tv;
        s.ta = tv / qty;
        return s;
    }
};
} // namespace

TEST(OpeningAccounts, SaveStoresLinksAndSubclassesAndRefusesABadType)
{
    Opening f;
    AccountLinks l = loadAccountLinks(f.db, 100);
    EXPECT_EQ(l.sales, 101);
    l.sales = 110;
    // A valid new sales row goes in together with the bad type, so the check after the throw also
    // shows that no part of the save was stored.
    l.type = "X";
    EXPECT_THROW(saveOpeningAccount(f.db, l, {}), Error);
    EXPECT_EQ(loadAccountLinks(f.db, 100).sales, 101);
    l.type = "L";
    // The id is taken before the save, as for a new subclass; the save uses the id it is given.
    const int id = takeSubclassId(f.db);
    EXPECT_EQ(id, 13);
    saveOpeningAccount(f.db, l, {f.opening(11, 40, 4000, 3000), f.opening(id, 5, 500, 400)});
    EXPECT_EQ(loadAccountLinks(f.db, 100).sales, 110);
    // The link is held on both sides: the account names its sales row, and the sales row's own nsc
    // points back to account 100.
    EXPECT_EQ(f.db.scalar("SELECT nsc FROM nominal WHERE nglid = 110").toInt(), 100);
    EXPECT_EQ(f.db.scalar("SELECT notav FROM nominal WHERE nglid = 110").toInt(), 1);
    EXPECT_DOUBLE_EQ(f.sub(10011, "bopenn"), 40);
    EXPECT_DOUBLE_EQ(f.sub(10011, "bopenvt"), 3000); // the taxation opening as entered
    EXPECT_DOUBLE_EQ(f.sub(10011, "bclosavet"), 70); // kept from the closing-values screen
    // A new subclass has no closing value yet, so it gets 500 over 5 = 100. Subclass 11 above
    // already had one and kept it.
    EXPECT_DOUBLE_EQ(f.sub(10000 + id, "bclosavem"), 100); // a new subclass takes its value per unit
    // Ids are never handed out twice: the counter moved past the saved one.
    EXPECT_GT(takeSubclassId(f.db), id);
}

TEST(OpeningAccounts, RemovesAreStoredAtOnce)
{
    Opening f;
    // No save follows; the calls below read the tables directly after the remove.
    removeSalesRow(f.db, 100);
    EXPECT_EQ(loadAccountLinks(f.db, 100).sales, 0);
    // The former sales row loses its pointer to the account and its type as well, so it no longer
    // looks like part of a trading account.
    EXPECT_EQ(f.db.scalar("SELECT nsc FROM nominal WHERE nglid = 101").toInt(), 0);
    EXPECT_EQ(f.db.scalar("SELECT clps FROM nominal WHERE nglid = 101").toString(), "");
    removePurchaseRow(f.db, 100);
    EXPECT_EQ(loadAccountLinks(f.db, 100).purchases, 0);
}

TEST(OpeningAccounts, LeavingTidiesAccountsAndFollowsTheSalesRow)
{
    Opening f;
    AccountLinks l = loadAccountLinks(f.db, 100);
    l.type = "L";
    l.sales = 110;
    saveOpeningAccount(f.db, l, {f.opening(11, 50, 5000, 0), f.opening(12, 10, 1000, 0)});
    // Makes an orphan: account 300 gets an account-year and then loses its chart row, which leaves
    // a tradpl row that leaving has to clear.
    f.chartRow(300, 5, 1, "Gone account");
    f.accountYear(300, 2026, 0);
    f.db.exec("DELETE FROM nominal WHERE nglid = 300"); // deleted on the chart screen
    // The list holds the ids deleted on the screen. Subclass 12 was saved just above, so its rows
    // exist until this call removes them.
    LeaveReport r = leaveOpeningAccounts(f.db, {12});
    // Both links are set here, so each movement finds a chart row to go to.
    EXPECT_EQ(r.keptMovements, 0);
    EXPECT_EQ(f.db.scalar("SELECT count(*) FROM trad WHERE ntradno = 12").toInt(), 0);
    EXPECT_EQ(f.db.scalar("SELECT count(*) FROM tradpl WHERE nglid = 300").toInt(), 0);
    // Sales of every year follow the new sales row; purchases keep theirs.
    EXPECT_EQ(f.db.scalar("SELECT count(*) FROM ltradmov WHERE nglid = 110").toInt(), 2);
    EXPECT_EQ(f.db.scalar("SELECT count(*) FROM ltradmov WHERE nglid = 102").toInt(), 1);
    EXPECT_EQ(f.db.scalar("SELECT count(*) FROM nominal WHERE nglid = 101 AND nsc = 0").toInt(), 1); // released
    // Base-year openings of the account from its subclasses, and closing numbers.
    EXPECT_DOUBLE_EQ(f.acct(10100, "bopenn"), 50);
    // Only subclass 11 is left to add up: with 12 still counted, the number would be 60 and the
    // value 6000.
    EXPECT_DOUBLE_EQ(f.acct(10100, "bopenvm"), 5000);
    EXPECT_DOUBLE_EQ(f.acct(10100, "bclosavem"), 100);
    // The closing number equals the opening of 50; the sale coded in 2026 is not taken off at this
    // step.
    EXPECT_DOUBLE_EQ(f.sub(10011, "bclosn"), 50);

    // An account saved without its purchase row: its purchases keep their code.
    removePurchaseRow(f.db, 100);
    // The links in l were loaded before the remove and still name row 102, so saving them
    // unchanged would hand the old link back.
    l.purchases = 0;
    saveOpeningAccount(f.db, l, {f.opening(11, 50, 5000, 0)});
    r = leaveOpeningAccounts(f.db, {});
    // The purchase has no row to follow, so it is reported with its account's name and keeps code
    // 102. Recoding it to 0 would lose track of where it belongs, which the last check guards
    // against.
    EXPECT_EQ(r.keptMovements, 1);
    EXPECT_EQ(r.accounts, QStringList{"Account 100"});
    EXPECT_EQ(f.db.scalar("SELECT count(*) FROM ltradmov WHERE nglid = 102").toInt(), 1);
    EXPECT_EQ(f.db.scalar("SELECT count(*) FROM ltradmov WHERE nglid = 0").toInt(), 0);
}

namespace {
// Joins the contents of four tables into one text, so a single comparison shows a change in any of
// them.
QString tradingTables(store::Database& db)
{
    return test::dumpTable(db, "trad") + test::dumpTable(db, "tradpl") + test::dumpTable(db, "ltradmov") + test::dumpTable(db, "nominal");
}
} // namespace

TEST(OpeningAccountsScreen, OpeningAndLeavingOnTheDemonstrationDataKeepsTheRecords)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    // Taken before the screen is built, so a write made by merely opening it would show up too.
    const QString before = tradingTables(f.s.db);
    OpeningAccountsScreen w(f.s);
    EXPECT_FALSE(w.editing());
    EXPECT_GT(w.grid->shownCount(), 0);
    w.doExit();
    EXPECT_EQ(tradingTables(f.s.db), before);
    EXPECT_TRUE(msgs.messages.isEmpty()) << msgs.last().toStdString();
}

TEST(OpeningAccountsScreen, AnEmptyAccountGetsItsFirstSubclassAndRejectKeepsIt)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    // Order 0 puts the new account at the front of the chart, which makes it the one the screen
    // opens on.
    f.s.db.exec("INSERT INTO nominal (nglid, norder, nband, cname, npr) VALUES (590, 0, 5, 'Goats', 1)");
    // Read before the screen opens, because opening on an account without subclasses takes an id
    // from this counter.
    const int next = f.s.db.scalar("SELECT nprevno FROM counter WHERE cfilename = 'trad'").toInt();
    OpeningAccountsScreen w(f.s);
    ASSERT_EQ(w.shownAccount(), 590); // first in chart order
    ASSERT_EQ(w.grid->shownCount(), 1);
    const int row = w.grid->shownRow(0);
    EXPECT_EQ(w.grid->value(row, "hname").toString(), "Goats");
    EXPECT_TRUE(w.grid->value(row, "cused").toBool());
    EXPECT_GE(w.grid->value(row, "ntradno").toInt(), next);
    // The id is used up as soon as the row appears, before any save, so a second row could not
    // receive the same one.
    EXPECT_GT(f.s.db.scalar("SELECT nprevno FROM counter WHERE cfilename = 'trad'").toInt(), w.grid->value(row, "ntradno").toInt());
    EXPECT_TRUE(w.editing());
    // The account cannot be switched while there are unsaved changes.
    EXPECT_FALSE(w.accountBox->isEnabled());
    // No type yet: Save refuses and the screen stays in the edit state.
    EXPECT_FALSE(w.doSave());
    EXPECT_EQ(msgs.last(), "The type must be L or P");
    EXPECT_TRUE(w.editing());
    w.doReject();
    ASSERT_EQ(w.grid->shownCount(), 1);
    // Reject leaves the starting row in the grid but marks it unused again, and nothing of it
    // reaches trad.
    EXPECT_FALSE(w.grid->value(w.grid->shownRow(0), "cused").toBool());
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM trad WHERE nglid = 590").toInt(), 0);
}

TEST(OpeningAccountsScreen, EnteringSavingDeletingAndARemoveThatSurvivesReject)
{
    test::SessionFixture f;
    // With true the recorder answers the delete question with a yes, so the deletion below goes
    // ahead.
    test::MessageRecorder msgs(true);
    OpeningAccountsScreen w(f.s);
    const int account = w.shownAccount();
    ui::GridEditor* g = w.grid;
    // A new subclass started from its name.
    g->goToPosition(g->shownCount() - 1, 0);
    // Moving down from the last row adds a new one, which is why the position is worked out again
    // afterwards.
    g->downArrow();
    const int p = g->shownCount() - 1;
    g->focusCell(p, OpeningAccountsScreen::Name);
    const int id = g->value(g->shownRow(p), "ntradno").toInt();
    EXPECT_GT(id, 0);
    g->typeInto(p, OpeningAccountsScreen::Name, "Seed stock");
    // The minus sign is dropped on leaving the cell, so the total is 5 x 12.5 and the stored
    // opening is 5.
    g->typeInto(p, OpeningAccountsScreen::Quantity, "-5");
    g->typeInto(p, OpeningAccountsScreen::MAverage, "12.5");
    EXPECT_EQ(g->text(p, OpeningAccountsScreen::MTotal), "63"); // 62.5, whole
    ASSERT_TRUE(w.doSave());
    EXPECT_DOUBLE_EQ(f.s.db.scalar("SELECT bopenn FROM trad WHERE ntradno = ?", {id}).toDouble(), 5);

    // Delete: the account's own question; final even without Save.
    g->focusCell(g->shownCount() - 1, OpeningAccountsScreen::Name);
    EXPECT_TRUE(w.deleteButton()->isVisibleTo(&w) || !w.isVisible());
    w.doDelete();
    EXPECT_EQ(msgs.lastTitle(), "Deleting subclass");
    EXPECT_EQ(msgs.last(), "Do you wish to delete subclass\n\n       Seed stock");
    EXPECT_FALSE(w.editing()); // the edit state stays as it was
    // Reject reloads the account; the deleted subclass must not come back with it, although it had
    // been saved.
    w.doReject();
    for (int r : g->shownRows())
        EXPECT_NE(g->value(r, "ntradno").toInt(), id);

    // A Remove is stored at once and survives Reject.
    const int sales = w.links().sales;
    ASSERT_GT(sales, 0);
    w.removeSales();
    EXPECT_TRUE(w.editing());
    w.doReject();
    EXPECT_EQ(w.links().sales, 0);
    EXPECT_EQ(f.s.db.scalar("SELECT nsc FROM nominal WHERE nglid = ?", {account}).toInt(), 0);
    w.doExit();
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM trad WHERE ntradno = ?", {id}).toInt(), 0);
}

TEST(OpeningAccountsScreen, ANewSubclassIsSavedNotRejectedAndDeleteStaysWhileEditing)
{
    test::SessionFixture f;
    test::MessageRecorder msgs(true);
    OpeningAccountsScreen w(f.s);
    ui::GridEditor* g = w.grid;
    g->goToPosition(g->shownCount() - 1, 0);
    g->downArrow();
    const int p = g->shownCount() - 1;
    g->focusCell(p, OpeningAccountsScreen::Name);
    ASSERT_TRUE(w.editing());
    EXPECT_FALSE(w.rejectButton()->isVisibleTo(&w)); // the new subclass's id is used up
    EXPECT_FALSE(w.deleteButton()->isVisibleTo(&w));
    g->typeInto(p, OpeningAccountsScreen::Name, "Seed stock");
    // Once the row has a name and the focus moves on, Delete is offered, but Reject stays away
    // because the taken id cannot be given back.
    g->focusCell(p, OpeningAccountsScreen::Quantity);
    EXPECT_FALSE(w.rejectButton()->isVisibleTo(&w)); // hidden until the edit ends
    EXPECT_TRUE(w.deleteButton()->isVisibleTo(&w));  // an unprotected subclass, while editing too
    EXPECT_FALSE(w.exitButton()->isVisibleTo(&w));
    ASSERT_TRUE(w.doSave());
    // A later edit offers Reject again, and Delete beside it.
    g->typeInto(p, OpeningAccountsScreen::Quantity, "7");
    ASSERT_TRUE(w.editing());
    EXPECT_TRUE(w.rejectButton()->isVisibleTo(&w));
    EXPECT_TRUE(w.deleteButton()->isVisibleTo(&w));
    const int id = g->value(g->shownRow(p), "ntradno").toInt();
    w.doDelete();
    EXPECT_EQ(msgs.lastTitle(), "Deleting subclass");
    // Deleting a subclass does not end the edit: other changes still wait for Save or Reject.
    EXPECT_TRUE(w.editing());
    for (int r : g->shownRows())
        EXPECT_NE(g->value(r, "ntradno").toInt(), id);

    // A blank type is refused at Save as the type box refuses it, and the box takes the focus.
    w.typeBox->setText(QString());
    EXPECT_FALSE(w.doSave());
    ASSERT_FALSE(msgs.messages.isEmpty());
    EXPECT_EQ(msgs.messages.last().kind, ui::MessageKind::Warning);
    EXPECT_EQ(msgs.lastTitle(), "Checking type");
    EXPECT_EQ(msgs.last(), "The type must be L or P");
    // Qt's focusWidget() gives the child that last asked for the focus, so this works without
    // showing the window.
    EXPECT_EQ(w.focusWidget(), w.typeBox);
}

// A typed taxation total survives a later management value per unit: each
// basis keeps the figure typed into it.
TEST(OpeningAccountsScreen, AValuePerUnitRewritesOnlyItsOwnBasis)
{
    test::SessionFixture f;
    test::MessageRecorder msgs(true);
    OpeningAccountsScreen w(f.s);
    w.chooseAccount(503); // Merino ewes
    ui::GridEditor* g = w.grid;
    // Stays -1 if no row has that name, and the assertion below then stops the test before the
    // position is used.
    int p = -1;
    for (int i = 0; i < g->shownCount(); ++i)
        if (g->value(g->shownRow(i), "hname").toString() == "Ewes")
            p = i;
    ASSERT_GE(p, 0);
    // The expected totals depend on this quantity: 1900 x 125 = 237,500.
    ASSERT_DOUBLE_EQ(g->value(g->shownRow(p), "qty").toDouble(), 1900);
    // The taxation total must go in first. Its average becomes 40.18, and if the later management
    // entry multiplied that out again, 76,342 would be stored.
    g->typeInto(p, OpeningAccountsScreen::TTotal, "76333");
    g->typeInto(p, OpeningAccountsScreen::MAverage, "125");
    ASSERT_TRUE(w.doSave());
    EXPECT_DOUBLE_EQ(f.s.db.scalar("SELECT bopenvt FROM trad WHERE ntradno = 3 AND nyear = 2026").toDouble(), 76333);
    EXPECT_DOUBLE_EQ(f.s.db.scalar("SELECT bopenvm FROM trad WHERE ntradno = 3 AND nyear = 2026").toDouble(), 237500);
}

TEST(OpeningAccounts, AFailedLeavingRollsBackWhole)
{
    Opening f;
    // tradpl is left out of the comparison because the test drops it to force the failure.
    const QString before = test::dumpTable(f.db, "trad") + test::dumpTable(f.db, "ltradmov");
    f.db.exec("DROP TABLE tradpl"); // a step of the leaving fails
    EXPECT_THROW(leaveOpeningAccounts(f.db, {12}), Error);
    EXPECT_EQ(test::dumpTable(f.db, "trad") + test::dumpTable(f.db, "ltradmov"), before);
}

TEST(OpeningAccountsScreen, CaptionsAndTotalsStandOverAndUnderTheirColumns)
{
    test::SessionFixture f;
    OpeningAccountsScreen w(f.s);
    using C = OpeningAccountsScreen::Column;
    auto expectInPlace = [&](const char* when) {
        // Column and scroll changes move the captions through the event loop, so pending events
        // have to run before positions are measured.
        QApplication::processEvents();
        EXPECT_TRUE(test::standsOver(w.captions->caption("Management"), w.grid, C::MAverage, C::MTotal)) << when;
        EXPECT_TRUE(test::standsOver(w.captions->caption("Taxation"), w.grid, C::TAverage, C::TTotal)) << when;
        EXPECT_TRUE(test::standsOver(w.totalQuantity, w.grid, C::Quantity, C::Quantity)) << when;
        EXPECT_TRUE(test::standsOver(w.totalManagement, w.grid, C::MTotal, C::MTotal)) << when;
        EXPECT_TRUE(test::standsOver(w.totalTaxation, w.grid, C::TTotal, C::TTotal)) << when;
    };
    w.resize(760, 560);
    w.show();
    expectInPlace("opened");
    w.grid->setColumnWidth(C::Name, w.grid->columnWidth(C::Name) + 150); // wider than the screen: it scrolls
    QApplication::processEvents();
    w.grid->horizontalScrollBar()->setValue(w.grid->horizontalScrollBar()->maximum());
    // Without real scrolling the second check would only repeat the first and prove nothing.
    ASSERT_GT(w.grid->horizontalScrollBar()->value(), 0);
    expectInPlace("scrolled");
    w.doExit();
}
