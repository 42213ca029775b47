/*
 * Turns assets whose figures the engine has already computed into printable rows: it sorts them,
 * drops those without value on the chosen basis, and maps either basis to the same keys. Nothing
 * is calculated or stored here.
 */
#include "fixedassets/schedule.h"

#include <algorithm>

namespace tv::fixedassets {

QString scheduleTitle(Basis basis)
{
    return basis == Basis::Taxation ? QStringLiteral("Taxation Depreciation Schedule") : QStringLiteral("Management Depreciation Schedule");
}

QList<QVariantMap> scheduleRows(const QList<Asset>& assets, Basis basis)
{
    // Sorting pointers leaves the caller's list in its own order and copies no assets; they stay
    // valid because that list outlives this call.
    QList<const Asset*> order;
    for (const Asset& a : assets)
        order << &a;
    // The sort must be stable, since assets with equal dates, or with none, keep their stored
    // order only through it.
    std::stable_sort(order.begin(), order.end(), [](const Asset* x, const Asset* y) {
        if (x->dpurdate.isValid() != y->dpurdate.isValid())
            return !x->dpurdate.isValid();
        return x->dpurdate < y->dpurdate;
    });
    const bool tax = basis == Basis::Taxation;
    QList<QVariantMap> out;
    for (const Asset* a : order) {
        const BasisFigures& f = tax ? a->figures.tax : a->figures.man;
        // An asset bought in the period can have wdv 0 but an end value, and one sold in it the
        // reverse, so either is enough. Ordinary equipment both bought and sold within the period
        // has 0 for both and is left out.
        if (!(f.wdv > 0 || f.end > 0))
            continue;
        QString method = (tax ? a->ctypetax : a->ctypeman).trimmed();
        if (method.isEmpty())
            method = QStringLiteral("S");
        out << QVariantMap{{"nnom", a->nnom},
                           {"cname", a->cname},
                           {"cserial", a->cserial},
                           {"nglid", a->nglid},
                           {"nglidname", a->nglidname},
                           {"bpurvalue", a->bpurvalue},
                           {"dpurdate", a->dpurdate},
                           {"method", method},
                           {"years", tax ? a->nyrtax : a->nyrman},
                           {"rate", tax ? a->nratetax : a->nrateman},
                           {"bsalevalue2", a->figures.saleValueInPeriod},
                           {"dsaledate2", a->figures.saleDateInPeriod.isValid() ? QVariant(a->figures.saleDateInPeriod) : QVariant()},
                           {"wdv", f.wdv},
                           {"dep", f.dep},
                           {"end", f.end},
                           {"acc", f.acc},
                           {"pl", f.profit},
                           {"land", a->isLand()}};
    }
    return out;
}

} // namespace tv::fixedassets
