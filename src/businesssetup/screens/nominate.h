#pragma once
#include "businesssetup/nominate.h"
#include "ui/screen.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QWidget;

namespace tv::ui {
class NumberEdit;
}

namespace tv::businesssetup::screens {

// "Nominate some specific cashflow rows": the chart rows that play a special
// part, the interest and inflation rates, how the business is taxed and which
// asset rows hold land. Everything is stored when the screen is left, by Exit
// or the close box; input that cannot be stored keeps the screen open with a
// message.
class NominateScreen : public ui::Screen {
    Q_OBJECT
public:
    NominateScreen(shell::Session& s, QWidget* parent = nullptr);

    // A chart-row choice with its Remove button (and the rate it clears).
    struct RowChooser {
        QComboBox* box = nullptr;
        QPushButton* remove = nullptr;
        ui::NumberEdit* rate = nullptr;
        int id = 0;
    };
    RowChooser farmLoan, overdraft, bankInterest, fin3, fin4, fin5, taxPaid, taxRefund, replacement, gstRow;
    ui::NumberEdit* overdraftRate;
    ui::NumberEdit* bankRate;
    ui::NumberEdit* inflationRate;
    QComboBox* monthPaid;
    QComboBox* structure;
    QLabel* companyLabel;
    ui::NumberEdit* companyRate;
    QWidget* partnershipPanel;
    ui::NumberEdit* floor[kTaxBrackets];
    ui::NumberEdit* ceiling[kTaxBrackets - 1];
    ui::NumberEdit* taxAtFloor[kTaxBrackets];
    ui::NumberEdit* bracketRate[kTaxBrackets];
    QComboBox* includeReplacement;
    QComboBox* incomeAveraging;
    ui::NumberEdit* fiveYearAverage;
    QComboBox* gstPeriod; // kept, never shown
    QTableWidget* landGrid;
    QPushButton* exitButton;

    // Picks the chart row of that id in a chooser, as a user's pick does.
    void choose(RowChooser& c, int nglid);
    // A click on a row's Land cell.
    void toggleLand(int row);
    // Stores what is shown; false (with a message) when it cannot.
    bool leave();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void setupChooser(RowChooser& c, const QList<int>& bands, ui::NumberEdit* rate);
    void showStructure();
    // A ceiling box is left: when it was typed into, the floor above follows.
    void ceilingLeft(int k);
    bool ceilingTyped_[kTaxBrackets - 1] = {};
    Nomination collect(); // throws tv::Error for text that is not a number
    Nomination loaded_;
    bool left_ = false;
};

} // namespace tv::businesssetup::screens
