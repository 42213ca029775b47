#pragma once
#include "statements/summary.h"
#include "ui/reportscreen.h"

class QCheckBox;
class QRadioButton;

namespace tv::statements::screens {

// The three statements over the plan years on one frame: a portrait layout of
// seven years or a landscape one of ten, the same columns filled either way,
// and every output computing every plan year again.
class SummaryScreen : public ui::ReportScreen {
    Q_OBJECT
public:
    enum class Statement { Cashflow, ProfitLoss, BalanceSheet };
    SummaryScreen(shell::Session& s, Statement which, QWidget* parent = nullptr);

    QRadioButton* portraitOption() const { return portrait_; }
    QRadioButton* landscapeOption() const { return landscape_; }
    QRadioButton* valuationOption() const { return valuation_; }
    // The profit and loss only: unticked, the lines that are 0 in every column are left out.
    QCheckBox* zeroValuesBox() const { return zeros_; }
    const Summary& lastSummary() const { return last_; }

protected:
    ui::ReportJob fill() override;

private:
    Statement which_;
    QRadioButton* portrait_ = nullptr;
    QRadioButton* landscape_ = nullptr;
    QRadioButton* valuation_ = nullptr;
    QCheckBox* zeros_ = nullptr;
    Summary last_;
};

// What the summary layouts print: a row per line with its columns m0 to m10,
// and the headings mtt1 to mtt10 and totals total1 to total10 as values.
platform::ReportData summaryReportData(const Summary& s, bool signedByNpr);

} // namespace tv::statements::screens
