/*
 * Lets the user edit the numbers and values moved between trading accounts in a grid that holds
 * the lines of more than one plan year and shows those of year_. load() fills the grid from the
 * database, and refreshShown() then rebuilds the enterprise choices and the filter for the year.
 * Picking an enterprise sets that side's account and first subclass, and leaving a figure cell
 * passes the line through a cells:: helper and writes its figures back. save() hands over the rows
 * flagged as changed, while deletion and the recalculation on leaving go to the database by their
 * own calls.
 */
#include "trading/screens/accounttransfers.h"

#include "trading/screens/planyears.h"

#include "session/session.h"
#include "store/database.h"
#include "store/error.h"
#include "trading/movementlines.h"
#include "trading/records.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace tv::trading::screens {

namespace {
// The screen is a local of the lambda, so it is destroyed as soon as run() returns.
const ui::TargetRegistration reg(QStringLiteral("transfers"), [](shell::Session& s, QWidget* parent) {
    AccountTransfersScreen w(s, parent);
    w.run();
});

// Fixes the position of the values in a grid row. Field and the row built in load() follow the
// same order, so a new field has to go into all three at the same place.
const QStringList kFields{"tnum", "tradf", "tfname", "tradt", "ttname", "subf",    "fname", "subt", "tname",
                          "qnt",  "ave",   "amt",    "entfrom", "entto", "ldelete", "nyear", "chg"};
// Index into a row by position in kFields, for example FQnt is 9 and names "qnt". The last field,
// "chg", has no enumerator and is read by name.
enum Field { FNum, FTradf, FTfname, FTradt, FTtname, FSubf, FFname, FSubt, FTname, FQnt, FAve, FAmt, FEntfrom, FEntto, FDeleted, FYear };
} // namespace

