/*
 * Checks how yearly percentage adjustments are generated, keyed, loaded, edited and saved. The
 * rule and key tests call plain functions with fixed numbers; the sheet tests go through a
 * database, where SQL prepares the rows, loadSheet builds a sheet in memory, a view picks indices
 * into sheet.rows, and saveRows writes the rows at those indices back inside a transaction. A view
 * holds positions, not copies, so edits are made on the sheet itself. Each database test builds
 * its own fixture, so its inserts and deletes need no undoing.
 */
#include "scenarios/adjustments.h"
#include "sessionfixture.h"
#include "store/error.h"

#include <gtest/gtest.h>

using namespace tv;
using namespace tv::scenarios;

namespace {

// Fills the front of a zeroed Years; years not listed stay 0, so a case with four years can leave
// out the rest. The list must not be longer than Years, because the index is not checked.
Years ys(std::initializer_list<double> v)
{
    Years y{};
    int i = 0;
    for (double d : v)
        y[i++] = d;
    return y;
}

// Compares only as many years as want lists, so a short list checks the front and says nothing of
// the rest. The tolerance is there because products such as 10 x 0.1 x 0.1 are not exact in binary
// floating point.
void expectYears(const Years& got, std::initializer_list<double> want, const std::string& what)
{
    int i = 0;
    for (double w : want) {
        EXPECT_NEAR(got[i], w, 1e-9) << what << ", later year " << i + 1;
        ++i;
    }
}

// Reads one scenario's rows in key order, so two saves can be compared as whole lists whatever
// order they were written in.
QList<QVariantMap> stored(store::Database& db, int scenid)
{
    return db.rows("SELECT num, nyear, nchange, entone, cname, lorp, type, entname, nglid, typenum, factor "
                   "FROM adjustyear WHERE scenid=? ORDER BY num",
                   {scenid});
}

// Sheet rows carry the key of the first later year in num, so searches use keys starting with 1;
// -1 means the row was not built.
int indexOfKey(const AdjustmentSheet& sheet, qint64 num)
{
    for (int i = 0; i < sheet.rows.size(); ++i)
        if (sheet.rows[i].num == num)
            return i;
    return -1;
}

} // namespace

