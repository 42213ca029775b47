/*
 * Defines plain structs for table rows, each with a visit() that hands a visitor the name of a
 * column and a reference to the member that holds it. Table::load() runs visit() on a probe row to
 * learn each member's kind and offset, builds its SELECT from that list, and flush() uses the same
 * list to compare and write. A member left out of visit() is therefore neither read nor written.
 * rid stands apart: it is read separately, and 0 marks a row that flush() must insert.
 */
#pragma once
// The rows of the accounting data set as a run holds them in memory (used by
// the recalculation's own files only). Each row type lists the columns it
// reads and writes once, in visit(); loading, comparing and writing back
// (accounting/rowtable.h) are generic over that list.
#include <QDate>
#include <QString>

#include <array>

namespace tv::accounting {

// Uses the member's own name as the column name, so renaming a member changes the column asked
// for; load() throws if the table definition has no such column.
#define TV_F(x) v(#x, x)

struct GeneralRow {
    qint64 rid = 0;
    QString busname;
    double version = 0;
    int menu = 0;
    QDate dyearstart, dbooks;
    int nyear = 0, ngst = 0;
    // checkdates() and gstTotals() branch on this: "A" takes GST by the entry's date, and "C" also
    // counts lines of earlier years.
    QString cmethod;
    QDate depdate;
    bool cexit = false;
    int liab = 0, ovh = 0, num7 = 0, num13 = 0, num15 = 0, num24 = 0, num38 = 0, num46 = 0;
    // A visited member must be an int, double, bool, QString or QDate, the types kindOf() knows. A
    // row may list at most 64, since flush() keeps the changed columns as bits of a 64-bit mask.
    template <class V> void visit(V&& v)
    {
        TV_F(busname); TV_F(version); TV_F(menu); TV_F(dyearstart); TV_F(dbooks); TV_F(nyear); TV_F(ngst);
        TV_F(cmethod); TV_F(depdate); TV_F(cexit); TV_F(liab); TV_F(ovh); TV_F(num7); TV_F(num13); TV_F(num15);
        TV_F(num24); TV_F(num38); TV_F(num46);
    }
    // The comparison covers every member, rid included; flush() uses it to pass over unchanged
    // rows before it looks at single columns.
    bool operator==(const GeneralRow&) const = default;
};

struct GentempRow {
    qint64 rid = 0;
    QString country;
    int ncd = 0, ncd2 = 0;
    bool recalc = false, yearend = false;
    QDate cdate, lastdate;
    int csno = 0;
    template <class V> void visit(V&& v)
    {
        TV_F(country); TV_F(ncd); TV_F(ncd2); TV_F(recalc); TV_F(yearend); TV_F(cdate); TV_F(lastdate); TV_F(csno);
    }
    bool operator==(const GentempRow&) const = default;
};

struct CountryRow {
    qint64 rid = 0;
    QString country, gst;
    template <class V> void visit(V&& v) { TV_F(country); TV_F(gst); }
    bool operator==(const CountryRow&) const = default;
};

struct TypeRow {
    qint64 rid = 0;
    int ntype = 0, cs = 0;
    template <class V> void visit(V&& v) { TV_F(ntype); TV_F(cs); }
    bool operator==(const TypeRow&) const = default;
};

struct CounterRow {
    qint64 rid = 0;
    QString cfilename;
    // createGstLines() treats this as the next free number and stores the one after the last it
    // used: after giving out 136 it holds 137.
    int nprevno = 0;
    template <class V> void visit(V&& v) { TV_F(cfilename); TV_F(nprevno); }
    bool operator==(const CounterRow&) const = default;
};

struct NominalRow {
    qint64 rid = 0;
    // npr and nband decide in gstTotals() whether a line's GST counts as sales or purchases, and
    // with which sign.
    int nglid = 0, norder = 0, nband = 0, npr = 0;
    QString clps;
    bool active = false, lused = false, ldelete = false;
    double byrtodate = 0, bopenv = 0, bopenvt = 0;
    template <class V> void visit(V&& v)
    {
        TV_F(nglid); TV_F(norder); TV_F(nband); TV_F(npr); TV_F(clps); TV_F(active); TV_F(lused); TV_F(ldelete);
        TV_F(byrtodate); TV_F(bopenv); TV_F(bopenvt);
    }
    bool operator==(const NominalRow&) const = default;
};

struct CashflowRow {
    qint64 rid = 0;
    int nglid = 0;
    // Index 0 is column m1, so period 3 is m[2] and column m3.
    std::array<double, 12> m{};
    double mt = 0;
    template <class V> void visit(V&& v)
    {
        TV_F(nglid);
        static const char* const names[12] = {"m1", "m2", "m3", "m4", "m5", "m6", "m7", "m8", "m9", "m10", "m11", "m12"};
        for (int i = 0; i < 12; ++i)
            v(names[i], m[i]);
        TV_F(mt);
    }
    bool operator==(const CashflowRow&) const = default;
};

struct LineRow {
    qint64 rid = 0;
    // xtionno holds the nentryno of the line's transaction, 0 for none. fi is 2 or 3 on the GST
    // lines written per period and 4 on the line for unallocated GST; the date and GST steps treat
    // values below 2 as ordinary lines.
    int nitemno = 0, niyear = 0, nitype = 0, fi = 0, xtionno = 0, nglid = 0, norder = 0;
    QDate didate;
    // nigstpd is 1 to 12 once the GST has a period and 0 while it is unallocated.
    int niperiod = 0, nigstpd = 0;
    double bamount = 0, biqnt = 0, bgstamt = 0;
    QString cdescript, calloc;
    // ntrad above 0 sends rations, transfers and deaths to that subclass row; otherwise rations go
    // to the ledger row and transfers to the trading account of nglid.
    int nassrecord = 0, ntrad = 0;
    bool cancelled = false, lupdate = false;
    int nitemdup = 0;
    QString cgsttype;
    int empid = 0;
    template <class V> void visit(V&& v)
    {
        TV_F(nitemno); TV_F(niyear); TV_F(nitype); TV_F(fi); TV_F(xtionno); TV_F(nglid); TV_F(norder); TV_F(didate);
        TV_F(niperiod); TV_F(nigstpd); TV_F(bamount); TV_F(biqnt); TV_F(bgstamt); TV_F(cdescript); TV_F(calloc);
        TV_F(nassrecord); TV_F(ntrad); TV_F(cancelled); TV_F(lupdate); TV_F(nitemdup); TV_F(cgsttype); TV_F(empid);
    }
    bool operator==(const LineRow&) const = default;
};

struct XtionRow {
    qint64 rid = 0;
    int nentryno = 0, ctype = 0;
    double bentryamt = 0;
    QDate dentrydate;
    // invpaid is the nentryno of the transaction that cleared an invoice or credit note, 0 while
    // uncleared; under the cash method an unset GST period is derived from it.
    int nyear = 0, nperiod = 0, ngstpd = 0, nbankacc = 0, nstateno = 0, ncancelno = 0, invpaid = 0;
    double invchosen = 0;
    int ncustno = 0, lastyear = 0;
    QString cchqno, cref;
    template <class V> void visit(V&& v)
    {
        TV_F(nentryno); TV_F(ctype); TV_F(bentryamt); TV_F(dentrydate); TV_F(nyear); TV_F(nperiod); TV_F(ngstpd);
        TV_F(nbankacc); TV_F(nstateno); TV_F(ncancelno); TV_F(invpaid); TV_F(invchosen); TV_F(ncustno);
        TV_F(lastyear); TV_F(cchqno); TV_F(cref);
    }
    bool operator==(const XtionRow&) const = default;
};

struct BankRow {
    qint64 rid = 0;
    int bankid = 0;
    bool active = false, ldelete = false;
    double bopenbal = 0, rec = 0, pay = 0, bchange = 0, bclosbal = 0;
    // When false, lines through this bank account stay out of the monthly cashflow but still reach
    // the ledger.
    bool lbudgets = false;
    template <class V> void visit(V&& v)
    {
        TV_F(bankid); TV_F(active); TV_F(ldelete); TV_F(bopenbal); TV_F(rec); TV_F(pay); TV_F(bchange);
        TV_F(bclosbal); TV_F(lbudgets);
    }
    bool operator==(const BankRow&) const = default;
};

struct CustRow {
    qint64 rid = 0;
    int ncustid = 0;
    bool active = false, ldelete = false;
    int ncors = 0;
    double bopenbal = 0, prevonacc = 0, redonacc = 0, bonacct = 0, bowing = 0, reduceopen = 0, bal = 0;
    bool lused = false;
    template <class V> void visit(V&& v)
    {
        TV_F(ncustid); TV_F(active); TV_F(ldelete); TV_F(ncors); TV_F(bopenbal); TV_F(prevonacc); TV_F(redonacc);
        TV_F(bonacct); TV_F(bowing); TV_F(reduceopen); TV_F(bal); TV_F(lused);
    }
    bool operator==(const CustRow&) const = default;
};

// Part of a wages row, not a table of its own: it has no rid and no visit(), and WagesRow::visit()
// names its members.
struct WageSlot {
    int code = 0;
    QString desc, alloc;
    double amt = 0;
    bool operator==(const WageSlot&) const = default;
};

struct WagesRow {
    qint64 rid = 0;
    int xtion = 0, empid = 0;
    QDate edate;
    QString chqno;
    double net = 0;
    int nbankacc = 0;
    bool super = false;
    int cord = 0;
    std::array<WageSlot, 5> slot{};
    template <class V> void visit(V&& v)
    {
        TV_F(xtion); TV_F(empid); TV_F(edate); TV_F(chqno); TV_F(net); TV_F(nbankacc); TV_F(super); TV_F(cord);
        // Slot 0 is the wageid group and slot 1 the taxid group; the numbered columns start at
        // slot 2, so code3 is slot[2].code.
        static const char* const names[5][4] = {{"wageid", "descw", "allocw", "amtw"},
                                                {"taxid", "desct", "alloct", "amtt"},
                                                {"code3", "desc3", "alloc3", "amt3"},
                                                {"code4", "desc4", "alloc4", "amt4"},
                                                {"code5", "desc5", "alloc5", "amt5"}};
        for (int i = 0; i < 5; ++i) {
            v(names[i][0], slot[i].code);
            v(names[i][1], slot[i].desc);
            v(names[i][2], slot[i].alloc);
            v(names[i][3], slot[i].amt);
        }
    }
    bool operator==(const WagesRow&) const = default;
};

struct ShareRow {
    qint64 rid = 0;
    int ntradno = 0, nnom = 0;
    double pnum = 0, svalue = 0, pvalue = 0;
    bool ldelete = false;
    template <class V> void visit(V&& v) { TV_F(ntradno); TV_F(nnom); TV_F(pnum); TV_F(svalue); TV_F(pvalue); TV_F(ldelete); }
    bool operator==(const ShareRow&) const = default;
};

struct ShareSoldRow {
    qint64 rid = 0;
    int ntradno = 0;
    double nsold = 0, vsold = 0;
    QDate dsold;
    bool ldelete = false;
    template <class V> void visit(V&& v) { TV_F(ntradno); TV_F(nsold); TV_F(vsold); TV_F(dsold); TV_F(ldelete); }
    bool operator==(const ShareSoldRow&) const = default;
};

struct AssetRow {
    qint64 rid = 0;
    int nglid = 0, nnom = 0;
    bool active = false, sold = false, lused = false, ldelete = false;
    // An unset date is an invalid QDate, which valueOf() turns into a null value.
    QDate dpurdate;
    double bpurvalue = 0;
    QDate dsaledate;
    double bsalevalue = 0, bplmsold = 0, bpltsold = 0, bwdvman = 0, bwdvtax = 0, baccman = 0, bacctax = 0;
    QDate drevalue;
    QString ctypeman;
    double nrateman = 0;
    QString ctypetax;
    double nratetax = 0, btdepman = 0, btdeptax = 0;
    template <class V> void visit(V&& v)
    {
        TV_F(nglid); TV_F(nnom); TV_F(active); TV_F(sold); TV_F(lused); TV_F(ldelete); TV_F(dpurdate); TV_F(bpurvalue);
        TV_F(dsaledate); TV_F(bsalevalue); TV_F(bplmsold); TV_F(bpltsold); TV_F(bwdvman); TV_F(bwdvtax);
        TV_F(baccman); TV_F(bacctax); TV_F(drevalue); TV_F(ctypeman); TV_F(nrateman); TV_F(ctypetax);
        TV_F(nratetax); TV_F(btdepman); TV_F(btdeptax);
    }
    bool operator==(const AssetRow&) const = default;
};

// The sums a subclass and a trading account share.
struct TradSums {
    double bopenn = 0, bopenvm = 0, bopenvt = 0, bpurchn = 0, bpurchv = 0, bsalen = 0, bsalev = 0, bdeathn = 0,
           bratn = 0, bratv = 0, btinn = 0, btinv = 0, btoutn = 0, btoutv = 0, bclosn = 0, bclosavem = 0;
    // Has its own name because a visit() in a derived row would hide one inherited from here.
    template <class V> void visitSums(V&& v)
    {
        TV_F(bopenn); TV_F(bopenvm); TV_F(bopenvt); TV_F(bpurchn); TV_F(bpurchv); TV_F(bsalen); TV_F(bsalev);
        TV_F(bdeathn); TV_F(bratn); TV_F(bratv); TV_F(btinn); TV_F(btinv); TV_F(btoutn); TV_F(btoutv); TV_F(bclosn);
        TV_F(bclosavem);
    }
    bool operator==(const TradSums&) const = default;
};

struct TradRow : TradSums {
    qint64 rid = 0;
    int ntradno = 0, nglid = 0;
    bool lused = false;
    template <class V> void visit(V&& v)
    {
        TV_F(ntradno); TV_F(nglid);
        // Members of the base lie inside the derived row, so the offsets load() measures from the
        // row's start hold for them too.
        visitSums(v);
        TV_F(lused);
    }
    // The defaulted comparison includes the TradSums base, so a change in a shared sum is noticed.
    bool operator==(const TradRow&) const = default;
};

struct TradplRow : TradSums {
    qint64 rid = 0;
    int nglid = 0;
    // rationsTransfersDeaths() fills bbthnout only from transfers that name no subclass; those
    // that do are summed in TradRow.
    double bbthn = 0, bbthnout = 0, bbthavem = 0, bbthavet = 0, bclosvman = 0, bclosvtax = 0, bclosavet = 0, bplman = 0,
           bpltax = 0;
    template <class V> void visit(V&& v)
    {
        TV_F(nglid);
        visitSums(v);
        TV_F(bbthn); TV_F(bbthnout); TV_F(bbthavem); TV_F(bbthavet); TV_F(bclosvman); TV_F(bclosvtax);
        TV_F(bclosavet); TV_F(bplman); TV_F(bpltax);
    }
    bool operator==(const TradplRow&) const = default;
};

#undef TV_F

} // namespace tv::accounting
