#pragma once
#include "engine/cashflow.h"

#include <QList>
#include <QVariant>

namespace tv::store {
class Database;
struct TableDef;
} // namespace tv::store

namespace tv::statements {
struct Summary;
}

namespace tv::exports {

// The multi-year staging table's definition, as the data set holds it.
const store::TableDef& summaryTable();

// The summary exports' cash view: GST settled on the GST control row, no tax
// and no replacement cost posted.
engine::MonthOptions summaryCashOptions();

// What opening a summary export does, once: the interest walk stored, then
// the GST table rebuilt from the lines as they now stand.
engine::Cashflow openSummaryCashflow(store::Database& db, store::Database& sys);

// The staged lines of a summary: ascending norder, ties in the summary's
// (stored) order; year columns rounded to whole units, m0 as the summary has it.
QList<QVariantList> summaryRows(const statements::Summary& s);

inline constexpr const char* kCashflowSummaryFile = "expCashflowSummary.xlsx";

// The cashflow summary of an opened cashflow to the workbook the box names.
// Only the program folder's EXPORT is made when missing. Returns the box's
// text as it should now read; throws tv::Error naming the path.
QString exportCashflowSummary(const engine::Cashflow& c, const QString& programRoot, const QString& exportDir,
                              const QString& boxText);

} // namespace tv::exports
