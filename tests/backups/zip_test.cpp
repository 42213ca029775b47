/*
 * Exercises zip backups end to end, from naming an archive and packing the data set, through
 * placing the file in a target folder, to checking an archive and unpacking it into a backup
 * folder. The screen tests drive real screens against a session fixture, with scripted picker
 * answers and recorded messages instead of dialogs. On the backup screen the order is
 * selectFolder(), compress(), backupToDisk(), and the chosen folder is recorded in the database
 * only after the last step. The placing tests swap the hard-link call, a process-wide setting, to
 * imitate other disks and sudden kills. Tests that need a second volume, a small disk or FUSE skip
 * themselves where it is missing.
 */
#include "backup_support.h"
#include "backups/backup.h"
#include "backups/retrieve.h"
#include "backups/screens/zipscreens.h"
#include "backups/zipbackup.h"
#include "platform/ziparchive.h"
#include "sessionfixture.h"
#include "store/error.h"
#include "ui/pickers.h"

#include <gtest/gtest.h>

#include <QTest>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <zip.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tv;
using namespace tv::backups;
using tv::backups::screens::ZipBackupScreen;
using tv::backups::screens::ZipRetrieveScreen;
using tv::test::contents;
using tv::test::contentsOf;
using tv::test::folderFiles;

namespace {

// A fixed day makes the default archive names predictable: the fixture's "wattle" gives
// wattle2026_03_05.
const QDate kDay(2026, 3, 5);

// Answers every picker with `answer`.
struct PickerAnswer {
    // Install this before the call that opens a picker. The hook holds a pointer to this object,
    // so the object must stay where it is for as long as pickers may open.
    explicit PickerAnswer(const QString& a) : answer(a)
    {
        // The answer is read when a picker opens, not when the hook is set, so a test can change
        // it between two calls. An empty answer plays a cancelled picker.
        ui::setPickerHook([this](const QString& title) {
            asked << title;
            return answer;
        });
    }
    // This clears the hook and does not put an earlier one back, so two of these must not overlap
    // in time.
    ~PickerAnswer() { ui::setPickerHook(nullptr); }
    QString answer;
    QStringList asked;
};

// The folder of the last finished zip backup, with a trailing slash; blank while none has reached
// the disk.
QString sfile(store::Database& db) { return db.scalar("SELECT sfile FROM general").toString(); }

// A zip written entry by entry, names as given (libzip checks none of them).
void writeZip(const QString& path, const QList<QPair<QString, QByteArray>>& entries)
{
    // ZIP_TRUNCATE drops whatever file was there, so the archive holds exactly the given entries.
    // A failed ASSERT leaves just this helper, and the calling test runs on.
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, data] : entries) {
        // libzip reads the buffer as late as zip_close(), so it needs a copy that outlives the
        // loop. The last argument of zip_source_buffer, 1, hands the copy over to libzip, which
        // releases it with free(); hence malloc and not new.
        auto* copy = static_cast<char*>(malloc(size_t(data.size())));
        memcpy(copy, data.constData(), size_t(data.size()));
        zip_source_t* src = zip_source_buffer(z, copy, zip_uint64_t(data.size()), 1);
        ASSERT_GE(zip_file_add(z, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8), 0) << name.toStdString();
    }
    // The archive is written to disk here, so a failure to write shows up in this result and not
    // in the calls above.
    ASSERT_EQ(zip_close(z), 0);
}

// Sets the size an archive declares for its entry `name` (in its local
// header and in the central directory) without changing the data: the archive
// then says something about its content that is not true.
void declareSize(const QString& path, const QByteArray& name, quint32 size)
{
    // The whole file is patched in memory and written back at the same length, so the offsets
    // stored in the archive stay right.
    QFile z(path);
    ASSERT_TRUE(z.open(QIODevice::ReadWrite));
    QByteArray all = z.readAll();
    auto put = [&all](qsizetype at, quint32 v) {
        // Zip numbers are little-endian, lowest byte first: 0xF0000000 is stored as 00 00 00 F0.
        for (int k = 0; k < 4; ++k)
            all[at + k] = char((v >> (8 * k)) & 0xFF);
    };
    int patched = 0;
    // The scan looks for header signatures byte by byte. Stopping 46 bytes short of the end, the
    // length of a central header's fixed part, keeps both patches within the buffer.
    for (qsizetype i = 0; i + 46 < all.size(); ++i) {
        // In a local header the name starts at byte 30 and the uncompressed size is at 22. In a
        // central directory header they are at 46 and 24. Comparing the name as well rules out a
        // chance signature inside compressed data.
        if (all.mid(i, 4) == QByteArray("PK\x03\x04", 4) && all.mid(i + 30, name.size()) == name) {
            put(i + 22, size);
            ++patched;
        } else if (all.mid(i, 4) == QByteArray("PK\x01\x02", 4) && all.mid(i + 46, name.size()) == name) {
            put(i + 24, size);
            ++patched;
        }
    }
    // One local header and one central header must match. Another count means that the entry is
    // missing, or that more than one place looked like it.
    ASSERT_EQ(patched, 2);
    z.seek(0);
    z.write(all);
}

