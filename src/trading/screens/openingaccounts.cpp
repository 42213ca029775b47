/*
 * Edits the opening position of one trading account at a time: its type, its links to chart rows
 * and an enterprise, and its subclasses with a quantity and two sets of average and total. The
 * grid holds the subclasses of all accounts and a filter shows those of links_.account, so that
 * field must be set before loading, and switching account means changing it and reloading. Picks
 * and cell edits stay in links_ and the grid until save hands the account over, whereas removing a
 * sales or purchase row goes to the database at once. Ids of deleted subclasses collect in
 * deleted_, which load skips and leave passes on.
 */
#include "trading/screens/openingaccounts.h"

#include "session/session.h"
#include "store/database.h"
#include "store/error.h"
#include "ui/columncaptions.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace tv::trading::screens {

namespace {
// The screen lives on the stack for the length of run(), so nothing may hold a pointer to it
// afterwards.
const ui::TargetRegistration reg(QStringLiteral("suta"), [](shell::Session& s, QWidget* parent) {
    OpeningAccountsScreen w(s, parent);
    w.run();
});

// The order is a contract: lineAt and the grid filter read cells by position, and load and
// addFirstSubclass build rows by position. Moving or inserting a field means changing all of them
// together.
const QStringList kFields{"ntradno", "nglid", "hname", "qty", "ma", "mv", "ta", "tv", "cused", "ldelete", "chg"};

// The query must select the id first and the caption second; the id becomes the item data that
// select() and the pick handlers work with.
void fill(QComboBox* box, store::Database& db, const QString& sql)
{
    box->clear();
    QSqlQuery q = db.exec(sql);
    while (q.next())
        box->addItem(q.value(1).toString(), q.value(0).toInt());
}

// An id of 0 or less stands for no link and blanks the box. An id that is not in the list blanks
// it too, because findData then returns -1.
void select(QComboBox* box, int id) { box->setCurrentIndex(id > 0 ? box->findData(id) : -1); }

QString whole(double v) { return ui::CellMask::number("999,999,999").show(v); }
} // namespace

