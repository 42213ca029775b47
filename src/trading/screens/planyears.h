#pragma once
class QComboBox;

namespace tv::store {
class Database;
}

namespace tv::trading::screens {

// The plan years the trading screens offer: the base year (from the start
// date when there is one) to `lastyear`, at least the base year.
struct PlanYearRange {
    int first = 0;
    int last = 0;
};
PlanYearRange planYearRange(store::Database& db);
// Fills a Year list with the range as four-digit years, each item's data its year.
void fillYearBox(QComboBox* box, const PlanYearRange& years);

} // namespace tv::trading::screens
