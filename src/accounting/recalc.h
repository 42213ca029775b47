#pragma once
#include <QDate>
#include <QString>

#include <functional>

namespace tv::store {
class Database;
}

namespace tv::accounting {

// The recalculation of the stored totals of the accounting data set in
// demo/data.db (bank accounts, ledger year-to-date totals, the monthly
// cashflow, GST lines, trading accounts, the asset register, customers and
// suppliers, pays, depreciation to date and opening equity).

// The path of the data set's database in a program folder, whatever the
// letter case of the folder and the file.
QString demoDatabasePath(const QString& programFolder);

// Opens the data set's database, refusing a missing, damaged or incomplete one
// with a message that names it; nothing is written.
void openDemoDatabase(store::Database& db, const QString& path);

// The progress rows of the screen, in their order.
enum class RecalcRow { Items, Transactions, Cashflow, BankAccounts, TradingAccounts, NonCurrentAssets, CustSupp, Depreciation };
inline constexpr int kRecalcRows = 8;

struct RecalcResult {
    QDate lastEntry;   // the last-entry date written into gentemp.lastdate
    QDate depDate;     // the depreciation date (general.depdate unless year-end)
    QString caption;   // the main window's caption after the run
};

// The whole run to `chosen` (the last day counted), in one transaction: a
// failure at any step rolls everything back and throws tv::Error naming the
// step. `tick` is told each progress row as its step is done.
RecalcResult recalculateTotals(store::Database& demoDb, const QDate& chosen,
                               const std::function<void(RecalcRow)>& tick = {});

// Depreciation to general.depdate in the asset rows (run on its own after the
// caller has set depdate).
void calcdep(store::Database& demoDb);

// The opening values of the capital row (ledger row 1) from the opening
// balances of the assets, ledger rows, banks, customers and suppliers, trading
// accounts and earlier years' invoices and credit notes.
void equity(store::Database& demoDb);

// The year the run covers: first and last day.
QDate demoYearStart(store::Database& demoDb);
QDate demoYearEnd(store::Database& demoDb);

} // namespace tv::accounting
