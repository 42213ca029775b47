/*
 * Exports the cashflow summary to a workbook from a cashflow opened once, in the constructor. Each
 * press writes from that same cashflow, so later changes to the data show only after the screen is
 * opened again. If opening fails, the error is shown and the screen stays up without a working
 * export.
 */
#include "exports/screens/summaryscreens.h"

#include "exports/cashflowsummary.h"
#include "session/session.h"
#include "store/error.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QPushButton>

namespace tv::exports::screens {

CashflowSummaryScreen::CashflowSummaryScreen(shell::Session& s, QWidget* parent)
    : ExportScreen(s, parent, QStringLiteral("expcashflow2"), QStringLiteral("Cashflow summary export"),
                   QString::fromLatin1(kCashflowSummaryFile), QStringLiteral(" Export to Excel"))
{
    try {
        cash_ = openSummaryCashflow(s.db, s.sys);
        // Set only after the assignment has succeeded, so a true flag means cash_ is filled.
        opened_ = true;
    } catch (const Error& e) {
        ui::showError(this, e);
        exportButton()->setEnabled(false);
    }
}

QString CashflowSummaryScreen::write(const QString& boxText)
{
    // Guards direct calls of exportNow, which the disabled button does not stop.
    if (!opened_)
        throw Error(QStringLiteral("The cashflow could not be worked out, so there is nothing to export."));
    shell::Session& s = session();
    return exportCashflowSummary(cash_, s.folder.root(), s.folder.exportDir(), boxText);
}

namespace {
const ui::TargetRegistration summaryTarget(QStringLiteral("expcashflow2"), [](shell::Session& s, QWidget* parent) {
    CashflowSummaryScreen w(s, parent);
    w.run();
});
} // namespace

} // namespace tv::exports::screens
