#include "businesssetup/chart.h"
#include "businesssetup/newbusiness.h"
#include "businesssetup/paddockuse.h"
#include "imports/importbatch.h"
#include "sessionfixture.h"
#include "store/error.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace tv;

namespace {

struct BatchFixture : test::SessionFixture {
    QString folder = QStringLiteral("AUTOENTRY");
    QString asked;

    BatchFixture()
    {
        QDir(pf.path(folder)).removeRecursively(); // the shipped files: each test writes its own
        QDir(pf.root()).mkpath(folder);
    }
    void write(const QString& file, const QString& text)
    {
        QFile f(QDir(pf.root()).filePath(folder + u'/' + file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    imports::ImportBatchResult run(bool answer = true)
    {
        imports::ImportBatchHooks h;
        h.ask = [this, answer](const QString& q) {
            asked = q;
            return answer;
        };
        return imports::importBatch(s.db, pf.root(), h);
    }
    QVariant one(const QString& sql, const QVariantList& binds = {}) { return s.db.scalar(sql, binds); }
};

QStringList state(store::Database& db)
{
    return test::tableRows(db, {"general", "entsize", "ent", "assets", "nominal", "counter", "items", "ltradmov", "trad", "tradpl",
                          "busname", "crops", "land", "plant", "ncl", "cashentry"});
}

// A cashentry.csv line: name, id, band, then month -> amount.
QString cashLine(const char* name, int id, int band, std::initializer_list<std::pair<int, int>> months, int total = 0)
{
    QStringList m(12, QStringLiteral("0"));
    for (const auto& [k, a] : months)
        m[k - 1] = QString::number(a);
    return QStringLiteral("\"%1\",%2,%3,0,%4,%5\n").arg(QLatin1String(name)).arg(id).arg(band).arg(total).arg(m.join(u','));
}

} // namespace

TEST(ImportBatch, YearsOfARate)
{
    const std::pair<double, int> cases[] = {{10, 10}, {15, 7}, {12.5, 8}, {40, 3}, {0, 0}, {0.5, 99}, {100, 1}};
    for (const auto& [rate, years] : cases)
        EXPECT_EQ(imports::yearsOfRate(rate), years) << rate;
}

// Every file of the folder posted at once, and the report line of each.
TEST(ImportBatch, PostsEveryFile)
{
    BatchFixture f;
    store::Database& db = f.s.db;
    db.exec("DELETE FROM entsize WHERE entid IN (1, 2)"); // sizes 3, 4, 7, 8, 11, 12 stay: 12 is the largest number
    const int nextAsset = f.one("SELECT max(nnom) FROM assets").toInt() + 1;
    f.write("busname.csv", "\"First name\",01/07/2026,100,18\n\"Second name\",01/07/2026,-4500,21\n");
    f.write("crops.csv", "Wheat,1,0,0,0,X,2.5,300,300\nCanola,2,0,0,0,C,1.8456,612.345,100\n");
    f.write("land.csv", "\"Hill block\",701,0,0,50,12,15/03/2020\n");
    f.write("plant.csv", "\"Old plough\",702,0,0,0,01/01/2020,S,10\n"
                         "Harrows,702,0,0,5000,01/01/2021,d,15\n"
                         "Grader,702,0,0,5000,01/01/2021,,12.5\n");
    f.write("vehicles.csv", "Bike,703,0,0,4000,01/01/2022,S,40\nCar,703,0,0,4000,01/01/2022,S,0\nTrailer,703,0,0,4000,01/01/2022,S,0.5\n");
    f.write("NCL.csv", "Debtors,601,6,1,123.45\nSales,101,1,1,7\nNone,999,0,0,5\nZero,0,0,0,5\n");
    const imports::ImportBatchResult r = f.run();
    ASSERT_TRUE(r.imported);

    // The business line: the second wins; the base year stays 2026.
    EXPECT_EQ(f.one("SELECT busname FROM general").toString(), "Second name");
    EXPECT_EQ(f.one("SELECT openbal FROM general").toDouble(), -4500);
    EXPECT_EQ(f.one("SELECT num37 FROM general").toInt(), 21);
    EXPECT_EQ(f.one("SELECT firstyear FROM general").toInt(), 2026);

    // Two crop lines over three plan years: six size rows numbered on from 12,
    // the first line's years first, each with its enterprise's own type name.
    const auto sizes = db.rows("SELECT num, nyear, entid, nsize, lorpname FROM entsize WHERE entid IN (1, 2) ORDER BY num");
    ASSERT_EQ(sizes.size(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(sizes[i].value("num").toInt(), 13 + i);
        EXPECT_EQ(sizes[i].value("nyear").toInt(), 2026 + i % 3);
        EXPECT_EQ(sizes[i].value("entid").toInt(), i < 3 ? 1 : 2);
        EXPECT_EQ(sizes[i].value("lorpname").toString(), "Crop");
    }
    EXPECT_EQ(sizes[5].value("nsize").toDouble(), 100);
    EXPECT_DOUBLE_EQ(f.one("SELECT avev FROM ent WHERE entone=2 AND nyear=2026").toDouble(), 612.35);
    EXPECT_DOUBLE_EQ(f.one("SELECT yield FROM ent WHERE entone=2 AND nyear=2026").toDouble(), 1.846);

    // Land 50 a hectare on 12; the priced asset lines only, numbers from the
    // sequence; years from the rates, held to 99.
    const auto land = db.rows("SELECT * FROM assets WHERE cname='Hill block'").value(0);
    EXPECT_EQ(land.value("nnom").toInt(), nextAsset);
    EXPECT_EQ(land.value("bpurvalue").toDouble(), 600);
    EXPECT_EQ(land.value("purperha").toInt(), 50);
    EXPECT_EQ(land.value("ha").toInt(), 12);
    EXPECT_EQ(land.value("nglidname").toString(), "Land");
    EXPECT_EQ(f.one("SELECT count(*) FROM assets WHERE cname='Old plough'").toInt(), 0);
    const auto assets = db.rows("SELECT nnom, ctypeman, nrateman, nyrman, ctypetax FROM assets WHERE nnom>? ORDER BY nnom", {nextAsset});
    ASSERT_EQ(assets.size(), 5);
    const int years[] = {7, 8, 3, 0, 99};
    const char* methods[] = {"D", "S", "S", "S", "S"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(assets[i].value("nnom").toInt(), nextAsset + 1 + i);
        EXPECT_EQ(assets[i].value("nyrman").toInt(), years[i]);
        EXPECT_EQ(assets[i].value("ctypeman").toString(), methods[i]);
        EXPECT_EQ(assets[i].value("ctypetax").toString(), "S");
    }

    // Opening values unrounded; the unknown ids and id 0 skipped.
    EXPECT_DOUBLE_EQ(f.one("SELECT bopenvm FROM nominal WHERE nglid=601").toDouble(), 123.45);
    EXPECT_DOUBLE_EQ(f.one("SELECT bopenvt FROM nominal WHERE nglid=601").toDouble(), 123.45);

    // The staging tables are emptied when the batch ends.
    EXPECT_EQ(f.one("SELECT count(*) FROM busname").toInt(), 0);
    EXPECT_EQ(f.one("SELECT count(*) FROM plant").toInt(), 0);

    const QString report = r.report();
    EXPECT_TRUE(report.contains("busname.csv: 2 lines posted.")) << report;
    EXPECT_TRUE(report.contains("plant.csv: 2 lines posted; line 1 passed over (no purchase price).")) << report;
    EXPECT_TRUE(report.contains("water.csv: not found.")) << report;
    EXPECT_TRUE(report.contains("NCL.csv: 2 lines posted; ids skipped (no such row): 0, 999; set outside bands 6 to 10")) << report;
    EXPECT_TRUE(report.contains("cashentry.csv: not found.")) << report;
    EXPECT_TRUE(f.asked.contains("land.csv: adds 1 land holding to the assets.")) << f.asked;
    EXPECT_TRUE(f.asked.contains("plant.csv: adds 2 assets")) << f.asked;
    EXPECT_TRUE(f.asked.contains("Not found, so nothing comes from them: structures.csv, water.csv, cashentry.csv.")) << f.asked;
}

// Without plan years the crop lines make no size rows but still set the
// base-year price and yield; an enterprise without a base-year row gets its
// sizes only.
TEST(ImportBatch, CropLinesWithoutPlanYearsOrBaseYearRow)
{
    {
        BatchFixture f;
        f.s.db.exec("UPDATE general SET lastyear=0");
        const int sizes = f.one("SELECT count(*) FROM entsize").toInt();
        f.write("crops.csv", "Wheat,1,0,0,0,C,2.5,300,300\n");
        f.run();
        EXPECT_EQ(f.one("SELECT count(*) FROM entsize").toInt(), sizes);
        EXPECT_DOUBLE_EQ(f.one("SELECT avev FROM ent WHERE entone=1 AND nyear=2026").toDouble(), 300);
    }
    {
        // Sizes for every plan year, past the tenth too.
        BatchFixture f;
        f.s.db.exec("UPDATE general SET lastyear=2037");
        f.write("crops.csv", "Wheat,1,0,0,0,C,2.5,300,300\n");
        f.run();
        EXPECT_EQ(f.one("SELECT count(DISTINCT nyear) || ':' || min(nyear) || ':' || max(nyear) FROM entsize WHERE entid=1 AND nsize=300").toString(),
                  "12:2026:2037");
    }
    {
        BatchFixture f;
        f.s.db.exec("DELETE FROM ent WHERE entone=3 AND nyear=2026");
        f.write("crops.csv", "Lucerne,3,0,0,0,P,9,99,70\n");
        const QString report = f.run().report();
        EXPECT_EQ(f.one("SELECT group_concat(nsize) FROM entsize WHERE entid=3").toString(), "70,70,70");
        EXPECT_EQ(f.one("SELECT group_concat(DISTINCT lorpname) FROM entsize WHERE entid=3").toString(), "Pasture");
        EXPECT_EQ(f.one("SELECT count(*) FROM ent WHERE avev=99").toInt(), 0);
        EXPECT_TRUE(report.contains("enterprise 3 has no base-year row")) << report;
    }
}

// A second run replaces the sizes and adds the assets again under new numbers;
// nothing else changes.
TEST(ImportBatch, SecondRunAddsAssetsAgain)
{
    BatchFixture f;
    store::Database& db = f.s.db;
    f.write("busname.csv", "Farm,01/07/2026,100,18\n");
    f.write("crops.csv", "Wheat,1,0,0,0,C,2.5,300,300\n");
    f.write("land.csv", "Block,701,0,0,50,12,15/03/2020\n");
    f.write("water.csv", "Pump,702,0,0,900,01/01/2021,S,10\n");
    f.write("NCL.csv", "Debtors,601,6,1,50\n");
    f.run();
    auto except = [&](const char* skip) {
        QStringList out;
        for (const QString& l : state(db))
            if (!l.startsWith(QLatin1String(skip)))
                out << l;
        return out;
    };
    const QStringList before = except("assets:");
    const int assets = f.one("SELECT count(*) FROM assets").toInt();
    const int largest = f.one("SELECT max(nnom) FROM assets").toInt();
    f.run();
    QStringList after = except("assets:");
    // The "assets" sequence moved on; everything else is as the first run left it.
    after.removeIf([](const QString& l) { return l.startsWith("counter:") && l.contains("cfilename=assets"); });
    QStringList was = before;
    was.removeIf([](const QString& l) { return l.startsWith("counter:") && l.contains("cfilename=assets"); });
    EXPECT_EQ(after, was);
    EXPECT_EQ(f.one("SELECT count(*) FROM assets").toInt(), assets + 2);
    EXPECT_EQ(f.one("SELECT group_concat(nnom) FROM assets WHERE cname IN ('Block', 'Pump') ORDER BY rid").toString(),
              QStringLiteral("%1,%2,%3,%4").arg(largest - 1).arg(largest).arg(largest + 1).arg(largest + 2));
}

// The cashflow file, figures by hand: plain lines per month on the row's band
// and sign, two lines of one row both posted, the line's band deciding the
// route, the crop spread over the sizes this run posts, produce movements at
// the price and yield this run posts, and the trading accounts following.
TEST(ImportBatch, CashflowLines)
{
    BatchFixture f;
    store::Database& db = f.s.db;
    db.exec("DELETE FROM padd"); // areas from the enterprise sizes alone
    const auto capitalBefore = db.rows("SELECT num, nglid, nyear, amt FROM items WHERE nca=1 ORDER BY num");
    const int largestLine = f.one("SELECT max(num) FROM items").toInt();
    f.write("crops.csv", "Wheat,1,0,0,0,C,2.5,300,300\nCanola,2,0,0,0,C,2,500,100\n");
    f.write("cashentry.csv", cashLine("Wages", 401, 4, {{3, 100}}, 999) + cashLine("Wages", 401, 4, {{3, 100}})
                                 + cashLine("Contract harvesting", 108, 3, {{5, 700}}) + cashLine("Chemicals", 208, 2, {{1, 4000}})
                                 + cashLine("Wheat sales", 101, 1, {{4, 45000}})
                                 + cashLine("Sheep sales", 103, 1, {{6, 60000}, {7, 40000}}) + cashLine("Empty", 402, 4, {}));
    const imports::ImportBatchResult r = f.run();
    ASSERT_TRUE(r.imported);

    const auto wages = db.rows("SELECT * FROM items WHERE nglid=401 AND nca=0");
    ASSERT_EQ(wages.size(), 2);
    for (const QVariantMap& w : wages) {
        EXPECT_EQ(w.value("nyear").toInt(), 2026);
        EXPECT_EQ(w.value("nmth").toInt(), 3);
        EXPECT_EQ(w.value("amt").toDouble(), 100); // the total column plays no part
        EXPECT_EQ(w.value("entid").toInt(), 0);
        EXPECT_EQ(w.value("qnt").toDouble(), 0);
        EXPECT_GT(w.value("num").toInt(), largestLine);
    }
    EXPECT_EQ(f.one("SELECT nband FROM items WHERE nglid=108").toInt(), 1);
    EXPECT_EQ(f.one("SELECT count(*) FROM items WHERE nglid=402").toInt(), 0);
    // 4,000 over 400 ha at 10.00 a hectare: 300 ha of wheat, 100 of canola.
    EXPECT_EQ(f.one("SELECT group_concat(entid || ':' || amt || ':' || qnt) FROM items WHERE nglid=208 ORDER BY entid").toString(),
              "1:3000.0:1.0,2:1000.0:1.0");
    // Wheat at 300 x 2.5 t on 300 ha = 225,000: 45,000 is 20 %.
    const auto wheat = db.rows("SELECT * FROM ltradmov WHERE nglid=101").value(0);
    EXPECT_DOUBLE_EQ(wheat.value("avev").toDouble(), 300);
    EXPECT_DOUBLE_EQ(wheat.value("qnt").toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(wheat.value("areaperc").toDouble(), 20);
    EXPECT_EQ(wheat.value("mth").toInt(), 4);
    // Sheep: 100,000 over 2,000 head, and the trading accounts follow.
    EXPECT_DOUBLE_EQ(f.one("SELECT bsalev FROM trad WHERE ntradno=11 AND nyear=2026").toDouble(), 100000);
    EXPECT_DOUBLE_EQ(f.one("SELECT bsalev FROM tradpl WHERE nglid=503 AND nyear=2026").toDouble(), 100000);
    EXPECT_EQ(f.one("SELECT count(*) FROM ltradmov").toInt(), 3);
    // The assets' capital lines stay with their numbers.
    EXPECT_EQ(db.rows("SELECT num, nglid, nyear, amt FROM items WHERE nca=1 ORDER BY num"), capitalBefore);
    EXPECT_TRUE(r.report().contains("cashentry.csv: 6 lines posted; 5 budget lines and 3 trading movements written")) << r.report();
}

// Without cashentry.csv the budget lines and movements stay as they are.
TEST(ImportBatch, WithoutCashflowFileLinesStay)
{
    BatchFixture f;
    const auto items = f.s.db.rows("SELECT * FROM items ORDER BY rid");
    const auto moves = f.s.db.rows("SELECT * FROM ltradmov ORDER BY rid");
    f.write("busname.csv", "Farm,01/07/2026,100,18\n");
    ASSERT_TRUE(f.run().imported);
    EXPECT_EQ(f.s.db.rows("SELECT * FROM items ORDER BY rid"), items);
    EXPECT_EQ(f.s.db.rows("SELECT * FROM ltradmov ORDER BY rid"), moves);
}

// Bad input anywhere refuses the whole batch, naming the file, the line and
// the field, and every table stays as it was, staging tables included.
TEST(ImportBatch, BadInputChangesNothing)
{
    struct Case {
        const char* file;
        QString text;
        const char* says;
    };
    const QList<Case> cases = {
        {"crops.csv", "cname,entid,nglid,band,npr,ctype,yield,sprice,hectares\nWheat,1,0,0,0,C,2.5,300,300\n",
         "Line 1 of crops.csv: \"entid\" in field 2 (entid) is not a number"},
        {"land.csv", "Block,701,0,0,50,12,31/02/2026\n", "Line 1 of land.csv: \"31/02/2026\" in field 7 (pdate) is not a date"},
        {"crops.csv", "Wheat,1,0,0,0,C,2.5,300,300\nCanola,2,0,0,0,C,2,500,12.5\n",
         "Line 2 of crops.csv: \"12.5\" in field 9 (hectares) is not a whole number"},
        {"crops.csv", "Cows,6,0,0,0,C,2.5,300,300\n", "Line 1 of crops.csv, field 2 (entid): 6 names no crop or pasture enterprise"},
        {"crops.csv", "Wheat,1,0,0,0,C,2.5,300,100000\n", "Line 1 of crops.csv, field 9 (hectares): 100000 is not a whole area"},
        {"land.csv", "Block,401,0,0,50,12,01/01/2020\n", "Line 1 of land.csv, field 2 (nglid): 401 is not a cashflow row of band 7"},
        {"land.csv", "Block,701,0,0,50,12,\n", "Line 1 of land.csv, field 7 (pdate): the purchase date is empty"},
        {"land.csv", "Block,701,0,0,50,12,01/01/2020\n\"Top block\",701,0,0,50,-40,01/01/2020\n",
         "Line 2 of land.csv: \"Top block\" has a negative area. Enter its area in hectares, 0 or more. Nothing was imported."},
        {"vehicles.csv", "Ute,703,0,0,900,01/01/2021,S,150\n", "Line 1 of vehicles.csv, field 8 (drate): 150 is not a depreciation rate"},
        {"plant.csv", "Ok,702,0,0,900,01/01/2021,S,10\nPump,702,0,0,900,01/01/2021,X,10\n", "Line 2 of plant.csv, field 7 (dtype)"},
        {"busname.csv", "Farm,01/07/2030,100,18\n", "Line 1 of busname.csv, field 2 (sdate): the start date 01/07/2030 lies in 2030"},
        // Another month of the same year would move every month of the plan.
        {"busname.csv", "Farm,01/04/2026,100,18\n",
         "Line 1 of busname.csv, field 2 (sdate): the start date 01/04/2026 is not the start of the plan, 01/07/2026"},
        {"cashentry.csv", cashLine("Nothing", 999, 4, {{1, 5}}), "Line 1 of cashentry.csv: field 2 (nglid) 999 names no cashflow row"},
        {"cashentry.csv", cashLine("Wages", 401, 4, {{1, 5}}) + cashLine("Wages", 401, 1, {{1, 5}}),
         "Line 2 of cashentry.csv: field 3 (band) 1 asks for the enterprise split, but the cashflow row Wages (401) is of band 4"},
        {"cashentry.csv", cashLine("Plant", 702, 7, {{2, 5000}}),
         "Line 1 of cashentry.csv: The cashflow row Plant and machinery (702) cannot be imported: it holds the capital lines"},
        // Every line has all its fields, no more; a quote left open is named where it opened.
        {"busname.csv", "Farm,01/07/2026\n", "Line 1 of busname.csv has 2 fields where 4 are needed (busname, sdate, obal, fd)."},
        {"crops.csv", "Wheat,1,300\n", "Line 1 of crops.csv has 3 fields where 9 are needed"},
        {"crops.csv", "Wheat,1,0,0,0,C,2.5,300,300\n\nCanola,2,0,0,0,C,2.5,300,300,9\n", "Line 3 of crops.csv has 10 fields where 9"},
        {"busname.csv", "Farm,01/07/2026,100,18\n\"Second farm,01/07/2026,100,18\nThird\",01/07/2026,100,18\n",
         "Line 2 of busname.csv: the quotation mark that opens field 1 is not closed on that line"},
        // One line per crop and per opening value.
        {"crops.csv", "Wheat,1,0,0,0,C,2.5,300,300\nWheat,1,0,0,0,C,2.5,350,300\n",
         "Line 2 of crops.csv, field 2 (entid): enterprise 1 is on line 1 as well"},
        {"NCL.csv", "Debtors,601,6,1,50\nDebtors again,601,6,1,70\n", "Line 2 of NCL.csv, field 2 (nglid): cashflow row 601 is on line 1 as well"},
        // Numbers past the range of their field, and prices, yields and fibre
        // diameters below 0.
        {"busname.csv", "Farm,01/07/2026,99999999999,18\n", "Line 1 of busname.csv: \"99999999999\" in field 3 (obal) is outside the range of this field: "},
        {"busname.csv", "Farm,01/07/2026,9.2e18,18\n", "\"9.2e18\" in field 3 (obal) is outside the range"},
        {"busname.csv", "Farm,01/07/2026,100,-3\n", "Line 1 of busname.csv, field 4 (fd): -3 is outside the range of this field: it takes a whole number from 0 to"},
        {"plant.csv", "Pump,702,0,0,1e200,01/01/2021,S,10\n", "Line 1 of plant.csv: \"1e200\" in field 5 (pprice) is outside the range"},
        {"NCL.csv", "Debtors,601,6,1,1e308\n", "\"1e308\" in field 5 (amount) is outside the range of this field: it takes a number from"},
        {"NCL.csv", "Debtors,601,6,1,inf\n", "\"inf\" in field 5 (amount) is not a number"},
        {"NCL.csv", "Debtors,601,6,1,100000000000000\n",
         "Line 1 of NCL.csv, field 5 (amount): 100,000,000,000,000 is outside the range of this field: it takes a number from "
         "-9,999,999,999,999.99 to 9,999,999,999,999.99."},
        {"crops.csv", "Wheat,1,0,0,0,C,2.5,-5,300\n", "Line 1 of crops.csv, field 8 (sprice): -5 is outside the range of this field: it takes a number from 0.00 to"},
        {"crops.csv", "Wheat,1,0,0,0,C,-1,300,300\n", "Line 1 of crops.csv, field 7 (yield): -1 is outside the range of this field: it takes a number from 0.000 to"},
        {"land.csv", "Block,701,0,0,-5000,10,15/03/2020\n",
         "Line 1 of land.csv, field 5 (perh): -5,000 is outside the range of this field: it takes a whole number from 0 to"},
        {"land.csv", "Block,701,0,0,2000000000,2000000,15/03/2020\n", "Line 1 of land.csv, field 5 (perh): the purchase value 4e+15 is outside"},
        // A cashflow file replaces every line: one with nothing in it would only delete.
        {"cashentry.csv", "", "cashentry.csv in the AUTOENTRY folder is empty: it holds no cashflow lines"},
        {"cashentry.csv", "\r\n\n", "cashentry.csv in the AUTOENTRY folder is empty"},
        {"cashentry.csv", cashLine("Wages", 401, 4, {}) + cashLine("Rates", 402, 4, {}),
         "cashentry.csv in the AUTOENTRY folder has no amount in any month of its 2 lines"},
    };
    // A refused batch leaves the data set as it was, so one serves every case.
    BatchFixture f;
    const QStringList before = state(f.s.db);
    const QByteArray bytes = test::fileSha256(f.pf.path("data/data.db"));
    for (const Case& c : cases) {
        QDir(QDir(f.pf.root()).filePath(f.folder)).removeRecursively();
        QDir(f.pf.root()).mkpath(f.folder);
        f.asked.clear();
        f.write("busname.csv", "Farm,01/07/2026,100,18\n"); // a good file read before the bad one
        f.write("NCL.csv", "Debtors,601,6,1,50\n");
        f.write(QString::fromLatin1(c.file), c.text);
        try {
            f.run();
            ADD_FAILURE() << c.says;
        } catch (const Error& e) {
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.says))) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains("Nothing was")) << e.text().toStdString();
        }
        EXPECT_TRUE(f.asked.isEmpty()) << c.says; // refused before the question
        EXPECT_EQ(state(f.s.db), before) << c.says;
        EXPECT_EQ(test::fileSha256(f.pf.path("data/data.db")), bytes) << c.says;
    }
}

// No folder, and the question answered No: nothing changes.
TEST(ImportBatch, NoFolderOrNoAnswer)
{
    {
        BatchFixture f;
        QDir(f.pf.root()).rmdir(f.folder);
        const QStringList before = state(f.s.db);
        try {
            f.run();
            ADD_FAILURE();
        } catch (const Error& e) {
            EXPECT_TRUE(e.text().contains("has no AUTOENTRY folder")) << e.text().toStdString();
        }
        EXPECT_EQ(state(f.s.db), before);
        EXPECT_FALSE(QDir(f.pf.root()).exists(f.folder));
    }
    {
        BatchFixture f;
        QDir(f.pf.root()).rename(f.folder, "autoEntry");
        f.folder = "autoEntry";
        f.write("BUSNAME.CSV", "Farm,01/07/2026,100,18\n");
        f.write("cashentry.csv", cashLine("Wages", 401, 4, {{3, 100}}));
        const QStringList before = state(f.s.db);
        const imports::ImportBatchResult r = f.run(false);
        EXPECT_FALSE(r.imported);
        EXPECT_TRUE(f.asked.contains("busname.csv: replaces the business name")) << f.asked.toStdString();
        const int lines = f.one("SELECT count(*) FROM items WHERE nca=0 OR num NOT IN (SELECT purnum FROM assets UNION SELECT salnum FROM assets)").toInt();
        const int moves = f.one("SELECT count(*) FROM ltradmov").toInt();
        EXPECT_TRUE(f.asked.contains(QStringLiteral("cashentry.csv: replaces the %1 budget lines and %2 trading movements of every "
                                                    "plan year (the capital lines of assets stay) with the base year of its 1 line.")
                                         .arg(lines)
                                         .arg(moves)))
            << f.asked.toStdString();
        EXPECT_EQ(state(f.s.db), before);
    }
}

// With no plan-year data held, the base year follows the start date.
TEST(ImportBatch, BaseYearFollowsTheStartDateOfAnEmptyPlan)
{
    BatchFixture f;
    for (const char* t : {"ent", "entsize", "padd", "trad", "tradpl", "transfers", "adjustyear", "area", "loansched", "loan", "assets",
                          "scenariorisk", "items", "ltradmov"})
        if (f.s.db.tableExists(t))
            f.s.db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    f.write("busname.csv", "Farm,01/07/2030,100,18\n");
    f.run();
    EXPECT_EQ(f.one("SELECT firstyear FROM general").toInt(), 2030);
    EXPECT_EQ(f.one("SELECT lastyear FROM general").toInt(), 2032);
    EXPECT_EQ(f.one("SELECT yrstartdate FROM general").toString(), "2030-07-01");
}

// A new business keeping its chart, seen on the set-up screens, holds no
// figure yet: its empty trading-account rows and areas of 0 take the new start
// along rather than refusing it.
TEST(ImportBatch, RowsWithoutAFigureFollowTheNewStart)
{
    BatchFixture f;
    businesssetup::resetBusiness(f.s.db, {true, QDate(2026, 8, 1), {}});
    businesssetup::processChartExit(f.s.db);
    businesssetup::prepareYearRows(f.s.db);
    ASSERT_GT(f.one("SELECT count(*) FROM tradpl WHERE nyear = 2026").toInt(), 0);
    f.write("busname.csv", "Farm,01/07/2030,100,18\n");
    f.run();
    EXPECT_EQ(f.one("SELECT firstyear FROM general").toInt(), 2030);
    EXPECT_EQ(f.one("SELECT lastyear FROM general").toInt(), 2030);
    EXPECT_EQ(f.one("SELECT count(*) FROM tradpl WHERE nyear <> 2030").toInt(), 0); // none left behind in 2026
    EXPECT_EQ(f.one("SELECT count(*) FROM area WHERE nyear = 2030").toInt(), 1);
    EXPECT_EQ(f.one("SELECT count(*) FROM nominal WHERE nyear <> 2030").toInt(), 0);
}

// The shipped AUTOENTRY files fill the demonstration farm: every file found,
// every line passing, the plan's balances still whole.
TEST(ImportBatch, ShippedFilesFitTheDemonstrationFarm)
{
    test::SessionFixture f;
    imports::ImportBatchHooks h;
    h.ask = [](const QString&) { return true; };
    const imports::ImportBatchResult r = imports::importBatch(f.s.db, f.pf.root(), h);
    ASSERT_TRUE(r.imported);
    const QString report = r.report();
    EXPECT_FALSE(report.contains("not found")) << report.toStdString();
    EXPECT_FALSE(report.contains("skipped")) << report.toStdString();
    EXPECT_EQ(f.s.db.scalar("SELECT group_concat(DISTINCT entid) FROM items WHERE nglid=107").toInt(), 5);
    // Every sales and purchase row adds up to its line of the file.
    EXPECT_EQ(f.s.db.scalar("SELECT sum(amt) FROM items WHERE nglid=207").toDouble(), 264300);
    EXPECT_EQ(f.s.db.scalar("SELECT sum(amt) FROM ltradmov WHERE nglid=101").toDouble(), 277820);
    // Wheat is sold in two months: the harvest is sold once, so no produce
    // account of the base year closes below nothing.
    ASSERT_EQ(f.s.db.scalar("SELECT count(*) FROM ltradmov WHERE nglid=101").toInt(), 2);
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM tradpl WHERE clps='P' AND entid>0 AND nyear=(SELECT firstyear FROM general) "
                            "AND bclosn < 0").toInt(), 0);
}

