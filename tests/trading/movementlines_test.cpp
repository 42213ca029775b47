/*
 * Checks movement, fed-out and transfer lines from the cell to the database. The first tests apply
 * the rules that run when a cell is left, on plain structs. The later ones save lines to a small
 * farm, read the raw rows and load them back. The last test leaves the movement screen's data
 * through the exit function, which clears away marked or worthless lines and carries the rest into
 * the subclass and account figures. Movement and fed-out lines share the table ltradmov, so their
 * numbers must not collide within a test.
 */
#include "store/error.h"
#include "trading/movementlines.h"
#include "trading/records.h"
#include "tradingfixture.h"

#include <gtest/gtest.h>

using namespace tv;
using namespace tv::trading;

namespace {
const QChar B('B'), C('C'), P('P'), T('T');

// Fills just the ledger code and the three figures, which is enough for the cell rules. A line
// that is to be saved also needs its number, subclass, account and year, which Farm::moveOn adds.
MoveLine line(int code, double qnt, double price, double total)
{
    MoveLine l;
    l.code = code;
    l.qnt = qnt;
    l.price = price;
    l.total = total;
    return l;
}
} // namespace

// Each case describes a line as it stands at the moment one cell is left; the cell decides which
// function runs. The quantity is not compared, only what the rule makes of price and total.
TEST(MovementCells, LedgerNumberPriceAndTotalRules)
{
    enum Cell { Number, Price, Total };
    struct Case {
        const char* what;
        QChar type;
        MoveLine in;
        Cell left;
        // Enters only the produce totals, which are yield x price x area. The livestock cases pass
        // 1, and leaving the total takes no area at all.
        double hectares;
        double price, total;
    };
    // Livestock totals are whole and produce totals keep two decimals: 1207.5 becomes 1208, while
    // 1480.65192 becomes 1480.65. A livestock total works backwards to a price, so 100 for 3 head
    // gives 33.33, and the total then stays 100 instead of turning into 99.99. A produce total
    // over a yield changes nothing else.
    const Case cases[] = {
        {"deaths: a price typed is dropped", B, line(Deaths, 4, 55, 220), Price, 1, 0, 0},
        {"deaths: a total typed is dropped", B, line(Deaths, 4, 0, 300), Total, 1, 0, 0},
        {"wastage likewise", C, line(Deaths, 2, 10, 10), Price, 12, 0, 0},
        {"total = 15 x 80.50 = 1207.5, whole", B, line(501, 15, 80.5, 0), Number, 1, 80.5, 1208},
        {"total from price, whole", B, line(501, 3, 33.33, 0), Price, 1, 33.33, 100},
        {"price = 100 / 3, two decimals", B, line(501, 3, 0, 100), Total, 1, 33.33, 100},
        {"typed negative made positive", B, line(501, 2, 0, -90), Total, 1, 45, 90},
        {"no number: total typed becomes 0, price stays", B, line(501, 0, 12, 500), Total, 1, 12, 0},
        {"no number left: no value", B, line(501, 0, 12, 500), Number, 1, 0, 0},
        {"1.234 t/ha x 99.99 x 12 ha = 1480.65192", C, line(101, 1.234, 99.99, 0), Price, 12, 99.99, 1480.65},
        {"produce total over a yield stands, price left", C, line(101, 2, 10, 777), Total, 12, 10, 777},
        {"produce total with no yield becomes 0", C, line(101, 0, 10, 777), Total, 12, 10, 0},
        {"40.6 ha: 3 x 100 x 40.6", P, line(103, 3, 100, 0), Number, 40.6, 100, 12180},
    };
    for (const Case& c : cases) {
        MoveLine l = c.in;
        if (c.left == Number)
            cells::leaveQuantity(l, c.type, c.hectares);
        else if (c.left == Price)
            cells::leavePrice(l, c.type, c.hectares);
        else
            cells::leaveTotal(l, c.type);
        // The text of the case is added to a failure, since all the cases share these two checks.
        EXPECT_DOUBLE_EQ(l.price, c.price) << c.what;
        EXPECT_DOUBLE_EQ(l.total, c.total) << c.what;
    }

    MoveLine l = line(501, 4, 50, 200);
    // Turning a line worth 200 into deaths must drop the value at once, as deaths carry none, and
    // the line takes over the account handed in with the ledger.
    cells::pickLedger(l, Deaths, "Deaths", AccountId(503));
    EXPECT_EQ(l.code, int(Deaths));
    EXPECT_EQ(l.account.value, 503);
    EXPECT_DOUBLE_EQ(l.total, 0);
}