// A zip backup of the session's data made through the screen into folder.
QString zipBackupInto(test::SessionFixture& f, const QString& folder)
{
    // The picker must be in place before selectFolder() opens it. It goes away on return, so the
    // caller can install its own afterwards.
    PickerAnswer picker(folder);
    ZipBackupScreen w(f.s, kDay);
    w.selectFolder();
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    // After a failed step the path is still returned, and the caller's checks on the file then
    // fail.
    EXPECT_TRUE(w.compress());
    EXPECT_TRUE(w.backupToDisk());
    return QDir(folder).filePath(w.zipName->text() + ".zip");
}

} // namespace

TEST(ZipNames, DefaultsAndTheCharacterTest)
{
    // The name is the prefix followed directly by the year, month and day, joined by underscores.
    // With an empty prefix the date stands alone, with no separator in front.
    EXPECT_EQ(defaultZipName("SMITH", kDay), "SMITH2026_03_05");
    EXPECT_EQ(defaultZipName("", QDate(2026, 11, 23)), "2026_11_23");
    // Blanks and "&" are dropped and the rest is cut to 20 characters: "SmithSonsPtyLtd2026Farm"
    // ends after its first F.
    EXPECT_EQ(cleanBackupName("Smith & Sons Pty Ltd 2026 Farm"), "SmithSonsPtyLtd2026F");
    // Letters, digits, "-" and "_" pass, even without a letter or digit among them ("-_-"). An
    // empty name, a blank, a dot, a slash and an accented letter are refused.
    struct Case {
        const char* name;
        bool ok;
    } cases[] = {{"Smith-2026_b", true}, {"ABCxyz09", true}, {"", false},           {"my farm", false},
                 {"farm.zip", false},    {"caf\u00e9", false}, {"a/b", false},       {"-_-", true}};
    for (const Case& c : cases)
        EXPECT_EQ(isValidZipName(QString::fromUtf8(c.name)), c.ok) << c.name;
}

TEST(ZipBackupScreen, TheBoxesFollowTheDefaultNameAndRefuseBadNames)
{
    test::SessionFixture f;
    f.s.db.exec("UPDATE general SET num46 = 1"); // the data changed since the last backup
    test::MessageRecorder msgs;
    {
        ZipBackupScreen w(f.s, kDay);
        EXPECT_EQ(w.zipName->text(), "wattle2026_03_05");
        // With a default name on file the cursor starts in the zip name; without one, as below, it
        // starts in the default name.
        EXPECT_EQ(w.cursor(), w.zipName);
    }
    {
        store::Transaction t(f.s.db, store::Transaction::LeavesChangeFlag);
        f.s.db.exec("UPDATE general SET backupname=''");
        t.commit();
    }
    {
        ZipBackupScreen w(f.s, kDay);
        EXPECT_EQ(w.defaultName->text(), "");
        EXPECT_EQ(w.zipName->text(), "2026_03_05");
        EXPECT_EQ(w.cursor(), w.defaultName);
        // Compressing is not offered until a target folder has been chosen.
        EXPECT_TRUE(w.compressButton->isHidden());
        // A changed default name replaces a typed zip name.
        w.zipName->setText("typed");
        w.defaultName->setText("SMITH");
        // setText() does not emit textEdited, which Qt sends only for typing, so the test emits it
        // to have the change count as the user's.
        emit w.defaultName->textEdited("SMITH");
        w.leaveDefaultName();
        EXPECT_EQ(w.zipName->text(), "SMITH2026_03_05");
        // A refused name is replaced by SMITH2026_03_05 and not left in the box, so every round
        // starts from the same valid name.
        for (const char* bad : {"my farm", "farm.zip", "caf\u00e9", "", "  "}) {
            w.zipName->setText(QString::fromUtf8(bad));
            EXPECT_FALSE(w.leaveZipName()) << bad;
            EXPECT_EQ(msgs.lastTitle(), "Incorrect name");
            EXPECT_EQ(msgs.last(), "Your backup name contains illegal characters");
            EXPECT_EQ(w.zipName->text(), "SMITH2026_03_05");
            EXPECT_EQ(w.cursor(), w.zipName);
        }
        // Blanks around the name are trimmed before it is checked, whereas a blank inside it, as
        // in "my farm" above, is refused.
        w.zipName->setText(" Farm-2026_x ");
        EXPECT_TRUE(w.leaveZipName());
        EXPECT_EQ(w.zipName->text(), "Farm-2026_x");
        // The default name is kept when the screen is left, backup or not.
        w.show();
        EXPECT_TRUE(w.close());
    }
    EXPECT_EQ(f.s.db.scalar("SELECT backupname FROM general").toString(), "SMITH");
    EXPECT_EQ(f.s.db.scalar("SELECT num46 FROM general").toInt(), 1) << "a setting, neither raised nor cleared";
    // A new screen builds its zip name from the saved default name again; the typed "Farm-2026_x"
    // is not remembered.
    ZipBackupScreen again(f.s, kDay);
    EXPECT_EQ(again.zipName->text(), "SMITH2026_03_05");
    EXPECT_EQ(again.cursor(), again.zipName);
}

// Escape leaves the screen as Exit and the close box do: the default name
// shown is kept.
TEST(ZipBackupScreen, EscapeKeepsTheDefaultNameAsTheOtherWaysOutDo)
{
    test::SessionFixture f;
    ZipBackupScreen w(f.s, kDay);
    w.defaultName->setText("JONES");
    emit w.defaultName->textEdited("JONES");
    // The screen has to be shown first, or isVisible() would be false below even if Escape did
    // nothing.
    w.show();
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(f.s.db.scalar("SELECT backupname FROM general").toString(), "JONES");
}

