#pragma once
#include "ui/screen.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tv::scenarios::screens {

// "Scenarios": create, describe, rename, delete and copy scenarios and choose
// the current one, written to general.num10 when the screen is left. A new
// scenario is stored by Save; leaving before Save discards it. Its close box
// leaves at once in every state.
class ScenarioScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit ScenarioScreen(shell::Session& s, QWidget* parent = nullptr);

    QComboBox* scenarioList;
    QPlainTextEdit* description;
    QPushButton* saveButton;
    QPushButton* exitButton;
    QPushButton* newButton;
    QPushButton* renameButton;
    QPushButton* deleteButton;
    QWidget* newEntry;
    QLineEdit* newName;
    QWidget* renameEntry;
    QLineEdit* renameBox;
    QComboBox* fromList;
    QComboBox* toList;
    QPushButton* copyButton;
    QLabel* copiedNotice;

    int currentId() const { return current_; }
    bool editing() const { return editing_; }
    bool newPending() const { return pending_; }

    // The gestures, as the buttons and boxes run them.
    void pick(int index);
    void startNew();
    void confirmNewName();
    void startRename();
    void confirmRename();
    void doSave();
    void doDelete();
    void doCopy();
    void doExit();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void fillLists();
    void showCurrent();
    void setEditing(bool on);
    void updateDelete();
    void leave();
    int listId(const QComboBox* list) const;

    int current_ = 0;
    int beforeNew_ = 0;
    bool pending_ = false;        // a new scenario waits for Save
    bool currentIsNew_ = false;   // and it is the current one
    QString pendingName_;
    bool typedDescription_ = false;
    bool renameTyped_ = false;
    bool packDue_ = false;
    bool editing_ = false;
    bool left_ = false;
    bool filling_ = false;
};

} // namespace tv::scenarios::screens