OpeningAccountsScreen::OpeningAccountsScreen(shell::Session& s, QWidget* parent)
    : ui::EditScreen(s, parent, QStringLiteral("suta"), QStringLiteral("Setup trading accounts"))
{
    accountBox = new QComboBox(this);
    accountBox->setObjectName("account");
    accountBox->setMinimumContentsLength(20);
    chooser(accountBox); // another account while editing would drop the edits unseen
    typeBox = new QLineEdit(this);
    typeBox->setObjectName("type");
    typeBox->setMaxLength(1);
    typeBox->setMaximumWidth(30);
    watch(typeBox);
    // textEdited fires for typing only, so the setText inside the handler does not call it again.
    connect(typeBox, &QLineEdit::textEdited, this, [this](const QString& t) { typeBox->setText(t.toUpper()); });
    connect(typeBox, &QLineEdit::editingFinished, this, [this] { typeLeft(); });
    salesBox = new QComboBox(this);
    purchasesBox = new QComboBox(this);
    enterpriseBox = new QComboBox(this);
    otherIncomeBox = new QComboBox(this);
    for (QComboBox* b : {salesBox, purchasesBox, enterpriseBox, otherIncomeBox})
        b->setMinimumContentsLength(20);
    fill(accountBox, s.db, QStringLiteral("SELECT nglid, cname FROM nominal WHERE nband = 5 ORDER BY norder, rid"));
    fill(salesBox, s.db, QStringLiteral("SELECT nglid, cname FROM nominal WHERE nband = 1 ORDER BY cname, rid"));
    fill(purchasesBox, s.db, QStringLiteral("SELECT nglid, cname FROM nominal WHERE nband = 2 ORDER BY cname, rid"));
    fill(enterpriseBox, s.db, QStringLiteral("SELECT entid, cname FROM entone ORDER BY cname, rid"));
    // Bands 1 and 3 both qualify, so a row offered as a sales code is offered here as well.
    fill(otherIncomeBox, s.db, QStringLiteral("SELECT nglid, cname FROM nominal WHERE nband IN (1, 3) ORDER BY cname, rid"));
    // activated fires for a choice by the user and not for setCurrentIndex, so showLinks can set
    // these boxes without starting an edit.
    connect(accountBox, &QComboBox::activated, this, [this](int i) { chooseAccount(accountBox->itemData(i).toInt()); });
    connect(salesBox, &QComboBox::activated, this, [this](int i) { pickSales(salesBox->itemData(i).toInt()); });
    connect(purchasesBox, &QComboBox::activated, this, [this](int i) { pickPurchases(purchasesBox->itemData(i).toInt()); });
    connect(enterpriseBox, &QComboBox::activated, this, [this](int i) { pickEnterprise(enterpriseBox->itemData(i).toInt()); });
    connect(otherIncomeBox, &QComboBox::activated, this, [this](int i) { pickOtherIncome(otherIncomeBox->itemData(i).toInt()); });

    grid = new ui::GridEditor(kFields, this);
    grid->setObjectName("subclasses");
    setQuantityMask();
    grid->setIdField("ntradno");
    grid->setDeletedField("ldelete");
    grid->setChangedField("chg");
    grid->setDeletable(false); // Delete is the screen's button
    // Lines of other accounts stay in the grid, merely hidden. Row numbers therefore count all
    // lines, and code that wants the visible ones must go through shownRows().
    grid->setFilter([this](const ui::GridRow& r) { return r.at(1).toInt() == links_.account; });
    // Turns a blank line into a subclass. The id is taken from the database here, before any Save,
    // and nglid must be the shown account, or the filter would hide the line and save would pass
    // it over.
    grid->setSetupHook([this](int r, int c) {
        if (c != Name)
            return false; // a subclass is started from its name
        grid->setValue(r, "ntradno", takeSubclassId(s_.db));
        grid->setValue(r, "nglid", links_.account);
        grid->setValue(r, "hname", QString::fromLatin1(kNewName));
        for (const char* f : {"qty", "ma", "mv", "ta", "tv"})
            grid->setValue(r, QString::fromLatin1(f), 0.0);
        grid->setValue(r, "cused", false);
        grid->setValue(r, "ldelete", false);
        grid->setValue(r, "chg", true);
        chedit();
        // The new subclass has used up its id: it is kept by Save, never rejected.
        withholdReject();
        setUpCell_ = {r, c};
        return true;
    });
    grid->bindScreen(this);
    keepDeleteWhileEditing(true); // an unprotected subclass can be deleted in every state
    connect(grid, &ui::GridEditor::cellEntered, this, [this](int r, int c) {
        // The name cell that set a subclass up offers no Delete; its other cells do.
        if (setUpCell_ != std::pair{r, c})
            setUpCell_ = {-1, -1};
        // Three conditions must hold: the cell is not the one that has just set the line up, the
        // line has an id, and it is not protected. After setting up row 3 from its name, entering
        // (3, Name) offers no Delete; moving on to (3, Quantity) resets setUpCell_ to -1 and the
        // offer appears.
        offerDelete(setUpCell_.first < 0 && grid->value(r, "ntradno").toInt() > 0 && !grid->value(r, "cused").toBool());
    });
    setDeleteAction(
        QStringLiteral("Deleting subclass"),
        [this] {
            const int r = grid->currentRow();
            return QStringLiteral("Do you wish to delete subclass\n\n       %1").arg(r < 0 ? QString() : grid->value(r, "hname").toString());
        },
        [this] {
            const int r = grid->currentRow();
            // Protection is tested again here, because the cellEntered handler governs only
            // whether Delete is offered.
            if (r < 0 || grid->value(r, "cused").toBool())
                return;
            // Final: the mark is stored by the next Save of the account, and when the screen is left in any case.
            grid->setValue(r, "ldelete", true);
            // The id is kept apart from the mark on the line because load rebuilds the lines from
            // the database, where the subclass may still be stored unmarked; without this list it
            // would come back on the next reload.
            deleted_ << grid->value(r, "ntradno").toInt();
            grid->refilter();
            grid->goToPosition(0, Name);
            offerDelete(false);
            // The sums run over the shown rows, so this has to follow refilter().
            showTotals();
        });

    totalQuantity = new QLineEdit(this);
    totalManagement = new QLineEdit(this);
    totalTaxation = new QLineEdit(this);
    for (QLineEdit* e : {totalQuantity, totalManagement, totalTaxation}) {
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
    }
    auto removeButton = [this](const QString& name) {
        auto* b = commandButton(QStringLiteral("Remove"), name);
        return b;
    };
    auto* rs = removeButton("removesales");
    auto* rp = removeButton("removepurchases");
    auto* re = removeButton("removeenterprise");
    otherIncomeRemove = removeButton("removeotherincome");
    connect(rs, &QPushButton::clicked, this, [this] { removeSales(); });
    connect(rp, &QPushButton::clicked, this, [this] { removePurchases(); });
    connect(re, &QPushButton::clicked, this, [this] { removeEnterprise(); });
    connect(otherIncomeRemove, &QPushButton::clicked, this, [this] { removeOtherIncome(); });
    deleteButton()->setToolTip(QStringLiteral("Delete subclass selected"));

    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("Trading account"), this), 0, 0);
    form->addWidget(accountBox, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Livestock (L) Produce (P)"), this), 0, 2);
    form->addWidget(typeBox, 0, 3);
    form->addWidget(new QLabel(QStringLiteral("Sales code"), this), 1, 0);
    form->addWidget(salesBox, 1, 1);
    form->addWidget(rs, 1, 2, Qt::AlignLeft);
    form->addWidget(new QLabel(QStringLiteral("Purchase code"), this), 2, 0);
    form->addWidget(purchasesBox, 2, 1);
    form->addWidget(rp, 2, 2, Qt::AlignLeft);
    form->addWidget(new QLabel(QStringLiteral("Enterprise"), this), 3, 0);
    form->addWidget(enterpriseBox, 3, 1);
    form->addWidget(re, 3, 2, Qt::AlignLeft);
    otherIncomeLabel = new QLabel(QStringLiteral("Other income"), this);
    form->addWidget(otherIncomeLabel, 4, 0);
    form->addWidget(otherIncomeBox, 4, 1);
    form->addWidget(otherIncomeRemove, 4, 2, Qt::AlignLeft);
    // The captions stand over their value columns, the totals under theirs.
    captions = new ui::ColumnCaptions(grid, this);
    captions->add(QStringLiteral("Management"), MAverage, MTotal);
    captions->add(QStringLiteral("Taxation"), TAverage, TTotal);
    totals = new ui::ColumnStrip(grid, this, ui::ColumnStrip::Side::Below);
    totals->attach(totalQuantity, Quantity, Quantity);
    totals->attach(totalManagement, MTotal, MTotal);
    totals->attach(totalTaxation, TTotal, TTotal);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(helpButton(7));
    bottom->addWidget(commandRow(), 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addWidget(captions);
    v->addWidget(grid, 1);
    v->addWidget(totals);
    v->addWidget(new QLabel(QStringLiteral("Down arrow on last row for a new entry"), this));
    v->addLayout(bottom);
    resize(760, 560);

    // Without an account there is no id to load or save by; the flag makes load, chooseAccount,
    // save and leave return at once.
    if (accountBox->count() == 0) {
        // No trading-account row in the chart: nothing to set up.
        noAccounts_ = true;
        grid->hide();
        captions->hide();
        totals->hide();
        return;
    }
    // The first account in chart order is shown. It must be set before the reload, since load
    // fetches the links by this id.
    links_.account = accountBox->itemData(0).toInt();
    reloadAccount();
}

// Loads the account in links_.account. addedFirst_ carries the news of an added subclass out of
// load, so that chedit() is called only after reload() has returned; the flag is cleared first so
// that it counts once.
void OpeningAccountsScreen::reloadAccount()
{
    reload();
    // The first subclass added on loading is a change waiting for Save.
    if (addedFirst_) {
        addedFirst_ = false;
        chedit();
    }
}

// Rebuilds all columns, because the quantity mask depends on the account type: three decimals for
// produce, whole numbers otherwise. load calls it again once the type of the account is known.
void OpeningAccountsScreen::setQuantityMask()
{
    using ui::CellMask;
    using ui::GridColumn;
    const bool produce = links_.type == QLatin1String("P");
    // Makes a leave handler out of a cell rule: read the line, let the rule adjust it, write it
    // back. The flag picks the pair of figures, false for ma and mv, true for ta and tv. Both are
    // captured by value because the handler outlives this call.
    auto rule = [this](void (*f)(OpeningSubclass&, bool), bool tax) {
        return [this, f, tax](int r) {
            OpeningSubclass l = lineAt(r);
            f(l, tax);
            putLine(r, l);
        };
    };
    grid->setColumns({
        GridColumn("hname", " Subclass", CellMask::text(20)).chars(20),
        GridColumn("qty", " Quantity", CellMask::number(produce ? "999,999.999" : "9,999,999")).onLeave([this](int r) {
            OpeningSubclass l = lineAt(r);
            cells::leaveOpeningQuantity(l);
            putLine(r, l);
        }),
        GridColumn("ma", " Av.", CellMask::number("99,999.99", false)).onLeave(rule(cells::leaveOpeningAverage, false)),
        GridColumn("mv", " Total", CellMask::number("99,999,999", false)).chars(11).onLeave(rule(cells::leaveOpeningTotal, false)),
        GridColumn("ta", "          Ave", CellMask::number("99,999.99", false)).onLeave(rule(cells::leaveOpeningAverage, true)),
        GridColumn("tv", " Total", CellMask::number("99,999,999", false)).chars(11).onLeave(rule(cells::leaveOpeningTotal, true)),
    });
}

// r counts all lines, hidden ones included, and must be valid. The changed mark, the last field,
// is not carried over.
OpeningSubclass OpeningAccountsScreen::lineAt(int r) const
{
    const ui::GridRow& v = grid->rows().at(r);
    OpeningSubclass l;
    l.id = v[0].toInt();
    l.account = v[1].toInt();
    l.name = v[2].toString();
    l.qty = v[3].toDouble();
    l.ma = v[4].toDouble();
    l.mv = v[5].toDouble();
    l.ta = v[6].toDouble();
    l.tv = v[7].toDouble();
    l.protectedRow = v[8].toBool();
    l.deleted = v[9].toBool();
    return l;
}

// Writes back only the five figures, leaving id, account, name and marks as they are. As the leave
// handlers end here, the totals follow each of their adjustments.
void OpeningAccountsScreen::putLine(int r, const OpeningSubclass& l)
{
    grid->setValue(r, "qty", l.qty);
    grid->setValue(r, "ma", l.ma);
    grid->setValue(r, "mv", l.mv);
    grid->setValue(r, "ta", l.ta);
    grid->setValue(r, "tv", l.tv);
    showTotals();
}

// Adds up the shown lines only, as the grid also holds those of other accounts. Averages are not
// summed: lines with quantities 10 and 15 and management totals 1,000 and 1,800 give 25 and 2,800.
void OpeningAccountsScreen::showTotals()
{
    double q = 0, m = 0, t = 0;
    for (int r : grid->shownRows()) {
        q += grid->value(r, "qty").toDouble();
        m += grid->value(r, "mv").toDouble();
        t += grid->value(r, "tv").toDouble();
    }
    totalQuantity->setText(ui::CellMask::number(links_.type == QLatin1String("P") ? "999,999,999.999" : "999,999,999").show(q));
    totalManagement->setText(whole(m));
    totalTaxation->setText(whole(t));
}

void OpeningAccountsScreen::showLinks()
{
    select(accountBox, links_.account);
    typeBox->setText(links_.type);
    select(salesBox, links_.sales);
    select(purchasesBox, links_.purchases);
    select(enterpriseBox, links_.enterprise);
    select(otherIncomeBox, links_.otherIncome);
    // Other income belongs to a livestock enterprise.
    const bool livestock = links_.type == QLatin1String("L");
    // The list type is spelled out because a label, a combo box and a button have no common type
    // for the compiler to deduce.
    for (QWidget* w : std::initializer_list<QWidget*>{otherIncomeLabel, otherIncomeBox, otherIncomeRemove})
        w->setVisible(livestock);
}

// Rebuilds the grid from the database and replaces links_ as a whole, so unsaved picks and figures
// are dropped. Lines that were never stored are the exception and keep their id and name.
void OpeningAccountsScreen::load()
{
    if (noAccounts_)
        return;
    // Lines of the shown account never stored stay, with no figures (Reject).
    QList<ui::GridRow> rows;
    QList<int> stored;
    for (const OpeningSubclass& sc : loadOpeningSubclasses(s_.db)) {
        // A deletion may not have reached the database yet, so it is honoured from the list.
        if (deleted_.contains(sc.id))
            continue;
        stored << sc.id;
        rows << ui::GridRow{sc.id, sc.account, sc.name, sc.qty, sc.ma, sc.mv, sc.ta, sc.tv, sc.protectedRow, false, false};
    }
    // The old lines must be read before setRows replaces them. If id 12 is stored with quantity 50
    // and was edited to 60, it returns with 50; id 13, never saved, returns with its name and
    // zeros.
    for (int r = 0; r < grid->rowCount(); ++r) {
        const OpeningSubclass l = lineAt(r);
        if (l.id > 0 && !l.deleted && !stored.contains(l.id) && !grid->isBlank(r))
            rows << ui::GridRow{l.id, l.account, l.name, 0.0, 0.0, 0.0, 0.0, 0.0, false, false, false};
    }
    // The links come first: the quantity mask needs the new type, and a first subclass needs the
    // account name.
    links_ = loadAccountLinks(s_.db, links_.account);
    setQuantityMask();
    grid->setRows(rows);
    showLinks();
    showTotals();
    if (grid->shownCount() == 0)
        addFirstSubclass();
}

// The line is created protected, so Delete is not offered for it, and marked as changed. It runs
// inside load, hence it sets addedFirst_ and leaves chedit() to reloadAccount.
void OpeningAccountsScreen::addFirstSubclass()
{
    // Every account has at least one subclass, named after it and kept.
    const int id = takeSubclassId(s_.db);
    grid->appendRow({id, links_.account, links_.name, 0.0, 0.0, 0.0, 0.0, 0.0, true, false, true});
    grid->refilter();
    showTotals();
    addedFirst_ = true;
}

// Refused during an edit, because the reload would overwrite the unsaved picks and figures. Only
// the account id is set here; load fetches the other links.
void OpeningAccountsScreen::chooseAccount(int account)
{
    if (noAccounts_ || editing())
        return;
    links_.account = account;
    reloadAccount();
}

// Like the other picks, this changes links_ in memory and starts an edit; the database is not
// touched until save.
void OpeningAccountsScreen::pickSales(int row)
{
    links_.sales = row;
    chedit();
}
void OpeningAccountsScreen::pickPurchases(int row)
{
    links_.purchases = row;
    chedit();
}
void OpeningAccountsScreen::pickEnterprise(int id)
{
    links_.enterprise = id;
    chedit();
}
void OpeningAccountsScreen::pickOtherIncome(int row)
{
    links_.otherIncome = row;
    chedit();
}

// The database comes first: links_ and the box are cleared only once removeSalesRow has succeeded,
// so after an error the screen still shows the link as it was.
void OpeningAccountsScreen::removeSales()
{
    try {
        removeSalesRow(s_.db, links_.account);
    } catch (const Error& e) {
        ui::showError(this, e);
        return;
    }
    links_.sales = 0;
    select(salesBox, 0);
    chedit();
}

// Follows the same order as removeSales, so a failed removal leaves the purchase link on screen.
void OpeningAccountsScreen::removePurchases()
{
    try {
        removePurchaseRow(s_.db, links_.account);
    } catch (const Error& e) {
        ui::showError(this, e);
        return;
    }
    links_.purchases = 0;
    select(purchasesBox, 0);
    chedit();
}

// Other income hangs on the enterprise, so both links go together. Nothing is written until save.
void OpeningAccountsScreen::removeEnterprise()
{
    links_.enterprise = links_.otherIncome = 0;
    select(enterpriseBox, 0);
    select(otherIncomeBox, 0);
    chedit();
}

void OpeningAccountsScreen::removeOtherIncome()
{
    links_.otherIncome = 0;
    select(otherIncomeBox, 0);
    chedit();
}

// Checks the type when the box is left. An empty type passes while nothing is being edited, so an
// account without one can be looked at and left again; during an edit it is refused like any other
// wrong letter.
bool OpeningAccountsScreen::typeLeft()
{
    const QString t = typeBox->text().trimmed().toUpper();
    if (t == QLatin1String("L") || t == QLatin1String("P") || (t.isEmpty() && !editing()))
        return true;
    ui::warn(this, QStringLiteral("Checking type"), QStringLiteral("The type must be L or P"));
    typeBox->setFocus();
    typeBox->selectAll();
    return false;
}

void OpeningAccountsScreen::save()
{
    if (noAccounts_)
        return;
    // Works on a copy because the typed letter lives only in the box; links_ still holds the type
    // last loaded.
    AccountLinks l = links_;
    l.type = typeBox->text().trimmed().toUpper();
    // Tested again because typeLeft only warns and lets an empty type pass outside an edit. The
    // throw comes before anything is written.
    if (l.type != QLatin1String("L") && l.type != QLatin1String("P")) {
        typeBox->setFocus();
        throw Refusal(QStringLiteral("Checking type"), QStringLiteral("The type must be L or P"));
    }
    QList<OpeningSubclass> subs;
    // Goes through all lines and not just the shown ones, so that lines marked deleted are handed
    // over with their mark. Lines of other accounts and blank lines without an id are left out.
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->value(r, "nglid").toInt() == l.account && grid->value(r, "ntradno").toInt() > 0)
            subs << lineAt(r);
    saveOpeningAccount(s_.db, l, subs);
}

// Hands over the deleted ids, so that a deletion takes effect even if no Save followed it. An
// error is shown and not thrown on.
void OpeningAccountsScreen::leave()
{
    if (noAccounts_)
        return;
    try {
        const LeaveReport r = leaveOpeningAccounts(s_.db, deleted_);
        // The count fills %1 before the account names fill %2, so a percent sign in a name cannot
        // be taken for a placeholder.
        if (r.keptMovements > 0)
            ui::inform(this, windowTitle(),
                       QStringLiteral("%1 sales or purchase movements keep their ledger row, because their trading account has no "
                                      "sales or purchase row: %2. Choose the rows on this screen, then leave it again.")
                           .arg(r.keptMovements)
                           .arg(r.accounts.join(QStringLiteral(", "))));
    } catch (const Error& e) {
        ui::showError(this, e);
    }
}

} // namespace tv::trading::screens
