#include "engine/walk.h"

#include "engine/plan.h"
#include "engine/profit.h"
#include "store/database.h"
#include "store/numbers.h"

#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace tv::engine {

double monthlyReplacementCost(const Plan& plan, const QList<fixedassets::AssetFigures>& figures)
{
    double total = 0;
    for (const fixedassets::AssetFigures& f : figures)
        total += std::max(0.0, f.replaceNext - f.replacement);
    return truncTo(total / 12.0, 0);
}

namespace {

// The fill of a year's month table; `spread` is told of every amount spread
// over it, after the table has taken it.
template <class Spread>
MonthTable fillWith(const Plan& plan, int year, const MonthOptions& o, double tax,
                    const QList<fixedassets::AssetFigures>& figures, const YearInterest* interest, const GstTable* gst,
                    Spread&& spread)
{
    const Settings& s = plan.settings;
    MonthTable t = emptyMonthTable(plan, year);
    if (o.settleGst && gst)
        settleGst(t, plan, *gst);
    if (plan.isLaterYear(year)) {
        if (o.replacement && s.replacementCosts && s.replacementRow > 0 && s.inflationRate > 0)
            t.setAll(s.replacementRow, monthlyReplacementCost(plan, figures));
        if (o.tax && s.taxRow > 0) {
            t.setAll(s.taxRow, 0);
            t.setMonth(s.taxRow, s.taxMonth, tax);
        }
    }
    auto add = [&](int nglid, int code, double amount) {
        t.spread(nglid, code, amount);
        spread(nglid, code, amount);
    };
    forEachLine(plan, year, interest, [&](const CashLine& l) {
        const MonthRow* r = t.row(l.nglid);
        if (!r)
            return;
        // Unsigned on its row: a line whose own sign differs from its row's
        // enters the row negated, so the bank moves by amt x the line's npr.
        const double rowSign = r->npr < 0 ? -1.0 : 1.0;
        add(l.nglid, l.nmth, l.amt * l.npr * rowSign);
    });
    for (const PlanMovement& m : plan.movements)
        if (m.nyear == year && m.nglid > 0)
            add(m.nglid, m.mth, m.amt);
    return t;
}

} // namespace

MonthTable fillYear(const Plan& plan, int year, const MonthOptions& o, double tax,
                    const QList<fixedassets::AssetFigures>& figures, const YearInterest* interest, const GstTable* gst)
{
    return fillWith(plan, year, o, tax, figures, interest, gst, [](int, int, double) {});
}

const YearWalk* Walk::year(int y) const
{
    for (const YearWalk& w : years)
        if (w.year == y)
            return &w;
    return nullptr;
}

double Walk::openingOf(const Plan& plan, int y) const
{
    if (y <= plan.settings.firstYear)
        return plan.settings.openbal;
    const YearWalk* before = year(y - 1);
    return before ? before->closing : 0;
}

namespace {

double incomeOf(const Plan& plan, const MonthTable& t)
{
    double income = 0;
    for (const MonthRow& r : t.rows)
        if (r.band == 1)
            income += r.total();
    for (int row : plan.otherIncomeRows)
        if (const MonthRow* r = t.row(row); row > 0 && r && r->band == 3)
            income += r->total();
    for (int account : plan.enterpriseAccountRows) {
        const ChartRow* a = plan.row(account);
        if (account <= 0 || !a || a->npc <= 0)
            continue;
        if (const MonthRow* r = t.row(a->npc))
            income -= r->total();
    }
    return income;
}

// Interest on a balance for one month at a rate in percent x 1000 a year.
double monthInterest(double balance, int rate)
{
    return std::fabs(truncTo(balance * rate / 1200000.0, 0));
}

// What every pass of the walk over one year starts from: only the tax and
// the interest differ between passes, so the year's month table and the
// profit of its lines are worked out once. The tax enters one cell, the tax
// month of the tax row, before the amounts spread over that cell; those
// amounts are kept in order so that each pass adds them up as a fill of the
// table with its tax would.
struct YearStart {
    MonthTable table; // as filled with a tax of 0
    Profit profit;    // later years: without the computed interest lines
    bool taxRow = false;
    QList<double> taxCell; // the amounts spread over the tax cell, in order

