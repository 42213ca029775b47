/*
 * Tests transfers of livestock between accounts at three levels: the rules for leaving a cell,
 * saving and posting on a small made-up business, and the screen on the demonstration data. Saving
 * checks the lines and writes them to transfers; leaving then removes the lines without head and
 * carries the others into the yearly figures of subclasses and accounts. The screen tests drive
 * the grid as a user would and compare the tables before and after, with a recorder in place of
 * the message boxes.
 */
#include "sessionfixture.h"
#include "store/error.h"
#include "trading/accounttransfers.h"
#include "trading/screens/accounttransfers.h"
#include "tradingfixture.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>

using namespace tv;
using namespace tv::trading;
using tv::trading::screens::AccountTransfersScreen;

TEST(AccountTransferCells, NumberValueAndTotal)
{
    // The cell the user has just left decides which of the other figures is worked out again.
    enum Cell { Number, Value, Total };
    struct Case {
        const char* what;
        double qnt, ave, amt;
        Cell left;
        double wantQnt, wantAve, wantAmt;
    };
    // Leaving the number or the value recomputes the total, rounded to whole units; leaving the
    // total recomputes the value per head to two decimals. For -100 on 4 head the sign is dropped
    // first, then 100 / 4 = 25. Without head neither a value nor a total can stand.
    const Case cases[] = {
        {"-20 is stored as 20", -20, 10, 0, Number, 20, 10, 200},
        {"0 head clears value and total", 0, 10, 200, Number, 0, 0, 0},
        {"15 x 33.33 = 499.95, whole", 15, 33.33, 0, Value, 15, 33.33, 500},
        {"500 / 15 = 33.33", 15, 0, 500, Total, 15, 33.33, 500},
        {"a value on no head is dropped", 0, 40, 0, Value, 0, 0, 0},
        {"a total typed negative", 4, 0, -100, Total, 4, 25, 100},
    };
    for (const Case& c : cases) {
        AccountTransferLine l;
        l.qnt = c.qnt;
        l.ave = c.ave;
        l.amt = c.amt;
        if (c.left == Number)
            cells::leaveAccountTransferNumber(l);
        else if (c.left == Value)
            cells::leaveAccountTransferValue(l);
        else
            cells::leaveAccountTransferTotal(l);
        EXPECT_DOUBLE_EQ(l.qnt, c.wantQnt) << c.what;
        EXPECT_DOUBLE_EQ(l.ave, c.wantAve) << c.what;
        EXPECT_DOUBLE_EQ(l.amt, c.wantAmt) << c.what;
    }
}

namespace {
// Breeding account 100 (subclasses 11 and 12) and trading account 120
// (subclass 21), one plan year.
struct TwoAccounts : test::TradingBusiness {
    TwoAccounts() : test::TradingBusiness(2026)
    {
        account(100);
        account(120);
        // The figures after the account are opening head, opening value and closing average.
        // Account 100 thus opens with 50 + 5 = 55 head worth 5,000 + 500 = 5,500, on which the
        // profit worked out further down rests.
        subclass(11, 100, 50, 5000, 120);
        subclass(12, 100, 5, 500, 100);
        subclass(21, 120, 0, 0, 200);
        accountYear(100, 2026, 120); // the account averages of the closing-values screen
        accountYear(120, 2026, 200);
    }
    // A transfer from account 100 to account 120 with its total given; the value per head is left
    // alone. A subclass of 0 stands for one not chosen.
    AccountTransferLine line(int num, int from, int to, double qnt, double amt)
    {
        AccountTransferLine l;
        l.num = num;
        l.tradf = AccountId(100);
        l.tradt = AccountId(120);
        l.subf = SubclassId(from);
        l.subt = SubclassId(to);
        l.qnt = qnt;
        l.amt = amt;
        l.year = 2026;
        return l;
    }
};
} // namespace

