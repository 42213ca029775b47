// The asset table behind its typed interface, and the engine run over a
// business database.
#include "fixedassets/assetrecord.h"
#include "fixedassets/depreciation.h"
#include "fixedassets/schedule.h"
#include "store/database.h"
#include "store/error.h"
#include "store/plancalendar.h"
#include "store/schema.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>


using namespace tv;
using namespace tv::fixedassets;
using tv::store::Database;

namespace {

class AssetDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.open(":memory:");
        store::createBusinessSchema(db);
        db.exec("INSERT INTO general (yrstartdate, firstyear, lastyear, num9, num14) VALUES ('2026-07-01', 2026, 2028, 0, 0)");
        db.exec("INSERT INTO counter (cfilename, nprevno) VALUES ('assets', 1)");
    }

    Asset tractor(QDate bought = {2024, 1, 1})
    {
        Asset a;
        a.nglid = 70;
        a.cname = "Tractor";
        a.bpurvalue = 10000;
        a.dpurdate = bought;
        a.ctypeman = a.ctypetax = "S";
        a.nrateman = a.nratetax = 20;
        a.nyrman = a.nyrtax = 5;
        return a;
    }

    Asset landParcel(QDate bought, int ha, int perHa)
    {
        Asset a;
        a.nglid = 71;
        a.cname = "Creek block";
        a.ha = ha;
        a.purperha = perHa;
        a.bpurvalue = double(ha) * perHa;
        a.dpurdate = bought;
        return a;
    }

    QVariantMap stored(int nnom) { return db.rows("SELECT * FROM assets WHERE nnom=?", {nnom}).value(0); }

    Database db;
};

} // namespace

TEST_F(AssetDb, RowsRoundTripThroughTheTypedRecord)
{
    Asset a = tractor();
    a.cserial = "JD 6155R";
    a.ctypeman = "d"; // stored as the code it is
    a.bsalevalue = 4000;
    a.dsaledate = QDate(2027, 3, 1);
    a.saleyear = 2026;
    a.lused = true;
    addAsset(db, a);
    EXPECT_EQ(a.nnom, 1);
    EXPECT_GT(a.rid, 0);

    const std::optional<Asset> b = findAsset(db, 1);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->cname, "Tractor");
    EXPECT_EQ(b->cserial, "JD 6155R");
    EXPECT_EQ(b->ctypeman, "D");
    EXPECT_EQ(b->dpurdate, QDate(2024, 1, 1));
    EXPECT_EQ(b->dsaledate, QDate(2027, 3, 1));
    EXPECT_DOUBLE_EQ(b->nrateman, 20);
    EXPECT_TRUE(b->lused);

    Asset c = *b;
    c.dsaledate = QDate();
    c.bsalevalue = 0;
    c.cname = "Tractor (kept)";
    saveAsset(db, c);
    const Asset d = *findAsset(db, 1);
    EXPECT_FALSE(d.isSold());
    EXPECT_TRUE(stored(1).value("dsaledate").isNull()); // empty, never a made-up date
    EXPECT_EQ(d.cname, "Tractor (kept)");
    EXPECT_FALSE(findAsset(db, 99));
}

TEST_F(AssetDb, NumbersAreNeverTakenOver)
{
    Asset a = tractor();
    a.nnom = 5;
    addAsset(db, a);
    // The counter still says 1, but 5 is in use: the next number passes it.
    Asset b = tractor();
    addAsset(db, b);
    EXPECT_EQ(b.nnom, 6);
    EXPECT_EQ(db.scalar("SELECT nprevno FROM counter WHERE cfilename='assets'").toInt(), 7);

    Asset dup = tractor();
    dup.nnom = 5;
    dup.cname = "Other";
    EXPECT_THROW(addAsset(db, dup), Error);
    b.nnom = 5;
    EXPECT_THROW(saveAsset(db, b), Error);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM assets").toInt(), 2);
    EXPECT_EQ(findAsset(db, 5)->cname, "Tractor");
}

