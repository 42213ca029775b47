/*
 * Runs the dialog over the stored scenarios. Signals lead to the gesture methods, which change
 * current_ or the store and then refresh through fillLists and showCurrent. Renaming a stored
 * scenario, deleting and copying reach the database at once, while a new scenario and typed
 * description text wait in the members and widgets until doSave. doExit, closeEvent and reject all
 * pass through leave, which hands over the scenario to keep current and, in packDue_, whether a
 * delete or copy took place.
 */
#include "scenarios/screens/scenarioscreen.h"

#include "scenarios/scenarios.h"
#include "session/session.h"
#include "store/database.h"
#include "store/error.h"
#include "store/tabledef.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tv::scenarios::screens {

namespace {

const ui::TargetRegistration reg(QStringLiteral("scenario"), [](shell::Session& s, QWidget* parent) {
    ScenarioScreen w(s, parent);
    w.run();
});

} // namespace

ScenarioScreen::ScenarioScreen(shell::Session& s, QWidget* parent)
    : ui::Screen(s, parent, QStringLiteral("scenario"), QStringLiteral("Scenarios"))
{
    setCloseBox(true);
    scenarioList = new QComboBox(this);
    scenarioList->setObjectName("scenarioList");
    description = new QPlainTextEdit(this);
    description->setObjectName("description");
    description->setMaximumHeight(120);
    saveButton = commandButton(QStringLiteral("Save"), QStringLiteral("save"));
    exitButton = commandButton(QStringLiteral("Exit"), QStringLiteral("exit"));
    newButton = commandButton(QStringLiteral("New scenario"), QStringLiteral("newScenario"));
    renameButton = commandButton(QStringLiteral("Rename scenario"), QStringLiteral("renameScenario"));
    deleteButton = commandButton(QStringLiteral("Delete selected scenario"), QStringLiteral("deleteScenario"));
    copyButton = commandButton(QStringLiteral("Copy the scenario"), QStringLiteral("copyScenario"));
    fromList = new QComboBox(this);
    fromList->setObjectName("fromList");
    toList = new QComboBox(this);
    toList->setObjectName("toList");
    copiedNotice = new QLabel(QStringLiteral("Scenario has been copied"), this);
    copiedNotice->setStyleSheet(QStringLiteral("color: rgb(0,128,0); font-weight: bold;"));

    newEntry = new QWidget(this);
    newName = new QLineEdit(newEntry);
    newName->setObjectName("newName");
    newName->setMaxLength(30);
    auto* ne = new QHBoxLayout(newEntry);
    ne->setContentsMargins(0, 0, 0, 0);
    ne->addWidget(new QLabel(QStringLiteral("New scenario name"), newEntry));
    ne->addWidget(newName);
    ne->addWidget(new QLabel(QStringLiteral("then press the ENTER key"), newEntry));

    renameEntry = new QWidget(this);
    renameBox = new QLineEdit(renameEntry);
    renameBox->setObjectName("renameBox");
    renameBox->setMaxLength(30);
    auto* re = new QHBoxLayout(renameEntry);
    re->setContentsMargins(0, 0, 0, 0);
    re->addWidget(new QLabel(QStringLiteral("New name"), renameEntry));
    re->addWidget(renameBox);
    re->addWidget(new QLabel(QStringLiteral("then press the ENTER key"), renameEntry));

    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Scenario"), this), 0, 0);
    g->addWidget(scenarioList, 0, 1);
    g->addWidget(description, 1, 1);
    auto* actions = new QHBoxLayout;
    actions->addWidget(newButton);
    actions->addWidget(renameButton);
    actions->addWidget(deleteButton);
    actions->addStretch();
    g->addLayout(actions, 2, 1);
    g->addWidget(newEntry, 3, 1);
    g->addWidget(renameEntry, 4, 1);
    auto* heading = new QLabel(QStringLiteral("Copy a scenario"), this);
    heading->setStyleSheet(QStringLiteral("font-weight: bold;"));
    g->addWidget(heading, 5, 1);
    g->addWidget(new QLabel(QStringLiteral("Copy FROM"), this), 6, 0);
    g->addWidget(fromList, 6, 1);
    g->addWidget(new QLabel(QStringLiteral("Copy TO"), this), 7, 0);
    g->addWidget(toList, 7, 1);
    auto* copyRow = new QHBoxLayout;
    copyRow->addWidget(copyButton);
    copyRow->addWidget(copiedNotice);
    copyRow->addStretch();
    g->addLayout(copyRow, 8, 1);
    g->setColumnStretch(1, 1);

    auto* commands = new QHBoxLayout;
    commands->addStretch();
    commands->addWidget(helpButton(37));
    commands->addWidget(saveButton);
    commands->addWidget(exitButton);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(commands);
    resize(620, 440);

    // activated comes from a choice by the user and not from setCurrentIndex, so fillLists and
    // showCurrent can move the lists without running pick or hiding the notice.
    connect(scenarioList, &QComboBox::activated, this, [this](int i) { pick(i); });
    connect(fromList, &QComboBox::activated, this, [this] { copiedNotice->hide(); });
    connect(toList, &QComboBox::activated, this, [this] { copiedNotice->hide(); });
    // textChanged also fires when showCurrent sets the text; without the filling_ test, merely
    // showing a scenario would put the screen into editing.
    connect(description, &QPlainTextEdit::textChanged, this, [this] {
        if (filling_)
            return;
        typedDescription_ = true;
        setEditing(true);
    });
    connect(newButton, &QPushButton::clicked, this, [this] { startNew(); });
    connect(newName, &QLineEdit::returnPressed, this, [this] { confirmNewName(); });
    // Enter raises editingFinished as well as returnPressed, so confirmNewName can run twice for
    // one name; its pending_ test makes the second call do nothing. Leaving the box confirms the
    // name too.
    connect(newName, &QLineEdit::editingFinished, this, [this] {
        if (newEntry->isVisible())
            confirmNewName();
    });
    connect(renameButton, &QPushButton::clicked, this, [this] { startRename(); });
    renameButton->installEventFilter(this);
    // textEdited ignores setText, so the old name that startRename puts in the box does not count
    // as typed.
    connect(renameBox, &QLineEdit::textEdited, this, [this] { renameTyped_ = true; });
    connect(renameBox, &QLineEdit::returnPressed, this, [this] { confirmRename(); });
    connect(deleteButton, &QPushButton::clicked, this, [this] { doDelete(); });
    connect(copyButton, &QPushButton::clicked, this, [this] { doCopy(); });
    connect(saveButton, &QPushButton::clicked, this, [this] { doSave(); });
    connect(exitButton, &QPushButton::clicked, this, [this] { doExit(); });

    current_ = currentScenarioId(s_.db);
    newEntry->hide();
    renameEntry->hide();
    copiedNotice->hide();
    setEditing(false);
    fillLists();
    showCurrent();
}

