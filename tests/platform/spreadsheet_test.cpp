/*
 * Checks reading and writing of Excel workbooks, and the import of a sheet into a database table,
 * against fixture files, files damaged on the fly and stub reader programs. Good reads go through
 * expectGrid, which hands each wanted cell to expectCell; refused reads go through errorOf, which
 * turns the thrown Error into text that can be searched for a phrase. The reading is done by a
 * separate program, and setWorkbookReader sets which one for later reads as well, so a test that
 * swaps it must put the usual one back. Tests that write files do so in a temporary folder.
 */
#include "platform/spreadsheet.h"
#include "store/database.h"
#include "store/error.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace tv;
using platform::Sheet;

namespace {

QString fixture(const QString& name) { return test::sourceDir() + QStringLiteral("/tests/fixtures/platform/") + name; }

// The grid every workbook fixture holds (see make_fixtures.py).
const QList<QVariantList>& expectedGrid()
{
    // Values are spelled as the reader gives them: numbers as doubles even when whole, dates as
    // QDate, empty cells as null variants. The blank row at index 3 must stay in the result, since
    // dropping it would move the Wool row from index 4 to 3. The blanks around "spaced" show that
    // text is not trimmed.
    static const QList<QVariantList> g = {
        {QStringLiteral("nglid"), QStringLiteral("cname"), QStringLiteral("amount"), QStringLiteral("when")},
        {1.0, QStringLiteral("Capital"), 1250.5, QDate(2024, 7, 1)},
        {2.0, QStringLiteral("GST"), -3.0, QVariant()},
        {QVariant(), QVariant(), QVariant(), QVariant()},
        {40.0, QStringLiteral("Wool, Merino - fine \"caf\u00e9\""), 0.1, QDate(2025, 2, 28)},
        {QVariant(), QStringLiteral("  spaced  "), 1000000.0, QVariant()},
    };
    return g;
}

void expectCell(const QVariant& want, const QVariant& got, const QString& where)
{
    SCOPED_TRACE(where.toStdString());
    if (want.isNull()) {
        EXPECT_TRUE(got.isNull()) << got.toString();
    } else if (want.typeId() == QMetaType::Double) {
        ASSERT_EQ(got.typeId(), QMetaType::Double) << got.toString();
        EXPECT_DOUBLE_EQ(want.toDouble(), got.toDouble());
    } else if (want.typeId() == QMetaType::QDate) {
        ASSERT_EQ(got.typeId(), QMetaType::QDate) << got.toString();
        EXPECT_EQ(want.toDate(), got.toDate());
    } else {
        EXPECT_EQ(want, got);
    }
}

void expectGrid(const QList<QVariantList>& want, const Sheet& s)
{
    // Both sizes are settled before the loops, which index s.rows by the bounds of want; a failed
    // ASSERT returns here instead of reaching past a short grid. want needs at least one row, as
    // the column count is taken from want[0].
    ASSERT_EQ(s.rows.size(), want.size());
    ASSERT_EQ(s.columnCount, want[0].size());
    for (int r = 0; r < want.size(); ++r)
        for (int c = 0; c < want[r].size(); ++c)
            expectCell(want[r][c], s.rows[r][c], platform::cellName(r, c));
}

// Gives the message of a refused read. A read that succeeds gives "no error", so a caller
// searching for its phrase fails and prints that instead of passing unnoticed. An exception that
// is not an Error goes on to GoogleTest, which fails the test.
std::string errorOf(const QString& path)
{
    try {
        platform::readWorkbook(path);
    } catch (const Error& e) {
        return e.text().toStdString();
    }
    return "no error";
}

} // namespace

class WorkbookFixture : public ::testing::TestWithParam<const char*> {};

TEST_P(WorkbookFixture, ReadsTheFirstSheetAsTheGrid)
{
    expectGrid(expectedGrid(), platform::readWorkbook(fixture(QString::fromLatin1(GetParam()))));
}

// One wanted grid serves the three formats, so a difference between them, such as a whole number
// arriving as an int from one, fails under that format's own name.
INSTANTIATE_TEST_SUITE_P(Formats, WorkbookFixture, ::testing::Values("biff5.xls", "biff8.xls", "book.xlsx"));

