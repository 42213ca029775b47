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

// The business tables as a data set at version 5.001 holds them, before any
// upgrade step; the current layout is this baseline with the chain applied
// (schema_chain.h).
const QList<TableDef>& baselineTables();

// Creates every business table of the layout at `version` (a version on the
// upgrade chain, or the current one) in an empty database. No rows.
void createBusinessSchemaAt(Database& db, double version);

} // namespace tv::store
