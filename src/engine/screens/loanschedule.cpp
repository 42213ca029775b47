/*
 * Shows, edits, deletes and prints the loans of the current scenario, one at a time. load()
 * decides which loan appears: the one asked for in showNext_, else the scenario's last, else the
 * empty state. shown_ keeps the loan as it was loaded, and shownLoan() lays the contents of the
 * boxes over it; checking, saving and printing all start from that result. Saving goes from
 * saveLoan(), which refuses bad input, through doSave() to save(). Deleting only marks a loan, and
 * leave() removes the marked ones.
 */
#include "engine/screens/loanschedule.h"

#include "businesssetup/nominate.h"
#include "platform/report.h"
#include "session/session.h"
#include "store/database.h"
#include "store/error.h"
#include "ui/cellmask.h"
#include "ui/fields.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tv::engine::screens {

namespace {
const ui::TargetRegistration registration(QStringLiteral("loanschedule"), [](shell::Session& s, QWidget* parent) {
    LoanScheduleScreen w(s, parent);
    w.run();
});

// The validator is a child of the box and is deleted with it.
QLineEdit* maskedBox(const QString& mask, bool sign, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setValidator(new ui::CellMaskValidator(ui::CellMask::number(mask, sign), e));
    return e;
}

// What each number box takes: its mask within its field's range.
store::NumberRange rangeOf(const QString& mask, const QString& field)
{
    return ui::CellMask::number(mask, false).within(store::fieldRange(QStringLiteral("loan"), field)).range();
}
} // namespace

