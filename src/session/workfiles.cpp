/*
 * Recognises by name alone what interrupted work left behind, and deletes it. Each predicate tests
 * one bare name, without its folder, against one family of work names. The two removal functions
 * list a folder, pass the names through the predicate that fits that folder, and return the names
 * whose deletion succeeded. workFolderTemplate builds names of the form isProgramWorkFolder
 * accepts, so the two must stay in step.
 */
#include "session/workfiles.h"

#include "session/session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <functional>

namespace tv::shell {

namespace {

// The pattern is anchored at both ends, so the whole name has to fit: ".zip-a1B2c3" is a match for
// the zip prefix, ".zip-a1B2c3d" is not.
bool matches(const QString& name, const QString& pattern)
{
    const QRegularExpression re(QRegularExpression::anchoredPattern(pattern));
    return re.match(name).hasMatch();
}

// Six letters or digits, as QTemporaryDir and QTemporaryFile fill "XXXXXX".
const char* const kRandom = "[A-Za-z0-9]{6}";

// Hidden entries are asked for because the work names mostly begin with a dot, which Unix systems
// treat as hidden.
QStringList entries(const QString& dir, QDir::Filters kind)
{
    return QDir(dir).entryList(kind | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

} // namespace

QString workFolderTemplate(const QString& root, const char* prefix)
{
    return QDir(root).filePath(QLatin1String(prefix) + QStringLiteral("XXXXXX"));
}

bool isProgramWorkFolder(const QString& name)
{
    if (name == QLatin1String(kSeedingWorkFolder))
        return true;
    // The prefixes are escaped because their leading dot would otherwise stand for any character.
    for (const char* prefix : {kRetrieveWorkPrefix, kZipWorkPrefix, kUnpackWorkPrefix, kSafetyWorkPrefix})
        if (matches(name, QRegularExpression::escape(QLatin1String(prefix)) + QLatin1String(kRandom)))
            return true;
    return false;
}

bool isPartialFile(const QString& name)
{
    // At least one character must come before the random part: "a.txt.Ab12Cd.part" matches,
    // ".Ab12Cd.part" does not.
    return matches(name, QStringLiteral(".+\\.") + QLatin1String(kRandom) + QRegularExpression::escape(QLatin1String(kPartSuffix)));
}

bool isDataWorkFile(const QString& name)
{
    const QString staging = QLatin1String(kRetrieveStagingFile);
    return name == staging || name == staging + QStringLiteral("-journal") || name == staging + QStringLiteral(".copying")
        || isPartialFile(name);
}

bool isStaleSuperJournal(const QString& name)
{
    // SQLite names a super-journal "<database>-mj", six hex digits, "9" and two more.
    return matches(name, QStringLiteral("data\\.db-mj[0-9A-F]{6}9[0-9A-F]{2}"));
}

bool isBackupWorkFile(const QString& name)
{
    const QString partial = QLatin1String(kBackupPartialFile);
    return name == partial || name == partial + QStringLiteral("-journal");
}

bool isZipTargetWorkFile(const QString& name)
{
    // The zip name may hold only letters, digits, "_" and "-", so "my farm.zip.Ab12Cd.part" is
    // left alone.
    return matches(name, QStringLiteral("[A-Za-z0-9_-]+\\.zip\\.") + QLatin1String(kRandom) + QRegularExpression::escape(QLatin1String(kPartSuffix)));
}

QStringList removeWorkLeftovers(const ProgramFolder& folder)
{
    QStringList removed;
    const QString root = folder.root();
    // A symbolic link with a work folder's name is skipped, so that nothing is deleted through it
    // in the folder it points to.
    for (const QString& n : entries(root, QDir::Dirs))
        if (isProgramWorkFolder(n) && !QFileInfo(QDir(root).filePath(n)).isSymLink() && QDir(QDir(root).filePath(n)).removeRecursively())
            removed << n;
    // The name is tested before the removal is tried, and a file is listed only when its removal
    // succeeded. A missing folder counts as having no leftovers.
    auto removeFiles = [&](const QString& dir, const QString& shownDir, const std::function<bool(const QString&)>& ours) {
        if (dir.isEmpty() || !QFileInfo(dir).isDir())
            return;
        for (const QString& n : entries(dir, QDir::Files))
            if (ours(n) && QFile::remove(QDir(dir).filePath(n)))
                removed << (shownDir.isEmpty() ? n : shownDir + u'/' + n);
    };
    removeFiles(root, QString(), isPartialFile);
    // Any sub-folder may hold backups, so all are searched except those whose name starts with a
    // dot.
    for (const QString& n : entries(root, QDir::Dirs))
        if (!n.startsWith(u'.'))
            removeFiles(QDir(root).filePath(n), n, isBackupWorkFile);
    removeFiles(folder.exportDir(), QStringLiteral("EXPORT"), isPartialFile);
    const QString data = folder.data();
    removeFiles(data, QStringLiteral("data"), isDataWorkFile);
    // A super-journal outlives its transaction when the program stops in the
    // middle of a commit over data.db and work.db. By now data.db has been
    // opened, so its own journal has been played back; with that journal gone
    // nothing can still need the super-journal.
    if (!QFileInfo::exists(QDir(data).filePath(QStringLiteral("data.db-journal"))))
        removeFiles(data, QStringLiteral("data"), isStaleSuperJournal);
    return removed;
}

QStringList removeZipTargetLeftovers(const QString& folder)
{
    QStringList removed;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return removed;
    for (const QString& n : entries(folder, QDir::Files))
        if (isZipTargetWorkFile(n) && QFile::remove(QDir(folder).filePath(n)))
            removed << n;
    return removed;
}

} // namespace tv::shell
