#include "backups/folders.h"

#include "platform/files.h"
#include "store/error.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace tv::backups {

namespace {

// Folders of the program and of the installations it came from, never
// backup folders whatever the screen. DEMO holds the accounting data set of
// the recalculation of totals: a backup written into it would overwrite that
// set, and its database is no business data set to retrieve.
const char* const kProgramFolders[] = {".",        "..",     "FORMS",  "LIBS",  "MENUS",  "PROGS", "REPORTS",
                                       "SYSDATA",  "BMPS",   "QRIMPORT", "QREXPORT", "SETUP", "EXPORT", "DATA",
                                       "INPUT",    "OUTPUT", "BIN",    "AUTOENTRY", "DEMO"};

QString key(const QString& name) { return name.trimmed().toUpper(); }

} // namespace

QStringList reservedFolderNames(FolderUse use)
{
    QStringList out;
    for (const char* n : kProgramFolders)
        out << QString::fromLatin1(n);
    // The demonstration set may be retrieved, but nothing is written into it.
    if (use != FolderUse::RetrieveSource)
        out << QStringLiteral("DEMOBKUP");
    return out;
}

bool isReservedFolderName(const QString& name, FolderUse use) { return reservedFolderNames(use).contains(key(name)); }

QStringList listBackupFolders(const QString& root, FolderUse use)
{
    QStringList out;
    const QDir d(root);
    for (const QString& entry : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString name = key(entry);
        if (name.isEmpty() || isReservedFolderName(name, use) || out.contains(name))
            continue;
        out << name;
    }
    // Character-code order (upper-case names, so "B2" before "BACKUP").
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; });
    return out;
}

QString backupFolderPath(const QString& root, const QString& name, FolderUse use)
{
    const QString n = key(name);
    if (n.isEmpty())
        throw Error(QStringLiteral("No folder has been chosen."));
    if (n == QLatin1String(".") || n == QLatin1String("..") || n.contains('/') || n.contains('\\'))
        throw Error(QStringLiteral("\"%1\" is not the name of a backup folder.").arg(name.trimmed()));
    if (isReservedFolderName(n, use))
        throw Error(QStringLiteral("The folder %1 belongs to the program and cannot be used for backups.").arg(n));
    const QString found = platform::findCaseless(root, n);
    if (found.isEmpty() || !QFileInfo(found).isDir())
        throw Error(QStringLiteral("The folder %1 is no longer in %2.").arg(n, QDir::toNativeSeparators(root)));
    return found;
}

QString normaliseFolderName(const QString& typed) { return key(typed); }

NameProblem checkNewFolderName(const QString& root, const QString& typed)
{
    const QString name = normaliseFolderName(typed);
    if (isReservedFolderName(name, FolderUse::NewFolder))
        return {QStringLiteral("Checking folder name"), QStringLiteral("This folder name can not be used")};
    if (name.isEmpty())
        return {QStringLiteral("Blank name"), QStringLiteral("You must name the folder before it can be created")};
    for (QChar c : name) {
        const ushort u = c.unicode();
        const bool banned = u == 33 || u == 34 || u == 36 || u == 37 || u == 39 || u == 42 || u == 46 || u == 47;
        if (u < 32 || u > 90 || banned)
            return {QStringLiteral("Incorrect name"), QStringLiteral("Your folder name contains illegal characters")};
    }
    if (!platform::findCaseless(root, name).isEmpty())
        return {QStringLiteral("Checking folder name"), QStringLiteral("This folder already exists")};
    return {};
}

} // namespace tv::backups
