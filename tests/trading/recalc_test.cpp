#include "store/error.h"
#include "store/rawsqlite.h"
#include "trading/recalc.h"
#include "tradingfixture.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>
#include <vector>

using namespace tv;
using namespace tv::trading;
using tv::test::TradingBusiness;

namespace {

// Account 100 is a livestock account (sales row 101, purchases 102), 200 a
// produce account (201, 202), 300 a second livestock account (301, 302).
// Keys: subclass-year q x 10000 + subclass, account-year q x 10000 + account.
constexpr int kSale = 101, kPurchase = 102, kCropSale = 201;

struct Expect {
    char table; // 's' subclass-year (trad), 'a' account-year (tradpl)
    int key;
    const char* field;
    double value;
};

struct Case {
    const char* name;
    int lastYear;
    std::function<void(TradingBusiness&)> setup;
    RecalcOptions options;
    std::vector<Expect> expect;
};

void livestockAccount(TradingBusiness& b, int id = 100)
{
    b.account(id);
}

const RecalcOptions kLivestock = RecalcOptions::livestockMovementsExit();
const RecalcOptions kCrop = RecalcOptions::cropMovementsExit();
const RecalcOptions kTransfers = RecalcOptions::transfersExit();

constexpr double kNoRow = -999999;

const std::vector<Case>& cases()
{
    static const std::vector<Case> c{
        {"closing rolls into the next opening at the year's average",
         2028,
         [](TradingBusiness& b) {
             livestockAccount(b);
             b.subclass(1, 100, 100, 5000, 50.25);
             b.accountYear(100, 2026, 50.25);
             b.move(2026, 1, 100, kPurchase, 20, 1000);
             b.move(2026, 1, 100, kSale, 30, 1800);
         },
         kLivestock,
         {
             {'s', 10001, "bclosn", 90},       // 100 + 20 - 30
             {'s', 20001, "bopenn", 90},
             {'s', 20001, "bopenvm", 4523},    // 90 x 50.25 = 4522.5, half away from zero
             {'s', 20001, "bclosavem", 50.25}, // carried: year 2 had none
             {'s', 30001, "bopenvm", 4523},
             {'a', 10100, "bpurchv", 1000},
             {'a', 10100, "bsalev", 1800},
             {'a', 10100, "bclosvman", 4523},
             {'a', 10100, "bplman", 323}, // 1800 + 4523 - 5000 - 1000
             {'a', 20100, "bopenvm", 4523},
             {'a', 20100, "bplman", 0},
         }},
        {"one plan year: nothing rolls forward, the base year is recomputed",
         2026,
         [](TradingBusiness& b) {
             livestockAccount(b);
             b.subclass(1, 100, 100, 5000, 50.25);
             b.move(2026, 1, 100, kPurchase, 20, 1000);
             b.move(2026, 1, 100, kSale, 30, 1800);
         },
         kLivestock,
         {{'s', 10001, "bclosn", 90}, {'a', 10100, "bclosn", 90}, {'s', 20001, "bopenn", kNoRow}, {'a', 20100, "bopenn", kNoRow}}},
        {"averages carry into years without their own; accounts above 0.009 keep theirs",
         2028,
         [](TradingBusiness& b) {
             livestockAccount(b);
             b.subclass(1, 100, 10, 1000, 100);
             b.accountYear(100, 2026, 50);
             b.accountYear(100, 2027, 0.005);
             b.accountYear(100, 2028, 0.01);
             rebuildTradingYearRows(b.db);
             b.setSub(30001, "bclosavem", 120);
         },
         kLivestock,
         {
             {'s', 20001, "bclosavem", 100},
             {'s', 30001, "bclosavem", 120}, // its own
             {'s', 30001, "bopenvm", 1000},  // 10 x year 2's 100
             {'a', 20100, "bclosavem", 50},  // 0.005 is no average
             {'a', 30100, "bclosavem", 0.01},
             {'a', 30100, "bclosvman", 0}, // 10 x 0.01 = 0.1
         }},
        {"births entered and allocated: the births are the number allocated",
         2027,
         [](TradingBusiness& b) {
             livestockAccount(b);
             b.subclass(1, 100, 100, 8000, 80);
             b.subclass(2, 100, 0, 0, 40);
             b.accountYear(100, 2026, 80, 0, 50);
             b.transfer(2026, -1, 2, 30, 0, 100);
         },
         kLivestock,
         {
             {'a', 10100, "bbthn", 30},
             {'a', 10100, "bbthnout", 30},
             {'s', 10002, "btinn", 30},
             {'s', 10002, "bclosn", 30},
             {'a', 10100, "bclosn", 130}, // 100 + 30 in + 30 born - 30 allocated
         }},
        {"births entered without a transfer from the pool count whole",
         2027,
         [](TradingBusiness& b) {
             livestockAccount(b);
             b.subclass(1, 100, 100, 8000, 80);
             b.accountYear(100, 2026, 80, 0, 50);
         },
         kLivestock,
         {{'a', 10100, "bbthn", 50}, {'a', 10100, "bbthnout", 0}, {'a', 10100, "bclosn", 150}, {'a', 20100, "bopenn", 150}}},
        {"subclass 7 has keys 10007 to 30007; the pool of year 3 is 29999",
         2028,
         [](TradingBusiness& b) {
             livestockAccount(b);
             b.subclass(7, 100, 10, 10, 1);
             b.transfer(2028, -1, 7, 5, 0, 100);
         },
         kLivestock,
         {
             {'s', 10007, "bopenn", 10},
             {'s', 20007, "bopenn", 10},
             {'s', 30007, "btinn", 5},
             {'s', 30007, "btoutn", 0},
             {'s', 29999, "btoutn", kNoRow},
             {'a', 30100, "bbthnout", 5},
             {'a', 30100, "bclosn", 15}, // 10 + 5 in + 5 born - 5 allocated
         }},
        {"a movement of a deleted subclass counts nowhere",
         2027,
         [](TradingBusiness& b) {
             livestockAccount(b);
             b.subclass(1, 100, 10, 1000, 100);
             b.move(2026, 9, 100, kSale, 5, 500);
         },
         kLivestock,
         {{'s', 10001, "bsalen", 0}, {'a', 10100, "bsalen", 0}, {'a', 10100, "bclosn", 10}}},
        {"produce fed out leaves its subclass as a transfer out, not a sale",
         2027,
         [](TradingBusiness& b) {
             livestockAccount(b);
             b.account(200, "P");
             b.subclass(1, 100, 10, 1000, 100);
             b.subclass(3, 200, 1000, 200000, 200, 0, "P");
             b.move(2026, 3, 100, FedOut, 100, 250, "C"); // 100 at 2.50
         },
         kLivestock,
         {
             {'s', 10003, "btoutn", 100},
             {'s', 10003, "btoutv", 250},
             {'s', 10003, "bsalen", 0},
             {'s', 10003, "bclosn", 900},
             {'a', 10200, "btoutv", 250},
             {'a', 10100, "btinn", 0},
             {'a', 10100, "bclosn", 10},
         }},
        {"a movement on a row that is not a receipt, or no longer exists, is a purchase",
         2027,
         [](TradingBusiness& b) {
             livestockAccount(b);
             b.subclass(1, 100, 10, 1000, 100);
             b.move(2026, 1, 100, 555, 4, 400);
             b.move(2026, 1, 100, kPurchase, 2, 200);
         },
         kLivestock,
         {{'s', 10001, "bpurchn", 6}, {'s', 10001, "bpurchv", 600}, {'s', 10001, "bsalen", 0}}},
        {"a transfer inside an account moves value and leaves the profit alone",
         2027,
         [](TradingBusiness& b) {
             livestockAccount(b);
             b.subclass(1, 100, 50, 5000, 100);
             b.subclass(2, 100, 0, 0, 100);
             b.accountYear(100, 2026, 100);
             b.transfer(2026, 1, 2, 10, 1000, 100);
         },
         kLivestock,
         {
             {'s', 10001, "btoutn", 10},
             {'s', 10002, "btinv", 1000},
             {'a', 10100, "btoutv", 1000},
             {'a', 10100, "btinv", 1000},
             {'a', 10100, "bclosvman", 5000},
             {'a', 10100, "bplman", 0}, // 1000 out + 5000 - 5000 - 1000 in
         }},
        {"transfer between two enterprises' accounts: a sale to one, a purchase to the other",
         2027,
         [](TradingBusiness& b) {
             livestockAccount(b, 100);
             livestockAccount(b, 300);
             b.subclass(1, 100, 100, 5000, 50);
             b.subclass(4, 300, 0, 0, 60);
             b.accountYear(100, 2026, 50);
             b.accountYear(300, 2026, 60);
             b.transfer(2026, 1, 4, 40, 2000, 100, 300, false);
         },
         kTransfers,
         {
             {'a', 10100, "bclosn", 60},
             {'a', 10100, "bclosvman", 3000},
             {'a', 10100, "bplman", 0}, // 2000 out + 3000 - 5000
             {'a', 10300, "bclosn", 40},
             {'a', 10300, "bclosvman", 2400},
             {'a', 10300, "bplman", 400}, // 2400 - 2000 in
             {'s', 20004, "bopenn", 40},
             {'s', 20004, "bopenvm", 2400},
             {'a', 20300, "bopenvm", 2400},
         }},
        {"deaths take head and no value",
         2027,
         [](TradingBusiness& b) {
             livestockAccount(b);
             b.subclass(1, 100, 50, 5000, 100);
             b.accountYear(100, 2026, 100);
             b.move(2026, 1, 100, Deaths, 5, 0);
         },
         kLivestock,
         {{'s', 10001, "bdeathn", 5}, {'s', 10001, "bclosn", 45}, {'a', 10100, "bclosvman", 4500}, {'a', 10100, "bplman", -500}}},
        {"rations take head and count their value like a sale",
         2027,
         [](TradingBusiness& b) {
             livestockAccount(b);
             b.subclass(1, 100, 50, 5000, 100);
             b.accountYear(100, 2026, 100);
             b.move(2026, 1, 100, Rations, 10, 800);
         },
         kLivestock,
         {{'s', 10001, "bratn", 10},
          {'s', 10001, "bratv", 800},
          {'s', 10001, "bclosn", 40},
          {'a', 10100, "bplman", -200}}}, // 800 + 4000 - 5000
        {"lambs born, allocated and sold",
         2027,
         [](TradingBusiness& b) {
             livestockAccount(b);
             b.subclass(1, 100, 100, 8000, 80); // ewes
             b.subclass(2, 100, 0, 0, 40);      // lambs
             b.accountYear(100, 2026, 70, 0, 90);
             b.transfer(2026, -1, 2, 60, 0, 100);
             b.move(2026, 2, 100, kSale, 20, 1200);
         },
         kLivestock,
         {
             {'a', 10100, "bbthn", 60}, // the 90 entered gives way to the 60 allocated
             {'s', 10002, "bclosn", 40},
             {'a', 10100, "bclosn", 140},     // 100 + 60 in + 60 born - 60 allocated - 20 sold
             {'a', 10100, "bclosvman", 9800}, // 140 x 70
             {'a', 10100, "bplman", 3000},    // 1200 + 9800 - 8000
             {'s', 20002, "bopenvm", 1600},   // 40 x 40
             {'a', 20100, "bopenn", 140},
             {'a', 20100, "bopenvm", 9800},
         }},
        {"crop account: yield x hectares, seed, wastage and harvest",
         2027,
         [](TradingBusiness& b) {
             b.account(200, "P");
             b.chartRow(400, 2, -1, "Seed");
             b.enterprise(50, 5, 2026, "C", 100);
             b.subclass(3, 200, 20, 4000, 200, 0, "P", 5);
             b.accountYear(200, 2026, 200, 0, 300);
             b.move(2026, 3, 200, kCropSale, 2.5, 75000, "C", 50);
             b.move(2026, 3, 200, Rations, 0.1, 3000, "C", 50);
             b.move(2026, 3, 200, Deaths, 0.05, 0, "C", 50);
             b.transfer(2026, -1, 3, 300, 0, 200);
         },
         kCrop,
         {
             {'s', 10003, "bsalen", 250}, // 2.5 t/ha x 100 ha
             {'s', 10003, "bsalev", 75000},
             {'s', 10003, "bratn", 10},
             {'s', 10003, "bdeathn", 5},
             {'s', 10003, "btinn", 300},
             {'s', 10003, "bclosn", 55}, // 20 + 300 - 250 - 10 - 5
             {'a', 10200, "bclosn", 55},
             {'a', 10200, "bclosvman", 11000},
             {'a', 10200, "bplman", 85000}, // 75000 + 3000 + 11000 - 4000
         }},
        {"crop sale of 1.234 per hectare at 99.99 on 12 hectares",
         2026,
         [](TradingBusiness& b) {
             b.account(200, "P");
             b.enterprise(50, 5, 2026, "C", 12);
             b.subclass(3, 200, 0, 0, 0, 0, "P", 5);
             b.move(2026, 3, 200, kCropSale, 1.234, 1480.65, "C", 50);
             b.move(2026, 3, 200, Deaths, 0.5, 0, "C", 50);
         },
         kCrop,
         {{'s', 10003, "bsalen", 14.808}, {'s', 10003, "bsalev", 1480.65}, {'s', 10003, "bdeathn", 6}}},
        // A sum is never added to a subclass-year that was not cleared first,
        // so leaving another screen cannot count the same sale again; one of
        // an account without a type is made from every movement, as the crop
        // exit makes it, so neither exit loses the other's lines.
        {"sales on an account saved without a type",
         2026,
         [](TradingBusiness& b) {
             b.account(100, "");
             b.enterprise(50, 5, 2026, "C", 10);
             b.subclass(1, 100, 100, 8000, 80, 0, "");
             b.move(2026, 1, 100, kSale, 20, 1500);          // 20 head
             b.move(2026, 1, 100, kSale, 2, 400, "C", 50);   // 2 per hectare on 10 hectares
             recalculateTrading(b.db, RecalcOptions::cropMovementsExit());
         },
         kLivestock,
         {{'s', 10001, "bsalen", 40}, {'s', 10001, "bsalev", 1900}, {'s', 10001, "bclosn", 60}, {'a', 10100, "bclosn", 60}}},
        {"livestock line on a produce subclass keeps the crop exit's sums",
         2026,
         [](TradingBusiness& b) {
             b.account(200, "P");
             b.subclass(3, 200, 50, 0, 0, 0, "P");
             b.move(2026, 3, 200, kCropSale, 20, 1500, "B");
             recalculateTrading(b.db, RecalcOptions::cropMovementsExit()); // 20 x nsize 1
         },
         kLivestock,
         {{'s', 10003, "bsalen", 20}, {'s', 10003, "bsalev", 1500}, {'s', 10003, "bclosn", 30}}},
        {"harvest allocated from the pool",
         2026,
         [](TradingBusiness& b) {
             b.account(200, "P");
             b.subclass(3, 200, 0, 0, 0, 0, "P");
             b.transfer(2026, -1, 3, 50, 0, 200);
         },
         kCrop,
         {{'s', 10003, "btinn", 50}, {'a', 10200, "bbthnout", 50}, {'a', 10200, "bbthn", 50}, {'a', 10200, "bclosn", 50}}},
    };
    return c;
}

} // namespace

