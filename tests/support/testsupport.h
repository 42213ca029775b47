#pragma once
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

namespace tv::store {
class Database;
}

namespace tv::test {

// Every row of the tables in stored order, one text per row naming its table
// and every field: two equal lists mean the tables hold the same data.
QStringList tableRows(store::Database& db, const QStringList& tables);

// A fresh program folder in a temporary directory, with the shipped folders
// (sysdata, demobkup, bmps, reports) laid into it as ./run lays them.
class ProgramFolderFixture {
public:
    explicit ProgramFolderFixture(bool withShipped = true);
    QString root() const { return dir_.path(); }
    QString path(const QString& rel) const;

private:
    QTemporaryDir dir_;
};

// Copies the shipped folders into root.
void layShipped(const QString& root);

QString shippedDir();
QString sourceDir();

// A file's whole text.
QString readText(const QString& path);
// The text of a PDF, page by page (pdftotext -layout); empty when it cannot be read.
QStringList pdfPages(const QString& pdf);
QString pdfText(const QString& pdf);
void writeText(const QString& path, const QString& text);

// The cells of a written file as a peer program reads them: a workbook's
// first sheet through Python's openpyxl, a .csv through Python's csv module.
// Numbers come back in their shortest form ("250", "12.5"), empty cells as "".
// nullopt when no Python with that reader is installed (the test then skips).
std::optional<QList<QStringList>> peerCells(const QString& path);

// The sha256 of every file under root, by relative path: two equal maps
// mean not a byte was written, created or removed.
QMap<QString, QByteArray> folderHashes(const QString& root);
// The sha256 of one file (hex); "unreadable" when it cannot be read.
QByteArray fileSha256(const QString& path);
// The files that differ between two such maps (written, created or removed).
QStringList changedFiles(const QMap<QString, QByteArray>& before, const QMap<QString, QByteArray>& after);

// Makes a file or folder read-only for as long as it lives, even for root
// (through the immutable flag; a plain chmod otherwise). ok() is false when
// the machine allows neither.
class ReadOnly {
public:
    explicit ReadOnly(const QString& path);
    ~ReadOnly();
    ReadOnly(const ReadOnly&) = delete;
    ReadOnly& operator=(const ReadOnly&) = delete;
    bool ok() const { return ok_; }

private:
    QString path_;
    bool immutable_ = false;
    bool ok_ = false;
};

// A small tmpfs of `kilobytes` mounted on a temporary folder, to fill a disk
// for real; ok() is false where the machine does not allow the mount.
class SmallDisk {
public:
    explicit SmallDisk(int kilobytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool ok() const { return ok_; }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    bool ok_ = false;
};

} // namespace tv::test
