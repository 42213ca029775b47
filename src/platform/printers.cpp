#include "platform/printers.h"

#include <QPrinterInfo>

namespace tv::platform {

PrinterList systemPrinters()
{
    PrinterList out;
    out.defaultPrinter = QPrinterInfo::defaultPrinterName();
    out.installed = QPrinterInfo::availablePrinterNames();
    return out;
}

QString builtInPdfPrinterName() { return QStringLiteral("Tillvane PDF writer"); }

} // namespace tv::platform
