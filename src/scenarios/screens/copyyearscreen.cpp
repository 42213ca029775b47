/*
 * Copies the base year into later plan years, in two forms: one applies the adjustments of the
 * current scenario, the other works without a scenario. The constructor works out which years can
 * be chosen and hides the controls that the form or the stored years leave no use for. The year
 * picked is kept in year_. Both copy buttons go through copy(), which runs copyBaseYear() and
 * reports the outcome in the notice or as an error message.
 */
#include "scenarios/screens/copyyearscreen.h"

#include "businesssetup/scenarioname.h"
#include "scenarios/basecopy.h"
#include "scenarios/scenarios.h"
#include "session/session.h"
#include "store/database.h"
#include "store/error.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tv::scenarios::screens {

namespace {

const ui::TargetRegistration reg2(QStringLiteral("copyyear2"), [](shell::Session& s, QWidget* parent) {
    CopyYearScreen w(s, CopyYearScreen::Form::WithAdjustments, parent);
    w.run();
});

const ui::TargetRegistration reg1(QStringLiteral("copyyear"), [](shell::Session& s, QWidget* parent) {
    CopyYearScreen w(s, CopyYearScreen::Form::FirstYearOnly, parent);
    w.run();
});

} // namespace

CopyYearScreen::CopyYearScreen(shell::Session& s, Form form, QWidget* parent)
    : ui::Screen(s, parent, form == Form::WithAdjustments ? QStringLiteral("copyyear2") : QStringLiteral("copyyear"),
                 form == Form::WithAdjustments ? QStringLiteral("Copy base year with adjustments")
                                               : QStringLiteral("Copy base year")),
      form_(form)
{
    setCloseBox(true);
    const bool adjusted = form == Form::WithAdjustments;
    yearLabel = new QLabel(QStringLiteral("Select year to copy into"), this);
    yearList = new QComboBox(this);
    yearList->setObjectName("yearList");
    yearBox = new QLineEdit(this);
    yearBox->setReadOnly(true);
    yearBox->setFocusPolicy(Qt::NoFocus);
    yearBox->setMaximumWidth(80);
    connect(yearList, &QComboBox::activated, this, [this](int i) { chooseYear(i); });
    scenarioBox = new QLineEdit(businesssetup::currentScenarioName(s.db, businesssetup::NoScenario::Blank), this);
    scenarioBox->setReadOnly(true);
    scenarioBox->setFocusPolicy(Qt::NoFocus);
    notice = new QLabel(this);
    notice->setWordWrap(true);
    notice->setStyleSheet(QStringLiteral("color: rgb(0,128,0); font-weight: bold;"));
    copyYearButton = commandButton(QStringLiteral("Copy year"), QStringLiteral("copyYear"));
    copyAllButton = commandButton(QStringLiteral("Copy all years"), QStringLiteral("copyAll"));
    exitButton = commandButton(QStringLiteral("Exit"), QStringLiteral("exit"));
    connect(copyYearButton, &QPushButton::clicked, this, [this] { copyYear(); });
    connect(copyAllButton, &QPushButton::clicked, this, [this] { copyAllYears(); });
    connect(exitButton, &QPushButton::clicked, this, [this] { accept(); });

    auto* g = new QGridLayout;
    auto* years = new QHBoxLayout;
    years->addWidget(yearList);
    years->addWidget(yearBox);
    years->addStretch();
    g->addWidget(yearLabel, 0, 0);
    g->addLayout(years, 0, 1);
    auto* scenarioLabel = new QLabel(QStringLiteral("Scenario"), this);
    g->addWidget(scenarioLabel, 1, 0);
    g->addWidget(scenarioBox, 1, 1);
    g->setColumnStretch(1, 1);
    auto* commands = new QHBoxLayout;
    commands->addWidget(copyYearButton);
    commands->addWidget(copyAllButton);
    commands->addStretch();
    if (adjusted)
        commands->addWidget(helpButton(29));
    commands->addWidget(exitButton);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addWidget(notice);
    v->addStretch();
    v->addLayout(commands);
    resize(520, 200);
    // This form names no scenario and offers one year at a time, so these controls go.
    if (!adjusted) {
        scenarioLabel->hide();
        scenarioBox->hide();
        copyAllButton->hide();
    }

    // The plan years that have enterprise-years, counted as distinct years.
    const auto g0 = s.db.rows(QStringLiteral("SELECT firstyear FROM general ORDER BY rid LIMIT 1"));
    const int first = g0.isEmpty() ? 0 : g0.first().value("firstyear").toInt();
    const auto distinct = s.db.rows(QStringLiteral("SELECT DISTINCT nyear FROM ent ORDER BY nyear"));
    const int latest = distinct.isEmpty() ? 0 : distinct.last().value("nyear").toInt();
    // Set before any choice is made, so that Copy year has its target when the user never touches
    // the list, and also when the read-only box is shown instead.
    year_ = first + 1;
    // The list runs year by year up to the latest nyear and does not skip gaps: base year 2020
    // with enterprise-years in 2020, 2021 and 2023 gives 2021, 2022 and 2023.
    for (int y = first + 1; y <= latest; ++y)
        yearList->addItem(QString::number(y), y);
    yearBox->setText(QString::number(year_));
    // Three or more distinct years show the list, exactly two show the fixed year, and fewer leave
    // just the notice. With base year 2020, enterprise-years in 2020 and 2021 thus give the box
    // with 2021.
    yearList->setVisible(distinct.size() > 2);
    yearBox->setVisible(distinct.size() == 2);
    notice->hide();
    // The controls for copying go, but the exit button stays, so the dialog can still be left.
    if (distinct.size() < 2) {
        notice->setText(QStringLiteral("Select enterprises for years"));
        notice->show();
        for (QWidget* w : std::initializer_list<QWidget*>{yearLabel, yearList, yearBox, scenarioLabel, scenarioBox,
                                                          copyYearButton, copyAllButton})
            w->hide();
        resize(420, 90);
    }
}

void CopyYearScreen::chooseYear(int index)
{
    if (index < 0 || index >= yearList->count())
        return;
    yearList->setCurrentIndex(index);
    year_ = yearList->itemData(index).toInt();
    // A text still shown would be about a copy made before this choice.
    notice->hide();
}

void CopyYearScreen::copy(const QList<int>& years, const QString& done)
{
    // Hidden first, so that a failed copy does not leave the success text of an earlier one on the
    // screen.
    notice->hide();
    // The scenario id is read at the moment of copying, not at opening, and just for the form that
    // uses it.
    const CopyOptions o = form_ == Form::WithAdjustments ? CopyOptions::withAdjustments(currentScenarioId(s_.db))
                                                         : CopyOptions::firstYearOnly();
    CopyResult r;
    try {
        r = copyBaseYear(s_.db, years, o);
    } catch (const Error& e) {
        ui::showError(this, e);
        return;
    }
    QString text = done;
    // Entries passed over do not count as a failure: the copy is still reported as done, with
    // their names on a second line.
    if (!r.passedOver.isEmpty())
        text += QStringLiteral("\nNot used in the year, so cleared and not copied: ") +
            r.passedOver.join(QStringLiteral(", "));
    notice->setText(text);
    notice->show();
}

void CopyYearScreen::copyYear() { copy({year_}, QStringLiteral("Year has been copied")); }

// The years come from laterPlanYears(), so the year selected in the list has no effect here.
void CopyYearScreen::copyAllYears() { copy(laterPlanYears(s_.db), QStringLiteral("All years have been copied")); }

} // namespace tv::scenarios::screens
