/*
 * Keeps a line's quantity, price and amount in step after one of them is typed, and finds the
 * chart row of a typed shortcut. A typed quantity or price remakes the amount, a typed amount
 * remakes the price, and the quantity is never derived.
 */
#include "margins/linearithmetic.h"

#include "store/database.h"
#include "store/numbers.h"

#include <cmath>

namespace tv::margins {

// A quantity of -3 at 2.5 with by 10 becomes 3 and an amount of 75.
LineFigures quantityTyped(LineFigures f, double by)
{
    f.qnt = std::fabs(f.qnt);
    f.amt = roundTo(f.qnt * f.ave * by, 0);
    return f;
}

LineFigures priceTyped(LineFigures f, double by)
{
    f.ave = std::fabs(f.ave);
    f.amt = roundTo(f.ave * f.qnt * by, 0);
    return f;
}

LineFigures totalTyped(LineFigures f, double by)
{
    f.amt = std::fabs(f.amt);
    if (f.qnt == 0 || by == 0) {
        f.amt = 0;
        f.ave = 0;
    } else {
        // The typed amount stands even where the rounded price does not give it back: 100 over 3
        // gives 33.33, which makes 99.99.
        f.ave = roundTo(f.amt / f.qnt / by, 2);
    }
    return f;
}

double loadedPrice(double amt, double qnt, double by) { return qnt > 0 && by > 0 ? roundTo(amt / qnt / by, 2) : 0.0; }

ShortcutFound lookUpShortcut(store::Database& db, const QString& typed, const QList<int>& bands, const QString& refusal)
{
    ShortcutFound out;
    const QString key = typed.trimmed().toUpper();
    // An exact comparison of our own: nothing program-wide is switched for it.
    const auto rows = key.isEmpty()
                          ? QList<QVariantMap>{}
                          : db.rows(QStringLiteral("SELECT nglid, nband FROM nominal WHERE upper(trim(sht)) = ? AND ldelete = 0 "
                                                   "ORDER BY norder, rid LIMIT 1"),
                                    {key});
    // Set for both refusals and cleared again when the row is taken. Only the first match in chart
    // order is judged, so a later row in a permitted band is not tried.
    out.title = QStringLiteral("Searching for shortcut");
    if (rows.isEmpty()) {
        out.message = QStringLiteral(" The shortcut \n\n       %1\n\n can not be found").arg(typed);
        return out;
    }
    const int band = rows.first().value("nband").toInt();
    if (!bands.contains(band)) {
        out.message = refusal.arg(typed);
        return out;
    }
    out.nglid = rows.first().value("nglid").toInt();
    out.band = band;
    out.title.clear();
    return out;
}

} // namespace tv::margins
