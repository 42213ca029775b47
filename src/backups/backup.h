#pragma once
#include "session/workfiles.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tv::shell {
struct Session;
}
namespace tv::store {
class Database;
}

namespace tv::backups {

// The data set's own files, as they may stand in data/ or in a backup folder:
// the database and the companions SQLite may keep beside it. Only these are
// ever written or removed in a backup folder; the user's other files stay.
QStringList dataSetFileNames();
inline constexpr const char* kDatabaseFile = "data.db";

// While a copy is being written and checked it stands under this name in the
// target folder; it takes the database's name only once it has passed.
inline constexpr const char* kPartialCopyFile = shell::kBackupPartialFile;

// The files a backup writes beside the data set while it works (the partial
// copy, companions moved aside); normally gone when it ends.
QStringList backupWorkFileNames();

// Deletes a backup folder (one listed for FolderUse::Delete): the data set's
// own files and the backup's work files go, then the folder itself when
// nothing else is left in it. A folder still holding the user's other files
// is kept, and `kept` names them. Throws tv::Error naming a file that cannot
// be removed.
struct FolderDeletion {
    bool removed = false;
    QStringList kept;
};
FolderDeletion deleteBackupFolder(const QString& root, const QString& name);

// Checks a copy of the data set: it opens as a database, passes SQLite's
// integrity check and holds its general record. Throws tv::Error saying what
// is wrong.
void checkDataSetCopy(const QString& dbFile);

// Writes a consistent copy of the open business database into folder (an
// existing folder): the copy is taken on the open connection under the
// partial name, marked as needing no backup, checked, and only then put in
// place of the folder's data.db, whose stale companions go with it. On any
// failure the folder keeps its previous backup and tv::Error says what failed.
void writeDataSetCopy(store::Database& db, const QString& folder);

// Puts checkedFile (a database that has passed its checks, on the same disk
// as folder) in place of folder's data.db in one rename. The stale companions
// of the old database are moved aside first, put back when the new file
// cannot take its place, and removed once it has. The user's other files in
// folder stay. Throws tv::Error naming the file that could not be replaced;
// folder is then as it was.
void placeDataSetFile(const QString& checkedFile, const QString& folder);

// The name of a new backup folder for a copy taken at `at`:
// "SAFETY 2026-12-26 17-15-05", with " (2)" and so on when that is taken.
QString safetyFolderName(const QString& root, const QDateTime& at);

// Saves the current data set into a new backup folder named for the date and
// time before a command replaces or rewrites it, and returns the folder's
// path. The backup-needed flag of the current data is left as it is (this is
// not the user's backup). On failure the new folder is removed again and
// tv::Error says that nothing has been changed.
QString saveSafetyCopy(shell::Session& s, const QDateTime& at = QDateTime::currentDateTime());

// The quick backup: writes the copy into folder and then clears the
// backup-needed flag of the current data (a write that is not itself a change
// that makes a backup due). Nothing is cleared when the copy fails.
void backupInto(shell::Session& s, const QString& folder);

// The folder from which the current data was last retrieved (general.mfile),
// trimmed; empty when none.
QString rememberedFolder(store::Database& db);

} // namespace tv::backups
