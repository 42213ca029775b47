#pragma once
#include "ui/screen.h"

#include <functional>

class QLabel;
class QPushButton;

namespace tv::shell::screens {

// "Security check": asks whether the data has been backed up before the
// program ends. Yes ends; No opens the quick backup and ends when it closes;
// Exit or the close box go back to work.
class BackupCheck : public ui::Screen {
    Q_OBJECT
public:
    explicit BackupCheck(Session& s, QWidget* parent = nullptr);
    QLabel* question;
    QPushButton* yes;
    QPushButton* no;
    QPushButton* exitButton;
    // True once Yes or No has decided that the program ends.
    bool ending() const { return ending_; }

private:
    bool ending_ = false;
};

// Whether the data set says a backup is due (general.num46 other than 0).
bool backupDue(Session& s);

// The exit question as File, Exit runs it: no question when no backup is due.
// True when the program is to end.
bool askToEnd(Session& s, QWidget* parent);

// The end of the program: the kept settings written into general and the
// event loop ended (by the main window).
void endProgram(Session& s);

// For tests: what ending the program does instead (null: the real end).
void setProgramEnd(std::function<void(Session&)> end);

} // namespace tv::shell::screens
