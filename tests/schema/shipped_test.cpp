// The shipped databases as the build generates them: sysdata.db and the
// demonstration data set demobkup/data.db.
#include "schema_support.h"
#include "session/upgrade.h"
#include "store/database.h"
#include "store/schema.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace tv;
using namespace tv::store;

namespace {

QString shipped(const QString& rel) { return tv::test::shippedDir() + "/" + rel; }

// Every text the SQL files wrote fits its column: the files bypass the
// column rules, so a name that is too long would otherwise only be cut at
// its next save.
void expectTextsFit(Database& db, const QList<TableDef>& tables)
{
    for (const TableDef& t : tables)
        for (const Column& c : t.columns)
            if (c.type == ColType::C && c.width > 0) {
                // Column and table names are put into the text because SQL placeholders can stand
                // only for values; the width is bound. SQLite's length() counts characters of a
                // text, not bytes, so an accented letter counts as one.
                const auto over = db.rows(QStringLiteral("SELECT %1 AS v FROM %2 WHERE length(%1) > ?").arg(c.name, t.name), {c.width});
                EXPECT_TRUE(over.isEmpty()) << t.name << "." << c.name << " holds \"" << over.value(0).value("v").toString()
                                            << "\", longer than " << c.width;
            }
}

// Opens the shipped demonstration file in place, not a copy, so the tests on it only read; the one
// that upgrades works on a copy in a temporary folder.
class DemoSet : public ::testing::Test {
protected:
    void SetUp() override { db.open(shipped("demobkup/data.db"), true); }
    int count(const QString& sql) { return db.scalar(sql).toInt(); }
    Database db;
};

} // namespace

// The expected layout is not written out: a second database built in memory by createSysdataSchema
// supplies it, so a table changed in the code but not in the shipped file fails here first.
TEST(Sysdata, CountriesTaxTypesAndAdjustmentTypes)
{
    Database sys;
    sys.open(shipped("sysdata/sysdata.db"), true);
    Database fresh;
    fresh.open(":memory:");
    createSysdataSchema(fresh);
    EXPECT_EQ(tv::test::describeSchema(sys), tv::test::describeSchema(fresh));
    expectTextsFit(sys, sysdataTables());

    const auto c = sys.rows("SELECT country, gst, gstrate, rations, hectares, ha FROM country ORDER BY country");
    ASSERT_EQ(c.size(), 3);
    EXPECT_EQ(c[0]["country"].toString(), "AUS");
    EXPECT_EQ(c[0]["gst"].toString(), "GST");
    EXPECT_DOUBLE_EQ(c[0]["gstrate"].toDouble(), 10);
    EXPECT_EQ(c[1]["country"].toString(), "GB");
    EXPECT_EQ(c[1]["gst"].toString(), "VAT");
    EXPECT_DOUBLE_EQ(c[1]["gstrate"].toDouble(), 20);
    EXPECT_EQ(c[2]["country"].toString(), "NZ");
    EXPECT_DOUBLE_EQ(c[2]["gstrate"].toDouble(), 15);
    for (const QVariantMap& r : c)
        for (const char* f : {"rations", "hectares", "ha"})
            EXPECT_FALSE(r[f].toString().isEmpty()) << r["country"].toString() << " " << f;

    // The inner query sorts by rid and group_concat joins without a separator: a row S followed by
    // a row E gives SE, so a missing, extra or swapped tax type fails.
    for (const char* code : {"AUS", "GB", "NZ"})
        EXPECT_EQ(sys.scalar("SELECT group_concat(type, '') FROM (SELECT type FROM vatrate WHERE country=? ORDER BY rid)", {code}).toString(),
                  "SE")
            << code;

    // Adjustment types: ids unique and below 1000 (they enter the adjustment
    // keys); each kind's codes are codes the copy of the base year applies to it.
    EXPECT_EQ(sys.scalar("SELECT count(*) FROM adjusttype2").toInt(), sys.scalar("SELECT count(DISTINCT num) FROM adjusttype2").toInt());
    EXPECT_EQ(sys.scalar("SELECT count(*) FROM adjusttype2 WHERE num<1 OR num>=1000").toInt(), 0);
    const QMap<QString, QSet<int>> codes{{"C", {1, 2, 4, 5, 10, 11}}, {"P", {1, 2}}, {"O", {1, 2}},
                                         {"B", {2, 3, 4, 6, 7, 15, 16}}, {"T", {2, 3, 4, 7, 15, 16}}};
    QSet<QString> kinds;
    for (const QVariantMap& r : sys.rows("SELECT lorp, type, cname FROM adjusttype2")) {
        const QString k = r["lorp"].toString();
        kinds.insert(k);
        ASSERT_TRUE(codes.contains(k)) << k;
        EXPECT_TRUE(codes[k].contains(r["type"].toInt())) << r["cname"].toString();
        EXPECT_FALSE(r["cname"].toString().isEmpty());
    }
    // The ASSERT in the loop lets through only the five keys of codes, so five distinct kinds mean
    // that each one occurs.
    EXPECT_EQ(kinds.size(), 5);
}

