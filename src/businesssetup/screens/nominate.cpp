/*
 * Lets the user tie certain chart rows to special roles and edit the rates, tax scale and land
 * marks that go with them. The constructor reads one Nomination, builds the widgets and fills them
 * from it; after that the widgets and each chooser's id hold the working state. Nothing is written
 * until the screen closes: closeEvent() calls leave(), which settles half-typed ceilings, has
 * collect() turn the widgets back into a Nomination and saves that in one transaction. A tv::Error
 * on that path becomes a warning, and the close is refused.
 */
#include "businesssetup/screens/nominate.h"

#include "session/session.h"
#include "store/database.h"
#include "store/error.h"
#include "ui/fields.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>


namespace tv::businesssetup::screens {

namespace {

// Registered during static initialisation under the same key the constructor passes to ui::Screen.
// The screen is a local of the lambda, so it is destroyed as soon as run() returns.
const ui::TargetRegistration reg(QStringLiteral("selectledger"), [](shell::Session& s, QWidget* parent) {
    NominateScreen w(s, parent);
    w.run();
});

// Turns a box without a usable value into an Error whose text names the field and its allowed
// range. collect() relies on the throw to stop at the first bad box, and leave() shows the text to
// the user.
double valueOf(const ui::NumberEdit* e, const QString& label)
{
    const auto v = e->value();
    if (!v)
        throw Error(QStringLiteral("%1 must be %2.").arg(label, e->rangeText()));
    return *v;
}

} // namespace

NominateScreen::NominateScreen(shell::Session& s, QWidget* parent)
    : ui::Screen(s, parent, QStringLiteral("selectledger"), QStringLiteral("Nominate some specific cashflow rows"))
{
    // Kept for the life of the screen, because collect() starts from a copy of it. Whatever the
    // widgets do not feed back is saved as it was loaded.
    loaded_ = loadNomination(s.db);
    const Nomination& n = loaded_;

    // The three rate boxes have to exist before the choosers are set up, since setupChooser()
    // stores the pointer it is given and Remove later sets that box to 0.
    overdraftRate = new ui::NumberEdit(3, false, this);
    bankRate = new ui::NumberEdit(3, false, this);
    inflationRate = new ui::NumberEdit(3, false, this);
    overdraftRate->setObjectName("num11");
    bankRate->setObjectName("num13");
    inflationRate->setObjectName("num14");

    // The lists are the chart bands each role may pick from. Tax paid draws on two bands, the
    // others on one; nullptr means the role has no rate for Remove to clear.
    setupChooser(farmLoan, {4}, nullptr);
    setupChooser(overdraft, {4}, overdraftRate);
    setupChooser(bankInterest, {3}, bankRate);
    setupChooser(fin3, {4}, nullptr);
    setupChooser(fin4, {4}, nullptr);
    setupChooser(fin5, {4}, nullptr);
    setupChooser(taxPaid, {12, 8}, nullptr);
    setupChooser(taxRefund, {11}, nullptr);
    setupChooser(replacement, {6}, inflationRate);
    setupChooser(gstRow, {8}, nullptr);

    // The stored month is a position in this list counted from 1, so a stored 3 selects index 2
    // here and collect() turns index 2 back into 3.
    monthPaid = new QComboBox(this);
    monthPaid->addItems(planMonthNames(
        QDate::fromString(s.db.scalar(QStringLiteral("SELECT yrstartdate FROM general LIMIT 1")).toString(), Qt::ISODate)));
    structure = new QComboBox(this);
    structure->addItems({QStringLiteral("  Company"), QStringLiteral("  Partnership")});
    companyLabel = new QLabel(QStringLiteral("Company tax rate"), this);
    companyRate = new ui::NumberEdit(2, false, this);
    companyRate->setObjectName("num16");
    includeReplacement = new QComboBox(this);
    includeReplacement->addItems({QStringLiteral("  No"), QStringLiteral("  Yes")});
    incomeAveraging = new QComboBox(this);
    incomeAveraging->addItems({QStringLiteral("  Yes"), QStringLiteral("  No")});
    fiveYearAverage = new ui::NumberEdit(0, false, this);
    fiveYearAverage->setObjectName("num22");
    gstPeriod = new QComboBox(this);
    gstPeriod->addItems({QStringLiteral("  Monthly"), QStringLiteral("  Quarterly")});
    // A child widget is shown together with its parent unless it was hidden explicitly, so this
    // box, which is in no layout, would otherwise appear on top of the others.
    gstPeriod->setVisible(false);

    // The partnership brackets. A floor follows the ceiling of the bracket
    // below it when that ceiling has been typed into.
    partnershipPanel = new QWidget(this);
    auto* pg = new QGridLayout(partnershipPanel);
    pg->addWidget(new QLabel(QStringLiteral("Partnership tax rates"), partnershipPanel), 0, 0, 1, 5);
    pg->addWidget(new QLabel(QStringLiteral(">="), partnershipPanel), 1, 0);
    const char* heads[] = {"A $", "B $", "C $", "D %"};
    for (int c = 0; c < 4; ++c)
        pg->addWidget(new QLabel(QString::fromLatin1(heads[c]), partnershipPanel), 1, c + 1);
    for (int k = 0; k < kTaxBrackets; ++k) {
        floor[k] = new ui::NumberEdit(0, false, partnershipPanel);
        // Floors are derived, not typed: ceilingLeft() sets them from the ceiling of the bracket
        // below, which keeps neighbouring brackets joined without a gap.
        floor[k]->setReadOnly(true);
        floor[k]->setValue(n.brackets[k].floor);
        taxAtFloor[k] = new ui::NumberEdit(0, false, partnershipPanel);
        taxAtFloor[k]->setValue(n.brackets[k].taxAtFloor);
        bracketRate[k] = new ui::NumberEdit(2, false, partnershipPanel);
        bracketRate[k]->setValue(n.brackets[k].rate);
        pg->addWidget(floor[k], k + 2, 1);
        pg->addWidget(taxAtFloor[k], k + 2, 3);
        pg->addWidget(bracketRate[k], k + 2, 4);
        // The last bracket is open-ended and has no ceiling box, so the ceiling array is one
        // shorter than the others. Any loop that touches ceiling[k] must stop before kTaxBrackets
        // - 1.
        if (k < kTaxBrackets - 1) {
            ceiling[k] = new ui::NumberEdit(0, false, partnershipPanel);
            ceiling[k]->setValue(n.brackets[k].ceiling);
            pg->addWidget(ceiling[k], k + 2, 2);
            // textEdited comes only from typing, not from values set by code. Filling the boxes
            // here, or emptying them in ceilingLeft(), therefore does not mark a ceiling as typed.
            connect(ceiling[k], &QLineEdit::textEdited, this, [this, k] { ceilingTyped_[k] = true; });
            connect(ceiling[k], &QLineEdit::editingFinished, this, [this, k] { ceilingLeft(k); });
        }
    }

    landGrid = new QTableWidget(0, 2, this);
    landGrid->setHorizontalHeaderLabels({QStringLiteral(" Name"), QStringLiteral(" Land")});
    // With editing off, a click on the Land column is the only way to change a cell, so its text
    // stays either "Y" or "N", which toggleLand() and collect() depend on.
    landGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    landGrid->verticalHeader()->setVisible(false);
    landGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Rows go in with the order of landRows and are never sorted or removed, so grid row r stays
    // landRows[r]. collect() matches them by that index alone.
    for (const LandRow& l : n.landRows) {
        const int r = landGrid->rowCount();
        landGrid->insertRow(r);
        landGrid->setItem(r, 0, new QTableWidgetItem(l.name));
        landGrid->setItem(r, 1, new QTableWidgetItem(l.land ? QStringLiteral("Y") : QStringLiteral("N")));
    }
    connect(landGrid, &QTableWidget::cellClicked, this, [this](int row, int col) {
        if (col == 1)
            toggleLand(row);
    });

    // Values.
    overdraftRate->setValue(n.overdraftRate);
    bankRate->setValue(n.bankRate);
    inflationRate->setValue(n.inflationRate);
    companyRate->setValue(n.companyRate);
    fiveYearAverage->setValue(n.fiveYearAverage);
    choose(farmLoan, n.farmLoanInterest);
    choose(overdraft, n.overdraftInterest);
    choose(bankInterest, n.bankInterest);
    choose(fin3, n.financialInterest[0]);
    choose(fin4, n.financialInterest[1]);
    choose(fin5, n.financialInterest[2]);
    choose(taxPaid, n.taxPaid);
    choose(taxRefund, n.taxRefund);
    choose(replacement, n.replacementRow);
    choose(gstRow, n.gstRow);
    monthPaid->setCurrentIndex(n.monthPaid - 1);
    // The stored codes are 1 and 2, the list indexes 0 and 1. Any code other than 2 shows as
    // Company and is saved back as 1.
    structure->setCurrentIndex(n.structure == 2 ? 1 : 0);
    includeReplacement->setCurrentIndex(n.includeReplacement == 2 ? 1 : 0);
    // This list runs Yes, No, the reverse of the replacement list above, so here code 1 is Yes at
    // index 0. Changing the order of the items would swap the stored meaning.
    incomeAveraging->setCurrentIndex(n.incomeAveraging == 1 ? 0 : 1);
    gstPeriod->setCurrentIndex(n.gstPeriod == 3 ? 1 : 0);
    // Connected after the stored structure has been selected, so the first display does not come
    // from this signal but from the explicit showStructure() call at the end of the constructor.
    connect(structure, &QComboBox::currentIndexChanged, this, [this] { showStructure(); });

    // Layout.
    auto* grid = new QGridLayout;
    int row = 0;
    // Places one chooser on the current grid line and then moves row on, with the rate columns
    // filled only for a chooser that has a rate. Because row has already advanced, extra widgets
    // for the line just added go at row - 1, as Month paid does after Tax paid.
    auto addRow = [&](const QString& label, RowChooser& c, const QString& rateLabel = QString()) {
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(c.box, row, 1);
        grid->addWidget(c.remove, row, 2);
        if (c.rate) {
            grid->addWidget(new QLabel(rateLabel, this), row, 3);
            grid->addWidget(c.rate, row, 4);
        }
        ++row;
    };
    addRow(QStringLiteral("Farm loan interest"), farmLoan);
    addRow(QStringLiteral("Overdraft interest"), overdraft, QStringLiteral("Interest rate"));
    addRow(QStringLiteral("Bank interest received"), bankInterest, QStringLiteral("Interest rate"));
    addRow(QStringLiteral("Financial interest # 3"), fin3);
    addRow(QStringLiteral("Financial interest # 4"), fin4);
    addRow(QStringLiteral("Financial interest # 5"), fin5);
    addRow(QStringLiteral("Tax paid"), taxPaid);
    grid->addWidget(new QLabel(QStringLiteral("Month paid"), this), row - 1, 3);
    grid->addWidget(monthPaid, row - 1, 4);
    addRow(QStringLiteral("Tax refund"), taxRefund);
    addRow(QStringLiteral("Yearly increase in asset replacement costs"), replacement, QStringLiteral("Inflation rate"));
    // The label and chooser of this row are created but hidden and left out of the grid. collect()
    // does not read the chooser, so the stored row and period pass through unchanged.
    auto* gstLabel = new QLabel(s.g.gblgst.trimmed() + QStringLiteral(" account"), this);
    gstLabel->setVisible(false);
    gstRow.box->setVisible(false);
    gstRow.remove->setVisible(false);
    grid->addWidget(new QLabel(QStringLiteral("Business structure"), this), row, 0);
    grid->addWidget(structure, row, 1);
    grid->addWidget(companyLabel, row, 3);
    grid->addWidget(companyRate, row, 4);
    ++row;
    grid->addWidget(partnershipPanel, row++, 0, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("Include replacement costs\nin Cashflow and Risk Analysis"), this), row, 0);
    grid->addWidget(includeReplacement, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Using income averaging"), this), row, 0);
    grid->addWidget(incomeAveraging, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Five year average"), this), row, 3);
    grid->addWidget(fiveYearAverage, row++, 4);

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Select rows that are Land (click on \"Y\" or \"N\")"), this));
    right->addWidget(landGrid);

