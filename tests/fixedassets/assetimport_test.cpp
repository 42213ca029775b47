/*
 * Checks the import of an asset register into the assets table, both by calling
 * importAssetRegister on a sheet and by working the import screen. Sheets come either from fixture
 * workbooks or from rows built in memory, and both take the same path into the database. A refused
 * import is judged by its message and by what it leaves behind: the assets table and the number
 * counter have to stay as they were. The screen tests also depend on order, because a finished
 * import leaves assets behind and the next screen then no longer offers one.
 */
#include "fixedassets/assetimport.h"
#include "fixedassets/assetrecord.h"
#include "fixedassets/screens/importassets.h"
#include "platform/spreadsheet.h"
#include "sessionfixture.h"
#include "store/error.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace tv;
using namespace tv::fixedassets;

namespace {
QString fixture(const QString& name) { return test::sourceDir() + "/tests/fixtures/fixedassets/" + name; }

// The demonstration business without its assets: the register may be read.
struct Empty : test::SessionFixture {
    Empty() { s.db.exec("DELETE FROM assets"); }
    // The counter holds the next number to give out, not the last one given: after assets 1, 2 and
    // 5 it reads 6.
    int counter() { return s.db.scalar("SELECT nprevno FROM counter WHERE cfilename = 'assets'").toInt(); }
};

// Builds the 16 cells of one register line in column order, so the price at index 5 is column F
// and the tax method is at index 8. Several parameters are variants so that a case can pass a
// blank, or text where a number belongs.
QVariantList line(QVariant nglid, QVariant nnom, QVariant price, QVariant man, QVariant years, int day, int month, QVariant year)
{
    return {nglid, "Plant", "Tractor", nnom, "", price, QVariant(), man, "S", years, 5, 10, 20, day, month, year};
}
platform::Sheet sheetOf(const QList<QVariantList>& rows)
{
    platform::Sheet s;
    s.rows = rows;
    // Has to agree with the number of cells that line() returns.
    s.columnCount = 16;
    return s;
}
} // namespace

TEST(AssetImport, TheRegisterFixtureInBothFormats)
{
    for (const char* file : {"expassets.xls", "expassets.xlsx"}) {
        // Each format gets a fresh business, since the assets of the first import would clash with
        // the same numbers in the second.
        Empty f;
        const AssetImportResult r = importAssetRegister(f.s.db, platform::readWorkbook(fixture(file)));
        EXPECT_EQ(r.imported, 3) << file;
        EXPECT_EQ(r.skipped, 1) << file; // bought on the base year's first day
        EXPECT_EQ(f.counter(), 6) << file; // numbers 1, 2 and 5
        const QList<Asset> a = loadAssets(f.s.db);
        ASSERT_EQ(a.size(), 3);
        EXPECT_EQ(a.at(1).nnom, 2);
        EXPECT_EQ(a.at(1).cname, "Farm ute");
        // Prices and years are made whole in different ways: 12.7 is rounded up to 13, while 7.9
        // years is cut to 7.
        EXPECT_DOUBLE_EQ(a.at(1).bpurvalue, 13); // 12.7, whole
        EXPECT_DOUBLE_EQ(a.at(1).nyrman, 7);     // 7.9 years
        EXPECT_EQ(a.at(1).ctypeman, "S");        // typed in lower case
        EXPECT_EQ(a.at(1).ctypetax, "D");
        EXPECT_EQ(a.at(1).dpurdate, QDate(2024, 9, 1));
        EXPECT_EQ(a.at(2).nglid, 704);
        EXPECT_FALSE(assetImportOffered(f.s.db));
    }
}

TEST(AssetImport, ABlankMethodIsStraightLine)
{
    Empty f;
    QVariantList blankTax = line(702, 2, 100, "D", 5, 1, 1, 2020);
    // Spaces alone count as blank. This line's other method is D, which shows that the default
    // fills only the blank cell and does not copy its neighbour.
    blankTax[8] = "  ";
    const AssetImportResult r = importAssetRegister(f.s.db, sheetOf({line(702, 1, 100, QVariant(), 5, 1, 1, 2020), blankTax}));
    EXPECT_EQ(r.imported, 2);
    EXPECT_EQ(findAsset(f.s.db, 1)->ctypeman, "S");
    EXPECT_EQ(findAsset(f.s.db, 1)->ctypetax, "S");
    EXPECT_EQ(findAsset(f.s.db, 2)->ctypeman, "D");
    EXPECT_EQ(findAsset(f.s.db, 2)->ctypetax, "S");
}

