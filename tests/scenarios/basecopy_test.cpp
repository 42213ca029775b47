/*
 * Copies base-year lines, movements and transfers into later plan years on real databases and
 * compares the result with the base year, with a second copy or with figures worked by hand.
 * copyBaseYear clears the target year, writes each enterprise's rows under its enterprise-year of
 * that year, applies percentages if asked and recalculates the accounts in trad and tradpl, which
 * is why many checks read the accounts and not only the copied rows. Where two forms of the copy
 * are compared, each runs on its own farm, since a copy changes the database it works on. Movement
 * and account keys are built from the year's index, with 2026 as 1, times 10,000.
 */
#include "businesssetup/enterprises.h"
#include "scenarios/basecopy.h"
#include "scenarios/scenarios.h"
#include "sessionfixture.h"
#include "store/error.h"
#include "store/numbers.h"
#include "trading/recalc.h"

#include <gtest/gtest.h>

using namespace tv;
using namespace tv::scenarios;

namespace {

// The demonstration farm (plan years 2026 to 2028, every enterprise starting
// in 2026; enterprise e has enterprise-year e, 10 + e and 20 + e) with a
// capital line in 2026 and one in 2027, and the farm-stay cottage (10)
// starting only in 2028 with lines of its own in 2027 and 2028.
struct CopyFarm {
    CopyFarm()
    {
        // The four lines are bystanders that a copy must neither repeat nor remove. The first two
        // are capital lines (nca = 1) and the others belong to enterprise-years 20 and 30, the
        // cottage's rows of 2027 and 2028.
        db.exec("INSERT INTO items (num, nglid, npr, nyear, entid, nband, descp, qnt, amt, nmth, paddid, ldelete, nca) "
                "VALUES (9001, 702, -1, 2026, 0, 7, 'Header bought', 1, 90000, 3, 0, 0, 1),"
                "(9002, 702, -1, 2027, 0, 7, 'Ute bought', 1, 40000, 5, 0, 0, 1),"
                "(9003, 109, 1, 2027, 20, 1, 'Cottage 2027', 1, 700, 1, 0, 0, 0),"
                "(9004, 109, 1, 2028, 30, 1, 'Cottage 2028', 1, 800, 1, 0, 0, 0)");
        // The start year is held in ent and in entone, and the rows before it are marked unused,
        // so all three updates are needed for a consistent late starter.
        db.exec("UPDATE ent SET lused = 0 WHERE entone = 10 AND nyear < 2028");
        db.exec("UPDATE ent SET baseyear = 2028 WHERE entone = 10");
        db.exec("UPDATE entone SET baseyear = 2028 WHERE entid = 10");
    }
    int count(const QString& sql, const QVariantList& binds = {}) { return db.scalar(sql, binds).toInt(); }
    // The totals are taken with SQL total(), which gives 0 and not NULL when no row matches, so an
    // empty set compares as a plain 0.
    double sum(const QString& sql, const QVariantList& binds = {}) { return db.scalar(sql, binds).toDouble(); }

    // Has to stay declared before db, because members are initialised in order of declaration and
    // db refers into this fixture.
    test::SessionFixture f;
    store::Database& db = f.s.db;
};

// Rows of a year without their ids, for comparing two copies.
QList<QVariantMap> rowsOf(store::Database& db, const QString& table, const QString& cols, int year)
{
    // Sorting by the very columns that are selected makes the order independent of ids and of the
    // order of writing, while duplicates still count.
    return db.rows("SELECT " + cols + " FROM " + table + " WHERE nyear = ? ORDER BY " + cols, {year});
}

// These lists leave out num and rid, since a repeated copy may number its rows afresh although
// their content is the same.
const char* kLineCols = "nglid, npr, entid, nband, descp, qnt, amt, nmth, paddid, nca";
// areaperc and avev are missing here on purpose: the first-year form writes them as 0 and the full
// copy carries them over, so that test checks them separately.
const char* kMoveCols = "nglid, descp, npr, ntradno, qnt, amt, mth, entid, trad, lorp, yrno, ratid, paddid, avevalue";
const char* kTransferCols = "within, tradfrom, tradto, subfrom, subto, qnt, amount, lorp, entfrom, entto, yrnof, yrnot, npr";

// Everything the copy may write, ids included.
QList<QVariantMap> everything(store::Database& db)
{
    // Includes the counter table, so a failed copy that had only moved the id allocator would be
    // noticed too.
    QList<QVariantMap> all;
    for (const char* t : {"items", "ltradmov", "transfers", "trad", "tradpl", "counter"})
        all << db.rows(QString("SELECT * FROM %1 ORDER BY rid").arg(t));
    return all;
}

// Works on its own copy of the list. It is for tables that a second copy may fill again under
// other row ids.
QList<QVariantMap> withoutRid(QList<QVariantMap> rows)
{
    for (QVariantMap& r : rows)
        r.remove("rid");
    return rows;
}

// A copy without percentages, used as the reference that adjusted copies are measured against.
// Scaling by enterprise size still takes place with it.
CopyOptions plainCopy()
{
    CopyOptions o = CopyOptions::withAdjustments(1); // "Original" has no percentages
    o.adjust = false;
    return o;
}

} // namespace

