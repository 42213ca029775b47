#include "margins/rotationexport.h"

#include "platform/files.h"
#include "platform/spreadsheet.h"
#include "store/database.h"
#include "store/error.h"

#include <QDir>
#include <QFileInfo>

namespace tv::margins {

QString defaultRotationExportPath(const QString& exportDir)
{
    return QDir(exportDir).filePath(QStringLiteral("exprotations.xlsx"));
}

QString rotationExportPathProblem(const QString& path)
{
    const QFileInfo f(path.trimmed());
    const QString name = f.fileName();
    if (const QString why = platform::unsafeNameReason(name); !why.isEmpty())
        return QStringLiteral("The file name \"%1\" cannot be used: %2").arg(name, why);
    if (!name.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        return QStringLiteral("The file name must end in .xlsx.");
    if (f.isDir())
        return QStringLiteral("\"%1\" is a folder.").arg(path);
    return QString();
}

int exportRotations(store::Database& db, const QString& path)
{
    if (const QString why = rotationExportPathProblem(path); !why.isEmpty())
        throw Error(why);
    const QFileInfo f(path.trimmed());
    platform::makeFolder(f.absolutePath());
    QList<QVariantList> rows;
    int num = 0;
    for (const QVariantMap& r : db.rows(QStringLiteral(
             "SELECT p.paddid, p.cname, p.nyear, p.entid, "
             "(SELECT e.cname FROM ent e WHERE e.entid = p.entid ORDER BY e.rid LIMIT 1) AS entname, p.lorp "
             "FROM padd p ORDER BY p.rid")))
        rows << QVariantList{++num,
                             r.value("paddid"),
                             r.value("cname").toString().trimmed().left(20),
                             r.value("nyear"),
                             r.value("entid"),
                             r.value("entname").toString().trimmed().left(20),
                             r.value("lorp").toString().trimmed()};
    platform::writeWorkbook(f.absoluteFilePath(), {"num", "paddid", "cname", "nyear", "entid", "entname", "lorp"}, rows,
                            QStringLiteral("exprotations"));
    return num;
}

} // namespace tv::margins