TEST(MovementCells, FedOutAndTransferRules)
{
    FedLine f;
    f.qnt = 100;
    f.perUnit = 2.5;
    // The two directions are checked in turn: 100 x 2.5 gives a total of 250, then a typed total
    // of 301 gives 301 / 100 = 3.01 per unit.
    cells::leaveFedQuantity(f);
    EXPECT_DOUBLE_EQ(f.total, 250.00);
    f.total = 301;
    cells::leaveFedTotal(f);
    EXPECT_DOUBLE_EQ(f.perUnit, 3.01);
    f.qnt = 0;
    // Without a quantity there is nothing to divide by, so both figures are cleared. The sum
    // checks the two in one go.
    cells::leaveFedQuantity(f);
    EXPECT_DOUBLE_EQ(f.perUnit + f.total, 0);

    TransferLine births;
    // The pool as source is what makes this a births line; the same functions keep the value of a
    // transfer between subclasses, as shown below.
    births.from = kPool;
    births.qnt = 10;
    births.perUnit = 60;
    births.total = 600;
    cells::leaveTransferPerUnit(births);
    EXPECT_DOUBLE_EQ(births.perUnit + births.total, 0); // births carry no value
    births.total = 50;
    cells::leaveTransferTotal(births);
    EXPECT_DOUBLE_EQ(births.total, 0);

    TransferLine t;
    t.from = SubclassId(3);
    t.qnt = 7;
    t.perUnit = 80.5;
    cells::leaveTransferQuantity(t, B);
    EXPECT_DOUBLE_EQ(t.total, 564); // 563.5 whole
    t.qnt = 0;
    cells::leaveTransferQuantity(t, B); // a number of 0 clears the value: the exit removes the line
    EXPECT_DOUBLE_EQ(t.perUnit + t.total, 0);
}

namespace {
// Two livestock accounts (100 breeding with subclasses 11 and 12, 120 trading
// with 21) and a crop account 200 with subclass 31, enterprise-years 1
// (livestock, 2026), 2 (crop, 2026, 40.6 ha of paddock) and 3 (trade stock).
struct Farm : test::TradingBusiness {
    // Sets up one year with all that the save and exit functions look up: accounts, subclasses,
    // enterprise-years and the chart row that seed is charged to.
    Farm()
    {
        account(100);
        account(120);
        account(200, QStringLiteral("P"));
        // The -1 is the row's cash sign; the seed line charged to it must come back with the same
        // sign.
        chartRow(400, 4, -1, QStringLiteral("Seed and fodder"));
        subclass(11, 100, 50, 5000, 100);
        subclass(12, 100, 10, 1500, 150);
        subclass(21, 120, 0, 0, 200);
        subclass(31, 200, 0, 0, 250, 0, QStringLiteral("P"));
        enterprise(1, 1, 2026, QStringLiteral("B"));
        enterprise(2, 2, 2026, QStringLiteral("C"));
        enterprise(3, 3, 2026, QStringLiteral("T"));
        // Ties each enterprise-year to its trading account, so that lines entered for it belong to
        // the account whose figures are checked.
        db.exec(QStringLiteral("UPDATE ent SET nglid = 100 WHERE entid = 1"));
        db.exec(QStringLiteral("UPDATE ent SET nglid = 200 WHERE entid = 2"));
        db.exec(QStringLiteral("UPDATE ent SET nglid = 120 WHERE entid = 3"));
        // Gives the crop enterprise-year its 40.6 ha. The odd fraction is useful, because an area
        // rounded to 41 would show up in the sold quantity.
        paddock(1, 40.6, 2, 2026);
        setLastYear(2026);
    }
    MoveLine moveOn(int num, int sub, int account, int entYear, int code, double qnt, double price, double total)
    {
        MoveLine l = line(code, qnt, price, total);
        l.num = num;
        l.sub = SubclassId(sub);
        l.account = AccountId(account);
        l.entYear = EntYearId(entYear);
        l.year = 2026;
        return l;
    }
    // Reads the row as it is in the table, past the loading functions, so a mistake made alike in
    // saving and loading cannot cancel itself out. A missing row gives an empty map, whose fields
    // read as 0 or empty text.
    QVariantMap stored(const QString& table, int num)
    {
        // A table name cannot be bound as a parameter, so it is put into the text, while the
        // number is bound.
        const auto rows = db.rows(QStringLiteral("SELECT * FROM %1 WHERE num = ?").arg(table), {num});
        return rows.isEmpty() ? QVariantMap() : rows.first();
    }
};
} // namespace

