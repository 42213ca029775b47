#pragma once
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace tv::store {

class Database;

// The SQLite connection under a Database, for bulk reads and writes where the
// Qt layer's per-value overhead would be most of the time. Statements made on
// it join the Database's open transaction.
sqlite3* rawHandle(Database& db);
// The connection's last error text.
QString rawMessage(Database& db);
// Binds a value as the column rules leave it: null, whole number, double or text.
int bindValue(sqlite3_stmt* st, int pos, const QVariant& v);

} // namespace tv::store
