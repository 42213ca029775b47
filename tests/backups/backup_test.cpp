/*
 * Checks backups from the choice of a folder name to the finished screen: which folders are
 * offered or accepted, what backupInto leaves in the target folder, and what BackupScreen shows
 * afterwards. The copy tests look at two things together, the files in the folder and num46 in the
 * general table, which is 1 while a backup is due and 0 after a good copy. A failed copy has to
 * leave the earlier backup and num46 as they were. The screen tests drive the widgets directly
 * through pick and backupNow, with a message recorder answering the questions.
 */
#include "backups/backup.h"
#include "backups/folders.h"
#include "backups/screens/backupscreen.h"
#include "backup_support.h"
#include "sessionfixture.h"
#include "store/database.h"
#include "store/error.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <unistd.h>

using namespace tv;
using namespace tv::backups;
using tv::backups::screens::BackupScreen;
using tv::test::bytes;
using tv::test::contents;

namespace {

// Stores the name that BackupScreen shows as the remembered folder. The tests call it before they
// build a screen, and build a new screen after changing it.
void setMfile(test::SessionFixture& f, const QString& name)
{
    store::Transaction t(f.s.db, store::Transaction::LeavesChangeFlag);
    f.s.db.exec("UPDATE general SET mfile=?", {name});
    t.commit();
}

// Reads 1 while a backup is due. backupInto brings it to 0, and committing an ordinary
// store::Transaction that changes the data raises it to 1 again.
int num46(store::Database& db) { return db.scalar("SELECT num46 FROM general").toInt(); }

} // namespace

// Names come back in upper case and compare character by character, so B10 precedes B2 because '1'
// sorts before '2'. The folders B2 and b2 give a single entry, and neither the hidden folder nor
// the plain file FILEBACKUP is listed.
TEST(BackupFolders, ListingLeavesOutTheProgramsFoldersAndSortsByCharacterCode)
{
    test::ProgramFolderFixture pf;
    for (const char* d : {"data", "Sysdata", "bmps", "reports", "EXPORT", "AutoEntry", "input", "OUTPUT", "bin", "demobkup",
                          "Demo", "my backup", "B2", "B10", "b2", ".hidden"})
        QDir(pf.root()).mkpath(d);
    tv::test::writeText(pf.path("FILEBACKUP"), "a file, not a folder");
    // The accounting data set's folder is never a backup folder.
    EXPECT_EQ(listBackupFolders(pf.root(), FolderUse::BackupTarget), (QStringList{"B10", "B2", "MY BACKUP"}));
    // The demonstration set is offered for a retrieve only.
    EXPECT_EQ(listBackupFolders(pf.root(), FolderUse::RetrieveSource), (QStringList{"B10", "B2", "DEMOBKUP", "MY BACKUP"}));
    EXPECT_EQ(listBackupFolders(pf.root(), FolderUse::Delete), (QStringList{"B10", "B2", "MY BACKUP"}));

    // The folder was made as "my backup"; the trailing space is ignored and the path returned must
    // be one that exists on disk.
    EXPECT_TRUE(QFileInfo(backupFolderPath(pf.root(), "my backup ", FolderUse::BackupTarget)).isDir());
    // A path built by simply joining these to the root could land on the root itself, its parent
    // or the data folder: "B2/../data" starts with a valid name but ends in data.
    for (const char* bad : {"", "..", "DATA", "demobkup", "AUTOENTRY", "Demo", "B2/../data", "NOSUCH"})
        EXPECT_THROW(backupFolderPath(pf.root(), bad, FolderUse::BackupTarget), Error) << bad;
}

TEST(BackupFolders, NewFolderNames)
{
    test::ProgramFolderFixture pf;
    QDir(pf.root()).mkpath("Existing");
    struct Case {
        const char* typed;
        const char* title; // empty: accepted
    };
    // Outer spaces are dropped before the checks, so three spaces count as blank. "existing"
    // clashes with the folder "Existing" because case is ignored. Much punctuation is accepted,
    // but a full stop, a slash of either kind, an apostrophe or an accented letter is not.
    const Case cases[] = {
        {"  farm 2024 ", ""},       {"A#&()+,-:;<=>?@", ""},      {"data", "Checking folder name"},
        {"Demo", "Checking folder name"}, {"   ", "Blank name"},     {"my.folder", "Incorrect name"},
        {"a/b", "Incorrect name"},  {"a\\b", "Incorrect name"},    {"it's", "Incorrect name"},
        {"caf\u00e9", "Incorrect name"}, {"existing", "Checking folder name"},
    };
    for (const Case& c : cases) {
        const NameProblem p = checkNewFolderName(pf.root(), QString::fromUtf8(c.typed));
        EXPECT_EQ(p.title, QString(c.title)) << c.typed;
    }
    EXPECT_EQ(checkNewFolderName(pf.root(), "existing").text, "This folder already exists");
    EXPECT_EQ(normaliseFolderName("  farm 2024 "), "FARM 2024");
}

