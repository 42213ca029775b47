#pragma once
#include "scenarios/adjustments.h"
#include "scenarios/screens/viewchoosers.h"
#include "ui/fields.h"
#include "ui/screen.h"

#include <QList>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;
class QTableWidgetItem;

namespace tv::scenarios::screens {

// "Adjustments on Base Year values": the current scenario's percentages per
// later plan year, one view per enterprise and one per band of default rows.
// Every change to the rows (typing, a rule, a Do button, default values, the
// two factor buttons) enters the edit state; Save stores every row of the
// view for every later year shown, Reject brings back the stored rows.
class AdjustmentScreen : public ui::EditScreen {
    Q_OBJECT
public:
    enum Column { Description, Rule, Factor, Do, FirstYear };

    explicit AdjustmentScreen(shell::Session& s, QWidget* parent = nullptr);

    QLabel* heading;
    QLabel* notice;
    QLineEdit* scenarioBox;
    QRadioButton* enterprisesOption;
    QRadioButton* nonEnterpriseOption;
    QLabel* enterpriseLabel;
    QComboBox* enterpriseList;
    QLineEdit* typeName;
    QLabel* bandLabel;
    QRadioButton* miscOption;
    QRadioButton* overheadOption;
    QLabel* defaultLabel;
    QList<QLineEdit*> defaultBoxes;
    QTableWidget* grid;
    ui::NumberEdit* factorBox;
    QPushButton* copyFactorButton;
    QPushButton* calculateButton;

    const AdjustmentSheet& sheet() const { return sheet_; }
    // The sheet rows the grid shows, in grid order.
    const QList<int>& view() const { return view_; }
    const AdjustmentRow& viewRow(int r) const { return sheet_.rows[view_[r]]; }
    int laterYears() const { return sheet_.laterYears; }

    // The gestures, as the controls run them.
    void chooseEnterprise(int index);
    void showEnterprises();
    void showNonEnterprise();
    void chooseBand(int code);
    void chooseRule(int row, const QString& name);
    void pressDo(int row);
    void applyDefault(int k, const QString& text); // later year k from 1
    void copyFactorToAll();
    void calculateAll();

protected:
    void load() override;
    void save() override;

private:
    void buildView();
    void fillRow(int r);
    void cellEdited(QTableWidgetItem* it);
    void generateRow(int r);

    ViewChoosers vc_;
    AdjustmentSheet sheet_;
    QList<int> view_;
    bool enterpriseView_ = true;
    int firstEntone_ = 0;
    int entone_ = 0;
    int band_ = kMiscRevenueCode;
    int lastTyped_ = 0;
    bool filling_ = false;
    bool keepTicks_ = false;
};

} // namespace tv::scenarios::screens
