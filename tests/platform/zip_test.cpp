#include "platform/ziparchive.h"
#include "store/error.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

using namespace tv;

namespace {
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
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, data] : entries) {
        void* copy = malloc(size_t(data.size()) + 1);
        memcpy(copy, data.constData(), size_t(data.size()));
        zip_source_t* s = zip_source_buffer(z, copy, zip_uint64_t(data.size()), 1);
        ASSERT_GE(zip_file_add(z, name.constData(), s, ZIP_FL_ENC_RAW), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}
} // namespace

TEST(Zip, PacksAndUnpacksTheSameFiles)
{
    QTemporaryDir dir;
    QByteArray big;
    for (int i = 0; i < 50000; ++i)
        big += QByteArray::number(i) + ',';
    writeBytes(dir.filePath(QStringLiteral("data/data.db")), big);
    writeBytes(dir.filePath(QStringLiteral("data/lst.txt")), "one\r\ntwo\r\n");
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
    const QList<QByteArray> bad{"../x", "a/../../x", "/etc/passwd", "\\abs", "C:evil", "ok/..\\..\\x"};
    for (const QByteArray& name : bad) {
        QTemporaryDir dir;
        const QString archive = dir.filePath(QStringLiteral("bad.zip"));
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
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("x"))));
    }
}

TEST(Zip, DamagedArchivesAreReported)
{
    QTemporaryDir dir;
    QByteArray data;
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
    writeBytes(cut, b.left(b.size() / 2));
    EXPECT_THROW(platform::unpackArchive(cut, dir.filePath(QStringLiteral("t1"))), Error);

    const QString flipped = dir.filePath(QStringLiteral("flipped.zip"));
    QByteArray f = b;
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
    const QStringList got = platform::filesNamedBy({d + QStringLiteral("/*.cdx"), d + QStringLiteral("\\data.db"),
                                                    d + QStringLiteral("/data.db*"), d + QStringLiteral("/*.fpt")});
    QStringList names;
    for (const QString& p : got)
        names << QFileInfo(p).fileName();
    EXPECT_EQ(names, (QStringList{QStringLiteral("x.CDX"), QStringLiteral("y.cdx"), QStringLiteral("DATA.DB"),
                                  QStringLiteral("data.db-wal")}));
}
