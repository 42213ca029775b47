/*
 * Exercises the cashflow entry screen from typing in its grid to the rows it leaves in items. A
 * test seeds lines with line(), opens the screen, types into cells found through positionOf() and
 * calls leave(), which saves the changed row-years; lines() then reads them back. leave() returns
 * false when the user declines to lose a total or the save fails, and the typed figures then stay
 * on the screen. Months are numbered from the start of the financial year, so nmth 1 is July, and
 * the last test checks the layout of the grid instead of its data.
 */
#include "engine/screens/cashentryscreen.h"
#include "fixedassets/period.h"
#include "sessionfixture.h"
#include "store/database.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QScrollBar>

#include "ui/backdrop.h"

using namespace tv;
using namespace tv::engine;
using tv::engine::screens::CashEntryScreen;

namespace {
// Column 0 holds the row names. Month n stands in column kMonth1 + n - 1, so the months run from 2
// to 13.
constexpr int kTotal = 1, kMonth1 = 2; // grid columns

struct CashEntryTest : ::testing::Test {
    test::SessionFixture f;
    // A reference into f, which therefore has to be declared, and so constructed, before it.
    store::Database& db = f.s.db;
    test::MessageRecorder messages{false};

    void SetUp() override
    {
        // Two rows of their own among the overheads, so the cases are easy to follow.
        db.exec("INSERT INTO nominal (nglid, norder, nband, cname, sht, npr, cvatcode) VALUES (498, 28, 4, 'Consulting', 'CONS', -1, 'E')");
        db.exec("INSERT INTO nominal (nglid, norder, nband, cname, sht, npr, cvatcode) VALUES (499, 28, 4, 'Subscriptions', 'SUBS', -1, 'E')");
    }
    // Inserts one stored line, with its band copied from the account. The defaults make it a line
    // of no enterprise, and the text "typed" shows later whether the screen has rewritten it.
    void line(int num, int nglid, int year, int nmth, double amt, int entid = 0, int nca = 0, const char* descp = "typed")
    {
        const int band = db.scalar("SELECT nband FROM nominal WHERE nglid=?", {nglid}).toInt();
        db.exec("INSERT INTO items (num, nglid, npr, nyear, entid, nband, descp, amt, nmth, nca) VALUES (?, ?, -1, ?, ?, ?, ?, ?, ?, ?)",
                {num, nglid, year, entid, band, descp, amt, nmth, nca});
    }
    // Reads any whole number, such as a min(num) or a setting, not only counts.
    int count(const QString& sql, const QVariantList& b = {}) { return db.scalar(sql, b).toInt(); }
    // Gives a row-year as "month:amount" pairs in month order, such as "3:150 4:80". Enterprise
    // lines are included, and the casts cut off any cents.
    QString lines(int nglid, int year)
    {
        return db.scalar("SELECT group_concat(CAST(nmth AS INTEGER) || ':' || CAST(amt AS INTEGER), ' ') FROM "
                         "(SELECT nmth, amt FROM items WHERE nglid=? AND nyear=? ORDER BY nmth, rid)",
                         {nglid, year})
            .toString();
    }
    // Returns a reference, so there is nothing to hand back for a missing row; the exception fails
    // the test at the lookup.
    const CashEntryRow& rowOf(const CashEntryScreen& w, int nglid, int year)
    {
        for (const CashEntryRow& r : w.entry().rows)
            if (r.nglid == nglid && r.nyear == year)
                return r;
        throw std::runtime_error("no such row");
    }
};
} // namespace

