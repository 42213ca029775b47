/*
 * Holds the main menu as two constant tables and turns them into Qt menus whose opening actions
 * carry a target name. A click goes to openByName, which looks for a launcher of that name first
 * and hands other names to the target registry, showing exceptions as messages. The same lookup,
 * through canOpen, decides whether an action is enabled, both when a pop-up is filled and whenever
 * it is about to show. Static objects register the print set-up target and the start-up hook, so
 * both are in place before the program asks for them.
 */
#include "shell/screens/menu.h"

#include "shell/launchers.h"
#include "shell/screens/mainwindow.h"
#include "shell/screens/program.h"
#include "session/session.h"
#include "store/error.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrinter>
#include <QShortcut>

#include <exception>

namespace tv::shell::screens {

namespace {

using A = BarAction;

// The order here is the order on the bar. The second string is the key that rows of kBars carry in
// their first field, and it can differ from the caption: "Tools" drops down "newitem". A key that
// matches no row gives an empty pop-up. Keep the captions' first letters distinct, because
// installMainMenu makes an Alt shortcut of each and Qt activates neither of two equal shortcuts.
constexpr MenuPad kPads[] = {
    {"File", "file"},           {"Setup", "setup"},     {"Planning", "planning"}, {"Adjustments", "adjustment"},
    {"Reports", "reports"},     {"Tools", "newitem"},   {"Help", "help"},
};

// Rows are picked out by their key, so only the order among rows of the same pop-up shows. The
// target of a SubMenu row is the key of another pop-up: "Enterprises" under "setup" leads to the
// "enterprise" rows. These links must not form a loop, since fillMenu follows them by recursion
// with no depth limit. One target may stand in several rows, as "ledgers" and "transfers" do.
constexpr MenuBarEntry kBars[] = {
    {"file", "Printer preferences", A::Dialog, kPrintSetupTarget},
    {"file", "Select default printer", A::Program, "defaultprinter"},
    {"file", "Select default PDF", A::Program, "defaultpdf"},
    {"file", nullptr, A::Separator, nullptr},
    {"file", "Create a new business", A::Launcher, "newbusiness"},
    {"file", nullptr, A::Separator, nullptr},
    {"file", "Create a backup folder", A::Screen, "createfolder"},
    {"file", "Create a folder and backup current data", A::Screen, "folderbackup"},
    {"file", nullptr, A::Separator, nullptr},
    {"file", "Backup (quick) current data to Hard disk", A::Screen, "backup"},
    {"file", "Retrieve (quick) from Hard disk into current data", A::Screen, "restor"},
    {"file", nullptr, A::Separator, nullptr},
    {"file", "Backup current data to another folder or drive", A::Screen, "backuptoa"},
    {"file", "Retrieve data from another folder or drive", A::Screen, "restora"},
    {"file", nullptr, A::Separator, nullptr},
    {"file", "Delete a folder", A::Screen, "delfolder"},
    {"file", nullptr, A::Separator, nullptr},
    {"file", "Exit", A::Screen, "bkupcheck"},

    {"setup", "Business details", A::Screen, "setupbusiness"},
    {"setup", nullptr, A::Separator, nullptr},
    {"setup", "Paddocks", A::Screen, "paddock2"},
    {"setup", nullptr, A::Separator, nullptr},
    {"setup", "Enterprises", A::SubMenu, "enterprise"},
    {"setup", nullptr, A::Separator, nullptr},
    {"setup", "Cashflow rows", A::Launcher, "ledgers"},
    {"setup", nullptr, A::Separator, nullptr},
    {"setup", "Nominate some specific cashflow rows", A::Screen, "selectledger"},
    {"setup", nullptr, A::Separator, nullptr},
    {"setup", "Opening balance sheet", A::SubMenu, "openingbal"},
    {"setup", nullptr, A::Separator, nullptr},
    {"setup", "Costs in Gross Margins", A::Screen, "suproducts"},
    {"setup", nullptr, A::Separator, nullptr},
    {"setup", "Allocate costs to Net margins", A::Launcher, "assetalloc"},

    {"enterprise", "Create enterprises", A::Screen, "suent"},
    {"enterprise", nullptr, A::Separator, nullptr},
    {"enterprise", "Select enterprises", A::Screen, "selectent"},

    {"openingbal", "Trading accounts", A::Launcher, "suta"},
    {"openingbal", nullptr, A::Separator, nullptr},
    {"openingbal", "Land", A::Screen, "suland"},
    {"openingbal", nullptr, A::Separator, nullptr},
    {"openingbal", "Non-current assets", A::Screen, "suassets"},
    {"openingbal", nullptr, A::Separator, nullptr},
    {"openingbal", "Other balance sheet items", A::Screen, "openbal"},

    {"planning", "Crops", A::SubMenu, "crops"},
    {"planning", nullptr, A::Separator, nullptr},
    {"planning", "Pastures", A::SubMenu, "pastures"},
    {"planning", nullptr, A::Separator, nullptr},
    {"planning", "Breeding livestock", A::SubMenu, "breedingli"},
    {"planning", nullptr, A::Separator, nullptr},
    {"planning", "Trading livestock", A::SubMenu, "tradingliv"},
    {"planning", nullptr, A::Separator, nullptr},
    {"planning", "Other enterprises", A::Launcher, "gmo"},
    {"planning", nullptr, A::Separator, nullptr},
    {"planning", "Non enterprise items", A::Launcher, "costs"},
    {"planning", nullptr, A::Separator, nullptr},
    {"planning", "Non-current assets", A::SubMenu, "noncurrent"},

    {"crops", "Select paddocks", A::Launcher, "croppadd"},
    {"crops", nullptr, A::Separator, nullptr},
    {"crops", "Trading account movements", A::Launcher, "livemovec"},
    {"crops", nullptr, A::Separator, nullptr},
    {"crops", "Closing values", A::Launcher, "tradaccc"},
    {"crops", nullptr, A::Separator, nullptr},
    {"crops", "Crop gross margins", A::Launcher, "gmc"},

    {"pastures", "Select paddocks", A::Launcher, "pastpadd"},
    {"pastures", nullptr, A::Separator, nullptr},
    {"pastures", "Pasture gross margins", A::Launcher, "gmp"},

    {"breedingli", "Trading acc movements", A::Launcher, "livemoveb"},
    {"breedingli", nullptr, A::Separator, nullptr},
    {"breedingli", "Transfers between trading accounts", A::Launcher, "transfers"},
    {"breedingli", nullptr, A::Separator, nullptr},
    {"breedingli", "Closing values", A::Launcher, "tradaccb"},
    {"breedingli", nullptr, A::Separator, nullptr},
    {"breedingli", "Gross margins", A::Launcher, "gmb"},

    {"tradingliv", "Trading acc movements", A::Launcher, "livemovet"},
    {"tradingliv", nullptr, A::Separator, nullptr},
    {"tradingliv", "Transfers between trading accounts", A::Launcher, "transfers"},
    {"tradingliv", nullptr, A::Separator, nullptr},
    {"tradingliv", "Closing values", A::Launcher, "tradacct"},
    {"tradingliv", nullptr, A::Separator, nullptr},
    {"tradingliv", "Gross margins", A::Launcher, "gmt"},

    {"noncurrent", "Buy land", A::Launcher, "landbuy"},
    {"noncurrent", nullptr, A::Separator, nullptr},
    {"noncurrent", "Sell land", A::Launcher, "landsell"},
    {"noncurrent", nullptr, A::Separator, nullptr},
    {"noncurrent", "Revalue land", A::Launcher, "landrevalue"},
    {"noncurrent", nullptr, A::Separator, nullptr},
    {"noncurrent", "Non-current asset purchases", A::Launcher, "ncabuy"},
    {"noncurrent", nullptr, A::Separator, nullptr},
    {"noncurrent", "Non-current asset sales", A::Launcher, "ncasell"},

    {"adjustment", "Scenario", A::Screen, "scenario"},
    {"adjustment", nullptr, A::Separator, nullptr},
    {"adjustment", "Adjustment values for all years", A::Launcher, "suadjust2"},
    {"adjustment", nullptr, A::Separator, nullptr},
    {"adjustment", "Adjustment reports for all years", A::Launcher, "adjustments2"},
    {"adjustment", nullptr, A::Separator, nullptr},
    {"adjustment", "Copy base year with adjustments", A::Launcher, "copyyear2"},

    {"reports", "List movements", A::Screen, "movements"},
    {"reports", "List values for Gross Margins", A::Screen, "inventory"},
    {"reports", nullptr, A::Separator, nullptr},
    {"reports", "Cashflow by year", A::Screen, "cashflow"},
    {"reports", "Cashflow summary", A::Screen, "cashflow2"},
    {"reports", nullptr, A::Separator, nullptr},
    {"reports", "Profit and loss", A::Screen, "pl"},
    {"reports", "Profit and Loss summary", A::Screen, "pl2"},
    {"reports", nullptr, A::Separator, nullptr},
    {"reports", "Balance Sheet", A::Screen, "balsheet"},
    {"reports", "Balance Sheet summary", A::Screen, "balsheet2"},
    {"reports", nullptr, A::Separator, nullptr},
    {"reports", "Depreciation schedule", A::Screen, "depn"},
    {"reports", nullptr, A::Separator, nullptr},
    {"reports", "Ratios", A::Screen, "ratios"},
    {"reports", nullptr, A::Separator, nullptr},
    {"reports", "Enterprises", A::SubMenu, "reportsent"},

    {"reportsent", "Trading accounts", A::Screen, "tradreport"},
    {"reportsent", "Trading schedules summary", A::Screen, "tradreport2"},
    {"reportsent", "Trading schedule transfers and fed out", A::Screen, "tradreport3"},
    {"reportsent", nullptr, A::Separator, nullptr},
    {"reportsent", "Gross and Net margins", A::Launcher, "gmreport"},
    {"reportsent", nullptr, A::Separator, nullptr},
    {"reportsent", "Enterprise comparisons", A::Launcher, "entreport"},
    {"reportsent", nullptr, A::Separator, nullptr},
    {"reportsent", "Crop rotations", A::Launcher, "rotations"},

    {"newitem", "Import data", A::Launcher, "importdata"},
    {"newitem", "Export Cashflow budgets as Excel", A::Screen, "expexcel"},
    {"newitem", "Export base year cashflow as CSV", A::Screen, "expexcel2"},
    {"newitem", "Export Cashflow summary", A::Screen, "expcashflow2"},
    {"newitem", "Export Balance Sheet summary", A::Screen, "expbalsheet2"},
    {"newitem", "Export BS summary as CSV", A::Screen, "expbalsheet3"},
    {"newitem", "Export P&L summary", A::Screen, "exportpl2"},
    {"newitem", "Export PL summary as CSV", A::Screen, "exportpl3"},
    {"newitem", nullptr, A::Separator, nullptr},
    {"newitem", "Import chart of accounts", A::Launcher, "ledgers"},
    {"newitem", "Import asset register", A::Screen, "importassets"},
    {"newitem", "Import opening balance sheet values", A::Screen, "importtb"},
    {"newitem", nullptr, A::Separator, nullptr},
    {"newitem", "Utilities", A::Screen, "utils"},

    {"help", "Screen help documentation", A::Screen, "docu3"},
    {"help", nullptr, A::Separator, nullptr},
    {"help", "Concept documentation", A::Screen, "concept3"},
    {"help", nullptr, A::Separator, nullptr},
    {"help", "About", A::Screen, "help"},
};

// Set on the actions that open something. Separators and sub-menu entries lack it, which is how
// refreshMenu knows to leave them alone.
const char* const kTargetProperty = "tvTarget";

// A caption is shown as it stands: an ampersand is a character, not a mnemonic.
QString shown(const char* caption) { return QString::fromUtf8(caption).replace('&', QStringLiteral("&&")); }

// Fills one pop-up by scanning the whole table for its key, and calls itself for each sub-menu
// row. The session is kept by reference in the click handlers, so it must outlive the menus;
// Program's destructor sees to that by dropping the window first.
void fillMenu(QMenu* menu, const QString& popup, Session& s, QWidget* parent)
{
    // With the key as object name, a pop-up can be found through findChild whatever its caption
    // says.
    menu->setObjectName(popup);
    for (const MenuBarEntry& b : kBars) {
        if (popup != QLatin1String(b.popup))
            continue;
        // A separator row has neither caption nor target, so it is dealt with before either is
        // read.
        if (b.action == A::Separator) {
            menu->addSeparator();
            continue;
        }
        // Here the target names a pop-up and not something to open. The entry therefore gets no
        // target property and stays enabled, even when every bar below it is disabled.
        if (b.action == A::SubMenu) {
            QMenu* sub = menu->addMenu(shown(b.caption));
            fillMenu(sub, QString::fromLatin1(b.target), s, parent);
            continue;
        }
        const QString target = QString::fromLatin1(b.target);
        // Doubling the ampersand keeps it visible: "Export P&L summary" is passed as "Export P&&L
        // summary", which Qt draws with a single ampersand. Screen, Launcher, Program and Dialog
        // rows are all treated alike from here on, because openByName works from the name alone.
        QAction* a = menu->addAction(shown(b.caption));
        a->setProperty(kTargetProperty, target);
        // The guarded pointer turns null if the parent widget is destroyed before a click, so the
        // handler never passes on a dangling pointer.
        QPointer<QWidget> owner(parent);
        QObject::connect(a, &QAction::triggered, menu, [target, &s, owner] { openByName(target, s, owner.data()); });
    }
    // Targets can be registered after the menu was built, so the state is worked out again each
    // time the pop-up opens.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { refreshMenu(menu); });
    // Gives the actions their right state at once, also for a pop-up that has not yet been shown.
    refreshMenu(menu);
}

// The platform's print set-up: the user adjusts the default printer's page
// there; the program keeps nothing of it.
const ui::TargetRegistration printSetup(QString::fromLatin1(kPrintSetupTarget), [](Session& s, QWidget* parent) {
    // A new QPrinter stands for the system's default printer. The session's own choice replaces it
    // only when one is set. The object lives just for this call, so page settings made in the
    // dialog go with it.
    QPrinter printer;
    if (!s.g.gbldefaultprinter.isEmpty())
        printer.setPrinterName(s.g.gbldefaultprinter);
    QPageSetupDialog dlg(&printer, parent);
    dlg.exec();
});

// Start-up installs this menu in place of its minimal one.
const struct MenuInstaller {
    // Runs during static initialisation. The order between source files does not matter, because
    // startupHooks() creates its object on first use.
    MenuInstaller() { startupHooks().installMenu = [](MainWindow& w) { installMainMenu(w); }; }
} menuInstaller;

} // namespace

// The span looks into a constant array that lasts as long as the program, so callers may keep it.
std::span<const MenuPad> menuPads() { return kPads; }
std::span<const MenuBarEntry> menuBars() { return kBars; }

// A launcher is judged by the screen it leads to, not by its own name. Its condition is not tested
// here, so an enabled bar can still answer a click with a notice instead of a screen.
bool canOpen(const QString& target)
{
    if (const Launcher* l = findLauncher(target))
        return ui::hasTarget(QString::fromLatin1(l->screen));
    return ui::hasTarget(target);
}

// For a launcher the steps are: find its screen, prepare the launch, then open the screen. Clicks
// arrive from Qt's event loop, which exceptions must not pass through, so both kinds caught here
// end as a message and a false result.
bool openByName(const QString& target, Session& s, QWidget* parent)
{
    try {
        if (const Launcher* l = findLauncher(target)) {
            const QString screen = QString::fromLatin1(l->screen);
            // Tested before prepareLaunch is given the database, so a launcher without a
            // registered screen stops here with nothing prepared.
            if (!ui::hasTarget(screen))
                return false;
            // An empty notice means the launch may go ahead; any text is the reason shown to the
            // user for refusing it.
            const QString notice = prepareLaunch(s.db, *l);
            if (!notice.isEmpty()) {
                ui::inform(parent, QStringLiteral("Tillvane"), notice);
                return false;
            }
            return ui::openTarget(screen, s, parent);
        }
        // Names outside the launcher table, such as "printsetup" or "defaultprinter", go straight
        // to the registry.
        return ui::openTarget(target, s, parent);
    } catch (const Error& e) {
        // Handlers are tried in order, so a store Error gets its own display even where it would
        // also match std::exception.
        ui::showError(parent, e);
    } catch (const std::exception& e) {
        ui::showUnexpected(parent, 0, QString::fromLocal8Bit(e.what()));
    }
    // Reached only after one of the handlers has shown its message.
    return false;
}

void refreshMenu(QMenu* menu)
{
    for (QAction* a : menu->actions()) {
        const QVariant t = a->property(kTargetProperty);
        // The property is invalid on separators and sub-menu entries, which keep the state they
        // have.
        if (t.isValid())
            a->setEnabled(canOpen(t.toString()));
    }
}

void buildMenuBar(QMenuBar* bar, Session& s, QWidget* parent)
{
    // Removes the pads of an earlier build, so building again does not show them twice.
    bar->clear();
    for (const MenuPad& p : kPads) {
        QMenu* m = bar->addMenu(QString::fromLatin1(p.caption));
        fillMenu(m, QString::fromLatin1(p.popup), s, parent);
    }
}

void installMainMenu(MainWindow& w)
{
    // QMainWindow creates an empty menu bar on the first call if the window has none.
    QMenuBar* bar = w.menuBar();
    buildMenuBar(bar, w.session(), &w);
    // Alt and the caption's first letter drop a pad down; the captions show
    // no underlined letter.
    for (QAction* pad : bar->actions()) {
        // Qt's key codes for the letters equal their upper-case character codes, so "File" gives F
        // and the shortcut Alt+F. The caption must not be empty, since its first character is read
        // without a test.
        const QChar first = pad->text().at(0).toUpper();
        auto* key = new QShortcut(QKeySequence(Qt::ALT | Qt::Key(first.unicode())), &w);
        key->setObjectName(QStringLiteral("alt+") + pad->text());
        // The handler holds the pad actions made by buildMenuBar above, so the shortcuts have to
        // be set up after the bar is filled.
        QObject::connect(key, &QShortcut::activated, bar, [bar, pad] { bar->setActiveAction(pad); });
    }
    bar->setVisible(true);
    bar->setEnabled(true);
}

} // namespace tv::shell::screens
