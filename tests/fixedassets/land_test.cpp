// Land: opening parcels, purchases, sales and revaluations on the
// demonstration farm (plan years from 1 July 2026: 2026, 2027, 2028; land row
// 701 with the home block, the creek paddocks and the neighbour's 80 ha).
#include "fixedassets/assetrecord.h"
#include "fixedassets/capitalitems.h"
#include "fixedassets/land.h"
#include "fixedassets/screens/landevents.h"
#include "fixedassets/screens/landpurchases.h"
#include "fixedassets/screens/ncapurchases.h"
#include "sessionfixture.h"
#include "store/budgetlines.h"
#include "store/error.h"
#include "store/plancalendar.h"
#include "store/schema.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace tv;
using namespace tv::fixedassets;
using tv::fixedassets::screens::LandEventsScreen;
using tv::fixedassets::screens::LandGrid;
using tv::fixedassets::screens::LandPurchasesScreen;

namespace {
// Flattens the land, sale and revaluation columns of the assets and then the budget items into
// text, so that two calls can be compared as strings. A QVariantMap iterates in key order, so the
// values come out sorted by column name and not in SELECT order, the same way in both calls.
QString snapshot(store::Database& db)
{
    QString out;
    for (const QVariantMap& r :
         db.rows("SELECT nnom, nglid, nglidname, cname, ha, purperha, bpurvalue, dpurdate, purnum, bsalevalue, salperha, dsaledate, "
                 "salnum, saleyear, revperha, drevalue, brevalman, brevaltax, nyear, lused FROM assets ORDER BY nnom")) {
        QStringList v;
        for (const QVariant& x : r)
            v << x.toString();
        out += v.join(',') + "\n";
    }
    // The items are read without a filter on nca, so a change to an ordinary budget line also
    // makes two snapshots differ.
    for (const QVariantMap& r : db.rows("SELECT num, nglid, npr, nyear, nband, descp, amt, nmth, nca FROM items ORDER BY num")) {
        QStringList v;
        for (const QVariant& x : r)
            v << x.toString();
        out += v.join(',') + "\n";
    }
    return out;
}

// Positions count the shown lines from the top, while value() wants the grid's own row, so
// shownRow() translates between them. A number that is not on the grid gives -1.
int positionOf(const ui::GridEditor* g, int nnom)
{
    for (int p = 0; p < g->shownCount(); ++p)
        if (g->value(g->shownRow(p), "nnom").toInt() == nnom)
            return p;
    return -1;
}

QList<int> shownNumbers(const ui::GridEditor* g)
{
    QList<int> n;
    for (int r : g->shownRows())
        n << g->value(r, "nnom").toInt();
    return n;
}

// Adds a typed new parcel at the end of a purchase-mode grid; returns its position.
int addParcel(LandGrid* g, const QString& name, const QString& ha, const QString& price, const QString& date)
{
    // The down arrow opens a new line when pressed on the last one, so the cursor has to be put
    // there first.
    g->goToPosition(g->shownCount() - 1, LandGrid::Name);
    g->downArrow();
    // Read again after the down arrow, because the count has grown: with parcels at positions 0
    // and 1 the new one stands at 2.
    const int p = g->shownCount() - 1;
    g->typeInto(p, LandGrid::Name, name);
    g->typeInto(p, LandGrid::Hectares, ha);
    g->typeInto(p, LandGrid::Price, price);
    // A null string leaves the default date alone, but an empty one is not null and is typed in,
    // which clears the cell. Callers use both: QString() keeps the default and "" tests an absent
    // date.
    if (!date.isNull())
        g->typeInto(p, LandGrid::Date, date);
    return p;
}
} // namespace

