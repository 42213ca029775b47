#pragma once
#include "trading/accounttransfers.h"
#include "ui/grideditor.h"
#include "ui/screen.h"

#include <QHash>

class QComboBox;
class QLabel;

namespace tv::trading::screens {

// "Transfers between trading accounts": head moved in a plan year from a
// subclass of one livestock enterprise's account to a subclass of another's.
// Lines of every year are held in the grid; Save writes the changed lines of
// the year shown, a right-click delete marks the stored row at once, and
// leaving recalculates every trading account.
class AccountTransfersScreen : public ui::EditScreen {
    Q_OBJECT
public:
    enum Column { FromEnterprise, FromSubclass, ToEnterprise, ToSubclass, Number, Value, Total };
    AccountTransfersScreen(shell::Session& s, QWidget* parent = nullptr);

    int shownYear() const { return year_; }
    void chooseYear(int year);

    QComboBox* yearBox;
    QLabel* notice;
    QLabel* hint;
    QLabel* deleteHint;
    ui::GridEditor* grid;

protected:
    void load() override;
    void save() override;
    void leave() override;

private:
    AccountTransferLine lineAt(int row) const;
    void putLine(int row, const AccountTransferLine& l);
    void enterpriseLeft(int row, bool from);
    QList<ui::Choice> subclassesOf(int account) const;
    void refreshShown();
    bool refuseValueWithoutHead(int row);

    int firstYear_ = 0, year_ = 0;
    int nextId_ = 1;
    QHash<int, int> accountOf_; // enterprise-year -> its trading account
};

} // namespace tv::trading::screens
