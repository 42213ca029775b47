// The fills of the trading report screens, on small businesses whose figures
// are worked by hand below.
#include "session/globals.h"
#include "store/budgetlines.h"
#include "store/error.h"
#include "trading/reports.h"
#include "tradingfixture.h"

#include <gtest/gtest.h>

using namespace tv;
using namespace tv::trading;

namespace {

// Plan years 2026-2028 from 1 July. Enterprises: Merinos (master 1, B),
// Wheat (master 2, C), Steers (master 3, T), Pasture (master 4, P), Agistment
// (master 5, O); enterprise-year ids are 10 x (year index) + master.
class ReportBusiness : public ::testing::Test, public test::TradingBusiness {
protected:
    // Builds the chart, the band names and fifteen enterprise-years on top of the business record
    // that the TradingBusiness constructor has already written. A test adds its own lines,
    // movements and figures afterwards, so the expected rows depend on the ids set here.
    void SetUp() override
    {
        // Row 406 is named in general.num3 as the interest row, which is why the movement list
        // leaves out lines that point to it.
        db.exec("UPDATE general SET num3 = 406");
        // Bands get the short names B1 to B12, so the expected text shows a row's band directly:
        // chart row 301 has band 1 and prints B1, row 410 has band 4 and prints B4.
        for (int band = 1; band <= 12; ++band)
            db.insert("bands", {{"nbandno", band}, {"cbandshrt", QString("B%1").arg(band)}});
        chartRow(301, 1, 1, "Wool sales");
        // Only row 301 gets a short name; the expected text of row 410 therefore has an empty
        // second field.
        db.exec("UPDATE nominal SET sht = 'WOOL' WHERE nglid = 301");
        chartRow(406, 4, -1, "Overdraft interest");
        chartRow(410, 4, -1, "Council rates");
        // Each call writes three chart rows: 500 with sales row 501 and purchase row 502, then 600
        // with 601 and 602. The link test and the "Sales 500" and "Purchases 500" headings rely on
        // these ids and names.
        account(500, "L");
        account(600, "P");
        // An account of 0 means that the enterprise has no trading account. Steers, Pasture and
        // Agistment use it to test what the lists and fills do without one.
        const struct {
            int master;
            const char* name;
            const char* lorp;
            int account;
        } ents[] = {{1, "Merinos", "B", 500}, {2, "Wheat", "C", 600}, {3, "Steers", "T", 0}, {4, "Pasture", "P", 0}, {5, "Agistment", "O", 0}};
        // With q = 1 the year is 2026 and the ids are 11 to 15; q = 3 gives 2028 and 31 to 35. The
        // literals 11, 14, 21 and 22 in the tests come from this rule.
        for (int q = 1; q <= 3; ++q)
            for (const auto& e : ents)
                db.insert("ent", {{"entid", 10 * q + e.master}, {"entone", e.master}, {"nyear", 2025 + q}, {"cname", e.name},
                                  {"lorp", e.lorp}, {"nglid", e.account}, {"lused", true}});
        // The fills take these words from the session globals, not from the database, so a test
        // can change one between two fills, as the produce test does with the country.
        g.gblrations = "Rations";
        g.gblhectares = "HECTARES";
        g.gblha = "ha";
        g.gblcountry = "AU";
    }

    // Adds one budget line. An entid of 0 makes it a line outside the enterprises, and nmth counts
    // from the first month of the plan year, with higher codes for repeated timings. The sign npr
    // is 1 for payments too, so the lists are expected to show amounts as passed in.
    void line(int year, int entid, int row, const QString& descp, double qnt, double amt, int nmth)
    {
        store::BudgetLine l;
        l.nyear = year;
        l.entid = entid;
        l.nglid = row;
        l.descp = descp;
        l.qnt = qnt;
        l.amt = amt;
        l.nmth = nmth;
        l.npr = 1;
        store::insertBudgetLine(db, l);
    }

