#pragma once
#include "store/tabledef.h"

#include <QList>
#include <QString>

namespace tv::store {

class Database;

// The schema version this program writes and reads.
inline constexpr double kCurrentVersion = 5.093;

// The business tables at the current version.
const QList<TableDef>& businessTables();
const TableDef* findBusinessTable(const QString& name);
const TableDef& businessTable(const QString& name); // throws tv::Error when unknown

// The shipped tables of sysdata.db.
const QList<TableDef>& sysdataTables();
const TableDef& sysdataTable(const QString& name);

// Creates every business table at the current version in an empty database.
void createBusinessSchema(Database& db);
void createSysdataSchema(Database& db);

} // namespace tv::store
