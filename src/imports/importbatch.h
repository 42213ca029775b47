#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace tv::store {
class Database;
}

namespace tv::imports {

// The folder the batch reads, in the program folder, found in any letter case
// and never created.
inline constexpr const char* kAutoEntryFolder = "AUTOENTRY";

// The batch's files in the order they are posted, each with its staging table.
// maxBytes: the most such a file holds. A file's lines are each a few dozen
// to a few hundred bytes, one per enterprise, asset, cashflow row or line
// (every id below 10000), so a larger file is not the file it is named and
// is refused before it is read.
struct BatchFileDef {
    const char* file;
    const char* table;
    qint64 maxBytes;
};
const QList<BatchFileDef>& batchFiles();

// What one file gave.
struct BatchFileReport {
    QString file;
    bool found = false;
    int lines = 0;        // lines read
    int posted = 0;       // lines that posted something
    QStringList notes;    // lines passed over, ids skipped, what the lines became
    QStringList remarks;  // sentences of their own (a line posted other than as written), each on a line below
};

struct ImportBatchResult {
    bool imported = false; // false when the question was answered No: nothing changed
    QList<BatchFileReport> files;
    // One line per file: the lines posted, or "not found", and what was skipped.
    QString report() const;
};

struct ImportBatchHooks {
    // The one question, naming per file what is replaced or added; true goes
    // ahead. Without it the answer is No.
    std::function<bool(const QString& question)> ask;
    // Called once the other files are posted, before the cashflow is.
    std::function<void()> cashflowStarts;
};

// Fills the open plan from the AUTOENTRY files. Each file is read into its
// staging table (emptied first; a missing file is named in the report and
// posts nothing), every line is checked against the data set, the question is
// asked once, and then everything is posted in one transaction: the business
// line, the enterprise sizes of every plan year and the base-year prices and
// yields, the land and asset lines as new assets numbered from the sequence,
// the opening values of "NCL.csv", the cashflow of "cashentry.csv" (without
// it the budget lines and movements stay), and last the trading
// recalculation. The staging tables are empty again when the batch ends,
// whatever its end: they are no part of the data set. A line that does not read or fails a check throws tv::Error
// naming the file, the line and the field, and nothing changes; so does a
// missing AUTOENTRY folder.
ImportBatchResult importBatch(store::Database& db, const QString& programFolder, const ImportBatchHooks& hooks);

// Years of a depreciation rate as the asset files give it: 100 / rate rounded
// to a whole number, 0 for a rate of 0, held to the 99 the years field holds.
int yearsOfRate(double rate);

} // namespace tv::imports
