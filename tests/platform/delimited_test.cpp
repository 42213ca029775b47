/*
 * Checks delimited text in both directions: rows written to a file and read back, text parsed into
 * records, and files appended to a database table. The parser tests fix how quotes, line ends and
 * encodings are read, and which line an error names. The append tests add the table's rules on
 * top: one field per column, each converted to the column's type, and no row stored if any line is
 * bad. One test watches the folder while files are written, to see the names they carry before the
 * final rename.
 */
#include "platform/delimited.h"
#include "store/database.h"
#include "store/error.h"
#include "store/tabledef.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/inotify.h>
#include <unistd.h>

using namespace tv;

namespace {
// Gives the raw bytes, without decoding or line end changes. A file that cannot be opened gives an
// empty array, so the comparison fails.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
// A failed ASSERT here leaves this helper alone, not the test that called it; it also needs the
// function to return void.
void writeBytes(const QString& path, const QByteArray& b)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
}
} // namespace

TEST(Delimited, RoundTripsQuotesCommasLineBreaksAndNonAscii)
{
    // The record with a single empty field is the delicate one: written bare it would be a blank
    // line, which the reader skips, so it has to be written as a pair of quotes.
    const QList<QStringList> rows{
        {QStringLiteral("plain"), QStringLiteral("with, comma"), QStringLiteral("say \"hi\"")},
        {QStringLiteral("two\r\nlines"), QStringLiteral("lf\nonly"), QStringLiteral("Café Ōtautahi Zürich 北")},
        {QString(), QStringLiteral(" padded "), QStringLiteral("\"")},
        {QString()},
        {QStringLiteral("tab\there"), QStringLiteral(""), QStringLiteral("end")},
    };
    QTemporaryDir dir;
    // The option concerns the ends of records. Line breaks inside a field must come back as they
    // were, CR LF or LF, under either setting.
    for (const bool crlf : {true, false}) {
        // With a comma, "with, comma" needs quotes; with a tab, "tab\there" does.
        for (const QChar delim : {QChar(u','), QChar(u'\t')}) {
            SCOPED_TRACE(QStringLiteral("crlf %1 delimiter %2").arg(crlf).arg(delim.unicode()).toStdString());
            platform::DelimitedOptions o;
            o.crlf = crlf;
            o.delimiter = delim;
            const QString path = dir.filePath(QStringLiteral("t.csv"));
            platform::writeDelimited(path, rows, o);
            EXPECT_EQ(platform::readDelimited(path, delim), rows);
            // Quoting every text must not change what is read back, only how the file looks.
            o.quoteAllText = true;
            platform::writeDelimited(path, rows, o);
            EXPECT_EQ(platform::readDelimited(path, delim), rows);
        }
    }
}

TEST(Delimited, ParsesTheRfcCases)
{
    struct Case {
        const char* text;
        QList<QStringList> want;
    };
    // A line end after the last record opens no further one, and a blank line between records is
    // skipped, yet a line holding just a pair of quotes is a record with one empty field. A quote
    // counts as opening only at the start of a field: x"y keeps its quote as text.
    const QList<Case> cases{
        {"a,b,c", {{"a", "b", "c"}}},
        {"a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
        {"\"a,1\",\"b\"\"q\"\"\",c", {{"a,1", "b\"q\"", "c"}}},
        {"\"multi\r\nline\",x\r\n", {{"multi\r\nline", "x"}}},
        {"a,,\r\n", {{"a", "", ""}}},
        {",", {{"", ""}}},
        {"a\r\n\r\nb", {{"a"}, {"b"}}},
        {"\"\"\r\n", {{""}}},
        {"x\"y,z", {{"x\"y", "z"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::parseDelimited(QString::fromUtf8(c.text)), c.want) << c.text;
}

// A quote that is never closed would make the rest of the file one field:
// the records after it would be lost without a word.
TEST(Delimited, AnUnclosedQuoteIsRefusedWithItsLine)
{
    struct Case {
        const char* text;
        const char* line;
    };
    const QList<Case> cases{
        {"\"unterminated,a", "line 1 "},
        {"a,1\r\n\"b,2\r\nc,3\r\nd,4\r\n", "line 2 "},
        {"\"two\nlines\",1\n\"x\"\"y,2\n", "line 3 "},
        {"a\rb\r\"c", "line 3 "},
    };
    for (const Case& c : cases) {
        try {
            platform::parseDelimited(QString::fromUtf8(c.text));
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const Error& e) {
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.line))) << e.text().toStdString();
        }
    }

    store::Database db;
    db.open(QStringLiteral(":memory:"));
    const store::TableDef def{QStringLiteral("ncl"), {store::C("cname", 20), store::N("amount", 10, 2)}, {}};
    db.createTable(def);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("NCL.csv"));
    writeBytes(path, QByteArray("a,1\r\n\"b,2\r\nc,3\r\n"));
    try {
        platform::appendDelimited(db, def, path);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        // The parser sees just text; the append has to add the name of the file.
        EXPECT_TRUE(e.text().contains(QStringLiteral("NCL.csv"))) << e.text().toStdString();
    }
    // The first line was good on its own, but no row is stored unless the whole file can be read.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ncl")).toInt(), 0);
}

