#include "testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace tv::test {

QString shippedDir() { return QStringLiteral(TV_SHIPPED_DIR); }
QString sourceDir() { return QStringLiteral(TV_SOURCE_DIR); }

void layShipped(const QString& root)
{
    const QDir from(shippedDir());
    QDirIterator it(shippedDir(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString target = QDir(root).filePath(from.relativeFilePath(f));
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::remove(target);
        QFile::copy(f, target);
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    }
}

ProgramFolderFixture::ProgramFolderFixture(bool withShipped)
{
    if (withShipped)
        layShipped(dir_.path());
}

QString ProgramFolderFixture::path(const QString& rel) const { return QDir(dir_.path()).filePath(rel); }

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

} // namespace tv::test
