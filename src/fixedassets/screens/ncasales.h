#pragma once
#include "store/plancalendar.h"
#include "ui/columncaptions.h"
#include "ui/grideditor.h"
#include "ui/screen.h"

class QComboBox;
class QLabel;

namespace tv::fixedassets::screens {

// "Non-current asset sales": a sale value and date for each asset other than
// land, opening assets and plan purchases alike, one chart row at a time.
// A value of 0 means not sold. Each sale has its capital item; leaving marks
// every sold asset used and removes the items of cleared sales.
class NcaSalesScreen : public ui::EditScreen {
    Q_OBJECT
public:
    enum Column { Name, Serial, Price, Date, SalePrice, SaleDate };
    NcaSalesScreen(shell::Session& s, QWidget* parent = nullptr);

    int chosenRow() const { return chosen_; }
    void chooseRow(int nglid);

    QComboBox* rowBox;
    QLabel* notice;
    QLabel* taxLabel;
    QLabel* hint;
    ui::ColumnCaptions* captions;
    ui::GridEditor* grid;

protected:
    void load() override;
    void save() override;
    void leave() override;

private:
    void saleDateLeft(int row);

    store::PlanCalendar calendar_;
    QDate first_, last_;
    int chosen_ = 0;
    QVariant held_;
};

} // namespace tv::fixedassets::screens