    // Adds one trading movement. A negative code is a kind of movement, such as -1 for deaths,
    // while a positive one is a chart row. For code -3 the mth argument holds the enterprise-year
    // that was fed, not a month.
    void movement(int year, int entid, int code, const QString& lorp, const QString& descp, double qnt, double amt, int mth)
    {
        db.insert("ltradmov", {{"num", nextMovementNum(db)}, {"nyear", year}, {"entid", entid}, {"nglid", code}, {"lorp", lorp},
                               {"descp", descp}, {"qnt", qnt}, {"amt", amt}, {"mth", mth}});
    }

    // Adds one subclass-year. The map is taken by value so that the key columns can be merged into
    // it, and they replace a figure of the same name. The key yrno joins year and subclass:
    // subclass 3 in 2026 gives 1 x 10000 + 3 = 10003.
    void subclassYear(int ntradno, int account, int year, const QString& name, QVariantMap figures)
    {
        figures.insert({{"ntradno", ntradno}, {"nglid", account}, {"nyear", year}, {"yrno", (year - 2025) * 10000 + ntradno}, {"cname", name}});
        db.insert("trad", figures);
    }

    // Adds the account's own figures for a year, which hold the births or harvest pool. The key
    // follows the same pattern: account 500 in 2026 becomes 10500, the value used in the UPDATE
    // statements below.
    void accountYearOf(int account, int year, QVariantMap figures)
    {
        figures.insert({{"nglid", account}, {"nyear", year}, {"nglidno", (year - 2025) * 10000 + account}});
        db.insert("tradpl", figures);
    }

    // Reads back what a screen's list would hand to a fill. For master 1 in 2026 that is Merinos,
    // 11, 1, 500 and B. Without a matching row, value(0) yields an empty map, so the name is empty
    // and the ids read from the row are 0.
    EnterpriseChoice choice(int master, int year = 2026)
    {
        const QVariantMap r = db.rows("SELECT entid, entone, nglid, cname, lorp FROM ent WHERE entone=? AND nyear=?", {master, year}).value(0);
        return {r.value("cname").toString(), r.value("entid").toInt(), master, r.value("nglid").toInt(), r.value("lorp").toString()};
    }

    QStringList names(const QList<EnterpriseChoice>& list)
    {
        QStringList out;
        for (const EnterpriseChoice& e : list)
            out << e.name;
        return out;
    }

    shell::Globals g;
};

// Joins the eight printed fields with bars so that a whole row compares as one string. A missing
// text field becomes empty and a missing number becomes 0. QString::number keeps six significant
// digits, so test amounts must stay short enough to print exactly.
QString rowText(const QVariantMap& r)
{
    return QStringList{r.value("ent").toString(), r.value("short").toString(), r.value("band").toString(), r.value("ledger").toString(),
                       r.value("descp").toString(), QString::number(r.value("qty").toDouble()), QString::number(r.value("amt").toDouble()),
                       r.value("mth").toString()}
        .join('|');
}

} // namespace

// ---------------------------------------------------------------- movements list

