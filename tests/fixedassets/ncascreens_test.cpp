// The purchase and sale screens of non-current assets on the demonstration farm.
#include "fixedassets/assetrecord.h"
#include "fixedassets/screens/landevents.h"
#include "fixedassets/screens/landgrid.h"
#include "fixedassets/screens/landpurchases.h"
#include "fixedassets/screens/ncapurchases.h"
#include "fixedassets/screens/ncasales.h"
#include "fixedassets/screens/openingassets.h"
#include "sessionfixture.h"
#include "store/budgetlines.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

#include <functional>
#include <memory>

using namespace tv;
using namespace tv::fixedassets;
using tv::fixedassets::screens::AssetGrid;
using tv::fixedassets::screens::NcaPurchasesScreen;

namespace {
// Assets and items as stored, for before/after comparisons.
QString snapshot(store::Database& db)
{
    QString out;
    // Lines start with the column names. A QVariantMap gives its keys and its values in the same
    // sorted order, so names and values line up although neither follows the SELECT.
    for (const QVariantMap& r : db.rows("SELECT nnom, nglid, cname, bpurvalue, dpurdate, purnum, bsalevalue, dsaledate, salnum, "
                                        "saleyear, lused, ldelete FROM assets ORDER BY nnom"))
        out += QStringList(r.keys()).join(',') + ":" + [&] { QStringList v; for (const QVariant& x : r) v << x.toString(); return v.join(','); }() + "\n";
    // The items compared are those with nca = 1, so other budget lines are outside this check.
    // ldelete is among the columns, so a record marked for deletion but still stored counts as a
    // change.
    for (const QVariantMap& r : db.rows("SELECT num, nglid, npr, nyear, nband, descp, amt, nmth, nca, ldelete FROM items WHERE nca = 1 ORDER BY num")) {
        QStringList v;
        for (const QVariant& x : r)
            v << x.toString();
        out += v.join(',') + "\n";
    }
    return out;
}

QList<int> shownNumbers(const ui::GridEditor* g)
{
    QList<int> n;
    for (int r : g->shownRows())
        n << g->value(r, "nnom").toInt();
    return n;
}
} // namespace

TEST(NcaPurchases, ListsThePlanPurchasesOfTheChosenRowAndSavesThemUnchanged)
{
    test::SessionFixture f;
    const QString before = snapshot(f.s.db);
    NcaPurchasesScreen w(f.s);
    EXPECT_EQ(w.windowTitle(), "Non-current asset purchases");
    EXPECT_EQ(w.chosenRow(), 702);
    EXPECT_EQ(shownNumbers(w.grid), (QList<int>{8, 9})); // opening assets and land are not listed
    EXPECT_TRUE(w.notice->isHidden());
    w.chooseRow(703);
    EXPECT_EQ(shownNumbers(w.grid), QList<int>{13});
    // An edit typed back to the old value, and Save, rewrites every listed asset and item as it was.
    w.grid->typeInto(0, AssetGrid::Serial, "Hino 500");
    // The second entry puts the stored serial number back while the edit stays open. Save then
    // works on unchanged values, and a difference between the snapshots would come from the saving
    // or leaving itself.
    w.grid->typeInto(0, AssetGrid::Serial, "Hino 500 FD");
    ASSERT_TRUE(w.editing());
    ASSERT_TRUE(w.doSave());
    w.doExit();
    EXPECT_EQ(snapshot(f.s.db), before);
}

