/*
 * Exercises the buffer behind the line entry screens against a real database. Loading fills the
 * buffer with lines, setView narrows what is shown to one year and enterprise, and edits change
 * the buffer until a save writes them. A save runs inside the caller's transaction and returns a
 * result, which apply takes into the buffer after the commit. Deleting sets a mark; the row itself
 * is removed on leaving. Lines are addressed by their index in the buffer, which stays the same
 * when the view changes.
 */
#include "margins/lineentrygrid.h"
#include "sessionfixture.h"
#include "store/budgetlines.h"
#include "store/database.h"
#include "store/error.h"
#include "store/rawsqlite.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <sqlite3.h>

using namespace tv;
using namespace tv::margins;

namespace {

// The demonstration farm: plan years 2026-2028 from July, an Other enterprise
// "Contract harvesting" (enterprise-year 9 in 2026), overdraft interest on row
// 406 and interest received on 301.
class LineGrid : public ::testing::Test {
protected:
    store::Database& db = f.s.db;
    int count(const QString& sql) { return db.scalar(sql).toInt(); }
    // Finds a stored line by its number, or gives -1. New lines all have number 0 until they are
    // saved, so they cannot be told apart this way.
    int indexOfNum(const LineEntryGrid& g, int num)
    {
        for (int i = 0; i < g.lineCount(); ++i)
            if (g.line(i).num == num)
                return i;
        return -1;
    }
    // A line on the view with a row, amounts and a timing, as typed.
    int typedLine(LineEntryGrid& g, const QString& sc, double qnt, double ave, int nmth)
    {
        const int i = g.addLine();
        EXPECT_EQ(g.typeShortcut(db, i, sc).message, QString()) << sc.toStdString();
        g.line(i).qnt = qnt;
        g.line(i).ave = ave;
        // The amount is worked out when the price cell is left, so quantity and price must both be
        // set before this call.
        g.priceLeft(i);
        g.chooseTiming(i, nmth);
        return i;
    }
    // The order matters: apply comes after the commit, so the buffer does not take on numbers or a
    // stored state that a rollback would undo.
    void saveCommitted(LineEntryGrid& g)
    {
        store::Transaction t(db);
        const LineEntryGrid::Saved s = g.save(db);
        t.commit();
        g.apply(s);
    }
    test::SessionFixture f;
};

// Options for lines that belong to no enterprise. Bands 5 and 7 are left out, and a quantity
// serves to work out the amount but is not stored.
LineGridOptions costsOptions()
{
    LineGridOptions o;
    o.enterprises = false;
    o.bands = {1, 2, 3, 4, 6, 8, 9, 10, 11, 12};
    o.keepQuantity = false;
    return o;
}

} // namespace

TEST_F(LineGrid, NewLinesAreNumberedByTheAllocatorAtSaveAndNumbersAreNeverReused)
{
    db.exec("DELETE FROM items");
    // The allocator keeps its position in counter, apart from the lines. Both are emptied so that
    // numbering really begins at 1.
    db.exec("DELETE FROM counter WHERE cfilename = 'items'");
    LineEntryGrid empty = LineEntryGrid::load(db, {});
    empty.setView(2026, 9);
    const int only = typedLine(empty, "CONT", 1, 50, 3);
    EXPECT_EQ(empty.line(only).num, 0) << "no number before it is stored";
    saveCommitted(empty);
    EXPECT_EQ(empty.line(only).num, 1) << "an empty table starts at 1";

    // Lines up to 40 stored: the next are 41 and 42, in the order saved.
    db.exec("DELETE FROM items");
    store::BudgetLine l;
    l.num = 40, l.nglid = 108, l.entid = 9, l.nyear = 2026, l.nband = 1, l.amt = 10;
    store::insertBudgetLine(db, l);
    LineEntryGrid g = LineEntryGrid::load(db, {});
    g.setView(2026, 9);
    const int a = typedLine(g, "CONT", 1, 50, 3);
    const int b = typedLine(g, "CONT", 2, 50, 3);
    // A writer that numbers a line while the screen is open moves the allocator on.
    const int meanwhile = store::nextBudgetLineNum(db);
    EXPECT_EQ(meanwhile, 41);
    saveCommitted(g);
    // The buffer was loaded when 40 was the highest number, yet the lines get 42 and 43: numbers
    // are drawn at save time, after the other writer took 41.
    EXPECT_EQ(g.line(a).num, 42);
    EXPECT_EQ(g.line(b).num, 43);
    EXPECT_EQ(count("SELECT count(*) FROM items WHERE num IN (42, 43) AND entid = 9"), 2);

    // A removed line's number is not handed out again.
    g.markDeleted(b);
    g.leave(db);
    EXPECT_EQ(count("SELECT count(*) FROM items WHERE num = 43"), 0);
    EXPECT_EQ(store::nextBudgetLineNum(db), 44);
}

