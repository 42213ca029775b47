#pragma once
#include "store/tabledef.h"

#include <QList>

namespace tv::store {

// The business tables at version 5.001 (before every upgrade step).
QList<TableDef> baselineBusinessTables();

// The tables of sysdata.db.
QList<TableDef> shippedTables();

} // namespace tv::store
