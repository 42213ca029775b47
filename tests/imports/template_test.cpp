/*
 * Checks how a chart-of-accounts workbook becomes a Template and how a Template becomes database
 * rows. Reading comes first: readTemplate() loads a file, templateFromSheet() does the same from a
 * sheet built in memory, and both throw an Error whose text the tests compare. Writing is two
 * steps in a fixed order: importTemplateChart() replaces the chart, then
 * importNonEnterpriseLines() replaces the items with lines that refer to the new chart's ids. The
 * expected numbers of the reading and importing tests come from the same fixture, so a change to
 * that workbook touches both.
 */
#include "imports/template.h"
#include "imports/templateimport.h"
#include "sessionfixture.h"
#include "store/error.h"
#include "store/schema.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace tv;
using imports::Template;

namespace {

QString fixture(const QString& name) { return test::sourceDir() + QStringLiteral("/tests/fixtures/imports/") + name; }

// A sheet from rows of text cells.
platform::Sheet sheetOf(const QList<QStringList>& rows)
{
    // Blank strings become null cells, as in a real sheet, and short rows are padded to the
    // widest: a three-cell heading over a two-cell row gives columnCount 3 and a null third cell
    // below.
    platform::Sheet s;
    for (const QStringList& r : rows) {
        QVariantList row;
        for (const QString& c : r)
            row << (c.isEmpty() ? QVariant() : QVariant(c));
        s.columnCount = std::max<int>(s.columnCount, int(row.size()));
        s.rows << row;
    }
    // Padding needs a second pass, because the widest row is not known until the first loop has
    // ended.
    for (QVariantList& r : s.rows)
        r.resize(s.columnCount);
    return s;
}

// Names of the chart's fixed rows, passed by hand where a test has no database; the readTemplate()
// overload that takes a database is not given them.
const QStringList kFixed{QStringLiteral("Capital account"), QStringLiteral("GST account")};

// Turns the outcome into text: the refusal's message, or "accepted" when nothing was thrown, so
// one comparison covers both. An exception of another type is not caught and fails the test.
std::string refusal(const QList<QStringList>& rows)
{
    try {
        imports::templateFromSheet(sheetOf(rows), QStringLiteral("cofa.xls"), kFixed);
    } catch (const Error& e) {
        return e.text().toStdString();
    }
    return "accepted";
}

// Compares the tables by their rows, over the same seven tables the import may touch.
QStringList state(store::Database& db)
{
    return test::tableRows(db, {"nominal", "counter", "items", "ltradmov", "trad", "tradpl", "assets"});
}

} // namespace

TEST(TemplateCodes, BandsBySignAndPrefix)
{
    // Case and outer spaces do not count, and a longer word goes by its prefix: "PURCHASES" is
    // band 2 like "pur". "NCL" must not be taken for "CL", nor "PE" for "PI". Codes that match
    // nothing, such as "XYZ" or a lone "S", fall back to band 1 with sign 1.
    struct Case {
        const char* code;
        int band;
        int npr;
    } cases[] = {{"SAL", 1, 1},  {"pur", 2, -1},  {" nca ", 7, -1}, {"PURCHASES", 2, -1}, {"CASH", 6, -1}, {"CL", 8, -1},
                 {"NCL", 9, -1}, {"OVH", 4, -1},  {"MR", 3, 1},     {"BC", 10, 1},        {"PI", 11, 1},  {"PE", 12, -1},
                 {"XYZ", 1, 1},  {"S", 1, 1}};
    for (const Case& c : cases) {
        const imports::BandCode b = imports::bandOfCode(QString::fromLatin1(c.code));
        EXPECT_EQ(b.band, c.band) << c.code;
        EXPECT_EQ(b.npr, c.npr) << c.code;
    }
    // One name rule: trim, cut to 20, trim the right end.
    EXPECT_EQ(imports::templateName(QStringLiteral("  Repairs and maintenance costs")), QStringLiteral("Repairs and maintena"));
    // The first 20 characters are "Seed and fertiliser" and one space; the right trim after the
    // cut takes that space off and leaves 19.
    EXPECT_EQ(imports::templateName(QStringLiteral("Seed and fertiliser  x")), QStringLiteral("Seed and fertiliser"));
}

