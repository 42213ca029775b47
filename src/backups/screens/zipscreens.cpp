/*
 * Carries the data set to and from a zip file through two screens, leaving the file work to the
 * functions of backups/zipbackup. The backup screen goes in steps, each revealing the button for
 * the next: a folder is picked into target_, compress() packs the data into archive_, and
 * backupToDisk() writes that archive under the chosen name. The retrieve screen needs a backup
 * folder and a zip file, checks the zip in a working folder, asks, and only then fills the backup
 * folder. Both start from the folder stored in the sfile column of general, which a finished
 * backup updates.
 */
#include "backups/screens/zipscreens.h"

#include "backups/backup.h"
#include "backups/folders.h"
#include "backups/zipbackup.h"
#include "platform/files.h"
#include "store/schema_chain.h"
#include "session/session.h"
#include "store/database.h"
#include "store/error.h"
#include "ui/messages.h"
#include "ui/pickers.h"
#include "ui/registry.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tv::backups::screens {

namespace {
// The screen lives on the stack until run() returns. The day is read once at opening, so a screen
// left open past midnight keeps proposing the date it started with.
const ui::TargetRegistration backupRegistration(QStringLiteral("backuptoa"), [](shell::Session& s, QWidget* parent) {
    ZipBackupScreen w(s, QDate::currentDate(), parent);
    w.run();
});
const ui::TargetRegistration retrieveRegistration(QStringLiteral("restora"), [](shell::Session& s, QWidget* parent) {
    ZipRetrieveScreen w(s, parent);
    w.run();
});

QString native(const QString& p) { return QDir::toNativeSeparators(p); }

// A setting of the program, not a change to the business.
void writeSetting(store::Database& db, const QString& field, const QString& value)
{
    // The column name goes into the SQL text because a placeholder can stand only for a value, so
    // field must be a fixed name from the code, as both callers pass. With no WHERE the update
    // reaches each row of general, while the readers here take one row with LIMIT 1.
    store::Transaction t(db, store::Transaction::LeavesChangeFlag);
    // A name cleared to nothing is empty text, never NULL, as every text
    // field of the record holds; a folder is kept whole, however long.
    db.exec(QStringLiteral("UPDATE general SET %1=?").arg(field), {value.isNull() ? QStringLiteral("") : value});
    t.commit();
}

// Adds the separator only where it is missing: /media/usb becomes /media/usb/, while the root /
// stays as it is.
QString withSeparator(const QString& folder)
{
    const QString n = native(folder);
    return n.endsWith(QDir::separator()) ? n : n + QDir::separator();
}
} // namespace