TEST_F(LineGrid, ADeletionMarkIsStoredWhateverTheLinesRow)
{
    LineEntryGrid g = LineEntryGrid::load(db, {});
    g.setView(2026, 9);
    ASSERT_FALSE(g.shown().isEmpty());
    const int i = g.shown().first();
    const int num = g.line(i).num;
    // A line without a ledger row is normally not written. The deletion mark has to get through
    // all the same, and the row stored in the table must stay 108.
    g.chooseBand(i, 4); // clears the row
    g.markDeleted(i);
    // A line never stored and deleted is not written at all.
    const int never = typedLine(g, "CONT", 1, 70, 3);
    g.markDeleted(never);
    const int before = count("SELECT count(*) FROM items");
    saveCommitted(g);
    EXPECT_EQ(count(QString("SELECT ldelete FROM items WHERE num = %1").arg(num)), 1);
    EXPECT_EQ(count(QString("SELECT nglid FROM items WHERE num = %1").arg(num)), 108) << "only the mark is written";
    // One line was marked and one new line dropped, so the number of rows is unchanged until
    // leaving removes the marked one.
    EXPECT_EQ(count("SELECT count(*) FROM items"), before);
    g.leave(db);
    EXPECT_EQ(count(QString("SELECT count(*) FROM items WHERE num = %1").arg(num)), 0);
}

TEST_F(LineGrid, TheBufferHoldsEveryGrossMarginLineAndTheViewFilters)
{
    LineEntryGrid g = LineEntryGrid::load(db, {});
    // The same conditions as the default load: lines of an enterprise, in bands 1 to 4, without a
    // deletion mark.
    const int stored = count("SELECT count(*) FROM items WHERE entid > 0 AND nband BETWEEN 1 AND 4 AND ldelete = 0");
    ASSERT_GT(stored, 0);
    EXPECT_EQ(g.lineCount(), stored);
    g.setView(2027, 19);
    for (int i : g.shown())
        EXPECT_TRUE(g.line(i).nyear == 2027 && g.line(i).entid == 19);
    EXPECT_EQ(g.shown().size(), count("SELECT count(*) FROM items WHERE entid = 19 AND nyear = 2027 AND ldelete = 0"));

    // Labels of a plan year from October; a line loaded with a quantity shows its price.
    db.exec("UPDATE general SET yrstartdate = '2026-10-01'");
    // Codes 1 to 12 count months from the start of the plan year, not from January, so code 1 is
    // October here and code 12 September. Codes 13 to 15 name a quarterly timing by its month,
    // again counted from the start, and 0 has no label.
    const LineEntryGrid oct = LineEntryGrid::load(db, {});
    EXPECT_EQ(oct.timingLabel(1), "Oct");
    EXPECT_EQ(oct.timingLabel(12), "Sep");
    EXPECT_EQ(oct.timingLabel(13), "Qtr-Oct");
    EXPECT_EQ(oct.timingLabel(15), "Qtr-Dec");
    EXPECT_EQ(oct.timingLabel(16), "All mths");
    EXPECT_EQ(oct.timingLabel(0), "");
}

