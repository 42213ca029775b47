/*
 * Checks the import of a cashflow sheet into the budget, first the arithmetic and then the whole
 * import. The split functions turn twelve monthly amounts into lines or movements with quantities,
 * rounded so that a row still adds up. The import tests build a sheet in memory, turn it into a
 * template and import it into a session's database, where the results are read back with SQL.
 * Refused or declined imports are checked by comparing the tables before and after.
 */
#include "imports/cashflowimport.h"
#include "imports/template.h"
#include "sessionfixture.h"
#include "store/error.h"

#include <gtest/gtest.h>

#include <QDate>

using namespace tv;
using imports::SplitLine;
using imports::SplitMovement;

namespace {

// Month 1 goes to index 0 and month 12 to index 11. Months not listed stay 0, and month numbers
// must lie between 1 and 12.
std::array<double, 12> monthsOf(std::initializer_list<std::pair<int, double>> m)
{
    std::array<double, 12> out{};
    for (const auto& [month, amount] : m)
        out[size_t(month - 1)] = amount;
    return out;
}

// Serves lines and movements alike, since both carry their money in amt.
template <class T>
double total(const QList<T>& xs)
{
    double t = 0;
    for (const T& x : xs)
        t += x.amt;
    return t;
}

// Each row is copied and widened to 15 cells, so short rows still have a cell for every month.
platform::Sheet sheetOf(const QList<QVariantList>& rows)
{
    platform::Sheet s;
    s.columnCount = 15;
    for (QVariantList r : rows) {
        r.resize(15);
        s.rows << r;
    }
    return s;
}

// A template row: code, name, then month -> amount.
QVariantList row(const char* code, const char* name, std::initializer_list<std::pair<int, double>> months)
{
    QVariantList r(15);
    r[0] = QString::fromLatin1(code);
    r[1] = QString::fromLatin1(name);
    // Months start at index 3: month 1 is column D and month 12 is index 14, the last cell. Index
    // 2 stays empty.
    for (const auto& [m, a] : months)
        r[2 + m] = a;
    return r;
}

// A picture of the tables an import may touch, taken before and after to show that nothing moved.
QStringList state(store::Database& db)
{
    return test::tableRows(db, {"nominal", "counter", "items", "ltradmov", "trad", "tradpl", "assets"});
}

} // namespace

