// Capital items: the one budget line of each purchase and sale in the plan.
#include "fixedassets/capitalitems.h"
#include "fixedassets/screens/assetgrid.h"
#include "store/budgetlines.h"
#include "store/database.h"
#include "store/error.h"
#include "store/plancalendar.h"
#include "store/schema.h"

#include <gtest/gtest.h>

using namespace tv;
using namespace tv::fixedassets;
using tv::store::Database;

namespace {

// Fixture that gives each test its own in-memory database with the business schema, one plan and
// an asset counter. The calendar handed to the save functions has to agree with the stored plan,
// so both are set in one place.
class Items : public ::testing::Test {
protected:
    void SetUp() override { start({2021, 7, 1}); }
    // The same start date goes into the general row and into cal. A July 2021 start stores years
    // 2021 to 2023, a plan of three years.
    void start(QDate yrstart)
    {
        db.open(":memory:");
        store::createBusinessSchema(db);
        db.exec("INSERT INTO general (yrstartdate, firstyear, lastyear) VALUES (?, ?, ?)",
                {yrstart.toString(Qt::ISODate), yrstart.year(), yrstart.year() + 2});
        db.exec("INSERT INTO counter (cfilename, nprevno) VALUES ('assets', 1)");
        cal = store::PlanCalendar(yrstart);
    }
    // Builds the asset in memory only. No item number is set, so the first savePurchase has to
    // create the item.
    Asset bought(const QString& name, double price, QDate d)
    {
        Asset a;
        a.nglid = 702;
        a.cname = name;
        a.bpurvalue = price;
        a.dpurdate = d;
        return a;
    }
    // Reads the line afresh from the database; value() throws when the number is not found, which
    // fails the test instead of checking an empty line.
    store::BudgetLine item(int num) { return store::findBudgetLine(db, num).value(); }
    // Counts every row, including items that are marked ldelete but not yet removed.
    int itemCount() { return db.scalar("SELECT count(*) FROM items").toInt(); }

    Database db;
    store::PlanCalendar cal;
};

} // namespace

TEST(CapitalItemPlace, FollowsThePlanCalendar)
{
    struct Case {
        QDate start, event;
        int nyear, nmth;
    };
    const Case cases[] = {
        // July start: July is month 1, the following June month 12, both of plan year 2021.
        {{2021, 7, 1}, {2021, 7, 1}, 2021, 1},
        {{2021, 7, 1}, {2022, 6, 30}, 2021, 12},
        {{2021, 7, 1}, {2022, 1, 1}, 2021, 7},
        // April start: 15 May 2021 is in the base year (from 1 April 2021), May = month 2.
        {{2021, 4, 1}, {2021, 5, 15}, 2021, 2},
        // The day before an April start lies in the year before the plan.
        {{2021, 4, 1}, {2021, 3, 31}, 2020, 12},
        // A 29 February start: plan year 2 starts 28 February 2021 (addMonths), month 1.
        {{2020, 2, 29}, {2021, 2, 28}, 2021, 1},
        {{2020, 2, 29}, {2021, 2, 27}, 2020, 12},
    };
    for (const Case& c : cases) {
        const ItemPlace p = itemPlaceOf(store::PlanCalendar(c.start), c.event);
        EXPECT_EQ(p, (ItemPlace{c.nyear, c.nmth})) << c.start.toString().toStdString() << " " << c.event.toString().toStdString();
    }
    // An invalid date has no place in the plan, so it must throw rather than yield some year and
    // month.
    EXPECT_THROW(itemPlaceOf(store::PlanCalendar({2021, 7, 1}), QDate()), Error);
}