ZipBackupScreen::ZipBackupScreen(shell::Session& s, const QDate& today, QWidget* parent)
    : ui::Screen(s, parent, QStringLiteral("backuptoa"), QStringLiteral("Backup current data to another folder or drive")), today_(today)
{
    // The widgets are children of this screen, so Qt deletes them with it and the raw pointers
    // need no cleanup.
    auto* defaultLabel = new QLabel(QStringLiteral("Default backup name"), this);
    defaultName = new QLineEdit(this);
    defaultName->setObjectName(QStringLiteral("defaultname"));
    defaultName->setMaxLength(kBackupNameWidth);
    // The lower bound of 0 matters: a line edit does not emit editingFinished while its validator
    // rejects the text, so an emptied box must still count as acceptable. The 20 here and in the
    // hint has to change together with kBackupNameWidth.
    defaultName->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9]{0,20}")), defaultName));
    auto* defaultHint = new QLabel(QStringLiteral("(Up to 20 characters with only letters and numbers)"), this);
    auto* zipLabel = new QLabel(QStringLiteral("Name of zipped file (without the .zip)"), this);
    zipName = new QLineEdit(this);
    zipName->setObjectName(QStringLiteral("zipname"));
    auto* zipHint = new QLabel(QStringLiteral("(Use letters, numbers, minus or underscore)"), this);
    selectButton = commandButton(QStringLiteral("Select folder to backup to"), QStringLiteral("select"));
    target = new QLabel(this);
    target->setObjectName(QStringLiteral("target"));
    target->setStyleSheet(QStringLiteral("color: red;"));
    compressButton = commandButton(QStringLiteral("Compress data"), QStringLiteral("compress"));
    toDiskButton = commandButton(QStringLiteral("Backup data to disk"), QStringLiteral("todisk"));
    complete = new QLabel(QStringLiteral("Backup complete"), this);
    complete->setObjectName(QStringLiteral("complete"));
    help = helpButton(53);
    exitButton = commandButton(QStringLiteral("Exit"), QStringLiteral("exit"));

    auto* grid = new QGridLayout;
    grid->addWidget(defaultLabel, 0, 0);
    grid->addWidget(defaultName, 0, 1);
    grid->addWidget(defaultHint, 1, 1);
    grid->addWidget(zipLabel, 2, 0);
    grid->addWidget(zipName, 2, 1);
    grid->addWidget(zipHint, 3, 1);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(selectButton);
    folderRow->addWidget(target, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(compressButton);
    buttons->addWidget(toDiskButton);
    buttons->addWidget(complete);
    buttons->addStretch();
    buttons->addWidget(help);
    buttons->addWidget(exitButton);
    auto* v = new QVBoxLayout(this);
    v->addLayout(grid);
    v->addLayout(folderRow);
    v->addLayout(buttons);
    setMinimumWidth(640);

    // textEdited comes from the user's typing and not from setText, so texts the program puts into
    // the boxes do not count as edits.
    connect(defaultName, &QLineEdit::textEdited, this, [this] { defaultEdited_ = true; });
    connect(zipName, &QLineEdit::textEdited, this, [this] { zipEdited_ = true; });
    connect(defaultName, &QLineEdit::editingFinished, this, [this] { leaveDefaultName(); });
    connect(zipName, &QLineEdit::editingFinished, this, [this] { leaveZipName(); });
    connect(selectButton, &QPushButton::clicked, this, [this] { selectFolder(); });
    connect(compressButton, &QPushButton::clicked, this, [this] { compress(); });
    connect(toDiskButton, &QPushButton::clicked, this, [this] { backupToDisk(); });
    connect(exitButton, &QPushButton::clicked, this, [this] { close(); });

    // A validator limits typing but not setText, so the stored name is cleaned before it is shown.
    defaultName->setText(cleanBackupName(s.db.scalar(QStringLiteral("SELECT backupname FROM general LIMIT 1")).toString()));
    // Must follow the line above, since zipDefault() reads the name out of the default name box.
    zipName->setText(zipDefault());
    // These appear one by one: selectFolder() shows the compress button, compress() the disk
    // button, and backupToDisk() the completion text.
    for (QWidget* w : std::initializer_list<QWidget*>{compressButton, toDiskButton, complete})
        w->hide();
    // With no stored default name the user starts there; otherwise the zip name is already filled
    // in and is the first thing to look over.
    setCursorTo(defaultName->text().isEmpty() ? static_cast<QWidget*>(defaultName) : zipName);
}

// Defined here because the header only forward-declares DataSetArchive, and the unique_ptr needs
// the complete type to delete it.
ZipBackupScreen::~ZipBackupScreen() = default;

void ZipBackupScreen::setCursorTo(QWidget* w)
{
    // Remembered apart from the real focus, which a widget does not hold while its window is
    // inactive or not yet shown.
    cursor_ = w;
    w->setFocus();
}

QString ZipBackupScreen::zipDefault() const { return defaultZipName(defaultName->text(), today_); }

void ZipBackupScreen::leaveDefaultName()
{
    // editingFinished also comes when the box merely loses focus. Without this test, passing
    // through the box would overwrite a zip name the user typed by hand.
    if (!defaultEdited_)
        return;
    defaultEdited_ = false;
    // A real edit of the default name does replace the zip name, including one typed by hand:
    // "Shop" on 5 March 2024 gives Shop2024_03_05.
    zipName->setText(zipDefault());
    zipEdited_ = false;
}

// Returns whether the name can be used. compress() and backupToDisk() call it again themselves, so
// they do not depend on the box having lost focus first.
bool ZipBackupScreen::leaveZipName()
{
    zipEdited_ = false;
    // Only spaces at the ends are forgiven: " shop1 " becomes "shop1", but "shop 1" keeps its
    // inner space and is refused below.
    zipName->setText(zipName->text().trimmed());
    if (isValidZipName(zipName->text()))
        return true;
    ui::warn(this, QStringLiteral("Incorrect name"), QStringLiteral("Your backup name contains illegal characters"));
    // The refused text is replaced by the default, so the box holds a usable name again. The
    // caller still gets false and must stop, because the user has not agreed to that name.
    zipName->setText(zipDefault());
    setCursorTo(zipName);
    return false;
}

