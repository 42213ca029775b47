#pragma once
#include "engine/cashflow.h"
#include "engine/profit.h"
#include "statements/profitloss.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace tv::exports {

// The default file names, in the program folder's EXPORT.
inline constexpr const char* kBalanceSheetSummaryFile = "expBSsummary.xlsx";
inline constexpr const char* kBalanceSheetSummaryCsv = "BSsummary.csv";
inline constexpr const char* kProfitLossSummaryFile = "expPLsummary.xlsx";
inline constexpr const char* kProfitLossSummaryCsv = "PLsummary.csv";

enum class SheetFormat { Workbook, Csv };

// The balance-sheet summary sheet of an opened cashflow (openSummaryCashflow):
// each plan year's closing balance sheet by the builder's export set, in line
// order, lines matched across years by chart row or account. `norder`, `npr`
// and `band` are those of the chart row bearing the line's name (0 when none);
// `bandname` names the line's band (the bank in credit 6, overdrawn 8, the
// capital section 10); `m0` the base year's opening; amounts in whole units.
QList<QVariantList> balanceSheetSummaryRows(const engine::Cashflow& c, engine::Basis basis);

// The profit-and-loss summary sheet: the summary builder's lines with
// depreciation always charged, no totals; `norder` each line's order (the
// fixed lines' own), `npr` the chart row's cash sign (the fixed lines' own),
// `m0` 0, amounts in whole units.
QList<QVariantList> profitLossSummaryRows(const engine::Plan& plan, engine::Basis basis, statements::TradingView view);

// Each writes the sheet to the file the box names (only the program folder's
// EXPORT is made when missing) and returns the box's text as it should now
// read; a failure throws tv::Error naming the path, an old file kept.
QString exportBalanceSheetSummary(const engine::Cashflow& c, engine::Basis basis, const QString& programRoot,
                                  const QString& exportDir, const QString& boxText, SheetFormat format);
// The same from the rows balanceSheetSummaryRows staged.
QString exportBalanceSheetSummary(const QList<QVariantList>& rows, const QString& programRoot, const QString& exportDir,
                                  const QString& boxText, SheetFormat format);
QString exportProfitLossSummary(const engine::Plan& plan, engine::Basis basis, statements::TradingView view,
                                const QString& programRoot, const QString& exportDir, const QString& boxText,
                                SheetFormat format);

} // namespace tv::exports