TEST(Workbook, ReadsInlineAndRichStringsBooleansAnd1904Dates)
{
    const Sheet s = platform::readWorkbook(fixture(QStringLiteral("inline.xlsx")));
    ASSERT_EQ(s.rows.size(), 4);
    ASSERT_EQ(s.columnCount, 4); // F4 has a style but no value
    EXPECT_EQ(s.rows[0][0], QVariant(QStringLiteral("inline")));
    EXPECT_EQ(s.rows[0][1], QVariant(QStringLiteral("Rich text")));
    // The carriage return has to come through beside the line feed; a reader that tidied line ends
    // down to one character would fail here.
    EXPECT_EQ(s.rows[0][2], QVariant(QStringLiteral("line one\r\nline two")));
    EXPECT_EQ(s.rows[1][0], QVariant(true));
    EXPECT_EQ(s.rows[1][1], QVariant(false));
    EXPECT_EQ(s.rows[1][2], QVariant(QStringLiteral("inline!")));
    EXPECT_TRUE(s.rows[2][0].isNull());
    // This is day zero of the 1904 date system. Counted from the 1900 base that other workbooks
    // use, the same serial number would land about four years earlier.
    EXPECT_EQ(s.rows[3][0].toDate(), QDate(1904, 1, 1));
    EXPECT_DOUBLE_EQ(s.rows[3][1].toDouble(), 3.5); // a number format with quoted "day" is no date
    EXPECT_DOUBLE_EQ(s.rows[3][3].toDouble(), 2.0); // a formula with its cached value
}

TEST(Workbook, UnreadableCellsStopWithTheCellNamed)
{
    // The message names a cell as Excel shows it, column letter first and rows counted from one:
    // B1 is row 0, column 1 of the grid, and C2 below is row 1, column 2.
    EXPECT_NE(errorOf(fixture(QStringLiteral("formula.xlsx"))).find("Cell B1"), std::string::npos)
        << errorOf(fixture(QStringLiteral("formula.xlsx")));
    const std::string e = errorOf(fixture(QStringLiteral("errorvalue.xlsx")));
    EXPECT_NE(e.find("Cell C2"), std::string::npos) << e;
    EXPECT_NE(e.find("#DIV/0!"), std::string::npos) << e;
}

// One refused file: the name it gets in the temporary folder, the function that makes its bytes,
// and a phrase the message must hold. A null make means that no file is written at all, which is
// how missing.xls tests a path with nothing behind it.
struct BadFile {
    const char* name;
    QByteArray (*make)();
    const char* expect;
};

// Gives the first keep bytes of a fixture, or the whole of it when keep is negative. Cutting a
// real workbook leaves a start that looks right and an end that is gone, which a file of random
// bytes would not test.
QByteArray bytesOf(const QString& fixtureName, qsizetype keep)
{
    QFile f(fixture(fixtureName));
    f.open(QIODevice::ReadOnly);
    QByteArray b = f.readAll();
    return keep < 0 ? b : b.left(keep);
}

class BadWorkbook : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadWorkbook, GivesAClearError)
{
    QTemporaryDir dir;
    const BadFile& bf = GetParam();
    const QString path = dir.filePath(QString::fromLatin1(bf.name));
    if (bf.make) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bf.make());
    }
    const std::string e = errorOf(path);
    EXPECT_NE(e.find(bf.expect), std::string::npos) << bf.name << ": " << e;
}

