#pragma once
// What the grid tests do with a cell's editor.
#include <QAbstractItemView>
#include <QWidget>

namespace tv::test {

// The editor open on a grid's cell (the one shown: closed ones wait to be
// deleted); null when none is open.
inline QWidget* openEditor(const QAbstractItemView& grid)
{
    for (QWidget* w : grid.viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible())
            return w;
    return nullptr;
}

} // namespace tv::test