TEST(AccountTransfers, SaveRefusesHeadWithoutBothSubclassesAndSkipsEmptyLines)
{
    TwoAccounts f;
    struct Case {
        AccountTransferLine bad;
        const char* message;
    };
    const Case cases[] = {
        {f.line(2, 11, 0, 5, 0), "Row 7: choose the subclass the head come from and the subclass they go to."},
        {f.line(2, 0, 21, 5, 0), "Row 7: choose the subclass the head come from and the subclass they go to."},
        {f.line(2, 11, 11, 5, 0), "Row 7: the head cannot go from a subclass to the same subclass."},
    };
    for (const Case& c : cases) {
        try {
            // A good line comes before the bad one, so the empty table below shows that the whole
            // save is refused and not just the bad line. The callback supplies the row number used
            // in the message, here a fixed 7.
            saveAccountTransfers(f.db, {f.line(1, 11, 21, 3, 300), c.bad}, [](const AccountTransferLine&) { return 7; });
            ADD_FAILURE() << c.message;
        } catch (const Error& e) {
            EXPECT_EQ(e.text(), c.message);
        }
        EXPECT_EQ(f.count("transfers"), 0);
    }
    // A line with nothing but its number and year is skipped without a message, unlike one that
    // has head but lacks a subclass.
    AccountTransferLine empty;
    empty.num = 3;
    empty.year = 2026;
    saveAccountTransfers(f.db, {f.line(1, 11, 21, 3, 300), empty});
    EXPECT_EQ(f.count("transfers"), 1);
    const QVariantMap t = f.db.rows("SELECT * FROM transfers").value(0);
    EXPECT_FALSE(t["within"].toBool());
    // The transfer points to the subclass's row for the year, which this fixture numbers 10,000
    // above the subclass: 11 becomes 10011.
    EXPECT_EQ(t["yrnof"].toInt(), 10011);
    EXPECT_EQ(t["yrnot"].toInt(), 10021);
    EXPECT_EQ(t["lorp"].toString(), "");
}

TEST(AccountTransfers, LeavingMovesHeadAndValueBetweenTheAccounts)
{
    TwoAccounts f;
    // 10 head of subclass 11 (closing average 120) worth 1,000 go to subclass
    // 21 (closing average 200); a line of no head is removed.
    saveAccountTransfers(f.db, {f.line(1, 11, 21, 10, 1000), f.line(2, 12, 21, 0, 0)});
    // The figures are carried over only here; the save before it just stores the lines.
    leaveAccountTransfers(f.db);
    EXPECT_EQ(f.count("transfers"), 1);
    EXPECT_DOUBLE_EQ(f.sub(10011, "btoutn"), 10);
    EXPECT_DOUBLE_EQ(f.sub(10011, "btoutv"), 1000);
    EXPECT_DOUBLE_EQ(f.sub(10011, "bclosn"), 40); // 50 - 10
    EXPECT_DOUBLE_EQ(f.sub(10021, "btinn"), 10);
    EXPECT_DOUBLE_EQ(f.sub(10021, "btinv"), 1000);
    EXPECT_DOUBLE_EQ(f.sub(10021, "bclosn"), 10);
    EXPECT_DOUBLE_EQ(f.acct(10100, "bclosn"), 45); // 55 - 10
    EXPECT_DOUBLE_EQ(f.acct(10120, "bclosn"), 10);
    // Source: closing 45 x 120 = 5,400; profit 1,000 out + 5,400 - 5,500 opening = 900.
    EXPECT_DOUBLE_EQ(f.acct(10100, "bclosvman"), 5400);
    EXPECT_DOUBLE_EQ(f.acct(10100, "bplman"), 900);
    // Destination: closing 10 x 200 = 2,000; profit 2,000 - 1,000 in = 1,000.
    EXPECT_DOUBLE_EQ(f.acct(10120, "bclosvman"), 2000);
    EXPECT_DOUBLE_EQ(f.acct(10120, "bplman"), 1000);
}

namespace {
// Joins the dumps of the four tables that saving or leaving could touch into one text, so a single
// comparison shows any changed figure.
QString tradingTables(store::Database& db)
{
    return test::dumpTable(db, "trad") + test::dumpTable(db, "tradpl") + test::dumpTable(db, "ltradmov") + test::dumpTable(db, "transfers");
}
} // namespace

TEST(AccountTransfersScreen, OpeningAndLeavingOnTheDemonstrationDataKeepsTheFigures)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    const QString before = tradingTables(f.s.db);
    AccountTransfersScreen w(f.s);
    EXPECT_GE(w.grid->shownCount(), 1);
    EXPECT_FALSE(w.notice->isVisibleTo(&w));
    w.doExit();
    // Leaving works the figures out again, so equal dumps mean that the stored figures agree with
    // the calculation.
    EXPECT_EQ(tradingTables(f.s.db), before);
    EXPECT_TRUE(msgs.messages.isEmpty()) << msgs.last().toStdString();
}