// The four worked examples, with hand arithmetic; each row's last entry takes
// the rounding's remainder so the row adds up to the sheet's total.
TEST(CashflowSplit, WorkedExamplesAndTheRowTotal)
{
    // Single enterprise: T = 600, N = 50, A = 100: q = 8.333333, p = 12.00, Q = 8, a line of 96.
    const QList<SplitLine> single = imports::splitSingle(monthsOf({{1, 100}, {2, 100}, {3, 400}}), 7, 50);
    // Three months have an amount, so there are three lines; the nine months at 0 give none.
    ASSERT_EQ(single.size(), 3);
    EXPECT_EQ(single[0].qnt, 8);
    EXPECT_EQ(single[0].amt, 96);
    EXPECT_EQ(single[0].entid, 7);
    EXPECT_EQ(single[2].qnt, 33); // 400 / 600 x 50 = 33.33
    // The first two months give 96 each, so the last line takes 600 - 192 = 408, where 33 x 12
    // would give only 396.
    EXPECT_EQ(total(single), 600);

    // Livestock: T = 960, N = 8: V = 120.00; A = 250: H = 2, a movement of 240.
    bool zero = false;
    const QList<SplitMovement> stock = imports::splitLivestock(monthsOf({{1, 250}, {5, 710}}), 8, &zero);
    ASSERT_EQ(stock.size(), 2);
    EXPECT_EQ(stock[0].qnt, 2);
    EXPECT_EQ(stock[0].amt, 240);
    EXPECT_DOUBLE_EQ(stock[0].avev, 120);
    // The second movement takes what is left, 960 - 240 = 720, which is 6 head at 120.
    EXPECT_EQ(total(stock), 960);
    EXPECT_FALSE(zero);

    // Produce: 2.50 x 2.000 x 100 ha = 500; A = 200 is 40.00 %.
    const QList<SplitMovement> produce = imports::splitProduce(monthsOf({{3, 200}}), 2.5, 2, 100, &zero);
    ASSERT_EQ(produce.size(), 1);
    EXPECT_DOUBLE_EQ(produce[0].areaperc, 40);
    EXPECT_EQ(produce[0].amt, 200);
    EXPECT_DOUBLE_EQ(produce[0].nsize, 100);
    EXPECT_DOUBLE_EQ(produce[0].qnt, 2) << "one month carries the whole yield";
    // Sold over three months, the yield is shared by the amounts and adds up to it.
    const QList<SplitMovement> months = imports::splitProduce(monthsOf({{3, 100}, {7, 200}, {9, 200}}), 2.5, 2, 100, &zero);
    // The yield is shared by each month's part of the money received: 100 of 500 gives 0.4 of the
    // 2, and 200 of 500 gives 0.8. In the single month above, 200 of 200 took all of it. The area
    // percentage is measured against the value of the whole crop instead.
    ASSERT_EQ(months.size(), 3);
    EXPECT_DOUBLE_EQ(months[0].qnt, 0.4);
    EXPECT_DOUBLE_EQ(months[1].qnt, 0.8);
    EXPECT_DOUBLE_EQ(months[0].qnt + months[1].qnt + months[2].qnt, 2);
    EXPECT_DOUBLE_EQ(months[2].areaperc, 40);

    // Crop group of 50 and 40 ha, T = 1000, A = 100: P = 11.11, q = 0.1, lines of 56 and 44.
    const QList<SplitLine> group = imports::splitGroup(monthsOf({{1, 100}, {2, 900}}), {{11, 50}, {12, 40}}, &zero);
    // Two months times two enterprises, with the lines of one month together: the first two belong
    // to month 1 and add up to its 100.
    ASSERT_EQ(group.size(), 4);
    EXPECT_DOUBLE_EQ(group[0].qnt, 0.1);
    EXPECT_EQ(group[0].amt, 56);
    EXPECT_EQ(group[1].amt, 44);
    EXPECT_EQ(group[1].entid, 12);
    EXPECT_EQ(total(group), 1000);
}

// Divisors of 0 never reach a line: the month goes with quantity 1.
TEST(CashflowSplit, ZeroDivisorsGoWithQuantityOne)
{
    const QList<SplitLine> noHead = imports::splitSingle(monthsOf({{1, 300}}), 7, 0);
    // With no head to share over, the whole amount goes on one line.
    ASSERT_EQ(noHead.size(), 1);
    EXPECT_EQ(noHead[0].qnt, 1);
    EXPECT_EQ(noHead[0].amt, 300);
    const QList<SplitLine> noTotal = imports::splitSingle(monthsOf({{1, 100}, {2, -100}}), 7, 50);
    // Both months have an amount but they cancel out, so the divisor is the row total of 0. Each
    // month keeps its own amount and sign.
    ASSERT_EQ(noTotal.size(), 2);
    EXPECT_EQ(noTotal[1].amt, -100);
    EXPECT_EQ(noTotal[1].qnt, 1);
    bool zero = false;
    const QList<SplitMovement> noPrice = imports::splitProduce(monthsOf({{3, 200}}), 0, 2, 100, &zero);
    // A price of 0 makes the crop's value 0, so no percentage can be worked out. The flag tells
    // the caller, and the percentage stays 0.
    EXPECT_TRUE(zero);
    EXPECT_EQ(noPrice[0].areaperc, 0);
    // Cleared so that the next check proves that the livestock split sets the flag itself.
    zero = false;
    const QList<SplitMovement> noValue = imports::splitLivestock(monthsOf({{1, 100}, {2, -100}}), 8, &zero);
    EXPECT_TRUE(zero);
    EXPECT_EQ(noValue[0].qnt, 1);
    EXPECT_EQ(noValue[0].amt, 100);
    // A group whose only enterprise has 0 ha has nothing to share over, and here the result is no
    // line at all instead of quantity 1.
    EXPECT_TRUE(imports::splitGroup(monthsOf({{1, 100}}), {{11, 0}}, &zero).isEmpty());
}