// Returns 0 for a list without a choice, so callers can treat 0 as unset.
int ScenarioScreen::listId(const QComboBox* list) const
{
    return list->currentIndex() < 0 ? 0 : list->currentData().toInt();
}

void ScenarioScreen::fillLists()
{
    // clear drops the choices, so the two copy ids are read beforehand and looked up again after
    // the refill. With 3 chosen in fromList and scenario 3 deleted, findData(3) gives -1. The
    // choice in scenarioList is left to showCurrent.
    const int from = listId(fromList);
    const int to = listId(toList);
    const QList<Scenario> live = liveScenarios(s_.db);
    for (QComboBox* list : {scenarioList, fromList, toList}) {
        list->clear();
        for (const Scenario& sc : live)
            list->addItem(sc.name, sc.scenid); // two scenarios of one name stay apart by id
    }
    // A copy choice that named a scenario no longer listed becomes unset.
    fromList->setCurrentIndex(fromList->findData(from));
    toList->setCurrentIndex(toList->findData(to));
    // Filling an empty combo box can make Qt select its first item; a list with no choice before
    // must not gain one that way.
    if (from == 0)
        fromList->setCurrentIndex(-1);
    if (to == 0)
        toList->setCurrentIndex(-1);
}

void ScenarioScreen::showCurrent()
{
    filling_ = true;
    // A new scenario is not listed until Save: the list shows its name all the same.
    scenarioList->setPlaceholderText(currentIsNew_ ? pendingName_ : QString());
    if (currentIsNew_) {
        scenarioList->setCurrentIndex(-1);
        description->clear();
    } else {
        // A current_ that is not in the list gives -1, which shows no selection and an empty
        // description instead of looking up a missing scenario.
        const int i = scenarioList->findData(current_);
        scenarioList->setCurrentIndex(i);
        description->setPlainText(i < 0 ? QString() : scenarioById(s_.db, current_).description);
    }
    filling_ = false;
    // The text now matches what was loaded, so doSave has no description to write until the user
    // types again.
    typedDescription_ = false;
    updateDelete();
}

