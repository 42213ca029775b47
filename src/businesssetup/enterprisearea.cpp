/*
 * Works out an enterprise's area in a plan year from its allocated paddocks, falling back on the
 * size entered for its master. The free functions query the database for a single enterprise-year,
 * while EnterpriseAreas reads the tables once and answers from hashes. Both ways must pick the
 * same row when there are several, so a change to one has to be made in the other. A loaded object
 * does not follow later changes in the database.
 */
#include "businesssetup/enterprisearea.h"

#include "store/database.h"

namespace tv::businesssetup {

double allocatedArea(store::Database& db, int entYearId, int year)
{
    return db
        .scalar(QStringLiteral("SELECT coalesce(sum(p.usable), 0) FROM padd d JOIN paddock p ON p.paddid = d.paddid "
                               "WHERE d.entid = ? AND d.nyear = ?"),
                {entYearId, year})
        .toDouble();
}

double enterpriseArea(store::Database& db, int entYearId, int entMasterId, int year)
{
    // Only a sum of exactly 0 leads on to the entered size; any other sum, however small, is the
    // answer.
    const double paddocks = allocatedArea(db, entYearId, year);
    if (paddocks != 0)
        return paddocks;
    const QVariant size = db.scalar(
        QStringLiteral("SELECT nsize FROM entsize WHERE entid = ? AND nyear = ? ORDER BY rid DESC LIMIT 1"),
        {entMasterId, year});
    return size.isValid() ? size.toDouble() : 0.0;
}

double enterpriseArea(store::Database& db, int entYearId)
{
    const auto rows = db.rows(QStringLiteral("SELECT entone, nyear FROM ent WHERE entid = ? ORDER BY rid LIMIT 1"),
                              {entYearId});
    // An unknown id gives 0 and no exception, so the caller cannot tell it from an area of 0.
    if (rows.isEmpty())
        return 0.0;
    return enterpriseArea(db, entYearId, rows.first().value("entone").toInt(), rows.first().value("nyear").toInt());
}

EnterpriseAreas EnterpriseAreas::load(store::Database& db)
{
    EnterpriseAreas a;
    QSqlQuery q = db.exec(QStringLiteral("SELECT d.entid, d.nyear, sum(p.usable) FROM padd d JOIN paddock p ON p.paddid = d.paddid "
                                         "GROUP BY d.entid, d.nyear"));
    while (q.next())
        a.paddocks_.insert(key(q.value(0).toInt(), q.value(1).toInt()), q.value(2).toDouble());
    // Read in rid order, with insert replacing an earlier value, so the last stored size wins, as
    // with the descending query above.
    q = db.exec(QStringLiteral("SELECT entid, nyear, nsize FROM entsize ORDER BY rid"));
    while (q.next())
        a.sizes_.insert(key(q.value(0).toInt(), q.value(1).toInt()), q.value(2).toDouble());
    // Here the first row of an id wins, hence the contains test; it matches the lookup by lowest
    // rid.
    q = db.exec(QStringLiteral("SELECT entid, entone FROM ent ORDER BY rid"));
    while (q.next())
        if (!a.master_.contains(q.value(0).toInt()))
            a.master_.insert(q.value(0).toInt(), q.value(1).toInt());
    return a;
}

double EnterpriseAreas::area(int entYearId, int year) const
{
    const double paddocks = paddocks_.value(key(entYearId, year), 0.0);
    if (paddocks != 0)
        return paddocks;
    const auto master = master_.constFind(entYearId);
    if (master == master_.cend())
        return 0;
    return sizes_.value(key(*master, year), 0.0);
}

} // namespace tv::businesssetup
