/*
 * Turns the text given as an output path into a checked file target, then shapes rows to a table
 * definition and writes them there. An export resolves the Target first, prepares its folder next,
 * and hands the rows from stageRows to one of the two writers last. Headings and rows both follow
 * the order of def.columns, so the same TableDef must serve staging and writing. Refusals and
 * failures are thrown, not returned. Clearing the export marks stands apart from this path and
 * works on the database alone.
 */
#include "exports/exportframe.h"

#include "platform/delimited.h"
#include "platform/spreadsheet.h"
#include "session/session.h"
#include "session/typedpaths.h"
#include "store/database.h"
#include "store/error.h"
#include "store/tabledef.h"

#include <QDir>
#include <QFileInfo>

namespace tv::exports {

Target resolveTarget(const QString& programRoot, const QString& exportDir, const QString& text, const QString& extension)
{
    const bool workbook = extension.compare(kWorkbookExtension, Qt::CaseInsensitive) == 0;
    QString name = text.trimmed();
    name.replace(u'\\', u'/');
    // For a workbook named "reports\plan.xls", cut is 7, which gives the folder "reports/" and the
    // file "plan.xls", later "plan.xlsx". A name with no separator gives -1 and an empty folder.
    const qsizetype cut = name.lastIndexOf(u'/');
    QString folder = cut < 0 ? QString() : name.left(cut + 1);
    QString file = cut < 0 ? name : name.mid(cut + 1);
    if (file.trimmed().isEmpty())
        throw Refusal(QString::fromLatin1(shell::kOutputPathTitle), QStringLiteral("Please enter a file name to export to."));
    if (workbook && file.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        file += u'x';
    Target t;
    if (folder.isEmpty())
        t.folder = QDir::cleanPath(exportDir);
    else if (QDir::isRelativePath(folder))
        t.folder = QDir::cleanPath(QDir(programRoot).absoluteFilePath(folder));
    else
        t.folder = QDir::cleanPath(folder);
    t.path = t.folder + u'/' + file;
    // The check gets the absolute path with the extension already mended, and runs before any
    // folder is made.
    shell::refuseOutputPath(shell::ProgramFolder(programRoot), t.path, extension);
    // The box keeps the user's own form, with only the extension mended.
    t.shown = text.trimmed();
    if (workbook && t.shown.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        t.shown += u'x';
    // A bare name is replaced by the full path, so the box then tells which folder the file goes
    // to.
    if (t.shown.isEmpty() || cut < 0)
        t.shown = t.path;
    return t;
}

void prepareFolder(const Target& t, const QString& exportDir, bool createAny)
{
    // An existing folder is accepted whatever createAny says; the flag matters only when one has
    // to be made.
    if (QFileInfo(t.folder).isDir())
        return;
    const bool isExport = QDir::cleanPath(t.folder) == QDir::cleanPath(exportDir);
    if (!createAny && !isExport)
        throw Error(QStringLiteral("The folder %1 does not exist, so %2 could not be written.")
                        .arg(QDir::toNativeSeparators(t.folder), QDir::toNativeSeparators(t.path)));
    if (!QDir().mkpath(t.folder))
        throw Error(QStringLiteral("The folder %1 could not be created, so %2 could not be written.")
                        .arg(QDir::toNativeSeparators(t.folder), QDir::toNativeSeparators(t.path)));
}

QStringList fieldNames(const store::TableDef& def)
{
    QStringList out;
    for (const store::Column& c : def.columns)
        out << c.name;
    return out;
}

QList<QVariantList> stageRows(const store::TableDef& def, const QList<QVariantMap>& rows)
{
    QList<QVariantList> out;
    out.reserve(rows.size());
    for (const QVariantMap& r : rows) {
        QVariantList v;
        v.reserve(def.columns.size());
        // A key missing from the row takes the column's blank value, and a key that names no
        // column is dropped, so each list stays in step with fieldNames.
        for (const store::Column& c : def.columns)
            v << store::normalise(c, r.value(c.name, store::blankValue(c)));
        out << v;
    }
    return out;
}

namespace {
template <class W>
void writeNamed(const Target& t, W&& write)
{
    // An Error is thrown again with the path in front and its details kept; other exceptions pass
    // through unchanged.
    try {
        write();
    } catch (const Error& e) {
        throw Error(QStringLiteral("The file %1 could not be written: %2").arg(QDir::toNativeSeparators(t.path), e.text()),
                    e.details());
    }
}
} // namespace

void writeStagedWorkbook(const Target& t, const store::TableDef& def, const QList<QVariantList>& rows)
{
    writeNamed(t, [&] { platform::writeWorkbook(t.path, fieldNames(def), rows); });
}

void writeStagedCsv(const Target& t, const store::TableDef& def, const QList<QVariantList>& rows)
{
    writeNamed(t, [&] { platform::writeTable(t.path, fieldNames(def), rows); });
}

void clearExportMarks(store::Database& db)
{
    // Looking first means no transaction is opened when no row holds a non-zero mark.
    if (!db.scalar(QStringLiteral("SELECT EXISTS(SELECT 1 FROM nominal WHERE exp IS NOT NULL AND exp<>0)")).toBool())
        return;
    store::Transaction tr(db, store::Transaction::LeavesChangeFlag);
    db.exec(QStringLiteral("UPDATE nominal SET exp=0 WHERE exp IS NOT NULL AND exp<>0"));
    tr.commit();
}

} // namespace tv::exports
