/*
 * Simulates price histories as random walks over percentiles and looks the prices up in tables
 * held in memory. loadPercentileTables fills those tables, generatePrices walks 1000 runs of 10
 * year columns and builds the rows, and replacePrices stores them. Each walk starts with
 * firstPercentile and goes on with nextPercentile, and both return even numbers because the crop
 * table is indexed by percentile / 2.
 */
#include "risk/percentileruns.h"

#include "risk/randomsource.h"
#include "store/bulkinsert.h"
#include "store/database.h"
#include "store/error.h"
#include "store/numbers.h"
#include "store/schema.h"

#include <QSet>

namespace tv::risk {

// A draw of 0.375 gives 37, which is odd and becomes 38; 0.999 gives 99 and then 100, so the
// result stays within the table.
int firstPercentile(double draw)
{
    int r = int(truncTo(draw * 100.0, 0));
    if (r % 2 != 0)
        ++r;
    return r;
}

int nextPercentile(int p, int m, double draw)
{
    int lo = p - m, hi = p + m;
    if (lo < 0)
        lo = -lo;
    if (hi > 100)
        hi = 200 - hi;
    int r = int(truncTo((hi - lo + 1) * draw + lo, 0));
    if (r % 2 != 0)
        ++r;
    return r;
}

PercentileTables loadPercentileTables(store::Database& sys)
{
    PercentileTables t;
    for (const QVariantMap& m : sys.rows(QStringLiteral("SELECT ncrop, cropname, percentile, price FROM croppercentiles ORDER BY rid"))) {
        const int series = m["ncrop"].toInt();
        const int p = m["percentile"].toInt();
        if (p == 0)
            t.cropNames << m["cropname"].toString();
        // Both arrays start zeroed and are created together. cropHas is what tells a stored price
        // of 0 from a percentile without a row.
        if (!t.crop.contains(series)) {
            t.crop.insert(series, std::array<double, 51>{});
            t.cropHas.insert(series, std::array<bool, 51>{});
        }
        if (p >= 0 && p <= 100 && p % 2 == 0) {
            t.crop[series][p / 2] = roundTo(m["price"].toDouble(), 6);
            t.cropHas[series][p / 2] = true;
        }
    }
    for (const QVariantMap& m : sys.rows(QStringLiteral("SELECT micron, percentile, price FROM woolpercentiles ORDER BY rid")))
        t.wool[m["percentile"].toInt()] << qMakePair(m["micron"].toInt(), roundTo(m["price"].toDouble(), 6));
    for (const QVariantMap& m : sys.rows(QStringLiteral("SELECT type, percentile, price FROM meatpercentiles ORDER BY rid")))
        t.meat[m["percentile"].toInt()] << qMakePair(m["type"].toInt(), roundTo(m["price"].toDouble(), 6));
    return t;
}

// The check comes first because the lookup below would quietly return 0 for a missing percentile.
// num runs on from the crop rows into the sheep rows. Crops take 10 draws a run even when the list
// is empty; sheep take 19, one in column 1 and two in each later column, wool before meat.
// Changing that order changes the result of a scripted source.
QList<QVariantList> generatePrices(const PercentileTables& t, const QList<PricedEnterprise>& crops,
                                   const QList<PricedEnterprise>& sheep, RandomSource& random)
{
    QSet<int> checked;
    for (const PricedEnterprise& c : crops) {
        if (checked.contains(c.series))
            continue;
        checked.insert(c.series);
        const auto has = t.cropHas.constFind(c.series);
        if (has == t.cropHas.cend())
            throw Error(QStringLiteral("The crop price series %1 of %2 is not in the percentile table; nothing was changed.")
                            .arg(c.series)
                            .arg(c.entname.trimmed().isEmpty() ? QStringLiteral("enterprise %1").arg(c.entid) : c.entname.trimmed()));
        for (int i = 0; i <= 50; ++i)
            if (!(*has)[i])
                throw Error(QStringLiteral("The crop price series %1 has no price at percentile %2; nothing was changed.")
                                .arg(c.series)
                                .arg(2 * i));
    }

    QList<QVariantList> rows;
    rows.reserve(crops.size() * kRuns * kYearColumns);
    int num = 0;
    for (int run = 1; run <= kRuns; ++run) {
        int p = 0;
        for (int col = 1; col <= kYearColumns; ++col) {
            p = col == 1 ? firstPercentile(random.next()) : nextPercentile(p, kCropStep, random.next());
            for (const PricedEnterprise& c : crops)
                rows << QVariantList{++num, run, col, c.entid, c.entname, t.crop.value(c.series)[p / 2], 100};
        }
    }
    if (sheep.isEmpty())
        return rows;
    for (int run = 1; run <= kRuns; ++run) {
        int wool = 0, meat = 0;
        for (int col = 1; col <= kYearColumns; ++col) {
            if (col == 1) {
                wool = meat = firstPercentile(random.next());
            } else {
                wool = nextPercentile(wool, kWoolStep, random.next());
                meat = nextPercentile(meat, kMeatStep, random.next());
            }
            // A percentile without rows gives an empty list here, and so no price rows for that
            // column.
            const QList<QPair<int, double>> w = t.wool.value(wool), m = t.meat.value(meat);
            for (const PricedEnterprise& s : sheep) {
                for (const auto& [micron, price] : w)
                    rows << QVariantList{++num, run, col, s.entid, s.entname, price, micron};
                for (const auto& [type, price] : m)
                    rows << QVariantList{++num, run, col, s.entid, s.entname, price, type};
            }
        }
    }
    return rows;
}

void replacePrices(store::Database& db, const QList<QVariantList>& rows)
{
    // The column names follow the order in which generatePrices builds its rows.
    store::replaceRows(db, store::businessTable(QStringLiteral("prices")),
                       {"num", "nrun", "ncol", "entid", "entname", "price", "ntype"}, rows);
}

} // namespace tv::risk
