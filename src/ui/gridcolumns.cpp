// The grid editor's columns: their masks and widths, the room a screen shares
// out among them, and the frozen first columns that stay in place while the
// others scroll beneath them.
#include "ui/grideditor.h"
#include "ui/gridmodel.h"

#include "store/error.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

namespace tv::ui {

namespace {
// The room a cell keeps beside its text.
constexpr int kCellPadding = 12;
} // namespace

void GridEditor::setColumns(const QList<GridColumn>& columns)
{
    // Looks up the field names before anything changes: field() throws on an unknown one, and the
    // grid then keeps the columns it had.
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
        // Digits, separators between groups of three, the point with its decimals, and a sign:
        // "9,999.99" gives 4 + 1 + 3 + 1 = 9 characters.
        if (c.mask.kind() == CellMask::Kind::Number)
            natural = c.mask.digits() + (c.mask.digits() - 1) / 3 + (c.mask.decimals() ? c.mask.decimals() + 1 : 0) + 1;
        else if (c.mask.kind() == CellMask::Kind::Date)
            natural = 10;
        const int chars = std::max({c.width, int(c.heading.size()) + 1, natural});
        horizontalHeader()->resizeSection(i, fontMetrics().horizontalAdvance(QString(chars, QLatin1Char('9'))) + kCellPadding);
    }
    // Kept as the starting point for shareWidth, which can then be called again without narrowing
    // further what it narrowed before.
    givenWidths_.clear();
    for (int i = 0; i < columns_.size(); ++i)
        givenWidths_ << columnWidth(i);
    placeFrozen();
}

// Measures over rows_, so lines hidden by the filter count too and a new filter does not by itself
// change the result.
int GridEditor::contentWidth(int column) const
{
    const GridColumn& c = columns_.at(column);
    int w = horizontalHeader()->fontMetrics().horizontalAdvance(c.heading) + kCellPadding;
    const int f = field(c.field);
    for (const GridRow& r : rows_)
        w = std::max(w, fontMetrics().horizontalAdvance(c.mask.show(r.at(f))) + kCellPadding);
    return w;
}

// Columns that fit keep their given widths; otherwise a column wider than an equal share is cut to
// it. With 100, 60 and 40 given and 150 to share out, the share is 50 and the widths become 50, 50
// and 40. A column is not cut below its content, so the sum may still exceed width.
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
    // Room for the scroll bar is counted even while it is hidden, so the width still suffices when
    // it appears.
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
    // The second view is built and connected once; later calls change the count and place it
    // again.
    if (!frozen_) {
        frozen_ = new QTableView(this);
        frozen_->setObjectName(QStringLiteral("frozen"));
        frozen_->setModel(model_);
        // Sharing the selection model gives both views one current cell. This must follow
        // setModel, which gives the view a selection model of its own.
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
        // The two bars drive each other; this comes to rest because a scroll bar sends
        // valueChanged only when its value differs.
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
    // Set after the geometry, since a new height can change the range of the scroll bar.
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
        // The view may have scrolled sideways to reach the column's own cell beneath the frozen
        // copy; that is undone.
        h->setValue(was);
        return;
    }
    // A cell scrolled to the left edge would lie under the frozen columns.
    const int left = columnViewportPosition(index.column());
    // With 120 pixels frozen and the cell at 80, the bar goes back by 40 and the cell starts at
    // 120.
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
    // The frozen view takes no focus, so a press on it focuses the grid. A left press then goes on
    // to that view, which moves the shared current cell; a right press ends here, as does a
    // double-click. Rows and columns found there hold for the grid too, both views having one
    // model.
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

} // namespace tv::ui
