#pragma once
#include "trading/ids.h"

#include <QList>
#include <QString>

namespace tv::store {
class Database;
}

namespace tv::trading {

// The closing valuation of one account-year, as the closing-values screen
// shows and stores it.
enum class Basis { Management = 1, Taxation = 2 };

struct ClosingFigures {
    bool found = false; // the account-year row exists
    double openN = 0, openVM = 0, openVT = 0;
    double purchN = 0, purchV = 0, tinN = 0, tinV = 0;
    double birthsN = 0, birthsAveM = 0, birthsAveT = 0;
    double allocated = 0; // births or harvest allocated to subclasses (`bbthnout`)
    double salesN = 0, salesV = 0, deathsN = 0, ratN = 0, ratV = 0;
    double toutN = 0, toutV = 0; // transfers out, the births allocated included
    double closN = 0, closVM = 0, closVT = 0, profitM = 0, profitT = 0;
    double aveM = 0, aveT = 0; // the account's average closing values, as stored
    double calculatedTaxAve = 0; // the average-cost tax value, shown only

    double average(Basis b) const { return b == Basis::Management ? aveM : aveT; }
};

// One subclass of the account-year on both bases.
struct SubclassValue {
    SubclassId sub;
    QString name;
    double qnt = 0;  // closing number, whole
    double qntp = 0; // closing number to three decimals, the weight of the account average
    double aveM = 0, aveT = 0;
    double average(Basis b) const { return b == Basis::Management ? aveM : aveT; }
};

// Reads the account-year of `account` in `year` (all 0 when there is none) and
// recomputes it.
ClosingFigures loadClosingFigures(store::Database& db, AccountId account, int year);
// The subclass-years of the account in the year, in stored order.
QList<SubclassValue> loadSubclassValues(store::Database& db, AccountId account, int year);
// Whether a births or harvest transfer names the account-year: its births
// number is then the number allocated and cannot be typed.
bool hasPoolTransfer(store::Database& db, AccountId account, int year);

// Closing number, closing values, profits and the calculated average tax
// value from the figures on screen.
void recomputeClosing(ClosingFigures& f);
// The weighted average of the subclasses' averages of one basis, two decimals.
double accountAverage(const QList<SubclassValue>& subs, Basis b);

// Save of one basis: the subclass-years' averages of that basis, then the
// account-year with that basis's new account average (the other basis keeps
// its stored average), the births, closing number, values and profits.
// Runs in the caller's transaction; throws tv::Error when the account-year
// row is missing.
void saveClosingValues(store::Database& db, AccountId account, int year, Basis b, const QList<SubclassValue>& subs, ClosingFigures& f);

} // namespace tv::trading
