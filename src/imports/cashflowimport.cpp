/*
 * Replaces the stored cashflow with amounts from a workbook template or a delimited file. Both
 * entry points load the same context of base year, chart and kept capital lines, then turn the
 * rows into budget lines and movements held in memory. A row that cannot be routed throws at this
 * stage, before the transaction opens, while a row that needed a fallback adds a sentence to the
 * result's notes. Only then are the old lines cleared and the new ones inserted, in that order,
 * because clearing deletes whatever is not a kept capital line.
 */
#include "imports/cashflowimport.h"

#include "businesssetup/enterprisearea.h"
#include "imports/templateimport.h"
#include "store/budgetlines.h"
#include "store/database.h"
#include "store/error.h"
#include "store/numbers.h"
#include "store/tabledef.h"
#include "trading/recalc.h"
#include "trading/records.h"

#include <QSet>

#include <algorithm>

namespace tv::imports {

namespace {

double yearTotal(const std::array<double, 12>& months)
{
    double t = 0;
    for (double m : months)
        t += m;
    return t;
}

// Puts what the rounding left on the last entry, so the entries add up to
// the total the sheet gives.
template <class T>
void takeRemainder(QList<T>& out, double total)
{
    // last() needs a non-empty list, and a row without entries has nothing to correct.
    if (out.isEmpty())
        return;
    double sum = 0;
    for (const T& e : out)
        sum += e.amt;
    // Only the amount is corrected; the quantity stays as split. Entries of 250, 250, 250 and 0
    // against a total of 1000 leave 250, which the last one takes. Adding 0.0 turns a rounded
    // negative zero into plain zero.
    out.last().amt = roundTo(out.last().amt + (total - sum), 0) + 0.0;
}

// One enterprise in one plan year. entid identifies this year's row and is what lines and
// movements are posted to; entone is the master id that choices and trading accounts refer to. num
// counts head, and avev serves as the sale price when produce is split.
struct EntYear {
    int entid = 0, entone = 0;
    QString lorp;
    double num = 0, avev = 0, yield = 0;
    QString name;
};

// The base-year records the split reads, loaded once.
struct BaseYear {
    int year = 0;
    QHash<int, EntYear> byMaster;     // enterprise master id -> its base-year row (the last stored)
    QHash<int, std::pair<int, int>> subclassOf; // account id -> (ntradno, enterprise master id), the last stored
    QList<EntYear> crops, pastures;   // members of the two groups, stored order
    businesssetup::EnterpriseAreas areas;

    static BaseYear load(store::Database& db)
    {
        BaseYear b;
        b.year = db.scalar(QStringLiteral("SELECT firstyear FROM general LIMIT 1")).toInt();
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT entid, entone, lorp, num, avev, yield, cname FROM ent WHERE nyear=? ORDER BY rid"), {b.year})) {
            EntYear e{r.value("entid").toInt(), r.value("entone").toInt(), r.value("lorp").toString().trimmed(),
                      r.value("num").toDouble(), r.value("avev").toDouble(), r.value("yield").toDouble(),
                      r.value("cname").toString().trimmed()};
            // insert replaces an earlier entry with the same key, so with rows read in rid order
            // the last stored one wins.
            b.byMaster.insert(e.entone, e);
        }
        // The groups need a second pass, because only after the first is it known which duplicate
        // won. If one enterprise has rows 11 and 15, byMaster holds 15 and row 11 is skipped here;
        // otherwise its area would count twice in the group.
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT entid, entone, lorp FROM ent WHERE nyear=? ORDER BY rid"), {b.year})) {
            const EntYear& e = b.byMaster[r.value("entone").toInt()];
            if (e.entid != r.value("entid").toInt())
                continue; // an earlier duplicate of the enterprise's row
            if (e.lorp == QLatin1String("C"))
                b.crops << e;
            else if (e.lorp == QLatin1String("P"))
                b.pastures << e;
        }
        // In trad, entid is a master id to be looked up in byMaster, unlike entid in ent, which
        // names the enterprise's row for one year.
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT nglid, ntradno, entid FROM trad WHERE nyear=? ORDER BY rid"), {b.year}))
            b.subclassOf.insert(r.value("nglid").toInt(), {r.value("ntradno").toInt(), r.value("entid").toInt()});
        b.areas = businesssetup::EnterpriseAreas::load(db);
        return b;
    }
    double area(const EntYear& e) const { return areas.area(e.entid, year); }
};