// A file that is not text, or larger than such a file can be, is refused
// before it is read; a huge bad field is quoted short and printable.
TEST(ImportBatch, FilesNotTextOrTooLargeAreRefusedWithShortMessages)
{
    struct Case {
        const char* file;
        QByteArray bytes;
        const char* says;
    };
    QByteArray utf16("\xFF\xFE", 2);
    for (const char c : QByteArray("Debtors,601,6,1,50\r\n"))
        utf16 += QByteArray(1, c) + QByteArray(1, '\0');
    const QByteArray hugeField = "Wheat,1,0,0,0,C,2.5,300," + QByteArray(1'000'000, '7') + "x\n";
    QByteArray bigNcl;
    while (bigNcl.size() <= 4'000'000)
        bigNcl += "Debtors,601,6,1,50\n";
    const Case cases[] = {
        {"NCL.csv", utf16, "NCL.csv: it is not a text file (it is UTF-16 text"},
        {"crops.csv", QByteArray("Wheat,1,0,0,0,C,2.5,300,300\n\0\0\0\x01\x02", 34), "crops.csv: it is not a text file (it holds NUL bytes"},
        {"crops.csv", hugeField, "Line 1 of crops.csv: \"7777777777777777777777777777777777777777...\" in field 9 (hectares)"},
        {"NCL.csv", bigNcl, "NCL.csv: the file is 4.0 MB, more than such a file holds (at most 4.0 MB)"},
    };
    BatchFixture f;
    const QStringList before = state(f.s.db);
    const QByteArray hash = test::fileSha256(f.pf.path("data/data.db"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        QDir(QDir(f.pf.root()).filePath(f.folder)).removeRecursively();
        QDir(f.pf.root()).mkpath(f.folder);
        QFile out(QDir(f.pf.root()).filePath(f.folder + u'/' + QLatin1String(c.file)));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.bytes);
        out.close();
        try {
            f.run();
            ADD_FAILURE() << "imported";
        } catch (const Error& e) {
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.says))) << e.text().left(300).toStdString();
            EXPECT_LT(e.text().size(), 300);
            for (const QChar ch : e.text())
                EXPECT_TRUE(ch.isPrint() || ch == u'\n') << int(ch.unicode());
        }
        EXPECT_EQ(state(f.s.db), before);
        EXPECT_EQ(test::fileSha256(f.pf.path("data/data.db")), hash);
    }
}