// Types a value that is already stored into the four land screens, saves and leaves. Save then has
// an edit to act on, and the records must come out of the rewriting as they went in.
TEST(LandScreens, OpeningSavingAndLeavingEachScreenKeepsTheFarmsLand)
{
    test::SessionFixture f;
    const QString before = snapshot(f.s.db);
    {
        LandPurchasesScreen w(f.s, LandPurchasesScreen::Kind::Opening);
        EXPECT_EQ(w.windowTitle(), "Land on opening balance sheet");
        EXPECT_EQ(shownNumbers(w.grid), (QList<int>{1, 2}));
        EXPECT_EQ(w.grid->column(LandGrid::Hectares).heading, " Hectares");
        EXPECT_EQ(w.grid->column(LandGrid::Price).heading, " Price / Ha");
        w.grid->typeInto(0, LandGrid::Name, "Home block");
        ASSERT_TRUE(w.doSave());
        w.doExit();
    }
    {
        LandPurchasesScreen w(f.s, LandPurchasesScreen::Kind::Purchase);
        EXPECT_EQ(shownNumbers(w.grid), QList<int>{3});
        w.grid->typeInto(0, LandGrid::Name, "Neighbour's 80 ha");
        ASSERT_TRUE(w.doSave());
        w.doExit();
    }
    for (auto kind : {LandEventsScreen::Kind::Sale, LandEventsScreen::Kind::Revaluation}) {
        LandEventsScreen w(f.s, kind);
        EXPECT_EQ(shownNumbers(w.grid), (QList<int>{1, 2, 3}));
        // Both values are those already stored for parcel 1: it has no sale, and it is revalued at
        // 5,000 per hectare. Other values would change the final snapshot.
        w.grid->typeInto(0, LandGrid::EventPrice, kind == LandEventsScreen::Kind::Sale ? "0" : "5000");
        ASSERT_TRUE(w.doSave());
        w.doExit();
    }
    EXPECT_EQ(snapshot(f.s.db), before);
}

TEST(OpeningLand, AParcelIsPriceTimesHectaresAndTheDateIsBeforeTheStart)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    LandPurchasesScreen w(f.s, LandPurchasesScreen::Kind::Opening);
    const int p = addParcel(w.grid, "River flat", "120", "2500", "01/07/2026");
    // The base year's first day is refused and set back to the day before it.
    EXPECT_EQ(msgs.last(), "Purchase date must be earlier than the start date");
    EXPECT_EQ(w.grid->value(w.grid->shownRow(p), "dpurdate").toDate(), QDate(2026, 6, 30));
    w.grid->typeInto(p, LandGrid::Date, "01/03/2015");
    ASSERT_TRUE(w.doSave());
    const Asset a = *findAsset(f.s.db, f.s.db.scalar("SELECT nnom FROM assets WHERE cname = 'River flat'").toInt());
    EXPECT_EQ(a.purperha, 2500);
    EXPECT_EQ(a.ha, 120);
    EXPECT_EQ(a.bpurvalue, 300000); // 2,500 x 120
    EXPECT_EQ(a.purnum, 0);         // held at the start: no cash
    EXPECT_EQ(a.nglidname, "Land");
    // The position is looked up by number again instead of reusing p, so the test does not rely on
    // where Save leaves the line. Rejecting the 7 hectares must bring back the saved parcel.
    w.grid->typeInto(positionOf(w.grid, a.nnom), LandGrid::Hectares, "7");
    w.doReject();
    EXPECT_EQ(w.grid->text(positionOf(w.grid, a.nnom), LandGrid::Price), "2,500");
    w.doExit();
    // After a parcel is added the counter stands one above the largest number in use. If it lagged
    // behind, the next asset would be given a number that is already taken.
    EXPECT_EQ(f.s.db.scalar("SELECT nprevno FROM counter WHERE cfilename = 'assets'").toInt(),
              f.s.db.scalar("SELECT max(nnom) FROM assets").toInt() + 1);
}

// Each case spoils one of the three values and fills in the other two, so the message can come
// from that gap alone.
TEST(OpeningLand, ParcelsWithoutHectaresPriceOrDateAreRefused)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    struct { const char *ha, *price, *date, *message; } cases[] = {
        {"0", "2500", "01/03/2015", "\"Dry block\" has no hectares"},
        {"40", "0", "01/03/2015", "\"Dry block\" has no price"},
        {"40", "2500", "", "\"Dry block\" has no purchase date"},
    };
    const QString before = snapshot(f.s.db);
    for (const auto& c : cases) {
        LandPurchasesScreen w(f.s, LandPurchasesScreen::Kind::Opening);
        addParcel(w.grid, "Dry block", c.ha, c.price, c.date);
        EXPECT_FALSE(w.doSave()) << c.message;
        EXPECT_TRUE(msgs.last().contains(c.message)) << msgs.last().toStdString();
        w.doReject();
        w.doExit();
        EXPECT_EQ(snapshot(f.s.db), before);
    }
}