// A default name cleared to nothing is kept as typed, with no error on the
// way out, whichever way the screen is left.
TEST(ZipBackupScreen, ADefaultNameClearedToNothingIsKeptWithoutAnError)
{
    test::SessionFixture f;
    test::MessageRecorder msgs(false);
    // Nothing, blanks and dots alone all end up as an empty name in the database.
    for (const char* typed : {"", "  ", "..."}) {
        // The name is set again in each round, or the empty value left by the round before would
        // satisfy the last check by itself.
        f.s.db.exec("UPDATE general SET backupname = 'WATTLE'");
        ZipBackupScreen w(f.s, kDay);
        w.defaultName->setText(QString::fromUtf8(typed));
        emit w.defaultName->textEdited(QString::fromUtf8(typed));
        w.show();
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible()) << typed;
        EXPECT_TRUE(msgs.messages.isEmpty()) << typed << ": " << msgs.last().toStdString();
        EXPECT_EQ(f.s.db.scalar("SELECT backupname FROM general").toString(), "") << typed;
    }
}

TEST(ZipBackupScreen, TheTargetFolderIsCheckedAndAnArchiveReplacedOnlyOnYes)
{
    test::SessionFixture f;
    f.s.db.exec("UPDATE general SET num46 = 1"); // the data changed since the last backup
    test::MessageRecorder msgs(false);
    QTemporaryDir target;
    // The first answer is the program folder itself, which must be refused as a target.
    PickerAnswer picker(f.pf.root());
    ZipBackupScreen w(f.s, kDay);

    // The program folder is refused; a cancelled picker keeps the previous target.
    w.selectFolder();
    EXPECT_EQ(msgs.lastTitle(), "Checking drive");
    EXPECT_EQ(msgs.last(), "You can not use this option to backup to " + f.pf.root() + "\n\nSelect another drive");
    EXPECT_TRUE(w.targetFolder().isEmpty());
    picker.answer = target.path();
    w.selectFolder();
    picker.answer.clear();
    w.selectFolder();
    EXPECT_EQ(w.targetFolder(), target.path());
    EXPECT_FALSE(w.compressButton->isHidden());

    // An archive of the name already there: No keeps it byte for byte.
    const QString existing = target.filePath("wattle2026_03_05.zip");
    tv::test::writeText(existing, "the old archive");
    // The count is taken to prove that exactly one message follows, the question about replacing.
    // A disk notice would add a second one.
    const int before = msgs.messages.size();
    EXPECT_FALSE(w.compress());
    EXPECT_EQ(msgs.messages.size(), before + 1) << "the same volume: no disk notice";
    EXPECT_EQ(msgs.lastTitle(), "Checking");
    EXPECT_EQ(msgs.last(), "This file already exists.\n\nDo you want to replace it?");
    EXPECT_EQ(tv::test::readText(existing), "the old archive");
    // A refused replacement must not record the folder as the place of a backup.
    EXPECT_TRUE(sfile(f.s.db).trimmed().isEmpty());

    // Yes: only the new archive is left, and it holds the data set.
    msgs.answer(true);
    // compress() builds the new archive in a work folder under the program folder. The file in the
    // target is not touched before backupToDisk(), so both can be looked at between the two steps.
    ASSERT_TRUE(w.compress());
    // Exit is hidden between the two steps, while a finished archive is waiting to be placed.
    EXPECT_TRUE(w.exitButton->isHidden());
    EXPECT_TRUE(w.busy() == false);
    EXPECT_EQ(tv::test::readText(existing), "the old archive") << "replaced only once the new one is complete";
    ASSERT_TRUE(w.backupToDisk());
    EXPECT_FALSE(w.complete->isHidden());
    // Hidden files are listed too, so a work file left behind under a dotted name would fail this.
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"wattle2026_03_05.zip"});
    EXPECT_EQ(platform::archiveEntries(existing), QStringList{"data.db"});
    EXPECT_EQ(sfile(f.s.db), target.path() + "/");
    // num46 was raised at the start and must still be raised: a zip backup does not clear it.
    EXPECT_EQ(f.s.db.scalar("SELECT num46 FROM general").toInt(), 1);
    EXPECT_TRUE(QDir(f.pf.root()).entryList({".zip*"}, QDir::Dirs | QDir::Hidden).isEmpty()) << "no working files kept";
}