TEST(MovementLines, WhatEachSavedLineStores)
{
    Farm f;
    // A crop sale on 12 ha: yield, price and total as typed, area to two decimals.
    MoveLine sale = f.moveOn(1, 31, 200, 2, 201, 1.234, 99.99, 1480.65);
    sale.month = 0;
    // Seed used, charged to chart row 400 (a payment).
    MoveLine seed = f.moveOn(2, 31, 200, 2, Rations, 0.1, 300, 1218);
    seed.ratid = 400;
    // The area belongs to the whole call and not to a line, so both lines get it. It is stored to
    // two decimals, here 12.004 as 12.00.
    saveMoveLines(f.db, C, {sale, seed}, 12.004);
    QVariantMap m = f.stored("ltradmov", 1);
    EXPECT_DOUBLE_EQ(m["qnt"].toDouble(), 1.234);
    EXPECT_DOUBLE_EQ(m["avev"].toDouble(), 99.99);
    EXPECT_DOUBLE_EQ(m["amt"].toDouble(), 1480.65);
    EXPECT_DOUBLE_EQ(m["nsize"].toDouble(), 12);
    EXPECT_EQ(m["npr"].toInt(), 1); // the sales row's cash sign
    EXPECT_EQ(m["mth"].toInt(), 1);  // no month is stored as the first
    // Year place and subclass make one key: 1 x 10000 + 31.
    EXPECT_EQ(m["yrno"].toInt(), 10031);
    EXPECT_EQ(m["lorp"].toString(), "C");
    EXPECT_EQ(f.stored("ltradmov", 2)["npr"].toInt(), -1); // the charged row's sign
    EXPECT_EQ(f.stored("ltradmov", 2)["ratid"].toInt(), 400);

    // Saved again with a change: the same row, not a second one.
    sale.qnt = 2;
    // Only the sale is passed this time. The seed line stays in the table, so the count of 2 shows
    // both that the sale was updated in place and that lines left out of the list are not deleted.
    saveMoveLines(f.db, C, {sale}, 40.6);
    EXPECT_EQ(f.count("ltradmov"), 2);
    EXPECT_DOUBLE_EQ(f.stored("ltradmov", 1)["nsize"].toDouble(), 40.6);

    // A livestock line: a head count, size 1.
    saveMoveLines(f.db, B, {f.moveOn(3, 11, 100, 1, Deaths, 2, 0, 0)}, 0);
    EXPECT_DOUBLE_EQ(f.stored("ltradmov", 3)["nsize"].toDouble(), 1);
    EXPECT_EQ(f.stored("ltradmov", 3)["npr"].toInt(), 0);

    // A fed-out line from the pasture screen is stored as a crop one.
    FedLine fedLine;
    // Number 4 continues after the three movement lines, because the fed-out line goes into the
    // same table.
    fedLine.num = 4;
    fedLine.feeder = EntYearId(2);
    fedLine.source = SubclassId(31);
    fedLine.sourceName = "Class 31";
    fedLine.receiver = EntYearId(3);
    fedLine.receiverAccount = AccountId(120);
    fedLine.qnt = 100;
    fedLine.total = 250;
    fedLine.year = 2026;
    saveFedLines(f.db, {fedLine});
    m = f.stored("ltradmov", 4);
    EXPECT_EQ(m["nglid"].toInt(), int(FedOut));
    // No month was set on the line, so the 3 comes from the fed-out handling itself.
    EXPECT_EQ(m["mth"].toInt(), 3);
    // The row names both sides: the account that receives the feed here, and the enterprise-year
    // that gives it in entid below.
    EXPECT_EQ(m["trad"].toInt(), 120);
    EXPECT_EQ(m["entid"].toInt(), 2);
    EXPECT_EQ(m["lorp"].toString(), "C");
    EXPECT_EQ(m["npr"].toInt(), -1);
    EXPECT_EQ(m["yrno"].toInt(), 10031);

    // A harvest allocation keys its source as the pool.
    TransferLine t;
    t.num = 1;
    t.account = AccountId(200);
    t.from = kPool;
    t.to = SubclassId(31);
    t.qnt = 50;
    t.entYear = EntYearId(2);
    t.year = 2026;
    saveTransferLines(f.db, P, {t});
    m = f.stored("transfers", 1);
    // The pool is no subclass and has no year key of its own, so a fixed 9999 takes its place.
    EXPECT_EQ(m["yrnof"].toInt(), 9999);
    EXPECT_EQ(m["yrnot"].toInt(), 10031);
    EXPECT_TRUE(m["within"].toBool());
    EXPECT_EQ(m["tradto"].toInt(), 200);
    EXPECT_EQ(m["lorp"].toString(), "P");

    // Loaded back as the screens show them.
    const QList<MoveLine> crop = loadMoveLines(f.db, C, "Rations");
    ASSERT_EQ(crop.size(), 2); // the fed-out line is not a movement line
    EXPECT_EQ(crop.at(0).word, "Sales");
    EXPECT_EQ(crop.at(1).word, "Seed used");
    EXPECT_EQ(crop.at(0).subName, "Class 31");
    EXPECT_EQ(loadMoveLines(f.db, B, "Rations").at(0).word, "Deaths");
    // The price per unit was never set on this line. It is worked out from the total and the
    // quantity, 250 / 100.
    EXPECT_DOUBLE_EQ(loadFedLines(f.db).at(0).perUnit, 2.5);
    // Fed-out lines come in order of the receiving enterprise-year, not as stored.
    FedLine second = fedLine;
    // The higher number goes to the lower enterprise-year, so order by number and order by
    // receiver give opposite results.
    second.num = 6;
    second.receiver = EntYearId(1);
    saveFedLines(f.db, {second});
    const QList<FedLine> fed = loadFedLines(f.db);
    ASSERT_EQ(fed.size(), 2);
    EXPECT_EQ(fed.at(0).num, 6);
    EXPECT_EQ(fed.at(1).num, 4);
    EXPECT_EQ(loadTransferLines(f.db, P).at(0).fromName, "Harvest");
}

