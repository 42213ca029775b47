/*
 * Handles the entry, change and deletion of land parcels, either held before the plan starts or
 * bought during it. The kind decides which side of the start date is listed, which dates are
 * accepted and how a parcel is stored. New lines carry negative numbers until save writes the
 * stored number into the grid. Deletions are only marks on grid lines: load carries them, with the
 * unsaved lines, over every reload, and leave applies them to the database in one transaction.
 */
#include "fixedassets/screens/landpurchases.h"

#include "fixedassets/capitalitems.h"
#include "fixedassets/land.h"
#include "fixedassets/screens/assetlines.h"
#include "fixedassets/screens/ncapurchases.h"
#include "session/session.h"
#include "store/database.h"
#include "store/error.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace tv::fixedassets::screens {

namespace {
using Kind = LandPurchasesScreen::Kind;
const ui::TargetRegistration opening(QStringLiteral("suland"), [](shell::Session& s, QWidget* parent) {
    LandPurchasesScreen w(s, Kind::Opening, parent);
    w.run();
});
const ui::TargetRegistration buying(QStringLiteral("landbuy"), [](shell::Session& s, QWidget* parent) {
    LandPurchasesScreen w(s, Kind::Purchase, parent);
    w.run();
});
} // namespace

LandPurchasesScreen::LandPurchasesScreen(shell::Session& s, Kind kind, QWidget* parent)
    : ui::EditScreen(s, parent, kind == Kind::Opening ? QStringLiteral("suland") : QStringLiteral("landbuy"),
                     kind == Kind::Opening ? QStringLiteral("Land on opening balance sheet") : QStringLiteral("Land purchases")),
      kind_(kind)
{
    rowBox = new QComboBox(this);
    rowBox->setObjectName("cashflowrow");
    chooser(rowBox);
    notice = new QLabel(QStringLiteral("Land non-current asset rows have not been set up"), this);
    taxLabel = new QLabel(QStringLiteral("All prices are %1 exclusive").arg(s.g.gblgst), this);
    hint = new QLabel(QStringLiteral("Down arrow on last row for a new entry"), this);
    grid = new LandGrid(LandGrid::Mode::Purchase, s.g, this);
    grid->setObjectName("land");
    grid->setDeletable(false);
    // Field 0 is `nglid`. Lines of other land rows stay in the grid unseen, which keeps their
    // delete marks until leave.
    grid->setFilter([this](const ui::GridRow& r) { return r.at(0).toInt() == chosen_; });
    grid->setDefaultRow([this] { return freshLine(); });
    // Line r is overwritten field by field with a fresh line, under a new number. newPending_ then
    // blocks deletion until load clears it.
    grid->setSetupHook([this](int r, int) {
        const ui::GridRow line = freshLine();
        for (int i = 0; i < line.size(); ++i)
            grid->setValue(r, grid->fields().at(i), line.at(i));
        newPending_ = true;
        offerDelete(false);
        return true;
    });
    grid->bindScreen(this);
    keepDeleteWhileEditing(true);
    // Whether a line may be deleted depends on the line, so it is worked out again whenever a cell
    // is entered.
    connect(grid, &ui::GridEditor::cellEntered, this, [this](int r, int) { offerDeleteFor(r); });
    setDeleteAction(
        QStringLiteral("Deleting asset"),
        [this] {
            const int r = grid->currentRow();
            return QStringLiteral("Do you wish to delete asset\n\n     %1").arg(r >= 0 ? grid->value(r, "cname").toString() : QString());
        },
        [this] { markCurrentDeleted(); });

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Cashflow row"), this));
    top->addWidget(rowBox);
    top->addSpacing(20);
    top->addWidget(notice);
    top->addStretch();
    top->addWidget(taxLabel);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(helpButton(kind == Kind::Opening ? 8 : 20));
    bottom->addWidget(hint);
    bottom->addWidget(commandRow(), 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(grid, 1);
    v->addLayout(bottom);
    resize(760, 440);

    calendar_ = store::PlanCalendar::fromDatabase(s.db);
    start_ = calendar_.startDate();
    last_ = calendar_.isValid() ? lastPlanDay(s.db, calendar_) : QDate();
    if (kind == Kind::Opening) {
        // Opening land must be dated before the plan, so the last accepted day is the one before
        // the start, and a refused date is set to that day. No lower limit is given, so an empty
        // date passes and the text for an early date is never needed.
        newDate_ = start_.addDays(-1);
        grid->setDateWindow({}, newDate_, QStringLiteral("Checking purchase date"), QString(),
                            QStringLiteral("Purchase date must be earlier than the start date"), newDate_);
    } else {
        // Here both ends are limits, with the same warning for each. No reset date is passed, so a
        // refused cell gets back what it held.
        newDate_ = start_;
        const QString why = QStringLiteral("This date is not within the selected years");
        grid->setDateWindow(start_, last_, QStringLiteral("Checking date"), why, why);
    }

    // chosen_ must be known before reload, because the filter and freshLine both read it.
    chosen_ = fillChartRowChooser(s.db, true, rowBox, notice, {grid, hint, taxLabel});
    connect(rowBox, &QComboBox::activated, this, [this](int i) { chooseRow(rowBox->itemData(i).toInt()); });
    if (chosen_ == 0)
        resize(520, 120);
    reload();
    rowBox->setEnabled(chosen_ != 0); // leaving the edit state enables it; without rows it stays off
}

// The number counts down with each call, so every new line has its own and linesToSave can tell
// which was started first. Unused numbers do no harm. Opening land starts with 0 hectares, a
// purchase with 1.
ui::GridRow LandPurchasesScreen::freshLine() { return grid->newLine(nextNew_--, chosen_, kind_ == Kind::Opening ? 0 : 1, newDate_); }

void LandPurchasesScreen::offerDeleteFor(int r)
{
    // A sold parcel stays; while a new line waits for Save or Reject no line is deleted.
    offerDelete(r >= 0 && !newPending_ && !grid->value(r, "lused").toBool());
}

bool LandPurchasesScreen::listed(const Asset& a) const
{
    // An empty date is earlier than every date, so such a parcel is opening land.
    const bool opening = !a.dpurdate.isValid() || a.dpurdate < start_;
    // The start day itself belongs to the plan: a parcel dated the day before is opening land, one
    // dated on the start day is a purchase. Each parcel is therefore listed by exactly one of the
    // two kinds.
    return !a.ldelete && a.isLand() && opening == (kind_ == Kind::Opening);
}

void LandPurchasesScreen::load()
{
    newPending_ = false; // Save stores the new line, Reject empties it
    // Delete marks and new lines of other land rows live until leaving.
    const PendingLines pending = pendingLines(grid);
    QList<ui::GridRow> kept;
    // Only the number and the chart row of an unsaved line are carried over; its other fields
    // start again from the defaults.
    for (const auto& [nnom, nglid] : pending.fresh)
        kept << grid->newLine(nnom, nglid, kind_ == Kind::Opening ? 0 : 1, newDate_);
    QList<Asset> assets = loadAssets(s_.db);
    std::sort(assets.begin(), assets.end(), [](const Asset& a, const Asset& b) { return a.nnom < b.nnom; });
    QList<ui::GridRow> rows;
    for (Asset& a : assets) {
        if (!listed(a))
            continue;
        // Listed assets are not deleted in the database, so the field is free to take the mark
        // from the grid. The filter on the deleted field then hides the line again.
        a.ldelete = pending.deleted.contains(a.nnom);
        rows << grid->lineOf(a, 0, {}, {});
    }
    rows << kept;
    grid->setRows(rows);
    if (rowBox->count() > 0)
        rowBox->setCurrentIndex(rowBox->findData(chosen_));
    grid->refilter();
    // If the reload left no current line, the first shown one is taken, so that the delete offer
    // below has a line to judge.
    if (grid->currentRow() < 0 && grid->shownCount() > 0)
        grid->goToPosition(0, LandGrid::Name);
    offerDeleteFor(grid->currentRow());
}

void LandPurchasesScreen::chooseRow(int nglid)
{
    // During an edit the typed lines must stay shown, because linesToSave looks at shown lines
    // only.
    if (editing())
        return;
    chosen_ = nglid;
    grid->refilter();
    grid->goToPosition(0, LandGrid::Name);
    offerDeleteFor(grid->currentRow());
}

void LandPurchasesScreen::save()
{
    const QList<int> lines = linesToSave(grid);
    QHash<int, Asset> stored;
    for (const Asset& a : loadAssets(s_.db))
        stored.insert(a.nnom, a);
    // One name serves all the lines, since the shown ones belong to the chosen chart row.
    const QString chartName = rowBox->currentText();
    // New numbers are collected here and put into the grid after the loop. If a later line is
    // refused, the grid still has its negative numbers and the lines still count as new.
    QList<std::pair<int, int>> numbered;
    for (int r : lines) {
        const int nnom = grid->value(r, "nnom").toInt();
        // A stored parcel starts from its stored asset, so fields not set below, such as those of
        // a sale, are kept.
        Asset a = nnom > 0 ? stored.value(nnom) : Asset();
        a.nglid = grid->value(r, "nglid").toInt();
        a.nglidname = chartName;
        a.cname = grid->value(r, "cname").toString().trimmed();
        a.cserial.clear();
        a.bp = 0;
        a.ha = grid->value(r, "ha").toInt();
        a.purperha = grid->value(r, "price").toInt();
        a.bpurvalue = landValue(a.purperha, a.ha);
        a.dpurdate = grid->value(r, "dpurdate").toDate();
        // The grid has no cells for these, so land gets fixed values: straight line, with zero
        // years and zero rates on both bases.
        a.ctypeman = a.ctypetax = QStringLiteral("S");
        a.nyrman = a.nyrtax = a.nrateman = a.nratetax = 0;
        a.nyear = grid->value(r, "nyear").toInt();
        a.lused = grid->value(r, "lused").toBool();
        a.ldelete = false;
        // Both checks come before the line is written. The date is tested here as well, because a
        // line can be saved without its date cell ever being entered.
        checkParcel(a, kind_ == Kind::Purchase, grid->dateTitle());
        if (const QString why = grid->dateRefusal(r, a.dpurdate); !why.isEmpty())
            throw Refusal(grid->dateTitle(), QStringLiteral("\"%1\": %2.").arg(a.cname, why));
        // The negative number has a meaning in the grid only. The number read from the asset after
        // saving is the one the grid receives.
        if (a.rid == 0)
            a.nnom = 0; // numbered from the sequence, apart from every other asset
        if (kind_ == Kind::Purchase)
            savePurchase(s_.db, calendar_, a);
        else if (a.rid > 0)
            saveAsset(s_.db, a);
        else
            addAsset(s_.db, a);
        if (nnom <= 0)
            numbered << std::pair{r, a.nnom};
    }
    // Without this, load would take the saved lines for unsaved ones and list them a second time
    // beside their stored assets.
    for (const auto& [r, n] : numbered)
        grid->setValue(r, "nnom", n);
}

void LandPurchasesScreen::deleteCurrent()
{
    const int r = grid->currentRow();
    // The conditions of offerDeleteFor are tested again, so a call that does not come from the
    // button obeys them too.
    if (r < 0 || newPending_ || grid->value(r, "lused").toBool())
        return;
    doDelete();
}

void LandPurchasesScreen::markCurrentDeleted()
{
    markLineDeleted(grid, grid->currentRow(), LandGrid::Name);
    newPending_ = false;
    // Marking moves the current line, which may offer deletion for the next parcel; this comes
    // last and withdraws the offer.
    offerDelete(false);
}

void LandPurchasesScreen::leave()
{
    store::Transaction t(s_.db);
    // The marks must reach the database before the removal, which works on marked assets. Chart
    // row names and depreciation follow, so that they are worked out from the parcels that remain.
    // The commit comes last, so a step that throws leaves the whole sequence uncommitted.
    markDeletedAssets(s_.db, grid);
    removeMarkedAssets(s_.db);
    if (kind_ == Kind::Purchase)
        removeDeletedItems(s_.db);
    refreshChartRowNames(s_.db);
    depnForSetPeriodOrBaseYear(s_.g, s_.db);
    t.commit();
}

} // namespace tv::fixedassets::screens
