/*
 * Checks how trading records are stored and how the yearly rows are rebuilt from the base year.
 * The first tests write whole records and compare them after loading. The fixture tests then start
 * from base-year subclasses, run the rebuild or the full recalculation, and count and read the
 * resulting trad and tradpl rows. The base year, 2026, is plan year 1 and the source of the
 * others: names, links and codes flow from it to later years, while figures entered in those years
 * stay. The last test makes the database file refuse to grow and reads the error shown to the
 * user.
 */
#include "trading/recalc.h"
#include "store/error.h"
#include "trading/recordio.h"
#include "trading/records.h"
#include "tradingfixture.h"

#include <gtest/gtest.h>

using namespace tv;
using namespace tv::trading;
using tv::test::TradingBusiness;

TEST(TradingRecords, EveryFieldSurvivesTheRoundTrip)
{
    TradingBusiness b;
    SubclassYear s;
    s.ntradno = SubclassId(7);
    s.nglid = AccountId(100);
    s.nyear = 2027;
    // The key carries the plan year in front of the id: plan year 2 and subclass 7 give 20007,
    // matching the year 2027.
    s.yrno = subclassYearKey(2, s.ntradno);
    s.cname = "Weaners";
    s.calloc = "AB";
    s.clps = "L";
    s.nsc = 101;
    s.npc = 102;
    s.entid = EnterpriseId(5);
    s.lused = true;
    // Gives the fields different values, 1.25, 2.25 and so on, so two swapped columns cannot pass.
    // Quarters and halves are exact in binary, which lets the records be compared for plain
    // equality.
    double v = 1;
    for (double* f : {&s.bopenn, &s.bopenvm, &s.bopenvt, &s.bpurchn, &s.bpurchv, &s.bsalen, &s.bsalev, &s.bdeathn, &s.bratn,
                      &s.bratv, &s.btinn, &s.btinv, &s.btoutn, &s.btoutv, &s.bclosn, &s.bclosavem, &s.bclosavet})
        *f = v++ + 0.25;
    // The row id is copied into the record first, because the comparison covers the whole record.
    s.rid = insertSubclassYear(b.db, s);
    EXPECT_EQ(loadSubclassYears(b.db).value(0), s);

    AccountYear a;
    a.nglid = AccountId(100);
    a.nyear = 2026;
    a.nglidno = accountYearKey(1, a.nglid);
    a.alloc = "AB";
    a.clps = "L";
    a.entid = EnterpriseId(5);
    a.nsc = 101;
    a.npc = 102;
    for (double* f : {&a.bopenn, &a.bopenvm, &a.bopenvt, &a.bpurchn, &a.bpurchv, &a.bsalen, &a.bsalev, &a.bdeathn, &a.bratn,
                      &a.bratv, &a.btinn, &a.btinv, &a.btoutn, &a.btoutv, &a.bbthn, &a.bbthnout, &a.bbthavem, &a.bbthavet,
                      &a.bclosn, &a.bclosavem, &a.bclosavet, &a.bclosvman, &a.bclosvtax, &a.bplman, &a.bpltax})
        *f = v++ + 0.5;
    a.rid = insertAccountYear(b.db, a);
    EXPECT_EQ(loadAccountYears(b.db).value(0), a);
    // A loss has to keep its sign and its decimals through an update as well as an insert.
    a.bplman = -12.75;
    updateAccountYear(b.db, a);
    EXPECT_EQ(loadAccountYears(b.db).value(0), a);

    Movement m{0, 1, FedOut, "Hay", -1, SubclassId(3), 12.25, 0, 250.5, 51, EntYearId(50), AccountId(100), 2026, "C",
               10003, 0, false, 40, 12.5, 9, 20.45};
    m.rid = insertMovement(b.db, m);
    EXPECT_EQ(loadMovements(b.db).value(0), m);
    // The plain number 51 in the record comes back as a typed id.
    EXPECT_EQ(m.receivingEntYear(), EntYearId(51));
    // The next number is one above the highest stored. The transfer below shows it is not a row
    // count: one row numbered 4 gives 5.
    EXPECT_EQ(nextMovementNum(b.db), 2);

    Transfer t{0, 4, false, AccountId(100), AccountId(300), SubclassId(1), SubclassId(4), 15, 900, "", EntYearId(40),
               EntYearId(41), 2026, false, 10001, 10004, 1};
    t.rid = insertTransfer(b.db, t);
    EXPECT_EQ(loadTransfers(b.db).value(0), t);
    EXPECT_EQ(nextTransferNum(b.db), 5);
}