TEST_F(LineGrid, LineArithmeticBandWindowAndLedgerList)
{
    store::BudgetLine stored;
    stored.nglid = 108, stored.entid = 9, stored.nyear = 2026, stored.nband = 1, stored.qnt = 3, stored.amt = 1000, stored.nmth = 3;
    store::insertBudgetLine(db, stored);
    LineEntryGrid g = LineEntryGrid::load(db, {});
    g.setView(2026, 9);
    const int i = indexOfNum(g, stored.num);
    ASSERT_GE(i, 0);
    EXPECT_DOUBLE_EQ(g.line(i).ave, 333.33);
    // Leaving the quantity unchanged must not drift the stored amount: 3 x 333.33 = 999.99, which
    // rounds back to 1,000.
    g.quantityLeft(i);
    EXPECT_DOUBLE_EQ(g.line(i).amt, 1000);

    const int n = g.addLine();
    g.line(n).amt = 500;
    g.totalLeft(n);
    EXPECT_DOUBLE_EQ(g.line(n).amt, 0) << "a total needs a quantity";

    // "ALL" offers bands 1-4 without the trading accounts' rows; a band offers its own.
    for (const LedgerRow* r : g.ledgerChoices(n))
        EXPECT_TRUE(r->band >= 1 && r->band <= 4 && !r->tradingRow) << r->name.toStdString();
    g.chooseBand(n, 4);
    for (const LedgerRow* r : g.ledgerChoices(n))
        EXPECT_EQ(r->band, 4);
    g.chooseLedger(n, 402);
    // Choosing from the list also fills in the shortcut, so the two cells name the same ledger
    // row.
    EXPECT_EQ(g.line(n).sc, "REP");
    g.chooseBand(n, 2);
    EXPECT_EQ(g.line(n).nglid, 0) << "a band choice clears the row";

    // Shortcut lookup: lower case found, a prefix or a band-5 row refused.
    EXPECT_TRUE(g.typeShortcut(db, n, " rep ").message.isEmpty());
    EXPECT_EQ(g.line(n).nglid, 402);
    // A shortcut that is found moves the band window to the row's own band; one that is refused
    // clears the row and sets the window back to 0.
    EXPECT_EQ(g.line(n).window, 4);
    EXPECT_EQ(g.typeShortcut(db, n, "RE").message, " The shortcut \n\n       RE\n\n can not be found");
    EXPECT_EQ(g.line(n).nglid, 0);
    EXPECT_EQ(g.typeShortcut(db, n, "WHEAT").message, "The shortcut    WHEAT\n\nis for a ledger not in a gross margin");
    EXPECT_EQ(g.line(n).window, 0);

    // The pick-list value: price as stored, amount over the quantity when opened.
    g.line(n).qnt = 4;
    // 4 x 12.5 = 50.
    g.pickValue(n, {"Header hire", "day", 12.5}, 4);
    EXPECT_EQ(g.line(n).descp, "Header hire");
    EXPECT_DOUBLE_EQ(g.line(n).amt, 50);
}

