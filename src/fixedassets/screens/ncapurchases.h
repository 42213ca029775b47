#pragma once
#include "fixedassets/screens/assetgrid.h"
#include "store/plancalendar.h"
#include "ui/screen.h"

class QComboBox;
class QLabel;

namespace tv::fixedassets::screens {

// The band-7 chart rows of the asset screens, in chart order: those without
// the land flag, or the land rows.
struct ChartRowChoice {
    int nglid = 0;
    QString name;
};
QList<ChartRowChoice> assetChartRows(store::Database& db, bool land);
// The last day of the last plan year.
QDate lastPlanDay(store::Database& db, const store::PlanCalendar& calendar);

// "Non-current asset purchases": the assets other than land bought inside the
// plan, one chart row at a time, each with its purchase item. Save writes
// every listed asset of the chart row shown; Delete marks a line, and the
// asset and its item go when the screen is left.
class NcaPurchasesScreen : public ui::EditScreen {
    Q_OBJECT
public:
    NcaPurchasesScreen(shell::Session& s, QWidget* parent = nullptr);

    int chosenRow() const { return chosen_; }
    void chooseRow(int nglid);
    // Asks, then marks the current line deleted (the Delete button).
    void deleteCurrent();

    QComboBox* rowBox;
    QLabel* notice;
    QLabel* taxLabel;
    QLabel* hint;
    AssetGrid* grid;
    ui::ColumnCaptions* captions;

protected:
    void load() override;
    void save() override;
    void leave() override;

private:
    ui::GridRow freshLine();
    void markCurrentDeleted();
    void offerDeleteFor(int row);

    store::PlanCalendar calendar_;
    QDate first_, last_;
    int chosen_ = 0;
    int nextNew_ = -1; // lines not stored yet take -1, -2, ...
};

} // namespace tv::fixedassets::screens