    YearStart(const Plan& plan, int year, const QList<fixedassets::AssetFigures>& figures)
    {
        const Settings& s = plan.settings;
        const bool later = plan.isLaterYear(year);
        const YearInterest none;
        const bool taxed = later && s.taxRow > 0;
        table = fillWith(plan, year, MonthOptions::report(), 0, figures, later ? &none : nullptr, nullptr,
                         [&](int nglid, int code, double amount) {
                             if (!taxed || nglid != s.taxRow)
                                 return;
                             store::forEachTimingMonth(code, [&](int m) {
                                 if (m == s.taxMonth)
                                     taxCell << amount;
                             });
                         });
        if (taxed) {
            profit = profitBeforeInterest(plan, year, figures);
            taxRow = table.row(s.taxRow) != nullptr;
        }
    }

    // The table of a pass: the tax in its cell, then what the cell holds.
    MonthTable withTax(const Settings& s, double tax) const
    {
        MonthTable t = table;
        if (taxRow) {
            double v = tax;
            for (double a : taxCell)
                v += a;
            t.row(s.taxRow)->m[s.taxMonth - 1] = v;
        }
        return t;
    }
};

// One pass over every plan year; `estimate` is the interest the tax of each
// later year is worked out with (the previous pass's).
QList<YearWalk> onePass(const Plan& plan, const QList<YearInterest>& estimate, const QList<YearStart>& starts)
{
    const Settings& s = plan.settings;
    const bool overdraftOn = s.overdraftRow > 0 && plan.row(s.overdraftRow);
    const bool creditOn = s.creditRow > 0 && plan.row(s.creditRow) && s.creditRow != s.overdraftRow;
    QList<YearWalk> out;
    double opening = s.openbal;
    for (int q = 1; q <= plan.years(); ++q) {
        const int y = plan.settings.firstYear + q - 1;
        const bool later = q > 1;
        const YearStart& start = starts[q - 1];
        YearWalk w;
        w.year = y;
        w.opening = opening;
        if (later && s.taxRow > 0) {
            Profit p = start.profit;
            addInterestProfit(p, plan, y, estimate[q - 1]);
            w.tax = taxOn(s, p.total());
        }
        MonthTable t = start.withTax(s, w.tax);
        double bal = opening;
        for (int k = 1; k <= 12; ++k) {
            if (later) {
                if (overdraftOn && bal < 0) {
                    const double i = monthInterest(bal, s.overdraftRate);
                    w.interest.overdraft[k - 1] = i;
                    if (MonthRow* r = t.row(s.overdraftRow))
                        r->m[k - 1] += r->npr < 0 ? i : -i;
                    w.interestPaid -= i;
                }
                if (creditOn && bal > 0) {
                    const double i = monthInterest(bal, s.creditRate);
                    w.interest.credit[k - 1] = i;
                    if (MonthRow* r = t.row(s.creditRow))
                        r->m[k - 1] += r->npr < 0 ? -i : i;
                }
            }
            bal += t.net(k);
            w.balance[k - 1] = bal;
        }
        w.closing = bal;
        w.income = incomeOf(plan, t);
        opening = bal;
        out << w;
    }
    return out;
}

} // namespace

Walk walkInterest(const Plan& plan)
{
    Walk walk;
    const int n = plan.years();
    if (n <= 0)
        return walk;
    QList<YearStart> starts;
    starts.reserve(n);
    for (int q = 1; q <= n; ++q) {
        const int y = plan.settings.firstYear + q - 1;
        starts.emplace_back(plan, y, assetFiguresOf(plan, y));
    }
    QList<YearInterest> estimate(n);
    for (int pass = 1; pass <= kMaxWalkPasses; ++pass) {
        walk.years = onePass(plan, estimate, starts);
        walk.passes = pass;
        bool same = true;
        for (int q = 0; q < n; ++q) {
            if (!(walk.years[q].interest == estimate[q]))
                same = false;
            estimate[q] = walk.years[q].interest;
        }
        if (same)
            break;
    }
    return walk;
}

namespace {
bool sameLine(const store::BudgetLine& a, const store::BudgetLine& b)
{
    return a.nglid == b.nglid && a.npr == b.npr && a.nyear == b.nyear && a.entid == b.entid && a.nband == b.nband &&
           a.descp == b.descp && a.qnt == b.qnt && sameAmount(a.amt, b.amt, 2) && a.nmth == b.nmth && a.paddid == b.paddid &&
           a.nca == b.nca && !b.ldelete;
}
} // namespace

