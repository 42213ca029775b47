/*
 * Works out the ranges for random draws from general, yield and prices, and scales a uniform value
 * to a whole number in such a range. Loaded data can only widen the default bounds.
 */
#include "risk/randomdraw.h"

#include "store/database.h"
#include "store/numbers.h"

namespace tv::risk {

DrawBounds drawBounds(store::Database& db)
{
    DrawBounds b;
    const QVariantMap g = db.rows(QStringLiteral("SELECT num19, num20 FROM general ORDER BY rid LIMIT 1")).value(0);
    b.minPrice = g["num19"].toInt() + 10000;
    b.years = g["num20"].toInt();
    const QVariantMap y = db.rows(QStringLiteral("SELECT min(yr) AS lo, max(yr) AS hi FROM yield WHERE yr > 0")).value(0);
    // min and max over no rows still return one row, holding nulls, so the null test is what keeps
    // the defaults.
    if (!y["lo"].isNull()) {
        b.minYield = std::min(b.minYield, y["lo"].toInt());
        b.maxYield = std::max(b.maxYield, y["hi"].toInt());
    }
    const QVariantMap p = db.rows(QStringLiteral("SELECT min(nrun) AS lo, max(nrun) AS hi FROM prices WHERE ncol = 1")).value(0);
    if (!p["lo"].isNull()) {
        b.minPrice = std::min(b.minPrice, p["lo"].toInt());
        b.maxPrice = std::max(b.maxPrice, p["hi"].toInt());
    }
    return b;
}

// From 3 to 7, a draw of 0.5 gives 5 * 0.5 + 3 = 5.5, cut to 5.
int drawBetween(int lo, int hi, double r) { return int(truncTo((hi - lo + 1) * r + lo, 0)); }

} // namespace tv::risk
