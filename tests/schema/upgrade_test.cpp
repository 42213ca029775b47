/*
 * Drives the upgrade of a data set to 5.093 and checks its result, its failures and the copy it
 * leaves beside the file. A typical test on the fixture builds data.db at a chosen version, alters
 * rows or tables, calls upgradeDatabase with a small sysdata file and then compares version, rows
 * or layout, the last against a database created directly at the current version. Versions come in
 * two forms, the decimal kept in general.version and an integer code, so 5.093 is also 5093. Two
 * tests stand apart: one checks the schema definitions alone, the other starts a whole session.
 */
#include "datasets.h"
#include "schema_support.h"
#include "session/session.h"
#include "session/upgrade.h"
#include "store/database.h"
#include "store/error.h"
#include "store/schema.h"
#include "store/schema_chain.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>

#include <cmath>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace tv;
using namespace tv::store;
using tv::shell::upgradeBackupPath;
using tv::shell::upgradeDatabase;
using tv::test::describeSchema;

namespace {

// Each test gets its own temporary folder and sysdata file; the data set exists only once makeAt
// has run. The folder is declared first so that it is destroyed last, after the databases whose
// files it holds.
class UpgradeTest : public ::testing::Test {
protected:
    void SetUp() override { tv::test::makeSysdata(sys, dir.filePath("sysdata.db")); }
    QString dataPath() const { return dir.filePath("data.db"); }
    // Leaves db open on the new file. Loops that call it again close db and remove the old file
    // first, so that no table or row carries over.
    void makeAt(double version) { tv::test::makeDataSetAt(db, dataPath(), version); }
    int version() { return versionCode(db.scalar("SELECT version FROM general").toDouble()); }

    // The layout of a data set made at the current version directly.
    static QStringList currentLayout()
    {
        // Built on the first call and kept for the whole run, so the loops over versions do not
        // create the schema again for each comparison.
        static const QStringList layout = [] {
            Database fresh;
            fresh.open(":memory:");
            createBusinessSchema(fresh);
            return describeSchema(fresh);
        }();
        return layout;
    }

    QTemporaryDir dir;
    Database db;
    Database sys;
};

QByteArray fileHash(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

TEST_F(UpgradeTest, DataSetFromTheBaselineEndsWithTheCurrentLayoutAndTheSeededRows)
{
    makeAt(5.001);
    db.exec("INSERT INTO items (num, nglid, descp, qnt, amt) VALUES (1, 101, 'Fertiliser', 2.5, 480)");
    upgradeDatabase(db, sys, dataPath());

    EXPECT_EQ(version(), 5093);
    EXPECT_EQ(describeSchema(db), currentLayout());
    // Rows survive, added columns hold their blank values.
    const auto item = db.rows("SELECT descp, qnt, amt, nca FROM items").first();
    EXPECT_EQ(item["descp"].toString(), "Fertiliser");
    EXPECT_DOUBLE_EQ(item["qnt"].toDouble(), 2.5);
    EXPECT_EQ(item["nca"].toInt(), 0);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM croppnames WHERE ldelete=1 AND cnameqor='' AND num BETWEEN 1 AND 20").toInt(), 20);
    // A thousand distinct numbers between 1 and 1000, with a thousand rows in all, mean that each
    // number occurs exactly once.
    EXPECT_EQ(db.scalar("SELECT count(DISTINCT num) FROM scenariorisk WHERE num BETWEEN 1 AND 1000").toInt(), 1000);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM scenariorisk").toInt(), 1000);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM adjusttype").toInt(), 3);
    // The copy taken first holds the data set as it was.
    Database copy;
    copy.open(upgradeBackupPath(dataPath(), 5001), true);
    EXPECT_DOUBLE_EQ(copy.scalar("SELECT version FROM general").toDouble(), 5.001);
    EXPECT_FALSE(copy.columnNames("items").contains("nca"));
}

TEST_F(UpgradeTest, EveryVersionOnTheChainHasALayoutThatUpgradesToTheCurrentOne)
{
    // The layout in memory at each version must be what the steps build: a
    // set made directly at a version and one upgraded to it agree.
    for (const double v : {5.010, 5.031, 5.033, 5.046, 5.058, 5.070, 5.087, 5.092, 5.093}) {
        SCOPED_TRACE(v);
        db.close();
        QFile::remove(dataPath());
        makeAt(v);
        upgradeDatabase(db, sys, dataPath());
        EXPECT_EQ(version(), 5093);
        EXPECT_EQ(describeSchema(db), currentLayout());
    }
}