TEST(QuickBackup, TheCopyOpensAndEqualsTheDataAndNeedsNoBackup)
{
    test::SessionFixture f;
    f.s.db.exec("UPDATE general SET num46 = 1"); // the data changed since the last backup
    const QString folder = f.pf.path("FARM1");
    QDir().mkpath(folder);
    ASSERT_EQ(num46(f.s.db), 1);
    backupInto(f.s, folder);

    EXPECT_EQ(num46(f.s.db), 0);
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(kPartialCopyFile)));
    store::Database copy;
    copy.open(QDir(folder).filePath("data.db"), true);
    EXPECT_EQ(num46(copy), 0);
    // Nothing is skipped, so num46 is compared too: the flag must be cleared in the copy as well
    // as in the live data.
    EXPECT_EQ(contents(copy), contents(f.s.db));
    // Two empty lists would also be equal; this proves that the comparison above had rows to work
    // on.
    EXPECT_GT(contents(copy).size(), 50);
    copy.close();
    EXPECT_NO_THROW(checkDataSetCopy(QDir(folder).filePath("data.db")));

    // A later backup replaces the earlier one.
    {
        // The block ends the transaction before the next backup starts.
        store::Transaction t(f.s.db);
        f.s.db.exec("UPDATE general SET busname='Second copy'");
        t.commit();
    }
    EXPECT_EQ(num46(f.s.db), 1);
    backupInto(f.s, folder);
    copy.open(QDir(folder).filePath("data.db"), true);
    EXPECT_EQ(copy.scalar("SELECT busname FROM general").toString(), "Second copy");
}

TEST(QuickBackup, TheUsersOtherFilesStayAndStaleCompanionsGo)
{
    test::SessionFixture f;
    const QString folder = f.pf.path("FARM1");
    QDir().mkpath(folder + "/letters");
    for (const char* name : {"notes.txt", "budget.xls", "old.zip", "report.doc", "letters/a.txt"})
        tv::test::writeText(QDir(folder).filePath(name), QString("mine: ") + name);
    // Left beside an old copy, a journal would be read into the new one.
    tv::test::writeText(QDir(folder).filePath("data.db-journal"), "stale");
    // The upper-case name checks that companions are found whatever their case.
    tv::test::writeText(QDir(folder).filePath("DATA.DB-WAL"), "stale");
    // The first run writes into a folder without a data.db, the second replaces the one just made;
    // the user's files must survive both.
    backupInto(f.s, folder);
    backupInto(f.s, folder);
    for (const char* name : {"notes.txt", "budget.xls", "old.zip", "report.doc", "letters/a.txt"})
        EXPECT_EQ(tv::test::readText(QDir(folder).filePath(name)), QString("mine: ") + name) << name;
    // Hidden files are included so that a leftover partial copy would show up here. Folders are
    // not, which is why letters/a.txt is checked in the loop above.
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    files.sort();
    EXPECT_EQ(files, (QStringList{"budget.xls", "data.db", "notes.txt", "old.zip", "report.doc"}));
    EXPECT_NO_THROW(checkDataSetCopy(QDir(folder).filePath("data.db")));
}