TEST(NcaPurchases, DateWindowYearsRateAndANewAsset)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    NcaPurchasesScreen w(f.s);
    const int last = f.s.db.scalar("SELECT max(num) FROM items").toInt();
    // Assets 8 and 9 fill positions 0 and 1, so the down arrow from position 1 opens a third line.
    w.grid->goToPosition(1, AssetGrid::Name);
    w.grid->downArrow();
    ASSERT_EQ(w.grid->shownCount(), 3);
    const int r = w.grid->shownRow(2);
    EXPECT_EQ(w.grid->value(r, "cname").toString(), "<<< New name >>>");
    EXPECT_EQ(w.grid->value(r, "dpurdate").toDate(), QDate(2026, 7, 1));
    // Both ends of the window: 1 Jul 2026 to 30 Jun 2029.
    struct { const char* typed; QDate kept; bool warned; } dates[] = {
        {"30/06/2026", {2026, 7, 1}, true},
        {"01/07/2026", {2026, 7, 1}, false},
        {"30/06/2029", {2029, 6, 30}, false},
        {"01/07/2029", {2029, 6, 30}, true},
    };
    for (const auto& d : dates) {
        // The value kept cannot show by itself whether a date was refused: 30/06/2026 and
        // 01/07/2026 both leave 1 July 2026 in the cell. The growth in messages tells them apart.
        const int n = msgs.messages.size();
        w.grid->typeInto(2, AssetGrid::Date, d.typed);
        EXPECT_EQ(w.grid->value(r, "dpurdate").toDate(), d.kept) << d.typed;
        EXPECT_EQ(msgs.messages.size() > n, d.warned) << d.typed;
        if (d.warned)
            EXPECT_EQ(msgs.last(), "This date is not within the selected years");
    }
    w.grid->typeInto(2, AssetGrid::Name, "Baler");
    w.grid->typeInto(2, AssetGrid::Price, "45000");
    w.grid->typeInto(2, AssetGrid::Date, "15/03/2027");
    // Typing the years fills in the rate: 3 years give 100 / 3 = 33.333 per cent, kept to three
    // decimals.
    w.grid->typeInto(2, AssetGrid::YearsMan, "3");
    EXPECT_DOUBLE_EQ(w.grid->value(r, "nrateman").toDouble(), 33.333);
    // In the other direction a rate of 15 per cent gives 100 / 15 = 6.67, which is kept as 7 whole
    // years.
    w.grid->typeInto(2, AssetGrid::RateTax, "15");
    EXPECT_DOUBLE_EQ(w.grid->value(r, "nyrtax").toDouble(), 7);
    ASSERT_TRUE(w.doSave());
    const int nnom = f.s.db.scalar("SELECT nnom FROM assets WHERE cname = 'Baler'").toInt();
    EXPECT_EQ(nnom, 19); // after every opening asset and parcel
    const Asset a = *findAsset(f.s.db, nnom);
    EXPECT_EQ(a.purnum, last + 1);
    const store::BudgetLine l = *store::findBudgetLine(f.s.db, a.purnum);
    EXPECT_EQ(l.amt, 45000);
    EXPECT_EQ(l.nyear, 2026);
    EXPECT_EQ(l.nmth, 9);
    EXPECT_EQ(a.nglidname, "Plant and machinery");
}

TEST(NcaPurchases, SaveRefusesAnEmptyDateAndNamesTheAsset)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    NcaPurchasesScreen w(f.s);
    const int assets = f.s.db.scalar("SELECT count(*) FROM assets").toInt();
    w.grid->goToPosition(1, AssetGrid::Name);
    w.grid->downArrow();
    w.grid->typeInto(2, AssetGrid::Name, "Baler");
    w.grid->setValue(w.grid->shownRow(2), "dpurdate", QVariant()); // as a cleared cell would leave it
    EXPECT_FALSE(w.doSave());
    EXPECT_TRUE(msgs.last().contains("\"Baler\" has no purchase date"));
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM assets").toInt(), assets);
    // Reject of the never-saved line keeps its default date.
    w.doReject();
    // Reject resets the new line but does not remove it, so three lines are still shown.
    ASSERT_EQ(w.grid->shownCount(), 3);
    EXPECT_EQ(w.grid->value(w.grid->shownRow(2), "dpurdate").toDate(), QDate(2026, 7, 1));
}

