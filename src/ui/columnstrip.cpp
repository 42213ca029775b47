#include "ui/columnstrip.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

namespace tv::ui {

ColumnStrip::ColumnStrip(QTableView* table, QWidget* parent, Side side) : QWidget(parent), table_(table), side_(side)
{
    QHeaderView* h = table->horizontalHeader();
    connect(h, &QHeaderView::sectionResized, this, [this] { place(); });
    connect(h, &QHeaderView::geometriesChanged, this, [this] { place(); });
    connect(table->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { place(); });
    table->installEventFilter(this);
    table->viewport()->installEventFilter(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    rowHeight_ = fontMetrics().height() + 6;
}

void ColumnStrip::attach(QWidget* w, int first, int last, int level)
{
    w->setParent(this);
    spans_ << Span{w, first, last, level};
    levels_ = std::max(levels_, level + 1);
    // A row is as tall as its tallest widget asks, with a gap to the next.
    rowHeight_ = std::max(rowHeight_, w->sizeHint().height() + 2);
    setFixedHeight(levels_ * rowHeight_);
    place();
}

bool ColumnStrip::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::Resize || e->type() == QEvent::Move || e->type() == QEvent::Show)
        place();
    return QWidget::eventFilter(o, e);
}

void ColumnStrip::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    place();
}

void ColumnStrip::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    place();
}

void ColumnStrip::place()
{
    QHeaderView* h = table_->horizontalHeader();
    QWidget* port = h->viewport();
    // Where the header's left edge stands in this widget: both share a parent
    // window, so map through it rather than the screen.
    QWidget* top = window();
    const int origin = mapFrom(top, port->mapTo(top, QPoint(0, 0))).x();
    const int viewLeft = origin, viewRight = origin + port->width();
    for (const Span& s : spans_) {
        const int left = origin + h->sectionViewportPosition(s.first);
        const int right = origin + h->sectionViewportPosition(s.last) + h->sectionSize(s.last);
        const int l = std::max(left, viewLeft), r = std::min(right, viewRight);
        // Rows above the table stack upwards from it, rows below downwards.
        const int y = side_ == Side::Above ? (levels_ - 1 - s.level) * rowHeight_ : s.level * rowHeight_ + 2;
        s.widget->setVisible(r - l > 4 && !h->isSectionHidden(s.first));
        s.widget->setGeometry(l + 2, y, std::max(0, r - l - 4), rowHeight_ - 2);
    }
}

} // namespace tv::ui
