/*
 * Keeps a grid's lines in rows_ and shows some of them: shown_ lists the rows_ indexes in view, so
 * a position on screen and a row are different numbers. blank_ runs parallel to rows_ and marks
 * lines added but not yet set up. Entering a cell runs the setup and emits cellEntered; a finished
 * value goes through commit, which stores it, updates the model, runs the column's rule and may
 * emit changed. setRows and refilter rebuild the lines inside a model reset and then choose the
 * current line again, by id where they can.
 */
#include "ui/grideditor.h"
#include "ui/gridmodel.h"

#include "store/error.h"
#include "ui/messages.h"
#include "ui/screen.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <optional>
#include <utility>

namespace tv::ui {

GridEditor::GridEditor(const QStringList& fields, QWidget* parent)
    : QTableView(parent), fields_(fields), model_(new GridModel(this)), delegate_(new CellMaskDelegate(this))
{
    setModel(model_);
    delegate_->setReportTyping(true);
    setItemDelegate(delegate_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
}

GridEditor::~GridEditor() = default;

int GridEditor::field(const QString& name) const
{
    const qsizetype i = fields_.indexOf(name);
    if (i < 0)
        throw Error(QStringLiteral("The grid has no field %1.").arg(name));
    return int(i);
}

void GridEditor::setChoices(int column, QList<Choice> choices)
{
    // The mask exists twice: typeInto and pick read the one in columns_, the editors the
    // delegate's. Both need the same list, and the copy must come before the move.
    columns_[column].mask.setChoices(choices);
    delegate_->setChoices(column, std::move(choices));
}

void GridEditor::setDeleteQuestion(const QString& title, const QString& question)
{
    deleteTitle_ = title;
    deleteQuestion_ = question;
}

void GridEditor::bindScreen(EditScreen* screen)
{
    screen_ = screen;
    connect(this, &GridEditor::changed, screen, &EditScreen::chedit);
}

bool GridEditor::editingScreen() const { return screen_ && screen_->editing(); }

// For values set by code: unlike commit, it runs no rule, sets no changed mark and emits no
// changed signal.
void GridEditor::setValue(int row, const QString& name, const QVariant& v)
{
    rows_[row][field(name)] = v;
    model_->lineChanged(row);
}

int GridEditor::appendRow(const GridRow& r)
{
    GridRow line = r;
    // Brought to the field count, so that a field index is valid in the line. The line stays out
    // of view until its index is put in shown_.
    line.resize(fields_.size());
    rows_ << line;
    blank_ << false;
    return int(rows_.size()) - 1;
}

void GridEditor::setRows(QList<GridRow> rows)
{
    // Read before the reset, which empties shown_ and with it the current id. refilter below
    // therefore settles on the first line, and the id is looked for afterwards; cellEntered can
    // come for both lines.
    const QVariant id = currentId();
    const int col = std::max(0, currentIndex().column());
    model_->reset([&] {
        rows_.clear();
        blank_.clear();
        shown_.clear();
        for (GridRow& r : rows) {
            r.resize(fields_.size());
            rows_ << std::move(r);
            blank_ << false;
        }
    });
    refilter();
    if (!goToId(id, col))
        goToPosition(0, col);
}

void GridEditor::refilter()
{
    const QVariant id = currentId();
    const int col = std::max(0, currentIndex().column());
    model_->reset([&] {
        // A line added with the down arrow and never set up is dropped.
        for (int i = int(rows_.size()) - 1; i >= 0; --i)
            if (blank_.at(i)) {
                // Going from the end keeps the indexes still to be visited right, and blank_ must
                // lose the same entry as rows_.
                rows_.removeAt(i);
                blank_.removeAt(i);
            }
        shown_.clear();
        for (int i = 0; i < rows_.size(); ++i) {
            const GridRow& r = rows_.at(i);
            if (deletedField_ >= 0 && r.at(deletedField_).toBool())
                continue;
            if (filter_ && !filter_(r))
                continue;
            shown_ << i;
        }
        // The default line is shown without asking the filter, and it is not blank, so the next
        // refilter does not drop it as unused.
        if (shown_.isEmpty() && defaultRow_) {
            shown_ << appendRow(defaultRow_());
        }
    });
    if (!goToId(id, col))
        goToPosition(0, col);
}

int GridEditor::currentRow() const
{
    // With shown_ holding 0, 2 and 5, position 1 is row 2. The bound check covers a view index
    // that outlives its line, as when shown_ has been cleared.
    const QModelIndex i = currentIndex();
    return i.isValid() && i.row() < shown_.size() ? shown_.at(i.row()) : -1;
}

int GridEditor::currentPosition() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() && i.row() < shown_.size() ? i.row() : -1;
}

QVariant GridEditor::currentId() const
{
    const int r = currentRow();
    if (r < 0 || idField_ < 0)
        return {};
    return rows_.at(r).at(idField_);
}

bool GridEditor::goToId(const QVariant& id, int column)
{
    // Ids are compared as whole numbers, and a null one matches nothing, so lines without an id
    // are passed over.
    if (idField_ < 0 || !id.isValid() || id.isNull())
        return false;
    for (int p = 0; p < shown_.size(); ++p) {
        const QVariant& v = rows_.at(shown_.at(p)).at(idField_);
        if (!v.isNull() && v.toLongLong() == id.toLongLong()) {
            goToPosition(p, column);
            return true;
        }
    }
    return false;
}

void GridEditor::goToPosition(int position, int column)
{
    if (position < 0 || position >= shown_.size())
        return;
    if (column < 0)
        column = std::max(0, currentIndex().column());
    setCurrentIndex(model_->index(position, column));
}

QString GridEditor::text(int position, int column) const
{
    return model_->data(model_->index(position, column), Qt::DisplayRole).toString();
}

void GridEditor::runSetup(int row, int column)
{
    // inSetup_ stops a second run when the setup itself moves the current cell. A setup that
    // returns false leaves the line blank: it is asked again on the next entry, and refilter drops
    // the line. It must not remove or reorder rows, as row is used again after it.
    if (inSetup_ || row < 0 || !blank_.at(row))
        return;
    inSetup_ = true;
    if (!setup_ || setup_(row, column))
        blank_[row] = false;
    inSetup_ = false;
    model_->lineChanged(row);
}

void GridEditor::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (current.isValid() && current.row() < shown_.size()) {
        // Setup comes first, so that whoever hears cellEntered finds the line as the setup left
        // it.
        runSetup(shown_.at(current.row()), current.column());
        emit cellEntered(shown_.at(current.row()), current.column());
    }
}