TEST(Delimited, ReadsUtf8WithBomAndFallsBackToWindows1252)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("bom.csv"));
    // The byte order mark must not end up in the first field.
    writeBytes(a, QByteArray("\xEF\xBB\xBF") + QStringLiteral("Café,1\r\n").toUtf8());
    EXPECT_EQ(platform::readDelimited(a), (QList<QStringList>{{QStringLiteral("Café"), QStringLiteral("1")}}));
    const QString b = dir.filePath(QStringLiteral("ansi.csv"));
    // In UTF-8 the byte E9 must be followed by continuation bytes, and here a space follows. The
    // file is therefore read as Windows-1252, where E9 is é and 80 is the euro sign.
    writeBytes(b, QByteArray("Caf\xE9 \x80 5,2\r\n"));
    EXPECT_EQ(platform::readDelimited(b), (QList<QStringList>{{QStringLiteral("Café € 5"), QStringLiteral("2")}}));
    EXPECT_THROW(platform::readDelimited(dir.filePath(QStringLiteral("none.csv"))), Error);
}

TEST(Delimited, WritesATableWithFieldNamesAndPlainNumbers)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("CFFY.csv"));
    platform::DelimitedOptions o;
    o.quoteAllText = true;
    platform::writeTable(path, {QStringLiteral("nglid"), QStringLiteral("cname"), QStringLiteral("m1"), QStringLiteral("d")},
                         {{1, QStringLiteral("Wool, fine"), 1250.5, QDate(2024, 7, 1)}, {2, QString(), -0.1, QVariant()}}, o);
    // Quoting all text covers the field names and the empty string, which becomes a pair of
    // quotes. Numbers and dates stay bare, a date is written day first, and a null value leaves
    // nothing between the delimiters.
    EXPECT_EQ(bytesOf(path), QByteArray("\"nglid\",\"cname\",\"m1\",\"d\"\r\n1,\"Wool, fine\",1250.5,01/07/2024\r\n"
                                        "2,\"\",-0.1,\r\n"));
    // Large numbers are written out without an exponent.
    EXPECT_EQ(platform::exportText(1e6), QStringLiteral("1000000"));
    // Seventeen significant digits are enough to read the same double back.
    EXPECT_EQ(platform::exportText(0.1 + 0.2), QStringLiteral("0.30000000000000004"));
    // Negative zero loses its sign.
    EXPECT_EQ(platform::exportText(-0.0), QStringLiteral("0"));
}

// A write cut off at any moment (a kill at the rename) leaves a name the next
// start knows as the program's own work file: "<file>.XXXXXX.part" beside
// the target, never another.
TEST(Delimited, AFileIsWrittenUnderTheProgramsWorkNameOnly)
{
    QTemporaryDir dir;
    // Non-blocking, so that the read loop below ends once the queued events are used up instead of
    // waiting for more.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // Set before any file is written, as events are reported only from here on. IN_CREATE gives
    // the names made in the folder, IN_MOVED_FROM the old name of each rename.
    ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(dir.path()).constData(), IN_CREATE | IN_MOVED_FROM), 0);
    platform::writeTable(dir.filePath(QStringLiteral("BSsummary.csv")), {QStringLiteral("cname")}, {{QStringLiteral("Wool")}});
    platform::writeDelimited(dir.filePath(QStringLiteral("PLsummary.csv")), {{QStringLiteral("Wool")}});
    QStringList names;
    // The kernel fills this with inotify_event records that are read in place, so the buffer needs
    // their alignment.
    alignas(inotify_event) char buf[8192];
    // One read can return several events of different lengths; each step passes the fixed part and
    // the len bytes of name behind it.
    for (ssize_t n; (n = ::read(watch, buf, sizeof buf)) > 0;)
        for (char* p = buf; p < buf + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
            names << QString::fromLocal8Bit(reinterpret_cast<inotify_event*>(p)->name);
    ::close(watch);
    names.removeAll(QStringLiteral("BSsummary.csv"));
    names.removeAll(QStringLiteral("PLsummary.csv"));
    // With an empty list the loop below would check nothing and still pass.
    ASSERT_FALSE(names.isEmpty()); // each was written beside its target first
    // Anchored, so the whole name has to fit and not just a part of it.
    const QRegularExpression work(QRegularExpression::anchoredPattern(QStringLiteral("(BS|PL)summary\\.csv\\.[A-Za-z0-9]{6}\\.part")));
    for (const QString& n : names)
        EXPECT_TRUE(work.match(n).hasMatch()) << n.toStdString();
    // Hidden files are listed too, so a work file left behind under a dotted name would be
    // noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("BSsummary.csv"), QStringLiteral("PLsummary.csv")}));
}

namespace {
// One column for each kind of conversion: text of eight characters, a number with two decimals, a
// whole number, a date, a yes/no value and a long text.
store::TableDef stagingTable()
{
    return {QStringLiteral("ncl"),
            {store::C("cname", 8), store::N("amount", 10, 2), store::I("nglid"), store::D("ddate"), store::L("lflag"),
             store::M("notes")},
            {}};
}
} // namespace