LoanScheduleScreen::LoanScheduleScreen(shell::Session& s, QWidget* parent)
    : ui::EditScreen(s, parent, QStringLiteral("loanschedule"), QStringLiteral("Loan schedules"))
{
    // A number of 0 or less means no scenario is chosen: the name box stays empty and saveLoan()
    // refuses to save.
    scenario = s.db.scalar(QStringLiteral("SELECT num10 FROM general ORDER BY rid LIMIT 1")).toInt();
    scenario_ = new QLineEdit(this);
    scenario_->setReadOnly(true);
    if (scenario > 0)
        scenario_->setText(s.db.scalar(QStringLiteral("SELECT scenname FROM scenario WHERE scenid=? ORDER BY rid LIMIT 1"), {scenario})
                               .toString()
                               .trimmed());
    loans_ = new QComboBox(this);
    name_ = new QLineEdit(this);
    name_->setMaxLength(40);
    type_ = new QComboBox(this);
    type_->addItems(loanTypeNames(s.sys));
    bank_ = new QLineEdit(this);
    bank_->setMaxLength(20);
    branch_ = new QLineEdit(this);
    branch_->setMaxLength(20);
    years_ = maskedBox(QStringLiteral("999"), false, this);
    rate_ = new ui::NumberEdit(2, true, this);
    rate_->setRange(store::fieldRange(QStringLiteral("loan"), QStringLiteral("interest")));
    startYear_ = maskedBox(QStringLiteral("9999"), false, this);
    amount_ = maskedBox(QStringLiteral("999,999,999,999.99"), false, this);
    // Every number box is read through one reader with its range and label.
    numbers_ = {{years_, rangeOf(QStringLiteral("999"), QStringLiteral("noyears")), QStringLiteral("Number of years of loan")},
                {rate_, rate_->range(), QStringLiteral("Interest rate")},
                {startYear_, rangeOf(QStringLiteral("9999"), QStringLiteral("startyear")), QStringLiteral("Year negotiated")},
                {amount_, rangeOf(QStringLiteral("999,999,999,999.99"), QStringLiteral("nvalue")), QStringLiteral("Amount borrowed")}};
    period_ = new QComboBox(this);
    period_->addItems(loanPeriodNames());
    month_ = new QComboBox(this);
    month_->addItems(businesssetup::planMonthNames(
        QDate::fromString(s.db.scalar(QStringLiteral("SELECT yrstartdate FROM general ORDER BY rid LIMIT 1")).toString(), Qt::ISODate)));
    ledger_ = new QComboBox(this);
    // Each item carries its nglid as data; showLoan() finds the row by it and shownLoan() reads it
    // back.
    for (const businesssetup::RowChoice& r : businesssetup::rowsOfBands(s.db, {8}))
        ledger_->addItem(r.name, r.nglid);
    purpose_ = new QPlainTextEdit(this);
    annuity_ = new QLineEdit(this);
    annuity_->setReadOnly(true);
    add_ = commandButton(QStringLiteral("  Add new loan"), QStringLiteral("addloan"));
    hiddenWhileEditing(add_);
    report_ = new ui::ReportButtons(s.g, [this] { return job(); }, this);

    for (QLineEdit* e : std::initializer_list<QLineEdit*>{name_, bank_, branch_, years_, rate_, startYear_, amount_})
        watch(e);
    for (QComboBox* c : {type_, period_, month_, ledger_})
        watch(c);
    watch(purpose_);
    // The loan list is closed while a loan is being edited and in the no-loan state.
    auto closeList = [this] { loans_->setEnabled(false); };
    // textEdited and activated come only from the user, so showLoan() can fill these boxes without
    // setting this off. textChanged, used for the purpose, also fires when code sets the text,
    // hence the signal blockers where it is filled.
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{name_, bank_, branch_, years_, rate_, startYear_, amount_})
        connect(e, &QLineEdit::textEdited, this, closeList);
    for (QComboBox* c : {type_, period_, month_, ledger_})
        connect(c, &QComboBox::activated, this, closeList);
    connect(purpose_, &QPlainTextEdit::textChanged, this, closeList);
    // Typing in the name box of an added loan opens the other boxes.
    connect(name_, &QLineEdit::textEdited, this, [this] { enableFields(true); });
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{years_, rate_})
        connect(e, &QLineEdit::editingFinished, this, [this] {
            // The factor follows only when both numbers are above 0, so a half-filled loan keeps
            // the factor shown before.
            if (numberIn(rate_).value_or(0) > 0 && numberIn(years_).value_or(0) > 0)
                recomputeFactor();
        });
    // The amount reads as money once typed: separators and two decimals.
    amount_->setAlignment(Qt::AlignRight);
    connect(amount_, &QLineEdit::editingFinished, this, [this] {
        // Text that does not read as a number is left as typed, for saveLoan() to refuse with its
        // own message. An amount of 1500 turns into 1,500.00.
        if (const auto v = numberIn(amount_))
            amount_->setText(ui::formatNumber(*v, 2));
    });
    // activated reports only the user's choice, so refreshList() can set the index without loading
    // a loan again.
    connect(loans_, &QComboBox::activated, this, [this](int i) { chooseLoan(i); });
    connect(add_, &QPushButton::clicked, this, [this] { addLoan(); });
    // Save checks the rate and the years with their own messages; Delete asks its own question.
    disconnect(saveButton(), &QPushButton::clicked, nullptr, nullptr);
    // Earlier connections of the click are dropped first, so a press runs saveLoan() alone and its
    // checks cannot be bypassed by a direct save.
    connect(saveButton(), &QPushButton::clicked, this, [this] { saveLoan(); });
    disconnect(deleteButton(), &QPushButton::clicked, nullptr, nullptr);
    connect(deleteButton(), &QPushButton::clicked, this, [this] { deleteLoan(); });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Scenario"), scenario_);
    form->addRow(QStringLiteral("Select Loan"), loans_);
    form->addRow(QStringLiteral("Loan name"), name_);
    form->addRow(QStringLiteral("Loan type"), type_);
    form->addRow(QStringLiteral("Bank"), bank_);
    form->addRow(QStringLiteral("Branch"), branch_);
    form->addRow(QStringLiteral("Number of years of loan"), years_);
    form->addRow(QStringLiteral("Interest rate"), rate_);
    form->addRow(QStringLiteral("Year negotiated"), startYear_);
    form->addRow(QStringLiteral("Amount borrowed"), amount_);
    form->addRow(QStringLiteral("Time period for payments"), period_);
    form->addRow(QStringLiteral("Month loan negotiated"), month_);
    form->addRow(QStringLiteral("Ledger for payments"), ledger_);
    form->addRow(QStringLiteral("Purpose of the loan"), purpose_);
    form->addRow(QStringLiteral("Annuity rate"), annuity_);
    auto* lower = new QHBoxLayout;
    lower->addWidget(add_);
    lower->addWidget(report_);
    lower->addStretch();
    lower->addWidget(helpButton(28));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(lower);
    layout->addWidget(commandRow());
    resize(620, 640);
    reload();
}

