#pragma once
#include <QString>

#include <span>

class QMenu;
class QMenuBar;
class QWidget;

namespace tv::shell {
struct Session;
}

namespace tv::shell::screens {

class MainWindow;

// The main menu as data: seven pads, each dropping down its pop-up; a bar
// opens a screen, runs a launcher or a program, shows a platform dialog or
// opens a sub-menu (whose bars are the rows of that pop-up).
enum class BarAction { Screen, Launcher, Program, Dialog, SubMenu, Separator };

struct MenuPad {
    const char* caption;
    const char* popup;
};

struct MenuBarEntry {
    const char* popup;   // the pop-up the bar belongs to
    const char* caption; // shown exactly so; null for a separator line
    BarAction action;
    const char* target;  // target name, or the sub-menu's pop-up
};

std::span<const MenuPad> menuPads();
std::span<const MenuBarEntry> menuBars();

// The target of the print set-up bar.
inline constexpr const char* kPrintSetupTarget = "printsetup";

// Whether the menu or a hub can open a target now: a registered target, or a
// launcher of the launcher table whose screen is registered.
bool canOpen(const QString& target);

// Opens a target as the menu and the hubs do. A launcher of the launcher
// table hands over its enterprise type and tests its condition first; when
// the condition fails the user is told why and nothing opens. Errors are
// shown, not thrown. False when nothing was opened.
bool openByName(const QString& target, Session& s, QWidget* parent);

// Builds the menu bar of w from the table. Bars whose target is not available
// are disabled; every pop-up checks again as it is about to show, so targets
// registered later count.
void installMainMenu(MainWindow& w);
void buildMenuBar(QMenuBar* bar, Session& s, QWidget* parent);
// Enables or disables the bars of one pop-up by whether their targets can open.
void refreshMenu(QMenu* menu);

} // namespace tv::shell::screens