// The chart fields that decide a row's route. An nsc above 0 is its trading account, and clps then
// picks the produce (P) or livestock (L) split. This P is not the P of lorp, which marks a pasture
// enterprise.
struct ChartRow {
    int nglid = 0, nband = 0, nsc = 0;
    double npr = 0;
    QString cname, clps;
};

// Builds the error and leaves the throw to the caller. The closing sentence holds because the
// callers throw before the first write.
Error refused(const ChartRow& r, const QString& what)
{
    return Error(QStringLiteral("The cashflow row %1 (%2) cannot be imported: %3. Nothing was imported.")
                     .arg(r.cname.trimmed())
                     .arg(r.nglid)
                     .arg(what));
}

} // namespace

// Spreads n units over the months in proportion to their amounts. With n 4 and months of 300, 300,
// 300 and 100, a month of 300 gives q 1.2 at a price of 250, so 1 unit and 250; the month of 100
// gives q 0.4, so 0 units and 0, and takeRemainder then lifts it to 250 to reach 1000.
QList<SplitLine> splitSingle(const std::array<double, 12>& months, int entid, double n)
{
    QList<SplitLine> out;
    const double t = yearTotal(months);
    for (int m = 0; m < 12; ++m) {
        const double a = months[size_t(m)];
        if (a == 0)
            continue;
        // Months that cancel out, such as 500 and -500, give no proportions, and n 0 gives no
        // units. Each month then keeps its own amount with quantity 1. There is no flag for this,
        // so routeSalesRow tests the same two conditions to write its note.
        if (t == 0 || n == 0) {
            out << SplitLine{entid, 1, a, m + 1};
            continue;
        }
        const double q = roundTo(a / t * n, 6);
        // A very small share can round to 0 at six decimals; the price is then 0 instead of a
        // division by zero, and the month's amount ends up in the last entry.
        const double p = q != 0 ? roundTo(a / q, 2) : 0;
        const double qq = roundTo(q, 0);
        out << SplitLine{entid, qq, roundTo(p * qq, 0) + 0.0, m + 1};
    }
    takeRemainder(out, t);
    return out;
}

// Values every head at the year's average, then counts each month's head from its amount. With n 3
// and months of 400 and 600, v is 333.33: 400 gives 1 head at 333, and 600 gives 2 head at 667.
QList<SplitMovement> splitLivestock(const std::array<double, 12>& months, double n, bool* zeroDivisor)
{
    QList<SplitMovement> out;
    const double t = yearTotal(months);
    const double v = n != 0 ? roundTo(t / n, 2) : 0;
    for (int m = 0; m < 12; ++m) {
        const double a = months[size_t(m)];
        if (a == 0)
            continue;
        SplitMovement mv;
        mv.month = m + 1;
        // v is 0 when there is no head, when the year total is 0, or when the average is under
        // half a cent and rounds away. Each month is then posted as 1 head at its own amount, and
        // the caller is told through the flag, which is only ever set here, never cleared.
        if (v == 0) {
            *zeroDivisor = true;
            mv.qnt = 1;
            mv.amt = a;
            mv.avev = a;
        } else {
            mv.qnt = roundTo(a / v, 0) + 0.0;
            mv.amt = roundTo(mv.qnt * v, 0) + 0.0;
            mv.avev = v;
        }
        out << mv;
    }
    takeRemainder(out, t);
    return out;
}

