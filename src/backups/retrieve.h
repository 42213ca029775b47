#pragma once
#include "session/upgrade.h"
#include "store/error.h"

#include <QString>

#include <memory>

class QTemporaryDir;

namespace tv::shell {
struct Session;
}

namespace tv::backups {

// A folder without a data set at all.
inline constexpr const char* kNoDataTitle = "Checking files";
inline constexpr const char* kNoDataText = "This folder contains no data";
class NoDataInFolder : public Error {
public:
    NoDataInFolder() : Error(QString::fromLatin1(kNoDataText)) {}
};

// A data set whose file cannot be read as a database or fails SQLite's
// integrity check: the technical report is in the details.
class DamagedDataSet : public Error {
public:
    using Error::Error;
};

// What a data set that may be brought in holds, for the question before it
// replaces the current data.
struct DataSetInfo {
    QString busname;
    int version = 0; // version code (5093 for 5.093)
};

// The source check of every retrieve: dbFile opens as a database, passes the
// integrity check, holds its general record, and its version is on the
// upgrade chain and no newer than the program. dbFile must be a private copy
// (opening a database may settle a journal beside it); the messages name
// shownAs, the file the user knows it as. Throws DamagedDataSet for a file
// that is damaged, tv::Error for anything else that is wrong.
DataSetInfo checkSourceDatabase(const QString& dbFile, const QString& shownAs = QString());

// Opens a private copy of a database once, so that a journal that came with
// it is read into it, and leaves it as one file.
void settleDatabase(const QString& dbFile);

// A backup folder's data set that has passed the source check: a private
// copy of its files, held until the retrieve runs or this is dropped.
class RetrieveSource {
public:
    ~RetrieveSource();
    RetrieveSource(RetrieveSource&&) noexcept;
    QString folderName() const { return name_; }
    QString folder() const { return folder_; }
    const DataSetInfo& info() const { return info_; }
    // The Yes/No question asked before the current data are replaced.
    QString question() const;

private:
    friend RetrieveSource checkRetrieveFolder(shell::Session& s, const QString& name);
    friend QString retrieveDataSet(shell::Session& s, RetrieveSource& source, const shell::UpgradeOptions& upgrade);
    RetrieveSource() = default;
    QString name_;
    QString folder_;
    DataSetInfo info_;
    std::unique_ptr<QTemporaryDir> staged_;
    QString stagedFile_;
};

// Checks the retrieve source `name` (a folder listed for FolderUse::RetrieveSource).
// A folder without data.db (in any letter case) throws NoDataInFolder; any
// other refusal throws tv::Error naming the folder and what is wrong. Nothing
// in data/ is touched.
RetrieveSource checkRetrieveFolder(shell::Session& s, const QString& name);

// The retrieve: the current data set is saved into a new backup folder
// (saveSafetyCopy), the checked copy is staged beside data/data.db, upgraded
// and checked again, and only then put in place of data.db; the database is
// reopened with work.db, the country words reloaded and chart row 2 renamed.
// The retrieved data remember the folder in mfile and take the hub mode in
// force into num38 (kept as retrieved while none is in force). The
// retrieve's own writes leave the backup-needed flag as the backup holds it.
// Returns the safety folder. A failure before data.db is replaced leaves
// data/ as it was; one after it puts the previous data set back from the
// safety folder; either way tv::Error says which step failed.
QString retrieveDataSet(shell::Session& s, RetrieveSource& source, const shell::UpgradeOptions& upgrade = {});

} // namespace tv::backups