TEST_F(ReportBusiness, MovementListSelections)
{
    // The timing code 16 prints as "All mths". With the year starting in July, code 7 on the next
    // line is the seventh month, January.
    line(2026, 11, 301, "Wool clip", 2000, 15000, 16);
    line(2026, 0, 410, "Rates", 1, 3200, 7);
    line(2026, 0, 406, "Overdraft", 1, 900, 3);  // the interest row never shows
    line(2026, 11, 406, "Overdraft", 1, 100, 13);
    line(2027, 11, 301, "Next year", 1, 1, 1);   // another year
    movement(2026, 11, -1, "B", "Ewes", 12, 0, 7);
    // The list turns this into a "Feed from into" row: the description becomes the name of
    // enterprise-year 13, Steers, and the month stays blank because mth holds that id.
    movement(2026, 12, -3, "C", "Wheat", 40, 12000, 13); // fed to the Steers (13)
    movement(2026, 0, 301, "B", "Odd sale", 5, 500, 1);
    movement(2026, 12, -2, "C", "Wheat", 8, 2400, 4);
    // Marked as deleted, so it must not show although its year, enterprise and code match the Ewes
    // row.
    db.insert("ltradmov", {{"num", 99}, {"nyear", 2026}, {"entid", 11}, {"nglid", -1}, {"lorp", "B"}, {"ldelete", true}});

    // Budget lines come first and trading movements follow in order of their numbers. A budget
    // line without an enterprise has a blank name, while a movement without one reads "Non
    // enterprise".
    const QStringList wool = {"Merinos|WOOL|B1|Wool sales|Wool clip|2000|15000|All mths"};
    const QStringList rates = {"||B4|Council rates|Rates|1|3200|Jan"};
    const QStringList deaths = {"Merinos|||Deaths|Ewes|12|0|Jan"};
    const QStringList trading = {"Merinos|||Deaths|Ewes|12|0|Jan", "Wheat|||Feed from into|Steers|40|12000|",
                                 "Non enterprise|WOOL|B1|Wool sales|Odd sale|5|500|Jul", "Wheat|||Seed used|Wheat|8|2400|Oct"};
    // The non-enterprise choice gives only the budget line: the odd sale with entid 0 appears
    // under all enterprises alone. The single choice of Merinos gives its wool line and its
    // deaths, but no row of the Wheat.
    const struct {
        MovementSelection kind;
        int entid;
        QStringList rows;
    } cases[] = {
        {MovementSelection::AllEnterprises, 0, wool + rates + trading},
        {MovementSelection::SingleEnterprise, 11, wool + deaths},
        {MovementSelection::NonEnterprise, 0, rates},
        {MovementSelection::SingleEnterprise, 14, {}}, // Pasture has no lines: the screen warns
    };
    // The four fills share one work table and should leave 6, 2, 1 and 0 rows in turn. Comparing
    // the stored count each time shows that a fill replaces the rows of the one before it instead
    // of adding to them.
    for (const auto& c : cases) {
        QStringList got;
        for (const QVariantMap& r : fillMovementList(db, 2026, c.kind, c.entid))
            got << rowText(r);
        EXPECT_EQ(got, c.rows) << int(c.kind) << " " << c.entid;
        EXPECT_EQ(count("movements"), c.rows.size());
    }
    emptyReportTable(db, "movements");
    EXPECT_EQ(count("movements"), 0);
}

// The word depends on both the enterprise letter and the code. Code -1 is Deaths for B but Wastage
// for C, and T gives Rations for both -2 and -3, where a crop tells seed from feed.
TEST_F(ReportBusiness, MovementWordsAndEnterpriseList)
{
    EXPECT_EQ(movementWord("B", -1), "Deaths");
    EXPECT_EQ(movementWord("T", -2), "Rations");
    EXPECT_EQ(movementWord("T", -3), "Rations");
    EXPECT_EQ(movementWord("C", -1), "Wastage");
    EXPECT_EQ(movementWord("P", -2), "Seed used");
    EXPECT_EQ(movementWord("C", -3), "Feed from into");
    // Enterprise-year 14 is Pasture in 2026. Once it is no longer used it drops out, and the
    // remaining names come in alphabetical order rather than by id.
    db.exec("UPDATE ent SET lused = 0 WHERE entid = 14");
    EXPECT_EQ(names(movementEnterprises(db, 2026)), (QStringList{"Agistment", "Merinos", "Steers", "Wheat"}));
}

TEST_F(ReportBusiness, TimingNamesFollowTheStartMonth)
{
    // Moving the start to January shifts the meaning of the stored codes: 7 is now July instead of
    // January, and 13 is a quarterly timing that begins in the first month, January.
    db.exec("UPDATE general SET yrstartdate = '2026-01-01'");
    line(2026, 0, 410, "Rates", 1, 1, 7);
    line(2026, 0, 410, "Rates", 1, 1, 13);
    const QList<QVariantMap> rows = fillMovementList(db, 2026, MovementSelection::NonEnterprise, 0);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value("mth").toString(), "Jul");
    EXPECT_EQ(rows[1].value("mth").toString(), "Qtr-Jan");
}

