/*
 * Checks the report engine by rendering layouts to real PDF files in temporary folders and reading
 * them back. A ReportLayout is loaded from a JSON file or from JSON written in the test, a
 * ReportData carries the rows, parameters and named lists, and writeReportPdf joins the two and
 * returns the page count. The checks then search the text that pdftotext extracts, by page or by
 * line, or count dark pixels in a page drawn by pdftoppm. Tests that cannot do without these
 * poppler tools skip where they are not installed. Number formats, refused layouts and refused
 * printers are checked without a PDF.
 */
#include "platform/report.h"
#include "store/error.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace tv;

namespace {

QString fixture(const QString& name) { return test::sourceDir() + QStringLiteral("/tests/fixtures/platform/") + name; }

// A work table of n lines over three plan years, sorted by year.
platform::ReportData sampleData(int n)
{
    platform::ReportData d;
    d.params.insert(QStringLiteral("busname"), QStringLiteral("Glenmore Pastoral Co"));
    d.params.insert(QStringLiteral("owner"), QStringLiteral("J. Smith"));
    // With n = 0 the loop does not run, so the division by n below is not reached and the table is
    // simply empty.
    for (int i = 1; i <= n; ++i) {
        QVariantMap r;
        r.insert(QStringLiteral("num"), i);
        // Integer division splits the rows into three equal blocks: with n = 300, rows 1 to 100
        // get 2024, 101 to 200 get 2025 and 201 to 300 get 2026. Rows of one year stay together,
        // as the grouping by year needs.
        r.insert(QStringLiteral("nyear"), 2024 + (i - 1) * 3 / n);
        r.insert(QStringLiteral("descp"), QStringLiteral("Line %1").arg(i, 3, 10, QLatin1Char('0')));
        r.insert(QStringLiteral("ddate"), QDate(2024, 7, 1).addDays(i).toString(Qt::ISODate));
        // Each fourth quantity is zero, to exercise blank zeros, and below each tenth amount is
        // negative, to exercise the brackets.
        r.insert(QStringLiteral("qnt"), i % 4 == 0 ? 0.0 : i * 1.5);
        r.insert(QStringLiteral("amt"), i % 10 == 0 ? -i * 10.25 : i * 100.5);
        d.rows << r;
    }
    return d;
}

using tv::test::pdfPages;

// The lines of the report as printed to PDF.
QStringList printedLines(const platform::ReportLayout& layout, const platform::ReportData& d)
{
    // The folder and the PDF in it are deleted when this function returns, so the text has to be
    // read out before then.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(layout.name + QStringLiteral(".pdf"));
    platform::writeReportPdf(layout, d, pdf);
    return test::pdfText(pdf).split(u'\n');
}

} // namespace

