/*
 * Reads paddock areas, enterprise sizes and master ids into three hashes, one query each, so that
 * area() answers without the database. The result is a snapshot: later edits show only after
 * another load().
 */
#include "trading/area.h"

#include "store/database.h"

namespace tv::trading {

EnterpriseAreas EnterpriseAreas::load(store::Database& db)
{
    EnterpriseAreas a;
    // The first register row of a paddock id gives its usable area.
    QSqlQuery q = db.exec(QStringLiteral(
        "SELECT p.entid, p.nyear, sum(coalesce((SELECT k.usable FROM paddock k WHERE k.paddid = p.paddid ORDER BY k.rid LIMIT 1), 0)) "
        "FROM padd p GROUP BY p.entid, p.nyear"));
    while (q.next())
        a.paddocks_.insert(key(q.value(0).toInt(), q.value(1).toInt()), q.value(2).toDouble());
    q = db.exec(QStringLiteral("SELECT entid, nyear, nsize FROM entsize ORDER BY rid"));
    // Rows come in rid order and insert replaces, so the last row for a key wins.
    while (q.next())
        a.sizes_.insert(key(q.value(0).toInt(), q.value(1).toInt()), q.value(2).toDouble());
    q = db.exec(QStringLiteral("SELECT entid, entone FROM ent ORDER BY rid"));
    while (q.next())
        a.master_.insert(q.value(0).toInt(), q.value(1).toInt());
    return a;
}

double EnterpriseAreas::area(EntYearId entYear, int year) const
{
    const double paddocks = paddocks_.value(key(entYear.value, year), 0.0);
    if (paddocks != 0)
        return paddocks;
    // Sizes are kept by master id but paddock areas by enterprise-year id, so the id must be
    // translated first.
    const auto master = master_.constFind(entYear.value);
    if (master == master_.cend())
        return 0;
    return sizes_.value(key(*master, year), 0.0);
}

} // namespace tv::trading