// ---------------------------------------------------------------- trading account

namespace {
// Merinos 2026: 100 head opening at 10,000 (taxation 5,000), 10 born and 8 of
// them allocated to Ewes, 50 sold for 6,000, 2 dead, 50 closing at 6,000
// (taxation 4,000).
//   management: profit = 6000 + 6000 - 10000 = 2000; taxation 4000 + 6000 - 5000 = 5000
//   averages: opening 100 (tax 50), sales 120, closing 120 (tax 80), purchases 0 (none bought)
//   totals: transfers out 0 + 8 allocated, closing 56 + 2 unallocated = 58
const QVariantMap kMerinos2026{{"bopenn", 100}, {"bopenvm", 10000}, {"bopenvt", 5000}, {"bbthn", 10}, {"bbthnout", 8},
                               {"bsalen", 50}, {"bsalev", 6000}, {"bdeathn", 2}, {"bclosn", 50}, {"bclosvman", 6000}, {"bclosvtax", 4000}};
} // namespace

TEST_F(ReportBusiness, TradingAccountValuesTotalsAndBirthsCheck)
{
    accountYearOf(500, 2026, kMerinos2026);
    // The closing number follows from the others: 100 opening + 8 transferred in - 50 sold - 2
    // dead = 56. The eight are the births allocated in the account's figures.
    subclassYear(3, 500, 2026, "Ewes", {{"bopenn", 100}, {"btinn", 8}, {"bsalen", 50}, {"bdeathn", 2}, {"bclosn", 56}});
    // A row of the next year with the same subclass, there to show that the fill keeps to the
    // chosen year: one row is expected below.
    subclassYear(3, 500, 2027, "Ewes", {{"bopenn", 56}});

    // The basis selects the pair of values: 1 reads the management values, 2 the taxation values.
    // Numbers of head are the same for both, so only values, profit and the opening and closing
    // averages change.
    const struct {
        int basis;
        double openv, closev, tpv, opena, closea;
    } cases[] = {{1, 10000, 6000, 2000, 100, 120}, {2, 5000, 4000, 5000, 50, 80}};
    for (const auto& c : cases) {
        const ReportRows r = fillTradingAccount(db, g, choice(1), 2026, c.basis);
        SCOPED_TRACE(c.basis);
        EXPECT_EQ(r.layout, "tradl2");
        const QVariantMap& p = r.params;
        EXPECT_EQ(p.value("mtname").toString(), c.basis == 1 ? "Management" : "Taxation");
        EXPECT_EQ(p.value("taname").toString(), "Livestock Trading Account");
        // These two headings are the names of chart rows 501 and 502, reached through the
        // account's links.
        EXPECT_EQ(p.value("sname").toString(), "Sales 500");
        EXPECT_EQ(p.value("pname").toString(), "Purchases 500");
        EXPECT_EQ(p.value("openv").toDouble(), c.openv);
        EXPECT_EQ(p.value("closev").toDouble(), c.closev);
        EXPECT_EQ(p.value("tpv").toDouble(), c.tpv);
        EXPECT_EQ(p.value("tname").toString(), "Trading Profit");
        EXPECT_EQ(p.value("opena").toDouble(), c.opena);
        EXPECT_EQ(p.value("closea").toDouble(), c.closea);
        EXPECT_EQ(p.value("salea").toDouble(), 120);
        // Nothing was bought, so the average is 0 and no division by a zero number takes place.
        EXPECT_EQ(p.value("purcha").toDouble(), 0);
        EXPECT_EQ(p.value("toutn").toDouble(), 8);
        // Of 10 born, 8 were allocated to a subclass; the 2 left over are what makes the check
        // text appear below.
        EXPECT_EQ(p.value("tbthsclose").toDouble(), 2);
        EXPECT_EQ(p.value("totout").toDouble(), 8);
        EXPECT_EQ(p.value("totc").toDouble(), 58);
        EXPECT_EQ(p.value("errorname").toString(), "Closing numbers for Births must be zero");
        EXPECT_EQ(p.value("notice").toString(), "");
        ASSERT_EQ(r.rows.size(), 1);
        EXPECT_EQ(r.rows[0].value("cname").toString(), "Ewes");
        EXPECT_EQ(r.rows[0].value("tinn").toDouble(), 8);
        EXPECT_EQ(r.lists.value("account").size(), 10);
        EXPECT_EQ(count("traddata"), 1);
    }

    // All allocated: no check text; a loss keeps its sign.
    db.exec("UPDATE tradpl SET bbthnout = 10, bclosvman = 3000 WHERE nglidno = 10500");
    // The closing value is now 3000, so the result is 3000 + 6000 - 10000 = -1000 and the label
    // changes to "Trading Loss". All 10 births are allocated, which leaves 0 and clears the check
    // text.
    const ReportRows loss = fillTradingAccount(db, g, choice(1), 2026, 1);
    EXPECT_EQ(loss.params.value("errorname").toString(), "");
    EXPECT_EQ(loss.params.value("tname").toString(), "Trading Loss");
    EXPECT_EQ(loss.params.value("tpv").toDouble(), -1000);
    // More allocated than born gives the check text too.
    db.exec("UPDATE tradpl SET bbthnout = 12 WHERE nglidno = 10500");
    // Here the pool closes at 10 - 12 = -2. The check asks for exactly zero, so a negative
    // remainder counts as well.
    EXPECT_EQ(fillTradingAccount(db, g, choice(1), 2026, 1).params.value("errorname").toString(), "Closing numbers for Births must be zero");
}

