/*
 * Drives the business details screen through its real fields and closes it, then reads the general
 * table back to see what was stored or refused. Closing is the save path: input that fails a check
 * keeps the window open with a message, and correcting the field lets the same window close. Much
 * of the rest concerns the start date, which may move only while no plan row holds a figure. That
 * lock is tested both on the screen's field and on the save function beneath it. Each test works
 * on its own fixture database and declares its screens after it, so they are destroyed first.
 */
#include "businesssetup/business.h"
#include "businesssetup/chart.h"
#include "businesssetup/paddockuse.h"
#include "businesssetup/newbusiness.h"
#include "businesssetup/screens/businessdetails.h"
#include "sessionfixture.h"
#include "store/error.h"
#include "store/planyears.h"
#include "ui/backdrop.h"
#include "ui/fields.h"

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QTest>

using namespace tv;
using tv::businesssetup::screens::BusinessDetailsScreen;

namespace {
// A business with nothing planned yet, so its start date may move.
void clearPlanData(store::Database& db)
{
    // The general table is spared because it holds the business record itself. The list is of
    // fields, so a table may come up more than once, and emptying it again does no harm.
    for (const store::PlanYearField& f : store::planYearFields())
        if (QLatin1String(f.table) != QLatin1String("general") && db.tableExists(QLatin1String(f.table)))
            db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(f.table)));
}
} // namespace

TEST(BusinessDetails, LeavingStoresWhatWasTypedAndSetsTheCaption)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    QMainWindow main;
    // Closing the screen writes the caption of the registered main window, so one has to be
    // registered before the screen opens.
    ui::setMainWindow(&main);
    clearPlanData(f.s.db);
    // A year that cannot come from the typed date, so the 2027 read back below must have been
    // written by the close.
    f.s.db.exec("UPDATE general SET firstyear=1999");
    {
        BusinessDetailsScreen w(f.s);
        w.show();
        w.busname->setText("  Hill Farm  ");
        w.phone->setText("0262261234");
        w.abn->setText("12 345 678 901");
        w.startDate->setText("01/04/2027");
        w.openbal->setText("-12,500");
        EXPECT_TRUE(w.close()) << msgs.last(); // the close box keeps what is typed, like Exit
    }
    const auto r = f.s.db.rows("SELECT busname, phone, abn, yrstartdate, firstyear, openbal FROM general").first();
    // Blanks at the end are dropped and those at the front are stored, while the caption further
    // down shows the name without either.
    EXPECT_EQ(r["busname"].toString(), "  Hill Farm");
    EXPECT_EQ(r["abn"].toString(), "12 345 678 901");
    EXPECT_EQ(r["yrstartdate"].toString(), "2027-04-01");
    EXPECT_EQ(r["firstyear"].toInt(), 2027);
    // The thousands comma goes and the sign stays: "-12,500" is stored as -12500.
    EXPECT_EQ(r["openbal"].toInt(), -12500);
    EXPECT_EQ(main.windowTitle(), " Tillvane Vs 5.093 | Current data = Hill Farm");
    // The window is a local of this test. Without the reset the registered pointer would outlive
    // it and reach into later tests.
    ui::setMainWindow(nullptr);
}

TEST(BusinessDetails, BadInputIsRefusedWithAMessageAndNothingStored)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    const auto before = f.s.db.rows("SELECT * FROM general").first();
    // Three ways to fail: nothing typed, a day the calendar does not have, and a year without day
    // and month.
    for (const char* date : {"", "31/02/2027", "2027"}) {
        BusinessDetailsScreen w(f.s);
        w.show();
        w.busname->setText("Changed");
        w.startDate->setText(date);
        EXPECT_FALSE(w.close()) << date;
        EXPECT_TRUE(msgs.last().contains("start of the base year")) << date;
        // The window is still open after the refusal, so the same screen can be corrected and
        // closed.
        w.startDate->setText("01/07/2026");
        EXPECT_TRUE(w.close()) << msgs.last();
        // The accepted close stored "Changed", so the old name is put back and each date starts
        // from the same record.
        f.s.db.exec("UPDATE general SET busname=?", {before["busname"]});
    }
    BusinessDetailsScreen w(f.s);
    w.show();
    w.openbal->setText("-"); // a sign alone is not a number
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(msgs.last().contains("opening bank balance"));
    w.openbal->setText("0");
    EXPECT_TRUE(w.close());
}

