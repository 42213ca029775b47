#pragma once
#include "trading/ids.h"

#include <QList>
#include <functional>
#include <QString>

namespace tv::store {
class Database;
}

namespace tv::trading {

// Head moved between the trading accounts of two livestock enterprises
// (`transfers` rows with `within` false), as the transfers screen holds them.
struct AccountTransferLine {
    int num = 0;
    AccountId tradf, tradt;
    QString tfname, ttname; // the enterprises' names
    SubclassId subf, subt;
    QString fname, tname;
    double qnt = 0, ave = 0, amt = 0;
    EntYearId entfrom, entto;
    bool deleted = false;
    int year = 0;

    // Nothing chosen or typed: such a line is not stored.
    bool isEmpty() const;
};

// The cell rules: typed values lose their sign, totals are whole units, a
// line of no head carries no value.
namespace cells {
void leaveAccountTransferNumber(AccountTransferLine& l);
void leaveAccountTransferValue(AccountTransferLine& l);
void leaveAccountTransferTotal(AccountTransferLine& l);
} // namespace cells

// Every between-account transfer of every year, in stored order, with the
// enterprise and subclass names (blank when gone) and the value per head.
QList<AccountTransferLine> loadAccountTransfers(store::Database& db);

// Checks and writes lines: each to the stored row with its id, or a new row
// when it is not marked deleted; empty lines are skipped. Throws tv::Error,
// writing nothing, for a line with head but no source or destination
// subclass, or with one subclass on both sides; `position` gives the line's
// number as the user sees it.
void saveAccountTransfers(store::Database& db, const QList<AccountTransferLine>& lines,
                          const std::function<int(const AccountTransferLine&)>& position = {});

// The exit: clean-up and recalculation of every account in one transaction.
void leaveAccountTransfers(store::Database& db);

} // namespace tv::trading