// For other.zip one letter of a part name is changed inside the archive's bytes. Names are stored
// uncompressed in a zip and the new one is as long as the old, so the offsets still hold: the file
// stays a readable zip that merely lacks its workbook part.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadWorkbook,
    ::testing::Values(
        BadFile{"missing.xls", nullptr, "cannot be found"},
        BadFile{"zero.xls", [] { return QByteArray(); }, "is empty"},
        BadFile{"text.xls", [] { return QByteArray("nglid,cname\r\n1,Capital\r\n"); }, "not an Excel workbook"},
        BadFile{"short.xls", [] { return bytesOf(QStringLiteral("biff8.xls"), 1500); }, "damaged"},
        BadFile{"short5.xls", [] { return bytesOf(QStringLiteral("biff5.xls"), 700); }, "damaged"},
        BadFile{"short.xlsx", [] { return bytesOf(QStringLiteral("book.xlsx"), 2000); }, "damaged"},
        BadFile{"other.zip", [] { return bytesOf(QStringLiteral("inline.xlsx"), -1).replace("xl/workbook.xml", "xl/workbook.xmm"); },
                "not an Excel workbook"},
        BadFile{"encrypted.xlsx", [] { return bytesOf(QStringLiteral("encrypted.xlsx"), -1); }, "password"},
        BadFile{"blank.xlsx", [] {
                    return QByteArray();
                }, "is empty"}),
    [](const ::testing::TestParamInfo<BadFile>& i) {
        // GoogleTest takes only letters, digits and underscores in a parameter's name, so
        // "short.xls" becomes "short_xls". The names must also differ from one another after this
        // change. The cast is needed because isalnum is undefined for negative char values.
        std::string n = i.param.name;
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return n;
    });

// Files that took the program down (the parsing library crashing, a grid of
// every cell a sheet can have) and a row past the format's last.
class HostileWorkbook : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(HostileWorkbook, GivesItsMessageAndTheProgramCarriesOn)
{
    const std::string e = errorOf(fixture(QString::fromLatin1(GetParam().first)));
    EXPECT_NE(e.find(GetParam().second), std::string::npos) << e;
}

// The last cell of an .xlsx sheet is XFD1048576: 16,384 columns by 1,048,576 rows, over 17
// thousand million cells, so one value there is enough to ask for a grid far past the limit. Row
// 2000000 lies beyond that last row, and needs a message of its own.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, HostileWorkbook,
    ::testing::Values(std::pair{"crash.xls", "The workbook crash.xls could not be read: it is damaged or not a workbook Tillvane can read."},
                      std::pair{"bomb.xlsx", "reaches cell XFD1048576, more than the 10,000,000 cells"},
                      std::pair{"farrow.xlsx", "row 2000000 is past the last row"}));

// Every way the reader process can fail becomes the one message; the limits
// it runs under are real (an allocation past them fails in the reader).
TEST(WorkbookReader, AFailingReaderIsTheDamagedMessage)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QString script;
        int timeoutMs;
    };
    // Each script becomes the whole body of a stub reader. With exec the shell is replaced by the
    // command, so a stop after 300 ms reaches the sleep itself and not just a parent shell. 5 <<
    // 30 asks for 5,368,709,120 bytes in one piece.
    const QList<Case> cases = {
        {"crashes", QStringLiteral("kill -SEGV $$"), 10000},
        {"answers nonsense", QStringLiteral("echo nonsense"), 10000},
        {"fails silently", QStringLiteral("exit 3"), 10000},
        {"hangs", QStringLiteral("exec sleep 30"), 300},
        {"runs out of memory", QStringLiteral("exec python3 -c 'bytearray(5 << 30)'"), 10000},
    };
    const QString book = fixture(QStringLiteral("book.xlsx"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString prog = dir.filePath(QString::fromLatin1(c.name).replace(u' ', u'_'));
        test::writeText(prog, QStringLiteral("#!/bin/sh\n") + c.script + QStringLiteral("\n"));
        // The stub is started as a program, so it needs the owner's execute right, which a newly
        // written text file lacks.
        QFile::setPermissions(prog, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        platform::setWorkbookReader(prog, c.timeoutMs);
        EXPECT_EQ(errorOf(book), "The workbook book.xlsx could not be read: it is damaged or not a workbook Tillvane can read.");
    }
    // A reply cut short by one byte is told from a whole one.
    const QString cut = dir.filePath(QStringLiteral("cut"));
    // The stub runs the real reader on the workbook ($1), saves the reply beside itself and passes
    // on all but its last byte: 1000 bytes become 999. It ends with head's own success status, so
    // the missing byte is the sole sign that something went wrong.
    test::writeText(cut, QStringLiteral("#!/bin/sh\n\"%1\" \"$1\" > \"$0.out\"; head -c $(($(wc -c < \"$0.out\") - 1)) \"$0.out\"\n")
                             .arg(QStringLiteral(TV_READBOOK_PATH)));
    QFile::setPermissions(cut, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    platform::setWorkbookReader(cut);
    EXPECT_NE(errorOf(book).find("could not be read"), std::string::npos);
    // Has to come before the reads below, which expect a complete grid and would otherwise still
    // go through the stub that cuts its reply.
    platform::setWorkbookReader(QString());

    // The path reaches the reader as one argument: shell text in it is a name.
    const QString odd = dir.filePath(QStringLiteral("a'; touch \"$(echo pwned)\" ;'.xlsx"));
    // Quotes, a semicolon and $( ) are all legal in a Unix file name. Getting the full grid back
    // shows that the name arrived at the reader unaltered.
    ASSERT_TRUE(QFile::copy(book, odd));
    expectGrid(expectedGrid(), platform::readWorkbook(odd));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("pwned"))));
}

