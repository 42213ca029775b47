#pragma once
// A small plan held in memory for the calculators: a chart of a few rows and
// settings of a three-year partnership plan from July 2026, GST at 10 %.
#include "engine/cashflow.h"
#include "engine/plan.h"

namespace tv::test {

enum Row : int {
    Gst = 2, Sales = 101, Purchases = 201, InterestIn = 301, Repairs = 402, Overdraft = 406, Trading = 501,
    Debtors = 601, Replacement = 602, Land = 701, Plant = 702, Creditors = 801, Loan = 901, Capital = 1,
    TaxPaid = 1201, Drawings = 1202, ExemptSales = 110,
};

inline engine::Plan smallPlan()
{
    engine::Plan p;
    engine::Settings& s = p.settings;
    s.firstYear = 2026;
    s.lastYear = 2028;
    s.yrstartdate = QDate(2026, 7, 1);
    s.gstRow = Gst;
    s.overdraftRow = Overdraft;
    s.creditRow = InterestIn;
    s.taxRow = TaxPaid;
    s.replacementRow = Replacement;
    s.taxMonth = 9;
    s.brackets = {{0, 20000, 0, 0}, {20001, 50000, 0, 20}, {50001, 0, 6000, 30}};
    p.calendar = store::PlanCalendar(s.yrstartdate);
    p.gstRate = 10;
    struct R { int id, band; double npr; const char* vat; } rows[] = {
        {Sales, 1, 1, "S"},   {ExemptSales, 1, 1, "E"}, {Purchases, 2, -1, "S"}, {InterestIn, 3, 1, "E"},
        {Repairs, 4, -1, "S"}, {Overdraft, 4, -1, "E"},  {Trading, 5, 1, "S"},     {Debtors, 6, -1, "S"},
        {Replacement, 6, -1, "E"}, {Land, 7, -1, "E"},   {Plant, 7, -1, "S"},      {Gst, 8, 1, "E"},
        {Creditors, 8, -1, "S"}, {Loan, 9, -1, "S"},     {Capital, 10, 1, "E"},    {TaxPaid, 12, -1, "E"},
        {Drawings, 12, -1, "S"},
    };
    int order = 0;
    for (const R& r : rows) {
        engine::ChartRow c;
        c.nglid = r.id;
        c.norder = ++order;
        c.band = r.band;
        c.npr = r.npr;
        c.vatcode = r.vat;
        c.cname = QStringLiteral("Row %1").arg(r.id);
        p.chart << c;
    }
    p.reindex();
    return p;
}

// A line on a row of the plan, signed and banded as its row.
inline store::BudgetLine lineOn(const engine::Plan& p, int nglid, double amt, int nmth, int year = 2026)
{
    store::BudgetLine l;
    l.nglid = nglid;
    const engine::ChartRow* r = p.row(nglid);
    l.npr = r ? r->npr : 1;
    l.nband = r ? r->band : 0;
    l.nyear = year;
    l.amt = amt;
    l.nmth = nmth;
    return l;
}

inline void addLine(engine::Plan& p, int nglid, double amt, int nmth, int year = 2026)
{
    p.lines << lineOn(p, nglid, amt, nmth, year);
    p.reindex();
}

// The plan's cashflow as the calculators make it, nothing stored: GST by
// month and the interest walk.
inline engine::Cashflow cashOf(const engine::Plan& p)
{
    engine::Cashflow c;
    c.plan = p;
    c.gst = engine::computeGst(p);
    c.walk = engine::walkInterest(p);
    return c;
}

} // namespace tv::test
