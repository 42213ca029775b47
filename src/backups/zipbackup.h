#pragma once
#include "backups/retrieve.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>

class QTemporaryDir;

namespace tv::store {
class Database;
}

namespace tv::backups {

// Names of zip backups. The default backup name takes up to 20 letters or
// digits; the zip name (without ".zip") letters, digits, "-" and "_".
inline constexpr int kBackupNameWidth = 20;
QString cleanBackupName(const QString& typed);
QString zipDateSuffix(const QDate& day);                               // "2026_03_05"
QString defaultZipName(const QString& backupName, const QDate& day); // "SMITH2026_03_05"
bool isValidZipName(const QString& zipName);                           // not empty, only the accepted characters

// A checked archive of the open data set, in a temporary folder that goes
// with it: a snapshot by writeDataSetCopy, packed under the flat names of the
// data set's files and read back whole.
class DataSetArchive {
public:
    ~DataSetArchive();
    QString file() const { return file_; }

private:
    friend std::unique_ptr<DataSetArchive> makeDataSetArchive(store::Database& db, const QString& workFolder);
    DataSetArchive() = default;
    std::unique_ptr<QTemporaryDir> dir_;
    QString file_;
};
// workFolder: where the temporary folder is made (the program folder).
std::unique_ptr<DataSetArchive> makeDataSetArchive(store::Database& db, const QString& workFolder);

// Puts a finished archive into folder as fileName. It is written beside the
// target under the program's work name ("<fileName>.XXXXXX.part"), flushed to
// the disk and read back, and only then given the real name; so a copy cut
// off at any moment leaves no file under that name, and the work file goes at
// the next zip backup into the folder or the next start. An archive of that
// name is replaced only when `replace`, and only once the new one is
// complete; otherwise the name is claimed without replacing anything (a hard
// link, or on a disk without them, as FAT and exFAT are, a rename that
// refuses an existing name) and tv::Error says a file is in the way. No work
// file is left on any path that returns.
void placeArchive(const QString& archive, const QString& folder, const QString& fileName, bool replace);

// The hard-link call placeArchive makes (the system's link() by default).
// Tests put in one that refuses, as such disks do; nullptr puts back link().
using LinkCall = int (*)(const char* existing, const char* newName);
void setLinkCall(LinkCall call);

// Whether two paths lie on different volumes (mounted file systems), and the
// volume of a path as the user may know it (its mount point).
bool onOtherVolume(const QString& path, const QString& reference);
QString volumeOf(const QString& path);

// The most a data set's files may unpack to. A farm's data set is a few
// megabytes (the demonstration farm's under one); a thousand times that is
// room for any real one, and an archive declaring more is not a backup.
inline constexpr qint64 kMaxDataSetBytes = 1'000'000'000;

// A zip backup's archive checked and unpacked into a temporary folder: only
// the flat names of the data set's files, data.db among them, no name twice;
// every entry read whole; its data.db passes the source check. Before anything
// is written, the sizes the archive declares are held against
// kMaxDataSetBytes and the free space of workFolder's disk, and data.db's
// declared size against the length its own header gives (a data set with
// bytes after its end is refused).
class UnpackedArchive {
public:
    ~UnpackedArchive();
    const DataSetInfo& info() const { return info_; }
    QString archive() const { return archive_; }

private:
    friend UnpackedArchive checkDataSetArchive(const QString& archive, const QString& workFolder);
    friend void placeUnpackedArchive(UnpackedArchive& unpacked, const QString& folder);
    UnpackedArchive() = default;
    std::unique_ptr<QTemporaryDir> dir_;
    QString archive_;
    QString db_;
    DataSetInfo info_;

public:
    UnpackedArchive(UnpackedArchive&&) noexcept;
};
// Throws tv::Error naming the archive and what is wrong.
UnpackedArchive checkDataSetArchive(const QString& archive, const QString& workFolder);
// Puts the unpacked data set in place of folder's data set (the placing step
// of the quick backup: the user's other files stay).
void placeUnpackedArchive(UnpackedArchive& unpacked, const QString& folder);

} // namespace tv::backups
