#include "ui/grideditor.h"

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

namespace {
// The room a cell keeps beside its text.
constexpr int kCellPadding = 12;
} // namespace

// The shown lines as a table model; every change goes back through the editor.
class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(GridEditor* e) : QAbstractTableModel(e), e_(e) {}
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(e_->shown_.size()); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(e_->columns_.size()); }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (!i.isValid())
            return {};
        const GridColumn& c = e_->columns_.at(i.column());
        const QVariant& v = e_->rows_.at(e_->shown_.at(i.row())).at(e_->field(c.field));
        if (role == Qt::EditRole)
            return v;
        if (role == Qt::DisplayRole)
            return c.mask.show(v);
        if (role == Qt::TextAlignmentRole && c.mask.kind() == CellMask::Kind::Number)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role == Qt::ToolTipRole && !c.tooltip.isEmpty())
            return c.tooltip;
        if (role == Qt::BackgroundRole && e_->background_)
            return e_->background_(e_->shown_.at(i.row()));
        return {};
    }
    bool setData(const QModelIndex& i, const QVariant& v, int role) override
    {
        if (!i.isValid() || e_->columns_.at(i.column()).readOnly)
            return false;
        const int row = e_->shown_.at(i.row());
        if (role == Qt::UserRole)
            e_->commitChoiceValue(row, i.column(), v);
        else if (role == Qt::EditRole)
            e_->commit(row, i.column(), v);
        else
            return false;
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex& i) const override
    {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (i.isValid() && !e_->columns_.at(i.column()).readOnly && e_->lockReason(e_->shown_.at(i.row())).isEmpty())
            f |= Qt::ItemIsEditable;
        return f;
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section < e_->columns_.size())
            return e_->columns_.at(section).heading;
        return {};
    }
    void reset(const std::function<void()>& change)
    {
        beginResetModel();
        change();
        endResetModel();
    }
    void appendShown(int row)
    {
        const int at = int(e_->shown_.size());
        beginInsertRows({}, at, at);
        e_->shown_ << row;
        endInsertRows();
    }
    void lineChanged(int row)
    {
        const qsizetype at = e_->shown_.indexOf(row);
        if (at >= 0)
            emit dataChanged(index(int(at), 0), index(int(at), columnCount() - 1));
    }

private:
    GridEditor* e_;
};

GridEditor::GridEditor(const QStringList& fields, QWidget* parent)
    : QTableView(parent), fields_(fields), model_(new GridModel(this)), delegate_(new CellMaskDelegate(this))
{
    setModel(model_);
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

void GridEditor::setColumns(const QList<GridColumn>& columns)
{
    for (const GridColumn& c : columns) {
        field(c.field);
        if (!c.valueField.isEmpty())
            field(c.valueField);
    }
    model_->reset([&] { columns_ = columns; });
    for (int i = 0; i < columns_.size(); ++i) {
        delegate_->setMask(i, columns_.at(i).mask);
        const GridColumn& c = columns_.at(i);
        // Wide enough for the heading and for the largest value the mask takes.
        int natural = 0;
        if (c.mask.kind() == CellMask::Kind::Number)
            natural = c.mask.digits() + (c.mask.digits() - 1) / 3 + (c.mask.decimals() ? c.mask.decimals() + 1 : 0) + 1;
        else if (c.mask.kind() == CellMask::Kind::Date)
            natural = 10;
        const int chars = std::max({c.width, int(c.heading.size()) + 1, natural});
        horizontalHeader()->resizeSection(i, fontMetrics().horizontalAdvance(QString(chars, QLatin1Char('9'))) + kCellPadding);
    }
    givenWidths_.clear();
    for (int i = 0; i < columns_.size(); ++i)
        givenWidths_ << columnWidth(i);
    placeFrozen();
}

int GridEditor::contentWidth(int column) const
{
    const GridColumn& c = columns_.at(column);
    int w = horizontalHeader()->fontMetrics().horizontalAdvance(c.heading) + kCellPadding;
    const int f = field(c.field);
    for (const GridRow& r : rows_)
        w = std::max(w, fontMetrics().horizontalAdvance(c.mask.show(r.at(f))) + kCellPadding);
    return w;
}

void GridEditor::shareWidth(int first, int last, int width)
{
    int given = 0;
    for (int c = first; c <= last; ++c)
        given += givenWidths_.value(c);
    const int share = width / std::max(1, last - first + 1);
    for (int c = first; c <= last; ++c) {
        const int own = givenWidths_.value(c);
        setColumnWidth(c, std::max(given > width ? std::min(own, share) : own, contentWidth(c)));
    }
}

int GridEditor::fullWidth() const
{
    int w = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    if (!verticalHeader()->isHidden())
        w += verticalHeader()->width();
    for (int c = 0; c < columns_.size(); ++c)
        if (!isColumnHidden(c))
            w += columnWidth(c);
    return w;
}

void GridEditor::freezeColumns(int count)
{
    frozenCount_ = count;
    if (!frozen_) {
        frozen_ = new QTableView(this);
        frozen_->setObjectName(QStringLiteral("frozen"));
        frozen_->setModel(model_);
        frozen_->setSelectionModel(selectionModel());
        frozen_->setSelectionMode(selectionMode());
        frozen_->setSelectionBehavior(selectionBehavior());
        frozen_->setFocusPolicy(Qt::NoFocus);
        frozen_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        frozen_->verticalHeader()->hide();
        frozen_->horizontalHeader()->setHighlightSections(false);
        frozen_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // It lies inside this grid's frame, so it draws none of its own.
        frozen_->setStyleSheet(QStringLiteral("QTableView { border: none; }"));
        viewport()->stackUnder(frozen_);
        // The columns slide under the frozen ones a pixel at a time, so none
        // is left half hidden beneath them.
        setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        connect(frozen_->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
        connect(verticalScrollBar(), &QScrollBar::valueChanged, frozen_->verticalScrollBar(), &QScrollBar::setValue);
        connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { placeFrozen(); });
        connect(horizontalHeader(), &QHeaderView::geometriesChanged, this, [this] { placeFrozen(); });
        connect(model_, &QAbstractItemModel::modelReset, this, [this] { placeFrozen(); });
        viewport()->installEventFilter(this);
        frozen_->viewport()->installEventFilter(this);
    }
    placeFrozen();
    frozen_->show();
}

int GridEditor::frozenWidth() const
{
    int w = 0;
    for (int c = 0; c < frozenCount_ && c < columns_.size(); ++c)
        w += columnWidth(c);
    return w;
}

void GridEditor::placeFrozen()
{
    if (!frozen_)
        return;
    for (int c = 0; c < columns_.size(); ++c) {
        frozen_->setColumnHidden(c, c >= frozenCount_);
        if (c < frozenCount_)
            frozen_->setColumnWidth(c, columnWidth(c));
    }
    frozen_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    frozen_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    const int left = frameWidth() + (verticalHeader()->isHidden() ? 0 : verticalHeader()->width());
    frozen_->setGeometry(left, frameWidth(), frozenWidth(), horizontalHeader()->height() + viewport()->height());
    frozen_->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void GridEditor::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!frozen_ || !index.isValid()) {
        QTableView::scrollTo(index, hint);
        return;
    }
    QScrollBar* h = horizontalScrollBar();
    const int was = h->value();
    QTableView::scrollTo(index, hint);
    // A frozen cell is always in view: only its line is scrolled to.
    if (index.column() < frozenCount_) {
        h->setValue(was);
        return;
    }
    // A cell scrolled to the left edge would lie under the frozen columns.
    const int left = columnViewportPosition(index.column());
    if (left < frozenWidth())
        h->setValue(h->value() - (frozenWidth() - left));
}

