#pragma once
#include "ui/screen.h"

#include <QHash>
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
// The one-step form (the reduced set-up hub's) has no grid: once a file is
// picked it imports at once, each row's enterprise taken from the chart.
class Cofa2Screen : public ui::Screen {
    Q_OBJECT
public:
    enum class Form { Mapping, OneStep };
    explicit Cofa2Screen(shell::Session& s, QWidget* parent = nullptr, Form form = Form::Mapping);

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
    // The import with these choices per chart row; shows "Cashflow records imported".
    bool runImport(const QHash<int, int>& choices);
    Form form_;
    QString path_;
    QList<int> rowIds_;
};

} // namespace tv::imports::screens
