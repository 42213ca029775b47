#pragma once
#include <QMainWindow>

namespace tv::shell {
struct Session;
}

namespace tv::shell::screens {

// The one main window. Its close box does nothing: the program ends only
// through File, Exit, which calls endProgram().
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(Session& s);
    Session& session() { return s_; }
    // The surface the hubs and the backdrop stand on.
    QWidget* desktop() const { return desktop_; }
    // Ends the event loop after the kept settings are written.
    void endProgram();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    Session& s_;
    QWidget* desktop_;
    bool ending_ = false;
};

} // namespace tv::shell::screens
