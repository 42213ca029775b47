/*
 * Exports the balance sheet and profit and loss summaries, each from a screen with choices and
 * from an unattended CSV twin. The interactive screens open the cashflow once in their constructor
 * and reuse it for each press, so they export the state found at opening; if opening fails they
 * stay up but cannot export. The CSV screens open a cashflow of their own inside work. After a
 * successful export the session's depreciation period is moved to the last plan year. Balance
 * sheet rows are also kept between workbook exports, across screens, while their keys still match.
 */
#include "exports/screens/statementsummaryscreens.h"

#include "exports/cashflowsummary.h"
#include "exports/statementsummaries.h"
#include "fixedassets/period.h"
#include "session/session.h"
#include "store/error.h"
#include "store/plancalendar.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QLabel>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tv::exports::screens {

namespace {
// A pair of choices on one row, the first chosen; returns the second.
QRadioButton* choice(QWidget* parent, QVBoxLayout* into, const QString& first, const QString& second, const QString& name)
{
    // Radio buttons under one parent exclude each other by default. The group confines that to
    // this pair; without it, the four buttons of the profit and loss screen would act as a single
    // set.
    auto* group = new QButtonGroup(parent);
    auto* a = new QRadioButton(first, parent);
    auto* b = new QRadioButton(second, parent);
    a->setObjectName(name + QStringLiteral("0"));
    b->setObjectName(name + QStringLiteral("1"));
    group->addButton(a);
    group->addButton(b);
    // One button is checked from the start, so callers need to test only the returned second
    // button: unchecked means the first choice.
    a->setChecked(true);
    auto* row = new QHBoxLayout;
    row->addWidget(a);
    row->addWidget(b);
    row->addStretch();
    into->addLayout(row);
    return b;
}

engine::Basis basisOf(const QRadioButton* taxation)
{
    return taxation->isChecked() ? engine::Basis::Taxation : engine::Basis::Management;
}

// What every summary export leaves: the depreciation period at the last plan
// year it computed, as the statement screens set it.
void leavePeriodAtLastYear(shell::Session& s, const engine::Plan& plan)
{
    // A plan with no years or no valid calendar has no last year to set, so the session's period
    // is left as it was.
    if (plan.years() > 0 && plan.calendar.isValid())
        fixedassets::setDepnPeriod(s.g, plan.calendar, plan.years());
}

// Opens the cashflow as the summary exports do; a failure is shown and leaves
// the screen unable to export.
bool openCash(ExportScreen* w, shell::Session& s, engine::Cashflow& cash)
{
    try {
        cash = openSummaryCashflow(s.db, s.sys);
        return true;
    } catch (const Error& e) {
        ui::showError(w, e);
        // The screen stays open after the message with its button disabled; write also tests
        // opened_, because exportNow can be called without the button.
        w->exportButton()->setEnabled(false);
        return false;
    }
}

const QString kNotOpened = QStringLiteral("The cashflow could not be worked out, so there is nothing to export.");
} // namespace

BalanceSheetSummaryScreen::BalanceSheetSummaryScreen(shell::Session& s, QWidget* parent)
    : ExportScreen(s, parent, QStringLiteral("expbalsheet2"), QStringLiteral("Balance Sheet summary export"),
                   QString::fromLatin1(kBalanceSheetSummaryFile), QStringLiteral(" Export to Excel"))
{
    taxation_ = choice(this, controls(), QStringLiteral("Management"), QStringLiteral("Taxation"), QStringLiteral("basis"));
    opened_ = openCash(this, s, cash_);
    if (opened_) {
        // The counts are taken after the cashflow is opened, because opening stores results of its
        // own; counts taken before would not describe the state the cashflow belongs to.
        cashAt_ = s.db.changeCount();
        cashAtSys_ = s.sys.changeCount();
    }
}

namespace {
// The sheet's rows as last worked out, for the cashflow of one state of both
// databases and a basis: a later Export, on this screen or on one opened
// again, writes them without working every year's balance sheet out again.
struct KeptSheet {
    // A db of 0 marks an empty slot.
    quint64 db = 0, sys = 0;
    engine::Basis basis = engine::Basis::Management;
    QList<QVariantList> rows;
};
KeptSheet& keptSheet()
{
    // One slot lives as long as the program and is shared by every balance sheet screen, which is
    // how a reopened screen finds the rows of an earlier one.
    static KeptSheet kept;
    return kept;
}
} // namespace