struct CashflowFixture : test::SessionFixture {
    imports::Template templ(const QList<QVariantList>& rows)
    {
        // The heading takes the first row of the sheet, so the rows a test passes start at row 2,
        // which is the row number that error messages give.
        QList<QVariantList> all{row("Code", "Name", {})};
        all << rows;
        return imports::templateFromSheet(sheetOf(all), QStringLiteral("cofa.xlsx"), {});
    }
};

TEST(CashflowImport, RoutesEveryRowAndKeepsTheAssetsCapitalLines)
{
    CashflowFixture f;
    store::Database& db = f.s.db;
    // Taken before the import so that the capital lines and the asset links to them can be
    // compared afterwards, line numbers included.
    const auto capitalBefore = db.rows("SELECT num, nglid, nyear, amt FROM items WHERE nca=1 ORDER BY num");
    const auto assetLinks = db.rows("SELECT nnom, purnum, salnum FROM assets ORDER BY rid");
    const imports::Template t = f.templ({
        row("SAL", "Wheat sales", {{3, 34000}}),
        row("SAL", "Sheep sales", {{6, 60000}, {7, 40000}}),
        row("SAL", "Wool sales", {{9, 90000}, {10, 10000}}),
        row("SAL", "Contract harvesting", {{2, 1000}}),
        row("PUR", "Chemicals", {{4, -900}}),
        row("OVH", "Wages", {{1, -5000}, {2, -5000}}),
    });
    // The choices go by nglid: wool sales (107) to enterprise 5 alone, chemicals (208) to the
    // pasture group. Contract harvesting (108) is given no choice here, and its lines are expected
    // on enterprises 1 and 2.
    const imports::CashflowImportResult r = imports::importCashflow(db, t, {{107, 5}, {208, imports::kPastureGroup}}, true);

    // Non-enterprise lines and the enterprise lines, each row adding up to the sheet.
    auto sumOf = [&](int nglid) { return db.scalar("SELECT sum(amt) FROM items WHERE nglid=? AND nca=0", {nglid}).toDouble(); };
    EXPECT_EQ(sumOf(401), -10000);
    EXPECT_EQ(sumOf(107), 100000);
    EXPECT_EQ(sumOf(108), 1000);
    EXPECT_EQ(sumOf(208), -900);
    EXPECT_EQ(db.scalar("SELECT group_concat(DISTINCT entid) FROM items WHERE nglid=107").toString(), "5");
    // Month 9 holds 90000 of the row's 100000, so it gets nine tenths of 2000, which is 1800.
    EXPECT_EQ(db.scalar("SELECT qnt FROM items WHERE nglid=107 AND nmth=9").toDouble(), 1800);
    EXPECT_EQ(db.scalar("SELECT group_concat(DISTINCT entid) FROM items WHERE nglid=108 ORDER BY entid").toString(), "1,2");
    EXPECT_EQ(db.scalar("SELECT group_concat(DISTINCT entid) FROM items WHERE nglid=208 ORDER BY entid").toString(), "3,4");
    EXPECT_EQ(r.lines, db.scalar("SELECT count(*) FROM items WHERE nca=0").toInt());

    // Movements: produce on the crop, livestock on the later subclass, numbered from 1.
    const auto wheat = db.rows("SELECT * FROM ltradmov WHERE nglid=101").value(0);
    EXPECT_EQ(wheat.value("trad").toInt(), 501);
    EXPECT_EQ(wheat.value("entid").toInt(), 1);
    EXPECT_EQ(wheat.value("lorp").toString(), "C");
    EXPECT_EQ(wheat.value("amt").toDouble(), 34000);
    EXPECT_DOUBLE_EQ(wheat.value("avev").toDouble(), 340);
    const auto sheep = db.rows("SELECT * FROM ltradmov WHERE nglid=103 ORDER BY mth");
    ASSERT_EQ(sheep.size(), 2);
    EXPECT_EQ(sheep[0].value("ntradno").toInt(), 11);
    EXPECT_EQ(sheep[0].value("yrno").toInt(), 10011);
    EXPECT_EQ(sheep[0].value("qnt").toDouble(), 1200); // V = 100000 / 2000 = 50
    EXPECT_EQ(db.scalar("SELECT min(num) FROM ltradmov").toInt(), 1);
    // One month of wheat and two of sheep.
    EXPECT_EQ(r.movements, 3);
    // The trading accounts follow the new movements.
    EXPECT_DOUBLE_EQ(db.scalar("SELECT bsalev FROM trad WHERE ntradno=11 AND nyear=2026").toDouble(), 100000);
    // The two sheep movements together: 60000 / 50 = 1200 head and 40000 / 50 = 800.
    EXPECT_DOUBLE_EQ(db.scalar("SELECT bsalen FROM trad WHERE ntradno=11 AND nyear=2026").toDouble(), 2000);

    // The capital lines stay, numbers and links and all; new lines take unused numbers.
    EXPECT_EQ(db.rows("SELECT num, nglid, nyear, amt FROM items WHERE nca=1 ORDER BY num"), capitalBefore);
    EXPECT_EQ(db.rows("SELECT nnom, purnum, salnum FROM assets ORDER BY rid"), assetLinks);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM items WHERE nca=0 AND num<=6").toInt(), 0);
    // Equal counts mean that no two lines share a number, old capital lines and new lines taken
    // together.
    EXPECT_EQ(db.scalar("SELECT count(DISTINCT num) FROM items").toInt(), db.scalar("SELECT count(*) FROM items").toInt());
    EXPECT_EQ(db.scalar("SELECT count(*) FROM items WHERE nyear<>2026 AND nca=0").toInt(), 0);
}

