/*
 * Two dialogs that print the adjustment percentages, registered under the targets "adjustments2"
 * and "adjustments". Both take the choice of all enterprises, one enterprise or non-enterprise
 * rows from a shared base, which keeps it in choice_ and chosen_ and calls refill() when the
 * choice changes. Each fill() turns those values into a ReportJob of layout, rows and parameters,
 * or throws a ReportRefusal when nothing matches. The first dialog filters lines pivoted once at
 * opening; the second queries the database in every fill(), for the year held in year_.
 */
#include "scenarios/screens/adjustmentreportscreen.h"

#include "businesssetup/scenarioname.h"
#include "fixedassets/period.h"
#include "scenarios/scenarios.h"
#include "session/session.h"
#include "store/database.h"
#include "store/error.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>

namespace tv::scenarios::screens {

namespace {

const ui::TargetRegistration reg2(QStringLiteral("adjustments2"), [](shell::Session& s, QWidget* parent) {
    AdjustmentReportScreen w(s, parent);
    w.run();
});

const ui::TargetRegistration reg1(QStringLiteral("adjustments"), [](shell::Session& s, QWidget* parent) {
    AdjustmentYearReportScreen w(s, parent);
    w.run();
});

const char* kNothing = "No items for this selection were found";

// years stays off for both reports; the by-year report adds a year box of its own instead.
ui::ReportScreen::Options reportOptions(shell::Session& s, ui::ReportButtons::PdfButton pdf)
{
    ui::ReportScreen::Options o;
    o.years = false;
    o.enterprises = true;
    o.buttons.pdf = pdf;
    o.scenario = businesssetup::currentScenarioName(s.db);
    return o;
}

// The lowest rid decides which general row counts, as in the year queries below, so the name and
// the years come from the same row.
QString busname(store::Database& db)
{
    return db.scalar(QStringLiteral("SELECT busname FROM general ORDER BY rid LIMIT 1")).toString().trimmed();
}

QList<ui::ChoiceEntry> entries(const QList<EnterpriseChoice>& list)
{
    QList<ui::ChoiceEntry> out;
    for (const EnterpriseChoice& e : list)
        out << ui::ChoiceEntry{e.name, e.entone};
    return out;
}

} // namespace

AdjustmentChoiceScreen::AdjustmentChoiceScreen(shell::Session& s, QWidget* parent, const QString& name,
                                               const QString& title, const ui::ReportScreen::Options& o, bool byYear)
    : ui::ReportScreen(s, parent, name, title, o), byYear_(byYear)
{
    allOption = new QRadioButton(QStringLiteral("All enterprises"), this);
    singleOption = new QRadioButton(QStringLiteral("Single enterprise"), this);
    nonEnterpriseOption = new QRadioButton(QStringLiteral("Non-enterprise"), this);
    allOption->setChecked(true);
    auto* group = new QButtonGroup(this);
    auto* row = new QHBoxLayout;
    for (QRadioButton* b : {allOption, singleOption, nonEnterpriseOption}) {
        group->addButton(b);
        row->addWidget(b);
    }
    row->addStretch();
    extraChoices()->addLayout(row);
    // clicked comes from the user's click but not from setChecked(), so choose() can set the
    // button itself without being called again.
    connect(allOption, &QRadioButton::clicked, this, [this] { choose(ReportChoice::AllEnterprises); });
    connect(singleOption, &QRadioButton::clicked, this, [this] { choose(ReportChoice::SingleEnterprise); });
    connect(nonEnterpriseOption, &QRadioButton::clicked, this, [this] { choose(ReportChoice::NonEnterprise); });
}

void AdjustmentChoiceScreen::choose(ReportChoice c)
{
    // choice_ has to be set before refill(), because fill() and title() read it. The button is set
    // as well, so that a call from code leaves the screen and the member in agreement.
    choice_ = c;
    (c == ReportChoice::AllEnterprises ? allOption : c == ReportChoice::SingleEnterprise ? singleOption
                                                                                        : nonEnterpriseOption)
        ->setChecked(true);
    showEnterpriseChooser(c == ReportChoice::SingleEnterprise);
    refill();
}

void AdjustmentChoiceScreen::enterpriseChosen()
{
    // Without a chosen enterprise the previous chosen_ stays in force.
    if (const auto e = chosenEnterprise())
        chosen_ = {e->data.toInt(), e->text, QString()};
}

void AdjustmentChoiceScreen::offerEnterprises(int year)
{
    chosen_ = firstEnterpriseOfYear(s_.db, year);
    setEnterprises(entries(usedEnterprises(s_.db, year)));
    // chosen_ may be an enterprise that usedEnterprises() does not list. findData() then gives -1
    // and the list shows no selection, while a single-enterprise report still goes by chosen_.
    enterpriseList()->setCurrentIndex(enterpriseList()->findData(chosen_.entone));
}

QString AdjustmentChoiceScreen::title() const { return adjustmentTitle(choice_, chosen_.name, byYear_); }

AdjustmentReportScreen::AdjustmentReportScreen(shell::Session& s, QWidget* parent)
    : AdjustmentChoiceScreen(s, parent, QStringLiteral("adjustments2"), QStringLiteral("Adjustment values"),
                             reportOptions(s, ui::ReportButtons::PdfButton::Always), false)
{
    const auto g = s.db.rows(QStringLiteral("SELECT firstyear, lastyear FROM general ORDER BY rid LIMIT 1"));
    firstYear_ = g.isEmpty() ? 0 : g.first().value("firstyear").toInt();
    // The number of years after the base year, held within 0 to kMaxLaterYears: 2020 to 2024 gives
    // 4, and a lastyear before firstyear gives 0.
    laterYears_ = g.isEmpty() ? 0 : std::clamp(g.first().value("lastyear").toInt() - firstYear_, 0, kMaxLaterYears);
    try {
        // The figures of later screens start from the year after the base year.
        fixedassets::setDepnPeriod(s.g, s.db, 2);
    } catch (const Error&) {
        // A business without a start date has no period to set.
    }
    offerEnterprises(firstYear_ + 1);
    showEnterpriseChooser(false);
    lines_ = pivotAdjustments(s.db, currentScenarioId(s.db));
}

ui::ReportJob AdjustmentReportScreen::fill()
{
    const QList<ReportLine> chosen = chooseLines(lines_, choice_, chosen_.entone);
    if (chosen.isEmpty())
        throw ui::ReportRefusal(QStringLiteral("Search records"), QString::fromLatin1(kNothing));
    ui::ReportJob job;
    job.layout = QStringLiteral("adjustreport2");
    for (const ReportLine& l : chosen) {
        // The year fields are named nchange, nchange2, nchange3 and so on: index 0 carries no
        // number and index 1 gets 2.
        QVariantMap r{{"entname", l.entname}, {"cname", l.cname}, {"lorp", l.lorp}, {"num", l.num}};
        // The columns past the last plan year print blank under blank
        // headings, not as a column of 0.00.
        for (int k = 0; k < kMaxLaterYears; ++k)
            r.insert(k == 0 ? QStringLiteral("nchange") : QStringLiteral("nchange%1").arg(k + 1),
                     k < laterYears_ ? QVariant(l.years[k]) : QVariant());
        job.data.rows << r;
    }
    job.data.params = {{"busname", busname(s_.db)}, {"title", title()}, {"scenario", scenarioBox()->text()}};
    // The headings match the columns by position: with base year 2020 and three later years, y1 to
    // y3 are 2021 to 2023 and the rest are empty strings.
    for (int k = 1; k <= kMaxLaterYears; ++k)
        job.data.params.insert(QStringLiteral("y%1").arg(k), k <= laterYears_ ? QString::number(firstYear_ + k) : QString());
    return job;
}

AdjustmentYearReportScreen::AdjustmentYearReportScreen(shell::Session& s, QWidget* parent)
    : AdjustmentChoiceScreen(s, parent, QStringLiteral("adjustments"), QStringLiteral("Adjustment values by year"),
                             reportOptions(s, ui::ReportButtons::PdfButton::Never), true)
{
    // Rows of every scenario are printed together: no scenario is named.
    scenarioBox()->hide();
    // The label is not a member here, so it is found by its text; with another caption this test
    // would no longer hide it.
    for (QLabel* l : findChildren<QLabel*>())
        if (l->text() == QLatin1String("Scenario"))
            l->hide();

    const auto g = s.db.rows(QStringLiteral("SELECT firstyear, lastyear FROM general ORDER BY rid LIMIT 1"));
    firstYear_ = g.isEmpty() ? 0 : g.first().value("firstyear").toInt();
    const int last = g.isEmpty() ? 0 : g.first().value("lastyear").toInt();
    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(new QLabel(QStringLiteral("Year"), this));
    yearBox = new QComboBox(this);
    yearBox->setObjectName("reportYear");
    // For 2020 to 2023 the list holds 2021, 2022 and 2023. With no later year it stays empty,
    // while year_ below is still set to the year after the base year.
    for (int y = firstYear_ + 1; y <= last; ++y)
        yearBox->addItem(QString::number(y), y);
    yearRow->addWidget(yearBox);
    yearRow->addStretch();
    // Position 0 puts the year above the enterprise choices, which the base constructor has
    // already added.
    extraChoices()->insertLayout(0, yearRow);
    connect(yearBox, &QComboBox::activated, this, [this](int i) { chooseReportYear(i); });

    year_ = firstYear_ + 1;
    try {
        fixedassets::setDepnPeriod(s.g, s.db, 2);
    } catch (const Error&) {
    }
    offerEnterprises(year_);
    showEnterpriseChooser(false);
}

void AdjustmentYearReportScreen::chooseReportYear(int index)
{
    if (index < 0 || index >= yearBox->count())
        return;
    yearBox->setCurrentIndex(index);
    year_ = yearBox->itemData(index).toInt();
    try {
        // The n-th year of the list is plan year n + 1.
        fixedassets::setDepnPeriod(s_.g, s_.db, index + 2);
    } catch (const Error&) {
    }
    // chosen_ goes back to the first enterprise of the new year before refill(), so the report is
    // not filled for an enterprise picked under the previous year.
    offerEnterprises(year_);
    refill();
}

ui::ReportJob AdjustmentYearReportScreen::fill()
{
    const QList<QVariantMap> rows = adjustmentsOfYear(s_.db, year_, choice_, chosen_.entone);
    if (rows.isEmpty())
        throw ui::ReportRefusal(QStringLiteral("Search records"), QString::fromLatin1(kNothing));
    ui::ReportJob job;
    job.layout = QStringLiteral("adjustreport");
    job.data.rows = rows;
    job.data.params = {{"busname", busname(s_.db)}, {"title", title()}, {"year", QString::number(year_)}};
    return job;
}

} // namespace tv::scenarios::screens
