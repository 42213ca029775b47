#pragma once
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
inline constexpr const char* kPartialCopyFile = ".data.db.partial";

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

// The quick backup: writes the copy into folder and then clears the
// backup-needed flag of the current data (a write that is not itself a change
// that makes a backup due). Nothing is cleared when the copy fails.
void backupInto(shell::Session& s, const QString& folder);

// The folder from which the current data was last retrieved (general.mfile),
// trimmed; empty when none.
QString rememberedFolder(store::Database& db);

} // namespace tv::backups
