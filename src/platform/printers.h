#pragma once
#include <QString>
#include <QStringList>

#include <memory>

class QPrinter;

namespace tv::platform {

// The printers the system offers, in the order it gives them, and the name of
// its default printer (empty when there is none). Reading them changes nothing.
struct PrinterList {
    QString defaultPrinter;
    QStringList installed;
};

PrinterList systemPrinters();

// The name under which the program's own PDF writer appears among printers.
QString builtInPdfPrinterName();

// True when name is one of the installed printers (exact name).
bool isInstalledPrinter(const QString& name);

// The installed printer a stored name stands for: the printer of exactly that
// name, else the first whose name begins with it (start-up keeps "PDF995" for
// a printer called, say, "PDF995 Printer Driver"); empty when none.
QString installedPrinterFor(const QString& name, const QStringList& installed);
QString installedPrinterFor(const QString& name);

// A printer set up for the installed printer name, ready to print without a
// dialog. Throws tv::Error when no such printer is installed. The system's
// default printer is never changed: each print names its own printer.
std::unique_ptr<QPrinter> printerNamed(const QString& name);

} // namespace tv::platform
