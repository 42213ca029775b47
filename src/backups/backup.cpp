/*
 * Copies the open data set into backup folders, deletes such folders, and swaps database files in
 * place, which the retrieve uses too. backupInto and saveSafetyCopy both go through
 * writeDataSetCopy: it writes a partial file, has checkDataSetCopy examine it, and passes it to
 * placeDataSetFile, which renames it to its final name. Until that rename the folder's earlier
 * backup stays in place, so a failure at an earlier step costs only the partial file. The
 * functions share the list from dataSetFileNames, whose first entry must be the database and the
 * rest its companions.
 */
#include "backups/backup.h"

#include "backups/folders.h"
#include "platform/files.h"
#include "session/session.h"
#include "session/workfiles.h"
#include "store/database.h"
#include "store/error.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

namespace tv::backups {

namespace {

QString native(const QString& p) { return QDir::toNativeSeparators(p); }

// rename(2) replaces an existing target in one step, so a reader of the
// folder sees either the old backup or the new one, never a mixture.
bool replaceFile(const QString& from, const QString& to, QString* why)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    if (why)
        *why = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

// Failures are ignored, so a caller that needs the name free has to test for the file afterwards,
// as writeDataSetCopy does before it copies.
void removeQuietly(const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

} // namespace

// The order matters: placeDataSetFile takes entry 0 as the database, and the loops that start at 1
// treat the rest as companions.
QStringList dataSetFileNames()
{
    return {QStringLiteral("data.db"), QStringLiteral("data.db-journal"), QStringLiteral("data.db-wal"), QStringLiteral("data.db-shm")};
}

namespace {
// For example data.db-wal becomes .data.db-wal.old, a name SQLite does not look for beside
// data.db.
QString asideName(const QString& companion) { return QStringLiteral(".") + companion + QStringLiteral(".old"); }
} // namespace

QStringList backupWorkFileNames()
{
    const QString partial = QString::fromLatin1(kPartialCopyFile);
    QStringList out{partial, partial + QStringLiteral("-journal")};
    const QStringList names = dataSetFileNames();
    for (int i = 1; i < names.size(); ++i)
        out << asideName(names[i]);
    return out;
}

// Only plain files under the known names are removed; a directory that bears one of them stays and
// is reported in kept. The first file that cannot be removed ends the work with an error, before
// the folder itself is touched.
FolderDeletion deleteBackupFolder(const QString& root, const QString& name)
{
    const QString folder = backupFolderPath(root, name, FolderUse::Delete);
    for (const QString& n : dataSetFileNames() + backupWorkFileNames()) {
        const QString found = platform::findCaseless(folder, n);
        if (!found.isEmpty() && QFileInfo(found).isFile() && !QFile::remove(found))
            throw Error(QStringLiteral("The file %1 cannot be deleted, so the folder %2 is kept.").arg(native(found), normaliseFolderName(name)));
    }
    FolderDeletion out;
    // Hidden and system entries are listed too: rmdir would fail on them, and the user should
    // learn what keeps the folder.
    out.kept = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    if (out.kept.isEmpty()) {
        // The name comes from the path that was found, not from the argument, because the folder
        // on disk may be written in another letter case.
        if (!QDir(root).rmdir(QFileInfo(folder).fileName()))
            throw Error(QStringLiteral("The folder %1 cannot be removed from %2.").arg(normaliseFolderName(name), native(root)));
        out.removed = true;
    }
    return out;
}

void checkDataSetCopy(const QString& dbFile)
{
    store::Database c;
    c.open(dbFile, true);
    const QList<QVariantMap> report = c.rows(QStringLiteral("PRAGMA integrity_check"));
    // A sound database gives a single row "ok"; otherwise the rows describe the problems, and the
    // first is quoted. Taking the first key avoids relying on the column's name.
    const QString first = report.isEmpty() ? QString() : report.first().value(report.first().firstKey()).toString();
    if (first != QLatin1String("ok"))
        throw Error(QStringLiteral("The copy %1 is damaged (%2).").arg(native(dbFile), first.isEmpty() ? QStringLiteral("no report") : first));
    // The table is looked for first, because counting rows in a missing table would raise an SQL
    // error instead of this message.
    if (!c.tableExists(QStringLiteral("general")) || c.scalar(QStringLiteral("SELECT count(*) FROM general")).toInt() < 1)
        throw Error(QStringLiteral("The copy %1 holds no business record.").arg(native(dbFile)));
    c.close();
}

void writeDataSetCopy(store::Database& db, const QString& folder)
{
    const QFileInfo dir(folder);
    if (!dir.isDir())
        throw Error(QStringLiteral("The backup folder %1 is missing.").arg(native(folder)));
    // Canonical paths resolve links, so a folder that merely links to the data folder is refused
    // as well. Without this the copy would be renamed over the live database while its connection
    // is open.
    if (dir.canonicalFilePath() == QFileInfo(QFileInfo(db.path()).absolutePath()).canonicalFilePath())
        throw Error(QStringLiteral("The data cannot be backed up into its own folder %1.").arg(native(folder)));

    // Both places are filled by one arg call with two arguments, so a percent sign in a folder
    // name is not taken for a placeholder.
    const QString failed = QStringLiteral("The backup into %1 failed: %2\nThe previous backup in that folder is unchanged.");
    const QString partial = QDir(folder).filePath(QString::fromLatin1(kPartialCopyFile));
    removeQuietly(partial); // left by a run that was cut off
    // VACUUM INTO refuses a target that already has content, so a leftover that could not be
    // removed is reported here in plain words.
    if (QFileInfo::exists(partial))
        throw Error(failed.arg(native(folder), QStringLiteral("the file %1 cannot be replaced.").arg(native(partial))));

    // 1. A consistent copy, taken on the open connection.
    try {
        // Only main is copied, not the attached work database. SQLite refuses VACUUM inside a
        // transaction, so the caller must have none open on this connection.
        db.exec(QStringLiteral("VACUUM main INTO ?"), {partial});
    } catch (const Error& e) {
        removeQuietly(partial);
        // The failure is the target's (its disk or its permissions), not the
        // data set's, whatever the driver's message names.
        throw Error(failed.arg(native(folder), platform::isDiskFull(e)
                                                   ? QStringLiteral("the disk holding it is full. Free some space on that disk, then try again.")
                                                   : QStringLiteral("the copy cannot be written there. Free some space on that "
                                                                    "disk, or choose a folder Tillvane may write, then try again.")),
                    e.details().isEmpty() ? e.text() : e.details());
    }

    // 2. The copy is a backup, so it needs none itself; then it is checked.
    try {
        {
            // This connection is closed before checkDataSetCopy opens the file, so the check sees
            // the copy in its final state.
            store::Database c;
            c.open(partial, true);
            // Rollback journal mode leaves the closed copy as one file with no -wal beside it, so
            // renaming that file moves the whole database.
            c.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
            c.exec(QStringLiteral("UPDATE general SET num46=0"));
            c.close();
        }
        checkDataSetCopy(partial);
    } catch (const Error& e) {
        removeQuietly(partial);
        throw Error(failed.arg(native(folder), e.text()));
    }

    // 3. Put in place.
    try {
        placeDataSetFile(partial, folder);
    } catch (const Error& e) {
        removeQuietly(partial);
        throw Error(failed.arg(native(folder), e.text()));
    }
}

void placeDataSetFile(const QString& checkedFile, const QString& folder)
{
    // Companions of the old database would be read together with the new
    // one, so they are moved aside first and put back if the new file cannot
    // take its place.
    QList<QPair<QString, QString>> aside;
    // Undoes the renames made so far; its own failures are not reported, since the caller is
    // already about to throw the first error.
    auto putBack = [&aside] {
        for (const auto& [was, now] : aside)
            replaceFile(now, was, nullptr);
    };
    const QStringList names = dataSetFileNames();
    for (int i = 1; i < names.size(); ++i) {
        // The path as found is remembered, so putting the file back also restores its letter case.
        const QString companion = platform::findCaseless(folder, names[i]);
        if (companion.isEmpty())
            continue;
        const QString moved = QDir(folder).filePath(asideName(names[i]));
        QFile::remove(moved);
        QString why;
        if (!replaceFile(companion, moved, &why)) {
            putBack();
            throw Error(QStringLiteral("%1 cannot be replaced (%2).").arg(native(companion), why));
        }
        // Added only after the rename has succeeded, so putBack touches just the files that really
        // moved. If the second companion fails, the first alone is returned.
        aside << qMakePair(companion, moved);
    }
    const QString target = platform::pathCaseless(folder, names[0]);
    QString why;
    if (!replaceFile(checkedFile, target, &why)) {
        putBack();
        throw Error(QStringLiteral("%1 cannot be replaced (%2).").arg(native(target), why));
    }
    // The new database is in place by now, so a companion that cannot be deleted is no error;
    // under its aside name it does no harm to the new file.
    for (const auto& moved : aside)
        QFile::remove(moved.second);
}

void backupInto(shell::Session& s, const QString& folder)
{
    // Throws on failure, so the flag below is cleared only after the copy stands in the folder.
    // The copy's own flag was cleared separately inside writeDataSetCopy.
    writeDataSetCopy(s.db, folder);
    store::Transaction t(s.db, store::Transaction::LeavesChangeFlag);
    s.db.exec(QStringLiteral("UPDATE general SET num46=0"));
    t.commit();
}

QString safetyFolderName(const QString& root, const QDateTime& at)
{
    const QString base = QStringLiteral("SAFETY ") + at.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    QString name = base;
    // The loop ends only if every character passes checkNewFolderName, which accepts codes 32 to
    // 90 with some exceptions. Capitals, digits, blanks, hyphens and brackets all pass, so only a
    // name already taken leads to another turn.
    for (int n = 2; !checkNewFolderName(root, name).ok(); ++n)
        name = QStringLiteral("%1 (%2)").arg(base).arg(n);
    return name;
}

QString saveSafetyCopy(shell::Session& s, const QDateTime& at)
{
    const QString root = s.folder.root();
    const QString name = safetyFolderName(root, at);
    // Written under a hidden work name and renamed once complete: a copy cut
    // off part-way is never listed as a backup folder, and the next start
    // removes it.
    QTemporaryDir work(shell::workFolderTemplate(root, shell::kSafetyWorkPrefix));
    if (!work.isValid())
        throw Error(QStringLiteral("The folder %1 for a copy of the current data cannot be created in %2, so nothing has been changed.")
                        .arg(name, native(root)));
    const QString folder = QDir(root).filePath(name);
    try {
        writeDataSetCopy(s.db, work.path());
        QString why;
        // Tested explicitly because rename can silently replace an existing empty directory.
        if (QFileInfo::exists(folder))
            throw Error(QStringLiteral("A folder %1 has appeared in the meantime.").arg(name));
        if (!replaceFile(work.path(), folder, &why))
            throw Error(QStringLiteral("The folder %1 cannot be made (%2).").arg(name, why));
    } catch (const Error& e) {
        if (platform::isDiskFull(e))
            throw Error(QStringLiteral("The current data could not be saved into a new folder %1: the disk holding the program "
                                       "folder %2 is full. Free some space on that disk, then try again.")
                            .arg(name, native(root)),
                        e.details().isEmpty() ? e.text() : e.details());
        // The inner message names the hidden work folder; its path is exchanged for that of the
        // folder the user was to get.
        throw Error(QStringLiteral("The current data could not be saved into a new folder %1, so nothing has been changed.\n%2")
                        .arg(name, QString(e.text()).replace(native(work.path()), native(folder))),
                    e.details());
    }
    // The work folder has become the backup, so its automatic removal is switched off. On the
    // error paths above it stays on, and the unfinished folder disappears with the object.
    work.setAutoRemove(false);
    // A work folder is made for its owner alone; the backup folder it becomes
    // takes the permissions any new folder gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(QFile::encodeName(folder).constData(), 0777 & ~mask);
    return folder;
}

QString rememberedFolder(store::Database& db)
{
    return db.scalar(QStringLiteral("SELECT mfile FROM general LIMIT 1")).toString().trimmed();
}

} // namespace tv::backups
