/*
 * Tests the chart of cashflow rows at three levels: the function that tidies the database when the
 * chart is left, the editor that holds the rows of a band in memory, and the screen on top of it.
 * Edits stay in the editor until the band is saved or rejected, whereas deletes and moves are
 * written at once. A delete only marks the row; leaving the chart removes it, renumbers the rest
 * and brings the cashflow and trading tables into step. A row that something else refers to may
 * not be deleted, and much of the testing goes into finding those references. All but one test
 * start from a chart of twelve rows whose ids, orders and links the expected values rely on.
 */
#include "businesssetup/chart.h"
#include "businesssetup/screens/ledgers.h"
#include "sessionfixture.h"
#include "store/error.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTableWidget>

using namespace tv;
using businesssetup::ChartEditor;
using businesssetup::processChartExit;
using businesssetup::usesOf;
using businesssetup::screens::LedgersScreen;

namespace {

// A small chart on the demonstration data set, with nothing pointing to it
// but the fixed settings, so each test sets up exactly the references it needs.
struct ChartFixture : test::SessionFixture {
    ChartFixture()
    {
        // These tables can hold references to chart rows or rows derived from them. Anything left
        // over from the demonstration data would make a row count as used, or upset the counts.
        auto& db = s.db;
        for (const char* t : {"nominal", "items", "ltradmov", "trad", "tradpl", "transfers", "entone", "ent", "assets",
                              "adjustyear", "allocs", "loan", "cashflow"})
            db.exec(QStringLiteral("DELETE FROM %1").arg(t));
        // Two settings stay set: num1 names row 2, the GST account, and num8 row 1, the Capital
        // account. The zeros refer to no row.
        db.exec("UPDATE general SET firstyear=2026, num1=2, num3=0, num4=0, num5=0, num6=0, num7=0, num8=1, num9=0, "
                "num23=0, num24=0, num25=0, num46=0");
        // The counter holds the next id to hand out, so the first row a test adds gets 200, well
        // clear of the largest id here, 121.
        db.exec("UPDATE counter SET nprevno=200 WHERE cfilename='nominal'");
        // id, band, order, name, shortcut, tax, nsc, npc
        const QList<QVariantList> rows{
            {10, 1, 1, "Wheat sales", "WHS", "S", 50, 50},  {11, 1, 2, "Wool sales", "WOOL", "S", 0, 0},
            {20, 2, 3, "Fuel", "FUEL", "S", 0, 0},          {30, 3, 4, "Interest received", "", "E", 0, 0},
            {40, 4, 5, "Wages", "WAGE", "E", 0, 0},         {50, 5, 6, "Wheat", "WHEAT", "E", 10, 21},
            {21, 2, 7, "Wheat purchases", "WHP", "S", 50, 50}, {70, 7, 8, "Land", "LAND", "E", 0, 0},
            {2, 8, 9, "GST account", "GST", "E", 0, 0},     {90, 9, 10, "Farm loan", "LOAN", "E", 0, 0},
            {1, 10, 11, "Capital account", "CAP", "E", 0, 0}, {121, 12, 12, "Drawings", "DRAW", "E", 0, 0},
        };
        // Wheat, row 50, names its sales row 10 and purchases row 21, and both of those name 50 in
        // return. This is the one trading-account link in the chart, and Wool sales is
        // deliberately free of any.
        for (const QVariantList& r : rows) {
            const int band = r[1].toInt();
            // Quantities are on for band 5 alone, and the sign is -1 for bands 2, 4, 6, 7 and 12,
            // matching what the editor gives new rows in bands 2 and 6.
            db.insert("nominal", {{"nglid", r[0]}, {"nband", band}, {"norder", r[2]}, {"cname", r[3]}, {"sht", r[4]},
                                  {"cvatcode", r[5]}, {"nsc", r[6]}, {"npc", r[7]}, {"cqnt", band == 5 ? "Y" : "N"},
                                  {"npr", (band == 2 || band == 4 || band == 6 || band == 7 || band == 12) ? -1 : 1},
                                  {"nyear", 2026}});
        }
    }
    int nglid(const QString& name)
    {
        return s.db.scalar("SELECT nglid FROM nominal WHERE cname=?", {name}).toInt();
    }
    // name -> norder, in stored order
    QList<QPair<QString, int>> order()
    {
        QList<QPair<QString, int>> out;
        // Rows with equal orders are told apart by rid, which keeps the result the same from run
        // to run.
        for (const auto& r : s.db.rows("SELECT cname, norder FROM nominal ORDER BY norder, rid"))
            out << qMakePair(r["cname"].toString(), r["norder"].toInt());
        return out;
    }
    int count(const QString& sql, const QVariantList& binds = {}) { return s.db.scalar(sql, binds).toInt(); }
    ChartEditor open()
    {
        // Each call reads the database anew. Opening also writes: it brings the stored in-use
        // marks up to date and corrects tax types, so tests put their references in place first.
        ChartEditor e(s.db, s.sys, s.g.gblcountry);
        e.open();
        return e;
    }
};

// Looks only at the band chosen last, so chooseBand has to come first. The result is the editor's
// own row number, not the nglid, and 0 means that the name is not there.
int findRow(ChartEditor& e, const QString& name)
{
    for (int num : e.bandRows())
        if (e.row(num).name == name)
            return num;
    return 0;
}

} // namespace