TEST(QuickBackup, AFailedCopySaysSoAndLeavesTheOldBackup)
{
    test::SessionFixture f;
    const QString folder = f.pf.path("FARM1");
    QDir().mkpath(folder);
    backupInto(f.s, folder);
    const QByteArray old = bytes(QDir(folder).filePath("data.db"));
    {
        // The live data now differs from the old backup, so finding the old bytes afterwards
        // proves that nothing was written over them.
        store::Transaction t(f.s.db);
        f.s.db.exec("UPDATE general SET busname='Not backed up'");
        t.commit();
    }

    // A folder the copy cannot be written into: made read-only, and (since the
    // owner of every file may write anyway) with the copy's own place taken.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup);
    // Root is not held back by permission bits. A folder in the partial copy's place cannot be
    // opened as a file, and the x inside keeps a simple folder removal from clearing it.
    if (::geteuid() == 0)
        QDir().mkpath(QDir(folder).filePath(kPartialCopyFile) + "/x");
    try {
        backupInto(f.s, folder);
        // ADD_FAILURE carries on where FAIL would return, so the write permission is still
        // restored below.
        ADD_FAILURE() << "the copy should have failed";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains("failed")) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains("previous backup in that folder is unchanged")) << e.text().toStdString();
    }
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(bytes(QDir(folder).filePath("data.db")), old);
    EXPECT_EQ(num46(f.s.db), 1) << "a backup is still due";
    QDir(QDir(folder).filePath(kPartialCopyFile)).removeRecursively();

    // Into the data folder itself: refused.
    EXPECT_THROW(backupInto(f.s, f.pf.path("data")), Error);
}

// Two ways to fail: a file that is not a database at all, and a valid SQLite database without the
// tables of a data set. The inner block closes the second one before it is checked.
TEST(QuickBackup, ACopyThatIsNotADataSetFailsItsCheck)
{
    test::ProgramFolderFixture pf(false);
    const QString junk = pf.path("junk.db");
    tv::test::writeText(junk, "this is not a database");
    EXPECT_THROW(checkDataSetCopy(junk), Error);
    {
        store::Database empty;
        empty.open(pf.path("empty.db"));
        empty.exec("CREATE TABLE other (rid INTEGER PRIMARY KEY)");
    }
    EXPECT_THROW(checkDataSetCopy(pf.path("empty.db")), Error);
}

TEST(BackupScreen, WithoutABackupFolderOnlyExitRemains)
{
    test::SessionFixture f;
    BackupScreen w(f.s);
    EXPECT_EQ(w.windowTitle(), "Backup data to hard disk");
    // The window is never shown, so isVisible would be false for every child. isHidden tells only
    // whether a widget was itself hidden, which is what these checks need.
    EXPECT_TRUE(w.folders->isHidden());
    EXPECT_TRUE(w.listLabel->isHidden());
    EXPECT_TRUE(w.backupButton->isHidden());
    EXPECT_TRUE(w.help->isHidden());
    EXPECT_TRUE(w.remembered->isHidden()); // no remembered folder
    EXPECT_FALSE(w.completed->isHidden());
    EXPECT_EQ(w.completed->text(), "Create a backup folder first.");
    EXPECT_FALSE(w.exitButton->isHidden());
}

TEST(BackupScreen, TheRememberedFolderIsPreselectedAndAnotherPickAsks)
{
    test::SessionFixture f;
    // The recorder answers No until answer(true) is called further down.
    test::MessageRecorder msgs(false);
    for (const char* d : {"FARM1", "FARM2"})
        QDir(f.pf.root()).mkpath(d);
    setMfile(f, "FARM1");
    {
        BackupScreen w(f.s);
        EXPECT_EQ(w.remembered->text(), "FARM1");
        EXPECT_FALSE(w.remembered->isHidden());
        EXPECT_EQ(w.folders->currentText(), "FARM1");
        EXPECT_EQ(w.chosen(), "FARM1");
        EXPECT_FALSE(w.backupButton->isHidden());
        EXPECT_TRUE(w.completed->isHidden());

        w.pick("FARM1"); // the remembered folder itself: no question
        EXPECT_TRUE(msgs.messages.isEmpty());
        w.pick("FARM2"); // answered No
        ASSERT_EQ(msgs.messages.size(), 1);
        EXPECT_EQ(msgs.lastTitle(), "Comparing folder names");
        EXPECT_EQ(msgs.last(), "The original folder FARM1 from where you retrieved this data\n\nand the folder FARM2\n\n"
                               "which you have selected to backup into, are not the same.\n\n                    Do you want to continue");
        // Declining takes the button away, and backupNow refuses as well, so the answer holds even
        // when the button is bypassed.
        EXPECT_TRUE(w.backupButton->isHidden());
        EXPECT_FALSE(w.backupNow());
        msgs.answer(true);
        w.pick("FARM2");
        EXPECT_FALSE(w.backupButton->isHidden());
    }
    // A remembered folder the screen does not offer is shown, not chosen.
    setMfile(f, "DEMOBKUP");
    BackupScreen w(f.s);
    EXPECT_EQ(w.remembered->text(), "DEMOBKUP");
    // DEMOBKUP is offered for a retrieve but not as a backup target, so nothing in the list
    // matches and the combo box has no current entry.
    EXPECT_EQ(w.folders->currentIndex(), -1);
    EXPECT_TRUE(w.chosen().isEmpty());
    EXPECT_TRUE(w.backupButton->isHidden());
}

