#pragma once
#include "engine/cashflow.h"
#include "ui/reportscreen.h"

namespace tv::engine::screens {

// "Cashflow report": the monthly budget of one plan year with the opening
// bank balance and each month-end balance. Opening rebuilds the GST table; the
// first output after opening or after a change of year computes the year
// (for a later year the interest walk first, its results stored), later
// presses print the same figures.
class CashflowReport : public ui::ReportScreen {
    Q_OBJECT
public:
    CashflowReport(shell::Session& s, QWidget* parent = nullptr);

    // How often the figures were computed, and the interest walk run.
    int computations() const { return computations_; }
    int walks() const { return walks_; }
    const YearCash& lastYear() const { return last_; }

protected:
    ui::ReportJob fill() override;
    void yearChosen(int q) override;

private:
    int computations_ = 0, walks_ = 0;
    YearCash last_;
};

// The rows and values the layout "cashflow" prints for a year: every chart
// row with an amount, in band and display order, and the balances.
platform::ReportData cashflowReportData(store::Database& db, const YearCash& year, const QString& scenario,
                                        const QStringList& monthNames);

} // namespace tv::engine::screens