TEST_F(DemoSet, HasTheCurrentLayoutAndTheRowsNoFunctionCreates)
{
    Database fresh;
    fresh.open(":memory:");
    createBusinessSchema(fresh);
    EXPECT_EQ(tv::test::describeSchema(db), tv::test::describeSchema(fresh));
    expectTextsFit(db, businessTables());

    EXPECT_DOUBLE_EQ(db.scalar("SELECT version FROM general").toDouble(), 5.093);
    EXPECT_EQ(count("SELECT count(*) FROM general"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM gentemp WHERE country='AUS'"), 1);
    EXPECT_EQ(db.scalar("SELECT yrstartdate FROM general").toString(), "2026-07-01");
    // The plan runs over 2026, 2027 and 2028; the enterprise test below rests its factor of three
    // and its year range on this.
    EXPECT_EQ(count("SELECT firstyear FROM general"), 2026);
    EXPECT_EQ(count("SELECT lastyear FROM general"), 2028);
    EXPECT_EQ(count("SELECT count(*) FROM bands"), 12);
    EXPECT_EQ(db.scalar("SELECT group_concat(CAST(nbandno AS INTEGER)) FROM (SELECT nbandno FROM bands ORDER BY rid)").toString(),
              "1,2,3,4,5,6,7,8,9,10,11,12");
    EXPECT_EQ(db.scalar("SELECT group_concat(typeshort, '') FROM (SELECT typeshort FROM type ORDER BY rid)").toString(), "CPBTO");
    EXPECT_EQ(db.scalar("SELECT group_concat(num) FROM (SELECT num FROM taxscales ORDER BY rid)").toString(), "1,2,3,4,5");
    EXPECT_EQ(count("SELECT count(*) FROM scenario WHERE scenid=1"), 1);
    EXPECT_EQ(count("SELECT num10 FROM general"), 1);
    EXPECT_EQ(db.scalar("SELECT cname FROM prodtype WHERE num=2").toString(), "Animals");
    // The rows the chain writes are there as in an upgraded set.
    EXPECT_EQ(count("SELECT count(*) FROM croppnames"), 20);
    EXPECT_EQ(count("SELECT count(*) FROM scenariorisk"), 1000);
    // The sequences hand out no id in use.
    struct Seq { const char* name; const char* table; const char* id; } seqs[] = {
        {"nominal", "nominal", "nglid"}, {"entone", "entone", "entid"}, {"ent", "ent", "entid"},
        {"trad", "trad", "ntradno"}, {"assets", "assets", "nnom"}};
    // The counter must lie above the highest id, not equal it: with 7 as the highest id, 7 fails
    // and 8 passes. For an empty table max gives NULL, which coalesce turns into 0, so the counter
    // must still be at least 1.
    for (const Seq& q : seqs)
        EXPECT_GT(db.scalar("SELECT nprevno FROM counter WHERE cfilename=?", {q.name}).toInt(),
                  db.scalar(QStringLiteral("SELECT coalesce(max(%1), 0) FROM %2").arg(q.id, q.table)).toInt())
            << q.name;
}

TEST_F(DemoSet, ChartHasFixedRowsSignsOfItsBandsAndLinkedTradingAccounts)
{
    EXPECT_EQ(count("SELECT count(*) FROM nominal WHERE nglid=1 AND nband=10"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM nominal WHERE nglid=2 AND nband=8"), 1);
    EXPECT_GE(count("SELECT count(*) FROM nominal"), 38);
    for (int b = 1; b <= 12; ++b)
        EXPECT_GE(count(QStringLiteral("SELECT count(*) FROM nominal WHERE nband=%1").arg(b)), 1) << "band " << b;
    // Every row carries its band's sign; liabilities pay out (a line on them is
    // a repayment) but the GST account keeps +1 for the settlement it takes.
    EXPECT_EQ(count("SELECT count(*) FROM nominal n JOIN bands b ON b.nbandno=n.nband WHERE n.npr<>b.npr AND n.nglid<>2"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM nominal WHERE nglid=2 AND npr=1"), 1);
    // Pins the signs themselves, since the join above only shows that both tables agree. Eleven of
    // the twelve bands are listed; band 5, the trading accounts, is held only to that agreement.
    EXPECT_EQ(count("SELECT count(*) FROM bands WHERE (nbandno IN (1,3,10,11) AND npr<>1) OR (nbandno IN (2,4,6,7,8,9,12) AND npr<>-1)"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM nominal WHERE cvatcode NOT IN ('S','E')"), 0);
    EXPECT_EQ(count("SELECT count(DISTINCT cname) FROM nominal"), count("SELECT count(*) FROM nominal"));
    EXPECT_EQ(count("SELECT count(*) FROM nominal WHERE sht<>'' AND sht<>upper(sht)"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM (SELECT sht FROM nominal WHERE sht<>'' GROUP BY sht HAVING count(*)>1)"), 0);
    // Shows that norder runs band by band: the bands listed by norder alone must equal those
    // listed by band first. Rows in bands 1, 1, 2 pass, while 1, 2, 1 is compared with 1, 1, 2 and
    // fails.
    EXPECT_EQ(db.scalar("SELECT group_concat(CAST(nband AS INTEGER)) FROM (SELECT nband FROM nominal ORDER BY norder)").toString(),
              db.scalar("SELECT group_concat(CAST(nband AS INTEGER)) FROM (SELECT nband FROM nominal ORDER BY nband, norder)").toString());

    // Trading accounts: band 5, each with a band-1 sales and a band-2 purchase
    // row owned by it, and an enterprise whose account it is.
    const auto accounts = db.rows("SELECT nglid, nsc, npc, clps, entid FROM nominal WHERE nband=5");
    EXPECT_EQ(accounts.size(), 6);
    for (const QVariantMap& a : accounts) {
        const int id = a["nglid"].toInt();
        SCOPED_TRACE(id);
        // The links run both ways. The account's nsc names its sales row, and that row holds the
        // account's id in both nsc and npc, which is why %2 appears twice: for account 50 with nsc
        // 51, row 51 must hold 50 in both fields. The purchase row is found the same way through
        // npc.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM nominal WHERE nglid=%1 AND nband=1 AND nsc=%2 AND npc=%2 AND notav=1 AND clps='%3'")
                            .arg(a["nsc"].toInt()).arg(id).arg(a["clps"].toString())), 1);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM nominal WHERE nglid=%1 AND nband=2 AND nsc=%2 AND npc=%2 AND notav=1 AND clps='%3'")
                            .arg(a["npc"].toInt()).arg(id).arg(a["clps"].toString())), 1);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM entone WHERE entid=%1 AND nglid=%2").arg(a["entid"].toInt()).arg(id)), 1);
        const QString lorp = db.scalar("SELECT lorp FROM entone WHERE entid=?", {a["entid"]}).toString();
        // Only type C expects P here; every other type expects L, type P included.
        EXPECT_EQ(a["clps"].toString(), lorp == "C" ? "P" : "L");
    }
    // The nominated rows are in the bands they belong to.
    struct Nom { const char* field; QList<int> bands; } noms[] = {{"num1", {8}}, {"num3", {4}}, {"num4", {4}}, {"num5", {3}},
                                                                   {"num6", {12, 8}}, {"num7", {11}}, {"num8", {10}}, {"num9", {6}}};
    for (const Nom& n : noms) {
        const int band = db.scalar(QStringLiteral("SELECT nband FROM nominal WHERE nglid=(SELECT %1 FROM general)").arg(n.field)).toInt();
        EXPECT_TRUE(n.bands.contains(band)) << n.field << " names a row of band " << band;
    }
    EXPECT_EQ(count("SELECT count(*) FROM nominal WHERE land=1 AND (nband<>7 OR cvatcode<>'E')"), 0);
}

TEST_F(DemoSet, EnterprisesOfEveryTypeWithThreePlanYearsAndPaddocks)
{
    for (const char* t : {"C", "P", "B", "T", "O"})
        EXPECT_GE(count(QStringLiteral("SELECT count(*) FROM entone WHERE lorp='%1'").arg(t)), 2) << t;
    // The LEFT JOIN keeps an enterprise whose type code has no row in type; an inner join would
    // drop it and the count would stay 0.
    EXPECT_EQ(count("SELECT count(*) FROM entone e LEFT JOIN type t ON t.typeshort=e.lorp WHERE t.typename IS NULL OR t.typename<>e.lorpname"), 0);
    // One Used row per enterprise and year, copying its enterprise.
    EXPECT_EQ(count("SELECT count(*) FROM ent"), 3 * count("SELECT count(*) FROM entone"));
    EXPECT_EQ(count("SELECT count(*) FROM (SELECT entone, nyear FROM ent GROUP BY entone, nyear HAVING count(*)>1)"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM ent WHERE nyear NOT BETWEEN 2026 AND 2028 OR lused<>1"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM ent y JOIN entone e ON e.entid=y.entone "
                    "WHERE y.cname<>e.cname OR y.lorp<>e.lorp OR y.lorpname<>e.lorpname OR y.nglid<>e.nglid OR y.baseyear<>e.baseyear"), 0);
    EXPECT_EQ(count("SELECT max(nyear) FROM ent"), count("SELECT lastyear FROM general"));
    // Paddock use points at a crop or pasture enterprise-year of the same year.
    EXPECT_GE(count("SELECT count(*) FROM paddock"), 4);
    // padd.entid is the id of an ent row, which belongs to one year, and not of an entone row;
    // hence the comparison of years through the join.
    EXPECT_EQ(count("SELECT count(*) FROM padd p LEFT JOIN ent e ON e.entid=p.entid "
                    "WHERE e.entid IS NULL OR e.nyear<>p.nyear OR e.lorp<>p.lorp OR p.lorp NOT IN ('C','P')"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM padd p JOIN paddock k ON k.paddid=p.paddid WHERE k.cname<>p.cname"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM (SELECT paddid, nyear FROM padd GROUP BY paddid, nyear HAVING count(*)>1)"), 0);
    // Sizes agree with the paddocks allocated.
    EXPECT_EQ(count("SELECT count(*) FROM entsize s WHERE s.nsize <> (SELECT sum(k.usable) FROM padd p JOIN paddock k ON k.paddid=p.paddid "
                    "JOIN ent e ON e.entid=p.entid WHERE e.entone=s.entid AND p.nyear=s.nyear)"), 0);
}

TEST(ShippedDataSets, AskForNoBackupBeforeAnythingChanged)
{
    // The exit asks for a backup while general.num46 is not 0; a data set as
    // it ships has nothing to back up.
    QStringList sets;
    // Each direct subfolder that holds a data.db is tested, so a new data set is covered without a
    // change here. The names are collected because a loop that finds nothing would otherwise pass.
    for (const QFileInfo& d : QDir(tv::test::shippedDir()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!QFileInfo::exists(d.filePath() + "/data.db"))
            continue;
        sets << d.fileName();
        Database db;
        db.open(d.filePath() + "/data.db", true);
        EXPECT_EQ(db.scalar("SELECT count(*) FROM general WHERE coalesce(num46, 0) <> 0").toInt(), 0) << d.fileName().toStdString();
    }
    EXPECT_TRUE(sets.contains("demobkup")) << sets.join(", ").toStdString();
}

TEST_F(DemoSet, TheUpgradeAtStartFillsTheAdjustmentTypes)
{
    // Declared before the databases, so it is destroyed after them and the folder is removed last.
    QTemporaryDir dir;
    const QString copy = dir.filePath("data.db");
    QFile::copy(shipped("demobkup/data.db"), copy);
    Database data, sys;
    data.open(copy, true);
    sys.open(shipped("sysdata/sysdata.db"), true);
    shell::upgradeDatabase(data, sys, copy);
    // The demonstration set is already at 5.093, so it is the refresh that fills the table. Equal
    // counts also require that the set has no types of its own, since the refresh keeps those.
    EXPECT_EQ(data.scalar("SELECT count(*) FROM adjusttype").toInt(), sys.scalar("SELECT count(*) FROM adjusttype2").toInt());
}
