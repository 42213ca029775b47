/*
 * Builds the main menu, flattens it to a list of path strings for comparison with the expected
 * text, then triggers bars and launchers to see which target opens. Fakes registered under the
 * screens' names write to one shared log, which is cleared before each opening that is judged. The
 * menu's own tables, menuBars() and findLauncher(), drive the loops. In the database, years and
 * enterprises decide whether a launcher's screen opens, and gentemp.cptype shows the type it
 * handed over.
 */
#include "sessionfixture.h"
#include "shell/launchers.h"
#include "shell/screens/mainwindow.h"
#include "shell/screens/menu.h"
#include "store/database.h"
#include "ui/registry.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

using namespace tv;
using namespace tv::shell;
using namespace tv::shell::screens;

namespace {

// The menu as the user sees it: "Pad/Bar", "Pad/Sub/Bar", "-" for a separator.
void walk(QMenu* m, const QString& path, QStringList& out, QList<QAction*>* actions = nullptr)
{
    for (QAction* a : m->actions()) {
        if (a->isSeparator()) {
            out << path + "/-";
            continue;
        }
        // Qt takes a single & in an action's text as a mnemonic mark and && as a plain ampersand.
        // Folding the pair gives what the user reads: "Export P&&L summary" is listed as "Export
        // P&L summary".
        const QString text = QString(a->text()).replace("&&", "&");
        if (a->menu()) {
            // The pop-up goes out before its bars, with > to tell it from a bar, and is not added
            // to actions. Path "Setup" with text "Enterprises" gives "Setup/Enterprises>" and then
            // "Setup/Enterprises/Create enterprises".
            out << path + "/" + text + ">";
            walk(a->menu(), path + "/" + text, out, actions);
        } else {
            out << path + "/" + text;
            if (actions)
                actions->append(a);
        }
    }
}

QStringList shownMenu(QMenuBar* bar, QList<QAction*>* actions = nullptr)
{
    QStringList out;
    for (QAction* pad : bar->actions()) {
        out << pad->text();
        walk(pad->menu(), pad->text(), out, actions);
    }
    return out;
}

QStringList expected(const QString& pad, const QStringList& bars)
{
    QStringList out;
    for (const QString& b : bars)
        out << pad + "/" + b;
    return out;
}

// The list is compared whole, so order and separators count as much as the text. A bar inside a
// pop-up needs the pop-up's name as prefix, and a separator inside it is "Crops/-", not "-".
const QStringList kMenu = QStringList{"File"} +
    expected("File", {"Printer preferences", "Select default printer", "Select default PDF", "-", "Create a new business", "-",
                      "Create a backup folder", "Create a folder and backup current data", "-",
                      "Backup (quick) current data to Hard disk", "Retrieve (quick) from Hard disk into current data", "-",
                      "Backup current data to another folder or drive", "Retrieve data from another folder or drive", "-",
                      "Delete a folder", "-", "Exit"}) +
    QStringList{"Setup"} +
    expected("Setup", {"Business details", "-", "Paddocks", "-", "Enterprises>", "Enterprises/Create enterprises", "Enterprises/-",
                       "Enterprises/Select enterprises", "-", "Cashflow rows", "-", "Nominate some specific cashflow rows", "-",
                       "Opening balance sheet>", "Opening balance sheet/Trading accounts", "Opening balance sheet/-",
                       "Opening balance sheet/Land", "Opening balance sheet/-", "Opening balance sheet/Non-current assets",
                       "Opening balance sheet/-", "Opening balance sheet/Other balance sheet items", "-", "Costs in Gross Margins",
                       "-", "Allocate costs to Net margins"}) +
    QStringList{"Planning"} +
    expected("Planning",
             {"Crops>", "Crops/Select paddocks", "Crops/-", "Crops/Trading account movements", "Crops/-", "Crops/Closing values",
              "Crops/-", "Crops/Crop gross margins", "-", "Pastures>", "Pastures/Select paddocks", "Pastures/-",
              "Pastures/Pasture gross margins", "-", "Breeding livestock>", "Breeding livestock/Trading acc movements",
              "Breeding livestock/-", "Breeding livestock/Transfers between trading accounts", "Breeding livestock/-",
              "Breeding livestock/Closing values", "Breeding livestock/-", "Breeding livestock/Gross margins", "-",
              "Trading livestock>", "Trading livestock/Trading acc movements", "Trading livestock/-",
              "Trading livestock/Transfers between trading accounts", "Trading livestock/-", "Trading livestock/Closing values",
              "Trading livestock/-", "Trading livestock/Gross margins", "-", "Other enterprises", "-", "Non enterprise items", "-",
              "Non-current assets>", "Non-current assets/Buy land", "Non-current assets/-", "Non-current assets/Sell land",
              "Non-current assets/-", "Non-current assets/Revalue land", "Non-current assets/-",
              "Non-current assets/Non-current asset purchases", "Non-current assets/-", "Non-current assets/Non-current asset sales"}) +
    QStringList{"Adjustments"} +
    expected("Adjustments", {"Scenario", "-", "Adjustment values for all years", "-", "Adjustment reports for all years", "-",
                             "Copy base year with adjustments"}) +
    QStringList{"Reports"} +
    expected("Reports", {"List movements", "List values for Gross Margins", "-", "Cashflow by year", "Cashflow summary", "-",
                         "Profit and loss", "Profit and Loss summary", "-", "Balance Sheet", "Balance Sheet summary", "-",
                         "Depreciation schedule", "-", "Ratios", "-", "Enterprises>", "Enterprises/Trading accounts",
                         "Enterprises/Trading schedules summary", "Enterprises/Trading schedule transfers and fed out",
                         "Enterprises/-", "Enterprises/Gross and Net margins", "Enterprises/-", "Enterprises/Enterprise comparisons",
                         "Enterprises/-", "Enterprises/Crop rotations"}) +
    QStringList{"Tools"} +
    expected("Tools", {"Import data", "Export Cashflow budgets as Excel", "Export base year cashflow as CSV", "Export Cashflow summary",
                       "Export Balance Sheet summary", "Export BS summary as CSV", "Export P&L summary", "Export PL summary as CSV",
                       "-", "Import chart of accounts", "Import asset register", "Import opening balance sheet values", "-",
                       "Utilities"}) +
    QStringList{"Help"} + expected("Help", {"Screen help documentation", "-", "Concept documentation", "-", "About"});

// Every target name the menu can reach: bar targets, and the screens of launchers.
QStringList reachableNames()
{
    // A launcher's target is its own short name, but what finally opens is its screen, so that
    // name is collected. Launchers can share a screen, as tradaccb and tradacct share tradacc;
    // such a name is kept once.
    QStringList out;
    for (const MenuBarEntry& b : menuBars())
        if (b.action != BarAction::Separator && b.action != BarAction::SubMenu) {
            const Launcher* l = findLauncher(b.target);
            out << (l ? QString(l->screen) : QString(b.target));
        }
    out.removeDuplicates();
    return out;
}

// Returns the bar that has nth others of the same caption before it, or null when there are too
// few. The && stops at a differing caption, so nth counts down on matches alone: with nth = 1, the
// first "Closing values" compares 1 and leaves 0, the second compares 0 and is returned.
QAction* findBar(const QList<QAction*>& actions, const QString& caption, int nth = 0)
{
    for (QAction* a : actions)
        if (QString(a->text()).replace("&&", "&") == caption && nth-- == 0)
            return a;
    return nullptr;
}

// What the fake targets of these tests opened (they outlive each test).
QStringList& openedLog()
{
    // A static in the function lives until the program ends, so a fake registered by one test can
    // still write here in a later one.
    static QStringList log;
    return log;
}

void registerFake(const QString& name)
{
    ui::registerTarget(name, [name](Session&, QWidget*) { openedLog() << name; });
}

} // namespace

