#include "statements/screens/balancesheetscreen.h"
#include "statements/screens/statementscreens.h"

#include "businesssetup/scenarioname.h"
#include "engine/cashflow.h"
#include "platform/report.h"
#include "shell/session.h"
#include "store/database.h"
#include "ui/messages.h"
#include "ui/registry.h"

namespace tv::statements::screens {

namespace {
ui::ReportScreen::Options optionsFor(shell::Session& s)
{
    ui::ReportScreen::Options o;
    o.basis = true;
    o.managementText = QStringLiteral("Management");
    o.taxationText = QStringLiteral("Taxation");
    o.reuseFill = true;
    o.scenario = businesssetup::currentScenarioName(s.db);
    return o;
}

const ui::TargetRegistration registration(QStringLiteral("balsheet"), [](shell::Session& s, QWidget* parent) {
    if (!planYearsOrNotice(s, parent, QStringLiteral("Balance Sheet")))
        return;
    BalanceSheetScreen w(s, parent);
    w.run();
});

// One print line: texts and the values of the columns it carries.
struct Printer {
    platform::ReportData& d;
    void line(const QString& name, const QString& descrip = QString(), QVariant opening = {}, QVariant t1 = {}, QVariant t2 = {},
              QVariant t3 = {})
    {
        d.rows << QVariantMap{{"cname", name}, {"descrip", descrip}, {"opening", opening}, {"tot1", t1}, {"tot2", t2}, {"tot3", t3}};
    }
    void blank() { line(QString()); }
};
} // namespace

BalanceSheetScreen::BalanceSheetScreen(shell::Session& s, QWidget* parent)
    : ui::ReportScreen(s, parent, QStringLiteral("balsheet"), QStringLiteral("Balance Sheet"), optionsFor(s))
{
    walk_ = engine::runCashflow(s.db, s.sys).walk;
    yearChosen(1);
}

void BalanceSheetScreen::yearChosen(int q) { setPeriodOfYear(s_, q); }

ui::ReportJob BalanceSheetScreen::fill()
{
    const engine::Plan plan = engine::loadPlan(s_.db, s_.sys);
    last_ = buildBalanceSheet(plan, walk_, chosenYear(), {basis() == 2 ? engine::Basis::Taxation : engine::Basis::Management});
    ++builds_;
    ui::ReportJob j;
    j.layout = QStringLiteral("balsheet");
    j.data = balanceSheetReportData(last_, s_.db.scalar(QStringLiteral("SELECT busname FROM general ORDER BY rid LIMIT 1")).toString().trimmed(),
                                    optionsFor(s_).scenario);
    return j;
}

platform::ReportData balanceSheetReportData(const BalanceSheet& bs, const QString& busname, const QString& scenario)
{
    using S = BsLine::Section;
    platform::ReportData d;
    Printer p{d};
    auto section = [&](S s) {
        QList<const BsLine*> out;
        for (const BsLine& l : bs.lines)
            if (l.section == s)
                out << &l;
        return out;
    };
    auto group = [&](const QString& title, const QString& title2, S s, double& open, double& close) {
        p.line(title, title2);
        open = close = 0;
        for (const BsLine* l : section(s)) {
            p.line(QLatin1Char(' ') + l->name.trimmed(), l->descrip, l->opening, l->closing);
            open += l->opening;
            close += l->closing;
        }
        p.line(QString(), QString(), open, QVariant(), close);
    };
    const BsLine* bank = bs.line(S::Bank);
    const bool credit = !bs.overdrawn();

    p.line(QStringLiteral("NON-CURRENT ASSETS"));
    for (const BsLine* l : section(S::NonCurrent)) {
        p.blank();
        p.line(l->name.trimmed(), QStringLiteral("WDV/last val."), l->prevLastValue + (l->printedOpening - (l->prevLastValue - l->prevDepreciation)),
               l->lastValue);
        if (l->purchases > 0)
            p.line(QString(), QStringLiteral("Add purchases"), 0.0, l->purchases);
        p.line(QString(), QStringLiteral("Less depn. for year"), l->prevDepreciation, l->depreciation);
        p.line(QString(), QString(), l->printedOpening, QVariant(), l->closing);
    }
    p.line(QStringLiteral("TOTAL NON-CURRENT"), QStringLiteral("ASSETS"), bs.nonCurrent.opening, QVariant(), QVariant(), bs.nonCurrent.closing);
    p.blank();
    p.line(QStringLiteral("CURRENT ASSETS"));
    p.line(QStringLiteral("Bank in Credit"));
    if (credit && bank)
        p.line(QStringLiteral(" Bank Account"), QString(), bank->opening, QVariant(), bank->closing);
    double o = 0, c = 0;
    group(QStringLiteral("OTHER CURRENT"), QStringLiteral("ASSETS"), S::CurrentAsset, o, c);
    group(QStringLiteral("TRADING ACCs"), QString(), S::TradingAccount, o, c);
    p.line(QStringLiteral("TOTAL CURRENT"), QStringLiteral("ASSETS"), bs.currentAssets.opening, QVariant(), QVariant(), bs.currentAssets.closing);
    p.line(QStringLiteral("TOTAL ASSETS"), QString(), bs.totalAssets.opening, QVariant(), QVariant(), bs.totalAssets.closing);
    p.blank();
    p.line(QStringLiteral("CURRENT LIABILITIES"));
    p.line(QStringLiteral("Bank Overdrawn"));
    if (!credit && bank)
        p.line(QStringLiteral(" Bank Account"), QString(), -bank->opening, QVariant(), -bank->closing);
    group(QStringLiteral("OTHER CURRENT"), QStringLiteral("LIABILITIES"), S::CurrentLiability, o, c);
    p.line(QStringLiteral("TOTAL CURRENT"), QStringLiteral("LIABILITIES"), bs.currentLiabilities.opening, QVariant(), QVariant(),
           bs.currentLiabilities.closing);
    p.line(QStringLiteral("TOTAL NET ASSETS"), QString(), bs.netAssets.opening, QVariant(), QVariant(), bs.netAssets.closing);
    p.blank();
    group(QStringLiteral("NON-CURRENT"), QStringLiteral("LIABILITIES"), S::NonCurrentLiability, o, c);
    p.blank();
    p.line(QStringLiteral("BUSINESS CAPITAL"));
    if (const BsLine* cap = bs.line(S::CapitalLine))
        p.line(QLatin1Char(' ') + cap->name.trimmed(), QString(), bs.businessCapital.opening, QVariant(), bs.capitalLine);
    for (const BsLine* l : section(S::OtherCapital))
        p.line(QLatin1Char(' ') + l->name.trimmed(), QString(), 0.0, QVariant(), l->closing);
    p.line(QStringLiteral(" Private income"), QString(), 0.0, QVariant(), bs.privateIncome);
    p.line(QStringLiteral(" Profit / Loss"), QString(), 0.0, QVariant(), bs.profit);
    p.line(QString(), QString(), QVariant(), QVariant(), bs.capitalLine + bs.otherCapital + bs.privateIncome + bs.profit);
    p.line(QStringLiteral(" Private expenses"), QString(), 0.0, QVariant(), bs.privateExpenses);
    p.line(QStringLiteral("TOTAL BUSINESS"), QStringLiteral("CAPITAL"), bs.businessCapital.opening, QVariant(), QVariant(),
           bs.businessCapital.closing);
    p.line(QStringLiteral("TOTAL FINANCE"), QStringLiteral("CAPITAL"), bs.nonCurrentLiabilities.opening + bs.businessCapital.opening,
           QVariant(), QVariant(), bs.nonCurrentLiabilities.closing + bs.businessCapital.closing);

    const bool man = bs.options.basis == engine::Basis::Management;
    d.params = {{"busname", busname},
                {"pname", QStringLiteral("Closing Balance Sheet")},
                {"pname2", man ? QStringLiteral("Management") : QStringLiteral("Taxation")},
                {"year", bs.year},
                {"scenname", scenario}};
    return d;
}

} // namespace tv::statements::screens