QList<SplitMovement> splitProduce(const std::array<double, 12>& months, double price, double yield, double area,
                                  bool* zeroDivisor)
{
    QList<SplitMovement> out;
    // The value of the whole crop, against which each month's sales are measured as a percentage.
    // With price 200, yield 3 and area 50 it is 30000, so sales of 10000 and 20000 give areaperc
    // 33.33 and 66.67, and quantities of 1 and 2.
    const double e = price * yield * area;
    // The year's yield is shared over the months by their amounts, so a crop
    // sold in several months is sold once: the recalculation counts each
    // movement's yield times the hectares as produce sold.
    double t = 0;
    // The last month with an amount has to be known beforehand, as it takes the yield the rounded
    // shares leave over. A yield of 1 over three equal months becomes 0.333, 0.333 and 0.334.
    int last = -1;
    for (int m = 0; m < 12; ++m)
        if (months[size_t(m)] != 0) {
            t += months[size_t(m)];
            last = m;
        }
    double shared = 0;
    for (int m = 0; m < 12; ++m) {
        const double a = months[size_t(m)];
        if (a == 0)
            continue;
        SplitMovement mv;
        mv.month = m + 1;
        // When the amounts cancel out there is nothing to share by, so each month carries the full
        // yield.
        if (t == 0)
            mv.qnt = yield;
        else if (m == last)
            mv.qnt = roundTo(yield - shared, 3);
        else
            shared += mv.qnt = roundTo(yield * a / t, 3);
        // The amount is stored unrounded as the sheet gives it, which is why this split needs no
        // takeRemainder.
        mv.amt = a;
        mv.avev = price;
        mv.nsize = area;
        if (e == 0)
            *zeroDivisor = true;
        // With price, yield or area at 0 no percentage can be formed. The sale keeps its amount,
        // and the flag leads to produceNote.
        mv.areaperc = e != 0 ? roundTo(a / e * 100, 2) : 0;
        out << mv;
    }
    return out;
}

// Shares each month over the members by area. With areas of 30 and 70 and months of 400 and 600, p
// is 10 a hectare: the 400 gives both members quantity 0.4 and amounts of 120 and 280, the 600
// gives 0.6 with 180 and 420.
QList<SplitLine> splitGroup(const std::array<double, 12>& months, const QList<GroupMember>& members, bool* zeroDivisor)
{
    QList<SplitLine> out;
    double g = 0;
    for (const GroupMember& s : members)
        if (s.area > 0)
            g += s.area;
    // An empty list tells the caller that no member has an area. It also keeps the division by g
    // below from meeting zero.
    if (g <= 0)
        return out;
    const double t = yearTotal(months);
    const double p = roundTo(t / g, 2);
    for (int m = 0; m < 12; ++m) {
        const double a = months[size_t(m)];
        if (a == 0)
            continue;
        for (const GroupMember& s : members) {
            if (s.area <= 0)
                continue;
            // p rounds to 0 when the year comes to less than half a cent a hectare or the months
            // cancel out. The month is still shared by area, but with quantity 1.
            if (p == 0) {
                *zeroDivisor = true;
                out << SplitLine{s.entid, 1, roundTo(a * s.area / g, 0) + 0.0, m + 1};
                continue;
            }
            // The area cancels out, so q is the same for each member: the month's part of the
            // year, counted per hectare. It is multiplied by the area again to get the amount.
            const double q = roundTo(((a / g) * s.area) / p / s.area, 4);
            out << SplitLine{s.entid, q, roundTo(p * q * s.area, 0) + 0.0, m + 1};
        }
    }
    takeRemainder(out, t);
    return out;
}

QString cashflowImportQuestion(const CashflowImportResult& planned, const QString& file)
{
    auto some = [](int n, const char* one, const char* many) { return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many)); };
    QString kept;
    if (planned.keptLines > 0)
        kept = QStringLiteral("; the %1 of assets stay").arg(some(planned.keptLines, "capital line", "capital lines"));
    // The strings go in through one arg call, which fills all places in a single pass, so a
    // percent sign followed by a digit in the file name is not taken for a place to fill.
    return QStringLiteral("Importing the cashflow records replaces the %1 and %2 of every plan year (interest lines "
                          "included%3) with %4 and %5 from %6. Go ahead?")
        .arg(some(planned.replacedLines, "budget line", "budget lines"),
             some(planned.replacedMovements, "trading movement", "trading movements"), kept,
             some(planned.lines, "budget line", "budget lines"), some(planned.movements, "trading movement", "trading movements"),
             file);
}