TEST(Workbook, AnEmptySheetIsAnErrorNotAnEmptyTable)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.xlsx"));
    // Writing with no fields and no rows succeeds; it is the reading back that has to refuse.
    platform::writeWorkbook(path, {}, {});
    EXPECT_NE(errorOf(path).find("empty"), std::string::npos) << errorOf(path);
}

TEST(Workbook, WrittenWorkbookReadsBackEqual)
{
    QTemporaryDir dir;
    // The EXPORT folder does not exist yet, so writeWorkbook has to create it.
    const QString path = dir.filePath(QStringLiteral("EXPORT/expbudget.xlsx"));
    const QStringList fields{QStringLiteral("nglid"), QStringLiteral("cname"), QStringLiteral("mt"), QStringLiteral("when"),
                             QStringLiteral("lused")};
    const QList<QVariantList> rows{
        {1, QStringLiteral("Capital"), 1250.5, QDate(2024, 7, 1), true},
        {2, QStringLiteral("Café \"quoted\", with comma\nand a line"), -0.125, QVariant(), false},
        {3, QString(), 1e12, QDate(1999, 12, 31), QVariant()},
    };
    platform::writeWorkbook(path, fields, rows);
    const Sheet s = platform::readWorkbook(path);
    // What comes back is not typed quite as it was written: the ints 1, 2 and 3 return as doubles,
    // and the empty QString in the last row returns as a null cell. Booleans, dates and the line
    // feed inside the text stay as they were.
    QList<QVariantList> want{{QStringLiteral("nglid"), QStringLiteral("cname"), QStringLiteral("mt"), QStringLiteral("when"),
                              QStringLiteral("lused")}};
    want.append({1.0, QStringLiteral("Capital"), 1250.5, QDate(2024, 7, 1), true});
    want.append({2.0, QStringLiteral("Café \"quoted\", with comma\nand a line"), -0.125, QVariant(), false});
    want.append({3.0, QVariant(), 1e12, QDate(1999, 12, 31), QVariant()});
    expectGrid(want, s);
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("EXPORT"))).entryList({QStringLiteral("*.part")}, QDir::Files).size());
}

// Reading back with our own reader would miss a mistake that writer and reader share, so openpyxl
// opens the file here and prints the values, the sheet title and the date format.
TEST(Workbook, AnIndependentReaderSeesNumbersAndDates)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("check.xlsx"));
    platform::writeWorkbook(path, {QStringLiteral("n"), QStringLiteral("d"), QStringLiteral("t")},
                            {{12.5, QDate(2024, 2, 29), QStringLiteral("x")}});
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"),
              QStringLiteral("import sys,openpyxl; ws=openpyxl.load_workbook(sys.argv[1]).active; "
                             "print(ws.title, [ws.cell(1,c).value for c in (1,2,3)], repr(ws['A2'].value), "
                             "ws['B2'].value.date().isoformat(), ws['B2'].number_format, ws['C2'].value)"),
              path});
    ASSERT_TRUE(py.waitForFinished(30000));
    // A missing openpyxl is the one failure that skips the test; another Python error falls
    // through to the comparison, where the output does not match.
    if (py.exitCode() != 0 && py.readAllStandardError().contains("No module named"))
        GTEST_SKIP() << "python3-openpyxl is not installed";
    EXPECT_EQ(QString::fromUtf8(py.readAllStandardOutput()).trimmed(),
              QStringLiteral("Sheet1 ['n', 'd', 't'] 12.5 2024-02-29 dd/mm/yyyy x"));
}

