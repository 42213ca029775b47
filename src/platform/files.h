#pragma once
#include "store/error.h"

#include <QString>
#include <QStringList>

namespace tv::platform {

// A file that could not be written (a full disk, a folder Tillvane may not
// write): the fault of the place written to, never of what was being copied.
class WriteError : public Error {
public:
    WriteError(const QString& message, int err, const QString& details = QString()) : Error(message, details), err_(err) {}
    int err() const { return err_; }

private:
    int err_;
};

// The reason of a failed write in plain words: "the disk is full",
// "permission to write is refused", else the system's own text.
QString writeFailureReason(int err);

// Writes all size bytes of data to the open descriptor fd, going on after an
// interrupted or partial write. Returns 0 once all are written, else the
// failure's errno (ENOSPC for a write that took nothing).
int writeAll(int fd, const char* data, qsizetype size);

// Whether a failure is a full disk: a WriteError of a full disk or quota, or
// the database's own full-disk error.
bool isDiskFull(const Error& e);

// The entry of dir whose name equals name without regard to letter case,
// blanks trimmed, and of exactly the same length; empty when there is none.
// Fixed names (data, EXPORT, demobkup, cofa.xls, ...) are found this way.
QString findCaseless(const QString& dir, const QString& name);

// The path of name in dir: the existing entry of any letter case, else dir/name
// spelt as given (the spelling a new file or folder is created with).
QString pathCaseless(const QString& dir, const QString& name);

// Copies every file of from into to (to is created); existing files of the same
// name are replaced. Throws tv::Error naming the file that failed.
void copyFolderFiles(const QString& from, const QString& to);

// Names taken from a user, a file or a sheet become file or folder names only
// after this check: not blank, no separator (/ \ :), not "." or "..", no
// control character, and none of the reserved names (compared trimmed and
// without regard to case). Returns why the name is refused, empty when safe.
QString unsafeNameReason(const QString& name, const QStringList& reserved = {});
// The same check, throwing tv::Error with the reason.
void requireSafeName(const QString& name, const QStringList& reserved = {});

// The sub-folders of dir, sorted without regard to case ("." and ".." never).
QStringList subfolders(const QString& dir);

// File services that report failure as tv::Error naming the file.
// copyFile replaces an existing target, writing a temporary copy first so that
// a failed copy leaves the old target in place; a failed write throws
// WriteError with the system's reason.
void copyFile(const QString& from, const QString& to);
// Refuses when to already exists.
void renameFile(const QString& from, const QString& to);
// A file that is already absent counts as removed.
void removeFile(const QString& path);
// Removes a folder and everything in it; an absent folder counts as removed.
void removeFolder(const QString& path);
// Creates a folder and its parents when missing.
void makeFolder(const QString& path);
// Writes a file in one piece under the program's work name beside it
// (makeTempBeside), flushed to the disk and then renamed over path: the old
// file stays until the new one is complete, and a write cut off leaves only
// the work name, which the next start removes. A failed write throws
// WriteError with the system's reason.
void writeFileWhole(const QString& path, const QByteArray& bytes);
// The same for a text, written as UTF-8.
void writeTextFile(const QString& path, const QString& text);

// An empty file with a unique name beside target (its folder made when
// missing), for writing a file whole before it is renamed into place on the
// same disk. Throws tv::Error when the folder cannot be written.
QString makeTempBeside(const QString& target);

} // namespace tv::platform