TEST(Report, RendersAMultiPagePdfWithHeadingsRowsTotalsAndPageNumbers)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const platform::ReportLayout layout = platform::ReportLayout::load(fixture(QStringLiteral("sample.json")));
    const platform::ReportData data = sampleData(300);
    QTemporaryDir dir;
    // The new temporary folder has no EXPORT folder in it yet, so the write succeeds only if
    // writeReportPdf makes the missing folder.
    const QString pdf = dir.filePath(QStringLiteral("EXPORT/sample.pdf"));
    const int pages = platform::writeReportPdf(layout, data, pdf);
    ASSERT_GE(pages, 4);

    const QStringList text = pdfPages(pdf);
    // Has to stop the test when it fails, because the loop below takes text[i] for each page up to
    // the returned count.
    ASSERT_EQ(text.size(), pages);
    for (int i = 0; i < pages; ++i) {
        SCOPED_TRACE(i + 1);
        const QString& t = text[i];
        EXPECT_TRUE(t.contains(QStringLiteral("Glenmore Pastoral Co")));
        for (const char* h : {"No.", "Description", "Date", "Quantity", "Amount"})
            EXPECT_TRUE(t.contains(QLatin1String(h))) << h;
        // The first page already states the total, so the page count has to be known before that
        // page is drawn.
        EXPECT_TRUE(t.contains(QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages)));
        EXPECT_TRUE(t.contains(QStringLiteral("Printed ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
    }
    EXPECT_TRUE(text[0].contains(QStringLiteral("Sample register for J. Smith")));
    EXPECT_FALSE(text[1].contains(QStringLiteral("Sample register for J. Smith")));
    // The business name is looked for on each page above, but here it may stand once only: page 1
    // takes it from the title band and the later pages from the page header. Printing both on page
    // 1 would give 2.
    EXPECT_EQ(text[0].count(QStringLiteral("Glenmore Pastoral Co")), 1) << "the title band, without the page header";

    const QString all = text.join(QChar(u'\n'));
    for (int i = 1; i <= 300; ++i)
        EXPECT_TRUE(all.contains(QStringLiteral("Line %1").arg(i, 3, 10, QLatin1Char('0')))) << i;
    // Formats: dates, brackets for negatives, blank zeros, thousands.
    EXPECT_TRUE(all.contains(QStringLiteral("02/07/2024")));
    // Row 10 is a tenth row, so its amount is -10 * 10.25 = -102.5 and prints in brackets. Row 11
    // is an ordinary one, 11 * 100.5 = 1105.5, and shows the thousands comma.
    EXPECT_TRUE(all.contains(QStringLiteral("(102.50)")));
    EXPECT_TRUE(all.contains(QStringLiteral("1,105.50")));

    // Group totals and the summary, computed independently.
    double grand = 0, grandQ = 0;
    // The sums are taken from the raw rows. That agrees with the printed totals because each
    // amount is exact to the cent and each quantity to a tenth, so rounding changes nothing. For
    // 2024 the amounts come to 4500 * 100.5 - 550 * 10.25 = 446,612.50 and the quantities to 3750
    // * 1.5 = 5,625.0.
    for (int year = 2024; year <= 2026; ++year) {
        double sum = 0, q = 0;
        int count = 0;
        for (const QVariantMap& r : data.rows)
            if (r.value("nyear").toInt() == year) {
                sum += r.value("amt").toDouble();
                q += r.value("qnt").toDouble();
                ++count;
            }
        grand += sum;
        grandQ += q;
        EXPECT_TRUE(all.contains(QStringLiteral("Plan year %1").arg(year)));
        EXPECT_TRUE(all.contains(QStringLiteral("Total for %1 (%2 lines)").arg(year).arg(count)));
        EXPECT_TRUE(all.contains(platform::formatNumber(sum, QStringLiteral("(#,##0.00)")))) << sum;
        EXPECT_TRUE(all.contains(platform::formatNumber(q, QStringLiteral("#,##0.0")))) << q;
    }
    // The summary closes the report, so its label, both totals and the row count must all be on
    // the last page.
    EXPECT_TRUE(text.last().contains(QStringLiteral("Grand total")));
    EXPECT_TRUE(text.last().contains(platform::formatNumber(grand, QStringLiteral("(#,##0.00)"))));
    EXPECT_TRUE(text.last().contains(platform::formatNumber(grandQ, QStringLiteral("#,##0.0"))));
    EXPECT_TRUE(text.last().contains(QStringLiteral("300 lines in all")));
}

// Every shipped layout with a title band opens its first page with that band
// alone and puts the page header, which names the business and the report
// again, on the pages after it; the date and the page number stand at the foot
// of every page.
TEST(Report, ShippedLayoutsNameTheReportOnceAPage)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // Captures the name between the braces, so "{busname}" gives "busname", the key under which
    // the parameter is stored.
    static const QRegularExpression field(QStringLiteral("\\{([a-z0-9]+)\\}"));
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    QTemporaryDir dir;
    const QFileInfoList files = QDir(test::sourceDir() + QStringLiteral("/resources/reports")).entryInfoList({QStringLiteral("*.json")});
    // Guards against a wrong or empty folder, where the loop below would run over nothing and the
    // test would pass without checking a layout.
    ASSERT_GT(files.size(), 20);
    for (const QFileInfo& file : files) {
        SCOPED_TRACE(file.fileName().toStdString());
        const platform::ReportLayout layout = platform::ReportLayout::load(file.filePath());
        if (layout.titleBand.isEmpty())
            continue;
        // A title band without a page header would leave the later pages unnamed. The check also
        // has to come before first() below, which needs a list that is not empty.
        ASSERT_FALSE(layout.pageHeader.isEmpty());
        // The first field of the page header (the business, or a help print's
        // title) carries a marker to count.
        const QRegularExpressionMatch first = field.match(layout.pageHeader.first().left);
        ASSERT_TRUE(first.hasMatch());
        platform::ReportData data;
        data.params.insert(first.captured(1), QStringLiteral("Marker Farm"));
        // The rows are empty maps, so one table serves whatever fields a layout asks for. There
        // are 300 of them to push each report past its first page, where the page header takes
        // over from the title band.
        data.rows = QList<QVariantMap>(300);
        const QString pdf = dir.filePath(file.baseName() + QStringLiteral(".pdf"));
        const int pages = platform::writeReportPdf(layout, data, pdf);
        ASSERT_GE(pages, 2);
        const QStringList text = pdfPages(pdf);
        ASSERT_EQ(text.size(), pages);
        for (int i = 0; i < pages; ++i) {
            SCOPED_TRACE(i + 1);
            // One marker a page covers both mistakes: 0 means the page does not name the business,
            // and 2 means that the title band and the page header were printed together. The start
            // of the page's text is shown on failure.
            EXPECT_EQ(text[i].count(QStringLiteral("Marker Farm")), 1) << text[i].left(400).toStdString();
            EXPECT_EQ(text[i].count(QStringLiteral("Printed ") + today), 1);
            EXPECT_TRUE(text[i].contains(QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages)));
        }
    }
}

