/*
 * Holds two screens that change the set of backup folders under the session's root. Creating
 * normalises the typed name, checks it, makes the folder and, if asked to, backs up the current
 * data into it, removing the folder again when that backup fails. Deleting goes from the list
 * through pick() and a question to the removal, after which the list is read from disk again
 * unless the screen closes. The delete screen acts only while a name is chosen and its delete
 * button is not hidden, and fill() resets both.
 */
#include "backups/screens/folderscreens.h"

#include "backups/backup.h"
#include "backups/folders.h"
#include "session/session.h"
#include "store/error.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tv::backups::screens {

namespace {
// Two registered names share one class; the flag alone decides whether create() stops at the empty
// folder or also fills it.
const ui::TargetRegistration createRegistration(QStringLiteral("createfolder"), [](shell::Session& s, QWidget* parent) {
    CreateFolderScreen w(s, false, parent);
    w.run();
});
const ui::TargetRegistration withBackupRegistration(QStringLiteral("folderbackup"), [](shell::Session& s, QWidget* parent) {
    CreateFolderScreen w(s, true, parent);
    w.run();
});
const ui::TargetRegistration deleteRegistration(QStringLiteral("delfolder"), [](shell::Session& s, QWidget* parent) {
    DeleteFolderScreen w(s, parent);
    w.run();
});
} // namespace

// The flag fixes the wording and the help page here and, through withBackup_, what create() does
// later. It does not change while the screen is open.
CreateFolderScreen::CreateFolderScreen(shell::Session& s, bool withBackup, QWidget* parent)
    : ui::Screen(s, parent, withBackup ? QStringLiteral("folderbackup") : QStringLiteral("createfolder"),
                 withBackup ? QStringLiteral("Create folder and backup current data") : QStringLiteral("Create a Backup folder")),
      withBackup_(withBackup)
{
    nameLabel = new QLabel(QStringLiteral("Folder name:"), this);
    name = new QLineEdit(this);
    name->setObjectName(QStringLiteral("name"));
    clickLabel = new QLabel(QStringLiteral("Click"), this);
    help = helpButton(withBackup ? 61 : 17);
    helpLabel = new QLabel(QStringLiteral("to help name this folder"), this);
    hint = new QLabel(QStringLiteral("Use letters, numbers and the following characters space  minus  +  #  &  (  )"), this);
    // One line: the characters it lists are single marks apart, and wrapping
    // would leave the last of them alone on a line of its own.
    createButton = commandButton(withBackup ? QStringLiteral("Create backup folder  and backup data") : QStringLiteral("Create backup folder"),
                                 QStringLiteral("create"));
    done = new QLabel(withBackup ? QStringLiteral("Backup completed") : QStringLiteral("Folder created"), this);
    done->setObjectName(QStringLiteral("done"));
    exitButton = commandButton(QStringLiteral("Exit"), QStringLiteral("exit"));

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("nameframe"));
    frame->setFrameShape(QFrame::StyledPanel);
    // Adding the label and the box to the frame's layout makes them children of the frame, so
    // hiding the frame in showNaming() hides both.
    auto* nameRow = new QHBoxLayout(frame);
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(name, 1);
    auto* helpRow = new QHBoxLayout;
    helpRow->addWidget(clickLabel);
    helpRow->addWidget(help);
    helpRow->addWidget(helpLabel);
    helpRow->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(createButton);
    buttons->addStretch();
    buttons->addWidget(exitButton);
    auto* v = new QVBoxLayout(this);
    v->addWidget(frame);
    v->addLayout(helpRow);
    v->addWidget(hint);
    v->addWidget(done);
    v->addLayout(buttons);
    setMinimumWidth(480);

    // This signal comes with Return or when the box loses focus. create() still calls leaveName()
    // itself, so it does not rely on either having happened.
    connect(name, &QLineEdit::editingFinished, this, [this] { leaveName(); });
    connect(createButton, &QPushButton::clicked, this, [this] { create(); });
    connect(exitButton, &QPushButton::clicked, this, [this] { close(); });
    done->hide();
}

// setText() does not emit editingFinished, so this cannot call itself again.
void CreateFolderScreen::leaveName() { name->setText(normaliseFolderName(name->text())); }

// Finds the frame by its object name, which must stay the one set in the constructor. The done
// label and Exit are left to create().
void CreateFolderScreen::showNaming(bool on)
{
    // The frame holds the name label and box.
    for (QWidget* w : std::initializer_list<QWidget*>{findChild<QFrame*>(QStringLiteral("nameframe")), clickLabel, help, helpLabel, hint, createButton})
        w->setVisible(on);
}

