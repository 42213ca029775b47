#include "trading/recalc.h"
#include "trading/recalcbook.h"

#include "store/database.h"
#include "store/error.h"
#include "store/numbers.h"
#include "store/plancalendar.h"
#include "store/rowcursor.h"
#include "store/schema.h"
#include "businesssetup/enterprisearea.h"
#include "trading/recordio.h"
#include "trading/records.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace tv::trading {

RecalcOptions RecalcOptions::livestockMovementsExit()
{
    return {CleanUp::LivestockExit, true, SizeRefresh::Livestock, MovementSums::LivestockHead};
}

RecalcOptions RecalcOptions::cropMovementsExit()
{
    return {CleanUp::CropExit, true, SizeRefresh::LivestockAndProduce, MovementSums::AllBySize};
}

RecalcOptions RecalcOptions::transfersExit()
{
    return {CleanUp::TransfersExit, true, SizeRefresh::None, MovementSums::LivestockHead};
}

RecalcOptions RecalcOptions::afterImportOrCopy()
{
    return {CleanUp::EmptyTransfers, true, SizeRefresh::LivestockAndProduce, MovementSums::AllBySize};
}

RecalcOptions RecalcOptions::afterPlanYearAdded() { return {CleanUp::None, true, SizeRefresh::None, MovementSums::Keep}; }

using namespace recalcing;

