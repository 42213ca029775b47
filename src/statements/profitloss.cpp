/*
 * Builds a year's profit and loss as a list of lines, then sums it. Trading accounts come first,
 * then chart rows at zero, then the fixed asset lines; budget lines and movements are posted
 * afterwards onto the chart rows through an index by row number. The posting loops therefore need
 * the chart lines in place, and the total has to come last. Interest is gathered separately and
 * does not enter that total here.
 */
#include "statements/profitloss.h"

#include "store/plancalendar.h"

#include <QHash>

#include <algorithm>

namespace tv::statements {

ProfitLoss buildProfitLoss(const engine::Plan& plan, int year, const ProfitLossOptions& o)
{
    return buildProfitLoss(plan, year, engine::assetFiguresOf(plan, year), o);
}

ProfitLoss buildProfitLoss(const engine::Plan& plan, int year, const QList<fixedassets::AssetFigures>& figures,
                           const ProfitLossOptions& o)
{
    ProfitLoss pl;
    pl.year = year;
    pl.options = o;
    const bool man = o.basis == engine::Basis::Management;
    const bool valuation = o.view == TradingView::ValuationDifferences;
    // The fixed lines take the names of their bands from `bands`, whether or
    // not a chart row stands in the band.
    const QHash<int, QString>& bandNames = plan.bandNames;

    // Trading lines, in the stored order of the accounts.
    for (const trading::AccountYear& a : plan.accounts) {
        if (a.nyear != year || a.entid.value <= 0 || a.ldelete)
            continue;
        const engine::ChartRow* r = plan.row(a.nglid.value);
        PlLine l;
        l.kind = PlLine::Kind::Trading;
        l.level1 = 1;
        l.levelname = valuation ? QStringLiteral("Valuation Differences") : QStringLiteral("Trading Profit & Loss");
        l.nglid = a.nglid.value;
        l.norder = r ? r->norder : 0;
        l.ledger = r ? r->cname : QString();
        l.band = r ? r->band : 0;
        const double profit = man ? a.bplman : a.bpltax;
        // Taking out sales and putting back purchases leaves the change in value: profit 500,
        // sales 2000 and purchases 800 give -700.
        l.amt = valuation ? profit - a.bsalev + a.bpurchv : profit;
        pl.lines << l;
    }

    // The assets' charge and sale results, worked out for this very year.
    const bool replacement = plan.settings.replacementCosts && !o.depreciationAlways;
    for (const fixedassets::AssetFigures& f : figures) {
        const fixedassets::BasisFigures& b = man ? f.man : f.tax;
        // Floored asset by asset, so a fall on one does not offset a rise on another: changes of
        // 100 and -40 charge 100, not 60.
        pl.depn += std::max(0.0, replacement ? f.replaceNext - f.replacement : b.dep);
        if (b.profit > 0)
            pl.gain += b.profit;
        else
            pl.loss += -b.profit;
    }

    // Chart lines in chart order.
    QList<const engine::ChartRow*> rows;
    // Rows with nsc or npc set appear only in the valuation view, whose trading lines leave sales
    // and purchases out; in the other view they would count twice.
    for (const engine::ChartRow& c : plan.chart)
        if (c.band >= 1 && c.band <= 4 && (valuation || (c.nsc == 0 && c.npc == 0)))
            rows << &c;
    std::stable_sort(rows.begin(), rows.end(), [](const engine::ChartRow* a, const engine::ChartRow* b) { return a->norder < b->norder; });
    QHash<int, int> lineOf;
    for (const engine::ChartRow* c : rows) {
        PlLine l;
        l.level1 = c->band + 1;
        l.levelname = c->bandname;
        l.nglid = c->nglid;
        l.norder = c->norder;
        l.ledger = c->cname;
        l.band = c->band;
        l.npr = c->npr < 0 ? -1 : 1;
        l.trad = (c->nsc > 0 || c->npc > 0) ? 1 : 0;
        // Holds positions, not pointers, because the list still grows. If a row number repeats,
        // the first line takes the postings.
        if (!lineOf.contains(c->nglid))
            lineOf.insert(c->nglid, int(pl.lines.size()));
        pl.lines << l;
    }

    auto fixed = [&](PlLine::Kind kind, int band, int norder, const QString& text, double amt, int npr) {
        PlLine l;
        l.kind = kind;
        l.level1 = band + 1;
        l.levelname = bandNames.value(band);
        l.norder = norder;
        l.ledger = text;
        l.band = band;
        l.amt = amt;
        l.npr = npr;
        pl.lines << l;
    };
    // The charge line is added even at zero, while loss and gain lines need an amount. None is
    // entered in lineOf, so no posting reaches them.
    fixed(PlLine::Kind::Charge, 4, kChargeOrder,
          replacement ? QStringLiteral("Replacement costs") : QStringLiteral("Depreciation"), pl.depn, -1);
    if (pl.loss > 0)
        fixed(PlLine::Kind::Loss, 4, kLossOrder, QStringLiteral("Loss on sale of assets"), pl.loss, -1);
    if (pl.gain > 0)
        fixed(PlLine::Kind::Gain, 3, kGainOrder, QStringLiteral("Profit on sale of assets"), pl.gain, 1);

    // Budget lines by their timing, each by its own sign, and the interest charge.
    const engine::Settings& s = plan.settings;
    for (const engine::CashLine& c : plan.cashLinesOf(year)) {
        const double yearAmount = c.amt * store::timingMultiplier(c.nmth);
        if (c.nband < 5) {
            const auto it = lineOf.constFind(c.nglid);
            if (it != lineOf.cend()) {
                PlLine& l = pl.lines[*it];
                // The two signs multiply, so 100 with npr -1 adds 100 to a row of -1 and takes 100
                // off a row of 1.
                l.amt += yearAmount * c.npr * l.npr;
            }
        }
        // Tested whether or not the row has a line above. Credit is tested first, so a row that is
        // also a finance row only reduces the interest.
        if (c.nglid > 0 && c.nglid == s.creditRow)
            pl.intamt -= yearAmount;
        else if (c.nglid > 0 && (c.nglid == s.overdraftRow || s.financeRows.contains(c.nglid)))
            pl.intamt += yearAmount;
    }

    // Movements once each; rations and seed on the row they are charged to.
    for (const engine::PlanMovement& m : plan.movements) {
        if (m.nyear != year || m.nglid == -1 || m.nglid == -3)
            continue;
        // A positive ratid takes precedence over nglid; a movement whose row has no line is
        // dropped.
        const auto it = lineOf.constFind(m.ratid > 0 ? m.ratid : m.nglid);
        if (it != lineOf.cend())
            pl.lines[*it].amt += m.amt;
    }

    for (const PlLine& l : pl.lines)
        pl.beforeamt += l.signedAmount();
    return pl;
}

} // namespace tv::statements