TEST(TradingRecords, TextIsCutToItsField)
{
    TradingBusiness b;
    SubclassYear s;
    s.cname = "A subclass name longer than twenty";
    insertSubclassYear(b.db, s);
    // Twenty characters are kept and the rest is dropped without an error.
    EXPECT_EQ(loadSubclassYears(b.db).value(0).cname, "A subclass name long");
}

class YearRows : public ::testing::Test {
protected:
    // The subclasses get different allocation codes and enterprises so that the tests can tell
    // which of them an account-year copied.
    void SetUp() override
    {
        b.account(100);
        b.account(200);
        b.subclass(1, 100, 100, 8000, 80, 0, "L", 5);
        b.subclass(2, 100, 40, 2000, 50, 0, "L", 6);
        b.db.exec("UPDATE trad SET calloc = 'X1' WHERE ntradno = 1");
        b.db.exec("UPDATE trad SET calloc = 'X2' WHERE ntradno = 2");
        b.accountYear(200, 2026, 0); // a band-5 account without subclasses, as the chart screen adds it
    }
    // The last plan year is 2030; counted from 2026 that makes five plan years.
    TradingBusiness b{2030};
};

TEST_F(YearRows, OneRowPerBaseYearSubclassAndPlanYear)
{
    const RecalcResult r = rebuildTradingYearRows(b.db);
    // Two subclasses over five years make 10 rows, of which 2 existed, hence 8 added. Account 100
    // had no account-year at all, so its 5 are all new.
    EXPECT_EQ(b.count("trad"), 10);
    EXPECT_EQ(b.count("tradpl"), 5);
    EXPECT_EQ(r.subclassYearsAdded, 8);
    EXPECT_EQ(r.accountYearsAdded, 5);
    EXPECT_EQ(r.accountYearsRemoved, 1); // account 200's: it has no subclass
    for (int q = 1; q <= 5; ++q) {
        EXPECT_EQ(b.db.scalar("SELECT nyear FROM trad WHERE yrno = ?", {q * 10000 + 2}).toInt(), 2025 + q);
        EXPECT_EQ(b.db.scalar("SELECT nyear FROM tradpl WHERE nglidno = ?", {q * 10000 + 100}).toInt(), 2025 + q);
    }
    // The account-year takes its allocation code and enterprise from the last subclass.
    EXPECT_EQ(b.db.scalar("SELECT alloc || '/' || entid FROM tradpl WHERE nglidno = 30100").toString(), "X2/6");
    // Added rows copy the names and links and start with no figures.
    const QVariantMap added = b.db.rows("SELECT * FROM trad WHERE yrno = 40001").value(0);
    EXPECT_EQ(added.value("cname").toString(), "Class 1");
    EXPECT_EQ(added.value("nsc").toInt(), 101);
    EXPECT_EQ(added.value("lused").toInt(), 0);
    EXPECT_EQ(added.value("bopenn").toDouble(), 0);
    EXPECT_EQ(added.value("bclosavem").toDouble(), 0);
    // The base-year rows keep their openings.
    EXPECT_EQ(b.sub(10001, "bopenvm"), 8000);
}

