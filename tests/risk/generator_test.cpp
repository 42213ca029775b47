// The exchange with the outside price generator, its start through a stand-in
// program, and the two screens that read its series back.
#include "platform/spreadsheet.h"
#include "risk/generator.h"
#include "risk/randomdraw.h"
#include "risk/screens/simprices.h"
#include "sessionfixture.h"
#include "store/error.h"
#include "ui/fields.h"
#include "ui/pickers.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace tv;
using namespace tv::risk;

namespace {

// Makes the parent folders first, so a test can write into output/ or input/ before anything else
// has created them. It returns the path so that the call can be nested, as in
// readPriceFile(writeFile(...)).
QString writeFile(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    test::writeText(path, text);
    return path;
}

TEST(GeneratorPriceFile, LinesSplitTheGeneratorsWay)
{
    // A line of 25 fields: a run, a name and a base price, then 22 numbers. Fields 4 to 19 hold
    // their own field number, and fields 20 to 25 hold the digits 1 to 6, so a wrong split shows
    // in the value.
    QStringList f25{"2", "Barley", "150"};
    for (int i = 4; i <= 25; ++i)
        f25 << QString::number(i < 20 ? i : i - 19); // fields 20 to 25: 1 2 3 4 5 6
    struct Case {
        QString line;
        int rows;
        double lastValue;
    };
    // The 17 rows of the long line are 16 values from fields 4 to 19 and one last value made of
    // all that follows with its commas dropped: 1,2,3,4,5,6 reads as 123456. Lines with three
    // fields or fewer carry no value and give no row. Text where a number is expected reads as 0,
    // and "1.5kg" as its leading 1.5.
    const Case cases[] = {
        {"1,Wheat,180,1.02,0.97", 2, 0.97},
        {f25.join(','), 17, 123456},
        {"", 0, 0},
        {"1,Wheat,180", 0, 0},
        {"run,name,base,year 1", 1, 0}, // a heading is data too
        {" 3 , Oats ,90x,1.5kg", 1, 1.5},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // The file is written anew for each case, and the line end added here must not give a row
        // of its own: the empty case expects none.
        const QList<QVariantList> rows = readPriceFile(writeFile(dir.filePath("p.csv"), c.line + "\n"));
        ASSERT_EQ(rows.size(), c.rows);
        if (c.rows)
            EXPECT_DOUBLE_EQ(rows.last()[5].toDouble(), c.lastValue);
    }
    // The first column numbers the rows through the whole file, the second is the run read from
    // the line, and the fourth counts the values within one line. The blank line in the middle
    // takes no number, so Oats is row 3. Its run is also 3, but that comes from the trimmed " 3 "
    // of the text.
    const QList<QVariantList> two = readPriceFile(writeFile(dir.filePath("p.csv"), "1,Wheat,180,1.02,0.97\n\n 3 , Oats ,90x,1.5\n"));
    ASSERT_EQ(two.size(), 3);
    EXPECT_EQ(two[0], (QVariantList{1, 1, "Wheat", 1, 180.0, 1.02, 0}));
    EXPECT_EQ(two[1], (QVariantList{2, 1, "Wheat", 2, 180.0, 0.97, 0}));
    EXPECT_EQ(two[2], (QVariantList{3, 3, "Oats", 1, 90.0, 1.5, 0}));
    try {
        // The same file still holds three values, so a limit of 2 is passed. The reader has to
        // throw here; a shortened list would look like a complete one.
        readPriceFile(dir.filePath("p.csv"), 2);
        FAIL();
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains("more than 2 values")) << e.text().toStdString();
    }
}

