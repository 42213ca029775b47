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
    if (rows.isEmpty())
        return 0.0;
    return enterpriseArea(db, entYearId, rows.first().value("entone").toInt(), rows.first().value("nyear").toInt());
}

} // namespace tv::businesssetup