// The parameter is the fixture's file name, so the same expectations run once per workbook format.
class TemplateFile : public ::testing::TestWithParam<const char*> {};

// Both formats give the same rows: the heading is the first row with a code,
// ids cut to whole numbers, rows without one numbered above the sheet's ids.
TEST_P(TemplateFile, ReadsTheRowsTheChartIsMadeOf)
{
    const Template t = imports::readTemplate(fixture(QString::fromLatin1(GetParam())), kFixed);
    // sheetRow counts from 1 as the user sees it in the workbook. Order runs over coded rows
    // alone: row 10 has 9, row 11 has no code and takes none, row 12 has 10. The highest id on the
    // sheet, 40, stands on the last row, yet the unnumbered rows 7 and 10 get 41 and 42, so ids
    // can be handed out only after the whole sheet has been read.
    struct Want {
        int sheetRow;
        bool coded;
        const char* name;
        int id;
        int order;
        int band;
        int npr;
    } want[] = {
        {3, true, "Wool", 3, 2, 1, 1},
        {4, true, "Shearing", 4, 3, 2, -1},
        {5, true, "Sundry", 5, 4, 1, 1},
        {6, true, "Plant purchases", 12, 5, 7, -1},
        {7, true, "Seed and fertiliser", 41, 6, 2, -1},
        {8, true, "Creditors", 20, 7, 8, -1},
        {9, true, "Bank loan", 21, 8, 9, -1},
        {10, true, "Repairs and maintena", 42, 9, 4, -1},
        {11, false, "Repairs and maintena", 0, 0, 1, 1},
        {12, true, "Sundry income", 30, 10, 3, 1},
        {13, false, "GST account", 0, 0, 1, 1},
        {14, true, "Bank account", 40, 11, 6, -1},
    };
    // Has to stop the test on a mismatch, since the loop indexes t.rows by the length of the
    // expected list.
    ASSERT_EQ(t.rows.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        const imports::TemplateRow& r = t.rows[qsizetype(i)];
        SCOPED_TRACE(want[i].name);
        EXPECT_EQ(r.sheetRow, want[i].sheetRow);
        EXPECT_EQ(r.coded, want[i].coded);
        EXPECT_EQ(r.name, QString::fromLatin1(want[i].name));
        // A row without a code makes no chart row; it is there to bring amounts to a row of the
        // same name, so its id, order and band are not compared.
        if (r.coded) {
            EXPECT_EQ(r.id, want[i].id);
            EXPECT_EQ(r.order, want[i].order);
            EXPECT_EQ(r.band.band, want[i].band);
            EXPECT_EQ(r.band.npr, want[i].npr);
        }
    }
    // 234.5 and -2.5 round away from zero; 0.4 and n/a give nothing.
    const std::array<double, 12> repairs{235, -3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Index 7 is sheet row 10, and months[0] is month 1. The 235 and -3 turn up again as lines of
    // id 42 in the import test.
    EXPECT_EQ(t.rows[7].months, repairs);
    // An amount that rounds to 0 counts as none, which is why id 21 has no line among the imported
    // items.
    EXPECT_FALSE(t.rows[6].hasAmounts()); // the bank loan's 0.4
}

INSTANTIATE_TEST_SUITE_P(BothFormats, TemplateFile, ::testing::Values("cofa.xls", "cofa.xlsx"));

TEST(TemplateChecks, RefusedSheetsNameTheRowAndField)
{
    // The heading is row 1 of the sheet, so the first data row is reported as row 2. A clash is
    // reported on the later row and points back to the earlier one.
    const QStringList head{"Code", "Name", "Id"};
    struct Case {
        QList<QStringList> rows;
        const char* says;
    };
    // Ids 1 and 2 belong to the fixed rows, so 3 is the lowest a sheet may use and 9999 the
    // highest. Names are compared after trimming, which makes " Wool " a repeat of "Wool". A fixed
    // row's name is refused on a coded row, while the fixture's uncoded "GST account" is allowed.
    const QList<Case> cases = {
        {{head, {"SAL", "Wool", "1"}}, "Row 2 of the template cofa.xls has the id 1 in column C"},
        {{head, {"SAL", "Wool", "2"}}, "has the id 2 in column C"},
        {{head, {"SAL", "Wool", "7"}, {"PUR", "Seed", "7"}}, "Row 3 of the template cofa.xls has the id 7 in column C, as row 2 has"},
        {{head, {"SAL", "Wool", "10000"}}, "ids go up to 9999"},
        {{head, {"SAL", "", "8"}}, "Row 2 of the template cofa.xls has the band code \"SAL\" but no name"},
        {{head, {"SAL", "Wool", "8"}, {"PUR", " Wool ", "9"}}, "Row 3 of the template cofa.xls is named \"Wool\" like row 2"},
        {{head, {"BC", "Capital account", "8"}}, "like one of the chart's fixed rows"},
    };
    for (const Case& c : cases) {
        const std::string e = refusal(c.rows);
        EXPECT_NE(e.find(c.says), std::string::npos) << e;
        EXPECT_NE(e.find("Nothing was imported"), std::string::npos) << e;
    }
    // Rows without a usable id take free ids above the sheet's and above 2.
    const Template t = imports::templateFromSheet(sheetOf({head, {"SAL", "A", ""}, {"SAL", "B", "-4"}, {"SAL", "C", "n/a"}}),
                                                  QStringLiteral("cofa.xls"), kFixed);
    EXPECT_EQ(t.rows[0].id, 3);
    EXPECT_EQ(t.rows[1].id, 4);
    EXPECT_EQ(t.rows[2].id, 5);
    // Text in the id of a coded row is no id left out: the sheet is refused.
    const std::string e = refusal({head, {"SAL", "C", "x"}});
    EXPECT_NE(e.find("Cell C2 on the first sheet of cofa.xls reads \"x\", which is not a number"), std::string::npos) << e;
}

// Names are told apart by the first 20 characters the chart keeps; a refusal
// quotes the name as written, and says so when only the cut makes them one.
TEST(TemplateChecks, NamesAlikeInTheirFirstTwentyCharacters)
{
    const QStringList head{"Code", "Name", "Id"};
    // Both names are cut to "Repairs and maintena". The message quotes the full name, because the
    // two look different to the user and the cut one would not explain the refusal.
    const std::string e = refusal({head, {"OVH", "Repairs and maintenance - tractors", "8"}, {"OVH", "Repairs and maintenance - sheds", "9"}});
    EXPECT_NE(e.find("Row 3 of the template cofa.xls is named \"Repairs and maintenance - sheds\", which begins with the same 20 "
                     "characters as the name of row 2"),
              std::string::npos)
        << e;
}

// A workbook the program exported (a summary or budget, whose first row is a
// table's field names) is said to be no template before any row is read.
TEST(TemplateChecks, AnExportedWorkbookIsNoTemplate)
{
    QStringList fields;
    for (const store::Column& c : store::businessTable("expbssumm").columns)
        fields << c.name;
    const QList<QStringList> exported{fields, {"Trading Profit & Loss", "Trading Profit & Loss", "1"},
                                      {"Trading Profit & Loss", "Trading Profit & Loss", "2"}};
    const std::string e = refusal(exported);
    // The whole text is compared here and not a part of it, as it must also tell the user which
    // file to pick instead.
    EXPECT_EQ(e, "The workbook cofa.xls is a table Tillvane exported, not a chart-of-accounts template, so nothing was imported. "
                 "Choose the template cofa.xlsx in the EXPORT folder, or a copy of it.");
    // A heading a person wrote with the same words in another order is a heading.
    EXPECT_EQ(refusal({{"norder", "cname", "bandname"}, {"SAL", "Wool", "8"}}), "accepted");
}

TEST(TemplateImport, MakesTheChartAndTheBaseYearLines)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    // This overload gets the fixed rows' names from the database, so it has to run before the
    // chart is replaced and against the same database.
    const Template t = imports::readTemplate(db, fixture(QStringLiteral("cofa.xlsx")));
    const int itemsBefore = db.scalar("SELECT count(*) FROM items").toInt();
    const imports::ChartImportResult r = imports::importTemplateChart(db, t);
    EXPECT_EQ(r.rows, 10);

    const auto rows = db.rows("SELECT nglid, norder, nband, npr, cname, sht, cqnt, cvatcode, nsc, npc, bopenvm FROM nominal ORDER BY nglid");
    // Ten coded rows plus the two fixed ones, which keep ids 1 and 2 through the import.
    ASSERT_EQ(rows.size(), 12);
    EXPECT_EQ(rows[0].value("cname").toString(), "Capital account");
    EXPECT_EQ(rows[1].value("cname").toString(), "GST account");
    // Id 42 was assigned while reading, so this row shows that assigned ids, the cut name and the
    // sheet order reach the table unchanged, and that fields the template lacks get their
    // defaults.
    const auto repairs = db.rows("SELECT * FROM nominal WHERE nglid=42").value(0);
    EXPECT_EQ(repairs.value("cname").toString(), "Repairs and maintena");
    EXPECT_EQ(repairs.value("norder").toInt(), 9);
    EXPECT_EQ(repairs.value("nband").toInt(), 4);
    EXPECT_EQ(repairs.value("npr").toInt(), -1);
    EXPECT_EQ(repairs.value("cqnt").toString(), "N");
    EXPECT_EQ(repairs.value("cvatcode").toString(), "E");
    EXPECT_EQ(repairs.value("nsc").toInt(), 0);
    EXPECT_EQ(db.scalar("SELECT npr FROM nominal WHERE nglid=20").toInt(), -1); // CL
    EXPECT_EQ(db.scalar("SELECT npr FROM nominal WHERE nglid=21").toInt(), -1); // NCL
    // Counts cannot be negative, so a sum of 0 means both tables are empty.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM trad").toInt() + db.scalar("SELECT count(*) FROM tradpl").toInt(), 0);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM assets").toInt(), 0);
    // The sequence is past the largest id, never lowered (the demonstration's was higher).
    EXPECT_EQ(db.scalar("SELECT nprevno FROM counter WHERE cfilename='nominal'").toInt(), 1203);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM items").toInt(), itemsBefore); // until the second step
    // Nominated rows are matched by name in the new chart and the ones not found are reported. The
    // GST row is not among them, since fixed rows survive.
    EXPECT_TRUE(r.unmatchedNominated.join(',').contains("overdraft interest row (id 406)")) << r.unmatchedNominated.join(',').toStdString();
    EXPECT_FALSE(r.unmatchedNominated.join(',').contains("GST"));

    // Returns the number of lines written. The listing below covers the whole table and holds the
    // same seven, so the lines counted in itemsBefore have been removed.
    EXPECT_EQ(imports::importNonEnterpriseLines(db, t), 7);
    QStringList lines;
    // Sorting by amount as well fixes the order of the two lines that id 42 has in month 1.
    for (const QVariantMap& l : db.rows("SELECT nglid, nband, npr, entid, nyear, nmth, amt, qnt, nca FROM items ORDER BY nglid, nmth, amt"))
        lines << QStringLiteral("%1 b%2 %3 e%4 y%5 m%6 %7 q%8 c%9")
                     .arg(l.value("nglid").toInt())
                     .arg(l.value("nband").toInt())
                     .arg(l.value("npr").toInt())
                     .arg(l.value("entid").toInt())
                     .arg(l.value("nyear").toInt())
                     .arg(l.value("nmth").toInt())
                     .arg(l.value("amt").toDouble())
                     .arg(l.value("qnt").toDouble())
                     .arg(l.value("nca").toInt());
    // Id 42 has 235 and -3 from its own row and 100 from the uncoded row of the same name; the 50
    // on id 2 comes through the uncoded "GST account" in the same way. Amounts keep the sheet's
    // sign: the -250 on id 20 is not turned round by its npr of -1.
    EXPECT_EQ(lines, (QStringList{"2 b8 1 e0 y2026 m5 50 q0 c0", "12 b7 -1 e0 y2026 m3 5000 q0 c0", "20 b8 -1 e0 y2026 m12 -250 q0 c0",
                                  "40 b6 -1 e0 y2026 m7 1 q0 c0", "42 b4 -1 e0 y2026 m1 100 q0 c0", "42 b4 -1 e0 y2026 m1 235 q0 c0",
                                  "42 b4 -1 e0 y2026 m2 -3 q0 c0"}));
}