TEST_F(AssetDb, InvalidRowsAreRefusedAndNothingIsStored)
{
    struct Case { const char* what; void (*spoil)(Asset&); } cases[] = {
        {"no purchase date", [](Asset& a) { a.dpurdate = QDate(); }},
        {"sale value without a date", [](Asset& a) { a.bsalevalue = 500; }},
        {"sold before bought", [](Asset& a) { a.dsaledate = QDate(2023, 1, 1); a.bsalevalue = 500; }},
        {"unknown method", [](Asset& a) { a.ctypetax = "X"; }},
        {"negative rate", [](Asset& a) { a.nrateman = -5; }},
    };
    for (const Case& c : cases) {
        Asset a = tractor();
        c.spoil(a);
        EXPECT_FALSE(validationError(a).isEmpty()) << c.what;
        EXPECT_THROW(addAsset(db, a), Error) << c.what;
    }
    EXPECT_EQ(db.scalar("SELECT count(*) FROM assets").toInt(), 0);
    EXPECT_EQ(db.scalar("SELECT nprevno FROM counter WHERE cfilename='assets'").toInt(), 1);
    EXPECT_TRUE(validationError(tractor()).isEmpty());
}

TEST_F(AssetDb, RemovingMarkedRowsResetsTheSequence)
{
    Asset a = tractor(), b = tractor(), c = tractor();
    addAsset(db, a);
    addAsset(db, b);
    addAsset(db, c);
    c.ldelete = true;
    saveAsset(db, c);
    // Marked rows are still assets until removed: the engine computes them.
    EXPECT_EQ(loadAssets(db).size(), 3);
    removeMarkedAssets(db);
    EXPECT_EQ(loadAssets(db).size(), 2);
    EXPECT_EQ(db.scalar("SELECT nprevno FROM counter WHERE cfilename='assets'").toInt(), 3);

    // Asset 2 still carries an enterprise's share of replacement costs: its
    // number is not handed out again.
    db.exec("INSERT INTO allocs (ntype, nglid, entid, nperc) VALUES (1, 2, 5, 100)");
    db.exec("UPDATE assets SET ldelete=1");
    removeMarkedAssets(db);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM assets").toInt(), 0);
    EXPECT_EQ(db.scalar("SELECT nprevno FROM counter WHERE cfilename='assets'").toInt(), 3);
    db.exec("DELETE FROM allocs");
    removeMarkedAssets(db);
    EXPECT_EQ(db.scalar("SELECT nprevno FROM counter WHERE cfilename='assets'").toInt(), 1);
}