TEST(OpeningLand, ANewLandRowOpensWithOneNewParcelAndASoldParcelOffersNoDelete)
{
    test::SessionFixture f;
    f.s.db.exec("INSERT INTO nominal (nglid, norder, nband, cname, land) VALUES (705, 999, 7, 'Leased land', 1)");
    // The sale is written before the screen is built, so the screen reads it on opening. At 1 per
    // hectare the 160 ha give the sale value of 160.
    f.s.db.exec("UPDATE assets SET lused = 1, dsaledate = '2027-09-30', salperha = 1, bsalevalue = 160 WHERE nnom = 2");
    LandPurchasesScreen w(f.s, LandPurchasesScreen::Kind::Opening);
    w.grid->focusCell(positionOf(w.grid, 2), LandGrid::Name);
    // The window is not shown in this test, so isVisible() would be false for both parcels.
    // isHidden() reports the button's own state and can tell them apart.
    EXPECT_TRUE(w.deleteButton()->isHidden());
    w.grid->focusCell(positionOf(w.grid, 1), LandGrid::Name);
    EXPECT_FALSE(w.deleteButton()->isHidden());
    w.chooseRow(705);
    ASSERT_EQ(w.grid->shownCount(), 1);
    const int r = w.grid->shownRow(0);
    EXPECT_EQ(w.grid->value(r, "cname").toString(), "<<< New name >>>");
    EXPECT_EQ(w.grid->value(r, "ha").toInt(), 0);
    EXPECT_EQ(w.grid->value(r, "dpurdate").toDate(), QDate(2026, 6, 30));
    const int assets = f.s.db.scalar("SELECT count(*) FROM assets").toInt();
    w.doExit(); // the parcel never typed in is not stored
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM assets").toInt(), assets);
}

TEST(LandScreens, DeleteStaysWhileEditingUnlessANewParcelWaits)
{
    for (auto kind : {LandPurchasesScreen::Kind::Opening, LandPurchasesScreen::Kind::Purchase}) {
        test::SessionFixture f;
        test::MessageRecorder msgs(true);
        LandPurchasesScreen w(f.s, kind);
        const char* which = kind == LandPurchasesScreen::Kind::Opening ? "opening land" : "land purchases";
        w.grid->typeInto(0, LandGrid::Name, "Renamed");
        ASSERT_TRUE(w.editing()) << which;
        w.grid->focusCell(0, LandGrid::Hectares);
        // isVisibleTo(&w) asks whether the button would appear if the window were shown, which is
        // needed because the window stays closed here. During an edit Delete is offered and Exit
        // is not.
        EXPECT_TRUE(w.deleteButton()->isVisibleTo(&w)) << which;
        EXPECT_FALSE(w.exitButton()->isVisibleTo(&w)) << which;
        w.grid->goToPosition(w.grid->shownCount() - 1, LandGrid::Name);
        w.grid->downArrow(); // a new parcel waits for Save or Reject
        w.grid->focusCell(0, LandGrid::Name);
        EXPECT_FALSE(w.deleteButton()->isVisibleTo(&w)) << which;
        w.doReject();
        w.grid->typeInto(0, LandGrid::Name, "Renamed");
        w.grid->focusCell(0, LandGrid::Name);
        EXPECT_TRUE(w.deleteButton()->isVisibleTo(&w)) << which;
        // The number is read first, because the deleted line leaves the grid at once and could not
        // be asked for it afterwards.
        const int nnom = w.grid->value(w.grid->shownRow(0), "nnom").toInt();
        w.deleteCurrent();
        EXPECT_TRUE(w.editing()) << which;
        EXPECT_FALSE(shownNumbers(w.grid).contains(nnom)) << which;
    }
}

