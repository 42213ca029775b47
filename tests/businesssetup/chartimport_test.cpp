/*
 * Checks the filling of an almost empty chart of accounts from a workbook lying in the business's
 * export folder. A test cuts the chart back to its fixed rows, puts a workbook in place, finds it
 * from the session's root folder and hands it to the import, which returns the number of rows
 * taken. The chart and the tables that mirror it are then read back from the same database.
 * Refusals are tested by comparing a text dump taken before the attempt with one taken after. The
 * last test goes the same way through the panel's button and the chart screen.
 */
#include "businesssetup/chartimport.h"
#include "businesssetup/screens/chartimport.h"
#include "businesssetup/screens/ledgers.h"
#include "platform/spreadsheet.h"
#include "sessionfixture.h"
#include "store/error.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

using namespace tv;
using businesssetup::findLedgerWorkbook;
using businesssetup::importLedgerWorkbook;

namespace {

QString fixture(const QString& name) { return test::sourceDir() + QStringLiteral("/tests/fixtures/businesssetup/") + name; }

// Header of the sheets written by the tests. It takes sheet row 1, so the first data row is
// reported as row 2.
const QStringList kHeader{"nglid", "norder", "nband", "cname", "sht", "npr"};

// The demonstration data set with its chart cut back to the fixed rows, as a
// new business without a kept chart has it.
struct ImportFixture : test::SessionFixture {
    ImportFixture()
    {
        // Rows 1 and 2 stay, being the fixed rows that the tests expect to survive an import.
        s.db.exec("DELETE FROM nominal WHERE nglid>2");
        // Openings other than 0, so that FillsTheEmptyChart can see the import clear them.
        s.db.exec("UPDATE nominal SET bopenvm=500, bopenvt=500");
    }
    // Everything the import may write, as text, to tell a change.
    QString state()
    {
        QStringList out;
        // The general table is left out, so the backup flag num46 needs a check of its own.
        for (const QString& t : {QStringLiteral("nominal"), QStringLiteral("counter"), QStringLiteral("cashflow"), QStringLiteral("tradpl")})
            for (const QVariantMap& r : s.db.rows(QStringLiteral("SELECT * FROM %1 ORDER BY rid").arg(t))) {
                QStringList cells;
                // QVariantMap runs in key order, so equal rows give equal text whatever the column
                // order.
                for (auto it = r.cbegin(); it != r.cend(); ++it)
                    cells << it.key() + '=' + it.value().toString();
                out << t + ':' + cells.join(',');
            }
        return out.join('\n');
    }
    QString exportFile(const QString& name) { return QDir(s.folder.exportDir()).filePath(name); }
    // value(0) on an empty result gives an empty map: a missing row reads as 0 or empty text, and
    // isEmpty() tells it from a real one.
    QVariantMap row(int nglid) { return s.db.rows("SELECT * FROM nominal WHERE nglid=?", {nglid}).value(0); }
};

// The parameter is the file name of a workbook among the fixtures.
class LedgerWorkbook : public ::testing::TestWithParam<const char*> {};

// The same sheet written by two outside writers, in both formats.
TEST_P(LedgerWorkbook, FillsTheEmptyChart)
{
    ImportFixture f;
    auto& db = f.s.db;
    const QString name = QString::fromLatin1(GetParam());
    // Each format is stored under a different mix of upper and lower case, neither being the
    // EXPLEDGER spelling used by the other tests.
    ASSERT_TRUE(QFile::copy(fixture(name), f.exportFile(name == "ledger.xls" ? "expledger.XLS" : "ExpLedger.xlsx")));
    const QString path = findLedgerWorkbook(f.s.folder.root());
    ASSERT_FALSE(path.isEmpty()) << "found whatever its letter case";

    // Six distinct ids: the two rows with id 7 count once.
    EXPECT_EQ(importLedgerWorkbook(db, path), 6);

    QList<int> ids;
    for (const QVariantMap& r : db.rows("SELECT nglid FROM nominal ORDER BY norder"))
        ids << r["nglid"].toInt();
    // Ordered band after band: 1 sales, 2 purchases, 4 overheads, 5 trading, 8, 10.
    EXPECT_EQ(ids, (QList<int>{5, 12, 7, 40, 2, 1}));

    // Wool sales (5) points to its trading account 40 through nsc, and account 40 points to
    // purchases row 12 through npc. Rows 5 and 12 are therefore marked notav, and 40 is not.
    const QVariantMap wool = f.row(5);
    EXPECT_EQ(wool["cname"].toString(), "Wool sales");
    EXPECT_EQ(wool["sht"].toString(), "WOOL");
    EXPECT_EQ(wool["nband"].toInt(), 1);
    EXPECT_EQ(wool["npr"].toInt(), 1);
    EXPECT_EQ(wool["cqnt"].toString(), "Y");
    EXPECT_EQ(wool["cvatcode"].toString(), "S");
    EXPECT_EQ(wool["calloc"].toString(), "A1");
    EXPECT_EQ(wool["nsc"].toInt(), 40);
    EXPECT_EQ(wool["clps"].toString(), "L");
    EXPECT_EQ(wool["notav"].toInt(), 1) << "a row owned by a trading account";
    EXPECT_EQ(f.row(12)["notav"].toInt(), 1);
    EXPECT_EQ(f.row(40)["notav"].toInt(), 0) << "the trading account itself";
    EXPECT_EQ(f.row(40)["npc"].toInt(), 12);
    EXPECT_EQ(f.row(2)["sht"].toString(), "gst") << "shortcuts keep their letter case";

    const QVariantMap fuel = f.row(7);
    EXPECT_EQ(fuel["cname"].toString(), "Fuel and oil") << "the later of two rows with one id counts";
    EXPECT_EQ(fuel["cvatcode"].toString(), "X") << "tax types are taken unchanged";
    EXPECT_EQ(db.scalar("SELECT count(*) FROM nominal WHERE nglid=7").toInt(), 1);

    // Openings are cleared on the fixed rows too, which held 500 before. Only the fixed rows 1 and
    // 2 come out as used.
    for (int id : {1, 2, 5, 7, 12, 40}) {
        const QVariantMap r = f.row(id);
        EXPECT_EQ(r["bopenvm"].toDouble(), 0) << id;
        EXPECT_EQ(r["bopenvt"].toDouble(), 0) << id;
        EXPECT_EQ(r["nyear"].toInt(), 2026) << id;
        EXPECT_EQ(r["ldelete"].toInt(), 0) << id;
        EXPECT_EQ(r["lused"].toInt(), id <= 2 ? 1 : 0) << id;
    }
    EXPECT_EQ(f.row(1)["cname"].toString(), "Capital account");
    // The counter holds the next id to give out: the highest id, 40, plus 1.
    EXPECT_EQ(db.scalar("SELECT nprevno FROM counter WHERE cfilename='nominal'").toInt(), 41);

    // The tables that mirror the chart follow it at once.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM cashflow WHERE nyear=2026").toInt(), 6);
    // nglidno joins plan year and account: year number 1 times 10000, plus 40, gives 10040.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM tradpl WHERE nglid=40 AND nglidno=10040").toInt(), 1);
    EXPECT_EQ(db.scalar("SELECT num46 FROM general").toInt(), 1) << "the import makes a backup due";
}

INSTANTIATE_TEST_SUITE_P(BothFormats, LedgerWorkbook, ::testing::Values("ledger.xls", "ledger.xlsx"));

// One sheet that must be refused; the header is added when the workbook is written.
struct BadSheet {
    const char* what;
    QList<QVariantList> rows;
    const char* named; // what the message must name
};

// A bad sheet is refused whole, naming the row, and the chart is as it was.
TEST(ChartImport, RefusesABadSheetAndChangesNothing)
{
    // Row numbers in the messages count the header: the second and third data rows are "Rows 3 and
    // 4". A value of the wrong kind is named by its cell instead, A3 being the id column of the
    // second data row. The two long wool names both shorten to "Livestock sales - wo" at 20
    // characters, so they clash although the typed texts differ.
    const QList<BadSheet> cases{
        {"duplicate name", {{1, 1, 10, "Capital", "", 1}, {10, 1, 1, "Wool", "", 1}, {11, 2, 1, "Wool", "", 1}}, "Rows 3 and 4"},
        {"band 13", {{10, 1, 1, "Wool", "", 1}, {11, 1, 13, "Odd", "", 1}}, "Row 3"},
        {"band 0", {{10, 1, 0, "Wool", "", 1}}, "Row 2"},
        {"missing name", {{10, 1, 1, "Wool", "", 1}, {11, 2, 1, "   ", "X", 1}}, "Row 3"},
        {"id 0", {{10, 1, 1, "Wool", "", 1}, {0, 2, 1, "Beef", "", 1}}, "Row 3"},
        {"text for an id", {{10, 1, 1, "Wool", "", 1}, {QString("x"), 2, 1, "Beef", "", 1}}, "Cell A3 on the first sheet"},
        {"id 10000", {{10000, 1, 1, "Wool", "", 1}}, "Row 2"},
        {"name of a kept fixed row", {{10, 1, 8, "GST account", "", -1}}, "Row 2"},
        {"names equal in the 20 characters kept",
         {{10, 1, 1, "Livestock sales - wool 1", "", 1}, {11, 2, 1, "Livestock sales - wool 2", "", 1}},
         "Rows 2 and 3"},
        {"only a header", {}, "no chart rows"},
    };
    for (const BadSheet& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh business for each case, so that no case sees what an earlier one left.
        ImportFixture f;
        // Gives row 2 the name that one case reuses. That sheet has no row 2 itself, so the clash
        // can be found only against the kept chart.
        f.s.db.exec("UPDATE nominal SET cname='GST account' WHERE nglid=2");
        // Starts from no backup due, so that a refused import which set the flag would show.
        f.s.db.exec("UPDATE general SET num46=0");
        const QString path = f.exportFile("EXPLEDGER.xlsx");
        platform::writeWorkbook(path, kHeader, c.rows);
        // Taken after the preparing updates, so that any difference comes from the import alone.
        const QString before = f.state();
        try {
            importLedgerWorkbook(f.s.db, findLedgerWorkbook(f.s.folder.root()));
            // Reached only when nothing was thrown; the state checks below still run.
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_TRUE(e.text().contains(QString::fromLatin1(c.named))) << e.text();
        }
        EXPECT_EQ(f.state(), before);
        EXPECT_EQ(f.s.db.scalar("SELECT num46 FROM general").toInt(), 0);
    }
}

TEST(ChartImport, KeepsTheFixedRowsASheetLacksAndSkipsBlankRows)
{
    ImportFixture f;
    auto& db = f.s.db;
    const QString capital = f.row(1)["cname"].toString();
    // Two kinds of blank row are written, one with six null cells and one with no cells at all.
    platform::writeWorkbook(f.exportFile("EXPLEDGER.xlsx"), kHeader,
                            {{10, 1, 1, "Wool", "", 1}, {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
                             {20, 1, 4, "Fuel", "", -1}, {}});
    // Counts the rows taken from the sheet, neither the blank ones nor the fixed rows kept.
    EXPECT_EQ(importLedgerWorkbook(db, findLedgerWorkbook(f.s.folder.root())), 2);
    // Fixed rows 1 and 2 plus the new 10 and 20.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM nominal").toInt(), 4);
    EXPECT_EQ(f.row(1)["cname"].toString(), capital);
    EXPECT_FALSE(f.row(2).isEmpty());
    // A blank row taken for data would turn up here with id 0.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM nominal WHERE nglid<=0").toInt(), 0);
    EXPECT_EQ(db.scalar("SELECT nprevno FROM counter WHERE cfilename='nominal'").toInt(), 21);
}

TEST(ChartImport, IsRefusedOnAChartOfItsOwn)
{
    // The same workbook fills an empty chart above, so here it is the existing chart that stands
    // in the way.
    test::SessionFixture f; // the demonstration chart
    EXPECT_FALSE(businesssetup::chartImportOffered(f.s.db));
    QFile::copy(fixture("ledger.xlsx"), QDir(f.s.folder.exportDir()).filePath("EXPLEDGER.xlsx"));
    const int rows = f.s.db.scalar("SELECT count(*) FROM nominal").toInt();
    EXPECT_THROW(importLedgerWorkbook(f.s.db, findLedgerWorkbook(f.s.folder.root())), Error);
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM nominal").toInt(), rows);
}

TEST(ChartImport, UnreadableWorkbookIsAnErrorAndChangesNothing)
{
    ImportFixture f;
    test::writeText(f.exportFile("EXPLEDGER.xls"), "not a workbook");
    const QString before = f.state();
    EXPECT_THROW(importLedgerWorkbook(f.s.db, findLedgerWorkbook(f.s.folder.root())), Error);
    EXPECT_EQ(f.state(), before);

    // A workbook that takes the parsing library down costs the reader, not us.
    QFile::remove(f.exportFile("EXPLEDGER.xls"));
    // QFile::copy does not overwrite, so the text file had to be removed before this one could
    // take its name.
    ASSERT_TRUE(QFile::copy(test::sourceDir() + "/tests/fixtures/platform/crash.xls", f.exportFile("EXPLEDGER.xls")));
    try {
        importLedgerWorkbook(f.s.db, findLedgerWorkbook(f.s.folder.root()));
        ADD_FAILURE() << "the damaged workbook was imported";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains("could not be read: it is damaged")) << e.text();
    }
    // The first dump still serves, as the first refusal left the state equal to it.
    EXPECT_EQ(f.state(), before);
}

// The button of an empty chart: the notice line alone answers a missing
// workbook; a press imports once and the button does not come back.
TEST(ChartImportPanel, OffersTheImportOnceOnAnEmptyChart)
{
    ImportFixture f;
    test::MessageRecorder messages;
    {
        businesssetup::screens::ChartImportPanel panel(f.s);
        EXPECT_TRUE(panel.offered());
        EXPECT_FALSE(panel.press());
        // The panel is never shown, so isVisible() would be false throughout; isVisibleTo() asks
        // whether the part would appear along with its panel.
        EXPECT_TRUE(panel.notice()->isVisibleTo(&panel));
        EXPECT_FALSE(panel.importButton()->isVisibleTo(&panel));
        EXPECT_TRUE(messages.messages.isEmpty()) << "no message box for a missing workbook";
    }
    {
        // On the chart screen the band name box shows after the notice.
        businesssetup::screens::LedgersScreen w(f.s);
        EXPECT_FALSE(w.bandNameBox()->isVisibleTo(&w));
        EXPECT_FALSE(w.importPanel()->press());
        EXPECT_TRUE(w.bandNameBox()->isVisibleTo(&w));
        w.doExit();
    }
    QFile::copy(fixture("ledger.xls"), f.exportFile("EXPLEDGER.xls"));
    businesssetup::screens::ChartImportPanel panel(f.s);
    // The spy must be connected before the press, or it would miss the signal.
    QSignalSpy imported(&panel, &businesssetup::screens::ChartImportPanel::imported);
    EXPECT_FALSE(panel.notice()->isVisibleTo(&panel));
    EXPECT_TRUE(panel.press());
    EXPECT_EQ(imported.count(), 1);
    EXPECT_FALSE(panel.offered());
    // The workbook is still in the folder, so it is the filled chart that makes this second press
    // do nothing.
    EXPECT_FALSE(panel.press());
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM nominal").toInt(), 6);

    businesssetup::screens::ChartImportPanel again(f.s);
    EXPECT_FALSE(again.offered()) << "the chart now holds rows of its own";
    EXPECT_FALSE(again.importButton()->isVisibleTo(&again));
}

} // namespace
