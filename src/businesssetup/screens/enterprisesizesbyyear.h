#pragma once
#include "businesssetup/enterprisesizes.h"
#include "ui/fields.h"
#include "ui/screen.h"

class QComboBox;
class QLineEdit;
class QTableWidget;

namespace tv::businesssetup::screens {

// The older sizes screen, "Allocate sizes to enterprises": the sizes of one
// plan year at a time with the year's total arable area; every change is
// stored as soon as its cell or box is left. Nothing opens it.
class YearSizesScreen : public ui::Screen {
    Q_OBJECT
public:
    enum Column { Enterprise, Size, Type };
    YearSizesScreen(shell::Session& s, QWidget* parent = nullptr);
    ~YearSizesScreen() override;

    QComboBox* year;
    QTableWidget* grid;
    ui::NumberEdit* arable;
    QLineEdit* total;
    QLineEdit* remaining;

    void chooseYear(int y);
    // What leaving a size cell and the arable-area box do.
    void sizeEdited(int row);
    void arableEdited();

private:
    void showYear();
    void updateTotals();
    QList<YearSize> rows_;
    int year_ = 0;
    bool filling_ = false;
};

} // namespace tv::businesssetup::screens
