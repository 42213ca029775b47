/*
 * Gives the rest of the program its file operations: whole copies, renames, deletions, folder
 * creation, caseless lookup and name checks, with failures thrown as Error or WriteError and
 * carrying readable paths. Content is first written in full to a second file beside its target and
 * only then moved onto the target's name, so an interrupted write does not leave a half-written
 * target. writeAll does the byte writing for both the copies and writeFileWhole, and
 * writeFailureReason words the errno it hands back. Functions keep no state between calls; what
 * they share is the file system.
 */
#include "platform/files.h"

#include "store/error.h"
#include "store/messagetext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tv::platform {

namespace {
QString native(const QString& p) { return QDir::toNativeSeparators(p); }

// Copies from into temp (created or truncated) with every write checked, so a
// full disk is reported as such. Throws Error for a source that cannot be
// read and WriteError for a target that cannot be written; temp is removed.
void copyBytes(const QString& from, const QString& temp, const QString& shownTarget)
{
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        const int err = errno;
        throw Error(QStringLiteral("The file %1 cannot be read.").arg(native(from)),
                    QStringLiteral("%1: %2").arg(native(from), QString::fromLocal8Bit(std::strerror(err))));
    }
    // Mode 0600 belongs to a newly created copy, so a source's read-only flag is not carried over.
    // The result is tested only after fail is defined, because fail must also cope with out being
    // negative.
    const int out = ::open(QFile::encodeName(temp).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // Does not return: it closes what is open, removes the partial copy and throws. The errno
    // comes in as an argument, so it is read before close and remove can overwrite it. The message
    // names the final target, the details name the temporary file.
    auto fail = [&](int err) {
        ::close(in);
        if (out >= 0)
            ::close(out);
        QFile::remove(temp);
        throw WriteError(QStringLiteral("%1 cannot be written: %2.").arg(native(shownTarget), writeFailureReason(err)), err,
                         QStringLiteral("%1: %2").arg(native(temp), QString::fromLocal8Bit(std::strerror(err))));
    };
    if (out < 0)
        fail(errno);
    std::vector<char> buf(1 << 16);
    for (;;) {
        const ssize_t n = ::read(in, buf.data(), buf.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Saved first, because the close and remove calls below may change errno.
            const int err = errno;
            ::close(in);
            ::close(out);
            QFile::remove(temp);
            throw Error(QStringLiteral("The file %1 cannot be read.").arg(native(from)),
                        QStringLiteral("%1: %2").arg(native(from), QString::fromLocal8Bit(std::strerror(err))));
        }
        // A read of zero bytes is the end of the file; an empty source therefore leaves an empty
        // copy.
        if (n == 0)
            break;
        if (const int err = writeAll(out, buf.data(), n))
            fail(err);
    }
    // A disk that defers its writes reports the lack of room only here.
    if (::fsync(out) != 0 && errno != EINVAL && errno != EROFS)
        fail(errno);
    ::close(in);
    // fail cannot be used here: both descriptors have already been given to close, and it would
    // close them a second time.
    if (::close(out) != 0) {
        const int err = errno;
        QFile::remove(temp);
        throw WriteError(QStringLiteral("%1 cannot be written: %2.").arg(native(shownTarget), writeFailureReason(err)), err);
    }
}
} // namespace

int writeAll(int fd, const char* data, qsizetype size)
{
    // done counts the bytes already taken. If write takes 60 of 100 bytes, the next round starts
    // at data + 60 and asks for 40. A size of zero makes no write at all and returns 0.
    for (qsizetype done = 0; done < size;) {
        const ssize_t w = ::write(fd, data + done, size_t(size - done));
        if (w < 0 && errno == EINTR)
            continue;
        // A result of zero leaves errno unset, so ENOSPC stands in for it; going round again
        // instead could loop forever.
        if (w <= 0)
            return w < 0 ? errno : ENOSPC;
        done += w;
    }
    return 0;
}

QString writeFailureReason(int err)
{
    // A used-up quota reads as a full disk, and a read-only file system as a refused permission,
    // since these are the words a user can act on.
    switch (err) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("the disk is full");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("permission to write is refused");
    default:
        return QString::fromLocal8Bit(std::strerror(err));
    }
}