void GridEditor::focusCell(int position, int column)
{
    // Making the current cell current again sends no currentChanged, so its work is done here by
    // hand.
    if (currentPosition() == position && currentIndex().column() == column) {
        runSetup(shown_.at(position), column);
        emit cellEntered(shown_.at(position), column);
    } else
        goToPosition(position, column);
}

namespace {
// Whether a finished value is the one the cell held: the cell's old value is
// taken as its editor showed it, so a figure stored with more decimals than
// the cell shows counts as unchanged when the editor is only passed through.
bool sameValue(const CellMask& mask, const QVariant& old, const QVariant& v)
{
    // A stored 12.346 shown with two decimals opens as 12.35 and comes back as 12.35, which equals
    // was though not old. When the shown text does not read, the stored value is compared.
    const std::optional<QVariant> shown = mask.read(mask.editText(old));
    const QVariant was = shown ? *shown : old;
    switch (mask.kind()) {
    case CellMask::Kind::Number: return was.toDouble() == v.toDouble();
    case CellMask::Kind::Date: return was.toDate() == v.toDate();
    case CellMask::Kind::Text:
    case CellMask::Kind::Pick: return old.toString() == v.toString();
    }
    return false;
}
} // namespace

void GridEditor::commit(int row, int column, const QVariant& v)
{
    const GridColumn& c = columns_.at(column);
    // An editor closed on the value it opened with (passed through with Tab,
    // an arrow key or a click) changes nothing: no rule, no edit state. One
    // typed into counts as typed even when it holds what the cell shows: a
    // stored 2.5 shown as 3 and typed as 3 is 3 from now on.
    const bool choiceChanged = std::exchange(choiceChanged_, false);
    // Both flags are cleared before the early return, or one left over would make the next
    // untouched cell count as changed.
    const bool typed = std::exchange(typed_, false);
    if (!choiceChanged && !typed && sameValue(c.mask, rows_.at(row).at(field(c.field)), v))
        return;
    // The rule runs with the new value in place and can overwrite it; changed comes after the
    // rule's own writes. c is still read then, so a rule must not replace the columns.
    rows_[row][field(c.field)] = v;
    if (changedField_ >= 0)
        rows_[row][changedField_] = true;
    model_->lineChanged(row);
    if (c.rule)
        c.rule(row);
    if (c.entersEdit)
        emit changed();
}

void GridEditor::commitChoiceValue(int row, int column, const QVariant& v)
{
    const GridColumn& c = columns_.at(column);
    if (c.valueField.isEmpty())
        return;
    QVariant& held = rows_[row][field(c.valueField)];
    // The choice's text follows in commit(); a new value counts as a change
    // there even when two choices share a text.
    choiceChanged_ = held != v;
    held = v;
}

bool GridEditor::checkUnlocked(int row)
{
    const QString why = lockReason(row);
    if (why.isEmpty())
        return true;
    warn(this, lockTitle_, why);
    return false;
}

bool GridEditor::typeInto(int position, int column, const QString& keys)
{
    const GridColumn& c = columns_.at(column);
    if (c.readOnly)
        return false;
    if (!checkUnlocked(shown_.at(position)))
        return false;
    if (c.mask.kind() == CellMask::Kind::Pick)
        return pick(position, column, keys);
    focusCell(position, column);
    // Keys are tried one by one, as an editor would take them, and one the mask does not accept is
    // dropped: "1a2" in a number cell leaves "12".
    QString typed;
    for (QChar k : keys)
        if (c.mask.accepts(typed + k))
            typed += k;
    const auto v = c.mask.read(typed);
    if (!v) {
        if (const QString why = c.mask.refusal(c.heading.simplified(), typed); !why.isEmpty())
            warn(this, window()->windowTitle(), why);
        return false;
    }
    // No editor reports this typing, so the flag is set here; with no keys, commit compares the
    // values instead.
    typed_ = !keys.isEmpty();
    commit(shown_.at(position), column, *v);
    return true;
}

