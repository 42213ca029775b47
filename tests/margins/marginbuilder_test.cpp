/*
 * Checks the gross and net margin of an enterprise-year, the comparison of enterprises and the two
 * screens that print them, against figures worked out by hand or read back from the database. A
 * test changes the demonstration data with SQL first and only then loads a MarginYear or opens a
 * screen. Farm wraps the session for the calculation tests: its helpers add lines and shares, and
 * build() turns the stored state into a Margin whose rows, totals and per-unit figures are
 * compared. The comparison tests hold compareEnterprises() to the same gross margins, and the
 * screen tests read the text back out of the printed PDF.
 */
#include "margins/marginbuilder.h"
#include "margins/linearithmetic.h"
#include "margins/marginareas.h"
#include "margins/screens/marginreports.h"
#include "platform/report.h"
#include "sessionfixture.h"
#include "store/numbers.h"
#include "ui/reportbuttons.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace tv;
using namespace tv::margins;

namespace {

// The demonstration farm in 2026: wheat is enterprise-year 1 (account 501, it
// feeds 13,600 of grain to the trade lambs, 8), the ewes 5 (2,000 head at 1.5
// DSE), contract harvesting 9 (Other).
struct Farm {
    Farm() { db.exec("DELETE FROM allocs"); } // each test sets the shares it needs
    // Must stay above db: members are initialised in order of declaration, and db refers into this
    // session.
    test::SessionFixture f;
    store::Database& db = f.s.db;

    // Loads the year again on every call, so a change made to the database between two builds
    // shows in the second. The defaults give the summary view on the trading result, with
    // deductions, on the management basis.
    Margin build(int entYear, FirstRow first = FirstRow::TradingProfit, bool detail = false, bool deductions = true,
                 Basis basis = Basis::Management)
    {
        MarginOptions o;
        o.year = 2026;
        o.entYear = entYear;
        o.firstRow = first;
        o.detail = detail;
        o.deductions = deductions;
        o.basis = basis;
        return MarginYear::load(db, 2026).build(o);
    }
    // Reads one figure of a 2026 trading account, so that expected values follow the stored data.
    // The column name is pasted into the SQL because a placeholder can stand for a value only, not
    // for a column.
    double account(int nglid, const char* field)
    {
        return db.scalar(QString("SELECT %1 FROM tradpl WHERE nglid = ? AND nyear = 2026").arg(field), {nglid}).toDouble();
    }
    // Adds a 2026 line without a paddock, numbered one above the highest stored. npr is the line's
    // own sign, 1 for income and -1 for a cost. nmth sets how often the amount counts in the year:
    // the tests use 1 for once, 14 for four times and 16 for twelve times.
    void line(int entid, int nglid, int npr, int nmth, double qnt, double amt, const char* descp = "test")
    {
        db.exec("INSERT INTO items (num, nglid, npr, nyear, entid, nband, descp, qnt, amt, nmth, paddid, ldelete, nca) "
                "VALUES ((SELECT max(num) + 1 FROM items), ?, ?, 2026, ?, 0, ?, ?, ?, ?, 0, 0, 0)",
                {nglid, npr, entid, descp, qnt, amt, nmth});
    }
    // Gives an enterprise-year nperc per cent of an item. ntype decides what the item number
    // means: an asset for 1, a chart row for 2 (overheads) and 3 (private expenses), so one number
    // can name two different things.
    void share(int ntype, int entone, int item, int nperc)
    {
        db.exec("INSERT INTO allocs (ntype, entid, nglid, nperc) VALUES (?, ?, ?, ?)", {ntype, entone, item, nperc});
    }
};

// Keeps the order and the repeats of the rows, so one comparison checks which rows are there,
// where they stand and how often.
QStringList ledgers(const Margin& m)
{
    QStringList out;
    for (const MarginRow& r : m.rows)
        out << r.ledger;
    return out;
}

// Gives the first row of that name, or null when there is none, which is how the tests check that
// a row is absent. The pointer leads into m.rows and is good only as long as that Margin exists.
const MarginRow* rowOf(const Margin& m, const QString& ledger)
{
    for (const MarginRow& r : m.rows)
        if (r.ledger == ledger)
            return &r;
    return nullptr;
}

} // namespace