TEST(ChartExit, RenumbersRemovesAndBringsCashflowAndTradingRowsInStep)
{
    ChartFixture f;
    auto& db = f.s.db;
    // Orders out of step within bands; equal orders keep their stored order.
    db.exec("UPDATE nominal SET norder=50 WHERE nglid=10");
    // Fuel and Wheat purchases now share order 7, and Fuel must come out first because it was
    // stored first.
    db.exec("UPDATE nominal SET norder=7 WHERE nglid=20");
    db.exec("UPDATE nominal SET norder=7 WHERE nglid=21");
    db.exec("UPDATE nominal SET ldelete=1 WHERE nglid=40");
    // A new trading account without a trading row. Its order of 99 places it after Wheat within
    // band 5, not at the end of the chart, because the band counts before the order.
    db.insert("nominal", {{"nglid", 60}, {"nband", 5}, {"norder", 99}, {"cname", "Canola"}, {"npr", 1}});
    // Three odd rows: one with a blank name and one with band 0, which are both removed, and one
    // in band 13, which stays with its order of 77 untouched.
    db.insert("nominal", {{"nglid", 61}, {"nband", 1}, {"norder", 98}, {"cname", "  "}});
    db.insert("nominal", {{"nglid", 62}, {"nband", 0}, {"norder", 97}, {"cname", "No band"}});
    db.insert("nominal", {{"nglid", 63}, {"nband", 13}, {"norder", 77}, {"cname", "Band thirteen"}});
    // The stored sign now disagrees with band 12, so the cashflow row shows which of the two was
    // used.
    db.exec("UPDATE nominal SET npr=1 WHERE nglid=121");
    // Cashflow: the base-year row of a kept row keeps its amounts, a deleted
    // row's base-year row goes, its row of another year stays.
    db.insert("cashflow", {{"nglid", 11}, {"nyear", 2026}, {"band", 1}, {"cname", "Old name"}, {"m3", 120.5}, {"mt", 120.5}});
    // The cashflow row above still says "Old name". Leaving the chart must bring the new name
    // across without touching the amounts.
    db.exec("UPDATE nominal SET cname='Wool' WHERE nglid=11");
    db.insert("cashflow", {{"nglid", 40}, {"nyear", 2026}, {"band", 4}, {"cname", "Wages"}});
    db.insert("cashflow", {{"nglid", 40}, {"nyear", 2027}, {"band", 4}, {"cname", "Wages"}});
    // Trading rows: a removed subclass, an account row without id, an account
    // that already has a row in a later year.
    db.insert("trad", {{"ntradno", 1}, {"nglid", 50}, {"yrno", 10001}, {"ldelete", true}});
    // Of the two subclasses only this one is not marked as removed, so one row should remain.
    db.insert("trad", {{"ntradno", 2}, {"nglid", 50}, {"yrno", 10002}});
    db.insert("tradpl", {{"nglid", 0}, {"nglidno", 5}});
    // The nglidno is the plan year's position times 10000 plus the account's id: 20050 is account
    // 50 in the second year, 2027, and 10060 below is account 60 in the base year.
    db.insert("tradpl", {{"nglid", 50}, {"nyear", 2027}, {"nglidno", 20050}});

    processChartExit(db);

    const QList<QPair<QString, int>> expected{
        {"Wool", 1},        {"Wheat sales", 2}, {"Fuel", 4},         {"Wheat purchases", 5}, {"Interest received", 6},
        {"Wheat", 8},       {"Canola", 9},      {"Land", 10},        {"GST account", 11},    {"Farm loan", 12},
        {"Capital account", 13}, {"Drawings", 14}, {"Band thirteen", 77}};
    // The blank-named row (3) and the deleted Wages (7) took numbers before they went.
    EXPECT_EQ(f.order(), expected);
    // These went for different reasons: 40 was marked as deleted, 61 has a blank name and 62 has
    // no band.
    EXPECT_EQ(f.count("SELECT count(*) FROM nominal WHERE nglid IN (40, 61, 62)"), 0);

    // One base-year cashflow row per chart row of a known band.
    EXPECT_EQ(f.count("SELECT count(*) FROM cashflow WHERE nyear=2026"), 12);
    // Thirteen chart rows remain, and the one in band 13 gets no cashflow row, which leaves the 12
    // counted above.
    EXPECT_EQ(f.count("SELECT count(*) FROM cashflow WHERE nglid=63"), 0);
    const auto wool = db.rows("SELECT cname, band, m3, mt FROM cashflow WHERE nglid=11").first();
    EXPECT_EQ(wool["cname"].toString(), "Wool");
    EXPECT_EQ(wool["m3"].toDouble(), 120.5);
    EXPECT_EQ(f.count("SELECT count(*) FROM cashflow WHERE nglid=40"), 1);
    // The count alone could not tell which of the two rows went, so the year of the remaining one
    // is read too.
    EXPECT_EQ(f.count("SELECT nyear FROM cashflow WHERE nglid=40"), 2027);
    // A new row takes its band's sign and level, not its own sign.
    const auto drawings = db.rows("SELECT npr, band, level1, mt FROM cashflow WHERE nglid=121").first();
    EXPECT_EQ(drawings["npr"].toInt(), -1);
    EXPECT_EQ(drawings["band"].toInt(), 12);
    EXPECT_EQ(drawings["level1"].toInt(), 3);
    // Cashflow rows follow the chart's order.
    QStringList names;
    // Row 11 is left out because its cashflow row was there before. The order is checked on the
    // rows that the exit itself added.
    for (const auto& r : db.rows("SELECT cname FROM cashflow WHERE nyear=2026 AND nglid<>11 ORDER BY rid"))
        names << r["cname"].toString();
    EXPECT_EQ(names.first(), "Wheat sales");
    EXPECT_EQ(names.last(), "Drawings");

    EXPECT_EQ(f.count("SELECT count(*) FROM trad"), 1);
    EXPECT_EQ(f.count("SELECT count(*) FROM tradpl WHERE nglid=0"), 0);
    EXPECT_EQ(f.count("SELECT count(*) FROM tradpl WHERE nglid=50"), 1); // it had one in 2027
    const auto canola = db.rows("SELECT nyear, nglidno FROM tradpl WHERE nglid=60");
    ASSERT_EQ(canola.size(), 1);
    EXPECT_EQ(canola.first()["nyear"].toInt(), 2026);
    EXPECT_EQ(canola.first()["nglidno"].toInt(), 10060);
    // The flag is raised because this run changed something.
    EXPECT_EQ(f.count("SELECT num46 FROM general"), 1);

    // The next leaving closes the gaps; once in order, leaving changes
    // nothing and asks for no backup.
    processChartExit(db);
    // The numbers 3 and 7 went to rows that were then removed. This run counts again without them:
    // Fuel moves from 4 to 3 and Drawings from 14 to 12.
    EXPECT_EQ(f.order()[2], qMakePair(QString("Fuel"), 3));
    EXPECT_EQ(f.order()[11], qMakePair(QString("Drawings"), 12));
    // Cleared by hand, so that the run below can be seen to leave it at 0 when there is nothing to
    // do.
    db.exec("UPDATE general SET num46=0");
    const auto before = f.order();
    processChartExit(db);
    EXPECT_EQ(f.order(), before);
    EXPECT_EQ(f.count("SELECT count(*) FROM cashflow WHERE nyear=2026"), 12);
    EXPECT_EQ(f.count("SELECT count(*) FROM tradpl WHERE nglid=60"), 1);
    EXPECT_EQ(f.count("SELECT num46 FROM general"), 0);
}

