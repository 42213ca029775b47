#pragma once
#include "engine/plan.h"
#include "engine/profit.h"
#include "engine/walk.h"

#include <QList>
#include <QString>

namespace tv::statements {

// A parcel's value at the close of a plan year and at its start.
struct LandValues {
    double year = 0, opening = 0;
};
// The land value rule: a parcel is held at its purchase value P, or at its
// revalued value R from its revaluation year (which opens at P); in its sale
// year it opens at what it was held at and closes at 0, after it 0 and 0.
// Nothing counts before the purchase.
LandValues landValues(const fixedassets::Asset& a, int year, const QDate& first, const QDate& last, const QDate& yrstartdate);

// One line of the balance sheet: what it stands for, its values at the start
// and the end of the year.
struct BsLine {
    enum class Section {
        NonCurrent,        // a band-7 chart row and its group figures
        Bank,              // the bank account (each column in credit or overdrawn by its own balance)
        CurrentAsset,      // a band-6 chart row
        TradingAccount,    // an account-year of a livestock or produce account
        CurrentLiability,  // a band-8 chart row (the GST account among them)
        NonCurrentLiability, // a band-9 chart row
        CapitalLine,       // chart row 1: the balancing figure
        OtherCapital,      // a band-10 chart row other than row 1
        PrivateIncome,
        Profit,
        PrivateExpenses,   // band-12 rows and the tax
    };
    Section section = Section::CurrentAsset;
    int nglid = 0; // chart row, or the account's row; 0 on the fixed lines
    QString name;
    QString descrip; // a trading account's closing number
    double opening = 0, closing = 0;
    // Non-current rows, the year's schedule of the row:
    // opening + purchases - sales + revaluation - depreciation = closing.
    double purchases = 0, sales = 0, revaluation = 0, depreciation = 0;
};

// Where the bank line's figures come from.
enum class BankView {
    Walk,     // as the interest walk left it: tax and replacement cost paid, no GST settled
    CashView, // the summary exports' cash view (GST settled, no tax or replacement cost),
              // walked year to year from the business's opening balance
};

// The default set is the screens'; summaryExport() is the exports' set.
struct BalanceSheetOptions {
    engine::Basis basis = engine::Basis::Management;
    bool taxLine = true; // the year's tax among the private expenses
    // The replacement-cost row, while replacement costs are in use and indexed,
    // shows the year's increase of the replacement values; off, or while they
    // are not in use, it is an ordinary band-6 row.
    bool replacementIncrease = true;
    // The profit charges the basis's depreciation whatever the replacement-cost setting.
    bool depreciationAlways = false;
    // The GST account holds the GST still owed at the year end, as the settled
    // cash view leaves it (its opening balance in the base year); off, its
    // opening balance and the lines posted to it.
    bool gstOwed = false;
    BankView bank = BankView::Walk;

    static BalanceSheetOptions summaryExport(engine::Basis basis = engine::Basis::Management);
};

struct BalanceSheet {
    int year = 0;
    BalanceSheetOptions options;
    QList<BsLine> lines;
    struct Pair {
        double opening = 0, closing = 0;
    };
    Pair nonCurrent, currentAssets, totalAssets, currentLiabilities, netAssets, nonCurrentLiabilities, businessCapital;
    double profit = 0, tax = 0, privateIncome = 0, privateExpenses = 0, otherCapital = 0, capitalLine = 0;
    enum class Column { Opening, Closing };
    // Whether the bank stands overdrawn in that column.
    bool overdrawn(Column column = Column::Closing) const;
    const BsLine* line(BsLine::Section s, int nglid = 0) const;
};

// The balance sheet of a plan year: the bank as the walk leaves it, the chart
// rows of bands 6, 8 and 9 from their openings and lines, assets and land for
// that very year, the trading accounts, the profit and the capital line that
// balances it.
// The GST by month is read only by the cash view and the GST owed; when not
// given it is worked out from the plan.
BalanceSheet buildBalanceSheet(const engine::Plan& plan, const engine::Walk& walk, int year,
                               const BalanceSheetOptions& options = {}, const engine::GstTable* gst = nullptr);

// The bank's opening and closing of a year through the cash view, from the
// business's opening balance carried through every year before it.
BalanceSheet::Pair cashViewBank(const engine::Plan& plan, const engine::Walk& walk, const engine::GstTable& gst, int year);

// The GST still owed at the end of a year: the last settlement period's GST,
// its sign turned (the last month, or the last quarter).
double gstOwedAt(const engine::Plan& plan, const engine::GstTable& gst, int year);

} // namespace tv::statements
