/*
 * Tests the import of a trial-balance workbook into the two opening values, bopenvm and bopenvt,
 * of the nominal table. A workbook is read to a sheet, trialBalanceValues turns the sheet into ids
 * with values, and setOpeningValues stores them and says which were set, skipped or outside the
 * bands; importTrialBalance covers the whole path from a file. The tests take these steps singly
 * and together, then through the screen. To show that a refusal changed nothing, they compare a
 * text of every opening value taken before and after.
 */
#include "imports/openingvalues.h"
#include "imports/screens/trialbalance.h"
#include "platform/spreadsheet.h"
#include "sessionfixture.h"
#include "store/error.h"
#include "ui/pickers.h"
#include "ui/registry.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace tv;

namespace {

QString fixture(const QString& name) { return test::sourceDir() + QStringLiteral("/tests/fixtures/imports/") + name; }

// Gives the whole table as one text, such as "601:1201/1201" for an id and its two values, so that
// a single comparison shows a change in any row. The fixed order by nglid keeps two such texts
// comparable.
QString openings(store::Database& db)
{
    QStringList out;
    for (const QVariantMap& r : db.rows("SELECT nglid, bopenvm, bopenvt FROM nominal ORDER BY nglid"))
        out << QStringLiteral("%1:%2/%3").arg(r.value("nglid").toInt()).arg(r.value("bopenvm").toDouble()).arg(r.value("bopenvt").toDouble());
    return out.join(u' ');
}

double opening(store::Database& db, int id, const char* col = "bopenvm")
{
    // A column name cannot be a bound parameter, so it is put into the statement itself, while the
    // id is bound.
    return db.scalar(QStringLiteral("SELECT %1 FROM nominal WHERE nglid=?").arg(QLatin1String(col)), {id}).toDouble();
}

// Answers the file picker with one path for as long as the object lives, then removes the answer.
// It belongs in a block of its own around the call that opens the picker, so that the answer does
// not last into later steps.
struct PickerAnswer {
    explicit PickerAnswer(const QString& path) { ui::setPickerHook([path](const QString&) { return path; }); }
    ~PickerAnswer() { ui::setPickerHook(nullptr); }
};

// The trial-balance fixture with the id of row 8 written as a number alone.
platform::Sheet mendedTrialBalance(const QString& path)
{
    platform::Sheet sheet = platform::readWorkbook(path);
    // Indexes count from 0, so this is row 8, column G: the cell that the refusal calls G8.
    sheet.rows[7][6] = 101.0;
    return sheet;
}

// The same, as a workbook at path.
QString writeMendedTrialBalance(const QString& path)
{
    const platform::Sheet sheet = mendedTrialBalance(fixture(QStringLiteral("exptrial.xlsx")));
    QStringList head;
    for (const QVariant& c : sheet.rows[0])
        head << platform::cellText(c);
    // The writer takes the headings apart from the rows, so the first row is passed as headings
    // and left out of the rest. Each row keeps its place in the sheet.
    platform::writeWorkbook(path, head, sheet.rows.mid(1));
    return path;
}

} // namespace

class TrialBalanceFile : public ::testing::TestWithParam<const char*> {};

// Runs once for each file format and expects the same refusal and the same values from both.
TEST_P(TrialBalanceFile, SetsBothOpeningValuesOfTheRowsNamed)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    // Taken before the import, as this row's value is expected to come through unchanged.
    const double gst = opening(db, 2);
    const QString file = QString::fromLatin1(GetParam());
    // Row 8's id reads "101 wheat": a number is read whole, so the sheet is
    // refused naming the cell, and read once that cell holds the number alone.
    try {
        imports::importTrialBalance(db, fixture(file));
        ADD_FAILURE() << "101 wheat was read";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Cell G8 on the first sheet of %1 reads \"101 wheat\", which is not a number").arg(file)))
            << e.text().toStdString();
    }
    const imports::OpeningValuesResult r = imports::setOpeningValues(db, imports::trialBalanceValues(mendedTrialBalance(fixture(file)), file));
    struct Want {
        int id;
        double value;
    } want[] = {{601, 1201}, {801, 40}, {901, -250}, {101, 10}, {602, 0}, {2, gst}};
    for (const Want& w : want) {
        EXPECT_EQ(opening(db, w.id), w.value) << w.id;
        // The sheet gives one value for each id, and both columns must receive it.
        EXPECT_EQ(opening(db, w.id, "bopenvt"), w.value) << w.id;
    }
    EXPECT_EQ(r.set, 4);
    EXPECT_EQ(r.skipped, (QList<int>{9999, 0}));
    // 101 is set to 10 above and still listed here: being outside the bands is reported, but does
    // not stop the row from being set, unlike the two ids skipped.
    EXPECT_EQ(r.outsideBands, QList<int>{101});
    EXPECT_EQ(imports::openingValuesReport(r),
              "Data has been copied\n4 rows set. Skipped, naming no cashflow row: 9999, 0. Set outside bands 6 to 10, so not "
              "shown on the opening balances screen: 101.");
}

