#include "ui/screen.h"

#include <algorithm>

#include "session/session.h"
#include "store/database.h"
#include "store/error.h"
#include "ui/backdrop.h"
#include "ui/help.h"
#include "ui/messages.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>

namespace tv::ui {

namespace {
QString css(int c) { return QColor(shell::redOf(c), shell::greenOf(c), shell::blueOf(c)).name(); }
} // namespace

void showglobal(QWidget* w, const shell::Session& s)
{
    const shell::Globals& g = s.g;
    w->setStyleSheet(QStringLiteral("QDialog, QWidget#%1 { background: %2; }"
                                    "QPushButton { background: %3; border: 1px solid %4; padding: 3px 10px; }"
                                    "QPushButton:disabled { color: gray; }"
                                    "QLineEdit, QComboBox, QPlainTextEdit, QTextEdit, QTableView, QTableWidget, QAbstractSpinBox "
                                    "{ border: 1px solid %4; background: white; }"
                                    "QComboBox { padding: 1px 20px 1px 4px; }"
                                    "QComboBox::drop-down { width: 18px; }"
                                    // The open list's items drawn as a list's, so the chosen one
                                    // keeps its text in view over the box.
                                    "QComboBox QAbstractItemView { border: 1px solid %4; background: white; "
                                    "selection-background-color: %3; selection-color: black; }"
                                    "QLineEdit:disabled { background: %5; color: black; }"
                                    "QHeaderView::section { background: %6; color: %7; border: 1px solid %4; }")
                         .arg(w->objectName(), css(g.globalcolour), css(g.gbltask), css(g.gblbdr), css(g.gbltask),
                              css(g.gblhdb), css(g.gblhdf)));
}

namespace {
std::function<void(Screen&)>& shownHook()
{
    static std::function<void(Screen&)> hook;
    return hook;
}
} // namespace

const QStringList& fixedInPlaceScreens()
{
    static const QStringList names{
        // shell and set-up
        QStringLiteral("bkupcheck"), QStringLiteral("suent"),
        // trading reports
        QStringLiteral("tradreport"), QStringLiteral("tradreport2"), QStringLiteral("tradreport3"),
        // assets
        QStringLiteral("ncabuy"), QStringLiteral("ncasell"), QStringLiteral("openbal"),
        // margins and the cashflow
        QStringLiteral("suproducts"), QStringLiteral("inventory"), QStringLiteral("gmreport"), QStringLiteral("cashflow"),
        QStringLiteral("recalc"),
        // statements
        QStringLiteral("pl"), QStringLiteral("pl2"), QStringLiteral("balsheet"), QStringLiteral("balsheet2"), QStringLiteral("ratios"),
        QStringLiteral("ratiossum"),
        // imports and exports
        QStringLiteral("importtb"), QStringLiteral("exportpl2"), QStringLiteral("exportpl3"),
        // backups
        QStringLiteral("backup"), QStringLiteral("restor"), QStringLiteral("createfolder"), QStringLiteral("folderbackup"), QStringLiteral("delfolder"),
        QStringLiteral("backuptoa"), QStringLiteral("restora"),
        // risk-analysis input
        QStringLiteral("getsheep2"), QStringLiteral("getsheep4"), QStringLiteral("percentiles"), QStringLiteral("sheepvalues"),
        QStringLiteral("newscreen"),
        // help
        QStringLiteral("docu3"), QStringLiteral("concept3"), QStringLiteral("help"), QStringLiteral("utils"), QStringLiteral("concept"),
    };
    return names;
}

void setScreenShownHook(std::function<void(Screen&)> hook) { shownHook() = std::move(hook); }

Screen::Screen(shell::Session& s, QWidget* parent, const QString& name, const QString& title)
    : QDialog(parent ? parent : mainWindow()), s_(s)
{
    setObjectName(name);
    movable_ = !fixedInPlaceScreens().contains(name);
    setWindowTitle(title);
    setCloseBox(true);
    showglobal(this, s);
}

// CustomizeWindowHint makes the window manager show only the boxes named: without
// it a desktop adds minimise and maximise boxes of its own.
void Screen::setCloseBox(bool on)
{
    Qt::WindowFlags f = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (on)
        f |= Qt::WindowCloseButtonHint;
    setWindowFlags(f);
}

bool Screen::hasCloseBox() const { return windowFlags().testFlag(Qt::WindowCloseButtonHint); }

void Screen::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    home_ = pos();
    placed_ = true;
    if (shownHook())
        shownHook()(*this);
}

