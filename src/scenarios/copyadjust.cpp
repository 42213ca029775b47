// The scenario's adjustments applied to a year just copied from the base
// year: lines of two bands scaled per enterprise-year, births and pool
// transfers with them, non-enterprise lines by chart row, and the movement
// rules by code.
#include "scenarios/copyplan.h"

#include "businesssetup/enterprisearea.h"
#include "store/database.h"
#include "store/error.h"
#include "store/numbers.h"

#include <QHash>
#include <QSqlQuery>

namespace tv::scenarios {

namespace copying {

namespace {

// One row of adjustyear, its nchange percentage already turned into the factor f: 10 becomes 1.1,
// -100 becomes 0. Rows with entone 0 act on non-enterprise lines, where nglid picks the chart row;
// for the others adjustYear works from type and f.
struct AdjustmentRow {
    int entone = 0, type = 0, nglid = 0;
    double f = 1;
};

// A movement held in memory while the adjustment rows of its enterprise act on it in turn.
struct MovementRow {
    qint64 rid = 0;
    AdjustedMovement m;
    // Set once a rule has changed a figure; rows without it are not written back.
    bool dirty = false;
};

// A scaling of one enterprise-year's lines of two bands.
struct LineFactor {
    // For lines the enterprise-year id. scaleBirths puts the account number here instead and
    // leaves both bands at 0.
    int entid = 0;
    int bands[2] = {0, 0};
    double f = 1;
};

// The factors in passes: a pass takes at most one factor of each key, the
// factors of one key each in a later pass, in the order given.
template <typename Key>
QList<QList<LineFactor>> inPasses(const QList<LineFactor>& factors, Key keyOf)
{
    // With factors A, B, A the passes are [A, B] and [A]. The split is needed because UPDATE ...
    // FROM changes a row once, using one matching factor, so a second factor for the same key in
    // the same statement would be lost.
    QList<QList<LineFactor>> passes;
    QHash<qint64, int> seen; // key -> factors so far
    for (const LineFactor& lf : factors) {
        // A reference into the hash: a new key starts at 0, and the increment below moves this
        // key's next factor to the following pass.
        int& pass = seen[keyOf(lf)];
        if (passes.size() <= pass)
            passes.resize(pass + 1);
        passes[pass++] << lf;
    }
    return passes;
}

// Scales the lines in passes: a pass takes at most one scaling of each
// enterprise-year and band, so scalings of the same lines apply one after
// another, each rounded, in the order given.
void scaleLines(store::Database& db, int year, const QList<LineFactor>& factors)
{
    // The first band is enough to tell the pairs apart, as adjustYear builds just {2, 4} and {1,
    // 3}, which share no band. Widening to 64 bits before the shift keeps a large id from
    // overflowing.
    const auto passes = inPasses(factors, [](const LineFactor& lf) { return (qint64(lf.entid) << 8) | lf.bands[0]; });
    for (const QList<LineFactor>& pass : passes) {
        // Factors of the previous pass must go or they would be applied again. fillTemp creates
        // this table but does not empty it, so this also removes what an earlier year left.
        db.exec(QStringLiteral("DELETE FROM temp.copyfactor"));
        QSqlQuery add(db.handle());
        add.prepare(QStringLiteral("INSERT INTO temp.copyfactor (entid, band, f) VALUES (?, ?, ?)"));
        for (const LineFactor& lf : pass)
            for (int band : lf.bands) {
                add.addBindValue(lf.entid);
                add.addBindValue(band);
                add.addBindValue(lf.f);
                if (!add.exec())
                    throw Error(QStringLiteral("The adjustments of %1 could not be prepared.").arg(year));
            }
        // Each pass rounds to whole amounts, so the order and number of passes show in the result:
        // 5 scaled twice by 1.1 becomes 6 and then 7, while a single 1.21 would give 6. The band
        // tested is that of the line's chart row in nominal, not the one stored on the line.
        db.exec(QStringLiteral("UPDATE items SET amt = ") + scaledWhole(QStringLiteral("items.amt"), QStringLiteral("c.f")) +
                    QStringLiteral(" FROM temp.copyfactor c, nominal n WHERE items.nyear = ? AND COALESCE(items.nca, 0) = 0 "
                                   "AND c.entid = items.entid AND n.nglid = items.nglid AND n.nband = c.band"),
                {year});
    }
}

// Scales the births of accounts and the transfers out of their pools, in
// passes as the lines are.
void scaleBirths(store::Database& db, int year, const QList<LineFactor>& factors)
{
    // Keyed by account alone, so two enterprises on one account, or two rows of one enterprise,
    // compound instead of competing for the same update.
    const auto passes = inPasses(factors, [](const LineFactor& lf) { return qint64(lf.entid); });
    for (const QList<LineFactor>& pass : passes) {
        db.exec(QStringLiteral("DELETE FROM temp.copyfactor"));
        QSqlQuery add(db.handle());
        add.prepare(QStringLiteral("INSERT INTO temp.copyfactor (entid, band, f) VALUES (?, 0, ?)"));
        for (const LineFactor& lf : pass) {
            add.addBindValue(lf.entid); // the account
            add.addBindValue(lf.f);
            if (!add.exec())
                throw Error(QStringLiteral("The adjustments of %1 could not be prepared.").arg(year));
        }
        db.exec(QStringLiteral("UPDATE tradpl SET bbthn = ") + scaledWhole(QStringLiteral("tradpl.bbthn"), QStringLiteral("c.f")) +
                    QStringLiteral(", bbthnout = ") + scaledWhole(QStringLiteral("tradpl.bbthn"), QStringLiteral("c.f")) +
                    QStringLiteral(" FROM temp.copyfactor c WHERE tradpl.nyear = ? AND tradpl.nglid = c.entid"),
                {year});
        // Here the factor is matched on the account in tradfrom, whereas scalePoolTransfers, which
        // has already run, matches its size factor on entfrom.
        db.exec(QStringLiteral("UPDATE transfers SET qnt = ") + scaledWhole(QStringLiteral("transfers.qnt"), QStringLiteral("c.f")) +
                    QStringLiteral(" FROM temp.copyfactor c WHERE transfers.nyear = ? AND transfers.subfrom = -1 "
                                   "AND transfers.tradfrom = c.entid"),
                {year});
    }
}

} // namespace

// Takes the price per unit of quantity and area from the old figures, then values the scaled
// quantity with the new area. With quantity 8, amount 9600, areas 10 and 12 and f 1.1, the price
// is 120, the quantity 8.8 and the amount 12672. An areaTo of 0 gives amount 0 but keeps the
// quantity.
void priceByArea(AdjustedMovement& m, double f, double areaFrom, double areaTo)
{
    if (m.qnt == 0 || areaFrom == 0)
        return; // no price per unit to work from
    // Must be worked out before the quantity changes, since it divides by the old one.
    const double u = roundTo(m.amt / m.qnt / areaFrom, 2);
    m.qnt = roundTo(f * m.qnt, 3);
    m.amt = roundTo(u * m.qnt * areaTo, 0);
}

// Has to follow the copy steps of the same year: it reads the movements they inserted, scales the
// tradpl rows and transfers they wrote, and uses the temporary table made by fillTemp. Movement
// rules run in memory, while line and birth factors are gathered first and then applied in SQL.
void adjustYear(store::Database& db, const Plan& p, const YearPlan& y, const CopyOptions& o,
                const businesssetup::EnterpriseAreas& areas)
{
    QHash<int, QList<AdjustmentRow>> byEnterprise;
    QList<AdjustmentRow> nonEnterprise;
    QSqlQuery a = db.exec(QStringLiteral("SELECT entone, type, nglid, nchange FROM adjustyear "
                                         "WHERE scenid = ? AND nyear = ? AND COALESCE(ldelete, 0) = 0 ORDER BY rid"),
                          {o.scenid, y.year});
    while (a.next()) {
        AdjustmentRow r{a.value(0).toInt(), a.value(1).toInt(), a.value(2).toInt(), (100.0 + a.value(3).toDouble()) / 100.0};
        if (r.entone == 0)
            nonEnterprise << r;
        else
            byEnterprise[r.entone] << r;
    }
    if (byEnterprise.isEmpty() && nonEnterprise.isEmpty())
        return;

    // The year's movements of the copied enterprises, changed in memory and
    // written back once.
    QHash<int, QList<MovementRow>> moves;
    QSet<int> targets;
    QHash<int, const Copied*> copiedByTarget;
    for (const Copied& c : y.copied) {
        targets.insert(c.target);
        // The pointers lead into y.copied, which is constant here and outlives the hash.
        copiedByTarget.insert(c.target, &c);
    }
    QSqlQuery m = db.exec(QStringLiteral("SELECT rid, entid, nglid, qnt, amt, avevalue FROM ltradmov "
                                         "WHERE nyear = ? AND COALESCE(ldelete, 0) = 0 ORDER BY rid"),
                          {y.year});
    while (m.next()) {
        const int entid = m.value(1).toInt();
        // The year still holds movements of enterprises that clearYear spared; they were not
        // copied, so they must not be adjusted.
        if (!targets.contains(entid))
            continue;
        MovementRow r;
        r.rid = m.value(0).toLongLong();
        r.m.nglid = m.value(2).toInt();
        r.m.band = r.m.nglid > 0 ? p.chart.value(r.m.nglid).band : 0;
        r.m.qnt = m.value(3).toDouble();
        r.m.amt = m.value(4).toDouble();
        r.m.avevalue = m.value(5).toDouble();
        moves[entid] << r;
    }

    // Gathered in the order of the kinds below, then of the enterprise rows, then of the
    // adjustment rows; that order decides how repeated factors round.
    QList<LineFactor> lineFactors;
    QList<LineFactor> births; // by account
    for (const char* kind : {"C", "P", "B", "T", "O"}) {
        for (const EntRow& e : p.ents) {
            if (e.nyear != y.year || e.lorp != QLatin1String(kind) || !copiedByTarget.contains(e.entid))
                continue;
            const auto rows = byEnterprise.constFind(e.entone);
            if (rows == byEnterprise.cend())
                continue;
            const Copied& c = *copiedByTarget.value(e.entid);
            // The copy has valued the crop's sales with the area of the year
            // already, so a yield row takes its price per unit from that area.
            const double areaY = e.lorp == QLatin1String("C") ? areas.area(c.target, y.year) : 0;
            // 0 when the source year had no area, so that priceByArea leaves alone a sale that
            // priceSalesByArea also left as copied. Otherwise both areas are equal: 9600 for
            // quantity 8 on area 10 was revalued to 11520 on area 12, and 11520 / 8 / 12 gives the
            // price of 120 back.
            const double areaB = e.lorp == QLatin1String("C") && areas.area(c.source, c.sourceYear) != 0 ? areaY : 0;
            const Plan::Chart account = p.chart.value(e.nglid);
            const bool livestock = e.lorp == QLatin1String("B") || e.lorp == QLatin1String("T");
            for (const AdjustmentRow& r : *rows) {
                // Lines.
                if (r.type == 2)
                    lineFactors << LineFactor{e.entid, {2, 4}, r.f};
                else if (r.type == 1 && (e.lorp == QLatin1String("P") || e.lorp == QLatin1String("O")))
                    lineFactors << LineFactor{e.entid, {1, 3}, r.f};
                // Births: the account's births and the transfers out of its pool.
                if (r.type == 6 && e.lorp == QLatin1String("B"))
                    births << LineFactor{e.nglid, {0, 0}, r.f};
                // Movements.
                for (MovementRow& mv : moves[e.entid]) {
                    // Rules work on the movement in place, so a later row starts from the result
                    // of an earlier one. The old figures are kept because a rule can return true
                    // without changing anything.
                    AdjustedMovement before = mv.m;
                    if (adjustMovement(mv.m, e.lorp, r.type, r.f, areaB, areaY, livestock ? account.nsc : 0,
                                       livestock ? account.npc : 0) &&
                        (before.qnt != mv.m.qnt || before.amt != mv.m.amt || before.avevalue != mv.m.avevalue))
                        mv.dirty = true;
                }
            }
        }
    }
    scaleLines(db, y.year, lineFactors);
    scaleBirths(db, y.year, births);
    QSqlQuery w(db.handle());
    w.prepare(QStringLiteral("UPDATE ltradmov SET qnt = ?, amt = ?, avevalue = ? WHERE rid = ?"));
    for (const QList<MovementRow>& list : std::as_const(moves))
        for (const MovementRow& mv : list) {
            if (!mv.dirty)
                continue;
            w.addBindValue(mv.m.qnt);
            w.addBindValue(mv.m.amt);
            w.addBindValue(mv.m.avevalue);
            w.addBindValue(mv.rid);
            if (!w.exec())
                throw Error(QStringLiteral("A movement of %1 could not be adjusted.").arg(y.year));
        }

    // Default rows scale the year's non-enterprise lines of their chart row.
    for (const AdjustmentRow& r : std::as_const(nonEnterprise)) {
        if (r.nglid <= 0)
            continue;
        // factored binds the factor once for each place the rounding expression uses it, five in
        // all, ahead of the year and chart row, so the placeholders must keep that order. Several
        // rows for one chart row compound, each rounded.
        db.exec(QStringLiteral("UPDATE items SET amt = ") + scaledWhole(QStringLiteral("amt")) +
                    QStringLiteral(" WHERE nyear = ? AND COALESCE(entid, 0) = 0 AND COALESCE(nca, 0) = 0 AND nglid = ?"),
                factored(r.f, 1, {y.year, r.nglid}));
    }
}

} // namespace copying

// The meaning of a code depends on the kind: 4 is movement code -2 for a crop but band 2 for
// livestock. True means that the rule covers the movement, even if its figures stay the same.
bool adjustMovement(AdjustedMovement& m, const QString& lorp, int code, double f, double areaB, double areaY,
                    int salesRow, int purchaseRow)
{
    using tv::roundTo;
    const bool crop = lorp == QLatin1String("C");
    const bool livestock = lorp == QLatin1String("B") || lorp == QLatin1String("T");
    if (crop) {
        switch (code) {
        case 1:
            if (m.nglid <= 0 || m.band != 1)
                return false;
            m.amt = roundTo(f * m.amt, 0);
            return true;
        case 4:
            if (m.nglid != -2)
                return false;
            m.amt = roundTo(f * m.amt, 0);
            return true;
        case 5:
            if (m.nglid <= 0 || m.band != 1)
                return false;
            copying::priceByArea(m, f, areaB, areaY);
            return true;
        case 10:
            if (m.nglid != -3)
                return false;
            if (m.qnt == 0)
                return true;
            // Saved before the quantity changes, while the amount stays as it is, so that a later
            // code 11 still finds the old unit value. For quantity 10 and amount 500 with f 1.2
            // this stores 50 and sets the quantity to 12; code 11 with f 1.1 then gives 12 * 55 =
            // 660.
            m.avevalue = roundTo(m.amt / m.qnt, 2);
            m.qnt = roundTo(f * m.qnt, 0);
            return true;
        case 11: {
            if (m.nglid != -3)
                return false;
            // Neither a stored unit value nor a quantity to derive one from, and the division
            // below would be by zero.
            if (m.avevalue == 0 && m.qnt == 0)
                return true;
            const double v = m.avevalue != 0 ? m.avevalue : roundTo(m.amt / m.qnt, 2);
            const double r = roundTo(f * v, 2);
            m.amt = roundTo(m.qnt * r, 0);
            return true;
        }
        default:
            return false;
        }
    }
    if (!livestock)
        return false;
    switch (code) {
    case 3:
    case 4:
        if (m.nglid <= 0 || m.band != (code == 3 ? 1 : 2))
            return false;
        m.amt = roundTo(f * m.amt, 0);
        return true;
    case 7:
        if (m.nglid != -1)
            return false;
        m.qnt = roundTo(f * m.qnt, 0);
        return true;
    case 15:
    case 16: {
        const int row = code == 15 ? salesRow : purchaseRow;
        // An account without such a chart row passes 0 or less, which must not match the negative
        // movement codes.
        if (row <= 0 || m.nglid != row)
            return false;
        if (m.qnt == 0)
            return true;
        // The unit price is held, to two decimals, while the quantity is scaled to a whole number:
        // 7 for 1000 gives 142.86, and with f 1.1 the quantity becomes 8 and the amount 1143.
        const double a = roundTo(m.amt / m.qnt, 2);
        m.qnt = roundTo(f * m.qnt, 0);
        m.amt = roundTo(m.qnt * a, 0);
        return true;
    }
    default:
        return false;
    }
}

} // namespace tv::scenarios
