/*
 * Loads the percentages into a sheet in memory, sums and clears them there, and writes them back.
 * The shares sit in one hash under a key of kind, item and enterprise, where a missing key reads
 * as 0. The lists of items and enterprises decide which keys are summed, paged or stored. A share
 * loaded for an item that is not listed therefore stays in the hash without being written again.
 */
#include "margins/allocations.h"

#include "store/database.h"
#include "store/error.h"

#include <QSqlQuery>

namespace tv::margins {

// Sums over the listed enterprises only and holds nothing to 100: shares of 60, 30 and 20 give
// 110.
int AllocationSheet::total(const AllocationItem& it) const
{
    int t = 0;
    for (const AllocationEnterprise& e : enterprises)
        t += share(it.kind, it.item, e.entid);
    return t;
}

// Gives positions in items, not copies, so they hold only while items is unchanged. The asset row
// narrows assets alone; for the other kinds it is ignored.
QList<int> AllocationSheet::page(int kind, int assetRow) const
{
    QList<int> out;
    for (int i = 0; i < items.size(); ++i)
        if (items[i].kind == kind && (kind != AssetShare || items[i].nglid == assetRow))
            out << i;
    return out;
}

void AllocationSheet::zeroPage(int kind, int assetRow)
{
    // Writes a 0 for each enterprise instead of dropping the key; both read as 0 and are stored
    // alike.
    for (int i : page(kind, assetRow))
        for (const AllocationEnterprise& e : enterprises)
            setShare(items[i].kind, items[i].item, e.entid, 0);
}

AllocationSheet loadAllocations(store::Database& db)
{
    AllocationSheet s;
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT entid, cname FROM entone ORDER BY rid")))
        s.enterprises << AllocationEnterprise{r.value("entid").toInt(), r.value("cname").toString().trimmed()};
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT nglid, cname FROM nominal WHERE nband = 7 AND "
                                                       "COALESCE(land, 0) = 0 ORDER BY norder, rid")))
        s.assetRows << std::pair{r.value("nglid").toInt(), r.value("cname").toString().trimmed()};
    // COALESCE lets an asset with no ha value count as 0, so it is listed as well.
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT nnom, cname, nglid FROM assets WHERE COALESCE(ha, 0) = 0 "
                                                       "ORDER BY nnom, rid")))
        s.items << AllocationItem{AssetShare, r.value("nnom").toInt(), r.value("nglid").toInt(), r.value("nnom").toInt(),
                                  r.value("cname").toString().trimmed()};
    // Band 4 before band 12 keeps the items of one kind together, after the assets.
    for (const int band : {4, 12})
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT nglid, cname, norder FROM nominal WHERE nband = ? "
                                                           "ORDER BY norder, rid"),
                                            {band}))
            s.items << AllocationItem{band == 4 ? OverheadShare : PrivateShare, r.value("nglid").toInt(),
                                      r.value("nglid").toInt(), r.value("norder").toInt(),
                                      r.value("cname").toString().trimmed()};
    // In stored order a later row overwrites an earlier one of the same key: rows of 40 and then
    // 25 load as 25.
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT ntype, nglid, entid, nperc FROM allocs ORDER BY rid")))
        s.setShare(r.value("ntype").toInt(), r.value("nglid").toInt(), r.value("entid").toInt(), r.value("nperc").toInt());
    return s;
}

void storeAllocations(store::Database& db, const AllocationSheet& sheet)
{
    store::Transaction t(db);
    QStringList ids;
    for (const AllocationEnterprise& e : sheet.enterprises)
        ids << QString::number(e.entid);
    // The shares of enterprises that are gone.
    db.exec(ids.isEmpty() ? QStringLiteral("DELETE FROM allocs")
                          : QStringLiteral("DELETE FROM allocs WHERE entid NOT IN (%1)").arg(ids.join(QLatin1Char(','))));
    // Maps each key to its row, the last one where a key is repeated. That is the row
    // loadAllocations takes its value from, so the update below reaches the one that counts.
    QHash<QString, qint64> rows;
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT rid, ntype, nglid, entid FROM allocs ORDER BY rid")))
        rows.insert(AllocationSheet::key(r.value("ntype").toInt(), r.value("nglid").toInt(), r.value("entid").toInt()),
                    r.value("rid").toLongLong());
    auto append = [&](const AllocationItem& it, int entid, int perc) {
        db.insert(QStringLiteral("allocs"), {{"ntype", it.kind}, {"entid", entid}, {"nglid", it.item}, {"nperc", perc},
                                             {"lorp", ""}, {"entname", ""}, {"cname", ""}});
    };
    // Holds pointers into sheet.items, which stay good because the sheet is not changed here.
    // These pairs wait so that their rows can be written apart from the real shares.
    QList<std::pair<const AllocationItem*, int>> zeros;
    for (const AllocationItem& it : sheet.items) {
        for (const AllocationEnterprise& e : sheet.enterprises) {
            const QString k = AllocationSheet::key(it.kind, it.item, e.entid);
            const int perc = sheet.shares.value(k);
            const auto found = rows.constFind(k);
            // An existing row is updated even to 0, so a cleared share overwrites its old value.
            // Only a pair with neither a row nor a share goes to zeros.
            if (found != rows.cend())
                db.update(QStringLiteral("allocs"), *found, {{"nperc", perc}});
            else if (perc != 0)
                append(it, e.entid, perc);
            else
                zeros << std::pair{&it, e.entid};
        }
    }
    {
        // The rows of 0 for combinations never given a share are the screen's
        // own fill, not a change the user made.
        store::Transaction fill(db, store::Transaction::LeavesChangeFlag);
        for (const auto& [it, entid] : zeros)
            append(*it, entid, 0);
        // The fill ends before t commits, as it was opened inside it.
        fill.commit();
    }
    t.commit();
}

} // namespace tv::margins
