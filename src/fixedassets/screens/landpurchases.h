#pragma once
#include "fixedassets/screens/landgrid.h"
#include "store/plancalendar.h"
#include "ui/screen.h"

class QComboBox;
class QLabel;

namespace tv::fixedassets::screens {

// "Land on opening balance sheet" (`suland`, parcels held when the base year
// begins) and "Land purchases" (`landbuy`, parcels bought in the plan, each
// with its purchase item): one land row at a time. Save writes every listed
// parcel of the land row shown; Delete marks a parcel, which goes (with its
// item) when the screen is left; leaving then runs the depreciation engine.
class LandPurchasesScreen : public ui::EditScreen {
    Q_OBJECT
public:
    enum class Kind { Opening, Purchase };
    LandPurchasesScreen(shell::Session& s, Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    int chosenRow() const { return chosen_; }
    void chooseRow(int nglid);
    // Asks, then marks the current parcel deleted (the Delete button).
    void deleteCurrent();

    QComboBox* rowBox;
    QLabel* notice;
    QLabel* taxLabel;
    QLabel* hint;
    LandGrid* grid;

protected:
    void load() override;
    void save() override;
    void leave() override;

private:
    ui::GridRow freshLine();
    void markCurrentDeleted();
    void offerDeleteFor(int row);
    bool listed(const Asset& a) const;

    Kind kind_;
    store::PlanCalendar calendar_;
    QDate start_, last_, newDate_;
    int chosen_ = 0;
    int nextNew_ = -1;
    bool newPending_ = false; // a line started from the down arrow, not saved or rejected yet
};

} // namespace tv::fixedassets::screens