void ZipBackupScreen::selectFolder()
{
    const QString stored = s_.db.scalar(QStringLiteral("SELECT sfile FROM general LIMIT 1")).toString().trimmed();
    // The picker opens at the target of this session, else at the stored folder if it still exists
    // (a removed drive does not), else at the home folder.
    const QString start = !target_.isEmpty() ? target_ : (QFileInfo(stored).isDir() ? stored : QDir::homePath());
    const QString picked = ui::pickFolder(this, QStringLiteral("Select folder to backup to"), start);
    if (picked.isEmpty())
        return; // cancelled: the previous target stays
    // Canonical paths resolve symbolic links and "..", so the program folder is recognised by
    // whichever route it was reached.
    if (QFileInfo(picked).canonicalFilePath() == QFileInfo(s_.folder.root()).canonicalFilePath()) {
        ui::warn(this, QStringLiteral("Checking drive"),
                 QStringLiteral("You can not use this option to backup to ") + native(s_.folder.root()) + QStringLiteral("\n\nSelect another drive"));
        return;
    }
    // From here on target_ is not empty, which is what compress() tests first.
    target_ = QFileInfo(picked).absoluteFilePath();
    target->setText(native(target_));
    compressButton->show();
}

// A "no" sends the user back to the zip name, since another name is the way to keep the existing
// file.
bool ZipBackupScreen::askReplace()
{
    const bool yes = ui::askYesNo(this, QStringLiteral("Checking"), QStringLiteral("This file already exists.\n\nDo you want to replace it?"));
    if (!yes)
        setCursorTo(zipName);
    return yes;
}

bool ZipBackupScreen::compress()
{
    // leaveZipName() trims the box or warns about it, so zipName->text() can be used as a file
    // name below.
    if (target_.isEmpty() || !leaveZipName())
        return false;
    help->hide();
    selectButton->hide();
    // The folder existed when it was picked, but a drive may have been unplugged since then.
    if (!QFileInfo(target_).isDir()) {
        ui::warn(this, QStringLiteral("Checking available folders"),
                 QStringLiteral("The folder specified in red is not on the disk\n\nClick on << Select another drive >>\n"
                                "and select an available folder\n\nor << Add a sub-folder >>"));
        compressButton->hide();
        selectButton->show();
        return false;
    }
    // A consent belongs to one run of compress(): an earlier "yes" must not carry over to the file
    // found this time.
    replace_ = false;
    // Asked before the packing, so that a "no" costs no waiting. backupToDisk() looks again,
    // because the name can still change in between.
    if (QFileInfo::exists(QDir(target_).filePath(zipName->text() + QStringLiteral(".zip")))) {
        if (!askReplace())
            return false;
        replace_ = true;
    }
    if (onOtherVolume(target_, s_.folder.root()))
        ui::warn(this, QStringLiteral("Selecting drive"), QStringLiteral("Place a disk in the %1 drive").arg(volumeOf(target_)));

    // Packing must not be cut short by closing the window: done() returns at once while the screen
    // is busy.
    BusyScope busy(*this);
    for (QWidget* w : std::initializer_list<QWidget*>{selectButton, compressButton, exitButton})
        w->hide();
    try {
        // The archive is made in a working folder under the program folder, not in the target.
        // Nothing reaches the user's drive until backupToDisk().
        archive_ = makeDataSetArchive(s_.db, s_.folder.root());
    } catch (const Error& e) {
        ui::showError(this, e);
        // The buttons come back so that the user can try again or leave.
        for (QWidget* w : std::initializer_list<QWidget*>{selectButton, compressButton, exitButton, help})
            w->show();
        return false;
    }
    toDiskButton->show();
    return true;
}

