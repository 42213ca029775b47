#pragma once
#include <functional>
#include <QList>
#include <QString>
#include <QStringList>

namespace tv::platform {

// One file to pack: where it is on disk and the name it takes in the archive
// (a relative name with / between folders).
struct ZipEntry {
    QString source;
    QString name;
};

// Writes a new zip archive holding files (an existing archive of that name is
// replaced). The archive is written under a temporary name beside it and
// renamed into place only when complete, so a failure leaves any old archive
// as it was. Two files under one name are refused. Entries are deflated at
// the fastest level. Throws tv::Error.
void packFiles(const QString& archivePath, const QList<ZipEntry>& files);

// The entry names of an archive, in archive order. Throws tv::Error.
QStringList archiveEntries(const QString& archivePath);

// An entry's name and the size the archive declares it unpacks to.
struct ArchiveEntry {
    QString name;
    qint64 size = 0;
    bool link = false; // a symbolic link, which unpacking refuses
};
// Every entry with its declared size, in archive order: what unpacking would
// write, known before anything is written. Throws tv::Error.
QList<ArchiveEntry> archiveContents(const QString& archivePath);

// The first `bytes` bytes of the entry `name` (fewer when it is shorter),
// read without writing anything. Throws tv::Error.
QByteArray readEntryStart(const QString& archivePath, const QString& name, int bytes);

// Reads every entry of the archive to the end, so damaged data (a bad CRC, a
// short file) is found. Throws tv::Error naming the entry. Here and in
// unpackArchive an entry that inflates past the size the archive declares
// for it is refused as soon as it does, so an archive made to fill the disk
// is never read or written to its end.
void checkArchive(const QString& archivePath);

// Unpacks an archive into folder (created when missing) and returns the names
// written. Every entry is checked first: a name that is absolute, names a
// drive, holds "..", or is a link refuses the whole archive and nothing is
// written. Entries are extracted into a hidden staging folder inside folder
// and moved into place only when all of them were read. Throws tv::Error.
// An archive holding one name twice (letter case aside) or a name both as a
// file and a folder is refused before anything is staged; a link already in
// folder is never followed (refused). Files already there are set aside while
// the new ones move in, so a move that fails part-way puts everything back.
QStringList unpackArchive(const QString& archivePath, const QString& folder);

// For tests: called before each staged file moves into place; returning false
// fails that move.
void setUnpackMoveHook(std::function<bool(const QString&)> hook);

// Why an entry name cannot be unpacked safely; empty when it can.
QString unsafeEntryReason(const QString& name);

// The files that list-file lines name: each line is a path whose last part may
// hold the wildcards * and ?, matched without regard to letter case. Lines are
// taken in order; a file named twice is listed once.
QStringList filesNamedBy(const QStringList& lines);

} // namespace tv::platform