// entone is used as the choice directly, so 0 means the crop group and -1 the pasture group. If a
// row id occurs twice, the last stored row wins.
QHash<int, int> choicesFromChart(store::Database& db)
{
    QHash<int, int> out;
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT nglid, entone FROM nominal WHERE nband IN (1, 2) ORDER BY rid")))
        out.insert(r.value("nglid").toInt(), r.value("entone").toInt());
    return out;
}

namespace {

struct PlannedLine {
    ChartRow row;
    SplitLine line;
};
struct PlannedMovement {
    ChartRow row;
    SplitMovement mv;
};

// What every cashflow import reads before it routes a row: the base year, the
// chart, and the capital lines an asset's purchase or sale names (they stay,
// and a band-7 row holding them takes no amounts, or the deal would count
// twice).
struct Context {
    BaseYear base;
    QList<ChartRow> chart;
    QHash<int, qsizetype> byId;
    // keptNums holds the numbers of budget lines that must survive the clearing; keptRows holds
    // the chart row ids that may not receive amounts.
    QSet<int> keptNums, keptRows;
    int items = 0, movements = 0; // stored now

    // What the replacement takes away.
    void countReplaced(CashflowImportResult& r) const
    {
        r.keptLines = int(keptNums.size());
        // All movements go, but only the budget lines outside keptNums. With 120 lines stored and
        // 3 kept, the question speaks of 117.
        r.replacedLines = items - r.keptLines;
        r.replacedMovements = movements;
    }

