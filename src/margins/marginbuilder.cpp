/*
 * Builds the gross and net margin of one enterprise-year as a list of report rows, and a
 * one-row-per-enterprise comparison from the same figures. MarginYear::load() reads a year's
 * enterprises, lines, movements, accounts and shares into memory; build() is const and works from
 * that alone. It adds the trading row, movements, feed and lines, sums the gross, and only then
 * appends deductions and sums the net. That order matters, because both sums run over the same row
 * list. compareEnterprises() calls build() for each enterprise, so both reports rest on one
 * calculation.
 */
#include "margins/marginbuilder.h"

#include "fixedassets/depreciation.h"
#include "margins/linearithmetic.h"
#include "store/database.h"
#include "store/numbers.h"
#include "store/plancalendar.h"
#include "store/tabledef.h"

#include <QSqlQuery>

#include <cmath>

namespace tv::margins {

// Turns an amount entered once into its yearly total by its timing code: 250 under code 14 counts
// as 1000, under code 16 as 3000. Codes outside 13 to 16, 0 included, count once.
int yearlyWeight(int code)
{
    if (code == 16)
        return 12;
    if (code >= 13 && code <= 15)
        return 4;
    return 1;
}

namespace {

double per(double value, double divisor, int decimals)
{
    // A zero or NaN divisor fails both comparisons and gives 0 instead of a division; a negative
    // one still divides.
    return divisor > 0 || divisor < 0 ? roundTo(value / divisor, decimals) : 0.0;
}

} // namespace

MarginYear MarginYear::load(store::Database& db, int year)
{
    MarginYear y;
    y.year_ = year;
    // The areas must be loaded before the enterprises below, which take their crop area from them.
    y.areas_ = LineAreas::load(db);
    QHash<int, std::pair<double, double>> paddockRows; // paddid -> usable, dse rating
    QSqlQuery pq = db.exec(QStringLiteral("SELECT paddid, usable, dserating, cname FROM paddock ORDER BY rid"));
    while (pq.next()) {
        if (!paddockRows.contains(pq.value(0).toInt()))
            paddockRows.insert(pq.value(0).toInt(), {pq.value(1).toDouble(), pq.value(2).toDouble()});
        if (!y.paddocks_.contains(pq.value(0).toInt()))
            y.paddocks_.insert(pq.value(0).toInt(), pq.value(3).toString().trimmed());
    }
    QHash<int, double> paddockDse;
    QSqlQuery uq = db.exec(QStringLiteral("SELECT entid, paddid FROM padd WHERE nyear = ? ORDER BY rid"), {year});
    while (uq.next()) {
        const auto p = paddockRows.value(uq.value(1).toInt(), {0.0, 0.0});
        // Sums usable area x rating over an enterprise's paddocks: 40 x 10 and 25 x 8 give 600. A
        // paddock gone from the register adds 0. The sum must be complete before the enterprise
        // loop, which copies it.
        paddockDse[uq.value(0).toInt()] += p.first * p.second;
    }
    QSqlQuery eq = db.exec(QStringLiteral("SELECT entid, entone, nglid, cname, lorp, num, dse, lused FROM ent "
                                          "WHERE nyear = ? ORDER BY rid"),
                           {year});
    while (eq.next()) {
        EnterpriseYear e;
        e.entid = eq.value(0).toInt();
        e.entone = eq.value(1).toInt();
        e.nglid = eq.value(2).toInt();
        e.cname = eq.value(3).toString().trimmed();
        e.lorp = eq.value(4).toString().trimmed();
        e.head = eq.value(5).toDouble();
        e.dsePerHead = eq.value(6).toDouble();
        e.lused = eq.value(7).toInt() != 0;
        if (e.isCrop()) {
            e.area = y.areas_.enterprise(e.entid, year);
            e.paddockDse = paddockDse.value(e.entid);
        }
        // The size before the append is the index the new entry will get. A repeated entid still
        // joins the list, but enterprise() finds its first row.
        if (!y.entAt.contains(e.entid))
            y.entAt.insert(e.entid, int(y.ents_.size()));
        y.ents_ << e;
    }
    QSqlQuery cq = db.exec(QStringLiteral("SELECT nglid, cname, npr, nband, nsc FROM nominal ORDER BY rid"));
    while (cq.next())
        if (!y.chart_.contains(cq.value(0).toInt()))
            y.chart_.insert(cq.value(0).toInt(), {cq.value(1).toString().trimmed(), cq.value(2).toInt(), cq.value(3).toInt(),
                                                  cq.value(4).toInt()});
    // COALESCE counts a NULL deletion mark as not deleted, so such rows stay in the margin.
    QSqlQuery lq = db.exec(QStringLiteral("SELECT entid, nglid, npr, nmth, paddid, nca, nband, qnt, amt, descp FROM items "
                                          "WHERE nyear = ? AND COALESCE(ldelete, 0) = 0 ORDER BY rid"),
                           {year});
    while (lq.next()) {
        Line l{lq.value(0).toInt(), lq.value(1).toInt(), lq.value(2).toInt(), lq.value(3).toInt(), lq.value(4).toInt(),
               lq.value(5).toInt(), lq.value(6).toInt(), lq.value(7).toDouble(), lq.value(8).toDouble(),
               lq.value(9).toString().trimmed()};
        // Lines of an enterprise are kept singly for its report. Those of none are needed only as
        // yearly sums per chart row, which the shares in build() divide up; with nca set they are
        // left out.
        if (l.entid != 0) {
            y.lines_[l.entid] << l;
        } else if (l.nca == 0) {
            y.nonEnterprise_[l.nglid] += l.amt * yearlyWeight(l.nmth);
        }
    }
    QSqlQuery mq = db.exec(QStringLiteral("SELECT entid, nglid, npr, mth, paddid, qnt, amt, descp FROM ltradmov "
                                          "WHERE nyear = ? AND COALESCE(ldelete, 0) = 0 ORDER BY rid"),
                           {year});
    while (mq.next()) {
        Move m{mq.value(0).toInt(), mq.value(1).toInt(), mq.value(2).toInt(), mq.value(3).toInt(), mq.value(4).toInt(),
               mq.value(5).toDouble(), mq.value(6).toDouble(), mq.value(7).toString().trimmed()};
        // Feed movements are stored under the giving enterprise, while mth holds the receiving
        // one. They go into both lists, so the giver finds them by its own id and the receiver by
        // searching fedOut_.
        if (m.nglid == -3)
            y.fedOut_ << m;
        y.moves_[m.entid] << m;
    }
    QSqlQuery aq = db.exec(QStringLiteral("SELECT nglid, bplman, bpltax, bpurchv, bsalev FROM tradpl WHERE nyear = ? ORDER BY rid"),
                           {year});
    while (aq.next())
        if (!y.accounts_.contains(aq.value(0).toInt()))
            y.accounts_.insert(aq.value(0).toInt(), {aq.value(1).toDouble(), aq.value(2).toDouble(), aq.value(3).toDouble(),
                                                     aq.value(4).toDouble()});
    QSqlQuery sq = db.exec(QStringLiteral("SELECT ntype, entid, nglid, nperc FROM allocs ORDER BY rid"));
    while (sq.next())
        y.shares_ << Share{sq.value(0).toInt(), sq.value(1).toInt(), sq.value(2).toInt(), sq.value(3).toInt()};

    // Replacement figures of the year, computed for it (nothing read back from assets).
    const store::PlanCalendar calendar = store::PlanCalendar::fromDatabase(db);
    // Without a valid calendar there are no depreciation periods; the map stays empty and the
    // replacement deduction comes to 0.
    if (calendar.isValid()) {
        const fixedassets::DepnPeriods periods = fixedassets::periodsForYear(calendar, calendar.index(year));
        const fixedassets::DepnSettings settings = fixedassets::DepnSettings::fromDatabase(db);
        for (const fixedassets::Asset& a : fixedassets::loadAssets(db))
            if (!y.replacement_.contains(a.nnom))
                y.replacement_.insert(a.nnom, fixedassets::computeAsset(a, periods, settings).replacement);
    }
    return y;
}

const EnterpriseYear* MarginYear::enterprise(int entid) const
{
    // The pointer leads into this object's own list, so it must not outlive the MarginYear. An
    // unknown id gives nullptr, which callers have to test.
    const auto it = entAt.constFind(entid);
    return it == entAt.cend() ? nullptr : &ents_[*it];
}

Margin MarginYear::build(const MarginOptions& o) const
{
    Margin m;
    const EnterpriseYear* e = enterprise(o.entYear);
    if (!e)
        return m; // no enterprise chosen: never the non-enterprise lines
    m.ent = *e;
    const bool crop = e->isCrop();
    const bool livestock = e->isLivestock();
    const bool saleAndPurchase = o.firstRow == FirstRow::SaleAndPurchase;
    // Per-unit values of lines and movements: per area unit too for crops,
    // the paddock's area for a line of one paddock as the entry grid prices
    // it, so the report shows the price the user typed.
    auto cropAverage = [&](double total, double qnt, int paddid) {
        // Types other than crops use 1, so their value is per quantity alone. A paddid of 0 or -1
        // makes ofLine() fall back to the enterprise's area.
        return loadedPrice(total, qnt, crop ? areas_.ofLine(e->entid, year_, paddid) : 1.0);
    };
    QHash<int, int> paddockOfRow; // row -> the one paddock of the lines it sums, -1 of several
    // A crop's quantities are per area unit of the area each line is priced
    // with; a row over several paddocks weights each by its line's area and
    // gives them per area unit of the enterprise, so the row's unit value is
    // the price its lines have.
    QHash<int, double> areaQntOfRow; // row -> quantity x line area, summed
    auto lineArea = [&](int paddid) { return areas_.ofLine(e->entid, year_, paddid); };
    auto paddock = [&](int paddid) { return paddid > 0 ? paddocks_.value(paddid) : QString(); };
    // The level follows the chart row's sign, not the line's; level 1 rows make up the income that
    // the percentage is taken of.
    auto levelOf = [&](int nglid) { return chart_.value(nglid).npr == -1 ? 2 : 1; };

    // Rows that sum per chart row under Summary, where the row's first one
    // stands; movements and lines sum apart.
    QHash<qint64, int> summaryAt;
    auto add = [&](MarginRow r, bool summarise, int family, int paddid) {
        if (summarise) {
            // The family in the upper half keeps movements (1) and lines (2) of one chart row
            // apart. The quint32 cast stops a negative nglid from spreading its sign bits over the
            // family.
            const qint64 key = (qint64(family) << 32) | quint32(r.nglid);
            const auto it = summaryAt.constFind(key);
            if (it != summaryAt.cend()) {
                // The index stays right because rows are only appended. The reference does not
                // survive an append, so nothing may be added to m.rows while it is in use.
                MarginRow& s = m.rows[*it];
                s.qnt += r.qnt;
                // Each line counts by its own sign; the row shows the sum's.
                const double sum = s.signedTotal() + r.signedTotal();
                // A sum of 0 keeps the sign the row had. Otherwise sign and size are stored apart:
                // +100 and -300 become npr -1 with total 200.
                if (sum != 0)
                    s.npr = sum > 0 ? 1 : -1;
                s.total = std::abs(sum);
                int& one = paddockOfRow[*it];
                // Once -1, the mark stays, since no later line carries that paddock id; from then
                // on the row is priced with the enterprise's area.
                if (one != paddid)
                    one = -1;
                double& areaQnt = areaQntOfRow[*it];
                // Quantity 2 on a paddock of 40 and 3 on one of 60 give 80 + 180 = 260; over an
                // enterprise area of 100 the row shows 2.6. At a price of 5 the total is 1300, and
                // 1300 / (2.6 x 100) is 5 again. The running sum is kept from the first line on,
                // because a second paddock may turn up at any later one.
                areaQnt += r.qnt * lineArea(paddid);
                if (crop && one == -1 && e->area > 0)
                    s.qnt = areaQnt / e->area;
                s.ave = cropAverage(s.total, s.qnt, one);
                s.paddname = r.paddname; // the paddock of the row's last line
                return;
            }
            // A summary row stands for several lines, so one line's description would mislead. r
            // is a copy, and the caller's row keeps its text.
            r.descp.clear();
            summaryAt.insert(key, int(m.rows.size()));
            paddockOfRow.insert(int(m.rows.size()), paddid);
            areaQntOfRow.insert(int(m.rows.size()), r.qnt * lineArea(paddid));
        }
        m.rows << r;
    };

    // Enterprises of the other type have no trading part; their margin starts with the lines
    // further down.
    if (!e->isOther()) {
        const Account a = accounts_.value(e->nglid);
        MarginRow first;
        first.descp = o.basis == Basis::Taxation ? QStringLiteral("(Taxation)") : QStringLiteral("(Management)");
        const double profit = o.basis == Basis::Taxation ? a.bpltax : a.bplman;
        if (saleAndPurchase) {
            double fed = 0;
            if (crop)
                for (const Move& mv : moves_.value(e->entid))
                    if (mv.nglid == -3)
                        fed += mv.amt;
            first.ledger = QStringLiteral("Valuation diff.");
            // Sales, purchases and feed given away are taken out of the profit because they stand
            // as rows of their own below. Profit 5000, purchases 2000, sales 9000 and feed 500
            // leave -2500.
            first.total = profit + a.bpurchv - a.bsalev - fed;
        } else {
            first.ledger = QStringLiteral("Trading P/L");
            first.total = profit;
        }
        m.rows << first;

        for (const Move& mv : moves_.value(e->entid)) {
            if (mv.nglid <= 0)
                continue; // deaths, rations, seed and feed are in the trading result
            const Chart c = chart_.value(mv.nglid);
            // With the trading result as first row, movements whose chart row has nsc set are
            // already in it and would count twice.
            if (!saleAndPurchase && c.nsc != 0)
                continue; // inside the trading result
            MarginRow r;
            r.nglid = mv.nglid;
            r.ledger = c.cname;
            r.descp = mv.descp;
            r.level1 = levelOf(mv.nglid);
            r.npr = mv.npr;
            const int w = yearlyWeight(mv.mth);
            r.qnt = mv.qnt * w;
            r.total = mv.amt * w;
            r.ave = cropAverage(r.total, r.qnt, mv.paddid);
            r.paddname = crop ? paddock(mv.paddid) : QString();
            // Movements are summed per chart row only when sales and purchases are shown; under
            // the trading result they stay single rows even without detail.
            add(r, saleAndPurchase && !o.detail, 1, mv.paddid);
        }
        if (livestock) {
            for (const Move& mv : fedOut_) {
                if (mv.mth != e->entid)
                    continue;
                MarginRow r;
                r.ledger = QStringLiteral("Feed fed from");
                r.descp = mv.descp;
                r.level1 = 2;
                // A movement stored without a sign counts as a cost to the enterprise that
                // receives the feed.
                r.npr = mv.npr == 0 ? -1 : mv.npr;
                // No yearly weight here: mth holds an enterprise-year id, and an id of 16 would
                // wrongly multiply the feed by 12.
                r.qnt = mv.qnt;
                r.total = mv.amt;
                r.ave = per(mv.amt, mv.qnt, 2);
                m.rows << r;
            }
        }
        // Shown only with sales and purchases, where the first row had this feed subtracted; under
        // the trading result it would count twice.
        if (crop && saleAndPurchase) {
            for (const Move& mv : moves_.value(e->entid)) {
                if (mv.nglid != -3)
                    continue;
                MarginRow r;
                r.ledger = QStringLiteral("Feed fed to");
                const EnterpriseYear* to = enterprise(mv.mth);
                r.descp = to ? to->cname : QString();
                r.qnt = mv.qnt;
                r.total = mv.amt;
                r.ave = per(mv.amt, mv.qnt, 2);
                m.rows << r;
            }
        }
    }

    // Unlike movements, lines are summed whichever first row is chosen, unless detail is asked
    // for.
    for (const Line& l : lines_.value(e->entid)) {
        MarginRow r;
        r.nglid = l.nglid;
        r.ledger = chart_.value(l.nglid).cname;
        r.descp = l.descp;
        r.level1 = levelOf(l.nglid);
        r.npr = l.npr; // its own stored sign
        const int w = yearlyWeight(l.nmth);
        r.qnt = l.qnt * w;
        r.total = l.amt * w;
        r.ave = cropAverage(r.total, r.qnt, l.paddid);
        r.paddname = crop ? paddock(l.paddid) : QString();
        add(r, !o.detail, 2, l.paddid);
    }

    // Must run before the deductions are appended, or they would lower the gross margin too.
    for (const MarginRow& r : std::as_const(m.rows)) {
        m.gross += r.signedTotal();
        if (r.level1 == 1)
            m.income += r.total;
    }

    if (o.deductions) {
        double replacement = 0;
        // Shares belong to entone, not to the enterprise-year's entid. Each is rounded before
        // adding: two shares of 33% of 1005 give 332 + 332 = 664, where rounding the sum would
        // give 663.
        for (const Share& s : shares_)
            if (s.ntype == 1 && s.entone == e->entone && s.nperc > 0)
                replacement += roundTo(replacement_.value(s.item) * s.nperc / 100.0, 0);
        if (replacement > 0) {
            MarginRow r;
            r.level1 = 3;
            r.npr = -1;
            r.ledger = QStringLiteral("Non-current asset");
            r.descp = QStringLiteral("replacement cost");
            r.total = replacement;
            m.rows << r;
        }
        for (const Share& s : shares_) {
            if ((s.ntype != 2 && s.ntype != 3) || s.entone != e->entone || s.nperc <= 0)
                continue;
            const Chart c = chart_.value(s.item);
            // A type 2 share counts only for a chart row of band 4, a type 3 share only for band
            // 12; a row since moved to another band is no longer deducted.
            if (c.nband != (s.ntype == 2 ? 4 : 12))
                continue;
            // The amount already carries its yearly weight from load(), so it must not be weighted
            // again. Shares that round to 0 or less get no row.
            const double amount = roundTo(nonEnterprise_.value(s.item) * s.nperc / 100.0, 0);
            if (amount <= 0)
                continue;
            MarginRow r;
            r.level1 = 3;
            r.npr = -1;
            r.ledger = c.cname;
            r.total = amount;
            m.rows << r;
        }
    }
    // Starts over and sums the whole list, deductions included; without level 3 rows the net
    // equals the gross.
    m.net = 0;
    for (const MarginRow& r : std::as_const(m.rows)) {
        m.net += r.signedTotal();
        m.hasDeductions = m.hasDeductions || r.level1 == 3;
    }

    const double divisor = e->size();
    m.grossPerUnit = per(m.gross, divisor, 0);
    m.netPerUnit = per(m.net, divisor, 0);
    // Both divisors are tested first, as this path does not go through per(). A gross of 32000
    // over 500 head at 8 DSE each gives 64 per head and 8 per DSE.
    if (livestock && e->head > 0 && e->dsePerHead > 0) {
        m.grossPerDse = roundTo(m.gross / e->head / e->dsePerHead, 0);
        m.netPerDse = roundTo(m.net / e->head / e->dsePerHead, 0);
    } else if (crop && e->paddockDse > 0) {
        // Per DSE of the crop's paddocks, as the comparison has it.
        m.grossPerDse = roundTo(m.gross / e->paddockDse, 0);
        m.netPerDse = roundTo(m.net / e->paddockDse, 0);
    }
    // With no income the percentage is 0.
    m.grossPercentOfIncome = per(m.gross * 100.0, m.income, 0);
    return m;
}

// Gives one numbered row per enterprise, in the order the year holds them. Only gross figures are
// taken, and build() fixes those before it looks at deductions.
QList<ComparisonRow> compareEnterprises(const MarginYear& year, Basis basis, const QString& areaWord)
{
    QList<ComparisonRow> out;
    int num = 0;
    for (const EnterpriseYear& e : year.enterprises()) {
        MarginOptions o;
        o.year = year.year();
        o.entYear = e.entid;
        o.basis = basis;
        const Margin m = year.build(o);
        ComparisonRow r;
        r.num = ++num;
        r.entname = store::cutText(e.cname, 20);
        r.nsize = e.size();
        // An unknown type letter becomes 0, which keeps it apart from the five known ones.
        r.lorp = e.lorp == QLatin1String("B") ? 1 : e.lorp == QLatin1String("T") ? 2 : e.lorp == QLatin1String("C") ? 3
            : e.lorp == QLatin1String("P")                                                                   ? 4
            : e.lorp == QLatin1String("O")                                                                   ? 5
                                                                                                             : 0;
        // The number is padded on the left to 10 characters so that the figures line up. With the
        // space after it, 9 of the 20 remain for the area word.
        if (e.isCrop())
            r.typeName = store::cutText(QStringLiteral("%1 %2").arg(e.area, 10, 'f', 3).arg(areaWord.trimmed()), 20);
        else if (e.isLivestock())
            r.typeName = store::cutText(QStringLiteral("%1 animals").arg(e.head, 10, 'f', 0), 20);
        r.gm = roundTo(m.gross, 0);
        r.income = roundTo(m.income, 0);
        r.income2 = m.grossPercentOfIncome;
        if (!e.isOther())
            r.dse = m.grossPerDse;
        // Both columns take the same per-unit figure; which one is filled depends on the type, so
        // head and area values never mix in a column.
        if (e.isLivestock())
            r.animal = m.grossPerUnit;
        if (e.isCrop())
            r.ha = m.grossPerUnit;
        out << r;
    }
    return out;
}

} // namespace tv::margins
