/*
 * Turns a report job into a preview, a printout or a PDF. A click goes through run(), which calls
 * the action and shows a thrown Error as a warning; the action asks source_ for a job, loads its
 * layout and passes both to the platform layer. preview() and print() work with gbldefaultprinter,
 * while pdf() goes by gblprintername and leaves a note of where its output went through tell().
 * The two functions at the end are separate dialogs for choosing a printer and setting up its
 * page.
 */
#include "ui/reportbuttons.h"

#include "platform/files.h"
#include "platform/printers.h"
#include "session/globals.h"
#include "session/session.h"
#include "session/typedpaths.h"
#include "store/error.h"
#include "ui/messages.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

namespace tv::ui {

ReportButtons::ReportButtons(shell::Globals& g, std::function<ReportJob()> source, QWidget* parent)
    : ReportButtons(g, std::move(source), Options(), parent)
{
}

ReportButtons::ReportButtons(shell::Globals& g, std::function<ReportJob()> source, const Options& o, QWidget* parent)
    : QWidget(parent), g_(g), source_(std::move(source))
{
    // The cast gives both branches one type; the two layout classes do not convert to each other.
    QBoxLayout* box = o.vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(this)) : new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    preview_ = new QPushButton(o.previewText, this);
    print_ = new QPushButton(o.printText, this);
    pdf_ = new QPushButton(o.pdfText, this);
    preview_->setObjectName(QStringLiteral("preview"));
    print_->setObjectName(QStringLiteral("print"));
    pdf_->setObjectName(QStringLiteral("pdf"));
    for (QPushButton* b : {preview_, print_, pdf_}) {
        box->addWidget(b);
        // In a dialog Enter can press an auto-default button, so without this Enter in a field
        // could start a report.
        b->setAutoDefault(false);
    }
    // Where the last Pdf went, so a PDF sent to a printer is not lost from sight.
    where_ = new QLabel(this);
    where_->setObjectName(QStringLiteral("pdfwhere"));
    where_->setWordWrap(true);
    where_->hide();
    box->addWidget(where_);
    // The button is created in every case and merely hidden here, so pdfButton() has a widget to
    // return even with Never.
    const bool showPdf = o.pdf == PdfButton::Always || (o.pdf == PdfButton::FollowSetting && g_.gblprinter == 1);
    pdf_->setVisible(showPdf);
    connect(preview_, &QPushButton::clicked, this, [this] { run([this] { preview(); }); });
    connect(print_, &QPushButton::clicked, this, [this] { run([this] { print(); }); });
    connect(pdf_, &QPushButton::clicked, this, [this] { run([this] { pdf(); }); });
}

void ReportButtons::run(const std::function<void()>& action)
{
    // ReportRefusal derives from Error, so its handler has to stand first. Behind the general one,
    // a report with nothing to print would emit failed() and lose its own title.
    try {
        action();
    } catch (const ReportRefusal& e) {
        warn(window(), e.title(), e.text());
    } catch (const Error& e) {
        emit failed(e.text());
        warn(window(), QStringLiteral("Report"), e.text());
    }
}

platform::ReportLayout ReportButtons::layoutOf(const ReportJob& job) const
{
    return platform::loadReportLayout(g_.gbldrive, job.layout);
}

void ReportButtons::preview()
{
    // Asking the source first lets a refusal end the action before a layout is loaded or a window
    // opens.
    const ReportJob job = source_();
    const platform::ReportLayout layout = layoutOf(job);
    QPrinter printer(QPrinter::HighResolution);
    const QPrinterInfo info = QPrinterInfo::printerInfo(g_.gbldefaultprinter);
    // With a name that matches no installed printer the info is null, and the preview is set up
    // for the printer QPrinter starts with.
    if (!info.isNull())
        printer.setPrinterName(info.printerName());
    printer.setDocName(layout.title);
    // A failure while painting is kept and reported once the preview closes.
    QString failure;
    // Qt calls this from its own signal handling, which an exception must not cross, so the error
    // is caught here and thrown again after the dialog has closed. The preview may ask for
    // painting several times: a later failure replaces the text, a later success does not clear
    // it.
    auto paint = [&](QPrinter* p) {
        try {
            platform::renderReport(layout, job.data, *p);
        } catch (const Error& e) {
            failure = e.text();
        }
    };
    if (previewHook_) {
        previewHook_(printer, paint);
    } else {
        QPrintPreviewDialog dlg(&printer, window());
        dlg.setWindowTitle(layout.title);
        connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, paint);
        dlg.setWindowState(dlg.windowState() | Qt::WindowMaximized);
        dlg.exec();
    }
    if (!failure.isEmpty())
        throw Error(failure);
}

void ReportButtons::print()
{
    const ReportJob job = source_();
    platform::printReport(layoutOf(job), job.data, g_.gbldefaultprinter);
}