TEST(TradingRecalc, WorkedCases)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        TradingBusiness b(c.lastYear);
        c.setup(b);
        recalculateTrading(b.db, c.options);
        for (const Expect& e : c.expect) {
            const double got = e.table == 's' ? b.sub(e.key, e.field) : b.acct(e.key, e.field);
            EXPECT_NEAR(got, e.value, 1e-9) << e.table << ' ' << e.key << ' ' << e.field;
        }
    }
}

TEST(TradingRecalc, EveryCaseGivesTheSameResultWhenRunTwice)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        TradingBusiness b(c.lastYear);
        c.setup(b);
        recalculateTrading(b.db, c.options);
        const QString trad = b.dump("trad"), tradpl = b.dump("tradpl"), moves = b.dump("ltradmov");
        const RecalcResult again = recalculateTrading(b.db, c.options);
        EXPECT_EQ(again.rowsWritten, 0);
        EXPECT_EQ(b.dump("trad"), trad);
        EXPECT_EQ(b.dump("tradpl"), tradpl);
        EXPECT_EQ(b.dump("ltradmov"), moves);
    }
}

TEST(TradingRecalc, ReducingThePlanYearsRemovesTheDroppedYears)
{
    TradingBusiness b(2028);
    livestockAccount(b);
    b.subclass(1, 100, 10, 1000, 100);
    recalculateTrading(b.db, kLivestock);
    EXPECT_EQ(b.count("trad"), 3);
    EXPECT_EQ(b.count("tradpl"), 3);
    b.setLastYear(2027);
    const RecalcResult r = recalculateTrading(b.db, kLivestock);
    EXPECT_EQ(r.subclassYearsRemoved, 1);
    EXPECT_EQ(r.accountYearsRemoved, 1);
    EXPECT_EQ(b.sub(30001, "bopenn"), kNoRow);
    EXPECT_EQ(b.acct(30100, "bopenn"), kNoRow);
}