TEST(ChartExit, AFailureHalfWayLeavesEverythingAsItWas)
{
    ChartFixture f;
    auto& db = f.s.db;
    // The chart gets something to renumber, something to delete and a subclass to remove, so
    // earlier steps have work that must be undone when the last one fails.
    db.exec("UPDATE nominal SET norder=40 WHERE nglid=10");
    db.exec("UPDATE nominal SET ldelete=1 WHERE nglid=40");
    db.insert("trad", {{"ntradno", 1}, {"nglid", 50}, {"yrno", 10001}, {"ldelete", true}});
    db.insert("cashflow", {{"nglid", 11}, {"nyear", 2026}, {"band", 1}, {"cname", "Wool sales"}, {"mt", 5}});
    const auto cash = db.rows("SELECT * FROM cashflow ORDER BY rid");
    // The last writing step (a trading-account row for the new account) fails.
    db.insert("nominal", {{"nglid", 60}, {"nband", 5}, {"norder", 99}, {"cname", "Canola"}});
    // Taken after Canola is added, because that row is part of the state to return to.
    const auto withNew = db.rows("SELECT * FROM nominal ORDER BY rid");
    // Neither Wheat nor Canola has a trading row yet, so the exit has to insert one and runs into
    // the trigger.
    db.exec("CREATE TRIGGER boom BEFORE INSERT ON tradpl BEGIN SELECT RAISE(ABORT, 'disk full'); END");

    EXPECT_THROW(processChartExit(db), Error);

    // Whole rows are compared, so a change left behind in any column would show, not only a
    // missing row.
    EXPECT_EQ(db.rows("SELECT * FROM nominal ORDER BY rid"), withNew);
    EXPECT_EQ(db.rows("SELECT * FROM cashflow ORDER BY rid"), cash);
    EXPECT_EQ(f.count("SELECT count(*) FROM trad WHERE ldelete=1"), 1);
    EXPECT_EQ(f.count("SELECT num46 FROM general"), 0);
    db.exec("DROP TRIGGER boom");
    // With the trigger gone the same call goes through, which shows that the failed run left
    // nothing in its way. Thirteen rows become twelve as Wages is removed.
    processChartExit(db);
    EXPECT_EQ(f.count("SELECT count(*) FROM nominal WHERE nglid=40"), 0);
    EXPECT_EQ(f.count("SELECT count(*) FROM nominal"), static_cast<int>(withNew.size()) - 1);
}

TEST(ChartInUse, EveryReferenceProtectsARow)
{
    struct Case {
        const char* what;
        const char* sql; // writes a reference to row 11 (or, for "free", to nothing)
        bool used;
    };
    // Several cases come in pairs that mark the boundary. A deleted budget line still protects its
    // row, but a removed subclass does not; an account row with a figure protects, an empty one
    // does not. In allocs the ntype decides whether the 11 means a chart row at all.
    const Case cases[] = {
        {"budget line", "INSERT INTO items (num, nglid, nyear) VALUES (1, 11, 2026)", true},
        {"deleted budget line", "INSERT INTO items (num, nglid, ldelete) VALUES (1, 11, 1)", true},
        {"movement code", "INSERT INTO ltradmov (num, nglid) VALUES (1, 11)", true},
        {"ration row", "INSERT INTO ltradmov (num, nglid, ratid) VALUES (1, -2, 11)", true},
        {"movement of the account", "INSERT INTO ltradmov (num, nglid, trad) VALUES (1, -1, 11)", true},
        {"deaths", "INSERT INTO ltradmov (num, nglid) VALUES (1, -1)", false},
        {"subclass", "INSERT INTO trad (ntradno, nglid, yrno) VALUES (1, 11, 10001)", true},
        {"subclass sales row", "INSERT INTO trad (ntradno, nglid, nsc, yrno) VALUES (1, 50, 11, 10001)", true},
        {"removed subclass", "INSERT INTO trad (ntradno, nglid, yrno, ldelete) VALUES (1, 11, 10001, 1)", false},
        {"account figures", "INSERT INTO tradpl (nglid, nglidno, bopenvm) VALUES (11, 10011, 2500)", true},
        {"empty account row", "INSERT INTO tradpl (nglid, nglidno) VALUES (11, 10011)", false},
        {"transfer", "INSERT INTO transfers (num, tradfrom, tradto) VALUES (1, 50, 11)", true},
        {"enterprise", "INSERT INTO entone (entid, nglid) VALUES (1, 11)", true},
        {"enterprise year", "INSERT INTO ent (entid, nglid) VALUES (1, 11)", true},
        {"other income", "INSERT INTO entone (entid, otherincome) VALUES (1, 11)", true},
        {"asset", "INSERT INTO assets (nnom, nglid) VALUES (1, 11)", true},
        {"adjustment", "INSERT INTO adjustyear (num, nglid) VALUES (1, 11)", true},
        {"allocation of a row", "INSERT INTO allocs (ntype, nglid) VALUES (2, 11)", true},
        {"allocation of an asset", "INSERT INTO allocs (ntype, nglid) VALUES (1, 11)", false},
        {"loan", "INSERT INTO loan (num, nglid) VALUES (1, 11)", true},
        {"overdraft interest", "UPDATE general SET num3=11", true},
        {"tax refund", "UPDATE general SET num7=11", true},
        {"replacement costs", "UPDATE general SET num9=11", true},
        {"financial interest 4", "UPDATE general SET num24=11", true},
        {"trading link", "UPDATE nominal SET nsc=11 WHERE nglid=50", true},
        {"nothing", "UPDATE general SET num10=1", false},
    };
    // A new database for each case, so a reference written by one cannot protect the row in the
    // next.
    for (const Case& c : cases) {
        ChartFixture f;
        f.s.db.exec(c.sql);
        EXPECT_EQ(!usesOf(f.s.db, 11).isEmpty(), c.used) << c.what;
        // One function answers for a single row and the other for the whole chart at once. They
        // must agree, or the list and the delete check would contradict each other.
        EXPECT_EQ(businesssetup::rowsInUse(f.s.db).contains(11), c.used) << c.what;
        ChartEditor e = f.open();
        e.chooseBand(1);
        const int num = findRow(e, "Wool sales");
        EXPECT_EQ(e.row(num).used, c.used) << c.what;
        // Opening the editor has already stored the in-use mark, before any band is saved.
        EXPECT_EQ(f.count("SELECT lused FROM nominal WHERE nglid=11"), c.used ? 1 : 0) << c.what;
        if (c.used) {
            // The refusal comes from the editor itself, so it holds even when no screen has hidden
            // the delete button.
            EXPECT_THROW(e.deleteRow(num), Error) << c.what;
            EXPECT_EQ(f.count("SELECT ldelete FROM nominal WHERE nglid=11"), 0) << c.what;
        } else {
            e.deleteRow(num);
            // The mark is written without a save, and the row itself stays in the table until the
            // chart is left.
            EXPECT_EQ(f.count("SELECT ldelete FROM nominal WHERE nglid=11"), 1) << c.what;
        }
    }
}

