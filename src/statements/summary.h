#pragma once
#include "businesssetup/enterprises.h"

#include <QHash>
#include <QList>
#include <QString>

#include <array>

namespace tv::store {
class Database;
}
namespace tv::engine {
struct Cashflow;
struct Plan;
struct Walk;
struct MonthOptions;
} // namespace tv::engine

namespace tv::statements {

inline constexpr int kSummaryYears = businesssetup::kMaxPlanYears;
using YearColumns = std::array<double, kSummaryYears>;

// One line of a statement over the plan years. `key` matches the line across
// years: the chart row (`nglid`) in the cashflow summary, the line's `norder`
// in the profit-and-loss and balance-sheet summaries.
struct SummaryRow {
    int key = 0;
    int nglid = 0;
    int norder = 0;
    int kind = 0;   // balance-sheet summary: 1 asset, 2 liability, 3 capital; 0 elsewhere
    double npr = 0; // cash sign, or 0
    int band = 0;
    int section = 0; // profit-and-loss section (level1), the balance sheet's line section + 1, 0 in the cashflow
    QString cname, bandname;
    double m0 = 0; // opening of plan year 1 (balance-sheet summary only)
    YearColumns m{};
};

// A multi-year statement: year j (1-based) in column j, at most ten years.
struct Summary {
    QList<SummaryRow> rows;
    std::array<QString, kSummaryYears> mtt; // column headings: the year as four characters, blank after the last
    YearColumns total{};                    // cashflow: the year-end bank balance; profit and loss: the interest charge
    YearColumns total2{};                   // profit and loss: the profit before interest
    int years = 0;                          // columns filled

    SummaryRow* row(int key);
    const SummaryRow* row(int key) const;
    // Puts a whole year: each line's value is its m[column - 1] (and its m0
    // in column 1). A line whose key is new joins at the end of its section
    // (rows of its `section`), or, when it has none, right after the line
    // that precedes it in that year.
    void addYear(int column, const QList<SummaryRow>& lines);
};

// Headings for the plan years first..first+years-1, blank after the last.
std::array<QString, kSummaryYears> yearHeadings(int firstYear, int years);

// The cashflow summary of a run cashflow: a row per chart row in stored
// order, each year the year total of the row's month fill as the one-year
// cashflow report makes it (no GST settled), and the month-12 balance.
Summary cashflowSummary(const engine::Cashflow& c);
// The same with another caller's month options (an export's cash view).
Summary cashflowSummary(const engine::Cashflow& c, const engine::MonthOptions& options);
// Reads the plan, rebuilds GST and runs the interest walk once, then as above.
Summary cashflowSummary(store::Database& db, store::Database& sys);

struct ProfitLossOptions;
struct PlLine;
// The key of a profit-and-loss line across years: its kind with its chart row
// (the account's row on a trading line), so rows sharing an order number keep
// their own amounts; the fixed lines by their kind.
int summaryKeyOf(const PlLine& l);
// The profit and loss of every plan year side by side, each column the
// one-year statement of its year. Lines are the union of all years' lines (a
// line missing from a year shows 0 there); the three fixed lines are always
// present, last, in the order charge, loss, gain. `total` holds each year's
// interest charge, `total2` the profit before it. A plan without plan years
// still has its lines, every column 0.
Summary profitLossSummary(const engine::Plan& plan, const ProfitLossOptions& options);

struct BalanceSheetOptions;
// The closing balance sheet of every plan year side by side, each column the
// one-year statement of its year and the opening column the opening of year 1.
// The bank shows on two rows, in credit among the assets and overdrawn among
// the liabilities, each year on the side its closing puts it. Rows: `kind` 1
// asset, 2 liability, 3 capital; `band` the section's band (7 non-current, 6
// current and the bank in credit, 5 trading accounts, 8 current liabilities
// and the bank overdrawn, 9 non-current liabilities, 10 capital, 11 private
// income, 12 private expenses); `norder` the row's place.
// `gst`, when given, is the GST by month the cash view and the GST owed read.
Summary balanceSheetSummary(const engine::Plan& plan, const engine::Walk& walk, const BalanceSheetOptions& options,
                            const QHash<int, double>* gst = nullptr);
// The side a balance-sheet summary row counts on: every column sums to 0 over
// the rows' values times their sides.
int balanceSide(const SummaryRow& r);

} // namespace tv::statements
