/*
 * Checks the Print, Preview and Pdf buttons that a report screen carries, and the printer picker.
 * ReportButtons is given the shared Globals and a function that builds the ReportJob, then takes
 * the printer names and the program folder from the one and the layout and data from the other.
 * The tests call its methods directly or click a button, with a file chooser and a preview hook
 * put in place of the dialogs. Where a real modal dialog does open, a timer set beforehand answers
 * it, since the call that opens it does not return until it closes.
 */
#include "platform/printers.h"
#include "session/globals.h"
#include "store/error.h"
#include "testsupport.h"
#include "ui/reportbuttons.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

using namespace tv;

namespace {

ui::ReportJob paddockJob()
{
    ui::ReportJob job;
    job.layout = QStringLiteral("paddock");
    job.data.params.insert(QStringLiteral("busname"), QStringLiteral("Glenmore Pastoral Co"));
    job.data.params.insert(QStringLiteral("hectares"), QStringLiteral("Hectares"));
    job.data.params.insert(QStringLiteral("ha"), QStringLiteral("ha"));
    for (int i = 1; i <= 3; ++i)
        job.data.rows << QVariantMap{{QStringLiteral("cname"), QStringLiteral("Paddock %1").arg(i)},
                                     {QStringLiteral("size"), 100.0 * i},
                                     {QStringLiteral("usable"), 90.0 * i},
                                     {QStringLiteral("dserating"), 0.0}};
    return job;
}

// Gives an empty string when pdftotext cannot be started, so the caller can leave out the text
// checks without skipping the whole test.
QString pdfText(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST(ReportButtons, PdfButtonFollowsTheSetting)
{
    shell::Globals g;
    g.gblprinter = 0;
    ui::ReportButtons hidden(g, paddockJob);
    // isHidden() is asked instead of isVisible() because the widgets are not shown in this test,
    // and a button on an unshown parent is not visible whatever the setting.
    EXPECT_TRUE(hidden.pdfButton()->isHidden());
    ui::ReportButtons::Options always;
    always.pdf = ui::ReportButtons::PdfButton::Always;
    always.pdfText = QStringLiteral(" Pdf");
    // gblprinter is still 0 here, so the button shows because of the Always option alone.
    ui::ReportButtons shown(g, paddockJob, always);
    EXPECT_FALSE(shown.pdfButton()->isHidden());
    EXPECT_EQ(shown.pdfButton()->text(), QStringLiteral(" Pdf"));
    g.gblprinter = 1;
    ui::ReportButtons follow(g, paddockJob);
    EXPECT_FALSE(follow.pdfButton()->isHidden());
    EXPECT_EQ(follow.previewButton()->text(), QStringLiteral("  Preview"));
}

TEST(ReportButtons, PdfWithTheProgramsOwnWriterSavesAFileInExport)
{
    test::ProgramFolderFixture pf;
    shell::Globals g;
    g.gbldrive = pf.root();
    g.gblprinter = 1;
    g.gblprintername = platform::builtInPdfPrinterName();
    g.gbldefaultprinter = QStringLiteral("Office laser");
    ui::ReportButtons b(g, paddockJob);
    QString offered;
    // The chooser receives the suggested path and returns the one to write. Returning the
    // suggestion unchanged stands for a user who accepts it.
    b.setPdfFileChooser([&](const QString& s) {
        offered = s;
        return s;
    });
    const QString written = b.pdf();
    // Offered under the report's title, not the layout's own name; the screen
    // then says where it went.
    EXPECT_EQ(offered, pf.path(QStringLiteral("EXPORT/Paddock register.pdf")));
    EXPECT_EQ(written, offered);
    EXPECT_TRUE(b.pdfWhere().contains(QStringLiteral("Paddock register.pdf"))) << b.pdfWhere().toStdString();
    QFile f(written);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));
    f.close();
    const QString text = pdfText(written);
    // 600.00 is the total of the sizes 100, 200 and 300 from paddockJob.
    if (!text.isEmpty()) {
        EXPECT_TRUE(text.contains(QStringLiteral("Paddock register")));
        EXPECT_TRUE(text.contains(QStringLiteral("Paddock 3")));
        EXPECT_TRUE(text.contains(QStringLiteral("Total (3 paddocks)")));
        EXPECT_TRUE(text.contains(QStringLiteral("600.00")));
    }
    // The Print button still means the default printer; the Pdf choice did not stick.
    EXPECT_EQ(g.gbldefaultprinter, QStringLiteral("Office laser"));

