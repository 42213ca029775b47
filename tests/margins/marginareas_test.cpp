#include "margins/linearithmetic.h"
#include "margins/marginareas.h"
#include "sessionfixture.h"
#include "store/database.h"
#include "trading/records.h"

#include <gtest/gtest.h>

using namespace tv;
using namespace tv::margins;

namespace {

// Two crops whose enterprise-year and master ids cross (year row 1 is
// barley, master 2; year row 2 is wheat, master 1), so a rule mixing them
// picks the wrong rows. Wheat 2026 sits on paddocks of 80 and 40.5 ha; a
// 12.5 ha paddock and an 87.5 ha one make barley 2027 a 100 ha crop.
void layOut(store::Database& db)
{
    for (const char* t : {"padd", "entsize", "paddock", "ent", "entone", "items"})
        db.exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
    db.exec("INSERT INTO entone (entid, cname, lorp, lorpname) VALUES (1, 'Wheat', 'C', 'Crop'), (2, 'Barley', 'C', 'Crop')");
    db.exec("INSERT INTO ent (entid, entone, nyear, cname, lorp, lused) VALUES "
            "(1, 2, 2026, 'Barley', 'C', 1), (2, 1, 2026, 'Wheat', 'C', 1), (3, 1, 2027, 'Wheat', 'C', 1), "
            "(4, 2, 2027, 'Barley', 'C', 1)");
    db.exec("INSERT INTO paddock (paddid, cname, size, usable) VALUES "
            "(1, 'River', 90, 80), (2, 'Hill', 50, 40.5), (3, 'Corner', 15, 12.5), (4, 'Flat', 90, 87.5), (5, 'Swamp', 9, 0)");
    db.exec("INSERT INTO padd (paddid, nyear, entid, lorp, cname) VALUES "
            "(1, 2026, 2, 'C', 'River'), (2, 2026, 2, 'C', 'Hill'), (3, 2027, 4, 'C', 'Corner'), (4, 2027, 4, 'C', 'Flat')");
    // Wheat: 200 in 2026 (paddocks win), 150 in 2027, a row under the
    // enterprise-year id 3 that must not count, and another year's size.
    // Barley: 37.5 in 2026 on no paddock.
    db.exec("INSERT INTO entsize (num, nyear, entid, nsize) VALUES "
            "(1, 2026, 1, 200), (2, 2027, 1, 150), (3, 2027, 3, 999), (4, 2028, 1, 60), (5, 2026, 2, 37.5)");
}

} // namespace