TEST_F(AssetDb, EngineStoresEachFigureOnTheRow)
{
    // Plan year 1 runs 1 July 2026 to 30 June 2027. Bought 1 January 2024:
    // d = 911 (29 February 2024 included): W = 10000 - 2000 x 911 / 365 = 5008.
    Asset a = tractor();
    a.bsalevalue = 5000;
    a.dsaledate = QDate(2026, 12, 31);
    addAsset(db, a);
    Asset l = landParcel({2015, 5, 1}, 200, 1500);
    addAsset(db, l);

    const QList<Asset> rows = depnForYear(db, 1);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].nnom, a.nnom);

    const QVariantMap t = stored(a.nnom);
    EXPECT_DOUBLE_EQ(t["bwdvman"].toDouble(), 5008);
    EXPECT_DOUBLE_EQ(t["baccman"].toDouble(), 4992);
    EXPECT_DOUBLE_EQ(t["btdepman"].toDouble(), 1003); // 2000 x 183 / 365
    EXPECT_DOUBLE_EQ(t["bplmsold"].toDouble(), 995);
    EXPECT_DOUBLE_EQ(t["bpltsold"].toDouble(), 995);
    EXPECT_DOUBLE_EQ(t["endvaluem"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(t["bsalevalue2"].toDouble(), 5000);
    EXPECT_EQ(t["dsaledate2"].toString(), "2026-12-31");
    // The year before (1 July 2025 to 30 June 2026): d = 546, W = 7008.
    EXPECT_DOUBLE_EQ(t["openingwdvm"].toDouble(), 7008);
    EXPECT_DOUBLE_EQ(t["openingdepm"].toDouble(), 2000);
    EXPECT_DOUBLE_EQ(t["openingwdvt"].toDouble(), 7008);
    // Valued as if still held: d = 1276, W = 3008; the year to 30 June 2028 has
    // 366 days and is charged the year's 2000 all the same: 1008.
    EXPECT_DOUBLE_EQ(t["endvalmnext"].toDouble(), 1008);
    EXPECT_DOUBLE_EQ(rows[0].figures.man.wdv, 5008);

    const QVariantMap g = stored(l.nnom);
    EXPECT_DOUBLE_EQ(g["bwdvman"].toDouble(), 300000);
    EXPECT_DOUBLE_EQ(g["endvaluet"].toDouble(), 300000);
    EXPECT_DOUBLE_EQ(g["replacement"].toDouble(), 0);

    // The sale belongs to year 1 only.
    depnForYear(db, 2);
    EXPECT_TRUE(stored(a.nnom)["dsaledate2"].isNull());
    EXPECT_DOUBLE_EQ(stored(a.nnom)["bplmsold"].toDouble(), 0);
}

TEST_F(AssetDb, ResultsDependOnThePeriodAloneNeverOnAnEarlierRun)
{
    db.exec("UPDATE general SET num9=20, num14=3000");
    Asset a = tractor();
    addAsset(db, a);
    Asset later = tractor({2028, 9, 1}); // bought in plan year 3
    addAsset(db, later);
    Asset rl = landParcel({2027, 8, 1}, 50, 2000); // revalued land bought in plan year 2
    rl.revperha = 2600;
    rl.nyear = 2028;
    addAsset(db, rl);
    Asset old = tractor({2026, 3, 1}); // bought before the plan, then marked for removal
    old.ldelete = true;
    addAsset(db, old);

    auto snapshot = [&]() { return db.rows("SELECT * FROM assets ORDER BY rid"); };

    depnForYear(db, 1);
    const auto fresh1 = snapshot();
    // The year the land is bought, its land value is its opening value.
    const auto y2 = depnForYear(db, 2);
    EXPECT_DOUBLE_EQ(y2[2].figures.man.opening, 100000);
    depnForYear(db, 3);
    depn(db, QDate(2025, 7, 1), QDate(2026, 6, 30)); // the year before the plan
    depnForYear(db, 1);
    EXPECT_EQ(snapshot(), fresh1);

    // Held the next year, the opening value no longer holds the land value.
    depnForYear(db, 3);
    EXPECT_DOUBLE_EQ(stored(rl.nnom)["openingman"].toDouble(), 0);
    // Rows marked for removal are computed all the same.
    EXPECT_GT(stored(old.nnom)["bwdvman"].toDouble(), 0);
}

TEST_F(AssetDb, ABadPeriodChangesNothing)
{
    Asset a = tractor();
    addAsset(db, a);
    depnForYear(db, 1);
    const auto before = db.rows("SELECT * FROM assets");
    EXPECT_THROW(depn(db, QDate(), QDate()), Error);
    EXPECT_THROW(depn(db, QDate(2027, 6, 30), QDate(2026, 7, 1)), Error);
    EXPECT_EQ(db.rows("SELECT * FROM assets"), before);

    db.exec("UPDATE general SET yrstartdate=NULL");
    EXPECT_THROW(depnForYear(db, 1), Error);
}

TEST_F(AssetDb, ARunIsNotAChangeToBackUp)
{
    Asset a = tractor();
    addAsset(db, a);
    int marked = 0;
    db.setChangeHook([&](Database&) { ++marked; });
    depnForYear(db, 1);
    EXPECT_EQ(marked, 0);
}

namespace {

// The demonstration data set as the first run seeds it.
class DemoAssets : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString src = tv::test::shippedDir() + "/demobkup/data.db";
        ASSERT_TRUE(QFile::exists(src));
        ASSERT_TRUE(QFile::copy(src, dir.filePath("data.db")));
        QFile::setPermissions(dir.filePath("data.db"), QFile::ReadOwner | QFile::WriteOwner);
        db.open(dir.filePath("data.db"), true);
    }
    Asset byName(const QList<Asset>& rows, const QString& name)
    {
        for (const Asset& a : rows)
            if (a.cname == name)
                return a;
        ADD_FAILURE() << "no asset " << name.toStdString();
        return {};
    }
    QTemporaryDir dir;
    Database db;
};

} // namespace

