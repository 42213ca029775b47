#pragma once
#include "margins/lineentrygrid.h"
#include "ui/grideditor.h"
#include "ui/screen.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QComboBox;
class QHBoxLayout;
class QLabel;


namespace tv::margins::screens {

// What one line-entry screen shows, beside the grid's own rules (`grid`).
struct LineEntryScreenOptions {
    QString name;    // the screen's target name, also its object name
    QString caption;
    int helpPage = 18; // 0: no help button
    QString hint = QStringLiteral("Down arrow on short cut of last entry for a new entry");
    // The enterprise type (`ent.lorp`) the Enterprise chooser offers; with
    // grid.enterprises off there is no chooser. A screen that picks its
    // enterprise-year some other way (by paddock) turns the chooser off and
    // calls showView() itself.
    QString enterpriseType;
    bool enterpriseChooser = true;
    // With no enterprise current the grid and the hint are hidden.
    bool hideGridWithoutEnterprise = true;
    // For a grid kept per paddock: the enterprise-year and paddock a view of
    // the year shows, given the enterprise-year the choosers made current (0
    // without an Enterprise chooser). Asked at opening and at every change of
    // year or enterprise.
    std::function<std::pair<int, int>(int year, int entid)> paddockView;

    QString quantityHeading = QStringLiteral(" Quantity");
    QString quantityMask = QStringLiteral("999,999.999");
    QString priceHeading = QStringLiteral(" $");
    QString priceMask = QStringLiteral("9,999.99");
    QString totalHeading = QStringLiteral(" Total");
    QString totalMask = QStringLiteral("99,999,999");
    // The column order Short cut, Band, Ledger, Description, Total, Month,
    // Quantity, price (working figures last) in place of the eight columns'.
    bool totalFirst = false;
    bool rightClickDelete = true;       // right-click on Short cut deletes the line
    bool resizableColumns = false;
    QString gridTooltip = QStringLiteral("Right click Short cut to Delete row");
    QString shortcutTooltip = QStringLiteral("Righ click Short cut to delete row");

    LineGridOptions grid;
};

// The line-entry screen every gross-margin and non-enterprise screen is: the
// Year (and Enterprise) choosers, the grid on ui::GridEditor over a
// LineEntryGrid, the hint, the value pick-list, Save, Reject, Delete, Exit
// and "?". A screen is a set of options; one with boxes of its own (an area,
// head counts) adds them to extraRow() and follows viewChanged().
class LineEntryScreen : public ui::EditScreen {
    Q_OBJECT
public:
    enum Column { Shortcut, Band, Ledger, Description, Quantity, Price, Total, Month };

    LineEntryScreen(shell::Session& s, LineEntryScreenOptions options, QWidget* parent = nullptr);
    ~LineEntryScreen() override;

    QComboBox* yearBox;
    QComboBox* enterpriseBox = nullptr;
    ui::GridEditor* grid;
    QLabel* hint;
    QComboBox* pickList;

    const LineEntryScreenOptions& options() const { return o_; }
    LineEntryGrid& lines() { return lines_; }
    // The grid column that shows a column of the table above.
    int column(Column c) const;
    // The screen's own row under the choosers, for boxes of a variant.
    QHBoxLayout* extraRow() const { return extra_; }

    // The choosers' gestures (ignored while editing).
    void chooseYear(int year);
    void chooseEnterprise(const QString& name);
    // Shows the lines of a year and enterprise-year (0: none current).
    void showView(int year, int entid, int paddid = 0);
    int currentEnterprise() const { return entid_; }

    // The value pick-list: opened for a line by a right-click on Description,
    // a value chosen by its position in the list.
    void openPickList(int row);
    void choosePickValue(int position);
    void deleteCurrent(); // the Delete button after its question

signals:
    void viewChanged();

protected:
    // The enterprise-year a year opens on: the first of the type by name, used
    // or not (0 for none). A screen that finds it some other way (from a
    // paddock) overrides it, and calls showView() in its own constructor.
    virtual int enterpriseOfYear(int year) const;
    void load() override;
    void save() override;
    void committed() override;
    void rejected() override;
    void leave() override;

private:
    struct EntRow {
        int entid = 0;
        QString name;
        bool used = false;
    };
    QList<EntRow> enterprisesOf(int year) const;
    void showChosen(int year, int entid); // the paddock (and enterprise-year) through paddockView
    void fillEnterprises();
    void buildColumns();
    ui::GridRow rowOf(int index) const;
    int indexOf(int row) const; // buffer index of a grid line
    void push(int row);         // the buffer line into the grid line
    void pull(int row);         // typed cells into the buffer line
    void ledgerEntered(int row);
    void updateDelete();

    LineEntryScreenOptions o_;
    LineEntryGrid lines_;
    std::optional<LineEntryGrid::Saved> saved_;
    QHBoxLayout* extra_;
    int year_ = 0;
    int entid_ = 0;
    int paddid_ = 0;
    int pickRow_ = -1;   // buffer index of the line the pick-list was opened for
    double pickQnt_ = 0; // its quantity then
    QList<PickValue> values_;
};

} // namespace tv::margins::screens