QString ReportButtons::suggestedPdfPath(const QString& title) const
{
    // The title as the user knows the report, without the characters a file
    // name cannot hold.
    QString name = title.simplified();
    // Each forbidden character becomes one hyphen, so "Costs: A/B" gives "Costs- A-B".
    for (QChar& c : name)
        if (QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('-');
    if (name.isEmpty())
        name = QStringLiteral("report");
    const QString exportDir = platform::pathCaseless(g_.gbldrive, QStringLiteral("EXPORT"));
    return QDir(exportDir).filePath(name + QStringLiteral(".pdf"));
}

// Returns the full text, not the label's, which may be shortened. isHidden() tests the label's own
// state, so the answer is right even while the screen around it is not shown.
QString ReportButtons::pdfWhere() const { return where_->isHidden() ? QString() : whereText_; }

QLabel* ReportButtons::takeNotice()
{
    layout()->removeWidget(where_);
    noticeTaken_ = true;
    where_->setWordWrap(false);
    // An ignored width keeps a long path from widening the screen.
    QSizePolicy p(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The height is held only when the Pdf button is offered. isHidden() is used because
    // isVisible() is false for every widget until its window is shown.
    p.setRetainSizeWhenHidden(!pdf_->isHidden());
    where_->setSizePolicy(p);
    where_->setMinimumHeight(where_->fontMetrics().height());
    return where_;
}

void ReportButtons::tell(const QString& where)
{
    whereText_ = where;
    QString shown = where;
    // A width of 0 gives nothing to shorten against, so the text is then set whole.
    if (noticeTaken_ && where_->width() > 0)
        shown = where_->fontMetrics().elidedText(where, Qt::ElideMiddle, where_->width());
    where_->setText(shown);
    where_->setToolTip(shown == where ? QString() : where);
    where_->setVisible(!where.isEmpty());
}

QString ReportButtons::pdf()
{
    const ReportJob job = source_();
    const platform::ReportLayout layout = layoutOf(job);
    const QString named = g_.gblprintername.trimmed();
    // Two cases go on to the program's own writer below: the built-in name, and a name for which
    // no installed printer is found.
    if (named != platform::builtInPdfPrinterName()) {
        if (const QString printer = platform::installedPrinterFor(named); !printer.isEmpty()) {
            platform::printReport(layout, job.data, printer);
            tell(QStringLiteral("The PDF went to the printer %1.").arg(printer));
            return QString();
        }
    }
    const QString suggested = suggestedPdfPath(layout.title.isEmpty() ? job.layout : layout.title);
    // Made before the question is asked, so the save dialog has a folder to open in; it stays even
    // if the user cancels.
    platform::makeFolder(QFileInfo(suggested).absolutePath());
    QString chosen;
    if (chooser_)
        chosen = chooser_(suggested);
    else
        chosen = QFileDialog::getSaveFileName(window(), QStringLiteral("Save the report as PDF"), suggested,
                                              QStringLiteral("PDF files (*.pdf)"));
    // Cancelling leaves the notice of an earlier PDF as it was.
    if (chosen.isEmpty())
        return QString();
    // "Stock.PDF" is kept as typed, while "Stock.v2" becomes "Stock.v2.pdf".
    if (!chosen.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        chosen += QStringLiteral(".pdf");
    // The path returned here replaces the chosen one, so the file written, the notice and the
    // result all name the same place.
    chosen = shell::requireOutputPath(shell::ProgramFolder(g_.gbldrive), chosen, QStringLiteral(".pdf"));
    platform::writeReportPdf(layout, job.data, chosen);
    tell(QStringLiteral("Saved as %1").arg(QDir::toNativeSeparators(chosen)));
    return chosen;
}

QString choosePrinter(QWidget* parent, const QString& current)
{
    QPrinter printer;
    if (!current.isEmpty() && platform::isInstalledPrinter(current))
        printer.setPrinterName(current);
    QPrintDialog dlg(&printer, parent);
    dlg.setWindowTitle(QStringLiteral("Select printer"));
    // Printing to a file stays on offer because it is how the user picks the built-in PDF writer;
    // a selection or page range means nothing when no pages are printed.
    dlg.setOption(QAbstractPrintDialog::PrintToFile, true);
    dlg.setOption(QAbstractPrintDialog::PrintSelection, false);
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, false);
    // The picker chooses a printer and prints nothing, so its button says so.
    if (auto* buttons = dlg.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("&Select"));
    if (dlg.exec() != QDialog::Accepted)
        return QString();
    // Output to a file shows up as the PDF format or as a missing printer name. Both give the
    // built-in name, which keeps the empty result for a cancelled dialog.
    if (printer.outputFormat() == QPrinter::PdfFormat || printer.printerName().isEmpty())
        return platform::builtInPdfPrinterName();
    return printer.printerName();
}

void showPageSetup(QWidget* parent, const QString& printerName)
{
    QPrinter printer;
    // An empty or uninstalled name leaves the printer QPrinter starts with.
    if (!printerName.isEmpty() && platform::isInstalledPrinter(printerName))
        printer.setPrinterName(printerName);
    QPageSetupDialog dlg(&printer, parent);
    dlg.exec();
}

} // namespace tv::ui
