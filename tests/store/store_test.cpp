/*
 * Exercises the store layer from the bottom up: the rounding helpers, the column rules that
 * normalise a value on write, then a real database file with its transactions, change hook, change
 * count, id sequence and row cursor. The StoreTest cases share a fixture that opens a new file in
 * a temporary directory with two tables, so each case starts from empty tables. The hook and
 * change-count cases depend on the exact order of writes, commits and reads: a statement slipped
 * in between can alter what the later expectations see.
 */
#include "store/database.h"
#include "store/error.h"
#include "store/numbers.h"
#include "store/rowcursor.h"
#include "store/sequence.h"
#include "store/tabledef.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>

using namespace tv;
using namespace tv::store;

TEST(Numbers, RoundsHalvesAwayFromZeroOnDecimalInputs)
{
    // 1.005 is held in binary a little below the half, and 1.005 * 100 comes out just under 100.5,
    // so a plain scale-and-round would give 1.00. The helper has to round the decimal number that
    // was typed, which gives 1.01.
    struct Case { double v; int d; double want; } cases[] = {
        {2.675, 2, 2.68}, {-2.675, 2, -2.68}, {2.5, 0, 3}, {-2.5, 0, -3}, {1.005, 2, 1.01}, {0.125, 2, 0.13}, {1234.5, 0, 1235},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(roundTo(c.v, c.d), c.want) << c.v;
    // 0.29 * 100 is 28.999999999999996 in binary, so a bare truncation would lose a whole unit and
    // give 28.
    EXPECT_DOUBLE_EQ(truncTo(0.29 * 100, 0), 29);
    EXPECT_DOUBLE_EQ(truncTo(-0.29 * 100, 0), -29);
}

TEST(Numbers, RatesAreStoredRounded)
{
    // A rate is stored as a whole number, the percentage times its scale. 4.35 * 100 is
    // 434.99999999999994, so a cast to int would store 434 where 435 is wanted.
    struct Case { double pct; int scale; int want; } cases[] = {
        {8.25, 1000, 8250}, {2.01, 1000, 2010}, {1.001, 1000, 1001}, {16.4, 100, 1640}, {2.3, 100, 230}, {4.35, 100, 435}, {30, 100, 3000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(storeRate(c.pct, c.scale), c.want) << c.pct;
}

TEST(ColumnRules, EachKindNormalisesOnWrite)
{
    EXPECT_EQ(normalise(C("x", 5), "abc   ").toString(), "abc");
    EXPECT_EQ(normalise(C("x", 5), "abcdefgh").toString(), "abcde");
    // The cut to five leaves "abcd " and the blank now at the end goes too, so trailing blanks
    // have to be dropped after the cut, not only before it.
    EXPECT_EQ(normalise(C("x", 5), "abcd efgh").toString(), "abcd");
    EXPECT_DOUBLE_EQ(normalise(N("x", 7, 2), 1.005).toDouble(), 1.01);
    // Unlike an N column, which rounds to its decimals, a B column keeps the digits beyond the two
    // it declares.
    EXPECT_DOUBLE_EQ(normalise(B("x", 2), 1.0049).toDouble(), 1.0049);
    EXPECT_EQ(normalise(L("x"), true).toInt(), 1);
    EXPECT_EQ(normalise(D("x"), QDate(2024, 2, 29)).toString(), "2024-02-29");
    // 2023 is not a leap year: a text that names no real day is stored as null, as a missing date
    // is.
    EXPECT_TRUE(normalise(D("x"), "2023-02-29").isNull());
    EXPECT_TRUE(normalise(D("x"), QVariant()).isNull());
}

// A text is cut to its field's width between characters, never inside one:
// a character outside the basic plane is two UTF-16 units, an accent or a
// joiner belongs with the letter before it.
TEST(ColumnRules, TextIsCutBetweenCharacters)
{
    const QString wheat = QString::fromUtf8("\U0001F33E");        // two units
    const QString accent = QString::fromUtf8("e\u0301");          // e and its combining accent
    const QString family = QString::fromUtf8("\U0001F468\u200D\U0001F469"); // one character of five units
    // Widths count UTF-16 units. After 29 letters the wheat sign would take units 30 and 31, so a
    // width of 30 drops it whole; after 28 letters it takes units 29 and 30 and stays. A first
    // character wider than the field leaves an empty text.
    const struct {
        QString text;
        int width;
        QString kept;
    } cases[] = {
        {QString(29, u'A') + wheat + "BBB", 30, QString(29, u'A')},
        {QString(28, u'A') + wheat + "BBB", 30, QString(28, u'A') + wheat},
        {QStringLiteral("Caf") + accent + "s", 4, QStringLiteral("Caf")},
        {QStringLiteral("Caf") + accent + "s", 5, QStringLiteral("Caf") + accent},
        {QString::fromUtf8("Crème brûlée"), 5, QString::fromUtf8("Crème")},
        {QStringLiteral("AB") + family, 4, QStringLiteral("AB")},
        {wheat, 1, QString()},
        {QStringLiteral("short"), 20, QStringLiteral("short")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(store::cutText(c.text, c.width), c.kept) << c.text.toStdString() << " to " << c.width;
        // The column rule has to cut at the same place as cutText. No kept text here ends in a
        // blank, so the trimming of blanks cannot hide a difference.
        EXPECT_EQ(normalise(C("x", c.width), c.text).toString(), c.kept) << c.text.toStdString();
    }
}

// Gives each case its own database file with the tables items and counter. dir is declared before
// db, so db is destroyed first and the directory is removed only after that.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.open(dir.filePath("t.db"));
        db.createTable(def);
        db.createTable(counter);
    }
    QTemporaryDir dir;
    Database db;
    TableDef def{"items", {I("num"), C("descp", 20), B("amt", 0), L("ldelete")}, {{"num", "num", false}}};
    TableDef counter{"counter", {C("cfilename", 20), N("nprevno", 10)}, {}};
};

TEST_F(StoreTest, RowsKeepInsertionOrderAndBindValues)
{
    Transaction t(db);
    db.insert(def, {{"num", 2}, {"descp", "Robert'); DROP TABLE items;--"}});
    db.insert(def, {{"num", 1}, {"descp", "b"}});
    t.commit();
    // Number 2 was inserted first and must come back first, which shows that rid follows the order
    // of insertion and not the values.
    const auto r = db.rows("SELECT num, descp FROM items ORDER BY rid");
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0]["num"].toInt(), 2);
    // The quote arrives as plain data because values are bound, and the text then ends at the
    // column's 20 characters, right after TABLE.
    EXPECT_EQ(r[0]["descp"].toString(), "Robert'); DROP TABLE");
    EXPECT_THROW(db.insert(def, {{"nosuch", 1}}), Error);
}