INSTANTIATE_TEST_SUITE_P(BothFormats, TrialBalanceFile, ::testing::Values("exptrial.xls", "exptrial.xlsx"));

TEST(TrialBalance, HeadingsAreExactAndAHeadingOnlySheetChangesNothing)
{
    auto sheet = [](const QList<QStringList>& rows) {
        platform::Sheet s;
        s.columnCount = 7;
        for (const QStringList& r : rows) {
            QVariantList row(7);
            // Blank texts are left as empty cells, so they look like cells nobody filled rather
            // than cells holding text. A row may have at most seven texts.
            for (int c = 0; c < r.size(); ++c)
                if (!r[c].isEmpty())
                    row[c] = r[c];
            s.rows << row;
        }
        return s;
    };
    EXPECT_TRUE(imports::trialBalanceValues(sheet({{"", "", "cname", "debit", "credit", "", "nglid"}})).isEmpty());
    // "cnames" is an account, not a heading; D + E is rounded once.
    const auto v = imports::trialBalanceValues(sheet({{"", "", "cnames", "100.5", "", "", "801"}, {"", "", "x", "2.4", "0.2", "", "12.9"}}));
    ASSERT_EQ(v.size(), 2);
    // 100.5 rounds up to 101. In the next row 2.4 and 0.2 are added first and 2.6 gives 3;
    // rounding each before adding would give 2.
    EXPECT_EQ(v[0].value, 101);
    EXPECT_EQ(v[1].value, 3);
    // The id is cut to a whole number, not rounded: 12.9 gives 12.
    EXPECT_EQ(v[1].id, 12);

    test::SessionFixture f;
    const QString before = openings(f.s.db);
    const auto r = imports::setOpeningValues(f.s.db, {});
    EXPECT_EQ(imports::openingValuesReport(r), "Data has been copied\n0 rows set.");
    EXPECT_EQ(openings(f.s.db), before);
}

// Text in a number cell refuses the sheet, naming the cell, and nothing
// changes; a row without an id (a title holding a date) is not read.
TEST(TrialBalance, TextInANumberCellIsRefusedAndARowWithoutAnIdIsNotRead)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    const platform::Sheet shipped = platform::readWorkbook(f.pf.path("EXPORT/EXPTRIAL.xlsx"));
    QStringList head;
    for (const QVariant& c : shipped.rows[0])
        head << platform::cellText(c);
    QList<QVariantList> rows = shipped.rows.mid(1);
    ASSERT_EQ(platform::cellText(rows[0][2]), "Debtors");
    // The date stands in the debit column, where it would not pass as a number, but the id in
    // column G is empty, so the row is passed over.
    QVariantList title(7);
    title[2] = QStringLiteral("Trial balance as at");
    title[3] = QDate(2026, 6, 30);
    // The title becomes row 2, under the headings, and moves Debtors to row 3. That is why
    // rows[1][3], spoilt further down, is reported as cell D3.
    rows.prepend(title);
    QTemporaryDir dir;
    const QString path = dir.filePath("EXPTRIAL.xlsx");
    platform::writeWorkbook(path, head, rows);
    EXPECT_EQ(imports::importTrialBalance(db, path).set, 6);
    EXPECT_EQ(opening(db, 601), 18500);

    rows[1][3] = QStringLiteral("lots");
    platform::writeWorkbook(path, head, rows);
    // Taken after the good import, so the refused one must leave the values just set, 18500 for
    // 601 among them, as they are.
    const QString before = openings(db);
    try {
        imports::importTrialBalance(db, path);
        ADD_FAILURE() << "lots was read";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().startsWith("Cell D3 on the first sheet of EXPTRIAL.xlsx reads \"lots\", which is not a number"))
            << e.text().toStdString();
    }
    EXPECT_EQ(openings(db), before);
    EXPECT_EQ(opening(db, 601), 18500);
}