// The area each line is priced with, and what the line arithmetic makes of it.
TEST(LineAreas, EachLineWithItsOwnEnterpriseYearOrPaddock)
{
    test::SessionFixture f;
    layOut(f.s.db);
    const LineAreas areas = LineAreas::load(f.s.db);

    struct Case {
        const char* what;
        int entYear, year, paddid;
        double area;
    } cases[] = {
        {"paddocks of 80 and 40.5, a size of 200 ignored", 2, 2026, 0, 120.5},
        {"no paddock that year: the size 150 of the master id", 3, 2027, 0, 150},
        {"barley on no paddock: its own size", 1, 2026, 0, 37.5},
        {"a year without paddock or size: 0", 2, 2029, 0, 0},
        {"no enterprise current: 0", 0, 2026, 0, 0},
        {"a line on the 12.5 ha paddock of the 100 ha crop: the paddock's area", 4, 2027, 3, 12.5},
        {"a line on a paddock of usable area 0", 1, 2026, 5, 0},
        {"a paddock missing from the register", 2, 2026, 99, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(areas.ofLine(c.entYear, c.year, c.paddid), c.area) << c.what;
    EXPECT_DOUBLE_EQ(areas.enterprise(4, 2027), 100);

    // A later year's line is priced with its own year's size, whatever the
    // screen shows: 900 over 2.5 per ha on 150 ha is 2.40.
    EXPECT_DOUBLE_EQ(loadedPrice(900, 2.5, areas.ofLine(3, 2027, 0)), 2.40);

    // The 12.5 ha paddock at 2 per ha and 10.00: 250, loaded back at 10.00,
    // and 250 again when the price is typed again (with the crop's 100 ha it
    // would show 1.25 and make 2,000).
    const double paddockArea = areas.ofLine(4, 2027, 3);
    const LineFigures typed = priceTyped({2, 10, 0}, paddockArea);
    EXPECT_DOUBLE_EQ(typed.amt, 250);
    const double shown = loadedPrice(typed.amt, typed.qnt, paddockArea);
    EXPECT_DOUBLE_EQ(shown, 10);
    EXPECT_DOUBLE_EQ(priceTyped({2, shown, typed.amt}, paddockArea).amt, 250);
}

// The cell arithmetic per area unit, over the areas the screens give it.
TEST(LineAreas, AmountsPerAreaUnit)
{
    struct Case {
        const char* what;
        LineFigures got, want;
    } cases[] = {
        {"2.5 x 40.00 x 9", priceTyped({2.5, 40, 0}, 9), {2.5, 40, 900}},
        {"0.75 x 12.35 x 37.5 = 347.34", quantityTyped({0.75, 12.35, 0}, 37.5), {0.75, 12.35, 347}},
        {"a total of 800 at 2.5 over 12", totalTyped({2.5, 0, 800}, 12), {2.5, 26.67, 800}},
        {"a total typed with quantity 0", totalTyped({0, 5, 500}, 12), {0, 0, 0}},
        {"a total typed with area 0", totalTyped({2.5, 5, 500}, 0), {2.5, 0, 0}},
        // Stored 900 at 2.5 per ha, the area since moved from 9 to 10: shown
        // at 36.00; leaving the quantity keeps 900, a price of 40.00 makes 1,000.
        {"quantity left after the area moved", quantityTyped({2.5, loadedPrice(900, 2.5, 10), 900}, 10), {2.5, 36, 900}},
        {"price 40.00 after the area moved", priceTyped({2.5, 40, 900}, 10), {2.5, 40, 1000}},
        // A value picked while the quantity was 0: the value as the price, no amount.
        {"a value picked with quantity 0", priceTyped({0, 18.5, 0}, 120.5), {0, 18.5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(c.got.qnt, c.want.qnt);
        EXPECT_DOUBLE_EQ(c.got.ave, c.want.ave);
        EXPECT_DOUBLE_EQ(c.got.amt, c.want.amt);
    }
}

// Opening and closing numbers: the account's row of the chosen year only.
TEST(HerdBook, TheAccountsRowOfThatYearOnly)
{
    auto row = [](int account, int year, double open, double close) {
        trading::AccountYear a;
        a.nglid = trading::AccountId(account);
        a.nyear = year;
        a.bopenn = open;
        a.bclosn = close;
        return a;
    };
    // Ewes (account 503) in 2026 and 2027; cows (504) only in 2027; a second
    // row of the ewes' 2026 comes later in storage and is not taken.
    const HerdBook book({row(503, 2026, 2000, 2100), row(504, 2027, 150, 160), row(503, 2027, 2100, 2050),
                         row(503, 2026, 1, 1)},
                        {{5, 503}, {15, 503}, {6, 504}, {16, 504}, {9, 0}});
    struct Case {
        const char* what;
        int entYear, year;
        HerdFigures want;
    } cases[] = {
        {"ewes 2026", 5, 2026, {2000, 2100}},
        {"another year: both change", 15, 2027, {2100, 2050}},
        {"another enterprise: both change", 16, 2027, {150, 160}},
        {"an account with rows in other years only", 6, 2026, {0, 0}},
        {"an enterprise without an account", 9, 2026, {0, 0}},
        {"no enterprise of the type in the year", 0, 2026, {0, 0}},
        {"an enterprise-year not in the table", 77, 2026, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(book.ofEnterpriseYear(c.entYear, c.year), c.want) << c.what;
}

// Read from the tables: each enterprise-year's own account, as the trading
// recalculation stored it.
TEST(HerdBook, LoadsEachEnterpriseYearsAccount)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    db.exec("UPDATE ent SET nglid = 0 WHERE entid = 16");
    const HerdBook book = HerdBook::load(db);
    const auto stored = db.rows("SELECT bopenn, bclosn FROM tradpl WHERE nglid = "
                                "(SELECT nglid FROM ent WHERE entid = 15) AND nyear = 2027 ORDER BY rid LIMIT 1");
    ASSERT_FALSE(stored.isEmpty()) << "the demonstration farm keeps the ewes' 2027 account";
    const HerdFigures ewes = book.ofEnterpriseYear(15, 2027);
    EXPECT_EQ(ewes.opening, stored.first().value("bopenn").toDouble());
    EXPECT_EQ(ewes.closing, stored.first().value("bclosn").toDouble());
    EXPECT_GT(ewes.opening, 0);
    EXPECT_EQ(book.ofEnterpriseYear(16, 2027), HerdFigures{}) << "its account taken off the enterprise-year";
}

// The paddock chooser: by name in the list, first stored when a year is
// chosen, the first stored of a shared name when a name is picked.
TEST(PaddocksInUse, TheChoosersRules)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    layOut(db);
    db.exec("INSERT INTO ent (entid, entone, nyear, cname, lorp, lused) VALUES (5, 1, 2028, 'Wheat', 'C', 1), "
            "(6, 2, 2028, 'Barley', 'C', 1)");
    // 2028: stored order Zed, Apple (usable 0), Mid, then a second "Mid" of
    // another paddock and enterprise; one allocation of a paddock gone from the register.
    db.exec("INSERT INTO paddock (paddid, cname, size, usable) VALUES (6, 'Zed', 30, 30), (7, 'Mid', 20, 20), (8, 'Mid', 25, 25)");
    db.exec("INSERT INTO padd (paddid, nyear, entid, lorp, cname) VALUES "
            "(6, 2028, 5, 'C', 'Zed'), (5, 2028, 6, 'C', 'Apple'), (7, 2028, 5, 'C', 'Mid'), (8, 2028, 6, 'C', 'Mid'), "
            "(42, 2028, 6, 'C', 'Gone')");
    const PaddocksInUse p = PaddocksInUse::load(db);
    EXPECT_FALSE(p.registerEmpty());

    QStringList names;
    QList<int> ids;
    for (const PaddockInUse& u : p.listed(2028)) {
        names << u.name;
        ids << u.paddid;
    }
    EXPECT_EQ(names, QStringList({"Apple", "Gone", "Mid", "Mid", "Zed"}));
    EXPECT_EQ(ids, QList<int>({5, 42, 7, 8, 6})) << "a shared name in stored order";

    const auto first = p.first(2028);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->paddid, 6) << "the first stored, not the first by name";
    EXPECT_EQ(first->entYearId, 5);
    EXPECT_EQ(first->enterprise, "Wheat");
    EXPECT_DOUBLE_EQ(first->usable, 30);

    const auto mid = p.named(2028, "Mid");
    ASSERT_TRUE(mid);
    EXPECT_EQ(mid->paddid, 7) << "a name shared by two picks the one stored first";
    EXPECT_DOUBLE_EQ(p.named(2028, "Apple")->usable, 0);
    EXPECT_DOUBLE_EQ(p.named(2028, "Gone")->usable, 0);
    EXPECT_FALSE(p.named(2028, "River")) << "another year's paddock";

    // A change of year: that year's first stored allocation and its own area.
    EXPECT_EQ(p.first(2026)->paddid, 1);
    EXPECT_DOUBLE_EQ(p.first(2027)->usable, 12.5);
    EXPECT_EQ(p.first(2027)->enterprise, "Barley");
    EXPECT_FALSE(p.first(2029)) << "no paddock in use that year";

    // Limited to one enterprise-year (the older per-paddock screen).
    EXPECT_EQ(p.first(2028, 6)->paddid, 5);
    EXPECT_EQ(p.named(2028, "Mid", 6)->paddid, 8);
    EXPECT_EQ(p.listed(2028, 5).size(), 2);
    EXPECT_FALSE(p.first(2026, 1)) << "an enterprise-year on no paddock";

    db.exec("DELETE FROM padd");
    db.exec("DELETE FROM paddock");
    EXPECT_TRUE(PaddocksInUse::load(db).registerEmpty());
}
