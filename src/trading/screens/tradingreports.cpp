/*
 * Registers four report screens by target name and turns the choices made on them into report
 * jobs. Each screen sets the depreciation period to plan year 1 as it is built and then loads its
 * enterprise list; where there is a year list, yearChosen() repeats both steps for the new year.
 * The list entries carry only an index into enterprises_, which leads fill() back to the
 * enterprise picked. leave() empties the report's work table.
 */
#include "trading/screens/tradingreports.h"

#include "businesssetup/scenarioname.h"
#include "fixedassets/period.h"
#include "session/session.h"
#include "store/database.h"
#include "store/error.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tv::trading::screens {

namespace {

// The screen is a local of the returned function, so it lives exactly as long as run() and is
// destroyed before the opener returns.
template <class W>
ui::Opener opener()
{
    return [](shell::Session& s, QWidget* parent) {
        W w(s, parent);
        w.run();
    };
}

// These constants exist for their constructors, which run at load. Each target name is also the
// name the screen's own constructor hands to ReportScreen.
const ui::TargetRegistration regMovements(QStringLiteral("movements"), opener<MovementsListScreen>());
const ui::TargetRegistration regAccount(QStringLiteral("tradreport"), opener<TradingAccountScreen>());
const ui::TargetRegistration regSchedules(QStringLiteral("tradreport2"), opener<TradingSchedulesScreen>());
const ui::TargetRegistration regTransfers(QStringLiteral("tradreport3"), opener<TransfersReportScreen>());

ui::ReportScreen::Options baseOptions(shell::Session& s)
{
    ui::ReportScreen::Options o;
    o.buttons.previewText = QStringLiteral("Preview");
    o.buttons.printText = QStringLiteral("Print");
    o.scenario = businesssetup::currentScenarioName(s.db);
    return o;
}

// The depreciation period follows the plan year the screen shows.
void setPeriod(shell::Session& s, QWidget* w, int q)
{
    // A failure is shown and goes no further, so the constructors and yearChosen() carry on and
    // still load their lists.
    try {
        fixedassets::setDepnPeriod(s.g, s.db, q);
    } catch (const Error& e) {
        ui::showError(w, e);
    }
}

} // namespace

// ---------------------------------------------------------------- movements list

MovementsListScreen::MovementsListScreen(shell::Session& s, QWidget* parent)
    : ui::ReportScreen(s, parent, QStringLiteral("movements"), QStringLiteral("List movements"), [&] {
          Options o = baseOptions(s);
          o.enterprises = true;
          o.reuseFill = true;
          o.buttons.pdfText = QStringLiteral(" Pdf");
          return o;
      }())
{
    auto* group = new QButtonGroup(this);
    auto* row = new QHBoxLayout;
    const char* texts[] = {"   All enterprises", "   Single enterprise", "   Non-enterprise"};
    // The button id is cast straight to MovementSelection in the click handler, and option() and
    // choose() index options_ by the same number, so the texts must stay in the order of that
    // enum.
    for (int k = 0; k < 3; ++k) {
        options_[k] = new QRadioButton(QString::fromLatin1(texts[k]), this);
        options_[k]->setObjectName(QStringLiteral("kind%1").arg(k));
        group->addButton(options_[k], k);
        row->addWidget(options_[k]);
    }
    row->addStretch();
    options_[0]->setChecked(true);
    extraChoices()->addLayout(row);
    // idClicked follows a click and not setChecked(), so choose() can check the button itself
    // without being called again.
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { choose(MovementSelection(id)); });
    setPeriod(s_, this, 1);
    loadEnterprises();
    showEnterpriseChooser(false);
}

QRadioButton* MovementsListScreen::option(MovementSelection kind) const { return options_[int(kind)]; }

// kind_ has to change before refill(), because title() and fill() both read it.
void MovementsListScreen::choose(MovementSelection kind)
{
    kind_ = kind;
    options_[int(kind)]->setChecked(true);
    showEnterpriseChooser(kind == MovementSelection::SingleEnterprise);
    refill();
}

// The entries hold positions in enterprises_, so the two lists must be replaced together; an entry
// left from an older list would point at another enterprise.
void MovementsListScreen::loadEnterprises()
{
    enterprises_ = movementEnterprises(s_.db, chosenYear());
    QList<ui::ChoiceEntry> entries;
    for (int i = 0; i < enterprises_.size(); ++i)
        entries << ui::ChoiceEntry{enterprises_[i].name, i};
    setEnterprises(entries);
}

void MovementsListScreen::yearChosen(int q)
{
    setPeriod(s_, this, q);
    loadEnterprises();
}

QString MovementsListScreen::title() const
{
    switch (kind_) {
    case MovementSelection::SingleEnterprise: {
        const auto e = chosenEnterprise();
        // With nothing chosen the name is empty and the title ends after "Movements for ".
        return QStringLiteral("Movements for ") + (e ? e->text.trimmed() : QString());
    }
    case MovementSelection::NonEnterprise:
        return QStringLiteral("Movements for non-enterprises");
    case MovementSelection::AllEnterprises:
        break;
    }
    return QStringLiteral("Movements for all enterprises");
}

