/*
 * Works out a plan year's ratios in three steps: figures are gathered into a fixed table, the
 * ratios are divided out of that table, and each value is turned into text. The gathering joins
 * the plan's lines, the walk's computed interest and two sets read straight from the database, the
 * enterprise kinds and the trading movements. The second step sees nothing but the table, so a new
 * ratio needs its figures put there first. Within the gathering the order counts: equity is what
 * the balance rows and the profit leave over, so those must be filled before it.
 */
#include "statements/ratios.h"

#include "businesssetup/nominate.h"
#include "engine/interestlines.h"
#include "engine/plan.h"
#include "engine/profit.h"
#include "engine/walk.h"
#include "statements/balancesheet.h"
#include "store/plancalendar.h"
#include "store/rowcursor.h"

#include <QSet>

#include <cmath>

namespace tv::statements {

// The kind letters are trimmed and upper-cased here because isLivestock and isCrop compare them
// exactly: a stored "b" would otherwise belong to neither kind and drop out of the enterprise
// figures.
RatioInputs loadRatioInputs(store::Database& db)
{
    RatioInputs in;
    {
        store::RowCursor q(db, QStringLiteral("SELECT entid, nyear, lorp FROM ent WHERE coalesce(ldelete,0)=0 ORDER BY rid"));
        while (q.next())
            in.enterprises << RatioInputs::EnterpriseYear{int(q.integer(0)), int(q.integer(1)), q.text(2).trimmed().toUpper()};
    }
    {
        store::RowCursor q(db, QStringLiteral("SELECT nglid, nyear, lorp, npr, amt FROM ltradmov WHERE coalesce(ldelete,0)=0 ORDER BY rid"));
        while (q.next())
            in.movements << RatioInputs::Movement{int(q.integer(0)), int(q.integer(1)), q.text(2).trimmed().toUpper(), q.number(3),
                                                  q.number(4)};
    }
    in.farmLoanRow = businesssetup::loadNomination(db).farmLoanInterest;
    return in;
}

namespace {
const struct {
    int row;
    const char* label;
} kLabels[] = {
    {ratiorow::Equity, "Owner's equity"},
    {ratiorow::NonCurrentLiabilities, "Non-current liabilities"},
    {ratiorow::CurrentLiabilities, "Current liabilities"},
    {ratiorow::Profit, "Net (operating) profit"},
    {ratiorow::Interest, "Interest paid & received"},
    {ratiorow::ProfitBeforeInterest, "Net profit before interest"},
    {ratiorow::ExternalLiabilities, "External liabilities"},
    {ratiorow::TotalAssets, "Total assets"},
    {ratiorow::NonCurrentAssets, "Non-current assets"},
    {ratiorow::CurrentAssets, "Current assets"},
    {ratiorow::Stock, "Stock on hand"},
    {ratiorow::LiquidAssets, "Liquid assets"},
    {ratiorow::GrossIncome, "Gross income"},
    {ratiorow::LivestockExpenses, "Livestock expenses"},
    {ratiorow::LivestockSales, "Livestock sales"},
    {ratiorow::CropExpenses, "Crop expenses"},
    {ratiorow::CropSales, "Crop sales"},
    {ratiorow::TotalExpenses, "Total expenses"},
    {ratiorow::NetSales, "Net sales"},
};

bool isLivestock(const QString& lorp) { return lorp == QLatin1String("B") || lorp == QLatin1String("T"); }
bool isCrop(const QString& lorp) { return lorp == QLatin1String("C") || lorp == QLatin1String("P"); }
// Bands 1 and 3 are income, 2 and 4 expense; a line in another band adds to neither total.
bool isIncomeBand(int band) { return band == 1 || band == 3; }
bool isExpenseBand(int band) { return band == 2 || band == 4; }

// Gives null where the walk holds no such year or the plan doesn't count it as a later one; the
// stored interest lines then stay in the counts. The result points at the walk's own data and must
// not outlive it.
const engine::YearInterest* interestOf(const engine::Plan& plan, const engine::Walk& walk, int year)
{
    const engine::YearWalk* w = walk.year(year);
    return w && plan.isLaterYear(year) ? &w->interest : nullptr;
}

// The year's profit is the profit and loss statement's, its charge for the
// assets included (replacement costs while they are in use).
double yearProfit(const engine::Plan& plan, const engine::Walk& walk, int year, double* depreciation = nullptr)
{
    const engine::Profit p = engine::profitOf(plan, year, engine::assetFiguresOf(plan, year), {engine::Basis::Management},
                                              interestOf(plan, walk, year));
    if (depreciation)
        *depreciation = p.depreciation;
    return p.total();
}
} // namespace

// Sets labels only; the figures start at 0, which the sums in buildRatioFigures rely on. Rows
// count from 1, so row 5 is rows[4].
RatioFigures blankRatioFigures()
{
    RatioFigures f;
    for (const auto& l : kLabels)
        f.at(l.row).label = QString::fromUtf8(l.label);
    return f;
}

bool showsRow(int row)
{
    return (row >= ratiorow::Equity && row <= ratiorow::ProfitBeforeInterest)
           || (row >= ratiorow::TotalAssets && row <= ratiorow::LiquidAssets)
           || (row >= ratiorow::GrossIncome && row <= ratiorow::NetSales);
}

// Covers rows 5 to 7 and 12 to 15. Profit also has an opening figure, the year before's, but that
// serves the equity and isn't shown; liquid assets are worked out at the close only.
bool showsOpening(int row)
{
    return (row >= ratiorow::Equity && row <= ratiorow::CurrentLiabilities)
           || (row >= ratiorow::TotalAssets && row <= ratiorow::Stock);
}

RatioFigures buildRatioFigures(const engine::Plan& plan, const engine::Walk& walk, const RatioInputs& in, int year)
{
    using namespace ratiorow;
    RatioFigures f = blankRatioFigures();
    f.year = year;
    const engine::Settings& s = plan.settings;
    const engine::YearInterest* interest = interestOf(plan, walk, year);

    // The balance rows are the year's balance sheet, on the management basis.
    const BalanceSheet bs = buildBalanceSheet(plan, walk, year, {engine::Basis::Management, false});
    auto assign = [&](int row, const BalanceSheet::Pair& p) {
        f.at(row).opening = p.opening;
        f.at(row).closing = p.closing;
    };
    assign(NonCurrentLiabilities, bs.nonCurrentLiabilities);
    assign(CurrentLiabilities, bs.currentLiabilities);
    assign(NonCurrentAssets, bs.nonCurrent);
    assign(CurrentAssets, bs.currentAssets);
    // Stock is the sum of the trading accounts: two closing at 300 and 200 give 500, and current
    // assets of 900 then leave liquid assets of 400.
    for (const BsLine& l : bs.lines)
        if (l.section == BsLine::Section::TradingAccount) {
            f.at(Stock).opening += l.opening;
            f.at(Stock).closing += l.closing;
        }
    f.at(TotalAssets).opening = f.opening(NonCurrentAssets) + f.opening(CurrentAssets);
    f.at(TotalAssets).closing = f.closing(NonCurrentAssets) + f.closing(CurrentAssets);
    f.at(LiquidAssets).closing = f.closing(CurrentAssets) - f.closing(Stock);

    // The lines of the year, the walk's interest lines in place of the stored ones.
    double intamt = 0, gross = 0, expenses = 0;
    engine::forEachLine(plan, year, interest, [&](const engine::CashLine& l) {
        const double amount = l.amt * store::timingMultiplier(l.nmth);
        // Interest lines are counted by their year amount like every other
        // line: the computed ones are monthly, so this is their plain sum, and
        // a quarterly or monthly-repeated line typed on those rows counts in full.
        if (s.overdraftRow > 0 && l.nglid == s.overdraftRow)
            intamt += amount;
        // Interest received is taken off, so the figure is net: 500 on the overdraft row, 80 on
        // the credit row and 300 on the farm-loan row give 720. The tests for a row above 0 keep
        // an unset row from matching lines that carry nglid 0.
        if (s.creditRow > 0 && l.nglid == s.creditRow)
            intamt -= amount;
        if (in.farmLoanRow > 0 && l.nglid == in.farmLoanRow)
            intamt += amount;
        if (isIncomeBand(l.nband))
            gross += amount;
        if (l.nca == 0 && isExpenseBand(l.nband))
            expenses += amount;
    });
    f.at(Interest).closing = intamt;

    double depreciation = 0;
    f.at(Profit).closing = yearProfit(plan, walk, year, &depreciation);
    f.depreciation = depreciation;
    // Adds the net interest back: a profit of 1000 with interest of 720 gives 1720. The loop over
    // the lines must have finished by here.
    f.at(ProfitBeforeInterest).closing = f.closing(Profit) + intamt;
    // The plan's first year has no year before it, so its opening profit stays 0 and takes nothing
    // off the opening equity.
    if (year > s.firstYear)
        f.at(Profit).opening = yearProfit(plan, walk, year - 1);

    for (int col = 0; col < 2; ++col) {
        auto v = [&](int row) { return col == 0 ? f.opening(row) : f.closing(row); };
        // Equity is a remainder: assets of 1000 less liabilities of 300 and 200 and a profit of 50
        // leave 450. The closing column takes off this year's profit, the opening column the
        // profit of the year before.
        const double equity = v(TotalAssets) - v(NonCurrentLiabilities) - v(CurrentLiabilities) - v(Profit);
        (col == 0 ? f.at(Equity).opening : f.at(Equity).closing) = equity;
    }

    // Enterprise figures: the lines of the year's enterprise-years by kind.
    QSet<int> livestock, crops;
    // An enterprise is classed by its entries for this year alone, as its kind is stored per year.
    // One of neither kind enters no set, and its lines are passed over below.
    for (const RatioInputs::EnterpriseYear& e : in.enterprises) {
        if (e.nyear != year)
            continue;
        if (isLivestock(e.lorp))
            livestock.insert(e.entid);
        else if (isCrop(e.lorp))
            crops.insert(e.entid);
    }
    double lsSales = 0, lsExpenses = 0, cropSales = 0, cropExpenses = 0;
    for (const store::BudgetLine& l : plan.lines) {
        if (l.nyear != year || l.entid == 0)
            continue;
        // The walk's interest lines stand for the stored ones and belong to no enterprise.
        if (interest && engine::isComputedInterestLine(s, l))
            continue;
        // An id in both sets counts as livestock, so its lines are added once.
        const bool ls = livestock.contains(l.entid), crop = crops.contains(l.entid);
        if (!ls && !crop)
            continue;
        const double amount = l.amt * store::timingMultiplier(l.nmth);
        if (isIncomeBand(l.nband))
            (ls ? lsSales : cropSales) += amount;
        else if (isExpenseBand(l.nband))
            (ls ? lsExpenses : cropExpenses) += amount;
    }
    // Movements are added as they stand, without a timing multiplier, and one can feed several
    // totals: a livestock movement of 200 on an income row with npr above 0 adds 200 to both gross
    // income and livestock sales.
    for (const RatioInputs::Movement& m : in.movements) {
        if (m.nyear != year)
            continue;
        if (m.nglid > 0)
            if (const engine::ChartRow* r = plan.row(m.nglid); r && isIncomeBand(r->band))
                gross += m.amt;
        if (m.nglid < 0)
            expenses += m.amt;
        if (isLivestock(m.lorp) && m.npr > 0)
            lsSales += m.amt;
        if (isCrop(m.lorp) && m.npr > 0)
            cropSales += m.amt;
        // Produce fed out is the crop's sale and the livestock's cost.
        if (isCrop(m.lorp) && m.nglid == -3) {
            cropSales += m.amt;
            lsExpenses += m.amt;
        }
    }
    f.at(GrossIncome).closing = gross;
    f.at(LivestockSales).closing = lsSales;
    f.at(LivestockExpenses).closing = lsExpenses;
    f.at(CropSales).closing = cropSales;
    f.at(CropExpenses).closing = cropExpenses;
    // Depreciation comes from the profit calculation, not from the lines summed above, so it is
    // added here: 600 of expenses and 100 of depreciation give 700.
    f.at(TotalExpenses).closing = expenses + depreciation;
    f.at(NetSales).closing = lsSales + cropSales;
    return f;
}

// Ratios are kept as plain fractions, 0.25 for a quarter; the percent flag only tells formatRatio
// how to print them.
QList<Ratio> ratiosOf(const RatioFigures& f)
{
    using namespace ratiorow;
    // Catches an exact 0, which would otherwise give infinity or NaN; a negative divisor divides
    // as usual and turns the sign.
    auto share = [](double a, double b) { return b == 0 ? 0.0 : a / b; };
    auto both = [&](const char* name, const char* formula, bool percent, auto numerator, int divisor) {
        return Ratio{QString::fromUtf8(name), QString::fromUtf8(formula), percent,
                     share(numerator(0), f.opening(divisor)), share(numerator(1), f.closing(divisor))};
    };
    auto closing = [&](const char* name, const char* formula, bool percent, double numerator, double divisor) {
        return Ratio{QString::fromUtf8(name), QString::fromUtf8(formula), percent, std::nullopt, share(numerator, divisor)};
    };
    // The row is captured by value because the function returned is called after col has ended.
    auto col = [&](int row) { return [&f, row](int c) { return c == 0 ? f.opening(row) : f.closing(row); }; };
    auto debt = [&f](int c) {
        return c == 0 ? f.opening(NonCurrentLiabilities) + f.opening(CurrentLiabilities)
                      : f.closing(NonCurrentLiabilities) + f.closing(CurrentLiabilities);
    };
    // Averages both ends of the year: assets of 800 and 1200 give 1000, so a profit before
    // interest of 100 returns 0.1, printed as "10.0 %".
    const double meanAssets = (f.opening(TotalAssets) + f.closing(TotalAssets)) / 2;
    return {
        both("Equity ratio", "Owner's equity / Total assets", true, col(Equity), TotalAssets),
        both("Debt ratio", "(Non-current + Current liabilities) / Total assets", true, debt, TotalAssets),
        both("Current ratio", "Current assets / Current liabilities", false, col(CurrentAssets), CurrentLiabilities),
        closing("Liquidity ratio", "Liquid assets / Current liabilities", false, f.closing(LiquidAssets), f.closing(CurrentLiabilities)),
        closing("Return on assets", "Net profit before interest / average Total assets", true,
                f.closing(ProfitBeforeInterest), meanAssets),
        closing("Return on equity", "Net (operating) profit / Owner's equity", true, f.closing(Profit), f.closing(Equity)),
        closing("Interest cover", "Net profit before interest / Interest paid & received", false, f.closing(ProfitBeforeInterest),
                f.closing(Interest)),
        closing("Interest to gross income", "Interest paid & received / Gross income", true, f.closing(Interest), f.closing(GrossIncome)),
        closing("Expenses to gross income", "Total expenses / Gross income", true, f.closing(TotalExpenses), f.closing(GrossIncome)),
        closing("Livestock margin", "(Livestock sales - expenses) / Livestock sales", true,
                f.closing(LivestockSales) - f.closing(LivestockExpenses), f.closing(LivestockSales)),
        closing("Crop margin", "(Crop sales - expenses) / Crop sales", true, f.closing(CropSales) - f.closing(CropExpenses),
                f.closing(CropSales)),
    };
}

QString formatRatio(const Ratio& r, double value)
{
    const int decimals = r.percent ? 1 : 2;
    // Scaling comes first so that the test below works in printed units: a share of -0.0004
    // becomes -0.04, under the limit of 0.05, and prints as "0.0 %". For a multiple the limit is
    // 0.005.
    double v = r.percent ? value * 100 : value;
    // No "-0.0" for a ratio that rounds to nothing.
    if (std::abs(v) < 0.5 * std::pow(10.0, -decimals))
        v = 0;
    const QString text = QString::number(v, 'f', decimals);
    return r.percent ? text + QStringLiteral(" %") : text;
}

} // namespace tv::statements