    // A printer name that is not installed (a stored name cut short) also
    // falls back to the program's own writer; cancel writes nothing.
    g.gblprintername = QStringLiteral("PDF995 printer cut to thirty c");
    // The first file is removed so that finding none afterwards proves that the cancelled choice
    // wrote nothing.
    QFile::remove(written);
    b.setPdfFileChooser([](const QString&) { return QString(); });
    EXPECT_EQ(b.pdf(), QString());
    EXPECT_FALSE(QFile::exists(written));

    // Never into the data set's folder.
    const QString intoData = pf.path(QStringLiteral("data/Paddock register.pdf"));
    b.setPdfFileChooser([&](const QString&) { return intoData; });
    // The refusal has to come before any writing, so the check below expects no file to be left
    // behind.
    EXPECT_THROW(b.pdf(), Error);
    EXPECT_FALSE(QFile::exists(intoData));
}

TEST(ReportButtons, PrintToAMissingPrinterShowsTheError)
{
    test::ProgramFolderFixture pf;
    shell::Globals g;
    g.gbldrive = pf.root();
    g.gbldefaultprinter = QStringLiteral("Not installed here");
    ui::ReportButtons b(g, paddockJob);
    // Called directly, print() throws. The click below goes through the button instead, where the
    // same failure must end in the failed signal and a message box.
    EXPECT_THROW(b.print(), Error);

    QSignalSpy spy(&b, &ui::ReportButtons::failed);
    QString shownText;
    // Has to be queued before the click: it runs inside the event loop of the message box, reads
    // the text and closes the box. Without it click() would not return.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shownText = box->text();
            box->accept();
        }
    });
    b.printButton()->click();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_TRUE(spy.at(0).at(0).toString().contains(QStringLiteral("Not installed here")));
    EXPECT_EQ(shownText, spy.at(0).at(0).toString());
}

TEST(ReportButtons, PreviewPaintsTheReport)
{
    test::ProgramFolderFixture pf;
    shell::Globals g;
    g.gbldrive = pf.root();
    ui::ReportButtons b(g, paddockJob);
    const QString out = pf.path(QStringLiteral("preview.pdf"));
    int calls = 0;
    // The hook gets the printer and the function that paints the report on it. Sending the printer
    // to a PDF file lets the painting run without a preview window.
    b.setPreviewHook([&](QPrinter& printer, const std::function<void(QPrinter*)>& paint) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out);
        paint(&printer);
        ++calls;
    });
    b.preview();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(QFile::exists(out));

    // A layout that is missing is reported, not drawn blank.
    ui::ReportButtons missing(g, [] {
        ui::ReportJob j;
        j.layout = QStringLiteral("nosuchreport");
        return j;
    });
    // The buttons are built without complaint; the missing layout comes to light only when the
    // preview asks for it.
    EXPECT_THROW(missing.preview(), Error);
}

TEST(PrinterPicker, CancelGivesNoNameAndFileOutputIsTheOwnPdfWriter)
{
    // The picker's button says what it does: it selects, it prints nothing.
    QStringList captions;
    // Runs once the picker is open. The captions are collected without the & that marks the
    // shortcut letter, and reject() then acts as Cancel.
    QTimer::singleShot(0, [&captions] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            for (const QAbstractButton* b : d->findChildren<QAbstractButton*>())
                if (b->isVisible())
                    captions << b->text().remove(u'&');
            d->reject();
        }
    });
    EXPECT_EQ(ui::choosePrinter(nullptr), QString());
    EXPECT_TRUE(captions.contains("Select")) << captions.join(", ").toStdString();
    EXPECT_FALSE(captions.contains("Print")) << captions.join(", ").toStdString();
    if (!platform::systemPrinters().installed.isEmpty())
        GTEST_SKIP() << "printers are installed here; the accepted choice depends on them";
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            d->accept();
    });
    // With no printer installed, accepting the dialog leaves output to a file, and this is given
    // back as the name of the program's own PDF writer.
    EXPECT_EQ(ui::choosePrinter(nullptr), platform::builtInPdfPrinterName());
}