// The staging tables hold a file's lines only while the batch runs: empty
// after an import, after a No, and rows an older run left go too.
TEST(ImportBatch, StagingTablesAreEmptyWhenTheBatchEnds)
{
    BatchFixture f;
    f.s.db.exec("INSERT INTO ncl (cname, nglid, band, npr, amount) VALUES ('Left', 601, 6, 1, 5)");
    auto staged = [&f] {
        int n = 0;
        for (const imports::BatchFileDef& d : imports::batchFiles())
            n += f.one(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(d.table))).toInt();
        return n;
    };
    f.write("NCL.csv", "Debtors,601,6,1,50\n");
    f.write("crops.csv", "Wheat,1,0,0,0,C,2.5,300,300\n");
    EXPECT_FALSE(f.run(false).imported);
    EXPECT_EQ(staged(), 0);
    EXPECT_TRUE(f.run(true).imported);
    EXPECT_EQ(staged(), 0);
    EXPECT_DOUBLE_EQ(f.one("SELECT bopenvm FROM nominal WHERE nglid=601").toDouble(), 50);
}

// Numbers of the batch files are read with their separators and currency
// sign (the refusals of numbers past their range are among the bad input).
TEST(ImportBatch, NumbersAreReadWithSeparatorsAndCurrency)
{
    BatchFixture f;
    for (const auto& [written, reads] : {std::pair{"\"12,500\"", 12500}, std::pair{"\"$3,000\"", 3000}, std::pair{"$3000", 3000}, std::pair{"\"-$1,250\"", -1250}}) {
        f.write("busname.csv", QStringLiteral("Farm,01/07/2026,%1,18\n").arg(QLatin1String(written)));
        ASSERT_TRUE(f.run().imported) << written;
        EXPECT_EQ(f.one("SELECT openbal FROM general").toDouble(), reads) << written;
    }
}

// The farm name is cut to its 30 characters between characters: a character
// of two UTF-16 units at the cut is left out whole, never stored as half.
TEST(ImportBatch, TheFarmNameIsCutBetweenCharacters)
{
    BatchFixture f;
    const QString name = QString(29, u'A') + QString::fromUtf8("\U0001F33E") + QStringLiteral(" Farm");
    f.write("busname.csv", QStringLiteral("\"%1\",01/07/2026,100,18\n").arg(name));
    ASSERT_TRUE(f.run().imported);
    EXPECT_EQ(f.one("SELECT busname FROM general").toString(), QString(29, u'A'));
}
