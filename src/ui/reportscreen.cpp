/*
 * Builds the common frame of a report screen and decides when its rows are gathered. The
 * constructor reads the plan years, creates the choosers and gives ReportButtons a callback to
 * job(). A new choice first drops the kept fill through refill() and then calls the subclass's
 * hook, so a hook that asks for the job gets fresh rows. job() runs fill() and completes the
 * heading values. Exit and the close box both end in done(), which runs leave() a single time.
 */
#include "ui/reportscreen.h"

#include "session/session.h"
#include "store/database.h"
#include "ui/messages.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tv::ui {

ReportScreen::ReportScreen(shell::Session& s, QWidget* parent, const QString& name, const QString& title, const Options& o)
    : Screen(s, parent, name, title), o_(o)
{
    // Report screens are left by Exit, which empties their work tables; a
    // close box, where there is one, leaves them the same way (done()).
    setCloseBox(o.closeBox);

    const QList<QVariantMap> g = s.db.rows(QStringLiteral("SELECT firstyear, lastyear FROM general ORDER BY rid LIMIT 1"));
    // Without a business record the year count stays 0 and the list is empty.
    if (!g.isEmpty()) {
        firstYear_ = g.front().value(QStringLiteral("firstyear")).toInt();
        // Both ends count: 2020 to 2024 gives 5 years. A lastyear before firstyear still gives
        // one.
        yearCount_ = std::max(1, g.front().value(QStringLiteral("lastyear")).toInt() - firstYear_ + 1);
    }

    auto* grid = new QGridLayout;
    int row = 0;
    // The choosers are created even when the options leave them out, and then hidden, so the
    // accessors and chosenIndex() have real widgets to work with.
    years_ = new QComboBox(this);
    years_->setObjectName(QStringLiteral("year"));
    years_->setEditable(false);
    // The place q is counted from 1: with a first year of 2020, q = 3 is shown as 2022.
    for (int q = 1; q <= yearCount_; ++q)
        years_->addItem(QString::number(firstYear_ + q - 1), q);
    // activated comes from the user's picks and not from setCurrentIndex(), which is why
    // chooseYear() repeats these two steps itself.
    connect(years_, &QComboBox::activated, this, [this](int index) {
        refill();
        yearChosen(index + 1);
    });
    if (o.years) {
        grid->addWidget(new QLabel(QStringLiteral("Year"), this), row, 0);
        grid->addWidget(years_, row++, 1);
    } else {
        years_->hide();
    }

    enterpriseLabel_ = new QLabel(QStringLiteral("Enterprise"), this);
    enterprises_ = new QComboBox(this);
    enterprises_->setObjectName(QStringLiteral("enterprise"));
    enterprises_->setMaxVisibleItems(15);
    enterprises_->setMinimumContentsLength(20);
    connect(enterprises_, &QComboBox::activated, this, [this] {
        refill();
        enterpriseChosen();
    });
    grid->addWidget(enterpriseLabel_, row, 0);
    grid->addWidget(enterprises_, row++, 1);
    if (o.enterprises) {
        // A screen keeps the size it opens at, so a chooser shown only for some
        // choices holds its row while hidden instead of squeezing the others.
        for (QWidget* w : {static_cast<QWidget*>(enterpriseLabel_), static_cast<QWidget*>(enterprises_)}) {
            QSizePolicy p = w->sizePolicy();
            p.setRetainSizeWhenHidden(true);
            w->setSizePolicy(p);
        }
    } else {
        enterpriseLabel_->hide();
        enterprises_->hide();
    }

    management_ = new QRadioButton(o.managementText, this);
    taxation_ = new QRadioButton(o.taxationText, this);
    management_->setObjectName(QStringLiteral("management"));
    taxation_->setObjectName(QStringLiteral("taxation"));
    // Has to agree with the starting value of basis_, which is 1.
    management_->setChecked(true);
    auto* basisGroup = new QButtonGroup(this);
    basisGroup->addButton(management_, 1);
    basisGroup->addButton(taxation_, 2);
    connect(basisGroup, &QButtonGroup::idClicked, this, [this](int id) {
        // A click on the option already chosen also arrives here; without this test it would throw
        // away a fill that is still good.
        if (id == basis_)
            return;
        basis_ = id;
        refill();
        basisChosen();
    });
    if (o.basis) {
        auto* basisRow = new QHBoxLayout;
        basisRow->addWidget(management_);
        basisRow->addWidget(taxation_);
        basisRow->addStretch();
        grid->addLayout(basisRow, row++, 1);
    } else {
        management_->hide();
        taxation_->hide();
    }

    extra_ = new QVBoxLayout;
    grid->addLayout(extra_, row++, 1);

    scenario_ = new QLineEdit(o.scenario, this);
    scenario_->setObjectName(QStringLiteral("scenario"));
    scenario_->setReadOnly(true);
    scenario_->setFocusPolicy(Qt::NoFocus);
    if (o.scenarioBox) {
        grid->addWidget(new QLabel(QStringLiteral("Scenario"), this), row, 0);
        grid->addWidget(scenario_, row++, 1);
    } else {
        scenario_->hide();
    }
    grid->setColumnStretch(1, 1);

    // The callback runs at a button press, when the subclass is fully built. Calling job() from
    // this constructor would reach fill() while it is still pure virtual.
    buttons_ = new ReportButtons(s.g, [this] { return job(); }, o.buttons, this);
    exit_ = commandButton(QStringLiteral("Exit"), QStringLiteral("exit"));
    connect(exit_, &QPushButton::clicked, this, [this] { doExit(); });

    auto* commands = new QHBoxLayout;
    commands->addWidget(buttons_);
    commands->addStretch();
    if (o.helpDoc > 0)
        commands->addWidget(helpButton(o.helpDoc));
    commands->addWidget(exit_);

    auto* v = new QVBoxLayout(this);
    v->addLayout(grid);
    v->addStretch();
    v->addLayout(commands);
    v->addWidget(buttons_->takeNotice());
    setMinimumWidth(460);
}

