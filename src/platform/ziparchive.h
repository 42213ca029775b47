#pragma once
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
// as it was. Two files under one name are refused. Throws tv::Error.
void packFiles(const QString& archivePath, const QList<ZipEntry>& files);

// The entry names of an archive, in archive order. Throws tv::Error.
QStringList archiveEntries(const QString& archivePath);

// Reads every entry of the archive to the end, so damaged data (a bad CRC, a
// short file) is found. Throws tv::Error naming the entry.
void checkArchive(const QString& archivePath);

// Unpacks an archive into folder (created when missing) and returns the names
// written. Every entry is checked first: a name that is absolute, names a
// drive, holds "..", or is a link refuses the whole archive and nothing is
// written. Entries are extracted into a hidden staging folder inside folder
// and moved into place only when all of them were read. Throws tv::Error.
QStringList unpackArchive(const QString& archivePath, const QString& folder);

// Why an entry name cannot be unpacked safely; empty when it can.
QString unsafeEntryReason(const QString& name);

// The files that list-file lines name: each line is a path whose last part may
// hold the wildcards * and ?, matched without regard to letter case. Lines are
// taken in order; a file named twice is listed once.
QStringList filesNamedBy(const QStringList& lines);

} // namespace tv::platform