TEST(BaseYearCopy, CopiesEachEnterpriseFromItsBaseYearIntoItsOwnRows)
{
    CopyFarm farm;
    store::Database& db = farm.db;
    // Both maxima are read before the copy, and topMove also before movement 900 is added, so that
    // row does not count in the id expected for the first new movement.
    const int topLine = farm.count("SELECT max(num) FROM items");
    const int topMove = farm.count("SELECT max(num) FROM ltradmov");
    db.exec("INSERT INTO ltradmov (num, nglid, nyear, entid, ntradno, trad, lorp, qnt, amt, mth, yrno) "
            "VALUES (900, 101, 2027, 11, 1, 501, 'C', 9, 9, 1, 20001)"); // typed into 2027 by hand: goes
    const CopyResult r = copyBaseYear(db, {2027}, plainCopy());
    EXPECT_EQ(r.years, QList<int>{2027});
    EXPECT_TRUE(r.passedOver.isEmpty());

    // Lines: each enterprise's base-year lines under its 2027 row, the same amounts.
    for (int e = 1; e <= 9; ++e) {
        // Enterprise e has row e in 2026 and row 10 + e in 2027. The loop stops at 9 because
        // enterprise 10, the cottage, has 2028 as its base year and is not copied here.
        SCOPED_TRACE(e);
        EXPECT_EQ(farm.count("SELECT count(*) FROM items WHERE nyear = 2027 AND entid = ?", {10 + e}),
                  farm.count("SELECT count(*) FROM items WHERE nyear = 2026 AND entid = ? AND nca <> 1", {e}));
        EXPECT_EQ(farm.sum("SELECT total(amt) FROM items WHERE nyear = 2027 AND entid = ?", {10 + e}),
                  farm.sum("SELECT total(amt) FROM items WHERE nyear = 2026 AND entid = ? AND nca <> 1", {e}));
    }
    EXPECT_EQ(rowsOf(db, "items", "nglid, npr, nband, descp, qnt, amt, nmth, paddid", 2027).size(),
              farm.count("SELECT count(*) FROM items WHERE nyear = 2027"));
    EXPECT_EQ(farm.count("SELECT count(*) FROM items WHERE nyear = 2027 AND entid = 0 AND nca = 0"),
              farm.count("SELECT count(*) FROM items WHERE nyear = 2026 AND entid = 0 AND nca = 0"))
        << "the first year's non-enterprise lines";
    EXPECT_EQ(farm.count("SELECT count(*) FROM items WHERE descp = 'Header bought'"), 1) << "capital lines are not copied";
    EXPECT_EQ(farm.count("SELECT count(*) FROM items WHERE descp = 'Ute bought'"), 1) << "and those of the year stay";
    EXPECT_EQ(farm.count("SELECT count(*) FROM items WHERE descp IN ('Cottage 2027', 'Cottage 2028')"), 2) << "the cottage starts later";
    // The filter takes out the 2027 lines that were there before: the capital line by nca and the
    // cottage line by entid 20. What is left are the copied lines, and their ids must follow the
    // former maximum directly.
    EXPECT_EQ(farm.count("SELECT min(num) FROM items WHERE nyear = 2027 AND nca = 0 AND entid <> 20"), topLine + 1);
    EXPECT_GT(farm.count("SELECT nprevno FROM counter WHERE cfilename = 'items'"), farm.count("SELECT max(num) FROM items"))
        << "the allocator has moved past every line written";

    // Movements: keys of year index 2; the fed-out wheat names the lambs' 2027 row.
    EXPECT_EQ(farm.count("SELECT count(*) FROM ltradmov WHERE nyear = 2027"),
              farm.count("SELECT count(*) FROM ltradmov WHERE nyear = 2026"));
    // 2027 has year index 2, so the movement with ntradno 3 must carry the key 2 x 10,000 + 3 =
    // 20003.
    EXPECT_EQ(farm.count("SELECT count(*) FROM ltradmov WHERE nyear = 2027 AND yrno <> 20000 + ntradno"), 0);
    EXPECT_EQ(farm.count("SELECT count(*) FROM ltradmov WHERE num = 900"), 0);
    // On a fed-out movement mth holds an enterprise-year, not a month, so it has to be moved to
    // the target year like entid: 18 is 10 + 8, the 2027 row of enterprise 8.
    EXPECT_EQ(farm.count("SELECT mth FROM ltradmov WHERE nyear = 2027 AND nglid = -3 AND ntradno = 1"), 18);
    EXPECT_EQ(farm.count("SELECT min(num) FROM ltradmov WHERE nyear = 2027"), topMove + 1)
        << "ids go on from the largest left after the clear";
    EXPECT_EQ(farm.count("SELECT count(*) FROM ltradmov WHERE nyear = 2027 AND entid NOT BETWEEN 11 AND 19"), 0);

    // Transfers: births out of the pool keyed 2 x 10000 - 1, enterprise-years of 2027.
    EXPECT_EQ(farm.count("SELECT count(*) FROM transfers WHERE nyear = 2027"),
              farm.count("SELECT count(*) FROM transfers WHERE nyear = 2026"));
    EXPECT_EQ(farm.count("SELECT count(*) FROM transfers WHERE nyear = 2027 AND subfrom = -1 AND yrnof <> 19999"), 0);
    EXPECT_EQ(farm.count("SELECT count(*) FROM transfers WHERE nyear = 2027 AND (entfrom NOT BETWEEN 11 AND 19 "
                         "OR entto NOT BETWEEN 11 AND 19)"),
              0);
    // The births of the ewes' account came from the base year.
    EXPECT_EQ(farm.sum("SELECT bbthn FROM tradpl WHERE nglidno = 20503"), 1700);
}

