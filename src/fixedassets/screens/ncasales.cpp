/*
 * Records a sale price and date for assets other than land, and keeps the sale items in step with
 * them. load() turns each asset into a grid row that also carries the earliest sale date allowed
 * for it, and the filter on chosen_ shows one chart row at a time. A sale date is checked on
 * leaving its cell, where a bad one is put back to held_, and again in save(), which refuses it.
 * Leaving the screen refreshes the used flags and clears out deleted items in one transaction.
 */
#include "fixedassets/screens/ncasales.h"

#include "fixedassets/capitalitems.h"
#include "fixedassets/screens/assetgrid.h"
#include "fixedassets/screens/assetlines.h"
#include "fixedassets/screens/ncapurchases.h"
#include "session/session.h"
#include "store/database.h"
#include "store/error.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tv::fixedassets::screens {

namespace {
const ui::TargetRegistration reg(QStringLiteral("ncasell"), [](shell::Session& s, QWidget* parent) {
    NcaSalesScreen w(s, parent);
    w.run();
});

// load() builds its rows in exactly this order, and the filter reads nglid as field 0, so a change
// here must be made in both places. defdate holds the earliest sale date allowed for the asset.
const QStringList kFields{"nglid", "cname", "nnom", "cserial", "bpurvalue", "dpurdate", "bsalevalue", "dsaledate", "defdate", "typed"};
// Gives an empty cell for a missing date, in place of a cell that holds an invalid QDate.
QVariant dateCell(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }
} // namespace

