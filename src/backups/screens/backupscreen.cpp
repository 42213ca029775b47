/*
 * Copies the current data into a backup folder the user picks from a list. The constructor builds
 * the controls, fills the list and preselects the remembered folder if it is listed; pick()
 * changes the choice and backupNow() makes the copy. The state is chosen_ together with the
 * visibility of backupButton: a copy starts only with a folder chosen and the button not hidden.
 * Hiding that button is therefore how the other methods withhold the copy.
 */
#include "backups/screens/backupscreen.h"

#include "backups/backup.h"
#include "backups/folders.h"
#include "session/session.h"
#include "store/error.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tv::backups::screens {

namespace {
// Being at namespace scope, this registers the name during static initialisation. The screen is a
// local, so its choice is gone once run() returns.
const ui::TargetRegistration registration(QStringLiteral("backup"), [](shell::Session& s, QWidget* parent) {
    BackupScreen w(s, parent);
    w.run();
});

constexpr int kHelpPage = 15;
} // namespace

BackupScreen::BackupScreen(shell::Session& s, QWidget* parent)
    : ui::Screen(s, parent, QStringLiteral("backup"), QStringLiteral("Backup data to hard disk"))
{
    listLabel = new QLabel(QStringLiteral("Select folder to backup to:"), this);
    folders = new QComboBox(this);
    folders->setObjectName(QStringLiteral("folders"));
    rememberedLabel = new QLabel(QStringLiteral("Originally retrieved from:"), this);
    remembered = new QLineEdit(this);
    remembered->setObjectName(QStringLiteral("remembered"));
    remembered->setReadOnly(true);
    remembered->setFocusPolicy(Qt::NoFocus);
    backupButton = commandButton(QStringLiteral("Backup data"), QStringLiteral("backupdata"));
    help = helpButton(kHelpPage);
    exitButton = commandButton(QStringLiteral("Exit"), QStringLiteral("exit"));
    completed = new QLabel(QStringLiteral("Backup completed"), this);
    completed->setObjectName(QStringLiteral("completed"));
    completed->setWordWrap(true);

    auto* grid = new QGridLayout;
    grid->addWidget(listLabel, 0, 0);
    grid->addWidget(folders, 0, 1);
    grid->addWidget(rememberedLabel, 1, 0);
    grid->addWidget(remembered, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(backupButton);
    buttons->addStretch();
    buttons->addWidget(help);
    buttons->addWidget(exitButton);
    auto* v = new QVBoxLayout(this);
    v->addLayout(grid);
    v->addWidget(completed);
    v->addLayout(buttons);
    setMinimumWidth(460);

    connect(folders, &QComboBox::activated, this, [this](int i) { pick(folders->itemText(i)); });
    connect(backupButton, &QPushButton::clicked, this, [this] { backupNow(); });
    connect(exitButton, &QPushButton::clicked, this, [this] { close(); });

    // Kept as read, because the question in pick() quotes it; comparisons use a normalised copy.
    mfile_ = rememberedFolder(s.db);
    remembered->setText(mfile_);
    rememberedLabel->setVisible(!mfile_.isEmpty());
    remembered->setVisible(!mfile_.isEmpty());
    completed->setVisible(false);

    const QStringList names = listBackupFolders(s.folder.root(), FolderUse::BackupTarget);
    // With nothing to copy into, the completed label carries the red notice instead. The early
    // return leaves chosen_ empty, so backupNow() refuses.
    if (names.isEmpty()) {
        listLabel->hide();
        folders->hide();
        backupButton->hide();
        help->hide();
        completed->setText(QStringLiteral("Create a backup folder first."));
        completed->setStyleSheet(QStringLiteral("color: red;"));
        completed->show();
        return;
    }
    folders->addItems(names);
    const QString key = normaliseFolderName(mfile_);
    // Setting the index from code does not emit activated, so pick() is not run and chosen_ has to
    // be set here as well.
    if (!key.isEmpty() && names.contains(key)) {
        chosen_ = key;
        folders->setCurrentIndex(names.indexOf(key));
        backupButton->show();
    } else {
        // Filling an empty combo box selects its first entry; without this the list would show a
        // folder that chosen_ does not hold.
        folders->setCurrentIndex(-1);
        backupButton->hide();
    }
}

void BackupScreen::pick(const QString& name)
{
    chosen_ = normaliseFolderName(name);
    backupButton->show();
    completed->hide();
    // Both sides are normalised, so a remembered "north" and a picked "NORTH" count as the same
    // folder and no question is asked.
    const QString original = normaliseFolderName(mfile_);
    if (original.isEmpty() || original == chosen_)
        return;
    const QString text = QStringLiteral("The original folder ") + mfile_ + QStringLiteral(" from where you retrieved this data") +
        QStringLiteral("\n\nand the folder ") + chosen_ + QStringLiteral("\n\nwhich you have selected to backup into, are not the same.") +
        QStringLiteral("\n\n                    Do you want to continue");
    // Answering No keeps chosen_ but hides the button, which is enough to stop backupNow().
    // Picking a folder again brings the button back.
    if (!ui::askYesNo(this, QStringLiteral("Comparing folder names"), text))
        backupButton->hide();
}

void BackupScreen::showControls(bool on)
{
    // The remembered pair is handled apart because it shows only when a folder is remembered.
    for (QWidget* w : std::initializer_list<QWidget*>{listLabel, folders, backupButton, help, exitButton})
        w->setVisible(on);
    rememberedLabel->setVisible(on && !mfile_.isEmpty());
    remembered->setVisible(on && !mfile_.isEmpty());
    if (!on)
        completed->hide();
}

bool BackupScreen::backupNow()
{
    // isHidden() reports an explicit hide, so the test does not depend on the screen itself being
    // on display.
    if (chosen_.isEmpty() || backupButton->isHidden())
        return false;
    {
        BusyScope busy(*this);
        showControls(false);
        try {
            backupInto(s_, backupFolderPath(s_.folder.root(), chosen_, FolderUse::BackupTarget));
        } catch (const Error& e) {
            showControls(true);
            ui::showError(this, e);
            return false;
        }
    }
    // Done: the notice and Exit only.
    completed->setText(QStringLiteral("Backup completed"));
    completed->setStyleSheet(QString());
    completed->show();
    // showControls(false) hid Exit with the rest, so it is brought back alone. The backup button
    // stays hidden, and a second call returns false.
    exitButton->show();
    return true;
}

} // namespace tv::backups::screens
