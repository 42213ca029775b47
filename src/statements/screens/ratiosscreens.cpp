/*
 * Shows the figures behind a plan year's ratios in disabled boxes and turns the same figures into
 * printout data. Opening the screen runs the cashflow once and loads the ratio inputs; a year
 * choice then only rebuilds the figures from these, and an output takes them as last computed.
 * Screen and printout choose rows by the same tests, showsRow and showsOpening, so both list the
 * same rows.
 */
#include "statements/screens/ratiosscreens.h"

#include "businesssetup/scenarioname.h"
#include "platform/report.h"
#include "session/session.h"
#include "statements/screens/statementscreens.h"
#include "store/database.h"
#include "ui/cellmask.h"
#include "ui/registry.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace tv::statements::screens {

namespace {
// The scenario name is looked up only for the form with a Scenario box; fill() makes the same
// distinction before it reads that box.
ui::ReportScreen::Options optionsFor(shell::Session& s, RatiosScreen::Form form)
{
    ui::ReportScreen::Options o;
    o.scenarioBox = form == RatiosScreen::Form::Current;
    if (o.scenarioBox)
        o.scenario = businesssetup::currentScenarioName(s.db);
    return o;
}

void registerForm(const QString& name, RatiosScreen::Form form)
{
    ui::registerTarget(name, [form](shell::Session& s, QWidget* parent) {
        if (!planYearsOrNotice(s, parent, QStringLiteral("Ratios report")))
            return;
        RatiosScreen w(s, form, parent);
        w.run();
    });
}

// The lambda runs during static initialisation, for its side effect: both launch names are
// registered without a call from elsewhere.
const bool registered = [] {
    registerForm(QStringLiteral("ratios"), RatiosScreen::Form::Current);
    registerForm(QStringLiteral("ratiossum"), RatiosScreen::Form::Older);
    return true;
}();

const ui::CellMask& figureMask()
{
    static const ui::CellMask m = ui::CellMask::number(QStringLiteral("9,999,999,999"));
    return m;
}

QLineEdit* figureBox(QWidget* parent, Qt::Alignment align)
{
    auto* e = new QLineEdit(parent);
    e->setEnabled(false);
    e->setAlignment(align);
    return e;
}
} // namespace

// The order matters: the boxes, the cashflow and the inputs must all be in place before
// compute(1), which reads the last two and writes into the first.
RatiosScreen::RatiosScreen(shell::Session& s, Form form, QWidget* parent)
    : ui::ReportScreen(s, parent, form == Form::Current ? QStringLiteral("ratios") : QStringLiteral("ratiossum"),
                       QStringLiteral("Ratios report"), optionsFor(s, form)),
      form_(form)
{
    setCloseBox(true);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Opening"), this), 0, 1, Qt::AlignRight);
    grid->addWidget(new QLabel(QStringLiteral("Closing"), this), 0, 2, Qt::AlignRight);
    int line = 1;
    // Rows count from 1 and the arrays from 0, so row 1 sits in labels_[0]. A row not shown leaves
    // its pointers null, which compute() tests for. The grid position is counted apart in line,
    // because hidden rows take no place and a gap takes one.
    for (int r = 1; r <= kRatioRows; ++r) {
        if (!showsRow(r))
            continue;
        // A gap between the balance rows, the profit rows and the income rows.
        if (r == ratiorow::TotalAssets || r == ratiorow::GrossIncome)
            grid->setRowMinimumHeight(line++, 8);
        labels_[r - 1] = figureBox(this, Qt::AlignLeft);
        labels_[r - 1]->setMinimumWidth(190);
        grid->addWidget(labels_[r - 1], line, 0);
        if (showsOpening(r)) {
            openings_[r - 1] = figureBox(this, Qt::AlignRight);
            grid->addWidget(openings_[r - 1], line, 1);
        }
        closings_[r - 1] = figureBox(this, Qt::AlignRight);
        grid->addWidget(closings_[r - 1], line, 2);
        ++line;
    }
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    if (auto* v = qobject_cast<QBoxLayout*>(layout()))
        v->insertLayout(1, grid);

    // GST and the interest of every plan year, once.
    cash_ = engine::runCashflow(s.db, s.sys);
    inputs_ = loadRatioInputs(s.db);
    compute(1);
}

void RatiosScreen::yearChosen(int q) { compute(q); }

void RatiosScreen::compute(int q)
{
    // q counts from 1: with a first year of 2020, q = 3 gives 2022.
    const int year = firstYear() + q - 1;
    if (year == computedYear_)
        return; // the same year again: nothing to do
    // Only a real change of year gets here, so choosing the same year again leaves the session's
    // depreciation period alone too.
    setPeriodOfYear(s_, q);
    figures_ = buildRatioFigures(cash_.plan, cash_.walk, inputs_, year);
    computedYear_ = year;
    ++computations_;
    for (int r = 1; r <= kRatioRows; ++r) {
        if (labels_[r - 1])
            labels_[r - 1]->setText(figures_.at(r).label);
        if (openings_[r - 1])
            openings_[r - 1]->setText(figureMask().show(figures_.opening(r)));
        if (closings_[r - 1])
            closings_[r - 1]->setText(figureMask().show(figures_.closing(r)));
    }
}

ui::ReportJob RatiosScreen::fill()
{
    ui::ReportJob j;
    j.layout = QStringLiteral("ratios");
    j.data = ratiosReportData(figures_);
    // The older form has no box to read, yet still sends both scenario parameters, as empty texts.
    const QString scenario = form_ == Form::Current ? scenarioBox()->text() : QString();
    j.data.params.insert(QStringLiteral("scenname"), scenario);
    j.data.params.insert(QStringLiteral("scenline"), form_ == Form::Current ? QStringLiteral("Scenario: ") + scenario : QString());
    return j;
}

platform::ReportData ratiosReportData(const RatioFigures& f)
{
    platform::ReportData d;
    for (int r = 1; r <= kRatioRows; ++r) {
        if (!showsRow(r))
            continue;
        // The groups print apart, as on the screen.
        const int group = r < ratiorow::TotalAssets ? 1 : r < ratiorow::GrossIncome ? 2 : 3;
        // A row without an opening figure carries an invalid QVariant, which keeps it distinct
        // from an opening of 0.
        d.rows << QVariantMap{{"row", r},
                              {"group", group},
                              {"label", f.at(r).label},
                              {"opening", showsOpening(r) ? QVariant(f.opening(r)) : QVariant()},
                              {"closing", f.closing(r)}};
    }
    QList<QVariantMap> ratios;
    // A ratio's opening is optional and gives an empty text when absent; its closing is formatted
    // in every case.
    for (const Ratio& r : ratiosOf(f))
        ratios << QVariantMap{{"name", r.name},
                              {"formula", r.formula},
                              {"opening", r.opening ? formatRatio(r, *r.opening) : QString()},
                              {"closing", formatRatio(r, r.closing)}};
    d.lists.insert(QStringLiteral("ratios"), ratios);
    d.params.insert(QStringLiteral("year"), f.year);
    return d;
}

} // namespace tv::statements::screens
