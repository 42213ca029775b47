/*
 * Lets the user mark which enterprises run in each plan year and extend the plan one year at a
 * time. The constructor makes sure the first years exist and notes the base year in first_. After
 * that, showYear() brings a year's rows up to date and hands the year to the EntYearList, which
 * stores its own edits. Exit, the close box and reject() all arrive at closeEvent(), which calls
 * leave(); left_ makes that work run once.
 */
#include "businesssetup/screens/entselect.h"

#include "businesssetup/screens/entyearlist.h"
#include "session/session.h"
#include "store/database.h"
#include "store/error.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tv::businesssetup::screens {

namespace {
const ui::TargetRegistration reg(QStringLiteral("selectent"), [](shell::Session& s, QWidget* parent) {
    EntSelectScreen w(s, parent);
    // A constructor cannot return a failure, so ready_ carries it. When it is false the message
    // has already been shown and the screen is dropped without being run.
    if (w.isReady())
        w.run();
});
} // namespace

EntSelectScreen::EntSelectScreen(shell::Session& s, QWidget* parent)
    : ui::Screen(s, parent, QStringLiteral("selectent"), QStringLiteral("Select enterprises used each year"))
{

    editYear = new QComboBox(this);
    editYear->setObjectName(QStringLiteral("edityear"));
    // Lets the drop-down show a full plan without scrolling.
    editYear->setMaxVisibleItems(kMaxPlanYears);
    lastYearBox = new QLineEdit(this);
    lastYearBox->setObjectName(QStringLiteral("lastyear"));
    lastYearBox->setReadOnly(true);
    lastYearBox->setStyleSheet(QStringLiteral("background: white; color: black;"));
    lastYearBox->setMaximumWidth(80);
    addYearButton = commandButton(QStringLiteral("Add another year"), QStringLiteral("addyear"));
    exitButton = commandButton(QStringLiteral("Exit"), QStringLiteral("exit"));
    // The order of this list is the order of the columns. Code that needs a column asks columnOf()
    // for its kind, so the columns can be rearranged here alone.
    years = new EntYearList(s, YearRules::SelectScreen,
                            {{EntYearList::Name, QStringLiteral(" Enterprise name")},
                             {EntYearList::Type, QStringLiteral(" Type")},
                             {EntYearList::Used, QStringLiteral(" Used")},
                             {EntYearList::Number, QStringLiteral(" Ave. Number")},
                             {EntYearList::Dse, QStringLiteral(" DSE")},
                             {EntYearList::SalePrice, QStringLiteral(" Sale price")},
                             {EntYearList::Yield, QStringLiteral(" Yield")}},
                            this);
    cropsLabel = new QLabel(QStringLiteral("Crops"), this);

    auto* heading = new QLabel(QStringLiteral("Select enterprises used each year"), this);
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Edit year"), this));
    top->addWidget(editYear);
    top->addSpacing(20);
    top->addWidget(new QLabel(QStringLiteral("Last year selected"), this));
    top->addWidget(lastYearBox);
    top->addWidget(addYearButton);
    top->addStretch();
    auto* groups = new QHBoxLayout;
    groups->addStretch();
    groups->addWidget(new QLabel(QStringLiteral("Livestock"), this));
    groups->addSpacing(60);
    groups->addWidget(cropsLabel);
    groups->addSpacing(40);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(helpButton(4));
    buttons->addWidget(exitButton);
    auto* v = new QVBoxLayout(this);
    v->addWidget(heading);
    v->addLayout(top);
    v->addLayout(groups);
    v->addWidget(years);
    v->addLayout(buttons);
    resize(820, 520);

    connect(exitButton, &QPushButton::clicked, this, [this] { close(); });
    connect(addYearButton, &QPushButton::clicked, this, [this] { addYear(); });
    connect(editYear, &QComboBox::activated, this, [this](int i) { showYear(editYear->itemData(i).toInt()); });

    try {
        store::Transaction t(s_.db);
        // Must come before planYearSpan(), so that a data set without plan years has a first year
        // to read. Both run in one transaction.
        createFirstTwoYears(s_.db);
        first_ = planYearSpan(s_.db).first;
        t.commit();
    } catch (const Error& e) {
        ui::showError(this, e);
        left_ = true; // the screen does not open, so there is nothing to leave
        return;
    }
    fillYears();
    showYear(first_);
    // Set last, so each early return leaves it false.
    ready_ = true;
}

// Rebuilds the year box from the stored span, both ends included: 2021 to 2022 gives two entries.
// Clearing the box loses the selection, so the callers follow with showYear() to set it again.
void EntSelectScreen::fillYears()
{
    const PlanYearSpan py = planYearSpan(s_.db);
    editYear->clear();
    for (int y = py.first; y <= py.last; ++y)
        editYear->addItem(QString::number(y), y);
    lastYearBox->setText(py.last > 0 ? QString::number(py.last) : QString());
}

// The refresh is committed before the list reads the year, so rows it adds are on show at once. If
// it fails, the message appears and the year is still shown with the rows it has.
void EntSelectScreen::showYear(int year)
{
    try {
        store::Transaction t(s_.db);
        refreshYear(s_.db, year, true);
        t.commit();
    } catch (const Error& e) {
        ui::showError(this, e);
    }
    if (const int i = editYear->findData(year); i >= 0)
        editYear->setCurrentIndex(i);
    years->showYear(year);
    // Sale price and yield belong to the base year only. In other years their columns are hidden,
    // not removed, so the positions given by columnOf() stay the same.
    const bool base = year == first_;
    years->setColumnHidden(years->columnOf(EntYearList::SalePrice), !base);
    years->setColumnHidden(years->columnOf(EntYearList::Yield), !base);
    cropsLabel->setVisible(base);
}

void EntSelectScreen::addYear()
{
    int year = 0;
    try {
        store::Transaction t(s_.db);
        year = addPlanYear(s_.db, newYearTrading());
        t.commit();
    } catch (const Error& e) {
        // A refusal ends here, before the year box is refilled, so the year on show and its
        // selection stay as they were.
        ui::warn(this, QStringLiteral("Add another year"), e.text());
        return;
    }
    // The box must list the new year before showYear() can select it.
    fillYears();
    showYear(year);
}

// The result tells whether this call did the leaving, not whether it succeeded: it is true even
// after an error.
bool EntSelectScreen::leave()
{
    if (left_)
        return false;
    // Set before the work starts, so a second close that arrives while a message is open does
    // nothing.
    left_ = true;
    try {
        const CleanUpResult r = leaveSelectEnterprises(s_.db, yearRowRebuild());
        if (const QString notice = keptYearsNotice(r); !notice.isEmpty())
            ui::inform(this, QStringLiteral("Enterprises"), notice);
    } catch (const Error& e) {
        // Nothing of the leaving was kept; it runs again the next time
        // either enterprise screen is left.
        ui::showError(this, e);
    }
    return true;
}

// The order matters: leave() works on the stored data, so a figure still being typed has to be
// stored first. The event is accepted in any case, so an error while leaving does not hold the
// screen open.
void EntSelectScreen::closeEvent(QCloseEvent* e)
{
    years->setCurrentIndex(QModelIndex()); // an open figure editor is committed first
    leave();
    e->accept();
}

// Escape in a dialog calls reject(), which by default hides the dialog without a close event.
// Going through close() makes sure that leave() runs.
void EntSelectScreen::reject() { close(); }

} // namespace tv::businesssetup::screens
