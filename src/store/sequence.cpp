/*
 * Takes the greater of the stored counter and the first id free in the table, returns it, and
 * stores the number after it.
 */
#include "store/sequence.h"

#include "store/database.h"

#include <algorithm>

namespace tv::store {

int nextId(Database& db, const QString& name, const QString& idTable, const QString& idColumn)
{
    const QVariant counted = db.scalar(QStringLiteral("SELECT nprevno FROM counter WHERE cfilename=?"), {name});
    const int inUse = db.scalar(QStringLiteral("SELECT coalesce(max(%1),0) FROM %2").arg(idColumn, idTable)).toInt();
    // With a counter of 5 and a largest id of 7, the candidates are 5, 8 and 1: 8 is returned and
    // 9 stored.
    const int id = std::max({counted.isValid() ? counted.toInt() : 1, inUse + 1, 1});
    if (counted.isValid())
        db.exec(QStringLiteral("UPDATE counter SET nprevno=? WHERE cfilename=?"), {id + 1, name});
    else
        db.exec(QStringLiteral("INSERT INTO counter (cfilename, nprevno) VALUES (?, ?)"), {name, id + 1});
    return id;
}

} // namespace tv::store