TEST_F(Items, PurchaseAndSaleAreSignedCapitalLines)
{
    Asset a = bought("Header", 10000, {2021, 9, 15});
    // The asset is passed by reference and comes back with the number of its item in purnum, which
    // later saves use to find the line again.
    savePurchase(db, cal, a);
    ASSERT_GT(a.purnum, 0);
    const store::BudgetLine p = item(a.purnum);
    EXPECT_EQ(p.amt, 10000);
    EXPECT_EQ(p.npr, -1);
    EXPECT_EQ(p.nca, 1);
    EXPECT_EQ(p.nband, 7);
    EXPECT_EQ(p.nglid, 702);
    EXPECT_EQ(p.entid, 0);
    EXPECT_EQ(p.qnt, 0);
    EXPECT_EQ(p.descp, "Header");
    EXPECT_EQ(p.nyear, 2021);
    // September is the third month of a year that starts in July.
    EXPECT_EQ(p.nmth, 3);

    a.bsalevalue = 2500;
    a.dsaledate = {2022, 2, 1};
    saveSale(db, cal, a);
    const store::BudgetLine s = item(a.salnum);
    // A sale keeps npr at -1 like a purchase and carries its direction in the sign of amt: 2500
    // received is stored as -2500.
    EXPECT_EQ(s.amt, -2500);
    EXPECT_EQ(s.npr, -1);
    // February 2022 still belongs to the plan year that began in July 2021, so the year is 2021
    // and the month 8.
    EXPECT_EQ(a.saleyear, 2021);
    EXPECT_EQ(s.nmth, 8);
    // The sale year must reach the stored asset row too, not just the object passed in.
    EXPECT_EQ(findAsset(db, a.nnom)->saleyear, 2021);
}

TEST_F(Items, NewItemsAreNumberedAfterTheLargestAndKeptOnRewrite)
{
    store::BudgetLine other;
    // A number well above the others shows that numbering follows the largest in the table: 57
    // gives 58, then 59.
    other.num = 57;
    other.nglid = 101;
    store::insertBudgetLine(db, other);
    Asset a = bought("Ute", 40000, {2021, 8, 1}), b = bought("Bin", 0, {2021, 8, 2});
    savePurchase(db, cal, a);
    savePurchase(db, cal, b);
    EXPECT_EQ(a.purnum, 58);
    EXPECT_EQ(b.purnum, 59);
    EXPECT_EQ(item(59).amt, 0); // a price of 0 still has its item

    // Renaming and moving the date rewrite the same item: 15 Mar 2022 -> 15 Aug 2022.
    a.cname = "Ute (new)";
    a.dpurdate = {2022, 3, 15};
    savePurchase(db, cal, a);
    EXPECT_EQ(a.purnum, 58);
    EXPECT_EQ(item(58).nyear, 2021);
    EXPECT_EQ(item(58).nmth, 9);
    // 15 August 2022 is past 30 June 2022, so the item moves to the second plan year, where August
    // is month 2.
    a.dpurdate = {2022, 8, 15};
    savePurchase(db, cal, a);
    EXPECT_EQ(item(58).nyear, 2022);
    EXPECT_EQ(item(58).nmth, 2);
    EXPECT_EQ(item(58).descp, "Ute (new)");
    // The ordinary line plus one item for each asset; a save that inserted instead of rewriting
    // would raise this.
    EXPECT_EQ(itemCount(), 3);
}

TEST_F(Items, ALinkToAnotherKindOfLineIsNeverRewritten)
{
    Asset a = bought("Truck", 90000, {2021, 10, 1});
    savePurchase(db, cal, a);
    const int first = a.purnum;
    // The item went and its number now names an ordinary line.
    db.exec("DELETE FROM items");
    store::BudgetLine wool;
    // The asset still holds this number in purnum, so the next save finds a line there, but one
    // that is not a capital item.
    wool.num = first;
    wool.nglid = 101;
    wool.nband = 1;
    wool.amt = 5;
    store::insertBudgetLine(db, wool);
    savePurchase(db, cal, a);
    EXPECT_NE(a.purnum, first);
    EXPECT_EQ(item(first).amt, 5);
    EXPECT_EQ(item(first).nca, 0);
    EXPECT_EQ(item(a.purnum).amt, 90000);
    // A link that finds nothing makes a new item too.
    const int second = a.purnum;
    // Only the wool line is left, with a lower number. One more than the largest number remaining
    // could give the deleted number again, and the check below demands a higher one.
    db.exec("DELETE FROM items WHERE num = ?", {second});
    savePurchase(db, cal, a);
    EXPECT_GT(a.purnum, second);
    EXPECT_EQ(item(a.purnum).amt, 90000);
}

