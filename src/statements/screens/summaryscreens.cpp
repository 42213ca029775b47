#include "statements/screens/summaryscreens.h"

#include "businesssetup/scenarioname.h"
#include "engine/cashflow.h"
#include "platform/report.h"
#include "session/session.h"
#include "statements/balancesheet.h"
#include "statements/profitloss.h"
#include "statements/screens/statementscreens.h"
#include "store/database.h"
#include "ui/registry.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>

namespace tv::statements::screens {

namespace {
using St = SummaryScreen::Statement;

QString titleOf(St w)
{
    switch (w) {
    case St::Cashflow: return QStringLiteral("Cashflow summary over years");
    case St::ProfitLoss: return QStringLiteral("Profit and Loss summary");
    default: return QStringLiteral("Balance Sheet summary");
    }
}

QString nameOf(St w)
{
    switch (w) {
    case St::Cashflow: return QStringLiteral("cashflow2");
    case St::ProfitLoss: return QStringLiteral("pl2");
    default: return QStringLiteral("balsheet2");
    }
}

ui::ReportScreen::Options optionsFor(shell::Session& s, St w)
{
    ui::ReportScreen::Options o;
    o.years = false;
    o.basis = w != St::Cashflow;
    o.managementText = QStringLiteral("Management");
    o.taxationText = QStringLiteral("Taxation");
    o.helpDoc = w == St::ProfitLoss ? 30 : 0;
    o.scenario = businesssetup::currentScenarioName(s.db);
    return o;
}

void registerSummary(St w)
{
    ui::registerTarget(nameOf(w), [w](shell::Session& s, QWidget* parent) {
        SummaryScreen screen(s, w, parent);
        screen.run();
    });
}

const bool registered = [] {
    registerSummary(St::Cashflow);
    registerSummary(St::ProfitLoss);
    registerSummary(St::BalanceSheet);
    return true;
}();
} // namespace

SummaryScreen::SummaryScreen(shell::Session& s, Statement which, QWidget* parent)
    : ui::ReportScreen(s, parent, nameOf(which), titleOf(which), optionsFor(s, which)), which_(which)
{
    setCloseBox(which != Statement::ProfitLoss);
    portrait_ = new QRadioButton(QStringLiteral(" Portrait (7 years)"), this);
    landscape_ = new QRadioButton(QStringLiteral(" Landscape (10 years)"), this);
    auto* shape = new QButtonGroup(this);
    shape->addButton(portrait_);
    shape->addButton(landscape_);
    portrait_->setChecked(true);
    extraChoices()->addWidget(portrait_);
    extraChoices()->addWidget(landscape_);
    if (which == Statement::ProfitLoss) {
        auto* trading = new QRadioButton(QStringLiteral("  Trading Profit and Loss"), this);
        valuation_ = new QRadioButton(QStringLiteral("  Valuation Differences"), this);
        auto* view = new QButtonGroup(this);
        view->addButton(trading);
        view->addButton(valuation_);
        trading->setChecked(true);
        extraChoices()->addWidget(trading);
        extraChoices()->addWidget(valuation_);
        zeros_ = new QCheckBox(QStringLiteral("  Print zero values"), this);
        zeros_->setObjectName(QStringLiteral("zeros"));
        zeros_->setChecked(true);
        extraChoices()->addWidget(zeros_);
    }
}

namespace {
// The figures of the last summary worked out, with what they were worked out
// from: the statement, its choices and the counts of both databases. While
// those hold, every Preview, Print or Pdf of any summary screen shows them
// again without working every year out once more.
struct KeptSummary {
    quint64 db = 0, sys = 0;
    St which = St::Cashflow;
    bool man = true, valuation = false;
    Summary figures;
};
KeptSummary& keptSummary()
{
    static KeptSummary kept;
    return kept;
}
} // namespace

ui::ReportJob SummaryScreen::fill()
{
    // One interest walk per output: the interest lines, the year balances and
    // the GST as every year of the summary reads them.
    const engine::Cashflow c = engine::runCashflow(s_.db, s_.sys);
    const bool landscape = landscape_->isChecked();
    const bool man = basis() != 2;
    const bool valuation = valuation_ && valuation_->isChecked();
    KeptSummary& kept = keptSummary();
    const quint64 atDb = s_.db.changeCount(), atSys = s_.sys.changeCount();
    const bool current = kept.db && kept.db == atDb && kept.sys == atSys && kept.which == which_ && kept.man == man &&
                         kept.valuation == valuation;
    ui::ReportJob j;
    QString pname;
    switch (which_) {
    case Statement::Cashflow:
        if (!current)
            last_ = cashflowSummary(c);
        j.layout = landscape ? QStringLiteral("cashflow2") : QStringLiteral("cashflow3");
        break;
    case Statement::ProfitLoss: {
        ProfitLossOptions o;
        o.basis = man ? engine::Basis::Management : engine::Basis::Taxation;
        o.view = valuation ? TradingView::ValuationDifferences : TradingView::TradingProfit;
        if (!current)
            last_ = profitLossSummary(engine::loadPlan(s_.db, s_.sys), o);
        j.layout = landscape ? QStringLiteral("pl2") : QStringLiteral("pl3");
        pname = man ? QStringLiteral("Management Profit & Loss summary") : QStringLiteral("Taxation Profit & Loss summary");
        break;
    }
    case Statement::BalanceSheet: {
        BalanceSheetOptions o;
        o.basis = man ? engine::Basis::Management : engine::Basis::Taxation;
        if (!current)
            last_ = balanceSheetSummary(engine::loadPlan(s_.db, s_.sys), c.walk, o);
        j.layout = landscape ? QStringLiteral("bs2") : QStringLiteral("bs3");
        break;
    }
    }
    if (current) {
        last_ = kept.figures;
    } else {
        kept = {};
        // Kept under the counts they were worked out under: a change since
        // (none is written here) leaves them to be worked out again.
        if (s_.db.changeCount() == atDb && s_.sys.changeCount() == atSys)
            kept = {atDb, atSys, which_, man, valuation, last_};
    }
    if (c.plan.calendar.isValid() && c.plan.years() > 0)
        setPeriodOfYear(s_, std::min(c.plan.years(), kSummaryYears));
    j.data = summaryReportData(last_, which_ == Statement::ProfitLoss);
    if (zeros_) {
        const bool zeroLines = zeros_->isChecked();
        if (!zeroLines)
            j.data.rows.removeIf([](const QVariantMap& r) {
                for (int i = 0; i <= kSummaryYears; ++i)
                    if (r.value(QStringLiteral("m%1").arg(i)).toDouble() != 0)
                        return false;
                return true;
            });
        j.data.params.insert(QStringLiteral("nblank"), zeroLines ? 0 : 1);
    }
    j.data.params.insert(QStringLiteral("pname"), pname);
    j.data.params.insert(QStringLiteral("pname2"), man ? QStringLiteral("Management") : QStringLiteral("Taxation"));
    j.data.params.insert(QStringLiteral("scenname"), scenarioBox()->text());
    return j;
}

platform::ReportData summaryReportData(const Summary& s, bool signedByNpr)
{
    platform::ReportData d;
    static const char* kinds[] = {"", "ASSETS", "LIABILITIES", "BUSINESS CAPITAL"};
    // Grouped as the layouts group them: the profit and loss by section, the
    // cashflow by band, the balance sheet by kind (already in that order).
    QList<const SummaryRow*> rows;
    for (const SummaryRow& r : s.rows)
        rows << &r;
    std::stable_sort(rows.begin(), rows.end(), [signedByNpr](const SummaryRow* a, const SummaryRow* b) {
        return signedByNpr ? a->section < b->section : a->kind == 0 && a->band < b->band;
    });
    for (const SummaryRow* p : rows) {
        const SummaryRow& r = *p;
        // Private expenses print in brackets, so the capital total is the
        // capital the lines make up.
        const double sign = signedByNpr ? r.npr : (r.kind == 3 && r.band == 12 ? -1 : 1);
        QVariantMap row{{"cname", r.cname}, {"bandname", r.bandname}, {"band", r.band}, {"section", r.section},
                        {"kind", r.kind}, {"kindname", QString::fromLatin1(kinds[std::clamp(r.kind, 0, 3)])},
                        {"nglid", r.nglid}, {"norder", r.norder}, {"npr", r.npr}, {"m0", r.m0 * sign}};
        // The columns past the last plan year print blank under their blank
        // headings, not as a column of 0.
        for (int i = 1; i <= kSummaryYears; ++i)
            row.insert(QStringLiteral("m%1").arg(i), i <= s.years ? QVariant(r.m[i - 1] * sign) : QVariant());
        d.rows << row;
    }
    for (int i = 1; i <= kSummaryYears; ++i) {
        const bool year = i <= s.years;
        d.params.insert(QStringLiteral("mtt%1").arg(i), s.mtt[i - 1]);
        d.params.insert(QStringLiteral("total%1").arg(i), year ? QVariant(s.total[i - 1]) : QVariant(QString()));
        d.params.insert(QStringLiteral("total2%1").arg(i), year ? QVariant(s.total2[i - 1]) : QVariant(QString()));
    }
    return d;
}

} // namespace tv::statements::screens