// The stages depend on their order: the text first, then the disabled state while paddock2 has no
// target, then the fakes, and last the triggers. Once the fakes are registered the disabled bar
// can no longer be shown.
TEST(Menu, EveryBarHasItsExactTextInOrderAndOpensItsTarget)
{
    test::SessionFixture f;
    QMainWindow w;
    QMenuBar bar;
    buildMenuBar(&bar, f.s, &w);
    QList<QAction*> actions;
    EXPECT_EQ(shownMenu(&bar, &actions), kMenu);

    // File: twelve bars and six separators.
    const QList<QAction*> file = bar.actions().first()->menu()->actions();
    EXPECT_EQ(std::count_if(file.begin(), file.end(), [](QAction* a) { return a->isSeparator(); }), 6);
    EXPECT_EQ(std::count_if(file.begin(), file.end(), [](QAction* a) { return !a->isSeparator(); }), 12);

    // A bar whose target is not built yet stays, disabled, and is enabled as
    // soon as its target registers and the pop-up is about to show.
    ASSERT_FALSE(ui::hasTarget("paddock2"));
    QAction* paddocks = findBar(actions, "Paddocks");
    ASSERT_TRUE(paddocks);
    EXPECT_FALSE(paddocks->isEnabled());
    QStringList& opened = openedLog();
    // Taken before a fake goes in, this list tells the real targets from the fakes: a real one
    // keeps its registration and is skipped in the trigger loop.
    const QStringList already = ui::targetNames();
    for (const QString& name : reachableNames())
        if (!already.contains(name))
            registerFake(name);
    EXPECT_FALSE(paddocks->isEnabled());
    // Index 1 is Setup, the pad that holds Paddocks. The signal is emitted by hand because no
    // pop-up is shown here; the check before it proves that registering alone does not enable the
    // bar.
    emit bar.actions().at(1)->menu()->aboutToShow();
    EXPECT_TRUE(paddocks->isEnabled());

    // Every bar now opens its own target (a launcher opens its screen).
    for (QMenu* m : bar.findChildren<QMenu*>())
        refreshMenu(m);
    // Gives the plan a second year, so that launchers asking for plan years open as well. The
    // enterprises must come from the demonstration set; without them some bars would give a notice
    // instead of their screen.
    f.s.db.exec("UPDATE general SET lastyear=firstyear+1");
    ASSERT_TRUE(conditionHolds(f.s.db, LaunchCondition::EnterpriseYears)) << "the demonstration set has enterprise years";
    for (const MenuBarEntry& b : menuBars()) {
        if (b.action == BarAction::Separator || b.action == BarAction::SubMenu)
            continue;
        const QString target = b.target;
        if (already.contains(target))
            continue; // real screens of this program, tested on their own
        const Launcher* l = findLauncher(target);
        const QString screen = l ? QString(l->screen) : target;
        // Bars of one caption (Select paddocks, Closing values, ...) are told apart by popup.
        int nth = 0;
        // Counts the entries of this caption that stand before b: "Select paddocks" is 0 under
        // Crops and 1 under Pastures. The end is found by address, so menuBars() must hand out the
        // same entries on each call, in the order of the shown menu.
        for (const MenuBarEntry& o : menuBars()) {
            if (&o == &b)
                break;
            if (o.action != BarAction::Separator && o.action != BarAction::SubMenu && QString(o.caption) == b.caption)
                ++nth;
        }
        QAction* a = findBar(actions, b.caption, nth);
        ASSERT_TRUE(a) << b.caption;
        EXPECT_TRUE(a->isEnabled()) << b.caption;
        opened.clear();
        a->trigger();
        // The comparison with a list of one name fails when nothing opens and also when the target
        // opens twice.
        EXPECT_EQ(opened, QStringList{screen}) << b.caption;
        // Type 0 means that the launcher hands none over. gentemp then still holds what an earlier
        // bar left there, which says nothing about this one.
        if (l && l->type) {
            EXPECT_EQ(f.s.db.scalar("SELECT cptype FROM gentemp").toString(), QString(QChar(l->type))) << b.caption;
        }
    }
}