TEST_F(CashEntryTest, ShowsOwnedLinesByMonthAndSavesOnlyTheRowYearsThatChanged)
{
    line(9001, 499, 2026, 3, 100);
    line(9002, 499, 2026, 3, 50);
    line(9003, 498, 2026, 13, 200, 0, 0, "Quarterly review");
    line(9004, 499, 2031, 5, 70);        // a year outside the plan
    line(9005, 499, 2026, 4, 80, 3);     // an enterprise's line
    line(9006, 1, 2026, 4, 60);          // the capital row (num8)
    line(9007, 602, 2026, 4, 60);        // the replacement-cost row (num9)
    line(9008, 501, 2026, 4, 60);        // a trading account
    // Counted before the screen opens, to be compared after the save.
    const int capitalItems = count("SELECT count(*) FROM items WHERE nca=1");
    CashEntryScreen w(f.s);
    EXPECT_EQ(w.windowTitle(), "Cashflow entry");
    EXPECT_EQ(w.yearList()->count(), 3);
    // The session's period follows the year shown, which at opening is the first.
    EXPECT_EQ(fixedassets::depnPeriod(f.s.g).first, QDate(2026, 7, 1));
    const CashEntryRow& subs = rowOf(w, 499, 2026);
    // The two lines of month 3 are shown as one figure, 100 + 50.
    EXPECT_DOUBLE_EQ(subs.m[2], 150);
    EXPECT_DOUBLE_EQ(subs.mt, 150); // the enterprise's 80 is not the screen's
    const CashEntryRow& cons = rowOf(w, 498, 2026);
    // A line with nmth 13 is quarterly: its 200 falls in months 1, 4, 7 and 10, which makes 800 a
    // year.
    EXPECT_EQ(cons.m, (Months{200, 0, 0, 200, 0, 0, 200, 0, 0, 200, 0, 0}));
    EXPECT_DOUBLE_EQ(cons.mt, 800);
    // A position of -1 means that the screen does not offer the row.
    EXPECT_EQ(w.positionOf(1), -1);
    EXPECT_EQ(w.positionOf(602), -1);
    EXPECT_EQ(w.positionOf(501), -1);
    EXPECT_EQ(w.positionOf(101), -1); // sales are never offered
    EXPECT_GE(w.positionOf(1202), 0);
    EXPECT_EQ(w.grid()->model()->headerData(kMonth1, Qt::Horizontal).toString(), " Jul");

    // A month edit recomputes the total.
    ASSERT_TRUE(w.grid()->typeInto(w.positionOf(499), kMonth1 + 4, "10"));
    EXPECT_DOUBLE_EQ(rowOf(w, 499, 2026).mt, 160);
    EXPECT_TRUE(w.leave());
    EXPECT_EQ(lines(499, 2026), "3:150 4:80 5:10"); // the two lines of March are one now; the enterprise's stays
    EXPECT_EQ(lines(498, 2026), "13:200");          // untouched, a quarterly line still
    EXPECT_EQ(db.scalar("SELECT descp FROM items WHERE num=9003").toString(), "Quarterly review");
    for (int n : {9004, 9005, 9006, 9007, 9008})
        EXPECT_EQ(count("SELECT count(*) FROM items WHERE num=?", {n}), 1) << n;
    EXPECT_EQ(count("SELECT count(*) FROM items WHERE nca=1"), capitalItems);
    // A changed row-year is written as new lines rather than updated, so its num lies above the
    // largest one seeded, 9008.
    EXPECT_GT(count("SELECT min(num) FROM items WHERE nglid=499 AND nyear=2026 AND nmth=3"), 9008); // the allocator's
    // The rewritten lines carry no description. The enterprise's line keeps its "typed", hence the
    // entid condition.
    EXPECT_EQ(count("SELECT count(*) FROM items WHERE nglid=499 AND nyear=2026 AND descp<>'' AND entid=0"), 0);
}

TEST_F(CashEntryTest, SpreadingATotal)
{
    // An even spread rounds the month and then totals the months again: 1002 / 12 = 83.5 gives 84
    // and a year of 1008, and a negative total rounds away from zero in the same way. The other
    // spread puts the full total into each month, 12 x 500 = 6000.
    struct Case { double total; bool even; double month, year; } cases[] = {
        {1000, true, 83, 996}, {1002, true, 84, 1008}, {-1002, true, -84, -1008}, {500, false, 500, 6000},
    };
    for (const auto& c : cases) {
        CashEntryRow r;
        r.mt = c.total;
        c.even ? r.proportionTotal() : r.addTotalToEachMonth();
        for (double v : r.m)
            EXPECT_DOUBLE_EQ(v, c.month) << c.total;
        EXPECT_DOUBLE_EQ(r.mt, c.year) << c.total;
    }
    CashEntryScreen w(f.s);
    // The spread acts on the current line, so the cursor is put there first.
    w.grid()->goToPosition(w.positionOf(499), kTotal);
    ASSERT_TRUE(w.grid()->typeInto(w.positionOf(499), kTotal, "1002"));
    w.proportionTotal();
    // Changing the year keeps the edits of the first one; a single leave() below saves both.
    w.chooseYear(3);
    w.grid()->goToPosition(w.positionOf(498), kTotal);
    ASSERT_TRUE(w.grid()->typeInto(w.positionOf(498), kTotal, "500"));
    w.addTotalToEachMonth();
    EXPECT_TRUE(w.leave());
    EXPECT_EQ(fixedassets::depnPeriod(f.s.g).first, QDate(2028, 7, 1));
    EXPECT_EQ(count("SELECT count(*) FROM items WHERE nglid=499 AND nyear=2026 AND amt=84"), 12);
    EXPECT_EQ(count("SELECT count(*) FROM items WHERE nglid=498 AND nyear=2028 AND amt=500"), 12);
    // A total that has been spread raises no question on leaving.
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(CashEntryTest, ATypedTotalNotSpreadIsNamedBeforeItIsLost)
{
    CashEntryScreen w(f.s);
    // Only months are stored, so a total typed without a spread has nowhere to go.
    ASSERT_TRUE(w.grid()->typeInto(w.positionOf(499), kTotal, "1200"));
    // Answering no keeps the screen open.
    messages.answer(false);
    EXPECT_FALSE(w.leave());
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.lastTitle(), "Totals not spread");
    EXPECT_TRUE(messages.last().contains("Subscriptions 2026"));
    // A month typed afterwards makes the total the months' sum again.
    ASSERT_TRUE(w.grid()->typeInto(w.positionOf(499), kMonth1, "5"));
    EXPECT_DOUBLE_EQ(rowOf(w, 499, 2026).mt, 5);
    ASSERT_TRUE(w.grid()->typeInto(w.positionOf(499), kTotal, "1200"));
    messages.answer(true);
    EXPECT_TRUE(w.leave());
    // The 1200 is dropped and only the month typed is stored.
    EXPECT_EQ(lines(499, 2026), "1:5");
}