TEST(GeneratorFolders, ExistingFoldersOfAnyCaseAreKeptAndOthersMade)
{
    QTemporaryDir dir;
    // INPUT differs from the wanted name by case alone and is taken as it stands. The name outputs
    // is merely similar, so it must not be taken for output.
    QDir(dir.path()).mkpath("INPUT");
    QDir(dir.path()).mkpath("outputs");
    const ExchangeFolders f = prepareExchangeFolders(dir.path());
    EXPECT_EQ(QFileInfo(f.input).fileName(), "INPUT");
    EXPECT_EQ(QFileInfo(f.output).fileName(), "output");
    EXPECT_TRUE(QFileInfo(f.output).isDir());
    // The three are INPUT, outputs and the newly made output. A fourth would mean that a second
    // input folder was made beside INPUT.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 3);

    // The zero passed for the simulation times must reach the workbook as 0, not as the 1000 the
    // screens show by default. The 8 years stand in the row below it.
    const platform::Sheet s = platform::readWorkbook(writeModelSettings(dir.path(), 0, 8));
    ASSERT_EQ(s.rows.size(), 6);
    EXPECT_EQ(s.rows[0][0].toString(), "cname");
    EXPECT_EQ(s.rows[2][0].toString(), "Simulation times");
    EXPECT_EQ(s.rows[2][1].toInt(), 0);
    EXPECT_EQ(s.rows[3][1].toInt(), 8);
}

// gtest builds this fixture anew for each test. The picker hook lies outside it, so a test that
// sets one also has to clear it with setPickerHook(nullptr).
class GeneratorRunTest : public ::testing::Test {
protected:
    QString root() { return f.s.folder.root(); }
    // A stand-in generator: records its folder and arguments, leaves a price file.
    void standIn(int exitCode = 0)
    {
        const QString script = writeFile(QDir(root()).filePath("gen.sh"),
                                         "#!/bin/sh\npwd > started.txt\necho \"$#\" >> started.txt\n"
                                         "ls output >> started.txt\n"
                                         "printf '1,Wheat,1,1.1,1.2\\n1,Lamb,1,2,3\\n2,Wheat,1,0.9,0.8\\n' > output/commodityprice.csv\n"
                                         "exit " + QString::number(exitCode) + "\n");
        // The owner's execute right is added to the rights the file already has; a plain text file
        // without it could not be started as a program.
        QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
        setGeneratorProgram(root(), script);
    }
    test::SessionFixture f;
    test::MessageRecorder messages;
};

TEST_F(GeneratorRunTest, TheProgramRunsInTheProgramFolderWithoutArgumentsAfterOutputIsCleared)
{
    // No program has been set yet, and that has a result of its own, apart from a program that is
    // set but cannot be started.
    EXPECT_EQ(runGenerator(root()).result, RunResult::NoProgram);
    standIn();
    writeFile(QDir(root()).filePath("output/old.csv"), "x");
    writeFile(QDir(root()).filePath("output/old.xlsx"), "x");
    writeFile(QDir(root()).filePath("output/keep.txt"), "x");
    const GeneratorRun run = runGenerator(root());
    EXPECT_EQ(run.result, RunResult::Finished) << run.message.toStdString();
    const QStringList started = test::readText(QDir(root()).filePath("started.txt")).split('\n');
    // Both sides are made canonical because a temporary folder can be reached through a symbolic
    // link, and then pwd may print another spelling of the same folder.
    EXPECT_EQ(QFileInfo(started[0]).canonicalFilePath(), QFileInfo(root()).canonicalFilePath());
    EXPECT_EQ(started[1], "0");
    EXPECT_EQ(started[2], "keep.txt");

    // The same script now ends with code 3. It did start, so the result is Failed and not
    // FailedToStart.
    standIn(3);
    EXPECT_EQ(runGenerator(root()).result, RunResult::Failed);
    setGeneratorProgram(root(), QDir(root()).filePath("no-such-program"));
    EXPECT_EQ(runGenerator(root()).result, RunResult::FailedToStart);
}