bool isDiskFull(const Error& e)
{
    // A WriteError is decided by its errno alone; the text search below serves the other errors,
    // which carry no number.
    if (const auto* w = dynamic_cast<const WriteError*>(&e))
        return w->err() == ENOSPC || w->err() == EDQUOT;
    // SQLite's own text for its full-disk error, which the store keeps in the
    // details; the system's text for ENOSPC where a write's errno was kept.
    return e.details().contains(QLatin1String("database or disk is full"))
        || e.details().contains(QString::fromLocal8Bit(std::strerror(ENOSPC)));
}

QString findCaseless(const QString& dir, const QString& name)
{
    const QDir d(dir);
    for (const QString& entry : d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        // Only the entry is trimmed, so name must come without outer blanks. An entry " Data "
        // matches "data", four characters each, and the path returned keeps the entry's real
        // spelling with its blanks.
        const QString t = entry.trimmed();
        if (t.size() == name.size() && t.compare(name, Qt::CaseInsensitive) == 0)
            return d.filePath(entry);
    }
    return QString();
}

QString pathCaseless(const QString& dir, const QString& name)
{
    const QString found = findCaseless(dir, name);
    return found.isEmpty() ? QDir(dir).filePath(name) : found;
}

void copyFolderFiles(const QString& from, const QString& to)
{
    const QDir src(from);
    if (!src.exists())
        throw Error(QStringLiteral("The folder %1 is missing.").arg(QDir::toNativeSeparators(from)));
    if (!QDir().mkpath(to))
        throw Error(QStringLiteral("The folder %1 cannot be created.").arg(QDir::toNativeSeparators(to)));
    // Only files directly in the folder are copied; sub-folders are not entered. A failure stops
    // the loop, and files copied before it stay in their new place.
    for (const QFileInfo& fi : src.entryInfoList(QDir::Files | QDir::NoDotAndDotDot)) {
        const QString target = QDir(to).filePath(fi.fileName());
        const QString temp = target + QStringLiteral(".copying");
        // Clears a copy left behind by an earlier run, so that copyBytes creates the file anew
        // with its own mode.
        QFile::remove(temp);
        copyBytes(fi.absoluteFilePath(), temp, target);
        QFile::setPermissions(temp, QFile::permissions(temp) | QFileDevice::WriteOwner);
        // QFile::rename refuses a name that is taken, so the old file has to go first. This comes
        // after copyBytes, so a full disk or an unreadable source has thrown before the old file
        // is touched.
        QFile::remove(target);
        if (!QFile::rename(temp, target)) {
            QFile::remove(temp);
            throw Error(QStringLiteral("The file %1 cannot be written in %2.").arg(fi.fileName(), QDir::toNativeSeparators(to)));
        }
    }
}

QString unsafeNameReason(const QString& name, const QStringList& reserved)
{
    // The checks look at the trimmed name, but the caller's string is not changed; a caller that
    // wants the blanks gone must trim it as well.
    const QString t = name.trimmed();
    if (t.isEmpty())
        return QStringLiteral("A name cannot be blank.");
    for (const QChar c : t) {
        if (c == u'/' || c == u'\\' || c == u':')
            return QStringLiteral("The name %1 may not contain / \\ or :.").arg(quoteField(t));
        // Catches a tab or line break inside the name. Those at its ends are already trimmed away.
        if (c.unicode() < 32 || c.unicode() == 127)
            return QStringLiteral("The name %1 contains a control character.").arg(quoteField(t));
    }
    if (t == QLatin1String(".") || t == QLatin1String(".."))
        return QStringLiteral("The name %1 is not allowed.").arg(quoteField(t));
    for (const QString& r : reserved)
        if (r.trimmed().compare(t, Qt::CaseInsensitive) == 0)
            return QStringLiteral("The name %1 is reserved for the program.").arg(quoteField(t));
    return QString();
}

void requireSafeName(const QString& name, const QStringList& reserved)
{
    const QString why = unsafeNameReason(name, reserved);
    if (!why.isEmpty())
        throw Error(why);
}

QStringList subfolders(const QString& dir)
{
    QStringList out = QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    // Names that differ only in case compare as equal at first, so the plain comparison breaks the
    // tie and gives a fixed order: "Alpha", "alpha", "Beta".
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return out;
}

