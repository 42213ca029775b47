#pragma once
#include "exports/screens/exportscreen.h"

class QComboBox;
class QLabel;

namespace tv::exports::screens {

// "Export cashflow to Excel": one plan year's months to a workbook.
class BudgetExportScreen : public ExportScreen {
    Q_OBJECT
public:
    explicit BudgetExportScreen(shell::Session& s, QWidget* parent = nullptr);
    QComboBox* yearList() const { return years_; }
    int chosenYear() const;
    QLabel* noYearText() const { return noYear_; }

protected:
    QString write(const QString& boxText) override;

private:
    QComboBox* years_ = nullptr;
    QLabel* noYear_ = nullptr;
    int firstYear_ = 0;
};

// "Export cashflow to CSV": the base year to EXPORT/CFFY.csv as soon as it is
// shown, then it closes itself; a failure is shown, no notice otherwise.
class BaseYearCsvScreen : public UnattendedExportScreen {
    Q_OBJECT
public:
    explicit BaseYearCsvScreen(shell::Session& s, QWidget* parent = nullptr);

protected:
    void work() override;
};

} // namespace tv::exports::screens
