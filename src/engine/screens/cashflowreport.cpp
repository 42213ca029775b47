/*
 * Computes a plan year's monthly cashflow and turns it into the data the report prints. The
 * constructor stores fresh GST figures; fill() then loads the plan anew, so it works from what the
 * database holds at that moment, and computes the chosen year. The result is kept in last_ and
 * handed to cashflowReportData(), which picks, sorts and names the values. Choosing a year only
 * moves the shared period; the figures wait for fill().
 */
#include "engine/screens/cashflowreport.h"

#include "businesssetup/scenarioname.h"
#include "fixedassets/period.h"
#include "session/session.h"
#include "store/plancalendar.h"
#include "ui/registry.h"

#include <QLineEdit>

#include <algorithm>

namespace tv::engine::screens {

namespace {
ui::ReportScreen::Options optionsFor(shell::Session& s)
{
    ui::ReportScreen::Options o;
    // With this on, later presses print the figures already made, which is why fill() counts its
    // runs in computations_.
    o.reuseFill = true;
    o.closeBox = true;
    o.scenario = businesssetup::currentScenarioName(s.db);
    return o;
}

const ui::TargetRegistration registration(QStringLiteral("cashflow"), [](shell::Session& s, QWidget* parent) {
    CashflowReport w(s, parent);
    w.run();
});
} // namespace

CashflowReport::CashflowReport(shell::Session& s, QWidget* parent)
    : ui::ReportScreen(s, parent, QStringLiteral("cashflow"), QStringLiteral("Cashflow report"), optionsFor(s))
{
    // The GST of every plan month, rebuilt as the report opens.
    const Plan plan = loadPlan(s.db, s.sys);
    storeGst(s.db, computeGst(plan));
    if (plan.calendar.isValid())
        fixedassets::setDepnPeriod(s.g, plan.calendar, 1);
}

void CashflowReport::yearChosen(int q)
{
    const store::PlanCalendar calendar = store::PlanCalendar::fromDatabase(s_.db);
    if (calendar.isValid())
        fixedassets::setDepnPeriod(s_.g, calendar, q);
}

ui::ReportJob CashflowReport::fill()
{
    const int year = chosenYear();
    Cashflow c;
    c.plan = loadPlan(s_.db, s_.sys);
    c.gst = computeGst(c.plan);
    // The walk has to come before cashOfYear(), which gets it through c. For a year that is not a
    // later one c.walk stays as constructed and nothing is stored.
    if (c.plan.isLaterYear(year)) {
        c.walk = walkInterest(c.plan);
        c.wroteWalk = storeWalk(s_.db, c.plan, c.walk);
        ++walks_;
    }
    last_ = cashOfYear(c, year, MonthOptions::report());
    ++computations_;
    if (c.plan.calendar.isValid())
        fixedassets::setDepnPeriod(s_.g, c.plan.calendar, c.plan.index(year));

    QStringList names;
    for (int m = 1; m <= 12; ++m)
        names << c.plan.calendar.timingName(m);
    ui::ReportJob job;
    job.layout = QStringLiteral("cashflow");
    job.data = cashflowReportData(s_.db, last_, scenarioBox()->text(), names);
    return job;
}

platform::ReportData cashflowReportData(store::Database& db, const YearCash& y, const QString& scenario, const QStringList& monthNames)
{
    platform::ReportData d;
    QList<const MonthRow*> rows;
    // Tests the months and not the total: a row with 100 in March and -100 in April adds up to 0
    // but is still printed.
    for (const MonthRow& r : y.table.rows)
        if (std::any_of(r.m.begin(), r.m.end(), [](double v) { return v != 0; }))
            rows << &r;
    // Sorts by band, then by norder within the band; rows equal in both keep the order of the
    // table. The pointers lead into y, so no row is copied.
    std::stable_sort(rows.begin(), rows.end(), [](const MonthRow* a, const MonthRow* b) {
        return a->band != b->band ? a->band < b->band : a->norder < b->norder;
    });
    for (const MonthRow* r : rows) {
        QVariantMap row{{"nglid", r->nglid}, {"cname", r->cname}, {"band", r->band}, {"bandname", r->bandname},
                        {"npr", r->npr}, {"mt", r->total()}};
        for (int m = 1; m <= 12; ++m)
            row.insert(QStringLiteral("m%1").arg(m), r->m[m - 1]);
        d.rows << row;
    }
    d.params.insert(QStringLiteral("busname"), db.scalar(QStringLiteral("SELECT busname FROM general ORDER BY rid LIMIT 1")).toString());
    d.params.insert(QStringLiteral("year"), y.table.year);
    d.params.insert(QStringLiteral("scenname"), scenario);
    d.params.insert(QStringLiteral("openbal"), y.opening);
    d.params.insert(QStringLiteral("opening"), platform::formatMoney(y.opening));
    // The year's net is added up from the same monthly values that are printed, so the total
    // agrees with them.
    double net = 0;
    for (int m = 1; m <= 12; ++m) {
        d.params.insert(QStringLiteral("mth%1").arg(m), monthNames.value(m - 1));
        d.params.insert(QStringLiteral("tot%1").arg(m), y.balance[m - 1]);
        d.params.insert(QStringLiteral("net%1").arg(m), y.table.net(m));
        net += y.table.net(m);
    }
    d.params.insert(QStringLiteral("nettotal"), net);
    d.params.insert(QStringLiteral("closebal"), y.closing());
    return d;
}

} // namespace tv::engine::screens