TEST(Menu, AltAndTheFirstLetterDropThePadsDown)
{
    test::SessionFixture f;
    MainWindow w(f.s);
    installMainMenu(w);
    QStringList keys;
    for (QShortcut* k : w.findChildren<QShortcut*>())
        keys << k->key().toString();
    // Sorting makes the check independent of the order in which the shortcuts were created. Two
    // pads sharing a first letter would show up as a double entry.
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"Alt+A", "Alt+F", "Alt+H", "Alt+P", "Alt+R", "Alt+S", "Alt+T"}));
    for (QAction* pad : w.menuBar()->actions())
        EXPECT_FALSE(pad->text().contains('&')) << pad->text().toStdString();
}

TEST(Launchers, ConditionsKeepTheirScreensShutWithANotice)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    QStringList& opened = openedLog();
    // Puts a fake in the screen's place and tells from the log whether it was reached. Log and
    // messages are emptied each time, so the caller judges one launcher alone: a refusal is false
    // with a message, an opening is true with none.
    auto opens = [&](const QString& launcher) {
        const Launcher* l = findLauncher(launcher);
        EXPECT_TRUE(l) << launcher.toStdString();
        registerFake(l->screen);
        opened.clear();
        msgs.messages.clear();
        openByName(launcher, f.s, nullptr);
        return !opened.isEmpty();
    };

    // Without enterprises and without a last year both conditions fail. num46 starts at 0 so that
    // a change counted as due for backup would show.
    f.s.db.exec("DELETE FROM ent");
    f.s.db.exec("UPDATE general SET lastyear=0");
    f.s.db.exec("UPDATE general SET num46=0");
    // gmo must stay last: it hands over O, the value looked for after the loop, although its
    // screen was refused.
    for (const char* l : {"tradaccc", "tradaccb", "gmc", "gmo"}) {
        EXPECT_FALSE(opens(l)) << l;
        ASSERT_EQ(msgs.messages.size(), 1) << l;
        EXPECT_TRUE(msgs.last().startsWith("Create enterprises first")) << l;
    }
    // The type is handed over before the condition is tested, and is not a
    // change that makes a backup due.
    EXPECT_EQ(f.s.db.scalar("SELECT cptype FROM gentemp").toString(), "O");
    EXPECT_EQ(f.s.db.scalar("SELECT num46 FROM general").toInt(), 0);
    for (const char* l : {"transfers", "costs", "copyyear2"}) {
        EXPECT_FALSE(opens(l)) << l;
        EXPECT_TRUE(msgs.last().startsWith("Create plan years first")) << l;
    }
    // These open even on the empty plan. The first two hand over C and scenario leaves it
    // standing, which is checked after the loop.
    for (const char* l : {"croppadd", "livemovec", "scenario"}) {
        EXPECT_TRUE(opens(l)) << l;
        EXPECT_TRUE(msgs.messages.isEmpty()) << l;
    }
    EXPECT_EQ(f.s.db.scalar("SELECT cptype FROM gentemp").toString(), "C");

    f.s.db.exec("INSERT INTO ent (entid, nyear) VALUES (1, 2026)");
    f.s.db.exec("UPDATE general SET lastyear=2026");
    for (const char* l : {"tradacct", "gmc", "transfers", "costs"})
        EXPECT_TRUE(opens(l)) << l;
    // gmc is the last of the four that has a type. transfers and costs have type 0 and must leave
    // its C alone.
    EXPECT_EQ(f.s.db.scalar("SELECT cptype FROM gentemp").toString(), "C");
}

