#pragma once
#include "trading/ids.h"

#include <QList>
#include <functional>
#include <QString>

namespace tv::store {
class Database;
}

namespace tv::trading {

// The lines of the livestock and the crop and pasture movements screens, as
// the screens hold them while open, with the cell arithmetic and the writes.
// Livestock types are "B" and "T" (number of head, whole-unit totals); produce
// types "C" and "P" (a yield per hectare valued over the enterprise's area).

bool isProduceType(QChar type);

// A movement line: a sale, purchase, death or wastage, ration or seed used.
struct MoveLine {
    int num = 0;  // the movement id
    int code = 0; // movement code (`ltradmov.nglid`)
    QString word; // the ledger word shown
    SubclassId sub;
    QString subName;
    QString descp;
    double qnt = 0; // head, or yield per hectare
    double price = 0;
    double total = 0;
    int month = 1; // 1..12
    AccountId account;
    EntYearId entYear;
    int year = 0;
    int ratid = 0; // the chart row charged with rations or seed
    bool deleted = false;
};

// A fed-out line: produce of a crop subclass fed to a livestock enterprise-year.
struct FedLine {
    int num = 0; // a movement id, from the movements' sequence
    EntYearId feeder;
    SubclassId source;
    QString sourceName;
    EntYearId receiver;
    QString receiverName;
    AccountId receiverAccount;
    double qnt = 0, perUnit = 0, total = 0;
    int year = 0;
    bool deleted = false;
};

// A transfer inside one account: between subclasses, or out of the births or
// harvest pool (source kPool).
struct TransferLine {
    int num = 0;
    AccountId account;
    SubclassId from;
    QString fromName;
    SubclassId to;
    QString toName;
    double qnt = 0, perUnit = 0, total = 0;
    EntYearId entYear;
    int year = 0;
    bool deleted = false;
};

// The name a line shows for a source or destination that is not yet chosen.
inline constexpr const char* kNewSubclass = "<<< New subclass >>>";

// The ledger words: "Sales", "Purchases", then "Deaths" and the country's
// rations word for livestock, "Wastage" and "Seed used" for produce.
QString ledgerWord(QChar type, int code, bool receipt, const QString& rationsWord);

// Cell arithmetic. Values typed are made positive; a line of no number has no
// value; livestock totals are whole units, produce totals cents.
namespace cells {
double lineTotal(QChar type, double qnt, double price, double hectares);
double priceFromTotal(double total, double qnt); // two decimals, 0 for no number

void pickLedger(MoveLine& l, int code, const QString& word, AccountId shownAccount);
void leaveQuantity(MoveLine& l, QChar type, double hectares);
void leavePrice(MoveLine& l, QChar type, double hectares);
void leaveTotal(MoveLine& l, QChar type);

void leaveFedQuantity(FedLine& l);
void leaveFedPerUnit(FedLine& l);
void leaveFedTotal(FedLine& l);

// Livestock transfers carry a value per head (whole-unit totals); a births
// line has none. Produce transfers carry only a quantity.
void leaveTransferQuantity(TransferLine& l, QChar type);
void leaveTransferPerUnit(TransferLine& l);
void leaveTransferTotal(TransferLine& l);
} // namespace cells

// Loading every line of a type, of all enterprise-years and years, in stored
// order. Fed-out lines are loaded whatever their type, in order of the
// receiving enterprise-year; produce movement lines leave them out.
QList<MoveLine> loadMoveLines(store::Database& db, QChar type, const QString& rationsWord);
QList<FedLine> loadFedLines(store::Database& db);
QList<TransferLine> loadTransferLines(store::Database& db, QChar type);

// Writing lines: each goes to the stored row with its id, or a new one. A
// movement line stores its cash sign (the code's chart row, or for rations and
// seed the charged row), `yrno`, and `nsize`: the hectares to two decimals on
// produce lines, 1 on livestock lines. A fed-out line is stored with code -3,
// the receiving enterprise-year in `mth`, its account in `trad` and type "C".
// Throws tv::Refusal, writing nothing, when a line is refused: a movement line
// without subclass; a fed-out line of a quantity without its source subclass
// or its receiving enterprise; a transfer of a quantity without its FROM or
// its TO. `position` gives a line's number, by its id, as the user sees it.
void saveMoveLines(store::Database& db, QChar type, const QList<MoveLine>& lines, double hectares);
void saveFedLines(store::Database& db, const QList<FedLine>& lines, const std::function<int(int num)>& position = {});
void saveTransferLines(store::Database& db, QChar type, const QList<TransferLine>& lines,
                       const std::function<int(int num)>& position = {});

// Marks a stored movement (movement or fed-out line) or transfer deleted, in a
// transaction of its own; nothing happens when no row has the id.
void markMovementDeleted(store::Database& db, int num);
void markTransferDeleted(store::Database& db, int num);

// Whether leaving a screen of this type recalculates the accounts: the type
// has an enterprise-year in the base year (livestock), or a Used one
// (produce). Asked when the screen opens.
bool exitRecalculates(store::Database& db, QChar type);

// The exit: clean-up and recalculation of every account, in one transaction.
// Throws tv::Error with what failed; nothing is changed then.
void leaveMovementScreen(store::Database& db, QChar type);

} // namespace tv::trading