TEST(CashflowImport, WithoutSalesAndPurchasesOnlyNonEnterpriseLines)
{
    CashflowFixture f;
    // The template does hold a sales row, but the last argument of the import is false, so that
    // row leaves neither a line nor a movement.
    const imports::Template t = f.templ({row("SAL", "Wheat sales", {{3, 34000}}), row("OVH", "Wages", {{1, -5000}})});
    imports::importCashflow(f.s.db, t, {}, false);
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM ltradmov").toInt(), 0);
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM items WHERE nca=0 AND nband<3").toInt(), 0);
    EXPECT_EQ(f.s.db.scalar("SELECT sum(amt) FROM items WHERE nglid=401").toDouble(), -5000);
}

// Refused imports change nothing.
TEST(CashflowImport, RefusalsChangeNothing)
{
    struct Case {
        QList<QVariantList> rows;
        QHash<int, int> choices;
        const char* says;
    };
    // The first case picks an enterprise that does not exist, the second brings a row that belongs
    // to the capital lines. Both messages name the row and its nglid.
    const QList<Case> cases = {
        {{row("SAL", "Wool sales", {{1, 100}})}, {{107, 999}}, "Wool sales (107) cannot be imported: its enterprise 999 has no row in the base year"},
        {{row("NCA", "Plant and machinery", {{1, 100}})}, {}, "Plant and machinery (702) cannot be imported: it holds the capital lines"},
    };
    for (const Case& c : cases) {
        // A new session for each case, so that one refusal cannot hide what another one changed.
        CashflowFixture f;
        const QStringList before = state(f.s.db);
        try {
            imports::importCashflow(f.s.db, f.templ(c.rows), c.choices, true);
            // Reached only when the import did not throw, which is itself the failure.
            ADD_FAILURE() << c.says;
        } catch (const Error& e) {
            EXPECT_TRUE(e.text().contains(QString::fromLatin1(c.says))) << e.text();
        }
        EXPECT_EQ(state(f.s.db), before);
    }
}

