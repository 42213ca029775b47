/*
 * Checks how budget lines are numbered, stored, marked, removed and kept in memory, with a new
 * temporary database for each fixture test. Deleting takes two steps: marking hides a line from
 * the load of its year, and a later removal drops the row. For the kept lines a writer notes the
 * change count before its first write, then hands over that count and the row ids it touched, so
 * the lines stay current without another read. The timing codes are tested without a database.
 */
#include "store/budgetlines.h"
#include "store/database.h"
#include "store/error.h"
#include "store/schema.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <tuple>

using namespace tv::store;

class BudgetLinesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.open(dir.filePath("data.db"));
        createBusinessSchema(db);
    }
    // Builds a line that is not stored yet; insertBudgetLine() later fills in its number and row
    // id. Fields not set here keep the defaults of BudgetLine.
    BudgetLine line(int nglid, double amt, int nmth, int year = 2026)
    {
        BudgetLine l;
        l.nglid = nglid;
        l.npr = -1;
        l.nyear = year;
        l.nband = 2;
        l.amt = amt;
        l.nmth = nmth;
        return l;
    }
    // Declared before db so that it is destroyed after it: the database closes before its
    // directory is deleted.
    QTemporaryDir dir;
    Database db;
};

TEST_F(BudgetLinesTest, NumbersNeverRepeatOneInUseMarkedRowsIncluded)
{
    // A data set written by hand-numbering writers: the counter has no row yet.
    db.exec("INSERT INTO items (num, nglid, ldelete) VALUES (41, 5, 1)");
    BudgetLine a = line(5, 100, 1);
    // With no counter row the number comes from the table. The highest there is 41, on a marked
    // row, so this line gets 42.
    insertBudgetLine(db, a);
    EXPECT_EQ(a.num, 42);
    BudgetLine b = line(5, 100, 1);
    insertBudgetLine(db, b);
    EXPECT_EQ(b.num, 43);
    // A line removed for good does not free its number while the counter is ahead.
    markBudgetLineDeleted(db, 43);
    removeDeletedBudgetLines(db);
    // Each call uses its number up, even when no line is stored with it: 44 is gone after this.
    EXPECT_EQ(nextBudgetLineNum(db), 44);
    // Someone wrote a larger number without the counter: it is stepped over.
    db.exec("INSERT INTO items (num, nglid) VALUES (90, 5)");
    EXPECT_EQ(nextBudgetLineNum(db), 91);
    // The column holds the number to give out next: 91 was just handed out, so it stands at 92.
    EXPECT_EQ(db.scalar("SELECT nprevno FROM counter WHERE cfilename='items'").toInt(), 92);
}

TEST_F(BudgetLinesTest, RoundTripKeepsEveryFieldAndStoresAMissingTimingAsOne)
{
    BudgetLine l = line(7, -1234.5, 0);
    l.npr = 1; // a refund on a purchases row: the line keeps its own sign
    l.entid = 12;
    l.descp = "Fertiliser";
    l.qnt = 1.2345;
    l.paddid = 3;
    l.nca = 1;
    // The insert changes the caller's line as well: timing 0 becomes 1 and the row id is set. That
    // is why the line read back can equal it in every field.
    insertBudgetLine(db, l);
    EXPECT_EQ(l.nmth, 1);
    auto back = findBudgetLine(db, l.num);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, l);

    back->amt = 99;
    back->nmth = 16;
    back->rid = 0; // found by number
    updateBudgetLine(db, *back);
    // The stored row still has its real id, so it is put back before the whole lines are compared.
    back->rid = l.rid;
    EXPECT_EQ(*findBudgetLine(db, l.num), *back);
    EXPECT_FALSE(findBudgetLine(db, 9999));
    BudgetLine gone = line(7, 1, 1);
    gone.num = 9999;
    // Updating a number that is not stored throws; it neither passes silently nor adds the line.
    EXPECT_ANY_THROW(updateBudgetLine(db, gone));
}

TEST_F(BudgetLinesTest, MarkedLinesLeaveTheYearAndGoWhenRemoved)
{
    BudgetLine a = line(5, 10, 1), b = line(5, 20, 2), c = line(5, 30, 3, 2027);
    for (BudgetLine* l : {&a, &b, &c})
        insertBudgetLine(db, *l);
    EXPECT_TRUE(markBudgetLineDeleted(db, a.num));
    // The result tells whether a line with that number was found.
    EXPECT_FALSE(markBudgetLineDeleted(db, 777));
    const auto year = loadBudgetLines(db, 2026);
    ASSERT_EQ(year.size(), 1);
    EXPECT_EQ(year[0].num, b.num);
    // A load without a year still returns the marked line, so all three come back here and two
    // after the removal.
    EXPECT_EQ(loadBudgetLines(db).size(), 3);
    removeDeletedBudgetLines(db);
    EXPECT_EQ(loadBudgetLines(db).size(), 2);
}