    exitButton = commandButton(QStringLiteral("Exit"), QStringLiteral("exit"));
    connect(exitButton, &QPushButton::clicked, this, [this] { close(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(helpButton(6));
    buttons->addWidget(exitButton);

    auto* top = new QHBoxLayout;
    top->addLayout(grid, 3);
    top->addLayout(right, 2);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addLayout(buttons);

    // Needs the company widgets and the partnership panel to exist, and leaves just one of the two
    // groups visible for the loaded structure.
    showStructure();
    overdraftRate->setFocus();
}

// Fills one chooser with the rows of the given bands, each item carrying its nglid as data. The
// chooser's id, not the box's current index, is what gets saved, so the handlers below keep id in
// step with the user's actions.
void NominateScreen::setupChooser(RowChooser& c, const QList<int>& bands, ui::NumberEdit* rate)
{
    c.box = new QComboBox(this);
    c.box->setEditable(false);
    for (const RowChoice& r : rowsOfBands(s_.db, bands))
        c.box->addItem(r.name, r.nglid);
    // A combo box selects its first item when items are added to an empty one. Resetting to -1
    // keeps an unset role from looking as if that row had been chosen.
    c.box->setCurrentIndex(-1);
    c.rate = rate;
    c.remove = commandButton(QStringLiteral("Remove"), QStringLiteral("remove"));
    // The handlers run long after this function has returned, so they hold a pointer to the
    // chooser. That works because each chooser is a member of the screen; a local or a moved
    // RowChooser would leave the pointer dangling.
    RowChooser* self = &c;
    // activated is sent for a user's pick only. A setCurrentIndex() from code does not touch id,
    // which lets choose() show an empty box while keeping the stored id.
    connect(c.box, &QComboBox::activated, this, [self](int index) {
        if (index >= 0)
            self->id = self->box->itemData(index).toInt();
    });
    connect(c.remove, &QPushButton::clicked, this, [self] {
        // An id of 0 stands for no row nominated. The linked rate goes to 0 as well, so no
        // interest or inflation rate is left behind without its row.
        self->id = 0;
        self->box->setCurrentIndex(-1);
        if (self->rate)
            self->rate->setValue(0);
    });
}

void NominateScreen::choose(RowChooser& c, int nglid)
{
    // Set directly, because selecting the index from code does not fire activated.
    c.id = nglid;
    // A nominated row that is gone from the chart shows an empty chooser and
    // keeps its id.
    c.box->setCurrentIndex(nglid > 0 ? c.box->findData(nglid) : -1);
}

void NominateScreen::toggleLand(int row)
{
    QTableWidgetItem* it = landGrid->item(row, 1);
    if (!it)
        return;
    it->setText(it->text() == QLatin1String("Y") ? QStringLiteral("N") : QStringLiteral("Y"));
}

void NominateScreen::ceilingLeft(int k)
{
    // editingFinished also arrives when the cursor merely passes through the box. Without this
    // test, visiting a ceiling would rewrite a stored floor that nobody had changed.
    if (!ceilingTyped_[k])
        return;
    // Cleared before the value is read, so one edit is applied once even if the box is left again.
    // Text that gives no value leaves the next floor alone, and collect() reports it when the
    // screen is left.
    ceilingTyped_[k] = false;
    const auto v = ceiling[k]->value();
    if (!v)
        return;
    // Brackets work in whole dollars, so the next one starts one above this ceiling: typing 20000
    // in the first bracket makes the second floor 20001.
    if (*v != 0) {
        floor[k + 1]->setValue(*v + 1);
        return;
    }
    // A bracket without a ceiling is the last of the scale: the brackets
    // after it are emptied, so a scale of fewer brackets can be typed over
    // one of more (their floors cannot be typed into).
    for (int j = k + 1; j < kTaxBrackets; ++j) {
        // With 0 typed as the second ceiling (k = 1), emptying starts at index 2, the third
        // bracket. The second bracket keeps its own floor, tax and rate, as it is now the top one.
        floor[j]->setValue(0);
        if (j < kTaxBrackets - 1)
            ceiling[j]->setValue(0);
        taxAtFloor[j]->setValue(0);
        bracketRate[j]->setValue(0);
    }
}

void NominateScreen::showStructure()
{
    // Visibility is all that changes. The figures of the hidden group stay in their boxes and are
    // still collected, so switching structure back and forth loses nothing.
    const bool company = structure->currentIndex() == 0;
    companyLabel->setVisible(company);
    companyRate->setVisible(company);
    partnershipPanel->setVisible(!company);
}

// Builds the record to save from the widgets on top of the loaded one. It changes no member, so
// when a bad box makes it throw, the screen is as it was and the user can correct the text and
// leave again.
Nomination NominateScreen::collect()
{
    Nomination n = loaded_;
    n.farmLoanInterest = farmLoan.id;
    n.overdraftInterest = overdraft.id;
    n.bankInterest = bankInterest.id;
    n.financialInterest[0] = fin3.id;
    n.financialInterest[1] = fin4.id;
    n.financialInterest[2] = fin5.id;
    n.taxPaid = taxPaid.id;
    n.taxRefund = taxRefund.id;
    n.replacementRow = replacement.id;
    n.overdraftRate = valueOf(overdraftRate, QStringLiteral("The overdraft interest rate"));
    n.bankRate = valueOf(bankRate, QStringLiteral("The interest rate on money in the bank"));
    n.inflationRate = valueOf(inflationRate, QStringLiteral("The inflation rate"));
    n.companyRate = valueOf(companyRate, QStringLiteral("The company tax rate"));
    n.fiveYearAverage = valueOf(fiveYearAverage, QStringLiteral("The five year average"));
    n.monthPaid = monthPaid->currentIndex() + 1;
    n.structure = structure->currentIndex() == 1 ? 2 : 1;
    n.includeReplacement = includeReplacement->currentIndex() == 1 ? 2 : 1;
    n.incomeAveraging = incomeAveraging->currentIndex() == 0 ? 1 : 2;
    for (int k = 0; k < kTaxBrackets; ++k) {
        const QString which = QStringLiteral("bracket %1").arg(k + 1);
        n.brackets[k].floor = int(valueOf(floor[k], QStringLiteral("The floor of tax ") + which));
        // The last bracket has no box to read, so its ceiling is always stored as 0, the same
        // value that marks an open-ended bracket elsewhere in the scale.
        n.brackets[k].ceiling = k < kTaxBrackets - 1 ? int(valueOf(ceiling[k], QStringLiteral("The ceiling of tax ") + which)) : 0;
        n.brackets[k].taxAtFloor = int(valueOf(taxAtFloor[k], QStringLiteral("The tax at the floor of ") + which));
        n.brackets[k].rate = valueOf(bracketRate[k], QStringLiteral("The tax rate of ") + which);
    }
    for (int r = 0; r < n.landRows.size() && r < landGrid->rowCount(); ++r)
        n.landRows[r].land = landGrid->item(r, 1)->text() == QLatin1String("Y");
    return n;
}

// Order matters: the typed ceilings are settled first so that collect() reads the floors they
// produce, and collect() runs before the transaction opens, so bad input never reaches the
// database. If saving throws, commit is skipped.
bool NominateScreen::leave()
{
    // The close box leaves the screen without leaving the box the cursor is
    // in: a ceiling still being typed is taken as if it had been left.
    for (int k = 0; k < kTaxBrackets - 1; ++k)
        ceilingLeft(k);
    try {
        const Nomination n = collect();
        store::Transaction t(s_.db);
        saveNomination(s_.db, n);
        t.commit();
    } catch (const Error& e) {
        ui::warn(this, windowTitle(), e.text());
        return false;
    }
    // Remembers that the data has been stored, so a close event that follows a successful leave()
    // is accepted without saving a second time.
    left_ = true;
    return true;
}

void NominateScreen::closeEvent(QCloseEvent* e)
{
    if (left_ || leave())
        e->accept();
    else
        e->ignore();
}

// Sent through close() so that this way out also reaches closeEvent(), and is stored or refused
// just as Exit is.
void NominateScreen::reject() { close(); }

} // namespace tv::businesssetup::screens