TEST(ZipBackupScreen, AGoneTargetIsSaidAndNothingIsKept)
{
    test::SessionFixture f;
    test::MessageRecorder msgs(true);
    // Held by pointer so that reset() can delete the folder in the middle of the test.
    auto target = std::make_unique<QTemporaryDir>();
    const QString path = target->path();
    PickerAnswer picker(path);
    ZipBackupScreen w(f.s, kDay);
    w.selectFolder();

    // Gone before "Compress data".
    target.reset();
    EXPECT_FALSE(w.compress());
    EXPECT_EQ(msgs.lastTitle(), "Checking available folders");
    EXPECT_TRUE(msgs.last().startsWith("The folder specified in red is not on the disk"));
    // The screen falls back to choosing a folder, and compressing is hidden until that has been
    // done again.
    EXPECT_TRUE(w.compressButton->isHidden());
    EXPECT_FALSE(w.selectButton->isHidden());

    // Gone between "Compress data" and "Backup data to disk".
    QDir().mkpath(path);
    w.selectFolder();
    ASSERT_TRUE(w.compress());
    QDir(path).removeRecursively();
    EXPECT_FALSE(w.backupToDisk());
    EXPECT_EQ(msgs.lastTitle(), "Error");
    // The archive was packed but never placed, so no folder is recorded. Exit must come back, or
    // the user could not leave after the failure.
    EXPECT_TRUE(sfile(f.s.db).trimmed().isEmpty());
    EXPECT_FALSE(w.exitButton->isHidden());
    // A failed backup must not create the missing folder again. On a removed drive, that would put
    // the archive on the wrong disk.
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(ZipBackupScreen, AnotherVolumeGetsTheDiskNotice)
{
    // The notice depends on the target being on another volume, so the test needs a writable
    // /dev/shm that does not share a volume with the temporary folder.
    if (!QFileInfo("/dev/shm").isWritable() || !onOtherVolume("/dev/shm", QDir::tempPath()))
        GTEST_SKIP() << "no second volume";
    test::SessionFixture f;
    test::MessageRecorder msgs(true);
    QTemporaryDir target("/dev/shm/tvzip-XXXXXX");
    PickerAnswer picker(target.path());
    ZipBackupScreen w(f.s, kDay);
    w.selectFolder();
    ASSERT_TRUE(w.compress());
    EXPECT_EQ(msgs.lastTitle(), "Selecting drive");
    // The notice names the volume's mount point, /dev/shm, and not the chosen folder below it.
    EXPECT_EQ(msgs.last(), "Place a disk in the /dev/shm drive");
}

namespace {

// A disk without hard links, as FAT and exFAT are; `then` runs as the link is
// refused (the moment the name would have been claimed).
std::function<void()> onRefusedLink;
// Stands in for link(2): -1 with errno EPERM is how Linux reports a file system without hard
// links. errno is set after the callback, whose own file calls could otherwise overwrite it.
int refuseLink(const char*, const char*)
{
    if (onRefusedLink)
        onRefusedLink();
    errno = EPERM;
    return -1;
}
// Makes hard links fail for the length of a scope. The callback and the link call are global, so
// one object at a time may exist.
struct NoHardLinks {
    explicit NoHardLinks(std::function<void()> then = {})
    {
        onRefusedLink = std::move(then);
        setLinkCall(&refuseLink);
    }
    // Dropping the callback matters as much as restoring the call, since it may hold references to
    // locals of the test that are about to go.
    ~NoHardLinks()
    {
        setLinkCall(nullptr);
        onRefusedLink = {};
    }
};

QByteArray randomBytes(int n)
{
    QByteArray b(n, Qt::Uninitialized);
    for (char& c : b)
        c = char(QRandomGenerator::global()->bounded(256));
    return b;
}

// Hidden and system files are included so that leftover work files are seen. QDir sorts by name,
// which the comparisons with several names rely on.
QStringList filesIn(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System); }

} // namespace