TEST(MarginBuilder, SummaryRowsSumEachChartRowWhereItsFirstLineStands)
{
    // Canola's own lines go first, so the three added below are all that count. The seed line is
    // put between the two fertiliser lines to show that the second fertiliser line joins the
    // earlier row and does not start one after the seed.
    Farm farm;
    farm.db.exec("DELETE FROM items WHERE entid = 2");
    farm.db.exec("INSERT INTO nominal (nglid, norder, nband, cname, npr) VALUES (212, 90, 2, 'Seed bought', -1)");
    farm.line(2, 207, -1, 1, 10, 100, "Fertiliser A");
    farm.line(2, 212, -1, 1, 1, 50, "Seed");
    farm.line(2, 207, -1, 14, 5, 200, "Fertiliser B"); // four times: 20 units, 800
    const Margin summary = farm.build(2);
    EXPECT_EQ(ledgers(summary), (QStringList{"Trading P/L", "Seed and fertiliser", "Seed bought"}));
    // 100 once and 200 four times make 900; the quantities go the same way, 10 + 4 x 5 = 30.
    EXPECT_EQ(summary.rows[1].total, 900);
    EXPECT_EQ(summary.rows[1].qnt, 30);
    // A summary row can cover lines of different descriptions, so it carries none.
    EXPECT_EQ(summary.rows[1].descp, "");
    // Canola is on 190 ha: 900 / 30 / 190 = 0.157... per unit and hectare.
    EXPECT_DOUBLE_EQ(summary.rows[1].ave, 0.16);
    const Margin detail = farm.build(2, FirstRow::TradingProfit, true);
    // With detail each line has its own row, so the chart row's name comes back after the seed.
    EXPECT_EQ(ledgers(detail), (QStringList{"Trading P/L", "Seed and fertiliser", "Seed bought", "Seed and fertiliser"}));
    // The 950 is the 900 of fertiliser and the 50 of seed, both costs taken off the trading
    // result.
    EXPECT_EQ(summary.gross, farm.account(502, "bplman") - 950);
    EXPECT_EQ(summary.grossPerUnit, roundTo(summary.gross / 190, 0));
}

TEST(MarginBuilder, ASummaryRowOverSeveralPaddocksIsPerHectareOfTheEnterprise)
{
    // Wheat's seed and fertiliser in 2026: seed on the whole 290 ha, MAP and
    // urea on paddocks 1 (115 ha) and 4 (175 ha), every line at 1,500 a tonne.
    Farm farm;
    const Margin summary = farm.build(1);
    const MarginRow* r = rowOf(summary, "Seed and fertiliser");
    ASSERT_NE(r, nullptr);
    // 121,800 at 1,500 a tonne is 81.2 t, and 81.2 / 290 = 0.28 t per hectare. Dividing back,
    // 121,800 / 0.28 / 290 gives the 1,500 again; with one paddock's hectares as the divisor the
    // price would come out too high.
    EXPECT_EQ(r->total, 121800);
    EXPECT_NEAR(r->qnt, 0.28, 1e-9) << "81.2 t over 290 ha";
    EXPECT_DOUBLE_EQ(r->ave, 1500);
    // Lines of one paddock keep that paddock's hectares.
    farm.db.exec("DELETE FROM items WHERE nyear = 2026 AND entid = 1 AND paddid <> 1");
    const MarginRow* one = rowOf(farm.build(1), "Seed and fertiliser");
    ASSERT_NE(one, nullptr);
    EXPECT_NEAR(one->qnt, 0.135 + 0.1175, 1e-9);
    EXPECT_DOUBLE_EQ(one->ave, roundTo((27945 + 21620) / 0.2525 / 115, 2));
}

