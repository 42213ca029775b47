#pragma once
#include <QString>

namespace tv::store {

class Database;

// Hands out the next id of a sequence kept in `counter` (cfilename = name,
// nprevno = the next id). It never hands out an id in use: the id given is the
// larger of the counter and the largest id in idTable.idColumn plus one, and the
// counter moves past it. Call inside the transaction that writes the row.
int nextId(Database& db, const QString& name, const QString& idTable, const QString& idColumn);

} // namespace tv::store
