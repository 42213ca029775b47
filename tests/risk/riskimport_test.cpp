// The unattended risk-data import: the reading rules, the sheep rows and their
// derived values, the yields, the percentile walk and the price runs, and the
// chain on the demonstration farm.
#include "risk/importchain.h"
#include "risk/percentileruns.h"
#include "risk/randomsource.h"
#include "risk/riskfiles.h"
#include "risk/sheepdata.h"
#include "risk/yields.h"
#include "sessionfixture.h"
#include "store/error.h"

#include <QDir>
#include <QSet>
#include <gtest/gtest.h>

using namespace tv;
using namespace tv::risk;

namespace {

// Builds one tab-separated data line: date, year and month, then the values with the class running
// fastest. Counted from 0, value v of class c is field 3 + 19 (v - 1) + (c - 1), so value 2 of
// class 1 is field 22.
QString sheepLine(int year, const QString& month, const std::function<QString(int v, int c)>& value)
{
    QStringList f{"1/7/2008", QString::number(year), month};
    for (int v = 1; v <= kSheepValues; ++v)
        for (int c = 1; c <= kSheepClasses; ++c)
            f << value(v, c);
    return f.join('\t');
}

// Passes the text through a real file, because the reader takes a path. The folder goes when this
// returns, so the records must be complete by then.
QList<QStringList> staged(const QString& text, QChar delimiter, const QString& table)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("f.txt");
    test::writeText(path, text);
    return readStagedFile(path, delimiter, stagingWidths(table));
}

TEST(RiskReading, TheNumberATextBeginsWith)
{
    struct Case {
        const char* text;
        double value;
        int whole;
    };
    // The longest beginning that forms a number counts, after leading blanks: "1e" falls back to
    // 1, while "1e3" is 1000 in both readings. Text with no such beginning gives 0. The whole part
    // is cut towards zero, so -3.7 gives -3.
    const Case cases[] = {{" 12.5abc", 12.5, 12}, {"abc", 0, 0}, {"", 0, 0},     {"-3.7", -3.7, -3}, {"07", 7, 7},
                          {"1e3", 1000, 1000},   {"1e", 1, 1},   {".5", 0.5, 0}, {"+2 kg", 2, 2},    {"-", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(leadingNumber(c.text), c.value);
        EXPECT_EQ(wholePart(c.text), c.whole);
    }
}

TEST(RiskReading, RecordsAreLinesCutToTheirStagingWidths)
{
    // A quoted comma, an empty second line, a year of five characters, a value
    // of 30 characters (cut to 25), extra fields past the 26th.
    QStringList extra;
    for (int i = 0; i < 30; ++i)
        extra << "9";
    // The empty line must stay a record, padded to 26 empty fields, because the yield reader finds
    // its headings by record number. The last line has 3 + 30 fields and is cut to 26.
    const QList<QStringList> r = staged(QString("head,\"a, b\"\n\n,20081,123456789012345678901234567890\r\n,2009,1,") + extra.join(',') + "\n",
                                        u',', "yieldimp");
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r[0][1], "a, b");
    EXPECT_EQ(r[1].size(), 26);
    EXPECT_EQ(r[1][0], "");
    EXPECT_EQ(r[2][1], "2008");
    EXPECT_EQ(r[2][2], "1234567890123456789012345");
    EXPECT_EQ(r[3].size(), 26);
    // A missing file is an error, not an empty list, so a caller can tell it from a file without
    // records.
    EXPECT_THROW(readStagedFile("/no/such/file.csv", u',', {10}), Error);
}