bool GridEditor::pick(int position, int column, const QString& choice)
{
    const GridColumn& c = columns_.at(column);
    if (c.readOnly)
        return false;
    focusCell(position, column);
    for (const Choice& ch : c.mask.choices())
        if (ch.text == choice) {
            const int row = shown_.at(position);
            // The value goes in before the text, so that the column's rule, run by commit, finds
            // both.
            commitChoiceValue(row, column, ch.value);
            commit(row, column, ch.text);
            return true;
        }
    return false;
}

void GridEditor::downArrow()
{
    const int p = currentPosition();
    const int col = std::max(0, currentIndex().column());
    if (p < 0)
        return;
    if (p + 1 < shown_.size()) {
        goToPosition(p + 1, col);
        return;
    }
    // A blank line that was never set up is not followed by another.
    if (!appendable_ || blank_.at(shown_.at(p)))
        return;
    const int row = appendRow(blankRow());
    // Marked before the line is entered: goToPosition leads to currentChanged and runSetup, which
    // passes over a line that is not blank.
    blank_[row] = true;
    model_->appendShown(row);
    goToPosition(int(shown_.size()) - 1, col);
}

void GridEditor::rightClick(int position, int column)
{
    if (position < 0 || position >= shown_.size())
        return;
    if (column != 0) {
        const auto it = rightClicks_.find(column);
        if (it != rightClicks_.end() && it->second)
            it->second(shown_.at(position));
        return;
    }
    if (!deletable_)
        return;
    if (editingScreen()) {
        warn(this, deleteTitle_, QStringLiteral("Save or reject changes before deleting a row"));
        return;
    }
    if (!askYesNo(this, deleteTitle_, deleteQuestion_))
        return;
    deleteShown(position);
}

void GridEditor::deleteShown(int position)
{
    if (position < 0 || position >= shown_.size())
        return;
    const int row = shown_.at(position);
    if (deleteHook_) {
        try {
            // Runs before anything is changed, so an Error thrown here leaves the line in place.
            deleteHook_(row);
        } catch (const Error& e) {
            showError(this, e);
            return;
        }
    }
    // The line before it, by id, in the grid's order; else the first.
    QVariant target;
    if (idField_ >= 0) {
        const QVariant gone = rows_.at(row).at(idField_);
        // With ids 3, 5 and 8 shown, deleting 8 passes 3 and ends on 5; deleting 3 finds none, so
        // target stays invalid and the first line is chosen.
        for (int p : shown_) {
            const QVariant& v = rows_.at(p).at(idField_);
            if (p != row && !v.isNull() && !gone.isNull() && v.toLongLong() < gone.toLongLong())
                target = v;
        }
    }
    if (deletedField_ >= 0)
        rows_[row][deletedField_] = true;
    else {
        // Removing a row shifts the indexes after it, so shown_ is emptied in the same reset and
        // refilter builds it anew.
        model_->reset([&] {
            rows_.removeAt(row);
            blank_.removeAt(row);
            shown_.clear();
        });
    }
    refilter();
    if (!goToId(target))
        goToPosition(0);
}

void GridEditor::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Down && e->modifiers() == Qt::NoModifier && state() != QAbstractItemView::EditingState &&
        currentPosition() == shownCount() - 1) {
        downArrow();
        return;
    }
    const int row = currentRow();
    // A printable key would open an editor, so the lock is tested first. Arrows and Tab have no
    // printable text and still move over a locked line.
    if (row >= 0 && !e->text().isEmpty() && e->text().at(0).isPrint() && currentIndex().isValid() &&
        !columns_.at(currentIndex().column()).readOnly && !checkUnlocked(row))
        return;
    QTableView::keyPressEvent(e);
}

bool GridEditor::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // A click on the cell already current opens its editor at once: the view
    // would wait a double-click's time first, and the keys typed meanwhile
    // (a shortcut typed straight after the click) would be lost.
    if (trigger == QAbstractItemView::SelectedClicked)
        trigger = QAbstractItemView::EditKeyPressed;
    return QTableView::edit(index, trigger, event);
}

void GridEditor::mouseDoubleClickEvent(QMouseEvent* e)
{
    const QModelIndex i = indexAt(e->position().toPoint());
    if (i.isValid() && !columns_.at(i.column()).readOnly && !checkUnlocked(shown_.at(i.row())))
        return;
    QTableView::mouseDoubleClickEvent(e);
}

void GridEditor::mousePressEvent(QMouseEvent* e)
{
    // A right press is not passed to the view, so it does not by itself move the current cell.
    if (e->button() == Qt::RightButton) {
        const QModelIndex i = indexAt(e->position().toPoint());
        if (i.isValid())
            rightClick(i.row(), i.column());
        return;
    }
    QTableView::mousePressEvent(e);
}

} // namespace tv::ui