TEST(NcaPurchases, DeleteUntypedLinesAndUsedAssets)
{
    test::SessionFixture f;
    test::MessageRecorder msgs(true);
    // The flag is set before the snapshot is taken and before the screen opens, so it is part of
    // the baseline and the screen finds it on loading.
    f.s.db.exec("UPDATE assets SET lused = 1 WHERE nnom = 9");
    const QString before = snapshot(f.s.db);
    {
        NcaPurchasesScreen w(f.s);
        w.grid->focusCell(1, AssetGrid::Name); // the telehandler is used
        EXPECT_TRUE(w.deleteButton()->isHidden());
        w.grid->downArrow(); // a new line never typed in
        w.doExit();
    }
    // Two things are shown at once: the untyped line was not stored, and the flag set by hand on
    // asset 9 outlived the exit, since lused is in the snapshot.
    EXPECT_EQ(snapshot(f.s.db), before);

    NcaPurchasesScreen w(f.s);
    w.grid->focusCell(0, AssetGrid::Name); // the chaser bin
    EXPECT_FALSE(w.deleteButton()->isHidden());
    const int purnum = findAsset(f.s.db, 8)->purnum;
    w.deleteCurrent();
    EXPECT_EQ(shownNumbers(w.grid), QList<int>{9});
    EXPECT_TRUE(findAsset(f.s.db, 8)); // nothing goes before leaving
    w.doExit();
    EXPECT_FALSE(findAsset(f.s.db, 8));
    EXPECT_FALSE(store::findBudgetLine(f.s.db, purnum));
}

TEST(AssetScreens, DeleteStaysInExitsPlaceWhileEditing)
{
    test::SessionFixture f;
    test::MessageRecorder msgs(true);
    NcaPurchasesScreen w(f.s);
    // The window is really shown because the test compares positions on screen, and isVisible()
    // needs it too.
    w.show();
    // Makes the layout place the buttons now; otherwise the geometry could still be the one from
    // before the layout ran.
    w.commandRow()->layout()->activate();
    const int exitRight = w.exitButton()->geometry().right();
    w.grid->typeInto(1, AssetGrid::Serial, "FD-1"); // the telehandler
    ASSERT_TRUE(w.editing());
    w.grid->focusCell(0, AssetGrid::Name);
    // The buttons change places during the edit, so the layout is run once more before Delete is
    // measured against the right edge saved from Exit.
    w.commandRow()->layout()->activate();
    EXPECT_FALSE(w.exitButton()->isVisible());
    ASSERT_TRUE(w.deleteButton()->isVisible());
    EXPECT_EQ(w.deleteButton()->geometry().right(), exitRight);
    // Deleting a different line must neither end the edit nor lose it: Save writes the serial
    // number of asset 9, and leaving removes asset 8.
    w.deleteCurrent(); // the chaser bin, while the edit goes on
    EXPECT_EQ(shownNumbers(w.grid), QList<int>{9});
    EXPECT_TRUE(w.editing());
    ASSERT_TRUE(w.doSave());
    w.doExit();
    EXPECT_FALSE(findAsset(f.s.db, 8));
    EXPECT_EQ(findAsset(f.s.db, 9)->cserial, "FD-1"); // the edit is saved beside the deletion
}

TEST(OpeningAssetsScreen, DeleteStaysWhileEditingUnlessANewLineWaits)
{
    test::SessionFixture f;
    test::MessageRecorder msgs(true);
    screens::OpeningAssetsScreen w(f.s);
    ui::GridEditor* g = w.grid;
    g->typeInto(2, AssetGrid::Price, "99000");
    ASSERT_TRUE(w.editing());
    g->focusCell(2, AssetGrid::Name);
    EXPECT_TRUE(w.deleteButton()->isVisibleTo(&w));
    EXPECT_FALSE(w.exitButton()->isVisibleTo(&w));
    g->goToPosition(g->shownCount() - 1, AssetGrid::Name);
    g->downArrow();
    g->focusCell(g->shownCount() - 1, AssetGrid::Name); // a new line waits for Save or Reject
    g->focusCell(2, AssetGrid::Name);
    // A new line is waiting, so Delete is withheld on the name cell of an old line, which offered
    // it before.
    EXPECT_FALSE(w.deleteButton()->isVisibleTo(&w));
    g->focusCell(2, AssetGrid::TypeMan); // the method cells do not look at a waiting line
    EXPECT_TRUE(w.deleteButton()->isVisibleTo(&w));
    w.doReject();
    g->typeInto(2, AssetGrid::Price, "99000");
    g->focusCell(2, AssetGrid::Name);
    EXPECT_TRUE(w.deleteButton()->isVisibleTo(&w));
    const int nnom = g->value(g->shownRow(2), "nnom").toInt();
    w.doDelete();
    EXPECT_TRUE(w.editing());
    EXPECT_FALSE(shownNumbers(g).contains(nnom));
}