// An empty list has index -1, which would give 0; the lower bound makes it 1, so chosenYear() then
// returns firstYear_.
int ReportScreen::chosenIndex() const { return std::max(1, years_->currentIndex() + 1); }

void ReportScreen::chooseYear(int q)
{
    if (q < 1 || q > years_->count())
        return;
    years_->setCurrentIndex(q - 1);
    refill();
    yearChosen(q);
}

// click() takes the same path as the user's own click, so the group's handler does the rest, and
// asking for the current basis changes nothing. Any value but 2 means management.
void ReportScreen::chooseBasis(int basis)
{
    (basis == 2 ? taxation_ : management_)->click();
}

void ReportScreen::setEnterprises(const QList<ChoiceEntry>& entries)
{
    enterprises_->clear();
    for (const ChoiceEntry& e : entries)
        enterprises_->addItem(e.text, e.data);
    if (!entries.isEmpty())
        enterprises_->setCurrentIndex(0);
    // A kept fill may belong to an entry that is no longer listed.
    refill();
}

int ReportScreen::enterpriseCount() const { return enterprises_->count(); }

std::optional<ChoiceEntry> ReportScreen::chosenEnterprise() const
{
    // The index is -1 when the list is empty, hence the empty result.
    const int i = enterprises_->currentIndex();
    if (i < 0)
        return std::nullopt;
    return ChoiceEntry{enterprises_->itemText(i), enterprises_->itemData(i)};
}

void ReportScreen::chooseEnterprise(int index)
{
    if (index < 0 || index >= enterprises_->count())
        return;
    // This does not emit activated, so the refill and the hook follow by hand and run once.
    enterprises_->setCurrentIndex(index);
    refill();
    enterpriseChosen();
}

void ReportScreen::showEnterpriseChooser(bool on)
{
    enterpriseLabel_->setVisible(on);
    enterprises_->setVisible(on);
}

ReportJob ReportScreen::job()
{
    if (o_.reuseFill && filled_)
        return *filled_;
    // If fill() throws, nothing is stored and the next press tries again.
    ReportJob j = fill();
    // Every heading names the business and the scenario.
    if (!j.data.params.contains(QStringLiteral("busname")))
        j.data.params.insert(QStringLiteral("busname"),
                             s_.db.scalar(QStringLiteral("SELECT busname FROM general ORDER BY rid LIMIT 1")).toString().trimmed());
    if (!j.data.params.contains(QStringLiteral("scenname")))
        j.data.params.insert(QStringLiteral("scenname"), scenario_->text());
    // Stored after the heading values are added, so a reused job carries them too.
    if (o_.reuseFill)
        filled_ = j;
    return j;
}

void ReportScreen::doExit() { accept(); }

void ReportScreen::done(int r)
{
    if (!left_) {
        // Set before leave() runs, so a second call of done(), even one made from within leave(),
        // does not clean up twice.
        left_ = true;
        try {
            leave();
        } catch (const Error& e) {
            showError(this, e);
        }
    }
    // Reached even when leave() failed: the error is shown and the screen closes all the same.
    Screen::done(r);
}

} // namespace tv::ui
