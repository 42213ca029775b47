#pragma once
#include "margins/marginbuilder.h"
#include "ui/reportscreen.h"

class QRadioButton;

namespace tv::margins::screens {

// "Gross Margins": the gross and net margin of one enterprise in one plan
// year, built afresh at every press of Preview, Print or Pdf.
class GrossMarginScreen : public ui::ReportScreen {
    Q_OBJECT
public:
    explicit GrossMarginScreen(shell::Session& s, QWidget* parent = nullptr);

    QRadioButton* tradingOption;
    QRadioButton* saleOption;
    QRadioButton* summaryOption;
    QRadioButton* detailOption;

    // The margin a button press prints, for the chosen year and enterprise.
    Margin margin();
    // The report's values besides its rows (names, captions, per-unit figures).
    QVariantMap reportValues(const Margin& m) const;

protected:
    ui::ReportJob fill() override;
    void yearChosen(int q) override;

private:
    void offerEnterprises();
    // The year's first enterprise by name when it is not used: the selection
    // until the user picks one of the list, which offers used ones only.
    std::optional<ui::ChoiceEntry> unusedFirst_;
};

// "Enterprise comparisons": every enterprise-year of a plan year side by side.
class ComparisonScreen : public ui::ReportScreen {
    Q_OBJECT
public:
    explicit ComparisonScreen(shell::Session& s, QWidget* parent = nullptr);
    QList<ComparisonRow> rows();

protected:
    ui::ReportJob fill() override;
    void yearChosen(int q) override;
};

} // namespace tv::margins::screens
