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

// A printer set up for the installed printer name, ready to print without a
// dialog. Throws tv::Error when no such printer is installed. The system's
// default printer is never changed: each print names its own printer.
std::unique_ptr<QPrinter> printerNamed(const QString& name);

} // namespace tv::platform
