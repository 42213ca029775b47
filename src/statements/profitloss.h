#pragma once
#include "engine/plan.h"
#include "engine/profit.h"

#include <QList>
#include <QString>

namespace tv::statements {

// How the trading accounts show: their trading profit alone, or the profit
// less sales plus purchases beside the accounts' own sales and purchase rows.
enum class TradingView { TradingProfit, ValuationDifferences };

struct ProfitLossOptions {
    engine::Basis basis = engine::Basis::Management;
    TradingView view = TradingView::TradingProfit;
    // The exports' sheets always charge depreciation, whatever the
    // replacement-cost setting; the screens follow the setting.
    bool depreciationAlways = false;
};

// One line of the profit and loss statement. `amt` is unsigned as lines and
// movements carry it; `npr` gives the side it counts on towards profit.
struct PlLine {
    enum class Kind { Trading, Chart, Charge, Loss, Gain };
    Kind kind = Kind::Chart;
    int level1 = 0;    // section: 1 trading, band + 1 for bands 1-4
    QString levelname; // section title
    int nglid = 0;     // chart row (the account on a trading line); 0 on the fixed lines
    int norder = 0;
    QString ledger;
    int band = 0;
    double amt = 0;
    int npr = 1;
    int trad = 0; // 1 on a sales or purchase row owned by a trading account

    double signedAmount() const { return amt * npr; }
};

inline constexpr int kChargeOrder = 99999999, kLossOrder = 99999998, kGainOrder = 33333333;

struct ProfitLoss {
    int year = 0;
    ProfitLossOptions options;
    QList<PlLine> lines; // trading lines, chart lines in chart order, the charge, the loss and the gain
    double depn = 0, loss = 0, gain = 0;
    double intamt = 0;    // the year's interest charge
    double beforeamt = 0; // profit: every line's amount by its side
};

// The statement of a plan year from the plan as stored (its interest lines
// as the walk left them), the assets' figures worked out for that year.
ProfitLoss buildProfitLoss(const engine::Plan& plan, int year, const ProfitLossOptions& options = {});
// The same with the assets' figures of the year given (engine::assetFiguresOf).
ProfitLoss buildProfitLoss(const engine::Plan& plan, int year, const QList<fixedassets::AssetFigures>& figures,
                           const ProfitLossOptions& options);

} // namespace tv::statements
