// Every registered target opened by name, as the menu and the hubs open it:
// each screen it shows stays where it opens or can be moved, and has a close
// box or not, as its own description gives it. The table is written from the
// descriptions, not from the program's lists, so a name left out of
// ui::fixedInPlaceScreens() or a close box given by mistake shows here.
#include "sessionfixture.h"
#include "ui/pickers.h"
#include "ui/registry.h"
#include "ui/screen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMap>
#include <QPointer>
#include <QTimer>

using namespace tv;

namespace {

constexpr bool Fixed = false, Movable = true;
constexpr bool NoClose = false, Close = true;

struct Window {
    QString name;
    bool movable;
    bool closeBox;
    bool operator==(const Window& o) const { return name == o.name && movable == o.movable && closeBox == o.closeBox; }
};

QString describe(const QList<Window>& ws)
{
    QStringList out;
    for (const Window& w : ws)
        out << w.name + (w.movable ? " movable" : " fixed") + (w.closeBox ? " with a close box" : " without a close box");
    return out.isEmpty() ? QStringLiteral("(no screen)") : out.join(QStringLiteral("; "));
}

// Target -> the screens it shows, in order. A target with no entry here fails.
const QMap<QString, QList<Window>>& described()
{
    static const QMap<QString, QList<Window>> t{
        // Targets that show no screen of their own kind: printer dialogs, the
        // help viewer (a window of its own, checked below), panels that no
        // menu opens, and the chart import, which only reports.
        {"defaultpdf", {}},
        {"defaultprinter", {}},
        {"printsetup", {}},
        {"docu2", {}},
        {"zivovu2", {}},
        {"zivovu3", {}},
        {"testing", {}},
        {"chartimport", {}},
        // the exit question
        {"bkupcheck", {{"bkupcheck", Fixed, Close}}},
        // business set-up
        {"setupbusiness", {{"setupbusiness", Movable, Close}}},
        {"ledgers", {{"ledgers", Movable, Close}}},
        {"selectledger", {{"selectledger", Movable, Close}}},
        {"newbusiness", {{"newbusiness", Movable, Close}}},
        {"suent", {{"suent", Fixed, Close}}},
        {"selectent", {{"selectent", Movable, Close}}},
        {"paddock", {{"paddock", Movable, Close}}},
        {"paddock2", {{"paddock2", Movable, Close}}},
        {"selectpaddock", {{"selectpaddock", Movable, Close}}},
        {"croppadd", {{"selectpaddock", Movable, Close}}},
        {"pastpadd", {{"selectpaddock", Movable, Close}}},
        {"allocatepaddock", {{"allocatepaddock", Movable, Close}}},
        {"allocatepaddock2", {{"allocatepaddock2", Movable, Close}}},
        // trading accounts: the movement, closing-value and transfer screens
        // are left only through Exit; the three reports stay in place
        {"livemove2", {{"livemovec", Movable, NoClose}}},
        {"livemovec", {{"livemovec", Movable, NoClose}}},
        {"suta", {{"suta", Movable, Close}}},
        {"tradacc", {{"tradacc", Movable, NoClose}}},
        {"transfers", {{"transfers", Movable, NoClose}}},
        {"movements", {{"movements", Movable, NoClose}}},
        {"tradreport", {{"tradreport", Fixed, NoClose}}},
        {"tradreport2", {{"tradreport2", Fixed, NoClose}}},
        {"tradreport3", {{"tradreport3", Fixed, NoClose}}},
        // balance-sheet assets
        {"depn", {{"depn", Movable, NoClose}}},
        {"suassets", {{"suassets", Movable, Close}}},
        {"importassets", {{"importassets", Movable, NoClose}}},
        {"ncabuy", {{"ncabuy", Fixed, NoClose}}},
        {"ncasell", {{"ncasell", Fixed, NoClose}}},
        {"openbal", {{"openbal", Fixed, Close}}},
        {"suland", {{"suland", Movable, Close}}},
        {"landbuy", {{"landbuy", Movable, Close}}},
        {"landsell", {{"landsell", Movable, NoClose}}},
        {"landrevalue", {{"landrevalue", Movable, NoClose}}},
        // gross margins
        {"gm", {{"gm", Movable, NoClose}}},
        {"gmcrop", {{"gmcrop", Movable, NoClose}}},
        {"gmpasture", {{"gmpasture", Movable, NoClose}}},
        {"gmanimal", {{"gmanimal", Movable, NoClose}}},
        {"gmbypaddock", {{"gmbypaddock", Movable, NoClose}}},
        {"gmpadd", {{"gmpadd", Movable, NoClose}}},
        {"costs", {{"costs", Movable, NoClose}}},
        {"suproducts", {{"suproducts", Fixed, Close}}},
        {"inventory", {{"inventory", Fixed, NoClose}}},
        {"assetallocation", {{"assetallocation", Movable, Close}}},
        {"gmreport", {{"gmreport", Fixed, NoClose}}},
        {"entreport", {{"entreport", Movable, NoClose}}},
        {"rotations", {{"rotations", Movable, NoClose}}},
        {"colour", {{"colour", Movable, NoClose}}},
        {"exprotations", {{"exprotations", Movable, Close}}},
        // the cashflow engine
        {"cashflowenter", {{"cashflowenter", Movable, Close}}},
        {"loanschedule", {{"loanschedule", Movable, Close}}},
        {"recalc", {{"recalc", Fixed, NoClose}}},
        {"cashflow", {{"cashflow", Fixed, Close}}},
        // statements: the summary of profit and loss has the window of the
        // one-year statement, the older ratio screen that of its successor
        {"pl", {{"pl", Fixed, NoClose}}},
        {"pl2", {{"pl2", Fixed, NoClose}}},
        {"balsheet", {{"balsheet", Fixed, Close}}},
        {"balsheet2", {{"balsheet2", Fixed, Close}}},
        {"cashflow2", {{"cashflow2", Movable, Close}}},
        {"ratios", {{"ratios", Fixed, Close}}},
        {"ratiossum", {{"ratiossum", Fixed, Close}}},
        // scenarios and adjustments
        {"scenario", {{"scenario", Movable, Close}}},
        {"suadjust2", {{"suadjust2", Movable, Close}}},
        {"copyyear2", {{"copyyear2", Movable, Close}}},
        {"adjustments2", {{"adjustments2", Movable, NoClose}}},
        {"copyyear", {{"copyyear", Movable, Close}}},
        {"suadjust", {{"suadjust", Movable, Close}}},
        {"adjustments", {{"adjustments", Movable, NoClose}}},
        // imports
        {"getcofa", {{"getcofa", Movable, Close}}},
        {"getcofa2", {{"getcofa2", Movable, Close}}},
        {"getcofa2simple", {{"getcofa2simple", Movable, Close}}},
        {"importtb", {{"importtb", Fixed, NoClose}}},
        {"importdata", {{"importdata", Movable, NoClose}}},
        // exports: the CSV twins have their workbook screens' windows
        {"expexcel", {{"expexcel", Movable, Close}}},
        {"expexcel2", {{"expexcel2", Movable, Close}}},
        {"expcashflow2", {{"expcashflow2", Movable, Close}}},
        {"expbalsheet2", {{"expbalsheet2", Movable, Close}}},
        {"expbalsheet3", {{"expbalsheet3", Movable, Close}}},
        {"exportpl2", {{"exportpl2", Fixed, NoClose}}},
        {"exportpl3", {{"exportpl3", Fixed, NoClose}}},
        // backups
        {"backup", {{"backup", Fixed, Close}}},
        {"restor", {{"restor", Fixed, Close}}},
        {"createfolder", {{"createfolder", Fixed, Close}}},
        {"folderbackup", {{"folderbackup", Fixed, Close}}},
        {"delfolder", {{"delfolder", Fixed, Close}}},
        {"backuptoa", {{"backuptoa", Fixed, Close}}},
        {"restora", {{"restora", Fixed, Close}}},
        // risk-analysis input
        {"importsheep",
         {{"getsheep5", Movable, NoClose}, {"getyields2", Movable, NoClose}, {"getprices3", Movable, NoClose}}},
        {"getsheep5", {{"getsheep5", Movable, NoClose}}},
        {"getsheep4", {{"getsheep4", Fixed, NoClose}}},
        {"getyields2", {{"getyields2", Movable, NoClose}}},
        {"getprices3", {{"getprices3", Movable, NoClose}}},
        {"getprices2", {{"getprices2", Movable, Close}}},
        {"getprices", {{"getprices", Movable, Close}}},
        {"percentiles", {{"percentiles", Fixed, Close}}},
        {"sheepvalues", {{"sheepvalues", Fixed, Close}}},
        {"getyields", {{"getyields", Movable, Close}}},
        {"getpricescsiro", {{"getpricescsiro", Movable, Close}}},
        {"getsheep3", {{"getsheep3", Movable, Close}}},
        {"newscreen", {{"newscreen", Fixed, Close}}},
        {"getsheep", {{"getsheep", Movable, Close}}},
        {"getsheep2", {{"getsheep2", Fixed, Close}}},
        // help: the browsers and About stay in place, the authoring screens
        // are left only through Exit, and the concept editor stays in place
        {"docu3", {{"docu3", Fixed, Close}}},
        {"concept3", {{"concept3", Fixed, Close}}},
        {"help", {{"help", Fixed, NoClose}}},
        {"docu4", {{"docu4", Movable, NoClose}}},
        {"docu4gbr", {{"docu4gbr", Movable, NoClose}}},
        {"docuedit", {{"docu4", Movable, NoClose}}},
        {"concept", {{"concept", Fixed, NoClose}}},
        {"copydocu", {{"copydocu", Movable, Close}}},
        {"utils", {{"utils", Fixed, NoClose}}},
    };
    return t;
}

} // namespace

