// The whole program as it is linked: every bar of the main menu, every hub
// button and every launcher reaches a screen that registers itself, so a
// renamed registration or a screen left out of the build cannot leave an entry
// that stays disabled for good.
#include "shell/launchers.h"
#include "shell/screens/hub.h"
#include "shell/screens/menu.h"
#include "ui/registry.h"

#include <gtest/gtest.h>

using namespace tv::shell;
using namespace tv::shell::screens;

namespace {

void expectOpens(const QString& target, const QString& where)
{
    EXPECT_TRUE(canOpen(target)) << qPrintable(where) << " names " << qPrintable(target) << ", which opens no screen of the program";
}

} // namespace

TEST(Program, EveryMenuBarHubButtonAndLauncherReachesARegisteredScreen)
{
    int checked = 0;
    for (const MenuBarEntry& b : menuBars()) {
        if (b.action == BarAction::Separator || b.action == BarAction::SubMenu)
            continue;
        expectOpens(QString::fromLatin1(b.target), QStringLiteral("menu bar \"%1\"").arg(QString::fromLatin1(b.caption)));
        ++checked;
    }
    for (const HubDef& h : hubDefs())
        for (const HubButton* b : hubButtons(h)) {
            const QString where = QStringLiteral("hub %1 button \"%2\"").arg(QString::fromLatin1(h.name), QString::fromLatin1(b->caption).trimmed());
            if (b->kind == HubKind::Action)
                expectOpens(QString::fromLatin1(b->target), where);
            else if (b->kind == HubKind::Move)
                EXPECT_TRUE(findHub(QString::fromLatin1(b->target))) << qPrintable(where) << " moves to no hub";
            else
                continue;
            ++checked;
        }
    for (const Launcher& l : launchers()) {
        expectOpens(QString::fromLatin1(l.name), QStringLiteral("launcher"));
        ++checked;
    }
    EXPECT_GT(checked, 150) << "the menu, hub and launcher tables were read";
}

// Screens reached only by name (the unattended imports, the maintainers'
// screens, the older forms) are registered too.
TEST(Program, ScreensWithoutAMenuEntryAreRegistered)
{
    for (const char* name : {"recalc", "zivovu2", "zivovu3", "testing", "copyyear", "suadjust", "adjustments", "ratiossum",
                             "importsheep", "getsheep", "getsheep2", "getsheep3", "getsheep4", "getsheep5", "getyields", "getyields2",
                             "getprices", "getprices2", "getprices3", "getpricescsiro", "percentiles", "sheepvalues", "newscreen",
                             "docu2", "docu4", "docu4gbr", "concept", "copydocu", "colour", "exprotations", "chartimport"})
        EXPECT_TRUE(tv::ui::hasTarget(QString::fromLatin1(name))) << name;
}
