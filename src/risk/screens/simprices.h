#pragma once
#include "risk/screens/getprices2.h"
#include "ui/screen.h"

class QLabel;
class QPushButton;

namespace tv::ui {
class NumberEdit;
}

namespace tv::risk::screens {

// "Retrieve price data": the generator's series mapped to the business's
// enterprises; Save writes the price runs from the series (value x the
// enterprise's base-year sale price), replacing `prices`.
class GetpricesScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit GetpricesScreen(shell::Session& s, QWidget* parent = nullptr);
    bool save();

    MappingGrid* grid;
    QLabel* result;
    QPushButton* saveButton;
    QPushButton* exitButton;

private:
    int years_ = 8;
};

// "Retrieve foreward price data": runs the generator, reads the price file
// picked in output into `simprices`, and maps the series to the crop and
// livestock enterprises ("Save mapping": entone.simnum and simprices.entid).
class GetpricescsiroScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit GetpricescsiroScreen(shell::Session& s, QWidget* parent = nullptr);
    // The Run simulator button's work; false when nothing was read.
    bool runSimulator();
    bool saveMapping();
    // What leaving does: the two boxes into general.
    void leave();

    ui::NumberEdit* iterations;
    ui::NumberEdit* years;
    MappingGrid* grid;
    QLabel* retrieved;
    QLabel* saved;
    QPushButton* runButton;
    QPushButton* saveButton;
    QPushButton* exitButton;

protected:
    void done(int r) override;

private:
    bool left_ = false;
};

} // namespace tv::risk::screens
