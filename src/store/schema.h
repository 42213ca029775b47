#pragma once
#include "store/tabledef.h"

#include <QList>
#include <QString>

namespace tv::store {

class Database;

// The schema version this program writes and reads.
inline constexpr double kCurrentVersion = 5.093;

// The rows the trading exits clear away. Each condition has a partial index of
// exactly this text (SQLite uses such an index only for a WHERE that implies
// it), so a clean-up with nothing to remove reads no table.
inline constexpr char kMovementsLivestockExitRemoves[] = "ldelete <> 0 OR (qnt = 0 AND amt = 0)";
inline constexpr char kMovementsCropExitRemoves[] =
    "ldelete <> 0 OR (nglid > 0 AND amt = 0 AND (lorp NOT IN ('B', 'T') OR qnt = 0))";
inline constexpr char kTransfersEveryExitRemoves[] = "ldelete <> 0 OR qnt = 0 OR subfrom = 0";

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