TEST(Report, AnEmptyTableGivesOnePageWithTitleAndSummary)
{
    const platform::ReportLayout layout = platform::ReportLayout::load(fixture(QStringLiteral("sample.json")));
    platform::ReportData data = sampleData(0);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("empty.pdf"));
    // No rows still means one page, not none. This count needs no outside tool, so the test does
    // not skip.
    EXPECT_EQ(platform::writeReportPdf(layout, data, pdf), 1);
    const QStringList text = pdfPages(pdf);
    // The text is checked only where some could be read back; without it the page count above is
    // the whole test.
    if (!text.isEmpty()) {
        EXPECT_TRUE(text[0].contains(QStringLiteral("Grand total")));
        EXPECT_TRUE(text[0].contains(QStringLiteral("0 lines in all")));
    }
}

TEST(Report, ShippedLayoutsLoad)
{
    const QString dir = test::sourceDir() + QStringLiteral("/resources/reports");
    // The name is passed in capitals while the file is paddock.json, so the lookup must not depend
    // on the letter case of the name it is given.
    const platform::ReportLayout paddock = platform::loadReportLayout(test::sourceDir() + QStringLiteral("/resources"),
                                                                      QStringLiteral("PADDOCK"));
    EXPECT_EQ(paddock.title, QStringLiteral("Paddock register"));
    EXPECT_EQ(paddock.columns.size(), 6);
    EXPECT_TRUE(QFile::exists(dir + QStringLiteral("/paddock.json")));
}

// Each entry pairs a faulty layout with a piece of the message it must raise, so a layout refused
// for some other reason fails the test too.
TEST(Report, BadLayoutsAreRefusedWithTheReason)
{
    struct Case {
        const char* json;
        const char* expect;
    };
    // The faults run from broken JSON, through page settings and column settings, to references
    // that do not resolve: a total or a row value for column "b" is refused because the layout has
    // only a column "a".
    const QList<Case> cases{
        {"{ not json", "cannot be used"},
        {"[1, 2]", "not a JSON object"},
        {R"({"page": {"size": "B17"}})", "page size"},
        {R"({"page": {"orientation": "sideways"}})", "orientation"},
        {R"({"columns": [{"field": "a", "width": 0}]})", "no width"},
        {R"({"columns": [{"field": "a", "align": "middle"}]})", "alignment"},
        {R"({"columns": [{"field": "a"}], "summary": {"totals": ["b"]}})", "total b"},
        {R"({"groups": [{"header": []}]})", "group has no field"},
        {R"({"pageHeader": "text"})", "list of lines"},
        {R"({"columns": [{"field": "a"}], "summary": {"rows": [{"cells": {"b": "{x}"}}]}})", "row value b"},
        {R"({"columns": [{"field": "a"}], "summary": {"rows": [3]}})", "not an object"},
    };
    for (const Case& c : cases) {
        try {
            platform::ReportLayout::fromJson(QByteArray(c.json), QStringLiteral("bad"));
            // Reached only when fromJson accepts the layout. ADD_FAILURE does not end the test, so
            // the remaining cases are still tried.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const Error& e) {
            EXPECT_TRUE(e.text().contains(QLatin1String(c.expect))) << c.json << " -> " << e.text();
        }
    }
    EXPECT_THROW(platform::ReportLayout::load(fixture(QStringLiteral("none.json"))), Error);
}

