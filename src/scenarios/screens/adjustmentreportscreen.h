#pragma once
#include "scenarios/adjustmentreport.h"
#include "ui/reportscreen.h"

class QComboBox;
class QRadioButton;

namespace tv::scenarios::screens {

// "Adjustment values": the current scenario's percentages, one line per
// adjustment with the nine later years side by side, for all enterprises,
// one enterprise or the default rows. The lines are made once, at opening.
class AdjustmentReportScreen : public ui::ReportScreen {
    Q_OBJECT
public:
    explicit AdjustmentReportScreen(shell::Session& s, QWidget* parent = nullptr);

    QRadioButton* allOption;
    QRadioButton* singleOption;
    QRadioButton* nonEnterpriseOption;

    void choose(ReportChoice c);
    ReportChoice choice() const { return choice_; }
    QString title() const;
    const QList<ReportLine>& lines() const { return lines_; }

protected:
    ui::ReportJob fill() override;
    void enterpriseChosen() override;

private:
    QList<ReportLine> lines_;
    ReportChoice choice_ = ReportChoice::AllEnterprises;
    EnterpriseChoice chosen_;
    int firstYear_ = 0;
};

// "Adjustment values by year": the stored rows of every scenario for one
// plan year after the base year, printed as they stand.
class AdjustmentYearReportScreen : public ui::ReportScreen {
    Q_OBJECT
public:
    explicit AdjustmentYearReportScreen(shell::Session& s, QWidget* parent = nullptr);

    QComboBox* yearBox;
    QRadioButton* allOption;
    QRadioButton* singleOption;
    QRadioButton* nonEnterpriseOption;

    void chooseReportYear(int index); // index in the list, 0 = the year after the base year
    void choose(ReportChoice c);
    int reportYear() const { return year_; }
    QString title() const;

protected:
    ui::ReportJob fill() override;
    void enterpriseChosen() override;

private:
    void fillEnterprises();

    ReportChoice choice_ = ReportChoice::AllEnterprises;
    EnterpriseChoice chosen_;
    int firstYear_ = 0;
    int year_ = 0;
};

} // namespace tv::scenarios::screens
