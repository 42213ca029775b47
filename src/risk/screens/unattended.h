#pragma once
#include "risk/importchain.h"
#include "ui/screen.h"

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tv::risk::screens {

// A screen of the unattended risk-data import: it does all its work the first
// time it is shown, refreshing its progress box, then closes itself. It asks
// nothing; what it did is kept for the chain's summary.
class UnattendedScreen : public ui::Screen {
    Q_OBJECT
public:
    using Work = std::function<StepOutcome(UnattendedScreen&)>;
    UnattendedScreen(shell::Session& s, const QString& name, const QString& caption, const QString& label, Work work,
                     QWidget* parent = nullptr);

    // The work and the close, as the first showing runs them (public for tests).
    void runNow();
    void setProgress(int n);
    const StepOutcome& outcome() const { return outcome_; }

    QLabel* label;
    QLineEdit* progress;
    QPushButton* exitButton;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    Work work_;
    StepOutcome outcome_;
    bool started_ = false, finished_ = false;
};

// The four screens of the chain, and the chain itself (target "importsheep"),
// which ends with a summary of what was loaded and what was not.
// name: getsheep5, getsheep4, getyields2 or getprices3.
std::unique_ptr<UnattendedScreen> makeUnattended(shell::Session& s, const QString& name, QWidget* parent = nullptr);
StepOutcome openUnattended(shell::Session& s, const QString& name, QWidget* parent = nullptr);
QStringList runImportsheep(shell::Session& s, QWidget* parent = nullptr);

} // namespace tv::risk::screens