QString BalanceSheetSummaryScreen::write(const QString& boxText)
{
    if (!opened_)
        throw Error(kNotOpened);
    shell::Session& s = session();
    const engine::Basis basis = basisOf(taxation_);
    KeptSheet& kept = keptSheet();
    // The kept rows serve only if both counts and the basis match. The counts are those of this
    // screen's cashflow, not the databases' present ones, since the rows come from cash_. With
    // counts 41 and 7, a second press on Management reuses the rows; Taxation replaces them, and
    // going back to Management works them out again, as there is just one slot.
    if (!(kept.db && kept.db == cashAt_ && kept.sys == cashAtSys_ && kept.basis == basis)) {
        // Emptying the slot first lets the old rows go before the new ones are built, and if
        // building throws, the slot is left matching nothing.
        kept = {};
        kept = {cashAt_, cashAtSys_, basis, balanceSheetSummaryRows(cash_, basis)};
    }
    // The path is resolved inside this call, after the rows are kept, so a press with a corrected
    // name need not work them out again.
    const QString shown =
        exportBalanceSheetSummary(kept.rows, s.folder.root(), s.folder.exportDir(), boxText, SheetFormat::Workbook);
    // Reached only when the file was written; a throw above leaves the period untouched.
    leavePeriodAtLastYear(s, cash_.plan);
    return shown;
}

ProfitLossSummaryScreen::ProfitLossSummaryScreen(shell::Session& s, QWidget* parent)
    : ExportScreen(s, parent, QStringLiteral("exportpl2"), QStringLiteral("Profit and Loss summary export"),
                   QString::fromLatin1(kProfitLossSummaryFile), QStringLiteral("  Export to Excel"))
{
    setCloseBox(false);
    pathLabel()->setText(QStringLiteral("Export to directory and file name")); // this screen's label has no colon
    taxation_ = choice(this, controls(), QStringLiteral("Management"), QStringLiteral("Taxation"), QStringLiteral("basis"));
    // The second pair is independent of the basis, so four combinations can be exported.
    valuation_ = choice(this, controls(), QStringLiteral("  Trading Profit and Loss"), QStringLiteral("  Valuation Differences"),
                        QStringLiteral("trading"));
    opened_ = openCash(this, s, cash_);
}

QString ProfitLossSummaryScreen::write(const QString& boxText)
{
    if (!opened_)
        throw Error(kNotOpened);
    shell::Session& s = session();
    const auto view = valuation_->isChecked() ? statements::TradingView::ValuationDifferences : statements::TradingView::TradingProfit;
    // Unlike the balance sheet, these rows are worked out anew on each press; only the cashflow is
    // reused.
    const QString shown = exportProfitLossSummary(cash_.plan, basisOf(taxation_), view, s.folder.root(), s.folder.exportDir(),
                                                  boxText, SheetFormat::Workbook);
    leavePeriodAtLastYear(s, cash_.plan);
    return shown;
}

BalanceSheetSummaryCsvScreen::BalanceSheetSummaryCsvScreen(shell::Session& s, QWidget* parent)
    : UnattendedExportScreen(s, parent, QStringLiteral("expbalsheet3"), QStringLiteral("Balance Sheet summary export"),
                             QStringLiteral("Exporting the balance sheet summary..."))
{
}

void BalanceSheetSummaryCsvScreen::work()
{
    shell::Session& s = session();
    const engine::Cashflow c = openSummaryCashflow(s.db, s.sys);
    // This overload takes the cashflow and checks the path before working out the rows, so a
    // refused target costs no balance sheet work.
    exportBalanceSheetSummary(c, engine::Basis::Management, s.folder.root(), s.folder.exportDir(),
                              QString::fromLatin1(kBalanceSheetSummaryCsv), SheetFormat::Csv);
    leavePeriodAtLastYear(s, c.plan);
}

ProfitLossSummaryCsvScreen::ProfitLossSummaryCsvScreen(shell::Session& s, QWidget* parent)
    : UnattendedExportScreen(s, parent, QStringLiteral("exportpl3"), QStringLiteral("Profit and Loss summary export"),
                             QStringLiteral("Exporting the profit and loss summary..."))
{
    setCloseBox(false); // the window of the profit and loss summary export
}

void ProfitLossSummaryCsvScreen::work()
{
    shell::Session& s = session();
    const engine::Cashflow c = openSummaryCashflow(s.db, s.sys);
    // Basis and view are fixed here because the unattended screen offers no choices.
    exportProfitLossSummary(c.plan, engine::Basis::Management, statements::TradingView::ValuationDifferences, s.folder.root(),
                            s.folder.exportDir(), QString::fromLatin1(kProfitLossSummaryCsv), SheetFormat::Csv);
    leavePeriodAtLastYear(s, c.plan);
}

namespace {
// The screen lives on the stack for the length of run, so its cashflow is released when it closes;
// the kept balance sheet rows outlive it.
template <class W>
void open(shell::Session& s, QWidget* parent)
{
    W w(s, parent);
    w.run();
}
// Each name matches the one its screen passes to its base constructor, so the two must be changed
// together.
const ui::TargetRegistration bsTarget(QStringLiteral("expbalsheet2"), open<BalanceSheetSummaryScreen>);
const ui::TargetRegistration bsCsvTarget(QStringLiteral("expbalsheet3"), open<BalanceSheetSummaryCsvScreen>);
const ui::TargetRegistration plTarget(QStringLiteral("exportpl2"), open<ProfitLossSummaryScreen>);
const ui::TargetRegistration plCsvTarget(QStringLiteral("exportpl3"), open<ProfitLossSummaryCsvScreen>);
} // namespace

} // namespace tv::exports::screens