TEST(ChartInUse, FixedRowsTradingAccountsAndTheirOwnRowsCannotBeDeleted)
{
    ChartFixture f;
    ChartEditor e = f.open();
    // The first two are the fixed rows, Wheat is a trading account, and the last two are the sales
    // and purchase rows linked to it. No other table refers to them in this chart.
    for (const auto& [band, name] : QList<QPair<int, QString>>{
             {10, "Capital account"}, {8, "GST account"}, {5, "Wheat"}, {1, "Wheat sales"}, {2, "Wheat purchases"}}) {
        e.chooseBand(band);
        const int num = findRow(e, name);
        ASSERT_GT(num, 0) << name;
        EXPECT_TRUE(e.row(num).used) << name;
        // The message has to be read as well, which EXPECT_THROW does not allow. The line after
        // the delete is reached only if nothing was thrown.
        try {
            e.deleteRow(num);
            ADD_FAILURE() << name << " was deleted";
        } catch (const Error& err) {
            EXPECT_TRUE(err.text().contains("cannot be deleted")) << err.text();
        }
    }
    // Rows 10 and 21 name account 50 as theirs, and that is the link reported here.
    EXPECT_TRUE(usesOf(f.s.db, 50).contains("a trading-account link"));
    EXPECT_EQ(f.count("SELECT count(*) FROM nominal WHERE ldelete<>0"), 0);
}

TEST(ChartIds, ARemovedIdIsNeverHandedOutAgain)
{
    ChartFixture f;
    auto& db = f.s.db;
    db.exec("UPDATE counter SET nprevno=100 WHERE cfilename='nominal'"); // lags behind the largest id
    {
        ChartEditor e = f.open();
        e.chooseBand(12);
        // Once this row is gone the largest id left is 90. A sequence worked out from the
        // remaining rows, or the counter's old 100, would no longer know that 121 had been given
        // out.
        e.deleteRow(findRow(e, "Drawings")); // the largest id, 121
        processChartExit(db);
    }
    // The counter was moved to one past 121 while that row could still be seen.
    EXPECT_EQ(f.count("SELECT nprevno FROM counter WHERE cfilename='nominal'"), 122);
    ChartEditor e = f.open();
    e.chooseBand(12);
    ASSERT_EQ(e.bandRows().size(), 1); // the placeholder of an empty band
    const int num = e.bandRows().first();
    // Naming the placeholder makes it a row worth storing, and the save gives it the next id, 122.
    e.setName(num, "Private drawings");
    e.saveBand();
    EXPECT_EQ(e.row(num).nglid, 122);
    EXPECT_EQ(f.count("SELECT nprevno FROM counter WHERE cfilename='nominal'"), 123);
}