bool storeWalk(store::Database& db, const Plan& plan, const Walk& walk)
{
    const Settings& s = plan.settings;
    // What is stored now of the computed lines, by row, year and month.
    QHash<qint64, QList<const store::BudgetLine*>> storedAt;
    auto slot = [](int nglid, int year, int m) { return (qint64(nglid) * 10000 + year) * 100 + m; };
    for (const store::BudgetLine& l : plan.lines)
        if (plan.isLaterYear(l.nyear) && isComputedInterestLine(s, l))
            storedAt[slot(l.nglid, l.nyear, l.nmth)] << &l;

    QList<store::BudgetLine> inserts, updates;
    QList<qint64> removals;
    for (const YearWalk& w : walk.years) {
        if (!plan.isLaterYear(w.year))
            continue;
        for (store::BudgetLine want : interestLinesOf(plan, w.year, w.interest)) {
            const QList<const store::BudgetLine*> have = storedAt.value(slot(want.nglid, want.nyear, want.nmth));
            if (have.isEmpty()) {
                inserts << want;
                continue;
            }
            for (int i = 1; i < have.size(); ++i)
                removals << have[i]->rid;
            if (!sameLine(want, *have.first())) {
                want.rid = have.first()->rid;
                want.num = have.first()->num;
                updates << want;
            }
        }
    }

    struct YearRow { qint64 rid = 0; double closebal = 0, interest = 0, income = 0; };
    QHash<int, YearRow> stored;
    {
        QSqlQuery q = db.exec(QStringLiteral("SELECT rid, year, closebal, interest, income FROM balyear ORDER BY rid"));
        while (q.next())
            if (!stored.contains(q.value(1).toInt()))
                stored.insert(q.value(1).toInt(), {q.value(0).toLongLong(), q.value(2).toDouble(), q.value(3).toDouble(), q.value(4).toDouble()});
    }
    QList<const YearWalk*> yearWrites;
    for (const YearWalk& w : walk.years) {
        const auto it = stored.constFind(w.year);
        if (it == stored.cend() || !sameAmount(it->closebal, w.closing, 2) || !sameAmount(it->interest, w.interestPaid, 2) ||
            !sameAmount(it->income, w.income, 2))
            yearWrites << &w;
    }
    const QVariant num12 = db.scalar(QStringLiteral("SELECT num12 FROM general ORDER BY rid LIMIT 1"));
    const bool carry = !walk.years.isEmpty() && (!num12.isValid() || num12.isNull() || !sameAmount(num12.toDouble(), walk.carried(), 2));

    if (inserts.isEmpty() && updates.isEmpty() && removals.isEmpty() && yearWrites.isEmpty() && !carry)
        return false;

    // Worked out from the plan, not entered: the backup flag stays as it is.
    const quint64 before = db.changeCount();
    store::Transaction t(db, store::Transaction::LeavesChangeFlag);
    QList<qint64> written; // rows of items
    for (qint64 rid : removals) {
        db.exec(QStringLiteral("DELETE FROM items WHERE rid=?"), {rid});
        written << rid;
    }
    for (const store::BudgetLine& l : updates) {
        store::updateBudgetLine(db, l);
        written << l.rid;
    }
    if (!inserts.isEmpty()) {
        // In one block from the allocator, through one prepared statement.
        store::insertBudgetLines(db, inserts);
        QList<int> nums;
        for (const store::BudgetLine& l : inserts)
            nums << l.num;
        QSqlQuery q = db.exec(QStringLiteral("SELECT rid FROM items WHERE num IN (SELECT value FROM json_each(?))"),
                              {store::jsonNumbers(nums)});
        while (q.next())
            written << q.value(0).toLongLong();
    }
    for (const YearWalk* w : yearWrites) {
        const QVariantMap v{{"year", w->year}, {"closebal", w->closing}, {"interest", w->interestPaid}, {"income", w->income}};
        if (const auto it = stored.constFind(w->year); it != stored.cend())
            db.update(QStringLiteral("balyear"), it->rid, v);
        else
            db.insert(QStringLiteral("balyear"), v);
    }
    if (carry)
        db.exec(QStringLiteral("UPDATE general SET num12=?"), {walk.carried()});
    // Of what the plan reads only these lines have changed (`balyear` and the
    // carried balance it does not read): the kept lines take them, and the
    // kept plan takes the kept lines.
    store::keepLinesWritten(db, before, written);
    keepPlanLinesWritten(db, before);
    t.commit();
    return true;
}

} // namespace tv::engine
