#include "platform/files.h"

#include "store/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tv::platform {

QString findCaseless(const QString& dir, const QString& name)
{
    const QDir d(dir);
    for (const QString& entry : d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        const QString t = entry.trimmed();
        if (t.size() == name.size() && t.compare(name, Qt::CaseInsensitive) == 0)
            return d.filePath(entry);
    }
    return QString();
}

QString pathCaseless(const QString& dir, const QString& name)
{
    const QString found = findCaseless(dir, name);
    return found.isEmpty() ? QDir(dir).filePath(name) : found;
}

void copyFolderFiles(const QString& from, const QString& to)
{
    const QDir src(from);
    if (!src.exists())
        throw Error(QStringLiteral("The folder %1 is missing.").arg(QDir::toNativeSeparators(from)));
    if (!QDir().mkpath(to))
        throw Error(QStringLiteral("The folder %1 cannot be created.").arg(QDir::toNativeSeparators(to)));
    for (const QFileInfo& fi : src.entryInfoList(QDir::Files | QDir::NoDotAndDotDot)) {
        const QString target = QDir(to).filePath(fi.fileName());
        const QString temp = target + QStringLiteral(".copying");
        QFile::remove(temp);
        if (!QFile::copy(fi.absoluteFilePath(), temp))
            throw Error(QStringLiteral("The file %1 cannot be copied to %2.").arg(fi.fileName(), QDir::toNativeSeparators(to)));
        QFile::setPermissions(temp, QFile::permissions(temp) | QFileDevice::WriteOwner);
        QFile::remove(target);
        if (!QFile::rename(temp, target)) {
            QFile::remove(temp);
            throw Error(QStringLiteral("The file %1 cannot be written in %2.").arg(fi.fileName(), QDir::toNativeSeparators(to)));
        }
    }
}

} // namespace tv::platform