TEST(BaseYearCopy, AnEnterpriseWithoutAUsedRowInTheYearIsClearedAndNamed)
{
    CopyFarm farm;
    store::Database& db = farm.db;
    // Row 22 is 20 + 2, enterprise 2 in 2028. Its base-year rows exist, but there is no used row
    // to put them under.
    db.exec("UPDATE ent SET lused = 0 WHERE entid = 22"); // canola not grown in 2028
    const CopyResult r = copyBaseYear(db, {2028}, plainCopy());
    EXPECT_EQ(r.passedOver, QStringList{"Canola (2028)"});
    // Looks under all three rows of the enterprise, so a copy that kept the 2026 or 2027 id while
    // writing 2028 as the year would be found as well.
    EXPECT_EQ(farm.count("SELECT count(*) FROM items WHERE nyear = 2028 AND entid IN (2, 12, 22)"), 0);
    EXPECT_EQ(farm.count("SELECT count(*) FROM ltradmov WHERE nyear = 2028 AND entid IN (2, 12, 22)"), 0);
    EXPECT_EQ(farm.count("SELECT count(*) FROM items WHERE descp = 'Cottage 2028'"), 1)
        << "an enterprise whose base year is the year itself is left alone";
}

TEST(BaseYearCopy, CopyingTwiceEqualsCopyingOnceAndAllYearsEqualsEachInTurn)
{
    // Three equal farms: one copied once, one copied again over its own result, and one copied a
    // year at a time.
    CopyFarm once, twice, inTurn;
    for (CopyFarm* farm : {&once, &twice, &inTurn})
        farm->db.exec("UPDATE general SET num10 = 4"); // the demonstration's percentages
    const CopyOptions o = CopyOptions::withAdjustments(4);
    copyBaseYear(once.db, {2027, 2028}, o);
    copyBaseYear(twice.db, {2027, 2028}, o);
    // The second run has to clear what the first wrote and must start again from the base year. If
    // it worked on the copied figures, the percentages would be applied twice.
    copyBaseYear(twice.db, {2027, 2028}, o);
    copyBaseYear(inTurn.db, {2027}, o);
    copyBaseYear(inTurn.db, {2028}, o);
    for (int year : {2027, 2028}) {
        SCOPED_TRACE(year);
        EXPECT_EQ(rowsOf(twice.db, "items", kLineCols, year), rowsOf(once.db, "items", kLineCols, year));
        EXPECT_EQ(rowsOf(twice.db, "ltradmov", kMoveCols, year), rowsOf(once.db, "ltradmov", kMoveCols, year));
        EXPECT_EQ(rowsOf(twice.db, "transfers", kTransferCols, year), rowsOf(once.db, "transfers", kTransferCols, year));
    }
    for (const char* t : {"trad", "tradpl"})
        EXPECT_EQ(withoutRid(twice.db.rows(QString("SELECT * FROM %1 ORDER BY rid").arg(t))),
                  withoutRid(once.db.rows(QString("SELECT * FROM %1 ORDER BY rid").arg(t))));
    // Compared with ids, unlike the repeated copy: both farms write the same rows in the same
    // order, so even the allocator must end at the same place.
    EXPECT_EQ(everything(inTurn.db), everything(once.db)) << "one recalculation at the end changes no figure";
    // The scenario changed something: wheat's 2027 sale price is up 5 %.
    EXPECT_NE(once.db.scalar("SELECT total(amt) FROM ltradmov WHERE nyear = 2027 AND nglid = 101").toDouble(),
              once.db.scalar("SELECT total(amt) FROM ltradmov WHERE nyear = 2026 AND nglid = 101").toDouble());
}