void copyFile(const QString& from, const QString& to)
{
    // A folder fails this test too, so it is reported as a missing file.
    if (!QFileInfo(from).isFile())
        throw Error(QStringLiteral("The file %1 is missing.").arg(native(from)));
    const QString temp = to + QStringLiteral(".copying");
    QFile::remove(temp);
    copyBytes(from, temp, to);
    QFile::setPermissions(temp, QFile::permissions(temp) | QFileDevice::WriteOwner);
    // An absent target is no failure, hence the existence test first. When the old file cannot be
    // removed, the finished copy is discarded and the old file stays.
    if (QFileInfo::exists(to) && !QFile::remove(to)) {
        QFile::remove(temp);
        throw Error(QStringLiteral("The file %1 cannot be replaced.").arg(native(to)));
    }
    if (!QFile::rename(temp, to)) {
        QFile::remove(temp);
        throw Error(QStringLiteral("The file %1 cannot be written.").arg(native(to)));
    }
}

void renameFile(const QString& from, const QString& to)
{
    if (!QFileInfo::exists(from))
        throw Error(QStringLiteral("The file %1 is missing.").arg(native(from)));
    // Tested separately so that a taken name gets its own message instead of the general one for a
    // failed rename.
    if (QFileInfo::exists(to))
        throw Error(QStringLiteral("The file %1 already exists.").arg(native(to)));
    if (!QFile::rename(from, to))
        throw Error(QStringLiteral("The file %1 cannot be renamed to %2.").arg(native(from), native(to)));
}

void removeFile(const QString& path)
{
    const QFileInfo fi(path);
    // exists() follows a link and is false when the link's goal is gone. The second test lets such
    // a dangling link still be deleted.
    if (!fi.exists() && !fi.isSymLink())
        return;
    if (fi.isDir())
        throw Error(QStringLiteral("%1 is a folder, not a file.").arg(native(path)));
    if (!QFile::remove(path))
        throw Error(QStringLiteral("The file %1 cannot be deleted.").arg(native(path)));
}

void removeFolder(const QString& path)
{
    QDir d(path);
    if (!d.exists())
        return;
    // Deletion goes on past entries that cannot be removed, so after this error part of the folder
    // may already be gone.
    if (!d.removeRecursively())
        throw Error(QStringLiteral("The folder %1 cannot be deleted completely.").arg(native(path)));
}

void makeFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        throw Error(QStringLiteral("The folder %1 cannot be created.").arg(native(path)));
}

void writeFileWhole(const QString& path, const QByteArray& bytes)
{
    // This call is outside fail: when no temporary file can be made, its plain Error goes to the
    // caller and there is nothing to remove.
    const QString temp = makeTempBeside(path);
    auto fail = [&](int err) {
        QFile::remove(temp);
        throw WriteError(QStringLiteral("The file %1 cannot be written: %2.").arg(native(path), writeFailureReason(err)), err,
                         QStringLiteral("%1: %2").arg(native(temp), QString::fromLocal8Bit(std::strerror(err))));
    };
    // There is no O_CREAT, because makeTempBeside has already created the file and set its
    // permissions.
    const int out = ::open(QFile::encodeName(temp).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (out < 0)
        fail(errno);
    if (const int err = writeAll(out, bytes.constData(), bytes.size())) {
        ::close(out);
        fail(err);
    }
    // EINVAL and EROFS mean that this kind of file cannot be flushed, not that data was lost, so
    // they are let through.
    if (::fsync(out) != 0 && errno != EINVAL && errno != EROFS) {
        const int err = errno;
        ::close(out);
        fail(err);
    }
    if (::close(out) != 0)
        fail(errno);
    // Unlike QFile::rename, the system call replaces an existing target in one step, so nothing
    // has to be deleted first. It works only within one file system, which the shared folder
    // provides.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0)
        fail(errno);
}

void writeTextFile(const QString& path, const QString& text) { writeFileWhole(path, text.toUtf8()); }

QString makeTempBeside(const QString& target)
{
    const QFileInfo info(target);
    if (!QDir().mkpath(info.absolutePath()))
        throw Error(QStringLiteral("The folder %1 cannot be created.").arg(QDir::toNativeSeparators(info.absolutePath())));
    QTemporaryFile t(info.absoluteFilePath() + QStringLiteral(".XXXXXX.part"));
    if (!t.open())
        throw Error(QStringLiteral("The folder %1 cannot be written to.").arg(QDir::toNativeSeparators(info.absolutePath())));
    // Without this the destructor would delete the file on return. The handle still closes then,
    // so the caller gets a name to open again, and has to rename or remove the file itself.
    t.setAutoRemove(false);
    // A temporary file is made for its owner alone; the file it becomes is
    // the user's like any other, so it takes the permissions the umask gives.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(t.handle(), 0666 & ~mask);
    return t.fileName();
}

} // namespace tv::platform
