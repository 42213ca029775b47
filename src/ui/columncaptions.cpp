#include "ui/columncaptions.h"

#include <QLabel>

namespace tv::ui {

ColumnCaptions::ColumnCaptions(QTableView* table, QWidget* parent) : ColumnStrip(table, parent, Side::Above) {}

void ColumnCaptions::add(const QString& text, int first, int last, int level)
{
    auto* l = new QLabel(text, this);
    l->setAlignment(Qt::AlignCenter);
    // A rule under the caption shows how far its group reaches.
    l->setStyleSheet(QStringLiteral("QLabel { border-bottom: 1px solid gray; }"));
    labels_ << l;
    attach(l, first, last, level);
}

QLabel* ColumnCaptions::caption(const QString& text) const
{
    for (QLabel* l : labels_)
        if (l->text() == text)
            return l;
    return nullptr;
}

} // namespace tv::ui
