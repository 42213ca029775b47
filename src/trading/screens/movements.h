#pragma once
#include "trading/movementlines.h"
#include "ui/grideditor.h"
#include "ui/screen.h"

#include <QHash>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace tv::trading::screens {

// The movements screens of the trading accounts, one enterprise-year at a
// time: "Livestock movements and transfers" (types B and T: Movements and
// Transfers pages) and "Cropping movements" / "Pasture movements" (types C and
// P: Movements, Fed out and Transfers). The type comes from gentemp.cptype.
// Lines of every enterprise-year and year are held in the grids while the
// screen is open; Save writes the changed lines of the page shown, a deleted
// line is written at once, and leaving recalculates every trading account.
class MovementsScreen : public ui::EditScreen {
    Q_OBJECT
public:
    enum Page { Moves, Fed, Transfers };
    // Columns of the movement grid (livestock and produce alike).
    enum MoveColumn { MLedger, MSubclass, MDescription, MNumber, MPrice, MTotal, MMonth };
    enum FedColumn { FSource, FReceiver, FNumber, FPerUnit, FTotal };
    enum TransferColumn { TFrom, TTo, TNumber, TPerUnit, TTotal };

    MovementsScreen(shell::Session& s, QWidget* parent = nullptr);

    QChar type() const { return type_; }
    bool produce() const;
    // Cut down to the notice and Exit: no enterprise-year of the type in the base year.
    bool stripped() const { return stripped_; }
    int shownYear() const { return year_; }
    int shownEntYear() const { return entYear_; }
    double hectares() const { return hectares_; }
    Page page() const { return page_; }

    // The gestures of the choosers, public for tests and hubs.
    void chooseYear(int year);
    void chooseEnterprise(const QString& name);
    void showPage(Page p);
    // Picking a chart row in the rations or seed list for the current line.
    void pickRation(const QString& name);

    QComboBox* yearBox;
    QComboBox* enterpriseBox;
    QLineEdit* hectaresBox;
    QLabel* heading;
    QLabel* notice;
    QLabel* hint;
    QLabel* deleteHint;
    QLabel* rationLabel;
    QComboBox* rationList;
    QRadioButton* pageButton[3] = {};
    ui::GridEditor* moves;
    ui::GridEditor* fed;
    ui::GridEditor* transfers;

protected:
    void load() override;
    void save() override;
    void leave() override;

private:
    struct EntYear {
        int entid = 0, master = 0, account = 0;
        QString name;
        bool used = false;
    };
    ui::GridEditor* grid(Page p) const;
    QList<EntYear> entYears(int year) const;
    void setEnterprise(const EntYear& e);
    void refreshShown();
    void buildColumns();
    QList<ui::Choice> subclassesOf(int year) const;
    MoveLine moveLine(int row) const;
    void putMoveLine(int row, const MoveLine& l);
    FedLine fedLine(int row) const;
    void putFedLine(int row, const FedLine& l);
    TransferLine transferLine(int row) const;
    void putTransferLine(int row, const TransferLine& l);
    ui::GridRow defaultMove();
    ui::GridRow defaultFed();
    ui::GridRow defaultTransfer();
    void fillDefault(ui::GridEditor* g, int row, const ui::GridRow& r);
    void moveCellEntered(int row, int column);
    void ledgerLeft(int row);

    QChar type_;
    bool stripped_ = false;
    bool recalcAtExit_ = false;
    int firstYear_ = 0, year_ = 0;
    int entYear_ = 0, entMaster_ = 0, account_ = 0;
    double hectares_ = 0;
    int nextMove_ = 1, nextTransfer_ = 1;
    Page page_ = Moves;
    QStringList timing_;
    QString rationsWord_;
    QList<ui::Choice> subclasses_;
    QHash<int, int> receiverAccount_; // receiving enterprise-year -> its trading account
};

} // namespace tv::trading::screens