TEST(MarginBuilder, FirstRowsMovementsAndFeedUnderBothChoices)
{
    Farm farm;
    const double plman = farm.account(501, "bplman");
    // Wheat fed out 13,600 of grain.
    const Margin trading = farm.build(1);
    ASSERT_NE(rowOf(trading, "Trading P/L"), nullptr);
    EXPECT_EQ(rowOf(trading, "Trading P/L")->total, plman);
    EXPECT_EQ(rowOf(trading, "Feed fed to"), nullptr);
    EXPECT_EQ(rowOf(trading, "Wheat sales"), nullptr) << "the sales of its own account are inside the trading result";
    const Margin sale = farm.build(1, FirstRow::SaleAndPurchase);
    ASSERT_NE(rowOf(sale, "Valuation diff."), nullptr);
    // The trading result with purchases added back, and sales and the feed taken off, because
    // those print as rows of their own in this view. Adding those rows up again returns the
    // trading result, which is why both views must end at the same gross margin.
    EXPECT_EQ(rowOf(sale, "Valuation diff.")->total,
              plman + farm.account(501, "bpurchv") - farm.account(501, "bsalev") - 13600);
    ASSERT_NE(rowOf(sale, "Feed fed to"), nullptr);
    EXPECT_EQ(rowOf(sale, "Feed fed to")->total, 13600);
    EXPECT_EQ(rowOf(sale, "Feed fed to")->descp, "Trade lambs");
    ASSERT_NE(rowOf(sale, "Wheat sales"), nullptr);
    EXPECT_EQ(rowOf(sale, "Wheat sales")->total, 216920 + 60900) << "one summary row for both sales";
    EXPECT_EQ(sale.gross, trading.gross) << "the two views of one gross margin agree";

    // The lambs received it: a cost under both choices.
    for (FirstRow first : {FirstRow::TradingProfit, FirstRow::SaleAndPurchase}) {
        const Margin lambs = farm.build(8, first);
        ASSERT_NE(rowOf(lambs, "Feed fed from"), nullptr);
        EXPECT_EQ(rowOf(lambs, "Feed fed from")->total, 13600);
        // total is held without a sign; signedTotal() is what shows the row as a cost.
        EXPECT_EQ(rowOf(lambs, "Feed fed from")->signedTotal(), -13600);
    }
}

TEST(MarginBuilder, DeductionsForAssetsOverheadsAndPrivateExpenses)
{
    Farm farm;
    // Clears the farm's own insurance and drawings, so the shares below are taken from the added
    // lines alone: 10 % of 4 x 250 is 100, and 5 % of 12 x 500 is 300.
    farm.db.exec("DELETE FROM items WHERE entid = 0 AND nglid IN (403, 1202)");
    farm.db.exec("INSERT INTO nominal (nglid, norder, nband, cname, npr) VALUES (12, 91, 4, 'Row twelve', -1)");
    farm.line(0, 403, -1, 14, 0, 250);  // insurance 250 a quarter: 1,000 a year
    farm.line(0, 1202, -1, 16, 0, 500); // drawings 500 a month: 6,000
    farm.line(0, 12, -1, 1, 0, 700);
    farm.share(2, 5, 403, 10);  // 10 % of 1,000
    farm.share(3, 5, 1202, 5);  // 5 % of 6,000
    farm.share(2, 5, 12, 0);    // 0 %: no row
    farm.share(1, 5, 12, 50);   // asset 12 (the quad bike) is not chart row 12
    const Margin m = farm.build(5);
    ASSERT_NE(rowOf(m, "Insurance"), nullptr);
    EXPECT_EQ(rowOf(m, "Insurance")->total, 100);
    ASSERT_NE(rowOf(m, "Drawings"), nullptr) << "a private-expense share deducts";
    EXPECT_EQ(rowOf(m, "Drawings")->total, 300);
    // Two ways to go wrong are covered: printing a row for the 0 % share, and reading the asset
    // share of 50 % as a share of chart row 12, which would deduct 350.
    EXPECT_EQ(rowOf(m, "Row twelve"), nullptr);
    const MarginRow* asset = rowOf(m, "Non-current asset");
    EXPECT_TRUE(m.hasDeductions);
    // The asset's amount is taken from the row itself, or 0 without one, so the check is that net
    // is gross less every deduction printed, whatever the asset costs.
    const double replacement = asset ? asset->total : 0;
    EXPECT_EQ(m.net, m.gross - 100 - 300 - replacement);
    EXPECT_EQ(m.netPerUnit, roundTo(m.net / 2000, 0));
    // 2,000 ewes at 1.5 DSE are 3,000 DSE.
    EXPECT_EQ(m.netPerDse, roundTo(m.net / 2000 / 1.5, 0));
    const Margin gross = farm.build(5, FirstRow::TradingProfit, false, false);
    EXPECT_FALSE(gross.hasDeductions);
    EXPECT_EQ(gross.net, gross.gross);
}

