#pragma once
#include <QHash>

namespace tv::store {
class Database;
}

namespace tv::engine {

struct Plan;
class MonthTable;

// Net GST of each plan month, by key plan year x 100 + month 1-12: negative
// for tax collected on receipts, positive for tax paid on payments.
using GstTable = QHash<int, double>;

inline int gstKey(int year, int month) { return year * 100 + month; }

// The tax held in an amount that includes it at rate percent, whole units.
double gstContent(double amount, double ratePercent);

// The GST of every month of every plan year (and of the months `gst` already
// holds for years no longer planned), from the lines of bands 1-4 and 7 as
// stored on each line and the sale and purchase movements of rows of bands
// 1-4, on taxable chart rows. Each line's tax is rounded before it is spread.
GstTable computeGst(const Plan& plan);

// Stores the table in `gst` in one transaction: missing months appended,
// changed amounts rewritten, no row deleted. Writes nothing (and opens no
// transaction) when the stored table already agrees. True when it wrote.
bool storeGst(store::Database& db, const GstTable& gst);

// Settles the GST of the year into the GST account row, replacing the months
// it sets: month 1 of the base year takes minus the row's opening balance;
// monthly settlement takes each month from the month before, quarterly puts
// each quarter into the month after it.
void settleGst(MonthTable& table, const Plan& plan, const GstTable& gst);

} // namespace tv::engine