TEST(LandPurchases, APurchaseAndItsItemInThePlanYearOfItsDate)
{
    test::SessionFixture f;
    test::MessageRecorder msgs(true);
    // A line on row 301 that has nothing to do with land. It proves at the end that leaving the
    // screen removes the deleted parcel's item and not this one.
    store::BudgetLine zero;
    zero.nglid = 301;
    store::insertBudgetLine(f.s.db, zero);
    LandPurchasesScreen w(f.s, LandPurchasesScreen::Kind::Purchase);
    EXPECT_EQ(w.windowTitle(), "Land purchases");
    // Both ends of the window, 1 July 2026 to 30 June 2029.
    const int p = addParcel(w.grid, "Hill country", "40", "5000", QString());
    struct { const char* typed; QDate kept; } dates[] = {
        {"30/06/2026", {2026, 7, 1}}, {"01/07/2026", {2026, 7, 1}}, {"30/06/2029", {2029, 6, 30}}, {"01/07/2029", {2029, 6, 30}}};
    for (const auto& d : dates) {
        // The order of the cases matters: 01/07/2029 is typed while the cell holds 30/06/2029, so
        // the refused entry has to leave the cell at the last day of the plan.
        w.grid->typeInto(p, LandGrid::Date, d.typed);
        EXPECT_EQ(w.grid->value(w.grid->shownRow(p), "dpurdate").toDate(), d.kept) << d.typed;
    }
    EXPECT_EQ(msgs.last(), "This date is not within the selected years");
    w.grid->typeInto(p, LandGrid::Date, "15/03/2027");
    ASSERT_TRUE(w.doSave());
    Asset a = *findAsset(f.s.db, f.s.db.scalar("SELECT nnom FROM assets WHERE cname = 'Hill country'").toInt());
    EXPECT_EQ(a.bpurvalue, 200000); // 40 x 5,000
    store::BudgetLine l = *store::findBudgetLine(f.s.db, a.purnum);
    EXPECT_EQ(l.amt, 200000);
    // npr is -1 here and on the sale items tested below, so it does not tell the two apart. The
    // sign of amt does: 200,000 for this purchase, -960,000 for the sale of the creek paddocks.
    EXPECT_EQ(l.npr, -1);
    EXPECT_EQ(l.nca, 1);
    EXPECT_EQ(l.nband, 7);
    EXPECT_EQ(l.nglid, 701);
    EXPECT_EQ(l.nyear, 2026); // March is month 9 of the year from July
    EXPECT_EQ(l.nmth, 9);
    // Saving again rewrites the same item: 1 August is month 2.
    w.grid->typeInto(positionOf(w.grid, a.nnom), LandGrid::Date, "01/08/2026");
    ASSERT_TRUE(w.doSave());
    // Fetched with the purnum read before the second Save: finding the new month under the old
    // number shows that the item was updated in place.
    l = *store::findBudgetLine(f.s.db, a.purnum);
    EXPECT_EQ(l.nmth, 2);
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM items WHERE descp = 'Hill country'").toInt(), 1);

    // Deleting removes the parcel and its item on leaving; other lines of 0 stay.
    w.grid->focusCell(positionOf(w.grid, a.nnom), LandGrid::Name);
    w.deleteCurrent();
    EXPECT_TRUE(findAsset(f.s.db, a.nnom));
    w.doExit();
    EXPECT_FALSE(findAsset(f.s.db, a.nnom));
    EXPECT_FALSE(store::findBudgetLine(f.s.db, a.purnum));
    EXPECT_TRUE(store::findBudgetLine(f.s.db, zero.num));
}

// Unlike opening land, where a price of 0 is refused, a purchase may cost nothing. Its item is
// still written with amount 0, and both records must survive leaving, which is when this screen
// removes deleted ones.
TEST(LandPurchases, AParcelBoughtForNothingIsKeptWithAPaymentOf0)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    LandPurchasesScreen w(f.s, LandPurchasesScreen::Kind::Purchase);
    addParcel(w.grid, "Gifted strip", "12", "0", "15/03/2027");
    ASSERT_TRUE(w.doSave()) << msgs.last().toStdString();
    const int nnom = f.s.db.scalar("SELECT nnom FROM assets WHERE cname = 'Gifted strip'").toInt();
    ASSERT_GT(nnom, 0);
    w.doExit();
    const std::optional<Asset> a = findAsset(f.s.db, nnom); // still there after leaving
    ASSERT_TRUE(a);
    EXPECT_EQ(a->ha, 12);
    EXPECT_EQ(a->bpurvalue, 0);
    const std::optional<store::BudgetLine> l = store::findBudgetLine(f.s.db, a->purnum);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->amt, 0);
    EXPECT_EQ(l->nyear, 2026);
    EXPECT_EQ(l->nmth, 9);
}