TEST_F(ReportBusiness, TradingAccountOfAYearWithoutFiguresPrintsZerosAndSaysSo)
{
    accountYearOf(500, 2026, kMerinos2026);
    // Filling 2026 first gives the later zeros a meaning: none of its figures may carry over into
    // the fill for 2028.
    fillTradingAccount(db, g, choice(1), 2026, 1);
    const ReportRows r = fillTradingAccount(db, g, choice(1, 2028), 2028, 1);
    for (const char* v : {"openn", "openv", "closev", "tpv", "tbths", "tbthsclose", "totc", "opena"})
        EXPECT_EQ(r.params.value(v).toDouble(), 0) << v;
    // The missing year is reported through its own parameter. The births check stays silent, since
    // nothing born and nothing allocated leaves zero.
    EXPECT_EQ(r.params.value("notice").toString(), "This account has no trading figures for 2028.");
    EXPECT_EQ(r.params.value("errorname").toString(), "");
    EXPECT_EQ(count("traddata"), 0);

    // No enterprise offered: the produce layout without rows.
    const ReportRows none = fillTradingAccount(db, g, EnterpriseChoice(), 2026, 1);
    EXPECT_EQ(none.layout, "tradp2");
    EXPECT_TRUE(none.rows.isEmpty());
}

TEST_F(ReportBusiness, ProduceAccountWordsAreaAndRationsHeading)
{
    // A harvest of 120 with 100 allocated leaves 20, enough to raise the check text, which says
    // Harvest for a crop where livestock has Births.
    accountYearOf(600, 2026, {{"bbthn", 120}, {"bbthnout", 100}});
    // The paddock is tied to enterprise-year 12, Wheat in 2026, so its usable area of 40.6 becomes
    // the size on the account.
    paddock(1, 40.6, 12, 2026);
    ReportRows r = fillTradingAccount(db, g, choice(2), 2026, 1);
    EXPECT_EQ(r.layout, "tradp2");
    EXPECT_EQ(r.params.value("dname").toString(), "Wastage");
    EXPECT_EQ(r.params.value("rname").toString(), "Seed used");
    EXPECT_EQ(r.params.value("taname").toString(), "Produce Trading Account");
    EXPECT_EQ(r.params.value("errorname").toString(), "Closing numbers for Harvest must be zero");
    EXPECT_DOUBLE_EQ(r.params.value("nsize").toDouble(), 40.6);
    EXPECT_EQ(r.params.value("hectares").toString(), "Hectares =");
    EXPECT_EQ(r.params.value("ration1").toString(), "");
    EXPECT_EQ(r.params.value("ration2").toString(), "Rations");
    g.gblcountry = "GB";
    // For GB the heading is split over two fields, "Home" and "Use", for livestock and crop alike.
    // For AU the first field was empty and the second held the rations word from the globals.
    for (int master : {1, 2}) {
        r = fillTradingAccount(db, g, choice(master), 2026, 1);
        EXPECT_EQ(r.params.value("ration1").toString(), "Home");
        EXPECT_EQ(r.params.value("ration2").toString(), "Use");
    }
    // Only a crop has an area.
    EXPECT_EQ(fillTradingAccount(db, g, choice(1), 2026, 1).params.value("nsize").toDouble(), 0);
}