void ScenarioScreen::updateDelete()
{
    // Only a live, stored scenario can be deleted.
    deleteButton->setEnabled(!currentIsNew_ && isLive(s_.db, current_));
}

void ScenarioScreen::setEditing(bool on)
{
    editing_ = on;
    saveButton->setVisible(on);
    exitButton->setVisible(!on);
}

void ScenarioScreen::pick(int index)
{
    copiedNotice->hide();
    if (index < 0 || index >= scenarioList->count())
        return;
    current_ = scenarioList->itemData(index).toInt();
    // pending_ stays set: picking a stored scenario while a new one waits keeps the new one for
    // the next Save, but no longer as the current one.
    currentIsNew_ = false;
    showCurrent();
}

void ScenarioScreen::startNew()
{
    copiedNotice->hide();
    newEntry->show();
    // One new scenario can wait at a time, so the button stays off until doSave turns it on again.
    newButton->setEnabled(false);
    newName->setFocus();
}

// Nothing is stored yet. current_ keeps the old id, and beforeNew_ records it for leave: starting
// from scenario 4, a new name confirmed and never saved still leaves 4 as the current one.
void ScenarioScreen::confirmNewName()
{
    if (pending_)
        return; // once per start
    pending_ = true;
    currentIsNew_ = true;
    beforeNew_ = current_;
    pendingName_ = store::cutText(newName->text(), 30);
    showCurrent();
    setEditing(true);
}

void ScenarioScreen::startRename()
{
    copiedNotice->hide();
    renameEntry->show();
    renameBox->setText(currentIsNew_ ? pendingName_ : scenarioList->currentText());
    renameBox->selectAll();
    renameBox->setFocus();
    renameTyped_ = false;
}

