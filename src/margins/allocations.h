#pragma once
#include <QHash>
#include <QList>
#include <QString>

namespace tv::store {
class Database;
}

namespace tv::margins {

// The shares of costs that enterprises carry in their net margins (`allocs`):
// a whole percentage per item and enterprise master, one set for every year.
// Kind 1 items are assets (by asset number), kinds 2 and 3 chart rows of
// overheads (band 4) and private expenses (band 12); an asset and a chart row
// with the same number keep their own shares. Shares are stored as typed.
enum AllocationKind { AssetShare = 1, OverheadShare = 2, PrivateShare = 3 };

struct AllocationItem {
    int kind = AssetShare;
    int item = 0;   // asset number, or chart row
    int nglid = 0;  // the asset's chart row (kind 1); the chart row (kinds 2 and 3)
    int order = 0;  // asset number, or the chart order
    QString name;
};

struct AllocationEnterprise {
    int entid = 0; // entone.entid
    QString name;
};

struct AllocationSheet {
    QList<AllocationEnterprise> enterprises;    // every enterprise, stored order: one column each
    QList<AllocationItem> items;                // every listed item, page by page
    QList<std::pair<int, QString>> assetRows;   // the non-land band-7 rows, chart order
    QHash<QString, int> shares;                 // key(kind, item, entid) -> percentage

    static QString key(int kind, int item, int entid) { return QStringLiteral("%1/%2/%3").arg(kind).arg(item).arg(entid); }
    int share(int kind, int item, int entid) const { return shares.value(key(kind, item, entid)); }
    void setShare(int kind, int item, int entid, int perc) { shares.insert(key(kind, item, entid), perc); }
    int total(const AllocationItem& it) const;
    // The items a page lists: the assets of one chart row, or all rows of a kind.
    QList<int> page(int kind, int assetRow = 0) const;
    // "Zero all values" on a page.
    void zeroPage(int kind, int assetRow = 0);
};

AllocationSheet loadAllocations(store::Database& db);

// Stores every listed item x enterprise (zeros included) and removes the
// shares of enterprises that no longer exist, in one transaction; shares of
// items no longer listed stay. Throws tv::Error with nothing changed.
void storeAllocations(store::Database& db, const AllocationSheet& sheet);

} // namespace tv::margins