    static Context load(store::Database& db)
    {
        Context c;
        c.base = BaseYear::load(db);
        // A link of 0 means that the asset names no line, so only positive numbers count, and only
        // where a matching capital line still exists.
        for (const QVariantMap& r : db.rows(QStringLiteral(
                 "SELECT num FROM items WHERE nca=1 AND num IN (SELECT purnum FROM assets WHERE purnum>0 UNION SELECT salnum FROM assets WHERE salnum>0)")))
            c.keptNums.insert(r.value("num").toInt());
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT nglid, nband, npr, nsc, cname, clps FROM nominal ORDER BY rid")))
            c.chart << ChartRow{r.value("nglid").toInt(), r.value("nband").toInt(), r.value("nsc").toInt(), r.value("npr").toDouble(),
                                r.value("cname").toString(), r.value("clps").toString().trimmed()};
        // Here the first stored row of an id wins, unlike the base-year maps, where the last one
        // does.
        for (qsizetype i = 0; i < c.chart.size(); ++i)
            if (!c.byId.contains(c.chart[i].nglid))
                c.byId.insert(c.chart[i].nglid, i);
        // Without kept lines there is no deal to count twice, so the set stays empty and no row is
        // refused.
        if (!c.keptNums.isEmpty())
            for (const QVariantMap& r : db.rows(QStringLiteral("SELECT DISTINCT nglid FROM items WHERE nca=1 AND nband=7")))
                c.keptRows.insert(r.value("nglid").toInt());
        c.items = db.scalar(QStringLiteral("SELECT count(*) FROM items")).toInt();
        c.movements = db.scalar(QStringLiteral("SELECT count(*) FROM ltradmov")).toInt();
        return c;
    }
    // The pointer leads into chart, so it is valid only while the context lives and chart is
    // unchanged. An unknown id gives nullptr, which the caller must check.
    const ChartRow* row(int nglid) const
    {
        const auto it = byId.constFind(nglid);
        return it == byId.cend() ? nullptr : &chart[*it];
    }
};

Error keptCapital(const ChartRow& r, const QString& where)
{
    return refused(r, QStringLiteral("it holds the capital lines of an asset's purchase or sale, and amounts "
                                     "there would count the deal twice. Remove the amounts from %1")
                          .arg(where));
}

// What a row that took a guard of the split was posted as, and what to look
// at, in the words of the screens where the figures are entered.
QString headNote(const ChartRow& r, const EntYear& e, int year, bool noHead)
{
    return QStringLiteral("%1: each month went to %2 as 1 head at the month's amount, as %3. Check the average number of "
                          "head of %2 in %4 on \"Select enterprises used each year\" and the row's months, then import again.")
        .arg(r.cname.trimmed(), e.name,
             noHead ? QStringLiteral("%1 has no head in %2").arg(e.name).arg(year)
                    : QStringLiteral("the row's year total comes to less than a cent a head"))
        .arg(year);
}

// Called when price times yield times area came to 0, so it tests the same three figures. With
// yield and area missing, the text says the enterprise has no yield or area, and asks for the
// yield on one screen and the area on another.
QString produceNote(const ChartRow& r, const EntYear& e, int year, double area)
{
    // The remedy names only what is missing, on the screen where it is entered.
    QStringList onSelect;
    if (e.avev == 0)
        onSelect << QStringLiteral("sale price");
    if (e.yield == 0)
        onSelect << QStringLiteral("yield");
    QStringList missing = onSelect, enter;
    if (!onSelect.isEmpty())
        enter << QStringLiteral("its %1 on \"Select enterprises used each year\"").arg(onSelect.join(QStringLiteral(" and ")));
    if (area == 0) {
        missing << QStringLiteral("area");
        enter << QStringLiteral("its area on \"Enterprise sizes\" or \"Select paddocks\"");
    }
    return QStringLiteral("%1: the sales went to %2 at their amounts, but the share of its crop they sold could not be worked "
                          "out, as %2 has no %3 in %4. Enter %5, then import again.")
        .arg(r.cname.trimmed(), e.name, missing.join(QStringLiteral(" or ")))
        .arg(year)
        .arg(enter.join(QStringLiteral(" and ")));
}

QString unitNote(const ChartRow& r, const QString& to, const QString& why, const QString& check)
{
    return QStringLiteral("%1: each month went to %2 as a quantity of 1 at the month's amount, as %3. %4")
        .arg(r.cname.trimmed(), to, why, check);
}

// Routes one sales or purchase row's months: by its trading account when it
// has one, else by its enterprise choice. Throws when a base-year record the
// route needs is missing.
// With checkOnly the checks run and nothing is computed.
void routeSalesRow(const Context& c, const ChartRow& r, const std::array<double, 12>& months, int choice,
                   QList<PlannedLine>& lines, QList<PlannedMovement>& movements, QStringList& notes, bool checkOnly = false)
{
    const BaseYear& base = c.base;
    bool guard = false;
    QString note;
    const QString checkMonths = QStringLiteral("Check the row's months, then import again.");
    // A trading account takes precedence: the enterprise choice is not looked at for such a row.
    if (r.nsc > 0) {
        if (r.clps != QLatin1String("P") && r.clps != QLatin1String("L"))
            return;
        // Tested explicitly because value() on a missing key returns a default, which would post
        // the row to account subclass 0 and enterprise 0 without an error.
        if (!base.subclassOf.contains(r.nsc))
            throw refused(r, QStringLiteral("its trading account %1 has no subclass in the base year %2").arg(r.nsc).arg(base.year));
        const auto [ntradno, master] = base.subclassOf.value(r.nsc);
        if (!base.byMaster.contains(master))
            throw refused(r, QStringLiteral("the enterprise %1 of its trading account has no row in the base year %2").arg(master).arg(base.year));
        // The return stands after the lookups, so a dry run refuses the same rows as a real one.
        if (checkOnly)
            return;
        const EntYear e = base.byMaster.value(master);
        QList<SplitMovement> mvs = r.clps == QLatin1String("P") ? splitProduce(months, e.avev, e.yield, base.area(e), &guard)
                                                                 : splitLivestock(months, e.num, &guard);
        if (guard)
            note = r.clps == QLatin1String("P") ? produceNote(r, e, base.year, base.area(e)) : headNote(r, e, base.year, e.num == 0);
        // The split functions know only amounts and quantities. The ids are filled in here, before
        // the movement joins the plan.
        for (SplitMovement& mv : mvs) {
            mv.ntradno = ntradno;
            mv.trad = r.nsc;
            mv.entid = e.entid;
            mv.lorp = e.lorp;
            movements << PlannedMovement{r, mv};
        }
    } else {
        QList<SplitLine> split;
        if (choice > 0) {
            if (!base.byMaster.contains(choice))
                throw refused(r, QStringLiteral("its enterprise %1 has no row in the base year %2").arg(choice).arg(base.year));
            if (checkOnly)
                return;
            const EntYear e = base.byMaster.value(choice);
            double n = e.num;
            // The area steps in only when no head is entered: a crop with num 0 and 50 hectares is
            // split as 50 units.
            if (n == 0 && (e.lorp == QLatin1String("C") || e.lorp == QLatin1String("P")))
                n = base.area(e); // a crop or pasture counts its area, not head
            if (n == 0)
                note = unitNote(r, e.name, QStringLiteral("%1 has no head or area in %2").arg(e.name).arg(base.year),
                                QStringLiteral("If it should count head or hectares, enter them for %1 and import again.").arg(base.year));
            else if (yearTotal(months) == 0)
                note = unitNote(r, e.name, QStringLiteral("the row's months add up to 0 over the year"), checkMonths);
            split = splitSingle(months, e.entid, n);
        } else {
            // A group needs no particular base-year record, so there is nothing to check.
            if (checkOnly)
                return;
            QList<GroupMember> members;
            // Every choice of 0 or less other than kPastureGroup goes to the crops.
            for (const EntYear& e : choice == kPastureGroup ? base.pastures : base.crops)
                members << GroupMember{e.entid, base.area(e)};
            split = splitGroup(months, members, &guard);
            const QString group = choice == kPastureGroup ? QStringLiteral("pasture") : QStringLiteral("crop");
            // The callers skip rows without amounts, so an empty split means that no member has an
            // area. This is tested before the guard, as splitGroup returns early in that case
            // without setting it.
            if (split.isEmpty())
                note = QStringLiteral("%1: nothing was posted, as no %2 enterprise has an area in %3. Give them their areas "
                                      "on \"Enterprise sizes\" or \"Select paddocks\", then import again.")
                           .arg(r.cname.trimmed(), group)
                           .arg(base.year);
            else if (guard)
                note = unitNote(r, QStringLiteral("the %1 enterprises, shared by area,").arg(group),
                                QStringLiteral("the row's months add up to less than a cent a hectare over the year"), checkMonths);
        }
        for (const SplitLine& l : split)
            lines << PlannedLine{r, l};
    }
    if (!note.isEmpty())
        notes << note;
}

// Every budget line and movement goes but the kept capital lines; no link is
// left naming a line that is gone.
void clearOwnedLines(store::Database& db, const QSet<int>& keptNums)
{
    // With nothing kept the list in the brackets would be empty, so the whole table is deleted
    // without a condition.
    if (keptNums.isEmpty()) {
        db.exec(QStringLiteral("DELETE FROM items"));
    } else {
        QStringList nums;
        for (int n : keptNums)
            nums << QString::number(n);
        db.exec(QStringLiteral("DELETE FROM items WHERE num NOT IN (%1)").arg(nums.join(u',')));
    }
    // Has to follow the delete, since the subquery looks at the lines that are left. Links to kept
    // lines are found there and stay.
    db.exec(QStringLiteral("UPDATE assets SET purnum=0 WHERE purnum>0 AND purnum NOT IN (SELECT num FROM items)"));
    db.exec(QStringLiteral("UPDATE assets SET salnum=0 WHERE salnum>0 AND salnum NOT IN (SELECT num FROM items)"));
    db.exec(QStringLiteral("DELETE FROM ltradmov"));
}

void writeRouted(store::Database& db, int year, const QList<PlannedLine>& lines, const QList<PlannedMovement>& movements,
                 CashflowImportResult& result)
{
    QList<store::BudgetLine> written;
    written.reserve(lines.size());
    for (const PlannedLine& p : lines) {
        store::BudgetLine l;
        l.nglid = p.row.nglid;
        l.nband = p.row.nband;
        l.npr = p.row.npr;
        l.entid = p.line.entid;
        l.nyear = year;
        l.qnt = p.line.qnt;
        l.amt = p.line.amt;
        l.nmth = p.line.month;
        written << l;
    }
    store::insertBudgetLines(db, written);
    // Adds to the count, so the caller sets result.lines to the number of plain lines beforehand.
    result.lines += int(written.size());
    // Read once and counted on in memory. The callers have emptied the movements table by now, so
    // numbers of deleted movements do not have to be avoided.
    int num = trading::nextMovementNum(db);
    for (const PlannedMovement& p : movements) {
        trading::Movement m;
        m.num = num++;
        m.nglid = p.row.nglid;
        m.descp = store::cutText(p.row.cname.trimmed(), 20);
        m.npr = int(p.row.npr);
        m.ntradno = trading::SubclassId(p.mv.ntradno);
        m.qnt = p.mv.qnt;
        m.avev = p.mv.avev;
        m.amt = p.mv.amt;
        m.mth = p.mv.month;
        m.entid = trading::EntYearId(p.mv.entid);
        m.trad = trading::AccountId(p.mv.trad);
        m.nyear = year;
        m.lorp = p.mv.lorp;
        m.yrno = trading::subclassYearKey(1, m.ntradno);
        m.nsize = p.mv.nsize;
        m.areaperc = p.mv.areaperc;
        trading::insertMovement(db, m);
        ++result.movements;
    }
}

} // namespace

