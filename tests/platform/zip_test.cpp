/*
 * Checks packing files into a zip, unpacking one into a folder and finding files by wildcard, with
 * most weight on what is left on disk after a refusal. Ordinary archives come from packFiles; ones
 * it would not make are built by rawArchive straight through libzip or by changing bytes of a
 * finished file. The refusal tests then look at both the message and the target folder, which must
 * hold just what it held before. The move hook set in one test outlasts the call it is meant for,
 * so that test clears it again.
 */
#include "platform/ziparchive.h"
#include "store/error.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

using namespace tv;

namespace {
// Creates the folders above the file first, so tests can name nested paths freely. A failed ASSERT
// returns from this helper only; the calling test goes on and fails at its own checks.
void writeBytes(const QString& path, const QByteArray& b)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
}
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// An archive made directly with libzip, holding whatever names are given.
void rawArchive(const QString& path, const QList<QPair<QByteArray, QByteArray>>& entries)
{
    int err = 0;
    // ZIP_TRUNCATE makes libzip ignore a file already at the path, so the archive holds exactly
    // the entries given.
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, data] : entries) {
        // libzip reads the data as late as zip_close, so it gets a copy that outlives this loop.
        // The final 1 passed to zip_source_buffer hands the copy over to libzip, which releases it
        // with free(); it must therefore come from malloc. The extra byte keeps the request above
        // zero for an empty entry.
        void* copy = malloc(size_t(data.size()) + 1);
        memcpy(copy, data.constData(), size_t(data.size()));
        zip_source_t* s = zip_source_buffer(z, copy, zip_uint64_t(data.size()), 1);
        // ZIP_FL_ENC_RAW takes the name's bytes as they are, with no guess at their encoding.
        ASSERT_GE(zip_file_add(z, name.constData(), s, ZIP_FL_ENC_RAW), 0);
    }
    // The archive is written out here, so a failure to write shows up at this call and not at the
    // adds above.
    ASSERT_EQ(zip_close(z), 0);
}
} // namespace

TEST(Zip, PacksAndUnpacksTheSameFiles)
{
    QTemporaryDir dir;
    // The numbers 0 to 49999, each with a comma, come to 288,890 bytes, enough that packing and
    // unpacking cannot be done in one small buffer.
    QByteArray big;
    for (int i = 0; i < 50000; ++i)
        big += QByteArray::number(i) + ',';
    writeBytes(dir.filePath(QStringLiteral("data/data.db")), big);
    writeBytes(dir.filePath(QStringLiteral("data/lst.txt")), "one\r\ntwo\r\n");
    // An empty file, packed under a name with an accent and inside a folder that does not exist on
    // the source side: three cases in one entry.
    writeBytes(dir.filePath(QStringLiteral("data/Café.txt")), "");
    const QString archive = dir.filePath(QStringLiteral("out/qordatabkup.zip"));
    platform::packFiles(archive, {{dir.filePath(QStringLiteral("data/data.db")), QStringLiteral("data.db")},
                                  {dir.filePath(QStringLiteral("data/lst.txt")), QStringLiteral("lst.txt")},
                                  {dir.filePath(QStringLiteral("data/Café.txt")), QStringLiteral("sub/Café.txt")}});
    EXPECT_EQ(platform::archiveEntries(archive),
              (QStringList{QStringLiteral("data.db"), QStringLiteral("lst.txt"), QStringLiteral("sub/Café.txt")}));
    EXPECT_NO_THROW(platform::checkArchive(archive));
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("qordatabkup.zip")});

    const QString target = dir.filePath(QStringLiteral("BACKUP1"));
    // An older data.db is already in the target, so unpacking has to replace a file as well as add
    // new ones.
    writeBytes(QDir(target).filePath(QStringLiteral("data.db")), "old");
    const QStringList written = platform::unpackArchive(archive, target);
    EXPECT_EQ(written.size(), 3);
    EXPECT_EQ(bytesOf(QDir(target).filePath(QStringLiteral("data.db"))), big);
    EXPECT_EQ(bytesOf(QDir(target).filePath(QStringLiteral("lst.txt"))), QByteArray("one\r\ntwo\r\n"));
    EXPECT_TRUE(QFileInfo::exists(QDir(target).filePath(QStringLiteral("sub/Café.txt"))));
    // No staging folder is left behind.
    EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 3);
}