TEST(TradingRecalc, AccountYearsRollInYearOrderWhateverTheirStoredOrder)
{
    // The later years were stored first; 50 births entered in the base year
    // and given to no subclass count only in the account's own closing, so
    // they reach the later years only through the roll of the account-years.
    TradingBusiness b(2028);
    livestockAccount(b);
    b.subclass(1, 100, 10, 1000, 100);
    b.accountYear(100, 2028, 0);
    b.accountYear(100, 2027, 0);
    b.accountYear(100, 2026, 100, 0, 50);
    recalculateTrading(b.db, kLivestock);
    for (int key : {10100, 20100, 30100}) {
        SCOPED_TRACE(key);
        EXPECT_NEAR(b.acct(key, "bclosn"), 60, 1e-9); // 10 + 50 born
        EXPECT_NEAR(b.acct(key, "bclosvman"), 6000, 1e-9);
    }
    EXPECT_NEAR(b.acct(30100, "bopenvm"), 6000, 1e-9);
    EXPECT_NEAR(b.acct(30100, "bplman"), 0, 1e-9);
}

TEST(TradingRecalc, PaddocksGiveTheCropAreaBeforeTheEnterpriseSize)
{
    TradingBusiness b(2026);
    b.account(200, "P");
    b.enterprise(50, 5, 2026, "C", 12); // the size is passed over: paddocks are allocated
    b.paddock(1, 40.4, 50, 2026);
    b.paddock(2, 20.2, 50, 2026);
    b.subclass(3, 200, 0, 0, 0, 0, "P", 5);
    b.move(2026, 3, 200, kCropSale, 2, 1000, "C", 50);
    b.move(2026, 3, 200, kCropSale, 1, 500, "P", 50); // pasture rows follow the paddocks too
    recalculateTrading(b.db, kCrop);
    // 40.4 + 20.2 = 60.6 hectares, kept to two decimals, so the produce
    // numbers agree with the area the values were worked on.
    EXPECT_EQ(b.db.scalar("SELECT group_concat(nsize) FROM ltradmov").toString(), "60.6,60.6");
    EXPECT_NEAR(b.sub(10003, "bsalen"), 181.8, 1e-9); // (2 + 1) x 60.6
}

