// The depreciation schedule's rows after the engine has run for a plan year.
#include "fixedassets/assetrecord.h"
#include "fixedassets/period.h"
#include "fixedassets/schedule.h"
#include "session/globals.h"
#include "store/database.h"
#include "store/schema.h"

#include <gtest/gtest.h>

using namespace tv;
using namespace tv::fixedassets;

namespace {

// Plan years from 1 July 2020. Prices of 36,500 at 10 % make the arithmetic
// plain: 10 units a day, 3,650 a year.
class Schedule : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.open(":memory:");
        store::createBusinessSchema(db);
        db.exec("INSERT INTO general (yrstartdate, firstyear, lastyear, num9, num14) VALUES ('2020-07-01', 2020, 2022, 0, 0)");
        db.exec("INSERT INTO counter (cfilename, nprevno) VALUES ('assets', 1)");
    }

    void add(const QString& name, QDate bought, double price, double rateMan, double rateTax, QDate sold = {}, double saleValue = 0, int ha = 0)
    {
        Asset a;
        a.nglid = 70;
        a.cname = name;
        a.bpurvalue = price;
        a.dpurdate = bought;
        a.nrateman = rateMan;
        a.nratetax = rateTax;
        a.dsaledate = sold;
        a.bsalevalue = saleValue;
        a.lused = sold.isValid();
        a.ha = ha;
        a.purperha = ha > 0 ? int(price / ha) : 0;
        addAsset(db, a);
    }

    QList<QVariantMap> run(int q, Basis basis)
    {
        setDepnPeriod(g, db, q);
        return scheduleRows(depnForSetPeriod(g, db), basis);
    }

    static QString text(const QVariantMap& r)
    {
        QString s = r.value("cname").toString();
        for (const char* f : {"wdv", "dep", "end", "pl", "bsalevalue2"})
            s += QString(" %1").arg(r.value(f).toDouble());
        return s;
    }

    store::Database db;
    shell::Globals g;
};

} // namespace

TEST_F(Schedule, TheRowsOfAPlanYearOnEachBasis)
{
    add("Land", {2015, 7, 1}, 200000, 0, 0, {}, 0, 100);     // held, not revalued: its price throughout
    add("Later", {2022, 7, 1}, 36500, 10, 10);              // bought after the year
    add("Ute", {2020, 7, 1}, 36500, 10, 10, {2022, 1, 1}, 30000); // sold in the year
    add("Tractor", {2020, 7, 1}, 36500, 10, 10);            // held all year
    add("Gone", {2020, 7, 1}, 36500, 10, 10, {2021, 6, 30}, 30000); // sold before it
    add("Written off", {2010, 7, 1}, 1000, 100, 100);       // no value left
    add("Shed", {2018, 7, 1}, 50000, 5, 0);                 // opening asset, taxation rate 0
    add("Header", {2020, 7, 1}, 36500, 0, 10);              // opening asset with taxation settings
    add("New", {2022, 1, 1}, 36500, 10, 10);                // bought in the year

    // 2021 runs 1 July 2021 to 30 June 2022.
    //   Tractor: d = 364 days before the year, start 36500 - 3640 = 32860, less 3650 = 29210.
    //   Ute: start 32860, 184 days' depreciation 1840, sold for 30000: 30000 - 32860 + 1840 = -1020.
    //   New: bought 1 January 2022, 180 days: 1800, end 34700.
    //   Shed (5 %): 2500 a year from 1 July 2018, d = 1095: 50000 - 7500 = 42500, end 40000.
    const QList<QVariantMap> man = run(2, Basis::Management);
    EXPECT_EQ(g.gbldepsdate, QDate(2021, 7, 1));
    EXPECT_EQ(g.gbldepfdate, QDate(2022, 6, 30));
    QStringList got;
    for (const QVariantMap& r : man)
        got << text(r);
    EXPECT_EQ(got, (QStringList{"Land 200000 0 200000 0 0", "Shed 42500 2500 40000 0 0", "Ute 32860 1840 0 -1020 30000",
                                "Tractor 32860 3650 29210 0 0", "Header 36500 0 36500 0 0", "New 0 1800 34700 0 0"}));

    // Taxation: the shed at its price with no depreciation, the header depreciated.
    got.clear();
    for (const QVariantMap& r : run(2, Basis::Taxation))
        got << text(r);
    EXPECT_EQ(got, (QStringList{"Land 200000 0 200000 0 0", "Shed 50000 0 50000 0 0", "Ute 32860 1840 0 -1020 30000",
                                "Tractor 32860 3650 29210 0 0", "Header 32860 3650 29210 0 0", "New 0 1800 34700 0 0"}));
    EXPECT_EQ(man[2].value("dsaledate2").toDate(), QDate(2022, 1, 1));
    EXPECT_EQ(man[2].value("method").toString(), "S");
    EXPECT_EQ(scheduleTitle(Basis::Taxation), "Taxation Depreciation Schedule");
}

TEST_F(Schedule, ChoosingAYearAgainGivesItsFiguresAgain)
{
    add("Tractor", {2020, 7, 1}, 36500, 10, 10);
    const QList<QVariantMap> first = run(1, Basis::Management);
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(text(first[0]), "Tractor 0 3640 32860 0 0"); // bought in the year: 364 days
    run(2, Basis::Management);
    EXPECT_EQ(run(1, Basis::Management), first);
}

TEST_F(Schedule, ATwentyNinthOfFebruaryStart)
{
    db.exec("UPDATE general SET yrstartdate = '2024-02-29', firstyear = 2024, lastyear = 2026");
    add("Tractor", {2024, 2, 29}, 36500, 10, 10);
    // Bought on the first day of the plan: 364 days to 27 February 2025; the
    // next year starts on 28 February with the same value.
    EXPECT_EQ(text(run(1, Basis::Management).value(0)), "Tractor 0 3640 32860 0 0");
    EXPECT_EQ(text(run(2, Basis::Management).value(0)), "Tractor 32860 3650 29210 0 0");
    EXPECT_EQ(g.gbldepsdate, QDate(2025, 2, 28));
}
