/*
 * Exports the rows of `padd` to a workbook at a path the user typed. The typed text is resolved
 * against the program folder, checked as an .xlsx output path, and the rows are all gathered
 * before the workbook is written, so a failed read leaves an existing file untouched.
 */
#include "margins/rotationexport.h"

#include "platform/files.h"
#include "platform/spreadsheet.h"
#include "session/typedpaths.h"
#include "store/database.h"
#include "store/error.h"
#include "store/tabledef.h"

#include <QDir>
#include <QFileInfo>

namespace tv::margins {

QString defaultRotationExportPath(const QString& exportDir)
{
    return QDir(exportDir).filePath(QStringLiteral("exprotations.xlsx"));
}

QString rotationExportPath(const shell::ProgramFolder& folder, const QString& typed)
{
    return shell::resolveTypedPath(folder, typed);
}

// The empty path is caught first, so the user is asked for a name instead of getting an answer
// from the general output check.
QString rotationExportPathProblem(const shell::ProgramFolder& folder, const QString& typed)
{
    const QString path = rotationExportPath(folder, typed);
    if (path.isEmpty())
        return QStringLiteral("Please enter a file name to export to.");
    return shell::outputPathProblem(folder, path, QStringLiteral(".xlsx"));
}

int exportRotations(store::Database& db, const shell::ProgramFolder& folder, const QString& typed)
{
    const QFileInfo f(shell::requireOutputPath(folder, typed, QStringLiteral(".xlsx")));
    // Made after the path is accepted, so a refused path leaves no new folder behind.
    platform::makeFolder(f.absolutePath());
    QList<QVariantList> rows;
    int num = 0;
    // The name comes from a subquery with LIMIT 1, not a join: a `padd` row whose entid is missing
    // from `ent` still appears, with an empty name, and an entid stored twice doesn't double the
    // row.
    for (const QVariantMap& r : db.rows(QStringLiteral(
             "SELECT p.paddid, p.cname, p.nyear, p.entid, "
             "(SELECT e.cname FROM ent e WHERE e.entid = p.entid ORDER BY e.rid LIMIT 1) AS entname, p.lorp "
             "FROM padd p ORDER BY p.rid")))
        rows << QVariantList{++num,
                             r.value("paddid"),
                             store::cutText(r.value("cname").toString().trimmed(), 20),
                             r.value("nyear"),
                             r.value("entid"),
                             store::cutText(r.value("entname").toString().trimmed(), 20),
                             r.value("lorp").toString().trimmed()};
    platform::writeWorkbook(f.absoluteFilePath(), {"num", "paddid", "cname", "nyear", "entid", "entname", "lorp"}, rows,
                            QStringLiteral("exprotations"));
    return num;
}

} // namespace tv::margins