TEST_F(GeneratorRunTest, ForwardPriceScreenReadsThePickedFileOnlyAfterTheRunAndSavesTheMapping)
{
    standIn();
    QString asked;
    bool fileThere = false;
    // The hook takes the place of the file dialog. It notes whether the price file was there at
    // the moment of asking, which proves the order: first the run, then the picker. It holds
    // references to local variables, so it is cleared before the test ends.
    ui::setPickerHook([&](const QString& title) {
        asked = title;
        fileThere = QFileInfo::exists(QDir(root()).filePath("output/commodityprice.csv"));
        return QDir(root()).filePath("output/commodityprice.csv");
    });
    {
        risk::screens::GetpricescsiroScreen w(f.s);
        EXPECT_EQ(w.iterations->value().value_or(0), 1000);
        EXPECT_EQ(w.years->value().value_or(0), 8);
        // Save stays hidden until a series has been read. After a good run the two buttons change
        // places: Run is disabled and Save appears.
        EXPECT_TRUE(w.saveButton->isHidden());
        ASSERT_TRUE(w.runSimulator()) << messages.last().toStdString();
        EXPECT_EQ(asked, "Finding output file");
        EXPECT_TRUE(fileThere);
        EXPECT_FALSE(w.runButton->isEnabled());
        EXPECT_FALSE(w.saveButton->isHidden());
        // Two series beside the six crop and livestock enterprises.
        ASSERT_EQ(w.grid->rowCount(), 6);
        // Wheat occurs in runs 1 and 2 of the price file but takes one line in the grid, since a
        // line stands for a series and not for a run.
        EXPECT_EQ(w.grid->text(0, 0), "Wheat");
        EXPECT_EQ(w.grid->text(1, 0), "Lamb");
        EXPECT_EQ(w.grid->text(2, 2), "Merino ewes");
        EXPECT_TRUE(w.grid->typeInto(0, 3, "1")); // Wheat takes series 1
        EXPECT_TRUE(w.grid->typeInto(2, 3, "2")); // the third enterprise takes series 2
        ASSERT_TRUE(w.saveMapping());
        EXPECT_FALSE(w.saved->isHidden());
        // The signal is sent by hand, as no key press or change of focus ends the edit here. It
        // brings 12 down to 10, and leave() stores that as num20.
        w.years->setText("12");
        w.years->editingFinished();
        EXPECT_EQ(w.years->value().value_or(0), 10);
        w.leave();
    }
    ui::setPickerHook(nullptr);
    // The price file has three lines of two values each, hence six rows.
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM simprices").toInt(), 6);
    EXPECT_EQ(f.s.db.scalar("SELECT simnum FROM entone WHERE entid = 1").toInt(), 1);
    // The number 2 was typed on grid row 2, whose enterprise is Merino ewes with id 5. The mapping
    // is stored under that id, not under the row's position.
    EXPECT_EQ(f.s.db.scalar("SELECT simnum FROM entone WHERE entid = 5").toInt(), 2);
    EXPECT_EQ(f.s.db.scalar("SELECT simnum FROM entone WHERE entid = 2").toInt(), 0);
    // In simprices, entid holds the number of the series and not an enterprise id: both Lamb rows
    // carry 2, although Lamb was given to enterprise 5.
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM simprices WHERE entid = 2 AND cname = 'Lamb'").toInt(), 2);
    EXPECT_EQ(f.s.db.scalar("SELECT num20 FROM general").toInt(), 10);
    EXPECT_EQ(f.s.db.scalar("SELECT num19 FROM general").toInt(), 1000);
}

TEST_F(GeneratorRunTest, AFailedRunSaysSoAndLeavesTheSeriesAsTheyWere)
{
    // This earlier row must outlive the failed run; the count of 1 at the end shows that nothing
    // was removed or added.
    f.s.db.exec("INSERT INTO simprices (num, nrun, cname, ncol, nval) VALUES (1, 1, 'Old', 1, 1)");
    // The script writes a full price file before it exits with 2, so the refusal has to come from
    // the exit code and not from a missing file.
    standIn(2);
    bool picked = false;
    ui::setPickerHook([&](const QString&) {
        picked = true;
        return QString();
    });
    {
        risk::screens::GetpricescsiroScreen w(f.s);
        EXPECT_FALSE(w.runSimulator());
    }
    ui::setPickerHook(nullptr);
    EXPECT_FALSE(picked);
    EXPECT_TRUE(messages.last().contains("ended with an error")) << messages.last().toStdString();
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM simprices").toInt(), 1);
}

TEST_F(GeneratorRunTest, WithoutASettingTheNoticeComesAndThePickerStillOpens)
{
    // Here no program is set. Unlike a failed run, this does not stop the picker, so a price file
    // made some other way can still be chosen. Cancelling the picker makes runSimulator return
    // false.
    bool picked = false;
    ui::setPickerHook([&](const QString&) {
        picked = true;
        return QString(); // cancelled: nothing changes
    });
    {
        risk::screens::GetpricescsiroScreen w(f.s);
        EXPECT_FALSE(w.runSimulator());
    }
    ui::setPickerHook(nullptr);
    EXPECT_TRUE(picked);
    EXPECT_TRUE(messages.last().contains("No price generator is set")) << messages.last().toStdString();
}

