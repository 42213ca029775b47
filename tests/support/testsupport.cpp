/*
 * Gives the tests their surroundings: a program folder filled from the shipped files, readers for
 * the text, PDF and table files a test produces, and hashes that show which files changed. Outside
 * programs (pdftotext, Python, chattr, mount) do part of the work, and the helpers report their
 * failure through an empty result, nullopt or ok(). ReadOnly and SmallDisk change the machine
 * itself and undo it in their destructors, so they must go out of scope normally.
 */
#include "testsupport.h"

#include "store/database.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QStandardPaths>
#include <QProcess>
#include <QStringList>

#include <unistd.h>

namespace tv::test {

QString shippedDir() { return QStringLiteral(TV_SHIPPED_DIR); }
QString sourceDir() { return QStringLiteral(TV_SOURCE_DIR); }

QStringList tableRows(store::Database& db, const QStringList& tables)
{
    QStringList out;
    for (const QString& t : tables)
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT * FROM %1 ORDER BY rid").arg(t))) {
            QStringList cells;
            // A QVariantMap runs in key order, so the text does not depend on the order of the
            // columns in the table.
            for (auto it = r.cbegin(); it != r.cend(); ++it)
                cells << it.key() + u'=' + it.value().toString();
            out << t + u':' + cells.join(u',');
        }
    return out;
}

void layShipped(const QString& root)
{
    const QDir from(shippedDir());
    QDirIterator it(shippedDir(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString target = QDir(root).filePath(from.relativeFilePath(f));
        QDir().mkpath(QFileInfo(target).absolutePath());
        // QFile::copy refuses to overwrite, so an older copy has to go first.
        QFile::remove(target);
        QFile::copy(f, target);
        // The copy takes over the permissions of its source; a read-only shipped file would
        // otherwise stay closed to the tests that write to it.
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    }
}

ProgramFolderFixture::ProgramFolderFixture(bool withShipped)
{
    if (withShipped)
        layShipped(dir_.path());
}

QString ProgramFolderFixture::path(const QString& rel) const { return QDir(dir_.path()).filePath(rel); }

QStringList pdfPages(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QChar(u'\f'));
    // pdftotext ends each page with a form feed, so the split leaves an empty piece after the last
    // page. Blank pages are dropped at the end only; one in the middle stays, so the page numbers
    // hold.
    while (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QString pdfText(const QString& pdf) { return pdfPages(pdf).join(QChar(u'\f')); }

QString readText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

void writeText(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(text.toUtf8());
}

namespace {
// In cell(), bool is tested before the numbers because Python counts True as an int. A whole
// number loses its decimals (250.0 becomes "250"), others keep their shortest form. utf-8-sig
// swallows a byte order mark, which would otherwise stick to the first cell.
const char* kPeerReader = R"PY(
import csv, json, sys
path = sys.argv[1]
def cell(v):
    if v is None:
        return ""
    if isinstance(v, bool):
        return "TRUE" if v else "FALSE"
    if isinstance(v, (int, float)):
        f = float(v)
        return str(int(f)) if f.is_integer() else repr(f)
    return str(v)
if path.lower().endswith(".csv"):
    with open(path, newline="", encoding="utf-8-sig") as f:
        rows = [list(r) for r in csv.reader(f)]
else:
    import openpyxl
    ws = openpyxl.load_workbook(path, read_only=True, data_only=True).worksheets[0]
    rows = [[cell(v) for v in r] for r in ws.iter_rows(values_only=True)]
print(json.dumps(rows))
)PY";
} // namespace

std::optional<QList<QStringList>> peerCells(const QString& path)
{
    const bool csv = path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive);
    // The system Python first: a Python of the user's own may lack the
    // distribution's openpyxl.
    QStringList pythons{QStringLiteral("/usr/bin/python3")};
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (!onPath.isEmpty())
        pythons << onPath;
    for (const QString& py : pythons) {
        if (!QFileInfo(py).isExecutable())
            continue;
        // The csv module is part of Python itself, so only a workbook needs the probe. An
        // interpreter without openpyxl is passed over and the next one tried.
        if (!csv) {
            QProcess probe;
            probe.start(py, {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
            if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
                continue;
        }
        QProcess p;
        p.start(py, {QStringLiteral("-c"), QString::fromUtf8(kPeerReader), path});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return QList<QStringList>{}; // the reader ran and could not read the file
        QList<QStringList> out;
        for (const QJsonValue& r : QJsonDocument::fromJson(p.readAllStandardOutput()).array()) {
            QStringList cells;
            for (const QJsonValue& c : r.toArray())
                cells << c.toString();
            out << cells;
        }
        return out;
    }
    return std::nullopt;
}

QByteArray fileSha256(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "unreadable";
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&file);
    return h.result().toHex();
}

QMap<QString, QByteArray> folderHashes(const QString& root)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        out.insert(QDir(root).relativeFilePath(f), fileSha256(f));
    }
    return out;
}

QStringList changedFiles(const QMap<QString, QByteArray>& before, const QMap<QString, QByteArray>& after)
{
    QStringList out;
    // Finds the written and the removed files: for a path missing from after, value() gives an
    // empty array, which differs from any hash. The created ones need the second loop.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (after.value(it.key()) != it.value())
            out << it.key();
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (!before.contains(it.key()))
            out << it.key();
    return out;
}

ReadOnly::ReadOnly(const QString& path) : path_(path)
{
    // Root is not held back by permission bits, so as root the file gets the immutable flag
    // instead.
    if (::geteuid() == 0) {
        immutable_ = true;
        // execute() returns a negative number when chattr cannot be started, so a missing program
        // also leaves ok() false.
        ok_ = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
    } else {
        ok_ = QFile::setPermissions(path, QFile::permissions(path) & ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther));
    }
}

ReadOnly::~ReadOnly()
{
    // Where the protection never took hold there is nothing to undo.
    if (!ok_)
        return;
    if (immutable_)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path_});
    else
        QFile::setPermissions(path_, QFile::permissions(path_) | QFile::WriteOwner);
}

SmallDisk::SmallDisk(int kilobytes)
{
    // Mounting needs root; otherwise ok() stays false and the folder is an ordinary one.
    if (::geteuid() != 0 || !dir_.isValid())
        return;
    QProcess p;
    p.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                      QStringLiteral("size=%1k").arg(kilobytes), QStringLiteral("tmpfs"), dir_.path()});
    ok_ = p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

SmallDisk::~SmallDisk()
{
    // This body runs before dir_ is destroyed, so the disk is unmounted before its folder is
    // removed.
    if (ok_)
        QProcess::execute(QStringLiteral("umount"), {dir_.path()});
}

} // namespace tv::test