CashflowImportResult importCashflow(store::Database& db, const Template& t, const QHash<int, int>& choices,
                                    bool salesAndPurchases, const ConfirmImport& confirm)
{
    CashflowImportResult result;
    const Context c = Context::load(db);
    // A sheet that gives no row this import writes an amount would only
    // delete: another workbook, or the template on another sheet.
    bool anything = false;
    for (const ChartRow& r : c.chart) {
        // Bands of 3 and above are always taken, bands 1 and 2 only on request. The same test
        // decides whether a named row counts as something to import.
        const bool imported = r.nband >= 3 || (salesAndPurchases && (r.nband == 1 || r.nband == 2));
        if (!imported)
            continue; // a row this import does not take: its cells are not read
        for (int i : t.rowsNamed(r.cname)) {
            if (!t.rows[i].hasAmounts())
                continue;
            anything = anything || imported;
            if (c.keptRows.contains(r.nglid))
                throw keptCapital(r, QStringLiteral("sheet row %1").arg(t.rows[i].sheetRow));
        }
    }
    if (!anything)
        throw Error(QStringLiteral("No row on the first sheet of the workbook %1 is named like a cashflow row of the chart "
                                   "and carries an amount, so there is nothing to import. Nothing was changed.")
                        .arg(t.file));

    // Every row worked out in memory first.
    QList<store::BudgetLine> plain = nonEnterpriseLines(db, t, c.base.year);
    QList<PlannedLine> lines;
    QList<PlannedMovement> movements;
    if (salesAndPurchases) {
        for (const ChartRow& r : c.chart) {
            if (r.nband != 1 && r.nband != 2)
                continue;
            for (int i : t.rowsNamed(r.cname)) {
                const TemplateRow& tr = t.rows[i];
                // A row missing from choices falls to the crop group.
                if (tr.hasAmounts())
                    routeSalesRow(c, r, tr.amounts(), choices.value(r.nglid, kCropGroup), lines, movements, result.notes);
            }
        }
    }
    c.countReplaced(result);
    // These are planned counts for the question. They are set again during the write, and stay as
    // planned if the answer is No.
    result.lines = int(plain.size() + lines.size());
    result.movements = int(movements.size());
    // Without a confirm function the import goes ahead unasked. On No the function returns before
    // the transaction, with imported still false.
    if (confirm && !confirm(cashflowImportQuestion(result, t.file)))
        return result;

    store::Transaction tx(db);
    clearOwnedLines(db, c.keptNums);
    store::insertBudgetLines(db, plain);
    result.lines = int(plain.size());
    // writeRouted counts each movement it inserts, so the planned number must be cleared or it
    // would be counted twice.
    result.movements = 0;
    writeRouted(db, c.base.year, lines, movements, result);
    // Runs after all inserts, because it works on the new movements, and before the commit, so
    // that figures and movements are committed together.
    trading::recalculateTrading(db, trading::RecalcOptions::afterImportOrCopy());
    tx.commit();
    result.imported = true;
    return result;
}

