// What the program says when a backup, a retrieve, a start or a save of a
// shared file is refused: one or two short sentences saying what happened in
// the user's words and what to do, the technical text under Details; never a
// hidden work folder, never a file that is not there.
#include "backups/backup.h"
#include "backups/retrieve.h"
#include "backups/zipbackup.h"
#include "datasets.h"
#include "risk/percentiletables.h"
#include "session/session.h"
#include "sessionfixture.h"
#include "store/database.h"
#include "store/error.h"
#include "store/rawsqlite.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

#include <sqlite3.h>
#include <sys/stat.h>
#include <zip.h>

#include <functional>
#include <iostream>
#include <memory>
#include <optional>

using namespace tv;

namespace {

// What a refusal tells the user, and the technical part kept under Details. Both empty means that
// nothing was refused.
struct Said {
    QString text, details;
};

// Runs a step and gives what its Error said. Other exceptions are not caught here and fail the
// test.
Said said(const std::function<void()>& step)
{
    try {
        step();
    } catch (const Error& e) {
        return {e.text(), e.details()};
    }
    return {};
}

// A file that cannot be opened gives empty bytes, the same as an empty file.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A zip written entry by entry; an entry whose data begins with "->" is a
// symbolic link to the rest.
void writeZip(const QString& path, const QList<QPair<QString, QByteArray>>& entries)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, data] : entries) {
        // "->/etc/passwd" is stored as an entry whose content is "/etc/passwd", because a zip
        // keeps a link's target as its data.
        const bool link = data.startsWith("->");
        const QByteArray body = link ? data.mid(2) : data;
        // libzip reads this copy when the archive is closed and then frees it, so it must come
        // from malloc and must not be freed here.
        auto* copy = static_cast<char*>(malloc(size_t(body.size())));
        memcpy(copy, body.constData(), size_t(body.size()));
        zip_source_t* src = zip_source_buffer(z, copy, zip_uint64_t(body.size()), 1);
        const zip_int64_t at = zip_file_add(z, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(at, 0);
        // The upper 16 bits of the external attributes hold the Unix file mode: 0120777 shifted up
        // gives 0xA1FF0000. Without that, or without naming Unix as the system, the entry would be
        // a plain text file holding a path.
        if (link)
            zip_file_set_external_attributes(z, zip_uint64_t(at), 0, ZIP_OPSYS_UNIX, zip_uint32_t(S_IFLNK | 0777) << 16);
    }
    ASSERT_EQ(zip_close(z), 0);
}

// Fills the disk holding dir until `left` bytes are free.
void fillUpTo(const QString& dir, qint64 left)
{
    QFile fill(QDir(dir).filePath("filler.bin"));
    ASSERT_TRUE(fill.open(QIODevice::WriteOnly | QIODevice::Append));
    const QByteArray block(64 * 1024, '\0');
    // The room is measured once and counted down by what was written. With 150 KiB to fill, the
    // blocks are 64, 64 and 22 KiB; if less than nothing is left to fill, the loop does not run.
    for (qint64 room = QStorageInfo(dir).bytesAvailable() - left; room > 0;) {
        const qint64 n = fill.write(block.constData(), std::min<qint64>(block.size(), room));
        // The disk can refuse before the count reaches zero, since the file system needs some
        // space for itself. That is full enough, so it ends the filling and is no failure.
        if (n <= 0)
            break;
        room -= n;
        fill.flush();
    }
}

// A start on a program folder laid in scratch whose file `damaged` is not a
// database; at the first start (no data set yet) when firstStart.
Said startWith(const QString& scratch, const QString& damaged, bool firstStart)
{
    const QString root = QDir(scratch).filePath("prog");
    QDir().mkpath(root);
    test::layShipped(root);
    if (firstStart)
        QFile::remove(QDir(root).filePath("data/data.db"));
    // Comes after the shipped files are laid, so that the damage is not overwritten by a good
    // copy. 4096 letters x lack the header that an SQLite file starts with.
    test::writeText(QDir(root).filePath(damaged), QString(4096, u'x'));
    shell::Session s;
    s.folder = shell::ProgramFolder(root);
    return said([&] { shell::startSession(s, {}); });
}