// The same data through each caller's options. Where the callers agree the
// closing figures agree; where they differ (which rows the exit clears, which
// subclass-years have their movement sums made) the difference is the one
// each caller is meant to have.
class TradingCallers : public ::testing::Test {
protected:
    void SetUp() override
    {
        b.account(100);
        b.account(200, "P");
        b.account(300);
        b.chartRow(400, 2, -1, "Rations");
        b.enterprise(50, 5, 2026, "C", 100);
        b.enterprise(51, 5, 2027, "C", 100);
        b.subclass(1, 100, 100, 8000, 80);
        b.subclass(2, 100, 0, 0, 40);
        b.subclass(3, 200, 20, 4000, 200, 0, "P", 5);
        b.subclass(4, 300, 10, 600, 60);
        b.accountYear(100, 2026, 70, 65, 90);
        b.accountYear(200, 2026, 200, 180, 300);
        b.accountYear(300, 2026, 60, 55);
        for (int year : {2026, 2027}) {
            b.transfer(year, -1, 2, 60, 0, 100);                 // lambs born
            b.move(year, 2, 100, kSale, 20, 1200);               // lambs sold
            b.move(year, 1, 100, Deaths, 2, 0);                  // ewes died
            b.move(year, 1, 100, Rations, 1, 90, "B");           // a ewe eaten
            b.transfer(year, 2, 4, 15, 900, 100, 300, false);    // lambs to the trading account
            b.move(year, 4, 300, kSale + 200, 10, 800, "T");     // sold from there
            b.transfer(year, -1, 3, 300, 0, 200);                // harvest
            b.move(year, 3, 200, kCropSale, 2.5, 75000, "C", year == 2026 ? 50 : 51);
            b.move(year, 3, 100, FedOut, 12, 2400, "C", year == 2026 ? 50 : 51);
        }
        // The crop exit settles the produce sums and sizes once, as a user
        // who has entered crop movements has left that screen.
        recalculateTrading(b.db, RecalcOptions::cropMovementsExit());
        closing = figures();
    }