AccountTransfersScreen::AccountTransfersScreen(shell::Session& s, QWidget* parent)
    : ui::EditScreen(s, parent, QStringLiteral("transfers"), QStringLiteral("Transfers between trading accounts"))
{
    setCloseBox(false); // left only through Exit
    yearBox = new QComboBox(this);
    yearBox->setObjectName("year");
    chooser(yearBox);
    notice = new QLabel(QStringLiteral("There are less than two livestock enterprises"), this);
    hint = new QLabel(QStringLiteral("Down arrow on last entry for a new entry"), this);
    deleteHint = new QLabel(QStringLiteral("Right click to delete a row"), this);
    grid = new ui::GridEditor(kFields, this);
    grid->setObjectName("transfers");

    using ui::CellMask;
    using ui::GridColumn;
    // The columns stand in the order of the Column enum, which setChoices() and the cellEntered
    // handler use as column numbers. Moving one here without the enum would give subclass lists to
    // the wrong cells.
    grid->setColumns({
        GridColumn("tfname", " FROM - Enterprise", CellMask::pick()).chars(20).valueInto("entfrom").onLeave([this](int r) {
            enterpriseLeft(r, true);
        }),
        GridColumn("fname", " Subclass", CellMask::pick()).chars(20).valueInto("subf"),
        GridColumn("ttname", " TO - Enterprise", CellMask::pick()).chars(20).valueInto("entto").onLeave([this](int r) {
            enterpriseLeft(r, false);
        }),
        GridColumn("tname", " Subclass", CellMask::pick()).chars(20).valueInto("subt"),
        GridColumn("qnt", " Number", CellMask::number("999,999")).onLeave([this](int r) {
            AccountTransferLine l = lineAt(r);
            cells::leaveAccountTransferNumber(l);
            putLine(r, l);
        }),
        GridColumn("ave", " $", CellMask::number("99,999.99")).onLeave([this](int r) {
            // This check runs before the line is copied: when it refuses, it has already set the
            // row's value and total to zero, and there is nothing left to work out.
            if (refuseValueWithoutHead(r))
                return;
            AccountTransferLine l = lineAt(r);
            cells::leaveAccountTransferValue(l);
            putLine(r, l);
        }),
        GridColumn("amt", " Total", CellMask::number("99,999,999")).chars(11).onLeave([this](int r) {
            if (refuseValueWithoutHead(r))
                return;
            AccountTransferLine l = lineAt(r);
            cells::leaveAccountTransferTotal(l);
            putLine(r, l);
        }),
    });
    grid->setIdField("tnum");
    grid->setDeletedField("ldelete");
    grid->setChangedField("chg");
    // Reads year_ each time it is called, so a change of year needs a refilter() but no new
    // filter.
    grid->setFilter([this](const ui::GridRow& r) { return r.at(FYear).toInt() == year_; });
    auto blank = [this] {
        ui::GridRow r = grid->blankRow();
        r[FNum] = nextId_++;
        r[FYear] = year_;
        r[FDeleted] = false;
        return r;
    };
    grid->setDefaultRow(blank);
    // Gives a row the same number, year and deleted state as the default row does. Both draw on
    // nextId_, so numbers handed out between two loads differ.
    grid->setSetupHook([this](int r, int) {
        grid->setValue(r, "tnum", nextId_++);
        grid->setValue(r, "nyear", year_);
        grid->setValue(r, "ldelete", false);
        return true;
    });
    grid->setDeleteHook([this](int r) { markTransferDeleted(s_.db, grid->value(r, "tnum").toInt()); });
    grid->bindScreen(this);
    // The subclass lists a line offers are those of its own two accounts.
    connect(grid, &ui::GridEditor::cellEntered, this, [this](int r, int c) {
        // Choices belong to a column, not to a row, so they are set again whenever a subclass cell
        // is entered.
        if (c == FromSubclass)
            grid->setChoices(FromSubclass, subclassesOf(grid->value(r, "tradf").toInt()));
        else if (c == ToSubclass)
            grid->setChoices(ToSubclass, subclassesOf(grid->value(r, "tradt").toInt()));
    });

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Year"), this));
    top->addWidget(yearBox);
    top->addSpacing(20);
    top->addWidget(notice);
    top->addStretch();
    auto* hints = new QHBoxLayout;
    hints->addWidget(hint);
    hints->addStretch();
    hints->addWidget(deleteHint);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(helpButton(27));
    bottom->addWidget(commandRow(), 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(grid, 1);
    v->addLayout(hints);
    v->addLayout(bottom);
    resize(980, 460);

    const PlanYearRange years = planYearRange(s.db);
    firstYear_ = years.first;
    fillYearBox(yearBox, years);
    // activated fires on a user's pick and not on setCurrentIndex(), so refreshShown() can set the
    // box without coming back into chooseYear().
    connect(yearBox, &QComboBox::activated, this, [this](int i) { chooseYear(yearBox->itemData(i).toInt()); });
    // Has to be set before the first load, since both the filter and the enterprise query use it.
    year_ = firstYear_;
    reload();
}

// Takes an index into all held rows, not a position among those shown. Empty cells convert to 0,
// an empty string or false.
AccountTransferLine AccountTransfersScreen::lineAt(int r) const
{
    const ui::GridRow& v = grid->rows().at(r);
    AccountTransferLine l;
    l.num = v[FNum].toInt();
    l.tradf = AccountId(v[FTradf].toInt());
    l.tfname = v[FTfname].toString();
    l.tradt = AccountId(v[FTradt].toInt());
    l.ttname = v[FTtname].toString();
    l.subf = SubclassId(v[FSubf].toInt());
    l.fname = v[FFname].toString();
    l.subt = SubclassId(v[FSubt].toInt());
    l.tname = v[FTname].toString();
    l.qnt = v[FQnt].toDouble();
    l.ave = v[FAve].toDouble();
    l.amt = v[FAmt].toDouble();
    l.entfrom = EntYearId(v[FEntfrom].toInt());
    l.entto = EntYearId(v[FEntto].toInt());
    l.deleted = v[FDeleted].toBool();
    l.year = v[FYear].toInt();
    return l;
}

// Writes back just the three figures; a change a helper made to any other member of the line would
// be dropped here.
void AccountTransfersScreen::putLine(int r, const AccountTransferLine& l)
{
    grid->setValue(r, "qnt", l.qnt);
    grid->setValue(r, "ave", l.ave);
    grid->setValue(r, "amt", l.amt);
}

// Returns true when it has refused, and the caller must then stop. With number 0 and value 25,
// value and total become 0 and the user is warned; with number 10, or with all three at 0, nothing
// happens.
bool AccountTransfersScreen::refuseValueWithoutHead(int r)
{
    if (grid->value(r, "qnt").toDouble() != 0 || (grid->value(r, "ave").toDouble() == 0 && grid->value(r, "amt").toDouble() == 0))
        return false;
    // A transfer of no head is removed when the screen is left, so a value on
    // it would be lost unseen.
    grid->setValue(r, "ave", 0.0);
    grid->setValue(r, "amt", 0.0);
    ui::warn(this, QStringLiteral("Checking data entry"), QStringLiteral("A transfer of 0 head cannot carry a value: enter the number first"));
    return true;
}

// Reads the subclasses of the first plan year whichever year is shown. The rid order decides which
// one enterpriseLeft() takes as the first.
QList<ui::Choice> AccountTransfersScreen::subclassesOf(int account) const
{
    QList<ui::Choice> list;
    if (account <= 0)
        return list;
    QSqlQuery q = s_.db.exec(QStringLiteral("SELECT ntradno, cname FROM trad WHERE nglid = ? AND nyear = ? ORDER BY rid"), {account, firstYear_});
    while (q.next())
        list << ui::Choice{q.value(1).toString(), q.value(0).toInt()};
    return list;
}

void AccountTransfersScreen::enterpriseLeft(int r, bool from)
{
    // An enterprise that is not in accountOf_ yields account 0, for which subclassesOf() returns
    // an empty list, so the side ends with subclass 0 and no name.
    const int account = accountOf_.value(grid->value(r, from ? "entfrom" : "entto").toInt());
    grid->setValue(r, from ? "tradf" : "tradt", account);
    // The line's subclass on that side starts as the account's first; an
    // account without subclasses leaves it empty, never another account's.
    const QList<ui::Choice> subs = subclassesOf(account);
    grid->setValue(r, from ? "subf" : "subt", subs.isEmpty() ? 0 : subs.first().value.toInt());
    grid->setValue(r, from ? "fname" : "tname", subs.isEmpty() ? QString() : subs.first().text);
}

void AccountTransfersScreen::refreshShown()
{
    QList<ui::Choice> enterprises;
    // The ids belong to enterprises of one year, so the map is rebuilt along with the choices.
    accountOf_.clear();
    QSqlQuery q = s_.db.exec(QStringLiteral("SELECT entid, cname, nglid FROM ent WHERE lorp IN ('B', 'T') AND nyear = ? AND lused = 1 "
                                            "ORDER BY rid"),
                             {year_});
    while (q.next()) {
        enterprises << ui::Choice{q.value(1).toString(), q.value(0).toInt()};
        accountOf_.insert(q.value(0).toInt(), q.value(2).toInt());
    }
    grid->setChoices(FromEnterprise, enterprises);
    grid->setChoices(ToEnterprise, enterprises);
    // A transfer needs two different enterprises to choose from. With one or none the grid and its
    // hints are hidden and the notice shows, but the rows stay in the grid.
    const bool two = enterprises.size() >= 2;
    notice->setVisible(!two);
    for (QWidget* w : std::initializer_list<QWidget*>{grid, hint, deleteHint})
        w->setVisible(two);
    grid->refilter();
    grid->goToPosition(0, 0);
    yearBox->setCurrentIndex(yearBox->findData(year_));
}

void AccountTransfersScreen::load()
{
    QList<ui::GridRow> rows;
    // The values follow kFields; the closing false is "chg", so a freshly loaded line is not
    // picked up by save().
    for (const AccountTransferLine& l : loadAccountTransfers(s_.db))
        rows << ui::GridRow{l.num,        l.tradf.value, l.tfname, l.tradt.value, l.ttname, l.subf.value, l.fname,    l.subt.value, l.tname,
                            l.qnt,        l.ave,         l.amt,    l.entfrom.value, l.entto.value, l.deleted, l.year, false};
    nextId_ = nextTransferNum(s_.db);
    grid->setRows(rows);
    // refreshShown() moves to the first cell, so the current id is kept and returned to
    // afterwards.
    const QVariant current = grid->currentId();
    refreshShown();
    grid->goToId(current);
}

void AccountTransfersScreen::save()
{
    QList<AccountTransferLine> lines;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->value(r, "chg").toBool())
            lines << lineAt(r);
    // The callback turns a line into its place on the screen, counted from 1: the third shown row
    // gives 3, and a line not among those shown gives 0.
    saveAccountTransfers(s_.db, lines, [this](const AccountTransferLine& l) {
        for (int p = 0; p < grid->shownCount(); ++p)
            if (grid->value(grid->shownRow(p), "tnum").toInt() == l.num)
                return p + 1;
        return 0;
    });
}

void AccountTransfersScreen::leave()
{
    // Every exit recalculates, changed or not; a failure changes nothing and
    // the saved lines wait for the next exit.
    try {
        // A tv::Error is shown here and goes no further, so it does not stop the screen from
        // closing.
        leaveAccountTransfers(s_.db);
    } catch (const Error& e) {
        ui::showError(this, e);
    }
}

void AccountTransfersScreen::chooseYear(int year)
{
    // While editing, the year stays as it is, which keeps unsaved lines from being filtered out of
    // view.
    if (editing())
        return;
    // Set first, because refreshShown() queries and filters by it. The lines are not read again
    // from the database.
    year_ = year;
    refreshShown();
}

} // namespace tv::trading::screens
