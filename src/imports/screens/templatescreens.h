#pragma once
#include "ui/screen.h"

#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tv::imports::screens {

// "Retrieve cashflow row structure": browse for the template, import the
// chart from it, then the base-year non-enterprise records. Each import reads
// and checks the whole sheet first and asks before anything is cleared.
class CofaScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit CofaScreen(shell::Session& s, QWidget* parent = nullptr);

    QLabel* note;
    QPushButton* browseButton;
    QPushButton* importChartButton;
    QLabel* chartCreated;
    QPushButton* retrieveButton;
    QLabel* recordsImported;
    QPushButton* exitButton;

    void browse();
    bool importChart();
    bool retrieveRecords();
    QString path() const { return path_; }

private:
    QString path_;
};

// "Retrieve cashflow data": the template's base-year cashflow loaded into the
// chart that exists; the grid assigns each sales and purchase row without a
// trading account to an enterprise or to the crop or pasture group.
class Cofa2Screen : public ui::Screen {
    Q_OBJECT
public:
    explicit Cofa2Screen(shell::Session& s, QWidget* parent = nullptr);

    QPushButton* browseButton;
    QRadioButton* allRows;
    QRadioButton* exceptSalesAndPurchases;
    QTableWidget* grid;
    QPushButton* importButton;
    QLabel* recordsImported;
    QLabel* note;
    QPushButton* exitButton;

    void browse();
    bool importRecords();
    // The grid's choice of a row (its chart row id and the entone chosen).
    QComboBox* choiceOf(int row) const;

private:
    void showGrid();
    QString path_;
    QList<int> rowIds_;
};

// The reduced set-up hub's one-step import: a picker, then (only once a file
// was chosen) the question and the import with each row's enterprise taken
// from the chart. Returns true when the import ran.
bool runOneStepCashflowImport(shell::Session& s, QWidget* parent);

} // namespace tv::imports::screens
