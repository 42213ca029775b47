#pragma once
#include "trading/openingaccounts.h"
#include "ui/grideditor.h"
#include "ui/screen.h"

#include <utility>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tv::ui {
class ColumnCaptions;
class ColumnStrip;
} // namespace tv::ui

namespace tv::trading::screens {

// "Setup trading accounts": one band-5 chart row at a time becomes a trading
// account with its type, its sales, purchase, enterprise and other-income
// links and its base-year subclasses with their opening stock. Leaving the
// screen tidies the links and brings the base-year account rows and the
// stored movements into line with it.
class OpeningAccountsScreen : public ui::EditScreen {
    Q_OBJECT
public:
    enum Column { Name, Quantity, MAverage, MTotal, TAverage, TTotal };
    OpeningAccountsScreen(shell::Session& s, QWidget* parent = nullptr);

    int shownAccount() const { return links_.account; }
    const AccountLinks& links() const { return links_; }
    void chooseAccount(int account);
    // The lists and their Remove buttons, by the id picked (0 for none).
    void pickSales(int row);
    void pickPurchases(int row);
    void pickEnterprise(int id);
    void pickOtherIncome(int row);
    void removeSales();
    void removePurchases();
    void removeEnterprise();
    void removeOtherIncome();
    // Leaving the type box: false (with the message) for a letter other than L or P.
    bool typeLeft();

    QComboBox* accountBox;
    QLineEdit* typeBox;
    QComboBox* salesBox;
    QComboBox* purchasesBox;
    QComboBox* enterpriseBox;
    QComboBox* otherIncomeBox;
    QLabel* otherIncomeLabel;
    QPushButton* otherIncomeRemove;
    QLineEdit* totalQuantity;
    QLineEdit* totalManagement;
    QLineEdit* totalTaxation;
    ui::GridEditor* grid;
    ui::ColumnCaptions* captions;
    ui::ColumnStrip* totals;

protected:
    void load() override;
    void save() override;
    void leave() override;

private:
    OpeningSubclass lineAt(int row) const;
    void putLine(int row, const OpeningSubclass& l);
    void showLinks();
    void showTotals();
    void setQuantityMask();
    void addFirstSubclass();
    void reloadAccount();

    AccountLinks links_;
    QList<int> deleted_; // subclasses marked deleted, stored when the screen is left
    bool noAccounts_ = false;
    bool addedFirst_ = false;
    std::pair<int, int> setUpCell_{-1, -1}; // the cell (row, column) that set the newest subclass up
};

} // namespace tv::trading::screens