TEST(BusinessDetails, AnOpeningBalanceBeyondNineDigitsIsRefused)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    // The first two values are one past the limit of 999,999,999 on either side. The third has
    // twenty digits, too many even for a 64-bit integer, so the check must also cope with text
    // that does not convert.
    for (const char* typed : {"1,000,000,000", "-1,000,000,000", "99999999999999999999"}) {
        const double before = f.s.db.scalar("SELECT openbal FROM general").toDouble();
        BusinessDetailsScreen w(f.s);
        w.show();
        w.openbal->setText(typed);
        EXPECT_FALSE(w.close()) << typed;
        EXPECT_TRUE(msgs.last().contains("opening bank balance")) << msgs.last().toStdString();
        EXPECT_EQ(f.s.db.scalar("SELECT openbal FROM general").toDouble(), before) << typed;
        // Picks the limit that is not stored at the moment, so the accepted close has to change
        // the value. After a pass that stored -999999999 the next one types 999,999,999, and the
        // one after that the negative limit again.
        w.openbal->setText(before == -999999999.0 ? "999,999,999" : "-999,999,999");
        EXPECT_TRUE(w.close()) << msgs.last().toStdString();
        // The sign alternates between passes, hence the comparison without it.
        EXPECT_EQ(std::fabs(f.s.db.scalar("SELECT openbal FROM general").toDouble()), 999999999.0);
    }
    // Names and address lines take only what their fields keep.
    BusinessDetailsScreen w(f.s);
    // The fields themselves cut the text as it is set: 60 characters go in and 40 remain, before
    // any close.
    w.busname->setText(QString(60, QLatin1Char('x')));
    w.add[3]->setText(QString(60, QLatin1Char('y')));
    EXPECT_EQ(w.busname->text().size(), 40);
    EXPECT_EQ(w.add[3]->text().size(), 40);
}

TEST(BusinessDetails, StartDateIsFixedOncePlanYearsHoldData)
{
    test::SessionFixture f;
    clearPlanData(f.s.db);
    {
        BusinessDetailsScreen w(f.s);
        EXPECT_TRUE(w.startDate->isEnabled());
    }
    // One enterprise row in a plan year is enough to lock the date. The screen that follows is a
    // new one, since the first was built before the row existed.
    f.s.db.exec("INSERT INTO ent (entid, nyear) VALUES (99, 2026)");
    BusinessDetailsScreen w(f.s);
    EXPECT_FALSE(w.startDate->isEnabled());
    businesssetup::BusinessDetails d = businesssetup::loadBusinessDetails(f.s.db);
    // The greyed field protects the screen alone. Calling the save directly with a start one month
    // later shows that the function refuses the change by itself.
    d.yrstartdate = d.yrstartdate.addMonths(1);
    EXPECT_THROW(businesssetup::saveBusinessDetails(f.s.db, d), Error);
}

// Any entered row of a plan year holds the start: on a reset business
// starting 01/07/2026, land bought on 30/06/2026 is an opening asset, and an
// earlier start would make it a purchase of the plan with no cash line.
TEST(BusinessDetails, StartDateIsFixedByAssetsLandLoansAndAdjustments)
{
    test::SessionFixture f;
    const QList<std::pair<const char*, const char*>> cases{
        {"land and a ute", "INSERT INTO assets (nnom, cname, dpurdate) VALUES (1, 'Land', '2026-06-30'), (2, 'Ute', '2026-03-01')"},
        {"an asset sold", "INSERT INTO assets (nnom, cname, dsaledate) VALUES (1, 'Header', '2027-02-01')"},
        {"a loan", "INSERT INTO loan (startyear, nvalue) VALUES (2026, 50000)"},
        {"an adjustment", "INSERT INTO adjustyear (nyear, nchange) VALUES (2027, 5)"},
        {"an opening stock", "INSERT INTO trad (ntradno, nglid, nyear, yrno, bopenn) VALUES (1, 501, 2026, 10001, 40)"},
        {"an area", "INSERT INTO area (num, nyear, area) VALUES (1, 2026, 120)"},
    };
    for (const auto& [what, sql] : cases) {
        SCOPED_TRACE(what);
        // Every case begins with a reset, so rows written by the case before cannot be what locks
        // the date. Given 1 August 2026, the reset sets the start to 1 July 2026, and the dates in
        // the cases are chosen around that day.
        businesssetup::resetBusiness(f.s.db, {false, QDate(2026, 8, 1), {}});
        ASSERT_EQ(businesssetup::loadBusinessDetails(f.s.db).yrstartdate, QDate(2026, 7, 1));
        EXPECT_FALSE(businesssetup::startDateLocked(f.s.db)) << "nothing is planned after the reset";
        f.s.db.exec(QString::fromLatin1(sql));
        BusinessDetailsScreen w(f.s);
        EXPECT_FALSE(w.startDate->isEnabled());
        businesssetup::BusinessDetails d = businesssetup::loadBusinessDetails(f.s.db);
        d.yrstartdate = QDate(2025, 7, 1);
        EXPECT_THROW(businesssetup::saveBusinessDetails(f.s.db, d), Error);
        // The refused save must also leave the stored date alone, not just throw.
        EXPECT_EQ(f.s.db.scalar("SELECT yrstartdate FROM general").toString(), "2026-07-01");
    }
}

