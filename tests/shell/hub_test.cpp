/*
 * Tests the hub windows, the button menus from which the program's screens are opened, from their
 * tables and layout to clicks in a shown main window. Most tests build a desk with a live session
 * and swap the target registry for a fake that logs openings, so no real screen is needed. Opening
 * a hub by name creates its window or raises the existing one, and the list of open hubs runs from
 * back to front. The mode is held both in general.num38 and in the global gblsimple; a right click
 * on a set-up hub's title changes the two together, and the next start chooses its hub from the
 * stored value.
 */
#include "sessionfixture.h"
#include "shell/screens/hub.h"
#include "shell/screens/mainwindow.h"
#include "shell/screens/program.h"
#include "store/database.h"
#include "store/error.h"
#include "ui/registry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTest>

using namespace tv;
using namespace tv::shell;
using namespace tv::shell::screens;
using tv::test::ProgramFolderFixture;

namespace {

// Stands in for the registry: every name in `available` can be opened, and
// each opening is logged.
struct FakeTargets {
    // The real functions are saved before the fake ones replace them. The replacements hold a
    // pointer to this object, so they must not stay in place after it is gone.
    FakeTargets() : saved(hubTargets())
    {
        hubTargets().available = [this](const QString& n) { return all || available.contains(n); };
        hubTargets().open = [this](const QString& n, Session&, QWidget*) {
            // Logged before onOpen runs, so an opening that throws is still on record.
            opened << n;
            if (onOpen)
                onOpen(n);
        };
    }
    ~FakeTargets() { hubTargets() = saved; }
    HubTargets saved;
    bool all = true;
    QSet<QString> available;
    QStringList opened;
    std::function<void(const QString&)> onOpen;
};

// A session on a fresh program folder with its main window shown.
struct Desk {
    Desk()
    {
        w = std::make_unique<MainWindow>(f.s);
        w->resize(1280, 900);
        w->show();
    }
    Session& s() { return f.s; }
    int num38() { return f.s.db.scalar("SELECT num38 FROM general").toInt(); }
    // Names in the order of openHubs, with the front window last, so a comparison checks the
    // stacking as well as which hubs are open.
    QStringList hubNames()
    {
        QStringList names;
        for (HubWindow* h : openHubs(*w))
            names << h->objectName();
        return names;
    }
    // Declared before the window because the window uses its session: members are destroyed in
    // reverse order, so the window goes first.
    tv::test::SessionFixture f;
    std::unique_ptr<MainWindow> w;
};

// Counts by painted colour and not by marked(), so it notices a hub that remembers one button but
// still shows another as selected.
int markedCount(const HubWindow& h, const Globals& g)
{
    int n = 0;
    for (int i = 0; i < h.count(); ++i)
        n += h.background(i) == QColor(redOf(g.gblselected), greenOf(g.gblselected), blueOf(g.gblselected));
    return n;
}

QColor colour(int c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

void rightClickTitle(HubWindow* h) { QTest::mouseClick(h->title(), Qt::RightButton); }

} // namespace

TEST(Hubs, StartUpOpensTheSetUpHubOfTheStoredMode)
{
    struct Case {
        int num38;
        const char* hub;
    } cases[] = {{0, "zivovu6padd"}, {1, "zivovu6"}, {2, "zivovu6"}};
    // Each case has its own folder. The mode is stored in a session that has ended before
    // startProgram opens the same folder, so the hub can only be chosen from what was saved.
    for (const Case& c : cases) {
        ProgramFolderFixture pf;
        {
            Session s;
            s.folder = ProgramFolder(pf.root());
            startSession(s, {});
            s.db.exec("UPDATE general SET num38=?, busname='Hill Farm'", {c.num38});
            endSession(s);
        }
        ASSERT_TRUE(QFileInfo::exists(pf.path("sysdata/village.bmp")));
        auto p = startProgram(pf.root());
        ASSERT_TRUE(p->error.isEmpty()) << p->error;
        const auto hubs = openHubs(*p->window);
        ASSERT_EQ(hubs.size(), 1) << c.num38;
        EXPECT_EQ(hubs.first()->objectName(), c.hub) << c.num38;
        EXPECT_TRUE(hubs.first()->isVisible());
        // No frame, so no close box; only the program closes a hub.
        EXPECT_TRUE(hubs.first()->windowFlags().testFlag(Qt::FramelessWindowHint));
        // The stored value is taken over unchanged: 2 opens the same hub as 1, yet gblsimple is
        // still 2.
        EXPECT_EQ(p->session->g.gblsimple, c.num38);
        EXPECT_EQ(p->window->windowTitle(), " Tillvane Vs 5.093 | Current data = Hill Farm");
        EXPECT_FALSE(p->window->windowIcon().isNull());
    }
}

TEST(Hubs, TablesGiveEachHubItsButtons)
{
    struct Case {
        const char* hub;
        int topHeaders, subHeaders, actions, moves;
    } cases[] = {
        {"zivovu6", 2, 3, 24, 2},       {"zivovu6padd", 2, 3, 25, 2},  {"zivovu6simple", 2, 3, 20, 2},
        {"zivovu7", 1, 4, 15, 2},       {"zivovu7padd", 1, 4, 18, 2},  {"zivovu7simple", 1, 4, 15, 2},
        {"zivovu5", 4, 0, 20, 2},       {"zivovu5padd", 4, 0, 20, 2},  {"zivovu5simple", 2, 0, 12, 2},
        {"zivovu4", 3, 7, 37, 1},
    };
    // A hub added to the tables needs a row here as well. An ASSERT stops the test when the two
    // sizes differ.
    ASSERT_EQ(hubDefs().size(), std::size(cases));
    for (const Case& c : cases) {
        const HubDef* d = findHub(c.hub);
        ASSERT_NE(d, nullptr) << c.hub;
        // Indexed by the number of the HubKind, so the kinds must stay within 0 to 3.
        int n[4] = {};
        for (const HubButton* b : hubButtons(*d)) {
            ++n[int(b->kind)];
            // Compares two conditions, so it fails both for a header that has a target and for an
            // action or move that lacks one.
            EXPECT_EQ(b->target == nullptr, b->kind == HubKind::TopHeader || b->kind == HubKind::SubHeader) << c.hub << b->caption;
            // A move leads only to a hub of the hub's own set (the older hub to the reports hub).
            if (b->kind == HubKind::Move) {
                const HubDef* to = findHub(b->target);
                ASSERT_NE(to, nullptr) << b->target;
                EXPECT_TRUE(to->variant == d->variant || QString(c.hub) == "zivovu4") << c.hub << " -> " << b->target;
            }
        }
        EXPECT_EQ(n[int(HubKind::TopHeader)], c.topHeaders) << c.hub;
        EXPECT_EQ(n[int(HubKind::SubHeader)], c.subHeaders) << c.hub;
        EXPECT_EQ(n[int(HubKind::Action)], c.actions) << c.hub;
        EXPECT_EQ(n[int(HubKind::Move)], c.moves) << c.hub;
    }
}

TEST(Hubs, TheDifferencesBetweenTheSetsStand)
{
    Desk d;
    FakeTargets t;
    // Gives the target of the nth action with this caption, counted from 0, or an empty string
    // when there is none. Each search starts one row after the last hit: for "Cashflow summary" on
    // zivovu5, nth 0 stops at cashflow2, and nth 1 goes on from the next row to expcashflow2.
    // Headers with the same caption are passed over because only actions are asked for.
    auto targetOf = [&](const char* hub, const char* caption, int nth = 0) {
        HubWindow* h = openHub(*d.w, hub);
        int i = -1;
        for (int k = 0; k <= nth; ++k)
            i = h->find(caption, HubKind::Action, i + 1);
        return i < 0 ? QString() : QString(h->row(i).target);
    };
    EXPECT_EQ(targetOf("zivovu6padd", "Paddocks"), "paddock2");
    EXPECT_EQ(targetOf("zivovu6", "Paddocks"), "");
    EXPECT_EQ(targetOf("zivovu6", "Import cashflow data"), "getcofa2");
    EXPECT_EQ(targetOf("zivovu6simple", "Import cashflow data"), "getcofa2simple");
    EXPECT_EQ(targetOf("zivovu6simple", "Create enterprises"), "");
    EXPECT_EQ(targetOf("zivovu7padd", "Gross margins by paddocks"), "gmbypaddock");
    EXPECT_EQ(targetOf("zivovu7", "Gross margins by paddocks"), "");
    EXPECT_EQ(targetOf("zivovu7padd", "Select paddocks", 1), "pastpadd");
    EXPECT_EQ(targetOf("zivovu5", "Cashflow summary"), "cashflow2");
    EXPECT_EQ(targetOf("zivovu5", "Cashflow summary", 1), "expcashflow2");
    EXPECT_EQ(targetOf("zivovu5simple", "List movements"), "");
    EXPECT_EQ(targetOf("zivovu4", "Scenarios"), "scenario");
    EXPECT_EQ(targetOf("zivovu4", "Specify some cashflow rows"), "selectledger");
    EXPECT_EQ(targetOf("zivovu4", "Enterprise sizes"), "");
    HubWindow* simple = openHub(*d.w, "zivovu6simple");
    EXPECT_GE(simple->find("  Manual Scenarios", HubKind::TopHeader), 0);
    EXPECT_EQ(simple->find("  Scenarios", HubKind::TopHeader), -1);
}

TEST(Hubs, EveryEnabledButtonOpensItsTargetAndIsMarked)
{
    Desk d;
    FakeTargets t;
    const Globals& g = d.s().g;
    for (const HubDef& def : hubDefs()) {
        HubWindow* h = openHub(*d.w, def.name);
        for (int i = 0; i < h->count(); ++i) {
            // Headers must be disabled and moves enabled. Moves are not clicked here, since they
            // would bring another hub forward in the middle of the loop.
            if (h->row(i).kind != HubKind::Action) {
                EXPECT_EQ(h->row(i).kind == HubKind::Move, h->button(i)->isEnabled());
                continue;
            }
            ASSERT_TRUE(h->button(i)->isEnabled()) << def.name << " " << h->row(i).caption;
            // Emptied before each click, so the comparison below also fails if one click opens a
            // target twice.
            t.opened.clear();
            QTest::mouseClick(h->button(i), Qt::LeftButton);
            EXPECT_EQ(t.opened, QStringList{h->row(i).target}) << def.name << " " << h->row(i).caption;
            EXPECT_EQ(h->marked(), i);
            EXPECT_EQ(h->background(i), colour(g.gblselected));
            // Exactly one button in the selected colour means that the click also took the mark
            // off the button clicked before.
            EXPECT_EQ(markedCount(*h, g), 1) << def.name;
        }
    }
}

TEST(Hubs, ColoursCaptionsAndHeadersAsTheHubOpens)
{
    Desk d;
    FakeTargets t;
    // The outer spaces are there on purpose: the window caption must show the trimmed name. The
    // hub is opened after the update because opening is what refreshes the caption.
    d.s().db.exec("UPDATE general SET busname='  New Name  '");
    HubWindow* h = openHub(*d.w, "zivovu6");
    const Globals& g = d.s().g;
    EXPECT_EQ(g.gbldisablemenu, rgb(0, 0, 128));
    EXPECT_EQ(g.gblselectmenu, rgb(187, 215, 244));
    EXPECT_EQ(g.gblselected, rgb(0, 128, 0));
    EXPECT_EQ(g.gbltopmenu, rgb(255, 255, 128));
    EXPECT_EQ(d.w->windowTitle(), " Tillvane Vs 5.093 | Current data = New Name");
    const int top = h->find("  Set up Base Year", HubKind::TopHeader);
    const int sub = h->find("Non-current assets", HubKind::SubHeader);
    // The caption stands on both a sub-header and an action. Asked without a kind, find gives the
    // action, as the colour and the opened target below confirm.
    const int act = h->find("Non-current assets");
    ASSERT_GE(top, 0);
    ASSERT_GE(sub, 0);
    ASSERT_GE(act, 0);
    EXPECT_EQ(h->background(top), colour(g.gbltopmenu));
    EXPECT_EQ(h->background(sub), colour(g.gbldisablemenu));
    EXPECT_EQ(h->background(act), colour(g.gblselectmenu));
    // A click on a header changes nothing, not even a colour.
    QTest::mouseClick(h->button(act), Qt::LeftButton);
    QTest::mouseClick(h->button(sub), Qt::LeftButton);
    EXPECT_EQ(h->marked(), act);
    EXPECT_EQ(h->background(sub), colour(g.gbldisablemenu));
    EXPECT_EQ(t.opened, QStringList{"suassets"});
    // Clicking the same button again opens its target again.
    QTest::mouseClick(h->button(act), Qt::LeftButton);
    EXPECT_EQ(t.opened, (QStringList{"suassets", "suassets"}));
    // Reduced hubs and the older hub leave the caption alone.
    d.s().db.exec("UPDATE general SET busname='Other'");
    openHub(*d.w, "zivovu6simple");
    openHub(*d.w, "zivovu4");
    EXPECT_EQ(d.w->windowTitle(), " Tillvane Vs 5.093 | Current data = New Name");
    // The caption has kept the old name through two openings, so the change to "Other" can only
    // come from this hub.
    openHub(*d.w, "zivovu5");
    EXPECT_EQ(d.w->windowTitle(), " Tillvane Vs 5.093 | Current data = Other");
}

TEST(Hubs, MovesRaiseTheOneWindowOfEachHub)
{
    Desk d;
    FakeTargets t;
    HubWindow* setup = openHub(*d.w, "zivovu6padd");
    // A button is marked first, so that the cleared mark after the move is a real change.
    const int act = setup->find("Business details");
    QTest::mouseClick(setup->button(act), Qt::LeftButton);
    ASSERT_EQ(setup->marked(), act);
    QTest::mouseClick(setup->button(setup->find(" Enterprise details", HubKind::Move)), Qt::LeftButton);
    EXPECT_EQ(d.hubNames(), (QStringList{"zivovu6padd", "zivovu7padd"}));
    EXPECT_EQ(setup->marked(), -1); // the move repainted the hub it stands on
    HubWindow* details = openHubs(*d.w).last();
    QTest::mouseClick(details->button(details->find("Set up & scenarios", HubKind::Move)), Qt::LeftButton);
    // The set-up hub is brought back to the front, not opened a second time.
    EXPECT_EQ(d.hubNames(), (QStringList{"zivovu7padd", "zivovu6padd"}));
    EXPECT_EQ(openHubs(*d.w).last(), setup);
    QTest::mouseClick(setup->button(setup->find("Reports", HubKind::Move)), Qt::LeftButton);
    HubWindow* reports = openHubs(*d.w).last();
    EXPECT_EQ(reports->objectName(), "zivovu5padd");
    // The order so far is 7padd, 6padd, 5padd. This move brings 7padd to the front, giving 6padd,
    // 5padd, 7padd, and the next one brings 5padd forward again, giving 6padd, 7padd, 5padd. No
    // window is added, and the pointers taken earlier still serve.
    QTest::mouseClick(reports->button(reports->find("Enterprise details", HubKind::Move)), Qt::LeftButton);
    QTest::mouseClick(details->button(details->find("Reports", HubKind::Move)), Qt::LeftButton);
    EXPECT_EQ(d.hubNames(), (QStringList{"zivovu6padd", "zivovu7padd", "zivovu5padd"}));
    for (HubWindow* h : openHubs(*d.w))
        EXPECT_EQ(markedCount(*h, d.s().g), 0) << h->objectName();
    // The hubs of a set stand in one place at one size: the top one covers the others.
    EXPECT_EQ(setup->geometry(), details->geometry());
    EXPECT_EQ(setup->geometry(), reports->geometry());
}

// In each case num38 is the mode expected after the click, and the desk starts in the opposite
// one. For zivovu6 with 0, the mode starts at 1; the right click must store 0, set gblsimple to 0
// and open zivovu6padd.
TEST(Hubs, TitleSwitchStoresTheModeAndKeepsGblsimpleEqual)
{
    struct Case {
        const char* hub;
        int num38;
        const char* opens;
    } cases[] = {{"zivovu6", 0, "zivovu6padd"}, {"zivovu6padd", 1, "zivovu6"},
                 {"zivovu6simple", 1, "zivovu6"}, {"zivovu4", 1, "zivovu6"}};
    for (const Case& c : cases) {
        Desk d;
        FakeTargets t;
        d.s().db.exec("UPDATE general SET num38=?", {1 - c.num38});
        // The update above goes straight to the database, so the global is set by hand to make
        // both agree before the click.
        d.s().g.gblsimple = 1 - c.num38;
        HubWindow* h = openHub(*d.w, c.hub);
        rightClickTitle(h);
        EXPECT_EQ(d.num38(), c.num38) << c.hub;
        EXPECT_EQ(d.s().g.gblsimple, c.num38) << c.hub;
        // The hub that was clicked stays open behind the one the switch brings up.
        EXPECT_EQ(d.hubNames(), (QStringList{c.hub, c.opens})) << c.hub;
        // Switching back and forth raises the hubs already open.
        rightClickTitle(openHubs(*d.w).last());
        rightClickTitle(openHubs(*d.w).last());
        // Three is reached from zivovu6simple and zivovu4: the starting hub, zivovu6 and
        // zivovu6padd. From either of the other two, only two windows are ever open.
        EXPECT_LE(d.hubNames().size(), 3) << c.hub;
    }
    // The mode switched to decides the hub of the next start.
    ProgramFolderFixture pf;
    {
        auto p = startProgram(pf.root());
        ASSERT_TRUE(p->error.isEmpty()) << p->error;
        HubWindow* first = openHubs(*p->window).first();
        rightClickTitle(first);
        // Makes the test independent of the mode a fresh folder starts in. From zivovu6 one click
        // is enough; from zivovu6padd the first click leads to zivovu6 and this one leads back.
        // Either way two hubs are open and zivovu6padd is in front.
        if (first->objectName() == "zivovu6padd")
            rightClickTitle(openHubs(*p->window).last());
        EXPECT_EQ(openHubs(*p->window).last()->objectName(), "zivovu6padd");
        EXPECT_EQ(openHubs(*p->window).size(), 2);
    }
    // The first program has been destroyed at the end of its block, so this start has only the
    // stored mode to go by.
    auto again = startProgram(pf.root());
    ASSERT_TRUE(again->error.isEmpty()) << again->error;
    EXPECT_EQ(openHubs(*again->window).first()->objectName(), "zivovu6padd");
}

TEST(Hubs, TitleOfOtherHubsDoesNothing)
{
    Desk d;
    FakeTargets t;
    for (const char* name : {"zivovu7", "zivovu5padd", "zivovu7simple", "zivovu5simple"}) {
        const int before = d.num38();
        HubWindow* h = openHub(*d.w, name);
        // Counted after the hub has opened, so that only a window added by the right click would
        // change it.
        const int open = openHubs(*d.w).size();
        rightClickTitle(h);
        EXPECT_EQ(d.num38(), before) << name;
        EXPECT_EQ(openHubs(*d.w).size(), open) << name;
        EXPECT_EQ(openHubs(*d.w).last(), h) << name;
    }
}

TEST(Hubs, ButtonsOfTargetsNotYetBuiltAreDisabledUntilTheyRegister)
{
    Desk d;
    {
        FakeTargets t;
        // From here on the available set alone decides which targets can be opened.
        t.all = false;
        t.available = {"setupbusiness"};
        HubWindow* h = openHub(*d.w, "zivovu6");
        const int business = h->find("Business details");
        const int land = h->find("Land");
        EXPECT_TRUE(h->button(business)->isEnabled());
        EXPECT_FALSE(h->button(land)->isEnabled());
        // A disabled button must neither open anything nor take the mark.
        QTest::mouseClick(h->button(land), Qt::LeftButton);
        EXPECT_TRUE(t.opened.isEmpty());
        EXPECT_EQ(h->marked(), -1);
        // A target that registers while another screen is open counts once it returns.
        t.onOpen = [&](const QString&) { t.available << "suland"; };
        QTest::mouseClick(h->button(business), Qt::LeftButton);
        EXPECT_TRUE(h->button(land)->isEnabled());
    }
    // Through the target registry itself.
    HubWindow* simple = openHub(*d.w, "zivovu6simple");
    const int import = simple->find("Import cashflow data");
    // If the target were already registered, the change from disabled to enabled could not be
    // shown.
    ASSERT_FALSE(ui::hasTarget("getcofa2simple"));
    EXPECT_FALSE(simple->button(import)->isEnabled());
    int opened = 0;
    ui::registerTarget("getcofa2simple", [&](Session&, QWidget*) { ++opened; });
    // Registering alone does not reach a hub that is already open. Opening it again finds the same
    // window and refreshes its buttons, which is why the earlier pointer can be used below.
    openHub(*d.w, "zivovu6simple");
    ASSERT_TRUE(simple->button(import)->isEnabled());
    QTest::mouseClick(simple->button(import), Qt::LeftButton);
    EXPECT_EQ(opened, 1);
}

TEST(Hubs, AFailingTargetIsReportedAndTheHubStays)
{
    Desk d;
    FakeTargets t;
    tv::test::MessageRecorder messages;
    // Thrown from within a button click. Qt does not support exceptions that leave an event
    // handler, so the hub has to catch this one and show its text.
    t.onOpen = [](const QString&) { throw Error("The screen could not open."); };
    HubWindow* h = openHub(*d.w, "zivovu5");
    const int i = h->find("Ratios");
    QTest::mouseClick(h->button(i), Qt::LeftButton);
    EXPECT_EQ(messages.last(), "The screen could not open.");
    // The failed button keeps the mark, which shows the user where the error came from.
    EXPECT_EQ(h->marked(), i);
    EXPECT_TRUE(h->isVisible());
}

TEST(Hubs, LayoutKeepsEveryButtonInsideItsHubWithoutOverlap)
{
    for (const HubDef& def : hubDefs()) {
        const HubLayout l = layoutHub(def);
        // Button positions are relative to the hub's own top left corner, so the hub's rectangle
        // starts at 0, 0.
        const QRect hub(QPoint(0, 0), l.size);
        for (std::size_t i = 0; i < l.buttons.size(); ++i) {
            EXPECT_TRUE(hub.contains(l.buttons[i])) << def.name << " " << i;
            EXPECT_FALSE(l.buttons[i].intersects(l.title)) << def.name << " " << i;
            // Starts at i + 1, so each pair is compared once and no button is compared with
            // itself.
            for (std::size_t j = i + 1; j < l.buttons.size(); ++j)
                EXPECT_FALSE(l.buttons[i].intersects(l.buttons[j])) << def.name << " " << i << " " << j;
        }
        for (const QLine& line : l.lines)
            EXPECT_TRUE(l.panel.contains(line.p1()) && l.panel.contains(line.p2())) << def.name;
    }
}

TEST(Hubs, ReducedHubsStandCentred)
{
    Desk d;
    FakeTargets t;
    HubWindow* h = openHub(*d.w, "zivovu7simple");
    // Distance in pixels between the middle of the hub and the middle of the desktop, both in
    // desktop coordinates. Whole-pixel rounding can shift a centre, hence the tolerance of 1
    // below.
    auto offCentre = [&] {
        const QRect on(h->place(), h->size());
        return std::abs(on.center().x() - d.w->desktop()->rect().center().x());
    };
    EXPECT_LE(offCentre(), 1);
    d.w->resize(1400, 1000);
    // Lets waiting events run, so that the hub has followed the new size before it is measured.
    QCoreApplication::processEvents();
    EXPECT_LE(offCentre(), 1);
    // The hub is a window of its own, so its position is in screen coordinates, while place() is
    // relative to the desktop area.
    EXPECT_EQ(h->pos(), d.w->desktop()->mapToGlobal(h->place()));
}

TEST(Hubs, ShippedPicturesLoad)
{
    QSet<QString> names;
    for (const HubDef& def : hubDefs())
        for (const HubButton* b : hubButtons(def))
            if (b->picture)
                names << b->picture;
    // Pictures listed by name in addition to those in the hub tables. A name found in both is
    // checked once, because names is a set.
    for (const char* n : {"close.bmp", "save.bmp", "cancel.bmp", "delete.bmp", "upbig.bmp", "downbig.bmp", "excel.bmp",
                             "preview3.bmp", "print3.bmp", "items.bmp", "tick.bmp", "tick2.bmp", "cross.bmp", "cross2.bmp",
                             "calc2.bmp"})
        names << n;
    const QString bmps = tv::test::shippedDir() + "/bmps/";
    for (const QString& n : names) {
        const QImage im(bmps + n);
        ASSERT_FALSE(im.isNull()) << n;
        EXPECT_TRUE(im.hasAlphaChannel()) << n; // pictures stand on any button colour
        // An alpha channel may still be opaque throughout. The corner pixel shows that the
        // background has really been cut away.
        EXPECT_EQ(im.pixelColor(0, 0).alpha(), 0) << n;
    }
    EXPECT_FALSE(QImage(tv::test::shippedDir() + "/sysdata/village.bmp").isNull());
    EXPECT_FALSE(QIcon(bmps + "crdfleo4.ico").pixmap(32, 32).isNull());
    Desk d;
    HubWindow* h = openHub(*d.w, "zivovu6");
    // The checks above only prove that the files load; this one shows that a hub puts its picture
    // on the button.
    EXPECT_FALSE(h->button(h->find("Business details"))->icon().isNull());
}
