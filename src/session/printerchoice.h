#pragma once
// Where reports go: the program's own default printer (gbldefaultprinter) and
// its PDF printer (gblprintername). Choosing them changes nothing outside the
// program: the system's default printer stays as it is.
#include "platform/printers.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tv::shell {

class ProgramFolder;
struct Globals;
struct Session;

// The printer picker: given the printer chosen now, returns the name of the
// one the user picks, or an empty name when the user cancels.
using PrinterPicker = std::function<QString(const QString& current)>;

// The settings file in the program folder that keeps the chosen default
// printer from one run to the next.
inline constexpr const char* kPrinterSettingsFile = "printers.ini";
QString printerSettingsPath(const ProgramFolder& folder);

// The default printer chosen in an earlier run; empty when none was chosen.
QString storedDefaultPrinter(const ProgramFolder& folder);

// Start-up, after the printers are detected: a default printer chosen in an
// earlier run replaces the system's default while it is still installed.
// Returns a notice for the user when the chosen printer has gone.
QString applyStoredPrinterChoice(const ProgramFolder& folder, Globals& g, const platform::PrinterList& printers);

// "Select default printer": the picked printer (one of installed) becomes
// gbldefaultprinter for this run and later starts. Cancel keeps the choice
// as it was. Returns true when the choice changed; throws tv::Error, changing
// nothing, for a printer that cannot take the Print button's output.
bool chooseDefaultPrinter(Session& s, const PrinterPicker& pick, const QStringList& installed);

// "Select default PDF": the picked printer (one of installed, or the
// program's own PDF writer) becomes gblprintername, and its whole name is
// kept in general.defaultpdf for later starts. Cancel keeps the choice as it
// was. Returns true when the choice changed; throws tv::Error, changing
// nothing, for a name that is no printer.
bool choosePdfPrinter(Session& s, const PrinterPicker& pick, const QStringList& installed);

} // namespace tv::shell