TEST(LandSales, SalesInTwoPlanYearsClearingAndTheUsedFlags)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    f.s.db.exec("UPDATE assets SET lused = 1 WHERE nnom = 12"); // a non-land row, not sold
    {
        LandEventsScreen w(f.s, LandEventsScreen::Kind::Sale);
        EXPECT_EQ(w.windowTitle(), "Sale of land");
        const int creek = positionOf(w.grid, 2), home = positionOf(w.grid, 1);
        w.grid->typeInto(creek, LandGrid::EventPrice, "6000");
        w.grid->typeInto(creek, LandGrid::EventDate, "30/09/2027");
        w.grid->typeInto(home, LandGrid::EventPrice, "5500");
        w.grid->typeInto(home, LandGrid::EventDate, "15/03/2027");
        // A date without a price is emptied.
        w.grid->typeInto(positionOf(w.grid, 3), LandGrid::EventDate, "01/03/2028");
        ASSERT_TRUE(w.doSave());
        w.doExit();
    }
    Asset creek = *findAsset(f.s.db, 2);
    EXPECT_EQ(creek.bsalevalue, 960000); // 160 ha x 6,000
    EXPECT_EQ(creek.salperha, 6000);
    EXPECT_EQ(creek.saleyear, 2027);     // September 2027 is month 3 of the year from 1 July 2027
    EXPECT_TRUE(creek.lused);
    // The item is copied and kept beyond this step, because its number is needed at the end, when
    // the parcel's salnum has gone back to 0.
    const store::BudgetLine l = *store::findBudgetLine(f.s.db, creek.salnum);
    EXPECT_EQ(l.amt, -960000);
    EXPECT_EQ(l.npr, -1);
    EXPECT_EQ(l.nmth, 3);
    EXPECT_EQ(findAsset(f.s.db, 1)->saleyear, 2026);
    // 1 March 2028 lies within parcel 3's window, which starts on its purchase date of 1 February
    // 2028, so the date was dropped for want of a price.
    EXPECT_FALSE(findAsset(f.s.db, 3)->dsaledate.isValid());
    // Asset 12 was flagged as used without a sale, so the land sale screen works the flags out
    // again for other assets too. Asset 11 keeps its flag because the farm has sold it.
    EXPECT_FALSE(findAsset(f.s.db, 12)->lused);
    EXPECT_TRUE(findAsset(f.s.db, 11)->lused);

    {
        LandEventsScreen w(f.s, LandEventsScreen::Kind::Sale);
        // A price of 0 is how a sale is taken back. The value, year, item and used flag have to go
        // together, or the parcel would still look sold in one of them.
        w.grid->typeInto(positionOf(w.grid, 2), LandGrid::EventPrice, "0");
        ASSERT_TRUE(w.doSave());
        w.doExit();
    }
    creek = *findAsset(f.s.db, 2);
    EXPECT_EQ(creek.salnum, 0);
    EXPECT_EQ(creek.saleyear, 0);
    EXPECT_EQ(creek.bsalevalue, 0);
    EXPECT_FALSE(creek.lused);
    EXPECT_FALSE(store::findBudgetLine(f.s.db, l.num));
}

// Works on the revaluation screen in spite of the suite's name. The earliest date depends on the
// parcel, while the latest is the last day of the plan.
TEST(LandSales, DateWindowAndAPriceWithoutADate)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    LandEventsScreen w(f.s, LandEventsScreen::Kind::Revaluation);
    EXPECT_EQ(w.windowTitle(), "Land revaluation");
    struct { int nnom; const char* typed; const char* warning; } cases[] = {
        {2, "01/07/2026", nullptr},                       // held at the start: the base year's first day
        {2, "30/06/2026", "This sale date is too early"}, // the same words on both screens
        {3, "01/02/2028", nullptr},                       // bought in the plan: its purchase date
        {3, "31/01/2028", "This sale date is too early"},
        {2, "30/06/2029", nullptr},
        {2, "01/07/2029", "This sale date is too late"},
    };
    for (const auto& c : cases) {
        const int p = positionOf(w.grid, c.nnom);
        const QVariant held = w.grid->value(w.grid->shownRow(p), "edate");
        // The number of messages is kept because last() would still return an earlier warning; an
        // unchanged count proves that an accepted date raised none.
        const int n = msgs.messages.size();
        w.grid->typeInto(p, LandGrid::EventDate, c.typed);
        if (c.warning) {
            EXPECT_EQ(msgs.last(), c.warning) << c.typed;
            EXPECT_EQ(w.grid->value(w.grid->shownRow(p), "edate"), held) << c.typed;
        } else
            EXPECT_EQ(msgs.messages.size(), n) << c.typed;
    }
    w.doReject();
    const QString before = snapshot(f.s.db);
    w.grid->typeInto(positionOf(w.grid, 2), LandGrid::EventPrice, "4000");
    EXPECT_FALSE(w.doSave());
    EXPECT_TRUE(msgs.last().contains("\"Creek paddocks\" has a price but no date"));
    EXPECT_EQ(snapshot(f.s.db), before);
    w.grid->typeInto(positionOf(w.grid, 2), LandGrid::EventDate, "01/06/2027");
    ASSERT_TRUE(w.doSave());
    const Asset creek = *findAsset(f.s.db, 2);
    EXPECT_EQ(creek.revperha, 4000);
    EXPECT_EQ(creek.brevalman, 640000); // 160 ha x 4,000
    EXPECT_EQ(creek.brevaltax, 640000);
    EXPECT_EQ(creek.drevalue, QDate(2027, 6, 1));
    EXPECT_EQ(creek.nyear, 2026); // June 2027 closes the year from 1 July 2026
}