// The problems of a message against the rule.
QStringList problemsOf(const Said& m)
{
    // Gives one line for each broken rule, or an empty list when the message is good. Paths in the
    // message are looked up on the disk, so this must run while the folders of the case still
    // exist.
    QStringList out;
    // A step that was not refused counts as a problem; otherwise its empty text would pass all the
    // checks below.
    if (m.text.isEmpty())
        return {"nothing was refused"};
    // A stop counts as the end of a sentence just when a space or the end of the text follows, so
    // the one in "data.db" does not count.
    static const QRegularExpression end(QStringLiteral("[.?!](\\s|$)"));
    const int sentences = int(m.text.count(end));
    if (sentences > 2)
        out << QStringLiteral("%1 sentences").arg(sentences);
    if (m.text.contains(".."))
        out << "a doubled full stop";
    for (const char* work : {".data-seeding", ".unpack-", ".retrieve-", ".zip-", ".safety-", ".part", ".partial", ".data.db.retrieve"})
        if (m.text.contains(QLatin1String(work)))
            out << QStringLiteral("names the work name %1").arg(work);
    // Takes from a slash up to the next space, colon, comma, bracket or quote mark. A path that
    // closes a sentence drags its full stop along, so "/tmp/a/data.db." is trimmed to
    // "/tmp/a/data.db" before it is looked up.
    static const QRegularExpression path(QStringLiteral("(/[^\\s:,()\"]+)"));
    for (auto it = path.globalMatch(m.text); it.hasNext();) {
        QString p = it.next().captured(1);
        while (p.endsWith(u'.'))
            p.chop(1);
        if (!QFileInfo::exists(p))
            out << QStringLiteral("names %1, which is not there").arg(p);
    }
    return out;
}

// One refusal to provoke. run gets the shared fixture, a scratch folder of its own and the path of
// the small disk, which is empty unless fullDisk is set.
struct Case {
    const char* name;
    std::function<Said(test::SessionFixture&, const QString& scratch, const QString& smallDisk)> run;
    QStringList mustSay; // words the message must hold (%A: the archive)
    bool fullDisk = false; // runs on a small disk filled up
};

} // namespace

