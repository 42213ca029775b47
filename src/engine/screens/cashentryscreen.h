#pragma once
#include "engine/cashentry.h"
#include "ui/grideditor.h"
#include "ui/screen.h"

class QComboBox;
class QPushButton;

namespace tv::engine::screens {

// "Cashflow entry": the non-enterprise cash of every plan year typed month by
// month, one line per offered chart row. Leaving (Exit or the close box)
// writes back the row-years that changed, in one transaction.
class CashEntryScreen : public ui::Screen {
    Q_OBJECT
public:
    CashEntryScreen(shell::Session& s, QWidget* parent = nullptr);

    QComboBox* yearList() const { return years_; }
    ui::GridEditor* grid() const { return grid_; }
    QPushButton* proportionButton() const { return proportion_; }
    QPushButton* addTotalButton() const { return addTotal_; }
    QPushButton* exitButton() const { return exit_; }
    const CashEntry& entry() const { return entry_; }
    bool changedMark() const { return changed_; }

    void chooseYear(int q);
    // The grid position of a chart row in the shown year, -1 when not shown.
    int positionOf(int nglid) const;
    // The two spreading buttons on the current line.
    void proportionTotal();
    void addTotalToEachMonth();
    // Leaves the screen as Exit does; false when it stays open (a typed total
    // the user keeps, or a save that failed).
    bool leave();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void showYear();
    void refreshLine(int row);
    void fitMonths();
    CashEntryRow* currentEntry();

    CashEntry entry_;
    bool changed_ = false;
    bool left_ = false;
    int monthRoom_ = 0; // the width the total and the months share
    QComboBox* years_ = nullptr;
    ui::GridEditor* grid_ = nullptr;
    QPushButton* proportion_ = nullptr;
    QPushButton* addTotal_ = nullptr;
    QPushButton* exit_ = nullptr;
};

} // namespace tv::engine::screens