TEST(MarginBuilder, DivisorsOfZeroAndAreasFromSizes)
{
    Farm farm;
    farm.db.exec("UPDATE ent SET num = 0 WHERE entid = 5");
    const Margin ewes = farm.build(5);
    // With no head to divide by, the per-unit figures are 0, not infinity, while the gross margin
    // itself remains.
    EXPECT_EQ(ewes.grossPerUnit, 0);
    EXPECT_EQ(ewes.grossPerDse, 0);
    EXPECT_NE(ewes.gross, 0);
    // Canola without paddocks takes its area from entsize, and has no paddock DSE.
    farm.db.exec("DELETE FROM padd WHERE entid = 2");
    const Margin canola = farm.build(2);
    EXPECT_EQ(canola.ent.area, 190);
    EXPECT_EQ(canola.grossPerDse, 0);
    EXPECT_EQ(canola.grossPerUnit, roundTo(canola.gross / 190, 0));
    // The paddocks are already gone, so without this size no area is left and the per-hectare
    // figure falls to 0.
    farm.db.exec("DELETE FROM entsize WHERE entid = 2 AND nyear = 2026");
    EXPECT_EQ(farm.build(2).grossPerUnit, 0);
}

TEST(MarginBuilder, EveryLinePrintsThePriceItsEntryGridShows)
{
    // A line of one paddock is priced by that paddock's area on the crop and
    // pasture grids; the report must print the same price for every line.
    Farm farm;
    const LineAreas areas = LineAreas::load(farm.db);
    int paddockLines = 0;
    for (int year : {2026, 2027, 2028}) {
        const MarginYear margins = MarginYear::load(farm.db, year);
        const auto ents = farm.db.rows("SELECT entid FROM ent WHERE nyear = ? AND lorp IN ('C', 'P')", {year});
        for (const QVariantMap& e : ents) {
            const int entid = e.value("entid").toInt();
            MarginOptions o;
            o.year = year;
            o.entYear = entid;
            o.detail = true;
            const Margin m = margins.build(o);
            // Leaves out lines marked as deleted; a mark of null counts as not deleted.
            const auto lines = farm.db.rows("SELECT nglid, descp, qnt, amt, paddid FROM items WHERE nyear = ? AND entid = ? "
                                            "AND COALESCE(ldelete, 0) = 0",
                                            {year, entid});
            for (const QVariantMap& l : lines) {
                SCOPED_TRACE(QString("%1 %2 %3").arg(year).arg(entid).arg(l.value("descp").toString()).toStdString());
                const int paddid = l.value("paddid").toInt();
                // Adds 1 for a line with a paddock. The check after the loops then fails if the
                // data holds no such line, since the test would otherwise pass without trying the
                // case it is about.
                paddockLines += paddid > 0;
                const double shown = loadedPrice(l.value("amt").toDouble(), l.value("qnt").toDouble(),
                                                 areas.ofLine(entid, year, paddid));
                bool found = false;
                // Any row with the same chart row, description and price will do, since several
                // lines can share the first two. The prices are compared exactly, so both sides
                // must round in the same way.
                for (const MarginRow& r : m.rows)
                    found = found || (r.nglid == l.value("nglid").toInt() && r.descp == l.value("descp").toString().trimmed() &&
                                      r.ave == shown);
                EXPECT_TRUE(found) << "price on the grid " << shown;
            }
        }
    }
    EXPECT_GT(paddockLines, 0);
}

TEST(MarginBuilder, NoEnterpriseNeverTakesTheNonEnterpriseLines)
{
    Farm farm;
    // Lines that belong to no enterprise are stored under enterprise 0, so a plain match on the
    // number would gather all of them here.
    const Margin none = farm.build(0);
    EXPECT_TRUE(none.rows.isEmpty());
    EXPECT_EQ(none.gross, 0);
}