TEST(BaseYearCopy, AFailureHalfWayLeavesEveryTableAsItWas)
{
    CopyFarm farm;
    store::Database& db = farm.db;
    const auto before = everything(db);
    // Lets 2027 go through and stops at the first transfer of 2028. RAISE(ABORT) undoes only the
    // failing statement, so taking back the earlier writes is left to the copy itself. The trigger
    // is temporary and sits on this connection only.
    db.exec("CREATE TEMP TRIGGER failcopy BEFORE INSERT ON transfers WHEN NEW.nyear = 2028 "
            "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    try {
        copyBaseYear(db, {2027, 2028}, CopyOptions::withAdjustments(4));
        // FAIL records the failure and returns from the test; it throws nothing, so the catch
        // below cannot swallow it.
        FAIL() << "the copy reported success";
    } catch (const Error& e) {
        // The text must name the year that failed, since several were asked for.
        EXPECT_TRUE(e.text().contains("2028")) << e.text().toStdString();
    }
    EXPECT_EQ(everything(db), before);
    db.exec("DROP TRIGGER failcopy");
    // A target year has to come after the base year and be one of the plan years. Both refusals
    // must happen before anything is written, as the last comparison shows.
    EXPECT_THROW(copyBaseYear(db, {2026}, plainCopy()), Error) << "the base year is no target";
    EXPECT_THROW(copyBaseYear(db, {2029}, plainCopy()), Error);
    EXPECT_EQ(everything(db), before);
}

