#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace tv::store {
class Database;
}

namespace tv::trading {

// The opening trading accounts: which band-5 chart rows are trading accounts,
// their links (type, sales and purchase rows, enterprise and its other-income
// row) and their base-year subclasses with the opening stock.

struct AccountLinks {
    int account = 0; // the band-5 chart row
    QString name;
    QString type; // "L", "P" or blank while none is set
    int sales = 0, purchases = 0, enterprise = 0, otherIncome = 0;
};

struct OpeningSubclass {
    int id = 0; // `ntradno`
    int account = 0;
    QString name;
    double qty = 0;
    double ma = 0, mv = 0; // management value per unit and in total
    double ta = 0, tv = 0; // taxation value per unit and in total
    bool protectedRow = false; // the account's first subclass may not be deleted
    bool deleted = false;
};

// The name a subclass started with the down arrow takes.
inline constexpr const char* kNewName = "<<< New name >>>";

AccountLinks loadAccountLinks(store::Database& db, int account);
// Every base-year subclass not marked deleted, of every account, by id.
QList<OpeningSubclass> loadOpeningSubclasses(store::Database& db);

// The cell rules: a negative quantity is made positive; no quantity clears the
// values; totals are whole units, values per unit two decimals. A quantity
// revalues both bases; a value per unit or a total changes only its own
// basis, so a total typed on the other basis stays as typed.
namespace cells {
void leaveOpeningQuantity(OpeningSubclass& s);
void leaveOpeningAverage(OpeningSubclass& s, bool taxation);
void leaveOpeningTotal(OpeningSubclass& s, bool taxation);
} // namespace cells

// A new subclass id from the counter "trad", stored at once (in a transaction
// of its own): an id is used up as soon as a row is started.
int takeSubclassId(store::Database& db);

// The Remove buttons beside the sales and purchase rows: stored at once, in a
// transaction of their own. The released row names no account any more.
void removeSalesRow(store::Database& db, int account);
void removePurchaseRow(store::Database& db, int account);

// Save of one account: its links on the chart rows and the enterprise, and
// its subclasses (marked ones included) as base-year subclass-years. Runs in
// the caller's transaction. Throws tv::Error, writing nothing, for a type
// other than "L" or "P".
void saveOpeningAccount(store::Database& db, const AccountLinks& links, const QList<OpeningSubclass>& subclasses);

// Leaving the screen: the deleted subclasses, stale links, the account-years of
// vanished chart rows, the base-year closing numbers and openings, and the
// movements re-pointed to their accounts' sales and purchase rows, in one
// transaction. A movement whose account has no row of its kind keeps its code;
// they are counted by account.
struct LeaveReport {
    int keptMovements = 0;
    QStringList accounts; // the names of the accounts concerned
};
LeaveReport leaveOpeningAccounts(store::Database& db, const QList<int>& deletedSubclasses);

} // namespace tv::trading
