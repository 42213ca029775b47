/*
 * Provokes real SQLite failures and checks what the user would read. The error's text must name
 * the trouble and a remedy, while the SQL statement belongs in the details. Capping the page count
 * makes writes fail as on a full disk; a missing table, a missing column and a file of plain bytes
 * give the other failures.
 */
#include "store/bulkinsert.h"
#include "store/database.h"
#include "store/error.h"
#include "store/schema.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <functional>
#include <QTemporaryDir>

using namespace tv;
using store::Database;

namespace {

// Runs f and returns the text of the Error it throws, or "no error", which then fails the caller's
// text checks. The details are written only when an Error was caught; exceptions of other types
// pass through.
QString errorOf(const std::function<void()>& f, QString* details = nullptr)
{
    try {
        f();
    } catch (const Error& e) {
        if (details)
            *details = e.details();
        return e.text();
    }
    return QStringLiteral("no error");
}

} // namespace

// A full disk during a save: SQLite's page limit stands in for the disk, so
// the write fails with SQLITE_FULL exactly as it would on a full one.
TEST(DatabaseMessages, AFullDiskNamesTheRemedyAndLosesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.db"));
    Database db;
    db.open(path);
    db.exec(QStringLiteral("CREATE TABLE notes (rid INTEGER PRIMARY KEY, t TEXT)"));
    db.exec(QStringLiteral("INSERT INTO notes (t) VALUES ('kept')"));
    // The cap equals the present page count, so the file cannot grow and new rows must fit into
    // the space left in its pages.
    db.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(db.scalar(QStringLiteral("PRAGMA page_count")).toInt()));
    QString details;
    const QString text = errorOf(
        [&] {
            store::Transaction t(db);
            // 200 rows of 1000 characters need about 200,000 bytes, far more than the few existing
            // pages can hold, so one of the inserts has to fail.
            for (int i = 0; i < 200; ++i)
                db.exec(QStringLiteral("INSERT INTO notes (t) VALUES (?)"), {QString(1000, u'x')});
            // Not reached when an insert throws. The transaction then ends without a commit, and
            // the rows already inserted are undone.
            t.commit();
        },
        &details);
    EXPECT_TRUE(text.contains(QStringLiteral("is full"))) << text;
    EXPECT_TRUE(text.contains(QStringLiteral("Free some space"))) << text;
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(path))) << text;
    EXPECT_FALSE(text.contains(QStringLiteral("INSERT"))) << text;
    EXPECT_TRUE(details.contains(QStringLiteral("INSERT INTO notes"))) << details;
    // Joins all rows into one string, so a single row left over from the failed transaction would
    // show up here.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT group_concat(t) FROM notes")).toString(), QStringLiteral("kept"));
}

TEST(DatabaseMessages, DriverFailuresSayWhatToDoAndKeepTheStatementInTheDetails)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.db"));
    Database db;
    db.open(path);
    // The database is new and empty, so both statements fail: one for its table, the other for its
    // column.
    struct Case {
        const char* sql;
        const char* says;
    } cases[] = {
        {"UPDATE adjusttype SET cname='x'", "lacks its table adjusttype"},
        {"SELECT nosuch FROM sqlite_master", "lacks its column nosuch"},
    };
    for (const Case& c : cases) {
        QString details;
        const QString text = errorOf([&] { db.exec(QString::fromLatin1(c.sql)); }, &details);
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.says))) << text;
        EXPECT_TRUE(text.contains(QStringLiteral("Retrieve a backup"))) << text;
        EXPECT_FALSE(text.contains(QString::fromLatin1(c.sql))) << text;
        EXPECT_TRUE(details.contains(QString::fromLatin1(c.sql))) << details;
    }
    // A file that is not a database at all.
    db.close();
    QFile f(dir.filePath(QStringLiteral("text.db")));
    f.open(QIODevice::WriteOnly);
    // SQLite files begin with a fixed header, which these bytes lack, so the file cannot be read
    // as a database.
    f.write(QByteArray(8192, 'n'));
    f.close();
    const QString text = errorOf([&] { db.open(f.fileName(), true); });
    EXPECT_TRUE(text.contains(QStringLiteral("damaged"))) << text;
    EXPECT_FALSE(text.contains(QStringLiteral("PRAGMA"))) << text;
}

// Bulk writes that the disk refuses read as every other write does.
TEST(DatabaseErrors, ABulkInsertOntoAFullDiskSaysSo)
{
    QTemporaryDir dir;
    Database db;
    db.open(dir.filePath("data.db"));
    db.exec("PRAGMA synchronous = OFF"); // a scratch file
    store::createBusinessSchema(db);
    // Set only after the schema exists; an earlier cap would leave no room for its tables.
    db.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(db.scalar("PRAGMA page_count").toInt()));
    const QString text = errorOf([&] {
        store::BulkInsert ins(db, store::businessTable("ncl"), {"cname", "nglid", "amount"});
        // At 20 characters each the rows need over two million bytes, which the pages of an empty
        // schema cannot hold.
        for (int i = 0; i < 100000; ++i)
            ins.add({QString(20, u'x'), i, 1.5});
    });
    EXPECT_TRUE(text.contains("is full")) << text.toStdString();
    EXPECT_TRUE(text.contains("Free some space")) << text.toStdString();
}