TEST(EnterpriseComparison, OneGrossMarginInBothReports)
{
    Farm farm;
    // A line whose stored sign differs from its chart row's counts by its own.
    farm.line(9, 211, 1, 1, 0, 1000, "Fuel rebate");
    farm.line(5, 107, 1, 16, 0, 100, "Wool monthly"); // twelve times
    farm.db.exec("UPDATE ent SET lused = 0 WHERE entid = 4");
    const MarginYear year = MarginYear::load(farm.db, 2026);
    const QList<ComparisonRow> rows = compareEnterprises(year, Basis::Management, "hectares");
    ASSERT_EQ(rows.size(), 10) << "every enterprise-year of the year, used or not";
    for (const ComparisonRow& r : rows) {
        SCOPED_TRACE(r.entname.toStdString());
        MarginOptions o;
        o.year = 2026;
        o.entYear = r.num; // the demonstration's enterprise-years of 2026 are 1 to 10 in stored order
        EXPECT_EQ(r.gm, roundTo(year.build(o).gross, 0));
    }
    // Rations (1,200 on the ewes) are inside the trading result and count once.
    const ComparisonRow ewes = rows[4];
    EXPECT_EQ(ewes.lorp, 1);
    // The count is right-aligned in ten characters, so 2000 has six spaces before it.
    EXPECT_EQ(ewes.typeName, "      2000 animals");
    EXPECT_EQ(ewes.animal, roundTo(ewes.gm / 2000, 0));
    EXPECT_EQ(ewes.dse, roundTo(ewes.gm / 2000 / 1.5, 0));
    // The 1,200 added here is the monthly wool, 12 x 100, and not the rations, which happen to be
    // the same amount and are already in the trading result.
    EXPECT_EQ(ewes.gm, roundTo(farm.account(503, "bplman") + 132000 + 1200 - 26000 - 5000 * 4 - 9000 * 4, 0))
        << "trading result + wool (+ 100 x 12) - shearing - drench x 4 - feed x 4";
    // Contract harvesting (Other): 48,000 - 12,000 + the rebate at its own sign.
    const ComparisonRow contract = rows[8];
    EXPECT_EQ(contract.lorp, 5);
    EXPECT_EQ(contract.gm, 48000 - 12000 + 1000);
    // The rebate raises the gross margin to 37,000 but not the income, so the share of income is
    // 37,000 / 48,000, or 77 %.
    EXPECT_EQ(contract.income, 48000);
    EXPECT_EQ(contract.income2, roundTo(37000.0 / 48000 * 100, 0));
    EXPECT_EQ(rows[0].typeName, QString("%1 hectares").arg(290.0, 10, 'f', 3));

    const QList<ComparisonRow> tax = compareEnterprises(year, Basis::Taxation, "hectares");
    // The basis changes only which trading result is used. The other lines are equal in both and
    // cancel out.
    EXPECT_EQ(tax[4].gm - rows[4].gm, farm.account(503, "bpltax") - farm.account(503, "bplman"));
    EXPECT_TRUE(compareEnterprises(MarginYear::load(farm.db, 2031), Basis::Management, "ha").isEmpty());
}

TEST(EnterpriseComparison, IncomeOfZeroOrBelowAndACropsDse)
{
    Farm farm;
    // Leaves enterprise 10 with a single cost of 500 and no income, so the percentage has a
    // divisor of 0 and must come out as 0.
    farm.db.exec("DELETE FROM items WHERE entid = 10");
    farm.line(10, 211, -1, 1, 0, 500);
    farm.db.exec("UPDATE paddock SET dserating = 10");
    const auto rows = compareEnterprises(MarginYear::load(farm.db, 2026), Basis::Management, "hectares");
    EXPECT_EQ(rows[9].income, 0);
    EXPECT_EQ(rows[9].income2, 0);
    EXPECT_EQ(rows[9].gm, -500);
    // Wheat on paddocks 1 and 4 (115 + 175 usable ha at 10 DSE): per DSE of those paddocks.
    EXPECT_EQ(rows[0].dse, roundTo(rows[0].gm / 2900.0, 0));
}