// Runs one rule over seven cases: a price without its date is refused with one warning, the edit
// stays open and the stored records do not change. The table holds what differs between the
// screens, and the loop does the checking.
TEST(AssetScreens, SaveRefusesAMissingDateAsAWarningUnderItsCheck)
{
    using screens::LandEventsScreen;
    using screens::LandGrid;
    using screens::LandPurchasesScreen;
    using screens::NcaSalesScreen;
    using Make = std::function<std::unique_ptr<ui::EditScreen>(shell::Session&)>;
    // Each screen with a price on its first line and its date emptied, as a cleared cell leaves it.
    auto dated = [](ui::GridEditor* g, int priceColumn, const char* price, const char* dateField) {
        // Typing the price opens the edit, so that Save has something to check. The date is
        // emptied after it by writing a null value straight into the row, not by typing.
        g->typeInto(0, priceColumn, price);
        g->setValue(g->shownRow(0), dateField, QVariant());
    };
    // make is a function and not a ready screen, because a screen needs the session of its
    // fixture, which is created afresh for each case. Returning the base type lets different
    // screens share one loop.
    struct Case {
        const char* screen;
        Make make;
        const char* title;
        const char* text;
    } cases[] = {
        {"opening assets", [&](shell::Session& s) {
             auto w = std::make_unique<screens::OpeningAssetsScreen>(s);
             dated(w->grid, AssetGrid::Price, "5000", "dpurdate");
             return w; }, "Checking purchase date", "has no purchase date. Enter the date it was bought."},
        {"asset purchases", [&](shell::Session& s) {
             auto w = std::make_unique<NcaPurchasesScreen>(s);
             dated(w->grid, AssetGrid::Price, "5000", "dpurdate");
             return w; }, "Checking date", "has no purchase date. Enter the date it was bought."},
        {"asset sales", [&](shell::Session& s) {
             auto w = std::make_unique<NcaSalesScreen>(s);
             dated(w->grid, NcaSalesScreen::SalePrice, "5000", "dsaledate");
             return w; }, "Checking sale date", "has a sale value but no sale date. Enter the date it was sold."},
        {"opening land", [&](shell::Session& s) {
             auto w = std::make_unique<LandPurchasesScreen>(s, LandPurchasesScreen::Kind::Opening);
             dated(w->grid, LandGrid::Price, "5000", "dpurdate");
             return w; }, "Checking purchase date", "has no purchase date. Enter the date it was bought."},
        {"land purchases", [&](shell::Session& s) {
             auto w = std::make_unique<LandPurchasesScreen>(s, LandPurchasesScreen::Kind::Purchase);
             dated(w->grid, LandGrid::Price, "5000", "dpurdate");
             return w; }, "Checking date", "has no purchase date. Enter the date it was bought."},
        {"land sales", [&](shell::Session& s) {
             auto w = std::make_unique<LandEventsScreen>(s, LandEventsScreen::Kind::Sale);
             // On the two event screens the grid calls the date edate, whether it is stored as
             // dsaledate for a sale or as drevalue for a revaluation.
             dated(w->grid, LandGrid::EventPrice, "5100", "edate");
             return w; }, "Checking sale date", "has a price but no date. Enter the date."},
        {"land revaluation", [&](shell::Session& s) {
             auto w = std::make_unique<LandEventsScreen>(s, LandEventsScreen::Kind::Revaluation);
             dated(w->grid, LandGrid::EventPrice, "5100", "edate");
             return w; }, "Checking sale date", "has a price but no date. Enter the date."},
    };
    for (const Case& c : cases) {
        test::SessionFixture f;
        test::MessageRecorder msgs;
        const QString before = snapshot(f.s.db);
        // The screen is declared after the fixture, so it is destroyed first, while the session it
        // works on still exists.
        std::unique_ptr<ui::EditScreen> w = c.make(f.s);
        // Typing may already have raised messages. They are dropped so that exactly one can be
        // demanded from Save.
        msgs.messages.clear();
        EXPECT_FALSE(w->doSave()) << c.screen;
        ASSERT_EQ(msgs.messages.size(), 1) << c.screen;
        const ui::Message& m = msgs.messages.first();
        EXPECT_EQ(m.kind, ui::MessageKind::Warning) << c.screen;
        EXPECT_EQ(m.title, c.title) << c.screen;
        // The text is compared from its end because the name of the asset comes before this part
        // and differs from screen to screen.
        EXPECT_TRUE(m.text.endsWith(c.text)) << c.screen << ": " << m.text.toStdString();
        EXPECT_TRUE(w->editing()) << c.screen;
        EXPECT_EQ(snapshot(f.s.db), before) << c.screen;
    }
}

