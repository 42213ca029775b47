/*
 * Tests creating, deleting, copying and leaving scenarios directly against the store, with no
 * screen involved. Each test builds its own SessionFixture and works on that database, clearing
 * demonstration rows where they would disturb ids or counts. Deletion has two stages:
 * deleteScenario marks rows and returns the id that becomes current, then leaveScenarios stores
 * the current id and, when its flag is true, removes what was marked. Refusals arrive as thrown
 * Errors, which a helper turns into text.
 */
#include "scenarios/scenarios.h"
#include "sessionfixture.h"
#include "store/error.h"

#include <gtest/gtest.h>

using namespace tv;
using namespace tv::scenarios;

namespace {

// Gives the text of the Error that f throws, or a null string when f returns normally, so
// isEmpty() on the result means nothing was refused. An exception of another type passes through
// and fails the test.
QString refusal(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Error& e) {
        return e.text();
    }
    return QString();
}

// Selecting every column in rid order makes two snapshots equal only if no row was added, removed
// or altered, delete marks included.
QList<QVariantMap> everything(store::Database& db)
{
    QList<QVariantMap> all = db.rows("SELECT * FROM scenario ORDER BY rid");
    all << db.rows("SELECT * FROM adjustyear ORDER BY rid");
    return all;
}

// The keys repeat from one scenario to the next, so only scenid tells the rows apart. nchange
// grows by 1.5 a row (1.5, 3, 4.5), which lets a comparison notice a lost or swapped row.
void addRows(store::Database& db, int scenid, int count)
{
    for (int i = 1; i <= count; ++i)
        db.exec("INSERT INTO adjustyear (num, scenid, nyear, nchange, entone, lorp, typenum, factor, nglid, cname, "
                "entname, type) VALUES (?, ?, 2027, ?, 1, 'C', 3, 12.5, 0, 'Crop yield', 'Wheat', 5)",
                {10'001'000 + i, scenid, i * 1.5});
}

// The demonstration farm with "Original" as its one scenario.
void onlyOriginal(store::Database& db)
{
    db.exec("DELETE FROM scenario WHERE scenid<>1");
    db.exec("DELETE FROM adjustyear");
    db.exec("DELETE FROM loan"); // the demonstration loans belong to scenario 1
}

} // namespace

TEST(Scenarios, NewIdsComeFromTheSequenceAndNeverMeetALoan)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    db.exec("DELETE FROM scenario");
    db.exec("DELETE FROM loan");
    // Without this the sequence would go on from its stored count, and the first id would not be
    // 1.
    db.exec("DELETE FROM counter WHERE cfilename='scenario'");
    EXPECT_EQ(createScenario(db, "A"), 1) << "1 in an empty table";
    for (int i = 2; i <= 5; ++i)
        createScenario(db, QString("S%1").arg(i));
    deleteScenario(db, 5);
    EXPECT_EQ(createScenario(db, "Six"), 6) << "a marked row still holds its id";
    leaveScenarios(db, 6, true);
    EXPECT_EQ(createScenario(db, "Seven"), 7) << "the id of a scenario packed away is not handed out again";

    // The loan's 12 lies above the highest scenario id, 7, so the next id is 12 + 1 = 13. The
    // 40-character name is stored cut to 30.
    db.exec("INSERT INTO loan (num, loanname, scenid) VALUES (1, 'Old loan', 12)");
    EXPECT_EQ(createScenario(db, QString(40, 'x')), 13) << "a loan's scenario id is never reused";
    EXPECT_EQ(scenarioById(db, 13).name.size(), 30);
}

TEST(Scenarios, DeleteRefusesTheLastAndAnIdThatNamesNoLiveScenario)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    onlyOriginal(db);
    EXPECT_EQ(refusal([&] { deleteScenario(db, 1); }), "You can not delete the last scenario");
    const int b = createScenario(db, "B");
    addRows(db, 0, 2); // rows from before scenarios existed
    EXPECT_FALSE(refusal([&] { deleteScenario(db, 0); }).isEmpty()) << "id 0 names no scenario";
    EXPECT_FALSE(refusal([&] { deleteScenario(db, 99); }).isEmpty());
    EXPECT_EQ(db.scalar("SELECT count(*) FROM adjustyear WHERE ldelete=1").toInt(), 0);

    addRows(db, b, 3);
    EXPECT_EQ(deleteScenario(db, 1), b);
    EXPECT_FALSE(refusal([&] { deleteScenario(db, b); }).isEmpty()) << "b is now the last";
    leaveScenarios(db, b, true);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM scenario").toInt(), 1);
    EXPECT_EQ(currentScenarioId(db), b);
    // Two rows of scenario 0 plus three of b make 5; packing removes marked rows, not rows whose
    // scenario is missing.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM adjustyear").toInt(), 5) << "b's rows and the old rows stay";
}