void Screen::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // A desktop may draw a minimise box all the same; a modal screen that
    // vanished would leave the program stuck behind its backdrop.
    if (e->type() == QEvent::WindowStateChange && windowState().testFlag(Qt::WindowMinimized))
        setWindowState(windowState() & ~Qt::WindowMinimized);
}

void Screen::moveEvent(QMoveEvent* e)
{
    QDialog::moveEvent(e);
    if (!movable_ && placed_ && isVisible() && pos() != home_)
        move(home_);
}

int Screen::run()
{
    // Centred over the main window, whatever the window manager does.
    if (QWidget* main = mainWindow()) {
        // A minimum size the screen sets for itself holds too: the fixed size
        // below would otherwise override it.
        QSize size = testAttribute(Qt::WA_Resized) ? this->size()
                                                   : sizeHint().expandedTo(minimumSizeHint()).expandedTo(minimumSize());
        // A window manager cuts a title that is wider than the frame down to
        // "...": a small screen opens wide enough to show its title whole.
        size.setWidth(std::max(size.width(), std::min(titleBarWidth(*this), main->width())));
        move(main->geometry().center() - QPoint(size.width() / 2, size.height() / 2));
        // A window manager offers a maximise box on any window it can resize,
        // whatever the hints say: a screen keeps the size it opens at.
        if (!resizable_) {
            opened_ = size;
            setFixedSize(size);
        }
    }
    return execOverBackdrop(s_.g, *this);
}

bool Screen::event(QEvent* e)
{
    const bool done = QDialog::event(e);
    // A notice or control shown after opening must not squeeze the rest into
    // the fixed size: the screen grows to what its content needs, and goes
    // back to the size it opened at once that is enough again.
    if (e->type() == QEvent::LayoutRequest && opened_.isValid())
        holdSize();
    return done;
}

QSize Screen::room() const { return mainWindow() ? mainWindow()->size() : screen()->availableGeometry().size(); }

void Screen::holdSize()
{
    // Never past the main window, where it could not be seen whole.
    const QSize need = opened_.expandedTo(minimumSizeHint().boundedTo(room()));
    if (need != size())
        setFixedSize(need);
}

void Screen::resizeTo(const QSize& size)
{
    if (!opened_.isValid()) {
        resize(size);
        return;
    }
    opened_ = size.boundedTo(room());
    holdSize();
}

void Screen::fitToContents()
{
    if (layout())
        layout()->activate();
    const QSize need = sizeHint().expandedTo(minimumSizeHint());
    resizeTo(QSize(std::max(need.width(), std::min(titleBarWidth(*this), room().width())), need.height()));
}

int Screen::widestWidth() const
{
    // Room for the frame a window manager draws round the screen.
    constexpr int frame = 16;
    if (QWidget* main = mainWindow())
        return main->width() - frame;
    return screen()->availableGeometry().width() - frame;
}

QPushButton* Screen::helpButton(int docid)
{
    auto* b = commandButton(QStringLiteral("?"), QStringLiteral("help"));
    // A pointer to a page, not a step of the screen's work: the hand shows it,
    // and Tab passes it by.
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QPushButton::clicked, this, [this, docid] { openHelp(s_, docid, this); });
    return b;
}

void Screen::closeEvent(QCloseEvent* e)
{
    if (busy_)
        e->ignore();
    else
        QDialog::closeEvent(e);
}

void Screen::reject()
{
    if (!busy_)
        QDialog::reject();
}

QPushButton* Screen::commandButton(const QString& caption, const QString& name)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

EditScreen::EditScreen(shell::Session& s, QWidget* parent, const QString& name, const QString& title)
    : Screen(s, parent, name, title), commands_(new QWidget(this))
{
    save_ = commandButton(QStringLiteral("Save"), QStringLiteral("save"));
    reject_ = commandButton(QStringLiteral("Reject"), QStringLiteral("reject"));
    delete_ = commandButton(QStringLiteral("Delete"), QStringLiteral("delete"));
    exit_ = commandButton(QStringLiteral("Exit"), QStringLiteral("exit"));
    auto* row = new QHBoxLayout(commands_);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    for (QPushButton* b : {save_, reject_, delete_, exit_})
        row->addWidget(b);
    connect(save_, &QPushButton::clicked, this, [this] { doSave(); });
    connect(reject_, &QPushButton::clicked, this, [this] { doReject(); });
    connect(exit_, &QPushButton::clicked, this, [this] { doExit(); });
    connect(delete_, &QPushButton::clicked, this, [this] { doDelete(); });
    setEditState(false);
}