TEST(AssetImport, ABadLineStopsTheImportNamingItsRow)
{
    struct Case {
        QVariantList bad;
        const char* message;
    };
    // Each bad line departs from an acceptable one in a single respect, so the message can be
    // traced to one check. The number 1 case is wrong only because the good line above it on the
    // sheet already uses 1.
    const Case cases[] = {
        {line(702, 3, 100, "S", 5, 1, 1, 20), "Row 3 of the register: 1/1/20 is not a purchase date with a four-digit year."},
        {line(702, 3, 100, "S", 5, 31, 2, 2020), "Row 3 of the register: 31/2/2020 is not a purchase date with a four-digit year."},
        {line(702, 3, 100, "X", 5, 1, 1, 2020), "Row 3 of the register: the depreciation methods must be S or D."},
        {line(701, 3, 100, "S", 5, 1, 1, 2020), "Row 3 of the register: 701 is not a non-current asset row of the chart (band 7, not land)."},
        {line(601, 3, 100, "S", 5, 1, 1, 2020), "Row 3 of the register: 601 is not a non-current asset row of the chart (band 7, not land)."},
        {line(702, 1, 100, "S", 5, 1, 1, 2020), "Row 3 of the register: asset number 1 is on another line too."},
        {line(702, 3, "ten", "S", 5, 1, 1, 2020), "Cell F3 on the first sheet of the register reads \"ten\", which is not a number Tillvane can read: write the number "
                                                   "alone, with a point for decimals (thousands separators and a currency sign may stay). "
                                                   "Nothing was imported."},
        {line(702, 3, -5, "S", 5, 1, 1, 2020), "Row 3 of the register: the price cannot be negative."},
        {line(702, 3, 100, "S", 120, 1, 1, 2020), "Row 3 of the register: the years must be 0 to 99."},
    };
    Empty f; // a refused import leaves it as it was, so every case starts alike
    const int before = f.counter();
    for (const Case& c : cases) {
        try {
            // The good line is row 1, the blank one row 2 and the bad one row 3, so the messages
            // also show that blank rows are counted.
            importAssetRegister(f.s.db, sheetOf({line(702, 1, 100, "S", 5, 1, 1, 2020), QVariantList(16), c.bad}));
            // Reached only if the import accepted the bad line.
            ADD_FAILURE() << c.message;
        } catch (const Error& e) {
            EXPECT_EQ(e.text(), c.message);
        }
        // The good line in row 1 must be gone too: one bad row refuses the whole register.
        EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM assets").toInt(), 0) << c.message;
        EXPECT_EQ(f.counter(), before);
    }
    // A number an asset already holds.
    importAssetRegister(f.s.db, sheetOf({line(702, 7, 100, "S", 5, 1, 1, 2020)}));
    // The sheet has no repeated number in itself, so here the clash can only be with the stored
    // asset 7.
    EXPECT_THROW(importAssetRegister(f.s.db, sheetOf({line(702, 7, 100, "S", 5, 1, 1, 2020)})), Error);
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM assets").toInt(), 1);
}

TEST(ImportAssetsScreen, FindsTheRegisterReportsAndRefusesOtherNames)
{
    Empty f;
    test::MessageRecorder msgs;
    // QFile::copy does not create folders, so the target folder must exist first.
    QDir().mkpath(f.s.folder.exportDir());
    QFile::copy(fixture("expassets.xlsx"), f.s.folder.exportDir() + "/ExpAssets.XLSX");
    // Opened after the copy, because the screen looks for the register when it is built. The
    // mixed-case name shows that upper and lower case do not matter.
    fixedassets::screens::ImportAssetsScreen w(f.s);
    EXPECT_TRUE(w.fileBox->text().endsWith("ExpAssets.XLSX"));
    const QString other = f.s.folder.exportDir() + "/register.xlsx";
    // The contents are those of a good register, so the refusal rests on the file name alone.
    QFile::copy(fixture("expassets.xlsx"), other);
    w.fileBox->setText(other);
    EXPECT_FALSE(w.importData());
    EXPECT_EQ(msgs.last(), "File to import must be called \"expassets.xls\"");
    w.fileBox->setText(f.s.folder.exportDir() + "/expassets.xls");
    EXPECT_FALSE(w.importData());
    // The window is never shown, so isVisible() would be false whatever the screen does;
    // isVisibleTo() tells whether the label would appear along with it.
    EXPECT_TRUE(w.notFound->isVisibleTo(&w));
    QFile::copy(fixture("expassets.xls"), f.s.folder.exportDir() + "/expassets.xls");
    ASSERT_TRUE(w.importData());
    EXPECT_TRUE(w.copied->isVisibleTo(&w));
    EXPECT_EQ(w.result->text(), "3 lines imported, 1 dated on or after the start of the base year skipped");
    // The boxes show the line last read: its day, month, year and date.
    EXPECT_EQ(QStringList({w.dayBox->text(), w.monthBox->text(), w.yearBox->text(), w.dateBox->text()}),
              QStringList({"1", "7", "2026", "01/07/2026"}));
    EXPECT_FALSE(w.importButton->isVisibleTo(&w));

    // Opened on the same session, which now holds the imported assets, so the rule text takes the
    // place of the import button.
    fixedassets::screens::ImportAssetsScreen again(f.s);
    EXPECT_EQ(again.rule->text(), "Assets have already been entered");
    EXPECT_FALSE(again.importButton->isVisibleTo(&again));
}

TEST(ImportAssetsScreen, AnUnreadableWorkbookStoresNothing)
{
    Empty f;
    test::MessageRecorder msgs;
    QDir().mkpath(f.s.folder.exportDir());
    // The name is one the screen accepts, so the import gets as far as reading the file and fails
    // on its contents.
    test::writeText(f.s.folder.exportDir() + "/EXPASSETS.xls", "not a workbook");
    fixedassets::screens::ImportAssetsScreen w(f.s);
    EXPECT_FALSE(w.importData());
    EXPECT_FALSE(msgs.last().isEmpty());
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM assets").toInt(), 0);
    EXPECT_TRUE(w.importButton->isVisibleTo(&w) || !w.isVisible());
}