TEST(RiskSheep, RowsNumberedValueByValueWithFlocksAndDerivedValues)
{
    // Two headings, then two months; the second data line has "No. shorn"
    // 100 and "Kg of wool" 4.567 for class 1, 0.125 as a weight, a sheep value of
    // twelve characters, and a third line that ends after the month.
    QStringList lines{"heading\t1", "heading\t2"};
    // Each value spells out its own place, v x 100 + c, so a row read from the wrong column shows
    // at once: value 10 of class 19 is 1019.
    lines << sheepLine(2008, "07", [](int v, int c) { return QString::number(v * 100 + c); });
    lines << sheepLine(2008, "08", [](int v, int c) {
        if (c == 1 && v == 5)
            return QString("100");
        if (c == 1 && v == 6)
            return QString("4.567");
        if (c == 2 && v == 3)
            return QString("0.125");
        if (c == 3 && v == 1)
            return QString("123456789012");
        return QString("1");
    });
    // The values this line lacks are read as 0, and it still gives its full 190 rows.
    lines << "x\t2008\t9";
    const QList<QStringList> recs = staged(lines.join('\n') + '\n', u'\t', "sheepimp");
    const QList<SheepRow> rows = sheepRowsFromRecords(recs);
    ASSERT_EQ(rows.size(), 3 * 190);
    // Data line k carries 190 (k - 1) + 1 to 190 k: value 1 of classes 1-19, value 2 ...
    EXPECT_EQ(rows[0].num, 1);
    EXPECT_EQ(rows[0].nmonth, 7);
    EXPECT_EQ(rows[0].nyear, 2008);
    EXPECT_EQ(rows[19].valuenum, 2);
    EXPECT_EQ(rows[19].nclass, 1);
    EXPECT_EQ(rows[189].num, 190);
    EXPECT_DOUBLE_EQ(rows[189].bvalue, 1019);
    struct Flock {
        int nclass, entno;
        const char* name;
    };
    // The classes on both sides of each flock boundary: up to 9 is flock 1, 10 to 18 is flock 2
    // and 19 is flock 3. Classes count from 1 and rows from 0, hence nclass - 1.
    for (const Flock& f : {Flock{9, 1, "Merino"}, Flock{10, 2, "Merino Cross"}, Flock{18, 2, "Merino Cross"}, Flock{19, 3, "Trade lamb"}}) {
        EXPECT_EQ(rows[f.nclass - 1].entno, f.entno);
        EXPECT_EQ(rows[f.nclass - 1].entname, f.name);
    }
    EXPECT_EQ(rows[0].classname, "Merino ewe weaned");
    EXPECT_EQ(rows[18].classname, "Trade lamb");
    // 190 skips the first data line and 5 x 19 skips values 1 to 5, which leaves value 6 of class
    // 1.
    EXPECT_EQ(rows[190 + 5 * 19].valuename, "Kg of wool");
    // Values are kept to two decimals, with a half rounded up: 4.567 becomes 4.57 and 0.125
    // becomes 0.13.
    EXPECT_DOUBLE_EQ(rows[190 + 5 * 19].bvalue, 4.57);
    EXPECT_DOUBLE_EQ(rows[190 + 2 * 19 + 1].bvalue, 0.13);
    EXPECT_DOUBLE_EQ(rows[190 + 2].bvalue, 123456789); // cut to nine characters first
    for (int i = 380; i < 570; ++i)
        ASSERT_DOUBLE_EQ(rows[i].bvalue, 0) << i;

    const QList<SheepRow> derived = derivedRows(rows, fixedDerivedPairs());
    // Three pairs, three months and 19 classes give 171 rows, ordered by pair, then month, then
    // class. A new pair therefore starts at every 57th row and a new month at every 19th. Their
    // numbers carry on from the last sheep row, 570.
    ASSERT_EQ(derived.size(), 3 * 3 * 19);
    EXPECT_EQ(derived.first().num, 571);
    EXPECT_EQ(derived.first().valuenum, 104);
    EXPECT_EQ(derived.first().valuename, "wool value");
    EXPECT_EQ(derived[57].valuename, "sale value");
    EXPECT_EQ(derived[57].num, 571 + 57);
    EXPECT_EQ(derived[114].valuenum, 108);
    EXPECT_EQ(derived.last().num, 570 + 171);
    // 100 x 4.57 = 457, not 100 x 4.567.
    EXPECT_DOUBLE_EQ(derived[19].bvalue, 457);
    EXPECT_EQ(derived[19].nmonth, 8);
    // July, class 1: 501 shorn x 601 kg.
    EXPECT_DOUBLE_EQ(derived[0].bvalue, 501.0 * 601);
}