void EditScreen::setDeleteAction(const QString& title, std::function<QString()> question, std::function<void()> action)
{
    deleteTitle_ = title;
    deleteQuestion_ = std::move(question);
    deleteAction_ = std::move(action);
}

void EditScreen::doDelete()
{
    if (deleteAction_) {
        // The screen's own question and action; the edit state stays as it was.
        if (!askYesNo(this, deleteTitle_, deleteQuestion_ ? deleteQuestion_() : QString()))
            return;
        try {
            deleteAction_();
        } catch (const Error& e) {
            showError(this, e);
        }
        return;
    }
    if (!askYesNo(this, windowTitle(), QStringLiteral("Delete this entry ?")))
        return;
    try {
        store::Transaction t(s_.db);
        remove();
        t.commit();
        reload();
    } catch (const Error& e) {
        showError(this, e);
    }
}

void EditScreen::watch(QLineEdit* w)
{
    connect(w, &QLineEdit::textEdited, this, [this] { chedit(); });
}
void EditScreen::watch(QComboBox* w)
{
    connect(w, &QComboBox::activated, this, [this] { chedit(); });
}
void EditScreen::watch(QCheckBox* w)
{
    connect(w, &QCheckBox::clicked, this, [this] { chedit(); });
}
void EditScreen::watch(QAbstractButton* w)
{
    connect(w, &QAbstractButton::clicked, this, [this] { chedit(); });
}
void EditScreen::watch(QTableWidget* w)
{
    connect(w, &QTableWidget::itemChanged, this, [this] { chedit(); });
}
void EditScreen::watch(QPlainTextEdit* w)
{
    connect(w, &QPlainTextEdit::textChanged, this, [this] { chedit(); });
}
void EditScreen::watch(QAbstractSpinBox* w)
{
    if (auto* line = w->findChild<QLineEdit*>())
        connect(line, &QLineEdit::textEdited, this, [this] { chedit(); });
}

void EditScreen::offerDelete(bool on)
{
    deleteOffered_ = on;
    setEditState(editing_);
}

void EditScreen::keepDeleteWhileEditing(bool on)
{
    deleteWhileEditing_ = on;
    setEditState(editing_);
}

void EditScreen::withholdReject()
{
    if (!editing_)
        return;
    rejectWithheld_ = true;
    reject_->setVisible(false);
}

void EditScreen::chedit()
{
    if (!loading_ && !editing_)
        setEditState(true);
}

void EditScreen::setEditState(bool on)
{
    editing_ = on;
    if (!on)
        rejectWithheld_ = false;
    save_->setVisible(on);
    reject_->setVisible(on && !rejectWithheld_);
    exit_->setVisible(!on);
    delete_->setVisible(deleteOffered_ && (!on || deleteWhileEditing_));
    for (QWidget* c : choosers_)
        c->setEnabled(!on);
    for (QWidget* h : hidden_)
        h->setVisible(!on);
}

void EditScreen::reload()
{
    loading_ = true;
    try {
        load();
    } catch (const Error& e) {
        loading_ = false;
        showError(this, e);
        return;
    }
    loading_ = false;
    setEditState(false);
}

bool EditScreen::doSave()
{
    try {
        store::Transaction t(s_.db);
        save();
        t.commit();
    } catch (const Error& e) {
        showError(this, e);
        return false;
    }
    committed();
    reload();
    return true;
}

void EditScreen::doReject()
{
    try {
        rejected();
    } catch (const Error& e) {
        showError(this, e);
    }
    reload();
}

void EditScreen::doExit()
{
    if (editing_)
        return;
    try {
        leave();
    } catch (const Error& e) {
        showError(this, e);
        return;
    }
    done(QDialog::Accepted);
}

void EditScreen::closeEvent(QCloseEvent* e)
{
    if (editing_) {
        warn(this, QStringLiteral("Information has changed"), QStringLiteral("Save or reject changes before exiting"));
        e->ignore();
        return;
    }
    try {
        leave();
    } catch (const Error& err) {
        showError(this, err);
        e->ignore();
        return;
    }
    e->accept();
}

void EditScreen::reject()
{
    // Escape behaves like the close box.
    close();
}

} // namespace tv::ui