namespace {

int removed(store::Database& db, const QString& sql)
{
    QSqlQuery q = db.exec(sql);
    return std::max(0, q.numRowsAffected());
}

// What the exit clears away decides what the recalculation sees.
void cleanUp(store::Database& db, CleanUp mode, RecalcResult& r)
{
    // A transfer of no head is empty whichever screen was left, so every exit
    // clears it with the marked and the sourceless ones. Each condition is the
    // one of a partial index, so nothing is scanned when nothing is to go.
    const auto deleteFrom = [](const char* table, const char* condition) {
        return QStringLiteral("DELETE FROM %1 WHERE %2").arg(QLatin1String(table), QLatin1String(condition));
    };
    const QString transfers = deleteFrom("transfers", store::kTransfersEveryExitRemoves);
    switch (mode) {
    case CleanUp::None:
        return;
    case CleanUp::LivestockExit:
        r.movementsRemoved += removed(db, deleteFrom("ltradmov", store::kMovementsLivestockExitRemoves));
        r.transfersRemoved += removed(db, transfers);
        return;
    case CleanUp::CropExit:
        // A produce line on a sales or purchase row without a value is an
        // unfinished line. A livestock line with head but no value yet is kept,
        // as the livestock exit keeps it.
        r.movementsRemoved += removed(db, deleteFrom("ltradmov", store::kMovementsCropExitRemoves));
        r.transfersRemoved += removed(db, transfers);
        return;
    case CleanUp::TransfersExit:
        r.transfersRemoved += removed(db, transfers);
        return;
    case CleanUp::EmptyTransfers:
        // qnt = 0 implies the every-exit condition, so its index serves here too.
        r.transfersRemoved += removed(db, QStringLiteral("DELETE FROM transfers WHERE qnt = 0"));
        return;
    }
}

// One subclass-year per base-year subclass and plan year, one
// account-year per account with such a subclass and plan year; nothing else.
void rebuildYearRows(Book& b, RecalcResult& r)
{
    const int first = b.years.first;
    // The base-year rows as they stand are the descriptors copied into every year.
    QList<SubclassYear> base;
    for (const SubclassYear& s : b.subs)
        if (s.nyear == first)
            base << s;

    QList<bool> keepSub(b.subs.size(), false);
    QList<bool> keepAccount(b.accounts.size(), false);
    // The base-year subclasses hold the opening trading accounts: never removed here.
    for (int i = 0; i < b.subs.size(); ++i)
        keepSub[i] = b.subs[i].nyear == first;

    for (const SubclassYear& d : base) {
        for (int q = 1; q <= b.years.count; ++q) {
            const int year = first + q - 1;
            const int key = subclassYearKey(q, d.ntradno);
            int i = b.subAt.value(key, -1);
            if (i < 0) {
                SubclassYear s;
                s.ntradno = d.ntradno;
                s.nyear = year;
                s.yrno = key;
                b.subs << s;
                keepSub << true;
                i = b.subs.size() - 1;
                b.subAt.insert(key, i);
                ++r.subclassYearsAdded;
            }
            SubclassYear& s = b.subs[i];
            s.ntradno = d.ntradno;
            s.nglid = d.nglid;
            s.cname = d.cname;
            s.calloc = d.calloc;
            s.clps = d.clps;
            s.nsc = d.nsc;
            s.npc = d.npc;
            s.entid = d.entid;
            s.nyear = year;
            s.ldelete = false;
            keepSub[i] = true;

            const int akey = accountYearKey(q, d.nglid);
            int j = b.accountAt.value(akey, -1);
            if (j < 0) {
                // A new account-year takes its type and rows from its
                // subclass, so the statements see it as an account at once.
                AccountYear a;
                a.nglid = d.nglid;
                a.nyear = year;
                a.nglidno = akey;
                a.clps = d.clps;
                a.nsc = d.nsc;
                a.npc = d.npc;
                b.accounts << a;
                keepAccount << true;
                j = b.accounts.size() - 1;
                b.accountAt.insert(akey, j);
                ++r.accountYearsAdded;
            }
            AccountYear& a = b.accounts[j];
            a.nglid = d.nglid;
            a.nyear = year;
            a.alloc = d.calloc;
            a.entid = d.entid;
            a.ldelete = false;
            keepAccount[j] = true;
        }
    }

    QList<SubclassYear> subs;
    for (int i = 0; i < b.subs.size(); ++i)
        if (keepSub[i])
            subs << b.subs[i];
        else
            ++r.subclassYearsRemoved;
    QList<AccountYear> accounts;
    for (int j = 0; j < b.accounts.size(); ++j)
        if (keepAccount[j])
            accounts << b.accounts[j];
        else
            ++r.accountYearsRemoved;
    b.subs = std::move(subs);
    b.accounts = std::move(accounts);
    b.index();
}

// The quantity multiplier of each movement.
int refreshSizes(store::Database& db, SizeRefresh mode)
{
    if (mode == SizeRefresh::None)
        return 0;
    int written = std::max(0, db.exec(QStringLiteral("UPDATE ltradmov SET nsize = 1 WHERE lorp IN ('B', 'T') AND nsize <> 1")).numRowsAffected());
    if (mode == SizeRefresh::LivestockAndProduce) {
        const businesssetup::EnterpriseAreas areas = businesssetup::EnterpriseAreas::load(db);
        QList<std::pair<qint64, double>> changed; // rid, new size
        QSqlQuery q = db.exec(QStringLiteral("SELECT rid, entid, nyear, nsize FROM ltradmov WHERE lorp IN ('C', 'P')"));
        while (q.next()) {
            // The area as the paddocks give it, to two decimals, so a crop's
            // produce numbers agree with its values.
            const double size = roundTo(areas.area(q.value(1).toInt(), q.value(2).toInt()), 2);
            if (size != q.value(3).toDouble())
                changed.append({q.value(0).toLongLong(), size});
        }
        io::RowWriter w(db, QStringLiteral("ltradmov"), {QStringLiteral("nsize")});
        for (const auto& [rid, size] : changed)
            w.update(rid, {size});
        written += changed.size();
    }
    return written;
}

void clearMovementSums(SubclassYear& s) { s.bpurchn = s.bpurchv = s.bsalen = s.bsalev = s.bdeathn = s.bratn = s.bratv = 0; }

// The live movements summed by subclass-year and movement code, in one pass
// over the table in stored order (each sum adds its movements in that order,
// as SQL's sum over the (yrno, nglid) index does), in the order of the key.
struct MovementSum {
    int yrno = 0, code = 0;
    double headQnt = 0, headAmt = 0; // livestock movements only
    double sizedQnt = 0, amt = 0;    // every movement, number x `nsize`
    double qnt = 0;                  // every movement, as entered
};

QList<MovementSum> readMovementSums(store::Database& db)
{
    QHash<std::pair<int, int>, qsizetype> at;
    QList<MovementSum> out;
    store::RowCursor q(db, QStringLiteral("SELECT yrno, nglid, lorp IN ('B', 'T'), qnt, amt, qnt * nsize FROM ltradmov "
                                          "WHERE ldelete = 0 AND nglid >= -3 AND nglid <> 0"));
    while (q.next()) {
        const std::pair<int, int> key{int(q.integer(0)), int(q.integer(1))};
        auto it = at.find(key);
        if (it == at.end()) {
            it = at.insert(key, out.size());
            out << MovementSum{key.first, key.second};
        }
        MovementSum& m = out[*it];
        const double qnt = q.number(3), amt = q.number(4);
        if (q.integer(2) != 0) {
            m.headQnt += qnt;
            m.headAmt += amt;
        }
        m.sizedQnt += q.number(5);
        m.amt += amt;
        m.qnt += qnt;
    }
    std::sort(out.begin(), out.end(),
              [](const MovementSum& a, const MovementSum& b) { return std::pair{a.yrno, a.code} < std::pair{b.yrno, b.code}; });
    return out;
}

// Purchases, sales, deaths and rations of the subclass-years.
// A movement on a sales or purchase row is a sale when the row's cash sign is
// 1; with any other sign, or when the row no longer exists, a purchase.
void sumMovements(store::Database& db, Book& b, const QList<MovementSum>& sums, MovementSums mode)
{
    if (mode == MovementSums::Keep)
        return;
    const bool all = mode == MovementSums::AllBySize;
    // By head, produce subclass-years keep the sums the crop exit made and
    // livestock ones are made from the livestock movements; one of an account
    // saved without a type is made from every movement, number x `nsize`, as
    // the crop exit makes it, so that no exit loses or repeats its sums. A sum
    // is only ever added to a subclass-year cleared first, or each run would
    // add it again.
    auto byHead = [all](const SubclassYear& s) { return !all && s.isLivestock(); };
    auto kept = [all](const SubclassYear& s) { return !all && s.clps == QLatin1String("P"); };
    for (SubclassYear& s : b.subs)
        if (!kept(s))
            clearMovementSums(s);
    QHash<int, bool> receipt; // chart row -> its cash sign is 1
    QSqlQuery chart = db.exec(QStringLiteral("SELECT nglid, npr FROM nominal ORDER BY rid"));
    while (chart.next())
        if (!receipt.contains(chart.value(0).toInt()))
            receipt.insert(chart.value(0).toInt(), chart.value(1).toInt() == 1);
    for (const MovementSum& m : sums) {
        const int code = m.code;
        if (code == FedOut)
            continue;
        SubclassYear* s = b.sub(m.yrno);
        if (!s)
            continue; // its subclass is gone: the movement counts nowhere
        if (kept(*s))
            continue; // a produce subclass-year: its sums stand as the crop exit left them
        const bool head = byHead(*s);
        const double n = head ? m.headQnt : m.sizedQnt, v = head ? m.headAmt : m.amt;
        if (code == Deaths) {
            s->bdeathn += n;
        } else if (code == Rations) {
            s->bratn += n;
            s->bratv += v;
        } else if (receipt.value(code, false)) {
            s->bsalen += n;
            s->bsalev += v;
        } else {
            s->bpurchn += n;
            s->bpurchv += v;
        }
    }
    for (SubclassYear& s : b.subs) {
        for (double* n : {&s.bpurchn, &s.bsalen, &s.bdeathn, &s.bratn})
            *n = number(*n);
        for (double* v : {&s.bpurchv, &s.bsalev, &s.bratv})
            *v = money(*v);
    }
}

// Transfers in and out, births or harvest allocated to subclasses.
void sumTransfers(Book& b)
{
    for (SubclassYear& s : b.subs)
        s.btinn = s.btinv = s.btoutn = s.btoutv = 0;
    for (AccountYear& a : b.accounts)
        a.bbthnout = 0;
    QSet<int> allocated; // account-years with births or harvest given to subclasses
    for (const TransferLine& t : b.transfers) {
        if (t.subfrom > 0) {
            if (SubclassYear* s = b.sub(t.yrnof)) {
                s->btoutn += t.qnt;
                s->btoutv += t.amount;
            }
        } else if (t.subfrom < 0) {
            // The pool's key is q x 10000 - 1; its account-year q x 10000 + account.
            const int key = t.yrnof + 1 + t.tradfrom;
            if (AccountYear* a = b.account(key); a && t.qnt != 0) {
                a->bbthnout += t.qnt;
                allocated.insert(b.accountAt.value(key));
            }
        } else {
            continue; // no source: counts nowhere (every exit removes such rows)
        }
        if (SubclassYear* s = b.sub(t.yrnot)) {
            s->btinn += t.qnt;
            s->btinv += t.amount;
        }
    }
    // One births rule for every caller: once any births or harvest are given
    // to subclasses, the year's births are the number given.
    for (int j : std::as_const(allocated))
        b.accounts[j].bbthn = b.accounts[j].bbthnout = number(b.accounts[j].bbthnout);
}

// Produce fed out leaves its subclass like a transfer out, number and
// value (the quantity fed, not multiplied by the area); the receiving
// livestock account is not touched.
void sumFedOut(Book& b, const QList<MovementSum>& sums)
{
    for (const MovementSum& m : sums)
        if (m.code == FedOut)
            if (SubclassYear* s = b.sub(m.yrno)) {
                s->btoutn += m.qnt;
                s->btoutv += m.amt;
            }
    for (SubclassYear& s : b.subs) {
        s.btinn = number(s.btinn);
        s.btoutn = number(s.btoutn);
        s.btinv = money(s.btinv);
        s.btoutv = money(s.btoutv);
    }
}

double subclassNet(const SubclassYear& s)
{
    return s.bopenn + s.bpurchn + s.btinn - s.bsalen - s.bdeathn - s.bratn - s.btoutn;
}

// Each subclass's closing number rolls into the next year's opening,
// valued at the year's average closing values, which carry into a next year
// that has none of its own.
void rollSubclasses(Book& b)
{
    const int first = b.years.first, n = b.years.count;
    for (SubclassYear& s : b.subs)
        if (s.nyear > first)
            s.bopenn = 0;

    // The movement of each subclass in each plan year (the base year with its opening).
    QHash<int, QList<double>> net;
    QList<int> order; // the base-year subclasses, in stored order
    for (const SubclassYear& s : b.subs)
        if (s.nyear == first && !net.contains(s.ntradno.value)) {
            net.insert(s.ntradno.value, QList<double>(n, 0.0));
            order << s.ntradno.value;
        }
    for (const SubclassYear& s : b.subs) {
        const int offset = s.nyear - first;
        auto it = net.find(s.ntradno.value);
        if (it != net.end() && offset >= 0 && offset < n)
            (*it)[offset] += subclassNet(s);
    }

    for (int id : std::as_const(order)) {
        const QList<double>& years = net[id];
        double closing = 0;
        for (int q = 1; q <= n; ++q) {
            closing += years[q - 1];
            SubclassYear* next = b.sub(subclassYearKey(q + 1, SubclassId(id)));
            if (!next)
                continue;
            const SubclassYear* now = b.sub(subclassYearKey(q, SubclassId(id)));
            const double am = now ? now->bclosavem : 0, at = now ? now->bclosavet : 0;
            next->bopenn = number(closing);
            next->bopenvm = whole(next->bopenn * am);
            next->bopenvt = whole(next->bopenn * at);
            if (!(next->bclosavem > 0))
                next->bclosavem = am;
            if (!(next->bclosavet > 0))
                next->bclosavet = at;
        }
    }
    for (SubclassYear& s : b.subs)
        s.bclosn = number(subclassNet(s));
}

// The account-years: sums of their subclass-years, births, closing
// number, closing values and trading profit, each year's closing becoming the
// next year's opening.
void totalAccounts(Book& b)
{
    auto key = [](int account, int year) { return (qint64(account) << 32) | quint32(year); };
    QHash<qint64, SubclassYear> sums; // figures summed per account and year
    for (const SubclassYear& s : b.subs) {
        SubclassYear& t = sums[key(s.nglid.value, s.nyear)];
        t.bopenn += s.bopenn;
        t.bopenvm += s.bopenvm;
        t.bopenvt += s.bopenvt;
        t.bpurchn += s.bpurchn;
        t.bpurchv += s.bpurchv;
        t.btinn += s.btinn;
        t.btinv += s.btinv;
        t.bsalen += s.bsalen;
        t.bsalev += s.bsalev;
        t.bdeathn += s.bdeathn;
        t.bratn += s.bratn;
        t.bratv += s.bratv;
        t.btoutn += s.btoutn;
        t.btoutv += s.btoutv;
    }
    for (AccountYear& a : b.accounts) {
        const SubclassYear t = sums.value(key(a.nglid.value, a.nyear));
        a.bopenn = number(t.bopenn);
        a.bopenvm = money(t.bopenvm);
        a.bopenvt = money(t.bopenvt);
        a.bpurchn = number(t.bpurchn);
        a.bpurchv = money(t.bpurchv);
        a.btinn = number(t.btinn);
        a.btinv = money(t.btinv);
        a.bsalen = number(t.bsalen);
        a.bsalev = money(t.bsalev);
        a.bdeathn = number(t.bdeathn);
        a.bratn = number(t.bratn);
        a.bratv = money(t.bratv);
        a.btoutn = number(t.btoutn);
        a.btoutv = money(t.btoutv);
    }

    // Each account's years in ascending order, so that a year's closing is
    // rolled into the next year before that year is closed.
    QList<int> order(b.accounts.size());
    for (int j = 0; j < order.size(); ++j)
        order[j] = j;
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        const AccountYear &a = b.accounts[x], &c = b.accounts[y];
        return a.nglid != c.nglid ? a.nglid < c.nglid : a.nyear < c.nyear;
    });
    for (int j : std::as_const(order)) {
        AccountYear& a = b.accounts[j];
        const double k = number(a.bopenn + a.bpurchn + a.btinn + a.bbthn - a.bbthnout - a.bsalen - a.bdeathn - a.bratn - a.btoutn);
        a.bclosn = k;
        a.bclosvman = whole(k * a.bclosavem);
        a.bclosvtax = whole(k * a.bclosavet);
        a.bplman = money(a.bsalev + a.bratv + a.btoutv + a.bclosvman - a.bopenvm - a.bpurchv - a.btinv);
        a.bpltax = money(a.bsalev + a.bratv + a.btoutv + a.bclosvtax - a.bopenvt - a.bpurchv - a.btinv);
        if (AccountYear* next = b.account(a.nglidno + kKeyStep)) {
            next->bopenn = k;
            next->bopenvm = a.bclosvman;
            next->bopenvt = a.bclosvtax;
            if (!(next->bclosavem > 0.009))
                next->bclosavem = a.bclosavem;
            if (!(next->bclosavet > 0.009))
                next->bclosavet = a.bclosavet;
        }
    }
}

} // namespace

RecalcResult recalculateTrading(store::Database& db, const RecalcOptions& options)
{
    RecalcResult r;
    store::Transaction tx(db);
    cleanUp(db, options.cleanUp, r);
    Book b = load(db, true);
    r.rowsWritten += refreshSizes(db, options.sizes);
    if (options.rebuildYearRows)
        rebuildYearRows(b, r);
    const QList<MovementSum> sums = readMovementSums(db);
    sumMovements(db, b, sums, options.sums);
    sumTransfers(b);
    sumFedOut(b, sums);
    rollSubclasses(b);
    totalAccounts(b);
    save(db, b, r);
    tx.commit();
    return r;
}

RecalcResult rebuildTradingYearRows(store::Database& db)
{
    RecalcResult r;
    store::Transaction tx(db);
    Book b = load(db, false);
    rebuildYearRows(b, r);
    save(db, b, r);
    tx.commit();
    return r;
}

} // namespace tv::trading