bool ZipBackupScreen::backupToDisk()
{
    // archive_ is set only by a successful compress(), so this step cannot run before it or a
    // second time after a finished backup.
    if (!archive_ || !leaveZipName())
        return false;
    const QString fileName = zipName->text() + QStringLiteral(".zip");
    // The name may have changed since "Compress data", or a file of that name come.
    if (QFileInfo::exists(QDir(target_).filePath(fileName)) && !replace_) {
        if (!askReplace())
            return false;
        replace_ = true;
    }
    try {
        BusyScope busy(*this);
        // replace_ is passed on so that placeArchive() can refuse a file that turns up after the
        // test above, when the user has agreed to no replacement.
        placeArchive(archive_->file(), target_, fileName, replace_);
        // Stored only once the archive is in place, so a failed write does not change the folder
        // proposed next time.
        writeSetting(s_.db, QStringLiteral("sfile"), withSeparator(target_));
    } catch (const Error& e) {
        ui::showError(this, e);
        exitButton->show();
        // archive_ is kept on failure, so the same packed data can be written again without
        // compressing anew.
        return false;
    }
    // Dropping the archive also removes its working folder, which holds a full copy of the data.
    archive_.reset();
    toDiskButton->hide();
    complete->show();
    exitButton->show();
    return true;
}

void ZipBackupScreen::done(int r)
{
    // Every way out (Exit, the close box, Escape) keeps the default name
    // shown, whether or not a backup was made.
    if (busy())
        return;
    // A name that cannot be saved is reported but does not keep the screen open.
    try {
        // When no character survives the cleaning, the result is a null string, which
        // writeSetting() turns into empty text.
        writeSetting(s_.db, QStringLiteral("backupname"), cleanBackupName(defaultName->text()));
    } catch (const Error& err) {
        ui::showError(this, err);
    }
    archive_.reset();
    ui::Screen::done(r);
}

ZipRetrieveScreen::ZipRetrieveScreen(shell::Session& s, QWidget* parent)
    : ui::Screen(s, parent, QStringLiteral("restora"), QStringLiteral("Retrieve data from another folder or drive"))
{
    // This screen keeps the system's own colours.
    setStyleSheet(QString());
    listLabel = new QLabel(QStringLiteral("Select folder to copy into:"), this);
    folders = new QComboBox(this);
    folders->setObjectName(QStringLiteral("folders"));
    locationLabel = new QLabel(QStringLiteral("Original location file copied from:"), this);
    location = new QLineEdit(this);
    location->setObjectName(QStringLiteral("location"));
    location->setReadOnly(true);
    pickButton = commandButton(QStringLiteral("Select folder containing the backup file"), QStringLiteral("pick"));
    retrieveButton = commandButton(QStringLiteral("Retrieve from disk"), QStringLiteral("retrieve"));
    progress = new QLabel(QStringLiteral("It may take some time to copy files"), this);
    progress->setObjectName(QStringLiteral("progress"));
    none = new QLabel(QStringLiteral("There is no backup folder to copy into. Create a backup folder first."), this);
    none->setObjectName(QStringLiteral("none"));
    help = helpButton(52);
    exitButton = commandButton(QStringLiteral("Exit"), QStringLiteral("exit"));

    auto* grid = new QGridLayout;
    grid->addWidget(listLabel, 0, 0);
    grid->addWidget(folders, 0, 1);
    grid->addWidget(locationLabel, 1, 0);
    grid->addWidget(location, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(pickButton);
    buttons->addWidget(retrieveButton);
    buttons->addStretch();
    buttons->addWidget(help);
    buttons->addWidget(exitButton);
    auto* v = new QVBoxLayout(this);
    v->addLayout(grid);
    v->addWidget(progress);
    v->addWidget(none);
    v->addLayout(buttons);
    setMinimumWidth(600);

    // activated is sent for the user's choice only, so filling the list and setting its index
    // below do not call pick().
    connect(folders, &QComboBox::activated, this, [this](int i) { pick(folders->itemText(i)); });
    connect(pickButton, &QPushButton::clicked, this, [this] { pickArchive(); });
    connect(retrieveButton, &QPushButton::clicked, this, [this] { retrieveNow(); });
    connect(exitButton, &QPushButton::clicked, this, [this] { close(); });

    const QStringList names = listBackupFolders(s.folder.root(), FolderUse::UnpackTarget);
    folders->addItems(names);
    // Starts with no folder selected, so the user must choose one; the retrieve button stays
    // hidden until then.
    folders->setCurrentIndex(-1);
    const QString stored = s.db.scalar(QStringLiteral("SELECT sfile FROM general LIMIT 1")).toString().trimmed();
    // Proposes the folder of the last finished backup, or the home folder when none is stored.
    location->setText(stored.isEmpty() ? withSeparator(QDir::homePath()) : stored);
    retrieveButton->hide();
    progress->hide();
    none->setVisible(names.isEmpty());
    // With no folder to copy into, only the explanation and Exit remain.
    if (names.isEmpty())
        showChoosing(false);
}

void ZipRetrieveScreen::showChoosing(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{listLabel, folders, locationLabel, location, pickButton, help})
        w->setVisible(on);
    // Showing the choices again must not offer the retrieve button before a folder has been
    // chosen.
    retrieveButton->setVisible(on && !chosen_.isEmpty());
}