TEST_F(UpgradeTest, AtTheCurrentVersionOnlyTheRefreshRunsAndNoCopyIsTaken)
{
    makeAt(5.093);
    db.exec("INSERT INTO adjusttype (num, type, cname, lorp) VALUES (2, 9, 'Old name', 'P'), (900, 4, 'Kept', 'N')");
    upgradeDatabase(db, sys, dataPath());
    EXPECT_FALSE(QFileInfo::exists(upgradeBackupPath(dataPath(), 5093)));
    // Order by rid shows what was there first: 2 and 900 were inserted by the test, 1 and 3 are
    // appended by the refresh, which gives 2, 900, 1, 3.
    const auto rows = db.rows("SELECT num, lorp, type, cname, ldelete FROM adjusttype ORDER BY rid");
    ASSERT_EQ(rows.size(), 4);
    // An existing row takes the master's values; one the master lacks stays;
    // a missing master row is added; a deleted master row keeps its mark.
    EXPECT_EQ(rows[0]["num"].toInt(), 2);
    EXPECT_EQ(rows[0]["cname"].toString(), "Crop yield");
    EXPECT_EQ(rows[0]["lorp"].toString(), "C");
    EXPECT_EQ(rows[0]["type"].toInt(), 5);
    EXPECT_EQ(rows[1]["num"].toInt(), 900);
    EXPECT_EQ(rows[1]["cname"].toString(), "Kept");
    EXPECT_EQ(rows[2]["num"].toInt(), 1);
    EXPECT_EQ(rows[3]["num"].toInt(), 3);
    EXPECT_EQ(rows[3]["ldelete"].toInt(), 1);
    // Running again changes nothing.
    upgradeDatabase(db, sys, dataPath());
    EXPECT_EQ(db.scalar("SELECT count(*) FROM adjusttype").toInt(), 4);
}

TEST_F(UpgradeTest, ADataSetAtTheCurrentVersionWithoutTheReadIndexesGetsThemWithoutACopyOrABackupDue)
{
    makeAt(5.093);
    db.exec("DROP INDEX items_nyear");
    db.exec("DROP INDEX ltradmov_yrnoglid");
    db.exec("DROP INDEX ltradmov_livegone");
    db.exec("DROP INDEX ltradmov_cropgone");
    db.exec("DROP INDEX transfers_gone");
    // Set to 0 so that the check after the upgrade can tell whether the upgrade raised it; adding
    // indexes must not make the exit ask for a backup.
    db.exec("UPDATE general SET num46=0");
    upgradeDatabase(db, sys, dataPath());
    EXPECT_EQ(version(), 5093);
    EXPECT_EQ(describeSchema(db), currentLayout());
    EXPECT_FALSE(QFileInfo::exists(upgradeBackupPath(dataPath(), 5093)));
    EXPECT_EQ(db.scalar("SELECT num46 FROM general").toInt(), 0);
    // One year's lines and the movements' grouping are read through them.
    const auto plan = [&](const QString& sql) {
        // Puts the planner's steps into one line, in which the checks look for index names. They
        // test the plan SQLite chooses, not the speed, so they need no rows in the tables.
        QStringList steps;
        for (const QVariantMap& r : db.rows("EXPLAIN QUERY PLAN " + sql))
            steps << r.value("detail").toString();
        return steps.join("; ");
    };
    EXPECT_TRUE(plan("SELECT amt FROM items WHERE nyear=2027").contains("items_nyear")) << plan("SELECT amt FROM items WHERE nyear=2027");
    const QString grouped = plan("SELECT yrno, nglid, sum(amt) FROM ltradmov GROUP BY yrno, nglid");
    EXPECT_TRUE(grouped.contains("ltradmov_yrnoglid")) << grouped;
    // SQLite reports a temporary B-tree when it has to sort rows to group them; reading in the
    // order of the index makes that unnecessary.
    EXPECT_FALSE(grouped.contains("TEMP B-TREE")) << grouped;
    // The exits' clean-ups find what they remove without reading the tables.
    const QString cleared = plan("DELETE FROM ltradmov WHERE ldelete <> 0 OR (qnt = 0 AND amt = 0)");
    EXPECT_TRUE(cleared.contains("ltradmov_livegone")) << cleared;
    const QString transfers = plan("DELETE FROM transfers WHERE qnt = 0");
    EXPECT_TRUE(transfers.contains("transfers_gone")) << transfers;
}