TEST_F(ReportBusiness, AccountLinksAreWrittenIntoEveryYearOnlyWhereTheyDiffer)
{
    // Three states of the same account: 2026 has no links, 2027 already has the right ones and
    // 2028 has a wrong sales row. Only the first and last need writing, hence the count of 2.
    accountYearOf(500, 2026, {});
    accountYearOf(500, 2027, {{"nsc", 501}, {"npc", 502}, {"clps", "L"}});
    accountYearOf(500, 2028, {{"nsc", 7}});
    accountYearOf(600, 2026, {});
    EXPECT_EQ(writeAccountLinks(db, 500), 2);
    for (const QVariantMap& r : db.rows("SELECT nsc, npc, clps FROM tradpl WHERE nglid = 500"))
        EXPECT_EQ(QString("%1 %2 %3").arg(r.value("nsc").toInt()).arg(r.value("npc").toInt()).arg(r.value("clps").toString()), "501 502 L");
    EXPECT_EQ(db.scalar("SELECT nsc FROM tradpl WHERE nglid = 600").toInt(), 0);
    // A second run finds nothing to change and returns 0. Callers can use the count to tell a real
    // change from a mere check. Account 0, which stands for no account, also gives 0.
    EXPECT_EQ(writeAccountLinks(db, 500), 0);
    EXPECT_EQ(writeAccountLinks(db, 0), 0);
}

TEST_F(ReportBusiness, TradingAccountListOffersUsedEnterprisesWithAnAccount)
{
    // A second enterprise in 2026 with the same name and the same account 500. The list must still
    // offer Merinos once.
    db.insert("ent", {{"entid", 91}, {"entone", 9}, {"nyear", 2026}, {"cname", "Merinos"}, {"lorp", "B"}, {"nglid", 500}, {"lused", true}});
    // Enterprise-year 22 is Wheat in 2027. It leaves the list of that year only, so 2026 still
    // offers both.
    db.exec("UPDATE ent SET lused = 0 WHERE entid = 22");
    EXPECT_EQ(names(tradingAccountEnterprises(db, 2026)), (QStringList{"Merinos", "Wheat"}));
    EXPECT_EQ(names(tradingAccountEnterprises(db, 2027)), (QStringList{"Merinos"}));
}

// ---------------------------------------------------------------- schedules of every year

