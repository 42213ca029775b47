/*
 * Checks the file helpers on a real temporary folder: which names are accepted, how copying,
 * renaming and removing report failure, how folders are listed and found without regard to case,
 * and what permissions new files get. Failures are expected as exceptions, and where a target
 * already exists the tests also check that it was left whole.
 */
#include "platform/files.h"
#include "platform/spreadsheet.h"
#include "platform/ziparchive.h"
#include "store/error.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

using namespace tv;

TEST(Files, SafeNameCheck)
{
    const QStringList reserved{QStringLiteral("DATA"), QStringLiteral("SYSDATA"), QStringLiteral("EXPORT")};
    struct Case {
        const char* name;
        bool safe;
    };
    // Backslashes and colons are refused although a Linux file name may hold them. Reserved names
    // are compared without case and without the blanks around them, so " Export " is refused as
    // EXPORT.
    const QList<Case> cases{
        {"BACKUP1", true}, {"my backup", true}, {"Café 2024", true}, {"a.b", true},
        {"", false},       {"   ", false},     {"..", false},        {".", false},
        {"a/b", false},    {"a\\b", false},    {"C:x", false},       {"../up", false},
        {"data", false},   {" Export ", false}, {"SysData", false},  {"tab\there", false},
    };
    for (const Case& c : cases) {
        const QString why = platform::unsafeNameReason(QString::fromUtf8(c.name), reserved);
        EXPECT_EQ(why.isEmpty(), c.safe) << c.name << ": " << why.toStdString();
    }
    EXPECT_THROW(platform::requireSafeName(QStringLiteral(".."), reserved), Error);
    EXPECT_NO_THROW(platform::requireSafeName(QStringLiteral("BACKUP2"), reserved));
}

TEST(Files, CopyRenameRemoveReportFailure)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.txt"));
    const QString b = dir.filePath(QStringLiteral("b.txt"));
    platform::writeTextFile(a, QStringLiteral("first"));
    platform::writeTextFile(b, QStringLiteral("old"));
    // The target exists already: a copy replaces it, while the rename further down refuses to.
    platform::copyFile(a, b);
    EXPECT_EQ(test::readText(b), QStringLiteral("first"));
    EXPECT_THROW(platform::copyFile(dir.filePath(QStringLiteral("none")), b), Error);
    // The failed copy did not touch the target.
    EXPECT_EQ(test::readText(b), QStringLiteral("first"));
    EXPECT_THROW(platform::copyFile(a, dir.filePath(QStringLiteral("no/such/folder/c.txt"))), Error);

    EXPECT_THROW(platform::renameFile(a, b), Error); // the target exists
    platform::renameFile(a, dir.filePath(QStringLiteral("c.txt")));
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_THROW(platform::renameFile(a, dir.filePath(QStringLiteral("d.txt"))), Error);

    platform::removeFile(b);
    EXPECT_FALSE(QFileInfo::exists(b));
    // A file that is already gone counts as removed, not as a failure.
    EXPECT_NO_THROW(platform::removeFile(b));
    platform::makeFolder(dir.filePath(QStringLiteral("F/G")));
    // A folder is refused here and needs removeFolder, which takes its contents along.
    EXPECT_THROW(platform::removeFile(dir.filePath(QStringLiteral("F"))), Error);
    platform::writeTextFile(dir.filePath(QStringLiteral("F/G/x.txt")), QStringLiteral("x"));
    platform::removeFolder(dir.filePath(QStringLiteral("F")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("F"))));

    // Adding or removing a file needs write permission on its folder, so taking that away makes
    // both calls fail.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Root is not held back by permission bits, so the two checks are left out when the folder is
    // still writable for it.
    if (!QFileInfo(dir.path()).isWritable() || getuid() != 0) {
        EXPECT_THROW(platform::writeTextFile(dir.filePath(QStringLiteral("ro.txt")), QStringLiteral("x")), Error);
        EXPECT_THROW(platform::removeFile(dir.filePath(QStringLiteral("c.txt"))), Error);
    }
    // Without write permission the temporary folder could not be emptied and removed at the end.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(Files, SubfoldersSortedWithoutCase)
{
    QTemporaryDir dir;
    for (const char* n : {"beta", "Alpha", "DATA", "gamma"})
        QDir(dir.path()).mkdir(QString::fromLatin1(n));
    platform::writeTextFile(dir.filePath(QStringLiteral("file.txt")), QString());
    // Sorting by character code would put DATA before beta. The plain file is left out of the
    // list.
    EXPECT_EQ(platform::subfolders(dir.path()),
              (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("DATA"), QStringLiteral("gamma")}));
}

TEST(Files, FindsFixedNamesWithoutCase)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("Export"));
    // The result carries the name as it stands on disk, not as it was asked for.
    EXPECT_EQ(platform::findCaseless(dir.path(), QStringLiteral("EXPORT")), dir.filePath(QStringLiteral("Export")));
    // With nothing of that name there, the path is made from the name as given.
    EXPECT_EQ(platform::pathCaseless(dir.path(), QStringLiteral("AUTOENTRY")), dir.filePath(QStringLiteral("AUTOENTRY")));
}

// What the program writes belongs to the user as any file they make does: the
// umask decides, not the 0600 a temporary file is made with.
TEST(Files, WrittenFilesTakeTheUsersPermissions)
{
    QTemporaryDir dir;
    // The umask belongs to the whole process: it is set to a known value for the three writes and
    // put back before the checks.
    const mode_t before = ::umask(022);
    const QString book = dir.filePath("book.xlsx"), archive = dir.filePath("pack.zip");
    platform::writeWorkbook(book, {"NAME"}, {{QStringLiteral("Wheat")}});
    tv::test::writeText(dir.filePath("a.txt"), "a");
    platform::packFiles(archive, {{dir.filePath("a.txt"), "a.txt"}});
    const QString part = platform::makeTempBeside(dir.filePath("report.pdf"));
    ::umask(before);
    // With a umask of 022, a new file's 0666 becomes 0644.
    const QFile::Permissions userReadable = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    for (const QString& f : {book, archive, part}) {
        SCOPED_TRACE(f.toStdString());
        // Qt's User flags describe whoever runs the test, so they are masked out to leave owner,
        // group and others.
        const QFile::Permissions p = QFile::permissions(f) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
        EXPECT_EQ(p, userReadable);
    }
}