TEST_F(LineGrid, SaveWritesTheViewRejectReloadsAndLeavingRemovesEveryMark)
{
    LineEntryGrid g = LineEntryGrid::load(db, {});
    g.setView(2026, 9);
    const QList<int> before = g.shown();
    ASSERT_FALSE(before.isEmpty());
    const int old = before.first();
    const int oldNum = g.line(old).num;

    // Timing 0 means none chosen. The amount is 10 x 12.35 = 123.5, rounded to 124.
    const int noTiming = typedLine(g, "CONT", 10, 12.35, 0);
    const int noRow = g.addLine();
    g.line(noRow).descp = "no row";
    g.line(noRow).amt = 99;
    g.markDeleted(old);
    // A line of another enterprise-year is not touched by this Save.
    g.setView(2026, 10);
    // Left unsaved in the buffer while the view goes back to enterprise-year 9, to show that a
    // save is limited to the current view.
    const int other = typedLine(g, "STAY", 1, 80, 4);
    g.setView(2026, 9);
    saveCommitted(g);

    const auto saved = store::findBudgetLine(db, g.line(noTiming).num);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->nmth, 1) << "no timing is stored as code 1";
    EXPECT_DOUBLE_EQ(saved->amt, 124);
    EXPECT_DOUBLE_EQ(saved->npr, 1);
    EXPECT_EQ(saved->nband, 1);
    // Table and buffer differ on purpose after this save: 1 is stored while the buffer keeps 0.
    // The reject below reads the line again and brings in the 1.
    EXPECT_EQ(g.line(noTiming).nmth, 0) << "its Month cell stays blank until it is read again";
    EXPECT_EQ(count("SELECT count(*) FROM items WHERE descp = 'no row'"), 0) << "a line without a row is never stored";
    EXPECT_EQ(count(QString("SELECT ldelete FROM items WHERE num = %1").arg(oldNum)), 1) << "Save marks the deletion";
    EXPECT_FALSE(g.line(other).stored);

    // Reject: a changed line back as stored, a line never stored gone, the deletion kept.
    g.line(noTiming).amt = 5;
    g.reject(db);
    EXPECT_DOUBLE_EQ(g.line(noTiming).amt, 124);
    EXPECT_EQ(g.line(noTiming).nmth, 1);
    // The unstored line is marked as deleted and not taken out of the buffer, so the indexes held
    // here still point at the same lines.
    EXPECT_TRUE(g.line(noRow).ldelete);
    EXPECT_TRUE(g.line(old).ldelete);

    // Leaving removes this screen's marks and those another screen left.
    db.exec("UPDATE items SET ldelete = 1 WHERE entid = 0 AND nca = 0 AND rid = (SELECT min(rid) FROM items WHERE entid = 0 AND nca = 0)");
    g.leave(db);
    // The count covers the whole table, so the mark set directly on a line outside this view has
    // to be gone as well.
    EXPECT_EQ(count("SELECT count(*) FROM items WHERE ldelete = 1"), 0);
    EXPECT_EQ(count(QString("SELECT count(*) FROM items WHERE num = %1").arg(oldNum)), 0);
}

TEST_F(LineGrid, SaveWritesOnlyTheLinesThatChanged)
{
    LineEntryGrid g = LineEntryGrid::load(db, costsOptions());
    g.setView(2026, 0);
    const QList<int> shown = g.shown();
    ASSERT_GE(shown.size(), 3);
    const int changed = shown[0], deleted = shown[1];
    g.line(changed).amt += 7;
    g.markDeleted(deleted);
    // A snapshot of the table before the save, used further down to show that the first save did
    // change something.
    const QString untouched = test::tableRows(db, {"items"}).join('\n');
    sqlite3* h = store::rawHandle(db);
    {
        store::Transaction t(db);
        // SQLite counts the rows changed on this connection since it was opened. The difference
        // across the save is the number of rows it wrote, which comparing contents could not show:
        // a row rewritten with equal values looks the same.
        const qint64 before = sqlite3_total_changes64(h);
        const LineEntryGrid::Saved s = g.save(db);
        // The changed line and the deletion mark, of all the view's lines.
        EXPECT_EQ(sqlite3_total_changes64(h) - before, 2);
        t.commit();
        g.apply(s);
    }
    EXPECT_DOUBLE_EQ(store::findBudgetLine(db, g.line(changed).num)->amt, g.line(changed).amt);
    EXPECT_TRUE(store::findBudgetLine(db, g.line(deleted).num)->ldelete);
    // Saving again with nothing changed writes nothing.
    const QString after = test::tableRows(db, {"items"}).join('\n');
    EXPECT_NE(after, untouched);
    {
        store::Transaction t(db);
        // The first save has been applied, so the buffer now matches the table and there is
        // nothing left to write.
        const qint64 before = sqlite3_total_changes64(h);
        g.save(db);
        EXPECT_EQ(sqlite3_total_changes64(h) - before, 0);
    }
}

TEST_F(LineGrid, AFailingSaveChangesNeitherTheBufferNorTheTable)
{
    LineEntryGrid g = LineEntryGrid::load(db, {});
    g.setView(2026, 9);
    const int i = typedLine(g, "CONT", 2, 40, 5);
    const int before = count("SELECT count(*) FROM items");
    // The new line needs an insert, so the trigger stops the save at that point.
    db.exec("CREATE TRIGGER refuse BEFORE INSERT ON items BEGIN SELECT RAISE(ABORT, 'disk says no'); END");
    {
        // No commit follows, so the transaction is rolled back at the end of this block.
        store::Transaction t(db);
        EXPECT_THROW(g.save(db), Error);
    }
    EXPECT_EQ(count("SELECT count(*) FROM items"), before);
    // Since apply was not called, the line still counts as new and keeps its amount of 2 x 40 =
    // 80. That is what lets the retry below store it.
    EXPECT_FALSE(g.line(i).stored);
    EXPECT_DOUBLE_EQ(g.line(i).amt, 80);
    db.exec("DROP TRIGGER refuse");
    saveCommitted(g);
    EXPECT_TRUE(g.line(i).stored);
}