TEST(DataFileMessages, EachRefusalSaysWhatHappenedAndWhatToDo)
{
    const QList<Case> cases{
        {"a zip whose journal is of another state of the data",
         [](test::SessionFixture& f, const QString& scratch, const QString&) {
             // The journal of a transaction on one state, beside a later state.
             const QString a = QDir(scratch).filePath("a.db");
             // VACUUM INTO writes a complete copy as a single file, so the raw connection below
             // can change the copy without touching the fixture's database.
             f.s.db.exec("VACUUM main INTO ?", {a});
             sqlite3* raw = nullptr;
             sqlite3_open(QFile::encodeName(a).constData(), &raw);
             // The transaction is left open on purpose. A cache of one page forces changed pages
             // out to the file early, and SQLite must write their old content to the journal
             // before that, so the journal on disk is a real one.
             sqlite3_exec(raw, "PRAGMA journal_mode=DELETE; PRAGMA cache_size=1; BEGIN; UPDATE items SET descp='x' || descp; DELETE FROM ltradmov;",
                          nullptr, nullptr, nullptr);
             // Read before the ROLLBACK, because in DELETE mode the journal file is removed when
             // the transaction ends.
             const QByteArray journal = bytesOf(a + "-journal");
             sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
             sqlite3_close(raw);
             // Makes the later state: b.db lacks a third or so of the items, while the journal
             // holds pages of the state before. Both parts are sound alone and wrong together.
             f.s.db.exec("DELETE FROM items WHERE rid % 3 = 0");
             const QString b = QDir(scratch).filePath("b.db");
             f.s.db.exec("VACUUM main INTO ?", {b});
             const QString zip = QDir(scratch).filePath("FARM2026_03_05.zip");
             writeZip(zip, {{"data.db", bytesOf(b)}, {"data.db-journal", journal}});
             return said([&] { backups::checkDataSetArchive(zip, f.s.folder.root()); });
         },
         {"%A", "damaged", "cannot be retrieved"}},
        {"a zip whose data.db is not a database",
         [](test::SessionFixture& f, const QString& scratch, const QString&) {
             const QString zip = QDir(scratch).filePath("FARM2026_03_05.zip");
             writeZip(zip, {{"data.db", QByteArray(4096, 'x')}});
             return said([&] { backups::checkDataSetArchive(zip, f.s.folder.root()); });
         },
         {"%A"}},
        {"a zip whose data.db is a symbolic link",
         [](test::SessionFixture& f, const QString& scratch, const QString&) {
             const QString zip = QDir(scratch).filePath("FARM2026_03_05.zip");
             writeZip(zip, {{"data.db", "->/etc/passwd"}});
             return said([&] { backups::checkDataSetArchive(zip, f.s.folder.root()); });
         },
         {"%A", "link"}},
        {"a zip whose journal is a symbolic link",
         [](test::SessionFixture& f, const QString& scratch, const QString&) {
             const QString b = QDir(scratch).filePath("b.db");
             f.s.db.exec("VACUUM main INTO ?", {b});
             const QString zip = QDir(scratch).filePath("FARM2026_03_05.zip");
             writeZip(zip, {{"data.db", bytesOf(b)}, {"data.db-journal", "->../../data/data.db"}});
             return said([&] { backups::checkDataSetArchive(zip, f.s.folder.root()); });
         },
         {"%A", "link"}},
        {"a damaged demonstration data set at the first start",
         [](test::SessionFixture&, const QString& scratch, const QString&) {
             return startWith(scratch, "demobkup/data.db", true);
         },
         {"demobkup", "Reinstall"}},
        {"damaged shipped tables (sysdata)",
         [](test::SessionFixture&, const QString& scratch, const QString&) {
             return startWith(scratch, "sysdata/sysdata.db", false);
         },
         {"sysdata.db", "Reinstall"}},
        {"a full disk while a zip backup is checked for a retrieve",
         [](test::SessionFixture& f, const QString& scratch, const QString& disk) {
             const QString b = QDir(scratch).filePath("b.db");
             f.s.db.exec("VACUUM main INTO ?", {b});
             const QString zip = QDir(scratch).filePath("FARM2026_03_05.zip");
             writeZip(zip, {{"data.db", bytesOf(b)}});
             // The small disk is given where the other cases give the program folder, so the check
             // runs out of room there, while the archive itself sits in scratch.
             return said([&] { backups::checkDataSetArchive(zip, disk); });
         },
         {"full", "Free some space"},
         true},
        {"a full disk in the folder a zip backup is written into",
         [](test::SessionFixture&, const QString& scratch, const QString& disk) {
             const QString archive = QDir(scratch).filePath("archive.zip");
             // 900 * 1024 is 921,600 bytes, more than the whole disk of 512 kilobytes can take.
             test::writeText(archive, QString(900 * 1024, u'z'));
             return said([&] { backups::placeArchive(archive, disk, "FARM2026_03_05.zip", false); });
         },
         {"full", "Free some space", "choose another folder"},
         true},
        {"sysdata held by another program while the sheep values are saved",
         [](test::SessionFixture& f, const QString&, const QString&) {
             store::Database other;
             other.open(f.s.folder.sysdataDb(), true);
             // IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first
             // write and hold nobody up.
             other.exec("BEGIN IMMEDIATE");
             // With no waiting time the save is refused as soon as it meets the lock, instead of
             // after a pause.
             sqlite3_busy_timeout(store::rawHandle(f.s.db), 0);
             const Said m = said([&] { risk::storeSheepValuesAndRanges(f.s.db, f.s.folder.sysdataDb(), risk::readSheepValues(f.s.db), {}); });
             other.exec("ROLLBACK");
             return m;
         },
         {"sysdata.db", "in use by another program"}},
    };
    // One fixture serves the whole list, so a change such as the deleted items of the first case
    // is still there for those that follow. The scratch folder is new each time, which lets the
    // cases reuse the same file names.
    test::SessionFixture f;
    for (const Case& c : cases) {
        QTemporaryDir scratch;
        std::optional<test::SmallDisk> disk;
        if (c.fullDisk) {
            disk.emplace(512);
            // Passes over this case alone; GTEST_SKIP would leave the test and drop the cases
            // after it.
            if (!disk->ok()) {
                std::cout << "no small disk can be mounted here: " << c.name << " passed over\n";
                continue;
            }
        }
        const Said m = c.run(f, scratch.path(), disk ? disk->path() : QString());
        std::cout << c.name << ":\n  " << m.text.toStdString() << "\n";
        EXPECT_EQ(problemsOf(m).join("; "), "") << c.name << ": " << m.text.toStdString();
        // Taken by value because %A is replaced in it by the full path of the archive, written as
        // the system writes paths.
        for (QString word : c.mustSay) {
            word.replace("%A", QDir::toNativeSeparators(QDir(scratch.path()).filePath("FARM2026_03_05.zip")));
            EXPECT_TRUE(m.text.contains(word, Qt::CaseInsensitive)) << c.name << ": " << m.text.toStdString() << "\n  lacks " << word.toStdString();
        }
    }
}

