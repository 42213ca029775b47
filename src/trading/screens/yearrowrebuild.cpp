// Leaving Select enterprises rebuilds the trading year rows, and adding a
// plan year gives it its rows and its opening. The set-up screen sits below
// the trading accounts, so the trading screens hand it both when they load,
// as every screen registers itself at load.
#include "businesssetup/enterprises.h"
#include "trading/recalc.h"

namespace tv::trading::screens {
namespace {

const bool provided = [] {
    businesssetup::provideYearRowRebuild([](store::Database& db) { rebuildTradingYearRows(db); });
    businesssetup::provideNewYearTrading(
        [](store::Database& db) { recalculateTrading(db, RecalcOptions::afterPlanYearAdded()); });
    return true;
}();

} // namespace
} // namespace tv::trading::screens
