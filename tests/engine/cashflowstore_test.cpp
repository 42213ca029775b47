/*
 * Runs the whole cash flow over a session database and compares the figures it returns with the
 * rows it leaves behind. A run loads the plan, walks the years 2026 to 2028 and stores interest
 * lines in items, month figures in gst and closing balances in balyear; wroteGst and wroteWalk
 * tell whether it had to write. The tests change rows with plain SQL between runs to see what is
 * rewritten, kept or rolled back. Where two constData() pointers are expected to be equal, both
 * lists share one buffer, so nothing was read or worked out again.
 */
#include "businesssetup/nominate.h"
#include "engine/cashflow.h"
#include "engine/interestlines.h"
#include "fixedassets/depreciation.h"
#include "sessionfixture.h"
#include "store/database.h"
#include "store/error.h"
#include "store/budgetlines.h"
#include "store/rawsqlite.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace tv;
using namespace tv::engine;

namespace {
// db refers into the session held by f, so f has to stay declared before it. GoogleTest constructs
// a new fixture for each test.
struct DemoCashflow : ::testing::Test {
    test::SessionFixture f;
    store::Database& db = f.s.db;
    int count(const QString& sql, const QVariantList& b = {}) { return db.scalar(sql, b).toInt(); }
    // The column name is pasted into the SQL because a bound parameter can stand for a value but
    // not for a column.
    double general(const char* field) { return db.scalar(QStringLiteral("SELECT %1 FROM general").arg(field)).toDouble(); }
    // Codes 1 to 12 name a single month, so a line with a repeating code such as 13 stays out of
    // the count.
    int interestLines() { return count("SELECT count(*) FROM items WHERE nglid IN (406, 301) AND nyear > 2026 AND nmth BETWEEN 1 AND 12"); }
    Cashflow run() { return runCashflow(db, f.s.sys); }
};
} // namespace

TEST_F(DemoCashflow, TheFarmGoesOverdrawnPaysInterestTaxAndQuarterlyGst)
{
    const Cashflow c = run();
    ASSERT_EQ(c.walk.years.size(), 3);
    // The lowest balance within the year has to fall below zero; the closing one may be higher.
    for (const YearWalk& w : c.walk.years)
        EXPECT_LT(*std::min_element(w.balance.begin(), w.balance.end()), 0) << w.year;
    // The base year 2026 is left out: tax and computed interest belong to the years after it.
    for (int y : {2027, 2028}) {
        const YearWalk* w = c.walk.year(y);
        EXPECT_LT(w->interestPaid, 0) << y;
        EXPECT_GT(w->tax, 0) << y;
        double credit = 0;
        for (double v : w->interest.credit)
            credit += v;
        EXPECT_GT(credit, 0) << y;
    }
    // The statements options settle GST into row 2, while the default options used at the end
    // leave the same month at 0. Index 3 is October because month 1 is July.
    const YearCash settled = cashOfYear(c, 2027, MonthOptions::statements());
    // October settles July to September: a refund, as the stock and inputs bought then carry more GST than the sales.
    const double quarter = c.gst.value(gstKey(2027, 1)) + c.gst.value(gstKey(2027, 2)) + c.gst.value(gstKey(2027, 3));
    EXPECT_GT(quarter, 0);
    EXPECT_DOUBLE_EQ(settled.table.row(2)->m[3], quarter);
    EXPECT_DOUBLE_EQ(cashOfYear(c, 2027).table.row(2)->m[3], 0);
}