CashflowImportResult importCashflowLines(store::Database& db, const QList<CashflowFileLine>& fileLines,
                                         const QString& file, bool post)
{
    CashflowImportResult result;
    const Context c = Context::load(db);
    const QHash<int, int> choices = choicesFromChart(db);
    auto atLine = [&](const CashflowFileLine& l, const QString& what) {
        return Error(QStringLiteral("Line %1 of %2: %3 Nothing was imported.").arg(l.line).arg(file, what));
    };

    // Plain lines first, in file order, then the enterprise split in file order.
    QList<store::BudgetLine> plain;
    QList<PlannedLine> lines;
    QList<PlannedMovement> movements;
    for (int pass = 0; pass < 2; ++pass) {
        for (const CashflowFileLine& l : fileLines) {
            const bool split = l.band < 3;
            if (split != (pass == 1))
                continue;
            // Checked before the amounts are looked at, so an unknown id is refused even on a line
            // of zeros.
            const ChartRow* r = c.row(l.nglid);
            if (!r)
                throw atLine(l, QStringLiteral("field 2 (nglid) %1 names no cashflow row.").arg(l.nglid));
            // A row of band 3 or above can still be split if it has a trading account, since
            // routeSalesRow then needs no choice.
            if (split && r->nband >= 3 && r->nsc <= 0)
                throw atLine(l, QStringLiteral("field 3 (band) %1 asks for the enterprise split, but the cashflow row %2 (%3) "
                                               "is of band %4 and has no trading account.")
                                    .arg(l.band)
                                    .arg(r->cname.trimmed())
                                    .arg(r->nglid)
                                    .arg(r->nband));
            const bool hasAmounts = std::any_of(l.months.begin(), l.months.end(), [](double a) { return a != 0; });
            if (!hasAmounts)
                continue;
            // Puts the file and line in front of an error that names only the chart row.
            auto onLine = [&](const Error& e) { return Error(QStringLiteral("Line %1 of %2: %3").arg(l.line).arg(file, e.text())); };
            if (c.keptRows.contains(r->nglid))
                throw onLine(keptCapital(*r, QStringLiteral("this line")));
            if (!split) {
                // With post false the loop does not run: the line has passed its checks and
                // nothing is built.
                for (int m = 0; post && m < 12; ++m) {
                    if (l.months[size_t(m)] == 0)
                        continue;
                    store::BudgetLine b;
                    b.nglid = r->nglid;
                    // The band comes from the chart row. The line's own band serves only to choose
                    // between plain and split.
                    b.nband = r->nband;
                    b.npr = r->npr;
                    b.nyear = c.base.year;
                    b.amt = l.months[size_t(m)];
                    b.nmth = m + 1;
                    plain << b;
                }
                continue;
            }
            try {
                routeSalesRow(c, *r, l.months, choices.value(r->nglid, kCropGroup), lines, movements, result.notes, !post);
            } catch (const Error& e) {
                throw onLine(e);
            }
        }
    }
    c.countReplaced(result);
    // In a dry run only the replaced and kept counts are filled in; lines and movements stay 0.
    if (!post)
        return result;

    store::Transaction tx(db);
    clearOwnedLines(db, c.keptNums);
    store::insertBudgetLines(db, plain);
    // Set before writeRouted, which adds the split lines to it.
    result.lines = int(plain.size());
    writeRouted(db, c.base.year, lines, movements, result);
    tx.commit();
    result.imported = true;
    return result;
}

} // namespace tv::imports