// The focus is set through the event queue because FocusOut arrives while Qt is still moving the
// focus. The event itself goes on to the base class in either case.
bool ScenarioScreen::eventFilter(QObject* o, QEvent* e)
{
    // While the rename entry is open its button hands the focus back to the box.
    if (o == renameButton && e->type() == QEvent::FocusOut && renameEntry->isVisible())
        QMetaObject::invokeMethod(renameBox, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
    return ui::Screen::eventFilter(o, e);
}

// Enter on an unchanged name does nothing and leaves the entry open. For a pending new scenario
// just pendingName_ changes; a stored one is renamed at once, and an error keeps the entry open
// with the typed name.
void ScenarioScreen::confirmRename()
{
    if (!renameTyped_)
        return;
    const QString name = store::cutText(renameBox->text(), 30);
    try {
        if (currentIsNew_) {
            pendingName_ = name;
        } else {
            renameScenario(s_.db, current_, name);
            fillLists();
        }
    } catch (const Error& e) {
        ui::showError(this, e);
        return;
    }
    showCurrent();
    renameEntry->hide();
    renameTyped_ = false;
}

// Creation and description share one transaction. The state flags are cleared after the commit, so
// a failed Save leaves the new scenario waiting and Save visible for another try.
void ScenarioScreen::doSave()
{
    try {
        store::Transaction t(s_.db);
        int created = 0;
        // The box holds the description of the scenario shown. If the user named a new scenario
        // and then picked stored scenario 4, the new one is created with an empty description,
        // current_ stays 4, and text typed for 4 goes to 4 in the branch below.
        if (pending_)
            created = createScenario(s_.db, pendingName_, currentIsNew_ ? description->toPlainText() : QString());
        if (currentIsNew_)
            current_ = created;
        else if (typedDescription_ && isLive(s_.db, current_))
            describeScenario(s_.db, current_, description->toPlainText());
        t.commit();
    } catch (const Error& e) {
        ui::showError(this, e);
        return;
    }
    pending_ = false;
    currentIsNew_ = false;
    setEditing(false);
    fillLists();
    showCurrent();
    newEntry->hide();
    newButton->setEnabled(true);
    copiedNotice->hide();
}

void ScenarioScreen::doDelete()
{
    copiedNotice->hide();
    if (currentIsNew_ || !isLive(s_.db, current_))
        return;
    // At least one live scenario has to remain: with two the delete goes on, with one it stops
    // here.
    if (liveScenarios(s_.db).size() < 2) {
        ui::warn(this, QStringLiteral("Delete Scenario"), QStringLiteral("You can not delete the last scenario"));
        return;
    }
    const QString name = scenarioById(s_.db, current_).name.trimmed();
    if (!ui::askYesNo(this, QStringLiteral("Deleting a scenario"),
                      QStringLiteral("Do you want to delete the '") + name + QStringLiteral("' scenario")))
        return;
    try {
        current_ = deleteScenario(s_.db, current_);
    } catch (const Error& e) {
        ui::showError(this, e);
        return;
    }
    // Set after success; a refused or failed delete leaves the flag that leave passes on
    // unchanged.
    packDue_ = true;
    fillLists();
    showCurrent();
}

void ScenarioScreen::doCopy()
{
    const int from = listId(fromList);
    const int to = listId(toList);
    if (from == 0 || to == 0) {
        ui::warn(this, QStringLiteral("Copying scenario"), QStringLiteral("You need to select both FROM and TO scenarios"));
        return;
    }
    if (from == to) {
        ui::warn(this, QStringLiteral("Copying scenario"), QStringLiteral("You can't copy a scenario to itself"));
        return;
    }
    try {
        copyScenario(s_.db, from, to);
    } catch (const Error& e) {
        // A notice left from an earlier copy would otherwise stand beside a failed one.
        copiedNotice->hide();
        ui::showError(this, e);
        return;
    }
    packDue_ = true;
    copiedNotice->show();
}

void ScenarioScreen::leave()
{
    // One closing can come here more than once, since Qt's own handling of a dialog's close event
    // may call reject. left_ is set before the store is touched, so an error is shown once and the
    // screen still closes.
    if (left_)
        return;
    left_ = true;
    // A new scenario never saved is dropped, and the one current before it stays.
    const int current = currentIsNew_ ? beforeNew_ : current_;
    try {
        leaveScenarios(s_.db, current, packDue_);
    } catch (const Error& e) {
        ui::showError(this, e);
    }
}

void ScenarioScreen::doExit()
{
    leave();
    accept();
}

void ScenarioScreen::closeEvent(QCloseEvent* e)
{
    leave();
    e->accept();
    ui::Screen::closeEvent(e);
}

// In a Qt dialog Escape arrives as reject, so it needs the same leave call as Exit.
void ScenarioScreen::reject()
{
    leave();
    ui::Screen::reject();
}

} // namespace tv::scenarios::screens
