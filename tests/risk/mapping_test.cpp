// The mapping grid of outside names to enterprises: the four screens' fill
// rules and the name check on fixture lists, and the historic price screen on
// the demonstration farm.
#include "risk/mapping.h"
#include "risk/screens/getprices2.h"
#include "sessionfixture.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace tv;
using namespace tv::risk;

namespace {

// One expected grid line: col1 to num3 are compared with cnameqor, num1, cnameimport and num3 of
// the MappingRow at the same index.
struct Line {
    const char* col1;
    int col2;
    const char* col3;
    int num3;
};
// One number typed into a line: line is the index into the grid, from 0. kept and name are what
// the row must hold afterwards, and refused tells whether a message comes back.
struct Check {
    int line, typed;
    int kept;
    const char* name;
    bool refused;
};
struct Case {
    MappingScreen screen;
    QStringList outside;
    QList<MappingEnterprise> enterprises;
    QList<Line> lines;
    QList<Check> checks;
};

TEST(RiskMapping, EachScreenFillsTheListItsWayAndChecksTheTypedNumber)
{
    // For Yields, Prices2 and PricesCsiro the typed number is a position in the outside list: 2
    // gives Barley sim, and 7 of 3 is refused. For Prices the sides are swapped and it is an
    // enterprise id: 9 gives Other, while 5 is refused. The grid is as long as the longer list,
    // with the shorter side left empty. A line without an enterprise drops the number to 0 without
    // a message, and so does a typed 0.
    const Case cases[] = {
        {MappingScreen::Yields,
         {"Wheat sim", "Barley sim", "Oats sim"},
         {{1, "Wheat", "C", 101}},
         {{"Wheat sim", 1, "Wheat", 101}, {"Barley sim", 2, "", 0}, {"Oats sim", 3, "", 0}},
         {{0, 2, 2, "Barley sim", false}, {1, 1, 0, "", false}, {0, 7, 0, "", true}, {0, 0, 0, "", false}}},
        {MappingScreen::PricesCsiro,
         {"S1", "S2"},
         {{1, "Wheat", "C", 0}, {5, "Merino", "B", 0}, {2, "Canola", "C", 0}},
         {{"S1", 1, "Wheat", 1}, {"S2", 2, "Merino", 5}, {"", 0, "Canola", 2}},
         {{2, 2, 2, "S2", false}, {2, 3, 0, "", true}}},
        {MappingScreen::Prices,
         {"S1", "S2", "S3"},
         {{4, "Wheat", "C", 0}, {9, "Other", "O", 0}},
         {{"Wheat", 4, "S1", 0}, {"Other", 9, "S2", 0}, {"", 0, "S3", 0}},
         {{2, 9, 9, "Other", false}, {2, 5, 0, "", true}}},
        {MappingScreen::Prices2,
         {"Wheat", "Barley", "Sheep"},
         {{1, "Wheat", "C", 0}, {5, "Merino", "B", 0}},
         {{"Wheat", 1, "Wheat", 1}, {"Barley", 2, "Merino", 5}, {"Sheep", 3, "", 0}},
         {{1, 3, 3, "Sheep", false}, {2, 1, 0, "", false}, {0, 4, 0, "", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.screen));
        // fillMapping writes to the database, so each case gets a session of its own and does not
        // see the lines of the one before.
        test::SessionFixture f;
        const QList<MappingRow> grid = fillMapping(f.s.db, c.screen, c.outside, c.enterprises);
        ASSERT_EQ(grid.size(), c.lines.size());
        for (int i = 0; i < c.lines.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(grid[i].num, i + 1);
            EXPECT_EQ(grid[i].cnameqor, c.lines[i].col1);
            EXPECT_EQ(grid[i].num1, c.lines[i].col2);
            EXPECT_EQ(grid[i].cnameimport, c.lines[i].col3);
            EXPECT_EQ(grid[i].num3, c.lines[i].num3);
            EXPECT_EQ(grid[i].num2, 0);
        }
        const QList<MappingRow> list = readMappingList(f.s.db);
        // The list holds 20 positions even though these cases use no more than three names.
        EXPECT_EQ(list.size(), 20);
        for (const Check& k : c.checks) {
            SCOPED_TRACE(k.typed);
            // A copy, because checkMappingNumber writes the kept number and name into the row;
            // each check then starts from the freshly filled line.
            MappingRow line = grid[k.line];
            const QString refused = checkMappingNumber(c.screen, list, line, k.typed);
            EXPECT_EQ(line.num2, k.kept);
            EXPECT_EQ(line.cname, k.name);
            EXPECT_EQ(!refused.isEmpty(), k.refused);
        }
    }
}

TEST(RiskMapping, PositionsAboveTwentyAreAppendedAndNeverRemoved)
{
    test::SessionFixture f;
    QStringList series;
    for (int i = 1; i <= 22; ++i)
        series << QString("Series %1").arg(i);
    // The price series screen too: no series is left off the list.
    EXPECT_EQ(fillMapping(f.s.db, MappingScreen::Prices, series, {}).size(), 22);
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM croppnames").toInt(), 22);
    // A shorter list leaves the 22 rows in the table. The ones not in use are told apart by
    // ldelete, which is 0 for the single active row, and the returned grid leaves them out.
    EXPECT_EQ(fillMapping(f.s.db, MappingScreen::Prices2, {"A"}, {}).size(), 1);
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM croppnames").toInt(), 22);
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM croppnames WHERE ldelete = 0").toInt(), 1);
    // With neither names nor enterprises there is no line to show, and the grid is empty.
    EXPECT_TRUE(fillMapping(f.s.db, MappingScreen::Yields, {}, {}).isEmpty());
}

class HistoricPrices : public ::testing::Test {
protected:
    test::SessionFixture f;
    test::MessageRecorder messages;
    // The screen is given scripted draws in place of real random numbers, so the generated runs do
    // not depend on chance.
    std::unique_ptr<risk::screens::Getprices2Screen> screen()
    {
        return std::make_unique<risk::screens::Getprices2Screen>(f.s, nullptr,
                                                                 std::make_unique<ScriptedRandom>(QList<double>{0.2, 0.8, 0.45}));
    }
    // The default condition of 1 is true for each row in SQLite, so prices() without an argument
    // counts the whole table.
    int prices(const QString& where = "1") { return f.s.db.scalar("SELECT count(*) FROM prices WHERE " + where).toInt(); }
};

TEST_F(HistoricPrices, ACropAndALivestockEnterpriseMappedGiveTheirRuns)
{
    const auto w = screen();
    // Ten price names (six crop series, four "Sheep") beside the ten enterprises.
    ASSERT_EQ(w->grid->rowCount(), 10);
    EXPECT_EQ(w->grid->text(0, 0), "Wheat");
    EXPECT_EQ(w->grid->text(6, 0), "Sheep");
    EXPECT_EQ(w->grid->text(4, 2), "Merino ewes");
    EXPECT_TRUE(w->grid->typeInto(0, 3, "1"));
    EXPECT_EQ(w->grid->text(0, 4), "Wheat");
    // Position 7 is the first of the four Sheep names, after the six crop series.
    EXPECT_TRUE(w->grid->typeInto(4, 3, "7"));
    EXPECT_EQ(w->grid->text(4, 4), "Sheep");
    EXPECT_TRUE(w->grid->typeInto(2, 3, "2")); // a pasture: no rows
    EXPECT_TRUE(w->grid->typeInto(1, 3, "12")); // no such position: refused, back to 0
    EXPECT_EQ(messages.lastTitle(), "Checking number");
    EXPECT_EQ(w->grid->text(1, 3), "0");
    ASSERT_TRUE(w->save());
    // Crop rows are marked by ntype 100. The crop gives 10000 rows and the livestock enterprise
    // 140000; the total of 150000 shows that the pasture added none.
    EXPECT_EQ(prices("ntype = 100 AND entid = 1"), 10000);
    EXPECT_EQ(prices("ntype <> 100 AND entid = 5"), 140000);
    EXPECT_EQ(prices(), 150000);
    EXPECT_FALSE(w->result->isHidden());
    // Save is disabled once it has worked, but stays enabled after a refusal so that the mapping
    // can be corrected.
    EXPECT_FALSE(w->saveButton->isEnabled());
    EXPECT_EQ(f.s.db.scalar("SELECT entname FROM prices WHERE entid = 5 LIMIT 1").toString(), "Merino ewes");
}

TEST_F(HistoricPrices, ACropGivenASheepNumberIsRefusedAndNothingIsWritten)
{
    // A row from an earlier run. The refused save must leave it as the one row in the table.
    f.s.db.exec("INSERT INTO prices (num, nrun, ncol, entid, price, ntype) VALUES (1, 1, 1, 1, 300, 100)");
    const auto w = screen();
    // Grid row 1 is a crop, and position 8 is one of the Sheep names. The number is within the
    // list, so the grid takes it; the mismatch is caught when saving.
    EXPECT_TRUE(w->grid->typeInto(1, 3, "8"));
    EXPECT_FALSE(w->save());
    EXPECT_TRUE(messages.last().contains("crop price series")) << messages.last().toStdString();
    EXPECT_EQ(prices(), 1);
    EXPECT_TRUE(w->saveButton->isEnabled());
}

} // namespace

TEST(RiskMapping, ACropsBaseYearRowIsTheOneOfTheBusinessesFirstYear)
{
    // The enterprise's own base-year field may differ from the business's
    // first year (an enterprise started later, a data set moved on): the row
    // taken is the one of general.firstyear.
    test::SessionFixture f;
    // value(0) gives an empty map when there is no crop, which makes the ids below 0; the ASSERT
    // on baseRow then stops the test before it compares anything.
    const QVariantMap crop = f.s.db.rows("SELECT o.entid FROM entone o WHERE o.lorp = 'C' ORDER BY o.rid LIMIT 1").value(0);
    const int entone = crop.value("entid").toInt();
    const int first = f.s.db.scalar("SELECT firstyear FROM general").toInt();
    const int baseRow = f.s.db.scalar("SELECT entid FROM ent WHERE entone = ? AND nyear = ? ORDER BY rid LIMIT 1", {entone, first}).toInt();
    ASSERT_GT(baseRow, 0);
    // Moves the enterprise's own base year one past the business's first year. With the two years
    // apart, a lookup that used the wrong one would not find baseRow.
    f.s.db.exec("UPDATE entone SET baseyear = ? WHERE entid = ?", {first + 1, entone});
    for (const MappingEnterprise& e : mappingEnterprises(f.s.db, MappingScreen::Yields))
        if (e.entid == entone)
            EXPECT_EQ(e.baseYearEntid, baseRow);
}
