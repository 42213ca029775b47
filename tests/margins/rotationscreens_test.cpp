/*
 * Checks the export of paddock uses to a workbook, first through its functions and then through
 * its screen, and the screen that gives crops and pastures their colours. The export tests follow
 * a path from its check to the file on disk, including relative paths and a file already there.
 * The colour test clicks through the lists, closes the screen and reads the stored numbers.
 */
#include "margins/rotationexport.h"
#include "margins/screens/rotationscreens.h"
#include "platform/spreadsheet.h"
#include "sessionfixture.h"
#include "store/error.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace tv;
using namespace tv::margins;

TEST(RotationExport, EveryPaddockUseAndTheChecksOfATypedPath)
{
    test::SessionFixture f;
    QTemporaryDir dir;
    // A wrong file ending, an existing folder and a name of two dots each have to give a reason.
    for (const QString bad : {dir.filePath("rotations.txt"), dir.path(), dir.filePath("..")})
        EXPECT_FALSE(rotationExportPathProblem(f.s.folder, bad).isEmpty()) << bad.toStdString();
    // The folder "new" does not exist yet. That is no problem for the check, and the export below
    // makes it.
    EXPECT_TRUE(rotationExportPathProblem(f.s.folder, dir.filePath("new/exprotations.xlsx")).isEmpty());
    EXPECT_THROW(exportRotations(f.s.db, f.s.folder, dir.filePath("rotations.txt")), Error);

    const QString path = dir.filePath("new/exprotations.xlsx");
    // The result counts the uses written, without the heading row.
    EXPECT_EQ(exportRotations(f.s.db, f.s.folder, path), f.s.db.scalar("SELECT count(*) FROM padd").toInt());
    const platform::Sheet sheet = platform::readWorkbook(path);
    ASSERT_EQ(sheet.rows.size(), 1 + f.s.db.scalar("SELECT count(*) FROM padd").toInt()) << "the field names, then every use";
    EXPECT_EQ(sheet.rows[0].value(5).toString(), "entname");
    EXPECT_EQ(sheet.rows[1].value(5).toString(), "Wheat");

    // A relative path is the program folder's, whatever the process's folder;
    // the data set is refused.
    QTemporaryDir elsewhere;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    // The backslash counts as a folder separator, so the file lands in EXPORT under the program
    // folder.
    EXPECT_GT(exportRotations(f.s.db, f.s.folder, "EXPORT\\rotations.xlsx"), 0);
    EXPECT_THROW(exportRotations(f.s.db, f.s.folder, "data/rotations.xlsx"), Error);
    // The current folder belongs to the whole process, so later tests would inherit this one if it
    // were not put back.
    QDir::setCurrent(before);
    EXPECT_TRUE(QFile::exists(f.pf.path("EXPORT/rotations.xlsx")));
    EXPECT_FALSE(QFile::exists(f.pf.path("data/rotations.xlsx")));
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
}

TEST(RotationExport, AnExistingFileIsReplacedOnlyAfterYes)
{
    test::SessionFixture f;
    QTemporaryDir dir;
    const QString path = dir.filePath("exprotations.xlsx");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    screens::ExportRotationsScreen w(f.s);
    EXPECT_TRUE(w.pathBox->text().endsWith("EXPORT/exprotations.xlsx"));
    w.pathBox->setText(path);
    {
        test::MessageRecorder no(false);
        w.exportData();
        EXPECT_TRUE(no.last().contains("already exists"));
        EXPECT_TRUE(w.notice->isHidden());
    }
    // Still the three bytes of "old": answering no left the file alone.
    EXPECT_EQ(QFileInfo(path).size(), 3);
    test::MessageRecorder yes(true);
    w.exportData();
    EXPECT_FALSE(w.notice->isHidden());
    EXPECT_GT(QFileInfo(path).size(), 3);
    // The notice is still showing from the last export, so this failing one has to hide it.
    w.pathBox->setText(dir.filePath("a/b:c.xlsx"));
    w.exportData();
    EXPECT_TRUE(w.notice->isHidden()) << yes.last().toStdString();
}

TEST(RotationColours, SwatchesPaintTheListsAndEveryNumberIsWrittenBack)
{
    test::SessionFixture f;
    // Starts every colour at 0, so that any other number found later came from the clicks below.
    f.s.db.exec("UPDATE entone SET colno = 0");
    {
        screens::RotationColoursScreen w(f.s);
        ASSERT_EQ(w.crops->rowCount(), 2);
        ASSERT_EQ(w.pastures->rowCount(), 2);
        EXPECT_EQ(w.swatches.size(), 16);
        w.select(w.crops, 0); // no colour chosen yet: nothing
        EXPECT_EQ(w.crops->item(0, 1)->text(), "0");
        w.chooseColour(3);
        w.select(w.crops, 0);
        // A chosen colour stays in hand until the next choice: 13 goes to both the pasture and the
        // crop selected after it.
        w.chooseColour(13);
        w.select(w.pastures, 1);
        w.select(w.crops, 1); // a pasture colour on a crop: kept, shown white
        const int white = f.s.g.gc[17];
        EXPECT_EQ(w.crops->item(1, 0)->background().color(),
                  QColor(shell::redOf(white), shell::greenOf(white), shell::blueOf(white)));
        w.close();
    }
    EXPECT_EQ(f.s.db.scalar("SELECT colno FROM entone WHERE entid = 1").toInt(), 3);
    EXPECT_EQ(f.s.db.scalar("SELECT colno FROM entone WHERE entid = 2").toInt(), 13);
    EXPECT_EQ(f.s.db.scalar("SELECT colno FROM entone WHERE entid = 4").toInt(), 13);
    // The one line that was not selected keeps its 0.
    EXPECT_EQ(f.s.db.scalar("SELECT colno FROM entone WHERE entid = 3").toInt(), 0);
}
