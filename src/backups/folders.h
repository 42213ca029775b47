#pragma once
#include <QString>
#include <QStringList>

namespace tv::backups {

// Backup folders are direct sub-folders of the program folder. Names are
// handled in upper case and compared whole (trailing blanks do not count).

// What a screen does with the folders it lists or names; each use has its
// own reserved names.
enum class FolderUse {
    BackupTarget,   // the quick backup and the folder backup write into it
    RetrieveSource, // the quick retrieve reads from it (the demonstration set included)
    NewFolder,      // a folder about to be created
    Delete,         // the folder deletion
    UnpackTarget,   // the zip retrieve unpacks into it
};

// The names (upper case) that are never offered or accepted for the use. The
// program's own folders are reserved for every use, so that a backup is never
// written where the retrieve cannot find it, nor into a folder the program
// keeps files in.
QStringList reservedFolderNames(FolderUse use);
bool isReservedFolderName(const QString& name, FolderUse use);

// The sub-folders of root that may serve the use: upper-case names without
// the reserved ones and hidden folders, sorted ascending by character code,
// without duplicates.
QStringList listBackupFolders(const QString& root, FolderUse use);

// The folder of root named name (found whatever its letter case). Refuses with
// tv::Error a name that is blank, holds a separator, is "." or "..", is
// reserved for the use, or names no folder.
QString backupFolderPath(const QString& root, const QString& name, FolderUse use);

// The test a new folder name passes before the folder is created: the name
// is trimmed and put in upper case first. Empty problem = the name may be used.
struct NameProblem {
    QString title;
    QString text;
    bool ok() const { return text.isEmpty(); }
};
QString normaliseFolderName(const QString& typed);
NameProblem checkNewFolderName(const QString& root, const QString& typed);

} // namespace tv::backups
