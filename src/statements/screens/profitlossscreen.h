#pragma once
#include "statements/profitloss.h"
#include "ui/reportscreen.h"

class QCheckBox;

namespace tv::statements::screens {

// "Profit and Loss" of one plan year, on either basis and in either view of
// the trading accounts. The interest walk runs once as the screen opens;
// every output builds the statement afresh.
class ProfitLossScreen : public ui::ReportScreen {
    Q_OBJECT
public:
    ProfitLossScreen(shell::Session& s, QWidget* parent = nullptr);

    QRadioButton* tradingProfitOption() const { return tradingProfit_; }
    QRadioButton* valuationOption() const { return valuation_; }
    QCheckBox* zeroValuesBox() const { return zeros_; }
    const ProfitLoss& lastStatement() const { return last_; }

protected:
    ui::ReportJob fill() override;
    void yearChosen(int q) override;

private:
    QRadioButton* tradingProfit_ = nullptr;
    QRadioButton* valuation_ = nullptr;
    QCheckBox* zeros_ = nullptr;
    ProfitLoss last_;
};

// What the layout "pl" prints: the lines (those of 0 left out unless asked
// for) and the title, basis, year, scenario, interest and profit.
platform::ReportData profitLossReportData(const ProfitLoss& pl, const QString& busname, const QString& scenario, bool zeroLines);

} // namespace tv::statements::screens
