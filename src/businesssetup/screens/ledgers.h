#pragma once
#include "businesssetup/chart.h"
#include "ui/screen.h"

#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tv::businesssetup::screens {

// Cashflow rows: the chart in its twelve bands. One band is shown at a time;
// its rows are named, given shortcuts, tax types and quantity flags, ordered,
// added and deleted. Leaving the screen puts the chart and the tables that
// mirror it in order.
class ChartImportPanel;

class LedgersScreen : public ui::EditScreen {
    Q_OBJECT
public:
    LedgersScreen(shell::Session& s, QWidget* parent = nullptr);

    ChartEditor& editor() { return editor_; }
    QTableWidget* grid() const { return grid_; }
    QPushButton* bandButton(int band) const { return bandButtons_.value(band - 1); }
    QPushButton* upButton() const { return up_; }
    QPushButton* downButton() const { return down_; }
    QLineEdit* bandNameBox() const { return bandName_; }
    // The import of a ledger workbook, offered while the chart is empty.
    ChartImportPanel* importPanel() const { return import_; }
    bool adding() const { return adding_; }

    // The user's gestures, for the buttons, the grid and the tests.
    void chooseBand(int band);
    // The new-row gesture: the down arrow on the band's last row.
    void addRow();
    // Types text into a cell and leaves it (grid row of the shown band).
    void typeInto(int gridRow, int column, const QString& text);
    // A click in a cell (the tax cell toggles its type; a name cell highlights).
    void clickCell(int gridRow, int column);
    void setCurrent(int gridRow, int column = 0);
    void deleteCurrent();
    void moveCurrent(bool up);
    void saveBand();
    void rejectBand();
    // The running number of the row shown at gridRow.
    int rowNum(int gridRow) const;

protected:
    void load() override;
    void save() override;
    void leave() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void fill(int currentNum = -1);
    void enterEdit();
    void endEdit();
    void updateButtons();
    void cellLeft(int gridRow, int column);
    void checkCurrentCell();
    void itemEdited(int gridRow, int column);
    void colourBands();
    void say(const Refusal& r);
    int currentNum() const;

    ChartEditor editor_;
    QTableWidget* grid_;
    QList<QPushButton*> bandButtons_;
    QLineEdit* bandName_;
    ChartImportPanel* import_;
    QPushButton* up_;
    QPushButton* down_;
    bool filling_ = false;
    bool adding_ = false;
    bool left_ = false;
    QString taxBefore_;
};

} // namespace tv::businesssetup::screens
