#pragma once
#include "risk/screens/getprices2.h"
#include "platform/spreadsheet.h"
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

// The two screens that run the generator: their boxes of iterations and
// years, kept in general when the screen is left.
class GeneratorScreen : public ui::Screen {
    Q_OBJECT
public:
    GeneratorScreen(shell::Session& s, QWidget* parent, const QString& name, const QString& title);
    void leave();

    ui::NumberEdit* iterations = nullptr;
    ui::NumberEdit* years = nullptr;

protected:
    void done(int r) override;

private:
    bool left_ = false;
};

// "Retrieve foreward price data": runs the generator, reads the price file
// picked in output into `simprices`, and maps the series to the crop and
// livestock enterprises ("Save mapping": entone.simnum and simprices.entid).
class GetpricescsiroScreen : public GeneratorScreen {
    Q_OBJECT
public:
    explicit GetpricescsiroScreen(shell::Session& s, QWidget* parent = nullptr);
    // The Run simulator button's work; false when nothing was read.
    bool runSimulator();
    bool saveMapping();

    MappingGrid* grid;
    QLabel* retrieved;
    QLabel* saved;
    QPushButton* runButton;
    QPushButton* saveButton;
    QPushButton* exitButton;
};

// "Retrieve yield data": the Ausfarm yield workbook read in memory, its crops
// mapped to the crop enterprises; Save replaces `yield`; Run simulator hands
// the yields to the generator and reads its price file back.
class GetyieldsScreen : public GeneratorScreen {
    Q_OBJECT
public:
    explicit GetyieldsScreen(shell::Session& s, QWidget* parent = nullptr);
    bool browse();
    bool save();
    bool runSimulator();

    MappingGrid* grid;
    QLabel* saved;
    QLabel* retrieved;
    QPushButton* browseButton;
    QPushButton* saveButton;
    QPushButton* runButton;
    QPushButton* exitButton;

private:
    platform::Sheet sheet_;
    bool loaded_ = false;
};

// The generator run of both generator screens: the settings workbook, the run
// (waiting, with Cancel), then the price file picked in output read into
// `simprices`. False when nothing was read; a message says why.
bool runGeneratorAndRead(ui::Screen& w, shell::Session& s, int iterations, int years);

} // namespace tv::risk::screens