TEST_F(ReportBusiness, SchedulesGiveOneGroupPerYearWithTheHarvestArea)
{
    // The plan now runs for five years while the fixture has enterprise-years for three. The
    // schedules must reach 2030 all the same, going by the account's figures.
    setLastYear(2030);
    // Each year gets one subclass row and one pool row, which makes the 10 rows expected. Only
    // 2028 has an unallocated harvest: 100 - 90 = 10.
    for (int y = 2026; y <= 2030; ++y) {
        subclassYear(1, 600, y, "Wheat", {{"bopenn", 40.5}, {"bclosn", 12.25}});
        accountYearOf(600, y, {{"bbthn", 100}, {"bbthnout", y == 2028 ? 90 : 100}});
    }
    paddock(1, 40.6, 12, 2026);                                                // 2026: the paddock
    // The size is keyed by the master number 2, not by an enterprise-year id such as 22.
    db.insert("entsize", {{"entid", 2}, {"nyear", 2027}, {"nsize", 35}});   // 2027: the size
    const ReportRows r = fillTradingSchedules(db, g, choice(2));            // 2028 on: neither, 0
    EXPECT_EQ(r.layout, "tradp22");
    ASSERT_EQ(r.rows.size(), 10);
    ASSERT_EQ(count("traddata"), 10);
    // The area is rounded to a whole number and right-aligned, so 40.6 prints as 41.
    const QStringList pools{"Harvest : Ha =    41", "Harvest : Ha =    35", "Harvest : Ha =     0", "Harvest : Ha =     0",
                            "Harvest : Ha =     0"};
    // Rows come in pairs: for year k the subclass is at 2k with level 1 and the pool at 2k + 1
    // with level 2. For 2028, k is 2, so its rows are 4 and 5.
    for (int k = 0; k < 5; ++k) {
        const QVariantMap& s = r.rows[2 * k];
        const QVariantMap& b = r.rows[2 * k + 1];
        EXPECT_EQ(s.value("nyear").toInt(), 2026 + k);
        EXPECT_EQ(s.value("level").toInt(), 1);
        EXPECT_EQ(s.value("openn").toDouble(), 40.5); // as stored, not multiplied by the area
        EXPECT_EQ(b.value("cname").toString(), pools[k]);
        EXPECT_EQ(b.value("level").toInt(), 2);
        EXPECT_EQ(b.value("nyear").toInt(), 2026 + k);
        EXPECT_EQ(b.value("closen").toDouble(), k == 2 ? 10 : 0);
    }
    // The text repeats the pool's full label, area included. The year with the 10 left over, 2028,
    // has no area, hence the 0.
    EXPECT_EQ(r.params.value("errorname").toString(), "Closing numbers for Harvest : Ha =     0 must be zero");
    EXPECT_EQ(r.params.value("mtname").toString(), "Management");
}

TEST_F(ReportBusiness, SchedulesOfLivestockAndTheOfferedEnterprises)
{
    setLastYear(2030);
    // No subclasses are stored, so only the pool row of each year remains, five in all. One birth
    // is left over in 2029, and the balanced year after it must not clear the check text.
    for (int y = 2026; y <= 2030; ++y)
        accountYearOf(500, y, {{"bbthn", 10}, {"bbthnout", y == 2029 ? 9 : 10}});
    const ReportRows r = fillTradingSchedules(db, g, choice(1));
    EXPECT_EQ(r.layout, "tradl22");
    ASSERT_EQ(r.rows.size(), 5);
    QList<int> years;
    for (const QVariantMap& row : r.rows) {
        years << row.value("nyear").toInt();
        EXPECT_EQ(row.value("cname").toString(), "Births");
    }
    EXPECT_EQ(years, (QList<int>{2026, 2027, 2028, 2029, 2030}));
    EXPECT_EQ(r.params.value("errorname").toString(), "Closing numbers for Births must be zero");

    // No year is passed here. Steers are offered although they have no account, while Pasture and
    // Agistment are not; choosing Steers then gives an empty report in the livestock layout.
    EXPECT_EQ(names(scheduleEnterprises(db)), (QStringList{"Merinos", "Steers", "Wheat"}));
    // Steers have no trading account: nothing to print.
    EXPECT_TRUE(fillTradingSchedules(db, g, choice(3)).rows.isEmpty());
    EXPECT_EQ(fillTradingSchedules(db, g, choice(3)).layout, "tradl22");
}

// ---------------------------------------------------------------- transfers and fed out

