#pragma once
#include "engine/loans.h"
#include "store/numberrange.h"
#include "ui/fields.h"
#include "ui/reportbuttons.h"
#include "ui/screen.h"

#include <optional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace tv::engine::screens {

// "Loan schedules": the loans of the current scenario, each with its yearly
// repayment schedule, worked out for the loan shown when it is printed.
class LoanScheduleScreen : public ui::EditScreen {
    Q_OBJECT
public:
    LoanScheduleScreen(shell::Session& s, QWidget* parent = nullptr);

    QLineEdit* scenarioBox() const { return scenario_; }
    QComboBox* loanList() const { return loans_; }
    QLineEdit* nameBox() const { return name_; }
    QComboBox* typeList() const { return type_; }
    QLineEdit* bankBox() const { return bank_; }
    QLineEdit* branchBox() const { return branch_; }
    QLineEdit* yearsBox() const { return years_; }
    QLineEdit* rateBox() const { return rate_; }
    QLineEdit* startYearBox() const { return startYear_; }
    QLineEdit* amountBox() const { return amount_; }
    QComboBox* periodList() const { return period_; }
    QComboBox* monthList() const { return month_; }
    QComboBox* ledgerList() const { return ledger_; }
    QPlainTextEdit* purposeBox() const { return purpose_; }
    QLineEdit* annuityBox() const { return annuity_; }
    QPushButton* addButton() const { return add_; }
    ui::ReportButtons* reportButtons() const { return report_; }

    // The gestures, public for tests.
    bool saveLoan();
    void deleteLoan();
    void addLoan();
    void chooseLoan(int index);
    // The loan as the boxes hold it, saved or not.
    Loan shownLoan() const;
    bool hasLoan() const { return shown_.has_value(); }
    // The schedule the report buttons print.
    ui::ReportJob job();

protected:
    void load() override;
    void save() override;
    void leave() override;
    void rejected() override;

private:
    void showLoan(const Loan& l);
    void noLoan();
    void enableFields(bool on);
    void refreshList();
    void recomputeFactor();
    // A number box, what it takes and its label for a refusal.
    struct NumberBox {
        QLineEdit* box;
        store::NumberRange range;
        QString label;
    };
    const NumberBox& numberBox(const QLineEdit* e) const;
    // The box's number; empty when its text is refused.
    std::optional<double> numberIn(const QLineEdit* e) const;
    QList<NumberBox> numbers_;

    int scenario = 0;
    std::optional<Loan> shown_;
    int showNext_ = 0;   // the loan load() shows; 0: the scenario's last
    int shownBefore_ = 0; // the loan shown before Add, for Reject
    double factor_ = 0;
    QLineEdit* scenario_ = nullptr;
    QComboBox* loans_ = nullptr;
    QLineEdit* name_ = nullptr;
    QComboBox* type_ = nullptr;
    QLineEdit* bank_ = nullptr;
    QLineEdit* branch_ = nullptr;
    QLineEdit* years_ = nullptr;
    ui::NumberEdit* rate_ = nullptr;
    QLineEdit* startYear_ = nullptr;
    QLineEdit* amount_ = nullptr;
    QComboBox* period_ = nullptr;
    QComboBox* month_ = nullptr;
    QComboBox* ledger_ = nullptr;
    QPlainTextEdit* purpose_ = nullptr;
    QLineEdit* annuity_ = nullptr;
    QPushButton* add_ = nullptr;
    ui::ReportButtons* report_ = nullptr;
};

} // namespace tv::engine::screens