void ZipRetrieveScreen::pick(const QString& folder)
{
    // The list text is normalised before it is kept, and the button follows the normalised name: a
    // text that comes out empty hides it again.
    chosen_ = normaliseFolderName(folder);
    retrieveButton->setVisible(!chosen_.isEmpty());
}

void ZipRetrieveScreen::pickArchive()
{
    ui::FilePick p;
    p.title = QStringLiteral("Zipped data files");
    p.filter = QStringLiteral("qordatabackup files (*.zip)");
    p.caption = QStringLiteral("qordatabackup files");
    p.button = QStringLiteral("Select");
    // location holds a folder, but one that may be on a drive no longer there; the picker then
    // opens at home.
    p.start = QFileInfo(location->text()).isDir() ? location->text() : QDir::homePath();
    archive_ = ui::pickFile(this, p);
    // The location is where the picked backup lies, not where the picker opened.
    if (!archive_.isEmpty())
        location->setText(withSeparator(QFileInfo(archive_).absolutePath()));
}

bool ZipRetrieveScreen::retrieveNow()
{
    // isHidden() asks about the button's own state. isVisible() would also be false while the
    // window itself is not shown.
    if (chosen_.isEmpty() || retrieveButton->isHidden())
        return false;
    // Without a picked file the displayed location decides whether the drive reminder is given.
    const QString from = archive_.isEmpty() ? location->text() : QFileInfo(archive_).absolutePath();
    if (onOtherVolume(from, s_.folder.root()))
        ui::warn(this, QStringLiteral("Retrieving data"), QStringLiteral("Insert a thumb drive if required"));
    BusyScope busy(*this);
    showChoosing(false);
    retrieveButton->hide();
    exitButton->hide();
    // Restores the controls hidden above; each way out short of success goes through it.
    auto backToChoosing = [this] {
        progress->hide();
        showChoosing(true);
        exitButton->show();
    };
    if (archive_.isEmpty()) {
        ui::warn(this, QStringLiteral("Checking folder"), QStringLiteral("No file has been selected"));
        backToChoosing();
        return false;
    }
    progress->show();
    try {
        // Resolved before the archive is unpacked, so a folder that cannot be used is reported
        // without that work.
        const QString folder = backupFolderPath(s_.folder.root(), chosen_, FolderUse::UnpackTarget);
        UnpackedArchive unpacked = checkDataSetArchive(archive_, s_.folder.root());
        // The search ignores case, so a database stored under another spelling also counts as a
        // backup about to be replaced.
        const bool replaces = !platform::findCaseless(folder, QString::fromLatin1(kDatabaseFile)).isEmpty();
        // Passing all four texts in one arg() call fills them in one pass, so a "%2" inside a path
        // or business name is not taken for a placeholder.
        QString question = QStringLiteral("Copy the backup in %1 (%2, version %3) into the folder %4?")
                               .arg(native(archive_), unpacked.info().busname.isEmpty() ? QStringLiteral("an unnamed business") : unpacked.info().busname,
                                    store::versionText(unpacked.info().version), chosen_);
        if (replaces)
            question += QStringLiteral("\n\nThe backup that folder holds now is replaced.");
        // Asked after the check, because the business name and version come from the unpacked
        // database, and before the placing, so a "no" leaves the folder as it was. The unpacked
        // copy goes when unpacked leaves the block.
        if (!ui::askYesNo(this, windowTitle(), question)) {
            backToChoosing();
            return false;
        }
        placeUnpackedArchive(unpacked, folder);
    } catch (const Error& e) {
        ui::showError(this, e);
        backToChoosing();
        return false;
    }
    progress->hide();
    // The choices stay hidden after a success; Exit is the way on from here.
    exitButton->show();
    // A success: the notice tells what to do next and warns of nothing.
    ui::inform(this, QStringLiteral("Data copied"),
             QStringLiteral("The data has been copied into the Backup folder.\n\nYou now need to retrieve from this backup\n"
                            "folder into the Current data before it can\nbe used."));
    return true;
}

} // namespace tv::backups::screens