TEST_F(StoreTest, TransactionRollsBackUnlessCommittedAndNests)
{
    {
        // There is no commit, so the end of the scope rolls the row back.
        Transaction t(db);
        db.insert(def, {{"num", 1}});
    }
    EXPECT_EQ(db.scalar("SELECT count(*) FROM items").toInt(), 0);
    {
        Transaction outer(db);
        db.insert(def, {{"num", 1}});
        {
            // The inner transaction ends uncommitted and takes back only its own row; row 1 of the
            // outer one survives and is committed.
            Transaction inner(db);
            db.insert(def, {{"num", 2}});
        }
        outer.commit();
    }
    EXPECT_EQ(db.scalar("SELECT group_concat(num) FROM items").toString(), "1");
}

// The hook (which makes a backup due) runs only for a commit that changed a
// row of the database itself.
TEST_F(StoreTest, ChangeHookRunsOnlyWhenACommitChangedARow)
{
    // These rows are written before the hook is set, so they are not counted. The cases below
    // update the first of them through rid.
    const qint64 rid = db.insert(def, {{"num", 1}, {"descp", "kept"}, {"amt", 5}});
    db.insert(def, {{"num", 2}});
    db.attachWork(dir.filePath("work.db"));
    db.createTable(def, "work");
    db.dropTable("drop_me");
    db.exec("CREATE TABLE drop_me (rid INTEGER PRIMARY KEY)");
    // Each case runs inside an ordinary transaction that is committed, yet must leave the hook
    // silent. In the second, "kept  " is trimmed to "kept" and 5.0 equals 5, so the row already
    // holds both values.
    const QList<std::pair<const char*, std::function<void()>>> cases{
        {"nothing written", [] {}},
        {"the values already held", [&] { db.update(def, rid, {{"descp", "kept  "}, {"amt", 5.0}}); }},
        {"a column set to what it holds", [&] { db.assign("items", "amt", "amt * 1"); }},
        {"a row of the work schema", [&] { db.insert(def, {{"num", 9}}, "work"); }},
        {"the work schema emptied", [&] { db.exec("DELETE FROM work.items"); }},
        {"a table dropped", [&] { db.dropTable("drop_me"); }},
        {"a savepoint rolled back", [&] {
             Transaction inner(db);
             db.insert(def, {{"num", 3}});
         }},
        {"a write that is not a user change", [&] {
             // The mark belongs to the inner transaction alone: its committed row must not count
             // even though the transaction around it is an ordinary one.
             Transaction inner(db, Transaction::LeavesChangeFlag);
             db.insert(def, {{"num", 4}});
             inner.commit();
         }},
    };
    int calls = 0;
    db.setChangeHook([&](Database&) { ++calls; });
    for (const auto& [what, write] : cases) {
        Transaction t(db);
        write();
        t.commit();
        EXPECT_EQ(calls, 0) << what;
    }
    EXPECT_FALSE(db.tableExists("drop_me")) << "the drop itself went through";
    { Transaction t(db, Transaction::LeavesChangeFlag); db.insert(def, {{"num", 5}}); t.commit(); }
    { Transaction t(db); db.insert(def, {{"num", 6}}); }
    EXPECT_EQ(calls, 0) << "a transaction marked so, or rolled back";

    // The order matters: the update cases need the row rid, so the case that empties the table
    // comes last.
    const QList<std::pair<const char*, std::function<void()>>> changes{
        {"a row added", [&] { db.insert(def, {{"num", 7}}); }},
        {"a value changed", [&] { db.update(def, rid, {{"amt", 6}}); }},
        {"a column set", [&] { db.assign("items", "amt", "amt + 1"); }},
        {"a committed savepoint", [&] {
             Transaction inner(db);
             db.exec("UPDATE items SET descp='other' WHERE rid=?", {rid});
             inner.commit();
         }},
        {"the table emptied", [&] { db.exec("DELETE FROM items"); }},
    };
    for (const auto& [what, write] : changes) {
        // The count is taken afresh for each case, so the hook must run exactly once per outer
        // commit; committing a savepoint inside it adds no call of its own.
        const int before = calls;
        Transaction t(db);
        write();
        t.commit();
        EXPECT_EQ(calls, before + 1) << what;
    }
}