NcaSalesScreen::NcaSalesScreen(shell::Session& s, QWidget* parent)
    : ui::EditScreen(s, parent, QStringLiteral("ncasell"), QStringLiteral("Non-current asset sales"))
{
    setCloseBox(false);
    rowBox = new QComboBox(this);
    rowBox->setObjectName("cashflowrow");
    chooser(rowBox);
    notice = new QLabel(QStringLiteral("Non-current asset rows have not been set up"), this);
    taxLabel = new QLabel(QStringLiteral("All prices are %1 exclusive").arg(s.g.gblgst), this);
    hint = new QLabel(QStringLiteral("Enter Sale value as 0 to delete line"), this);
    grid = new ui::GridEditor(kFields, this);
    grid->setObjectName("sales");
    using ui::CellMask;
    using ui::GridColumn;
    // The columns must stand in the order of the Column enum, since the captions, the cursor moves
    // and the SaleDate test use its numbers. The purchase side is locked; only the sale price and
    // date can be typed.
    grid->setColumns({
        GridColumn("cname", " Name", CellMask::text(25)).chars(25).locked(),
        serialColumn().locked(),
        GridColumn("bpurvalue", " Price", CellMask::number("99,999,999", false)).chars(11).locked(),
        GridColumn("dpurdate", " Date", CellMask::date()).chars(10).locked(),
        GridColumn("bsalevalue", " Price", CellMask::number("99,999,999", false)).chars(11),
        GridColumn("dsaledate", " Date", CellMask::date()).chars(10).onLeave([this](int r) { saleDateLeft(r); }),
    });
    grid->setIdField("nnom");
    grid->setChangedField("typed");
    // Each line stands for an existing asset, so lines are neither added nor deleted here. A sale
    // is cleared through its price.
    grid->setAppendable(false);
    grid->setDeletable(false);
    grid->setFilter([this](const ui::GridRow& r) { return r.at(0).toInt() == chosen_; });
    grid->bindScreen(this);
    connect(grid, &ui::GridEditor::cellEntered, this, [this](int r, int c) {
        // Remembers the date as it was on entry, for saleDateLeft() to put back.
        if (c == SaleDate)
            held_ = grid->value(r, "dsaledate");
    });

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Cashflow row"), this));
    top->addWidget(rowBox);
    top->addSpacing(20);
    top->addWidget(notice);
    top->addStretch();
    top->addWidget(taxLabel);
    captions = new ui::ColumnCaptions(grid, this);
    captions->setObjectName("captions");
    captions->add(QStringLiteral("Purchase"), Name, Date);
    captions->add(QStringLiteral("Sale"), SalePrice, SaleDate);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(helpButton(24));
    bottom->addWidget(hint);
    bottom->addWidget(commandRow(), 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(captions);
    v->addWidget(grid, 1);
    v->addLayout(bottom);
    resize(860, 460);

    calendar_ = store::PlanCalendar::fromDatabase(s.db);
    first_ = calendar_.startDate();
    last_ = calendar_.isValid() ? lastPlanDay(s.db, calendar_) : QDate();

    // Set before reload(), as the filter and the chooser both go by chosen_.
    chosen_ = fillChartRowChooser(s.db, false, rowBox, notice, {grid, captions, hint, taxLabel});
    connect(rowBox, &QComboBox::activated, this, [this](int i) { chooseRow(rowBox->itemData(i).toInt()); });
    if (chosen_ == 0)
        resize(520, 120);
    reload();
    rowBox->setEnabled(chosen_ != 0); // leaving the edit state enables it; without rows it stays off
}

void NcaSalesScreen::load()
{
    QList<Asset> assets = loadAssets(s_.db);
    std::sort(assets.begin(), assets.end(), [](const Asset& a, const Asset& b) { return a.nnom < b.nnom; });
    QList<ui::GridRow> rows;
    for (const Asset& a : assets) {
        if (a.ldelete || a.isLand())
            continue;
        // An asset cannot be sold before it was bought, nor before the plan starts. One bought ten
        // days into the plan can be sold from that tenth day; one bought years earlier, or with no
        // purchase date, from first_.
        const QDate earliest = a.dpurdate.isValid() && a.dpurdate > first_ ? a.dpurdate : first_;
        rows << ui::GridRow{a.nglid,        a.cname, a.nnom, a.cserial, a.bpurvalue, dateCell(a.dpurdate),
                            a.bsalevalue,   dateCell(a.dsaledate), earliest, false};
    }
    grid->setRows(rows);
    if (rowBox->count() > 0)
        rowBox->setCurrentIndex(rowBox->findData(chosen_));
    grid->refilter();
}

// Ignored during an edit, because save() goes through the shown lines only: after a switch, values
// typed under the old chart row would be missed. The cursor goes to the first column that can be
// typed in.
void NcaSalesScreen::chooseRow(int nglid)
{
    if (editing())
        return;
    chosen_ = nglid;
    grid->refilter();
    grid->goToPosition(0, SalePrice);
}

void NcaSalesScreen::saleDateLeft(int r)
{
    // An empty date counts as earlier than every date.
    const QDate d = grid->value(r, "dsaledate").toDate();
    QString why;
    // The limits themselves are allowed: a sale on the earliest day or on last_ passes. Without a
    // valid last_ there is no upper limit.
    if (!d.isValid() || d < grid->value(r, "defdate").toDate())
        why = QStringLiteral("This sale date is too early");
    else if (last_.isValid() && d > last_)
        why = QStringLiteral("This sale date is too late");
    if (why.isEmpty())
        return;
    ui::warn(this, QStringLiteral("Checking sale date"), why);
    // If the cell was empty on entry, it becomes empty again.
    grid->setValue(r, "dsaledate", held_);
}

void NcaSalesScreen::save()
{
    // Takes each shown line, changed or not. The asset is read afresh, so only its sale price and
    // date differ from what is stored, and an asset no longer found is skipped.
    for (int r : grid->shownRows()) {
        std::optional<Asset> a = findAsset(s_.db, grid->value(r, "nnom").toInt());
        if (!a)
            continue;
        a->bsalevalue = grid->value(r, "bsalevalue").toDouble();
        // A date without a value is no sale: saveSale empties it.
        a->dsaledate = a->bsalevalue == 0 ? QDate() : grid->value(r, "dsaledate").toDate();
        // The cell check alone is not enough: a price can be typed without the date cell ever
        // being entered. With a price of 0 there is no date to check.
        if (a->bsalevalue != 0) {
            const QString who = QStringLiteral("\"%1\"").arg(a->cname.trimmed());
            const QString title = QStringLiteral("Checking sale date");
            if (!a->dsaledate.isValid())
                throw Refusal(title, who + QStringLiteral(" has a sale value but no sale date. Enter the date it was sold."));
            if (a->dsaledate < grid->value(r, "defdate").toDate())
                throw Refusal(title, who + QStringLiteral(": this sale date is too early."));
            if (last_.isValid() && a->dsaledate > last_)
                throw Refusal(title, who + QStringLiteral(": this sale date is too late."));
        }
        // Also called for a price of 0, so that a sale cleared on this screen is cleared in the
        // database as well.
        saveSale(s_.db, calendar_, *a);
    }
}

void NcaSalesScreen::leave()
{
    store::Transaction t(s_.db);
    // The purchase and opening screens read lused to decide whether an asset may be deleted, so
    // the flags have to match the sales just saved.
    recomputeUsed(s_.db);
    removeDeletedItems(s_.db);
    t.commit();
}

} // namespace tv::fixedassets::screens