TEST(BaseYearCopy, MovementRules)
{
    // codes are applied one after another to the same movement. The last three values of in and
    // want are qnt, amt and avevalue; areaB is the base year's area and areaY that of the target
    // year.
    struct Case {
        const char* what;
        QString lorp;
        QList<std::pair<int, double>> codes; // code, percentage, in stored order
        AdjustedMovement in;
        double areaB, areaY;
        AdjustedMovement want;
    };
    // The chart rows of livestock sales and purchases. Codes 15 and 16 each act on one of them
    // only, which is why a sale percentage on a P movement changes nothing.
    const int S = 103, P = 203;
    // A 0 % row is not the same as no row. The factor is 1, but the rule still runs: the unit
    // price is rounded to two decimals before the amount is worked out again, and a yield takes on
    // the new area, so 15,000 on 100 ha becomes 18,000 on 120.
    const Case cases[] = {
        // 1,234 x 1.1 = 1,357.4
        {"crop sale price +10 %", "C", {{1, 10}}, {101, 1, 2.2, 1234, 0}, 0, 0, {101, 1, 2.2, 1357, 0}},
        // u = 15,000 / 2.5 / 100 = 60.00; 2.5 x 1.1 = 2.75; 60 x 2.75 x 120 = 19,800
        {"crop yield +10 %", "C", {{5, 10}}, {101, 1, 2.5, 15000, 0}, 100, 120, {101, 1, 2.75, 19800, 0}},
        // 0 %: the yield stays, the amount follows the new area: 60 x 2.5 x 120
        {"crop yield 0 %, larger area", "C", {{5, 0}}, {101, 1, 2.5, 15000, 0}, 100, 120, {101, 1, 2.5, 18000, 0}},
        // 10: 200 x 1.1 = 220 units, 5,000 / 200 = 25.00 kept; 11: 25 x 1.2 = 30.00, 220 x 30 = 6,600
        {"fed out: quantity then value", "C", {{10, 10}, {11, 20}}, {-3, 0, 200, 5000, 0}, 0, 0, {-3, 0, 220, 6600, 25}},
        // 11: 5,000 / 200 = 25 x 1.2 = 30, 200 x 30 = 6,000; 10: 6,000 / 200 = 30.00 kept, 220 units
        {"fed out: value then quantity", "C", {{11, 20}, {10, 10}}, {-3, 0, 200, 5000, 0}, 0, 0, {-3, 0, 220, 6000, 30}},
        {"fed out 0 % rounds the quantity", "C", {{10, 0}}, {-3, 0, 12.6, 500, 0}, 0, 0, {-3, 0, 13, 500, 39.68}},
        // 4.5 and 7.5 round away from zero
        {"deaths +50 %", "B", {{7, 50}}, {-1, 0, 3, 0, 0}, 0, 0, {-1, 0, 5, 0, 0}},
        {"deaths +50 %, 5 head", "T", {{7, 50}}, {-1, 0, 5, 0, 0}, 0, 0, {-1, 0, 8, 0, 0}},
        // a = 57,000 / 380 = 150.00; 380 x 1.1 = 418; 418 x 150 = 62,700
        {"numbers sold +10 %", "B", {{15, 10}}, {S, 1, 380, 57000, 0}, 0, 0, {S, 1, 418, 62700, 0}},
        // 0 %: 1,001 / 400 = 2.5025 -> 2.50 a head, 400 x 2.50 = 1,000
        {"numbers bought 0 %", "T", {{16, 0}}, {P, 2, 400, 1001, 0}, 0, 0, {P, 2, 400, 1000, 0}},
        {"livestock sale price -10 %", "B", {{3, -10}}, {S, 1, 380, 57000, 0}, 0, 0, {S, 1, 380, 51300, 0}},
        {"a code on another movement", "B", {{15, 10}}, {P, 2, 380, 57000, 0}, 0, 0, {P, 2, 380, 57000, 0}},
        // Divisors of 0 leave the movement as the copy made it.
        {"yield with no quantity", "C", {{5, 10}}, {101, 1, 0, 900, 0}, 100, 120, {101, 1, 0, 900, 0}},
        {"yield with no base-year area", "C", {{5, 10}}, {101, 1, 2.5, 15000, 0}, 0, 120, {101, 1, 2.5, 15000, 0}},
        {"fed out with no quantity", "C", {{10, 10}, {11, 10}}, {-3, 0, 0, 500, 0}, 0, 0, {-3, 0, 0, 500, 0}},
        {"numbers sold with no head", "B", {{15, 10}}, {S, 1, 0, 400, 0}, 0, 0, {S, 1, 0, 400, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdjustedMovement m = c.in;
        // Order matters because each code starts from the quantity and amount the one before it
        // left. In the two fed-out cases the same percentages end at 6,600 or at 6,000. A
        // percentage of 10 is passed on as the factor 1.1.
        for (const auto& [code, pct] : c.codes)
            adjustMovement(m, c.lorp, code, (100 + pct) / 100.0, c.areaB, c.areaY, S, P);
        EXPECT_DOUBLE_EQ(m.qnt, c.want.qnt);
        EXPECT_DOUBLE_EQ(m.amt, c.want.amt);
        EXPECT_DOUBLE_EQ(m.avevalue, c.want.avevalue);
    }
}

TEST(BaseYearCopy, AdjustmentsOfLinesBirthsAndDefaultRowsAndNumbersThatReachTheAccounts)
{
    CopyFarm plain, adjusted;
    const int s = createScenario(adjusted.db, "Test");
    // Stores one percentage for 2027 in the new scenario, on the adjusted farm only. type selects
    // the rule and is not the description number in the key: 10005023 is the first later year,
    // enterprise 5, description 23, while its type is 6.
    auto pct = [&](qint64 num, int entone, int type, double change, int nglid = 0, const char* lorp = "B") {
        adjusted.db.exec("INSERT INTO adjustyear (num, scenid, nyear, nchange, entone, type, nglid, lorp) "
                         "VALUES (?, ?, 2027, ?, ?, ?, ?, ?)",
                         {num, s, change, entone, type, nglid, lorp});
    };
    pct(10005023, 5, 6, 10);               // ewes' births +10 %
    pct(10005025, 5, 15, 10);              // ewes' numbers sold +10 %
    pct(10001003, 1, 2, 10, 0, "C");       // wheat's costs +10 %
    pct(10001004, 1, 4, 0, 0, "C");        // a 0 % row
    pct(19000401, 0, 90, -5, 401, "D");    // wages -5 %
    copyBaseYear(plain.db, {2027}, plainCopy());
    copyBaseYear(adjusted.db, {2027}, CopyOptions::withAdjustments(s));
    // Runs one query on both farms and gives the plain figure first, the adjusted one second.
    auto both = [&](const QString& sql) { return std::pair{plain.sum(sql), adjusted.sum(sql)}; };

    // Births 1,700 x 1.1; the two pool transfers of 850 become 935 each.
    EXPECT_EQ(adjusted.sum("SELECT bbthn FROM tradpl WHERE nglidno = 20503"), 1870);
    // The same 1,870 has to turn up in three places: bbthn and bbthnout of the account, and the
    // pool transfers they go with.
    EXPECT_EQ(adjusted.sum("SELECT bbthnout FROM tradpl WHERE nglidno = 20503"), 1870);
    EXPECT_EQ(adjusted.sum("SELECT total(qnt) FROM transfers WHERE nyear = 2027 AND tradfrom = 503 AND subfrom = -1"), 1870);

    // Wheat's costs: each line of bands 2 and 4 x 1.1, whole units.
    const auto lines = adjusted.db.rows("SELECT i.amt FROM items i JOIN nominal n ON n.nglid = i.nglid "
                                        "WHERE i.nyear = 2027 AND i.entid = 11 AND n.nband IN (2, 4) ORDER BY i.num");
    const auto base = plain.db.rows("SELECT i.amt FROM items i JOIN nominal n ON n.nglid = i.nglid "
                                    "WHERE i.nyear = 2027 AND i.entid = 11 AND n.nband IN (2, 4) ORDER BY i.num");
    // Pairs the lines by position, which works because both farms copy them in the same order.
    // Equal sizes keep the index valid, and a list without lines would let the loop pass without
    // checking anything.
    ASSERT_EQ(lines.size(), base.size());
    ASSERT_FALSE(lines.isEmpty());
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].value("amt").toDouble(), roundTo(base[i].value("amt").toDouble() * 1.1, 0));
    const auto [seed, seedAdjusted] = both("SELECT total(amt) FROM ltradmov WHERE nyear = 2027 AND entid = 11 AND nglid = -2");
    EXPECT_EQ(seedAdjusted, seed) << "0 %";

    // Wages -5 % on the year's non-enterprise lines only.
    const auto [wages, wagesAdjusted] = both("SELECT total(amt) FROM items WHERE nyear = 2027 AND entid = 0 AND nglid = 401");
    ASSERT_GT(wages, 0);
    // Each line is rounded to whole units and can be off by half a unit, so the allowance for the
    // total grows with the number of lines.
    EXPECT_NEAR(wagesAdjusted, wages * 0.95, 0.5 * adjusted.count("SELECT count(*) FROM items WHERE nyear = 2027 AND nglid = 401"));
    // The percentage is stored for 2027 and only 2027 is copied, so 2028 must be the same on both
    // farms.
    EXPECT_EQ(adjusted.sum("SELECT total(amt) FROM items WHERE nyear = 2028 AND nglid = 401"),
              plain.sum("SELECT total(amt) FROM items WHERE nyear = 2028 AND nglid = 401"));

    // Ewes sold: 380 head become 418 at 150.00, and every other sale on the
    // sheep sales row likewise; the subclasses and the account count the new
    // head, so the closing number and the profit follow them.
    EXPECT_EQ(adjusted.sum("SELECT qnt FROM ltradmov WHERE nyear = 2027 AND nglid = 103 AND ntradno = 3"), 418);
    EXPECT_EQ(adjusted.sum("SELECT amt FROM ltradmov WHERE nyear = 2027 AND nglid = 103 AND ntradno = 3"), 62700);
    const auto [sold, soldAdjusted] = both("SELECT bsalen FROM trad WHERE yrno = 20003");
    // Key 20003 is movement 3 of 2027, and the difference is 418 - 380 = 38 head.
    EXPECT_EQ(soldAdjusted - sold, 38);
    const QString sales = "SELECT total(%1) FROM ltradmov WHERE nyear = 2027 AND nglid = 103";
    const auto [head, headAdjusted] = both(sales.arg("qnt"));
    const auto [cash, cashAdjusted] = both(sales.arg("amt"));
    ASSERT_GT(headAdjusted, head);
    const auto [closing, closingAdjusted] = both("SELECT bclosn FROM tradpl WHERE nglidno = 20503");
    // The extra sales lower the closing number and the extra births, 1,870 - 1,700 = 170, raise
    // it.
    EXPECT_EQ(closingAdjusted, closing - (headAdjusted - head) + 170) << "more sold, 170 more born";
    const auto [profit, profitAdjusted] = both("SELECT bplman FROM tradpl WHERE nglidno = 20503");
    const auto [value, valueAdjusted] = both("SELECT bclosvman FROM tradpl WHERE nglidno = 20503");
    EXPECT_EQ(profitAdjusted - profit, (cashAdjusted - cash) + (valueAdjusted - value))
        << "the sales and the closing value as they follow";
    // 30503 is the same account in 2028. That year was not copied, so its opening can only follow
    // if the recalculation carries on past the copied year.
    const auto [opening, openingAdjusted] = both("SELECT bopenn FROM tradpl WHERE nglidno = 30503");
    EXPECT_EQ(openingAdjusted - opening, closingAdjusted - closing) << "the next year opens with the new closing";
}

