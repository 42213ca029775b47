/*
 * Shows a plan year's profit and loss statement, with the choice of trading view and of printing
 * zero lines added to the common report choices. Opening the screen runs the cash flow, and each
 * fill then loads the plan from the database and builds the statement from it.
 * profitLossReportData filters and sorts the lines into rows, and takes the profit and interest as
 * the statement gives them.
 */
#include "statements/screens/profitlossscreen.h"
#include "statements/screens/statementscreens.h"

#include "businesssetup/scenarioname.h"
#include "engine/cashflow.h"
#include "platform/report.h"
#include "session/session.h"
#include "store/database.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QRadioButton>

namespace tv::statements::screens {

namespace {
ui::ReportScreen::Options optionsFor(shell::Session& s)
{
    ui::ReportScreen::Options o;
    o.basis = true;
    o.managementText = QStringLiteral("Management");
    o.taxationText = QStringLiteral("Taxation");
    o.helpDoc = 30;
    o.scenario = businesssetup::currentScenarioName(s.db);
    return o;
}

const ui::TargetRegistration registration(QStringLiteral("pl"), [](shell::Session& s, QWidget* parent) {
    if (!planYearsOrNotice(s, parent, QStringLiteral("Profit and Loss")))
        return;
    ProfitLossScreen w(s, parent);
    w.run();
});
} // namespace

ProfitLossScreen::ProfitLossScreen(shell::Session& s, QWidget* parent)
    : ui::ReportScreen(s, parent, QStringLiteral("pl"), QStringLiteral("Profit and Loss"), optionsFor(s))
{
    setCloseBox(false);
    tradingProfit_ = new QRadioButton(QStringLiteral("  Trading Profit and Loss"), this);
    valuation_ = new QRadioButton(QStringLiteral("  Valuation Differences"), this);
    // Radio buttons under one parent exclude each other by default; a group of their own keeps
    // this pair apart from other radio buttons on the screen.
    auto* group = new QButtonGroup(this);
    group->addButton(tradingProfit_);
    group->addButton(valuation_);
    tradingProfit_->setChecked(true);
    zeros_ = new QCheckBox(QStringLiteral("  Print zero values"), this);
    zeros_->setChecked(true);
    extraChoices()->addWidget(tradingProfit_);
    extraChoices()->addWidget(valuation_);
    extraChoices()->addWidget(zeros_);

    // The interest lines of every later year, as the walk leaves them.
    engine::runCashflow(s.db, s.sys);
    yearChosen(1);
}

void ProfitLossScreen::yearChosen(int q) { setPeriodOfYear(s_, q); }

ui::ReportJob ProfitLossScreen::fill()
{
    // Loaded after the constructor's cash flow run, so the stored interest lines are already up to
    // date and no walk is passed on.
    const engine::Plan plan = engine::loadPlan(s_.db, s_.sys);
    ProfitLossOptions o;
    o.basis = basis() == 2 ? engine::Basis::Taxation : engine::Basis::Management;
    o.view = valuation_->isChecked() ? TradingView::ValuationDifferences : TradingView::TradingProfit;
    last_ = buildProfitLoss(plan, chosenYear(), o);
    ui::ReportJob j;
    j.layout = QStringLiteral("pl");
    j.data = profitLossReportData(last_, s_.db.scalar(QStringLiteral("SELECT busname FROM general ORDER BY rid LIMIT 1")).toString().trimmed(),
                                  optionsFor(s_).scenario, zeros_->isChecked());
    return j;
}

platform::ReportData profitLossReportData(const ProfitLoss& pl, const QString& busname, const QString& scenario, bool zeroLines)
{
    platform::ReportData d;
    // Section by section; within one, the order of the lines as built (chart order, fixed lines last).
    QList<const PlLine*> lines;
    // Leaving out zero lines can't alter the profit, which comes from the statement and isn't
    // summed from these rows.
    for (const PlLine& l : pl.lines)
        if (zeroLines || l.amt != 0)
            lines << &l;
    // Within a section a trading line ties with its neighbours, and the stable sort then keeps the
    // built order. Other lines go by norder, so one at 99999998 prints before one at 99999999.
    std::stable_sort(lines.begin(), lines.end(), [](const PlLine* a, const PlLine* b) {
        if (a->level1 != b->level1)
            return a->level1 < b->level1;
        return a->kind == PlLine::Kind::Trading || b->kind == PlLine::Kind::Trading ? false : a->norder < b->norder;
    });
    // Both forms of the amount are passed: 120 with an npr of -1 gives amt 120 and signed -120.
    for (const PlLine* l : lines)
        d.rows << QVariantMap{{"level1", l->level1}, {"levelname", l->levelname}, {"nglid", l->nglid}, {"norder", l->norder},
                              {"ledger", l->ledger}, {"band", l->band}, {"amt", l->amt}, {"npr", l->npr},
                              {"signed", l->signedAmount()}, {"trad", l->trad}};
    const bool man = pl.options.basis == engine::Basis::Management;
    // The interest and profit go in as formatted text, while the amounts in the rows stay numbers.
    d.params = {{"busname", busname},
                {"pname", man ? QStringLiteral("Management Profit & Loss") : QStringLiteral("Taxation Profit & Loss")},
                {"year", pl.year},
                {"scenname", scenario},
                {"intamt", platform::formatMoney(pl.intamt)},
                {"beforeamt", platform::formatMoney(pl.beforeamt)},
                {"nblank", zeroLines ? 0 : 1}};
    return d;
}

} // namespace tv::statements::screens
