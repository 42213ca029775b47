/*
 * Packs the current data into a zip, puts that zip into a folder, and brings a zip back into a
 * backup folder. Outward, makeDataSetArchive() snapshots and packs in a temporary folder, and
 * placeArchive() copies the result to a work file beside the target, verifies it and renames it.
 * Inward, checkDataSetArchive() tests names, declared sizes and contents, unpacks into another
 * temporary folder and examines the database; placeUnpackedArchive() then copies it on. The
 * returned objects own their temporary folders, so they must outlive each use of the paths inside.
 * Failures are thrown as Error with wording for the user and technical text in the details.
 */
#include "backups/zipbackup.h"

#include "backups/backup.h"
#include "platform/files.h"
#include "platform/ziparchive.h"
#include "session/workfiles.h"
#include "store/database.h"
#include "store/error.h"
#include "store/messagetext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace tv::backups {

namespace {

QString native(const QString& p) { return QDir::toNativeSeparators(p); }

// QChar's own letter test would also accept accented letters and other scripts, which the backup
// names do not allow.
bool isAsciiLetterOrDigit(QChar c)
{
    const ushort u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

std::unique_ptr<QTemporaryDir> workDir(const QString& workFolder, const char* prefix)
{
    // QTemporaryDir deletes its folder and contents when destroyed, so whoever holds the returned
    // pointer decides how long the files live, and an exception cleans up too.
    auto d = std::make_unique<QTemporaryDir>(shell::workFolderTemplate(workFolder, prefix));
    if (!d->isValid())
        throw Error(QStringLiteral("No working folder can be made in %1.").arg(native(workFolder)));
    return d;
}

// Kept in a variable so that setLinkCall() can put another function in its place, for instance one
// that fails as a disk without hard links does.
LinkCall linkCall = &::link;

QString systemError(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

// Why the archive cannot be written into folder, in the user's words.
Error writeRefused(const QString& folder, int code)
{
    // A used-up quota (EDQUOT) is the same to the user as a full disk: space must be freed or
    // another folder chosen.
    if (code == ENOSPC || code == EDQUOT)
        return Error(QStringLiteral("The backup cannot be written into %1: the disk is full. Free some space on that disk or "
                                    "choose another folder, then try again.")
                         .arg(native(folder)),
                     systemError(code));
    return Error(QStringLiteral("The backup cannot be written into %1: %2. Choose another folder, then try again.")
                     .arg(native(folder), platform::writeFailureReason(code)),
                 systemError(code));
}

// Fills work (an empty file the program made beside the target) with the
// archive, every write checked, flushed to the disk and compared byte for
// byte with the archive. Whatever fails, the caller removes work.
void fillWorkFile(const QString& archive, const QString& work, const QString& folder)
{
    QFile in(archive);
    if (!in.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("The archive %1 cannot be read (%2).").arg(native(archive), in.errorString()));
    // There is no O_CREAT: the work file must already exist, and a vanished one is an error.
    // O_TRUNC drops whatever it held.
    const int fd = ::open(QFile::encodeName(work).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        throw writeRefused(folder, errno);
    // code arrives by value, so errno has been read before ::close() can change it.
    auto refuse = [&](int code) {
        ::close(fd);
        throw writeRefused(folder, code);
    };
    while (!in.atEnd()) {
        // One MiB at a time keeps memory use flat however large the archive is: 2.5 MiB is written
        // as blocks of 1, 1 and 0.5 MiB.
        const QByteArray block = in.read(1 << 20);
        // An empty block with an error is a failed read, not the end of the file; going on would
        // leave a short copy.
        if (block.isEmpty() && in.error() != QFileDevice::NoError) {
            ::close(fd);
            throw Error(QStringLiteral("The archive %1 cannot be read (%2).").arg(native(archive), in.errorString()));
        }
        // writeAll() gives 0 for success and an error code otherwise.
        if (const int code = platform::writeAll(fd, block.constData(), block.size()))
            refuse(code);
    }
    // A disk that defers its writes reports the lack of room only here.
    if (::fsync(fd) != 0 && errno != EINVAL)
        refuse(errno);
    // refuse() is not used here, because the descriptor must not be closed a second time after a
    // failed close.
    if (::close(fd) != 0)
        throw writeRefused(folder, errno);

    // Read back: what is on the disk is the archive, whole.
    const Error unlike(QStringLiteral("The copy of the backup in %1 does not read back as written. Choose another folder, then "
                                      "try again.")
                           .arg(native(folder)));
    QFile back(work);
    // The sizes are compared first because the loop below ends with the archive and would not
    // notice extra bytes at the end of the copy.
    if (!back.open(QIODevice::ReadOnly) || !in.seek(0) || back.size() != in.size())
        throw unlike;
    while (!in.atEnd())
        if (in.read(1 << 20) != back.read(1 << 20))
            throw unlike;
}

Error nameTaken(const QString& fileName, const QString& folder)
{
    return Error(QStringLiteral("A file %1 is already in %2. Choose another name, then try again.").arg(fileName, native(folder)));
}

// Gives the checked work file the name fileName without replacing a file of
// that name. A hard link claims the name where the disk has them; FAT and
// exFAT have none and get a rename that refuses an existing name.
void claimFreeName(const QString& work, const QString& target, const QString& fileName, const QString& folder)
{
    // The system calls take bytes, so both paths are converted to the encoding of file names.
    const QByteArray from = QFile::encodeName(work), to = QFile::encodeName(target);
    // link() fails with EEXIST when the name is taken, so testing and claiming are one step with
    // no gap for another program.
    if (linkCall(from.constData(), to.constData()) == 0) {
        // The file now has two names; removing the work name leaves only the wanted one.
        QFile::remove(work);
        return;
    }
    if (errno == EEXIST)
        throw nameTaken(fileName, folder);
    // RENAME_NOREPLACE gives the same guarantee on disks without hard links. The work name is gone
    // after a success, so nothing is left to remove.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return;
    // Saved at once, since later calls may overwrite errno.
    const int code = errno;
    if (code == EEXIST)
        throw nameTaken(fileName, folder);
    auto renameRefused = [&](int code) {
        return Error(QStringLiteral("The backup cannot be given the name %1 in %2: %3. Choose another folder, then try again.")
                         .arg(fileName, native(folder), platform::writeFailureReason(code)),
                     systemError(code));
    };
    // Only these three codes say that the flag or the call is not supported. Any other, such as a
    // refused permission, is a real failure that a plain rename should not paper over.
    if (code != EINVAL && code != ENOSYS && code != ENOTSUP)
        throw renameRefused(code);
    // A file system that knows neither (some network and FUSE disks): the
    // name is tested immediately before the plain rename. A file that came
    // in the moment between would be replaced; no other call refuses it.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        throw nameTaken(fileName, folder);
    if (std::rename(from.constData(), to.constData()) != 0)
        throw renameRefused(errno);
}

// The length of a database as its own header gives it (page size times page
// count), or -1 when the header does not say (not a database, or one whose
// count a writer did not keep).
qint64 databaseLength(const QByteArray& head)
{
    // The header of an SQLite file is 100 bytes long. QByteArrayLiteral keeps the written \0, so
    // the full 16-byte signature is compared.
    if (head.size() < 100 || !head.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return -1;
    // Reads n bytes from at as a big-endian number, as SQLite stores them: the bytes 0x10 0x00
    // give 4096.
    auto be = [&head](int at, int n) {
        quint64 v = 0;
        for (int k = 0; k < n; ++k)
            v = (v << 8) | quint8(head[at + k]);
        return v;
    };
    // The field has two bytes and cannot hold 65536, so SQLite writes 1 for that page size.
    const quint64 pageSize = be(16, 2) == 1 ? 65536 : be(16, 2);
    const quint64 pages = be(28, 4);
    // The count is valid only while the version it was written for is the
    // change counter's.
    if (pageSize < 512 || pages == 0 || be(24, 4) != be(92, 4))
        return -1;
    // The product cannot overflow: at most 65536 times a 32-bit count stays below 2^48. As an
    // example, 4096 times 25 pages gives 102400 bytes.
    return qint64(pageSize * pages);
}

// Nothing is written for an archive that declares more than a data set can
// hold, more than the disk has room for, or a data.db longer than itself.
void checkDeclaredSizes(const QString& archive, const QList<platform::ArchiveEntry>& entries, const QString& workFolder,
                        const QString& refused)
{
    const QString shown = native(archive);
    qint64 total = 0;
    qint64 dbSize = 0;
    QString dbName;
    for (const platform::ArchiveEntry& e : entries) {
        // An entry above the limit sets the total to just over it instead of being added, and the
        // loop throws as soon as the limit is passed. The sum therefore never grows beyond twice
        // the limit, whatever sizes the archive declares.
        total = e.size > kMaxDataSetBytes ? kMaxDataSetBytes + 1 : total + e.size;
        if (e.name.compare(QString::fromLatin1(kDatabaseFile), Qt::CaseInsensitive) == 0) {
            dbSize = e.size;
            // The entry's own spelling is kept, because the name was matched without regard to
            // case and is used below to read that entry.
            dbName = e.name;
        }
        if (total > kMaxDataSetBytes)
            throw Error(refused.arg(shown, QStringLiteral("its files would unpack to more than %1, more than any data set "
                                                          "holds. It is not a Tillvane backup, or it is damaged.")
                                               .arg(sizeForMessage(kMaxDataSetBytes))));
    }
    const QStorageInfo disk(workFolder);
    // Room for the unpacked files and a working copy of the database.
    const qint64 needed = total + dbSize + (1 << 20);
    // A disk that cannot tell its free space is not refused here; running out is then reported
    // while unpacking.
    if (disk.isValid() && disk.bytesAvailable() >= 0 && needed > disk.bytesAvailable())
        throw Error(QStringLiteral("The backup %1 cannot be unpacked: the disk holding the program folder %3 is too full (it "
                                   "needs %2 and has %4 free). Free some space on that disk, then try again.")
                        .arg(shown, sizeForMessage(needed), native(workFolder), sizeForMessage(disk.bytesAvailable())));
    QByteArray head;
    try {
        // The first 100 bytes are enough for the database header, so the length can be judged
        // before anything is unpacked.
        head = platform::readEntryStart(archive, dbName, 100);
    } catch (const Error& e) {
        throw Error(refused.arg(shown, e.text()), e.details());
    }
    const qint64 length = databaseLength(head);
    // A header that gives no length (-1) passes here and is left to the database checks after
    // unpacking. With a header saying 102400, an entry of 102500 bytes is refused for the bytes
    // after its end, and one of 90000 for a missing part.
    if (length >= 0 && length != dbSize)
        throw Error(refused.arg(shown, QStringLiteral("its %1 is %2 bytes long, but the data set in it is %3 bytes: %4. It is "
                                                      "not a backup as Tillvane writes them.")
                                           .arg(dbName)
                                           .arg(dbSize)
                                           .arg(length)
                                           .arg(length < dbSize ? QStringLiteral("other bytes follow its end")
                                                                : QStringLiteral("part of it is missing"))));
}

} // namespace

// A null call puts the system's own link() back.
void setLinkCall(LinkCall call) { linkCall = call ? call : &::link; }

// Drops each character that is not allowed and keeps the rest in order, so "Joe's Café 7" becomes
// "JoesCaf7". A result with nothing left is a null string, which a caller writing to the database
// must allow for.
QString cleanBackupName(const QString& typed)
{
    QString out;
    for (QChar c : typed)
        if (isAsciiLetterOrDigit(c) && out.size() < kBackupNameWidth)
            out += c;
    return out;
}

// Year first and zero-padded, so names with the same beginning sort by day: 5 March 2024 gives
// 2024_03_05.
QString zipDateSuffix(const QDate& day) { return day.toString(QStringLiteral("yyyy_MM_dd")); }

// No separator is put between the parts, and an empty backup name gives the date alone, which
// isValidZipName() accepts.
QString defaultZipName(const QString& backupName, const QDate& day) { return backupName.trimmed() + zipDateSuffix(day); }

// Letters, digits, minus and underscore leave no room for a dot, a space or a path separator, so
// the name cannot lead into another folder.
bool isValidZipName(const QString& zipName)
{
    if (zipName.isEmpty())
        return false;
    for (QChar c : zipName)
        if (!isAsciiLetterOrDigit(c) && c != u'-' && c != u'_')
            return false;
    return true;
}

DataSetArchive::~DataSetArchive() = default;

std::unique_ptr<DataSetArchive> makeDataSetArchive(store::Database& db, const QString& workFolder)
{
    std::unique_ptr<DataSetArchive> out(new DataSetArchive);
    // The folder belongs to the returned object, so archive.zip disappears when that object is
    // destroyed and must be copied out before then.
    out->dir_ = workDir(workFolder, shell::kZipWorkPrefix);
    // The snapshot has a subfolder of its own, apart from the zip that is packed from it.
    const QString snapshot = QDir(out->dir_->path()).filePath(QStringLiteral("snapshot"));
    if (!QDir().mkpath(snapshot))
        throw Error(QStringLiteral("No working folder can be made in %1.").arg(native(workFolder)));
    out->file_ = QDir(out->dir_->path()).filePath(QStringLiteral("archive.zip"));
    try {
        writeDataSetCopy(db, snapshot);
        // Only the database file goes in, at the top level under its plain name, which is the
        // layout checkDataSetArchive() demands.
        platform::packFiles(out->file_, {{QDir(snapshot).filePath(QString::fromLatin1(kDatabaseFile)), QString::fromLatin1(kDatabaseFile)}});
        // The finished zip is checked before it is handed out, so a bad one is reported now and
        // not at the retrieve.
        platform::checkArchive(out->file_);
    } catch (const Error& e) {
        // The work folder is hidden and goes with the failure: the message
        // names the program folder the user knows.
        const QString details = e.details().isEmpty() ? e.text() : e.text() + u'\n' + e.details();
        // Told apart from other failures because the cure is different: the full disk is the one
        // of the program folder, not the one the user chose for the backup.
        if (platform::isDiskFull(e))
            throw Error(QStringLiteral("The data cannot be packed: the disk holding the program folder %1 is full. Free some "
                                       "space on that disk, then try again.")
                            .arg(native(workFolder)),
                        details);
        throw Error(QStringLiteral("The data cannot be packed in the program folder %1: %2")
                        .arg(native(workFolder), QString(e.text()).replace(native(out->dir_->path()), native(workFolder))),
                    details);
    }
    return out;
}

void placeArchive(const QString& archive, const QString& folder, const QString& fileName, bool replace)
{
    // Tested first, so that a missing folder gets its own message and not the one about writing
    // below.
    if (!QFileInfo(folder).isDir())
        throw Error(QStringLiteral("The folder %1 is not there. Choose another folder, then try again.").arg(native(folder)));
    // What an earlier backup cut off left here goes first.
    shell::removeZipTargetLeftovers(folder);
    const QString target = QDir(folder).filePath(fileName);
    QString work;
    try {
        // The work file lies in the target folder itself, since a rename works only within one
        // file system. Until that rename the final name is untouched.
        work = platform::makeTempBeside(target);
    } catch (const Error&) {
        throw Error(QStringLiteral("The backup cannot be written into %1: Tillvane may not write there. Choose another "
                                   "folder, then try again.")
                        .arg(native(folder)));
    }
    try {
        // The copy is complete and verified before it gets its name, so a failure here leaves an
        // existing backup of that name as it was.
        fillWorkFile(archive, work, folder);
        // Tested again at the last moment: a file of that name may have come
        // since the question was asked.
        if (!replace)
            claimFreeName(work, target, fileName, folder);
        else if (std::rename(QFile::encodeName(work).constData(), QFile::encodeName(target).constData()) != 0) {
            // errno is saved before the message is built, as the calls that build it may change
            // it.
            const int code = errno;
            throw Error(QStringLiteral("%1 cannot be replaced: %2. Close any program that holds it, then try again.")
                            .arg(native(target), platform::writeFailureReason(code)),
                        systemError(code));
        }
    } catch (...) {
        // Whatever failed, the half-made file does not stay in the user's folder; the error then
        // goes on to the caller.
        QFile::remove(work);
        throw;
    }
}

bool onOtherVolume(const QString& path, const QString& reference)
{
    // A path whose volume cannot be determined counts as the same volume, so the user gets no
    // prompt about a drive.
    const QStorageInfo a(path), b(reference);
    if (!a.isValid() || !b.isValid())
        return false;
    // The mount point and the device are both compared; a difference in either makes it another
    // volume.
    return a.rootPath() != b.rootPath() || a.device() != b.device();
}

QString volumeOf(const QString& path)
{
    const QStorageInfo v(path);
    // Falls back to the path itself, so a message always has something to name.
    return v.isValid() ? native(v.rootPath()) : native(path);
}

UnpackedArchive::~UnpackedArchive() = default;
UnpackedArchive::UnpackedArchive(UnpackedArchive&&) noexcept = default;

UnpackedArchive checkDataSetArchive(const QString& archive, const QString& workFolder)
{
    // The tests run from cheap to costly: the list of entries, their names, the declared sizes,
    // the zip's contents, and only then unpacking and opening the database. The given archive is
    // only read; an error on the way drops the temporary folder with out.
    const QString shown = native(archive);
    const QString refused = QStringLiteral("The file %1 is not a backup that can be retrieved: %2\nNothing has been changed.");
    UnpackedArchive out;
    out.archive_ = archive;
    QList<platform::ArchiveEntry> entries;
    try {
        // This reads the list of entries; a file that is no zip at all is expected to fail here.
        entries = platform::archiveContents(archive);
    } catch (const Error& e) {
        throw Error(refused.arg(shown, e.text()), e.details());
    }
    QStringList names;
    QHash<QString, bool> isLink;
    for (const platform::ArchiveEntry& e : entries) {
        names << e.name;
        // Once any entry of a name is a link, the name stays marked, so a second plain entry of
        // the same name cannot clear the mark.
        isLink[e.name] = isLink.value(e.name) || e.link;
    }
    const QStringList allowed = dataSetFileNames();
    QSet<QString> seen;
    for (const QString& n : names) {
        // Names are judged before unpacking, because unpacking turns them into paths on the disk.
        const QString why = platform::unsafeEntryReason(n);
        if (!why.isEmpty())
            throw Error(refused.arg(shown, why + QStringLiteral(".")));
        // Both separators are tested, since a backslash is an ordinary character in a Linux file
        // name and may come from a zip made elsewhere.
        if (n.contains(u'/') || n.contains(u'\\'))
            throw Error(refused.arg(shown, QStringLiteral("the entry %1 is in a sub-folder; a backup holds only the data set's files.").arg(n)));
        if (!allowed.contains(n, Qt::CaseInsensitive))
            throw Error(refused.arg(shown, QStringLiteral("the entry %1 is not a file of a data set.").arg(n)));
        if (isLink.value(n))
            throw Error(refused.arg(shown, QStringLiteral("its entry %1 is a link, which a backup never holds.").arg(n)));
        // Compared in lower case: data.db and DATA.DB would be two files here, and which of them
        // is the database would be unclear.
        if (seen.contains(n.toLower()))
            throw Error(refused.arg(shown, QStringLiteral("the name %1 is in it twice.").arg(n)));
        seen.insert(n.toLower());
    }
    // seen holds lower-case names, so this test relies on kDatabaseFile being written in lower
    // case.
    if (!seen.contains(QString::fromLatin1(kDatabaseFile)))
        throw Error(refused.arg(shown, QStringLiteral("it holds no %1.").arg(QString::fromLatin1(kDatabaseFile))));
    // Comes after the name tests, which make sure that exactly one database entry is there for it
    // to measure.
    checkDeclaredSizes(archive, entries, workFolder, refused);
    try {
        platform::checkArchive(archive);
    } catch (const Error& e) {
        throw Error(refused.arg(shown, e.text()), e.details());
    }

    // The work folder is hidden: a message names the program folder the user
    // knows, and the technical text goes under the details.
    const QString noRoom = QStringLiteral("The backup %1 cannot be unpacked: the disk holding the program folder %2 is full. Free "
                                          "some space on that disk, then try again.")
                               .arg(shown, native(workFolder));
    out.dir_ = workDir(workFolder, shell::kUnpackWorkPrefix);
    // Reads out.dir_, so it may be called only after the working folder has been made. The cause's
    // own details are kept below its text.
    auto details = [&](const Error& e) {
        return QString(e.details().isEmpty() ? e.text() : e.text() + u'\n' + e.details()).replace(native(out.dir_->path()), native(workFolder));
    };
    try {
        platform::unpackArchive(archive, out.dir_->path());
        // The entry may be spelled DATA.DB, so the real path is looked up instead of being put
        // together from the constant.
        out.db_ = platform::findCaseless(out.dir_->path(), QString::fromLatin1(kDatabaseFile));
    } catch (const Error& e) {
        if (platform::isDiskFull(e))
            throw Error(noRoom, details(e));
        throw Error(refused.arg(shown, QString(e.text()).replace(native(out.dir_->path()), native(workFolder))), details(e));
    }
    try {
        // Works on the unpacked copy, so whatever it changes there does not touch the user's
        // archive. It comes before the check that reads the database.
        settleDatabase(out.db_);
    } catch (const Error& e) {
        if (platform::isDiskFull(e))
            throw Error(noRoom, details(e));
        throw Error(QStringLiteral("The file %1 is not a Tillvane backup, or it is damaged, so it cannot be retrieved. Choose another "
                                   "backup; nothing has been changed.")
                        .arg(shown),
                    details(e));
    }
    try {
        // The result is kept for the caller, which shows the business name and version in its
        // question before anything is placed.
        out.info_ = checkSourceDatabase(out.db_, archive);
    } catch (const DamagedDataSet& e) {
        // This handler has to stand before the one for Error, which would otherwise take the
        // exception first and lose the clearer message about damage.
        throw Error(QStringLiteral("The backup %1 is damaged, so it cannot be retrieved. Choose another backup; nothing has been "
                                   "changed.")
                        .arg(shown),
                    details(e));
    } catch (const Error& e) {
        if (platform::isDiskFull(e))
            throw Error(noRoom, details(e));
        throw Error(refused.arg(shown, QString(e.text()).replace(native(out.dir_->path()), native(workFolder))), details(e));
    }
    return out;
}

void placeUnpackedArchive(UnpackedArchive& unpacked, const QString& folder)
{
    // Refuses an object that holds no unpacked data, which includes one that has already been
    // placed, since both members are cleared below.
    if (!unpacked.dir_ || unpacked.db_.isEmpty())
        throw Error(QStringLiteral("The archive has not been checked, so nothing has been copied."));
    // Must come before the reset, because db_ points into the temporary folder. If it throws, the
    // object is left unchanged.
    placeDataSetFile(unpacked.db_, folder);
    // The unpacked copy is no longer needed and is deleted now, without waiting for the caller's
    // object to go.
    unpacked.dir_.reset();
    unpacked.db_.clear();
}

} // namespace tv::backups
