#pragma once
// The rows one trading recalculation works on (used by the recalculation's
// own files only): the subclass-years and account-years of every plan year
// held in memory with the rows as loaded beside them, read once and written
// back where they changed.
#include "store/numbers.h"
#include "trading/recalc.h"
#include "trading/records.h"

#include <QHash>
#include <QList>

namespace tv::store {
class Database;
}

namespace tv::trading::recalcing {

// Numbers are head or produce quantities with at most three decimals, values
// money to the cent; sums are held to that so no binary noise is stored.
inline double number(double x) { return roundTo(x, 3); }
inline double money(double x) { return roundTo(x, 2); }
inline double whole(double x) { return roundTo(x, 0); }

struct PlanYears {
    int first = 0; // the base year
    int count = 1; // N, at least 1: the base year always holds the opening accounts
    int last() const { return first + count - 1; }
};

// The base year and the number of plan years, from the business record and
// the plan calendar.
PlanYears planYears(store::Database& db);

// The transfer fields the recalculation reads.
struct TransferLine {
    int subfrom, tradfrom, yrnof, yrnot;
    double qnt, amount;
};

// The subclass-years and account-years of every plan year, held in memory for
// one run with the rows as loaded kept beside them, so that only changed rows
// are written back. Movements stay in the table: they are many, and each step
// asks for their sums per subclass-year.
struct Book {
    PlanYears years;
    QList<SubclassYear> subs, subsLoaded;
    QList<AccountYear> accounts, accountsLoaded;
    QList<TransferLine> transfers; // not marked deleted, in stored order

    QHash<int, int> subAt;     // yrno -> index in subs (first in stored order)
    QHash<int, int> accountAt; // nglidno -> index in accounts

    void index()
    {
        subAt.clear();
        accountAt.clear();
        for (int i = subs.size() - 1; i >= 0; --i)
            subAt.insert(subs[i].yrno, i);
        for (int i = accounts.size() - 1; i >= 0; --i)
            accountAt.insert(accounts[i].nglidno, i);
    }
    SubclassYear* sub(int yrno)
    {
        const auto it = subAt.constFind(yrno);
        return it == subAt.cend() ? nullptr : &subs[*it];
    }
    AccountYear* account(int nglidno)
    {
        const auto it = accountAt.constFind(nglidno);
        return it == accountAt.cend() ? nullptr : &accounts[*it];
    }
};

// The book of every plan year; the transfers too when asked.
Book load(store::Database& db, bool withTransfers);
// Writes back the rows that changed, were added or were removed.
void save(store::Database& db, Book& b, RecalcResult& r);

} // namespace tv::trading::recalcing
