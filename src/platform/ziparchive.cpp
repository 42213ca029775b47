/*
 * Packs files into a zip archive, and lists, samples, checks and unpacks archives, through libzip.
 * The reading functions get their handle from openForReading, whose owning pointer releases it on
 * each way out, and extractEntry reads the entries for both checkArchive and unpackArchive.
 * unsafeEntryReason judges names when packing as well as when unpacking, so an archive is not
 * written with a path that would be refused later. Both writers build beside the target and then
 * rename: packFiles uses one temporary file, unpackArchive a staging folder and a list of moves it
 * can take back.
 */
#include "platform/ziparchive.h"
#include "platform/files.h"

#include "store/error.h"

#include <QDir>
#include <QHash>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <zip.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

namespace tv::platform {

namespace {

QString native(const QString& p) { return QDir::toNativeSeparators(p); }

QString zipErrorText(int code)
{
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    // The text belongs to the error object, so it is copied before zip_error_fini releases it.
    const QString s = QString::fromUtf8(zip_error_strerror(&e));
    zip_error_fini(&e);
    return s;
}

// Discards instead of closing: the handles it owns are opened read-only and have no changes to
// write.
struct ZipCloser {
    void operator()(zip_t* z) const
    {
        if (z)
            zip_discard(z);
    }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

// Opens an archive read-only or throws; the pointer returned is never null. flags are added to the
// open mode, and checkArchive passes ZIP_CHECKCONS there to have the archive's structure tested as
// well. The file is looked for first, so a wrong path gets a plain message of its own.
ZipPtr openForReading(const QString& path, int flags = 0)
{
    if (!QFileInfo(path).isFile())
        throw Error(QStringLiteral("The archive %1 cannot be found.").arg(native(path)));
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | flags, &err);
    if (!z) {
        if (err == ZIP_ER_NOZIP || err == ZIP_ER_INCONS)
            throw Error(QStringLiteral("%1 is not a zip archive, or it is damaged.").arg(native(path)), zipErrorText(err));
        // libzip's own word for one name twice is "File already exists".
        if (err == ZIP_ER_EXISTS)
            throw Error(QStringLiteral("%1 holds one name twice, so it cannot be unpacked whole: it is damaged or was not "
                                       "made by Tillvane.")
                            .arg(native(path)),
                        zipErrorText(err));
        throw Error(QStringLiteral("The archive %1 cannot be opened. Check that the file is there and may be read.").arg(native(path)),
                    zipErrorText(err));
    }
    return ZipPtr(z);
}

// With this flag libzip returns the name as UTF-8, converting it when it was stored in another
// encoding. A name that cannot be had comes back empty, which unsafeEntryReason refuses.
QString entryName(zip_t* z, zip_uint64_t i)
{
    const char* n = zip_get_name(z, i, ZIP_FL_ENC_GUESS);
    return n ? QString::fromUtf8(n) : QString();
}

bool isLink(zip_t* z, zip_uint64_t i)
{
    zip_uint8_t opsys = 0;
    zip_uint32_t attr = 0;
    if (zip_file_get_external_attributes(z, i, 0, &opsys, &attr) != 0)
        return false;
    // Unix systems keep the file mode in the upper 16 bits of the attributes, so they mean this
    // only when the entry was made on Unix. A link of mode 0120777 has 0xA1FF there, and masking
    // with S_IFMT leaves 0xA000, which is S_IFLNK.
    return opsys == ZIP_OPSYS_UNIX && ((attr >> 16) & S_IFMT) == S_IFLNK;
}

// A write to disk that failed, with the errno of the failure.
struct WriteFailure {
    // Carried as a number because the clean-up on the way to the message can change errno.
    int err;
};


// The size the archive declares entry i unpacks to.
zip_uint64_t declaredSize(zip_t* z, zip_uint64_t i, const QString& name)
{
    zip_stat_t st;
    zip_stat_init(&st);
    // libzip sets a bit for each field it could fill, and st.size means something only when its
    // bit is set.
    if (zip_stat_index(z, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        throw Error(QStringLiteral("The archive entry %1 does not say how large it is, so it is not unpacked.").arg(name));
    return st.size;
}

// Reads one entry whole into out (a file on disk); a failed write throws
// WriteFailure. Reading stops, refused, past the entry's declared size.
void extractEntry(zip_t* z, zip_uint64_t i, const QString& name, QFile& out)
{
    // Taken before anything is read, because it is the bound the loop below holds the entry to.
    const zip_uint64_t declared = declaredSize(z, i, name);
    zip_uint64_t total = 0;
    zip_file_t* f = zip_fopen_index(z, i, 0);
    if (!f) {
        const int code = zip_error_code_zip(zip_get_error(z));
        // A password is told apart from damage here, since the user can do something about the one
        // but not the other.
        if (code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_ENCRNOTSUPP)
            throw Error(QStringLiteral("The archive entry %1 is protected by a password and cannot be unpacked.").arg(name));
        throw Error(QStringLiteral("The archive entry %1 cannot be read: the archive is damaged.").arg(name), QString::fromUtf8(zip_strerror(z)));
    }
    char buf[1 << 16];
    for (;;) {
        const zip_int64_t n = zip_fread(f, buf, sizeof buf);
        if (n < 0) {
            // The text belongs to the open entry, so it is taken before the entry is closed.
            const QString why = QString::fromUtf8(zip_file_strerror(f));
            zip_fclose(f);
            throw Error(QStringLiteral("The archive entry %1 is damaged.").arg(name), why);
        }
        if (n == 0)
            break;
        total += zip_uint64_t(n);
        // Counted before the write, so the chunk that crosses the limit never reaches out. With
        // 100,000 bytes declared, a first chunk of 65,536 is written, and a second of the same
        // size makes 131,072 and is refused.
        if (total > declared) {
            zip_fclose(f);
            throw Error(QStringLiteral("The archive entry %1 holds more than the %2 bytes the archive declares for it: the "
                                       "archive is damaged, or made to fill the disk.")
                            .arg(name)
                            .arg(declared));
        }
        // A file that was never opened turns the call into a test that reads everything and writes
        // nothing, which is how checkArchive uses it.
        if (out.isOpen() && out.write(buf, n) != n) {
            // Saved at once, because zip_fclose may overwrite errno.
            const int err = errno;
            zip_fclose(f);
            throw WriteFailure{err};
        }
    }
    zip_fclose(f);
}

} // namespace

// Returns the reason to refuse a name as a piece of a sentence for the caller's message, or an
// empty string when no rule is broken. Callers must therefore test for empty and not for true or
// false.
QString unsafeEntryReason(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("an entry has no name");
    if (name.contains(QChar(0)))
        return QStringLiteral("the entry name %1 holds a null character").arg(name);
    if (name.startsWith(u'/') || name.startsWith(u'\\'))
        return QStringLiteral("the entry %1 has an absolute path").arg(name);
    // C:file has a drive but no leading slash, so the test for absolute paths does not catch it.
    if (name.size() >= 2 && name.at(1) == u':')
        return QStringLiteral("the entry %1 names a drive").arg(name);
    // Backslashes count as separators, as they do in unpackArchive. Only a whole part equal to
    // ".." is refused: a\..\b is, while a..b passes.
    const QStringList parts = QString(name).replace(u'\\', u'/').split(u'/');
    for (const QString& p : parts)
        if (p == QLatin1String(".."))
            return QStringLiteral("the entry %1 points outside the folder").arg(name);
    return QString();
}

// Names and sources are all checked before the temporary file is made, so a bad list leaves
// nothing on disk. An archive already at archivePath stays as it is until the rename at the end.
void packFiles(const QString& archivePath, const QList<ZipEntry>& files)
{
    QSet<QString> names;
    for (const ZipEntry& e : files) {
        const QString why = unsafeEntryReason(e.name);
        // A trailing slash marks a folder entry, which cannot hold a file's content. No reason
        // exists in that case, so the message gives the name itself.
        if (!why.isEmpty() || e.name.endsWith(u'/'))
            throw Error(QStringLiteral("The archive cannot be written: %1.").arg(why.isEmpty() ? e.name : why));
        // A second file under a name already taken would replace the first in
        // the archive, and the first would be lost from the backup.
        if (names.contains(e.name))
            throw Error(QStringLiteral("The archive cannot be written: two files would be stored as %1.").arg(e.name));
        names.insert(e.name);
        if (!QFileInfo(e.source).isFile())
            throw Error(QStringLiteral("The file %1 is missing, so no archive was written.").arg(native(e.source)));
    }
    const QFileInfo target(archivePath);
    // A unique temporary name beside the archive, so the rename stays on one disk.
    const QString temp = makeTempBeside(archivePath);
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(temp).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) {
        QFile::remove(temp);
        throw Error(QStringLiteral("The archive %1 cannot be created: %2.").arg(native(archivePath), zipErrorText(err)));
    }
    // Always throws, and the code after each call counts on that. The message is an argument and
    // so is built before the call, while z can still be asked for its error text; after
    // zip_discard it could not.
    auto fail = [&](const QString& why) {
        zip_discard(z);
        QFile::remove(temp);
        throw Error(why);
    };
    for (const ZipEntry& e : files) {
        // Only notes the file, from byte 0 to its end (-1). The content is read in zip_close, so
        // the sources must stay in place until then.
        zip_source_t* src = zip_source_file(z, QFile::encodeName(e.source).constData(), 0, -1);
        if (!src)
            fail(QStringLiteral("The file %1 cannot be read: %2.").arg(native(e.source), QString::fromUtf8(zip_strerror(z))));
        const zip_int64_t index = zip_file_add(z, e.name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            // Once added, the source belongs to the archive. When adding fails it still belongs to
            // the caller and has to be freed here.
            zip_source_free(src);
            fail(QStringLiteral("The file %1 cannot be added to the archive: %2.").arg(native(e.source), QString::fromUtf8(zip_strerror(z))));
        }
        // The fastest deflate: a database packs almost as small, in a fraction of the time.
        zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
    }
    // The packing happens here, so an unreadable source or a full disk shows up at this point. A
    // failed zip_close leaves z open, which is why fail can still discard it.
    if (zip_close(z) != 0)
        fail(QStringLiteral("The archive %1 cannot be written: %2.").arg(native(archivePath), QString::fromUtf8(zip_strerror(z))));
    if (files.isEmpty() && !QFileInfo::exists(temp)) {
        // libzip writes nothing for an archive without entries: write the empty
        // archive's end record ourselves so the file exists and opens.
        QFile f(temp);
        static const char emptyZip[22] = {'P', 'K', 5, 6};
        if (!f.open(QIODevice::WriteOnly) || f.write(emptyZip, sizeof emptyZip) != sizeof emptyZip)
            throw Error(QStringLiteral("The archive %1 cannot be written.").arg(native(archivePath)));
    }
    // On POSIX systems this replaces an existing archive in one step, whereas QFile::rename
    // refuses when the target exists.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        QFile::remove(temp);
        throw Error(QStringLiteral("The archive %1 cannot be put in place.").arg(native(archivePath)));
    }
}

// Names come in archive order and unjudged: folder entries keep their trailing slash, and a name
// that unpackArchive would refuse is listed too.
QStringList archiveEntries(const QString& archivePath)
{
    ZipPtr z = openForReading(archivePath);
    QStringList out;
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < n; ++i)
        out << entryName(z.get(), zip_uint64_t(i));
    return out;
}