TEST(BackupScreen, BackupDataShowsCompletedOnlyAfterASoundCopy)
{
    test::SessionFixture f;
    f.s.db.exec("UPDATE general SET num46 = 1"); // the data changed since the last backup
    test::MessageRecorder msgs;
    QDir(f.pf.root()).mkpath("FARM1");
    BackupScreen w(f.s);
    EXPECT_TRUE(w.backupButton->isHidden());
    w.pick("FARM1");
    // With no remembered folder there is nothing to compare the pick with, so no question is
    // asked.
    ASSERT_TRUE(msgs.messages.isEmpty());

    // The folder has gone since the list was filled: the failure is shown and
    // the screen stays usable.
    QDir(f.pf.path("FARM1")).removeRecursively();
    EXPECT_FALSE(w.backupNow());
    EXPECT_EQ(msgs.lastTitle(), "Error");
    EXPECT_TRUE(w.completed->isHidden());
    EXPECT_FALSE(w.backupButton->isHidden());
    EXPECT_FALSE(w.exitButton->isHidden());
    EXPECT_FALSE(w.copying());
    EXPECT_EQ(num46(f.s.db), 1);

    // The retry needs no new pick: the choice made before the failure still stands.
    QDir(f.pf.root()).mkpath("FARM1");
    EXPECT_TRUE(w.backupNow());
    EXPECT_FALSE(w.completed->isHidden());
    EXPECT_EQ(w.completed->text(), "Backup completed");
    EXPECT_TRUE(w.backupButton->isHidden());
    EXPECT_TRUE(w.folders->isHidden());
    EXPECT_TRUE(w.help->isHidden());
    EXPECT_FALSE(w.exitButton->isHidden());
    EXPECT_EQ(num46(f.s.db), 0);
    EXPECT_TRUE(QFileInfo::exists(f.pf.path("FARM1/data.db")));
    w.show();
    // close returns false if the window refuses to close, so this shows that a finished backup
    // does not hold it open.
    EXPECT_TRUE(w.close());
}

// A full disk during a backup (a small tmpfs where the machine lets us mount
// one): the message names the remedy, the old backup and the data stay.
TEST(QuickBackup, AFullDiskSaysFreeSomeSpaceAndLosesNothing)
{
    test::SessionFixture f;
    f.s.db.exec("UPDATE general SET num46 = 1"); // the data changed since the last backup
    // Dividing the bytes by 2048 gives half the size in kilobytes: 4,194,304 bytes give 2048, and
    // 8 are added to make 2056.
    const QFileInfo data(f.s.folder.dataDb());
    // Room for half the data set: the copy itself cannot be written.
    tv::test::SmallDisk disk(int(data.size() / 2048) + 8);
    if (!disk.ok())
        GTEST_SKIP() << "no small disk can be mounted here";
    const QString folder = QDir(disk.path()).filePath("FARM1");
    QDir().mkpath(folder);
    tv::test::writeText(QDir(folder).filePath("data.db"), "old backup");
    const auto before = contents(f.s.db);
    try {
        backupInto(f.s, folder);
        FAIL() << "the backup went on";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains("Free some space on that disk")) << e.text();
        EXPECT_TRUE(e.text().contains(QDir::toNativeSeparators(folder))) << e.text();
        // The space is short on the backup's disk, so the message must point there and mention
        // neither the live data file nor the SQL statement.
        EXPECT_FALSE(e.text().contains("data/data.db")) << e.text();
        EXPECT_FALSE(e.text().contains("VACUUM")) << e.text();
    }
    EXPECT_EQ(tv::test::readText(QDir(folder).filePath("data.db")), "old backup");
    // The unfinished copy must be removed too, or it would go on filling the disk.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"data.db"});
    EXPECT_EQ(contents(f.s.db), before);
    EXPECT_EQ(num46(f.s.db), 1);
}