TEST(RiskSheep, RepeatedMonthsTakeTheLaterPartnerAndAMissingOneGivesNothing)
{
    QList<SheepRow> rows;
    int num = 0;
    // The braces set all values to 0. The indexes count from 0, so [4][0] is value 5 of class 1
    // and [5][0] is value 6, its partner in the first derived pair.
    SheepMonth a{}, b{};
    a[4][0] = 10;
    a[5][0] = 2;
    b[4][0] = 10;
    b[5][0] = 3;
    appendMonthRows(rows, num, 2010, 1, a);
    appendMonthRows(rows, num, 2010, 1, b);
    QList<SheepRow> derived = derivedRows(rows, fixedDerivedPairs());
    // Both months are January 2010, so partners are matched by date and not by position. The later
    // partner, 3, serves both: 10 x 3 = 30 twice, where matching within each month would give 20
    // and 30.
    EXPECT_DOUBLE_EQ(derived[0].bvalue, 30);
    EXPECT_DOUBLE_EQ(derived[19].bvalue, 30);
    // Without its partner row a first value gives 0, not the product found last.
    rows.removeIf([](const SheepRow& r) { return r.valuenum == 6; });
    derived = derivedRows(rows, fixedDerivedPairs());
    EXPECT_DOUBLE_EQ(derived[0].bvalue, 0);
}

TEST(RiskYields, CropColumnsFromRecordThreeAndRowsFromRecordFive)
{
    test::SessionFixture f;
    struct Case {
        const char* ids;   // value columns of record 3
        int rows;
        QList<int> entids; // of the first year
        QList<const char*> names;
    };
    // Columns count up to the last one with an id above 0. An empty id before it keeps its column,
    // with id 0 and no name, so the yields after it stay in line. An id without a crop keeps its
    // number and gets a blank name. With no id above 0 there are no rows.
    const Case cases[] = {
        {"1,2,9", 6, {1, 2, 9}, {"Wheat", "Canola", "Contract harvesting"}},
        {"1,,2", 6, {1, 0, 2}, {"Wheat", "", "Canola"}},
        {"99", 2, {99}, {""}},
        {",,0,-3", 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ids);
        // Record 3 holds the ids, record 4 the price series, and the years start at record 5. Two
        // years of three columns make 6 rows. The year "2002x" is read as 2002.
        const QString text = QString("h1\n\n,,%1\n,,4,4\n,2001,2.3456,,1.5\n,2002x,1,2,3\n").arg(c.ids);
        const QList<YieldRow> rows = yieldRowsFromRecords(f.s.db, staged(text, u',', "yieldimp"));
        ASSERT_EQ(rows.size(), c.rows);
        for (int k = 0; k < c.entids.size(); ++k) {
            EXPECT_EQ(rows[k].num, k + 1);
            EXPECT_EQ(rows[k].yr, 2001);
            EXPECT_EQ(rows[k].entid, c.entids[k]);
            EXPECT_EQ(rows[k].entname, c.names[k]);
            // The second year's rows follow the whole first year, so they start after as many rows
            // as there are columns.
            EXPECT_EQ(rows[c.entids.size() + k].yr, 2002);
        }
    }
    const QList<YieldRow> rows = yieldRowsFromRecords(f.s.db, staged("h\n\n,,1,2\n,,4\n,2001,2.3456\n", u',', "yieldimp"));
    // Yields are kept to three decimals, so 2.3456 becomes 2.346. The second crop's field is
    // absent from the line and reads as 0.
    EXPECT_DOUBLE_EQ(rows[0].yield, 2.346);
    EXPECT_DOUBLE_EQ(rows[1].yield, 0);
    EXPECT_TRUE(yieldRowsFromRecords(f.s.db, staged("h\n\n,,1,2\n,,4\n", u',', "yieldimp")).isEmpty());
}