TEST_F(YearRows, KeptRowsKeepTheirFiguresAndFollowTheBaseYear)
{
    // The first run creates the later years; the changes below are then made to existing rows, so
    // the second run tests what is kept.
    rebuildTradingYearRows(b.db);
    b.setSub(30001, "bclosavem", 95);
    b.setAcct(30100, "bbthn", 44);
    b.db.exec("UPDATE trad SET cname = 'Ewes' WHERE yrno = 10001");
    b.db.exec("DELETE FROM trad WHERE yrno = 10002"); // subclass 2 deleted on the opening screen
    b.db.exec("INSERT INTO trad (ntradno, nglid, nyear, yrno) VALUES (9, 100, 2031, 60009)"); // a year past the plan
    const RecalcResult r = rebuildTradingYearRows(b.db);
    // Four later years of subclass 2, whose base-year row is already gone, and the one row for
    // 2031 make five.
    EXPECT_EQ(r.subclassYearsRemoved, 5);
    EXPECT_EQ(b.count("trad"), 5);
    EXPECT_EQ(b.sub(30001, "bclosavem"), 95);
    EXPECT_EQ(b.acct(30100, "bbthn"), 44);
    // The new name was set on the base-year row only, and the rebuild carried it to the other
    // four.
    EXPECT_EQ(b.db.scalar("SELECT count(*) FROM trad WHERE cname = 'Ewes'").toInt(), 5);
    // With subclass 2 gone, subclass 1 is the last one and supplies the code.
    EXPECT_EQ(b.db.scalar("SELECT alloc FROM tradpl WHERE nglidno = 30100").toString(), "X1");
}

TEST_F(YearRows, NoPlanYearKeepsTheOpeningAccounts)
{
    // The recalculation builds the yearly rows itself, so the loop starts from a full plan of 10
    // rows that has to shrink.
    recalculateTrading(b.db, RecalcOptions::livestockMovementsExit());
    EXPECT_EQ(b.count("trad"), 10);
    // Leaving Select enterprises with no used year sets lastyear to 0; a
    // start moved later can leave it before the base year.
    for (int lastYear : {0, 2020}) {
        SCOPED_TRACE(lastYear);
        b.setLastYear(lastYear);
        rebuildTradingYearRows(b.db);
        // Only the base-year rows remain: two subclasses and their account. Taking the last year
        // literally would delete these too, and with them the openings the user entered.
        EXPECT_EQ(b.count("trad"), 2);
        EXPECT_EQ(b.count("tradpl"), 1);
        EXPECT_EQ(b.sub(10001, "bopenn"), 100);
        EXPECT_EQ(b.sub(10001, "bopenvm"), 8000);
        EXPECT_EQ(b.sub(10002, "bopenvm"), 2000);
        EXPECT_EQ(b.acct(10100, "bopenn"), 140);
        // The recalculation sees the base year alone and keeps it too.
        recalculateTrading(b.db, RecalcOptions::livestockMovementsExit());
        EXPECT_EQ(b.count("trad"), 2);
        // There are no movements, so the closing number is the opening, 100 + 40 = 140.
        EXPECT_EQ(b.acct(10100, "bclosn"), 140);
        EXPECT_EQ(b.sub(10001, "bclosn"), 100);
    }
}

// A write that the disk refuses says so in plain words: the data set's disk
// is full, with the driver's text under the details, not "Unable to fetch row".
TEST(TradingRecords, AFullDiskIsSaidPlainly)
{
    test::TradingBusiness b;
    // The file may not grow: SQLite's full-disk error, as on a full disk.
    b.db.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(b.db.scalar("PRAGMA page_count").toInt()));
    trading::io::RowWriter w(b.db, QStringLiteral("trad"), trading::io::subclassYearFields());
    trading::SubclassYear s;
    s.cname = QString(60, u'x');
    try {
        // The upper bound only ends the loop if the limit does not work; the test then fails
        // instead of running on.
        for (int i = 1; i < 100000; ++i) {
            // Gives each row its own key, so that a full disk, and not a repeated key, is what
            // stops the writing.
            s.yrno = i;
            w.insert(trading::io::valuesOf(s));
        }
        FAIL() << "the file grew";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains("is full")) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains("Free some space")) << e.text().toStdString();
        EXPECT_FALSE(e.text().contains("Database error")) << e.text().toStdString();
        EXPECT_FALSE(e.text().contains("Unable to fetch row")) << e.text().toStdString();
        // The table name belongs in the details, apart from the plain message.
        EXPECT_TRUE(e.details().contains("trad")) << e.details().toStdString();
    }
}
