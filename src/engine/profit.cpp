#include "engine/profit.h"

#include "engine/interestlines.h"
#include "engine/plan.h"
#include "fixedassets/depreciation.h"
#include "store/numbers.h"

#include <algorithm>

namespace tv::engine {

QList<fixedassets::AssetFigures> assetFiguresOf(const Plan& plan, int year)
{
    QList<fixedassets::AssetFigures> out;
    if (!plan.calendar.isValid() || plan.assets.isEmpty())
        return out;
    const fixedassets::DepnPeriods periods = fixedassets::periodsForYear(plan.calendar, plan.index(year));
    out.reserve(plan.assets.size());
    for (const fixedassets::Asset& a : plan.assets)
        out << fixedassets::computeAsset(a, periods, plan.depn);
    return out;
}

namespace {

// What a line adds to the profit: lines of bands 1-4 on a chart row, capital
// lines left out, times their timing.
void addLine(Profit& p, const Plan& plan, const CashLine& l)
{
    if (l.nca != 0 || l.nband >= 5 || !plan.row(l.nglid))
        return;
    p.lines += l.amt * store::timingMultiplier(l.nmth) * l.npr;
}

// Every part; the lines either all of them (`withoutComputed` false) or all
// but the computed interest lines of a later year.
Profit partsOf(const Plan& plan, int year, const QList<fixedassets::AssetFigures>& figures, const ProfitOptions& o,
               bool withoutComputed)
{
    Profit p;
    const bool man = o.basis == Basis::Management;
    for (const trading::AccountYear& a : plan.accounts)
        if (a.nyear == year && a.entid.value > 0 && !a.ldelete)
            p.trading += (man ? a.bplman : a.bpltax) - a.bsalev + a.bpurchv;

    const bool variant = o.assets == AssetPart::ReplacementVariant;
    for (const fixedassets::AssetFigures& f : figures) {
        const fixedassets::BasisFigures& b = man ? f.man : f.tax;
        double d = variant && plan.settings.replacementCosts ? f.replaceNext - f.replacement : b.dep;
        if (variant)
            d = std::max(0.0, d);
        p.depreciation += d;
        if (b.profit > 0)
            p.gains += b.profit;
        else
            p.losses += -b.profit;
    }

    for (const CashLine& l : plan.cashLinesOf(year))
        if (!withoutComputed || !isComputedInterestLine(plan.settings, l.nglid, year, l.nmth))
            addLine(p, plan, l);

    for (const PlanMovement& m : plan.movements) {
        if (m.nyear != year || m.nglid == -1 || m.nglid == -3)
            continue;
        // As a line does, a movement counts only on a profit and loss row: rations
        // charged to a private row are a drawing, which the balance sheet carries
        // among the private rows.
        const ChartRow* r = chargedRow(plan, m);
        if (r && r->band >= 1 && r->band <= 4)
            p.movements += m.amt * r->npr;
    }
    return p;
}

} // namespace

Profit profitOf(const Plan& plan, int year, const QList<fixedassets::AssetFigures>& figures, const ProfitOptions& o,
                const YearInterest* interest)
{
    // The lines as forEachLine gives them: with an estimate, the stored
    // computed lines give way to the estimate's, which come last.
    const bool replace = interest && plan.isLaterYear(year);
    Profit p = partsOf(plan, year, figures, o, replace);
    if (replace)
        addInterestProfit(p, plan, year, *interest);
    return p;
}

Profit profitBeforeInterest(const Plan& plan, int year, const QList<fixedassets::AssetFigures>& figures,
                            const ProfitOptions& o)
{
    return partsOf(plan, year, figures, o, plan.isLaterYear(year));
}

void addInterestProfit(Profit& p, const Plan& plan, int year, const YearInterest& interest)
{
    if (!plan.isLaterYear(year))
        return;
    for (const store::BudgetLine& l : interestLinesOf(plan, year, interest))
        addLine(p, plan, CashLine{l.nglid, l.nmth, l.nband, l.nca, l.amt, l.npr});
}

const ChartRow* chargedRow(const Plan& plan, const PlanMovement& m)
{
    return m.ratid > 0 ? plan.row(m.ratid) : plan.row(m.nglid);
}

double taxOn(const Settings& s, double profit)
{
    if (!(profit > 0))
        return 0;
    if (s.company)
        return roundTo(profit * s.companyRate / 10000.0, 0);
    // The bracket with the greatest floor not above the profit; an empty
    // bracket, left by a scale of fewer brackets, is none, though its floor
    // of 0 ties with the first bracket's.
    const businesssetup::TaxBracket* best = nullptr;
    for (const businesssetup::TaxBracket& b : s.brackets)
        if (!b.empty() && profit >= b.floor && (!best || b.floor >= best->floor))
            best = &b;
    if (!best)
        return 0;
    return roundTo(best->taxAtFloor + (profit - best->floor + 1) * best->rate / 100.0, 0);
}

} // namespace tv::engine