// Calls the land functions directly on a bare database, without a session or screen, to show that
// year and month follow the start of the plan and not a fixed July.
TEST(LandEvents, SaleAndRevaluationWithPlanYearsFromApril)
{
    store::Database db;
    db.open(":memory:");
    store::createBusinessSchema(db);
    db.exec("INSERT INTO counter (cfilename, nprevno) VALUES ('assets', 1)");
    const store::PlanCalendar cal(QDate(2025, 4, 1));
    Asset a;
    a.nglid = 701;
    a.cname = "Back paddock";
    a.ha = 120;
    a.purperha = 3000;
    a.bpurvalue = landValue(3000, 120);
    a.dpurdate = {2010, 5, 1};
    addAsset(db, a);
    // Sold at 6,000 on 30 September 2027: the plan year from 1 April 2027 is named
    // 2027, and April is its month 1, so September is month 6.
    a.salperha = 6000;
    a.bsalevalue = landValue(6000, 120);
    a.dsaledate = {2027, 9, 30};
    // saveSale updates the asset passed to it as well as the tables: saleyear and salnum are read
    // from a below without loading it again.
    saveSale(db, cal, a);
    EXPECT_EQ(a.bsalevalue, 720000);
    EXPECT_EQ(a.saleyear, 2027);
    EXPECT_EQ(store::findBudgetLine(db, a.salnum)->amt, -720000);
    EXPECT_EQ(store::findBudgetLine(db, a.salnum)->nmth, 6);
    // Revalued 50 ha at 4,000 on 1 June 2027: month 3 of the year from 1 April 2027.
    Asset b = a;
    // b starts as a copy of a sold parcel. Its rid and number are zeroed so that it is added as a
    // new record, and its sale fields are emptied so that it does not point to the sale item of a.
    b.rid = 0;
    b.nnom = 0;
    b.ha = 50;
    b.bsalevalue = 0;
    b.salperha = 0;
    b.dsaledate = {};
    b.salnum = b.saleyear = 0;
    addAsset(db, b);
    saveRevaluation(db, cal, b, 4000, {2027, 6, 1});
    EXPECT_EQ(b.brevalman, 200000);
    EXPECT_EQ(b.nyear, 2027);
    // No revaluation: price 0 empties the date and keeps the year.
    saveRevaluation(db, cal, b, 0, {2027, 6, 1});
    EXPECT_FALSE(b.drevalue.isValid());
    EXPECT_EQ(b.nyear, 2027);
    // The function has its own guard for a price without a date and throws, whatever a screen has
    // checked before.
    EXPECT_THROW(saveRevaluation(db, cal, b, 100, {}), Error);
}

TEST(AssetScreens, WithoutBandSevenRowsOnlyTheNoticeShows)
{
    test::SessionFixture f;
    // These screens take their rows from band 7, so moving the rows to 6 leaves them nothing to
    // choose. It has to happen before the screens are built.
    f.s.db.exec("UPDATE nominal SET nband = 6 WHERE nband = 7");
    LandPurchasesScreen opening(f.s, LandPurchasesScreen::Kind::Opening), buying(f.s, LandPurchasesScreen::Kind::Purchase);
    for (LandPurchasesScreen* w : {&opening, &buying}) {
        EXPECT_FALSE(w->notice->isHidden());
        EXPECT_EQ(w->notice->text(), "Land non-current asset rows have not been set up");
        EXPECT_TRUE(w->grid->isHidden());
        EXPECT_FALSE(w->rowBox->isEnabled());
    }
    LandEventsScreen sale(f.s, LandEventsScreen::Kind::Sale);
    EXPECT_FALSE(sale.notice->isHidden());
    EXPECT_TRUE(sale.grid->isHidden());
    fixedassets::screens::NcaPurchasesScreen nca(f.s);
    EXPECT_EQ(nca.notice->text(), "Non-current asset rows have not been set up");
    EXPECT_FALSE(nca.notice->isHidden());
    EXPECT_TRUE(nca.grid->isHidden());
    EXPECT_EQ(nca.rowBox->currentText(), "");
    EXPECT_FALSE(nca.rowBox->isEnabled());
}