TEST(Report, NumberAndCellFormats)
{
    struct Case {
        double v;
        const char* pattern;
        const char* want;
    };
    // Halves round away from zero, so -1234.5 gives -1,235 and 0.5 gives 1. 2.675 must give 2.68
    // although the nearest double lies slightly below it, so rounding the binary value as it
    // stands would give 2.67. Rounding can carry into a new thousands group (999.999 to 1,000.00),
    // and a negative that rounds to zero loses its sign. The percent sign is plain text: 7.25
    // becomes 7.3%, not 725%.
    const QList<Case> cases{
        {1234567.891, "#,##0.00", "1,234,567.89"}, {-1234.5, "#,##0", "-1,235"}, {-1234.5, "(#,##0.00)", "(1,234.50)"},
        {2.675, "0.00", "2.68"},                   {-0.004, "0.00", "0.00"},     {0.5, "0", "1"},
        {12, "$#,##0", "$12"},                     {7.25, "0.0%", "7.3%"},       {999.999, "#,##0.00", "1,000.00"},
        // Decimals under '#' show only as far as they are not trailing zeros.
        {0.004, "#,##0.###", "0.004"},             {2000, "#,##0.###", "2,000"}, {290.5, "#,##0.###", "290.5"},
        {0.1175, "#,##0.####", "0.1175"},          {1.2, "0.0#", "1.2"},         {1, "0.0#", "1.0"},
        {-0.0004, "#,##0.###", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::formatNumber(c.v, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.want)) << c.v << " " << c.pattern;
    // Money, as the screens hand it to a layout's texts.
    EXPECT_EQ(platform::formatMoney(-1234.5), QStringLiteral("(1,235)"));
    // Without the second argument money is rounded to whole units; with 2 it keeps the cents.
    // Negatives stand in brackets either way.
    EXPECT_EQ(platform::formatMoney(-1234.5, 2), QStringLiteral("(1,234.50)"));
    EXPECT_EQ(platform::formatMoney(98765.4), QStringLiteral("98,765"));

    platform::ReportColumn col;
    col.format = QStringLiteral("0.00");
    // With blankZero set a zero gives an empty text instead of "0.00". A missing value gives an
    // empty text as well, while a number held as text, "3.5", is still put through the format.
    col.blankZero = true;
    EXPECT_EQ(platform::formatCell(col, 0.0), QString());
    EXPECT_EQ(platform::formatCell(col, QStringLiteral("3.5")), QStringLiteral("3.50"));
    EXPECT_EQ(platform::formatCell(col, QVariant()), QString());
    platform::ReportColumn date;
    // A date column takes either an ISO text or a QDate and prints both with the day first.
    date.isDate = true;
    EXPECT_EQ(platform::formatCell(date, QStringLiteral("2024-02-29")), QStringLiteral("29/02/2024"));
    EXPECT_EQ(platform::formatCell(date, QDate(2025, 1, 9)), QStringLiteral("09/01/2025"));
    // A column with neither a format nor the date flag passes text through unchanged and writes a
    // number with just the decimals it has.
    platform::ReportColumn text;
    EXPECT_EQ(platform::formatCell(text, QStringLiteral("Café")), QStringLiteral("Café"));
    EXPECT_EQ(platform::formatCell(text, 12.5), QStringLiteral("12.5"));
}

TEST(Report, LandscapeAndPageSizeReachTheDevice)
{
    platform::ReportLayout layout = platform::ReportLayout::fromJson(
        R"({"page": {"size": "A4", "orientation": "landscape"}, "columns": [{"field": "a"}]})", QStringLiteral("wide"));
    QTemporaryDir dir;
    QPdfWriter w(dir.filePath(QStringLiteral("w.pdf")));
    w.setResolution(72);
    platform::ReportData d;
    d.rows << QVariantMap{{QStringLiteral("a"), QStringLiteral("x")}};
    // The writer is not told the orientation anywhere in this test, so the landscape found below
    // can only come from renderReport applying the layout's page settings to the device it is
    // given.
    EXPECT_EQ(platform::renderReport(layout, d, w), 1);
    EXPECT_EQ(w.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_GT(w.width(), w.height());
}

TEST(Report, PrintingToAPrinterThatIsNotInstalledIsRefused)
{
    const platform::ReportLayout layout = platform::ReportLayout::load(fixture(QStringLiteral("sample.json")));
    // The name has to be refused with an Error rather than replaced by some other printer. An
    // empty name is refused in the same way and does not mean the default printer.
    EXPECT_THROW(platform::printReport(layout, sampleData(3), QStringLiteral("No Such Printer 42")), Error);
    EXPECT_THROW(platform::printReport(layout, sampleData(3), QString()), Error);
}

TEST(Report, RowsOfValuesStandUnderTheirColumns)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const platform::ReportLayout layout = platform::ReportLayout::fromJson(R"({
        "columns": [{"field": "name", "heading": "Row", "width": 30},
                    {"field": "m1", "heading": "Jul", "width": 15, "format": "#,##0"},
                    {"field": "m2", "heading": "Aug", "width": 15, "format": "#,##0"}],
        "summary": {"rows": [{"label": "Bank balance", "cells": {"m1": "{tot1}", "m2": "{tot2}"}},
                             {"label": "Note", "cells": {"m2": "n/a"}}]}})",
                                                                           QStringLiteral("rows"));
    platform::ReportData d;
    d.rows << QVariantMap{{"name", "Wages"}, {"m1", 100}, {"m2", 200}};
    // A cell's text may name a parameter, which is then printed in the format of the column it
    // stands under: -1234.4 under "#,##0" becomes -1,234. A cell that is plain text, such as
    // "n/a", prints as it is.
    d.params = {{"tot1", -1234.4}, {"tot2", 56789}};
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("rows.pdf"));
    platform::writeReportPdf(layout, d, pdf);
    const QString text = test::pdfText(pdf);
    // value(0) gives an empty string when no line matches, so a missing row fails the check below
    // instead of reading outside the list.
    const QString line = text.split(u'\n').filter(QStringLiteral("Bank balance")).value(0);
    EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral("Bank balance\\s+-1,234\\s+56,789")))) << line.toStdString();
    // The Note row has no cell for m1, and that column must stay empty: nothing but space may come
    // between the label and "n/a".
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Note\\s+n/a")))) << text.toStdString();
}

