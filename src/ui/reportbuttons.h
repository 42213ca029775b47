#pragma once
#include "platform/report.h"
#include "store/error.h"

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QPrinter;

namespace tv::shell {
struct Globals;
}

namespace tv::ui {

// Thrown by a report's source when there is nothing to print ("No records
// were found"): shown as a warning under its own title, nothing printed.
class ReportRefusal : public Error {
public:
    ReportRefusal(const QString& title, const QString& text) : Error(text), title_(title) {}
    const QString& title() const { return title_; }

private:
    QString title_;
};

// What a report screen hands over when one of its buttons is pressed: the
// name of its layout in the program folder's reports folder and the rows.
struct ReportJob {
    QString layout;
    platform::ReportData data;
};

// The Preview / Print / Pdf buttons of a report screen.
//   Preview shows the report on screen (set up for gbldefaultprinter).
//   Print sends it to gbldefaultprinter without a dialog.
//   Pdf prints it to gblprintername when that names an installed printer (a
//   "PDF995" or "PDFCreator" printer, or one the user chose); otherwise the
//   program writes the PDF itself and asks where to save it, in EXPORT under
//   the report's name.
// Each output uses a printer of its own, so the next Print goes to
// gbldefaultprinter again and the system's default printer is never changed.
// Errors are shown in a warning box; the screen's data is untouched.
class ReportButtons : public QWidget {
    Q_OBJECT
public:
    enum class PdfButton { FollowSetting, Always, Never };
    struct Options {
        QString previewText = QStringLiteral("  Preview");
        QString printText = QStringLiteral("  Print");
        QString pdfText = QStringLiteral("  Pdf");
        PdfButton pdf = PdfButton::FollowSetting; // FollowSetting: shown when gblprinter is 1
        bool vertical = false;
    };

    ReportButtons(shell::Globals& g, std::function<ReportJob()> source, QWidget* parent = nullptr);
    ReportButtons(shell::Globals& g, std::function<ReportJob()> source, const Options& options, QWidget* parent = nullptr);

    QPushButton* previewButton() const { return preview_; }
    QPushButton* printButton() const { return print_; }
    QPushButton* pdfButton() const { return pdf_; }

    // The actions behind the buttons; they throw tv::Error (the buttons show it).
    void preview();
    void print();
    // Returns the file written, or empty when printed to a printer or cancelled.
    QString pdf();

    // Where the Pdf button's save dialog starts: EXPORT, under the report's title.
    QString suggestedPdfPath(const QString& title) const;
    // The line that says where the last Pdf went (a printer, or the file saved).
    QString pdfWhere() const;
    // Moves that line out of the buttons' row, for a screen that gives it a
    // row of its own across its width (a row of buttons has no room for a
    // path). The line then keeps its height while hidden, so a screen that
    // keeps the size it opens at squeezes nothing when it shows, and a path
    // too long for the row is shortened in the middle, whole in its tip.
    QLabel* takeNotice();
    // Replaces the save dialog (tests, or screens that fix the file name):
    // given the suggested path, returns the chosen one or empty for cancel.
    void setPdfFileChooser(std::function<QString(const QString&)> chooser) { chooser_ = std::move(chooser); }
    // Replaces the modal preview (tests): called with the printer to paint.
    void setPreviewHook(std::function<void(QPrinter&, const std::function<void(QPrinter*)>&)> hook)
    {
        previewHook_ = std::move(hook);
    }

signals:
    void failed(const QString& message);

private:
    void run(const std::function<void()>& action);
    platform::ReportLayout layoutOf(const ReportJob& job) const;
    void tell(const QString& where);

    shell::Globals& g_;
    std::function<ReportJob()> source_;
    std::function<QString(const QString&)> chooser_;
    std::function<void(QPrinter&, const std::function<void(QPrinter*)>&)> previewHook_;
    QPushButton* preview_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* pdf_ = nullptr;
    QLabel* where_ = nullptr;
    QString whereText_;
    bool noticeTaken_ = false;
};

// The printer picker: the name of the printer chosen, or empty when the user
// cancels. Choosing the dialog's PDF file output gives the program's own PDF
// writer (platform::builtInPdfPrinterName()).
QString choosePrinter(QWidget* parent, const QString& current = QString());

// The print set-up dialog for a printer (the installed default when name is
// empty). The program reads and keeps nothing from it.
void showPageSetup(QWidget* parent, const QString& printerName = QString());

} // namespace tv::ui
