#pragma once
// Where a widget stands against a table's columns: a caption over its column
// group, a total under its column.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTableView>
#include <QWidget>

namespace tv::test {

// Whether w is shown within columns first to last of t, across most of them.
inline ::testing::AssertionResult standsOver(const QWidget* w, const QTableView* t, int first, int last)
{
    const QHeaderView* h = t->horizontalHeader();
    const QWidget* top = w->window();
    const int origin = h->viewport()->mapTo(top, QPoint(0, 0)).x();
    const int left = origin + h->sectionViewportPosition(first);
    const int right = origin + h->sectionViewportPosition(last) + h->sectionSize(last);
    const int wl = w->mapTo(top, QPoint(0, 0)).x(), wr = wl + w->width();
    if (w->isVisible() && wl >= left && wr <= right && w->width() > (right - left) * 3 / 4)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "stands at " << wl << ".." << wr << " against its columns at " << left << ".."
                                         << right << (w->isVisible() ? "" : " (not shown)");
}

} // namespace tv::test