// The paddock register as shipped, with a long comment: the headings and the
// numbers are shown whole, and the long name and comment wrap onto more lines
// instead of being cut.
TEST(Report, ColumnsTakeTheRoomTheirContentNeedsAndLongTextWraps)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const platform::ReportLayout layout = platform::loadReportLayout(test::shippedDir(), QStringLiteral("paddock"));
    platform::ReportData d;
    d.params = {{"busname", "Wattle Creek Farm"}, {"hectares", "Hectares"}, {"ha", "ha"}};
    const QString comment = QStringLiteral("Sown to lucerne in spring; the creek banks go under most winters so stock move "
                                           "early and the wire along the western boundary need checking after rain");
    // The name and the comment are too long for one line of their columns, while the figures test
    // that narrow columns still have room for 1,234.50 and the like.
    d.rows << QVariantMap{{"cname", "Creek paddock north of the shearing shed"}, {"size", 1234.5}, {"usable", 1200.25},
                          {"dserating", 12.5}, {"soil", "Red loam"}, {"notes", comment}};
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("register.pdf"));
    platform::writeReportPdf(layout, d, pdf);
    const QString text = test::pdfText(pdf);
    for (const char* whole : {"Usable area", "DSE rating/ha", "Comments", "1,234.50", "1,200.25", "12.50"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(whole))) << whole << "\n" << text.toStdString();
    // U+2026 is the ellipsis, the sign that a text was shortened to fit.
    EXPECT_FALSE(text.contains(QChar(0x2026))) << "nothing is cut short: " << text.toStdString();
    // simplified() turns each line break and each run of spaces into one space, so a phrase is
    // found even if it wraps in the middle. The phrases are kept short because text of the
    // neighbouring columns can come between the wrapped lines.
    const QString flat = text.simplified();
    for (const char* word : {"Creek paddock", "shearing shed", "lucerne", "western", "boundary", "after rain"})
        EXPECT_TRUE(flat.contains(QString::fromUtf8(word))) << word;
}

