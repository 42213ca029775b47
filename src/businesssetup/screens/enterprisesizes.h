#pragma once
#include "businesssetup/enterprisesizes.h"
#include "ui/screen.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace tv::ui {
class ReportButtons;
}

namespace tv::businesssetup::screens {

// "Enterprise sizes": the size of every crop and pasture enterprise in every
// plan year, in whole area units, kept in one grid of enterprises against
// years; sizes reach the data set only on Save.
class EnterpriseSizesScreen : public ui::EditScreen {
    Q_OBJECT
public:
    enum Column { Name, Type, FirstYear };
    EnterpriseSizesScreen(shell::Session& s, QWidget* parent = nullptr);

    QLabel* heading;
    QLabel* notice;
    QTableWidget* grid;
    QPushButton* replicate;
    ui::ReportButtons* report;

    // The sizes as the grid holds them; throws tv::Error for a cell that is
    // not a number.
    EnterpriseSizes gridSizes() const;
    void replicateFirstYear();

protected:
    void load() override;
    void save() override;
    void leave() override;

private:
    EnterpriseSizes sizes_;
};

} // namespace tv::businesssetup::screens
