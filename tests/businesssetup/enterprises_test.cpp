// Enterprises and their plan years: the master list, the year rows, the
// clean-up on leaving, the base years and the trading year rows.
#include "businesssetup/enterprises.h"
#include "businesssetup/screens/entcreate.h"
#include "businesssetup/screens/entselect.h"
#include "businesssetup/screens/entyearlist.h"
#include "sessionfixture.h"
#include "store/database.h"
#include "store/error.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace tv;
using namespace tv::businesssetup;
using screens::EntCreateScreen;
using screens::EntSelectScreen;
using screens::EntYearList;

namespace {

// A business with a 1 July 2026 start, no enterprises, no plan years and
// nothing that refers to an enterprise; message boxes are recorded.
class Enterprises : public ::testing::Test {
protected:
    // Empties every table that could point to an enterprise, so that a test meets only the links
    // it sets up itself. The chart rows stay and merely lose their enterprise. A lastyear of 0
    // stands for no plan years, and with both counters at 1 the first enterprise and the first
    // year row each get id 1.
    Enterprises() : db(f.s.db)
    {
        for (const char* t : {"entone", "ent", "items", "ltradmov", "transfers", "padd", "trad", "tradpl", "allocs", "entsize"})
            db.exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        db.exec("UPDATE nominal SET entid=0");
        db.exec("UPDATE general SET yrstartdate='2026-07-01', firstyear=2026, lastyear=0");
        db.exec("UPDATE counter SET nprevno=1 WHERE cfilename IN ('entone','ent')");
    }

    int lastyear() { return db.scalar("SELECT lastyear FROM general").toInt(); }
    // Reads any single whole number, so it serves for flags, years and stored figures as well as
    // for counts.
    int count(const QString& sql, const QVariantList& b = {}) { return db.scalar(sql, b).toInt(); }
    // Goes through the same three steps as a user: create under the placeholder name, rename, set
    // the type. It makes no year rows, so a test that needs them calls refreshYear or
    // createFirstTwoYears afterwards, or opens a screen.
    int add(const QString& name, const QString& type)
    {
        const int id = createEnterprise(db);
        renameEnterprise(db, id, name);
        setEnterpriseType(db, id, type);
        return id;
    }
    // The year row of an enterprise in a year (0 when none).
    int row(int entone, int year)
    {
        // Two kinds of id meet here: ent.entone is the id in the master list, while ent.entid is
        // the id of the year row itself. Budget lines, movements, transfers and paddock
        // allocations refer to the latter.
        return db.scalar("SELECT entid FROM ent WHERE entone=? AND nyear=? AND ldelete=0", {entone, year}).toInt();
    }
    // Writes the flags straight to the table, for the whole year and past the screens, to set up a
    // state for the clean-up to work on.
    void markYear(int year, bool used) { db.exec("UPDATE ent SET lused=? WHERE nyear=?", {used ? 1 : 0, year}); }

    // Must stay declared before db: members are initialised in the order of declaration, and db
    // refers into this session.
    test::SessionFixture f;
    test::MessageRecorder msgs{false};
    store::Database& db;
};

// Finds a row by the name in column 0, so that a test need not rely on the order of the list. The
// first of several equal names wins, and -1 means none.
int listRow(const QTableWidget* t, const QString& name)
{
    for (int r = 0; r < t->rowCount(); ++r)
        if (t->item(r, 0) && t->item(r, 0)->text() == name)
            return r;
    return -1;
}

} // namespace

