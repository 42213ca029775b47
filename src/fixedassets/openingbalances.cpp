#include "fixedassets/openingbalances.h"

#include "fixedassets/depreciation.h"
#include "store/database.h"
#include "store/numbers.h"

#include <QSqlQuery>

namespace tv::fixedassets {

QList<OpeningBalance> loadOpeningBalances(store::Database& db)
{
    // The nominated row is the replacement fund, kept by the walk, only while
    // replacement costs are in use; otherwise it is an ordinary current asset
    // whose opening value every balance sheet shows, so it is listed here.
    const bool fund = db.scalar(QStringLiteral("SELECT num17 FROM general ORDER BY rid LIMIT 1")).toInt() == 2;
    const int replacement = fund ? DepnSettings::fromDatabase(db).replacementRow : 0;
    QList<OpeningBalance> rows;
    QSqlQuery q = db.exec(QStringLiteral("SELECT nglid, nband, norder, cname, bopenvm FROM nominal "
                                         "WHERE (nband = 6 AND (? = 0 OR nglid <> ?)) OR (nband IN (8, 9, 10) AND nglid > 1) "
                                         "ORDER BY norder, rid"),
                          {replacement, replacement});
    while (q.next())
        rows << OpeningBalance{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toString(), q.value(4).toDouble()};
    return rows;
}

QString bandName(store::Database& db, int band)
{
    return db.scalar(QStringLiteral("SELECT cbandname FROM bands WHERE nbandno = ? ORDER BY rid LIMIT 1"), {band}).toString().trimmed();
}

void saveOpeningBalances(store::Database& db, const QList<OpeningBalance>& rows)
{
    for (const OpeningBalance& r : rows) {
        const double v = roundTo(r.amount, 2);
        db.exec(QStringLiteral("UPDATE nominal SET bopenvm = ?, bopenvt = ? WHERE nglid = ?"), {v, v, r.nglid});
    }
}

} // namespace tv::fixedassets