TEST(Zip, RefusesEntriesThatLeaveTheFolderAndWritesNothing)
{
    // The names climb out directly, climb out after first going down, start at the root with
    // either slash, name a drive, or climb with backslashes, which Windows takes as separators.
    const QList<QByteArray> bad{"../x", "a/../../x", "/etc/passwd", "\\abs", "C:evil", "ok/..\\..\\x"};
    for (const QByteArray& name : bad) {
        QTemporaryDir dir;
        const QString archive = dir.filePath(QStringLiteral("bad.zip"));
        // The harmless entry comes first: code that checked names one at a time while writing
        // would already have put good.txt in the target before meeting the bad one.
        rawArchive(archive, {{"good.txt", "fine"}, {name, "evil"}});
        const QString target = dir.filePath(QStringLiteral("target"));
        QDir().mkpath(target);
        try {
            platform::unpackArchive(archive, target);
            ADD_FAILURE() << "accepted " << name.constData();
        } catch (const Error& e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("Nothing was unpacked"))) << e.text();
        }
        EXPECT_TRUE(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty()) << name.constData();
        // The target is a folder inside dir, so this is where "../x" would have landed.
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("x"))));
    }
}

TEST(Zip, DamagedArchivesAreReported)
{
    QTemporaryDir dir;
    QByteArray data;
    // A fixed seed gives the same data on each run, with the 32-bit arithmetic wrapping round.
    // Seven different letters carry about 2.8 bits each, so 100,000 of them cannot pack below some
    // 35,000 bytes and offset 2000 is sure to lie in the packed data.
    quint32 x = 12345;
    for (int i = 0; i < 100000; ++i) {
        x = x * 1103515245u + 12345u;
        data += char('a' + (x >> 16) % 7);
    }
    writeBytes(dir.filePath(QStringLiteral("f.bin")), data);
    const QString archive = dir.filePath(QStringLiteral("a.zip"));
    platform::packFiles(archive, {{dir.filePath(QStringLiteral("f.bin")), QStringLiteral("f.bin")}});
    QByteArray b = bytesOf(archive);

    const QString cut = dir.filePath(QStringLiteral("cut.zip"));
    // A zip keeps its directory at the end, so half a file has lost the list of what it contains.
    writeBytes(cut, b.left(b.size() / 2));
    EXPECT_THROW(platform::unpackArchive(cut, dir.filePath(QStringLiteral("t1"))), Error);

    const QString flipped = dir.filePath(QStringLiteral("flipped.zip"));
    QByteArray f = b;
    // XOR with a value other than zero changes the byte whatever it was. The directory is
    // untouched, so the archive still opens and the damage comes out when the data is unpacked and
    // compared with its checksum.
    f[2000] = char(f[2000] ^ 0x55); // inside the compressed data
    writeBytes(flipped, f);
    EXPECT_THROW(platform::checkArchive(flipped), Error);
    EXPECT_THROW(platform::unpackArchive(flipped, dir.filePath(QStringLiteral("t2"))), Error);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("t2/f.bin"))));

    writeBytes(dir.filePath(QStringLiteral("text.zip")), "not a zip at all");
    EXPECT_THROW(platform::archiveEntries(dir.filePath(QStringLiteral("text.zip"))), Error);
    EXPECT_THROW(platform::archiveEntries(dir.filePath(QStringLiteral("missing.zip"))), Error);
}

TEST(Zip, AFailedPackLeavesTheOldArchive)
{
    QTemporaryDir dir;
    writeBytes(dir.filePath(QStringLiteral("a.txt")), "a");
    const QString archive = dir.filePath(QStringLiteral("k.zip"));
    platform::packFiles(archive, {{dir.filePath(QStringLiteral("a.txt")), QStringLiteral("a.txt")}});
    // The missing file is second in the list, so packing fails after a good first entry. The old
    // archive must not have been touched by then.
    EXPECT_THROW(platform::packFiles(archive, {{dir.filePath(QStringLiteral("a.txt")), QStringLiteral("a.txt")},
                                               {dir.filePath(QStringLiteral("gone.txt")), QStringLiteral("gone.txt")}}),
                 Error);
    EXPECT_THROW(platform::packFiles(archive, {{dir.filePath(QStringLiteral("a.txt")), QStringLiteral("../a.txt")}}), Error);
    // Two files under one name: the first would silently drop out of the archive.
    writeBytes(dir.filePath(QStringLiteral("sub/a.txt")), "other");
    EXPECT_THROW(platform::packFiles(archive, {{dir.filePath(QStringLiteral("a.txt")), QStringLiteral("a.txt")},
                                               {dir.filePath(QStringLiteral("sub/a.txt")), QStringLiteral("a.txt")}}),
                 Error);
    EXPECT_EQ(platform::archiveEntries(archive), QStringList{QStringLiteral("a.txt")});
    // Just a.txt and k.zip. The file in sub is not counted because the listing does not go into
    // folders; a work file left by one of the three refusals would be.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

    platform::packFiles(dir.filePath(QStringLiteral("empty.zip")), {});
    EXPECT_TRUE(platform::archiveEntries(dir.filePath(QStringLiteral("empty.zip"))).isEmpty());
}