using tv::fixedassets::screens::NcaSalesScreen;

namespace {
int positionOf(const ui::GridEditor* g, int nnom)
{
    for (int p = 0; p < g->shownCount(); ++p)
        if (g->value(g->shownRow(p), "nnom").toInt() == nnom)
            return p;
    return -1;
}
} // namespace

TEST(NcaSales, OpeningSavingAndLeavingKeepTheFarmsSale)
{
    test::SessionFixture f;
    const QString before = snapshot(f.s.db);
    NcaSalesScreen w(f.s);
    EXPECT_EQ(w.windowTitle(), "Non-current asset sales");
    w.chooseRow(703);
    EXPECT_EQ(shownNumbers(w.grid), (QList<int>{10, 11, 12, 13, 18})); // opening assets and purchases alike
    // 18,000 is the price at which asset 11 is already sold. Retyping it gives Save an edit
    // without changing the sale, and bsalevalue in the snapshot would show a difference.
    w.grid->typeInto(positionOf(w.grid, 11), NcaSalesScreen::SalePrice, "18000");
    ASSERT_TRUE(w.doSave());
    w.doExit();
    EXPECT_EQ(snapshot(f.s.db), before);
}

TEST(NcaSales, SaleDateWindowOfEachAsset)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    NcaSalesScreen w(f.s);
    w.chooseRow(703);
    // For each limit the last date allowed is tried next to the first one refused. The lower limit
    // belongs to the asset, the upper one to the plan.
    struct { int nnom; const char* typed; const char* warning; } cases[] = {
        {12, "01/07/2026", nullptr},                  // held at the start: the base year's first day
        {12, "30/06/2026", "This sale date is too early"},
        {13, "20/03/2027", nullptr},                  // bought in the plan: its purchase date
        {13, "19/03/2027", "This sale date is too early"},
        {12, "30/06/2029", nullptr},                  // the last day of the last plan year
        {12, "01/07/2029", "This sale date is too late"},
        {12, "", "This sale date is too early"},      // clearing counts as too early
    };
    for (const auto& c : cases) {
        const int p = positionOf(w.grid, c.nnom);
        // A refused entry has to give back this value. For the cleared cell that is 30/06/2029,
        // the last date accepted for asset 12.
        const QVariant held = w.grid->value(w.grid->shownRow(p), "dsaledate");
        const int n = msgs.messages.size();
        w.grid->typeInto(p, NcaSalesScreen::SaleDate, c.typed);
        const QVariant now = w.grid->value(w.grid->shownRow(p), "dsaledate");
        if (c.warning) {
            EXPECT_EQ(msgs.last(), c.warning) << c.typed;
            EXPECT_EQ(now, held) << c.typed;
        } else {
            EXPECT_EQ(msgs.messages.size(), n) << c.typed;
            EXPECT_EQ(now.toDate(), QDate::fromString(c.typed, "dd/MM/yyyy"));
        }
    }
}

