#pragma once
#include "ui/cellmask.h"

#include <QStringList>
#include <QTableView>
#include <QVariant>
#include <QVector>

#include <functional>
#include <map>

namespace tv::ui {

class EditScreen;
class GridEditor;
class GridModel;

// One line of a grid: its values in the order of the editor's fields.
using GridRow = QVector<QVariant>;

// A column of the grid: the field it shows, its heading, its mask, whether it
// can be typed into, and its width in characters (0: as the heading needs).
//   valueField: for a pick column, the field that takes the picked choice's value
//               (the column's own field takes its text);
//   rule:       runs when a cell of the column is left with another value than
//               it had (typed or picked), or typed into, with the line's index
//               in rows(); an editor closed on its old value without a key
//               typed runs nothing.
struct GridColumn {
    GridColumn(QString field, QString heading, CellMask mask = {})
        : field(std::move(field)), heading(std::move(heading)), mask(std::move(mask))
    {
    }
    GridColumn& locked(bool on = true)
    {
        readOnly = on;
        return *this;
    }
    GridColumn& chars(int n)
    {
        width = n;
        return *this;
    }
    GridColumn& valueInto(QString f)
    {
        valueField = std::move(f);
        return *this;
    }
    GridColumn& onLeave(std::function<void(int row)> f)
    {
        rule = std::move(f);
        return *this;
    }
    // The tooltip of the column's cells.
    GridColumn& tip(QString t)
    {
        tooltip = std::move(t);
        return *this;
    }
    // A choice in this column does not enter the edit state (a band window).
    GridColumn& quiet(bool on = true)
    {
        entersEdit = !on;
        return *this;
    }

    QString field;
    QString heading;
    CellMask mask;
    bool readOnly = false;
    int width = 0;
    QString valueField;
    std::function<void(int row)> rule;
    bool entersEdit = true;
    QString tooltip;
};

// The grid editor every line-entry screen is built on. It holds all of the
// screen's lines in memory (every enterprise-year and year), shows those the
// filter passes and that are not marked deleted, and gives them the gestures
// of the program's grids:
//   - typing goes through the column's mask, and leaving a cell whose value
//     changed runs the column's rule; only a change of value enters the edit
//     state of the bound screen;
//   - the up and down arrows move between lines, also from an open text
//     editor (its value is taken first);
//   - the down arrow on the last line adds a blank line; the set-up hook runs
//     when a blank line first takes the focus and says whether it set it up;
//   - a filter with no line to show gets the default line, when one is made;
//   - a right-click on the first cell deletes the line: refused while the screen
//     is editing, otherwise asked (No the default); on Yes the delete hook runs
//     (it writes the stored row at once) and the line is marked deleted;
//   - refilter() and setRows() find the current line again by its id.
// Lines are addressed by their index in rows(); shown positions by shownRow().
class GridEditor : public QTableView {
    Q_OBJECT
public:
    using QTableView::edit;
    GridEditor(const QStringList& fields, QWidget* parent = nullptr);
    ~GridEditor() override;

    // The index of a field; throws tv::Error for a name not in the list.
    int field(const QString& name) const;
    const QStringList& fields() const { return fields_; }

    void setColumns(const QList<GridColumn>& columns);
    const GridColumn& column(int c) const { return columns_.at(c); }
    int columnCount() const { return int(columns_.size()); }
    // Replaces a pick column's choices (lists that follow the shown year).
    void setChoices(int column, QList<Choice> choices);
    CellMaskDelegate* delegate() const { return delegate_; }

    // Which field holds a line's id (found again after Save and Reject) and
    // which holds its deleted mark (a logical; such lines are never shown).
    void setIdField(const QString& name) { idField_ = field(name); }
    void setDeletedField(const QString& name) { deletedField_ = field(name); }
    // A logical field set on a line whenever one of its cells takes a value, so
    // Save can write the lines that changed and leave untouched ones alone.
    void setChangedField(const QString& name) { changedField_ = field(name); }
    void setFilter(std::function<bool(const GridRow&)> f) { filter_ = std::move(f); }
    // Makes the line shown when the filter leaves none; it is added to rows().
    void setDefaultRow(std::function<GridRow()> f) { defaultRow_ = std::move(f); }
    void setSetupHook(std::function<bool(int row, int column)> f) { setup_ = std::move(f); }
    // Runs after the user said Yes, before the line is marked deleted; throw
    // tv::Error to keep the line.
    void setDeleteHook(std::function<void(int row)> f) { deleteHook_ = std::move(f); }
    void setDeleteQuestion(const QString& title, const QString& question);
    // A grid whose lines are removed some other way takes no right-click delete.
    void setDeletable(bool on) { deletable_ = on; }
    // What a right-click on a cell of another column than the first does
    // (a pick-list opened for the line); row is the line's index in rows().
    void setRightClickAction(int column, std::function<void(int row)> f) { rightClicks_[column] = std::move(f); }
    // Lines that cannot be typed into: the hook gives the reason for a locked
    // line (empty for an open one), shown under the title when the user tries.
    void setLineLock(const QString& title, std::function<QString(int row)> reason)
    {
        lockTitle_ = title;
        lock_ = std::move(reason);
    }
    QString lockReason(int row) const { return lock_ ? lock_(row) : QString(); }
    // Says so (in a warning) and returns false when the line is locked.
    bool checkUnlocked(int row);
    // The background of a line's cells (an invalid QVariant: the grid's own).
    void setLineBackground(std::function<QVariant(int row)> f) { background_ = std::move(f); }
    // A grid of a fixed set of lines: the down arrow only moves down.
    void setAppendable(bool on) { appendable_ = on; }
    // Changes enter this screen's edit state, and deleting is refused while it edits.
    void bindScreen(EditScreen* screen);
    // The first `count` columns stay in place while the others scroll sideways
    // beneath them (the names of a wide grid's lines). A second view over this
    // one shows them, sharing its lines and its current cell; a click there
    // makes that cell current here and gives this grid the focus.
    void freezeColumns(int count);
    QTableView* frozenView() const { return frozen_; }
    // Columns first to last share `width` pixels: each keeps the width it was
    // given where all fit, else they narrow evenly, never below what their
    // heading and the value of every line (of every year) need.
    void shareWidth(int first, int last, int width);
    // The width that shows every column whole, with the frame and the vertical
    // scroll bar.
    int fullWidth() const;