TEST_F(LineGrid, NonEnterpriseLinesLeaveOutCapitalRowsAndTheComputedInterest)
{
    // Three lines on the interest row 406 differ in year and timing. The one in a later plan year
    // with a monthly code is taken as computed and left out; a quarterly code, or the base year,
    // makes it an ordinary line.
    store::BudgetLine l;
    l.entid = 0, l.nyear = 2027, l.nglid = 406, l.nband = 4, l.npr = -1, l.amt = 33;
    l.nmth = 5;
    store::insertBudgetLine(db, l); // computed by the walk
    const int walk = l.num;
    // The insert writes the allotted number into the struct. It is set back to 0 before each reuse
    // so that the next insert draws a new one.
    l.num = 0, l.nmth = 13, l.amt = 44;
    store::insertBudgetLine(db, l); // a quarterly line of the user's
    const int quarterly = l.num;
    l.num = 0, l.nyear = 2026, l.nmth = 5, l.amt = 55;
    store::insertBudgetLine(db, l); // the base year's
    const int base = l.num;

    LineEntryGrid g = LineEntryGrid::load(db, costsOptions());
    EXPECT_LT(indexOfNum(g, walk), 0);
    EXPECT_GE(indexOfNum(g, quarterly), 0);
    EXPECT_GE(indexOfNum(g, base), 0);
    for (int i = 0; i < g.lineCount(); ++i) {
        EXPECT_EQ(g.line(i).entid, 0);
        EXPECT_DOUBLE_EQ(g.line(i).qnt, 0);
    }
    // One fewer than the table holds: the computed interest line is the one left out.
    EXPECT_EQ(g.lineCount(), count("SELECT count(*) FROM items WHERE entid = 0 AND nca = 0 AND ldelete = 0") - 1);
    // The ten bands of the options and one further entry.
    EXPECT_EQ(g.bandList().size(), 11);

    // Working figures: 3 x 2.5 stored as 7.5 without quantity; a code-3 line on 406 in 2027 refused.
    g.setView(2027, 0);
    const int i = g.addLine();
    g.typeShortcut(db, i, "fuel");
    g.line(i).qnt = 3;
    g.line(i).ave = 2.5;
    g.priceLeft(i);
    // Kept at 7.5, where a gross margin line would be rounded to 8.
    EXPECT_DOUBLE_EQ(g.line(i).amt, 7.5);
    const int interest = g.addLine();
    // The lookup accepts the interest row. The refusal comes at save time, since it depends on the
    // year and on a timing not yet chosen.
    EXPECT_TRUE(g.typeShortcut(db, interest, "ODI").message.isEmpty());
    g.chooseTiming(interest, 3);
    {
        store::Transaction t(db);
        // Caught by hand instead of with EXPECT_THROW, because the text of the error is checked
        // too.
        try {
            g.save(db);
            ADD_FAILURE() << "no refusal";
        } catch (const Error& e) {
            EXPECT_TRUE(e.text().contains("Overdraft interest")) << e.text().toStdString();
        }
    }
    // The fuel line was valid and part of the same save, so one refused line holds back the
    // others.
    EXPECT_EQ(count("SELECT count(*) FROM items WHERE amt = 7.5"), 0) << "nothing written";
    g.chooseTiming(interest, 13);
    // This line has no quantity, yet its total stays. With the default options a total typed
    // without a quantity falls to 0.
    g.line(interest).amt = -20; // a total is taken as typed
    g.totalLeft(interest);
    saveCommitted(g);
    const auto fuel = store::findBudgetLine(db, g.line(i).num);
    ASSERT_TRUE(fuel);
    EXPECT_DOUBLE_EQ(fuel->amt, 7.5);
    EXPECT_DOUBLE_EQ(fuel->qnt, 0);
    EXPECT_DOUBLE_EQ(store::findBudgetLine(db, g.line(interest).num)->amt, -20);

    // A band-5 or band-7 shortcut is refused with the screen's own message.
    LineGridOptions o = costsOptions();
    // %1 is replaced by the shortcut as typed.
    o.refusedShortcut = " The shortcut    %1\n\nis for a ledger which can not be used";
    LineEntryGrid c = LineEntryGrid::load(db, o);
    c.setView(2026, 0);
    EXPECT_EQ(c.typeShortcut(db, c.addLine(), "WHEAT").message, " The shortcut    WHEAT\n\nis for a ledger which can not be used");
}

