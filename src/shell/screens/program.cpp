/*
 * Brings the program up, runs its event loop and takes it down again. The session is started
 * first, because the window, menu and hub built afterwards read from it; a store Error undoes the
 * start and leaves its text in the returned Program. The window holds a reference to the session
 * and must go before it.
 */
#include "shell/screens/program.h"

#include "platform/files.h"
#include "platform/printers.h"
#include "shell/screens/mainwindow.h"
#include "session/session.h"
#include "store/error.h"
#include "ui/backdrop.h"
#include "ui/messages.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>

namespace tv::shell::screens {

StartupHooks& startupHooks()
{
    static StartupHooks h;
    return h;
}

Program::~Program()
{
    // Done by hand because members are destroyed only after this body, when endSession would
    // already have closed the databases under a living window.
    window.reset();
    if (session)
        endSession(*session);
}

namespace {
void installMinimalMenu(MainWindow& w)
{
    QMenu* file = w.menuBar()->addMenu(QStringLiteral("File"));
    file->addAction(QStringLiteral("Exit"), &w, [&w] { w.endProgram(); });
}
} // namespace

std::unique_ptr<Program> startProgram(const QString& folder)
{
    auto p = std::make_unique<Program>();
    p->session = std::make_unique<Session>();
    Session& s = *p->session;
    s.folder = ProgramFolder(folder);
    try {
        startSession(s, platform::systemPrinters());
        if (QScreen* scr = QGuiApplication::primaryScreen()) {
            s.g.gblscrwdth = scr->size().width();
            s.g.gblscrhgt = scr->size().height();
        }
        QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia));
        p->window = std::make_unique<MainWindow>(s);
        MainWindow& w = *p->window;
        ui::setMainWindow(&w);
        w.setWindowTitle(s.captionBeforeUpgrade.isEmpty() ? s.caption() : s.captionBeforeUpgrade);
        if (startupHooks().installMenu)
            startupHooks().installMenu(w);
        else
            installMinimalMenu(w);
        // Maximised; the geometry is given too, for desktops without a window manager.
        if (QScreen* scr = QGuiApplication::primaryScreen())
            w.setGeometry(scr->availableGeometry());
        w.showMaximized();
        // Without this picture neither the backdrop nor the first hub opens, and hubModeInForce is
        // not set here.
        if (QFileInfo::exists(platform::pathCaseless(s.folder.sysdata(), QStringLiteral("village.bmp")))) {
            s.g.gblsimple = s.db.scalar(QStringLiteral("SELECT num38 FROM general LIMIT 1")).toInt();
            s.g.hubModeInForce = true;
            ui::openBackdrop(s.g);
            if (startupHooks().openSetupHub)
                startupHooks().openSetupHub(w, s.g.gblsimple);
        }
        // Queued, so the warnings wait for the event loop and do not hold up start-up. Each call
        // carries its own copy of the text.
        for (const QString& n : s.notices)
            QMetaObject::invokeMethod(&w, [&w, n] { ui::warn(&w, QStringLiteral("Tillvane"), n); }, Qt::QueuedConnection);
        const QString icon = platform::pathCaseless(s.folder.bmps(), QStringLiteral("crdfleo4.ico"));
        if (QFileInfo::exists(icon))
            w.setWindowIcon(QIcon(icon));
    } catch (const Error& e) {
        p->error = e.text();
        p->window.reset();
        // Also gives back the folder lock, so another start in the same folder is not refused.
        endSession(s);
        p->session.reset();
    }
    return p;
}

int runProgram(const QString& folder)
{
    auto p = startProgram(folder);
    if (!p->error.isEmpty()) {
        QMessageBox::warning(nullptr, QStringLiteral("Tillvane"), p->error);
        return 1;
    }
    const int rc = QApplication::exec();
    // Clears the shared pointer before p, and the window with it, is destroyed on return.
    ui::setMainWindow(nullptr);
    return rc;
}

} // namespace tv::shell::screens
