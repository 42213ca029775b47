#pragma once
// What the two adjustment screens' cells and boxes take (used by their files only).
#include "store/numberrange.h"
#include "ui/cellmask.h"

namespace tv::scenarios::screens {

// A percentage of a year: the year cells and the default values.
inline ui::CellMask percentMask()
{
    return ui::CellMask::number(QStringLiteral("999,999.99")).within(store::fieldRange(QStringLiteral("adjustyear"), QStringLiteral("nchange")));
}

// The factor a rule generates the later years with.
inline ui::CellMask factorMask()
{
    return ui::CellMask::number(QStringLiteral("999,999.999")).within(store::fieldRange(QStringLiteral("adjustyear"), QStringLiteral("factor")));
}

} // namespace tv::scenarios::screens