TEST(Report, SectionsPrintNamedListsWithTheirOwnColumnsAfterTheMainTable)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const platform::ReportLayout layout = platform::ReportLayout::fromJson(R"({
        "title": "Two tables",
        "columns": [{"field": "cname", "heading": "Subclass", "width": 30}, {"field": "n", "heading": "Head", "width": 10, "format": "0"}],
        "summary": {"label": "All subclasses", "totals": ["n"]},
        "sections": [
          {"list": "account", "header": [{"left": "Account of {entname}", "bold": true}],
           "columns": [{"field": "caption", "heading": "Line", "width": 20},
                       {"field": "value", "heading": "Dollars", "width": 10, "format": "#,##0.00"},
                       {"field": "avg", "heading": "Each", "width": 10, "format": "0.00"}]},
          {"list": "missing", "header": ["Nothing listed"], "headings": false}
        ]})", QStringLiteral("two"));
    ASSERT_EQ(layout.sections.size(), 2);
    EXPECT_EQ(layout.sections[0].columns.size(), 3);

    // The section finds its rows in data.lists under the name "account", apart from data.rows,
    // which feed the main table. No list called "missing" is supplied: that section must still
    // print its header line and must not fail.
    platform::ReportData data;
    data.params.insert("entname", "Merinos");
    data.rows << QVariantMap{{"cname", "Ewes"}, {"n", 1900}} << QVariantMap{{"cname", "Rams"}, {"n", 40}};
    data.lists.insert("account", {QVariantMap{{"caption", "Opening"}, {"value", 252000.0}, {"avg", 130.2}},
                                  QVariantMap{{"caption", "Closing"}, {"value", 261234.5}, {"avg", 0}}});
    QTemporaryDir dir;
    const QString pdf = dir.filePath("two.pdf");
    // One page in all, so a section follows on under the main table instead of starting a page of
    // its own.
    ASSERT_EQ(platform::writeReportPdf(layout, data, pdf), 1);
    // The expected 1940 is the total of 1900 and 40, with no comma because the column's format is
    // "0". The Closing line's 261234.5 gets both a comma and two decimals from the section's own
    // column.
    const QString t = pdfPages(pdf).join('\n');
    for (const char* s : {"Subclass", "Ewes", "1940", "Account of Merinos", "Line", "Dollars", "Each", "Opening", "252,000.00",
                          "130.20", "261,234.50", "Nothing listed"})
        EXPECT_TRUE(t.contains(QLatin1String(s))) << s;
    // The section comes after the main table and its summary.
    EXPECT_LT(t.indexOf("All subclasses"), t.indexOf("Account of Merinos"));

    // A section that does not name its list is refused when the layout is loaded, not when it is
    // printed.
    EXPECT_THROW(platform::ReportLayout::fromJson(R"({"sections": [{"header": ["x"]}]})", "bad"), Error);
}

TEST(Report, AColumnWithNoFigureTotalsToNothing)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // The second year column holds no figure on any row (a year past the
    // plan): its cells and its totals print blank; a real 0 still prints.
    const platform::ReportLayout layout = platform::ReportLayout::fromJson(R"J({
        "columns": [{"field": "name", "heading": "Row", "width": 30},
                    {"field": "m1", "heading": "2026", "width": 15, "format": "(#,##0)"},
                    {"field": "m2", "heading": "", "width": 15, "format": "(#,##0)"},
                    {"field": "m3", "heading": "2027", "width": 15, "format": "(#,##0)"}],
        "groups": [{"field": "band", "footer": {"label": "Total {band}", "totals": ["m1", "m2", "m3"]}}],
        "summary": {"label": "Profit", "totals": ["m1", "m2", "m3"]}})J",
                                                                           QStringLiteral("blank"));
    platform::ReportData d;
    d.rows << QVariantMap{{"name", "Wages"}, {"band", "Overheads"}, {"m1", -100}, {"m2", QVariant()}, {"m3", 0}}
           << QVariantMap{{"name", "Wool"}, {"band", "Sales"}, {"m1", 300}, {"m2", QVariant()}, {"m3", 0}};
    // printedLines keeps the columns apart with spaces, and simplified() reduces these to one, so
    // a blank column leaves no trace in the line. For the summary, m1 gives -100 + 300 = 200, m2
    // leaves nothing and m3 gives 0, hence "Profit 200 0". A 0 printed for m2 would show as an
    // extra figure.
    const QStringList lines = printedLines(layout, d);
    EXPECT_EQ(lines.filter(QStringLiteral("Total Overheads")).value(0).simplified(), QStringLiteral("Total Overheads (100) 0"));
    EXPECT_EQ(lines.filter(QStringLiteral("Wool")).value(0).simplified(), QStringLiteral("Wool 300 0"));
    EXPECT_EQ(lines.filter(QStringLiteral("Profit")).value(0).simplified(), QStringLiteral("Profit 200 0"));
}

