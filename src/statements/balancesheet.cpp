#include "statements/balancesheet.h"

#include "engine/gst.h"
#include "fixedassets/depreciation.h"
#include "store/numbers.h"
#include "store/plancalendar.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace tv::statements {

LandValues landValues(const fixedassets::Asset& a, int year, const QDate& first, const QDate& last, const QDate& yrstartdate)
{
    const double P = double(a.purperha) * a.ha;
    const double R = double(a.revperha) * a.ha;
    const bool heldAtEnd = !a.dpurdate.isValid() || a.dpurdate <= last || a.dpurdate < yrstartdate;
    const bool heldAtStart = !a.dpurdate.isValid() || a.dpurdate < first;
    const bool revalued = a.revperha > 0;
    if (a.salperha > 0 && year == a.saleyear)
        return {0, heldAtStart ? (revalued && a.nyear < year ? R : P) : 0};
    if (a.salperha > 0 && year > a.saleyear)
        return {0, 0};
    // Held through the year: at P, or at R from the year it was revalued.
    if (revalued) {
        if (year < a.nyear)
            return {heldAtEnd ? P : 0, heldAtStart ? P : 0};
        if (year == a.nyear)
            return {heldAtEnd ? R : 0, heldAtStart ? P : 0};
        return {heldAtEnd ? R : 0, heldAtStart ? R : 0};
    }
    return {heldAtEnd ? P : 0, heldAtStart ? P : 0};
}

bool BalanceSheet::overdrawn(Column column) const
{
    const BsLine* b = line(BsLine::Section::Bank);
    return b && (column == Column::Opening ? b->opening : b->closing) < 0;
}

const BsLine* BalanceSheet::line(BsLine::Section s, int nglid) const
{
    for (const BsLine& l : lines)
        if (l.section == s && (nglid == 0 || l.nglid == nglid))
            return &l;
    return nullptr;
}

namespace {
// Every figure of the statement is in whole units, so that a printed total is
// the sum of the lines printed above it and a figure prints alike everywhere.
double whole(double v) { return roundTo(v, 0); }

// A line's amount in its row's own sense: its amount by its timing, signed by
// its own npr against the row's.
double rowAmount(const engine::CashLine& c, const engine::ChartRow& r)
{
    return c.amt * store::timingMultiplier(c.nmth) * c.npr * (r.npr < 0 ? -1.0 : 1.0);
}
} // namespace

BalanceSheetOptions BalanceSheetOptions::summaryExport(engine::Basis basis)
{
    BalanceSheetOptions o;
    o.basis = basis;
    o.taxLine = false;
    o.replacementIncrease = false;
    o.depreciationAlways = true;
    o.gstOwed = true;
    o.bank = BankView::CashView;
    return o;
}

BalanceSheet::Pair cashViewBank(const engine::Plan& plan, const engine::Walk& walk, const engine::GstTable& gst, int year)
{
    const engine::Settings& s = plan.settings;
    BalanceSheet::Pair bank{s.openbal, s.openbal};
    // No replacement cost is posted in this view, so the asset figures are not needed.
    const QList<fixedassets::AssetFigures> none;
    for (int y = s.firstYear; y <= year && y <= s.lastYear; ++y) {
        const engine::YearWalk* w = walk.year(y);
        const engine::MonthTable t = engine::fillYear(plan, y, engine::MonthOptions::summaryExports(), 0, none,
                                                      w && plan.isLaterYear(y) ? &w->interest : nullptr, &gst);
        bank.opening = y == s.firstYear ? s.openbal : bank.closing;
        bank.closing = t.balances(bank.opening)[11];
    }
    return bank;
}

double gstOwedAt(const engine::Plan& plan, const engine::GstTable& gst, int year)
{
    auto at = [&](int m) { return gst.value(engine::gstKey(year, m), 0); };
    return plan.settings.gstMonthly ? -at(12) : -(at(10) + at(11) + at(12));
}