TEST(NcaSales, ASaleItsClearingAndTheUsedFlags)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    // The sale's item is expected under the next number after this one. The same sum finds the
    // item's place at the end, when salnum is 0 again.
    const int largest = f.s.db.scalar("SELECT max(num) FROM items").toInt();
    {
        NcaSalesScreen w(f.s);
        w.chooseRow(703);
        const int p = positionOf(w.grid, 12);
        w.grid->typeInto(p, NcaSalesScreen::SalePrice, "2500");
        w.grid->typeInto(p, NcaSalesScreen::SaleDate, "15/01/2027");
        // A date typed without a value is no sale.
        w.grid->typeInto(positionOf(w.grid, 10), NcaSalesScreen::SaleDate, "01/02/2027");
        ASSERT_TRUE(w.doSave());
        w.doExit();
    }
    Asset quad = *findAsset(f.s.db, 12);
    EXPECT_EQ(quad.salnum, largest + 1);
    EXPECT_EQ(quad.saleyear, 2026); // January 2027 is month 7 of the year from 1 July 2026
    EXPECT_TRUE(quad.lused);
    const store::BudgetLine l = *store::findBudgetLine(f.s.db, quad.salnum);
    // A sale is stored as a negative amount, so 2,500 becomes -2,500, while the baler bought for
    // 45,000 has a positive one.
    EXPECT_EQ(l.amt, -2500);
    EXPECT_EQ(l.npr, -1);
    EXPECT_EQ(l.nmth, 7);
    // 1 February 2027 lies inside the plan, so the date was dropped because no value went with it,
    // and the asset is not flagged as used.
    EXPECT_FALSE(findAsset(f.s.db, 10)->dsaledate.isValid());
    EXPECT_FALSE(findAsset(f.s.db, 10)->lused);

    {
        NcaSalesScreen w(f.s);
        w.chooseRow(703);
        w.grid->typeInto(positionOf(w.grid, 12), NcaSalesScreen::SalePrice, "0");
        ASSERT_TRUE(w.doSave());
        EXPECT_TRUE(store::findBudgetLine(f.s.db, quad.salnum)); // marked, gone when leaving
        w.doExit();
    }
    quad = *findAsset(f.s.db, 12);
    EXPECT_EQ(quad.salnum, 0);
    EXPECT_EQ(quad.saleyear, 0);
    EXPECT_FALSE(quad.dsaledate.isValid());
    EXPECT_FALSE(quad.lused);
    EXPECT_FALSE(store::findBudgetLine(f.s.db, largest + 1));
}

TEST(NcaSales, AValueWithoutADateIsRefusedAndNamesTheAsset)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    const QString before = snapshot(f.s.db);
    NcaSalesScreen w(f.s);
    w.chooseRow(703);
    w.grid->typeInto(positionOf(w.grid, 12), NcaSalesScreen::SalePrice, "900");
    EXPECT_FALSE(w.doSave());
    EXPECT_TRUE(msgs.last().contains("\"Quad bike\" has a sale value but no sale date"));
    EXPECT_EQ(snapshot(f.s.db), before);
}

