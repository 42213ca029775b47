/*
 * Decides where the program may write a file it makes. A typed text is first resolved to an
 * absolute path, then outputPathProblem judges its name and place and returns the reason against
 * it, which refuseOutputPath turns into a Refusal. Nothing is created or changed on disk. Inside
 * the program folder the rule is refusal: a file directly in it or under an exchange folder
 * passes, and the other folder lists only choose the wording.
 */
#include "session/typedpaths.h"

#include "platform/files.h"
#include "session/session.h"
#include "store/error.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <iterator>

namespace tv::shell {

namespace {

QString native(const QString& p) { return QDir::toNativeSeparators(p); }

// Sub-folders of the program folder that files are exchanged through.
const char* const kExchangeFolders[] = {"EXPORT", "AUTOENTRY", "INPUT", "OUTPUT", "QREXPORT", "QRIMPORT"};
// Sub-folders holding a data set.
const char* const kDataSetFolders[] = {"DATA", "DEMO", "DEMOBKUP"};
// Sub-folders of the program's own files, its own and those of the
// installations it came from.
const char* const kProgramFolders[] = {"SYSDATA", "BMPS", "REPORTS", "FORMS", "LIBS", "MENUS", "PROGS", "SETUP", "BIN"};

// Compares whole names without letter case: "export" matches EXPORT, "EXPORT2" does not.
bool listed(const QString& name, const char* const* begin, const char* const* end)
{
    for (auto it = begin; it != end; ++it)
        if (name.compare(QLatin1String(*it), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// path with its deepest existing folder replaced by that folder's canonical
// form (links followed), so the rest of the path is what would be created.
QString canonicalOf(const QString& path)
{
    QString existing = QDir::cleanPath(path);
    QStringList rest;
    while (!QFileInfo::exists(existing)) {
        const QFileInfo fi(existing);
        const QString parent = fi.path();
        // The top folder is its own parent; without this test the loop would not end.
        if (parent == existing)
            break;
        rest.prepend(fi.fileName());
        existing = parent;
    }
    // Empty when the path cannot be resolved; the spelling as given is then used.
    QString out = QFileInfo(existing).canonicalFilePath();
    if (out.isEmpty())
        out = existing;
    for (const QString& part : rest)
        out = QDir(out).filePath(part);
    return QDir::cleanPath(out);
}

} // namespace

QString resolveTypedPath(const ProgramFolder& folder, const QString& typed)
{
    QString p = typed.trimmed();
    if (p.isEmpty())
        return QString();
    // Done before the test for a relative path, so "\tmp\a.csv" counts as absolute on a system
    // with "/" paths, while "EXPORT\a.csv" lands under the program folder.
    p.replace(u'\\', u'/');
    if (QDir::isRelativePath(p))
        p = QDir(folder.root()).absoluteFilePath(p);
    // Takes out "." and ".." by text alone: EXPORT/../a.pdf becomes a.pdf in the program folder.
    return QDir::cleanPath(p);
}

QString outputPathProblem(const ProgramFolder& folder, const QString& path, const QString& extension)
{
    const QFileInfo fi(path);
    const QString name = fi.fileName();
    if (const QString why = platform::unsafeNameReason(name); !why.isEmpty())
        return QStringLiteral("The file name \"%1\" cannot be used: %2").arg(name, why);
    // The length test refuses a bare extension: ".csv" has 4 characters against 4, while "a.csv"
    // has 5 and passes.
    if (!name.endsWith(extension, Qt::CaseInsensitive) || name.size() <= extension.size())
        return QStringLiteral("The file name must end in %1.").arg(extension);
    if (fi.isDir())
        return QStringLiteral("%1 is a folder.").arg(native(path));

    // Both sides are made canonical before they are compared; otherwise a link leading into the
    // program folder would look like a place outside it.
    const QString target = canonicalOf(path);
    const QString root = canonicalOf(folder.root());
    const QString inside = QDir(root).relativeFilePath(target);
    // Outside the root the relative path climbs: from /p, the file /q/a.csv is ../q/a.csv. It
    // stays absolute where no relative path exists, as between two drives.
    if (inside.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(inside))
        return QString();
    const qsizetype cut = inside.indexOf(u'/');
    if (cut < 0)
        return QString(); // a file of its own in the program folder itself
    // The first folder below the root decides for everything beneath it: EXPORT/may/a.csv is
    // judged as EXPORT.
    const QString sub = inside.left(cut);
    // Tested before existence, so an exchange folder that has not been made yet is still allowed.
    if (listed(sub, std::begin(kExchangeFolders), std::end(kExchangeFolders)))
        return QString();
    // Built on the root as the program knows it, so the message shows the familiar path and not
    // the one links lead to.
    const QString shown = native(QDir(folder.root()).filePath(sub));
    if (!QFileInfo(QDir(root).filePath(sub)).isDir()) {
        // A new folder there would be taken for a backup folder.
        const QString what = extension.compare(QLatin1String(".pdf"), Qt::CaseInsensitive) == 0 ? QStringLiteral("A PDF")
                                                                                              : QStringLiteral("An export");
        return QStringLiteral("%1 cannot be written there. %2 goes into the EXPORT folder or a folder outside the program "
                              "folder.")
            .arg(native(path), what);
    }
    // From here on the path is refused in any case; the lists only find the reason to give.
    if (listed(sub, std::begin(kDataSetFolders), std::end(kDataSetFolders)))
        return QStringLiteral("%1 cannot be written: the folder %2 holds a data set. Choose the EXPORT folder or a folder "
                              "outside the program folder.")
            .arg(native(path), shown);
    if (listed(sub, std::begin(kProgramFolders), std::end(kProgramFolders)))
        return QStringLiteral("%1 cannot be written: the folder %2 holds the program's own files. Choose the EXPORT folder "
                              "or a folder outside the program folder.")
            .arg(native(path), shown);
    return QStringLiteral("%1 cannot be written: the folder %2 is a backup folder. Choose the EXPORT folder or a folder "
                          "outside the program folder.")
        .arg(native(path), shown);
}

// Returns quietly when the path may be used. It takes a path that is already absolute; typed text
// goes through requireOutputPath.
void refuseOutputPath(const ProgramFolder& folder, const QString& path, const QString& extension)
{
    if (const QString why = outputPathProblem(folder, path, extension); !why.isEmpty())
        throw Refusal(QString::fromLatin1(kOutputPathTitle), why);
}

QString requireOutputPath(const ProgramFolder& folder, const QString& typed, const QString& extension)
{
    const QString path = resolveTypedPath(folder, typed);
    // A blank text resolves to an empty path, which gets its own request for a name before the
    // other checks see it.
    if (path.isEmpty())
        throw Refusal(QString::fromLatin1(kOutputPathTitle), QStringLiteral("Please enter a file name to export to."));
    refuseOutputPath(folder, path, extension);
    return path;
}

} // namespace tv::shell