TEST_F(ReportBusiness, TransfersInFourSectionsYearByYear)
{
    subclassYear(3, 500, 2026, "Ewe lambs", {});
    subclassYear(4, 500, 2026, "Wethers", {});
    subclassYear(9, 0, 2026, "Steers", {});
    // Writes one transfer with an amount of ten times its number. A transfer between enterprises
    // has no receiving account and an empty letter, as opposed to one within the account.
    auto transferRow = [&](int num, bool within, int from, int to, int entfrom, int entto, double qnt, int year = 2026) {
        db.insert("transfers", {{"num", num}, {"within", within}, {"subfrom", from}, {"subto", to}, {"entfrom", entfrom},
                                {"entto", entto}, {"qnt", qnt}, {"amount", qnt * 10}, {"nyear", year}, {"tradfrom", 500},
                                {"tradto", within ? 500 : 0}, {"lorp", within ? "B" : ""}});
    };
    transferRow(1, false, 9, 3, 13, 11, 20);  // from the Steers into Ewe lambs
    transferRow(2, false, 4, 9, 11, 13, 30);  // Wethers to the Steers
    transferRow(3, true, -1, 3, 11, 11, 300); // lambs born, kept as ewe lambs
    transferRow(4, true, 4, 3, 21, 21, 1, 2027);
    db.exec("DELETE FROM transfers WHERE num = 4"); // the base year only
    movement(2026, 12, -3, "C", "Wheat", 40, 12000, 13);

    ReportRows r = fillTransfersReport(db, choice(1));
    ASSERT_TRUE(r.found);
    QStringList got;
    for (const QVariantMap& row : r.rows)
        got << QStringList{row.value("num").toString(), row.value("subfrom").toString(), row.value("subfromname").toString(),
                           row.value("subtoname").toString(), row.value("entfromname").toString(), row.value("enttoname").toString(),
                           row.value("nyear").toString()}
                   .join('|');
    // The order is by section, not by number: births first, then transfers out, then transfers in.
    // The chosen enterprise's own side stays blank, so row 2 names Steers only as receiver and row
    // 1 only as giver.
    EXPECT_EQ(got, (QStringList{"3|-1|Births|Ewe lambs|||2026", "2|4|Wethers|Steers||Steers|2026", "1|9|Steers|Ewe lambs|Steers||2026"}));
    EXPECT_EQ(count("transrep"), 3);

    // The crop: the fed-out row with every id 0; its pool is the harvest.
    transferRow(5, true, -1, 1, 12, 12, 100);
    // The transfer helper stored the letter B for this row too, yet the pool must read Harvest,
    // because the chosen enterprise is a crop. The earlier feed movement follows as the last row.
    r = fillTransfersReport(db, choice(2));
    ASSERT_EQ(r.rows.size(), 2);
    EXPECT_EQ(r.rows[0].value("subfromname").toString(), "Harvest");
    const QVariantMap& fed = r.rows[1];
    EXPECT_EQ(fed.value("entfromname").toString(), "Fed to");
    EXPECT_EQ(fed.value("enttoname").toString(), "Steers");
    EXPECT_EQ(fed.value("subfromname").toString(), "Wheat");
    EXPECT_EQ(fed.value("qnt").toDouble(), 40);
    EXPECT_EQ(fed.value("amount").toDouble(), 12000);
    // The row is built from a movement, not from a stored transfer, so it has no accounts,
    // subclasses or enterprises to refer to and carries its meaning in the names alone.
    for (const char* id : {"tradfrom", "tradto", "subfrom", "subto", "entfrom", "entto"})
        EXPECT_EQ(fed.value(id).toInt(), 0) << id;

    // Nothing for the Agistment in any year: the screen gives its notice.
    r = fillTransfersReport(db, choice(5));
    // The found flag lets the screen give its notice instead of an empty report. The work table is
    // cleared as well: the crop's two rows are gone.
    EXPECT_FALSE(r.found);
    EXPECT_EQ(count("transrep"), 0);
}