TEST_F(UpgradeTest, StepsWithMoreThanAColumnAdded)
{
    // Each case makes a set at the version in from, runs the SQL in before, upgrades to the end
    // and expects 1 from check. A comparison in SQLite yields 1 or 0, hence forms such as
    // count(*)=3. As the check runs at 5.093, it also shows that later steps leave the result
    // alone.
    struct Case {
        const char* what;
        double from;
        const char* before; // run on the data set at `from`
        const char* check;  // must give 1 at 5.093
    } cases[] = {
        {"5.008 turns the adjustment code into a number, keeping rows", 5.008,
         "INSERT INTO adjusttype (num, type, cname) VALUES (900, ' 7', 'Own type')",
         "SELECT count(*) FROM adjusttype WHERE num=900 AND type=7 AND typeof(type)='integer' AND cname='Own type'"},
        {"5.008 keeps the indexes of the rebuilt table", 5.008, "",
         "SELECT count(*)=3 FROM sqlite_master WHERE type='index' AND tbl_name='adjusttype'"},
        {"5.010 names product type 2", 5.010,
         "INSERT INTO prodtype (num, cname) VALUES (1, 'Crops'), (2, 'Livestock')",
         "SELECT (SELECT cname FROM prodtype WHERE num=2)='Animals' AND (SELECT cname FROM prodtype WHERE num=1)='Crops'"},
        {"5.010 without a type 2 adds none", 5.010, "INSERT INTO prodtype (num, cname) VALUES (1, 'Crops')",
         "SELECT count(*)=1 FROM prodtype"},
        {"5.046 seeds the crop-name list but not the grid", 5.046, "",
         "SELECT (SELECT count(*) FROM croppnames)=20 AND (SELECT count(*) FROM cropnames)=0 "
         "AND (SELECT group_concat(num) FROM (SELECT num FROM croppnames ORDER BY rid))='1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20'"},
        {"5.087 seeds 1000 risk scenarios", 5.087, "INSERT INTO scenariorisk (baseyear) VALUES (2020)",
         "SELECT (SELECT count(*) FROM scenariorisk)=1001 AND (SELECT max(num) FROM scenariorisk)=1000"},
        {"5.058 keeps quantities of budget lines", 5.058, "INSERT INTO items (num, qnt) VALUES (7, 1.23456)",
         "SELECT qnt=1.23456 FROM items WHERE num=7"},
        {"the refresh fills the adjustment types", 5.009, "", "SELECT count(*)=3 FROM adjusttype"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db.close();
        QFile::remove(dataPath());
        makeAt(c.from);
        if (*c.before)
            db.exec(c.before);
        upgradeDatabase(db, sys, dataPath());
        EXPECT_EQ(version(), 5093);
        // In the first case the code ' 7' goes in as text and must come out as the integer 7. In
        // the 5.087 case the one row inserted beforehand stays, so 1000 seeded rows make 1001.
        EXPECT_EQ(db.scalar(c.check).toInt(), 1);
    }
}

TEST_F(UpgradeTest, From5031TheChainGoesStraightTo5033)
{
    makeAt(5.031);
    QList<int> ran;
    shell::UpgradeOptions o;
    // The hook receives the code of the version each step starts from, so ran lists the steps in
    // the order they were carried out.
    o.inStep = [&](int from) { ran << from; };
    upgradeDatabase(db, sys, dataPath(), o);
    ASSERT_GE(ran.size(), 2);
    EXPECT_EQ(ran[0], 5031);
    EXPECT_EQ(ran[1], 5033);
    EXPECT_FALSE(ran.contains(5032));
    EXPECT_EQ(ran.size(), 62); // 5.031, the 60 steps from 5.033 to 5.092 and the indexes at 5.093
    EXPECT_EQ(version(), 5093);
}

TEST_F(UpgradeTest, AFailedStepLeavesTheLastVersionReachedAndTheNextStartFinishes)
{
    makeAt(5.001);
    db.exec("INSERT INTO assets (nnom, cname) VALUES (1, 'Header')");
    shell::UpgradeOptions failing;
    // Throws inside the step from 5.040 to 5.041: the steps before it are already committed, this
    // one is not.
    failing.inStep = [](int from) {
        if (from == 5040)
            throw Error("disk full");
    };
    try {
        upgradeDatabase(db, sys, dataPath(), failing);
        // FAIL() returns from the test, so an upgrade that goes through is not followed by checks
        // meant for a failed one.
        FAIL() << "the upgrade should have failed";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains("5.040")) << e.text();
        EXPECT_TRUE(e.text().contains("5.041")) << e.text();
        EXPECT_TRUE(e.text().contains("disk full")) << e.text();
        EXPECT_TRUE(e.text().contains("data.db.5.001.bak")) << e.text();
    }
    // The failed step rolled back whole, its structure changes included.
    EXPECT_EQ(version(), 5040);
    EXPECT_FALSE(db.columnNames("assets").contains("replacenext"));
    EXPECT_TRUE(db.tableExists("scenario"));
    EXPECT_EQ(db.scalar("SELECT cname FROM assets WHERE nnom=1").toString(), "Header");
    EXPECT_EQ(db.scalar("PRAGMA integrity_check").toString(), "ok");

    // Reopened, the next start carries on from 5.040.
    db.close();
    db.open(dataPath(), true);
    upgradeDatabase(db, sys, dataPath());
    EXPECT_EQ(version(), 5093);
    EXPECT_EQ(describeSchema(db), currentLayout());
    EXPECT_EQ(db.scalar("SELECT cname FROM assets WHERE nnom=1").toString(), "Header");
    // The resumed run keeps the first copy and takes no second one.
    Database first;
    first.open(upgradeBackupPath(dataPath(), 5001), true);
    EXPECT_DOUBLE_EQ(first.scalar("SELECT version FROM general").toDouble(), 5.001);
    EXPECT_FALSE(QFileInfo::exists(upgradeBackupPath(dataPath(), 5040)));
    EXPECT_FALSE(QFileInfo::exists(dataPath() + ".upgrading"));
}

