#pragma once
#include "store/tabledef.h"

#include <QList>

namespace tv::store {
class Database;
}

namespace tv::accounting {

// The accounting data set kept in demo/data.db. It reuses table names of the
// business database (items, general, gentemp, trad, tradpl, assets, ...) with
// layouts and meanings of its own, so it has its own definitions, and no
// business definition is ever used on it.
const QList<store::TableDef>& demoTables();
const store::TableDef& demoTable(const QString& name);

// Creates every table of the data set in an empty database.
void createDemoSchema(store::Database& db);

} // namespace tv::accounting