BalanceSheet buildBalanceSheet(const engine::Plan& plan, const engine::Walk& walk, int year, const BalanceSheetOptions& o,
                               const engine::GstTable* gstGiven)
{
    BalanceSheet bs;
    bs.year = year;
    bs.options = o;
    const engine::Settings& s = plan.settings;
    const bool man = o.basis == engine::Basis::Management;
    const int q = plan.index(year);
    const QDate first = plan.calendar.isValid() ? plan.calendar.firstDay(q) : QDate();
    const QDate last = plan.calendar.isValid() ? plan.calendar.lastDay(q) : QDate();
    const QList<fixedassets::AssetFigures> figures = engine::assetFiguresOf(plan, year);
    engine::GstTable gstOwn;
    const bool needsGst = o.gstOwed || o.bank == BankView::CashView;
    if (needsGst && !gstGiven)
        gstOwn = engine::computeGst(plan);
    const engine::GstTable& gst = gstGiven ? *gstGiven : gstOwn;

    QList<const engine::ChartRow*> chart;
    for (const engine::ChartRow& c : plan.chart)
        chart << &c;
    std::stable_sort(chart.begin(), chart.end(), [](const engine::ChartRow* a, const engine::ChartRow* b) { return a->norder < b->norder; });

    // Every line of a row: before the year (rows that carry a balance) and in it.
    QHash<int, double> before, during;
    for (int y = s.firstYear; y <= year; ++y)
        for (const engine::CashLine& c : plan.cashLinesOf(y)) {
            const engine::ChartRow* r = plan.row(c.nglid);
            if (!r)
                continue;
            (y < year ? before : during)[c.nglid] += rowAmount(c, *r);
        }

    // Non-current assets, row by row. Each asset counts in whole units, so that
    // its opening, purchases, sales, revaluation and depreciation give its
    // closing as they print, and a row and the totals are their sums.
    for (const engine::ChartRow* c : chart) {
        if (c->band != 7)
            continue;
        BsLine l;
        l.section = BsLine::Section::NonCurrent;
        l.nglid = c->nglid;
        l.name = c->cname;
        for (int i = 0; i < plan.assets.size(); ++i) {
            const fixedassets::Asset& a = plan.assets[i];
            if (a.nglid != c->nglid || (a.dpurdate.isValid() && last.isValid() && a.dpurdate > last))
                continue;
            const bool bought = a.dpurdate.isValid() && a.dpurdate >= first && a.dpurdate <= last;
            double opening = 0, purchases = 0, depreciation = 0, closing = 0;
            bool heldOn = true; // not sold in the year
            if (a.isLand()) {
                const LandValues v = landValues(a, year, first, last, s.yrstartdate);
                opening = v.opening;
                closing = v.year;
                purchases = bought ? double(a.purperha) * a.ha : 0;
                heldOn = !(a.salperha > 0 && a.saleyear == year);
            } else {
                const fixedassets::BasisFigures f = i < figures.size() ? (man ? figures[i].man : figures[i].tax) : fixedassets::BasisFigures{};
                opening = whole(f.wdv);
                depreciation = whole(f.dep);
                closing = whole(f.end);
                purchases = bought ? whole(a.bpurvalue) : 0;
            }
            // What the year's figures leave over went out with a sale, or, on
            // land still held, is its revaluation.
            const double rest = opening + purchases - depreciation - closing;
            if (a.isLand() && heldOn)
                l.revaluation -= rest;
            else
                l.sales += rest;
            l.opening += opening;
            l.purchases += purchases;
            l.depreciation += depreciation;
            l.closing += closing;
        }
        bs.nonCurrent.opening += l.opening;
        bs.nonCurrent.closing += l.closing;
        bs.lines << l;
    }

    // The bank, as the walk leaves it.
    {
        BsLine b;
        b.section = BsLine::Section::Bank;
        b.name = QStringLiteral("Bank Account");
        if (o.bank == BankView::CashView) {
            const BalanceSheet::Pair p = cashViewBank(plan, walk, gst, year);
            b.opening = p.opening;
            b.closing = p.closing;
        } else {
            b.opening = walk.openingOf(plan, year);
            const engine::YearWalk* w = walk.year(year);
            b.closing = w ? w->closing : 0;
        }
        b.opening = whole(b.opening);
        b.closing = whole(b.closing);
        bs.lines << b;
    }

    auto chartLine = [&](BsLine::Section section, const engine::ChartRow& c, double opening, double closing) {
        BsLine l;
        l.section = section;
        l.nglid = c.nglid;
        l.name = c.cname;
        l.opening = whole(opening);
        l.closing = whole(closing);
        bs.lines << l;
        return l;
    };
    // The fund grows only while replacement costs are in use, as the walk then
    // pays into it each month; otherwise no cash stands behind it and the row
    // is an ordinary current asset.
    const bool replacementOn = o.replacementIncrease && s.replacementCosts && s.replacementRow > 0 && s.inflationRate > 0;
    for (const engine::ChartRow* c : chart) {
        const double open = c->bopenvm + before.value(c->nglid);
        if (c->band == 6) {
            if (replacementOn && c->nglid == s.replacementRow) {
                double inc = 0;
                for (const fixedassets::AssetFigures& f : figures)
                    inc += std::max(0.0, f.replaceNext - f.replacement);
                chartLine(BsLine::Section::CurrentAsset, *c, 0, inc);
            } else {
                chartLine(BsLine::Section::CurrentAsset, *c, open, open + during.value(c->nglid));
            }
        }
    }
    for (const auto& a : plan.accounts) {
        if (a.nyear != year || a.ldelete || (a.clps != QLatin1String("L") && a.clps != QLatin1String("P")))
            continue;
        const engine::ChartRow* r = plan.row(a.nglid.value);
        BsLine l;
        l.section = BsLine::Section::TradingAccount;
        l.nglid = a.nglid.value;
        l.name = r ? r->cname : QString();
        l.descrip = QString::number(std::llround(a.bclosn));
        l.opening = whole(man ? a.bopenvm : a.bopenvt);
        l.closing = whole(man ? a.bclosvman : a.bclosvtax);
        bs.lines << l;
    }
    // The current liabilities (band 8 and the GST account) in display order,
    // then the non-current ones (band 9).
    for (const engine::ChartRow* c : chart) {
        const bool gstRow = c->nglid == s.gstRow && s.gstRow > 0;
        if (gstRow && o.gstOwed) {
            // What the settlements leave owed, moved by the lines posted to the
            // account as the bank is, so a payment entered there balances.
            const double open = (year <= s.firstYear ? c->bopenvm : gstOwedAt(plan, gst, year - 1)) + before.value(c->nglid);
            chartLine(BsLine::Section::CurrentLiability, *c, open,
                      gstOwedAt(plan, gst, year) + before.value(c->nglid) + during.value(c->nglid));
        } else if (c->band == 8 || gstRow) {
            // The GST account takes its lines as they come; other liabilities fall by what is paid off them.
            const double sign = gstRow ? 1 : -1;
            const double open = c->bopenvm + sign * before.value(c->nglid);
            chartLine(BsLine::Section::CurrentLiability, *c, open, open + sign * during.value(c->nglid));
        }
    }
    for (const engine::ChartRow* c : chart) {
        if (c->band == 9 && !(c->nglid == s.gstRow && s.gstRow > 0)) {
            const double open = c->bopenvm - before.value(c->nglid);
            chartLine(BsLine::Section::NonCurrentLiability, *c, open, open - during.value(c->nglid));
        }
    }

    // Totals of the assets and liabilities.
    const BsLine& bank = *bs.line(BsLine::Section::Bank);
    for (const BsLine& l : bs.lines) {
        switch (l.section) {
        case BsLine::Section::CurrentAsset:
        case BsLine::Section::TradingAccount:
            bs.currentAssets.opening += l.opening;
            bs.currentAssets.closing += l.closing;
            break;
        case BsLine::Section::CurrentLiability:
            bs.currentLiabilities.opening += l.opening;
            bs.currentLiabilities.closing += l.closing;
            break;
        case BsLine::Section::NonCurrentLiability:
            bs.nonCurrentLiabilities.opening += l.opening;
            bs.nonCurrentLiabilities.closing += l.closing;
            break;
        default:
            break;
        }
    }
    // Each column puts the bank on the side its own balance gives it.
    (bank.opening >= 0 ? bs.currentAssets.opening : bs.currentLiabilities.opening) += std::abs(bank.opening);
    (bank.closing >= 0 ? bs.currentAssets.closing : bs.currentLiabilities.closing) += std::abs(bank.closing);
    bs.totalAssets = {bs.nonCurrent.opening + bs.currentAssets.opening, bs.nonCurrent.closing + bs.currentAssets.closing};
    bs.netAssets = {bs.totalAssets.opening - bs.currentLiabilities.opening, bs.totalAssets.closing - bs.currentLiabilities.closing};
    bs.businessCapital = {bs.netAssets.opening - bs.nonCurrentLiabilities.opening,
                          bs.netAssets.closing - bs.nonCurrentLiabilities.closing};

    // The capital section: profit, the year's capital rows, private income and
    // expenses with the tax, and the capital line that balances them.
    bs.profit = whole(engine::profitOf(plan, year, figures,
                                       {o.basis, o.depreciationAlways ? engine::AssetPart::Plain : engine::AssetPart::ReplacementVariant})
                          .total());
    if (o.taxLine && s.taxRow > 0)
        bs.tax = engine::taxOn(s, engine::profitOf(plan, year, figures, {engine::Basis::Management}).total());
    QList<BsLine> capital;
    for (const engine::ChartRow* c : chart) {
        if (c->band == 10 && c->nglid != 1) {
            BsLine l;
            l.section = BsLine::Section::OtherCapital;
            l.nglid = c->nglid;
            l.name = c->cname;
            l.closing = whole(during.value(c->nglid));
            bs.otherCapital += l.closing;
            capital << l;
        } else if (c->band == 11) {
            bs.privateIncome += during.value(c->nglid);
        } else if (c->band == 12) {
            bs.privateExpenses += during.value(c->nglid);
        }
    }
    // Rations or seed drawn onto a private row are left out of the profit: they
    // stand among the private rows at the value the movement carries, as the
    // profit once held them, so the capital line is where it was.
    for (const engine::PlanMovement& m : plan.movements) {
        if (m.nyear != year || m.nglid == -1 || m.nglid == -3)
            continue;
        const engine::ChartRow* r = engine::chargedRow(plan, m);
        if (r && r->band == 11)
            bs.privateIncome += m.amt * r->npr;
        else if (r && r->band == 12)
            bs.privateExpenses -= m.amt * r->npr;
    }
    bs.privateIncome = whole(bs.privateIncome);
    bs.privateExpenses = whole(bs.privateExpenses) + bs.tax;
    bs.capitalLine = bs.businessCapital.closing - bs.profit - bs.privateIncome + bs.privateExpenses - bs.otherCapital;
    {
        BsLine l;
        l.section = BsLine::Section::CapitalLine;
        l.nglid = 1;
        const engine::ChartRow* r = plan.row(1);
        l.name = r ? r->cname : QStringLiteral("Capital account");
        l.opening = bs.businessCapital.opening;
        l.closing = bs.capitalLine;
        bs.lines << l;
    }
    bs.lines << capital;
    auto fixedLine = [&](BsLine::Section section, const QString& name, double closing) {
        BsLine l;
        l.section = section;
        l.name = name;
        l.closing = closing;
        bs.lines << l;
    };
    fixedLine(BsLine::Section::PrivateIncome, QStringLiteral("Private income"), bs.privateIncome);
    fixedLine(BsLine::Section::Profit, QStringLiteral("Profit / Loss"), bs.profit);
    fixedLine(BsLine::Section::PrivateExpenses, QStringLiteral("Private expenses"), bs.privateExpenses);
    return bs;
}

} // namespace tv::statements