TEST(BaseYearCopy, TheFirstFormCopiesTheFirstYearAsTheCopyDoesBeforeAdjusting)
{
    CopyFarm first, full;
    // Gives both fields a value other than 0 in the base year; otherwise dropping them and copying
    // them would look the same.
    for (CopyFarm* farm : {&first, &full})
        farm->db.exec("UPDATE ltradmov SET areaperc = 50, avev = 3 WHERE nyear = 2026");
    copyBaseYear(first.db, {2027}, CopyOptions::firstYearOnly());
    copyBaseYear(full.db, {2027}, plainCopy());
    EXPECT_EQ(rowsOf(first.db, "items", kLineCols, 2027), rowsOf(full.db, "items", kLineCols, 2027));
    EXPECT_EQ(rowsOf(first.db, "ltradmov", kMoveCols, 2027), rowsOf(full.db, "ltradmov", kMoveCols, 2027));
    EXPECT_EQ(rowsOf(first.db, "transfers", kTransferCols, 2027), rowsOf(full.db, "transfers", kTransferCols, 2027));
    EXPECT_EQ(first.count("SELECT count(*) FROM ltradmov WHERE nyear = 2027 AND (areaperc <> 0 OR avev <> 0)"), 0);
    EXPECT_EQ(full.count("SELECT count(*) FROM ltradmov WHERE nyear = 2027 AND (areaperc <> 50 OR avev <> 3)"), 0);
    // New ids follow the first year's stored order, not enterprise by enterprise.
    EXPECT_EQ(first.db.rows("SELECT ntradno, nglid FROM ltradmov WHERE nyear = 2027 ORDER BY num"),
              first.db.rows("SELECT ntradno, nglid FROM ltradmov WHERE nyear = 2026 ORDER BY rid"));
    EXPECT_EQ(first.count("SELECT count(*) FROM items WHERE descp IN ('Cottage 2027', 'Cottage 2028')"), 2)
        << "an enterprise starting after the first year is left alone";
}

