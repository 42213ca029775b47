#pragma once
#include "imports/template.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace tv::store {
class Database;
}

namespace tv::imports {

// Who a sales or purchase row without a trading account goes to: an
// enterprise (its master id, entone.entid), or kCropGroup / kPastureGroup,
// spread over the group's enterprises by area. A row with no choice is the
// crop group's.
inline constexpr int kCropGroup = 0;
inline constexpr int kPastureGroup = -1;


// One chart row's twelve amounts routed to budget lines or movements, as the
// split computes them before anything is written.
struct SplitLine {
    int entid = 0; // enterprise-year
    double qnt = 0;
    double amt = 0;
    int month = 0;
};
struct SplitMovement {
    int ntradno = 0, trad = 0, entid = 0, month = 0;
    QString lorp;
    double qnt = 0, amt = 0, avev = 0, nsize = 0, areaperc = 0;
};

// The pure arithmetic of the split, one function per route. Each row's last
// line or movement takes the remainder, so the row's amounts add up to the
// sheet's year total. `notes` gains a sentence for every guard that applied.
QList<SplitLine> splitSingle(const std::array<double, 12>& months, int entid, double n);
QList<SplitMovement> splitLivestock(const std::array<double, 12>& months, double n, bool* zeroDivisor);
QList<SplitMovement> splitProduce(const std::array<double, 12>& months, double price, double yield, double area,
                                  bool* zeroDivisor);
struct GroupMember {
    int entid = 0;
    double area = 0;
};
QList<SplitLine> splitGroup(const std::array<double, 12>& months, const QList<GroupMember>& members, bool* zeroDivisor);

struct CashflowImportResult {
    bool imported = false;  // false when the question was answered No: nothing changed
    int lines = 0;          // budget lines written (or, before the question, to be written)
    int movements = 0;      // trading movements likewise
    int replacedLines = 0;  // budget lines that go (every one but the kept capital lines)
    int replacedMovements = 0;
    int keptLines = 0;      // capital lines of assets that stay
    QStringList notes; // rows that took a guard or got nothing, for the closing message
};

// The question asked before the cashflow is replaced: how many lines and
// movements go and how many come from file.
QString cashflowImportQuestion(const CashflowImportResult& planned, const QString& file);

// Asked once everything is worked out and checked, before the first write;
// false leaves the data as it was.
using ConfirmImport = std::function<bool(const QString& question)>;

// Replaces the base-year cashflow: every budget line and movement of every
// plan year goes, except the capital lines an asset's purchase or sale names
// (they stay, numbers and all); then the non-enterprise lines, and with
// salesAndPurchases the sales and purchase rows split by their trading account
// or their choice (chart row id -> entone, kCropGroup by default), and last
// the trading recalculation. Every row is computed and checked before the
// first write (a missing base-year record, amounts on a row holding kept
// capital lines refuse the import, naming the row; so does a sheet none of
// whose rows is named like a chart row it imports and carries an amount, as
// it would only delete); then confirm (when given) is asked
// cashflowImportQuestion; one transaction.
CashflowImportResult importCashflow(store::Database& db, const Template& t, const QHash<int, int>& choices,
                                    bool salesAndPurchases, const ConfirmImport& confirm = {});

// One line of a delimited cashflow file: a chart row by id, the line's own
// band, and the twelve base-year months in whole units.
struct CashflowFileLine {
    int line = 0; // file line, for messages
    int nglid = 0;
    int band = 0;
    std::array<double, 12> months{};
};

// The cashflow of a delimited file, line by line in file order: a line of
// band 3 and above writes one plain line per month with an amount on its row
// (band and sign from the row), a line below 3 takes the enterprise split of
// its row (its trading account, else the row's `entone` choice). Refused,
// naming the file, the line and the field: an id that names no row; a band
// below 3 on a row of band 3 or above without a trading account; a route whose
// base-year record is missing; amounts on a band-7 row that holds an asset's
// kept capital lines. With post false only the checks run and the result
// counts what would be replaced; with post true the budget lines and
// movements are replaced as importCashflow replaces them (the caller's
// transaction; no trading recalculation, which the caller runs).
CashflowImportResult importCashflowLines(store::Database& db, const QList<CashflowFileLine>& lines, const QString& file,
                                         bool post);

// The choices of the one-step import: each row's `nominal.entone`.
QHash<int, int> choicesFromChart(store::Database& db);

} // namespace tv::imports