    QString figures() { return b.dump("tradpl") + b.dump("trad"); }

    TradingBusiness b{2028};
    QString closing;
};

TEST_F(TradingCallers, EveryExitSumsTheMovementsInOnePass)
{
    // Every statement that reads the movements' values, as SQLite runs it.
    int sums = 0;
    sqlite3_trace_v2(
        store::rawHandle(b.db), SQLITE_TRACE_STMT,
        [](unsigned, void* counter, void*, void* sql) {
            const QString text = QString::fromUtf8(static_cast<const char*>(sql));
            if (text.startsWith("SELECT") && text.contains("FROM ltradmov") && text.contains("amt"))
                ++*static_cast<int*>(counter);
            return 0;
        },
        &sums);
    for (const RecalcOptions& o : {RecalcOptions::livestockMovementsExit(), RecalcOptions::cropMovementsExit(),
                                   RecalcOptions::transfersExit(), RecalcOptions::afterImportOrCopy()}) {
        sums = 0;
        recalculateTrading(b.db, o);
        EXPECT_EQ(sums, 1);
    }
    sqlite3_trace_v2(store::rawHandle(b.db), 0, nullptr, nullptr);
    recalculateTrading(b.db, RecalcOptions::cropMovementsExit());
    EXPECT_EQ(figures(), closing);
}