QList<ArchiveEntry> archiveContents(const QString& archivePath)
{
    ZipPtr z = openForReading(archivePath);
    QList<ArchiveEntry> out;
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const QString name = entryName(z.get(), zip_uint64_t(i));
        const zip_uint64_t size = declaredSize(z.get(), zip_uint64_t(i), name);
        // The declared size is unsigned. Without the cap, one above the largest qint64 would turn
        // negative. An entry that declares no size makes the whole listing throw.
        out.append({name, qint64(std::min<zip_uint64_t>(size, zip_uint64_t(std::numeric_limits<qint64>::max()))),
                    isLink(z.get(), zip_uint64_t(i))});
    }
    return out;
}

QByteArray readEntryStart(const QString& archivePath, const QString& name, int bytes)
{
    ZipPtr z = openForReading(archivePath);
    // No flags, so the name must match in letter case as well.
    const zip_int64_t i = zip_name_locate(z.get(), name.toUtf8().constData(), 0);
    if (i < 0)
        throw Error(QStringLiteral("The archive %1 holds no entry %2.").arg(native(archivePath), name));
    zip_file_t* f = zip_fopen_index(z.get(), zip_uint64_t(i), 0);
    if (!f)
        throw Error(QStringLiteral("The archive entry %1 cannot be read: %2.").arg(name, QString::fromUtf8(zip_strerror(z.get()))));
    // Left uninitialized to save filling it, which makes the truncate below necessary: it cuts off
    // the bytes that were never read.
    QByteArray out(bytes, Qt::Uninitialized);
    qsizetype got = 0;
    // One read may return less than asked, so it repeats until the buffer is full or nothing more
    // comes. An entry of 10 bytes asked for 16 gives 10.
    while (got < bytes) {
        const zip_int64_t r = zip_fread(f, out.data() + got, zip_uint64_t(bytes - got));
        if (r <= 0)
            break;
        got += qsizetype(r);
    }
    zip_fclose(f);
    out.truncate(got);
    return out;
}

