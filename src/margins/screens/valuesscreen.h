#pragma once
#include "margins/valuelist.h"
#include "ui/screen.h"

#include <QList>

class QComboBox;
class QLabel;
class QTableWidget;

namespace tv::margins::screens {

// The value list, one product type at a time: names, values per unit free of
// sales tax, and units. A right-click on a value takes the tax out of it.
class ValuesScreen : public ui::EditScreen {
    Q_OBJECT
public:
    enum Column { Name, Value, Units };
    ValuesScreen(shell::Session& s, QWidget* parent = nullptr);

    QComboBox* type;
    QTableWidget* grid;
    QLabel* taxLabel;

    // The user's gestures, for the widgets and the tests.
    void chooseType(int index);
    void addRow();                 // the down arrow on the last row
    void stripTax(int row);        // right-click on a value
    void deleteCurrent();          // the Delete button, after its question
    int typeNum() const { return type_; }

protected:
    void load() override;
    void save() override;
    void leave() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void show(int currentRow = 0);
    void setRow(int row, const ValueLine& v);
    void pullGrid();
    void updateDelete();

    ValueList list_;
    QList<int> index_; // grid row -> buffer line
    int type_ = 0;
    double taxRate_ = 0;
    bool added_ = false; // a line was added since the last Save, Reject or deletion
    bool filling_ = false;
};

} // namespace tv::margins::screens
