#pragma once
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace tv::store {
class Database;
}
namespace tv::engine {
struct Plan;
struct Walk;
} // namespace tv::engine

namespace tv::statements {

// What the ratio figures read beyond the plan: the kind of every
// enterprise-year and of every trading movement, and the farm-loan interest row.
struct RatioInputs {
    struct EnterpriseYear {
        int entid = 0;
        int nyear = 0;
        QString lorp; // B breeding, T trading livestock, C crop, P pasture
    };
    struct Movement {
        int nglid = 0; // movement code: above 0 a sales or purchase row; -1 deaths, -2 rations, -3 fed out
        int nyear = 0;
        QString lorp;
        double npr = 0;
        double amt = 0;
    };
    QList<EnterpriseYear> enterprises;
    QList<Movement> movements;
    int farmLoanRow = 0; // num4
};

// Reads them; rows marked deleted count nowhere.
RatioInputs loadRatioInputs(store::Database& db);

// The figure table of a plan year: rows 1 to 30 with a label, an opening and
// a closing figure. Row numbers are fixed, as the ratios and the layout
// address the figures by them; rows without a label hold zeros.
namespace ratiorow {
enum : int {
    Equity = 5, NonCurrentLiabilities = 6, CurrentLiabilities = 7, Profit = 8, Interest = 9, ProfitBeforeInterest = 10,
    ExternalLiabilities = 11, TotalAssets = 12, NonCurrentAssets = 13, CurrentAssets = 14, Stock = 15, LiquidAssets = 16,
    GrossIncome = 21, LivestockExpenses = 22, LivestockSales = 23, CropExpenses = 24, CropSales = 25, TotalExpenses = 26,
    NetSales = 27,
};
}
inline constexpr int kRatioRows = 30;

struct RatioRow {
    QString label;
    double opening = 0, closing = 0;
};

struct RatioFigures {
    int year = 0;
    std::array<RatioRow, kRatioRows> rows{};
    double depreciation = 0; // the year's depreciation, counted among the expenses

    RatioRow& at(int row) { return rows[row - 1]; }
    const RatioRow& at(int row) const { return rows[row - 1]; }
    double opening(int row) const { return at(row).opening; }
    double closing(int row) const { return at(row).closing; }
};

// The labels of the figure table, every other row blank.
RatioFigures blankRatioFigures();
// Which figures of a row the screen and the printout show: the label and
// closing figure of every labelled row but 11, the opening of the balance rows.
bool showsRow(int row);
bool showsOpening(int row);

// The figures of plan year `year`, on the management basis: the balance rows
// from the year's balance sheet (opening the first day, closing the last),
// the profit and loss statement's profit for the year and the year before, the
// interest, income and expense totals of the year. `walk` gives the bank and
// the computed interest lines of every later year.
RatioFigures buildRatioFigures(const engine::Plan& plan, const engine::Walk& walk, const RatioInputs& inputs, int year);

// One ratio worked out from the figures. `opening` is empty where the ratio
// is taken at the close only. A divisor of 0 gives 0.
struct Ratio {
    QString name;
    QString formula;
    bool percent = false; // a share, shown as a percentage; otherwise times
    std::optional<double> opening;
    double closing = 0;
};
QList<Ratio> ratiosOf(const RatioFigures& f);
// A ratio as printed: a share as "12.3 %", a multiple as "1.45".
QString formatRatio(const Ratio& r, double value);

} // namespace tv::statements
