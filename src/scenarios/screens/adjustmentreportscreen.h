#pragma once
#include "scenarios/adjustmentreport.h"
#include "ui/reportscreen.h"

class QComboBox;
class QRadioButton;

namespace tv::scenarios::screens {

// What both adjustment reports share: the choices "All enterprises",
// "Single enterprise" (with the enterprise list) and "Non-enterprise", and
// the title they give.
class AdjustmentChoiceScreen : public ui::ReportScreen {
    Q_OBJECT
public:
    QRadioButton* allOption;
    QRadioButton* singleOption;
    QRadioButton* nonEnterpriseOption;

    void choose(ReportChoice c);
    ReportChoice choice() const { return choice_; }
    QString title() const;

protected:
    AdjustmentChoiceScreen(shell::Session& s, QWidget* parent, const QString& name, const QString& title,
                           const ui::ReportScreen::Options& o, bool byYear);
    void enterpriseChosen() override;
    // The enterprises of a plan year; the first by name, Used or not, is chosen.
    void offerEnterprises(int year);

    ReportChoice choice_ = ReportChoice::AllEnterprises;
    EnterpriseChoice chosen_;

private:
    bool byYear_;
};

// "Adjustment values": the current scenario's percentages, one line per
// adjustment with the nine later years side by side, for all enterprises,
// one enterprise or the default rows. The lines are made once, at opening.
class AdjustmentReportScreen : public AdjustmentChoiceScreen {
    Q_OBJECT
public:
    explicit AdjustmentReportScreen(shell::Session& s, QWidget* parent = nullptr);

    const QList<ReportLine>& lines() const { return lines_; }

protected:
    ui::ReportJob fill() override;

private:
    QList<ReportLine> lines_;
    int firstYear_ = 0;
    int laterYears_ = 0; // plan years after the base year
};

// "Adjustment values by year": the stored rows of every scenario for one
// plan year after the base year, printed as they stand.
class AdjustmentYearReportScreen : public AdjustmentChoiceScreen {
    Q_OBJECT
public:
    explicit AdjustmentYearReportScreen(shell::Session& s, QWidget* parent = nullptr);

    QComboBox* yearBox;

    void chooseReportYear(int index); // index in the list, 0 = the year after the base year
    int reportYear() const { return year_; }

protected:
    ui::ReportJob fill() override;

private:
    int firstYear_ = 0;
    int year_ = 0;
};

} // namespace tv::scenarios::screens
