#pragma once
#include "ui/screen.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tv::exports::screens {

// What every export screen shares: the path box, the command button, the
// notice shown once a file is written, and Exit. A screen supplies the
// writing; leaving sets the chart's export mark back to 0.
class ExportScreen : public ui::Screen {
    Q_OBJECT
public:
    ExportScreen(shell::Session& s, QWidget* parent, const QString& name, const QString& title,
                 const QString& defaultFile, const QString& buttonCaption);

    QLineEdit* pathBox() const { return path_; }
    QPushButton* exportButton() const { return export_; }
    QPushButton* exitButton() const { return exit_; }
    QLabel* notice() const { return notice_; }
    // The label over the path box.
    QLabel* pathLabel() const { return pathLabel_; }
    // Runs the export as the button does; true when the file was written.
    bool exportNow();

protected:
    // Writes the file the box names; throws tv::Error. Returns the box's text
    // as it should now read (the name written).
    virtual QString write(const QString& boxText) = 0;
    QVBoxLayout* controls() const { return controls_; }
    void done(int r) override;

private:
    QLineEdit* path_ = nullptr;
    QPushButton* export_ = nullptr;
    QPushButton* exit_ = nullptr;
    QLabel* notice_ = nullptr;
    QLabel* pathLabel_ = nullptr;
    QVBoxLayout* controls_ = nullptr;
    bool left_ = false;
};

// What the unattended exports share: the work runs as soon as the screen is
// first shown, then the screen closes itself. A failure is shown; success
// shows no notice. Leaving sets the chart's export mark back to 0.
class UnattendedExportScreen : public ui::Screen {
    Q_OBJECT
public:
    UnattendedExportScreen(shell::Session& s, QWidget* parent, const QString& name, const QString& title,
                           const QString& text);
    // The export as the first showing runs it; true when the file was written.
    bool runNow();

protected:
    // Writes the file; throws tv::Error.
    virtual void work() = 0;
    void showEvent(QShowEvent* e) override;

private:
    bool started_ = false;
};

} // namespace tv::exports::screens