TEST(Zip, ListFileLinesNameFilesWithWildcardsAnyCase)
{
    QTemporaryDir dir;
    for (const char* n : {"data/DATA.DB", "data/data.db-wal", "data/x.CDX", "data/y.cdx", "data/keep.txt"})
        writeBytes(dir.filePath(QString::fromLatin1(n)), "x");
    const QString d = dir.filePath(QStringLiteral("data"));
    // The result follows the order of the patterns, not of the folder. "data.db*" matches DATA.DB
    // a second time, but it is listed once, at its first match. A backslash works as a separator,
    // and a pattern that matches nothing, like *.fpt, is no error.
    const QStringList got = platform::filesNamedBy({d + QStringLiteral("/*.cdx"), d + QStringLiteral("\\data.db"),
                                                    d + QStringLiteral("/data.db*"), d + QStringLiteral("/*.fpt")});
    QStringList names;
    for (const QString& p : got)
        names << QFileInfo(p).fileName();
    EXPECT_EQ(names, (QStringList{QStringLiteral("x.CDX"), QStringLiteral("y.cdx"), QStringLiteral("DATA.DB"),
                                  QStringLiteral("data.db-wal")}));
}

namespace {
QStringList entriesOf(const QString& folder)
{
    QStringList out;
    // Goes down into subfolders but not through symbolic links, so a linked folder counts as one
    // entry. QDir::System adds links whose target is gone. The sort matters because the iterator
    // promises no order.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

std::string unpackError(const QString& archive, const QString& target)
{
    try {
        platform::unpackArchive(archive, target);
    } catch (const Error& e) {
        return e.text().toStdString();
    }
    return "no error";
}
} // namespace

// Archives that cannot be placed whole are refused before anything is staged.
TEST(Zip, OneNameTwiceIsRefusedWithNothingWritten)
{
    QTemporaryDir dir;
    const QString exact = dir.filePath(QStringLiteral("exact.zip"));
    rawArchive(exact, {{"data.db", "one"}, {"zata.db", "two"}});
    QByteArray b = bytesOf(exact);
    // Both names have seven letters, so the swap moves no offset, and it changes the name in the
    // entry's own header and in the directory alike.
    b.replace("zata.db", "data.db"); // libzip will not write one name twice; the format allows it
    writeBytes(exact, b);
    const QString cased = dir.filePath(QStringLiteral("cased.zip"));
    // These two names are one file wherever case is ignored. In the next archive "sub" would have
    // to be a file and a folder at once.
    rawArchive(cased, {{"data.db", "one"}, {"DATA.DB", "two"}});
    const QString both = dir.filePath(QStringLiteral("both.zip"));
    rawArchive(both, {{"sub", "file"}, {"sub/x.txt", "in folder"}});
    for (const QString& archive : {exact, cased, both}) {
        SCOPED_TRACE(archive.toStdString());
        const QString target = dir.filePath(QStringLiteral("target"));
        // The target is shared by the three rounds, so the file is written afresh to start each
        // from the same state.
        writeBytes(QDir(target).filePath(QStringLiteral("data.db")), "kept");
        const std::string e = unpackError(archive, target);
        EXPECT_NE(e.find("Nothing was unpacked"), std::string::npos) << e;
        EXPECT_EQ(entriesOf(target), QStringList{QStringLiteral("data.db")});
        EXPECT_EQ(bytesOf(QDir(target).filePath(QStringLiteral("data.db"))), QByteArray("kept"));
    }
}

TEST(Zip, ALinkInTheTargetIsNeverFollowed)
{
    QTemporaryDir dir;
    const QString outside = dir.filePath(QStringLiteral("outside"));
    writeBytes(QDir(outside).filePath(QStringLiteral("data.db")), "outside");
    const QString archive = dir.filePath(QStringLiteral("a.zip"));
    // lst.txt has nothing wrong with it and comes first; if it turned up in the target, the link
    // would have been noticed too late.
    rawArchive(archive, {{"lst.txt", "list"}, {"data.db", "new"}, {"sub/x.txt", "x"}});
    // One link stands in place of a file, the other in place of a folder on the way to sub/x.txt.
    // Writing through either would change what lies in outside.
    for (const QString& link : {QStringLiteral("data.db"), QStringLiteral("sub")}) {
        SCOPED_TRACE(link.toStdString());
        const QString target = dir.filePath(QStringLiteral("t-") + link);
        QDir().mkpath(target);
        ASSERT_TRUE(QFile::link(link == QLatin1String("sub") ? outside : QDir(outside).filePath(QStringLiteral("data.db")),
                                QDir(target).filePath(link)));
        const std::string e = unpackError(archive, target);
        EXPECT_NE(e.find("is a link"), std::string::npos) << e;
        EXPECT_EQ(entriesOf(target), QStringList{link});
        EXPECT_EQ(entriesOf(outside), QStringList{QStringLiteral("data.db")});
        EXPECT_EQ(bytesOf(QDir(outside).filePath(QStringLiteral("data.db"))), QByteArray("outside"));
    }
}

TEST(Zip, AMoveThatFailsPartWayPutsEverythingBack)
{
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("a.zip"));
    // The order sets up both kinds of undoing: data.db replaces an old file, new.txt is added
    // where nothing was, and then lst.txt fails. Putting things back means restoring the first and
    // removing the second.
    rawArchive(archive, {{"data.db", "new db"}, {"new.txt", "new"}, {"lst.txt", "new list"}});
    const QString target = dir.filePath(QStringLiteral("target"));
    writeBytes(QDir(target).filePath(QStringLiteral("data.db")), "old db");
    writeBytes(QDir(target).filePath(QStringLiteral("lst.txt")), "old list");
    // The hook is asked about a name and false makes that move fail. It is cleared straight after
    // the call, before the checks, so later unpacks are not affected.
    platform::setUnpackMoveHook([](const QString& name) { return name != QLatin1String("lst.txt"); });
    const std::string e = unpackError(archive, target);
    platform::setUnpackMoveHook(nullptr);
    EXPECT_NE(e.find("lst.txt cannot be put in place"), std::string::npos) << e;
    EXPECT_EQ(entriesOf(target), (QStringList{QStringLiteral("data.db"), QStringLiteral("lst.txt")}));
    EXPECT_EQ(bytesOf(QDir(target).filePath(QStringLiteral("data.db"))), QByteArray("old db"));
    EXPECT_EQ(bytesOf(QDir(target).filePath(QStringLiteral("lst.txt"))), QByteArray("old list"));
}