ui::ReportJob MovementsListScreen::fill()
{
    // entYear stays 0 unless the single-enterprise kind is selected and an entry is chosen, so a
    // choice left in the hidden list has no effect on the other two kinds.
    int entYear = 0;
    if (const auto e = chosenEnterprise(); e && kind_ == MovementSelection::SingleEnterprise)
        entYear = enterprises_.value(e->data.toInt()).entYearId;
    ui::ReportJob job;
    job.layout = QStringLiteral("movements");
    job.data.rows = fillMovementList(s_.db, chosenYear(), kind_, entYear);
    // An empty result ends in a refusal, so no job without rows is returned.
    if (job.data.rows.isEmpty())
        throw ui::ReportRefusal(QStringLiteral("Search records"), QStringLiteral("No items for this selection were found"));
    job.data.params = {{"title", title()}, {"year", chosenYear()}};
    return job;
}

void MovementsListScreen::leave() { emptyReportTable(s_.db, QStringLiteral("movements")); }

// ---------------------------------------------------------------- one enterprise

EnterpriseReportScreen::EnterpriseReportScreen(shell::Session& s, QWidget* parent, const QString& name, const QString& title,
                                               const Options& o)
    : ui::ReportScreen(s, parent, name, title, o)
{
}

void EnterpriseReportScreen::offer(const QList<EnterpriseChoice>& list)
{
    enterprises_ = list;
    QList<ui::ChoiceEntry> entries;
    for (int i = 0; i < list.size(); ++i)
        entries << ui::ChoiceEntry{list[i].name, i};
    setEnterprises(entries);
}

// Gives a default EnterpriseChoice when nothing is chosen, and also when the index lies outside
// the list, since value() does not fail on a bad position.
EnterpriseChoice EnterpriseReportScreen::chosen() const
{
    const auto e = chosenEnterprise();
    return e ? enterprises_.value(e->data.toInt()) : EnterpriseChoice();
}

// workTable() picks the table for each report: the trading accounts and the schedules summary both
// name traddata, the transfers report names transrep.
void EnterpriseReportScreen::leave() { emptyReportTable(s_.db, workTable()); }

ui::ReportJob EnterpriseReportScreen::jobOf(const ReportRows& r) const
{
    ui::ReportJob job;
    job.layout = r.layout;
    job.data.rows = r.rows;
    job.data.params = r.params;
    job.data.lists = r.lists;
    return job;
}

TradingAccountScreen::TradingAccountScreen(shell::Session& s, QWidget* parent)
    : EnterpriseReportScreen(s, parent, QStringLiteral("tradreport"), QStringLiteral("Trading accounts"), [&] {
          Options o = baseOptions(s);
          o.enterprises = true;
          o.basis = true;
          return o;
      }())
{
    setPeriod(s_, this, 1);
    offer(tradingAccountEnterprises(s_.db, chosenYear()));
}

void TradingAccountScreen::yearChosen(int q)
{
    setPeriod(s_, this, q);
    offer(tradingAccountEnterprises(s_.db, chosenYear()));
}

ui::ReportJob TradingAccountScreen::fill()
{
    const EnterpriseChoice e = chosen();
    {
        // The account's links copied into its account-years are a change of
        // the data set only when one differed.
        store::Transaction t(s_.db);
        // A count of 0 leaves the transaction uncommitted. The block closes it before the report
        // is filled, so the links are settled by the time fillTradingAccount() runs.
        if (writeAccountLinks(s_.db, e.account) > 0)
            t.commit();
    }
    return jobOf(fillTradingAccount(s_.db, s_.g, e, chosenYear(), basis()));
}

EveryYearReportScreen::EveryYearReportScreen(shell::Session& s, QWidget* parent, const QString& name, const QString& title)
    : EnterpriseReportScreen(s, parent, name, title, [&] {
          Options o = baseOptions(s);
          o.years = false;
          o.enterprises = true;
          return o;
      }())
{
    // This class has no yearChosen() of its own and its enterprise list does not depend on a year,
    // so the period and the list are set once, here.
    setPeriod(s_, this, 1);
    offer(scheduleEnterprises(s_.db));
}

TradingSchedulesScreen::TradingSchedulesScreen(shell::Session& s, QWidget* parent)
    : EveryYearReportScreen(s, parent, QStringLiteral("tradreport2"), QStringLiteral("Trading schedules summary"))
{
}

ui::ReportJob TradingSchedulesScreen::fill() { return jobOf(fillTradingSchedules(s_.db, s_.g, chosen())); }

TransfersReportScreen::TransfersReportScreen(shell::Session& s, QWidget* parent)
    : EveryYearReportScreen(s, parent, QStringLiteral("tradreport3"), QStringLiteral("Trading schedule transfers and fed out"))
{
}

ui::ReportJob TransfersReportScreen::fill()
{
    const ReportRows r = fillTransfersReport(s_.db, chosen());
    // jobOf() does not carry the found flag over, so it has to be tested before the rows become a
    // job.
    if (!r.found)
        throw ui::ReportRefusal(QStringLiteral("Checking records"), QStringLiteral("No records were found"));
    return jobOf(r);
}

} // namespace tv::trading::screens