TEST_F(DemoCashflow, StoresOnceAndASecondRunWritesNothing)
{
    const int before = count("SELECT count(*) FROM items");
    const Cashflow first = run();
    EXPECT_TRUE(first.wroteGst);
    EXPECT_TRUE(first.wroteWalk);
    EXPECT_EQ(interestLines(), 48); // 12 months x 2 rows x 2 later years
    EXPECT_EQ(count("SELECT count(*) FROM items"), before + 48);
    // One row for each of the 12 months of the 3 years.
    EXPECT_EQ(count("SELECT count(*) FROM gst"), 36);
    EXPECT_EQ(count("SELECT count(*) FROM balyear"), 3);
    // New lines are numbered by the one allocator, past every number in use.
    EXPECT_GE(count("SELECT min(num) FROM items WHERE nglid=406 AND nyear=2027"), 120);
    // A number used twice would make the distinct count smaller, so equal counts show that no new
    // line took a number already in use.
    EXPECT_EQ(count("SELECT count(DISTINCT num) FROM items"), count("SELECT count(*) FROM items"));

    // Zeroed by hand as a marker: had the second run written this column again, the 0 would be
    // gone.
    db.exec("UPDATE general SET num46 = 0");
    const Cashflow second = run();
    EXPECT_FALSE(second.wroteGst);
    EXPECT_FALSE(second.wroteWalk);
    EXPECT_EQ(general("num46"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM items"), before + 48);

    // Every later year: the month table's month 12 is the stored closing
    // balance, the carried balance and the next year's opening.
    for (int y : {2026, 2027, 2028}) {
        const YearCash yc = cashOfYear(second, y);
        const double closebal = db.scalar("SELECT closebal FROM balyear WHERE year=?", {y}).toDouble();
        EXPECT_DOUBLE_EQ(yc.closing(), closebal) << y;
        // 2028 is the last year of the walk, so it has no following opening to compare.
        if (y < 2028) {
            EXPECT_DOUBLE_EQ(cashOfYear(second, y + 1).opening, closebal) << y;
        }
    }
    EXPECT_DOUBLE_EQ(general("num12"), db.scalar("SELECT closebal FROM balyear WHERE year=2028").toDouble());
}

TEST_F(DemoCashflow, StaleInterestLinesGoUserQuarterlyLinesStay)
{
    run();
    // Looked up before the typed line goes in, since afterwards two lines match this row, year and
    // month.
    const int line = count("SELECT num FROM items WHERE nglid=406 AND nyear=2027 AND nmth=5");
    db.exec("INSERT INTO items (num, nglid, npr, nyear, entid, nband, descp, amt, nmth) VALUES (5000, 406, -1, 2027, 3, 4, 'typed', 999, 5)");
    db.exec("INSERT INTO items (num, nglid, npr, nyear, entid, nband, descp, amt, nmth) VALUES (5001, 406, -1, 2027, 0, 4, 'Bank fees', 50, 13)");
    db.exec("UPDATE items SET amt = 12345 WHERE num=?", {line});
    const Cashflow c = run();
    EXPECT_TRUE(c.wroteWalk);
    EXPECT_EQ(interestLines(), 48);
    EXPECT_EQ(count("SELECT count(*) FROM items WHERE num=5000"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM items WHERE num=5001"), 1);
    EXPECT_EQ(count("SELECT num FROM items WHERE nglid=406 AND nyear=2027 AND nmth=5"), line); // rewritten in place
    EXPECT_NE(count("SELECT amt FROM items WHERE num=?", {line}), 12345);
}

TEST_F(DemoCashflow, LaterYearTaxDoesNotDependOnThePeriodAssetsHold)
{
    // Depreciation is worked for 1 before the first run and for 3 before the second. If the walk
    // took its tax from whatever that call last stored, the two runs would differ and the second
    // would write again.
    fixedassets::depnForYear(db, 1);
    const Cashflow a = run();
    fixedassets::depnForYear(db, 3);
    const Cashflow b = run();
    EXPECT_FALSE(b.wroteWalk);
    for (int y : {2027, 2028}) {
        EXPECT_DOUBLE_EQ(a.walk.year(y)->tax, b.walk.year(y)->tax);
        EXPECT_DOUBLE_EQ(a.walk.year(y)->closing, b.walk.year(y)->closing);
    }
}

TEST_F(DemoCashflow, ThePlanSharesTheKeptLinesWithoutACopy)
{
    // With no line marked deleted, the plan has none to leave out and can hold the very list the
    // store keeps.
    db.exec("UPDATE items SET ldelete=0");
    const Plan p = loadPlan(db, f.s.sys);
    ASSERT_FALSE(p.lines.isEmpty());
    EXPECT_EQ(p.lines.constData(), store::loadBudgetLines(db).constData());
}

TEST_F(DemoCashflow, ThePlanIsReadOnceAndReadAgainAfterEveryWrite)
{
    run(); // stores what the walk owns
    const Plan a = loadPlan(db, f.s.sys);
    const Plan b = loadPlan(db, f.s.sys);
    EXPECT_EQ(a.lines.constData(), b.lines.constData()); // kept, not read again
    const int lines = int(a.lines.size());
    {
        // No commit follows, so the transaction rolls back when t leaves its block.
        store::Transaction t(db);
        db.exec("UPDATE items SET amt=amt+1000 WHERE nyear=2026 AND nglid=101");
        db.exec("INSERT INTO items (num, nglid, npr, nyear, entid, nband, amt, nmth, ldelete) VALUES (99001, 101, 1, 2027, 0, 1, 5, 1, 0)");
    }
    const Plan rolledBack = loadPlan(db, f.s.sys);
    // a still holds its buffer, so an equal address cannot come from a new list that happens to be
    // allocated in the same place.
    EXPECT_EQ(rolledBack.lines.constData(), a.lines.constData());
    {
        // Read inside the transaction, the plan has its writes; after the
        // rollback it has them no more.
        store::Transaction t(db);
        db.exec("INSERT INTO items (num, nglid, npr, nyear, entid, nband, amt, nmth, ldelete) VALUES (99002, 101, 1, 2027, 0, 1, 5, 1, 0)");
        // The added line is looked for at the end because lines keep their stored order.
        EXPECT_EQ(loadPlan(db, f.s.sys).lines.last().num, 99002);
    }
    ASSERT_EQ(loadPlan(db, f.s.sys).lines.size(), lines);
    // The number 99001 is free again, since its first insert was rolled back.
    db.exec("INSERT INTO items (num, nglid, npr, nyear, entid, nband, amt, nmth, ldelete) VALUES (99001, 101, 1, 2027, 0, 1, 5, 1, 0)");
    const Plan written = loadPlan(db, f.s.sys);
    ASSERT_EQ(written.lines.size(), lines + 1);
    EXPECT_EQ(written.lines.last().num, 99001);
    EXPECT_EQ(store::loadBudgetLines(db).last().num, 99001);
    // A change to the settings or the chart is seen too, through a transaction.
    {
        store::Transaction t(db);
        db.exec("UPDATE general SET openbal=openbal+12345");
        db.exec("UPDATE nominal SET cname='Renamed' WHERE nglid=101");
        t.commit();
    }
    const Plan settled = loadPlan(db, f.s.sys);
    EXPECT_DOUBLE_EQ(settled.settings.openbal, written.settings.openbal + 12345);
    EXPECT_EQ(settled.row(101)->cname, "Renamed");
    // The shipped tables count as well: the tax rate is read from them.
    f.s.sys.exec("UPDATE country SET gstrate=gstrate+1");
    // This change goes through the other connection, f.s.sys, so watching db alone for writes
    // would leave the old rate in the plan.
    EXPECT_DOUBLE_EQ(loadPlan(db, f.s.sys).gstRate, settled.gstRate + 1);
}

TEST_F(DemoCashflow, AFailureWhileStoringChangesNothing)
{
    // ABORT by itself undoes just the statement that failed. Whatever the run wrote before
    // reaching num12 has to be undone by its own transaction, which the three zero counts check.
    db.exec("CREATE TRIGGER refuse BEFORE UPDATE OF num12 ON general BEGIN SELECT RAISE(ABORT, 'forced'); END");
    EXPECT_THROW(run(), Error);
    EXPECT_EQ(interestLines(), 0);
    EXPECT_EQ(count("SELECT count(*) FROM balyear"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM gst"), 0); // stored with the walk or not at all
}

TEST_F(DemoCashflow, GstAndWalkAreStoredInOneCommit)
{
    int commits = 0;
    // SQLite calls the hook at every commit on this connection. Returning 0 lets the commit go
    // ahead; any other value would turn it into a rollback.
    sqlite3_commit_hook(store::rawHandle(db), [](void* n) { ++*static_cast<int*>(n); return 0; }, &commits);
    const Cashflow c = run();
    // The hook is taken off before the test ends because it points at the local commits.
    sqlite3_commit_hook(store::rawHandle(db), nullptr, nullptr);
    ASSERT_TRUE(c.wroteGst);
    ASSERT_TRUE(c.wroteWalk);
    // A write made outside the run's transaction would commit by itself and raise this above 1.
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(count("SELECT count(*) FROM gst"), 36);
    EXPECT_EQ(interestLines(), 48);
}

TEST_F(DemoCashflow, BadInputGivesThePlainFigures)
{
    // A nominated interest row the chart does not hold gets no lines.
    db.exec("UPDATE general SET num3 = 4999");
    run();
    EXPECT_EQ(count("SELECT count(*) FROM items WHERE nglid=4999"), 0);
    // 12 months x 2 later years: the other interest row still gets its lines when its partner is
    // missing.
    EXPECT_EQ(count("SELECT count(*) FROM items WHERE nglid=301 AND nyear>2026"), 24);

    // A country without a row: no GST.
    db.exec("UPDATE gentemp SET country = 'XX'");
    const Cashflow c = run();
    EXPECT_EQ(c.plan.gstRate, 0);
    // Rows may remain in gst, but each amount has to be 0.
    EXPECT_EQ(count("SELECT count(*) FROM gst WHERE amt <> 0"), 0);

    // No plan year: nothing walked, nothing more stored.
    db.exec("UPDATE general SET lastyear = 0");
    // The earlier runs filled balyear, so it is emptied to make a row from the next run show.
    db.exec("DELETE FROM balyear");
    const Cashflow none = run();
    EXPECT_TRUE(none.walk.years.isEmpty());
    EXPECT_EQ(count("SELECT count(*) FROM balyear"), 0);
}

TEST_F(DemoCashflow, StoredZerosReadQuarterlyAndPartnershipInTheFigures)
{
    db.exec("UPDATE general SET num2 = 0, num15 = 0");
    // Zeros are read in two places, here as 3 and 2 and in the plan as two flags. Both have to
    // come to the same meaning, quarterly and partnership.
    const businesssetup::Nomination n = businesssetup::loadNomination(db);
    EXPECT_EQ(n.gstPeriod, 3);
    EXPECT_EQ(n.structure, 2);
    const Cashflow c = run();
    EXPECT_FALSE(c.plan.settings.gstMonthly);
    EXPECT_FALSE(c.plan.settings.company);
    EXPECT_GT(c.walk.year(2027)->tax, 0);
}

TEST_F(DemoCashflow, EntryRefusesAOneMonthLineOnAnInterestRowAfterTheBaseYear)
{
    store::BudgetLine l;
    l.nglid = 406;
    l.nyear = 2027;
    l.nmth = 5;
    // Caught by hand rather than with EXPECT_THROW, since the text must name the row as the chart
    // does.
    try {
        refuseComputedInterestLine(db, l);
        ADD_FAILURE() << "no refusal";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains("Overdraft interest")) << e.text().toStdString();
    }
    // Each case misses just one condition for a refusal: a quarterly code, the base year, the
    // every-month code 16, and a row that is not an interest row.
    for (auto [row, year, code] : {std::tuple{406, 2027, 13}, {406, 2026, 5}, {301, 2028, 16}, {402, 2027, 5}}) {
        l.nglid = row, l.nyear = year, l.nmth = code;
        EXPECT_NO_THROW(refuseComputedInterestLine(db, l)) << row << " " << year << " " << code;
    }
    // 12 is the last single-month code, so this is the upper edge of what is refused, on the
    // second interest row.
    l.nglid = 301, l.nyear = 2028, l.nmth = 12;
    EXPECT_THROW(refuseComputedInterestLine(db, l), Error);
}

TEST_F(DemoCashflow, WhatARunStoresIsKeptSoTheNextLookReadsNoLineAgain)
{
    // A change to a line of a later year moves the interest, so the run
    // rewrites computed lines and GST; the kept lines and plan take them in.
    run();
    db.exec("UPDATE items SET amt=amt+25000 WHERE rid=(SELECT min(rid) FROM items WHERE nyear=2027 AND nband=1)");
    // Guards the test itself: if the update matched no line, the run would have nothing to react
    // to.
    ASSERT_EQ(db.scalar("SELECT changes()").toInt(), 1);
    // The counter keeps rising, so the checks below compare against this starting value.
    const quint64 reads = store::budgetLineReads();
    const Cashflow first = run();
    ASSERT_TRUE(first.wroteWalk);
    // The one read is for the line changed by SQL above.
    EXPECT_EQ(store::budgetLineReads(), reads + 1);
    const Plan after = loadPlan(db, f.s.sys);
    EXPECT_EQ(store::budgetLineReads(), reads + 1) << "the lines the walk wrote were taken in, not read";
    // As a plan read afresh from the file holds them.
    store::Database other;
    // A second connection to the same file has none of the lines kept for db, so it shows what was
    // really stored.
    other.open(db.path());
    const QList<store::BudgetLine> stored = store::loadBudgetLines(other, 2027) + store::loadBudgetLines(other, 2028);
    QList<store::BudgetLine> kept;
    for (const store::BudgetLine& l : after.lines)
        if (l.nyear >= 2027)
            kept << l;
    // Both lists are put in rid order, so the comparison is about contents and not about where a
    // line was taken in.
    std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.rid < b.rid; });
    QList<store::BudgetLine> fresh = stored;
    std::sort(fresh.begin(), fresh.end(), [](const auto& a, const auto& b) { return a.rid < b.rid; });
    EXPECT_EQ(kept, fresh);
    QSet<int> gstKeys;
    for (const QVariantMap& r : db.rows("SELECT yearmth FROM gst"))
        gstKeys.insert(r.value("yearmth").toInt());
    EXPECT_EQ(after.storedGstKeys, gstKeys);

    // The GST follows the new lines once; then a run finds everything stored
    // and is kept: the next run hands out the same figures, working nothing out.
    const Cashflow second = run();
    // wroteGst is not checked here, because this run may still store GST that follows the new
    // interest lines.
    EXPECT_FALSE(second.wroteWalk);
    const Cashflow third = run();
    EXPECT_FALSE(third.wroteGst || third.wroteWalk);
    const Cashflow fourth = run();
    EXPECT_EQ(fourth.walk.years.constData(), third.walk.years.constData()) << "the kept run, not a new walk";
    EXPECT_EQ(fourth.gst, third.gst);
    EXPECT_EQ(store::budgetLineReads(), reads + 1);
    // A change moves it on.
    db.exec("UPDATE items SET amt=amt+1 WHERE rid=(SELECT min(rid) FROM items WHERE nyear=2027 AND nband=1)");
    // third is still alive and holds its buffer, so a different address means a new walk.
    EXPECT_NE(run().walk.years.constData(), third.walk.years.constData());
}
