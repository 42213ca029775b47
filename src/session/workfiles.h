#pragma once
#include <QString>
#include <QStringList>

namespace tv::shell {

class ProgramFolder;

// The names of the files and folders the program makes for itself while a
// step works (a copy being checked, an archive being packed or unpacked, a
// file being written before it is renamed into place). A step that runs to
// its end removes its own; one cut off (the program killed, the machine
// stopped) leaves them, and the next start removes them. Only names made
// exactly this way are ever removed: a user's file of a similar name stays.

// Hidden work folders of the program folder, each the prefix followed by six
// letters or digits (the form QTemporaryDir gives "XXXXXX").
inline constexpr const char* kRetrieveWorkPrefix = ".retrieve-"; // a retrieve's checked copy
inline constexpr const char* kZipWorkPrefix = ".zip-";           // a zip backup's snapshot and archive
inline constexpr const char* kUnpackWorkPrefix = ".unpack-";     // a zip retrieve's unpacked archive
inline constexpr const char* kSafetyWorkPrefix = ".safety-";     // a safety copy until it is complete
// The first start's copy of the demonstration data set until it is checked.
inline constexpr const char* kSeedingWorkFolder = ".data-seeding";
// The work folder name for a prefix, as QTemporaryDir takes it.
QString workFolderTemplate(const QString& root, const char* prefix);

// In a backup folder: the quick backup's copy while it is written and checked
// (and its journal while the copy is marked as needing no backup).
inline constexpr const char* kBackupPartialFile = ".data.db.partial";

// In data/: the retrieved copy while it is upgraded and checked.
inline constexpr const char* kRetrieveStagingFile = ".data.db.retrieve";

// The suffix of a file written whole beside its target before the rename:
// "<target>.XXXXXX.part" (platform::makeTempBeside).
inline constexpr const char* kPartSuffix = ".part";

// Whether name is one the program makes for itself in the folder kind given.
bool isProgramWorkFolder(const QString& name);         // in the program folder
bool isPartialFile(const QString& name);               // "<name>.XXXXXX.part"
bool isDataWorkFile(const QString& name);              // in data/
bool isStaleSuperJournal(const QString& name);          // "data.db-mj" and SQLite's 9 hex digits
bool isBackupWorkFile(const QString& name);             // in a backup folder
bool isZipTargetWorkFile(const QString& name);          // "<zip name>.zip.XXXXXX.part"

// Removes what interrupted steps left in the program folder, data/,
// EXPORT/ and the backup folders (the program folder's other direct
// sub-folders). Called at start-up once the data set has been opened (so SQLite
// has settled any journal it needed) and the work file has been cleared.
// Returns the names removed, for tests; a leftover that cannot be removed is
// passed over (the next start tries again).
QStringList removeWorkLeftovers(const ProgramFolder& folder);

// Removes the zip backup's work files from folder, a folder zip backups are
// written into (anywhere on the machine, so only the zip backup's own work
// names go); a folder that is not there is passed over. Returns the names
// removed.
QStringList removeZipTargetLeftovers(const QString& folder);

} // namespace tv::shell