TEST(AccountTransfersScreen, NewIdsFollowEveryTransferAndTheOnlyLineDeletedLeavesABlankOne)
{
    test::SessionFixture f;
    // Questions are answered with yes, so none can stop the deletion further down.
    test::MessageRecorder msgs(true);
    f.s.db.exec("DELETE FROM transfers");
    for (int i = 1; i <= 5; ++i) // transfers inside accounts, never shown here
        f.s.db.exec("INSERT INTO transfers (num, within, subfrom, subto, qnt, nyear, lorp) VALUES (?, 1, -1, 3, 10, 2026, 'B')", {i});
    // The five hidden transfers hold the numbers 1 to 5. The screen shows a single blank line, but
    // its number must be 6, or it would clash with one of them.
    AccountTransfersScreen w(f.s);
    ASSERT_EQ(w.grid->shownCount(), 1);
    EXPECT_EQ(w.grid->value(w.grid->shownRow(0), "tnum").toInt(), 6);
    ui::GridEditor* g = w.grid;
    ASSERT_TRUE(g->pick(0, AccountTransfersScreen::FromEnterprise, "Merino ewes"));
    EXPECT_EQ(g->text(0, AccountTransfersScreen::FromSubclass), "Ewes"); // the account's first subclass
    ASSERT_TRUE(g->pick(0, AccountTransfersScreen::ToEnterprise, "Trade lambs"));
    g->focusCell(0, AccountTransfersScreen::FromSubclass);
    EXPECT_TRUE(g->pick(0, AccountTransfersScreen::FromSubclass, "Wether lambs"));
    EXPECT_FALSE(g->pick(0, AccountTransfersScreen::FromSubclass, "Lambs")); // the other account's subclass is not offered
    // The sign is dropped as in the cell rules, and 20 x 33.33 = 666.6 shows as 667.
    g->typeInto(0, AccountTransfersScreen::Number, "-20");
    g->typeInto(0, AccountTransfersScreen::Value, "33.33");
    EXPECT_EQ(g->text(0, AccountTransfersScreen::Total), "667");
    ASSERT_TRUE(w.doSave());
    EXPECT_EQ(f.s.db.scalar("SELECT qnt FROM transfers WHERE num = 6").toInt(), 20);

    g->rightClick(0, 0);
    // The right click only marks the row as deleted; it leaves the table when the screen is left,
    // as the last line checks.
    EXPECT_TRUE(f.s.db.scalar("SELECT ldelete FROM transfers WHERE num = 6").toBool());
    ASSERT_EQ(g->shownCount(), 1); // a blank line in its place
    // Number 6 is not handed out again, as the marked row still holds it.
    EXPECT_EQ(g->value(g->shownRow(0), "tnum").toInt(), 7);
    EXPECT_EQ(g->text(0, AccountTransfersScreen::FromEnterprise), "");
    w.doExit();
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM transfers WHERE num = 6").toInt(), 0);
}

TEST(AccountTransfersScreen, AValueOnNoHeadIsRefusedAndABadLineKeepsTheEditState)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    AccountTransfersScreen w(f.s);
    ui::GridEditor* g = w.grid;
    // Moving down from the last line opens a new one, and p is its position.
    g->goToPosition(g->shownCount() - 1, 0);
    g->downArrow();
    const int p = g->shownCount() - 1;
    g->pick(p, AccountTransfersScreen::FromEnterprise, "Merino ewes");
    // The line has no head yet, so the total is refused and the cell goes back to 0.
    g->typeInto(p, AccountTransfersScreen::Total, "500");
    EXPECT_EQ(msgs.last(), "A transfer of 0 head cannot carry a value: enter the number first");
    EXPECT_EQ(g->text(p, AccountTransfersScreen::Total), "0");
    g->typeInto(p, AccountTransfersScreen::Number, "4"); // no destination yet
    // Taken after the typing and right before the save, so the comparison at the end covers the
    // refused save alone.
    const QString before = tradingTables(f.s.db);
    EXPECT_FALSE(w.doSave());
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("Row %1: choose the subclass").arg(p + 1))) << msgs.last().toStdString();
    EXPECT_EQ(msgs.messages.last().kind, ui::MessageKind::Warning); // a refusal of the entry, not a failure
    EXPECT_EQ(msgs.lastTitle(), "Checking data entry");
    EXPECT_TRUE(w.editing());
    // The year cannot be changed while the refused line is still being edited.
    EXPECT_FALSE(w.yearBox->isEnabled());
    EXPECT_EQ(tradingTables(f.s.db), before);
}

TEST(AccountTransfersScreen, AYearWithFewerThanTwoLivestockEnterprisesHidesTheGrid)
{
    test::SessionFixture f;
    // Switches off the breeding and trading enterprises of 2027 except Trade lambs, so at most one
    // is left and no transfer between two is possible. Other years keep theirs, which is why the
    // grid comes back for 2028.
    f.s.db.exec("UPDATE ent SET lused = 0 WHERE nyear = 2027 AND lorp IN ('B', 'T') AND cname <> 'Trade lambs'");
    AccountTransfersScreen w(f.s);
    EXPECT_TRUE(w.grid->isVisibleTo(&w));
    w.chooseYear(2027);
    EXPECT_TRUE(w.notice->isVisibleTo(&w));
    EXPECT_EQ(w.notice->text(), "There are less than two livestock enterprises");
    EXPECT_FALSE(w.grid->isVisibleTo(&w));
    w.chooseYear(2028);
    EXPECT_TRUE(w.grid->isVisibleTo(&w));
}