TEST_F(TradingCallers, EveryExitClearsAwayThroughAnIndexNotAScan)
{
    // Every DELETE the exits run, as SQLite receives it.
    QStringList deletes;
    sqlite3_trace_v2(
        store::rawHandle(b.db), SQLITE_TRACE_STMT,
        [](unsigned, void* list, void*, void* sql) {
            const QString text = QString::fromUtf8(static_cast<const char*>(sql));
            if (text.startsWith("DELETE FROM ltradmov") || text.startsWith("DELETE FROM transfers"))
                *static_cast<QStringList*>(list) << text;
            return 0;
        },
        &deletes);
    for (const RecalcOptions& o : {RecalcOptions::livestockMovementsExit(), RecalcOptions::cropMovementsExit(),
                                   RecalcOptions::transfersExit(), RecalcOptions::afterImportOrCopy()})
        recalculateTrading(b.db, o);
    sqlite3_trace_v2(store::rawHandle(b.db), 0, nullptr, nullptr);
    deletes.removeDuplicates();
    EXPECT_GE(deletes.size(), 3); // the two movement clean-ups and the transfers'
    for (const QString& sql : deletes) {
        QStringList steps;
        for (const QVariantMap& r : b.db.rows("EXPLAIN QUERY PLAN " + sql))
            steps << r.value("detail").toString();
        EXPECT_TRUE(steps.join("; ").contains("USING INDEX")) << sql.toStdString() << ": " << steps.join("; ").toStdString();
    }
    EXPECT_EQ(figures(), closing);
}

TEST_F(TradingCallers, AgreeOnCleanData)
{
    EXPECT_NEAR(b.acct(10100, "bbthn"), 60, 1e-9);
    EXPECT_NEAR(b.acct(10100, "bclosn"), 100 + 60 + 60 - 60 - 20 - 2 - 1 - 15, 1e-9); // 122
    EXPECT_NEAR(b.acct(20100, "bopenn"), 122, 1e-9);
    EXPECT_NEAR(b.acct(10300, "bclosn"), 10 + 15 - 10, 1e-9);
    EXPECT_NEAR(b.acct(10200, "bclosn"), 20 + 300 - 250 - 12, 1e-9); // 58
    for (const auto& [name, options] : std::vector<std::pair<const char*, RecalcOptions>>{
             {"livestock exit", RecalcOptions::livestockMovementsExit()},
             {"transfers exit", RecalcOptions::transfersExit()},
             {"crop exit", RecalcOptions::cropMovementsExit()},
             {"after an import or copy", RecalcOptions::afterImportOrCopy()},
         }) {
        SCOPED_TRACE(name);
        recalculateTrading(b.db, options);
        EXPECT_EQ(figures(), closing);
    }
}