// A full disk while unpacking: a small tmpfs where the machine lets us mount
// one, the message names the remedy and the target keeps what it had.
TEST(Zip, AFullDiskWhileUnpackingNamesTheRemedyAndChangesNothing)
{
    test::SmallDisk disk(64);
    if (!disk.ok())
        GTEST_SKIP() << "no small disk can be mounted here";
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("big.zip"));
    QByteArray big;
    // The digits come to nearly a million bytes against a disk of 64 kilobytes. The largest
    // product, 199999 * 7919, is 1,583,792,081 and still fits an int.
    for (int i = 0; i < 200000; ++i)
        big += QByteArray::number(i * 7919 % 100003);
    rawArchive(archive, {{"lst.txt", "list"}, {"data.db", big}});
    const QString target = QDir(disk.path()).filePath(QStringLiteral("BACKUP1"));
    writeBytes(QDir(target).filePath(QStringLiteral("data.db")), "old db");
    const std::string e = unpackError(archive, target);
    EXPECT_NE(e.find("the disk is full"), std::string::npos) << e;
    EXPECT_NE(e.find("Check that the disk has room"), std::string::npos) << e;
    // The user must not be shown the name of the work folder where the disk ran full.
    EXPECT_EQ(e.find(".unpacking"), std::string::npos) << e;
    EXPECT_EQ(entriesOf(target), QStringList{QStringLiteral("data.db")});
    EXPECT_EQ(bytesOf(QDir(target).filePath(QStringLiteral("data.db"))), QByteArray("old db"));
}