TEST_F(StoreTest, TheChangeCountMovesAtEveryWriteAndAtARollbackOnlyWhenAskedMeanwhile)
{
    const quint64 start = db.changeCount();
    db.rows("SELECT * FROM items");
    Transaction(db).commit();
    EXPECT_EQ(db.changeCount(), start); // reading and empty transactions change nothing
    {
        Transaction t(db);
        db.insert(def, {{"num", 1}});
        {
            Transaction inner(db);
            db.insert(def, {{"num", 2}});
        }
        db.exec("DELETE FROM items");
    }
    // Nobody saw a number while the rows were changed, so the old number may stand again: the data
    // is what it was at the start.
    EXPECT_EQ(db.changeCount(), start); // rolled back, never asked in between
    quint64 seen = start;
    // Tells whether the count differs from the last one asked for, and remembers the new one.
    // Asking is itself part of the test, because a rollback moves the count only if it was read
    // during the transaction.
    const auto moved = [&] {
        const quint64 now = db.changeCount();
        const bool m = now != seen;
        seen = now;
        return m;
    };
    {
        Transaction t(db, Transaction::LeavesChangeFlag);
        db.insert(def, {{"num", 1}});
        EXPECT_TRUE(moved()); // the transaction's own reads see its writes
        EXPECT_FALSE(moved());
        t.commit();
    }
    EXPECT_FALSE(moved()); // what was read inside holds after the commit
    {
        Transaction t(db);
        db.exec("UPDATE items SET amt=7");
        EXPECT_TRUE(moved());
    }
    // A reader may have kept rows under the number it got inside the transaction, and those rows
    // are gone now, so that number must not stay current.
    EXPECT_TRUE(moved()); // read while changed, then rolled back
    db.exec("UPDATE items SET amt=5"); // a statement outside a transaction commits by itself
    EXPECT_TRUE(moved());
    // SQLite can empty a table in one step when a DELETE has no WHERE, without calling its per-row
    // update hook, so this write is checked separately.
    db.exec("DELETE FROM items"); // a table emptied whole
    EXPECT_TRUE(moved());
    db.insert(def, {{"num", 3}});
    {
        Transaction t(db);
        db.exec("DELETE FROM items");
        EXPECT_TRUE(moved());
    }
    EXPECT_TRUE(moved());
    // The rolled-back DELETE gave row 3 back, so the other connection below has a row to remove.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM items").toInt(), 1);
    {
        // Another connection to the same file.
        Database other;
        other.open(dir.filePath("t.db"), true);
        other.exec("DELETE FROM items");
    }
    EXPECT_TRUE(moved());
    EXPECT_EQ(db.scalar("SELECT count(*) FROM items").toInt(), 0);
    db.close();
    db.open(dir.filePath("t.db"), true);
    EXPECT_TRUE(moved()); // opened again: the file may have been replaced
    // Two databases never share a number.
    Database second;
    second.open(dir.filePath("u.db"));
    EXPECT_NE(second.changeCount(), db.changeCount());
}