namespace {
// Where columns first to last stand across the captions strip.
std::pair<int, int> columnsAcross(const ui::ColumnCaptions* c, const QTableView* t, int first, int last)
{
    const QHeaderView* h = t->horizontalHeader();
    const QWidget* top = c->window();
    // The table header and the captions strip are different widgets, so the header's left edge is
    // first carried to the window's coordinates and from there to the strip's.
    const int origin = c->mapFrom(top, h->viewport()->mapTo(top, QPoint(0, 0))).x();
    // The right end is the start of the last column plus its width. With an origin of 4, a first
    // column at 100 and a last one at 260 that is 40 wide, the group runs from 104 to 304.
    return {origin + h->sectionViewportPosition(first), origin + h->sectionViewportPosition(last) + h->sectionSize(last)};
}

// Each caption stands over its own columns and no others.
void expectCaptionsOver(QWidget& w, const ui::ColumnCaptions* c, const QTableView* t,
                        const QList<std::tuple<QString, int, int>>& groups)
{
    // Column and caption positions settle once the window is shown and its pending events are
    // handled, so nothing is measured before that.
    w.show();
    QApplication::processEvents();
    for (const auto& [text, first, last] : groups) {
        const QLabel* l = c->caption(text);
        // A failed ASSERT leaves this helper, not the test that called it; it guards the label
        // pointer used below.
        ASSERT_TRUE(l) << qPrintable(text);
        EXPECT_TRUE(l->isVisible()) << qPrintable(text);
        const auto [left, right] = columnsAcross(c, t, first, last);
        EXPECT_GE(l->geometry().left(), left) << qPrintable(text);
        EXPECT_LE(l->geometry().right(), right) << qPrintable(text);
        // The two checks before keep the caption from reaching over other columns; this one keeps
        // it from being too narrow. A group from 104 to 304 is 200 wide, so the caption must be
        // wider than 150.
        EXPECT_GT(l->width(), (right - left) * 3 / 4) << qPrintable(text);
    }
}
} // namespace

TEST(AssetScreens, CaptionsStandOverTheirColumnGroups)
{
    test::SessionFixture f;
    // Depreciation covers the columns of Management and Taxation together, from the first of one
    // to the last of the other, so its range overlaps both of theirs.
    const QList<std::tuple<QString, int, int>> depreciation{{"Management", AssetGrid::TypeMan, AssetGrid::RateMan},
                                                            {"Taxation", AssetGrid::TypeTax, AssetGrid::RateTax},
                                                            {"Depreciation", AssetGrid::TypeMan, AssetGrid::RateTax}};
    {
        NcaPurchasesScreen w(f.s);
        expectCaptionsOver(w, w.captions, w.grid, depreciation);
        w.doExit();
    }
    {
        screens::OpeningAssetsScreen w(f.s);
        auto groups = depreciation;
        // Opening assets have the same three captions and one more over price and date, added to a
        // copy because the shared list is const.
        groups << std::tuple<QString, int, int>{"Purchase", AssetGrid::Price, AssetGrid::Date};
        expectCaptionsOver(w, w.captions, w.grid, groups);
        w.doExit();
    }
    {
        screens::NcaSalesScreen w(f.s);
        using S = screens::NcaSalesScreen;
        expectCaptionsOver(w, w.captions, w.grid, {{"Purchase", S::Name, S::Date}, {"Sale", S::SalePrice, S::SaleDate}});
        // The serial number shows whole: fifteen capitals fit its column.
        EXPECT_GT(w.grid->columnWidth(S::Serial), w.grid->fontMetrics().horizontalAdvance("HINOFD500ABCDEF"));
        w.doExit();
    }
    for (auto kind : {screens::LandEventsScreen::Kind::Sale, screens::LandEventsScreen::Kind::Revaluation}) {
        screens::LandEventsScreen w(f.s, kind);
        // The event columns are the same on both screens; the caption over them changes with the
        // kind.
        const QString event = kind == screens::LandEventsScreen::Kind::Sale ? "Sale" : "Revalued";
        expectCaptionsOver(w, w.captions, w.grid, {{"Purchase", screens::LandGrid::Price, screens::LandGrid::Date}, {event, screens::LandGrid::EventPrice, screens::LandGrid::EventDate}});
        w.doExit();
    }
}
