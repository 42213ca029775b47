/*
 * Keeps two printer choices in two places: the default printer in a settings file in the program
 * folder, the PDF printer in the general table. Both choosers pass the current name to the picker,
 * check the answer, store it and then update Globals, so a failed write leaves the running choice
 * as it was. applyStoredPrinterChoice brings the stored default printer back into Globals.
 */
#include "session/printerchoice.h"

#include "platform/files.h"
#include "session/globals.h"
#include "session/session.h"
#include "store/error.h"

#include <QDir>
#include <QSettings>

namespace tv::shell {

namespace {

const QString kDefaultKey = QStringLiteral("printers/defaultprinter");

} // namespace

QString printerSettingsPath(const ProgramFolder& folder)
{
    return platform::pathCaseless(folder.root(), QString::fromLatin1(kPrinterSettingsFile));
}

QString storedDefaultPrinter(const ProgramFolder& folder)
{
    // Without a program folder there is no settings file to read, and the empty result means no
    // stored choice.
    if (folder.root().isEmpty())
        return QString();
    QSettings ini(printerSettingsPath(folder), QSettings::IniFormat);
    return ini.value(kDefaultKey).toString().trimmed();
}

// The returned text is a notice for the user, empty when there is nothing to report. A stored
// printer that is no longer installed stays in the file, and gbldefaultprinter keeps its value.
QString applyStoredPrinterChoice(const ProgramFolder& folder, Globals& g, const platform::PrinterList& printers)
{
    const QString chosen = storedDefaultPrinter(folder);
    if (chosen.isEmpty() || chosen == g.gbldefaultprinter)
        return QString();
    if (printers.installed.contains(chosen)) {
        g.gbldefaultprinter = chosen;
        return QString();
    }
    return QStringLiteral("The printer \"%1\" chosen as the default printer is no longer installed. Reports print to %2 until "
                          "you choose another one with File, Select default printer.")
        .arg(chosen, g.gbldefaultprinter.isEmpty() ? QStringLiteral("no printer") : QStringLiteral("\"%1\"").arg(g.gbldefaultprinter));
}

bool chooseDefaultPrinter(Session& s, const PrinterPicker& pick, const QStringList& installed)
{
    // A missing picker counts as a cancelled one, as does a name of blanks.
    const QString picked = pick ? pick(s.g.gbldefaultprinter).trimmed() : QString();
    if (picked.isEmpty())
        return false; // cancelled: the choice stays as it was
    if (!installed.contains(picked)) {
        if (picked == platform::builtInPdfPrinterName())
            throw Error(QStringLiteral("The PDF writer makes files, not printouts: choose it with File, Select default PDF, and "
                                       "choose an installed printer as the default printer."));
        throw Error(QStringLiteral("The printer \"%1\" is not installed.").arg(picked));
    }
    QSettings ini(printerSettingsPath(s.folder), QSettings::IniFormat);
    ini.setValue(kDefaultKey, picked);
    // setValue may just hold the value in memory; sync writes it now, so that status can report a
    // file that cannot be written.
    ini.sync();
    if (ini.status() != QSettings::NoError)
        throw Error(QStringLiteral("The printer choice cannot be kept: %1 cannot be written.")
                        .arg(QDir::toNativeSeparators(printerSettingsPath(s.folder))));
    // Compared before the assignment, which would make the two equal. Picking the same printer
    // again stores it but returns false.
    const bool changed = picked != s.g.gbldefaultprinter;
    s.g.gbldefaultprinter = picked;
    return changed;
}

bool choosePdfPrinter(Session& s, const PrinterPicker& pick, const QStringList& installed)
{
    const QString picked = pick ? pick(s.g.gblprintername).trimmed() : QString();
    if (picked.isEmpty())
        return false; // cancelled: the choice stays as it was
    // The built-in PDF writer is accepted even when the installed list does not name it.
    if (picked != platform::builtInPdfPrinterName() && !installed.contains(picked))
        throw Error(QStringLiteral("The printer \"%1\" is not installed.").arg(picked));
    // A setting, not a change to the business's data: no backup becomes due.
    store::Transaction t(s.db, store::Transaction::LeavesChangeFlag);
    const QVariant rid = s.db.scalar(QStringLiteral("SELECT rid FROM general ORDER BY rid LIMIT 1"));
    if (!rid.isValid())
        throw Error(QStringLiteral("The business record is missing; the PDF printer cannot be kept."));
    s.db.update(QStringLiteral("general"), rid.toLongLong(), {{"defaultpdf", picked}});
    t.commit();
    const bool changed = picked != s.g.gblprintername;
    s.g.gblprintername = picked;
    return changed;
}

} // namespace tv::shell