TEST_F(Items, AClearedSaleGoesOnLeavingAndALaterSaleTakesANewNumber)
{
    Asset a = bought("Quad", 12000, {2021, 7, 1});
    savePurchase(db, cal, a);
    a.bsalevalue = 3000;
    a.dsaledate = {2022, 1, 10};
    saveSale(db, cal, a);
    const int sold = a.salnum;
    // A value of 0 is what clears the sale, even though dsaledate is still set; the save then
    // blanks the date, year and link.
    a.bsalevalue = 0;
    saveSale(db, cal, a);
    EXPECT_EQ(a.salnum, 0);
    EXPECT_EQ(a.saleyear, 0);
    EXPECT_FALSE(a.dsaledate.isValid());
    EXPECT_TRUE(item(sold).ldelete); // still there until the screen is left
    removeDeletedItems(db);
    EXPECT_FALSE(store::findBudgetLine(db, sold));
    a.bsalevalue = 3500;
    a.dsaledate = {2022, 2, 10};
    saveSale(db, cal, a);
    // The number of the removed sale item is not handed out again.
    EXPECT_GT(a.salnum, sold);
    recomputeUsed(db);
    EXPECT_TRUE(findAsset(db, a.nnom)->lused);
}

TEST_F(Items, EventsWithoutADateOrSoldBeforeBoughtAreRefused)
{
    Asset a = bought("Seeder", 5000, QDate());
    EXPECT_THROW(savePurchase(db, cal, a), Error);
    a.dpurdate = {2021, 9, 1};
    savePurchase(db, cal, a);
    // The refused sales are tried on a copy, so the saved asset keeps its state.
    Asset sale = a;
    sale.bsalevalue = 100;
    EXPECT_THROW(saveSale(db, cal, sale), Error);
    // One day before the purchase on 1 September.
    sale.dsaledate = {2021, 8, 31};
    EXPECT_THROW(saveSale(db, cal, sale), Error);
    // Just the purchase item exists: neither the undated purchase nor the two refused sales left a
    // line behind.
    EXPECT_EQ(itemCount(), 1);
}

TEST_F(Items, DeletingAnAssetMarksItsItemsOnly)
{
    Asset a = bought("Shed", 30000, {2021, 12, 1});
    savePurchase(db, cal, a);
    // An ordinary line whose num is left at its default. The asset was never sold, and its lack of
    // a sale item must not cause this line to be marked.
    store::BudgetLine zero;
    zero.nglid = 101;
    store::insertBudgetLine(db, zero);
    // Marking comes first because the two removals take no asset and have only the marks in the
    // database to go by.
    markAssetDeleted(db, a);
    removeMarkedAssets(db);
    removeDeletedItems(db);
    EXPECT_FALSE(findAsset(db, a.nnom));
    EXPECT_EQ(itemCount(), 1);
    EXPECT_TRUE(store::findBudgetLine(db, zero.num));
}

TEST(AssetGridRules, YearsAndRate)
{
    using fixedassets::screens::rateForYears;
    using fixedassets::screens::yearsForRate;
    // 100 / 3 is cut to three decimals.
    EXPECT_DOUBLE_EQ(rateForYears(3), 33.333);
    EXPECT_DOUBLE_EQ(rateForYears(8), 12.5);
    // No years means no rate, not a division by zero.
    EXPECT_DOUBLE_EQ(rateForYears(0), 0);
    EXPECT_DOUBLE_EQ(yearsForRate(15), 7);  // 6.67 rounds to 7
    EXPECT_DOUBLE_EQ(yearsForRate(0), 0);
    EXPECT_DOUBLE_EQ(yearsForRate(0.5), 99); // 200 years do not fit
    // 100 / 1.005 is 99.502, which would round to 100, so the limit of 99 must hold here as well.
    EXPECT_DOUBLE_EQ(yearsForRate(1.005), 99);
}
