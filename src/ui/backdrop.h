#pragma once
#include <QPointer>
#include <QWidget>

#include <functional>

class QDialog;

namespace tv::shell {
struct Globals;
}

namespace tv::ui {

// The plain surface shown beneath every modal screen. It has no frame and no
// controls and covers the main window. Each time it becomes active it looks at
// globalblkscr: 0 means its screen is just opening and it stays, 1 means the
// screen above has had its turn and it closes itself.
class Backdrop : public QWidget {
    Q_OBJECT
public:
    Backdrop(shell::Globals& g, QWidget* parent);
    int blkscr() const { return blkscr_; }
    // What happens when the backdrop is activated (also called by tests).
    void activated();

protected:
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    shell::Globals& g_;
    int blkscr_ = 0;
};

// Opens a backdrop the way every modal screen does: globalblkscr := 0, show
// the backdrop, globalblkscr := 1. The backdrop covers the main window.
Backdrop* openBackdrop(shell::Globals& g);

// Shows dlg modal over a backdrop of its own; the backdrop goes when dlg closes.
int execOverBackdrop(shell::Globals& g, QDialog& dlg);
// Runs show (a message box standing on its own, such as a step's closing
// notice) over a backdrop of its own, which it is handed as the box's parent;
// the backdrop goes when show returns.
void overBackdrop(shell::Globals& g, const std::function<void(QWidget* parent)>& show);

// The main window every backdrop covers; set once by the program.
void setMainWindow(QWidget* w);
QWidget* mainWindow();

} // namespace tv::ui