TEST_F(CashEntryTest, TheWalksInterestRowsAreLockedAfterTheBaseYear)
{
    line(9101, 406, 2027, 4, 321);
    line(9102, 406, 2026, 4, 55);
    CashEntryScreen w(f.s);
    ASSERT_TRUE(w.grid()->typeInto(w.positionOf(406), kMonth1 + 1, "7")); // the base year is the user's
    w.chooseYear(2);
    // Refused with a message, and the cell keeps its 321.
    EXPECT_FALSE(w.grid()->typeInto(w.positionOf(406), kMonth1 + 1, "9"));
    EXPECT_EQ(messages.lastTitle(), "Interest rows");
    EXPECT_TRUE(messages.last().contains("Overdraft interest"));
    // Row 301 is locked as well, and the spread is refused just as typing is: this is the second
    // message.
    w.grid()->goToPosition(w.positionOf(301), kTotal);
    w.addTotalToEachMonth();
    EXPECT_EQ(messages.messages.size(), 2);
    ASSERT_TRUE(w.grid()->typeInto(w.positionOf(1202), kMonth1, "100")); // other rows of later years are open
    EXPECT_TRUE(w.leave());
    EXPECT_EQ(lines(406, 2027), "4:321");
    // Column kMonth1 + 1 is month 2.
    EXPECT_EQ(lines(406, 2026), "2:7 4:55");
}

TEST_F(CashEntryTest, NothingChangedOrNothingOfferedWritesNothing)
{
    // Zeroed so that any write to this setting by the screen would show.
    db.exec("UPDATE general SET num46 = 0");
    const int before = count("SELECT count(*) FROM items");
    {
        CashEntryScreen w(f.s);
        w.chooseYear(2);
        EXPECT_TRUE(w.leave());
    }
    EXPECT_EQ(count("SELECT count(*) FROM items"), before);
    EXPECT_EQ(count("SELECT num46 FROM general"), 0);
    // Leaves accounts only in bands the screen does not offer, so the grid comes up empty.
    db.exec("DELETE FROM nominal WHERE nband > 2 AND nband <> 5");
    CashEntryScreen w(f.s);
    EXPECT_EQ(w.grid()->shownCount(), 0);
    w.proportionTotal(); // no line: nothing happens
    EXPECT_TRUE(w.leave());
    EXPECT_EQ(count("SELECT count(*) FROM items"), before);
}

