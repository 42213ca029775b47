/*
 * Reads crop yields from a file whose third record names the enterprise of each column, and
 * flattens them to one row per year record and crop column. cropColumns settles which columns
 * count, yieldRowsFromRecords adds names and values, and replaceYields stores the result.
 */
#include "risk/yields.h"

#include "risk/riskfiles.h"
#include "store/bulkinsert.h"
#include "store/database.h"
#include "store/numbers.h"
#include "store/schema.h"

#include <QHash>

namespace tv::risk {

QList<int> cropColumns(const QList<QStringList>& records)
{
    QList<int> ids;
    if (records.size() < 3)
        return ids;
    const QStringList& f = records[2];
    int last = 0;
    // Columns without an id stay in the list as 0 so that later positions still match the file;
    // just the tail is cut. Ids 12, 0, 15, 0 give 12, 0, 15.
    for (int k = 1; k <= kCropColumns; ++k) {
        const int id = 2 + k - 1 < f.size() ? wholePart(f[2 + k - 1]) : 0;
        ids << (id > 0 ? id : 0);
        if (id > 0)
            last = k;
    }
    return ids.mid(0, last);
}

QList<YieldRow> yieldRowsFromRecords(store::Database& db, const QList<QStringList>& records)
{
    const QList<int> cols = cropColumns(records);
    QHash<int, QString> names;
    // When an enterprise id occurs more than once, the row with the lowest rid gives the name.
    for (const QVariantMap& m : db.rows(QStringLiteral("SELECT entid, cname FROM entone ORDER BY rid")))
        if (!names.contains(m["entid"].toInt()))
            names.insert(m["entid"].toInt(), m["cname"].toString());
    QList<YieldRow> out;
    int num = 0;
    for (int i = 4; i < records.size(); ++i) {
        const QStringList& f = records[i];
        // A gap column still makes a row, with enterprise 0 and no name. Here k counts from 0, so
        // field 2 + k is the column cropColumns read as k + 1.
        for (int k = 0; k < cols.size(); ++k) {
            YieldRow r;
            r.num = ++num;
            r.yr = f.size() > 1 ? wholePart(f[1]) : 0;
            r.entid = cols[k];
            r.entname = cols[k] > 0 ? names.value(cols[k]) : QString();
            r.yield = roundTo(2 + k < f.size() ? leadingNumber(f[2 + k]) : 0.0, 3);
            out << r;
        }
    }
    return out;
}

void replaceYields(store::Database& db, const QList<YieldRow>& rows)
{
    QList<QVariantList> v;
    v.reserve(rows.size());
    for (const YieldRow& r : rows)
        v << QVariantList{r.num, r.yr, r.entid, r.entname, r.yield};
    store::replaceRows(db, store::businessTable(QStringLiteral("yield")), {"num", "yr", "entid", "entname", "yield"}, v);
}

} // namespace tv::risk
