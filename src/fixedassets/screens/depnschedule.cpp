/*
 * Runs the depreciation engine for one plan year and turns the resulting assets into a print job.
 * Construction and each choice of year go through runEngine, which refills assets_. The job is
 * built from that list, so a change of basis needs no new run.
 */
#include "fixedassets/screens/depnschedule.h"

#include "businesssetup/scenarioname.h"
#include "fixedassets/period.h"
#include "fixedassets/schedule.h"
#include "session/session.h"
#include "store/error.h"
#include "ui/messages.h"
#include "ui/registry.h"

namespace tv::fixedassets::screens {

namespace {

const ui::TargetRegistration reg(QStringLiteral("depn"), [](shell::Session& s, QWidget* parent) {
    DepnScheduleScreen w(s, parent);
    w.run();
});

ui::ReportScreen::Options options(shell::Session& s)
{
    ui::ReportScreen::Options o;
    o.basis = true;
    o.managementText = QStringLiteral("Management");
    o.taxationText = QStringLiteral("Taxation");
    o.buttons.previewText = QStringLiteral("Preview");
    o.buttons.printText = QStringLiteral("Print");
    o.scenario = businesssetup::currentScenarioName(s.db);
    return o;
}

} // namespace

DepnScheduleScreen::DepnScheduleScreen(shell::Session& s, QWidget* parent)
    : ui::ReportScreen(s, parent, QStringLiteral("depn"), QStringLiteral("Depreciation schedule"), options(s))
{
    runEngine(1);
}

void DepnScheduleScreen::runEngine(int q)
{
    try {
        // The period has to be set first: the next call takes no year and works on what the
        // session globals hold, which is also where fill reads the first and last day.
        setDepnPeriod(s_.g, s_.db, q);
        assets_ = depnForSetPeriod(s_.g, s_.db);
    } catch (const Error& e) {
        // After a failed run the list is empty, so the figures of the year before cannot print
        // under the new one.
        assets_.clear();
        ui::showError(this, e);
    }
}

void DepnScheduleScreen::yearChosen(int q) { runEngine(q); }

ui::ReportJob DepnScheduleScreen::fill()
{
    const Basis basis = this->basis() == 2 ? Basis::Taxation : Basis::Management;
    ui::ReportJob job;
    job.layout = QStringLiteral("depn");
    job.data.rows = scheduleRows(assets_, basis);
    const Period p = depnPeriod(s_.g);
    job.data.params = {{"title", scheduleTitle(basis)}, {"year", chosenYear()}, {"first", p.first}, {"last", p.last}};
    return job;
}

} // namespace tv::fixedassets::screens
