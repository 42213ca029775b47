#pragma once
#include "engine/walk.h"
#include "statements/balancesheet.h"
#include "ui/reportscreen.h"

namespace tv::statements::screens {

// "Balance Sheet": the closing balance sheet of one plan year beside its
// opening, on either basis. The interest walk runs once as the screen opens;
// the first output after a change of year or basis builds the statement.
class BalanceSheetScreen : public ui::ReportScreen {
    Q_OBJECT
public:
    BalanceSheetScreen(shell::Session& s, QWidget* parent = nullptr);
    const BalanceSheet& lastStatement() const { return last_; }
    int builds() const { return builds_; }

protected:
    ui::ReportJob fill() override;
    void yearChosen(int q) override;

private:
    engine::Walk walk_;
    BalanceSheet last_;
    int builds_ = 0;
};

// The print lines of the layout "balsheet": headings, the lines of each
// section with their subtotals and totals in the opening and three year columns.
platform::ReportData balanceSheetReportData(const BalanceSheet& bs, const QString& busname, const QString& scenario);

} // namespace tv::statements::screens
