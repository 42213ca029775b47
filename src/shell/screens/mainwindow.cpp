#include "shell/screens/mainwindow.h"

#include "session/session.h"
#include "store/error.h"
#include "ui/messages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPalette>
#include <QStatusBar>

namespace tv::shell::screens {

MainWindow::MainWindow(Session& s) : s_(s), desktop_(new QWidget(this))
{
    setObjectName(QStringLiteral("screen"));
    QPalette p = desktop_->palette();
    p.setColor(QPalette::Window, QColor(redOf(s.g.gbldesktop), greenOf(s.g.gbldesktop), blueOf(s.g.gbldesktop)));
    desktop_->setPalette(p);
    desktop_->setAutoFillBackground(true);
    setCentralWidget(desktop_);
    setStatusBar(nullptr);
    // The program ends through File, Exit alone, so the window offers no close
    // box (CustomizeWindowHint keeps a window manager from adding one).
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
}

void MainWindow::endProgram()
{
    // The kept settings hold what the program started with, so a write that
    // fails loses nothing; refusing to end would leave the user no way out.
    try {
        writeKeptSettings(s_);
    } catch (const Error& e) {
        ui::showError(this, e);
    }
    ending_ = true;
    QApplication::closeAllWindows();
    QApplication::exit(0);
}

void MainWindow::closeEvent(QCloseEvent* e)
{
    if (ending_) {
        e->accept();
        return;
    }
    // Alt+F4 or a desktop's own close still asks: say what ends the program.
    e->ignore();
    ui::inform(this, QStringLiteral("Tillvane"), QStringLiteral("Use File, Exit to end Tillvane."));
}

} // namespace tv::shell::screens