TEST(RiskWalk, StepLimitsMirrorAtTheEndsAndGiveEvenPercentiles)
{
    struct Case {
        int previous, step;
        double draw;
        int next;
    };
    // lo = p - M, hi = p + M, mirrored at 0 and 100; r = trunc((hi - lo + 1) x draw + lo), odd + 1.
    const Case cases[] = {
        {0, kCropStep, 0.0, 70},    {0, kCropStep, 0.999, 70},  {0, kWoolStep, 0.3, 84},   {0, kMeatStep, 0.7, 62},
        {100, kCropStep, 0.5, 30},  {100, kWoolStep, 0.9, 18},  {100, kMeatStep, 0.1, 38}, {10, kCropStep, 0.0, 60},
        {10, kCropStep, 0.999, 80}, {10, kCropStep, 0.5, 70},   {10, kWoolStep, 0.0, 74},  {10, kWoolStep, 0.999, 94},
        {50, kWoolStep, 0.0, 34},   {50, kWoolStep, 0.999, 68}, {50, kMeatStep, 0.0, 12},  {50, kMeatStep, 0.999, 88},
        {90, kCropStep, 0.0, 20},   {90, kCropStep, 0.999, 40}, {90, kWoolStep, 0.0, 8},   {90, kMeatStep, 0.999, 48},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nextPercentile(c.previous, c.step, c.draw), c.next) << c.previous << " " << c.step << " " << c.draw;
    struct First {
        double draw;
        int p;
    };
    // The results fit trunc(101 x draw) with an odd number raised by one: 0.29 gives 29 and then
    // 30, 0.51 gives 51 and then 52. That keeps 0 and 100 both within reach.
    for (const First& c : {First{0.995, 100}, First{0.009, 0}, First{0.5, 50}, First{0.51, 52}, First{0.29, 30}, First{0.0, 0}})
        EXPECT_EQ(firstPercentile(c.draw), c.p) << c.draw;
}

// Tables whose every price is its own percentile (crops: series x 1000 +
// percentile), one wool and one meat row per percentile, so a row's price
// shows the percentile it was drawn at.
PercentileTables tablesOfPercentiles()
{
    PercentileTables t;
    for (int s : {1, 2}) {
        t.crop.insert(s, {});
        t.cropHas.insert(s, {});
        for (int i = 0; i <= 50; ++i) {
            // Slot i stands for percentile 2i, so 51 slots cover 0 to 100. Series 2 at percentile
            // 100 is slot 50, with a price of 2100.
            t.crop[s][i] = s * 1000 + 2 * i;
            t.cropHas[s][i] = true;
        }
    }
    for (int p = 0; p <= 100; p += 2) {
        t.wool[p] << qMakePair(19, double(p));
        t.meat[p] << qMakePair(1, double(p));
    }
    return t;
}

TEST(RiskPriceRuns, CropsShareAPercentileAndWoolAndMeatStartTogether)
{
    const PercentileTables t = tablesOfPercentiles();
    // These eleven numbers have to serve all the draws of the test, far more than the list holds.
    ScriptedRandom draws({0.995, 0.5, 0.25, 0.01, 0.75, 0.3, 0.6, 0.9, 0.1, 0.45, 0.05});
    const QList<PricedEnterprise> crops{{1, "Wheat", 1}, {2, "Barley", 1}, {3, "Canola", 2}};
    const QList<QVariantList> rows = generatePrices(t, crops, {{8, "Trade lambs", 0}}, draws);
    // 1000 runs of 10 columns make 10,000 rows for each crop. The one sheep enterprise gets a wool
    // and a meat row per column, another 20,000. The crop rows come first, with the crops of one
    // column side by side, so column 2 starts at row 3.
    ASSERT_EQ(rows.size(), 3 * 10000 + 2 * 10000);
    // Run 1, column 1: draw 0.995 -> 100; column 2 from 100 with 0.5 -> 30.
    EXPECT_DOUBLE_EQ(rows[0][5].toDouble(), 1100);
    EXPECT_DOUBLE_EQ(rows[2][5].toDouble(), 2100);
    EXPECT_DOUBLE_EQ(rows[3][5].toDouble(), 1030);
    EXPECT_EQ(rows[3][2].toInt(), 2);
    for (int i = 0; i < 30000; i += 3) {
        ASSERT_EQ(rows[i][5], rows[i + 1][5]) << i; // two crops on one series
        ASSERT_EQ(rows[i][6].toInt(), 100);
    }
    for (int i = 0; i < rows.size(); ++i)
        ASSERT_EQ(rows[i][0].toInt(), i + 1);
    // Sheep rows: per column a wool row (ntype 19) then a meat row (ntype 1),
    // equal in column 1 of every run.
    int apart = 0;
    // Rows go in pairs, wool on i and meat on i + 1.
    for (int i = 30000; i < rows.size(); i += 2) {
        ASSERT_EQ(rows[i][6].toInt(), 19);
        ASSERT_EQ(rows[i + 1][6].toInt(), 1);
        ASSERT_EQ(rows[i][3].toInt(), 8);
        if (rows[i][2].toInt() == 1)
            ASSERT_EQ(rows[i][5], rows[i + 1][5]) << i;
        else if (rows[i][5] != rows[i + 1][5])
            ++apart;
    }
    // From column 2 on, wool and meat are drawn apart with different steps. If no pair differed,
    // the two walks would still be tied together.
    EXPECT_GT(apart, 0);
    // 10,000 crop draws, then per sheep run 1 + 9 x 2.
    EXPECT_EQ(draws.drawn(), 10000 + 1000 * 19);
}