void GridEditor::resizeEvent(QResizeEvent* e)
{
    QTableView::resizeEvent(e);
    placeFrozen();
}

bool GridEditor::eventFilter(QObject* o, QEvent* e)
{
    if (frozen_ && o == viewport() && e->type() == QEvent::Resize)
        placeFrozen();
    if (frozen_ && o == frozen_->viewport()) {
        if (e->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(e);
            setFocus(Qt::MouseFocusReason);
            if (m->button() == Qt::RightButton) {
                const QModelIndex i = frozen_->indexAt(m->position().toPoint());
                if (i.isValid())
                    rightClick(i.row(), i.column());
                return true;
            }
        } else if (e->type() == QEvent::MouseButtonDblClick)
            return true;
    }
    return QTableView::eventFilter(o, e);
}

void GridEditor::setChoices(int column, QList<Choice> choices)
{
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

void GridEditor::setValue(int row, const QString& name, const QVariant& v)
{
    rows_[row][field(name)] = v;
    model_->lineChanged(row);
}

int GridEditor::appendRow(const GridRow& r)
{
    GridRow line = r;
    line.resize(fields_.size());
    rows_ << line;
    blank_ << false;
    return int(rows_.size()) - 1;
}

void GridEditor::setRows(QList<GridRow> rows)
{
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
        if (shown_.isEmpty() && defaultRow_) {
            shown_ << appendRow(defaultRow_());
        }
    });
    if (!goToId(id, col))
        goToPosition(0, col);
}

int GridEditor::currentRow() const
{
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
        runSetup(shown_.at(current.row()), current.column());
        emit cellEntered(shown_.at(current.row()), current.column());
    }
}

void GridEditor::focusCell(int position, int column)
{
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
    // an arrow key or a click) changes nothing: no rule, no edit state.
    const bool choiceChanged = std::exchange(choiceChanged_, false);
    if (!choiceChanged && sameValue(c.mask, rows_.at(row).at(field(c.field)), v))
        return;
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
    QString typed;
    for (QChar k : keys)
        if (c.mask.accepts(typed + k))
            typed += k;
    const auto v = c.mask.read(typed);
    if (!v)
        return false;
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
        for (int p : shown_) {
            const QVariant& v = rows_.at(p).at(idField_);
            if (p != row && !v.isNull() && !gone.isNull() && v.toLongLong() < gone.toLongLong())
                target = v;
        }
    }
    if (deletedField_ >= 0)
        rows_[row][deletedField_] = true;
    else {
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
    if (e->button() == Qt::RightButton) {
        const QModelIndex i = indexAt(e->position().toPoint());
        if (i.isValid())
            rightClick(i.row(), i.column());
        return;
    }
    QTableView::mousePressEvent(e);
}

} // namespace tv::ui