TEST_F(TradingCallers, BirthsFollowOneRuleWhicheverScreenWasLeft)
{
    // Births typed on the closing-values screen give way to the births
    // allocated as soon as any are allocated, also at the transfers exit and
    // after the copy of the base year.
    for (const RecalcOptions& options : {RecalcOptions::transfersExit(), RecalcOptions::afterImportOrCopy()}) {
        b.setAcct(10100, "bbthn", 90);
        recalculateTrading(b.db, options);
        EXPECT_NEAR(b.acct(10100, "bbthn"), 60, 1e-9);
        EXPECT_EQ(figures(), closing);
    }
    // A births transfer of no head gives no births: every exit clears it away
    // alike, and the entered births stand.
    b.db.exec("UPDATE transfers SET qnt = 0 WHERE subfrom = -1 AND tradfrom = 100 AND nyear = 2027");
    b.setAcct(20100, "bbthn", 90);
    recalculateTrading(b.db, RecalcOptions::transfersExit());
    EXPECT_NEAR(b.acct(20100, "bbthn"), 90, 1e-9);
    EXPECT_EQ(b.count("transfers"), 5);
}

TEST_F(TradingCallers, ATransferOfNoHeadCountsInNoFigureWhicheverScreenWasLeft)
{
    // A value typed on a transfer of 0 head between the accounts: each exit
    // removes it and leaves the figures the clean data gives.
    const int transfers = b.count("transfers");
    for (const auto& [name, options] : std::vector<std::pair<const char*, RecalcOptions>>{
             {"livestock exit", RecalcOptions::livestockMovementsExit()},
             {"transfers exit", RecalcOptions::transfersExit()},
             {"crop exit", RecalcOptions::cropMovementsExit()},
             {"after an import or copy", RecalcOptions::afterImportOrCopy()},
         }) {
        SCOPED_TRACE(name);
        b.transfer(2026, 2, 4, 0, 5000, 100, 300, false);
        const RecalcResult r = recalculateTrading(b.db, options);
        EXPECT_EQ(r.transfersRemoved, 1);
        EXPECT_EQ(b.count("transfers"), transfers);
        EXPECT_EQ(figures(), closing);
    }
    // A run that clears nothing still counts it in no figure.
    b.transfer(2026, 2, 4, 0, 5000, 100, 300, false);
    RecalcOptions keepAll = RecalcOptions::afterImportOrCopy();
    keepAll.cleanUp = CleanUp::None;
    recalculateTrading(b.db, keepAll);
    EXPECT_EQ(figures(), closing);
}

TEST_F(TradingCallers, OnlyTheCropExitSumsProduceMovements)
{
    // A produce sale entered since: the crop exit counts it (yield x 100 ha);
    // the livestock and transfers exits keep the produce sums the crop exit
    // last made.
    b.move(2026, 3, 200, kCropSale, 0.1, 3000, "C", 50);
    for (const RecalcOptions& options : {RecalcOptions::livestockMovementsExit(), RecalcOptions::transfersExit()}) {
        recalculateTrading(b.db, options);
        EXPECT_NEAR(b.sub(10003, "bsalen"), 250, 1e-9);
    }
    recalculateTrading(b.db, RecalcOptions::cropMovementsExit());
    EXPECT_NEAR(b.sub(10003, "bsalen"), 260, 1e-9);
    EXPECT_NEAR(b.sub(10003, "bsalev"), 78000, 1e-9);
}

TEST_F(TradingCallers, OnlyTheCropExitRefreshesProduceSizes)
{
    b.db.exec("UPDATE entsize SET nsize = 80 WHERE nyear = 2026");
    recalculateTrading(b.db, RecalcOptions::livestockMovementsExit());
    EXPECT_NEAR(b.sub(10003, "bsalen"), 250, 1e-9);
    recalculateTrading(b.db, RecalcOptions::cropMovementsExit());
    EXPECT_NEAR(b.sub(10003, "bsalen"), 200, 1e-9); // 2.5 x 80
    EXPECT_EQ(b.db.scalar("SELECT nsize FROM ltradmov WHERE lorp = 'B' LIMIT 1").toInt(), 1);
}