TEST(ChartEditing, NameAndShortcutRules)
{
    ChartFixture f;
    ChartEditor e = f.open();
    e.chooseBand(1);
    const int wool = findRow(e, "Wool sales");

    EXPECT_FALSE(e.setName(wool, "wheat SALES").refused()); // letter case counts
    EXPECT_EQ(e.row(wool).name, "wheat SALES");
    // Surrounding blanks are taken off before comparing, so this equals the name of the other row.
    // A refusal leaves the last accepted name in place.
    auto r = e.setName(wool, "  Wheat sales ");
    EXPECT_EQ(r.text, "This ledger has already been used");
    EXPECT_EQ(r.title, "Checking ledger");
    EXPECT_EQ(e.row(wool).name, "wheat SALES");
    r = e.setName(wool, "   ");
    EXPECT_EQ(r.text, "A ledger must have a name");
    EXPECT_EQ(r.title, "Checking ledger name");
    EXPECT_EQ(e.row(wool).name, "wheat SALES");
    // Names are cut to 20 characters, counted with the blank at the end: "Wool and skins from " is
    // exactly 20.
    e.setName(wool, "Wool and skins from the shearing shed");
    EXPECT_EQ(e.row(wool).name, "Wool and skins from ");
    EXPECT_TRUE(e.setName(wool, "Fuel").refused()); // names are unique across bands

    EXPECT_FALSE(e.setShortcut(wool, "wheatsale").refused()); // cut to six, upper case
    EXPECT_EQ(e.row(wool).sc, "WHEATS");
    EXPECT_FALSE(e.setShortcut(wool, "wl").refused());
    EXPECT_EQ(e.row(wool).sc, "WL");
    // Compared after the change to upper case, so "whs" collides with the WHS of Wheat sales.
    r = e.setShortcut(wool, "whs");
    EXPECT_EQ(r.text, "This short cut has already been used");
    EXPECT_EQ(r.title, "Checking short cut");
    EXPECT_EQ(e.row(wool).sc, "WL");
    EXPECT_FALSE(e.setShortcut(wool, "").refused());
    e.chooseBand(3);
    EXPECT_FALSE(e.setShortcut(findRow(e, "Interest received"), "").refused()); // blanks may repeat

    // The fixed rows keep their names, silently; their shortcut can change.
    e.chooseBand(10);
    const int cap = findRow(e, "Capital account");
    // The answer is not a refusal although the name stays as it was, so a caller has to read the
    // row back to see what stands.
    EXPECT_FALSE(e.setName(cap, "Owner's equity").refused());
    EXPECT_EQ(e.row(cap).name, "Capital account");
    EXPECT_FALSE(e.setShortcut(cap, "eq").refused());
    e.saveBand();
    EXPECT_EQ(f.s.db.scalar("SELECT sht FROM nominal WHERE nglid=1").toString(), "EQ");
}

TEST(ChartEditing, TaxTypeAndQuantityRulesPerBand)
{
    ChartFixture f;
    // A code of the country other than S and E is not offered: the chart
    // keeps only those two, and a stored other code becomes E on opening.
    f.s.sys.exec("INSERT INTO vatrate (country, type) VALUES (?, 'Z')", {f.s.g.gblcountry});
    // Fuel started as S, so the E found after opening can only come from the correction.
    f.s.db.exec("UPDATE nominal SET cvatcode='Z' WHERE nglid=20");
    ChartEditor e = f.open();
    EXPECT_EQ(e.taxTypes(), (QStringList{"S", "E"}));
    EXPECT_EQ(f.s.db.scalar("SELECT cvatcode FROM nominal WHERE nglid=20").toString(), "E");
    EXPECT_FALSE(e.columnsEditable()); // until a band button is pressed
    e.chooseBand(1);
    EXPECT_TRUE(e.columnsEditable());

    // Each case gives the typed type, the one to return to if it is refused, the expected message
    // and what the row holds afterwards.
    struct Case {
        int band;
        const char* row;
        const char* typed;
        const char* before;
        const char* message; // empty: accepted
        const char* stands;
    };
    // Bands 1, 3 and 7 take both types, and bands 6, 8, 9 and 12 take E alone. Lower case is
    // accepted and stored as upper case. The message has two wordings depending on the band, and
    // both are compared to the letter.
    const Case cases[] = {
        {1, "Wool sales", "e", "S", "", "E"},
        {1, "Wool sales", "Z", "S", "This is not a valid type", "S"},
        {3, "Interest received", "s", "E", "", "S"},
        {6, nullptr, "S", "E", "This is is not a valid type", "E"},
        {7, "Land", "S", "E", "", "S"},
        {7, "Land", "X", "E", "This is not a valid type", "E"},
        {8, "GST account", "S", "E", "This is not a valid type", "E"},
        {9, "Farm loan", "S", "E", "This is is not a valid type", "E"},
        {12, "Drawings", "s", "E", "This is is not a valid type", "E"},
    };
    for (const Case& c : cases) {
        e.chooseBand(c.band);
        // Band 6 has no rows in this chart, so its case runs on the placeholder.
        const int num = c.row ? findRow(e, c.row) : e.bandRows().first();
        const auto r = e.checkTax(num, c.typed, c.before);
        EXPECT_EQ(r.text, c.message) << c.band << c.typed;
        if (r.refused()) {
            EXPECT_EQ(r.title, "Checking type");
        }
        EXPECT_EQ(e.row(num).gst, c.stands) << c.band << c.typed;
    }
    // A click turns S into E and anything else into S; in band 7 they alternate.
    e.chooseBand(7);
    const int land = findRow(e, "Land");
    // Set directly, so the two clicks start from a known type whatever the cases above left there.
    e.row(land).gst = "E";
    e.toggleTax(land);
    EXPECT_EQ(e.row(land).gst, "S");
    e.toggleTax(land);
    EXPECT_EQ(e.row(land).gst, "E");

    e.chooseBand(5);
    // Band 5 stays closed even when it is chosen, unlike the other bands tried here.
    EXPECT_FALSE(e.columnsEditable());
    e.chooseBand(2);
    const int fuel = findRow(e, "Fuel");
    EXPECT_FALSE(e.checkQuantity(fuel, "y").refused());
    EXPECT_EQ(e.row(fuel).yn, "Y");
    const auto q = e.checkQuantity(fuel, "Q");
    EXPECT_EQ(q.text, "This is not a valid quantity");
    EXPECT_EQ(q.title, "Checking quantity");
    // A refused quantity falls back to N, not to the Y that stood before. A refused tax type
    // returns to its earlier value instead.
    EXPECT_EQ(e.row(fuel).yn, "N");
}