TEST(BaseYearCopy, TheDemonstrationFarmCopiesIntoPlausibleLaterYears)
{
    for (int scenario : {1, 4}) {
        SCOPED_TRACE(scenario);
        test::SessionFixture f;
        store::Database& db = f.s.db;
        const CopyResult r = copyBaseYear(db, laterPlanYears(db), CopyOptions::withAdjustments(scenario));
        // The list stands in parentheses because the preprocessor would take its comma as the end
        // of a macro argument.
        EXPECT_EQ(r.years, (QList<int>{2027, 2028}));
        EXPECT_TRUE(r.passedOver.isEmpty());
        // No account closes below nothing, in number or value: a crop grown on
        // more hectares than in its base year harvests more as well as selling more.
        EXPECT_EQ(db.scalar("SELECT count(*) FROM tradpl WHERE nyear > 2026 AND (bclosn < 0 OR bclosvman < 0)").toInt(), 0);
        EXPECT_EQ(db.scalar("SELECT count(*) FROM tradpl WHERE clps = 'L' AND bplman = 0").toInt(), 0);
        EXPECT_GT(db.scalar("SELECT total(amt) FROM items WHERE nyear = 2028").toDouble(), 0);
    }
}

TEST(BaseYearCopy, HarvestAndBirthsFollowTheEnterpriseSize)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    // The demonstration farm grows wheat on 290 ha in 2026, 365 in 2027 and
    // 305 in 2028; lambing is not tied to a size and is copied as it was.
    copyBaseYear(db, laterPlanYears(db), plainCopy());
    // Total taken out of the pool (subfrom -1) for one account in a year: harvest for a crop,
    // births for livestock.
    auto pool = [&](int year, int account) {
        return db.scalar("SELECT total(qnt) FROM transfers WHERE nyear = ? AND subfrom = -1 AND tradfrom = ?",
                         {year, account})
            .toDouble();
    };
    const double wheat = pool(2026, 501);
    // With a harvest of 0 the scaled figures below would be 0 as well and prove nothing.
    ASSERT_GT(wheat, 0);
    // The hectares are the only reason for a change here, as the copy is made without percentages.
    EXPECT_DOUBLE_EQ(pool(2027, 501), roundTo(wheat * 365 / 290, 2));
    EXPECT_DOUBLE_EQ(pool(2028, 501), roundTo(wheat * 305 / 290, 2));
    EXPECT_DOUBLE_EQ(pool(2027, 503), pool(2026, 503));
    EXPECT_EQ(db.scalar("SELECT count(*) FROM tradpl WHERE nyear > 2026 AND (bclosn < 0 OR bclosvman < 0)").toInt(), 0);
}

