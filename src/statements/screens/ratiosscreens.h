#pragma once
#include "engine/cashflow.h"
#include "statements/ratios.h"
#include "ui/reportscreen.h"

#include <array>

class QLineEdit;

namespace tv::statements::screens {

// "Ratios report": the figures of a plan year from which the ratios are
// worked out, opening and closing, and the ratios themselves in the
// printout. GST and the interest walk run once as the screen opens; the
// figures are computed then and again for each year chosen, and the buttons
// print them as they stand. The older form of the screen has no Scenario box.
class RatiosScreen : public ui::ReportScreen {
    Q_OBJECT
public:
    enum class Form { Current, Older };
    RatiosScreen(shell::Session& s, Form form, QWidget* parent = nullptr);

    const RatioFigures& figures() const { return figures_; }
    int computations() const { return computations_; }
    // The boxes of a figure row (1-30); null where the screen shows none.
    QLineEdit* labelBox(int row) const { return labels_[row - 1]; }
    QLineEdit* openingBox(int row) const { return openings_[row - 1]; }
    QLineEdit* closingBox(int row) const { return closings_[row - 1]; }

protected:
    ui::ReportJob fill() override;
    void yearChosen(int q) override;

private:
    void compute(int q);

    Form form_;
    engine::Cashflow cash_;
    RatioInputs inputs_;
    RatioFigures figures_ = blankRatioFigures();
    int computedYear_ = 0;
    int computations_ = 0;
    std::array<QLineEdit*, kRatioRows> labels_{}, openings_{}, closings_{};
};

// What the layout "ratios" prints: a row per figure shown (label, opening
// where the row has one, closing) and the list "ratios" of every ratio with
// its formula and its figures as texts.
platform::ReportData ratiosReportData(const RatioFigures& f);

} // namespace tv::statements::screens
