// Depreciation, opening equity, and the steps of a run in their order, each
// writing back the tables it changed.
#include "accounting/run.h"

#include "store/numbers.h"

#include <algorithm>

namespace tv::accounting {

// Works on two parallel sets of figures, the man fields and the tax fields, with the same days but
// their own kind and rate. Changes stay in memory until the caller flushes general, gentemp and
// assets. Assets that are skipped keep the figures they had.
void Run::calcdepStep()
{
    const GeneralRow& g = gen();
    if (!g.dbooks.isValid() || !g.depdate.isValid())
        throw Error(QStringLiteral("Depreciation needs the first day of the books and the depreciation date."));
    // The length of the year in days, so a leap day counts: books from 1 July 2023 run to 1 July
    // 2024 and give 366, other years give 365.
    const int csno = int(g.dbooks.daysTo(g.dbooks.addMonths(12)));
    temp().csno = csno;
    for (AssetRow& a : assets.rows) {
        if (a.ldelete || !a.active || !onOrBefore(a.dpurdate, g.depdate))
            continue;
        // An asset sold before the books begin has no days in this year; going on would give a
        // negative count.
        if (a.sold && a.dsaledate.isValid() && a.dsaledate < g.dbooks)
            continue;
        const QDate from = a.dpurdate.isValid() && a.dpurdate >= g.dbooks ? a.dpurdate : g.dbooks;
        const QDate to = a.sold && a.dsaledate.isValid() ? a.dsaledate : g.depdate;
        // Both end days count. From 1 July 2023 to 30 June 2024 is 365 days apart, so 366 days,
        // which matches csno and gives exactly a full year's rate.
        const double days = double(from.daysTo(to) + 1);
        auto dep = [&](double wdv, const QString& kind, double rate) {
            if (wdv == 0)
                return 0.0;
            // Kind S takes the rate on the purchase value, any other kind on the written down
            // value. The cap keeps the value from going below zero: S on 10000 at 20 percent for
            // 183 of 366 days gives 1000, but only 600 when 600 is left.
            const double base = kind.trimmed() == QLatin1String("S") ? a.bpurvalue : wdv;
            return roundTo(std::min(base * rate / 100.0 * days / csno, wdv), 2);
        };
        a.btdepman = dep(a.bwdvman, a.ctypeman, a.nrateman);
        a.btdeptax = dep(a.bwdvtax, a.ctypetax, a.nratetax);
        if (a.sold) {
            // Sale value less what is left after this year's depreciation, so btdepman has to be
            // set first. Sold for 900 with 1000 brought in and 150 charged: 900 - 1000 + 150 = 50
            // profit.
            a.bplmsold = roundTo(a.bsalevalue - a.bwdvman + a.btdepman, 2);
            a.bpltsold = roundTo(a.bsalevalue - a.bwdvtax + a.btdeptax, 2);
        } else {
            a.bplmsold = a.bpltsold = 0;
        }
    }
}

// Builds the opening balance of nominal record 1 as a balancing figure: what is owned is added,
// what is owed is taken off, once with the man values (m) and once with the tax values (t).
void Run::equityStep()
{
    const GeneralRow& g = gen();
    double m = 0, t = 0;
    // Only assets bought before the books begin count, and here an empty purchase date leaves the
    // asset out, unlike in calcdepStep.
    for (const AssetRow& a : assets.rows)
        if (!a.ldelete && a.active && a.dpurdate.isValid() && g.dbooks.isValid() && a.dpurdate < g.dbooks) {
            m += a.bwdvman;
            t += a.bwdvtax;
        }
    for (const NominalRow& n : nominal.rows) {
        if (n.ldelete || !n.active)
            continue;
        if (n.nband == 6) {
            m += n.bopenv;
            // Nominal records bring the same bopenv to both sums; assets and tradpl are where the
            // two can differ.
            t += n.bopenv;
        } else if ((n.nband == 8 || n.nband == 9 || n.nband == 10) && n.nglid != 1) {
            // Record 1 is passed over in these bands because it receives the result; counting it
            // would feed the last run's answer into this one.
            m -= n.bopenv;
            t -= n.bopenv;
        }
    }
    for (const BankRow& b : banks.rows)
        if (!b.ldelete && b.active) {
            m += b.bopenbal;
            t += b.bopenbal;
        }
    for (const CustRow& c : cust.rows)
        if (!c.ldelete && c.active) {
            // The sign follows ncors: 1 adds, anything else subtracts. With ncors 2, bopenbal 500
            // and prevonacc 100 the sums fall by 400.
            const double v = (c.bopenbal - c.prevonacc) * (c.ncors == 1 ? 1 : -1);
            m += v;
            t += v;
        }
    for (const TradplRow& a : tradpl.rows) {
        m += a.bopenvm;
        t += a.bopenvt;
    }
    for (const XtionRow& x : xtion.rows) {
        // Only entries of earlier years with lastyear at 0 go on to change the opening figure.
        if (x.nyear >= cy_ || x.lastyear != 0)
            continue;
        if (x.ctype == 7 || x.ctype == 11) {
            m += x.bentryamt;
            t += x.bentryamt;
        } else if (x.ctype == 8 || x.ctype == 12) {
            m -= x.bentryamt;
            t -= x.bentryamt;
        }
    }
    if (NominalRow* capital = nom(1)) {
        capital->bopenv = roundTo(m, 2);
        capital->bopenvt = roundTo(t, 2);
    }
}

RecalcResult Run::run(const QDate& chosen, const std::function<void(RecalcRow)>& tick)
{
    // Set before any step, because upTo() compares against it.
    cdate_ = chosen;
    auto done = [&](std::initializer_list<RecalcRow> rows) {
        if (tick)
            for (RecalcRow r : rows)
                tick(r);
    };
    RecalcResult out;
    step(QStringLiteral("Start"), [&] {
        resetTotals();
        copyPayEmployees();
    });
    step(QStringLiteral("Dates and GST periods"), [&] { checkdates(); });
    step(QStringLiteral("GST totals and lines, ledger and cash totals"), [&] { ledgerAndCash(); });
    step(QStringLiteral("Rations, transfers and deaths"), [&] {
        rationsTransfersDeaths();
        flush(items, xtion, nominal, cashflow, trad, tradpl, counter, gentemp);
    });
    done({RecalcRow::Items, RecalcRow::Cashflow});
    step(QStringLiteral("Bank accounts"), [&] {
        bankAccounts();
        flush(banks);
    });
    // The Transactions row is ticked here, although the customer step below writes xtion once
    // more.
    done({RecalcRow::Transactions, RecalcRow::BankAccounts});
    step(QStringLiteral("Trading accounts"), [&] {
        tradingAccounts();
        flush(trad, tradpl);
    });
    done({RecalcRow::TradingAccounts});
    step(QStringLiteral("Non-current assets"), [&] {
        assetRegister();
        flush(assets);
    });
    done({RecalcRow::NonCurrentAssets});
    step(QStringLiteral("Customers and suppliers"), [&] {
        clearedPayments();
        customersAndSuppliers();
        flush(xtion, cust);
    });
    done({RecalcRow::CustSupp});
    step(QStringLiteral("Pays"), [&] {
        pays();
        flush(wages);
    });
    step(QStringLiteral("Last entry"), [&] {
        lastEntry(out);
        flush(general);
    });
    step(QStringLiteral("Depreciation"), [&] {
        // The order matters twice: lastEntry has to fill out.depDate first, and yearend has to be
        // read before Finish clears it. In a year end run depreciation is left as it stands, yet
        // its row is still ticked.
        if (!temp().yearend) {
            gen().depdate = out.depDate;
            calcdepStep();
            flush(general, gentemp, assets);
        }
    });
    done({RecalcRow::Depreciation});
    step(QStringLiteral("Opening equity"), [&] {
        equityStep();
        flush(nominal);
    });
    step(QStringLiteral("Finish"), [&] {
        GentempRow& t = temp();
        // DemoRecalcScreen::activated closes without a run when it finds ncd2 at 1.
        if (gen().num15 == 1)
            t.ncd2 = 1;
        t.cdate = cdate_;
        t.lastdate = lastD_;
        t.yearend = t.recalc = false;
        gen().num24 = 0;
        gen().num46 = 1;
        flushAll();
    });
    return out;
}

} // namespace tv::accounting