TEST_F(GeneratorRunTest, PriceRunsFromSeriesTimesTheBaseYearSalePrice)
{
    // Two series over three years; num20 of 2 takes years 1 and 2 only.
    f.s.db.exec("UPDATE general SET num20 = 2");
    // Each factor is 1 + run/10 + year/100, from 1.11 for run 1, year 1 to 1.23 for run 2, year 3.
    // No two pairs of run and year share a factor, so a price taken from the wrong one would show.
    QList<QVariantList> rows;
    int num = 0;
    for (int run = 1; run <= 2; ++run)
        for (const char* name : {"Wheat", "Canola"})
            for (int y = 1; y <= 3; ++y)
                rows << QVariantList{++num, run, name, y, 100.0, 1 + run / 10.0 + y / 100.0, 0};
    replaceSimprices(f.s.db, rows);
    // An old row with a price and ntype of its own, there to be kept when the screen closes
    // without a save and replaced when it saves.
    f.s.db.exec("INSERT INTO prices (num, nrun, ncol, entid, price, ntype) VALUES (1, 1, 1, 1, 300, 100)");
    {
        // Leaving without saving keeps the previous runs.
        risk::screens::GetpricesScreen w(f.s);
    }
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM prices").toInt(), 1);

    risk::screens::GetpricesScreen w(f.s);
    // Every enterprise with its id, beside the two series.
    ASSERT_EQ(w.grid->rowCount(), 10);
    EXPECT_EQ(w.grid->text(0, 2), "Wheat");
    EXPECT_EQ(w.grid->text(1, 2), "Canola");
    EXPECT_TRUE(w.grid->typeInto(0, 3, "1"));
    EXPECT_EQ(w.grid->text(0, 4), "Wheat");
    EXPECT_TRUE(w.grid->typeInto(1, 3, "1")); // both series price Wheat
    // typeInto returns true although the number is refused. The refusal shows in the cell, which
    // goes back to 0.
    EXPECT_TRUE(w.grid->typeInto(2, 3, "42")); // no such enterprise: refused
    EXPECT_EQ(w.grid->text(2, 3), "0");
    ASSERT_TRUE(w.save());
    // 2 series x 2 runs x 2 years, at 340 a tonne, entid the base-year row.
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM prices").toInt(), 8);
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM prices WHERE ncol = 3").toInt(), 0);
    const QVariantMap first = f.s.db.rows("SELECT * FROM prices ORDER BY num").first();
    EXPECT_EQ(first["nrun"].toInt(), 1);
    EXPECT_EQ(first["ncol"].toInt(), 1);
    EXPECT_EQ(first["entid"].toInt(), 1);
    EXPECT_EQ(first["entname"].toString(), "Wheat");
    // The factor of run 1, year 1 multiplies the sale price of 340, giving 377.4. The 100.0 stored
    // as the base in simprices plays no part; it would give 111.
    EXPECT_DOUBLE_EQ(first["price"].toDouble(), 1.11 * 340);
    EXPECT_EQ(first["ntype"].toInt(), 0);
    EXPECT_FALSE(w.result->isHidden());
}

