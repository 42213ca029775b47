#pragma once
#include "engine/cashflow.h"
#include "exports/screens/exportscreen.h"

class QRadioButton;

namespace tv::exports::screens {

// "Balance Sheet summary export": opening stores the interest walk, then
// rebuilds GST, once; each press writes every plan year's balance sheet on
// the chosen basis.
class BalanceSheetSummaryScreen : public ExportScreen {
    Q_OBJECT
public:
    explicit BalanceSheetSummaryScreen(shell::Session& s, QWidget* parent = nullptr);
    QRadioButton* taxation() const { return taxation_; }

protected:
    QString write(const QString& boxText) override;

private:
    engine::Cashflow cash_;
    quint64 cashAt_ = 0, cashAtSys_ = 0; // the counts of both databases the cashflow holds for
    bool opened_ = false;
    QRadioButton* taxation_ = nullptr;
};

// "Profit and Loss summary export": opening stores the interest walk; each
// press writes every plan year's profit and loss on the chosen basis and view.
class ProfitLossSummaryScreen : public ExportScreen {
    Q_OBJECT
public:
    explicit ProfitLossSummaryScreen(shell::Session& s, QWidget* parent = nullptr);
    QRadioButton* taxation() const { return taxation_; }
    QRadioButton* valuation() const { return valuation_; }

protected:
    QString write(const QString& boxText) override;

private:
    engine::Cashflow cash_;
    bool opened_ = false;
    QRadioButton* taxation_ = nullptr;
    QRadioButton* valuation_ = nullptr;
};

// The CSV twins, unattended: the balance sheet on the management basis to
// EXPORT/BSsummary.csv; the profit and loss on the management basis with
// valuation differences to EXPORT/PLsummary.csv.
class BalanceSheetSummaryCsvScreen : public UnattendedExportScreen {
    Q_OBJECT
public:
    explicit BalanceSheetSummaryCsvScreen(shell::Session& s, QWidget* parent = nullptr);

protected:
    void work() override;
};

class ProfitLossSummaryCsvScreen : public UnattendedExportScreen {
    Q_OBJECT
public:
    explicit ProfitLossSummaryCsvScreen(shell::Session& s, QWidget* parent = nullptr);

protected:
    void work() override;
};

} // namespace tv::exports::screens