TEST(BaseYearCopy, ACropsSalesAreValuedWithTheAreaOfTheYearUnderEveryScenario)
{
    // Wheat sells 2.2 t/ha for 216,920 and 0.6 t/ha for 60,900 on its 290 ha
    // of 2026 (340.00 and 350.00 a tonne); it grows on 365 ha in 2027 and 305
    // in 2028. The quantities are per hectare, so the copy values them with
    // the hectares of the year; a price 10 % lower takes 10 % off that.
    CopyFarm original, cheaper;
    const int s = createScenario(cheaper.db, "Wheat price down");
    // The key is built for each year: 2027 gives 10001001 and 2028 gives 20001001, both enterprise
    // 1 with description 1.
    for (int year : {2027, 2028})
        cheaper.db.exec("INSERT INTO adjustyear (num, scenid, nyear, nchange, entone, type, nglid, lorp) "
                        "VALUES (?, ?, ?, -10, 1, 1, 0, 'C')",
                        {(year - 2026) * 10000000 + 1001, s, year});
    copyBaseYear(original.db, laterPlanYears(original.db), CopyOptions::withAdjustments(1));
    copyBaseYear(cheaper.db, laterPlanYears(cheaper.db), CopyOptions::withAdjustments(s));
    // Reads in id order, which follows the copied order, so the 2.2 t/ha sale comes first and
    // matches the first value of the expected list.
    auto sales = [](CopyFarm& farm, int year) {
        QList<double> out;
        for (const QVariantMap& r : farm.db.rows("SELECT amt FROM ltradmov WHERE nyear = ? AND nglid = 101 ORDER BY num", {year}))
            out << r.value("amt").toDouble();
        return out;
    };
    auto account = [](CopyFarm& farm, int year, const char* field) {
        return farm.sum(QString("SELECT %1 FROM tradpl WHERE nglid = 501 AND nyear = ?").arg(field), {year});
    };
    const struct { int year; double hectares; } years[] = {{2027, 365}, {2028, 305}};
    for (const auto& [year, hectares] : years) {
        SCOPED_TRACE(year);
        // For 2027 this is 340 x 2.2 x 365 = 273,020 and 350 x 0.6 x 365 = 76,650. The 10 % comes
        // off these valued amounts and each result is rounded by itself: 245,718 and 68,985.
        const QList<double> full = {roundTo(340.0 * 2.2 * hectares, 0), roundTo(350.0 * 0.6 * hectares, 0)};
        EXPECT_EQ(sales(original, year), full);
        EXPECT_EQ(sales(cheaper, year), (QList<double>{roundTo(full[0] * 0.9, 0), roundTo(full[1] * 0.9, 0)}));
        EXPECT_DOUBLE_EQ(original.sum("SELECT total(qnt) FROM ltradmov WHERE nyear = ? AND nglid = 101", {year}), 2.8)
            << "the yield per hectare stays";
        // For 2027 the difference is 349,670 - 314,703 = 34,967. The profit must fall by exactly
        // this, because the quantities are the same in both scenarios.
        const double cut = account(original, year, "bsalev") - account(cheaper, year, "bsalev");
        EXPECT_EQ(cut, full[0] + full[1] - roundTo(full[0] * 0.9, 0) - roundTo(full[1] * 0.9, 0));
        EXPECT_EQ(account(original, year, "bplman") - account(cheaper, year, "bplman"), cut)
            << "the same tonnes sold and kept, for less";
        EXPECT_EQ(account(original, year, "bsalen"), account(cheaper, year, "bsalen"));
    }
    EXPECT_EQ(original.sum("SELECT bsalev FROM tradpl WHERE nglidno = 20501"), 349670);
    EXPECT_EQ(cheaper.sum("SELECT bsalev FROM tradpl WHERE nglidno = 20501"), 314703);
}

TEST(BaseYearCopy, ACropWithoutHectaresInTheYearHarvestsAndSellsNothing)
{
    // A fourth plan year just added, before any paddock or size is given to it.
    CopyFarm farm;
    store::Database& db = farm.db;
    businesssetup::addPlanYear(db, [](store::Database& d) {
        trading::recalculateTrading(d, trading::RecalcOptions::afterPlanYearAdded());
    });
    // The row is looked up, not calculated as 30 + 1, because its id is given out when the year is
    // added. A missing row reads as 0 and stops the test at the next line.
    const int wheat2029 = farm.count("SELECT entid FROM ent WHERE entone = 1 AND nyear = 2029");
    ASSERT_GT(wheat2029, 0);
    copyBaseYear(db, {2029}, CopyOptions::withAdjustments(1));
    // The movements must be there, only without value; otherwise the zero total below could come
    // from a copy that wrote nothing.
    EXPECT_GT(farm.count("SELECT count(*) FROM ltradmov WHERE entid = ? AND nglid = 101", {wheat2029}), 0);
    // The target year's hectares are a factor, not a divisor: a price of 340 taken from the base
    // year's 290 ha, times 2.2, times 0 ha, gives 0.
    EXPECT_EQ(farm.sum("SELECT total(amt) FROM ltradmov WHERE entid = ? AND nglid = 101", {wheat2029}), 0);
    EXPECT_EQ(farm.sum("SELECT total(qnt) FROM transfers WHERE nyear = 2029 AND tradfrom = 501 AND subfrom = -1"), 0);
    // 2029 has year index 4, so its wheat account is 4 x 10,000 + 501 = 40501.
    EXPECT_EQ(farm.sum("SELECT bbthn FROM tradpl WHERE nglidno = 40501"), 0);
    EXPECT_EQ(farm.sum("SELECT bsalev FROM tradpl WHERE nglidno = 40501"), 0);
    // What it holds at the end is what it opened with, less the grain fed out.
    const double fed = farm.sum("SELECT total(qnt) FROM ltradmov WHERE entid = ? AND nglid = -3", {wheat2029});
    // Grain fed out is a plain quantity and not one per hectare, so it still leaves the store when
    // nothing is grown.
    EXPECT_DOUBLE_EQ(farm.sum("SELECT bclosn FROM tradpl WHERE nglidno = 40501"),
                     farm.sum("SELECT bopenn FROM tradpl WHERE nglidno = 40501") - fed);
    // Livestock without a size of the year keep their births as copied.
    EXPECT_EQ(farm.sum("SELECT total(qnt) FROM transfers WHERE nyear = 2029 AND tradfrom = 503 AND subfrom = -1"),
              farm.sum("SELECT total(qnt) FROM transfers WHERE nyear = 2026 AND tradfrom = 503 AND subfrom = -1"));
}