// A sheet without coded rows is no template: importing it would leave the
// chart with its fixed rows only, so it is refused.
TEST(TemplateChecks, ASheetWithoutCodedRowsIsRefused)
{
    // The first sheet has a heading with no code beneath it, the second has nothing in column A at
    // all; both must end in the same refusal.
    for (const QList<QStringList>& rows : {QList<QStringList>{{"Code", "Name"}, {"", "Notes"}}, QList<QStringList>{{"", "Notes"}}}) {
        const std::string e = refusal(rows);
        EXPECT_NE(e.find("The workbook cofa.xls holds no coded rows on the first sheet"), std::string::npos) << e;
    }
}

TEST(TemplateImport, BadInputChangesNothing)
{
    test::SessionFixture f;
    const QStringList before = state(f.s.db);
    QTemporaryDir dir;
    const QString damaged = dir.filePath("cofa.xls");
    test::writeText(damaged, "not a workbook");
    // Three kinds of failure: a file that is not a workbook, a path that does not exist, and a
    // workbook from the platform fixtures that cannot be used as a template. All must surface as
    // Error, the type the other tests catch.
    for (const QString& path : {damaged, dir.filePath("missing.xls"), test::sourceDir() + "/tests/fixtures/platform/formula.xlsx"}) {
        EXPECT_THROW(imports::readTemplate(f.s.db, path), Error) << path.toStdString();
    }
    EXPECT_EQ(state(f.s.db), before);
}

