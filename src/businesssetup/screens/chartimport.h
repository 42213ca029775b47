#pragma once
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace tv::shell {
struct Session;
}

namespace tv::businesssetup::screens {

// The "  Import data" button of an empty chart and its notice line, for the
// chart screen to place beside its band buttons. It is shown only while the
// chart holds no more than its two fixed rows, and goes after its first
// press. A press imports EXPORT/EXPLEDGER.xls (or .xlsx) in one piece; when
// the workbook is missing only the notice line says so; a refused or
// unreadable workbook is shown as an error and changes nothing.
class ChartImportPanel : public QWidget {
    Q_OBJECT
public:
    explicit ChartImportPanel(shell::Session& s, QWidget* parent = nullptr);
    QPushButton* importButton() const { return button_; }
    QLabel* notice() const { return notice_; }
    // Whether the import is still offered in this visit.
    bool offered() const { return offered_; }
    // Withdraws the offer (the chart screen's first edit does this).
    void withdraw();
    // The button's press: true when the chart was filled from the workbook.
    bool press();

signals:
    // The chart was filled: the screen reloads its rows.
    void imported(int rows);
    // The workbook was not found: the notice line shows instead.
    void workbookMissing();

private:
    shell::Session& s_;
    QPushButton* button_;
    QLabel* notice_;
    bool offered_ = false;
};

// The text of the notice line when there is no ledger workbook.
QString missingWorkbookNotice();

// The "chartimport" target: imports the ledger workbook into an empty chart
// and then opens the chart screen on the result. Every outcome is told in a
// message box, since there is no notice line to carry it.
bool runChartImport(shell::Session& s, QWidget* parent);

} // namespace tv::businesssetup::screens