TEST(RiskPriceRuns, ASeriesWithoutEveryEvenPercentileIsRefusedBeforeAnyDraw)
{
    PercentileTables t = tablesOfPercentiles();
    // Slot 25 is percentile 50, the one the message has to name.
    t.cropHas[2][25] = false;
    ScriptedRandom draws({0.5});
    try {
        generatePrices(t, {{1, "Wheat", 1}, {3, "Canola", 2}}, {}, draws);
        FAIL();
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains("percentile 50")) << e.text().toStdString();
    }
    // Series 7 is not in the tables at all, and is refused like one with a gap.
    EXPECT_THROW(generatePrices(t, {{1, "Wheat", 7}}, {}, draws), Error);
    // The tables are checked before the walk starts, so a refusal uses up no random numbers.
    EXPECT_EQ(draws.drawn(), 0);
}

class RiskChain : public ::testing::Test {
protected:
    // Puts a file where the import looks for it, making the folder first because the session's
    // root may not have it yet.
    void file(const QString& name, const QString& text)
    {
        QDir(f.s.folder.root()).mkpath("AUTOENTRY");
        test::writeText(autoentryFile(f.s.folder.root(), name), text);
    }
    int count(const QString& sql) { return f.s.db.scalar(sql).toInt(); }
    test::SessionFixture f;
};