// The rows the set-up screens make before anything is planned hold no figure:
// the chart's exit gives every trading account an empty base-year row, Select
// paddocks an area of 0 for every plan year. They do not hold the start, and
// a new start takes them along to its plan years.
TEST(BusinessDetails, RowsWithoutAFigureDoNotHoldTheStartAndMoveWithIt)
{
    test::SessionFixture f;
    businesssetup::resetBusiness(f.s.db, {true, QDate(2026, 8, 1), {}});
    // The chart's exit makes the trading rows and the call after it the area rows, so both kinds
    // are there, without figures, before the start is moved.
    businesssetup::processChartExit(f.s.db);
    businesssetup::prepareYearRows(f.s.db);
    const int accounts = f.s.db.scalar("SELECT count(*) FROM nominal WHERE nband = 5").toInt();
    // With no trading account the comparisons below would pass as 0 against 0.
    ASSERT_GT(accounts, 0);
    ASSERT_EQ(f.s.db.scalar("SELECT count(*) FROM tradpl WHERE nyear = 2026").toInt(), accounts);
    ASSERT_EQ(f.s.db.scalar("SELECT count(*) FROM area WHERE nyear = 2026").toInt(), 1);
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM ent").toInt(), 0);
    {
        BusinessDetailsScreen w(f.s);
        EXPECT_TRUE(w.startDate->isEnabled());
    }
    businesssetup::BusinessDetails d = businesssetup::loadBusinessDetails(f.s.db);
    // Going from the 2026 base year to April 2025 changes the year as well as the month, so every
    // row dated 2026 has to be dated again.
    d.yrstartdate = QDate(2025, 4, 1);
    businesssetup::saveBusinessDetails(f.s.db, d);
    EXPECT_EQ(f.s.db.scalar("SELECT firstyear FROM general").toInt(), 2025);
    EXPECT_EQ(f.s.db.scalar("SELECT lastyear FROM general").toInt(), 2025);
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM tradpl WHERE nyear = 2025").toInt(), accounts);
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM area WHERE nyear = 2025").toInt(), 1);
    // The chart rows carry the base year too and must not be left behind in 2026.
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM nominal WHERE nyear <> 2025").toInt(), 0);

    // Any figure holds it.
    f.s.db.exec("UPDATE tradpl SET bopenn = 10 WHERE rid = (SELECT min(rid) FROM tradpl)");
    // A single quantity in one of the otherwise empty trading rows locks the field again.
    BusinessDetailsScreen w(f.s);
    EXPECT_FALSE(w.startDate->isEnabled());
}

TEST(BusinessRecord, RatesAreStoredRoundedToTheNearest)
{
    // A percentage is stored as a whole number, multiplied by the scale: 8.25 at 1000 becomes
    // 8250. Several values have no exact binary form. 2.3 times 100 comes out just under 230, and
    // cutting instead of rounding would store 229.
    struct Case { double pct; int scale; int stored; } cases[] = {
        {8.25, 1000, 8250}, {2.01, 1000, 2010}, {1.001, 1000, 1001}, {16.4, 100, 1640}, {2.3, 100, 230}, {30, 100, 3000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(businesssetup::rateToStored(c.pct, c.scale), c.stored) << c.pct;
        // The way back must give the typed rate again, so loading and saving a record does not
        // make its rates drift.
        EXPECT_DOUBLE_EQ(businesssetup::rateFromStored(c.stored, c.scale), c.pct);
    }
}
