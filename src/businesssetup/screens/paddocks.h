#pragma once
#include "businesssetup/paddocks.h"
#include "ui/screen.h"

class QLineEdit;
class QTableWidget;

namespace tv::ui {
class ColumnStrip;
class ReportButtons;
}

namespace tv::businesssetup::screens {

// "Paddocks": the paddock register in one grid. Edits, new rows and
// deletions are held until Save (Reject drops them); leaving stores a
// pending deletion, removes paddocks still called "<< New paddock >>" and
// writes the average usable area.
class PaddockRegisterScreen : public ui::EditScreen {
    Q_OBJECT
public:
    enum Column { Name, Size, Usable, Rating, Soil, Notes };
    PaddockRegisterScreen(shell::Session& s, QWidget* parent = nullptr);

    QTableWidget* grid;
    QLineEdit* totalSize;
    QLineEdit* totalUsable;
    ui::ColumnStrip* totals; // the two totals under their columns
    ui::ReportButtons* report;

    // The blank row the down arrow on the last name gives.
    void addPaddockRow();
    // Asks the question and, on Yes, takes the current paddock out of the grid.
    void deleteCurrent();
    // The rows as the grid holds them (unsaved edits included); throws
    // tv::Error for a cell that is not a number.
    QList<Paddock> gridRows() const;
    QList<int> pendingDeletes() const { return deleted_; }

protected:
    void load() override;
    void save() override;
    void leave() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void setRow(int row, const Paddock& p);
    void cellChanged(int row, int column);
    void currentRowChanged();
    void updateTotals();
    bool busy_ = false;
    QList<int> deleted_;
};

} // namespace tv::businesssetup::screens