TEST_F(RiskChain, WithoutAFibreDiameterSheepStaysAndYieldsAndPricesAreReplaced)
{
    f.s.db.exec("UPDATE general SET num37 = 0");
    // A row no import would leave alone: if it is still there afterwards, the sheep step did not
    // touch the table.
    f.s.db.exec("INSERT INTO sheep (num, valuenum, bvalue) VALUES (1, 104, 5)");
    file("importsheep.txt", "h\nh\n" + sheepLine(2008, "7", [](int, int) { return QString("1"); }) + "\n");
    // Three columns with series 1, 2 and 3 over two years: 6 yield rows, and 3 x 10,000 crop
    // prices.
    file("importyields.csv", "h\nh\n,,1,99,2\n,,1,2,3\n,2001,2,3,4\n,2002,1,1,1\n");
    ScriptedRandom draws({0.3, 0.7, 0.1});
    const QStringList summary = runImportChain(f.s.db, f.s.sys, f.s.folder.root(), draws);
    ASSERT_EQ(summary.size(), 3);
    EXPECT_TRUE(summary[0].contains("skipped"));
    EXPECT_EQ(count("SELECT count(*) FROM sheep"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM yield"), 6);
    EXPECT_EQ(count("SELECT count(*) FROM prices WHERE ntype = 100"), 30000);
    // The column whose id names no crop enterprise is priced with a blank name.
    EXPECT_EQ(f.s.db.scalar("SELECT DISTINCT entname FROM prices WHERE entid = 99").toString(), "");
    // Only the last breeding or trading enterprise of entone (8, Trade lambs) is priced.
    EXPECT_EQ(f.s.db.rows("SELECT DISTINCT entid FROM prices WHERE ntype <> 100").size(), 1);
    EXPECT_EQ(count("SELECT DISTINCT entid FROM prices WHERE ntype <> 100"), 8);
    // The shipped tables hold 11 wool and 3 meat rows for each percentile, so one enterprise gets
    // 14 x 10,000 prices.
    EXPECT_EQ(count("SELECT count(*) FROM prices WHERE ntype <> 100"), 140000);
    // The staging tables must be empty again once the chain ends.
    EXPECT_EQ(count("SELECT count(*) FROM sheepimp") + count("SELECT count(*) FROM yieldimp"), 0);
}

TEST_F(RiskChain, MissingFilesKeepTheirTablesAndTheSummarySaysSo)
{
    // With a diameter set the sheep step is tried, so it reports the missing file instead of being
    // skipped.
    f.s.db.exec("UPDATE general SET num37 = 19");
    f.s.db.exec("INSERT INTO sheep (num, valuenum, bvalue) VALUES (1, 104, 5)");
    f.s.db.exec("INSERT INTO prices (num, nrun, ncol, entid, price, ntype) VALUES (1, 1, 1, 1, 300, 100)");
    const int yields = count("SELECT count(*) FROM yield");
    ASSERT_GT(yields, 0);
    ScriptedRandom draws({0.5});
    const QStringList summary = runImportChain(f.s.db, f.s.sys, f.s.folder.root(), draws);
    EXPECT_TRUE(summary[0].contains("not loaded") && summary[0].contains("importsheep.txt")) << summary[0].toStdString();
    EXPECT_TRUE(summary[1].contains("not loaded") && summary[1].contains("importyields.csv")) << summary[1].toStdString();
    // The price step takes its crops from the yields file, so without that file it makes nothing
    // and the old price row stays.
    EXPECT_TRUE(summary[2].contains("not made")) << summary[2].toStdString();
    EXPECT_EQ(count("SELECT count(*) FROM sheep"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM yield"), yields);
    EXPECT_EQ(count("SELECT count(*) FROM prices"), 1);

    // With the sheep file present: two headings and two months.
    file("importsheep.txt", "h\nh\n" + sheepLine(2008, "7", [](int, int) { return QString("2"); }) + "\n"
                                + sheepLine(2008, "8", [](int, int) { return QString("3"); }) + "\n");
    const StepOutcome sheep = loadSheepFile(f.s.db, f.s.folder.root());
    EXPECT_TRUE(sheep.done) << sheep.text.toStdString();
    // Each month gives 190 values and 3 x 19 derived ones, 247 rows, and the row that was there
    // before is replaced.
    EXPECT_EQ(count("SELECT count(*) FROM sheep"), 2 * 247);
    // Each August value is 3, so the product is 3 x 3 = 9.
    EXPECT_DOUBLE_EQ(f.s.db.scalar("SELECT bvalue FROM sheep WHERE valuenum = 104 AND nmonth = 8 AND nclass = 1").toDouble(), 9);

    // A file of four lines empties yield; its price series of 0 is refused.
    file("importyields.csv", "h\nh\n,,1\n,,0\n");
    EXPECT_TRUE(loadYieldFile(f.s.db, f.s.folder.root()).done);
    EXPECT_EQ(count("SELECT count(*) FROM yield"), 0);
    EXPECT_FALSE(priceYieldFileCrops(f.s.db, f.s.sys, f.s.folder.root(), draws).done);
    EXPECT_EQ(count("SELECT count(*) FROM prices"), 1);
}

TEST(RiskShippedTables, EverySeriesHasEveryEvenPercentileAndNamesInSeriesOrder)
{
    test::SessionFixture f;
    const PercentileTables t = loadPercentileTables(f.s.sys);
    EXPECT_EQ(t.cropNames, (QStringList{"Wheat", "Barley", "Canola", "Lupins", "Oats", "Field peas"}));
    // A gap in any series would make the price runs refuse it, so each slot is checked and the
    // series is named on failure.
    for (auto it = t.cropHas.cbegin(); it != t.cropHas.cend(); ++it)
        for (bool has : *it)
            EXPECT_TRUE(has) << it.key();
    for (int p = 0; p <= 100; p += 2) {
        // value() gives an empty list for a percentile that is absent, so the size check catches a
        // missing one too.
        EXPECT_EQ(t.wool.value(p).size(), 11) << p;
        EXPECT_EQ(t.meat.value(p).size(), 3) << p;
    }
    // Slots 0 and 50 are percentiles 0 and 100, so prices must rise with the percentile.
    EXPECT_LT(t.crop[1][0], t.crop[1][50]);
}

} // namespace
