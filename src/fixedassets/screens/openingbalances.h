#pragma once
#include "fixedassets/openingbalances.h"
#include "ui/grideditor.h"
#include "ui/screen.h"

class QLineEdit;
class QPushButton;

namespace tv::fixedassets::screens {

// "Opening balances": the opening values of the chart rows of bands 6, 8, 9
// and 10, one band at a time. Save writes the band shown; the import of a
// trial balance fills every band.
class OpeningBalancesScreen : public ui::EditScreen {
    Q_OBJECT
public:
    enum Column { Ledger, Amount };
    OpeningBalancesScreen(shell::Session& s, QWidget* parent = nullptr);

    int band() const { return band_; }
    void showBand(int band);
    // Opens the trial-balance import and takes every band's values again.
    void importData();

    QPushButton* bandButton[4] = {};
    QLineEdit* bandBox;
    QPushButton* importButton;
    ui::GridEditor* grid;

protected:
    void load() override;
    void save() override;

private:
    void paintButtons();
    int band_ = 6;
};

} // namespace tv::fixedassets::screens