TEST_F(LineGrid, ASaveKeepsThePlanLinesSoTheNextOpeningReadsThemNoMore)
{
    // The lines as the table holds them, read here past the kept list.
    auto fromFile = [&] {
        // Reads the table directly and field by field, in row order, so the result can be compared
        // with the kept list as a whole, including row ids and numbers.
        QList<store::BudgetLine> out;
        QSqlQuery q = db.exec("SELECT rid, num, nglid, npr, nyear, entid, nband, descp, qnt, amt, nmth, paddid, nca, ldelete "
                              "FROM items ORDER BY rid");
        while (q.next()) {
            store::BudgetLine l;
            l.rid = q.value(0).toLongLong();
            l.num = q.value(1).toInt();
            l.nglid = q.value(2).toInt();
            l.npr = q.value(3).toDouble();
            l.nyear = q.value(4).toInt();
            l.entid = q.value(5).toInt();
            l.nband = q.value(6).toInt();
            l.descp = q.value(7).toString();
            l.qnt = q.value(8).toDouble();
            l.amt = q.value(9).toDouble();
            l.nmth = q.value(10).toInt();
            l.paddid = q.value(11).toInt();
            l.nca = q.value(12).toInt();
            l.ldelete = q.value(13).toInt() != 0;
            out << l;
        }
        return out;
    };
    db.exec("UPDATE general SET num46=1"); // a backup due already, as after the first change
    LineEntryGrid g = LineEntryGrid::load(db, {});
    g.setView(2026, 9);
    const QList<int> shown = g.shown();
    ASSERT_GE(shown.size(), 2);
    g.line(shown[0]).amt += 11;
    g.markDeleted(shown[1]);
    typedLine(g, "CONT", 3, 7.5, 14);
    saveCommitted(g);

    // The counter is noted before the kept list is asked for, so a read made by either the request
    // or the next load would show.
    const quint64 reads = store::budgetLineReads();
    const std::optional<QList<store::BudgetLine>> kept = store::currentBudgetLines(db);
    ASSERT_TRUE(kept) << "the lines Save wrote are kept";
    EXPECT_EQ(*kept, fromFile());
    LineEntryGrid again = LineEntryGrid::load(db, {});
    EXPECT_EQ(store::budgetLineReads(), reads) << "the next opening reads no line";
    again.setView(2026, 9);
    bool added = false;
    // The added line is recognised by its empty description together with timing 14, the code it
    // was typed with.
    for (int i : again.shown())
        added = added || (again.line(i).descp.isEmpty() && again.line(i).nmth == 14);
    EXPECT_TRUE(added) << "the new line is on the view";

    // A Save rolled back leaves the lines to be read again, as the table holds them.
    LineEntryGrid third = LineEntryGrid::load(db, {});
    third.setView(2026, 9);
    third.line(third.shown().first()).amt += 5;
    {
        store::Transaction t(db);
        // Saved but not committed: leaving the block rolls the change back. The kept lines must be
        // given up with it, or a later opening would show an amount 5 higher than the table holds.
        third.save(db);
    }
    EXPECT_FALSE(store::currentBudgetLines(db));
    EXPECT_EQ(store::loadBudgetLines(db), fromFile());
    // Exactly one read more, made by the load just above.
    EXPECT_EQ(store::budgetLineReads(), reads + 1);
}