TEST_F(DemoAssets, EveryKindOfAssetOverThePlanYears)
{
    const store::PlanCalendar cal = store::PlanCalendar::fromDatabase(db);
    ASSERT_EQ(cal.startDate(), QDate(2026, 7, 1));
    const QList<Asset> y1 = depnForYear(db, 1), y2 = depnForYear(db, 2), y3 = depnForYear(db, 3);
    ASSERT_GE(y1.size(), 15);

    // Land, held and bought in the plan, one block revalued in plan year 2027.
    const Asset home1 = byName(y1, "Home block"), home2 = byName(y2, "Home block"), home3 = byName(y3, "Home block");
    EXPECT_DOUBLE_EQ(home1.figures.man.wdv, 1764000);
    EXPECT_DOUBLE_EQ(home1.figures.man.end, 1764000);
    EXPECT_DOUBLE_EQ(home2.figures.man.end, 2100000);
    EXPECT_DOUBLE_EQ(home3.figures.man.wdv, 2100000);
    EXPECT_DOUBLE_EQ(byName(y1, "Neighbour's 80 ha").figures.man.end, 0);
    EXPECT_DOUBLE_EQ(byName(y2, "Neighbour's 80 ha").figures.man.end, 416000);

    // The old truck, still on the books, sold in year 1 for 18,000: its
    // written-down value at the start (58,000 less 2,942 days at 10 %) is what
    // puts it on the schedule that explains the profit on its sale.
    const Asset truck = byName(y1, "Farm truck (Isuzu)");
    EXPECT_DOUBLE_EQ(truck.figures.man.wdv, 11250);
    EXPECT_DOUBLE_EQ(truck.figures.man.dep, 4163); // 5,800 x 262 / 365
    EXPECT_DOUBLE_EQ(truck.figures.man.profit, 18000 - 11250 + 4163);
    EXPECT_GT(truck.figures.tax.wdv, 0);
    EXPECT_DOUBLE_EQ(truck.figures.tax.profit, 18000 - truck.figures.tax.wdv + truck.figures.tax.dep);
    EXPECT_DOUBLE_EQ(truck.figures.man.end, 0);
    EXPECT_EQ(truck.figures.saleDateInPeriod, QDate(2027, 3, 20));
    // Gone in year 2, where only the year before still shows it.
    const BasisFigures gone = byName(y2, "Farm truck (Isuzu)").figures.man;
    EXPECT_EQ((BasisFigures{.prevWdv = gone.prevWdv, .prevDep = gone.prevDep}), gone);
    EXPECT_DOUBLE_EQ(gone.prevWdv, 11250);
    EXPECT_DOUBLE_EQ(gone.prevDep, 4163);

    // A purchase of year 1 starts at 0 and ends depreciated.
    const Asset bin = byName(y1, "Chaser bin 30 t");
    EXPECT_DOUBLE_EQ(bin.figures.man.wdv, 0);
    EXPECT_GT(bin.figures.man.dep, 0);
    EXPECT_DOUBLE_EQ(bin.figures.man.end, 74000 - bin.figures.man.dep);

    // Replacement costs are switched on: plant within its years has a figure.
    EXPECT_GT(byName(y1, "Boomspray 6000 L").figures.replacement, 0);

    // Each year closes where the next opens, on both bases, but for the one
    // day more a 366-day year holds (1 July 2027 to 30 June 2028): it charges the
    // year's 365-day figure, so the next opening is up to a day's worth lower.
    for (int i = 0; i < y1.size(); ++i) {
        const QList<Asset>* years[] = {&y1, &y2, &y3};
        for (int k = 0; k < 2; ++k) {
            const Asset& now = (*years[k])[i];
            const Asset& next = (*years[k + 1])[i];
            SCOPED_TRACE(now.cname.toStdString());
            if (next.figures.man.wdv == 0 && next.figures.man.end == 0)
                continue; // sold, or bought later
            if (now.isRevaluedLand())
                continue; // revalued between the two balance sheets
            const bool longYear = k == 1;
            const auto day = [&](double rate) { return longYear ? now.bpurvalue * rate / 100 / 365 : 0.0; };
            EXPECT_NEAR(next.figures.man.wdv, now.figures.man.end - day(now.nrateman) / 2, day(now.nrateman) / 2 + 1);
            EXPECT_NEAR(next.figures.tax.wdv, now.figures.tax.end - day(now.nratetax) / 2, day(now.nratetax) / 2 + 1);
        }
    }
}

