#pragma once
#include <QString>
#include <QStringList>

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

} // namespace tv::platform
