#pragma once
#include "fixedassets/screens/landgrid.h"
#include "store/plancalendar.h"
#include "ui/columncaptions.h"
#include "ui/screen.h"

class QComboBox;
class QLabel;

namespace tv::fixedassets::screens {

// "Sale of land" (`landsell`) and "Land revaluation" (`landrevalue`): a price
// per hectare and a date for each parcel of one land row, held at the start or
// bought in the plan. A sale has its capital item; a revaluation counts from
// the plan year of its date. A price of 0 means no sale or no revaluation.
class LandEventsScreen : public ui::EditScreen {
    Q_OBJECT
public:
    enum class Kind { Sale, Revaluation };
    LandEventsScreen(shell::Session& s, Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    int chosenRow() const { return chosen_; }
    void chooseRow(int nglid);

    QComboBox* rowBox;
    QLabel* notice;
    QLabel* taxLabel;
    LandGrid* grid;
    ui::ColumnCaptions* captions;

protected:
    void load() override;
    void save() override;
    void leave() override;

private:
    Kind kind_;
    store::PlanCalendar calendar_;
    QDate start_, last_;
    int chosen_ = 0;
};

} // namespace tv::fixedassets::screens