// Text in a month the import takes refuses it, naming the cell; a row the
// import does not take (a note, a row named like no cashflow row, a sales row
// left out) is not read for numbers.
TEST(CashflowImport, TextInATakenMonthIsRefusedAndRowsNotTakenAreNotRead)
{
    CashflowFixture f;
    const QStringList before = state(f.s.db);
    QVariantList wages = row("OVH", "Wages", {{1, -5000}});
    // Index 5 is month 3, column F. Under the heading this row is row 2, hence the cell F2 in the
    // message.
    wages[5] = QStringLiteral("a lot");
    try {
        imports::importCashflow(f.s.db, f.templ({wages}), {}, true);
        ADD_FAILURE() << "a lot was read";
    } catch (const Error& e) {
        EXPECT_EQ(e.text(), "Cell F2 on the first sheet of cofa.xlsx reads \"a lot\", which is not a number Tillvane can read: "
                            "write the number alone, with a point for decimals (thousands separators and a currency sign may "
                            "stay). Nothing was imported.");
    }
    EXPECT_EQ(state(f.s.db), before);

    // Each of these three rows holds something other than a number in month 1: a date in a row
    // without a code, a remark in a row the chart does not know, and a remark in a sales row while
    // sales are left out. The wages row must still come in.
    QVariantList note = row("", "Prepared 30/06/2026", {});
    note[3] = QDate(2026, 6, 30);
    QVariantList other = row("OVH", "Not in this chart", {});
    other[3] = QStringLiteral("see notes");
    QVariantList sales = row("SAL", "Wool sales", {});
    sales[3] = QStringLiteral("tbc");
    const imports::CashflowImportResult r =
        imports::importCashflow(f.s.db, f.templ({note, other, sales, row("OVH", "Wages", {{1, -5000}})}), {}, false);
    EXPECT_TRUE(r.imported);
    EXPECT_EQ(f.s.db.scalar("SELECT sum(amt) FROM items WHERE nglid=401").toDouble(), -5000);
}

// The question says how many lines and movements go and how many come; No
// changes nothing.
TEST(CashflowImport, TheQuestionCountsWhatGoesAndWhatComes)
{
    CashflowFixture f;
    store::Database& db = f.s.db;
    const imports::Template t = f.templ({row("SAL", "Sheep sales", {{6, 60000}, {7, 40000}}), row("OVH", "Wages", {{1, -5000}, {2, -5000}})});
    // Only capital lines that an asset links to as purchase or sale stay. All other lines count as
    // going, so the question's first number is the total less these. The check below makes sure
    // that there are some, so that the wording is tested with a real count.
    const int kept = db.scalar("SELECT count(*) FROM items WHERE nca=1 AND num IN (SELECT purnum FROM assets UNION SELECT salnum FROM assets)").toInt();
    ASSERT_GT(kept, 0);
    const QString going = QStringLiteral("replaces the %1 budget lines and %2 trading movements of every plan year (interest lines "
                                         "included; the %3 capital lines of assets stay)")
                              .arg(db.scalar("SELECT count(*) FROM items").toInt() - kept)
                              .arg(db.scalar("SELECT count(*) FROM ltradmov").toInt())
                              .arg(kept);
    const QStringList before = state(db);
    QString asked;
    // The callback keeps the question's text and answers No. The import must then report that it
    // did not happen and leave the tables as they were.
    const imports::CashflowImportResult no = imports::importCashflow(db, t, {}, true, [&](const QString& q) {
        asked = q;
        return false;
    });
    EXPECT_FALSE(no.imported);
    EXPECT_EQ(state(db), before);
    EXPECT_TRUE(asked.contains(going)) << asked.toStdString();
    EXPECT_TRUE(asked.contains("with 2 budget lines and 2 trading movements from cofa.xlsx")) << asked.toStdString();
    // The same template with Yes must bring the counts the question announced: wages in two months
    // give 2 lines, and sheep sales in two months give 2 movements.
    const imports::CashflowImportResult yes = imports::importCashflow(db, t, {}, true, [](const QString&) { return true; });
    EXPECT_TRUE(yes.imported);
    EXPECT_EQ(yes.lines, 2);
    EXPECT_EQ(yes.movements, 2);
}

// The one-step import takes each row's choice from the chart.
TEST(CashflowImport, OneStepChoicesComeFromTheChart)
{
    CashflowFixture f;
    // A positive entone is an enterprise and comes back unchanged, while -1 comes back as the
    // pasture group. Row 207 is not touched here, and its crop group comes from the chart as the
    // session was set up.
    f.s.db.exec("UPDATE nominal SET entone=5 WHERE nglid=107");
    f.s.db.exec("UPDATE nominal SET entone=-1 WHERE nglid=208");
    const QHash<int, int> c = imports::choicesFromChart(f.s.db);
    EXPECT_EQ(c.value(107), 5);
    EXPECT_EQ(c.value(208), imports::kPastureGroup);
    EXPECT_EQ(c.value(207), imports::kCropGroup);
}