bool CreateFolderScreen::create()
{
    // Done before the check, so that the text checked, the text shown and the name passed to
    // mkdir() are the same.
    leaveName();
    const QString root = s_.folder.root();
    const NameProblem problem = checkNewFolderName(root, name->text());
    if (!problem.ok()) {
        ui::warn(this, problem.title, problem.text);
        return false;
    }
    const QString folderName = name->text();
    // mkdir() also returns false for a folder that already exists. Past this point the folder is
    // one this call made, which is why the failed backup below may remove it with its contents.
    if (!QDir(root).mkdir(folderName)) {
        ui::showError(this, Error(QStringLiteral("The folder %1 cannot be created in %2.").arg(folderName, QDir::toNativeSeparators(root))));
        return false;
    }
    // On success these controls stay hidden, so the screen offers no second creation. Only a
    // failed backup shows them again.
    showNaming(false);
    if (withBackup_) {
        BusyScope busy(*this);
        // Exit is out of reach while the copy runs; both the failure path and the success path
        // must show it again.
        exitButton->hide();
        try {
            backupInto(s_, QDir(root).filePath(folderName));
        } catch (const Error& e) {
            // No empty folder is left to look like a backup.
            QDir(QDir(root).filePath(folderName)).removeRecursively();
            // The name is still in the box, and as the folder has been removed the same name can
            // be tried again.
            showNaming(true);
            exitButton->show();
            ui::showError(this, e);
            return false;
        }
        exitButton->show();
    }
    done->show();
    // Comes after the naming controls are hidden and the notice is shown, so that it works on the
    // final set of controls.
    fitToContents();
    return true;
}

DeleteFolderScreen::DeleteFolderScreen(shell::Session& s, QWidget* parent)
    : ui::Screen(s, parent, QStringLiteral("delfolder"), QStringLiteral("Delete a data folder"))
{
    listLabel = new QLabel(QStringLiteral("Select folder to delete:"), this);
    folders = new QComboBox(this);
    folders->setObjectName(QStringLiteral("folders"));
    deleteButton = commandButton(QStringLiteral("Delete folder"), QStringLiteral("deletefolder"));
    deleted = new QLabel(QStringLiteral("Folder deleted"), this);
    deleted->setObjectName(QStringLiteral("deleted"));
    none = new QLabel(QStringLiteral("There are no folders to delete"), this);
    none->setObjectName(QStringLiteral("none"));
    help = helpButton(15);
    exitButton = commandButton(QStringLiteral("Exit"), QStringLiteral("exit"));

    auto* pickRow = new QHBoxLayout;
    pickRow->addWidget(listLabel);
    pickRow->addWidget(folders, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(deleteButton);
    buttons->addStretch();
    buttons->addWidget(help);
    buttons->addWidget(exitButton);
    auto* v = new QVBoxLayout(this);
    v->addLayout(pickRow);
    v->addWidget(deleted);
    v->addWidget(none);
    v->addLayout(buttons);
    setMinimumWidth(460);

    connect(folders, &QComboBox::activated, this, [this](int i) { pick(folders->itemText(i)); });
    connect(deleteButton, &QPushButton::clicked, this, [this] { deleteNow(); });
    connect(exitButton, &QPushButton::clicked, this, [this] { close(); });
    deleted->hide();
    // Comes last because fill() sets the visibility of controls that must exist by then.
    fill();
}

// Reads the folders from disk and puts the screen back to its unpicked state. It leaves the
// deleted label alone, so callers set that themselves.
void DeleteFolderScreen::fill()
{
    const QStringList names = listBackupFolders(s_.folder.root(), FolderUse::Delete);
    // addItems() appends, so without the clear each refill would list the folders again.
    folders->clear();
    folders->addItems(names);
    folders->setCurrentIndex(-1);
    // A name left over from before the refill could be a folder that is gone; clearing it makes
    // deleteNow() refuse until the next pick.
    chosen_.clear();
    listLabel->setVisible(!names.isEmpty());
    folders->setVisible(!names.isEmpty());
    none->setVisible(names.isEmpty());
    deleteButton->hide();
    help->show();
}

// Swaps the help button for the delete button; fill() swaps them back. The notice about an earlier
// deletion goes as soon as another folder is picked.
void DeleteFolderScreen::pick(const QString& name)
{
    chosen_ = normaliseFolderName(name);
    deleteButton->setVisible(!chosen_.isEmpty());
    deleted->hide();
    help->hide();
}

bool DeleteFolderScreen::deleteNow()
{
    if (chosen_.isEmpty() || deleteButton->isHidden())
        return false;
    if (!ui::askYesNo(this, windowTitle(), QStringLiteral("Delete the folder %1 and the backup it holds ?").arg(chosen_)))
        return false;
    // Taken before the deletion, since fill() changes the count. With 1 folder listed and removed,
    // the screen closes; with 3 listed, it stays and lists what is left.
    const int listed = folders->count();
    FolderDeletion result;
    try {
        result = deleteBackupFolder(s_.folder.root(), chosen_);
    } catch (const Error& e) {
        ui::showError(this, e);
        // The list is read again after a failure too, rather than assumed unchanged, and a new
        // pick is needed before another try.
        fill();
        return false;
    }
    if (!result.removed)
        ui::inform(this, windowTitle(),
                   QStringLiteral("The backup in the folder %1 has been deleted. The folder itself is kept, because it also holds:\n%2")
                       .arg(chosen_, result.kept.join(QStringLiteral("\n"))));
    if (result.removed && listed == 1) {
        close();
        return true;
    }
    fill();
    deleted->setVisible(result.removed);
    // False does not mean that nothing changed: it is also the result when the backup was deleted
    // but the folder was kept for its other files.
    return result.removed;
}

} // namespace tv::backups::screens