    // The lines.
    const QList<GridRow>& rows() const { return rows_; }
    int rowCount() const { return int(rows_.size()); }
    QVariant value(int row, const QString& name) const { return rows_.at(row).at(field(name)); }
    void setValue(int row, const QString& name, const QVariant& v);
    GridRow blankRow() const { return GridRow(fields_.size()); }
    // Adds a line (shown after the next refilter when the filter passes it).
    int appendRow(const GridRow& r);
    // Replaces every line, shows them filtered and keeps the current line by id.
    void setRows(QList<GridRow> rows);
    bool isBlank(int row) const { return blank_.at(row); }

    // What is shown.
    void refilter();
    int shownCount() const { return int(shown_.size()); }
    int shownRow(int position) const { return shown_.at(position); }
    QList<int> shownRows() const { return shown_; }
    int currentRow() const;             // the current line's index in rows(), -1 for none
    int currentPosition() const;        // its shown position
    QVariant currentId() const;
    bool goToId(const QVariant& id, int column = -1); // makes the shown line with this id current
    void goToPosition(int position, int column = -1);
    // Shows the text of a line's cell as the grid shows it.
    QString text(int position, int column) const;

    // The gestures, public for tests; positions are shown positions.
    void focusCell(int position, int column);
    // Types `keys` into the cell as the keyboard would (each keystroke the mask
    // refuses is dropped, the cell starts empty), then leaves it. Returns false
    // when the cell is read-only or the finished text is not a value (the cell
    // keeps its value then, and a refused number is said in a warning).
    bool typeInto(int position, int column, const QString& keys);
    // Picks a choice of a pick column by its text and leaves the cell.
    bool pick(int position, int column, const QString& choice);
    void downArrow();
    void rightClick(int position, int column);
    // Deletes a shown line after its question was answered Yes elsewhere (a
    // Delete button): the delete hook, the mark, the line before it current.
    void deleteShown(int position);

signals:
    void changed();
    // A cell took the focus (row is the line's index in rows()).
    void cellEntered(int row, int column);

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    friend class GridModel;
    // A finished value for a cell: stored, rule run, edit state entered.
    void commit(int row, int column, const QVariant& v);
    void commitChoiceValue(int row, int column, const QVariant& v);
    void runSetup(int row, int column);
    bool editingScreen() const;
    void placeFrozen();
    int frozenWidth() const;
    int contentWidth(int column) const;

    QStringList fields_;
    QList<GridColumn> columns_;
    QList<int> givenWidths_;
    QTableView* frozen_ = nullptr;
    int frozenCount_ = 0;
    QList<GridRow> rows_;
    QList<bool> blank_;
    QList<int> shown_;
    GridModel* model_;
    CellMaskDelegate* delegate_;
    EditScreen* screen_ = nullptr;
    int idField_ = -1;
    int deletedField_ = -1;
    int changedField_ = -1;
    std::function<bool(const GridRow&)> filter_;
    std::function<GridRow()> defaultRow_;
    std::function<bool(int, int)> setup_;
    std::function<void(int)> deleteHook_;
    QString deleteTitle_ = QStringLiteral("Deleting a row");
    QString deleteQuestion_ = QStringLiteral("Do you want to delete this row ?");
    bool inSetup_ = false;
    bool choiceChanged_ = false; // the pick just made holds another value
    bool typed_ = false;         // the value that follows was typed, not passed through
    bool deletable_ = true;
    QString lockTitle_;
    std::function<QString(int)> lock_;
    std::function<QVariant(int)> background_;
    bool appendable_ = true;
    std::map<int, std::function<void(int)>> rightClicks_;
};

} // namespace tv::ui