TEST(MarginScreens, EveryLayoutPrintsOnTheDemonstrationFarm)
{
    test::SessionFixture f;
    // Stays in place for the whole test: any message it holds at the end is reported as a failure.
    test::MessageRecorder unexpected;
    f.s.g.gblprinter = 1;
    QTemporaryDir out;
    screens::GrossMarginScreen gm(f.s);
    struct Case {
        const char* enterprise;
        const char* file;
    };
    for (const Case c : {Case{"Wheat", "gmcrop.pdf"}, Case{"Merino ewes", "gmlive.pdf"}, Case{"Contract harvesting", "gmother.pdf"}}) {
        gm.chooseEnterprise(gm.enterpriseList()->findText(c.enterprise));
        const QString file = out.filePath(c.file);
        // Answers the question for a file name, so no dialog opens. The function refers to this
        // pass's file variable and is therefore set again on each pass.
        gm.buttons()->setPdfFileChooser([&](const QString&) { return file; });
        ASSERT_EQ(gm.buttons()->pdf(), file);
        const QString text = test::pdfText(file);
        EXPECT_TRUE(text.contains(c.enterprise)) << c.file;
        EXPECT_TRUE(text.contains(QString("Gross margin %1").arg(platform::formatNumber(gm.margin().gross, "#,##0")))) << text.toStdString();
    }
    // An Other enterprise with nothing to print (no lines, no shares).
    f.s.db.exec("DELETE FROM items WHERE entid = 10");
    f.s.db.exec("DELETE FROM allocs WHERE entid = 10");
    gm.chooseEnterprise(gm.enterpriseList()->findText("Farm-stay cottage"));
    {
        // Takes the one message that is expected, and only within this block, so it does not count
        // among the unexpected ones.
        test::MessageRecorder m;
        gm.buttons()->previewButton()->click();
        EXPECT_EQ(m.last(), "No records found for this selection");
        EXPECT_EQ(m.lastTitle(), "Finding records");
    }
    // A year choice sets the depreciation period.
    gm.chooseYear(2);
    EXPECT_EQ(f.s.g.gbldepsdate, QDate(2027, 7, 1));

    screens::ComparisonScreen cmp(f.s);
    const QString file = out.filePath("entreport.pdf");
    cmp.buttons()->setPdfFileChooser([&](const QString&) { return file; });
    ASSERT_EQ(cmp.buttons()->pdf(), file);
    EXPECT_TRUE(test::pdfText(file).contains("Merino ewes"));
    for (const ui::Message& m : unexpected.messages)
        ADD_FAILURE() << m.text.toStdString();
}

TEST(MarginScreens, TheReportOpensOnTheYearsFirstEnterpriseByNameUsedOrNot)
{
    test::SessionFixture f;
    // Sorted by name and then by rid, so two enterprises of one name still give a definite first.
    const QVariantMap first = f.s.db.rows("SELECT entid, cname FROM ent WHERE nyear = 2026 ORDER BY cname, rid LIMIT 1").value(0);
    // Marked as not used, it drops out of the chooser's list but must still be the one the report
    // opens on.
    f.s.db.exec("UPDATE ent SET lused = 0 WHERE entid = ?", {first.value("entid")});
    screens::GrossMarginScreen gm(f.s);
    EXPECT_EQ(gm.margin().ent.entid, first.value("entid").toInt());
    // An enterprise outside the list cannot be the current entry, so its name shows as the
    // placeholder text and the selection stays empty.
    EXPECT_EQ(gm.enterpriseList()->currentText(), QString()); // not among the used ones listed
    EXPECT_EQ(gm.enterpriseList()->placeholderText(), first.value("cname").toString().trimmed());
    EXPECT_EQ(gm.enterpriseList()->findText(first.value("cname").toString().trimmed()), -1);
    // Choosing from the list ends it.
    gm.chooseEnterprise(gm.enterpriseList()->findText("Wheat"));
    EXPECT_EQ(gm.margin().ent.cname, "Wheat");

    // The per-area captions, from the area abbreviation.
    const QVariantMap v = gm.reportValues(gm.margin());
    const QString ha = f.s.g.gblha.trimmed();
    EXPECT_EQ(v.value("perareaat").toString(), "/" + ha + " @");
    EXPECT_EQ(v.value("perarea").toString(), "/" + ha);
    EXPECT_EQ(v.value("gmperarea").toString(), "Gross Margin / " + ha);
    EXPECT_EQ(v.value("nmperarea").toString(), "Net Margin / " + ha);
}
