#pragma once
#include "ui/columnstrip.h"

#include <QString>

class QLabel;

namespace tv::ui {

// Captions over groups of a table's columns ("Purchase" over Price and Date,
// "Management" over one Type, Years and Rate). Each caption stays over its
// columns as they are resized or the table scrolls sideways. A caption of a
// higher level stands above those of lower levels, over their span.
class ColumnCaptions : public ColumnStrip {
    Q_OBJECT
public:
    explicit ColumnCaptions(QTableView* table, QWidget* parent);

    // A caption over columns first to last; level 0 is next to the headings.
    void add(const QString& text, int first, int last, int level = 0);
    // The caption of that text (nullptr when there is none).
    QLabel* caption(const QString& text) const;

private:
    QList<QLabel*> labels_;
};

} // namespace tv::ui