// Nor does such a column draw the rule over a total: a year past the plan
// stands blank from its heading down.
TEST(Report, AColumnWithNoFigureHasNoRuleOverItsTotal)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    // The raw string needs its own delimiter, J, because the format "(#,##0)" ends in a bracket
    // and a quote, which would close a plain raw string early. Headings are switched off so that
    // ink in a column can only come from its figures and its rule.
    const platform::ReportLayout layout = platform::ReportLayout::fromJson(R"J({
        "headings": false,
        "columns": [{"field": "m1", "width": 50, "format": "(#,##0)"},
                    {"field": "m2", "width": 50, "format": "(#,##0)"}],
        "summary": {"totals": ["m1", "m2"]}})J",
                                                                           QStringLiteral("rules"));
    platform::ReportData d;
    d.rows << QVariantMap{{"m1", 100}, {"m2", QVariant()}} << QVariantMap{{"m1", 250}, {"m2", QVariant()}};
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("rules.pdf"));
    platform::writeReportPdf(layout, d, pdf);
    // Text extraction does not show drawn lines, so the page is turned into a picture. With
    // -singlefile the name gets no page number, and the result is rules.png.
    ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                                            QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("rules"))}),
              0);
    const QImage page(dir.filePath(QStringLiteral("rules.png")));
    ASSERT_FALSE(page.isNull());
    // Dark pixels in a band of the page's width, over its whole height.
    auto inked = [&](double from, double to) {
        // Only pixels clearly darker than the paper count (grey below 160 of 255), which leaves
        // out faint edges from smoothing.
        int n = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = int(from * page.width()); x < int(to * page.width()); ++x)
                n += qGray(page.pixel(x, y)) < 160;
        return n;
    };
    // Both columns are 50 wide, so each takes half of the page. The bands stop short of the page's
    // edges and of the middle, so that nothing belonging to the left column is counted for the
    // right one.
    EXPECT_GT(inked(0.1, 0.5), 0) << "the figures and the rule over their total";
    EXPECT_EQ(inked(0.55, 0.9), 0) << "nothing under the empty column";
}

// A total is the sum of the figures as their column prints them, in the group
// footers and in the summary: unrounded values that each print a unit or a
// cent down do not add up to a total a unit or a cent above their sum.
TEST(Report, TotalsAddTheFiguresAsTheyPrint)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const platform::ReportLayout layout = platform::ReportLayout::fromJson(R"J({
        "columns": [{"field": "name", "heading": "Row", "width": 30},
                    {"field": "whole", "heading": "Units", "width": 15, "format": "(#,##0)"},
                    {"field": "cents", "heading": "Cents", "width": 15, "format": "#,##0.00"},
                    {"field": "plain", "heading": "Plain", "width": 15}],
        "groups": [{"field": "band", "footer": {"label": "Total {band}", "totals": ["whole", "cents", "plain"]}}],
        "summary": {"label": "All", "totals": ["whole", "cents", "plain"]}})J",
                                                                           QStringLiteral("printed"));
    platform::ReportData d;
    // Each value rounds on its own before it is added. Whole: 1000.4 prints 1,000, and three make
    // 3,000, where the raw sum 3001.2 would print 3,001. Cents: 0.125 prints 0.13, and three make
    // 0.39, where the raw 0.375 would print 0.38. The plain column has no format, so its values
    // are added as they are.
    for (int i = 0; i < 3; ++i)
        d.rows << QVariantMap{{"name", QString("Asset %1").arg(i)}, {"band", "Plant"}, {"whole", 1000.4}, {"cents", 0.125}, {"plain", 0.25}};
    // The negative row carries the difference into the summary: -0.4 prints 0 and -2.004 prints
    // -2.00, so the totals are 3,000 + 0 = 3,000 and 0.39 - 2.00 = -1.61. The raw sums would give
    // 3,001 and -1.63.
    d.rows << QVariantMap{{"name", "Shed"}, {"band", "Sheds"}, {"whole", -0.4}, {"cents", -2.004}, {"plain", 1}};
    const QStringList lines = printedLines(layout, d);
    EXPECT_EQ(lines.filter(QStringLiteral("Asset 0")).value(0).simplified(), QStringLiteral("Asset 0 1,000 0.13 0.25"));
    EXPECT_EQ(lines.filter(QStringLiteral("Total Plant")).value(0).simplified(), QStringLiteral("Total Plant 3,000 0.39 0.75"));
    EXPECT_EQ(lines.filter(QStringLiteral("Total Sheds")).value(0).simplified(), QStringLiteral("Total Sheds 0 -2.00 1"));
    EXPECT_EQ(lines.filter(QStringLiteral("All")).value(0).simplified(), QStringLiteral("All 3,000 -1.61 1.75"));
}

