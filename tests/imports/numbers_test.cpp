// Numbers through every importer: read whole as written (thousands separators,
// a currency sign) or refused naming the cell or line, and held to the range
// of the field they fill.
#include "businesssetup/chartimport.h"
#include "fixedassets/assetimport.h"
#include "imports/importbatch.h"
#include "imports/openingvalues.h"
#include "imports/template.h"
#include "sessionfixture.h"
#include "store/error.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <functional>

using namespace tv;

namespace {

// A case: the text put in the importer's number cell or field, and either the
// number it gives or a part of the refusal.
struct NumberCase {
    // Held as a QVariant, so a case can be text, as a cell typed by hand, or a true number such as
    // 1e308, which has to meet the range check without being parsed.
    QVariant written;
    // Left unset when the text must be refused; refusal is compared only then.
    std::optional<double> reads;
    const char* refusal = "";
};

// The cases every workbook import shares.
const QList<NumberCase> kSheetCases = {
    {QStringLiteral("12,500"), 12500},
    {QStringLiteral("$3,000"), 3000},
    {QStringLiteral(" -$1,250 "), -1250},
    {QStringLiteral("(1,200)"), -1200},
    {QStringLiteral("n/a"), 0},
    {QStringLiteral("N/A"), 0},
    {QStringLiteral(" - "), 0},
    {QStringLiteral("lots"), std::nullopt, "reads \"lots\", which is not a number"},
    {QStringLiteral("--"), std::nullopt, "reads \"--\", which is not a number"},
    {QStringLiteral("12.9 t"), std::nullopt, "reads \"12.9 t\", which is not a number"},
    {QStringLiteral("12,50"), std::nullopt, "reads \"12,50\", which is not a number"},
    {QStringLiteral("9.2e18"), std::nullopt, "9.2e+18 is outside the range of this field"},
    {1e308, std::nullopt, "1e+308 is outside the range of this field"},
};

// Runs read on each case and checks what it gave or why it refused.
void throughEveryCase(const char* importer, const QList<NumberCase>& cases, const std::function<double(const QVariant&)>& read,
                      const char* cell)
{
    // A failure is recorded and the loop goes on, so one bad case does not hide those after it.
    // The label joins importer and text, as in "ledger: 12,500".
    for (const NumberCase& c : cases) {
        const std::string what = std::string(importer) + ": " + c.written.toString().toStdString();
        try {
            const double v = read(c.written);
            if (c.reads)
                EXPECT_DOUBLE_EQ(v, *c.reads) << what;
            else
                ADD_FAILURE() << what << " was read as " << v;
        } catch (const Error& e) {
            if (c.reads) {
                ADD_FAILURE() << what << " refused: " << e.text().toStdString();
                continue;
            }
            // A refusal must give the reason, name the cell and say that nothing was imported;
            // each is checked apart, so the log shows which is absent.
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.refusal))) << what << ": " << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QString::fromLatin1(cell))) << what << ": " << e.text().toStdString();
            EXPECT_TRUE(e.text().contains("Nothing was imported")) << what << ": " << e.text().toStdString();
        }
    }
}

platform::Sheet sheetOf(const QList<QVariantList>& rows, int columns)
{
    platform::Sheet s;
    s.columnCount = columns;
    // Each row is copied so that it can be resized: short rows are filled with empty cells up to
    // the column count, longer ones are cut.
    for (QVariantList r : rows) {
        r.resize(columns);
        s.rows << r;
    }
    return s;
}

} // namespace

TEST(ImportedNumbers, TheTemplateMonths)
{
    throughEveryCase("template", kSheetCases, [](const QVariant& v) {
        QVariantList row{"SAL", "Wool", 3};
        // The row starts with three cells, so it must grow before row[3] can be set. That is
        // column D of the second row, hence "Cell D2"; the heading row is not among the rows read
        // back.
        row.resize(15);
        row[3] = v;
        const imports::Template t = imports::templateFromSheet(sheetOf({{"Code", "Name", "Id"}, row}, 15), "cofa.xlsx", {});
        return t.rows.value(0).amounts()[0];
    }, "Cell D2 on the first sheet of cofa.xlsx");
}

TEST(ImportedNumbers, TheTrialBalance)
{
    // There is no heading here, so the debit in the fourth cell of the only row is D1. The credit
    // beside it is empty, and the value read is the debit alone.
    throughEveryCase("trial balance", kSheetCases, [](const QVariant& v) {
        const auto values = imports::trialBalanceValues(sheetOf({{"", "", "Debtors", v, QVariant(), QVariant(), 601}}, 7), "EXPTRIAL.xlsx");
        return values.value(0).value;
    }, "Cell D1 on the first sheet of EXPTRIAL.xlsx");
}

TEST(ImportedNumbers, TheLedgerWorkbook)
{
    throughEveryCase("ledger", kSheetCases, [](const QVariant& v) {
        const auto rows = businesssetup::readLedgerRows(sheetOf({{3, v, 4, "Wages", "", -1}}, 21));
        return double(rows.value(0).norder);
    }, "Cell B1 on the first sheet of EXPLEDGER.xls");
}

TEST(ImportedNumbers, TheAssetRegister)
{
    // The shared cases are changed to suit a purchase price: the two negative ones become
    // positive, with 1250.50 rounding to 1251, and those that read 0 become a number out of range.
    QList<NumberCase> cases = kSheetCases;
    cases[2] = {QStringLiteral(" $1,250.50 "), 1251}; // the price is whole
    cases[3] = {QStringLiteral("$1,200"), 1200};
    for (NumberCase& c : cases)
        if (c.reads && *c.reads == 0)
            c = {QStringLiteral("1e200"), std::nullopt, "1e+200 is outside the range of this field"};
    test::SessionFixture f;
    // With the table emptied, the row with nnom 7 read back below can only be the one just
    // imported.
    f.s.db.exec("DELETE FROM assets");
    throughEveryCase("asset register", cases, [&](const QVariant& v) {
        const QVariantList line{702, "Plant", "Tractor", 7, "", v, QVariant(), "S", "S", 10, 5, 10, 20, 1, 7, 2020};
        platform::Sheet s;
        s.rows = {line};
        s.columnCount = 16;
        store::Transaction tx(f.s.db); // each case looked at, then rolled back
        fixedassets::importAssetRegister(f.s.db, s);
        // The price is read before tx goes out of scope and rolls the row back, so the next case
        // starts with an empty table again. A refusal leaves by the same rollback.
        return f.s.db.scalar("SELECT bpurvalue FROM assets WHERE nnom=7").toDouble();
    }, "Cell F1 on the first sheet of the register");
}
