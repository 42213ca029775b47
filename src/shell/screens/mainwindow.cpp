#include "shell/screens/mainwindow.h"

#include "shell/session.h"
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
    setWindowFlag(Qt::WindowCloseButtonHint, false);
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
    if (ending_)
        e->accept();
    else
        e->ignore();
}

} // namespace tv::shell::screens
