/*
 * Carries the tax, loan and rate choices between a Nomination held in memory and the `general`,
 * `taxscales` and `nominal` tables. loadNomination turns stored numbers into percentages and fills
 * in defaults, and saveNomination reverses the scaling after checkNomination has accepted the
 * values. The two must change together, because a scale or a column altered in one alone would
 * corrupt the figures on the next round trip. The remaining functions supply month names and chart
 * row names for choosers.
 */
#include "businesssetup/nominate.h"

#include "store/database.h"
#include "store/error.h"
#include "store/numbers.h"
#include "store/plancalendar.h"

#include <QSet>
#include <QVariantMap>

namespace tv::businesssetup {

namespace {

// A stored 0, a NULL and a missing column all convert to 0 here, so each of them yields `ifZero`.
// It suits only fields where 0 is not itself a valid choice.
int readOr(const QVariantMap& g, const char* field, int ifZero)
{
    const int v = g.value(QString::fromLatin1(field)).toInt();
    return v == 0 ? ifZero : v;
}

void checkRate(double v, double below, const QString& label)
{
    // The negated comparison also refuses NaN, for which `v < 0` would be false. The limit itself
    // is refused: with `below` 100, 99.9 passes and 100 throws.
    if (!(v >= 0) || v >= below)
        throw Error(QStringLiteral("%1 must be a percentage from 0 to below %2.").arg(label, QString::number(below)));
}

void checkAmount(double v, double upTo, const QString& label)
{
    // Unlike checkRate, the upper limit itself is accepted, so 999999 passes for a tax floor. NaN
    // is refused by the negated comparison.
    if (!(v >= 0) || v > upTo)
        throw Error(QStringLiteral("%1 must be a whole amount from 0 to %2.").arg(label, QString::number(upTo, 'f', 0)));
}

} // namespace

QStringList planMonthNames(const QDate& yrstartdate)
{
    // Without a valid start date the plan year is taken to begin in July.
    const int first = yrstartdate.isValid() ? yrstartdate.month() : 7;
    QStringList out;
    // Counting from zero makes the list wrap after December. With a July start, i = 5 gives (6 +
    // 5) % 12 + 1 = 12 and i = 6 gives 1, January.
    for (int i = 0; i < 12; ++i)
        out << store::monthName((first - 1 + i) % 12 + 1);
    return out;
}

// Reads without writing, so defaults applied here reach the database only when the nomination is
// saved.
Nomination loadNomination(store::Database& db)
{
    const auto rows = db.rows(QStringLiteral("SELECT * FROM general LIMIT 1"));
    if (rows.isEmpty())
        throw Error(QStringLiteral("The business record is missing from the data set."));
    const QVariantMap& g = rows.first();
    Nomination n;
    n.gstRow = g.value("num1").toInt();
    // Read as the calculators read them: only a stored 1 settles monthly and
    // only a stored 1 is a company, so the screen shows what the figures use.
    n.gstPeriod = g.value("num2").toInt() == 1 ? 1 : 3;
    n.overdraftInterest = g.value("num3").toInt();
    n.farmLoanInterest = g.value("num4").toInt();
    n.bankInterest = g.value("num5").toInt();
    n.taxPaid = g.value("num6").toInt();
    n.taxRefund = g.value("num7").toInt();
    n.replacementRow = g.value("num9").toInt();
    n.financialInterest[0] = g.value("num23").toInt();
    n.financialInterest[1] = g.value("num24").toInt();
    n.financialInterest[2] = g.value("num25").toInt();
    // Rates are stored as scaled numbers: these three in thousandths of a percent, the company
    // rate in hundredths. A stored 8250 reads as 8.25 percent here, while a stored 3000 in num16
    // reads as 30 percent.
    n.overdraftRate = g.value("num11").toDouble() / 1000.0;
    n.bankRate = g.value("num13").toDouble() / 1000.0;
    n.inflationRate = g.value("num14").toDouble() / 1000.0;
    n.companyRate = g.value("num16").toDouble() / 100.0;
    n.fiveYearAverage = g.value("num22").toDouble();
    n.incomeAveraging = readOr(g, "num21", 2);
    n.structure = g.value("num15").toInt() == 1 ? 1 : 2;
    // This is a position in the plan year, not a calendar month. The default 9 means March when
    // the year starts in July.
    n.monthPaid = readOr(g, "num18", 9);
    n.includeReplacement = readOr(g, "num17", 1);

    for (int k = 0; k < kTaxBrackets; ++k) {
        // Array index k belongs to the stored bracket number k + 1. Should a number occur twice,
        // the row with the lowest rid is the one shown.
        const auto b = db.rows(
            QStringLiteral("SELECT scalea, scaleb, scalec, scaled FROM taxscales WHERE num = ? ORDER BY rid LIMIT 1"), {k + 1});
        if (b.isEmpty())
            continue; // shown as zeros; the save creates the row
        n.brackets[k].floor = b.first().value("scalea").toInt();
        // The last bracket is open at the top, so whatever is stored as its ceiling is ignored.
        n.brackets[k].ceiling = k == kTaxBrackets - 1 ? 0 : b.first().value("scaleb").toInt();
        n.brackets[k].taxAtFloor = b.first().value("scalec").toInt();
        n.brackets[k].rate = b.first().value("scaled").toDouble();
    }

    for (const QVariantMap& r :
         db.rows(QStringLiteral("SELECT nglid, cname, land FROM nominal WHERE nband = 7 ORDER BY rid")))
        n.landRows << LandRow{r.value("nglid").toInt(), r.value("cname").toString(), r.value("land").toInt() != 0};
    return n;
}

// Stops at the first value that fails and changes nothing, so it can run at any time without a
// transaction. Amounts and rates of the brackets are checked for a company too; only the rising
// order of the floors is left to partnerships.
void checkNomination(const Nomination& n)
{
    checkRate(n.overdraftRate, 100, QStringLiteral("The overdraft interest rate"));
    checkRate(n.bankRate, 100, QStringLiteral("The interest rate on money in the bank"));
    checkRate(n.inflationRate, 100, QStringLiteral("The inflation rate"));
    checkRate(n.companyRate, 1000, QStringLiteral("The company tax rate"));
    checkAmount(n.fiveYearAverage, 999999999, QStringLiteral("The five year average"));
    if (n.monthPaid < 1 || n.monthPaid > 12)
        throw Error(QStringLiteral("Choose the month in which tax is paid."));
    if (n.structure != 1 && n.structure != 2)
        throw Error(QStringLiteral("Choose the business structure: Company or Partnership."));

    bool anyBracket = false;
    for (int k = 0; k < kTaxBrackets; ++k) {
        const TaxBracket& b = n.brackets[k];
        const QString which = QStringLiteral("bracket %1").arg(k + 1);
        checkAmount(b.floor, 999999, QStringLiteral("The floor of tax %1").arg(which));
        checkAmount(b.ceiling, 999999, QStringLiteral("The ceiling of tax %1").arg(which));
        checkAmount(b.taxAtFloor, 999999, QStringLiteral("The tax at the floor of %1").arg(which));
        checkRate(b.rate, 100, QStringLiteral("The tax rate of %1").arg(which));
        // One filled bracket is enough to make the order of the floors matter.
        anyBracket = anyBracket || !b.empty();
    }
    // The tax of a profit comes from the bracket whose floor is the greatest
    // one not above it, so the floors have to rise from bracket to bracket.
    // Brackets that were never filled in (all zero) are left alone, and so are
    // the brackets of a company, which pays its own rate and does not see them.
    // A scale of fewer brackets leaves the last ones empty; the calculator
    // never takes an empty bracket above a filled one, so they pass too.
    int filled = kTaxBrackets;
    // Trims empty brackets from the top end only. With floors 0, 20000 and 40000 followed by two
    // empty brackets, `filled` drops from 5 to 3. It stops at 1, so bracket 1 counts even when it
    // is empty.
    while (filled > 1 && n.brackets[filled - 1].empty())
        --filled;
    if (anyBracket && n.structure == 2) {
        for (int k = 1; k < filled; ++k) {
            // Equal floors are refused as well. An empty bracket between filled ones also fails,
            // because its floor 0 is not above the one before it: floors 0, 20000, 0, 60000 throw
            // at k = 2.
            if (n.brackets[k].floor <= n.brackets[k - 1].floor)
                throw Error(QStringLiteral("The tax brackets must rise: the floor of bracket %1 (%2) has to be above the "
                                           "floor of bracket %3 (%4). Raise the ceiling of bracket %3.")
                                .arg(k + 1)
                                .arg(n.brackets[k].floor)
                                .arg(k)
                                .arg(n.brackets[k - 1].floor));
        }
    }
}

// Both the checks and the search for the business record come before the first write, so their
// errors leave the data as it was. The three groups of writes after that depend on the caller's
// transaction to succeed or fail together.
void saveNomination(store::Database& db, const Nomination& n)
{
    checkNomination(n);
    const QVariant rid = db.scalar(QStringLiteral("SELECT rid FROM general LIMIT 1"));
    if (!rid.isValid())
        throw Error(QStringLiteral("The business record is missing from the data set."));
    // The scales passed to storeRate have to match the divisors in loadNomination, 1000 for num11,
    // num13 and num14 and 100 for num16. The settlement period is written as 1 or 3, whatever else
    // the field holds.
    db.update(QStringLiteral("general"), rid.toLongLong(),
              {{"num1", n.gstRow},
               {"num2", n.gstPeriod == 1 ? 1 : 3},
               {"num3", n.overdraftInterest},
               {"num4", n.farmLoanInterest},
               {"num5", n.bankInterest},
               {"num6", n.taxPaid},
               {"num7", n.taxRefund},
               {"num9", n.replacementRow},
               {"num23", n.financialInterest[0]},
               {"num24", n.financialInterest[1]},
               {"num25", n.financialInterest[2]},
               {"num11", storeRate(n.overdraftRate, 1000)},
               {"num13", storeRate(n.bankRate, 1000)},
               {"num14", storeRate(n.inflationRate, 1000)},
               {"num15", n.structure},
               {"num16", storeRate(n.companyRate, 100)},
               {"num17", n.includeReplacement},
               {"num18", n.monthPaid},
               {"num21", n.incomeAveraging},
               {"num22", roundTo(n.fiveYearAverage, 0)}});

    for (int k = 0; k < kTaxBrackets; ++k) {
        const TaxBracket& b = n.brackets[k];
        const QVariantMap values{{"num", k + 1},
                                 {"scalea", b.floor},
                                 {"scaleb", k == kTaxBrackets - 1 ? 0 : b.ceiling},
                                 {"scalec", b.taxAtFloor},
                                 {"scaled", b.rate}};
        // All rows with this bracket number get the same values, so duplicates cannot disagree
        // about the scale. A bracket without a row is inserted, and the update loop then has
        // nothing to do.
        const auto rids = db.rows(QStringLiteral("SELECT rid FROM taxscales WHERE num = ? ORDER BY rid"), {k + 1});
        if (rids.isEmpty())
            db.insert(QStringLiteral("taxscales"), values);
        for (const QVariantMap& r : rids)
            db.update(QStringLiteral("taxscales"), r.value("rid").toLongLong(), values);
    }

    for (const LandRow& l : n.landRows) {
        // The band is tested again, so a row that is no longer in band 7 is left untouched even if
        // it was in the loaded list.
        for (const QVariantMap& r :
             db.rows(QStringLiteral("SELECT rid, land FROM nominal WHERE nglid = ? AND nband = 7"), {l.nglid})) {
            // Skipping unchanged rows is what protects their tax code, since the update below
            // overwrites `cvatcode` together with the flag.
            if ((r.value("land").toInt() != 0) == l.land)
                continue;
            db.update(QStringLiteral("nominal"), r.value("rid").toLongLong(),
                      {{"land", l.land}, {"cvatcode", l.land ? QStringLiteral("E") : QStringLiteral("S")}});
        }
    }
}

QList<RowChoice> rowsOfBands(store::Database& db, const QList<int>& bands)
{
    QStringList marks;
    QVariantList binds;
    // Builds one placeholder per band, so bands 12 and 8 give `IN (?,?)` with both values bound.
    for (int b : bands) {
        marks << QStringLiteral("?");
        binds << b;
    }
    QList<RowChoice> out;
    QSet<QString> seen;
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT nglid, cname FROM nominal WHERE nband IN (%1) "
                                                       "ORDER BY cname, rid")
                                            .arg(marks.join(QLatin1Char(','))),
                                        binds)) {
        const QString name = r.value("cname").toString();
        // Of rows with the same name, the one with the lowest rid comes first in the query's
        // order, so its id is the one offered.
        if (seen.contains(name))
            continue;
        seen.insert(name);
        out << RowChoice{r.value("nglid").toInt(), name};
    }
    return out;
}

QString chartRowName(store::Database& db, int nglid)
{
    // An id of 0 means that no row was chosen, so there is nothing to look up.
    if (nglid <= 0)
        return {};
    return db.scalar(QStringLiteral("SELECT cname FROM nominal WHERE nglid = ? ORDER BY rid LIMIT 1"), {nglid}).toString();
}

} // namespace tv::businesssetup
