// Leaving Select enterprises rebuilds the trading year rows. The set-up screen
// sits below the trading accounts, so the trading screens hand it their
// rebuild when they load, as every screen registers itself at load.
#include "businesssetup/enterprises.h"
#include "trading/recalc.h"

namespace tv::trading::screens {
namespace {

const bool provided = [] {
    businesssetup::provideYearRowRebuild([](store::Database& db) { rebuildTradingYearRows(db); });
    return true;
}();

} // namespace
} // namespace tv::trading::screens