// The statements take a profit or loss on sale from the engine; on the demonstration
// farm the schedule of that year and basis lists every asset that makes one.
TEST_F(DemoAssets, EverySaleResultIsOnTheSchedule)
{
    int results = 0;
    for (int q = 1; q <= 3; ++q) {
        const QList<Asset> year = depnForYear(db, q);
        for (const Basis basis : {Basis::Management, Basis::Taxation}) {
            QStringList listed;
            for (const QVariantMap& r : scheduleRows(year, basis))
                listed << r.value("cname").toString();
            for (const Asset& a : year) {
                const double pl = basis == Basis::Taxation ? a.figures.tax.profit : a.figures.man.profit;
                if (pl == 0)
                    continue;
                ++results;
                EXPECT_TRUE(listed.contains(a.cname)) << a.cname.toStdString() << " year " << q << " basis " << int(basis);
            }
        }
    }
    EXPECT_EQ(results, 4); // the old truck and the motorbike, on each basis
}

TEST_F(DemoAssets, PlanPurchasesAndSalesHaveTheirCapitalItems)
{
    const store::PlanCalendar cal = store::PlanCalendar::fromDatabase(db);
    int purchases = 0, sales = 0;
    for (const Asset& a : loadAssets(db)) {
        EXPECT_TRUE(validationError(a).isEmpty()) << a.cname.toStdString();
        if (a.dpurdate >= cal.startDate()) {
            ++purchases;
            const auto item = db.rows("SELECT * FROM items WHERE num=?", {a.purnum});
            ASSERT_EQ(item.size(), 1) << a.cname.toStdString();
            EXPECT_EQ(item[0]["nglid"].toInt(), a.nglid);
            EXPECT_DOUBLE_EQ(item[0]["amt"].toDouble(), a.bpurvalue);
            EXPECT_EQ(item[0]["nca"].toInt(), 1);
            EXPECT_EQ(item[0]["nyear"].toInt(), cal.yearOf(cal.planYearOf(a.dpurdate)));
            EXPECT_EQ(item[0]["nmth"].toInt(), cal.monthOf(a.dpurdate));
        } else {
            EXPECT_EQ(a.purnum, 0);
        }
        if (a.isSold()) {
            ++sales;
            const auto item = db.rows("SELECT * FROM items WHERE num=?", {a.salnum});
            ASSERT_EQ(item.size(), 1);
            EXPECT_DOUBLE_EQ(item[0]["amt"].toDouble(), -a.bsalevalue);
            EXPECT_EQ(item[0]["nyear"].toInt(), a.saleyear);
            EXPECT_TRUE(a.lused);
        }
    }
    EXPECT_GE(purchases, 4);
    EXPECT_EQ(sales, 2); // the old truck and the motorbike
    EXPECT_EQ(db.scalar("SELECT nprevno FROM counter WHERE cfilename='assets'").toInt(),
              db.scalar("SELECT max(nnom) + 1 FROM assets").toInt());
}