// A row the layout keeps with the next (a heading written as a row, with its
// rule under it) does not stand alone at the foot of a page: it starts the
// next page with the line after it. A row not kept stays where it falls.
TEST(Report, ARowKeptWithTheNextGoesOverThePageWithIt)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // "keepWithNext" names a field of the rows, here "keep". A row in which that field is true
    // moves together with the row after it, and the field needs no column of its own.
    const platform::ReportLayout layout = platform::ReportLayout::fromJson(R"J({
        "keepWithNext": "keep",
        "columns": [{"field": "name", "heading": "Row", "width": 30}, {"field": "amt", "heading": "Amount", "width": 15, "format": "(#,##0)"}],
        "pageFooter": [{"left": "Page {page}"}]})J",
                                                                           QStringLiteral("keep"));
    auto filler = [](int n) {
        QList<QVariantMap> rows;
        for (int i = 1; i <= n; ++i)
            rows << QVariantMap{{"name", QString("Filler %1").arg(i)}, {"amt", i}};
        return rows;
    };
    // How many rows page 1 holds.
    QTemporaryDir dir;
    // The capacity of a page is measured and not written down as a number, because it depends on
    // the fonts and the page size. It holds for the reports below since they use the same layout
    // and their rows are also one line high.
    platform::ReportData plain;
    plain.rows = filler(300);
    const QString probe = dir.filePath("probe.pdf");
    platform::writeReportPdf(layout, plain, probe);
    const int perPage = int(pdfPages(probe).value(0).count(QStringLiteral("Filler ")));
    // Too small a count means the text could not be read as expected, and the filler counts worked
    // out from it below would make no sense.
    ASSERT_GT(perPage, 10);

    // The headings take the last places of page 1; a blank row under them
    // (not marked) goes with them too.
    for (const QStringList& headings :
         {QStringList{"Bank Overdrawn"}, QStringList{"Bank Overdrawn", "--------------"}, QStringList{"Bank Overdrawn", ""}}) {
        SCOPED_TRACE(headings.join(" / ").toStdString());
        for (bool keep : {false, true}) {
            platform::ReportData d;
            // Leaves room on page 1 for exactly the headings, so without keeping they fill its
            // last lines and "Bank Account" is the first row of page 2.
            d.rows = filler(perPage - int(headings.size()));
            // The blank row is given no "keep" field, so it can go over the page only because the
            // marked row above it takes it along.
            for (const QString& h : headings)
                d.rows << (h.isEmpty() ? QVariantMap{{"name", h}} : QVariantMap{{"name", h}, {"keep", keep}});
            d.rows << QVariantMap{{"name", "Bank Account"}, {"amt", 1200}} << filler(3);
            const QString pdf = dir.filePath("kept.pdf");
            platform::writeReportPdf(layout, d, pdf);
            const QStringList pages = pdfPages(pdf);
            ASSERT_EQ(pages.size(), 2);
            EXPECT_TRUE(pages[1].contains("Bank Account"));
            // With keep false the same rows must leave the headings on page 1, which shows that it
            // is the mark that moves them and not the page running out.
            for (const QString& h : headings)
                EXPECT_TRUE(pages[keep ? 1 : 0].contains(h)) << keep;
            if (keep) {
                // Page 2 opens with the headings and the line under them.
                const qsizetype at = pages[1].indexOf(headings[0]);
                EXPECT_FALSE(pages[1].left(at).contains("Filler"));
                EXPECT_LT(at, pages[1].indexOf("Bank Account"));
                // Page 1 gives up just the headings: all the filler rows placed before them stay
                // where they were.
                EXPECT_EQ(pages[0].count(QStringLiteral("Filler ")), perPage - int(headings.size()));
            }
        }
    }
}