TEST_F(UpgradeTest, AMissingTableStopsTheUpgradeWithItsName)
{
    makeAt(5.001);
    db.dropTable("plvalues");
    try {
        upgradeDatabase(db, sys, dataPath());
        FAIL() << "the upgrade should have failed";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains("plvalues")) << e.text();
        EXPECT_TRUE(e.text().contains("5.016")) << e.text();
    }
    // The step from 5.016 is the first to need plvalues: the steps before it stay committed, so
    // the version stands where the chain stopped and not at 5.001.
    EXPECT_EQ(version(), 5016);
}

TEST_F(UpgradeTest, AStepThatWentPartWayBeforeIsFinishedOnTheNextRun)
{
    // A data set where an earlier attempt already added a column and created
    // a table of the steps it is at.
    makeAt(5.001);
    // SQLite refuses to add a column that exists, so the step that adds ha has to cope with
    // finding it there. The layout comparison covers column order too, so ha must end up in its
    // usual place.
    db.exec("ALTER TABLE assets ADD COLUMN ha INTEGER NOT NULL DEFAULT 0");
    upgradeDatabase(db, sys, dataPath());
    EXPECT_EQ(version(), 5093);
    EXPECT_EQ(describeSchema(db), currentLayout());
}

TEST_F(UpgradeTest, VersionsOffTheChainOrNewerAreRefusedAndLeftUntouched)
{
    // Three kinds of refusal: 5.032, 5.000 and 0 are no steps of the chain, 5.094 and 6.000 lie
    // past its end, and 5.0925, 5.0015 and 1e308 have no code of their own. Rounding must not
    // help: 5.0925 is 5092.5 in thousandths, and both 5092 and 5093 are valid codes.
    struct Case {
        double version;
        const char* says;
    } cases[] = {{5.032, "not a version"}, {6.000, "newer than this program"}, {5.094, "newer"}, {5.000, "not a version"},
                 {0, "not a version"}, {5.0925, "5.0925"}, {5.0015, "5.0015"}, {1e308, "1e+308"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        db.close();
        QFile::remove(dataPath());
        makeAt(5.093);
        db.exec("UPDATE general SET version=?", {c.version});
        db.close();
        const QByteArray before = fileHash(dataPath());
        db.open(dataPath(), true);
        try {
            upgradeDatabase(db, sys, dataPath());
            FAIL() << "accepted";
        } catch (const Error& e) {
            EXPECT_TRUE(e.text().contains(c.says)) << e.text();
            // A version with no more than three decimals must be quoted with exactly three, so 6
            // reads 6.000. 5.0925 is left out because 5092.5 is half away from a whole number, and
            // 1e308 by the first condition, which keeps it from being multiplied beyond the range
            // of a double.
            if (c.version < 1e6 && std::abs(c.version * 1000 - std::round(c.version * 1000)) < 1e-6)
                EXPECT_TRUE(e.text().contains(QString::number(c.version, 'f', 3))) << e.text();
            EXPECT_TRUE(e.text().contains("not been changed")) << e.text();
        }
        db.close();
        EXPECT_EQ(fileHash(dataPath()), before);
        EXPECT_EQ(QDir(dir.path()).entryList({"*.bak"}).size(), 0);
        db.open(dataPath(), true);
    }
}

TEST_F(UpgradeTest, MissingShippedAdjustmentTypesAreReported)
{
    makeAt(5.093);
    // The refresh runs at the current version too, so a missing master table must raise an error
    // that names it.
    sys.dropTable("adjusttype2");
    try {
        upgradeDatabase(db, sys, dataPath());
        FAIL() << "accepted";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains("adjusttype2")) << e.text();
    }
}

