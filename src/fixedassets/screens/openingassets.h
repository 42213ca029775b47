#pragma once
#include "fixedassets/assetrecord.h"
#include "fixedassets/screens/assetgrid.h"
#include "ui/screen.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace tv::fixedassets::screens {

// "Non-current assets on opening balance sheet": the plant, vehicles and
// buildings held when the base year begins, one asset cashflow row (band 7,
// not land) at a time, on the shared asset grid. Leaving removes the deleted
// assets, numbers the sequence past the highest and runs the depreciation.
class OpeningAssetsScreen : public ui::EditScreen {
    Q_OBJECT
public:
    OpeningAssetsScreen(shell::Session& s, QWidget* parent = nullptr);

    int shownRow() const { return row_; }
    void chooseRow(int nglid);
    // Opens the asset-register import and lists the assets again.
    void importData();

    QComboBox* rowBox;
    QLabel* taxLabel;
    QLabel* notice;
    QPushButton* importButton;
    AssetGrid* grid;
    ui::ColumnCaptions* captions;

protected:
    void load() override;
    void save() override;
    void leave() override;

private:
    ui::GridRow newLine();
    void offerDeleteFor(int row, int column);
    QDate lastDate() const { return firstDay_.addDays(-1); }

    QDate firstDay_;
    int row_ = 0;
    bool newPending_ = false; // a line started from the down arrow, not saved or rejected yet
    QList<int> deleted_; // asset numbers deleted here, removed when the screen is left
};

} // namespace tv::fixedassets::screens