TEST(ChartEditing, SaveRejectDeleteAndMoves)
{
    ChartFixture f;
    auto& db = f.s.db;
    ChartEditor e = f.open();

    // An empty band shows a placeholder that is not stored by choosing another band.
    e.chooseBand(6);
    ASSERT_EQ(e.bandRows().size(), 1);
    EXPECT_EQ(e.row(e.bandRows().first()).name, "<< New name >>");
    e.chooseBand(11);
    // Both bands were visited and shown with a placeholder, yet neither left a row in the table.
    EXPECT_EQ(f.count("SELECT count(*) FROM nominal WHERE nband IN (6, 11)"), 0);

    // New rows: ids from the sequence, the band's sign and defaults, the base year.
    e.chooseBand(2);
    const int a = e.addRow();
    e.setName(a, "Contract spraying");
    // This one is never renamed. A row the user adds is stored even so, unlike the placeholder of
    // an empty band.
    const int b = e.addRow(); // saved unchanged under the placeholder name
    e.saveBand();
    EXPECT_EQ(e.row(a).nglid, 200);
    EXPECT_EQ(e.row(b).nglid, 201);
    const auto spray = db.rows("SELECT nband, norder, npr, cvatcode, cqnt, nyear, lused FROM nominal WHERE nglid=200").first();
    EXPECT_EQ(spray["nband"].toInt(), 2);
    EXPECT_EQ(spray["norder"].toInt(), 8); // after the band's largest order, 7
    // Fuel has order 3 and Wheat purchases 7 in this band, so the first new row gets 8. That
    // equals the order of Land in another band, which the renumbering on leaving sorts out.
    EXPECT_EQ(spray["npr"].toInt(), -1);
    EXPECT_EQ(spray["cvatcode"].toString(), "S");
    EXPECT_EQ(spray["cqnt"].toString(), "N");
    EXPECT_EQ(spray["nyear"].toInt(), 2026);
    EXPECT_EQ(db.scalar("SELECT cname FROM nominal WHERE nglid=201").toString(), "<< New name >>");

    // A row linked to a trading account is saved with quantities.
    const int whp = findRow(e, "Wheat purchases");
    // The N does not survive the save, because the row is linked to trading account 50. Table and
    // editor must both show Y afterwards.
    e.checkQuantity(whp, "N");
    e.saveBand();
    EXPECT_EQ(db.scalar("SELECT cqnt FROM nominal WHERE nglid=21").toString(), "Y");
    EXPECT_EQ(e.row(whp).yn, "Y");

    // Reject: a renamed row returns, an unsaved row drops out, a deleted row stays deleted.
    e.deleteRow(b);
    EXPECT_EQ(f.count("SELECT ldelete FROM nominal WHERE nglid=201"), 1);
    // Row a has been saved, so there is a stored name to go back to. Row c, added next, has none
    // and therefore disappears on the reject.
    e.setName(a, "Aerial spraying");
    const int c = e.addRow();
    e.rejectBand();
    EXPECT_EQ(e.row(a).name, "Contract spraying");
    EXPECT_FALSE(e.bandRows().contains(c));
    EXPECT_FALSE(e.bandRows().contains(b));

    // Moves: the first row cannot go up, the last not down; an exchange is saved.
    const QList<int> rows = e.bandRows();
    // Row b is deleted, so the band now runs Fuel, Wheat purchases, Contract spraying, and the
    // last of these is row a.
    EXPECT_FALSE(e.moveUp(rows.first()));
    EXPECT_FALSE(e.moveDown(rows.last()));
    EXPECT_TRUE(e.moveUp(a)); // "Contract spraying" above "Wheat purchases"
    // The two rows exchange their orders, 7 and 8, and the table shows it without a saveBand.
    EXPECT_EQ(db.scalar("SELECT norder FROM nominal WHERE nglid=200").toInt(), 7);
    EXPECT_EQ(db.scalar("SELECT norder FROM nominal WHERE nglid=21").toInt(), 8);
}

// Runs on the demonstration data as it comes, not on the small chart. Opening, visiting every band
// and leaving must neither lose nor add a chart row.
TEST(ChartEditing, TheDemonstrationChartOpensAndLeavesIntact)
{
    test::SessionFixture f;
    auto& db = f.s.db;
    const int rows = db.scalar("SELECT count(*) FROM nominal").toInt();
    // Guards the comparisons below, which would say little about a nearly empty chart.
    ASSERT_GT(rows, 30);
    {
        ChartEditor e(db, f.s.sys, f.s.g.gblcountry);
        e.open();
        for (int band = 1; band <= 12; ++band) {
            e.chooseBand(band);
            EXPECT_FALSE(e.bandName(band).isEmpty()) << band;
        }
        // What the demonstration plan points to is in use.
        for (const char* id : {"num1", "num3", "num4", "num5", "num6", "num7", "num8", "num9"}) {
            const int row = db.scalar(QStringLiteral("SELECT %1 FROM general").arg(id)).toInt();
            // A setting of 0 names no row, so there is nothing to look up.
            if (row > 0) {
                EXPECT_EQ(db.scalar("SELECT lused FROM nominal WHERE nglid=?", {row}).toInt(), 1) << id;
            }
        }
        processChartExit(db);
    }
    EXPECT_EQ(db.scalar("SELECT count(*) FROM nominal").toInt(), rows);
    // Equal to the number of chart rows, so each of them has a base-year cashflow row and none is
    // left over.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM cashflow WHERE nyear=(SELECT firstyear FROM general)").toInt(), rows);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM nominal n WHERE nband=5 AND NOT EXISTS "
                        "(SELECT 1 FROM tradpl p WHERE p.nglid=n.nglid)")
                  .toInt(),
              0);
    // As many different orders as rows means that the numbering is free of duplicates across the
    // whole chart, not just within a band.
    EXPECT_EQ(db.scalar("SELECT count(DISTINCT norder) FROM nominal").toInt(), rows);
}

namespace {

// Reads the names from column 0 of the grid, from top to bottom, so tests compare what the user
// sees and not what the editor holds.
QStringList shownNames(const LedgersScreen& w)
{
    QStringList out;
    for (int r = 0; r < w.grid()->rowCount(); ++r)
        out << w.grid()->item(r, 0)->text();
    return out;
}

} // namespace