TEST(BudgetLineTiming, MonthsAndYearAmountFollowTheCode)
{
    // The year's amount is the amount times the number of months: 250 in four months gives 1000,
    // in twelve 3000. Codes outside 1 to 16 have no months and so give 0.
    struct Case { int code; QList<int> months; double year; } cases[] = {
        {1, {1}, 250}, {12, {12}, 250}, {13, {1, 4, 7, 10}, 1000}, {14, {2, 5, 8, 11}, 1000},
        {15, {3, 6, 9, 12}, 1000}, {16, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 3000}, {0, {}, 0}, {17, {}, 0},
    };
    for (const auto& c : cases) {
        BudgetLine l;
        l.amt = 250;
        l.nmth = c.code;
        EXPECT_EQ(l.months(), c.months) << c.code;
        EXPECT_DOUBLE_EQ(l.yearAmount(), c.year) << c.code;
    }
    // A code outside the range is stored as 1. A line of 250 with code 0 thus counts for nothing
    // before it is stored and for 250 afterwards.
    EXPECT_EQ(storedTimingCode(0), 1);
    EXPECT_EQ(storedTimingCode(17), 1);
    EXPECT_EQ(storedTimingCode(15), 15);
}

TEST_F(BudgetLinesTest, OneMonthLinesOnTheInterestRowsAfterTheBaseYearAreRefused)
{
    // This row names the two interest rows, 406 and 301, and the base year 2026. Only 406 gets a
    // nominal name, so the message for 301 has to fall back on the number.
    db.exec("INSERT INTO general (firstyear, num3, num5) VALUES (2026, 406, 301)");
    db.exec("INSERT INTO nominal (nglid, cname) VALUES (406, 'Overdraft interest')");
    // No timing is stored as code 1, so it is refused like one.
    for (auto [row, year, code] : {std::tuple{406, 2027, 5}, {406, 2027, 0}, {301, 2028, 12}}) {
        BudgetLine l = line(row, 10, code, year);
        try {
            refuseComputedInterestLine(db, l);
            ADD_FAILURE() << "no refusal " << row << " " << year << " " << code;
        } catch (const tv::Error& e) {
            EXPECT_TRUE(e.text().contains(row == 406 ? "\"Overdraft interest\"" : "\"301\"")) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QString::number(year)));
        }
    }
    // Each case passes for one reason: codes 13 and 16 cover several months, 2026 is the base
    // year, and 402 is not an interest row.
    for (auto [row, year, code] : {std::tuple{406, 2027, 13}, {406, 2026, 5}, {301, 2028, 16}, {402, 2027, 5}})
        EXPECT_NO_THROW(refuseComputedInterestLine(db, line(row, 10, code, year))) << row << " " << year << " " << code;
}

TEST_F(BudgetLinesTest, AWriterKeepsTheKeptLinesCurrentWithTheRowsItWrote)
{
    QList<BudgetLine> lines{line(5, 10, 1), line(6, 20, 2), line(7, 30, 3)};
    insertBudgetLines(db, lines);
    // This load fills the kept lines. Without it there would be nothing current for the writer to
    // carry forward.
    const QList<BudgetLine> read = loadBudgetLines(db);
    ASSERT_EQ(read.size(), 3);
    // If this count has not moved, the lines came from memory and not from the table.
    const quint64 reads = budgetLineReads();

    // Rewritten, removed and added, in one transaction; a table the lines do
    // not read written too.
    quint64 before = db.changeCount();
    {
        Transaction t(db);
        BudgetLine changed = read[0];
        changed.amt = 11.5;
        changed.descp = "changed";
        updateBudgetLine(db, changed);
        db.exec("DELETE FROM items WHERE rid=?", {read[1].rid});
        BudgetLine added = line(8, 40, 4);
        const qint64 rid = insertBudgetLine(db, added);
        db.exec("INSERT INTO gst (num, yearmth, amt) VALUES (1, 202601, 5)");
        // Called after the last write and before the commit, with every row of items that was
        // touched. The deleted row must be named too, or it would stay among the kept lines.
        keepLinesWritten(db, before, {read[0].rid, read[1].rid, rid});
        t.commit();
    }
    const std::optional<QList<BudgetLine>> kept = currentBudgetLines(db);
    ASSERT_TRUE(kept);
    EXPECT_EQ(budgetLineReads(), reads);
    ASSERT_EQ(kept->size(), 3);
    EXPECT_EQ(kept->at(0).descp, "changed");
    EXPECT_EQ(kept->at(0).amt, 11.5);
    // The deleted line has left its place: rows 5, 6 and 7 have become 5, 7 and 8.
    EXPECT_EQ(kept->at(1).nglid, 7);
    EXPECT_EQ(kept->at(2).nglid, 8);
    // As a plan year read afresh holds them.
    EXPECT_EQ(*kept, loadBudgetLines(db, 2026));

    // Lines not current as the writer began are left to be read again.
    db.exec("UPDATE items SET amt=1 WHERE rid=?", {read[0].rid});
    before = db.changeCount();
    db.exec("UPDATE items SET amt=2 WHERE rid=?", {read[2].rid});
    // The update to the first row was never handed over, so the kept lines were already behind
    // when the count was taken. Accepting this write alone would present them as current without
    // that change.
    keepLinesWritten(db, before, {read[2].rid});
    EXPECT_FALSE(currentBudgetLines(db));
    EXPECT_EQ(loadBudgetLines(db).first().amt, 1);
    // Exactly one more read: the load went back to the table because no current lines were kept.
    EXPECT_EQ(budgetLineReads(), reads + 1);
}