TEST(SchemaLayout, TheCurrentLayoutIsTheBaselinePlusTheChain)
{
    // Steps follow each other without a gap (5.032 aside) and end at the
    // current version; every table has unique names.
    const auto& chain = schemaChain();
    ASSERT_FALSE(chain.isEmpty());
    EXPECT_EQ(chain.first().tests, kBaselineCode);
    EXPECT_EQ(chain.last().writes, kCurrentCode);
    // Neighbours are compared instead of counting up by one, which lets the jump from 5031 to 5033
    // through.
    for (int i = 1; i < chain.size(); ++i)
        EXPECT_EQ(chain[i].tests, chain[i - 1].writes);
    EXPECT_EQ(versionCode(kCurrentVersion), kCurrentCode);
    QSet<QString> names;
    for (const TableDef& t : businessTables()) {
        EXPECT_FALSE(names.contains(t.name)) << t.name;
        names.insert(t.name);
        QSet<QString> cols;
        for (const Column& c : t.columns) {
            // SQLite ignores case in column names, so two that differ only in case would clash;
            // the lower-case form catches that.
            EXPECT_FALSE(cols.contains(c.name.toLower())) << t.name << "." << c.name;
            cols.insert(c.name.toLower());
        }
    }
    EXPECT_EQ(businessTables().size(), baselineTables().size() + 47);
    // A few columns the chain adds, where the later steps put them.
    EXPECT_EQ(businessTable("general").columns.last().name, "defaultpdf");
    EXPECT_EQ(businessTable("sheepimp").columns.size(), 221);
    EXPECT_EQ(businessTable("items").column("qnt")->decimals, 4);
    EXPECT_EQ(businessTable("adjusttype").column("type")->type, ColType::I);
    EXPECT_EQ(layoutAt(5008).at(layoutAt(5008).size() - 1).name, "gst");
    EXPECT_EQ(sysdataTable("adjusttype2").columns.size(), 5);
}

TEST(UpgradeAtStart, AStartOnAnOldDataSetUpgradesItAndKeepsACopy)
{
    tv::test::ProgramFolderFixture pf;
    QDir(pf.root()).mkdir("data");
    {
        // The block ends the life of this database before the session opens the same file.
        Database db;
        tv::test::makeDataSetAt(db, pf.path("data/data.db"), 5.001);
        db.exec("INSERT INTO gentemp (country, cptype) VALUES ('GB', 'C')");
        db.exec("INSERT INTO nominal (nglid, norder, nband, cname, sht, npr, cvatcode) VALUES "
                "(1, 1, 10, 'Capital account', 'CAP', 1, 'E'), (2, 2, 8, 'Tax account', 'TAX', 1, 'E')");
    }
    shell::Session s;
    s.folder = shell::ProgramFolder(pf.root());
    shell::startSession(s, {});
    EXPECT_DOUBLE_EQ(s.db.scalar("SELECT version FROM general").toDouble(), 5.093);
    // The row went in as 'Tax account' next to a GB country row; the new name shows that the start
    // does more than upgrade.
    EXPECT_EQ(s.db.scalar("SELECT cname FROM nominal WHERE nglid=2").toString(), "VAT account");
    EXPECT_GT(s.db.scalar("SELECT count(*) FROM adjusttype").toInt(), 0);
    EXPECT_TRUE(QFileInfo::exists(pf.path("data/data.db.5.001.bak")));
    shell::endSession(s);
}