TEST(AdjustmentRules, WorkedExamplesWithFourLaterYears)
{
    // lastTyped counts later years from 1, with 0 for nothing typed. want only refers to its
    // values, but initialising the array in place keeps them alive as long as cases itself.
    struct Case {
        const char* what;
        int rule;
        double factor;
        Years before;
        int lastTyped;
        std::initializer_list<double> want;
    };
    // For "Manual + Accum." generation starts at lastTyped + 1, held between 2 and the number of
    // years. So 0 and 1 both start at 2, 2 starts at 3, and 4 of 4 is lowered to 4, where the
    // typed 99 gives way to 30 x 0.5 = 15.
    const Case cases[] = {
        {"All years, factor 10", AllYears, 10, {}, 0, {10, 10, 10, 10}},
        // 10, 10 x 0.1, 1 x 0.1, 0.1 x 0.1
        {"Accum. multiply, factor 10", AccumMultiply, 10, {}, 0, {10, 1, 0.1, 0.01}},
        // 110, 110 x 1.1, 121 x 1.1, 133.1 x 1.1
        {"Accum. multiply, factor 110", AccumMultiply, 110, {}, 0, {110, 121, 133.1, 146.41}},
        // 10, 10 + 1 x 0.1, 10.1 + 2 x 0.1, 10.3 + 3 x 0.1
        {"Multiply, factor 10", Multiply, 10, {}, 0, {10, 10.1, 10.3, 10.6}},
        // years 1 and 2 typed, year 2 last: start at 3; 20 x 0.5, 10 x 0.5
        {"Manual + Accum., year 2 typed last", ManualAccum, 50, ys({10, 20, 0, 0}), 2, {10, 20, 10, 5}},
        // nothing typed: start at 2; 10 x 0.5, 5 x 0.5, 2.5 x 0.5
        {"Manual + Accum., nothing typed", ManualAccum, 50, ys({10, 20, 0, 0}), 0, {10, 5, 2.5, 1.25}},
        // year 1 typed last: start at 2 as well
        {"Manual + Accum., year 1 typed last", ManualAccum, 50, ys({8, 20, 0, 0}), 1, {8, 4, 2, 1}},
        // year 3 typed last: only year 4 follows, 30 x 0.5
        {"Manual + Accum., year 3 typed last", ManualAccum, 50, ys({10, 20, 30, 0}), 3, {10, 20, 30, 15}},
        // year N typed last: start lowered to N, year 4 = year 3 x 0.5
        {"Manual + Accum., year N typed last", ManualAccum, 50, ys({10, 20, 30, 99}), 4, {10, 20, 30, 15}},
        {"Rule 0 clears", NoRule, 50, ys({10, 20, 30, 40}), 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        expectYears(generateYears(c.rule, c.factor, c.before, 4, c.lastTyped), c.want, c.what);
}

TEST(AdjustmentRules, YearsBeyondTheShownOnesAreLeftAndNamesMapToRules)
{
    // Nine different values make an untouched year recognisable: with three years shown, the
    // result has to change from 7 to the old 4 exactly at the fourth.
    const Years before = ys({1, 2, 3, 4, 5, 6, 7, 8, 9});
    const Years v = generateYears(AllYears, 7, before, 3, 0);
    expectYears(v, {7, 7, 7, 4, 5, 6, 7, 8, 9}, "All years over 3 of 9");
    expectYears(generateYears(NoRule, 7, before, 2, 0), {0, 0, 3}, "rule 0 over 2");
    expectYears(generateYears(AllYears, 7, before, 0, 0), {1, 2, 3}, "no year shown");

    EXPECT_EQ(ruleFromName("Manual + Accum."), ManualAccum);
    EXPECT_EQ(ruleFromName("Accum. multiply"), AccumMultiply);
    // An unknown text falls back to rule 0 instead of failing, and rule 0 has an empty name.
    EXPECT_EQ(ruleFromName("something typed"), NoRule);
    EXPECT_EQ(ruleName(3), "Multiply");
    EXPECT_EQ(ruleName(0), "");
}

TEST(AdjustmentKeys, ExamplesDecodeAsTheInverseAndOversizedIdsAreRefused)
{
    // A key is later year x 10,000,000 plus a row part. An enterprise row part is enterprise x
    // 1,000 + description, so 2, 12 and 3 give 20,012,003. A default row part is code x 100,000 +
    // chart row, so 1, 80 and 45 give 18,000,045.
    EXPECT_EQ(adjustmentKey(2, enterpriseRowPart(12, 3)), 20'012'003);
    EXPECT_EQ(adjustmentKey(1, defaultRowPart(kMiscRevenueCode, 45)), 18'000'045);
    EXPECT_EQ(adjustmentKey(3, defaultRowPart(kOverheadCode, 45)), 39'000'045);

    struct Round {
        int year;
        bool isDefault;
        int a; // enterprise or code
        int b; // description or chart row
    };
    // The rounds include both ends of the ranges. Enterprise 7999 with description 999 gives
    // 7,999,999, one below the first default row part of code 80; chart row 999,999 under code 80
    // gives 8,999,999, one below code 90. That gap-free split is how decodeKey can tell the two
    // kinds apart.
    const Round rounds[] = {{2, false, 12, 3},       {9, false, 7999, 999}, {1, false, 0, 0},
                            {1, true, 80, 45},       {3, true, 90, 45},     {9, true, 80, 999'999},
                            {4, true, 90, 999'999}, {5, false, 1, 999}};
    for (const Round& r : rounds) {
        const qint64 part = r.isDefault ? defaultRowPart(r.a, r.b) : enterpriseRowPart(r.a, r.b);
        const DecodedKey d = decodeKey(adjustmentKey(r.year, part));
        EXPECT_EQ(d.laterYear, r.year);
        EXPECT_EQ(d.rowPart, part);
        EXPECT_EQ(d.isDefault, r.isDefault);
        EXPECT_EQ(r.isDefault ? d.code : d.entone, r.a);
        EXPECT_EQ(r.isDefault ? d.nglid : d.descriptionId, r.b);
    }
    // 2029 is the third later year after 2026, so two steps of 10,000,000 come off to reach the
    // same row's key in the first later year.
    EXPECT_EQ(firstYearKey(39'000'045, 2029, 2026), 19'000'045);

    // Returns the text of the thrown Error. A call that goes through gives a text without the
    // number, so the contains checks below fail for a missing refusal as well as for an unclear
    // one.
    auto refusal = [](auto f) {
        try {
            f();
        } catch (const Error& e) {
            return e.text();
        }
        return QString();
    };
    EXPECT_TRUE(refusal([] { enterpriseRowPart(8000, 1); }).contains("8000"));
    EXPECT_TRUE(refusal([] { enterpriseRowPart(12, 1000); }).contains("1000"));
    EXPECT_TRUE(refusal([] { defaultRowPart(80, 1'000'000); }).contains("1000000"));
    EXPECT_TRUE(refusal([] { adjustmentKey(10, 1); }).contains("10"));
}

TEST(AdjustmentSheet, RowsOfTheDemonstrationFarm)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    db.exec("DELETE FROM adjustyear");
    // A description of kind N belongs to no enterprise, so its key has enterprise 0: 10,000,000 +
    // 0 x 1,000 + 90 = 10,000,090, which is looked up below.
    db.exec("INSERT INTO adjusttype (num, type, cname, ldelete, lorp) VALUES (90, 2, 'General costs', 0, 'N')");
    db.exec("INSERT INTO nominal (nglid, norder, nband, cname, npr) VALUES (302, 99, 3, 'Agistment received', 1)");
    db.exec("UPDATE entone SET ldelete=1 WHERE entid=10");
    const AdjustmentSheet sheet = loadSheet(db, 1);
    EXPECT_EQ(sheet.firstYear, 2026);
    EXPECT_EQ(sheet.laterYears, 2) << "enterprise-years of 2026 to 2028";
    EXPECT_TRUE(sheet.refused.isEmpty());

    const QList<int> wheat = enterpriseView(sheet, 1);
    ASSERT_EQ(wheat.size(), 6) << "every crop description";
    EXPECT_EQ(sheet.rows[wheat[1]].num, 10'001'002);
    EXPECT_EQ(sheet.rows[wheat[1]].cname, "Crop yield");
    EXPECT_EQ(sheet.rows[wheat[1]].type, 5);
    // With adjustyear emptied, a row without stored values starts with the "All years" rule.
    EXPECT_EQ(sheet.rows[wheat[1]].typenum, AllYears);
    EXPECT_TRUE(enterpriseView(sheet, 10).isEmpty()) << "a deleted enterprise has no rows";
    EXPECT_NE(indexOfKey(sheet, 10'000'090), -1) << "kind N rows are built";
    EXPECT_TRUE(nonEnterpriseView(sheet, kOverheadCode).size() >= 5);

    QList<int> misc = nonEnterpriseView(sheet, kMiscRevenueCode);
    ASSERT_EQ(misc.size(), 1) << "band 3 without the interest-received row";
    EXPECT_EQ(sheet.rows[misc[0]].num, 18'000'302);
    for (int i : nonEnterpriseView(sheet, kOverheadCode))
        EXPECT_NE(sheet.rows[i].nglid, 406) << "the overdraft-interest row is never a default row";
    // The loop above looks through one view only; this looks for the key in the whole sheet.
    EXPECT_EQ(indexOfKey(sheet, 19'000'406), -1);
    EXPECT_NE(indexOfKey(sheet, 19'000'407), -1) << "the farm-loan interest row stays";
}

TEST(AdjustmentSheet, OversizedIdsAreNamedAndNothingIsKeptForThem)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    // Enterprise 8000 would give row part 8,000,000 and run into the default rows of code 80.
    // Description 1000 of enterprise 1 would give 2,000, the part of enterprise 2 with description
    // 0. loadSheet lists such rows in refused and goes on with the others.
    db.exec("INSERT INTO entone (entid, cname, lorp, lorpname) VALUES (8000, 'Big id', 'O', 'Other')");
    db.exec("INSERT INTO adjusttype (num, type, cname, ldelete, lorp) VALUES (1000, 1, 'Too far', 0, 'T')");
    const AdjustmentSheet sheet = loadSheet(db, 1);
    ASSERT_EQ(sheet.refused.size(), 4) << sheet.refused.join("\n").toStdString(); // two O descriptions, two T enterprises
    EXPECT_TRUE(sheet.refused.join(" ").contains("8000"));
    EXPECT_TRUE(sheet.refused.join(" ").contains("1000"));
    EXPECT_TRUE(enterpriseView(sheet, 8000).isEmpty());
}

TEST(AdjustmentSheet, SaveWritesEveryRowOfTheViewForEveryYearAndNothingElse)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    db.exec("DELETE FROM adjustyear");
    // Kept: another scenario's row of the same key, a year beyond N, another enterprise.
    db.exec("INSERT INTO adjustyear (num, scenid, nyear, nchange, entone, lorp) VALUES (10001001, 2, 2027, 55, 1, 'C')");
    // The leading 3 is the third later year, 2029, while the sheet has two. A save that cleared by
    // enterprise alone would lose this row.
    db.exec("INSERT INTO adjustyear (num, scenid, nyear, nchange, entone, lorp) VALUES (30001001, 1, 2029, 66, 1, 'C')");
    db.exec("INSERT INTO adjustyear (num, scenid, nyear, nchange, entone, lorp) VALUES (10002001, 1, 2027, 77, 2, 'C')");
    // Stored out of order and with a rule of 0: loads as "All years".
    db.exec("INSERT INTO adjustyear (num, scenid, nyear, nchange, entone, lorp, typenum, factor) "
            "VALUES (20001002, 1, 2028, 4, 1, 'C', 0, 2.5)");

    AdjustmentSheet sheet = loadSheet(db, 1);
    const QList<int> view = enterpriseView(sheet, 1);
    // A reference into the sheet, so the edits below reach saveRows, which reads the sheet and not
    // the view.
    AdjustmentRow& yield = sheet.rows[view[1]];
    // The stored key 20001002 is split on loading: the leading 2 puts the percentage in years[1],
    // and the rest finds the row for enterprise 1 and description 2.
    EXPECT_EQ(yield.years[1], 4);
    EXPECT_EQ(yield.typenum, AllYears);
    EXPECT_EQ(yield.factor, 2.5);
    yield.years[0] = 3;
    yield.typenum = Multiply;
    sheet.rows[view[0]].years[1] = -12.5;

    auto save = [&] {
        store::Transaction t(db);
        saveRows(db, sheet, view);
        t.commit();
    };
    save();
    const auto once = stored(db, 1);
    save();
    EXPECT_EQ(stored(db, 1), once) << "saving twice gives the rows of saving once";

    ASSERT_EQ(once.size(), 6 * 2 + 2) << "six descriptions x two years, plus the two kept rows";
    QVariantMap y1, y2, price2;
    for (const QVariantMap& r : once) {
        if (r.value("num").toLongLong() == 10'001'002)
            y1 = r;
        if (r.value("num").toLongLong() == 20'001'002)
            y2 = r;
        if (r.value("num").toLongLong() == 20'001'001)
            price2 = r;
    }
    EXPECT_EQ(y1.value("nchange").toDouble(), 3);
    EXPECT_EQ(y1.value("nyear").toInt(), 2027);
    EXPECT_EQ(y1.value("typenum").toInt(), Multiply);
    EXPECT_EQ(y1.value("entname").toString(), "Wheat");
    EXPECT_EQ(y1.value("nglid").toInt(), 0);
    EXPECT_EQ(y2.value("factor").toDouble(), 2.5) << "the rule and factor on every year row";
    EXPECT_EQ(price2.value("nchange").toDouble(), -12.5);
    EXPECT_EQ(db.scalar("SELECT nchange FROM adjustyear WHERE scenid=2").toDouble(), 55);
    EXPECT_EQ(db.scalar("SELECT nchange FROM adjustyear WHERE num=30001001").toDouble(), 66);
    // Twelve rows were written for the enterprise and three of them are not zero (3, 4 and -12.5),
    // which leaves 9. The kept 2029 row has 66 and is not counted.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM adjustyear WHERE scenid=1 AND entone=1 AND nchange=0").toInt(), 9)
        << "zero percentages are stored too";

    // A default row names its band and carries its chart row.
    const QList<int> overheads = nonEnterpriseView(sheet, kOverheadCode);
    {
        store::Transaction t(db);
        // The 2 asks for the second later year, so the key starts with 2 and nyear is 2026 + 2 =
        // 2028.
        saveRows(db, sheet, {overheads[0]}, {{2}, true});
        t.commit();
    }
    const auto d = db.rows("SELECT num, entname, nglid, nyear FROM adjustyear WHERE lorp='D'");
    ASSERT_EQ(d.size(), 1) << "only the year asked for";
    EXPECT_EQ(d[0].value("num").toLongLong(), 29'000'000 + sheet.rows[overheads[0]].nglid);
    EXPECT_EQ(d[0].value("entname").toString(), "Overheads");
    EXPECT_EQ(d[0].value("nyear").toInt(), 2028);
}

TEST(AdjustmentSheet, LaterYearsCountDistinctYearsWhateverTheirOrder)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    db.exec("DELETE FROM ent");
    db.exec("INSERT INTO ent (entid, entone, nyear) VALUES (1, 1, 2028), (2, 1, 2026), (3, 1, 2027)");
    EXPECT_EQ(laterYearCount(db), 2) << "years stored 2028, 2026, 2027";
    db.exec("DELETE FROM ent WHERE nyear <> 2026");
    // Two rows share the one year left, so counting rows instead of distinct years would give 1
    // here.
    db.exec("INSERT INTO ent (entid, entone, nyear) VALUES (4, 2, 2026)");
    EXPECT_EQ(laterYearCount(db), 0) << "base year only";
}