// The five types, named on Create enterprises, marked Used over three plan
// years, then laid out on Select enterprises.
TEST_F(Enterprises, CreateEachTypeMarkThreeYearsAndLeave)
{
    {
        // The block destroys the screen before the tables are checked, so what is read afterwards
        // is what it left in the database.
        EntCreateScreen w(f.s);
        ASSERT_TRUE(w.isReady());
        // An empty list starts with one new crop, which has a base-year row.
        ASSERT_EQ(w.master->rowCount(), 1);
        EXPECT_EQ(w.master->item(0, 0)->text(), kNewEnterpriseName);
        EXPECT_EQ(w.master->item(0, 1)->text(), "C");
        EXPECT_EQ(w.master->item(0, 2)->text(), "Crop");
        ASSERT_EQ(w.years->rowCount(), 1);
        EXPECT_EQ(w.years->item(0, 2)->text(), "N");
        // A plan holds at most ten years, so the choice runs from 2026 to 2035.
        EXPECT_EQ(w.yearChooser->count(), 10);
        EXPECT_EQ(w.yearChooser->itemText(9), "2035");

        // Setting an item's text makes the table report a change just as typing does, so the
        // screen's own checks and storing run.
        w.master->item(0, 0)->setText("Wheat");
        // With the crop already in the list these make up all five types. The list order is relied
        // on below: 0 wheat, 1 lucerne, 2 ewes, 3 steers, 4 farm stay.
        const struct {
            const char* name;
            const char* type;
            const char* typeName;
        } more[] = {{"Lucerne", "P", "Pasture"}, {"Merino ewes", "B", "Breeding livestock"}, {"Trade steers", "T", "Trading livestock"},
                    {"Farm stay", "O", "Other"}};
        for (const auto& m : more) {
            const int id = w.addEnterprise();
            ASSERT_GT(id, 0);
            const int r = w.rowOfEnterprise(id);
            EXPECT_EQ(w.master->currentRow(), r);
            // Name and type code are typed; the type name in column 2 is filled in by the screen
            // from the code.
            w.master->item(r, 0)->setText(m.name);
            w.master->item(r, 1)->setText(m.type);
            EXPECT_EQ(w.master->item(r, 2)->text(), m.typeName);
        }
        // New enterprises have no year row until a year is shown.
        EXPECT_EQ(w.years->rowCount(), 1);
        EXPECT_EQ(w.years->item(0, 0)->text(), "Wheat");

        // Showing a year creates the year rows it lacks, all unmarked. Beginning with 2028 shows
        // that a year can get its rows while the year before it has none for four of the five.
        for (int year : {2028, 2027, 2026}) {
            w.chooseYear(year);
            ASSERT_EQ(w.years->rowCount(), 5) << year;
            for (int r = 0; r < 5; ++r) {
                EXPECT_EQ(w.years->item(r, 2)->text(), "N");
                // An unmarked row is tinted; once marked it turns white, as checked for 2026
                // below.
                EXPECT_EQ(w.years->item(r, 0)->background().color(), QColor(213, 237, 244));
            }
        }
        // 2026 and 2027: everything runs; 2028: only the ewes and the steers.
        for (int year : {2026, 2027, 2028}) {
            // Marks five rows in 2026, five in 2027 and two in 2028, the 12 used rows counted
            // after closing.
            w.chooseYear(year);
            for (int r = 0; r < 5; ++r)
                if (year < 2028 || r == 2 || r == 3)
                    w.years->toggleUsed(r);
        }
        w.chooseYear(2026);
        EXPECT_EQ(w.years->item(0, 2)->text(), "Y");
        EXPECT_EQ(w.years->item(0, 0)->background().color(), QColor(Qt::white));
        // The crop keeps its hectares here; pasture, other and non-livestock DSE are held at 0.
        w.years->item(0, 3)->setText("120");
        w.years->item(1, 3)->setText("120");
        w.years->item(0, 4)->setText("1.5");
        // A thousands separator is accepted on input and shown again on output.
        w.years->item(2, 3)->setText("1,200");
        w.years->item(2, 4)->setText("1.5");
        EXPECT_EQ(w.years->item(0, 3)->text(), "120");
        EXPECT_EQ(w.years->item(1, 3)->text(), "0");
        EXPECT_EQ(w.years->item(0, 4)->text(), "0.00");
        EXPECT_EQ(w.years->item(2, 3)->text(), "1,200");
        EXPECT_EQ(w.years->item(2, 4)->text(), "1.50");
        // Leaving runs the clean-up, which works out the last plan year from the rows still
        // marked.
        EXPECT_TRUE(w.close());
    }
    // Two enterprises still run in 2028, which is enough to make it the last year.
    EXPECT_EQ(lastyear(), 2028);
    EXPECT_EQ(count("SELECT count(*) FROM entone"), 5);
    // Five enterprises over three years; the unmarked rows of 2028 are kept because other rows of
    // that year are used.
    EXPECT_EQ(count("SELECT count(*) FROM ent"), 15);
    EXPECT_EQ(count("SELECT count(*) FROM ent WHERE lused=1"), 12);
    // The inner query sets the order by rid, so that the joined text follows the order of
    // creation.
    EXPECT_EQ(db.scalar("SELECT group_concat(lorp || ':' || lorpname, ',') FROM (SELECT * FROM entone ORDER BY rid)").toString(),
              "C:Crop,P:Pasture,B:Breeding livestock,T:Trading livestock,O:Other");
    // Year rows carry their own copy of name and type, and each copy must agree with the master
    // row.
    EXPECT_EQ(count("SELECT count(*) FROM ent e JOIN entone o ON o.entid=e.entone WHERE e.cname<>o.cname OR e.lorp<>o.lorp"), 0);
    EXPECT_EQ(count("SELECT num FROM ent WHERE cname='Wheat' AND nyear=2026"), 120);
    EXPECT_EQ(db.scalar("SELECT dse FROM ent WHERE cname='Merino ewes' AND nyear=2026").toDouble(), 1.5);
    // Counters hold the next id: 15 year rows lead to 16 and five enterprises to 6. Opening years
    // and leaving must not use up any further ids.
    EXPECT_EQ(count("SELECT count(*) FROM counter WHERE cfilename='ent' AND nprevno=16"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM counter WHERE cfilename='entone' AND nprevno=6"), 1);

    // One base-year subclass on a trading account of the ewes.
    db.exec("INSERT INTO trad (ntradno, nglid, nyear, yrno, cname, calloc, clps, entid, bopenn, bopenvm) "
            "VALUES (1, 503, 2026, 10001, 'Ewes', 'E', 'L', 3, 500, 60000)");
    db.exec("INSERT INTO tradpl (nglid, nyear, nglidno, alloc, entid, bopenn) VALUES (503, 2026, 10503, 'E', 3, 500)");
    {
        EntSelectScreen w(f.s);
        ASSERT_TRUE(w.isReady());
        EXPECT_EQ(w.editYear->count(), 3);
        EXPECT_EQ(w.lastYearBox->text(), "2028");
        // Sale price and yield are offered in the base year only: columns 5 and 6 and the crops
        // label disappear again for 2028.
        EXPECT_FALSE(w.years->isColumnHidden(5));
        EXPECT_TRUE(w.cropsLabel->isVisibleTo(&w));
        // Crops hold no head count here; sale price and yield take what is typed.
        const int wheat = listRow(w.years, "Wheat");
        // The same crop kept 120 on Create enterprises. The two screens hold different figures for
        // a type, as FiguresEachTypeHoldsOnEitherScreen sets out.
        w.years->item(wheat, 3)->setText("55");
        w.years->item(wheat, 5)->setText("310.50");
        w.years->item(wheat, 6)->setText("3.25");
        EXPECT_EQ(w.years->item(wheat, 3)->text(), "0");
        EXPECT_EQ(w.years->item(wheat, 5)->text(), "310.50");
        w.showYear(2028);
        EXPECT_TRUE(w.years->isColumnHidden(5));
        EXPECT_TRUE(w.years->isColumnHidden(6));
        EXPECT_FALSE(w.cropsLabel->isVisibleTo(&w));
        // The rows made unmarked on Create enterprises stay unmarked.
        EXPECT_EQ(w.years->item(listRow(w.years, "Wheat"), 2)->text(), "N");
        // These two were the only used rows of 2028, so turning them over leaves the year with
        // nothing to keep it.
        w.years->toggleUsed(listRow(w.years, "Merino ewes"));
        w.years->toggleUsed(listRow(w.years, "Trade steers")); // 2028 now runs nothing
        w.showYear(2027);
        // Four enterprises still run in 2027, so this one unmarked row must stay along with its
        // year.
        w.years->toggleUsed(listRow(w.years, "Lucerne"));
        EXPECT_TRUE(w.close());
    }
    // With 2028 idle the plan ends a year earlier, and all five of its rows go, used once or not.
    EXPECT_EQ(lastyear(), 2027);
    EXPECT_EQ(count("SELECT count(*) FROM ent WHERE nyear=2028"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM ent WHERE nyear=2027 AND lused=0"), 1);
    EXPECT_EQ(db.scalar("SELECT avev FROM ent WHERE cname='Wheat' AND nyear=2026").toDouble(), 310.5);
    EXPECT_EQ(db.scalar("SELECT yield FROM ent WHERE cname='Wheat' AND nyear=2026").toDouble(), 3.25);
    // Each of the five was in use in 2026, so that is the base year on the master rows and on
    // their year rows alike.
    EXPECT_EQ(count("SELECT count(*) FROM entone WHERE baseyear<>2026"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM ent WHERE baseyear<>2026"), 0);
    // The trading year rows: one per subclass and plan year, the openings kept.
    EXPECT_EQ(db.scalar("SELECT group_concat(yrno, ',') FROM (SELECT yrno FROM trad ORDER BY yrno)").toString(), "10001,20001");
    EXPECT_EQ(db.scalar("SELECT group_concat(nglidno, ',') FROM (SELECT nglidno FROM tradpl ORDER BY nglidno)").toString(),
              "10503,20503");
    // The rebuild may add years but must not touch the opening typed for the base year.
    EXPECT_EQ(count("SELECT bopenvm FROM trad WHERE yrno=10001"), 60000);
    EXPECT_EQ(count("SELECT count(*) FROM trad WHERE yrno=20001 AND cname='Ewes' AND nglid=503 AND nyear=2027"), 1);
}

TEST_F(Enterprises, SelectCreatesTwoYearsAddsOneAtATimeAndStopsAtTen)
{
    // Three enterprises without a single year row, so the screen has to set up the plan itself.
    const int a = add("Wheat", "C"), b = add("Ewes", "B"), c = add("Steers", "T");
    {
        EntSelectScreen w(f.s);
        ASSERT_TRUE(w.isReady());
        EXPECT_EQ(lastyear(), 2027); // stored at once
        EXPECT_EQ(w.lastYearBox->text(), "2027");
        EXPECT_EQ(w.editYear->count(), 2);
        // Both first years come with each enterprise marked used, unlike on Create enterprises,
        // where new year rows start unmarked.
        for (int e : {a, b, c})
            for (int y : {2026, 2027})
                EXPECT_EQ(count("SELECT lused FROM ent WHERE entid=?", {row(e, y)}), 1) << e << " " << y;
        // Two years exist, so eight more fill the plan: 2027 plus 8 gives 2035.
        for (int i = 0; i < 8; ++i)
            w.addYear();
        EXPECT_EQ(lastyear(), 2035);
        EXPECT_EQ(w.editYear->count(), 10);
        // The screen moves on to the year just added, where the columns for the base year are
        // hidden.
        EXPECT_EQ(w.editYear->currentText(), "2035");
        EXPECT_EQ(w.years->rowCount(), 3);
        EXPECT_TRUE(w.years->isColumnHidden(5));
        // An eleventh year is refused: the plan holds ten.
        w.addYear();
        EXPECT_EQ(lastyear(), 2035);
        EXPECT_EQ(msgs.lastTitle(), "Add another year");
        EXPECT_TRUE(msgs.last().contains("10 years")) << msgs.last();
        // Three enterprises times ten years; the refused eleventh added no rows.
        EXPECT_EQ(count("SELECT count(*) FROM ent"), 30);
    }
    // The limit is held by the logic too, not just by the screen, and a refusal leaves lastyear
    // alone.
    EXPECT_THROW(addPlanYear(db, newYearTrading()), Error);
    EXPECT_EQ(lastyear(), 2035);
}

TEST_F(Enterprises, OpeningAndLeavingSelectWithoutEnterprisesKeepsTheOpeningTradingAccounts)
{
    // An opening subclass that belongs to no enterprise (entid 0), as when trading accounts are
    // entered before any enterprise exists.
    db.exec("INSERT INTO trad (ntradno, nglid, nyear, yrno, cname, calloc, clps, entid, bopenn, bopenvm, bopenvt) "
            "VALUES (4, 503, 2026, 10004, 'Ewes', 'E', 'L', 0, 800, 96000, 40000)");
    db.exec("INSERT INTO tradpl (nglid, nyear, nglidno, alloc, bopenn, bopenvm) VALUES (503, 2026, 10503, 'E', 800, 96000)");
    {
        EntSelectScreen w(f.s);
        ASSERT_TRUE(w.isReady());
        // Two plan years are offered although there is no enterprise to give them rows.
        EXPECT_EQ(w.editYear->count(), 2);
        EXPECT_EQ(w.years->rowCount(), 0);
        EXPECT_TRUE(w.close());
    }
    // No year holds a used enterprise, so leaving takes the plan back to none.
    EXPECT_EQ(lastyear(), 0);
    EXPECT_EQ(msgs.messages.size(), 0) << msgs.last();
    // Exactly the one row inserted must remain, under its own number and with both opening values.
    // Laying out the trading years for an empty plan must neither delete it nor add a second year.
    const auto t = db.rows("SELECT yrno, bopenn, bopenvm, bopenvt FROM trad");
    ASSERT_EQ(t.size(), 1);
    EXPECT_EQ(t[0]["yrno"].toInt(), 10004);
    EXPECT_EQ(t[0]["bopenvm"].toInt(), 96000);
    EXPECT_EQ(t[0]["bopenvt"].toInt(), 40000);
    const auto p = db.rows("SELECT nglidno, bopenn FROM tradpl");
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0]["bopenn"].toInt(), 800);
}

TEST_F(Enterprises, AnEnterpriseInUseIsRefusedForDeletionWithAMessage)
{
    // The two enterprises named Spare differ only in id, which shows later that deletion does not
    // go by name.
    const int wheat = add("Wheat", "C"), ewes = add("Ewes", "B"), spare = add("Spare", "O"), twin = add("Spare", "O");
    ASSERT_TRUE(createFirstTwoYears(db));
    // Lines and movements refer to the year row, so the id comes from row() and not from the
    // master list. The line lies in 2027 and the movement in 2026: a use in any year counts.
    db.exec("INSERT INTO items (num, nglid, nyear, entid, amt) VALUES (1, 207, 2027, ?, 900)", {row(wheat, 2027)});
    db.exec("INSERT INTO ltradmov (num, nglid, nyear, entid, qnt) VALUES (1, 103, 2026, ?, 50)", {row(ewes, 2026)});

    EntCreateScreen w(f.s);
    ASSERT_TRUE(w.isReady());
    // Budget lines: no Delete offered. Movements alone: offered, then refused.
    w.master->setCurrentCell(w.rowOfEnterprise(wheat), 0);
    EXPECT_FALSE(w.deleteButton->isVisibleTo(&w));
    w.master->setCurrentCell(w.rowOfEnterprise(ewes), 0);
    EXPECT_TRUE(w.deleteButton->isVisibleTo(&w));
    msgs.answer(true);
    w.deleteCurrent();
    // The question comes first and the refusal second, so the uses are reported only after Yes.
    EXPECT_EQ(msgs.messages.size(), 2);
    EXPECT_EQ(msgs.messages[0].title, "Delete enterprise");
    EXPECT_EQ(msgs.messages[0].text, "Do you want to delete this enterprise?\n\n           Ewes");
    EXPECT_EQ(msgs.lastTitle(), "Delete enterprise");
    EXPECT_EQ(msgs.last(), "Ewes cannot be deleted: it still has trading movements.");
    // The refused deletion must not have marked the row on its way.
    EXPECT_EQ(count("SELECT count(*) FROM entone WHERE ldelete=1"), 0);
    // The logic refuses a line-bearing enterprise as well, naming what uses it.
    try {
        // The screen hides its button for this enterprise, but a caller that goes straight to the
        // logic has to meet the same rule.
        deleteEnterprise(db, wheat);
        ADD_FAILURE() << "deleted an enterprise with budget lines";
    } catch (const Error& e) {
        EXPECT_EQ(e.text(), "Wheat cannot be deleted: it still has budget lines.");
    }
    // Of two enterprises with one name, the one chosen goes (by id), after Yes.
    w.master->setCurrentCell(w.rowOfEnterprise(twin), 0);
    // The answer is set before each press, as the recorder replies in place of the user.
    msgs.answer(false);
    w.deleteCurrent();
    EXPECT_EQ(count("SELECT count(*) FROM entone WHERE ldelete=1"), 0);
    msgs.answer(true);
    w.deleteCurrent();
    // Deleting only marks the master row and its year rows. They leave the list at once but are
    // removed from the tables when the screen is closed.
    EXPECT_EQ(count("SELECT ldelete FROM entone WHERE entid=?", {twin}), 1);
    EXPECT_EQ(count("SELECT count(*) FROM ent WHERE entone=? AND ldelete=0", {twin}), 0);
    EXPECT_EQ(count("SELECT ldelete FROM entone WHERE entid=?", {spare}), 0);
    // Wheat, Ewes and the other Spare are left.
    EXPECT_EQ(w.master->rowCount(), 3);
    EXPECT_TRUE(w.close());
    // Gone for good after leaving, while the counter stays where it was.
    EXPECT_EQ(count("SELECT count(*) FROM entone WHERE entid=?", {twin}), 0);
    // The deleted (largest) id is not handed out again.
    EXPECT_EQ(createEnterprise(db), twin + 1);
}

TEST_F(Enterprises, DeletionLooksAtEveryTableThatPointsToTheEnterprise)
{
    // Takes master id 1 and year row ids 1 and 2, which pushes the two counters apart. Steers then
    // gets master id 2 and year row id 3, so a mix-up of ids would show.
    add("Other", "O");
    refreshYear(db, 2026, true);
    refreshYear(db, 2027, true);
    const int e = add("Steers", "T");
    refreshYear(db, 2026, true);
    const int r = row(e, 2026);
    ASSERT_NE(r, e); // the two kinds of id must not be confused
    // %1 takes the id of the year row and %2 the master id, according to what each table stores.
    // The movement with nglid -3 carries the year row in mth instead, hence the 999 in its entid.
    const struct {
        const char* insert;
        const char* use;
    } cases[] = {
        {"INSERT INTO items (num, entid) VALUES (1, %1)", "budget lines"},
        {"INSERT INTO ltradmov (num, nglid, entid) VALUES (1, 105, %1)", "trading movements"},
        {"INSERT INTO ltradmov (num, nglid, entid, mth) VALUES (1, -3, 999, %1)", "trading movements"},
        {"INSERT INTO transfers (num, entfrom) VALUES (1, %1)", "transfers between trading accounts"},
        {"INSERT INTO transfers (num, entto) VALUES (1, %1)", "transfers between trading accounts"},
        {"INSERT INTO padd (paddid, nyear, entid) VALUES (1, 2026, %1)", "paddock allocations"},
        {"INSERT INTO trad (ntradno, yrno, entid) VALUES (1, 10001, %2)", "a trading account"},
        {"INSERT INTO tradpl (nglid, nglidno, entid) VALUES (505, 10505, %2)", "a trading account"},
        {"UPDATE nominal SET entid=%2 WHERE nglid=505", "a trading account"},
        {"UPDATE entone SET nglid=505 WHERE entid=%2", "a trading account"},
    };
    for (const auto& c : cases) {
        // Never committed, so its destructor undoes the insert and each case is tested alone.
        store::Transaction t(db);
        db.exec(QString::fromLatin1(c.insert).replace("%1", QString::number(r)).replace("%2", QString::number(e)));
        // The list must hold exactly this one use: neither a repeat nor one from another table.
        EXPECT_EQ(enterpriseUses(db, e), QStringList{QString::fromLatin1(c.use)}) << c.insert;
        EXPECT_THROW(deleteEnterprise(db, e), Error) << c.insert;
    } // rolled back
    EXPECT_TRUE(enterpriseUses(db, e).isEmpty());
    {
        // Three uses at once, to check how they are joined: commas, then "and" before the last.
        // The message keeps an order of its own; the paddock is inserted before the transfer but
        // named after it.
        store::Transaction t(db);
        db.exec("INSERT INTO items (num, entid) VALUES (1, ?)", {r});
        db.exec("INSERT INTO padd (paddid, nyear, entid) VALUES (1, 2026, ?)", {r});
        db.exec("INSERT INTO transfers (num, entto) VALUES (1, ?)", {r});
        try {
            deleteEnterprise(db, e);
            ADD_FAILURE();
        } catch (const Error& err) {
            EXPECT_EQ(err.text(), "Steers cannot be deleted: it still has budget lines, transfers between trading accounts "
                                  "and paddock allocations.");
        }
    }
    // A link to a chart row that no longer exists holds nothing back.
    db.exec("UPDATE entone SET nglid=9999 WHERE entid=?", {e});
    // Only links to an existing chart row count, or this enterprise could never be deleted.
    EXPECT_TRUE(enterpriseUses(db, e).isEmpty());
    // Sizes and allocation shares are settings of the enterprise, not uses.
    db.exec("INSERT INTO entsize (num, nyear, entid, nsize) VALUES (1, 2026, ?, 40)", {e});
    // Both rows are keyed by the master id, so they do point to the enterprise and yet must not
    // block it.
    db.exec("INSERT INTO allocs (ntype, entid, nglid, nperc) VALUES (2, ?, 401, 0)", {e});
    EXPECT_NO_THROW(deleteEnterprise(db, e));
}

TEST_F(Enterprises, CleanUpDropsYearsWithoutAUsedEnterpriseButNeverOrphansData)
{
    const int a = add("Wheat", "C"), b = add("Ewes", "B");
    // Two enterprises, each marked used in all five years from 2026 to 2030.
    for (int y = 2026; y <= 2030; ++y)
        refreshYear(db, y, true);
    db.exec("UPDATE general SET lastyear=2030");
    markYear(2027, false); // a middle year: dropped, lastyear stays
    markYear(2029, false); // holds a budget line: kept
    markYear(2030, false); // the last year: dropped
    // Ewes still runs in 2028, so the unmarked wheat row must not be removed on its own.
    db.exec("UPDATE ent SET lused=0 WHERE nyear=2028 AND entone=?", {a});
    db.exec("INSERT INTO items (num, entid, nyear, amt) VALUES (1, ?, 2029, 500)", {row(b, 2029)});
    // Keeps the placeholder name, and the refresh below gives it a year row, so the clean-up has
    // to remove both.
    const int unnamed = createEnterprise(db);
    refreshYear(db, 2026, true);
    // Read after the last year row has been made, to be compared once the clean-up has deleted
    // rows.
    const int before = db.scalar("SELECT nprevno FROM counter WHERE cfilename='ent'").toInt();
    // A trading row of year number 5, which is 2030, the very year about to be dropped.
    db.exec("INSERT INTO trad (ntradno, nglid, nyear, yrno) VALUES (1, 503, 2030, 50001)");

    const CleanUpResult r = leaveCreateEnterprises(db);
    // The kept years are those without a used enterprise that data still refers to. 2027 and 2030
    // had none and are gone, and 2028 is not listed because it is in use.
    EXPECT_EQ(r.keptYears, QList<int>{2029});
    EXPECT_TRUE(keptYearsNotice(r).contains("2029"));
    // 2030 goes and 2029 stays for its budget line, so the plan ends in 2029 even though nothing
    // is marked there.
    EXPECT_EQ(lastyear(), 2029);
    EXPECT_EQ(db.scalar("SELECT group_concat(nyear, ',') FROM (SELECT DISTINCT nyear FROM ent ORDER BY nyear)").toString(),
              "2026,2028,2029");
    EXPECT_EQ(count("SELECT count(*) FROM ent WHERE nyear=2028"), 2); // a used row keeps its year whole
    EXPECT_EQ(count("SELECT count(*) FROM entone WHERE entid=?", {unnamed}), 0);
    EXPECT_EQ(count("SELECT count(*) FROM ent WHERE entone=?", {unnamed}), 0);
    // The budget line still finds its year row, which is what keeping 2029 is for.
    EXPECT_EQ(count("SELECT count(*) FROM items i JOIN ent e ON e.entid=i.entid"), 1);
    EXPECT_EQ(db.scalar("SELECT nprevno FROM counter WHERE cfilename='ent'").toInt(), before); // never lowered
    EXPECT_EQ(count("SELECT count(*) FROM trad WHERE yrno=50001"), 1); // Create enterprises leaves trading alone
}

TEST_F(Enterprises, DeletingTheOnlyUsedEnterpriseOfAYearDropsItOnTheNextExit)
{
    const int a = add("Wheat", "C"), b = add("Ewes", "B");
    refreshYear(db, 2026, true);
    // Both get unmarked rows for 2027; the next statement marks Ewes alone.
    refreshYear(db, 2027, false);
    db.exec("UPDATE ent SET lused=1 WHERE entone=? AND nyear=2027", {b});
    db.exec("UPDATE general SET lastyear=2027");
    deleteEnterprise(db, b);
    // The deleted Ewes row still carries its used mark when the years are judged, and is removed
    // during this same leaving. Only wheat's unmarked row is then left in 2027, which the second
    // leaving finds idle and drops.
    leaveCreateEnterprises(db);
    EXPECT_EQ(lastyear(), 2027); // the deleted row still counted
    EXPECT_EQ(count("SELECT count(*) FROM ent WHERE nyear=2027 AND entone=?", {a}), 1);
    leaveCreateEnterprises(db);
    EXPECT_EQ(lastyear(), 2026);
    EXPECT_EQ(count("SELECT count(*) FROM ent WHERE nyear=2027"), 0);
}

TEST_F(Enterprises, BaseYearIsTheFirstUsedYearOfEachEnterprise)
{
    const int a = add("Wheat", "C"), b = add("Late", "C"), c = add("Never", "O");
    for (int y = 2026; y <= 2028; ++y)
        refreshYear(db, y, true);
    db.exec("UPDATE general SET lastyear=2028");
    // Late has year rows from 2026 on but first runs in 2028: the base year follows the used mark,
    // not the first row.
    db.exec("UPDATE ent SET lused=0 WHERE entone=? AND nyear<2028", {b});
    db.exec("UPDATE ent SET lused=0 WHERE entone=?", {c});
    // The second argument rebuilds the trading year rows; an empty one keeps this test to the base
    // years.
    leaveSelectEnterprises(db, [](store::Database&) {});
    // An enterprise that is never used gets base year 0, and its year rows carry the same value.
    const int expected[][2] = {{a, 2026}, {b, 2028}, {c, 0}};
    for (const auto& e : expected) {
        EXPECT_EQ(count("SELECT baseyear FROM entone WHERE entid=?", {e[0]}), e[1]);
        EXPECT_EQ(count("SELECT count(*) FROM ent WHERE entone=? AND baseyear<>?", {e[0], e[1]}), 0);
    }
}

TEST_F(Enterprises, LeavingSelectIsOneTransaction)
{
    add("Wheat", "C");
    const int unnamed = createEnterprise(db);
    refreshYear(db, 2026, true);
    // Nothing runs in 2027, so a completed leaving would lower this to 2026, remove the unnamed
    // enterprise and set base years. The three checks below look for each of these.
    db.exec("UPDATE general SET lastyear=2027");
    // The rebuild is made to fail, and whatever was done before it has to be undone with it.
    EXPECT_THROW(leaveSelectEnterprises(db, [](store::Database&) { throw Error("disk full"); }), Error);
    EXPECT_EQ(lastyear(), 2027);
    EXPECT_EQ(count("SELECT count(*) FROM entone WHERE entid=?", {unnamed}), 1);
    EXPECT_EQ(count("SELECT count(*) FROM entone WHERE baseyear<>0"), 0);
}

TEST_F(Enterprises, AFailedLeavingIsRolledBackAndSaid)
{
    add("Wheat", "C");
    createEnterprise(db);
    // This replaces the rebuild for the whole program and not for one screen, so it has to be put
    // back before the test ends or later tests would fail on leaving.
    setYearRowRebuild([](store::Database&) { throw Error("The trading accounts cannot be rebuilt."); });
    {
        EntSelectScreen w(f.s);
        ASSERT_TRUE(w.isReady());
        // The screen still closes when its leaving fails; the user is told through a message box.
        EXPECT_TRUE(w.close());
    }
    // Passing null takes the failing rebuild out again.
    setYearRowRebuild(nullptr);
    EXPECT_EQ(msgs.lastTitle(), "Error");
    EXPECT_EQ(msgs.last(), "The trading accounts cannot be rebuilt.");
    EXPECT_EQ(count("SELECT count(*) FROM entone"), 2); // the unnamed one is still there
    EXPECT_EQ(lastyear(), 2027);                        // as the two new years left it
}

TEST_F(Enterprises, KeyboardOnCreateEnterprises)
{
    const int a = add("Wheat", "C");
    EntCreateScreen w(f.s);
    ASSERT_TRUE(w.isReady());
    // Needed here, because this test sends real key and mouse events and asks isVisible(), which
    // is false for a window not shown.
    w.show();
    // Down on the last row sets up a new enterprise and puts the cursor on its name.
    w.master->setCurrentCell(0, 0);
    QTest::keyClick(w.master, Qt::Key_Down);
    ASSERT_EQ(w.master->rowCount(), 2);
    EXPECT_EQ(w.master->currentRow(), 1);
    EXPECT_EQ(w.master->item(1, 0)->text(), kNewEnterpriseName);
    EXPECT_TRUE(w.deleteButton->isVisible()); // a new enterprise is in use nowhere
    // The Type cell and the Used cell hide Delete.
    w.master->setCurrentCell(1, 1);
    EXPECT_FALSE(w.deleteButton->isVisible());
    w.master->setCurrentCell(1, 0);
    EXPECT_TRUE(w.deleteButton->isVisible());
    // Y and N set the Used flag, a click turns it over.
    w.years->setFocus();
    // Column 2 holds the Used flag; row 0 is wheat.
    w.years->setCurrentCell(0, 2);
    EXPECT_FALSE(w.deleteButton->isVisible());
    QTest::keyClick(w.years, Qt::Key_Y);
    EXPECT_EQ(count("SELECT lused FROM ent WHERE entid=?", {row(a, 2026)}), 1);
    // A second Y leaves the flag at 1, so the key sets a value and does not turn it over.
    QTest::keyClick(w.years, Qt::Key_Y);
    EXPECT_EQ(count("SELECT lused FROM ent WHERE entid=?", {row(a, 2026)}), 1);
    QTest::keyClick(w.years, Qt::Key_N);
    EXPECT_EQ(count("SELECT lused FROM ent WHERE entid=?", {row(a, 2026)}), 0);
    // visualItemRect gives viewport coordinates, so the click has to go to the viewport and not to
    // the table.
    const QRect cell = w.years->visualItemRect(w.years->item(0, 2));
    QTest::mouseClick(w.years->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(count("SELECT lused FROM ent WHERE entid=?", {row(a, 2026)}), 1);
    EXPECT_EQ(w.years->item(0, 2)->text(), "Y");
    EXPECT_TRUE(w.close());
    // Never named, so gone again.
    EXPECT_EQ(count("SELECT count(*) FROM entone"), 1);
}

TEST_F(Enterprises, NamesAreCheckedWhenTheNameCellIsLeft)
{
    add("Wheat", "C");
    EntCreateScreen w(f.s);
    ASSERT_TRUE(w.isReady());
    // Blanks alone count as no name. The cell goes back to the stored name, so that list and table
    // do not part.
    w.master->item(0, 0)->setText("   ");
    EXPECT_EQ(msgs.lastTitle(), "Checking name");
    EXPECT_EQ(msgs.last(), "The name can not be blank");
    EXPECT_EQ(w.master->item(0, 0)->text(), "Wheat");
    EXPECT_EQ(db.scalar("SELECT cname FROM entone").toString(), "Wheat");
    // The placeholder is refused too, with its own message: an enterprise that keeps it is taken
    // as unnamed and removed on leaving.
    w.master->item(0, 0)->setText(kNewEnterpriseName);
    EXPECT_EQ(msgs.last(), "Enter a name");
    w.master->item(0, 0)->setText("Durum wheat");
    EXPECT_EQ(w.years->item(0, 0)->text(), "Durum wheat"); // the year rows follow at once
    EXPECT_EQ(db.scalar("SELECT cname FROM ent").toString(), "Durum wheat");
}

TEST_F(Enterprises, FiguresEachTypeHoldsOnEitherScreen)
{
    // What is kept depends on type and screen together: a crop's number stays 120 under the Create
    // rules but becomes 0 under the Select rules. DSE is held for livestock only. Rounding differs
    // by field: a DSE of 2.346 becomes 2.35, to two decimals, and a yield of 1.2345 becomes 1.235,
    // to three.
    const struct {
        const char* type;
        YearRules rules;
        YearField field;
        double typed, kept;
    } cases[] = {
        {"C", YearRules::CreateScreen, YearField::Number, 120, 120}, {"P", YearRules::CreateScreen, YearField::Number, 120, 0},
        {"O", YearRules::CreateScreen, YearField::Number, 120, 0},   {"B", YearRules::CreateScreen, YearField::Number, 120, 120},
        {"C", YearRules::CreateScreen, YearField::Dse, 1.5, 0},      {"T", YearRules::CreateScreen, YearField::Dse, 1.5, 1.5},
        {"C", YearRules::SelectScreen, YearField::Number, 55, 0},    {"T", YearRules::SelectScreen, YearField::Number, 55, 55},
        {"P", YearRules::SelectScreen, YearField::Dse, 2, 0},        {"B", YearRules::SelectScreen, YearField::Dse, 2.346, 2.35},
        {"B", YearRules::SelectScreen, YearField::SalePrice, 4.5, 4.5}, {"O", YearRules::SelectScreen, YearField::Yield, 1.2345, 1.235},
    };
    // Each case gets its own enterprise, so that no figure is left over from the case before.
    for (const auto& c : cases) {
        const int e = add("E", c.type);
        refreshYear(db, 2026, true);
        // The return value is the figure as stored, which a screen can show in place of the one
        // typed.
        EXPECT_DOUBLE_EQ(setYearFigure(db, row(e, 2026), c.field, c.typed, c.rules), c.kept) << c.type << " " << c.typed;
    }
    const int e = add("Big", "B");
    refreshYear(db, 2026, true);
    // A figure out of range is refused with an error, unlike one the type does not hold, which
    // quietly becomes 0.
    EXPECT_THROW(setYearFigure(db, row(e, 2026), YearField::Number, 1000000, YearRules::SelectScreen), Error);
    EXPECT_THROW(setYearFigure(db, row(e, 2026), YearField::Dse, 100, YearRules::SelectScreen), Error);
    EXPECT_THROW(setYearFigure(db, row(e, 2026), YearField::Number, -1, YearRules::SelectScreen), Error);
}

TEST_F(Enterprises, ShowingAYearOnSelectGivesMissingRowsMarkedUsed)
{
    const int a = add("Wheat", "C");
    // Wheat gets unmarked rows in both years; only 2026 is then marked.
    refreshYear(db, 2026, false);
    refreshYear(db, 2027, false);
    db.exec("UPDATE ent SET lused=1 WHERE nyear=2026");
    db.exec("UPDATE general SET lastyear=2027");
    // Added after the years were laid out, so Ewes has no year row when the screen opens.
    const int b = add("Ewes", "B");
    EntSelectScreen w(f.s);
    ASSERT_TRUE(w.isReady());
    w.showYear(2027);
    // An existing row keeps its mark; only rows missing until now come in as used.
    EXPECT_EQ(count("SELECT lused FROM ent WHERE entid=?", {row(a, 2027)}), 0);
    EXPECT_EQ(count("SELECT lused FROM ent WHERE entid=?", {row(b, 2027)}), 1);
    EXPECT_EQ(count("SELECT lused FROM ent WHERE entid=?", {row(b, 2026)}), 1);
}

TEST_F(Enterprises, ScreensRefuseToOpenWithoutAStartDate)
{
    db.exec("UPDATE general SET yrstartdate=NULL, firstyear=0");
    EntCreateScreen c(f.s);
    EXPECT_FALSE(c.isReady());
    EXPECT_TRUE(msgs.last().contains("start date")) << msgs.last();
    EntSelectScreen s(f.s);
    EXPECT_FALSE(s.isReady());
    // Create enterprises normally adds a first crop to an empty list, which must not happen when
    // it cannot open.
    EXPECT_EQ(count("SELECT count(*) FROM entone"), 0);
}

// The demonstration data set is laid out as the two screens keep it: opening
// and leaving both changes none of the enterprise or trading year rows.
TEST(EnterprisesDemo, LeavingBothScreensOnTheDemonstrationDataChangesNothing)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    store::Database& db = f.s.db;
    // Writes each row as one line of text, in rid order, so that a row rewritten under a new rid
    // also shows as a change.
    auto dump = [&](const QString& table) {
        QStringList out;
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT * FROM %1 ORDER BY rid").arg(table))) {
            QStringList cells;
            for (auto it = r.cbegin(); it != r.cend(); ++it)
                cells << it.key() + '=' + it.value().toString();
            out << cells.join(',');
        }
        return out;
    };
    recomputeInUse(db); // a derived flag, worked out again whenever Create enterprises opens
    // The counters are included, so ids used up without any visible new row are noticed as well.
    const QStringList tables{"entone", "ent", "trad", "tradpl", "counter"};
    QList<QStringList> before;
    for (const QString& t : tables)
        before << dump(t);
    const QVariant lastyear = db.scalar("SELECT lastyear FROM general");
    // Without this guard, empty tables would compare equal and the test would prove nothing.
    ASSERT_GT(before[1].size(), 0) << "the demonstration data has no enterprise-year rows";
    {
        EntCreateScreen w(f.s);
        ASSERT_TRUE(w.isReady());
        EXPECT_TRUE(w.close());
    }
    {
        EntSelectScreen w(f.s);
        ASSERT_TRUE(w.isReady());
        EXPECT_TRUE(w.close());
    }
    EXPECT_EQ(msgs.messages.size(), 0) << msgs.last();
    EXPECT_EQ(db.scalar("SELECT lastyear FROM general"), lastyear);
    // The sizes are compared first. The row loop then stops at the shorter list, so a missing row
    // fails the test without reading past the end.
    for (int i = 0; i < tables.size(); ++i) {
        const QStringList after = dump(tables[i]);
        EXPECT_EQ(after.size(), before[i].size()) << tables[i];
        for (int r = 0; r < std::min(after.size(), before[i].size()); ++r)
            EXPECT_EQ(after[r], before[i][r]) << tables[i];
    }
}

// Every type name fits its column on one line, and the type drop-down has room
// for its longest choice beside the arrow.
TEST(EnterprisesDemo, TheMasterListShowsTheLongestTypeInFull)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    EntCreateScreen w(f.s);
    ASSERT_TRUE(w.isReady());
    w.show();
    const QFontMetrics fm = w.master->fontMetrics();
    // Measured in the font the table really uses, from the types stored in the database, so a
    // longer type name added there is covered too.
    int longestName = 0, longestChoice = 0;
    for (const auto& t : businesssetup::enterpriseTypes(f.s.db)) {
        longestName = std::max(longestName, fm.horizontalAdvance(t.name));
        longestChoice = std::max(longestChoice, fm.horizontalAdvance(t.code + "  " + t.name));
    }
    // Makes sure the list holds something longer than "Crop", or the width checks would mean
    // little.
    ASSERT_GT(longestName, fm.horizontalAdvance("Crop"));
    EXPECT_GT(w.master->columnWidth(2), longestName + 8);
    EXPECT_GT(w.master->columnWidth(1), longestChoice + 30);
    EXPECT_TRUE(w.close());
}

TEST(AddAnotherYear, TheNewYearOpensEveryTradingAccountWhereTheYearBeforeClosed)
{
    // The demonstration farm's plan runs 2026 to 2028; 2029 is added and
    // nothing is copied into it yet.
    test::SessionFixture f;
    store::Database& db = f.s.db;
    {
        EntSelectScreen w(f.s);
        ASSERT_TRUE(w.isReady());
        w.addYear();
        EXPECT_EQ(db.scalar("SELECT lastyear FROM general").toInt(), 2029);
        // Read after the year was added, so these are the 2028 closings as they stand beside the
        // new openings.
        const auto before = db.rows("SELECT nglid, bclosn, bclosvman, bclosvtax, clps, nsc, npc FROM tradpl WHERE nyear = 2028 ORDER BY nglid");
        ASSERT_FALSE(before.isEmpty());
        for (const QVariantMap& b : before) {
            SCOPED_TRACE(b.value("nglid").toInt());
            const auto next = db.rows("SELECT bopenn, bopenvm, bopenvt, clps, nsc, npc FROM tradpl WHERE nyear = 2029 AND nglid = ?",
                                      {b.value("nglid")});
            // Exactly one row per account: none left out and none doubled.
            ASSERT_EQ(next.size(), 1);
            // Number, management value and tax value are each carried over from their own closing
            // column.
            EXPECT_DOUBLE_EQ(next[0].value("bopenn").toDouble(), b.value("bclosn").toDouble());
            EXPECT_DOUBLE_EQ(next[0].value("bopenvm").toDouble(), b.value("bclosvman").toDouble());
            EXPECT_DOUBLE_EQ(next[0].value("bopenvt").toDouble(), b.value("bclosvtax").toDouble());
            // The links that tie an account to its sales and purchases rows must be copied as
            // well. They are compared as trimmed text, so padding does not count as a difference.
            for (const char* link : {"clps", "nsc", "npc"})
                EXPECT_EQ(next[0].value(link).toString().trimmed(), b.value(link).toString().trimmed()) << link;
        }
        // Subclasses are repeated for the new year too, as many as the base year has.
        EXPECT_EQ(db.scalar("SELECT count(*) FROM trad WHERE nyear = 2029").toInt(),
                  db.scalar("SELECT count(*) FROM trad WHERE nyear = 2026").toInt());
    }
}