// Rebuilds the list from the database and selects the shown loan by its num. An added loan not yet
// stored has no item, so nothing is selected then.
void LoanScheduleScreen::refreshList()
{
    loans_->clear();
    for (const Loan& l : loansOf(s_.db, scenario))
        loans_->addItem(l.loanname, l.num);
    if (shown_ && shown_->rid > 0)
        loans_->setCurrentIndex(loans_->findData(shown_->num));
    else
        loans_->setCurrentIndex(-1);
}

void LoanScheduleScreen::load()
{
    std::optional<Loan> l;
    if (showNext_ > 0) {
        // A loan found under the number but belonging to another scenario is dropped, and the last
        // loan of this one is taken instead.
        l = findLoan(s_.db, showNext_);
        if (l && l->scenid != scenario)
            l.reset();
    }
    if (!l)
        l = lastLoanOf(s_.db, scenario);
    // The request holds for one load only; a later reload without a new one falls back to the last
    // loan.
    showNext_ = 0;
    if (l)
        showLoan(*l);
    else
        noLoan();
    refreshList();
}

void LoanScheduleScreen::showLoan(const Loan& l)
{
    // Kept whole, so that fields without a box, such as rid and num, come through shownLoan()
    // unchanged.
    shown_ = l;
    name_->setText(l.loanname);
    // Types count from 1 and the list from 0, so type 3 selects index 2. A type outside the list
    // shows no choice, which shownLoan() reads back as 0.
    type_->setCurrentIndex(l.ntype >= 1 && l.ntype <= type_->count() ? l.ntype - 1 : -1);
    bank_->setText(l.bank);
    branch_->setText(l.branch);
    years_->setText(QString::number(l.noyears));
    rate_->setText(ui::formatNumber(l.interest, 2));
    startYear_->setText(l.startyear > 0 ? QString::number(l.startyear) : QString());
    amount_->setText(ui::formatNumber(l.nvalue, 2));
    // Unlike the type, a period or month out of range shows the first choice, and that choice is
    // what a save would then write.
    period_->setCurrentIndex(l.period >= 1 && l.period <= 4 ? l.period - 1 : 0);
    month_->setCurrentIndex(l.startmonth >= 1 && l.startmonth <= 12 ? l.startmonth - 1 : 0);
    // A new loan keeps the choice as it was; a loan paid through a row the
    // list does not hold (not of band 8) shows no choice rather than the
    // previous loan's, and keeps its row unless one is chosen.
    const int at = ledger_->findData(l.nglid);
    if (at >= 0 || l.nglid != 0)
        ledger_->setCurrentIndex(at);
    {
        const QSignalBlocker quiet(purpose_); // showing a loan is no edit
        purpose_->setPlainText(l.purpose);
    }
    // Worked out from the loan's rate and years, not taken from its stored annuity, so the box
    // agrees with the two numbers beside it.
    factor_ = annuityFactor(l.interest, l.noyears);
    annuity_->setText(QString::number(factor_, 'f', 4));
    enableFields(true);
    offerDelete(l.rid > 0);
    name_->setFocus();
}

// Leaves shown_ empty, which saveLoan(), deleteLoan() and job() each test before doing anything.
void LoanScheduleScreen::noLoan()
{
    shown_.reset();
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{name_, bank_, branch_, years_, rate_, startYear_, amount_, annuity_})
        e->clear();
    {
        const QSignalBlocker quiet(purpose_);
        purpose_->clear();
    }
    factor_ = 0;
    enableFields(false);
    offerDelete(false);
}