TEST(Launchers, TheTableCoversTheHandOverOfEveryEnterpriseLauncher)
{
    struct Row {
        const char* name;
        char type;
        LaunchCondition c;
        const char* screen;
    };
    using C = LaunchCondition;
    // The letter is what tells launchers of one screen apart: tradaccb, tradacct, tradaccc and
    // tradaccp open tradacc with B, T, C and P. A 0 stands for a launcher that hands over no type.
    const Row rows[] = {{"croppadd", 'C', C::Always, "selectpaddock"}, {"pastpadd", 'P', C::Always, "selectpaddock"},
                        {"livemoveb", 'B', C::Always, "livemove2"},    {"livemovet", 'T', C::Always, "livemove2"},
                        {"livemovec", 'C', C::Always, "livemovec"},    {"tradaccb", 'B', C::EnterpriseYears, "tradacc"},
                        {"tradacct", 'T', C::EnterpriseYears, "tradacc"}, {"tradaccc", 'C', C::EnterpriseYears, "tradacc"},
                        {"gmb", 'B', C::EnterpriseYears, "gmanimal"},  {"gmt", 'T', C::EnterpriseYears, "gmanimal"},
                        {"gmc", 'C', C::EnterpriseYears, "gmcrop"},    {"gmp", 'P', C::EnterpriseYears, "gmpasture"},
                        {"gmo", 'O', C::EnterpriseYears, "gm"},        {"gmbypaddock", 'C', C::EnterpriseYears, "gmbypaddock"},
                        {"tradaccp", 'P', C::EnterpriseYears, "tradacc"}, {"livemovep", 'P', C::Always, "livemovec"},
                        {"cropgmc", 'C', C::Always, "gmpadd"},         {"cropgmp", 'P', C::Always, "gmpadd"},
                        {"transfers", 0, C::PlanYears, "transfers"},   {"costs", 0, C::PlanYears, "costs"},
                        {"suadjust2", 0, C::PlanYears, "suadjust2"},   {"adjustments2", 0, C::PlanYears, "adjustments2"},
                        {"copyyear2", 0, C::PlanYears, "copyyear2"},   {"assetalloc", 0, C::Always, "assetallocation"}};
    for (const Row& r : rows) {
        const Launcher* l = findLauncher(r.name);
        ASSERT_TRUE(l) << r.name;
        EXPECT_EQ(l->type, r.type) << r.name;
        EXPECT_EQ(l->condition, r.c) << r.name;
        EXPECT_STREQ(l->screen, r.screen) << r.name;
    }
    // Every launcher bar of the menu is either in the table or registered by
    // the subsystem whose launcher does more than open a screen.
    for (const MenuBarEntry& b : menuBars()) {
        // Looks from the menu's side: the rows above catch a launcher that changed, this loop a
        // bar whose launcher is not in the table. Two names are allowed to be absent from it.
        if (b.action == BarAction::Launcher && !findLauncher(b.target)) {
            EXPECT_TRUE(QStringList({"newbusiness", "importdata"}).contains(b.target)) << b.target;
        }
    }
}
