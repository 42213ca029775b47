#include "fixedassets/depreciation.h"

#include "store/database.h"
#include "store/error.h"
#include "store/numbers.h"
#include "store/plancalendar.h"

#include <algorithm>
#include <cmath>

namespace tv::fixedassets {

using store::Database;
using store::PlanCalendar;

namespace {

// Every year counts 365 days in the arithmetic, leap years too.
constexpr double kYearDays = 365.0;

double whole(double v) { return roundTo(v, 0); }

// One basis of one row over one period.
struct Pass {
    bool present = false; // held at the start of the period or bought in it
    bool bought = false;  // bought in the period
    bool soldIn = false;  // sold in the period
    double wdv = 0, dep = 0, acc = 0, end = 0, profit = 0, opening = 0;
};

struct Basis {
    bool diminishing = false;
    double rate = 0; // percent a year
};

// Straight line for "S" and blank; any other code is diminishing value.
bool isDiminishing(const QString& method)
{
    QChar code;
    for (QChar c : method) {
        if (c.isSpace())
            continue;
        if (!code.isNull())
            return true; // more than one letter: not a code we know, so not "S"
        code = c;
    }
    return !code.isNull() && code != QLatin1Char('S') && code != QLatin1Char('s');
}

Basis management(const Asset& a) { return {isDiminishing(a.ctypeman), a.nrateman}; }
Basis taxation(const Asset& a) { return {isDiminishing(a.ctypetax), a.nratetax}; }

// A row without a purchase date counts as held at the start of every period;
// for its day counts it is taken as bought the day before the base year starts,
// so it depreciates from the start of the plan like any opening asset.
QDate countingPurchaseDate(const Asset& a, const DepnSettings& s)
{
    if (a.dpurdate.isValid())
        return a.dpurdate;
    return s.yrstartdate.isValid() ? s.yrstartdate.addDays(-1) : QDate();
}

// The value of revalued land in the year named y: the purchase price per area
// unit up to the revaluation year, the revalued price after it.
double landValue(const Asset& a, int y)
{
    return y <= a.nyear ? double(a.purperha) * a.ha : double(a.revperha) * a.ha;
}

// The diminishing-value written-down value after d days: the part year first,
// then each whole 365-day year in turn. Fractions are kept.
double diminishingValue(double C, double r, qint64 d)
{
    const qint64 k = d / 365;
    const qint64 m = d - 365 * k;
    double W = C - C * r * double(m) / kYearDays;
    for (qint64 i = 0; i < k; ++i) {
        W = W - W * r;
        if (std::fabs(W) < 1e-9)
            return 0; // long written off: no need to go on
    }
    return W;
}

Pass computePass(const Asset& a, const Basis& b, const Period& per, const DepnSettings& s, bool clearSoldBefore)
{
    Pass out;
    const QDate& p = a.dpurdate;
    const bool held = !p.isValid() || p < per.first;
    const bool bought = per.contains(p);
    if (!held && !bought)
        return out; // bought after the period: nothing yet
    // "Sold before the period" needs a sale date: an unsold row has none.
    if (clearSoldBefore && a.dsaledate.isValid() && a.dsaledate < per.first)
        return out;

    out.present = true;
    out.bought = bought;
    out.soldIn = per.contains(a.dsaledate);
    const double C = a.bpurvalue;
    const double r = b.rate / 100.0;
    const bool revalued = a.isRevaluedLand();
    const int y = revalued ? per.labelYear() : 0; // only revalued land looks at the year

    if (held) {
        qint64 d = 0;
        if (p.isValid()) {
            d = p.daysTo(per.first) - 1;
        } else {
            const QDate pc = countingPurchaseDate(a, s);
            d = pc.isValid() ? std::max<qint64>(0, pc.daysTo(per.first) - 1) : 0;
        }
        // A year's figure counts 365 days in every period, one with 29 February
        // in it too; the few units a long year leaves between this end value and
        // the next opening value are that arithmetic.
        double W, dep;
        if (!b.diminishing) {
            W = whole(C - C * r * double(d) / kYearDays);
            dep = whole(C * r);
        } else {
            W = diminishingValue(C, r, d);
            dep = whole(W * r);
        }
        if (W < 0)
            W = 0;
        out.acc = C - W;
        dep = std::clamp(dep, 0.0, W);
        if (revalued)
            W = landValue(a, y);
        out.wdv = W;
        if (out.soldIn) {
            dep = whole(dep * double(per.first.daysTo(a.dsaledate)) / kYearDays);
            out.profit = a.bsalevalue - W + dep;
            out.end = 0;
        } else {
            out.end = W - dep;
            if (revalued && y >= a.nyear)
                out.end = double(a.revperha) * a.ha;
        }
        out.dep = dep;
        return out;
    }

    // Bought in the period. Its days run from the purchase to the last day, the
    // same count a held row uses at the start of the next period, so this
    // period's end value is the next period's opening value. Bought and sold in
    // the period, it depreciates once, over the days it was owned.
    const qint64 d = out.soldIn ? p.daysTo(a.dsaledate) : p.daysTo(per.last);
    double dep = whole(C * r * double(d) / kYearDays);
    if (dep > C)
        dep = C;
    if (dep < 0)
        dep = 0;
    out.wdv = revalued ? landValue(a, y) : 0.0;
    out.opening = out.wdv;
    out.acc = 0;
    out.dep = dep;
    if (out.soldIn) {
        const double base = revalued ? out.wdv : C;
        out.profit = a.bsalevalue - base + dep;
        out.end = 0;
    } else {
        out.end = C - dep;
        if (revalued && y >= a.nyear)
            out.end = double(a.revperha) * a.ha;
    }
    return out;
}

// The replacement figure at the end of a period: the price grown by the yearly
// rate over the days held, less the management end value, while the asset is
// within its years. Land has none, and neither has an asset sold by then.
double replacementFigure(const Asset& a, const QDate& last, double endValue, const DepnSettings& s)
{
    if (a.isLand() || !s.replacementOn())
        return 0;
    const QDate p = countingPurchaseDate(a, s);
    if (!p.isValid() || p > last)
        return 0;
    if (a.dsaledate.isValid() && a.dsaledate <= last)
        return 0;
    const qint64 t = p.daysTo(last);
    if (!(double(t) < a.nyrman * kYearDays))
        return 0;
    const double C = a.bpurvalue;
    return whole(C + C * double(t) * s.replacementGrowth / 100000.0 / kYearDays) - endValue;
}

void fillCurrent(BasisFigures& f, const Asset& a, const Basis& b, const Pass& pass)
{
    f.wdv = pass.wdv;
    f.dep = pass.dep;
    f.acc = pass.acc;
    f.end = pass.end;
    // Land keeps no profit on sale here: the statements take it from the sale year.
    f.profit = (a.isLand() && b.rate == 0) ? 0.0 : pass.profit;
    f.opening = pass.bought ? pass.opening : 0.0;
}

} // namespace

DepnPeriods periodsForYear(const PlanCalendar& cal, int q)
{
    return {{cal.firstDay(q - 1), cal.lastDay(q - 1)}, {cal.firstDay(q), cal.lastDay(q)}, {cal.firstDay(q + 1), cal.lastDay(q + 1)}};
}

DepnPeriods periodsFor(const PlanCalendar& cal, const QDate& from, const QDate& to)
{
    if (cal.isValid() && from.isValid()) {
        const int q = cal.planYearOf(from);
        if (cal.firstDay(q) == from && cal.lastDay(q) == to)
            return periodsForYear(cal, q);
    }
    const QDate after = to.addDays(1);
    return {{from.addMonths(-12), from.addDays(-1)}, {from, to}, {after, after.addMonths(12).addDays(-1)}};
}

DepnSettings DepnSettings::fromDatabase(Database& db)
{
    DepnSettings s;
    const QList<QVariantMap> r = db.rows(QStringLiteral("SELECT yrstartdate, num9, num14 FROM general ORDER BY rid LIMIT 1"));
    if (r.isEmpty())
        return s;
    const QVariant start = r.front().value(QStringLiteral("yrstartdate"));
    if (!start.isNull())
        s.yrstartdate = QDate::fromString(start.toString().trimmed(), Qt::ISODate);
    s.replacementRow = int(roundTo(r.front().value(QStringLiteral("num9")).toDouble(), 0));
    s.replacementGrowth = int(roundTo(r.front().value(QStringLiteral("num14")).toDouble(), 0));
    return s;
}

AssetFigures computeAsset(const Asset& a, const DepnPeriods& periods, const DepnSettings& s)
{
    AssetFigures f;

    const Basis bm = management(a), bt = taxation(a);

    // The period itself.
    const Pass man = computePass(a, bm, periods.current, s, true);
    const Pass tax = computePass(a, bt, periods.current, s, true);
    fillCurrent(f.man, a, bm, man);
    fillCurrent(f.tax, a, bt, tax);
    if (man.present && man.soldIn) {
        f.saleValueInPeriod = a.bsalevalue;
        f.saleDateInPeriod = a.dsaledate;
    }
    f.replacement = replacementFigure(a, periods.current.last, f.man.end, s);

    // The period before: its opening value and depreciation.
    const Pass pman = computePass(a, bm, periods.previous, s, true);
    const Pass ptax = computePass(a, bt, periods.previous, s, true);
    f.man.prevWdv = pman.wdv;
    f.man.prevDep = pman.dep;
    f.tax.prevWdv = ptax.wdv;
    f.tax.prevDep = ptax.dep;

    // The period after, management only. A row sold before it is valued as if
    // still held; its replacement figure is 0 all the same.
    const Pass nman = computePass(a, bm, periods.next, s, false);
    f.endValueNext = nman.end;
    f.replaceNext = replacementFigure(a, periods.next.last, f.endValueNext, s);
    return f;
}

QList<Asset> depn(Database& db, const QDate& from, const QDate& to)
{
    if (!from.isValid() || !to.isValid() || from > to)
        throw Error(QStringLiteral("Depreciation needs a period: a first and a last day, the first not after the last."));
    const DepnSettings s = DepnSettings::fromDatabase(db);
    const DepnPeriods periods = periodsFor(PlanCalendar(s.yrstartdate), from, to);

    QList<Asset> rows = loadAssets(db);
    QList<AssetFigures> computed;
    computed.reserve(rows.size());
    for (const Asset& a : rows)
        computed << computeAsset(a, periods, s);

    // Derived figures, not a change the user made: the backup flag stays as it is.
    store::Transaction t(db, store::Transaction::LeavesChangeFlag);
    writeChangedFigures(db, rows, computed);
    t.commit();

    for (int i = 0; i < rows.size(); ++i)
        rows[i].figures = computed[i];
    return rows;
}

QList<Asset> depnForYear(Database& db, int q)
{
    const DepnSettings s = DepnSettings::fromDatabase(db);
    const PlanCalendar cal(s.yrstartdate);
    if (!cal.isValid())
        throw Error(QStringLiteral("The business has no start date for its base year, so depreciation cannot be computed."));
    return depn(db, cal.firstDay(q), cal.lastDay(q));
}

} // namespace tv::fixedassets