TEST(ChartScreen, AddRenameReorderAndDeleteInSeveralBandsThenLeave)
{
    ChartFixture f;
    // Built with true, the recorder lets the delete question further down go through, so the row
    // really is deleted.
    test::MessageRecorder msgs(true);
    auto& db = f.s.db;
    LedgersScreen w(f.s);
    w.show();
    EXPECT_EQ(w.windowTitle(), "Cashflow rows");
    EXPECT_EQ(w.bandButton(1)->text(), "Sales");
    // Band 1 is shown from the start, before any band button is pressed.
    EXPECT_EQ(shownNames(w), (QStringList{"Wheat sales", "Wool sales"}));
    EXPECT_TRUE(w.exitButton()->isVisibleTo(&w));
    EXPECT_FALSE(w.saveButton()->isVisibleTo(&w));

    // Band 1: a new row, named, with a shortcut, saved, moved up one place.
    w.chooseBand(1);
    w.addRow();
    EXPECT_TRUE(w.adding());
    EXPECT_EQ(shownNames(w).last(), "<< New name >>");
    // Rows and columns count from 0, so this is the name of the third row. Column 1 is the
    // shortcut, 2 the tax type and 3 the quantity.
    w.typeInto(2, 0, "Hay sales");
    EXPECT_TRUE(w.editing());
    EXPECT_TRUE(w.saveButton()->isVisibleTo(&w));
    EXPECT_FALSE(w.rejectButton()->isVisibleTo(&w)); // not while a row is being added
    EXPECT_FALSE(w.exitButton()->isVisibleTo(&w));
    // The other bands are locked while a change is open, so an unsaved edit cannot be left behind
    // by changing band.
    EXPECT_FALSE(w.bandButton(2)->isEnabled());
    w.typeInto(2, 1, "hay");
    w.saveButton()->click();
    EXPECT_FALSE(w.editing());
    EXPECT_TRUE(w.bandButton(2)->isEnabled());
    EXPECT_EQ(db.scalar("SELECT sht FROM nominal WHERE nglid=200").toString(), "HAY");
    w.setCurrent(2);
    // True moves the row up. The exchange is stored at once, and no save follows here.
    w.moveCurrent(true);
    EXPECT_EQ(shownNames(w), (QStringList{"Wheat sales", "Hay sales", "Wool sales"}));

    // Band 4: a rename.
    w.chooseBand(4);
    w.typeInto(0, 0, "Wages and salaries");
    w.saveButton()->click();

    // Band 12: a delete, after the question.
    w.chooseBand(12);
    w.setCurrent(0);
    EXPECT_TRUE(w.deleteButton()->isVisibleTo(&w));
    w.deleteCurrent();
    EXPECT_EQ(msgs.lastTitle(), "Delete ledger");
    EXPECT_EQ(msgs.last(), "Do you want to delete this ledger?\n\n           Drawings");
    EXPECT_EQ(msgs.messages.last().kind, ui::MessageKind::Question);
    // The band is simply empty now. A placeholder comes when an empty band is chosen, as with band
    // 6 below.
    EXPECT_TRUE(shownNames(w).isEmpty());

    // Band 6 is empty: its placeholder becomes a row.
    w.chooseBand(6);
    EXPECT_EQ(shownNames(w), QStringList{"<< New name >>"});
    w.typeInto(0, 0, "Debtors");
    w.saveButton()->click();

    // Exit runs the same clean-up as processChartExit: Drawings is removed and the rows are
    // numbered 1 to 13 across the bands.
    w.exitButton()->click();
    EXPECT_FALSE(w.isVisible());

    const QList<QPair<QString, int>> expected{
        {"Wheat sales", 1}, {"Hay sales", 2}, {"Wool sales", 3}, {"Fuel", 4}, {"Wheat purchases", 5},
        {"Interest received", 6}, {"Wages and salaries", 7}, {"Wheat", 8}, {"Debtors", 9}, {"Land", 10},
        {"GST account", 11}, {"Farm loan", 12}, {"Capital account", 13}};
    EXPECT_EQ(f.order(), expected);
    const auto debtors = db.rows("SELECT nglid, nband, npr FROM nominal WHERE cname='Debtors'").first();
    // Hay sales took 200, so the next row saved gets 201. Its sign of -1 comes from band 6.
    EXPECT_EQ(debtors["nglid"].toInt(), 201);
    EXPECT_EQ(debtors["npr"].toInt(), -1);
    // One base-year cashflow row per chart row, under the new names.
    EXPECT_EQ(f.count("SELECT count(*) FROM cashflow WHERE nyear=2026"), 13);
    EXPECT_EQ(f.count("SELECT count(*) FROM cashflow WHERE cname IN ('Hay sales', 'Wages and salaries', 'Debtors')"), 3);
    EXPECT_EQ(f.count("SELECT count(*) FROM cashflow WHERE nglid=121"), 0);
    // The chart began without trading rows, so this one for Wheat was made on leaving: 10000 for
    // the base year plus the id 50.
    EXPECT_EQ(f.count("SELECT count(*) FROM tradpl WHERE nglid=50 AND nglidno=10050"), 1);
}

TEST(ChartScreen, RowsInUseAreRefusedWithAMessage)
{
    ChartFixture f;
    auto& db = f.s.db;
    db.exec("INSERT INTO assets (nnom, nglid, cname) VALUES (1, 70, 'Home block')");
    db.exec("INSERT INTO entone (entid, cname, nglid) VALUES (1, 'Wheat', 50)");
    // Wages becomes the overdraft interest row, which gives band 4 a reason to refuse. Together
    // with the rows above, every band tried below has a reference or a fixed row.
    db.exec("UPDATE general SET num3=40");
    db.exec("INSERT INTO items (num, nglid, nyear, amt) VALUES (1, 11, 2026, 100)");
    test::MessageRecorder msgs(true);
    LedgersScreen w(f.s);
    w.show();
    const struct {
        int band;
        const char* reason;
    } cases[] = {{7, "land or assets"},
                 {5, "an enterprise's trading account"},
                 {4, "the overdraft interest setting"},
                 {1, "a trading-account link"},
                 {10, "fixed row"}};
    for (const auto& c : cases) {
        w.chooseBand(c.band);
        // The first row of each band is the one tested: Land, Wheat, Wages, Wheat sales and the
        // Capital account.
        w.setCurrent(0);
        EXPECT_FALSE(w.deleteButton()->isVisibleTo(&w)) << c.band;
        msgs.messages.clear();
        // Called directly although the button is hidden, because the refusal must not depend on
        // the button.
        w.deleteCurrent();
        ASSERT_EQ(msgs.messages.size(), 1) << c.band; // no question, only the refusal
        EXPECT_EQ(msgs.messages.first().kind, ui::MessageKind::Warning);
        EXPECT_EQ(msgs.lastTitle(), "Delete ledger");
        EXPECT_TRUE(msgs.last().contains(c.reason)) << msgs.last();
    }
    w.chooseBand(1);
    w.setCurrent(1); // Wool sales: budget lines
    msgs.messages.clear();
    w.deleteCurrent();
    EXPECT_TRUE(msgs.last().contains("budget lines")) << msgs.last();
    EXPECT_EQ(f.count("SELECT count(*) FROM nominal WHERE ldelete<>0"), 0);
    w.exitButton()->click();
    // Leaving the chart after all these refusals still finds the twelve rows it started with.
    EXPECT_EQ(f.count("SELECT count(*) FROM nominal"), 12);
}