TEST(ZipPlacing, WithoutHardLinksTheArchiveIsCopiedUnderAFreeNameOnly)
{
    QTemporaryDir work, target;
    const QString archive = work.filePath("archive.zip");
    // Random content lets a lost, repeated or misplaced part of the copy show up in the byte
    // comparison.
    const QByteArray content = randomBytes(300 * 1024);
    {
        QFile f(archive);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    // A free name: the copy is the archive, and nothing else is left.
    {
        NoHardLinks fat;
        placeArchive(archive, target.path(), "FARM2026_03_05.zip", false);
    }
    EXPECT_EQ(filesIn(target.path()), QStringList{"FARM2026_03_05.zip"});
    EXPECT_EQ(tv::test::bytes(target.filePath("FARM2026_03_05.zip")), content);

    // A file that came under the name after the question was asked is kept.
    const QString late = target.filePath("late.zip");
    {
        // The file appears as the link is refused, which is after any earlier look at the name.
        // The copy that follows must therefore still notice a name that is taken.
        NoHardLinks fat([&] { tv::test::writeText(late, "the user's own"); });
        EXPECT_THROW(placeArchive(archive, target.path(), "late.zip", false), Error);
    }
    EXPECT_EQ(tv::test::readText(late), "the user's own");

    // A copy that breaks off (here a file-size limit, as a full disk would)
    // leaves no part of an archive.
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write fails with an error that placeArchive can report.
    auto* oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    {
        NoHardLinks fat;
        // 100 KiB is a third of the 300 KiB archive, so the copy breaks off partway. Only the soft
        // limit is lowered; the hard one stays, so the old value can be restored without special
        // rights.
        const struct rlimit small {100 * 1024, old.rlim_max};
        setrlimit(RLIMIT_FSIZE, &small);
        try {
            placeArchive(archive, target.path(), "broken.zip", false);
            ADD_FAILURE() << "a copy cut short was reported as done";
        } catch (const Error& e) {
            // The message has to name the folder the user chose.
            EXPECT_TRUE(e.text().contains(QDir::toNativeSeparators(target.path()))) << e.text().toStdString();
        }
        // Reached after success and after an Error alike, as the catch falls through to it. Later
        // writes of this process would otherwise hit the limit too.
        setrlimit(RLIMIT_FSIZE, &old);
    }
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_EQ(filesIn(target.path()), (QStringList{"FARM2026_03_05.zip", "late.zip"}));

    // Replacing after a Yes needs no hard link.
    {
        // With `true` the taken name is meant to be overwritten, so the refused link must not stop
        // it as it did for late.zip above.
        NoHardLinks fat;
        placeArchive(archive, target.path(), "late.zip", true);
    }
    EXPECT_EQ(tv::test::bytes(late), content);
    EXPECT_EQ(filesIn(target.path()).size(), 2);
}

namespace {
// SIGKILL cannot be caught, so no destructor or handler gets to tidy up, much as when the power
// fails. The return merely satisfies the signature.
int dieAtLink(const char*, const char*)
{
    ::raise(SIGKILL);
    return -1;
}
} // namespace

// On a disk without hard links the archive is copied under a work name and
// renamed only once complete: killed at any write of the copy, or just before
// the rename, the folder holds no file under the real name, and the next zip
// backup there leaves nothing but its own archive.
TEST(ZipPlacing, AKillAtAnyWriteOfTheCopyLeavesNoFileUnderTheRealName)
{
    QTemporaryDir work;
    const QString archive = work.filePath("archive.zip");
    // Three full blocks of 1 MiB and one of 0.75 MiB. The last must be larger than half a block,
    // or the 3.5 MiB limit used for the fourth write would let the copy finish.
    const QByteArray content = randomBytes(int(3.75 * 1024 * 1024)); // four writes of the copy
    {
        QFile f(archive);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    const QString name = "FARM2026_03_05.zip";
    constexpr rlim_t kBlock = 1 << 20; // what one write of the copy takes
    int killed = 0;
    // at 0: killed at the rename, the copy being whole; at k: the file-size
    // limit lets write k take half its block and kills the writer at the next.
    for (int at = 0;; ++at) {
        QTemporaryDir target;
        // The copy runs in a child process, so the kill, the limits and the swapped link call do
        // not touch the test itself. The loop ends with the first child that lives to finish.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // SIGXFSZ dumps core by default, and a limit of 0 stops these intended deaths from
            // leaving core files.
            const struct rlimit noCore {0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            if (at > 0) {
                // Write 1 gets 0.5 MiB, write 4 gets 3.5 MiB. At 5 the limit is 4.5 MiB, more than
                // the 3.75 MiB archive, so that copy completes.
                const struct rlimit upTo {(rlim_t(at) - 1) * kBlock + kBlock / 2, RLIM_INFINITY};
                setrlimit(RLIMIT_FSIZE, &upTo);
            }
            // Signal settings are inherited through fork(), and an ignored SIGXFSZ would turn the
            // kill into an ordinary write error.
            std::signal(SIGXFSZ, SIG_DFL);
            setLinkCall(at == 0 ? &dieAtLink : &refuseLink);
            try {
                placeArchive(archive, target.path(), name, false);
            } catch (...) {
                // _exit() skips destructors and exit handlers. Otherwise the child could delete
                // the target folder that the parent is about to inspect, or run on into the test
                // framework. Code 2 tells a thrown error from success.
                _exit(2);
            }
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const QStringList left = filesIn(target.path());
        if (WIFEXITED(status)) {
            // Fewer writes than `at`: the copy ran to its end.
            ASSERT_EQ(WEXITSTATUS(status), 0) << "at write " << at;
            EXPECT_EQ(left, QStringList{name});
            EXPECT_EQ(tv::test::bytes(target.filePath(name)), content);
            break;
        }
        ASSERT_TRUE(WIFSIGNALED(status)) << "at write " << at;
        ++killed;
        EXPECT_FALSE(left.contains(name)) << "at write " << at;
        // Only the work file, which the next zip backup into the folder removes.
        EXPECT_EQ(left.size(), 1) << left.join(", ").toStdString();
        {
            // The second placing runs in the parent, without limits, on the folder the dead child
            // left. It must clear the foreign work file as well as place its own archive.
            NoHardLinks fat;
            placeArchive(archive, target.path(), name, false);
        }
        EXPECT_EQ(filesIn(target.path()), QStringList{name}) << "at write " << at;
        EXPECT_EQ(tv::test::bytes(target.filePath(name)), content);
    }
    EXPECT_EQ(killed, 5); // the rename and four writes
}

namespace {

// A small FAT disk image mounted through FUSE, as a thumb drive is; unmounted
// when it goes. Not mounted where the tools or FUSE are missing.
struct FatDisk {
    // On every early return `mounted` stays false and `why` holds the reason, which the test
    // prints as it skips.
    FatDisk()
    {
        // The PATH is tried first, then the sbin folders, which are often not on an ordinary
        // user's PATH.
        const auto find = [](const char* name) {
            const QString onPath = QStandardPaths::findExecutable(name);
            return onPath.isEmpty() ? QStandardPaths::findExecutable(name, {"/usr/sbin", "/sbin"}) : onPath;
        };
        const QString mkfs = find("mkfs.vfat");
        const QString fuse = find("fusefat");
        fusermount = find("fusermount");
        if (fusermount.isEmpty())
            fusermount = find("fusermount3");
        if (mkfs.isEmpty() || fuse.isEmpty() || fusermount.isEmpty() || !QFileInfo::exists("/dev/fuse")) {
            why = "mkfs.vfat, fusefat or FUSE is missing";
            return;
        }
        const QString image = dir.filePath("disk.img");
        mount = dir.filePath("mnt");
        QDir().mkpath(mount);
        {
            // The inner block closes the image before mkfs.vfat and the mount open it.
            QFile f(image);
            if (!f.open(QIODevice::WriteOnly) || !f.resize(8 * 1024 * 1024)) {
                why = "no disk image";
                return;
            }
        }
        // The order counts: the image is formatted before it is mounted, and a failed format skips
        // the mount.
        if (!run(mkfs, {image}) || !run(fuse, {"-o", "rw+", image, mount})) {
            why = "the image cannot be made or mounted here";
            return;
        }
        mounted = true;
    }
    // Runs before the members are destroyed, so the disk is unmounted by the time QTemporaryDir
    // deletes the folder holding the image and the mount point.
    ~FatDisk()
    {
        if (mounted)
            run(fusermount, {"-u", mount});
    }
    // True only for a program that started, ended normally within ten seconds and returned 0. A
    // missing program, a crash and a timeout all give false.
    static bool run(const QString& program, const QStringList& args)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    QTemporaryDir dir;
    QString mount, fusermount, why;
    bool mounted = false;
};

} // namespace

TEST(ZipBackupScreen, AZipBackupGoesOntoAFatDisk)
{
    // Declared first and so destroyed last: the screen, the unpacked archive and the session are
    // gone before the disk is unmounted.
    FatDisk disk;
    if (!disk.mounted)
        GTEST_SKIP() << disk.why.toStdString();
    test::SessionFixture f;
    test::MessageRecorder msgs(false);
    const QString made = zipBackupInto(f, disk.mount);
    EXPECT_EQ(filesIn(disk.mount), QStringList{QFileInfo(made).fileName()}) << msgs.last().toStdString();
    EXPECT_EQ(platform::archiveEntries(made), QStringList{"data.db"});
    // Checking throws for an archive that is not a backup, so getting past this line shows that
    // the file written to the FAT disk is a usable one.
    UnpackedArchive back = checkDataSetArchive(made, f.pf.root());
    EXPECT_EQ(back.archive(), made);

    // The same name again: No keeps the first archive, Yes replaces it.
    const QByteArray first = tv::test::bytes(made);
    PickerAnswer picker(disk.mount);
    ZipBackupScreen w(f.s, kDay);
    w.selectFolder();
    EXPECT_FALSE(w.compress());
    EXPECT_EQ(tv::test::bytes(made), first);
    msgs.answer(true);
    ASSERT_TRUE(w.compress());
    ASSERT_TRUE(w.backupToDisk());
    EXPECT_EQ(filesIn(disk.mount), QStringList{QFileInfo(made).fileName()});
    EXPECT_EQ(platform::archiveEntries(made), QStringList{"data.db"});
}

TEST(ZipRetrieve, ArchivesThatAreNotBackupsAreRefused)
{
    test::SessionFixture f;
    QTemporaryDir dir;
    QDir(f.pf.root()).mkpath("FARM1");
    // A real backup supplies a valid data.db, so each bad archive below is wrong in the one way
    // its case is about.
    backupInto(f.s, f.pf.path("FARM1"));
    tv::test::writeText(f.pf.path("FARM1/notes.doc"), "mine");
    const QByteArray db = tv::test::bytes(f.pf.path("FARM1/data.db"));
    QByteArray newer;
    {
        store::Database c;
        c.open(dir.filePath("newer.db"));
        c.exec("CREATE TABLE general (rid INTEGER PRIMARY KEY, version REAL, busname TEXT)");
        c.exec("INSERT INTO general (version, busname) VALUES (5.094, 'Later farm')");
        // The database is closed before its bytes are read, so that the file on disk is complete.
        c.close();
        newer = tv::test::bytes(dir.filePath("newer.db"));
    }
    // `make` writes the faulty archive to the path it is given, and `says` is a piece of the
    // message that must refuse it. Matching the text shows that the intended check caught it and
    // not another.
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
        const char* says;
    };
    const Case cases[] = {
        {"text", [](const QString& p) { tv::test::writeText(p, "not an archive"); }, "not a zip archive"},
        {"updir", [&](const QString& p) { writeZip(p, {{"../data.db", db}}); }, "outside"},
        {"absolute", [&](const QString& p) { writeZip(p, {{"/data.db", db}}); }, "absolute"},
        {"subfolder", [&](const QString& p) { writeZip(p, {{"FARM/data.db", db}}); }, "sub-folder"},
        {"nodb", [&](const QString& p) { writeZip(p, {{"data.db-journal", "x"}}); }, "holds no data.db"},
        {"other", [&](const QString& p) { writeZip(p, {{"data.db", db}, {"readme.txt", "x"}}); }, "not a file of a data set"},
        {"twice", [&](const QString& p) { writeZip(p, {{"data.db", db}, {"DATA.DB", db}}); }, "twice"},
        {"newer", [&](const QString& p) { writeZip(p, {{"data.db", newer}}); }, "newer than this program"},
        {"damaged",
         [&](const QString& p) {
             writeZip(p, {{"data.db", db}});
             QFile z(p);
             ASSERT_TRUE(z.open(QIODevice::ReadWrite));
             QByteArray all = z.readAll();
             // The damage starts at byte 200, past the local header and the name (30 + 7 bytes),
             // so the entry is still found under its name and the fault lies in its data.
             for (int i = 200; i < 400; ++i)
                 all[i] = char(all[i] ^ 0x5a);
             z.seek(0);
             z.write(all);
         },
         "data.db"},
        // Archives made to fill the disk, and a data set with bytes after its end.
        {"bomb",
         [&](const QString& p) {
             // 64 MiB of zeros pack into very little, and the archive declares just the size of a
             // normal data.db. The excess can show only while unpacking, so the declared size
             // cannot be relied on alone.
             writeZip(p, {{"data.db", QByteArray(64 << 20, '\0')}});
             declareSize(p, "data.db", quint32(db.size()));
         },
         "more than the"},
        {"huge", [&](const QString& p) {
             writeZip(p, {{"data.db", db}});
             // The opposite lie: a small entry declares 3.75 GiB, which must be refused from the
             // declared size.
             declareSize(p, "data.db", 0xF0000000u);
         },
         "more than any data set holds"},
        {"same",
         [&](const QString& p) {
             // libzip will not add the same name twice, so the second entry is added as data.dc
             // and renamed in the raw bytes. Both names have seven characters, so no offset in the
             // archive moves.
             writeZip(p, {{"data.db", db}, {"data.dc", "x"}});
             QFile z(p);
             ASSERT_TRUE(z.open(QIODevice::ReadWrite));
             const QByteArray all = z.readAll().replace("data.dc", "data.db");
             z.seek(0);
             z.write(all);
         },
         "twice"},
        {"trailing", [&](const QString& p) { writeZip(p, {{"data.db", db + QByteArray(1 << 20, '\0')}}); }, "other bytes follow its end"},
    };
    // Taken once before the loop: no refused archive may alter the backup folder, including the
    // user's own notes.doc.
    const auto before = folderFiles(f.pf.path("FARM1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString archive = dir.filePath(QString(c.name) + ".zip");
        c.make(archive);
        try {
            checkDataSetArchive(archive, f.pf.root());
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_TRUE(e.text().contains(c.says)) << e.text();
            EXPECT_TRUE(e.text().contains("Nothing has been changed")) << e.text();
        }
        EXPECT_EQ(folderFiles(f.pf.path("FARM1")), before);
        // The refusal must also have removed the hidden folder used for unpacking.
        EXPECT_TRUE(QDir(f.pf.root()).entryList({".unpack*"}, QDir::Dirs | QDir::Hidden).isEmpty());
    }
}

// Unpacking needs room for what the archive declares: on a disk without it
// nothing is written at all.
TEST(ZipRetrieve, AnArchiveLargerThanTheFreeSpaceIsRefusedBeforeWriting)
{
    test::SessionFixture f;
    tv::test::SmallDisk disk(1024);
    if (!disk.ok())
        GTEST_SKIP() << "no small disk can be mounted here";
    QDir(f.pf.root()).mkpath("FARM1");
    backupInto(f.s, f.pf.path("FARM1"));
    QTemporaryDir dir;
    const QString archive = dir.filePath("big.zip");
    writeZip(archive, {{"data.db", tv::test::bytes(f.pf.path("FARM1/data.db"))}});
    // The real content is small and the declared 500 MB stays under the bound that refuses the
    // "huge" case above, so it is the check of free space that has to stop this one.
    declareSize(archive, "data.db", 500'000'000u);
    try {
        checkDataSetArchive(archive, disk.path());
        ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains("Free some space on that disk")) << e.text();
        EXPECT_TRUE(e.text().contains("is too full")) << e.text();
    }
    EXPECT_TRUE(QDir(disk.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

// Once a backup is picked, the location shown is the folder it lies in.
TEST(ZipRetrieveScreen, TheLocationIsThePickedBackupsFolder)
{
    test::SessionFixture f;
    QTemporaryDir elsewhere;
    const QString archive = elsewhere.filePath("FARM2026_03_05.zip");
    // Not a real archive: picking a file sets the location without looking into it.
    tv::test::writeText(archive, "zip");
    ZipRetrieveScreen w(f.s);
    const QString before = w.location->text();
    {
        PickerAnswer picker(archive);
        w.pickArchive();
    }
    EXPECT_NE(before, w.location->text());
    EXPECT_EQ(w.location->text(), QDir::toNativeSeparators(elsewhere.path()) + QDir::separator());
    {
        // An empty answer is a cancelled picker, which must leave the earlier choice showing.
        PickerAnswer cancelled("");
        w.pickArchive();
    }
    EXPECT_EQ(w.location->text(), QDir::toNativeSeparators(elsewhere.path()) + QDir::separator());
}

TEST(ZipRetrieve, TheRoundTripBringsTheDataSetBack)
{
    test::SessionFixture f;
    test::MessageRecorder msgs(true);
    QTemporaryDir target;
    QDir(f.pf.root()).mkpath("FARM1");
    tv::test::writeText(f.pf.path("data/letter.txt"), "mine");
    tv::test::writeText(f.pf.path("FARM1/plan.doc"), "mine too");
    // Taken before the backup and compared at the very end, so the change of busname made in
    // between must be gone again after the retrieve.
    const QStringList original = contents(f.s.db, {"general.mfile", "general.num46"});
    const QString archive = zipBackupInto(f, target.path());
    const QByteArray archiveBytes = tv::test::bytes(archive);


    {
        store::Transaction t(f.s.db);
        f.s.db.exec("UPDATE general SET busname='Changed since'");
        t.commit();
    }

    {
        ZipRetrieveScreen w(f.s);
        // The screen opens at the folder recorded by the zip backup just made.
        EXPECT_EQ(w.location->text(), target.path() + "/");
        QStringList listed;
        for (int i = 0; i < w.folders->count(); ++i)
            listed << w.folders->itemText(i);
        EXPECT_FALSE(listed.contains("DEMOBKUP"));
        EXPECT_TRUE(listed.contains("FARM1"));
        w.pick("FARM1");
        // No archive chosen yet.
        EXPECT_FALSE(w.retrieveNow());
        EXPECT_EQ(msgs.lastTitle(), "Checking folder");
        EXPECT_EQ(msgs.last(), "No file has been selected");
        EXPECT_FALSE(w.exitButton->isHidden());
        EXPECT_EQ(folderFiles(f.pf.path("FARM1")).keys(), QStringList{"plan.doc"});

        PickerAnswer picker(archive);
        w.pickArchive();
        EXPECT_EQ(picker.asked, QStringList{"Zipped data files"});
        msgs.answer(false);
        EXPECT_FALSE(w.retrieveNow());
        EXPECT_EQ(msgs.messages.last().kind, ui::MessageKind::Question);
        EXPECT_TRUE(msgs.last().contains("FARM1") && msgs.last().contains(archive)) << msgs.last();
        // FARM1 holds no data set yet, so the question must not speak of replacing one. The second
        // copy further down has to.
        EXPECT_FALSE(msgs.last().contains("replaced"));
        EXPECT_EQ(folderFiles(f.pf.path("FARM1")).keys(), QStringList{"plan.doc"});
        msgs.answer(true);
        ASSERT_TRUE(w.retrieveNow());
        EXPECT_EQ(msgs.lastTitle(), "Data copied");
        EXPECT_EQ(msgs.messages.last().kind, ui::MessageKind::Information);
        EXPECT_EQ(msgs.last(), "The data has been copied into the Backup folder.\n\nYou now need to retrieve from this backup\n"
                               "folder into the Current data before it can\nbe used.");
    }
    EXPECT_EQ(folderFiles(f.pf.path("FARM1")).keys(), (QStringList{"data.db", "plan.doc"}));
    EXPECT_EQ(tv::test::bytes(archive), archiveBytes) << "the picked archive stays as it was";
    EXPECT_EQ(sfile(f.s.db), target.path() + "/");

    // A second copy into the same folder says it replaces the backup there.
    {
        ZipRetrieveScreen w(f.s);
        PickerAnswer picker(archive);
        w.pick("FARM1");
        w.pickArchive();
        ASSERT_TRUE(w.retrieveNow());
        // The last message is the "Data copied" notice, so the question is the one before it.
        EXPECT_TRUE(msgs.messages[msgs.messages.size() - 2].text.contains("replaced"));
    }

    // Unpacking only fills the backup folder. The current data changes in this second step, which
    // checks FARM1 and then retrieves from it as from an ordinary backup.
    RetrieveSource src = checkRetrieveFolder(f.s, "FARM1");
    retrieveDataSet(f.s, src);
    EXPECT_EQ(contents(f.s.db, {"general.mfile", "general.num46"}), original);
    // A file of the user's own in the data folder is not part of the data set and must outlive the
    // retrieve.
    EXPECT_EQ(tv::test::readText(f.pf.path("data/letter.txt")), "mine");
}

TEST(ZipRetrieveScreen, WithoutABackupFolderOnlyExitRemains)
{
    test::SessionFixture f;
    ZipRetrieveScreen w(f.s);
    EXPECT_EQ(w.windowTitle(), "Retrieve data from another folder or drive");
    EXPECT_FALSE(w.none->isHidden());
    EXPECT_TRUE(w.folders->isHidden());
    EXPECT_TRUE(w.pickButton->isHidden());
    EXPECT_FALSE(w.exitButton->isHidden());
    // No zip backup has been recorded in this session, so the location falls back to the home
    // folder.
    EXPECT_EQ(w.location->text(), QDir::homePath() + "/");
}

// A zip backup that finds no room for its working copy says the disk is
// full and names the program folder, never its hidden work folder.
TEST(ZipBackup, NoRoomForTheWorkingCopyIsAFullDiskOfTheProgramFolder)
{
    test::SessionFixture f;
    // The size is derived from the data file, so the disk stays too small for a working copy even
    // if the fixture's data grows.
    tv::test::SmallDisk disk(int(QFileInfo(f.s.folder.dataDb()).size() / 2048));
    if (!disk.ok())
        GTEST_SKIP() << "no small disk can be mounted here";
    try {
        // The work is done under the folder passed in, so giving the small disk here makes it play
        // the program folder.
        makeDataSetArchive(f.s.db, disk.path());
        FAIL() << "packed";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains("is full")) << e.text();
        EXPECT_TRUE(e.text().contains(QDir::toNativeSeparators(disk.path()))) << e.text();
        EXPECT_FALSE(e.text().contains(".zip-")) << e.text();
        EXPECT_FALSE(e.text().contains("snapshot")) << e.text();
    }
    // A failed packing must take its work folder and any partial copy with it, or the full disk
    // would stay full.
    EXPECT_TRUE(QDir(disk.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}
