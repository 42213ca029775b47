#pragma once
#include "scenarios/adjustments.h"
#include "scenarios/screens/viewchoosers.h"
#include "ui/screen.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace tv::scenarios::screens {

// The one-year adjustment entry: the percentages of one later plan year for
// an enterprise's descriptions or the non-enterprise descriptions. It reads
// and writes only the current scenario's rows. Leaving stores every row of
// every year shown, zeros included.
class AdjustmentEntryScreen : public ui::EditScreen {
    Q_OBJECT
public:
    explicit AdjustmentEntryScreen(shell::Session& s, QWidget* parent = nullptr);

    QLabel* notice;
    QLabel* yearLabel;
    QComboBox* yearList;
    QLineEdit* yearBox;
    QRadioButton* enterprisesOption;
    QRadioButton* nonEnterpriseOption;
    QLabel* enterpriseLabel;
    QComboBox* enterpriseList;
    QLineEdit* typeName;
    QTableWidget* grid;

    int laterYear() const { return p_; } // 1 = the year after the base year
    const QList<int>& view() const { return view_; }
    const AdjustmentSheet& sheet() const { return sheet_; }

    void chooseYear(int index);
    void chooseEnterprise(int index);
    void showEnterprises();
    void showNonEnterprise();

protected:
    void load() override;
    void save() override;
    void leave() override;

private:
    void buildView();
    void fillEnterprises();

    ViewChoosers vc_;
    AdjustmentSheet sheet_;
    QList<int> view_;
    bool enterpriseView_ = true;
    int firstEntone_ = 0;
    int entone_ = 0;
    int p_ = 1;
    bool filling_ = false;
};

} // namespace tv::scenarios::screens