void LoanScheduleScreen::enableFields(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{name_, type_, bank_, branch_, years_, rate_, startYear_, amount_, period_,
                                                      month_, ledger_, purpose_})
        w->setEnabled(on);
    // The loan list opens only beside a stored loan, one with a rid above 0. While an added loan
    // is shown it stays closed, even once the boxes are opened.
    loans_->setEnabled(on && shown_ && shown_->rid > 0);
}

// Finds the entry by the address of the box. A box missing from numbers_ throws, so a new number
// box must be added there before numberIn() is used on it.
const LoanScheduleScreen::NumberBox& LoanScheduleScreen::numberBox(const QLineEdit* e) const
{
    for (const NumberBox& b : numbers_)
        if (b.box == e)
            return b;
    throw Error(QStringLiteral("Internal error: the loan screen has no such number box."));
}

// Empty when the text does not read as a number within the box's range. Callers that need a value
// take 0 for it; saveLoan() is the one that tells the two apart.
std::optional<double> LoanScheduleScreen::numberIn(const QLineEdit* e) const
{
    const NumberBox& b = numberBox(e);
    return ui::readTypedNumber(e->text(), b.range);
}

void LoanScheduleScreen::recomputeFactor()
{
    factor_ = annuityFactor(numberIn(rate_).value_or(0), int(numberIn(years_).value_or(0)));
    annuity_->setText(QString::number(factor_, 'f', 4));
}

Loan LoanScheduleScreen::shownLoan() const
{
    // Starts from the loaded loan and replaces only what has a box, so a stored loan keeps its
    // identity and is written back as the same one.
    Loan l = shown_.value_or(Loan{});
    l.loanname = name_->text();
    l.ntype = type_->currentIndex() + 1;
    l.bank = bank_->text();
    l.branch = branch_->text();
    // A number that does not read becomes 0 here. saveLoan() has refused such input before it
    // calls this, while job() goes straight on to loanProblems() with the zeros.
    l.noyears = int(numberIn(years_).value_or(0));
    l.interest = numberIn(rate_).value_or(0);
    l.startyear = int(numberIn(startYear_).value_or(0));
    l.nvalue = numberIn(amount_).value_or(0);
    l.period = period_->currentIndex() + 1;
    l.startmonth = month_->currentIndex() + 1;
    // With no ledger selected the loan keeps its own row. A loan paid through row 57 that the list
    // lacks is thus saved with 57 again unless the user picks another.
    l.nglid = ledger_->currentIndex() >= 0 ? ledger_->currentData().toInt() : l.nglid;
    l.purpose = purpose_->toPlainText();
    return l;
}

void LoanScheduleScreen::chooseLoan(int index)
{
    // No other loan may replace one being edited, and an index below 0 stands for no item.
    if (editing() || index < 0)
        return;
    if (const auto l = findLoan(s_.db, loans_->itemData(index).toInt()))
        showLoan(*l);
    // Runs even when the loan was not found, which puts the list back on the loan still shown.
    refreshList();
}

void LoanScheduleScreen::addLoan()
{
    if (editing())
        return;
    // Remembers the stored loan on screen so that rejected() can return to it; 0 when there was
    // none.
    shownBefore_ = shown_ && shown_->rid > 0 ? shown_->num : 0;
    Loan l;
    l.ntype = 1;
    l.period = 1;
    l.startmonth = 1;
    showLoan(l);
    // showLoan() has written the new loan's figures as text; the boxes are emptied so the user
    // starts from blanks.
    name_->clear();
    years_->clear();
    rate_->clear();
    amount_->clear();
    // Only the name is open at first. Typing in it runs enableFields(true), so the other boxes can
    // be filled only after the name has been touched.
    enableFields(false);
    name_->setEnabled(true);
    name_->setFocus();
    refreshList();
}