TEST(ScreenWindows, EveryScreenIsMovableAndHasACloseBoxAsItsDescriptionSays)
{
    test::SessionFixture f;
    f.s.db.exec("UPDATE general SET num46 = 1"); // a backup is due, so the exit's question shows
    test::MessageRecorder answers(false); // every question answered No
    ui::setPickerHook([](const QString&) { return QString(); });
    // Windows that are not our screens (printer dialogs, the help viewer) are
    // put away as they come up.
    QTimer sweeper;
    sweeper.setInterval(5);
    QObject::connect(&sweeper, &QTimer::timeout, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()); d && !qobject_cast<ui::Screen*>(d))
            d->reject();
    });
    sweeper.start();

    QStringList targets = ui::targetNames();
    targets.removeAll(QStringLiteral("exit")); // ends the program
    for (const QString& name : targets) {
        ASSERT_TRUE(described().contains(name)) << "no description for " << qPrintable(name);
        QList<Window> shown;
        ui::setScreenShownHook([&](ui::Screen& w) {
            shown << Window{w.objectName(), w.isMovable(), w.hasCloseBox()};
            QPointer<QDialog> d(&w);
            QTimer::singleShot(0, [d] {
                if (d)
                    d->done(QDialog::Rejected);
            });
        });
        ui::openTarget(name, f.s, nullptr);
        ui::setScreenShownHook(nullptr);
        EXPECT_EQ(describe(shown), describe(described().value(name))) << qPrintable(name);
    }
    for (const QString& name : described().keys())
        EXPECT_TRUE(targets.contains(name)) << qPrintable(name) << " is described but not registered";
    ui::setPickerHook(nullptr);
}

TEST(ScreenWindows, TheHelpViewerCanBeMovedAndClosed)
{
    test::SessionFixture f;
    Qt::WindowFlags flags;
    bool fixedSize = false;
    QTimer::singleShot(0, [&] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            flags = d->windowFlags();
            fixedSize = d->minimumSize() == d->maximumSize();
            d->reject();
        }
    });
    ui::openTarget(QStringLiteral("docu2"), f.s, nullptr);
    EXPECT_TRUE(fixedSize); // no resize strip drawn along its bottom
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
}
