/*
 * Checks how a path typed by the user becomes a full path, and which of these may be written to.
 * Typed text is first resolved against the program folder, then judged together with the extension
 * of the kind being written; an empty answer means the path is allowed. The refusals protect the
 * data set, the program's own folders and the backup folders, however the path reaches them: by
 * letter case, by dots or through a link.
 */
#include "session/session.h"
#include "session/typedpaths.h"
#include "store/error.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace tv;

TEST(TypedPaths, RelativePathsAreTakenFromTheProgramFolder)
{
    test::ProgramFolderFixture pf(false);
    const shell::ProgramFolder folder(pf.root());
    QTemporaryDir elsewhere;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path())); // the process's folder plays no part
    // Backslashes count as separators, so Windows-style paths work on other platforms too.
    EXPECT_EQ(shell::resolveTypedPath(folder, "EXPORT\\EXPTRIAL.xlsx"), pf.root() + "/EXPORT/EXPTRIAL.xlsx");
    // Outer spaces are dropped and the dots are folded away: EXPORT/../EXPORT/a.csv becomes
    // EXPORT/a.csv.
    EXPECT_EQ(shell::resolveTypedPath(folder, " EXPORT/../EXPORT/a.csv "), pf.root() + "/EXPORT/a.csv");
    EXPECT_EQ(shell::resolveTypedPath(folder, "/tmp/x.xlsx"), "/tmp/x.xlsx");
    // Blank input stays empty and does not turn into the program folder itself.
    EXPECT_EQ(shell::resolveTypedPath(folder, "   "), "");
    // The current folder belongs to the whole process, so it is put back for later tests and
    // before the temporary folder is removed.
    QDir::setCurrent(before);
}

TEST(TypedPaths, AnOutputNeverLandsOnTheDataSetTheProgramOrABackup)
{
    test::ProgramFolderFixture pf(false);
    const QString root = pf.root();
    for (const char* d : {"data", "Demo", "sysdata", "demobkup", "bmps", "EXPORT", "AUTOENTRY", "FARM1"})
        ASSERT_TRUE(QDir(root).mkpath(d));
    // Known contents, read again at the end to show that no check wrote to the file.
    test::writeText(root + "/data/data.db", "the business");
    QTemporaryDir outside;
    // A link inside EXPORT that leads into data, and one outside that leads into the program folder.
    ASSERT_TRUE(QFile::link(root + "/data", root + "/EXPORT/shortcut"));
    // Through this link, program/data/x.xlsx under the outside folder is really data/x.xlsx in the
    // program folder, so a comparison of the path text alone would let it pass.
    ASSERT_TRUE(QFile::link(root, outside.filePath("program")));
    const shell::ProgramFolder folder(root);

    struct Case {
        QString typed;
        const char* extension;
        bool ok;
    } cases[] = {
        {"EXPORT/expbudget.xlsx", ".xlsx", true},
        {"EXPORT/new/deeper/b.XLSX", ".xlsx", true},
        {"AUTOENTRY/cashentry.csv", ".csv", true},
        {"report.pdf", ".pdf", true}, // in the program folder itself
        {outside.filePath("mine/b.xlsx"), ".xlsx", true},
        {"data/data.db", ".xlsx", false},
        {"data\\data.xlsx", ".xlsx", false},
        {"DATA/new.xlsx", ".xlsx", false}, // any letter case
        {"demo/x.csv", ".csv", false},
        {"demobkup/x.xlsx", ".xlsx", false},
        {"sysdata/sysdata.xlsx", ".xlsx", false},
        {"bmps/x.pdf", ".pdf", false},
        {"FARM1/x.xlsx", ".xlsx", false},    // a backup folder
        {"NEWFOLDER/x.xlsx", ".xlsx", false}, // would become one
        {"EXPORT/../data/x.xlsx", ".xlsx", false},
        {"EXPORT/shortcut/x.xlsx", ".xlsx", false},
        {outside.filePath("program/data/x.xlsx"), ".xlsx", false},
        {"EXPORT/b.csv", ".xlsx", false}, // not the kind written
        {"EXPORT/b", ".xlsx", false},
        {"EXPORT/.xlsx", ".xlsx", false},
        {"EXPORT", ".xlsx", false},
    };
    for (const Case& c : cases) {
        const QString path = shell::resolveTypedPath(folder, c.typed);
        const QString why = shell::outputPathProblem(folder, path, QString::fromLatin1(c.extension));
        EXPECT_EQ(why.isEmpty(), c.ok) << c.typed.toStdString() << ": " << why.toStdString();
    }
    // Takes the typed text and resolves it itself. Where outputPathProblem returns a reason, this
    // throws a Refusal.
    EXPECT_THROW(shell::requireOutputPath(folder, "data/data.db", ".xlsx"), Refusal);
    // A folder that is not there yet is not called a backup folder.
    const QString fresh = shell::outputPathProblem(folder, shell::resolveTypedPath(folder, "NEWFOLDER/x.pdf"), ".pdf");
    EXPECT_FALSE(fresh.contains("backup")) << fresh.toStdString();
    EXPECT_TRUE(fresh.endsWith("A PDF goes into the EXPORT folder or a folder outside the program folder.")) << fresh.toStdString();
    EXPECT_EQ(shell::requireOutputPath(folder, "EXPORT/a.csv", ".csv"), root + "/EXPORT/a.csv");
    EXPECT_EQ(test::readText(root + "/data/data.db"), "the business");
}