// The checks go from the screen to the loan: a shown loan, a scenario, numbers that read, then the
// loan's own rules. The numbers must come before loanProblems(), since shownLoan() turns an
// unreadable one into 0 and the message would then be about the wrong thing.
bool LoanScheduleScreen::saveLoan()
{
    if (!shown_)
        return false;
    if (scenario <= 0) {
        ui::warn(this, QStringLiteral("Saving loan"),
                 QStringLiteral("No current scenario is chosen, so the loan cannot be kept. Choose a scenario on the "
                                "Scenarios screen first."));
        return false;
    }
    // A number that does not read is refused before anything else is checked.
    for (const NumberBox& b : numbers_)
        if (!numberIn(b.box)) {
            ui::warn(this, QStringLiteral("Saving loan"), ui::typedNumberRefusal(b.label, b.box->text(), b.range));
            return false;
        }
    const QList<LoanProblem> problems = loanProblems(shownLoan());
    // Every problem is reported, not just the first, and any one of them stops the save.
    for (const LoanProblem& p : problems)
        ui::warn(this, p.title, p.text);
    if (!problems.isEmpty())
        return false;
    return doSave();
}

void LoanScheduleScreen::save()
{
    Loan l = shownLoan();
    l.scenid = scenario;
    // Recomputed from the values being saved, because factor_ is not refreshed while the rate or
    // the years are 0.
    l.annuity = annuityFactor(l.interest, l.noyears);
    writeLoan(s_.db, l);
    // Read after the write, so the reload shows the loan under the number writeLoan() left in it.
    showNext_ = l.num;
}

void LoanScheduleScreen::rejected()
{
    // The loan being edited is shown again as stored; an added loan that was
    // never saved gives way to the loan shown before it.
    showNext_ = shown_ && shown_->rid > 0 ? shown_->num : shownBefore_;
}

void LoanScheduleScreen::deleteLoan()
{
    // An added loan has no stored row to mark, and a loan being edited must first be saved or
    // given up.
    if (!shown_ || shown_->rid <= 0 || editing())
        return;
    if (!ui::askYesNo(this, QStringLiteral("Deleting loan schedule"), QStringLiteral("Do you wish to delete this loan schedule")))
        return;
    try {
        store::Transaction t(s_.db);
        // Only a mark is set here; the rows go when leave() runs. An error skips both the commit
        // and the reload, so the loan stays on screen.
        markLoanDeleted(s_.db, shown_->num);
        t.commit();
    } catch (const Error& e) {
        ui::showError(this, e);
        return;
    }
    reload();
}

// Clears out the loans marked by deleteLoan(), in a transaction of its own.
void LoanScheduleScreen::leave()
{
    store::Transaction t(s_.db, store::Transaction::LeavesChangeFlag);
    removeDeletedLoans(s_.db);
    t.commit();
}

// Prints the values on the screen, saved or not. Without a loan, or with one that breaks a rule,
// it throws a refusal instead of returning a job, and only the first problem is named.
ui::ReportJob LoanScheduleScreen::job()
{
    if (!shown_)
        throw ui::ReportRefusal(QStringLiteral("Loan schedules"), QStringLiteral("There is no loan to print."));
    const Loan l = shownLoan();
    const QList<LoanProblem> problems = loanProblems(l);
    if (!problems.isEmpty())
        throw ui::ReportRefusal(problems.first().title, problems.first().text);
    const double factor = annuityFactor(l.interest, l.noyears); // from the values shown
    ui::ReportJob j;
    j.layout = QStringLiteral("loansched");
    // The rows and the printed annuity use the same factor, so the schedule agrees with the rate
    // in its heading.
    for (const ScheduleYear& y : scheduleOf(l, factor))
        j.data.rows << QVariantMap{{"num", y.num},           {"nyear", y.nyear},   {"prinstart", y.prinstart},
                                   {"interest", y.interest}, {"principal", y.principal}, {"prinend", y.prinend},
                                   {"cost", y.cost}};
    j.data.params = {{"busname", s_.db.scalar(QStringLiteral("SELECT busname FROM general ORDER BY rid LIMIT 1")).toString().trimmed()},
                     {"scenname", scenario_->text()},
                     {"loanname", l.loanname},
                     {"typename", type_->currentText()},
                     {"bank", l.bank},
                     {"branch", l.branch},
                     {"amount", platform::formatNumber(l.nvalue, QStringLiteral("#,##0.00"))},
                     {"rate", platform::formatNumber(l.interest, QStringLiteral("0.00"))},
                     {"years", l.noyears},
                     {"annuity", QString::number(factor, 'f', 4)}};
    return j;
}

} // namespace tv::engine::screens
