#pragma once
// What the gross-margin screen tests do to a line-entry screen's grid.
#include "margins/screens/lineentryscreen.h"
#include "ui/grideditor.h"

namespace tv::test {

using LineColumn = margins::screens::LineEntryScreen::Column;

inline QString cell(margins::screens::LineEntryScreen& w, int position, LineColumn c)
{
    return w.grid->text(position, w.column(c));
}

inline bool type(margins::screens::LineEntryScreen& w, int position, LineColumn c, const QString& keys)
{
    return w.grid->typeInto(position, w.column(c), keys);
}

// The shown position of the first line with this description (on that
// paddock when one is given); -1 when none is shown.
inline int shownLine(margins::screens::LineEntryScreen& w, const QString& descp, int paddid = -1)
{
    for (int p = 0; p < w.grid->shownCount(); ++p) {
        const auto& l = w.lines().line(w.grid->value(w.grid->shownRow(p), "idx").toInt());
        if (l.descp == descp && (paddid < 0 || l.paddid == paddid))
            return p;
    }
    return -1;
}

} // namespace tv::test
