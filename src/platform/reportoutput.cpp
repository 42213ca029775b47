// Where a rendered report goes: a PDF written under a temporary name and
// renamed into place, or a printer of the program's choice.
#include "platform/report.h"

#include "platform/files.h"
#include "platform/printers.h"
#include "store/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>

#include <cstdio>
#include <memory>

namespace tv::platform {

int writeReportPdf(const ReportLayout& layout, const ReportData& data, const QString& path)
{
    const QFileInfo target(path);
    const QString temp = makeTempBeside(path);
    int pages = 0;
    try {
        // The writer lives only inside the try block: its destructor finishes the PDF, so the file
        // is complete before the rename below.
        QPdfWriter w(temp);
        w.setResolution(300);
        w.setTitle(layout.title);
        w.setCreator(QStringLiteral("Tillvane"));
        pages = renderReport(layout, data, w);
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
    // On POSIX std::rename replaces a file already at the target, which QFile::rename would refuse
    // to do. Until then that older file is untouched, so a failed rendering costs only the
    // temporary one.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        QFile::remove(temp);
        throw Error(QStringLiteral("The file %1 cannot be written; is it open in another program?").arg(QDir::toNativeSeparators(path)));
    }
    return pages;
}

int printReport(const ReportLayout& layout, const ReportData& data, const QString& printerName)
{
    std::unique_ptr<QPrinter> printer = printerNamed(printerName);
    printer->setDocName(layout.title);
    const int pages = renderReport(layout, data, *printer);
    // The state is read after rendering, so an error met while pages were being sent becomes an
    // exception, not a page count.
    if (printer->printerState() == QPrinter::Error)
        throw Error(QStringLiteral("The printer \"%1\" refused the report.").arg(printerName));
    return pages;
}

} // namespace tv::platform