TEST_F(TradingCallers, EachExitClearsItsOwnRows)
{
    const int moves = b.count("ltradmov"), transfers = b.count("transfers");
    b.move(2026, 1, 100, kSale, 0, 0);                // a blank livestock line
    b.move(2026, 1, 100, kSale, 5, 0);                // head sold, value not yet known
    b.move(2026, 3, 200, kCropSale, 1.5, 0, "C", 50); // a crop line without a total
    b.move(2026, 3, 200, Deaths, 0, 0, "C", 50);      // a blank wastage line
    b.move(2026, 1, 100, kSale, 3, 300);              // deleted on screen, below
    b.transfer(2026, 1, 2, 0, 0, 100);                // a transfer of no head
    b.transfer(2026, 0, 2, 5, 0, 100);                // a transfer without a source
    b.transfer(2026, 1, 2, 2, 0, 100);                // deleted on screen, below
    b.db.exec("UPDATE ltradmov SET ldelete = 1 WHERE qnt = 3");
    b.db.exec("UPDATE transfers SET ldelete = 1 WHERE qnt = 2");

    // The transfers exit clears the marked, the sourceless and the headless
    // transfer and no movement; marked rows that stay count in no figure.
    RecalcResult r = recalculateTrading(b.db, RecalcOptions::transfersExit());
    EXPECT_EQ(r.movementsRemoved, 0);
    EXPECT_EQ(r.transfersRemoved, 3);
    EXPECT_NEAR(b.sub(10001, "bsalen"), 5, 1e-9);
    EXPECT_NEAR(b.sub(10001, "btoutn"), 0, 1e-9);

    // The crop exit: the marked movement, the crop line without a total and
    // the blank livestock line; the livestock line with head stays.
    r = recalculateTrading(b.db, RecalcOptions::cropMovementsExit());
    EXPECT_EQ(r.movementsRemoved, 3);
    EXPECT_EQ(r.transfersRemoved, 0);
    EXPECT_EQ(b.db.scalar("SELECT count(*) FROM ltradmov WHERE nglid = ? AND qnt = 5 AND amt = 0", {kSale}).toInt(), 1);

    // The livestock exit then clears the blank wastage line.
    r = recalculateTrading(b.db, RecalcOptions::livestockMovementsExit());
    EXPECT_EQ(r.movementsRemoved, 1);
    EXPECT_EQ(r.transfersRemoved, 0);
    EXPECT_EQ(b.count("ltradmov"), moves + 1);
    EXPECT_EQ(b.count("transfers"), transfers);
    EXPECT_NEAR(b.sub(10001, "bsalen"), 5, 1e-9);
}

TEST_F(TradingCallers, AfterAnImportOrCopyEveryMovementIsSummedAndNothingWrittenIsCleared)
{
    // A copy scaled the 2027 lamb sale to 22 head and 1500 and left the base
    // year's sums in the subclass-year: numbers and values follow the movement.
    b.db.exec("UPDATE ltradmov SET qnt = 22, amt = 1500 WHERE nyear = 2027 AND nglid = ? AND ntradno = 2", {kSale});
    b.setSub(20002, "bsalen", 25);
    b.move(2027, 1, 100, kSale, 5, 0); // head sold, no value yet: kept
    const int moves = b.count("ltradmov");
    const RecalcResult r = recalculateTrading(b.db, RecalcOptions::afterImportOrCopy());
    EXPECT_EQ(r.movementsRemoved, 0);
    EXPECT_EQ(b.count("ltradmov"), moves);
    EXPECT_NEAR(b.sub(20002, "bsalen"), 22, 1e-9);
    EXPECT_NEAR(b.sub(20002, "bsalev"), 1500, 1e-9);
    EXPECT_NEAR(b.sub(10002, "bsalev"), 1200, 1e-9); // other years as they were
}

TEST(TradingRecalc, AFailureLeavesEveryTableAsItWas)
{
    TradingBusiness b(2027);
    livestockAccount(b);
    b.subclass(1, 100, 10, 1000, 100);
    b.move(2026, 1, 100, kSale, 5, 500);
    b.db.exec("UPDATE ltradmov SET ldelete = 1");
    b.db.exec("DELETE FROM general");
    const QString before = b.dump("ltradmov") + b.dump("trad");
    EXPECT_THROW(recalculateTrading(b.db, kLivestock), tv::Error);
    EXPECT_EQ(b.dump("ltradmov") + b.dump("trad"), before);
}
