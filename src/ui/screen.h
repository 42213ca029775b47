#pragma once
#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>

class QAbstractButton;
class QPushButton;
class QLineEdit;
class QComboBox;
class QAbstractSpinBox;
class QCheckBox;
class QAbstractButton;
class QTableWidget;
class QTextEdit;
class QPlainTextEdit;

namespace tv::shell {
struct Session;
}

namespace tv::ui {

// The date form every screen shows and accepts: day/month/four-digit year.
inline constexpr const char* kDateFormat = "dd/MM/yyyy";

// Paints a screen in the global colours (background, command buttons, borders).
void showglobal(QWidget* w, const shell::Session& s);

// A modal screen: painted in the global colours, opened over a backdrop of its
// own by run(), with an optional "?" help button.
// The screens (by name) that stay where they open: the user cannot move them.
const QStringList& fixedInPlaceScreens();

// For tests: called with every screen as it is shown.
class Screen;
void setScreenShownHook(std::function<void(Screen&)> hook);

class Screen : public QDialog {
    Q_OBJECT
public:
    Screen(shell::Session& s, QWidget* parent, const QString& name, const QString& title);
    shell::Session& session() { return s_; }
    // Shows the screen modal over its backdrop; returns when it closes.
    int run();
    // A "?" button that opens the help page docid.
    QPushButton* helpButton(int docid);
    // A command button in the task colour.
    QPushButton* commandButton(const QString& caption, const QString& name);

    // While a step that must not be interrupted runs (a copy, a retrieve) the
    // screen cannot be closed by its close box or Escape. Hold a BusyScope for
    // the step: the screen is closable again on every way out of it.
    bool busy() const { return busy_; }
    class BusyScope {
    public:
        explicit BusyScope(Screen& w) : w_(w) { w_.busy_ = true; }
        ~BusyScope() { w_.busy_ = false; }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        Screen& w_;
    };

    // The window's boxes: a caption and, unless switched off, a close box;
    // never a minimise or maximise box.
    void setCloseBox(bool on);
    bool hasCloseBox() const;
    // A screen that is not movable goes back where it was opened whenever
    // the window manager moves it. The screens named in fixedInPlaceScreens()
    // start not movable.
    void setMovable(bool on) { movable_ = on; }
    bool isMovable() const { return movable_; }
    // A screen keeps the size it opens at unless it lets the user resize it.
    void setResizable(bool on) { resizable_ = on; }
    // The screen's own change of size (resize() and adjustSize() cannot move
    // the size run() fixed): from now on it keeps this size, grown only where
    // its content needs more. Before run() it is the size it opens at.
    void resizeTo(const QSize& size);
    // Shrinks or grows the screen to what its shown controls need, as wide as
    // its title.
    void fitToContents();
    // The widest a screen can open and still be seen whole: the main window's
    // width (the desktop's without one) less the window manager's frame.
    int widestWidth() const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    void moveEvent(QMoveEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;
    shell::Session& s_;

private:
    QSize room() const;
    void holdSize();
    bool busy_ = false;
    bool movable_ = true;
    bool resizable_ = false;
    bool placed_ = false;
    QPoint home_;
    QSize opened_; // the fixed size run() gave the screen (invalid: none)
};

// An edit screen with optimistic buffering: the screen's controls are its
// buffer; a change enters the edit state (chedit): Save and Reject shown,
// Exit hidden, the choosers disabled, Delete hidden unless the screen keeps it
// (then it stands where Exit stood). Save commits the buffer
// in one transaction; Reject reloads it. While editing, the screen cannot be
// left: its close box answers "Save or reject changes before exiting".
class EditScreen : public Screen {
    Q_OBJECT
public:
    EditScreen(shell::Session& s, QWidget* parent, const QString& name, const QString& title);

    bool editing() const { return editing_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* rejectButton() const { return reject_; }
    QPushButton* exitButton() const { return exit_; }
    QPushButton* deleteButton() const { return delete_; }
    // The row of Save, Reject, Delete and Exit, for the screen's layout.
    QWidget* commandRow() const { return commands_; }

    // Controls whose changes enter the edit state.
    void watch(QLineEdit* w);
    void watch(QComboBox* w);
    void watch(QCheckBox* w);
    void watch(QAbstractButton* w);
    void watch(QTableWidget* w);
    void watch(QPlainTextEdit* w);
    void watch(QAbstractSpinBox* w);
    // Controls that are disabled while editing (year, enterprise, band choosers).
    void chooser(QWidget* w) { choosers_ << w; }
    // Controls hidden while editing, as Exit is (commands that start another entry).
    void hiddenWhileEditing(QWidget* w) { hidden_ << w; }
    // Enables the Delete button (hidden while editing, unless kept).
    void offerDelete(bool on);
    // A row-list screen whose Delete stays offered while editing: Exit is
    // hidden then, so Delete stands in Exit's place.
    void keepDeleteWhileEditing(bool on);
    // Hides Reject until the edit state ends: a change Reject could not undo
    // whole (a row set up with an id already used up) has to be saved.
    void withholdReject();
    // A screen's own Delete: the question asked (title, text) and what Yes
    // does, for instance a mark kept until the screen is left. Without one,
    // Delete asks "Delete this entry ?" and Yes runs remove() in a transaction
    // and reloads.
    void setDeleteAction(const QString& title, std::function<QString()> question, std::function<void()> action);

    void chedit();
    // Loads the buffer again without entering the edit state.
    void reload();

    // What Save, Reject and Exit do; public so tests and hubs can drive them.
    bool doSave();
    void doReject();
    void doExit();
    void doDelete();

protected:
    // Fill the controls from the tables (no edit state while this runs).
    virtual void load() = 0;
    // Check and write the buffer; runs inside a transaction that commits when it
    // returns. Throw tv::Error to refuse: nothing is written, the buffer stays.
    virtual void save() = 0;
    // Delete the current row (inside a transaction); default does nothing.
    virtual void remove() {}
    // Clean-up when the screen is left (pack, drop work tables).
    virtual void leave() {}
    // After Save's transaction has committed, before the reload: a buffer that
    // may take what Save wrote only once it is stored takes it here.
    virtual void committed() {}
    // Reject pressed, before the reload.
    virtual void rejected() {}
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    void setEditState(bool on);

private:
    bool editing_ = false;
    bool loading_ = false;
    bool deleteOffered_ = false;
    bool deleteWhileEditing_ = false;
    bool rejectWithheld_ = false;
    QWidget* commands_;
    QPushButton* save_;
    QPushButton* reject_;
    QPushButton* delete_;
    QPushButton* exit_;
    QList<QWidget*> choosers_;
    QList<QWidget*> hidden_;
    QString deleteTitle_;
    std::function<QString()> deleteQuestion_;
    std::function<void()> deleteAction_;
};

} // namespace tv::ui
