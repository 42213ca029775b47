#pragma once
// Filling an empty chart of cashflow rows from the ledger workbook
// EXPORT/EXPLEDGER.xls (or .xlsx), a sheet prepared outside the program: one
// sheet row per chart row, columns addressed by letter.
#include <QList>
#include <QString>

namespace tv::store {
class Database;
}
namespace tv::platform {
struct Sheet;
}

namespace tv::businesssetup {

inline constexpr const char* kLedgerWorkbook = "EXPLEDGER.xls";

// The ledger workbook in the program folder's EXPORT folder, whatever the
// letter case of the folder and file; the .xlsx form is taken when there is
// no .xls. Empty when neither exists.
QString findLedgerWorkbook(const QString& programFolder);

// The import is offered only on a chart reduced to its fixed rows: at most
// two rows not marked for removal.
bool chartImportOffered(store::Database& db);

// One chart row as the sheet gives it.
struct LedgerRow {
    int sheetRow = 0; // 1-based, for messages
    int nglid = 0;
    int norder = 0;
    int nband = 0;
    QString cname;
    QString sht;
    int npr = 0;
    QString cqnt;
    QString cvatcode;
    QString calloc;
    int nsc = 0;
    int npc = 0;
    QString clps;
    int notav = 0;
};

// Reads and checks every row of the sheet before anything is written. Header
// rows (column A "nglid") and empty rows are passed over; when two rows carry
// the same id the later one counts. A row whose id is not 1 to 9999, whose
// band is not 1 to 12, whose name is blank, or whose name another row of the
// chart to be (the fixed rows included) already carries refuses the whole
// sheet with tv::Error naming the sheet row. fixedNames holds the names of
// rows 1 and 2 as they stand in the chart (used when the sheet lacks them).
QList<LedgerRow> readLedgerRows(const platform::Sheet& sheet, const QList<QPair<int, QString>>& fixedNames = {});

// The import proper, in one transaction: the chart's rows other than the
// fixed rows 1 and 2 are marked for removal, each sheet row is written over
// the chart row of its id (or appended), the sequence "nominal" continues
// after the largest id, and the chart is then put in order as leaving the
// chart screen does (rows not in the sheet removed, the cashflow rows of the
// base year and the trading-account rows brought in step). Throws tv::Error,
// changing nothing, when the chart is not empty or the sheet is refused.
// Returns the number of chart rows taken from the sheet.
int importLedgerRows(store::Database& db, const QList<LedgerRow>& rows);
int importLedgerSheet(store::Database& db, const platform::Sheet& sheet);
// Reads the workbook at path and imports it. A missing or unreadable
// workbook throws tv::Error.
int importLedgerWorkbook(store::Database& db, const QString& path);

} // namespace tv::businesssetup