TEST(Delimited, AppendFillsColumnsInOrder)
{
    store::Database db;
    db.open(QStringLiteral(":memory:"));
    const store::TableDef def = stagingTable();
    db.createTable(def);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("NCL.csv"));
    // The lines use different forms for the same columns: a date day first or year first, and T or
    // .F. for yes and no. The second line is empty after its name.
    writeBytes(path, QByteArray("\"A very long name\",123.456,7,05/03/2024,T,\"x, y\"\r\n"
                                "short,,,,,\r\n"
                                "\"Café\",-1,3,2024-12-31,.F.,\r\n"));
    EXPECT_EQ(platform::appendDelimited(db, def, path), 3);
    const auto rows = db.rows(QStringLiteral("SELECT * FROM ncl ORDER BY rid"));
    ASSERT_EQ(rows.size(), 3);
    // Cut to the eight characters of the column; too long a text is no error.
    EXPECT_EQ(rows[0].value("cname").toString(), QStringLiteral("A very l"));
    // Rounded to the column's two decimals, from 123.456.
    EXPECT_DOUBLE_EQ(rows[0].value("amount").toDouble(), 123.46);
    EXPECT_EQ(rows[0].value("nglid").toInt(), 7);
    // 05/03/2024 is read as 5 March, day first.
    EXPECT_EQ(rows[0].value("ddate").toString(), QStringLiteral("2024-03-05"));
    EXPECT_EQ(rows[0].value("lflag").toInt(), 1);
    EXPECT_EQ(rows[0].value("notes").toString(), QStringLiteral("x, y"));
    EXPECT_EQ(rows[1].value("cname").toString(), QStringLiteral("short"));
    EXPECT_DOUBLE_EQ(rows[1].value("amount").toDouble(), 0);
    // An empty date is stored as null, while the empty number above became 0.
    EXPECT_TRUE(rows[1].value("ddate").isNull());
    EXPECT_EQ(rows[2].value("nglid").toInt(), 3);
    EXPECT_EQ(rows[2].value("ddate").toString(), QStringLiteral("2024-12-31"));
    EXPECT_EQ(rows[2].value("lflag").toInt(), 0);
}

TEST(Delimited, AppendWithABadFieldAddsNothing)
{
    store::Database db;
    db.open(QStringLiteral(":memory:"));
    const store::TableDef def = stagingTable();
    db.createTable(def);
    QTemporaryDir dir;
    struct Case {
        QByteArray text;
        const char* expect;
    };
    const QList<Case> cases{
        {"a,1,,,,\r\nb,abc,,,,\r\n", "Line 2 of NCL.csv: \"abc\" in field 2 (amount) is not a number"},
        {"a,1,2,31/02/2024,,\r\n", "31/02/2024"},
        {"a,1,2,,maybe,\r\n", "yes/no"},
        {"a,1,x1,,,\r\n", "field 3 (nglid)"},
        {"a,1,2.6,,,\r\n", "\"2.6\" in field 3 (nglid) is not a whole number"},
        // Every line has a field for every column, no fewer and no more; lines
        // are counted in the file, blank ones included.
        {"a,1\r\n", "Line 1 of NCL.csv has 2 fields where 6 are needed (cname, amount, nglid, ddate, lflag, notes)."},
        {"a,1,2,,T,n,extra\r\n", "Line 1 of NCL.csv has 7 fields where 6 are needed"},
        {"\r\n\nshort\r\n", "Line 3 of NCL.csv has 1 field where 6 are needed"},
        // A quote left open takes in the next line: named where it opened.
        {"a,1,2,,T,n\r\nb,2,3,,T,\"n\r\nc,2,3,,T,n\"\r\n",
         "Line 2 of NCL.csv: the quotation mark that opens field 6 is not closed on that line"},
        {"\"a\nb\",1,2,,T,n\r\nc,2,3,,T,\"n\rd\"\r\n", "Line 1 of NCL.csv: the quotation mark that opens field 1"},
    };
    const QString path = dir.filePath(QStringLiteral("NCL.csv"));
    for (const Case& c : cases) {
        writeBytes(path, c.text);
        try {
            platform::appendDelimited(db, def, path);
            ADD_FAILURE() << "no error for " << c.text.constData();
        } catch (const Error& e) {
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.expect))) << e.text();
        }
        // The cases share one table, so each count also shows that no earlier case left a row.
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ncl")).toInt(), 0);
    }
}

TEST(Delimited, AppendReadsTabDelimitedText)
{
    store::Database db;
    db.open(QStringLiteral(":memory:"));
    const store::TableDef def = stagingTable();
    db.createTable(def);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("importsheep.txt"));
    writeBytes(path, QByteArray("Ewes\t12.5\t3\t\t\t\nWethers, old\t\t4\t\t\t\n"));
    EXPECT_EQ(platform::appendDelimited(db, def, path, u'\t'), 2);
    // With a tab as delimiter the comma is ordinary text; "Wethers, old" is then cut to its first
    // eight characters, comma included.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT cname FROM ncl WHERE nglid = 4")).toString(), QStringLiteral("Wethers,"));
}
