/*
 * Loads one account's year from tradpl and its subclasses from trad, derives closing number,
 * values and profits, and writes back the averages of one basis. recomputeClosing is the shared
 * step: loading ends with it and saving runs it before updating tradpl, so both use the same
 * formulas. saveClosingValues needs figures loaded for the same account and year, because it
 * writes births and the other basis's average as it finds them in f.
 */
#include "trading/closingvalues.h"

#include "store/database.h"
#include "store/error.h"
#include "store/numbers.h"
#include "store/plancalendar.h"

#include <QSqlQuery>

namespace tv::trading {

namespace {
// Position of a year in the plan, counted from 1: with a first year of 2020, 2021 gives 2. The row
// keys are built on it.
int planIndex(store::Database& db, int year)
{
    const store::PlanCalendar cal = store::PlanCalendar::fromDatabase(db);
    const int first = cal.isValid() ? cal.firstYear() : db.scalar(QStringLiteral("SELECT firstyear FROM general")).toInt();
    return year - first + 1;
}
} // namespace

ClosingFigures loadClosingFigures(store::Database& db, AccountId account, int year)
{
    ClosingFigures f;
    QSqlQuery q = db.exec(QStringLiteral("SELECT bopenn, bopenvm, bopenvt, bpurchn, bpurchv, btinn, btinv, bbthn, bbthavem, bbthavet, "
                                         "bbthnout, bsalen, bsalev, bdeathn, bratn, bratv, btoutn, btoutv, bclosavem, bclosavet, "
                                         "bclosvman, bclosvtax, bplman, bpltax FROM tradpl WHERE nglidno = ? ORDER BY rid LIMIT 1"),
                          {accountYearKey(planIndex(db, year), account)});
    if (account.isSet() && q.next()) {
        f.found = true;
        auto v = [&q](int i) { return q.value(i).toDouble(); };
        f.openN = v(0), f.openVM = v(1), f.openVT = v(2);
        f.purchN = v(3), f.purchV = v(4), f.tinN = v(5), f.tinV = v(6);
        f.birthsN = v(7), f.birthsAveM = v(8), f.birthsAveT = v(9), f.allocated = v(10);
        f.salesN = v(11), f.salesV = v(12), f.deathsN = v(13), f.ratN = v(14), f.ratV = v(15);
        // Births allocated out count as transferred out: btoutn 4 and bbthnout 6 give 10, which
        // recomputeClosing then takes off the closing number.
        f.toutN = v(16) + f.allocated, f.toutV = v(17);
        f.aveM = v(18), f.aveT = v(19);
        f.closVM = v(20), f.closVT = v(21), f.profitM = v(22), f.profitT = v(23);
    }
    // This replaces the closing values and profits just read, so they follow from the movements
    // and averages even where the stored ones differ.
    recomputeClosing(f);
    return f;
}

QList<SubclassValue> loadSubclassValues(store::Database& db, AccountId account, int year)
{
    QList<SubclassValue> list;
    QSqlQuery q = db.exec(QStringLiteral("SELECT ntradno, cname, bclosn, bclosavem, bclosavet FROM trad WHERE nglid = ? AND nyear = ? "
                                         "ORDER BY rid"),
                          {account.value, year});
    while (q.next()) {
        SubclassValue s;
        s.sub = SubclassId(q.value(0).toInt());
        s.name = q.value(1).toString();
        s.qnt = roundTo(q.value(2).toDouble(), 0);
        // The finer quantity is the weight in accountAverage; the whole one above is not used
        // there. A bclosn of 12.4 gives 12 and 12.4.
        s.qntp = roundTo(q.value(2).toDouble(), 3);
        s.aveM = q.value(3).toDouble();
        s.aveT = q.value(4).toDouble();
        list << s;
    }
    return list;
}

// Counts rows leaving the account from a negative subclass id, whatever their `within` flag; rows
// marked deleted are left out.
bool hasPoolTransfer(store::Database& db, AccountId account, int year)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM transfers WHERE tradfrom = ? AND nyear = ? AND subfrom < 0 AND ldelete = 0"),
                     {account.value, year})
               .toInt() > 0;
}

// closN must come first, as values and profits build on it. Opening 100, purchases 20, births 30,
// sales 40 and deaths 5 close at 105; at an average of 50 that is 5250. With sales of 4000, an
// opening value of 5000 and purchases of 1200, the profit is 3050.
void recomputeClosing(ClosingFigures& f)
{
    f.closN = roundTo(f.openN + f.purchN + f.tinN + f.birthsN - f.salesN - f.deathsN - f.ratN - f.toutN, 3);
    f.closVM = roundTo(f.closN * f.aveM, 0);
    f.closVT = roundTo(f.closN * f.aveT, 0);
    f.profitM = roundTo(f.salesV + f.ratV + f.toutV + f.closVM - f.openVM - f.purchV - f.tinV, 2);
    f.profitT = roundTo(f.salesV + f.ratV + f.toutV + f.closVT - f.openVT - f.purchV - f.tinV, 2);
    // Transfers in are left out of this average. An opening 100 worth 5000, 20 bought for 1200 and
    // 30 births at 20 give 6800 / 150 = 45.33.
    const double n = f.openN + f.purchN + f.birthsN;
    f.calculatedTaxAve = n == 0 ? 0 : roundTo((f.openVT + f.purchV + f.birthsN * f.birthsAveT) / n, 2);
}

// Each average counts by its head: 10 at 50 and 30 at 70 give 2600 / 40 = 65. No head in total
// gives 0.
double accountAverage(const QList<SubclassValue>& subs, Basis b)
{
    double weight = 0, value = 0;
    for (const SubclassValue& s : subs) {
        weight += s.qntp;
        value += s.average(b) * s.qntp;
    }
    return weight > 0 ? roundTo(value / weight, 2) : 0;
}

void saveClosingValues(store::Database& db, AccountId account, int year, Basis b, const QList<SubclassValue>& subs, ClosingFigures& f)
{
    const int q = planIndex(db, year);
    // Tested first because an UPDATE that matches no row changes nothing and reports no error.
    if (!db.scalar(QStringLiteral("SELECT count(*) FROM tradpl WHERE nglidno = ?"), {accountYearKey(q, account)}).toInt())
        throw Error(QStringLiteral("The trading account has no row for %1 yet. Leave a movements screen once so that its years are "
                                   "laid out, then enter the closing values.")
                        .arg(year));
    // Only the chosen basis's column in trad is written; the other average stays as stored.
    const QString field = b == Basis::Management ? QStringLiteral("bclosavem") : QStringLiteral("bclosavet");
    for (const SubclassValue& s : subs)
        db.exec(QStringLiteral("UPDATE trad SET %1 = ? WHERE yrno = ?").arg(field), {roundTo(s.average(b), 2), subclassYearKey(q, s.sub)});
    (b == Basis::Management ? f.aveM : f.aveT) = accountAverage(subs, b);
    // Must follow the new average set in f, or the closing value and profit written below would
    // rest on the old one.
    recomputeClosing(f);
    db.exec(QStringLiteral("UPDATE tradpl SET bbthn = ?, bbthavem = ?, bbthavet = ?, bclosn = ?, bclosavem = ?, bclosavet = ?, "
                           "bclosvman = ?, bclosvtax = ?, bplman = ?, bpltax = ? WHERE nglidno = ?"),
            {f.birthsN, f.birthsAveM, f.birthsAveT, f.closN, f.aveM, f.aveT, f.closVM, f.closVT, f.profitM, f.profitT,
             accountYearKey(q, account)});
}

} // namespace tv::trading