// Takes one screen through its states in turn: no file, a damaged file, a cancelled picker, then a
// good file. The order matters, as each step starts from the path and buttons the last one left.
TEST(TrialBalanceScreen, WalksFromNotFoundToCopied)
{
    test::SessionFixture f;
    test::MessageRecorder messages;
    ASSERT_TRUE(ui::hasTarget("importtb"));
    // This has to come before the screen is made. With the .xlsx gone, the path box is expected to
    // offer the .xls name, which is not there either, so the first import finds nothing.
    QFile::remove(imports::defaultTrialBalancePath(f.s.folder.root())); // the shipped one
    imports::screens::TrialBalanceScreen w(f.s);
    EXPECT_FALSE(w.hasCloseBox());
    EXPECT_TRUE(w.pathBox->text().endsWith(QDir::toNativeSeparators("EXPORT/EXPTRIAL.xls"))) << w.pathBox->text().toStdString();
    const QString before = openings(f.s.db);
    EXPECT_FALSE(w.importData());
    // The screen is never shown in this test, so isVisible() would be false for every part of it;
    // isVisibleTo asks whether the part would show if the screen did.
    EXPECT_TRUE(w.notFound->isVisibleTo(&w));

    // A damaged workbook: its message, nothing set, the screen still ready.
    QTemporaryDir dir;
    const QString damaged = dir.filePath("exptrial.xls");
    test::writeText(damaged, "not a workbook");
    {
        PickerAnswer pick(damaged);
        w.anotherFolder();
    }
    EXPECT_FALSE(w.notFound->isVisibleTo(&w));
    EXPECT_FALSE(w.importData());
    EXPECT_TRUE(messages.last().contains("not an Excel workbook")) << messages.last().toStdString();
    EXPECT_EQ(openings(f.s.db), before);
    EXPECT_TRUE(w.importButton->isVisibleTo(&w));

    {
        // The braces matter: with round brackets this line would declare a function and no picker
        // answer would be set.
        PickerAnswer cancel{QString()};
        w.anotherFolder(); // cancelled: the last path stays
    }
    EXPECT_EQ(w.pathBox->text(), QDir::toNativeSeparators(damaged));
    QTemporaryDir mended;
    w.pathBox->setText(writeMendedTrialBalance(mended.filePath("exptrial.xlsx"))); // a typed path is read
    ASSERT_TRUE(w.importData());
    EXPECT_TRUE(w.copied->isVisibleTo(&w));
    EXPECT_TRUE(w.copied->text().startsWith("Data has been copied\n4 rows set."));
    EXPECT_FALSE(w.importButton->isVisibleTo(&w));
    EXPECT_FALSE(w.pathBox->isVisibleTo(&w));
    EXPECT_TRUE(w.exitButton->isVisibleTo(&w));
    EXPECT_EQ(opening(f.s.db, 601), 1201);
}

TEST(TrialBalanceScreen, ARelativePathIsReadFromTheProgramFolder)
{
    test::SessionFixture f;
    test::MessageRecorder messages;
    const QString target = f.s.folder.exportDir() + "/EXPTRIAL.xlsx";
    QFile::remove(target);
    writeMendedTrialBalance(target);
    QTemporaryDir elsewhere;
    const QString before = QDir::currentPath();
    // The working folder is moved to an empty one, so a relative path taken from there would find
    // nothing; only the program folder can supply the file.
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    imports::screens::TrialBalanceScreen w(f.s);
    // Typed with a backslash, so the test also covers that separator on systems whose own is a
    // slash.
    w.pathBox->setText("EXPORT\\EXPTRIAL.xlsx");
    const bool read = w.importData();
    // The working folder belongs to the whole process, so it is put back before the result is
    // checked and before elsewhere is deleted.
    QDir::setCurrent(before);
    EXPECT_TRUE(read) << messages.last().toStdString();
    EXPECT_FALSE(w.notFound->isVisibleTo(&w));
    EXPECT_EQ(opening(f.s.db, 601), 1201);
}

// The shipped trial balance holds the demonstration farm's opening values.
TEST(TrialBalance, TheShippedWorkbookGivesTheDemonstrationOpeningValues)
{
    test::SessionFixture f;
    const QString before = openings(f.s.db);
    const QString path = imports::defaultTrialBalancePath(f.s.folder.root());
    ASSERT_TRUE(path.endsWith("EXPTRIAL.xlsx")) << path.toStdString();
    // The values are zeroed first so that the import has to bring them back; without this the
    // final comparison would hold even if nothing had been imported.
    f.s.db.exec("UPDATE nominal SET bopenvm=0, bopenvt=0 WHERE nband IN (6, 8, 9, 10)");
    const imports::OpeningValuesResult r = imports::importTrialBalance(f.s.db, path);
    EXPECT_TRUE(r.skipped.isEmpty());
    EXPECT_TRUE(r.outsideBands.isEmpty());
    EXPECT_EQ(openings(f.s.db), before);
}