TEST_F(CashEntryTest, AFailedSaveRollsBackAndKeepsTheScreenOpen)
{
    line(9201, 499, 2027, 2, 40);
    // Refuses only the lines of 498, so whatever was written for 499 in the same save has to be
    // undone.
    db.exec("CREATE TRIGGER refuse BEFORE INSERT ON items WHEN NEW.nglid = 498 BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    CashEntryScreen w(f.s);
    w.chooseYear(2);
    ASSERT_TRUE(w.grid()->typeInto(w.positionOf(499), kMonth1 + 2, "30"));
    ASSERT_TRUE(w.grid()->typeInto(w.positionOf(498), kMonth1 + 2, "30"));
    EXPECT_FALSE(w.leave());
    EXPECT_TRUE(messages.last().contains("disk full"));
    // The 30 typed for month 3 is not there: the rollback covers both rows.
    EXPECT_EQ(lines(499, 2027), "2:40");
    EXPECT_TRUE(w.isVisible() || !w.result()); // not accepted
    db.exec("DROP TRIGGER refuse");
    // Nothing is typed again; the screen still holds both edits.
    EXPECT_TRUE(w.leave());
    EXPECT_EQ(lines(499, 2027), "2:40 3:30");
}

TEST_F(CashEntryTest, TheMonthsFitTheDesktopAndTheRowNamesStayWhileTheyScroll)
{
    QWidget main;
    // The size of this window stands for the desktop that the screen has to fit.
    ui::setMainWindow(&main);
    {
        // On a narrow desktop the months narrow to fit, never below their figures.
        main.resize(1100, 740);
        CashEntryScreen w(f.s);
        w.show();
        ui::GridEditor* g = w.grid();
        EXPECT_LE(w.width(), 1100);
        // A maximum of 0 means that there is nothing to scroll to.
        EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0);
        for (int p = 0; p < g->shownCount(); ++p)
            for (int c = kTotal; c <= kMonth1 + 11; ++c)
                EXPECT_GT(g->columnWidth(c), g->fontMetrics().horizontalAdvance(g->text(p, c))) << p << " " << c;
        w.leave();
    }
    main.resize(1366, 740);
    CashEntryScreen w(f.s);
    w.show();
    ui::GridEditor* g = w.grid();
    // A separate view laid over the left of the grid, showing the row names only.
    QTableView* names = g->frozenView();
    ASSERT_TRUE(names);
    // At 1366 pixels every month of the demonstration figures is in view.
    EXPECT_LE(w.width(), 1366);
    EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0);
    // The right edge of the last month lies inside the visible part.
    EXPECT_LE(g->columnViewportPosition(kMonth1 + 11) + g->columnWidth(kMonth1 + 11), g->viewport()->width());
    EXPECT_EQ(names->width(), g->columnWidth(0));
    const int namesLeft = names->geometry().left();

    // Figures wider than their columns widen them; the months then scroll under the row names.
    const int width = w.width();
    ASSERT_TRUE(g->typeInto(w.positionOf(499), kTotal, "999999999"));
    w.addTotalToEachMonth();
    // 999,999,999 in each of twelve months.
    EXPECT_EQ(g->text(w.positionOf(499), kTotal), "11,999,999,988");
    for (int c = kTotal; c <= kMonth1 + 11; ++c)
        EXPECT_GE(g->columnWidth(c), g->fontMetrics().horizontalAdvance(g->text(w.positionOf(499), c))) << c;
    // The window does not grow with its columns; the extra width goes to the scroll bar.
    EXPECT_EQ(w.width(), width);
    QCoreApplication::processEvents(); // the grid lays out its wider columns
    // The far corner, so the grid has to scroll right and down at once.
    g->focusCell(g->shownCount() - 1, kMonth1 + 11);
    EXPECT_GT(g->horizontalScrollBar()->value(), 0);
    EXPECT_TRUE(names->isVisible());
    EXPECT_EQ(names->geometry().left(), namesLeft);
    EXPECT_EQ(names->width(), g->columnWidth(0));
    // With headers of different heights the names would stand beside the wrong lines.
    EXPECT_EQ(names->horizontalHeader()->height(), g->horizontalHeader()->height());
    // The names stand beside their own lines as the grid scrolls down.
    const int last = g->shownCount() - 1;
    EXPECT_EQ(names->visualRect(names->model()->index(last, 0)).top(), g->visualRect(g->model()->index(last, 0)).top());
    EXPECT_EQ(names->model()->data(names->model()->index(last, 0)).toString(), g->text(last, 0));
    // A month or the total scrolled back into view is not left under the names.
    for (int c : {kTotal, kMonth1}) {
        g->focusCell(0, c);
        // Positions count from the left of the viewport, so a value below the width of the names
        // would mean a covered column.
        EXPECT_GE(g->columnViewportPosition(c), names->width()) << c;
    }
    g->focusCell(0, 0); // a row name keeps the months where they are
    EXPECT_GE(g->columnViewportPosition(kTotal), names->width());
    // main is local to this test, so the registered pointer is cleared before it goes.
    ui::setMainWindow(nullptr);
    w.leave();
}
