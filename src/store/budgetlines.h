#pragma once
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace tv::store {

class Database;

// One budget line: a row of `items`. Gross-margin lines, non-enterprise lines,
// cash-entry lines, the computed interest lines and the capital rows of asset
// and land deals are all budget lines. `rid` is the stored row (0 for a line
// not yet written).
struct BudgetLine {
    qint64 rid = 0;
    int num = 0;      // unique over the table, handed out by nextBudgetLineNum
    int nglid = 0;    // chart row the line is booked to
    double npr = 0;   // the line's own cash sign, copied from its row when saved
    int nyear = 0;    // plan year (calendar year it begins in)
    int entid = 0;    // enterprise-year; 0 for a line of no enterprise
    int nband = 0;    // band of the row when the line was saved
    QString descp;
    double qnt = 0;
    double amt = 0;   // amount per occurrence, unsigned by convention but any sign is kept
    int nmth = 1;     // timing code 1-16
    int paddid = 0;
    int nca = 0;      // 1 on the capital row of an asset or land deal
    bool ldelete = false;

    // The cash of one occurrence, signed by the line's own npr.
    double cash() const { return amt * npr; }
    // The months (1..12) of the plan year the line falls in, and its yearly
    // amount (amt x 1, 4 or 12), both from the timing code.
    QList<int> months() const;
    double yearAmount() const;
    bool operator==(const BudgetLine&) const = default;
};

} // namespace tv::store

Q_DECLARE_TYPEINFO(tv::store::BudgetLine, Q_RELOCATABLE_TYPE);

namespace tv::store {

// The timing code a line is stored with: a code 1-16 as it is, anything else
// (no timing chosen) 1.
int storedTimingCode(int code);
bool isTimingCode(int code);

// Every row of `items` in stored order, marked rows included.
QList<BudgetLine> loadBudgetLines(Database& db);
// The live (not marked) lines of one plan year, in stored order.
QList<BudgetLine> loadBudgetLines(Database& db, int year);
std::optional<BudgetLine> findBudgetLine(Database& db, int num);

// The next line number: the one allocator every writer of lines numbers
// through, over the counter row "items", never handing out a number in use.
int nextBudgetLineNum(Database& db);

// Many new lines at once, for the imports: numbered in one block from the
// same allocator (the first number as nextBudgetLineNum gives it, the counter
// moved past the last) and written through one prepared statement. Lines
// already numbered keep their number. Sets num and the stored timing code.
void insertBudgetLines(Database& db, QList<BudgetLine>& lines);

// Writes a new line. A line with num 0 is numbered first; the line's num, rid
// and stored timing code are set on it. Returns the rid.
qint64 insertBudgetLine(Database& db, BudgetLine& line);
// Rewrites every field of a stored line, found by its rid (or by num when rid is 0).
void updateBudgetLine(Database& db, const BudgetLine& line);
// The stored lines of these numbers, by number, picked from every line as
// loadBudgetLines reads it (so from the kept list while nothing changed).
QHash<int, BudgetLine> findBudgetLines(Database& db, const QSet<int>& nums);
// Rewrites stored lines by their rid, and marks lines deleted by number, each
// through one statement prepared once for all of them.
void updateBudgetLines(Database& db, const QList<BudgetLine>& lines);
void markBudgetLinesDeleted(Database& db, const QList<int>& nums);
// Marks the line with this number deleted; false when there is none.
bool markBudgetLineDeleted(Database& db, int num);
// Removes the marked lines for good.
void removeDeletedBudgetLines(Database& db);

// Every line of the plan is read once per state of the data set and kept.
// A writer that knows which rows of `items` it wrote keeps that list current
// instead of leaving it to be read again whole: `before` is the change count
// as it began, and it vouches that since then no row of `items` changed but
// those of `rids` (written, rewritten, marked or removed; other tables may
// have been written). When the kept lines were current at `before`, they are
// kept under the count now and those rows alone are read again at the next
// look at the lines; else nothing is done. Inside a transaction that later rolls back the count moves
// on, so lines kept meanwhile are read again.
void keepLinesWritten(Database& db, quint64 before, const QList<qint64>& rids);
// Numbers as the JSON array that one bound `json_each(?)` reads, so a list
// of any length goes into a statement as a single value.
template <typename Numbers>
QString jsonNumbers(const Numbers& numbers)
{
    QStringList list;
    list.reserve(numbers.size());
    for (const auto n : numbers)
        list << QString::number(n);
    return QStringLiteral("[%1]").arg(list.join(QLatin1Char(',')));
}
// The kept lines when they are current, reading none but the rows a writer
// named since; empty when they are not current.
std::optional<QList<BudgetLine>> currentBudgetLines(Database& db);
// How many times every line has been read from the table (the checks of the
// kept lines).
quint64 budgetLineReads();

// The places whose lines the interest walk computes: the nominated overdraft
// and interest-received rows (general.num3, num5; 0 for none) after the base
// year.
struct InterestRows {
    int overdraftRow = 0;
    int creditRow = 0;
    int firstYear = 0;
};
InterestRows loadInterestRows(Database& db);

// True for a line the interest walk owns: a line of one of those rows in a
// year after the base year with a timing of one month (1-12; no timing counts
// as 1, as it is stored). Lines of codes 13-16 there are ordinary lines.
bool isComputedInterestLine(const InterestRows& r, int nglid, int nyear, int nmth);

// The check every entry screen and import makes before it writes a line:
// throws tv::Error naming the row and year when the walk owns that place.
void refuseComputedInterestLine(Database& db, const BudgetLine& l);
void refuseComputedInterestLine(Database& db, const InterestRows& r, const BudgetLine& l);
// That message, for a row by its name in a plan year.
QString computedInterestMessage(const QString& rowName, int year);

} // namespace tv::store
