#include "ui/columncaptions.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

namespace tv::ui {

ColumnCaptions::ColumnCaptions(QTableView* table, QWidget* parent) : QWidget(parent), table_(table)
{
    QHeaderView* h = table->horizontalHeader();
    connect(h, &QHeaderView::sectionResized, this, [this] { place(); });
    connect(h, &QHeaderView::geometriesChanged, this, [this] { place(); });
    connect(table->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { place(); });
    table->installEventFilter(this);
    table->viewport()->installEventFilter(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ColumnCaptions::add(const QString& text, int first, int last, int level)
{
    auto* l = new QLabel(text, this);
    l->setAlignment(Qt::AlignCenter);
    // A rule under the caption shows how far its group reaches.
    l->setStyleSheet(QStringLiteral("QLabel { border-bottom: 1px solid gray; }"));
    groups_ << Group{l, first, last, level};
    levels_ = std::max(levels_, level + 1);
    setFixedHeight(levels_ * (fontMetrics().height() + 6));
    place();
}

QLabel* ColumnCaptions::caption(const QString& text) const
{
    for (const Group& g : groups_)
        if (g.label->text() == text)
            return g.label;
    return nullptr;
}

bool ColumnCaptions::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::Resize || e->type() == QEvent::Move || e->type() == QEvent::Show)
        place();
    return QWidget::eventFilter(o, e);
}

void ColumnCaptions::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    place();
}

void ColumnCaptions::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    place();
}

void ColumnCaptions::place()
{
    QHeaderView* h = table_->horizontalHeader();
    QWidget* port = h->viewport();
    const int rowHeight = levels_ > 0 ? height() / levels_ : height();
    // Where the header's left edge stands in this widget: both share a parent
    // window, so map through it rather than the screen.
    QWidget* top = window();
    const int origin = mapFrom(top, port->mapTo(top, QPoint(0, 0))).x();
    const int viewLeft = origin, viewRight = origin + port->width();
    for (const Group& g : groups_) {
        const int left = origin + h->sectionViewportPosition(g.first);
        const int right = origin + h->sectionViewportPosition(g.last) + h->sectionSize(g.last);
        const int l = std::max(left, viewLeft), r = std::min(right, viewRight);
        g.label->setVisible(r - l > 4 && !h->isSectionHidden(g.first));
        g.label->setGeometry(l + 2, (levels_ - 1 - g.level) * rowHeight, std::max(0, r - l - 4), rowHeight - 2);
    }
}

} // namespace tv::ui