TEST(Scenarios, DeletingMarksUntilLeavingAndTheLastCreatedBecomesCurrent)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    onlyOriginal(db);
    const int b = createScenario(db, "B");
    const int c = createScenario(db, "C");
    addRows(db, b, 2);
    db.exec("INSERT INTO loan (num, loanname, scenid) VALUES (1, 'Loan of B', ?)", {b});
    EXPECT_EQ(deleteScenario(db, b), c);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM adjustyear WHERE ldelete=1").toInt(), 2);
    EXPECT_EQ(liveScenarios(db).size(), 2);
    // The three rows are Original, C and the marked B, which stays until a leave with true.
    leaveScenarios(db, c, false);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM scenario").toInt(), 3) << "nothing packed without a delete or copy";
    leaveScenarios(db, c, true);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM scenario WHERE scenid=?", {b}).toInt(), 0);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM adjustyear").toInt(), 0);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM loan").toInt(), 1) << "loans are not touched";
}

TEST(Scenarios, CopyCarriesEveryFieldAndReplacesTheTarget)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    db.exec("DELETE FROM adjustyear");
    const int b = createScenario(db, "B");
    const int empty = createScenario(db, "Empty");
    addRows(db, 1, 3);
    addRows(db, b, 5);
    EXPECT_EQ(refusal([&] { copyScenario(db, 0, b); }), "You need to select both FROM and TO scenarios");
    EXPECT_EQ(refusal([&] { copyScenario(db, b, b); }), "You can't copy a scenario to itself");

    copyScenario(db, 1, b);
    copyScenario(db, 1, b);
    // scenid is left out because it must differ between source and copy.
    const QString cols = "num, nyear, nchange, entone, lorp, typenum, factor, nglid, cname, entname, type";
    EXPECT_EQ(db.rows("SELECT " + cols + " FROM adjustyear WHERE scenid=? ORDER BY rid", {b}),
              db.rows("SELECT " + cols + " FROM adjustyear WHERE scenid=1 ORDER BY rid"))
        << "twice gives A's rows once, with the rule and factor";
    EXPECT_EQ(db.scalar("SELECT factor FROM adjustyear WHERE scenid=? LIMIT 1", {b}).toDouble(), 12.5);

    copyScenario(db, empty, b);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM adjustyear WHERE scenid=?", {b}).toInt(), 0);
}

TEST(Scenarios, AFailureInsideDeleteOrCopyLeavesBothTablesAsTheyWere)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    const int b = createScenario(db, "B");
    addRows(db, 1, 3);
    addRows(db, b, 2);
    const auto before = everything(db);

    // The insert fails after the copy has begun, so b's own two rows must survive: clearing the
    // target and filling it succeed or fail together.
    db.exec("CREATE TEMP TRIGGER failcopy BEFORE INSERT ON adjustyear BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    EXPECT_FALSE(refusal([&] { copyScenario(db, 1, b); }).isEmpty());
    EXPECT_EQ(everything(db), before);
    db.exec("DROP TRIGGER failcopy");

    // Deleting marks adjustyear rows by UPDATE, so this trigger stops it midway, and the scenario
    // row must not stay marked either.
    db.exec("CREATE TEMP TRIGGER faildel BEFORE UPDATE ON adjustyear BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    EXPECT_FALSE(refusal([&] { deleteScenario(db, b); }).isEmpty());
    EXPECT_EQ(everything(db), before);
}

TEST(Scenarios, LeavingNamesOnlyAStoredScenario)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    const int b = createScenario(db, "B");
    leaveScenarios(db, b, false);
    EXPECT_EQ(currentScenarioId(db), b);
    leaveScenarios(db, 42, false);
    EXPECT_EQ(currentScenarioId(db), b) << "an id without a row is never written";
}
