#include "ui/backdrop.h"

#include "session/globals.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMainWindow>
#include <QPalette>
#include <QScreen>
#include <QWindow>

namespace tv::ui {

namespace {
QPointer<QWidget> theMainWindow;

// Makes a screen, as it is shown, a window that belongs to its backdrop.
class BelongTo : public QObject {
public:
    explicit BelongTo(QPointer<Backdrop> b) : b_(std::move(b)) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && b_ && b_->windowHandle())
            if (auto* w = qobject_cast<QWidget*>(o); w && w->windowHandle())
                w->windowHandle()->setTransientParent(b_->windowHandle());
        return false;
    }

private:
    QPointer<Backdrop> b_;
};
} // namespace

void setMainWindow(QWidget* w) { theMainWindow = w; }
QWidget* mainWindow() { return theMainWindow; }

Backdrop::Backdrop(shell::Globals& g, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), g_(g)
{
    setObjectName(QStringLiteral("blankscreen"));
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(shell::redOf(g.gbldesktop), shell::greenOf(g.gbldesktop), shell::blueOf(g.gbldesktop)));
    setPalette(p);
    setAutoFillBackground(true);
    // Larger than the screen so that it covers the main window's whole client
    // area, which starts below the menu bar: the menu stays in reach.
    QPoint origin(0, 0);
    if (auto* mw = qobject_cast<QMainWindow*>(mainWindow()); mw && mw->centralWidget())
        origin = mw->centralWidget()->mapToGlobal(QPoint(0, 0));
    else if (parent)
        origin = parent->geometry().topLeft();
    setGeometry(origin.x(), origin.y(), g.gblscrwdth + 20, g.gblscrhgt + 120);
}

void Backdrop::activated()
{
    blkscr_ = g_.globalblkscr;
    if (blkscr_ == 1)
        close();
}

bool Backdrop::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        activated();
    return QWidget::event(e);
}

void Backdrop::mousePressEvent(QMouseEvent*) { activated(); }

Backdrop* openBackdrop(shell::Globals& g)
{
    g.globalblkscr = 0;
    QWidget* over = QApplication::activeModalWidget();
    auto* b = new Backdrop(g, over ? over : mainWindow());
    b->show();
    b->activated();
    g.globalblkscr = 1;
    return b;
}

int execOverBackdrop(shell::Globals& g, QDialog& dlg)
{
    QPointer<Backdrop> b = openBackdrop(g);
    // A window manager stacks a screen just above the window it belongs to.
    // Belonging to its backdrop, it rises with the backdrop above the hubs
    // instead of lifting the hub it was opened from over the backdrop.
    BelongTo belong(b);
    dlg.installEventFilter(&belong);
    const int result = dlg.exec();
    dlg.removeEventFilter(&belong);
    // Activation returns to the backdrop once its screen has gone.
    if (b)
        b->activated();
    return result;
}

void overBackdrop(shell::Globals& g, const std::function<void(QWidget* parent)>& show)
{
    QPointer<Backdrop> b = openBackdrop(g);
    show(b);
    if (b)
        b->activated();
}

} // namespace tv::ui