// The program's own template holds the demonstration farm's chart: it reads
// without a refusal and rebuilds the chart with every row but the trading ones.
TEST(TemplateImport, TheShippedTemplateRebuildsTheDemonstrationChart)
{
    test::SessionFixture f;
    const QString path = test::shippedDir() + "/EXPORT/cofa.xlsx";
    ASSERT_TRUE(QFile::exists(path));
    // Band 5 holds the trading rows, and none of the codes tested above leads to that band. The
    // count and the names are taken now because the import replaces the rows they come from.
    const int rows = f.s.db.scalar("SELECT count(*) FROM nominal WHERE nglid>2 AND nband<>5").toInt();
    const QStringList names = [&] {
        QStringList n;
        for (const QVariantMap& r : f.s.db.rows("SELECT cname FROM nominal WHERE nglid>2 AND nband<>5 ORDER BY nglid"))
            n << r.value("cname").toString().trimmed();
        return n;
    }();
    const Template t = imports::readTemplate(f.s.db, path);
    EXPECT_EQ(imports::importTemplateChart(f.s.db, t).rows, rows);
    QStringList after;
    // No band filter this time: a band 5 row left over from the old chart would appear as an extra
    // name. Sorting by nglid also requires the rows to come back in the same id order.
    for (const QVariantMap& r : f.s.db.rows("SELECT cname FROM nominal WHERE nglid>2 ORDER BY nglid"))
        after << r.value("cname").toString().trimmed();
    EXPECT_EQ(after, names);
    // A lower bound is enough here; the exact lines are checked with the small fixture.
    EXPECT_GT(imports::importNonEnterpriseLines(f.s.db, t), 10);
}