// An older backup is upgraded on its way in: a disk that fills at any step,
// the upgrade included, is said to be full in the same two sentences.
TEST(DataFileMessages, AFullDiskWhileAnOlderBackupIsRetrievedSaysSo)
{
    const qint64 dataSize = QFileInfo(QDir(test::shippedDir()).filePath("demobkup/data.db")).size();
    // The size is given in kilobytes. For a data set of 1,000,000 bytes it is 8,500,000 / 1024, or
    // 8300: room for several copies of the data, with the filler then deciding how much of it is
    // free.
    test::SmallDisk disk(int((2'500'000 + 6 * dataSize) / 1024));
    if (!disk.ok())
        GTEST_SKIP() << "no small disk can be mounted here";
    test::layShipped(disk.path());
    shell::Session s;
    s.folder = shell::ProgramFolder(disk.path());
    shell::startSession(s, {});
    QDir(disk.path()).mkdir("FARM1");
    {
        // The block closes the old data set before it is retrieved, so no open connection holds
        // the file.
        store::Database old;
        test::makeDataSetAt(old, QDir(disk.path()).filePath("FARM1/data.db"), 5.001);
    }
    int refused = 0, inTheUpgrade = 0;
    // Free space grows by an eighth of the data set each round, so the disk runs full at a later
    // step each time. The end at four times the size limits this to about 32 rounds.
    for (qint64 left = 0; left < 4 * dataSize; left += dataSize / 8) {
        // The old filler goes first, so that fillUpTo measures the free space without it.
        QFile::remove(QDir(disk.path()).filePath("filler.bin"));
        fillUpTo(disk.path(), left);
        const Said m = said([&] {
            backups::RetrieveSource src = backups::checkRetrieveFolder(s, "FARM1");
            backups::retrieveDataSet(s, src);
        });
        if (m.text.isEmpty())
            break; // room enough: done
        ++refused;
        inTheUpgrade += m.details.contains("upgrade");
        EXPECT_EQ(problemsOf(m).join("; "), "") << left << ": " << m.text.toStdString();
        EXPECT_TRUE(m.text.contains("is full")) << m.text.toStdString();
        EXPECT_TRUE(m.text.contains("Free some space")) << m.text.toStdString();
        // Safety copies made by a refused retrieve are cleared away, or they would pile up and eat
        // the space the next rounds need.
        for (const QString& n : QDir(disk.path()).entryList({"SAFETY*"}, QDir::Dirs))
            QDir(QDir(disk.path()).filePath(n)).removeRecursively();
    }
    // Without these counts the test would pass if the first round already had room enough. At
    // least one refusal must have come from the upgrade, which is recognised by its details.
    EXPECT_GE(refused, 2);
    EXPECT_GE(inTheUpgrade, 1);
    QFile::remove(QDir(disk.path()).filePath("filler.bin"));
    shell::endSession(s);
}
