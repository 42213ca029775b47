/*
 * Runs the folder-laying script against a program folder that has been used, and checks what
 * survives. The test lays the folder, changes it both through a session and directly on disk, then
 * lays a newer shipped tree over it twice. User rows, settings and files must stay, while a
 * shipped row the user left alone takes its new text. The session is ended before the script runs
 * again, and a new one at the end shows that the settings are still readable.
 */
#include "session/session.h"
#include "store/database.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace tv;

namespace {

// Returns nothing because ASSERT needs a void function. A failed ASSERT leaves only this helper:
// the test is marked failed but goes on to its next line.
void lay(const QString& shipped, const QString& folder)
{
    QProcess p;
    p.start(test::sourceDir() + QStringLiteral("/tools/lay-folder.sh"), {shipped, folder});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

// The target must not exist yet: cp -R then makes it the copy itself, whereas an existing folder
// would receive the tree one level down.
void copyTree(const QString& from, const QString& to)
{
    ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-R"), from, to}), 0);
}

QString scalar(const QString& db, const QString& sql)
{
    store::Database d;
    d.open(db, true);
    return d.scalar(sql).toString();
}

void exec(const QString& db, const QString& sql, const QVariantList& binds = {})
{
    store::Database d;
    d.open(db, true);
    d.exec(sql, binds);
}

} // namespace

// ./run lays the program folder at every run: the second time it brings the
// shipped tables up to date and keeps what the program wrote.
TEST(LayFolder, LayingAgainKeepsWhatTheProgramWroteAndTakesTheNewShippedRows)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Tillvane"));
    lay(test::shippedDir(), folder);
    const QString sysdata = folder + QStringLiteral("/sysdata/sysdata.db");
    const QString firstPage = QStringLiteral("SELECT dname FROM docu ORDER BY rid LIMIT 1");
    const QString lastPage = QStringLiteral("SELECT dname FROM docu ORDER BY rid DESC LIMIT 1");
    {
        shell::Session s;
        s.folder = shell::ProgramFolder(folder);
        shell::startSession(s, {});
        s.sys.exec(QStringLiteral("UPDATE docu SET dname='My own notes' WHERE rid=(SELECT min(rid) FROM docu)"));
        s.sys.exec(QStringLiteral("INSERT INTO docu (dname) VALUES ('A page of my own')"));
        // The value travels from the globals through writeKeptSettings into the folder, and the
        // session at the end of the test must read 7 again.
        s.g.gbl34 = 7;
        shell::writeKeptSettings(s);
        shell::endSession(s);
    }
    exec(folder + QStringLiteral("/demo/data.db"), QStringLiteral("UPDATE general SET busname='Second set'"));
    ASSERT_TRUE(QFile::exists(folder + QStringLiteral("/EXPORT/cofa.xlsx")));
    // The user's copy differs from the shipped name only in letter case. The script has to match
    // names without regard to case, or it would lay cofa.xlsx again beside it.
    test::writeText(folder + QStringLiteral("/EXPORT/COFA.XLSX"), QStringLiteral("my own template"));
    QFile::remove(folder + QStringLiteral("/EXPORT/cofa.xlsx"));
    // The import batch's folder, made the user's own: its files are never laid again.
    ASSERT_TRUE(QFile::exists(folder + QStringLiteral("/AUTOENTRY/cashentry.csv")));
    QDir(folder + QStringLiteral("/AUTOENTRY")).removeRecursively();
    QDir(folder).mkpath(QStringLiteral("AutoEntry"));
    test::writeText(folder + QStringLiteral("/AutoEntry/busname.csv"), QStringLiteral("My farm,01/07/2026,0,0"));

    // A later build ships a corrected last page.
    const QString newer = dir.filePath(QStringLiteral("shipped"));
    // The correction goes into a copy, so the shipped tree that other tests use stays as it is.
    copyTree(test::shippedDir(), newer);
    exec(newer + QStringLiteral("/sysdata/sysdata.db"),
         QStringLiteral("UPDATE docu SET dname='Corrected' WHERE rid=(SELECT max(rid) FROM docu)"));
    const QString shippedLast = scalar(newer + QStringLiteral("/sysdata/sysdata.db"), lastPage);
    lay(newer, folder);
    lay(newer, folder); // the same version twice changes nothing more

    EXPECT_EQ(scalar(sysdata, firstPage), QStringLiteral("My own notes"));
    // A count of exactly 1 catches both a lost row and one doubled by the repeated laying.
    EXPECT_EQ(scalar(sysdata, QStringLiteral("SELECT count(*) FROM docu WHERE dname='A page of my own'")), QStringLiteral("1"));
    EXPECT_EQ(scalar(sysdata, QStringLiteral("SELECT count(*) FROM docu WHERE dname='Corrected'")), QStringLiteral("1"));
    EXPECT_EQ(shippedLast, QStringLiteral("Corrected"));
    EXPECT_EQ(test::readText(folder + QStringLiteral("/EXPORT/COFA.XLSX")), QStringLiteral("my own template"));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/EXPORT/cofa.xlsx")));
    EXPECT_EQ(QDir(folder + QStringLiteral("/AutoEntry")).entryList(QDir::Files), QStringList{QStringLiteral("busname.csv")});
    // Reads the names as they stand on disk, so a second folder spelled in capitals would show up
    // next to AutoEntry.
    EXPECT_FALSE(QDir(folder).entryList(QDir::Dirs).contains(QStringLiteral("AUTOENTRY")));
    EXPECT_EQ(scalar(folder + QStringLiteral("/demo/data.db"), QStringLiteral("SELECT busname FROM general")),
              QStringLiteral("Second set"));
    shell::Session s;
    s.folder = shell::ProgramFolder(folder);
    shell::startSession(s, {});
    EXPECT_DOUBLE_EQ(s.g.gbl34, 7);
    shell::endSession(s);
}
