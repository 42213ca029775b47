/*
 * Reads paddock, enterprise and trading-account rows once and answers from memory, so a change of
 * year or enterprise costs no query. The paddock and ent maps are filled in rid order and keep the
 * first row of a repeated id. The lookups are const and show the tables as they stood at load(),
 * so a later change to them needs a new load().
 */
#include "margins/marginareas.h"

#include "store/database.h"
#include "trading/records.h"

#include <QSqlQuery>

#include <algorithm>

namespace tv::margins {

LineAreas LineAreas::load(store::Database& db)
{
    LineAreas a;
    a.enterprises_ = businesssetup::EnterpriseAreas::load(db);
    QSqlQuery q = db.exec(QStringLiteral("SELECT paddid, usable FROM paddock ORDER BY rid"));
    while (q.next())
        if (!a.usable_.contains(q.value(0).toInt()))
            a.usable_.insert(q.value(0).toInt(), q.value(1).toDouble());
    return a;
}

HerdBook::HerdBook(const QList<trading::AccountYear>& rows, QHash<int, int> accountOfEntYear)
    : accountOfEntYear_(std::move(accountOfEntYear))
{
    for (const trading::AccountYear& r : rows) {
        // Account and year share one key, so a year without a row cannot fall back to another
        // year's figures. Of two rows for one pair, the earlier in the list stays.
        const qint64 k = key(r.nglid.value, r.nyear);
        if (!figures_.contains(k))
            figures_.insert(k, {r.bopenn, r.bclosn});
    }
}

HerdBook HerdBook::load(store::Database& db)
{
    QHash<int, int> accounts;
    QSqlQuery q = db.exec(QStringLiteral("SELECT entid, nglid FROM ent ORDER BY rid"));
    while (q.next())
        if (!accounts.contains(q.value(0).toInt()))
            accounts.insert(q.value(0).toInt(), q.value(1).toInt());
    return HerdBook(trading::loadAccountYears(db), std::move(accounts));
}

HerdFigures HerdBook::ofAccount(int account, int year) const
{
    // An enterprise-year without an account arrives here as account 0 and gets 0 and 0.
    if (account <= 0)
        return {};
    return figures_.value(key(account, year));
}

PaddocksInUse PaddocksInUse::load(store::Database& db)
{
    PaddocksInUse p;
    p.registerEmpty_ = db.scalar(QStringLiteral("SELECT count(*) FROM paddock")).toInt() == 0;
    // The subqueries with LIMIT 1 keep one row per allocation even where an id is repeated in
    // paddock or ent; a join would repeat the allocation. An id not found gives NULL, read as 0 or
    // an empty name.
    QSqlQuery q = db.exec(QStringLiteral(
        "SELECT d.paddid, d.nyear, d.cname, d.entid, d.lorp, "
        "(SELECT usable FROM paddock r WHERE r.paddid = d.paddid ORDER BY r.rid LIMIT 1), "
        "(SELECT cname FROM ent e WHERE e.entid = d.entid ORDER BY e.rid LIMIT 1) "
        "FROM padd d ORDER BY d.rid"));
    while (q.next()) {
        PaddockInUse u;
        u.paddid = q.value(0).toInt();
        u.year = q.value(1).toInt();
        u.name = q.value(2).toString().trimmed();
        u.entYearId = q.value(3).toInt();
        u.lorp = q.value(4).toString().trimmed();
        u.usable = q.value(5).toDouble();
        u.enterprise = q.value(6).toString().trimmed();
        p.rows_ << u;
    }
    return p;
}

QList<PaddockInUse> PaddocksInUse::listed(int year, int entYearId) const
{
    QList<PaddockInUse> out;
    for (const PaddockInUse& u : rows_)
        if (u.year == year && (entYearId <= 0 || u.entYearId == entYearId))
            out << u;
    // Stable, so a shared name keeps the stored order.
    std::stable_sort(out.begin(), out.end(), [](const PaddockInUse& a, const PaddockInUse& b) { return a.name < b.name; });
    return out;
}

std::optional<PaddockInUse> PaddocksInUse::first(int year, int entYearId) const
{
    for (const PaddockInUse& u : rows_)
        if (u.year == year && (entYearId <= 0 || u.entYearId == entYearId))
            return u;
    return std::nullopt;
}

std::optional<PaddockInUse> PaddocksInUse::named(int year, const QString& name, int entYearId) const
{
    // load() trimmed the stored names, so the typed one is trimmed too; the match is still
    // case-sensitive.
    const QString wanted = name.trimmed();
    for (const PaddockInUse& u : rows_)
        if (u.year == year && (entYearId <= 0 || u.entYearId == entYearId) && u.name == wanted)
            return u;
    return std::nullopt;
}

} // namespace tv::margins