TEST_F(GeneratorRunTest, YieldWorkbooksPerCropFromTheFirstMappedEnterprise)
{
    // Crop headings 1 and 2; enterprises (base-year ids 1 and 2) both mapped to crop 1.
    f.s.db.exec("DELETE FROM croppnames");
    f.s.db.exec("INSERT INTO croppnames (num, cnameqor, num1, cnameimport, num2, ldelete, num3) VALUES "
                "(1, 'Wheat', 1, 'Wheat sim', 1, 0, 1), (2, 'Canola', 2, 'Barley sim', 1, 0, 2)");
    f.s.db.exec("DELETE FROM yield");
    // The later year is inserted first, yet the workbook must list 1.04 before 2.26, so the order
    // is by year and not by num. The values are rounded to one decimal, 1.0 and 2.3. The 9 belongs
    // to the second enterprise mapped to crop 1 and must not appear.
    f.s.db.exec("INSERT INTO yield (num, yr, entid, yield) VALUES (1, 2002, 1, 2.26), (2, 2001, 1, 1.04), (3, 2001, 2, 9)");
    const QStringList files = writeYieldWorkbooks(f.s.db, root());
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(QFileInfo(files[0]).fileName(), "Wheat simYields.xlsx");
    const platform::Sheet wheat = platform::readWorkbook(files[0]);
    ASSERT_EQ(wheat.rows.size(), 3);
    EXPECT_EQ(wheat.rows[0][0].toString(), "yield");
    EXPECT_DOUBLE_EQ(wheat.rows[1][0].toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(wheat.rows[2][0].toDouble(), 2.3);
    // No enterprise is mapped to the second crop. Its workbook is still written, with the heading
    // as its one row.
    EXPECT_EQ(platform::readWorkbook(files[1]).rows.size(), 1);

    // The crop name becomes part of a file name, and ../x would lead out of the input folder. The
    // call must refuse it, and keep.csv shows that files already in input/ stay in place.
    writeFile(QDir(root()).filePath("input/keep.csv"), "x");
    f.s.db.exec("UPDATE croppnames SET cnameimport = '../x' WHERE num = 2");
    try {
        writeYieldWorkbooks(f.s.db, root());
        FAIL();
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains("../x")) << e.text().toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(QDir(root()).filePath("input/keep.csv")));
}

} // namespace

// A typed number past its box's range is refused naming the range, at the run
// and on leaving: it never wraps into the stored settings.
TEST_F(GeneratorRunTest, IterationsPastTheirRangeAreRefused)
{
    // Read before the screen opens, to be compared with the stored number after both refusals.
    const int before = storedIterations(f.s.db);
    ui::setPickerHook([](const QString&) { return QString(); }); // no generator is run
    {
        risk::screens::GetpricescsiroScreen w(f.s);
        w.iterations->setText("99,999,999,999");
        EXPECT_FALSE(w.runSimulator());
        EXPECT_TRUE(messages.last().contains("Number of iterations must be a whole number from 0 to 2,147,483,647."))
            << messages.last().toStdString();
        // Emptied so that the next check sees the message from leave() and not the one left over
        // from the run.
        messages.messages.clear();
        w.leave();
        EXPECT_TRUE(messages.last().contains("Number of iterations must be")) << messages.last().toStdString();
    }
    ui::setPickerHook(nullptr);
    EXPECT_EQ(storedIterations(f.s.db), before);
}

// Leaving stores the two boxes as they were shown, defaults included, so the
// random draw reads the years these screens showed; storing what the program
// showed makes no backup due, and a second visit writes nothing.
TEST_F(GeneratorRunTest, LeavingStoresTheDefaultsTheBoxesShow)
{
    // A zero in num19 or num20 counts as not set, and the boxes then show 1000 and 8. Clearing
    // num46 as well lets the test see whether leaving makes a backup due.
    f.s.db.exec("UPDATE general SET num19 = 0, num20 = 0, num46 = 0");
    {
        risk::screens::GetyieldsScreen w(f.s);
        EXPECT_EQ(w.iterations->value().value_or(0), 1000);
        EXPECT_EQ(w.years->value().value_or(0), 8);
        w.leave();
    }
    EXPECT_EQ(f.s.db.scalar("SELECT num19 FROM general").toInt(), 1000);
    EXPECT_EQ(f.s.db.scalar("SELECT num20 FROM general").toInt(), 8);
    EXPECT_EQ(drawBounds(f.s.db).years, 8);
    EXPECT_EQ(f.s.db.scalar("SELECT num46 FROM general").toInt(), 0);
    // The mark is taken after the first visit has stored the defaults. The second visit uses the
    // other screen, which shares the two stored numbers, and must leave the count as it is.
    const quint64 seen = f.s.db.changeCount();
    {
        risk::screens::GetpricescsiroScreen w(f.s);
        w.leave();
    }
    EXPECT_EQ(f.s.db.changeCount(), seen);
    // A number the user typed is a change of theirs.
    {
        risk::screens::GetpricescsiroScreen w(f.s);
        w.years->setText("5");
        w.leave();
    }
    EXPECT_EQ(f.s.db.scalar("SELECT num20 FROM general").toInt(), 5);
    // The typed 5 differs from the stored 8, so this time num46 goes from 0 to 1.
    EXPECT_EQ(f.s.db.scalar("SELECT num46 FROM general").toInt(), 1);
}