TEST(Workbook, WriteFailureLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.xlsx"));
    platform::writeWorkbook(path, {QStringLiteral("a")}, {{1}});
    // Excel allows 32,767 characters in a cell, so 40,000 make the second write fail after a good
    // workbook already stands at the path.
    EXPECT_THROW(platform::writeWorkbook(path, {QStringLiteral("a")}, {{QString(40000, u'x')}}), Error);
    const Sheet s = platform::readWorkbook(path);
    // Row 0 holds the headings, so the value written first is at row 1. The listing below must
    // show keep.xlsx alone, which also rules out a half-written file left beside it.
    EXPECT_DOUBLE_EQ(s.rows[1][0].toDouble(), 1.0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.xlsx")});
}

TEST(Workbook, ColumnNames)
{
    // Names run like spreadsheet columns with no zero digit: 26 of one letter take 0 to 25, then
    // 676 of two letters take 26 to 701, so 702 is the first of three. columnName gives small
    // letters, while cellName gives capitals and counts rows from one, turning (2, 1) into B3.
    EXPECT_EQ(platform::columnName(0), QStringLiteral("a"));
    EXPECT_EQ(platform::columnName(25), QStringLiteral("z"));
    EXPECT_EQ(platform::columnName(26), QStringLiteral("aa"));
    EXPECT_EQ(platform::columnName(701), QStringLiteral("zz"));
    EXPECT_EQ(platform::columnName(702), QStringLiteral("aaa"));
    EXPECT_EQ(platform::cellName(2, 1), QStringLiteral("B3"));
}

TEST(Workbook, ImportSheetMakesTextColumnsOneRecordPerRow)
{
    store::Database db;
    db.open(QStringLiteral(":memory:"));
    Sheet s = platform::readWorkbook(fixture(QStringLiteral("biff8.xls")));
    // Wide sheets reach column names that are SQL words (as, by, if, in, ...).
    for (QVariantList& r : s.rows)
        r.resize(60);
    // Column 44 is named "as": 44 - 26 = 18, which is "a" followed by the letter at 18, "s". An
    // unquoted name would break the SQL that creates or fills the table. The new cells from resize
    // are null, and columnCount has to be raised along with them.
    s.rows[1][44] = QStringLiteral("in column as");
    s.columnCount = 60;
    platform::importSheet(db, s, QStringLiteral("expledger"));
    const auto rows = db.rows(QStringLiteral("SELECT * FROM expledger ORDER BY rid"));
    // The heading row and the blank row are stored as records too, so rid order is sheet order and
    // rows[n] matches sheet row n.
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[0].value("a").toString(), QStringLiteral("nglid"));
    // Values are turned into text on the way in: 1.0 becomes "1" with no decimal point, dates
    // become day/month/year, a null becomes empty text, and a million is written out instead of as
    // 1e+06.
    EXPECT_EQ(rows[1].value("a").toString(), QStringLiteral("1"));
    EXPECT_EQ(rows[1].value("c").toString(), QStringLiteral("1250.5"));
    EXPECT_EQ(rows[1].value("d").toString(), QStringLiteral("01/07/2024"));
    EXPECT_EQ(rows[3].value("b").toString(), QString());
    EXPECT_EQ(rows[5].value("c").toString(), QStringLiteral("1000000"));
    EXPECT_EQ(rows[1].value("as").toString(), QStringLiteral("in column as"));

    // Importing again replaces the table; a file-derived name is refused.
    platform::importSheet(db, platform::readWorkbook(fixture(QStringLiteral("inline.xlsx"))), QStringLiteral("expledger"));
    // Four rows, not ten: the six from the first import are gone. The refused name below must
    // leave these four as they are.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM expledger")).toInt(), 4);
    EXPECT_THROW(platform::importSheet(db, s, QStringLiteral("x; DROP TABLE expledger")), Error);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM expledger")).toInt(), 4);
}