TEST(ChartScreen, EditStateGuardsTheCloseBoxAndTaxCellsFollowTheBandRule)
{
    ChartFixture f;
    test::MessageRecorder msgs;
    LedgersScreen w(f.s);
    w.show();

    // Right after opening band 1's tax cells take no input.
    EXPECT_FALSE(w.grid()->item(0, 2)->flags() & Qt::ItemIsEditable);
    // A click would normally switch the type. Here it must do nothing, and it must not open an
    // edit that then has to be saved or rejected.
    w.clickCell(0, 2);
    EXPECT_FALSE(w.editing());
    EXPECT_EQ(w.grid()->item(0, 2)->text(), "S");
    w.chooseBand(1);
    EXPECT_TRUE(w.grid()->item(0, 2)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(w.grid()->horizontalHeaderItem(2)->text(), " " + f.s.g.gblgst.trimmed() + " type");

    // A typed change holds the screen until it is saved or rejected.
    w.typeInto(1, 0, "Wool and skins");
    // The close box is refused like any other way out while a change is open, and the message
    // names the two ways on.
    EXPECT_FALSE(w.close());
    EXPECT_EQ(msgs.lastTitle(), "Information has changed");
    EXPECT_EQ(msgs.last(), "Save or reject changes before exiting");
    w.rejectButton()->click();
    EXPECT_EQ(shownNames(w), (QStringList{"Wheat sales", "Wool sales"}));
    EXPECT_FALSE(w.editing());

    // Band 9 accepts only E: a click makes S, leaving the cell puts E back.
    w.chooseBand(9);
    w.clickCell(0, 2);
    EXPECT_TRUE(w.editing());
    EXPECT_EQ(w.grid()->item(0, 2)->text(), "S");
    // Moving to column 0 is what sets off the check. The click itself accepts the S for the
    // moment.
    w.setCurrent(0, 0);
    EXPECT_EQ(msgs.last(), "This is is not a valid type");
    EXPECT_EQ(msgs.lastTitle(), "Checking type");
    EXPECT_EQ(w.grid()->item(0, 2)->text(), "E");
    w.rejectButton()->click();

    // Band 5's tax and quantity cells are read-only.
    w.chooseBand(5);
    EXPECT_FALSE(w.grid()->item(0, 2)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(w.grid()->item(0, 3)->flags() & Qt::ItemIsEditable);

    // A refused name says so and keeps the old one.
    w.chooseBand(2);
    // Wages belongs to band 4, so the refusal also shows that names are compared across the whole
    // chart.
    w.typeInto(0, 0, "Wages");
    EXPECT_EQ(msgs.last(), "This ledger has already been used");
    EXPECT_EQ(w.grid()->item(0, 0)->text(), "Fuel");
    w.rejectButton()->click();

    EXPECT_TRUE(w.close()); // the close box leaves like Exit
    // Twelve base-year cashflow rows, one for each chart row, show that the close box ran the
    // clean-up. The fixture had emptied that table.
    EXPECT_EQ(f.count("SELECT count(*) FROM cashflow WHERE nyear=2026"), 12);
}

TEST(ChartScreen, SaveOrAMoveRightAfterATaxClickChecksTheCellFirst)
{
    // A click that turns a band's only allowed type "E" into "S", followed at
    // once by Save or a move, leaves the tax cell through a button: the band
    // rule still decides what is stored.
    ChartFixture f;
    test::MessageRecorder msgs;
    LedgersScreen w(f.s);
    w.show();
    // The same click is left in two ways, first through Save and then through a move. The second
    // pass relies on the first having ended its edit with E stored.
    for (const bool viaMove : {false, true}) {
        msgs.messages.clear();
        w.chooseBand(8); // current liabilities: "E" only
        w.clickCell(0, 2);
        ASSERT_EQ(w.grid()->item(0, 2)->text(), "S");
        if (viaMove)
            w.moveCurrent(false); // the band's only row: nothing to exchange
        else
            w.saveButton()->click();
        // The message must come although the user never moved to another cell: both ways out check
        // the tax cell before they do their own work.
        EXPECT_EQ(msgs.last(), "This is not a valid type") << viaMove;
        EXPECT_EQ(w.grid()->item(0, 2)->text(), "E") << viaMove;
        // Whichever way was taken, an edit may still be open. Saving it puts the corrected type in
        // the table and frees the screen to change band.
        if (w.editing())
            w.saveButton()->click();
        EXPECT_EQ(f.s.db.scalar("SELECT cvatcode FROM nominal WHERE nglid=2").toString(), "E") << viaMove;
    }
    // Band 9 has the same rule with the other wording of the message, and here a single press of
    // Save is enough to store the corrected E.
    w.chooseBand(9);
    w.clickCell(0, 2);
    w.saveButton()->click();
    EXPECT_EQ(msgs.last(), "This is is not a valid type");
    EXPECT_EQ(f.s.db.scalar("SELECT cvatcode FROM nominal WHERE nglid=90").toString(), "E");
    // Closes at the first attempt, so no change was left open by the corrections.
    EXPECT_TRUE(w.close());
}
