// The run's first steps: the year's lines and transactions, their dates and GST
// periods, GST totals and lines, ledger and cash totals, rations, transfers and deaths.
#include "accounting/run.h"

#include "store/numbers.h"

#include <QSet>

namespace tv::accounting {

// The later steps build these sums with +=, so the values loaded from the data set must be cleared
// first or they would be counted twice. The ledger's byrtodate is cleared separately, in
// copyPayEmployees().
void Run::resetTotals()
{
    gstSales_.fill(0);
    gstPurch_.fill(0);
    gsttots_ = 0;
    for (TradRow& t : trad.rows) {
        t.bratv = t.bratn = t.btinv = t.btinn = t.btoutv = t.btoutn = t.bdeathn = 0;
        t.lused = false;
    }
    for (TradplRow& a : tradpl.rows)
        a.bbthnout = a.bbthn = a.btoutv = a.btoutn = 0;
}

void Run::copyPayEmployees()
{
    // Walking the wages rows backwards lets the first row of a transaction win, since a later
    // assignment overwrites an earlier one. If transaction 40 has rows for employees 3 and then 5,
    // 5 is stored first and 3 replaces it.
    QHash<int, int> empOf;
    for (auto it = wages.rows.rbegin(); it != wages.rows.rend(); ++it)
        empOf[it->xtion] = it->empid;
    for (LineRow& l : items.rows)
        if (current(l) && l.xtionno != 0) {
            auto e = empOf.constFind(l.xtionno);
            if (e != empOf.cend())
                l.empid = *e;
        }
    // ledgerAndCash() and rationsTransfersDeaths() add to byrtodate and set lused, so this must
    // come before both. Rows 1 and 2 then count as used while active, even when no line is posted
    // to them.
    for (NominalRow& n : nominal.rows) {
        n.byrtodate = 0;
        n.lused = false;
    }
    for (NominalRow& n : nominal.rows)
        if ((n.nglid == 1 || n.nglid == 2) && n.active)
            n.lused = true;
}

void Run::checkdates()
{
    // Lines and transactions of another year dated within this one belong to it.
    for (LineRow& l : items.rows)
        if (!current(l) && inYear(l.didate))
            l.niyear = cy_;
    for (XtionRow& x : xtion.rows)
        if (!current(x) && inYear(x.dentrydate))
            x.nyear = cy_;

    // Only a month outside 0 to 12 is replaced: 13 or -1 is worked out again from the date, while
    // 0 and 5 stay as stored.
    for (LineRow& l : items.rows)
        if (current(l) && !l.cancelled && (l.niperiod < 0 || l.niperiod > 12))
            l.niperiod = monthNo(l.didate);
    for (XtionRow& x : xtion.rows)
        if (current(x) && live(x) && (x.nperiod < 0 || x.nperiod > 12))
            x.nperiod = monthNo(x.dentrydate);

    if (gen().cmethod == QLatin1String("A")) {
        for (XtionRow& x : xtion.rows)
            if (current(x) && live(x) && x.ngstpd != x.nperiod)
                x.ngstpd = gstPeriodOf(x.dentrydate);
        for (LineRow& l : items.rows)
            if (current(l) && l.fi < 2 && !l.cancelled && l.nigstpd != l.niperiod)
                l.nigstpd = gstPeriodOf(l.didate);
        return;
    }

    // Cash method: GST belongs to the period in which the money moved.
    for (LineRow& l : items.rows)
        if (current(l) && l.fi < 2 && l.nitype > 15 && l.nigstpd == 0)
            l.nigstpd = gstPeriodOf(l.didate);

    // An invoice or credit note with invpaid at 0 has no GST period yet, so a stored one is taken
    // back to 0. The entry numbers are gathered so that one pass over the lines can clear theirs
    // too.
    QSet<int> uncleared;
    for (XtionRow& x : xtion.rows)
        if (current(x) && live(x) && (isInvoice(x.ctype) || isCreditNote(x.ctype)) && x.invpaid == 0 && x.ngstpd != 0) {
            x.ngstpd = 0;
            uncleared.insert(x.nentryno);
        }
    if (!uncleared.isEmpty())
        for (LineRow& l : items.rows)
            if (current(l) && uncleared.contains(l.xtionno))
                l.nigstpd = 0;

    for (XtionRow& x : xtion.rows)
        if (current(x) && live(x) && x.ngstpd == 0 && x.ctype < 7)
            x.ngstpd = gstPeriodOf(x.dentrydate);
    for (XtionRow& x : xtion.rows)
        if (current(x) && live(x) && x.ngstpd == 0 && isPayment910(x.ctype))
            x.ngstpd = gstPeriodOf(x.dentrydate);

    // A cleared invoice takes the period of the transaction that invpaid names, not its own. One
    // dated in May and cleared by a transaction in August gets the August period; if that
    // transaction is not found, the period stays 0.
    for (XtionRow& x : xtion.rows)
        if (current(x) && live(x) && (isInvoice(x.ctype) || isCreditNote(x.ctype)) && x.invpaid != 0 && x.ngstpd == 0)
            if (const XtionRow* by = xt(x.invpaid))
                x.ngstpd = gstPeriodOf(by->dentrydate);

    // Runs last because it copies the transaction's finished period to lines that have none. Lines
    // of an uncleared invoice copy 0, and gstTotals() then puts them in gsttots_.
    auto takeFromTransaction = [this](auto pick) {
        for (LineRow& l : items.rows)
            if (current(l) && !l.cancelled && l.nigstpd == 0 && pick(l.nitype))
                if (const XtionRow* x = xt(l.xtionno); x && l.xtionno != 0)
                    l.nigstpd = x->ngstpd;
    };
    takeFromTransaction([](int t) { return t < 7; });
    takeFromTransaction([](int t) { return isInvoice(t); });
    takeFromTransaction([](int t) { return isCreditNote(t); });
}

// Must run before gstTotals() and the posting loop in ledgerAndCash(), which skip lines by this
// flag. The flag is only set here, so a line already marked stays marked.
void Run::markCancelled()
{
    QSet<int> cancelled;
    for (const XtionRow& x : xtion.rows)
        if (current(x) && x.ncancelno >= 1 && x.ncancelno <= 20000 && x.ctype < 14)
            cancelled.insert(x.nentryno);
    if (cancelled.isEmpty())
        return;
    for (LineRow& l : items.rows)
        if (current(l) && l.xtionno != 0 && cancelled.contains(l.xtionno))
            l.cancelled = true;
}

void Run::gstTotals()
{
    // The ledger row decides sign and side. With npr 1 and band 3, GST of 50 adds 50 to sales;
    // with npr 2 and band 3, GST of 30 adds -30 to purchases; in band 7, GST of -20 adds 20 to
    // sales. A line whose ledger row is not found counts as a purchase.
    auto add = [this](const LineRow& l) {
        const NominalRow* n = nom(l.nglid);
        const int npr = n ? n->npr : 0;
        const int band = n ? n->nband : 0;
        const bool receipt = npr == 1 && band != 7;
        const double v = receipt ? l.bgstamt : -l.bgstamt;
        const bool sales = receipt || (band == 7 && l.bgstamt < 0);
        if (l.nigstpd == 0)
            gsttots_ += v;
        else if (l.nigstpd >= 1 && l.nigstpd <= 12)
            (sales ? gstSales_ : gstPurch_)[l.nigstpd] += v;
    };
    // With method "C", lines of types 7 to 12 from earlier years count here when they carry a GST
    // period, unless their transaction is not found or has lastyear set.
    if (gen().cmethod == QLatin1String("C")) {
        for (const LineRow& l : items.rows) {
            if (l.niyear >= cy_ || l.nitype < 7 || l.nitype > 12 || l.nglid <= 0 || l.cancelled || l.nigstpd <= 0
                || l.xtionno <= 0)
                continue;
            const XtionRow* x = xt(l.xtionno);
            if (x && x->lastyear == 0)
                add(l);
        }
    }
    // The first dated ordinary line replaces the year start outright, and later() applies only
    // from the second on. The year start remains only if there is no such line.
    ldate_ = yStart_;
    bool any = false;
    for (const LineRow& l : items.rows) {
        if (!current(l) || l.nitype >= 17 || l.nglid <= 0 || !upTo(l.didate) || l.cancelled)
            continue;
        add(l);
        if (l.fi < 2 && l.didate.isValid()) {
            ldate_ = any ? later(ldate_, l.didate) : l.didate;
            any = true;
        }
    }
}

void Run::createGstLines()
{
    const int periods = gen().ngst == 3 ? 4 : 12;
    // A period whose totals are now zero is skipped further down, so a line left from an earlier
    // run would keep its old amount if it were not zeroed here.
    for (LineRow& l : items.rows)
        if (current(l) && (l.fi == 2 || l.fi == 3)) {
            l.bamount = 0;
            l.didate = yStart_;
        }

    int next = 1;
    CounterRow* ctr = nullptr;
    for (CounterRow& c : counter.rows)
        if (store::sameText(c.cfilename, QStringLiteral("items"))) {
            ctr = &c;
            break;
        }
    // Never an id in use, whatever the counter says.
    int largest = 0;
    for (const LineRow& l : items.rows)
        largest = std::max(largest, l.nitemno);
    // With a counter of 120 and a largest id of 135 the next id is 136; with a counter of 200 it
    // is 200.
    next = std::max(ctr ? ctr->nprevno : 1, largest + 1);
    bool added = false;

    const QString word = taxWord();
    const NominalRow* gstRow = nom(2);
    // Reuses the stored line of the same kind and period, so repeated runs do not pile up lines;
    // if several match, the last is taken. Kind 4 matches whatever its period, since its month
    // moves with ldate_.
    auto write = [&](int fi, int period, double amount, const QDate& date, int month, const QString& descr) {
        int at = -1;
        for (int i = 0; i < int(items.rows.size()); ++i) {
            const LineRow& l = items.rows[i];
            if (current(l) && l.nitype == 16 && l.fi == fi && (fi == 4 || l.nigstpd == period))
                at = i;
        }
        if (at < 0) {
            LineRow fresh;
            fresh.nitemno = next++;
            items.rows.push_back(fresh);
            at = int(items.rows.size()) - 1;
            added = true;
        }
        // Taken by index only now, because push_back may move the rows and leave an earlier
        // reference dangling.
        LineRow& l = items.rows[at];
        l.nitype = 16;
        l.fi = fi;
        l.nitemdup = 0;
        l.xtionno = 0;
        l.nglid = 2;
        l.norder = gstRow ? gstRow->norder : 0;
        l.cdescript = descr;
        l.bamount = amount;
        l.niperiod = month;
        l.niyear = cy_;
        l.calloc.clear();
        l.nigstpd = period;
        l.biqnt = 0;
        l.nassrecord = 0;
        l.cgsttype = QStringLiteral("E");
        // Type 16 passes the type test in gstTotals(), so the line's own GST must be 0 or the next
        // run would count it again.
        l.bgstamt = 0;
        l.didate = date;
        l.ntrad = 0;
        l.lupdate = true;
        l.cancelled = false;
    };

    // The latest date of each period's ordinary lines, found in one pass.
    std::array<QDate, 13> periodDate{};
    for (const LineRow& l : items.rows)
        if (current(l) && l.fi < 2 && !l.cancelled && upTo(l.didate) && l.nigstpd >= 1 && l.nigstpd <= 12)
            periodDate[l.nigstpd] = later(periodDate[l.nigstpd], l.didate);

    QDate lastWritten;
    for (int t = 1; t <= periods; ++t) {
        if (gstSales_[t] == 0 && gstPurch_[t] == 0)
            continue;
        // A period can hold GST from earlier years' lines alone, which leave no date here; the
        // year start then stands in.
        const QDate pd = periodDate[t].isValid() ? periodDate[t] : yStart_;
        const int m = monthNo(pd);
        write(2, t, roundTo(gstSales_[t], 2), pd, m, QStringLiteral("Sales ") + word);
        write(3, t, roundTo(gstPurch_[t], 2), pd, m, QStringLiteral("Purchase ") + word);
        lastWritten = pd;
    }
    const int lm = monthNo(ldate_);
    write(4, lm, roundTo(gsttots_, 2), lastWritten.isValid() ? lastWritten : ldate_, lm,
          word + QStringLiteral(" not allocated to a period due to invoices and credit notes not cleared"));

    if (added) {
        if (ctr) {
            ctr->nprevno = next;
        } else {
            CounterRow c;
            c.cfilename = QStringLiteral("items");
            c.nprevno = next;
            counter.rows.push_back(c);
        }
    }
}

// The order matters: cancelled lines are flagged before GST is summed, and the GST lines are
// written before the loop below, which posts them to ledger row 2 like other lines.
void Run::ledgerAndCash()
{
    for (CashflowRow& c : cashflow.rows) {
        c.m.fill(0);
        c.mt = 0;
    }
    markCancelled();
    gstTotals();
    createGstLines();
    for (LineRow& l : items.rows) {
        if (!current(l) || l.nglid <= 0 || !upTo(l.didate) || l.cancelled)
            continue;
        NominalRow* n = nom(l.nglid);
        if (l.nitype < 17) {
            if (n) {
                n->byrtodate += l.bamount;
                n->lused = true;
                l.norder = n->norder;
            }
            l.lupdate = true;
            // The ledger has its amount by now; a bank with lbudgets off only keeps the line out
            // of the monthly cashflow. A line with no transaction or no bank account still goes
            // in.
            if (l.xtionno != 0)
                if (const XtionRow* x = xt(l.xtionno))
                    if (const BankRow* b = bank(x->nbankacc); b && x->nbankacc != 0 && !b->lbudgets)
                        continue;
            if (l.niperiod >= 1 && l.niperiod <= 12)
                if (CashflowRow* c = cash(l.nglid))
                    c->m[l.niperiod - 1] += l.bamount;
        } else if (n) {
            l.norder = n->norder;
        }
    }
}

void Run::rationsTransfersDeaths()
{
    for (LineRow& l : items.rows) {
        if (!current(l) || !upTo(l.didate))
            continue;
        // ledgerAndCash() leaves type 17 and above out of byrtodate, so such a line is posted
        // here. A subclass takes it when ntrad is set; only otherwise does it go to the ledger
        // row.
        if (l.nitype == 17 && l.nglid > 0) {
            l.lupdate = true;
            if (l.ntrad > 0) {
                if (TradRow* t = sub(l.ntrad)) {
                    t->bratv += l.bamount;
                    t->bratn += l.biqnt;
                    t->lused = true;
                }
            } else if (NominalRow* n = nom(l.nglid)) {
                n->byrtodate += l.bamount;
                n->lused = true;
            }
        } else if (l.nitype == 18) {
            if (l.ntrad > 0) {
                if (TradRow* t = sub(l.ntrad)) {
                    // The sign gives the direction: a quantity of -10 with an amount of -500 adds
                    // 10 and 500 to the outgoing sums, while a quantity of 10 goes to the incoming
                    // ones.
                    if (l.biqnt < 0) {
                        t->btoutn += -l.biqnt;
                        t->btoutv += -l.bamount;
                    } else {
                        t->btinn += l.biqnt;
                        t->btinv += l.bamount;
                    }
                    t->lused = true;
                }
            } else if (TradplRow* a = account(l.nglid)) {
                // Without a subclass there is no split by sign: a quantity of -4 adds 4 to
                // bbthnout, and a positive one reduces it.
                a->bbthnout += -l.biqnt;
                a->btoutv += -l.bamount;
            }
            l.lupdate = true;
        } else if (l.nitype == 19 && l.ntrad > 0) {
            if (TradRow* t = sub(l.ntrad)) {
                t->bdeathn += l.biqnt;
                t->lused = true;
            }
        }
    }
}

} // namespace tv::accounting