TEST_F(StoreTest, PackRemovesSoftDeletedRows)
{
    const qint64 a = db.insert(def, {{"num", 1}});
    db.insert(def, {{"num", 2}});
    db.softDelete("items", a);
    // softDelete only marks the row; pack is what takes marked rows out of the table.
    db.pack("items");
    EXPECT_EQ(db.scalar("SELECT group_concat(num) FROM items").toString(), "2");
}

TEST_F(StoreTest, SequenceNeverHandsOutAnIdInUse)
{
    db.insert(counter, {{"cfilename", "items"}, {"nprevno", 2}});
    db.insert(def, {{"num", 5}});
    // The counter says 2 but the table already holds 5, so the next id follows the higher of the
    // two: 6.
    EXPECT_EQ(nextId(db, "items", "items", "num"), 6);
    EXPECT_EQ(nextId(db, "items", "items", "num"), 7); // the counter moved past 6
    db.exec("DELETE FROM items");
    EXPECT_EQ(nextId(db, "items", "items", "num"), 8); // freed ids are not reused
    // There is no counter row named "fresh" and the table is empty, so numbering starts at 1.
    EXPECT_EQ(nextId(db, "fresh", "items", "num"), 1);
}

TEST(Database, NotADatabaseIsRefusedWithAMessage)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("x.db"));
    f.open(QIODevice::WriteOnly);
    f.write("this is not a database at all, just some text that goes on for a while............");
    f.close();
    Database db;
    EXPECT_THROW(db.open(dir.filePath("x.db")), Error);
    // A failed open must not leave a half-open connection behind.
    EXPECT_FALSE(db.isOpen());
    // With true as second argument the file must already exist; it is not created.
    EXPECT_THROW(db.open(dir.filePath("missing.db"), true), Error);
}

TEST_F(StoreTest, TheRowCursorReadsEachColumnByItsDeclaredKind)
{
    // N("code", 2) has no decimals, so 2.5 is stored as 3, while the B column keeps -2.5 as it is.
    // This lets the reads below tell rounding on write from rounding on read.
    const TableDef t{"mixed", {I("whole"), N("code", 2), B("amt", 2), C("name", 10)}, {}};
    db.createTable(t);
    db.insert(t, {{"whole", 7}, {"code", 2.5}, {"amt", -2.5}, {"name", "12"}});
    db.insert(t, {{"whole", -3}, {"code", 16}, {"amt", 0.49}, {"name", ""}});
    RowCursor q(db, "SELECT whole, code, amt, name, code*1, rid FROM mixed ORDER BY rid");
    using K = RowCursor::Kind;
    EXPECT_EQ(q.kind(0), K::Whole);
    EXPECT_EQ(q.kind(1), K::Real); // N columns are stored as REAL
    EXPECT_EQ(q.kind(2), K::Real);
    EXPECT_EQ(q.kind(3), K::Other);
    EXPECT_EQ(q.kind(4), K::Other); // an expression has no declared type
    EXPECT_EQ(q.kind(5), K::Whole);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.integer(0), 7);
    EXPECT_EQ(q.integer(1), 3);
    EXPECT_EQ(q.integer(2), -3); // numbers kept as REAL read as they round, halves away from zero
    // A text column can be read as a number too: "12" gives 12.
    EXPECT_EQ(q.integer(3), 12);
    EXPECT_EQ(q.integer(4), 3);
    EXPECT_DOUBLE_EQ(q.number(1), 3); // the column rules stored it rounded
    EXPECT_DOUBLE_EQ(q.number(2), -2.5);
    EXPECT_EQ(q.text(3), "12");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.integer(0), -3);
    EXPECT_EQ(q.integer(1), 16);
    EXPECT_EQ(q.integer(2), 0);
    EXPECT_EQ(q.integer(4), 16);
    EXPECT_FALSE(q.next());
}
