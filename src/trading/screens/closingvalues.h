#pragma once
#include "trading/closingvalues.h"
#include "ui/fields.h"
#include "ui/grideditor.h"
#include "ui/screen.h"

#include <QMap>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tv::trading::screens {

// "Livestock (or Produce) trading account closing values": one account-year
// at a time, its trading schedule, and the average closing value of each
// subclass on one basis at a time. Save stores the basis shown and the
// account-year; nothing is rolled forward until the next recalculation.
class ClosingValuesScreen : public ui::EditScreen {
    Q_OBJECT
public:
    enum Column { Subclass, Quantity, Average };
    ClosingValuesScreen(shell::Session& s, QWidget* parent = nullptr);

    QChar type() const { return type_; }
    bool stripped() const { return stripped_; }
    int shownYear() const { return year_; }
    AccountId shownAccount() const { return AccountId(account_); }
    Basis basis() const { return basis_; }
    const ClosingFigures& figures() const { return f_; }

    void chooseYear(int year);
    void chooseEnterprise(int index);
    void showBasis(Basis b);

    QComboBox* yearBox;
    QComboBox* enterpriseBox;
    QLabel* notice;
    QLabel* gridCaption;
    ui::NumberEdit* birthsBox;    // the births or harvest number
    ui::NumberEdit* birthsTaxBox; // their average tax value
    QLineEdit* calculatedBox;
    QPushButton* managementButton;
    QPushButton* taxationButton;
    ui::GridEditor* grid;
    // The read-only figure boxes by name ("closN", "closVM", "profitT", ...).
    QMap<QString, QLineEdit*> box;

protected:
    void load() override;
    void save() override;

private:
    struct EntYear {
        QString name;
        int entid = 0, account = 0;
    };
    QList<EntYear> usedEntYears(int year) const;
    void fillEnterprises();
    void ensureRows();
    void readBasisRows();
    void showFigures();
    void birthsLeft();
    // Why the typed births or harvest cannot be taken, or an empty text.
    QString birthsRefusal() const;

    QChar type_;
    bool stripped_ = false;
    int firstYear_ = 0, year_ = 0, account_ = 0;
    Basis basis_ = Basis::Management;
    ClosingFigures f_;
    QList<EntYear> enterprises_;
};

} // namespace tv::trading::screens
