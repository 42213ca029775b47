/*
 * Answers which printers are installed and turns a stored printer name into a QPrinter ready for
 * use. Each call asks Qt afresh and nothing is cached, so a printer added meanwhile is found.
 */
#include "platform/printers.h"

#include "store/error.h"

#include <QPrinter>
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

bool isInstalledPrinter(const QString& name)
{
    return !name.isEmpty() && QPrinterInfo::availablePrinterNames().contains(name);
}

QString installedPrinterFor(const QString& name, const QStringList& installed)
{
    // Every name begins with an empty one, so without this test the prefix search would pick the
    // first printer.
    if (name.isEmpty())
        return QString();
    // An exact match wins even when a longer name stands earlier in the list.
    if (installed.contains(name))
        return name;
    for (const QString& p : installed)
        if (p.startsWith(name, Qt::CaseSensitive))
            return p;
    return QString();
}

QString installedPrinterFor(const QString& name) { return installedPrinterFor(name, QPrinterInfo::availablePrinterNames()); }

std::unique_ptr<QPrinter> printerNamed(const QString& name)
{
    if (name.trimmed().isEmpty())
        throw Error(QStringLiteral("No printer has been chosen. Choose one with File, Select default printer."));
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    // printerInfo needs the full name, so a shortened stored name must go through
    // installedPrinterFor first.
    if (info.isNull())
        throw Error(QStringLiteral("The printer \"%1\" is not installed. Choose another one with File, Select default printer.").arg(name));
    auto p = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    p->setOutputFormat(QPrinter::NativeFormat);
    return p;
}

} // namespace tv::platform