// Returns quietly when the archive passes and throws at the first trouble. The open tests the
// structure, and reading each entry to its end makes libzip compare the content with the stored
// checksum.
void checkArchive(const QString& archivePath)
{
    ZipPtr z = openForReading(archivePath, ZIP_CHECKCONS);
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
    // Never opened, so extractEntry reads the entries and writes none of them.
    QFile none;
    for (zip_int64_t i = 0; i < n; ++i) {
        const QString name = entryName(z.get(), zip_uint64_t(i));
        if (!name.endsWith(u'/'))
            extractEntry(z.get(), zip_uint64_t(i), name, none);
    }
}

namespace {
// Holds the one hook of the program. It is returned by reference so that setUnpackMoveHook can
// replace it, and it starts out empty.
std::function<bool(const QString&)>& moveHook()
{
    static std::function<bool(const QString&)> h;
    return h;
}
} // namespace

// The hook is asked before each file is moved into place, and its false counts as a failed move,
// which sets the roll-back going. An empty function turns it off.
void setUnpackMoveHook(std::function<bool(const QString&)> hook) { moveHook() = std::move(hook); }

// Works in passes: judge the names, refuse clashes, look for links in the target, extract into a
// staging folder, move into place. Files in the target are touched only in the last pass, when all
// entries have been read. Returns the names of the files relative to folder, without the folder
// entries.
QStringList unpackArchive(const QString& archivePath, const QString& folder)
{
    ZipPtr z = openForReading(archivePath);
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
    struct Item {
        zip_uint64_t index;
        QString name;
        bool dir;
    };
    QList<Item> items;
    for (zip_int64_t i = 0; i < n; ++i) {
        const QString name = entryName(z.get(), zip_uint64_t(i));
        QString why = unsafeEntryReason(name);
        if (why.isEmpty() && isLink(z.get(), zip_uint64_t(i)))
            why = QStringLiteral("the entry %1 is a link").arg(name);
        if (!why.isEmpty())
            throw Error(QStringLiteral("The archive %1 cannot be unpacked: %2. Nothing was unpacked.").arg(native(archivePath), why));
        // Brings names to one form, since the later passes split at / only: data\img/ becomes
        // data/img with dir set. What is then empty or "." means the target folder itself and
        // needs no item.
        QString clean = QString(name).replace(u'\\', u'/');
        const bool dir = clean.endsWith(u'/');
        while (clean.endsWith(u'/'))
            clean.chop(1);
        if (!clean.isEmpty() && clean != QLatin1String("."))
            items.append({zip_uint64_t(i), clean, dir});
    }

    // One name twice (letter case aside: names are found without regard to
    // it), or a file that another entry needs as a folder, cannot be placed
    // whole: refused before anything is staged.
    {
        QHash<QString, bool> seen; // folded name -> is a folder
        for (const Item& it : items) {
            const QString key = it.name.toCaseFolded();
            // The same folder may be listed again, and any other repeat is refused. Docs/ and
            // docs/ pass together, a.txt and A.TXT do not, and neither do a file and a folder of
            // one name.
            if (seen.contains(key) && !(it.dir && seen.value(key)))
                throw Error(QStringLiteral("The archive %1 cannot be unpacked: it holds %2 twice. Nothing was unpacked.")
                                .arg(native(archivePath), it.name));
            seen.insert(key, it.dir);
        }
        // A second loop, because a file may be listed after the entries that need it as a folder.
        // For a/b/c.txt the parents tested are a and a/b. A parent without an entry of its own is
        // fine, as mkpath creates it later.
        for (const Item& it : items) {
            const QStringList parts = it.name.toCaseFolded().split(u'/');
            for (qsizetype k = 1; k < parts.size(); ++k) {
                const QString parent = QStringList(parts.mid(0, k)).join(u'/');
                if (seen.contains(parent) && !seen.value(parent))
                    throw Error(QStringLiteral("The archive %1 cannot be unpacked: it holds %2 both as a file and as a "
                                               "folder. Nothing was unpacked.")
                                    .arg(native(archivePath), parent));
            }
        }
    }

    if (!QDir().mkpath(folder))
        throw Error(QStringLiteral("The folder %1 cannot be created. Check that Tillvane may write there, then try again.")
                        .arg(native(folder)));
    // A link already in the target is never followed: the files would land
    // wherever it points.
    const QDir dest(folder);
    for (const Item& it : items) {
        QString sofar;
        // Tests each leading part and not just the full path, because a link anywhere along the
        // way would lead elsewhere. For a/b.txt that is a, then a/b.txt.
        for (const QString& part : it.name.split(u'/')) {
            sofar = sofar.isEmpty() ? part : sofar + u'/' + part;
            if (QFileInfo(dest.filePath(sofar)).isSymLink())
                throw Error(QStringLiteral("The archive %1 cannot be unpacked: %2 in %3 is a link, which Tillvane does not "
                                           "follow. Remove the link, then try again. Nothing was unpacked.")
                                .arg(native(archivePath), sofar, native(folder)));
        }
    }
    const QString cannotWrite = QStringLiteral("The archive %1 cannot be unpacked into %2: %3. Check that the disk has room and "
                                               "that Tillvane may write the folder, then try again. Nothing was unpacked.");
    // Made inside the target folder so that the later renames stay on one disk. QTemporaryDir
    // deletes it with its content on leaving, after an exception too.
    QTemporaryDir staging(QDir(folder).filePath(QStringLiteral(".unpacking-XXXXXX")));
    if (!staging.isValid())
        throw Error(cannotWrite.arg(native(archivePath), native(folder), writeFailureReason(errno)));
    const QDir st(staging.path());

    QStringList written;
    for (const Item& it : items) {
        const QString path = st.filePath(it.name);
        if (it.dir) {
            QDir().mkpath(path);
            continue;
        }
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        // Only a failed write is caught here, to be given the paths and the advice. An Error about
        // a damaged or protected entry passes through as it is.
        try {
            if (!out.open(QIODevice::WriteOnly))
                throw WriteFailure{errno};
            extractEntry(z.get(), it.index, it.name, out);
            // QFile buffers what it writes, so a full disk may show only now. Without this check a
            // short file would be moved into place.
            if (!out.flush())
                throw WriteFailure{errno};
            out.close();
        } catch (const WriteFailure& w) {
            throw Error(cannotWrite.arg(native(archivePath), native(folder), writeFailureReason(w.err)),
                        QStringLiteral("%1: %2").arg(native(path), QString::fromLocal8Bit(std::strerror(w.err))));
        }
        written << it.name;
    }

    // Everything was read: move the files into place. A file already there is
    // set aside first, so a move that fails part-way puts every one back.
    struct Moved {
        QString to;
        QString previous; // empty when nothing was there
    };
    // Holds finished moves only. The file being worked on is not in it yet, so each failure below
    // puts that one back by hand before calling undo.
    QList<Moved> moved;
    // Lies within the staging folder, so setting a file aside is a rename on the same disk, and
    // after success the old files go away together with the staging folder.
    const QString aside = st.filePath(QStringLiteral(".previous"));
    int n2 = 0;
    auto undo = [&] {
        // Takes the moves back newest first. The new file is removed, then the earlier one, if
        // there was one, returns to its name.
        for (qsizetype k = moved.size() - 1; k >= 0; --k) {
            QFile::remove(moved[k].to);
            if (!moved[k].previous.isEmpty())
                std::rename(QFile::encodeName(moved[k].previous).constData(), QFile::encodeName(moved[k].to).constData());
        }
    };
    for (const Item& it : items) {
        if (it.dir) {
            QDir().mkpath(dest.filePath(it.name));
            continue;
        }
        const QString to = dest.filePath(it.name);
        QDir().mkpath(QFileInfo(to).absolutePath());
        Moved m{to, QString()};
        if (QFileInfo::exists(to)) {
            QDir().mkpath(aside);
            // Numbered and not named, so that a/x.txt and b/x.txt do not meet in the one folder.
            m.previous = QDir(aside).filePath(QString::number(++n2));
            if (std::rename(QFile::encodeName(to).constData(), QFile::encodeName(m.previous).constData()) != 0) {
                // The current file could not be moved and still stands in its place, so only the
                // earlier moves are taken back.
                undo();
                throw Error(cannotWrite.arg(native(archivePath), native(folder), QStringLiteral("%1 cannot be replaced").arg(it.name)));
            }
        }
        // Asked after the old file was set aside, so a refusal goes through the same restoring
        // steps as a rename that fails.
        if (moveHook() && !moveHook()(it.name)) {
            if (!m.previous.isEmpty())
                std::rename(QFile::encodeName(m.previous).constData(), QFile::encodeName(to).constData());
            undo();
            throw Error(cannotWrite.arg(native(archivePath), native(folder), QStringLiteral("%1 cannot be put in place").arg(it.name)));
        }
        if (std::rename(QFile::encodeName(st.filePath(it.name)).constData(), QFile::encodeName(to).constData()) != 0) {
            if (!m.previous.isEmpty())
                std::rename(QFile::encodeName(m.previous).constData(), QFile::encodeName(to).constData());
            undo();
            throw Error(cannotWrite.arg(native(archivePath), native(folder), QStringLiteral("%1 cannot be put in place").arg(it.name)));
        }
        // Recorded only after the rename worked, because undo deletes the target of each record.
        moved << m;
    }
    written.removeDuplicates();
    return written;
}

QStringList filesNamedBy(const QStringList& lines)
{
    QStringList out;
    QSet<QString> seen;
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        // Outside Windows, Qt does not take a backslash for a separator, and the folder could not
        // be split off.
        line.replace(u'\\', u'/');
        const QFileInfo fi(line);
        const QString pattern = fi.fileName();
        QDir dir(fi.path());
        if (!dir.exists())
            continue;
        dir.setNameFilters({pattern});
        // Hidden files are left out by QDir unless asked for, so a pattern could otherwise miss
        // them.
        dir.setFilter(QDir::Files | QDir::Hidden);
        dir.setSorting(QDir::Name | QDir::IgnoreCase);
        // QDir's name filters match without regard to case by default.
        for (const QFileInfo& f : dir.entryInfoList()) {
            const QString p = f.absoluteFilePath();
            if (!seen.contains(p)) {
                seen.insert(p);
                out << p;
            }
        }
    }
    return out;
}

} // namespace tv::platform
