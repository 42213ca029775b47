// The Ausfarm yield screen: its crop columns, the in-memory workbook, Save and
// the generator run with its yield workbooks.
#include "platform/spreadsheet.h"
#include "risk/ausfarmyields.h"
#include "risk/generator.h"
#include "risk/screens/simprices.h"
#include "sessionfixture.h"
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

QString fixture(const QString& name) { return test::sourceDir() + "/tests/fixtures/risk/" + name; }

TEST(AusfarmWorkbook, CropColumnsEndAtTheFirstDseOfTheFirstHeaderRowThatHasOne)
{
    struct Case {
        const char* file;
        QStringList headings;
    };
    // The two formats of the same sheet must give the same headings. In latedse.xlsx no crop
    // column is found, and an empty list is a valid result, not an error.
    const Case cases[] = {{"ausfarm.xls", {"Wheat sim", "Barley sim"}},
                          {"ausfarm.xlsx", {"Wheat sim", "Barley sim"}},
                          {"latedse.xlsx", {}},
                          {"twoheaders.xlsx", {"Oats sim", "Canola sim"}}};
    for (const Case& c : cases)
        EXPECT_EQ(ausfarmCropHeadings(platform::readWorkbook(fixture(c.file))), c.headings) << c.file;
    platform::Sheet d;
    // A sheet built in memory. Year and GSR are not crops, and GSR is recognised despite the
    // blanks around it. DSE ends the crop columns, so Wheat alone remains.
    d.rows << QVariantList{"Year", " GSR ", "Wheat", "DSE"};
    d.columnCount = 4;
    EXPECT_EQ(ausfarmCropHeadings(d), QStringList{"Wheat"});
}

class YieldScreen : public ::testing::Test {
protected:
    // The path is copied into the hook, because the hook is called after this method has returned.
    void pick(const QString& path)
    {
        ui::setPickerHook([path](const QString&) { return path; });
    }
    // Clearing the hook here also covers a test that stops early at an ASSERT, so the next test
    // does not pick this one's file.
    ~YieldScreen() override { ui::setPickerHook(nullptr); }
    int count(const QString& sql) { return f.s.db.scalar(sql).toInt(); }
    test::SessionFixture f;
    test::MessageRecorder messages;
};