TEST(MovementLines, SaveRefusesALineWithoutSubclassAndALineWithoutLedgerLoadsWithNoWord)
{
    Farm f;
    MoveLine bare = f.moveOn(1, 0, 100, 1, 101, 2, 10, 20);
    try {
        // The complete line comes first in the list, so the count of 0 afterwards proves that the
        // refusal covers the whole call and leaves no part of it stored.
        saveMoveLines(f.db, B, {f.moveOn(2, 11, 100, 1, 101, 1, 1, 1), bare}, 0);
        // Reached only when nothing was thrown; it ends the test by returning, so the handler
        // below does not see it.
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.text(), "Subclasses for each line must be entered");
    }
    EXPECT_EQ(f.count("ltradmov"), 0);
    // A missing ledger is no reason to refuse a line, unlike a missing subclass.
    saveMoveLines(f.db, B, {f.moveOn(3, 11, 100, 1, NoLedger, 2, 0, 0)}, 0);
    EXPECT_EQ(loadMoveLines(f.db, B, "Rations").at(0).word, "");
}

TEST(MovementExits, SmallFixtureCheckedByHand)
{
    Farm f;
    // Livestock: 30 lambs born into subclass 11, 4 head of subclass 12 moved
    // to "Births" (they leave and enter no subclass), a sale deleted with the
    // mouse.
    TransferLine born;
    born.num = 1;
    born.account = AccountId(100);
    born.from = kPool;
    born.to = SubclassId(11);
    born.qnt = 30;
    born.entYear = EntYearId(1);
    born.year = 2026;
    // Copied from the births line, so only the number, the two ends and the quantity differ.
    TransferLine out = born;
    out.num = 2;
    out.from = SubclassId(12);
    out.to = kPool;
    out.qnt = 4;
    saveTransferLines(f.db, B, {born, out});
    saveMoveLines(f.db, B, {f.moveOn(1, 11, 100, 1, 101, 5, 120, 600)}, 0);
    // Only sets a mark. The row stays in the table until the exit removes it, and its 5 head must
    // not count as sold.
    markMovementDeleted(f.db, 1);
    ASSERT_TRUE(exitRecalculates(f.db, B));
    leaveMovementScreen(f.db, B);
    EXPECT_DOUBLE_EQ(f.sub(10011, "btinn"), 30);
    EXPECT_DOUBLE_EQ(f.acct(10100, "bbthnout"), 30);
    EXPECT_DOUBLE_EQ(f.sub(10012, "btoutn"), 4);
    EXPECT_DOUBLE_EQ(f.sub(10011, "bsalen"), 0);
    EXPECT_DOUBLE_EQ(f.sub(10012, "bclosn"), 6); // 10 - 4
    EXPECT_DOUBLE_EQ(f.sub(10011, "bclosn"), 80); // 50 + 30
    EXPECT_EQ(f.count("ltradmov"), 0); // the deleted sale is gone

    // Crop: 3 t/ha sold on 40.6 ha, 100 t at 2.50 fed to the trade stock, a
    // sale of no value; a livestock purchase of 6 head with no value yet.
    saveMoveLines(f.db, C, {f.moveOn(2, 31, 200, 2, 201, 3, 100, 12180), f.moveOn(3, 31, 200, 2, 201, 1, 0, 0)}, 40.6);
    saveMoveLines(f.db, T, {f.moveOn(4, 21, 120, 3, 122, 6, 0, 0)}, 0);
    FedLine fl;
    fl.num = 5;
    fl.feeder = EntYearId(2);
    fl.source = SubclassId(31);
    fl.receiver = EntYearId(3);
    fl.receiverAccount = AccountId(120);
    fl.qnt = 100;
    fl.perUnit = 2.5;
    fl.total = 250;
    fl.year = 2026;
    saveFedLines(f.db, {fl});
    // Puts a harvest of 500 straight on the account, more than the 121.8 sold and the 100 fed out
    // together.
    f.db.exec("UPDATE tradpl SET bbthn = 500 WHERE nglidno = 10200");
    // The fed produce is received by the trading stock's account. The value is kept to show that
    // 100 t of feed does not turn into 100 head transferred in.
    const QString stockBefore = f.db.rows("SELECT * FROM trad WHERE ntradno = 21").value(0).value("btinn").toString();
    leaveMovementScreen(f.db, C);
    EXPECT_DOUBLE_EQ(f.sub(10031, "bsalen"), 121.8); // 3 x 40.6, not 3 x 41
    EXPECT_DOUBLE_EQ(f.sub(10031, "bsalev"), 12180);
    EXPECT_DOUBLE_EQ(f.sub(10031, "btoutn"), 100);
    EXPECT_DOUBLE_EQ(f.sub(10031, "btoutv"), 250);
    EXPECT_EQ(f.db.rows("SELECT * FROM trad WHERE ntradno = 21").value(0).value("btinn").toString(), stockBefore);
    EXPECT_DOUBLE_EQ(f.sub(10021, "btinn"), 0);
    EXPECT_FALSE(f.db.scalar("SELECT count(*) FROM ltradmov WHERE num = 3").toInt()); // value 0: removed
    EXPECT_TRUE(f.db.scalar("SELECT count(*) FROM ltradmov WHERE num = 4").toInt());  // head, no value: kept
    // Leaving the crop screen also brings livestock up to date: the purchase was saved for the
    // trading type, and its 6 head are counted although it has no value.
    EXPECT_DOUBLE_EQ(f.sub(10021, "bpurchn"), 6);
}
