// The run's steps over the accounts: banks, trading accounts, the asset
// register, customers and suppliers, pays, and the last entry.
#include "accounting/run.h"

#include "store/numbers.h"
#include "store/tabledef.h"

#include <QLocale>

namespace tv::accounting {

// Two passes fill the totals. Every entry taken moves rec or pay, but in the second pass bchange
// moves only when nstateno is set. From an opening 1,000, a live receipt of 300 with nstateno 0
// and a live payment of 200 with nstateno 4 give a closing 1,100 and a bchange of -200.
void Run::bankAccounts()
{
    // Inactive accounts keep their stored totals: only active ones are reset, so
    // only active ones are counted, and two runs give the same figures.
    for (BankRow& b : banks.rows)
        if (b.active)
            b.rec = b.pay = b.bchange = 0;
    // Null stands for no account number, a number that is not found, or an inactive account, and
    // both passes skip the entry.
    auto target = [this](const XtionRow& x) -> BankRow* {
        if (x.nbankacc == 0)
            return nullptr;
        BankRow* b = bank(x.nbankacc);
        return b && b->active ? b : nullptr;
    };
    for (const XtionRow& x : xtion.rows)
        if (current(x) && upTo(x.dentrydate) && x.ncancelno > 20000)
            if (BankRow* b = target(x)) {
                // Here every type that is not a receipt counts as a payment, while the second pass
                // ignores types that are neither.
                if (cs(x.ctype) == 1) {
                    b->rec += x.bentryamt;
                    b->bchange += x.bentryamt;
                } else {
                    b->pay += x.bentryamt;
                    b->bchange -= x.bentryamt;
                }
            }
    for (const XtionRow& x : xtion.rows)
        if (current(x) && upTo(x.dentrydate) && live(x))
            if (BankRow* b = target(x)) {
                if (isReceiptType(x.ctype)) {
                    b->rec += x.bentryamt;
                    if (x.nstateno > 0)
                        b->bchange += x.bentryamt;
                } else if (isPaymentType(x.ctype)) {
                    b->pay += x.bentryamt;
                    if (x.nstateno > 0)
                        b->bchange -= x.bentryamt;
                }
            }
    for (BankRow& b : banks.rows)
        if (b.active)
            b.bclosbal = b.bopenbal + b.rec - b.pay;
}

// Figures flow from item lines to subclasses, from subclasses to accounts, and from accounts to
// profit. Each stage reads what the one before it stored, so the loops cannot be reordered.
void Run::tradingAccounts()
{
    // Only purchases and sales are rebuilt from the lines. Opening figures, transfers, deaths and
    // rations are used as the rows hold them.
    for (TradRow& t : trad.rows)
        t.bpurchv = t.bpurchn = t.bsalev = t.bsalen = 0;
    for (const LineRow& l : items.rows) {
        if (!current(l) || l.ntrad <= 0 || l.nitype >= 17 || !upTo(l.didate))
            continue;
        TradRow* t = sub(l.ntrad);
        if (!t)
            continue;
        const NominalRow* n = nom(l.nglid);
        // A line whose chart row is not found counts as a purchase.
        if (n && n->npr > 0) {
            t->bsalev += l.bamount;
            t->bsalen += l.biqnt;
        } else {
            t->bpurchv += l.bamount;
            t->bpurchn += l.biqnt;
        }
        t->lused = true;
    }
    for (TradRow& t : trad.rows) {
        // An average that is already set is kept. Otherwise 1,000 over 3 head gives 333.3333, and
        // a zero opening number never reaches the division.
        if (t.bclosavem == 0 && t.bopenn > 0)
            t.bclosavem = roundTo(t.bopenvm / t.bopenn, 4);
        // For example 100 opening + 20 bought + 5 in - 30 sold - 2 deaths - 1 ration - 4 out = 88.
        t.bclosn = t.bopenn + t.bpurchn + t.btinn - t.bsalen - t.bdeathn - t.bratn - t.btoutn;
    }

    QList<int> accounts;
    // Collects at most 999 accounts, in chart order. An account left out keeps its stored totals,
    // though the profit loop further down still works on it.
    for (const NominalRow& n : nominal.rows)
        if (n.active && n.nband == 5 && accounts.size() < 999)
            accounts << n.nglid;

    // Must come before the account totals, which read bbthn. The numbers are added to what the row
    // holds on entry, as this method does not clear it.
    for (const LineRow& l : items.rows)
        if (current(l) && l.nitype == 20 && upTo(l.didate))
            if (TradplRow* a = account(l.nglid))
                a->bbthn += l.biqnt;

    for (int id : accounts) {
        TradplRow* a = account(id);
        if (!a)
            continue;
        TradSums s;
        double closeValue = 0;
        for (const TradRow& t : trad.rows) {
            if (t.nglid != id)
                continue;
            s.bopenvm += t.bopenvm; s.bopenvt += t.bopenvt; s.bopenn += t.bopenn;
            s.bpurchv += t.bpurchv; s.bpurchn += t.bpurchn; s.btinv += t.btinv; s.btinn += t.btinn;
            s.bsalev += t.bsalev; s.bsalen += t.bsalen; s.bdeathn += t.bdeathn; s.bratv += t.bratv;
            s.bratn += t.bratn; s.btoutv += t.btoutv; s.btoutn += t.btoutn; s.bclosn += t.bclosn;
            // Rounding at every subclass makes the account value a sum of whole cents: 3 head at
            // 333.3333 add 1,000.00.
            closeValue = roundTo(closeValue + t.bclosn * t.bclosavem, 2);
        }
        a->bopenvm = s.bopenvm; a->bopenvt = s.bopenvt; a->bopenn = s.bopenn;
        a->bpurchv = s.bpurchv; a->bpurchn = s.bpurchn; a->btinv = s.btinv; a->btinn = s.btinn;
        a->bsalev = s.bsalev; a->bsalen = s.bsalen; a->bdeathn = s.bdeathn; a->bratv = s.bratv; a->bratn = s.bratn;
        // Unlike the totals above, these two are added to what the account already holds.
        a->btoutv += s.btoutv;
        a->btoutn += s.btoutn;
        a->bclosn = s.bclosn + a->bbthn - a->bbthnout;
        // With subclasses of 88 head worth 13,200, bbthn 10, bbthnout 4 and bbthavem 100, the
        // account closes at 94 head worth 13,800, an average of 146.8085.
        a->bclosvman = roundTo(closeValue + (a->bbthn - a->bbthnout) * a->bbthavem, 2);
        a->bclosavem = a->bclosn != 0 ? roundTo(a->bclosvman / a->bclosn, 4) : 0;
    }

    for (TradplRow& a : tradpl.rows) {
        const NominalRow* n = nom(a.nglid);
        const QString clps = n ? n->clps.trimmed() : QString();
        const double out = a.bsalev + a.bratv + a.btoutv;
        const double net = out - a.bpurchv - a.btinv;
        const double numberIn = a.bopenn + a.bpurchn + a.bbthn;
        // Opening, purchases and bbthn make up the tax cost: 100 head at 5,000 and 50 bought for
        // 4,000 average 60. Transfers in are left out of both the cost and the number.
        const double costIn = a.bopenvt + a.bpurchv + a.bbthavet * a.bbthn;
        if (a.bclosavet == 0)
            a.bclosavet = numberIn != 0 ? roundTo(costIn / numberIn, 4) : 0;
        // Class "V" closes at the cost not yet taken out, other classes at average times closing
        // number.
        a.bclosvtax = roundTo(clps == QLatin1String("V") ? costIn - out : a.bclosavet * a.bclosn, 2);
        // Profit is closing value plus net outgoings less opening value: 13,200 + 2,000 - 11,000 =
        // 4,200.
        a.bplman = roundTo(a.bclosvman + net - a.bopenvm, 2);
        a.bpltax = roundTo(a.bclosvtax + net - a.bopenvt, 2);
        // Class "S" replaces the tax figures just worked out with ones from the share records, and
        // leaves bplman alone. Without matching shares, both tax value and tax profit become zero.
        if (clps == QLatin1String("S")) {
            double held = 0, gains = 0;
            for (const ShareRow& h : shares.rows) {
                if (h.ldelete || h.nnom != a.nglid)
                    continue;
                held += (h.pnum - h.svalue) * h.pvalue;
                // Gains are counted only when num38 is 1: 100 sold at 7 with a pvalue of 5 add
                // 200.
                if (gen().num38 == 1)
                    for (const ShareSoldRow& s : sharessold.rows)
                        if (!s.ldelete && s.ntradno == h.ntradno && upTo(s.dsold))
                            gains += s.nsold * (s.vsold - h.pvalue);
            }
            a.bclosvtax = roundTo(held, 2);
            a.bpltax = roundTo(gains, 2);
            a.bclosavet = a.bclosn != 0 ? roundTo(a.bclosvtax / a.bclosn, 4) : 0;
        } else if (clps == QLatin1String("V")) {
            a.bplman = 0;
            a.bpltax = 0;
        }
    }
}

// Clears what earlier entries wrote, replays the item lines, then marks as deleted the assets that
// no line filled in again. A purchase whose line was cancelled drops out of the register this way.
void Run::assetRegister()
{
    const QDate dbooks = gen().dbooks;
    for (AssetRow& a : assets.rows) {
        if (a.ldelete)
            continue;
        // Only purchases from dbooks up to the run date are cleared. Older assets keep their
        // stored cost, since their lines may not be among the items.
        if (a.dpurdate.isValid() && dbooks.isValid() && a.dpurdate >= dbooks && a.dpurdate <= cdate_) {
            a.dpurdate = QDate();
            a.bpurvalue = 0;
            a.nnom = 0;
            a.lused = a.sold = false;
        }
        if (a.active) {
            a.dsaledate = QDate();
            a.bsalevalue = a.bplmsold = a.bpltsold = 0;
            a.lused = a.sold = false;
        }
    }
    for (const LineRow& l : items.rows) {
        if (l.nassrecord <= 0 || l.cancelled || !upTo(l.didate))
            continue;
        AssetRow* a = asset(l.nassrecord);
        if (!a)
            continue;
        // The sign picks the side: above zero is a purchase, anything else a sale, so a line of
        // -5,000 is stored as a sale value of 5,000.
        if (l.bamount > 0) {
            a->bpurvalue = l.bamount;
            a->dpurdate = l.didate;
            a->nnom = l.nglid;
            a->lused = true;
            // Assets bought before dbooks keep their written-down values and accumulated
            // depreciation.
            if (l.didate.isValid() && dbooks.isValid() && l.didate >= dbooks) {
                a->bwdvman = a->bwdvtax = l.bamount;
                a->baccman = a->bacctax = 0;
            }
        } else {
            a->bsalevalue = -l.bamount;
            a->dsaledate = l.didate;
            a->nnom = l.nglid;
            a->lused = a->sold = true;
        }
    }
    for (AssetRow& a : assets.rows)
        if (!a.ldelete && a.nnom == 0)
            a.ldelete = true;
    reindex();
}

void Run::clearedPayments()
{
    // Adds up, per payment number, the entries that name it in invpaid. If 400 and 250 name
    // payment 57, its invchosen becomes 650, and a payment that no entry names is set back to 0.
    QHash<int, double> cleared;
    for (const XtionRow& x : xtion.rows)
        if (x.invpaid != 0)
            cleared[x.invpaid] += x.bentryamt;
    for (XtionRow& x : xtion.rows)
        if (current(x) && live(x) && isPayment910(x.ctype) && upTo(x.dentrydate))
            x.invchosen = roundTo(cleared.value(x.nentryno), 2);
}

void Run::customersAndSuppliers()
{
    for (CustRow& c : cust.rows) {
        if (c.active) {
            c.bonacct = c.redonacc = c.prevonacc;
            c.bowing = c.reduceopen = 0;
            c.lused = false;
        }
    }
    // Comes after the reset, which would wipe the flag. An inactive account is marked here only
    // for its opening balance.
    for (CustRow& c : cust.rows)
        if ((c.active && c.ncustid < 3) || c.bopenbal != 0 || (c.active && c.prevonacc != 0))
            c.lused = true;

    // a collects money on account, i the invoices and u the unpaid ones.
    struct Sums {
        double a = 0, i = 0, u = 0;
    };
    QHash<int, Sums> sums;
    for (const XtionRow& x : xtion.rows) {
        Sums& s = sums[x.ncustno];
        const bool dated = upTo(x.dentrydate);
        if (isPayment910(x.ctype) && x.nyear < cy_ && x.ncancelno > 0 && x.lastyear == 0)
            s.a -= x.bentryamt;
        if (isCreditNote(x.ctype) && live(x) && dated && x.lastyear == 0)
            s.a -= x.bentryamt;
        if (isPayment910(x.ctype) && current(x) && live(x) && dated && x.lastyear == 0)
            s.a += x.bentryamt;
        if (isInvoice(x.ctype) && live(x) && dated && x.lastyear == 0)
            s.i += x.bentryamt;
        if (isInvoice(x.ctype) && live(x) && dated && x.invpaid == 0)
            s.u += x.bentryamt;
    }
    for (CustRow& c : cust.rows) {
        if (!c.active)
            continue;
        const Sums s = sums.value(c.ncustid);
        const double a = c.prevonacc + s.a;
        c.bowing = s.u;
        // Taking off all invoices and adding back the unpaid ones leaves only the paid ones
        // deducted. With 1,000 paid in and invoices of 900 settled and 300 open, 1,000 - 1,200 +
        // 300 leaves 100 on account and 300 owing.
        c.bonacct = a - s.i + s.u;
        // A negative amount owing is really credit, so -50 becomes 50 more on account and nothing
        // owing.
        if (c.bowing < 0) {
            c.bonacct -= c.bowing;
            c.bowing = 0;
        }
        // Credit first pays off the opening balance: 100 on account against 60 opening leaves 40.
        if (c.bonacct > 0 && c.bopenbal > 0) {
            c.reduceopen = std::min(c.bonacct, c.bopenbal);
            c.bonacct -= c.reduceopen;
        } else {
            c.reduceopen = 0;
        }
        c.bal = c.bopenbal - c.reduceopen - c.bonacct + c.bowing;
    }
    // Any entry marks its account as used, whatever its date or state.
    for (const XtionRow& x : xtion.rows)
        if (x.ncustno != 0)
            if (CustRow* c = customer(x.ncustno))
                c->lused = true;
}

void Run::pays()
{
    // Holds positions in items by entry number, in item order, which decides the wage slots below.
    QHash<int, QList<int>> linesOf;
    for (int i = 0; i < int(items.rows.size()); ++i)
        if (items.rows[i].xtionno != 0)
            linesOf[items.rows[i].xtionno] << i;
    const int liab = gen().liab, ovh = gen().ovh;
    for (WagesRow& w : wages.rows) {
        const XtionRow* x = xt(w.xtion);
        if (!x || w.xtion == 0)
            continue;
        w.edate = x->dentrydate;
        w.net = x->bentryamt;
        w.nbankacc = x->nbankacc;
        w.chqno = x->ctype == 5 ? x->cref : x->cchqno;
        w.cord = x->ctype == 5 ? 1 : 0;
        w.super = false;
        // Emptied first, so an entry with fewer lines than before leaves no old figures behind.
        w.slot.fill(WageSlot{});
        const QList<int> lines = linesOf.value(w.xtion);
        for (int k = 0; k < lines.size(); ++k) {
            const LineRow& l = items.rows[lines[k]];
            const bool special = l.nglid == liab || l.nglid == ovh;
            if (l.nglid == liab)
                w.super = true;
            // k also counts the special lines, so one of these leaves its slot blank instead of
            // moving later lines up. The loop runs on past five lines because a liab line further
            // down still has to set super.
            if (k >= 5 || special)
                continue;
            w.slot[k] = WageSlot{l.nglid, store::cutText(l.cdescript, 25), l.calloc, l.bamount};
        }
    }
}

// Works out two dates. d looks at revaluations and item lines, while last also takes in the
// entries. With a line on 14 September, an entry on 3 October and ncd not 1, lastEntry is 31
// October and depDate 30 September.
void Run::lastEntry(RecalcResult& out)
{
    QDate d = yStart_;
    for (const AssetRow& a : assets.rows)
        if (!a.ldelete && a.drevalue.isValid() && a.drevalue <= cdate_)
            d = later(d, a.drevalue);
    for (const LineRow& l : items.rows)
        if (l.fi < 2 && l.didate.isValid() && l.didate <= cdate_)
            d = later(d, l.didate);
    QDate last = d;
    for (const XtionRow& x : xtion.rows)
        if (x.dentrydate.isValid() && x.dentrydate > d && x.dentrydate <= cdate_)
            last = later(last, x.dentrydate);
    // With ncd at 1 the run date itself is taken, not the end of a month.
    last = temp().ncd == 1 ? cdate_ : monthEnd(last);
    gen().num7 = last.month();
    lastD_ = last;

    const QString product = (gen().menu == 2 || gen().menu == 7) ? QStringLiteral(" Brenlow Accounting Vs ")
                                                                 : QStringLiteral(" Quorrin Vs ");
    // A fixed English locale keeps the month name the same whatever the system language.
    const QLocale en(QLocale::English);
    out.caption = product + QString::number(gen().version, 'f', 3) + QStringLiteral(" | Current data =  ")
        + gen().busname.trimmed() + QStringLiteral(" | Year start = ") + yStart_.toString(QStringLiteral("dd/MM/yyyy"))
        + QStringLiteral(" | Last entry ") + en.monthName(last.month());
    out.lastEntry = last;
    out.depDate = monthEnd(d);
}

} // namespace tv::accounting