TEST_F(YieldScreen, SaveStoresTheMappedYieldsAndTheRunGivesOneWorkbookPerCrop)
{
    risk::screens::GetyieldsScreen w(f.s);
    EXPECT_EQ(w.iterations->value().value_or(0), 1000);
    EXPECT_EQ(w.years->value().value_or(0), 8);
    // Kept to show that browse() holds the workbook in memory and leaves the stored yields alone.
    const int yieldsBefore = count("SELECT count(*) FROM yield");
    pick(fixture("ausfarm.xls"));
    ASSERT_TRUE(w.browse()) << messages.last().toStdString();
    EXPECT_FALSE(w.browseButton->isEnabled());
    EXPECT_EQ(count("SELECT count(*) FROM yield"), yieldsBefore); // only Save replaces it
    // The crop enterprises beside the Ausfarm headings.
    ASSERT_EQ(w.grid->rowCount(), 2);
    EXPECT_EQ(w.grid->text(0, 0), "Wheat sim");
    EXPECT_EQ(w.grid->text(0, 2), "Wheat");
    EXPECT_EQ(w.grid->text(1, 2), "Canola");
    // The number typed in column 3 is the position of a crop heading, and column 4 answers with
    // that heading's name.
    EXPECT_TRUE(w.grid->typeInto(0, 3, "1"));
    EXPECT_EQ(w.grid->text(0, 4), "Wheat sim");
    EXPECT_TRUE(w.grid->typeInto(1, 3, "1")); // Canola takes crop 1 as well
    ASSERT_TRUE(w.save());
    EXPECT_FALSE(w.saved->isHidden());
    // Six sheet rows after the first (the header and a blank row count) x two lines.
    EXPECT_EQ(count("SELECT count(*) FROM yield"), 12);
    const auto rows = f.s.db.rows("SELECT num, yr, entid, entname, yield FROM yield ORDER BY num");
    // The blank sheet row is stored with year 0. Each sheet row gives two neighbouring table rows,
    // Wheat and then Canola, so rows[4] and rows[5] both belong to the third sheet row and carry
    // the same yield of 2.346.
    EXPECT_EQ(rows[0]["yr"].toInt(), 0);
    EXPECT_EQ(rows[4]["yr"].toInt(), 2001);
    EXPECT_EQ(rows[4]["entid"].toInt(), 1);
    EXPECT_EQ(rows[4]["entname"].toString(), "Wheat");
    EXPECT_DOUBLE_EQ(rows[4]["yield"].toDouble(), 2.346);
    EXPECT_DOUBLE_EQ(rows[5]["yield"].toDouble(), 2.346);
    EXPECT_EQ(rows[5]["entid"].toInt(), 2);
    EXPECT_DOUBLE_EQ(rows[10]["yield"].toDouble(), 4);
    EXPECT_EQ(count("SELECT num2 FROM croppnames WHERE num = 2"), 1);

    // The run: Wheat sim's workbook from Wheat (the first mapped), Barley sim's heading only.
    const QString script = QDir(f.s.folder.root()).filePath("gen.sh");
    // In place of a generator, the script copies a ready price file into output/. The target is
    // relative, so it depends on the program being started in the root folder.
    test::writeText(script, "#!/bin/sh\ncp \"" + fixture("commodityprice.csv") + "\" output/commodityprice.csv\n");
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    setGeneratorProgram(f.s.folder.root(), script);
    pick(QDir(f.s.folder.root()).filePath("output/commodityprice.csv"));
    // Zero goes a long way here: it is written to modelsettings.xlsx as 0 and stored in num19 as
    // 0, but a screen opened later takes the stored 0 as not set and shows 1000.
    w.iterations->setValue(0);
    ASSERT_TRUE(w.runSimulator()) << messages.last().toStdString();
    EXPECT_FALSE(w.retrieved->isHidden());
    const platform::Sheet wheat = platform::readWorkbook(QDir(f.s.folder.root()).filePath("input/Wheat simYields.xlsx"));
    // One heading and the six Wheat yields. Row 3 is the third yield, 2.346 rounded to 2.3. Canola
    // is mapped to the same crop but adds no rows.
    ASSERT_EQ(wheat.rows.size(), 7);
    EXPECT_DOUBLE_EQ(wheat.rows[3][0].toDouble(), 2.3);
    EXPECT_EQ(platform::readWorkbook(QDir(f.s.folder.root()).filePath("input/Barley simYields.xlsx")).rows.size(), 1);
    EXPECT_EQ(platform::readWorkbook(QDir(f.s.folder.root()).filePath("modelsettings.xlsx")).rows[2][1].toInt(), 0);
    EXPECT_EQ(count("SELECT count(*) FROM simprices"), 12);
    w.years->setText("12");
    w.years->editingFinished();
    w.leave();
    EXPECT_EQ(count("SELECT num19 FROM general"), 0);
    EXPECT_EQ(count("SELECT num20 FROM general"), 10);
    risk::screens::GetyieldsScreen again(f.s);
    EXPECT_EQ(again.iterations->value().value_or(0), 1000);
}

TEST_F(YieldScreen, AWorkbookNamedAfterATableChangesNoTableAndNoMappingSavesNothing)
{
    const int tables = count("SELECT count(*) FROM sqlite_master");
    // The workbook is called general, as is the table that holds busname. Browsing must neither
    // add a table nor overwrite this one.
    const QString busname = f.s.db.scalar("SELECT busname FROM general").toString();
    risk::screens::GetyieldsScreen w(f.s);
    pick(fixture("general.xls"));
    ASSERT_TRUE(w.browse());
    EXPECT_EQ(count("SELECT count(*) FROM sqlite_master"), tables);
    EXPECT_EQ(f.s.db.scalar("SELECT busname FROM general").toString(), busname);
    // A save without a mapped crop is not an error: it returns true and leaves the yield table
    // empty.
    ASSERT_TRUE(w.save());
    EXPECT_EQ(count("SELECT count(*) FROM yield"), 0);
}

TEST_F(YieldScreen, AHeadingThatIsNoSafeFileNameIsRefusedAtTheRun)
{
    risk::screens::GetyieldsScreen w(f.s);
    // A crop heading becomes part of a workbook's name, where the slash in Wh/eat would be read as
    // a folder. Browsing accepts the sheet; the run is what refuses it. Run stays enabled so that
    // it can be tried again.
    pick(fixture("slash.xlsx"));
    ASSERT_TRUE(w.browse());
    EXPECT_FALSE(w.runSimulator());
    EXPECT_TRUE(messages.last().contains("Wh/eat")) << messages.last().toStdString();
    EXPECT_TRUE(w.runButton->isEnabled());
}

} // namespace
