/*
 * Edits the assets other than land that are bought inside the plan, and stores each with its
 * purchase item. The constructor sets the date window and the chosen chart row before it calls
 * reload(), because load() and the grid filter depend on both. The grid holds the lines of all
 * chart rows and the filter on chosen_ decides which are seen, so changing the row needs no new
 * read. New lines carry negative numbers until save() has stored them. Delete only marks a line in
 * the grid; leave() carries the marks to the database and removes the assets and items there.
 */
#include "fixedassets/screens/ncapurchases.h"

#include "fixedassets/capitalitems.h"
#include "fixedassets/screens/assetlines.h"
#include "session/session.h"
#include "store/database.h"
#include "store/error.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QHash>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace tv::fixedassets::screens {

namespace {
// The screen lives on the stack of this function, so it exists only until run() returns.
const ui::TargetRegistration reg(QStringLiteral("ncabuy"), [](shell::Session& s, QWidget* parent) {
    NcaPurchasesScreen w(s, parent);
    w.run();
});
} // namespace

// A null land or ldelete counts as 0, so a chart row that never had either flag set is listed as
// an ordinary row. Rows with equal norder fall back to rid, which keeps their order stable.
QList<ChartRowChoice> assetChartRows(store::Database& db, bool land)
{
    QList<ChartRowChoice> out;
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT nglid, cname FROM nominal WHERE nband = 7 AND coalesce(land, 0) = ? "
                                                       "AND coalesce(ldelete, 0) = 0 ORDER BY norder, rid"),
                                        {land ? 1 : 0}))
        out << ChartRowChoice{r["nglid"].toInt(), r["cname"].toString().trimmed()};
    return out;
}

QDate lastPlanDay(store::Database& db, const store::PlanCalendar& calendar)
{
    // Both end years count: 3 to 7 gives 7 - 3 + 1 = 5 years. Without a general row both values
    // read as 0 and the result is 1, and the max() keeps a last year before the first from giving
    // 0 or less.
    const QVariantMap g = db.rows(QStringLiteral("SELECT firstyear, lastyear FROM general LIMIT 1")).value(0);
    const int years = std::max(1, g.value("lastyear").toInt() - g.value("firstyear").toInt() + 1);
    return calendar.lastDay(years);
}

NcaPurchasesScreen::NcaPurchasesScreen(shell::Session& s, QWidget* parent)
    : ui::EditScreen(s, parent, QStringLiteral("ncabuy"), QStringLiteral("Non-current asset purchases"))
{
    setCloseBox(false);
    rowBox = new QComboBox(this);
    rowBox->setObjectName("cashflowrow");
    chooser(rowBox);
    notice = new QLabel(QStringLiteral("Non-current asset rows have not been set up"), this);
    taxLabel = new QLabel(QStringLiteral("All prices are %1 exclusive").arg(s.g.gblgst), this);
    hint = new QLabel(QStringLiteral("Down arrow on last row for a new entry"), this);
    grid = new AssetGrid(this);
    grid->setObjectName("assets");
    grid->setDeletable(false);
    grid->setFilter([this](const ui::GridRow& r) { return r.at(grid->field("nglid")).toInt() == chosen_; });
    grid->setDefaultRow([this] { return freshLine(); });
    grid->setSetupHook([this](int r, int) {
        // One freshLine() call fills the whole line. A call for each cell would use up a number
        // each time and mix values of different lines.
        const ui::GridRow line = freshLine();
        for (int i = 0; i < line.size(); ++i)
            grid->setValue(r, grid->fields().at(i), line.at(i));
        return true;
    });
    grid->bindScreen(this);
    keepDeleteWhileEditing(true);
    connect(grid, &ui::GridEditor::cellEntered, this, [this](int r, int c) {
        // Entering a method cell leaves the Delete offer as it was.
        if (c != AssetGrid::TypeMan && c != AssetGrid::TypeTax)
            offerDeleteFor(r);
    });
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
    captions = grid->captions(this, false);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(helpButton(23));
    bottom->addWidget(hint);
    bottom->addWidget(commandRow(), 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(captions);
    v->addWidget(grid, 1);
    v->addLayout(bottom);
    resize(1080, 480);

    calendar_ = store::PlanCalendar::fromDatabase(s.db);
    first_ = calendar_.startDate();
    last_ = calendar_.isValid() ? lastPlanDay(s.db, calendar_) : QDate();
    grid->setDateWindow(first_, last_, QStringLiteral("Checking date"), QStringLiteral("This date is not within the selected years"));

    // Must come before reload(): the filter compares each line with chosen_, and load() selects
    // that row in the chooser.
    chosen_ = fillChartRowChooser(s.db, false, rowBox, notice, {grid, captions, hint, taxLabel});
    connect(rowBox, &QComboBox::activated, this, [this](int i) { chooseRow(rowBox->itemData(i).toInt()); });
    if (chosen_ == 0)
        resize(520, 120);
    reload();
    rowBox->setEnabled(chosen_ != 0); // leaving the edit state enables it; without rows it stays off
}

// Counts down, so the first new line is -1 and the next -2. save() takes a number above 0 as a
// stored asset, so these cannot be mistaken for one.
ui::GridRow NcaPurchasesScreen::freshLine() { return grid->newLine(nextNew_--, chosen_, first_); }

// The row test comes first because there may be no current row to read lused from.
void NcaPurchasesScreen::offerDeleteFor(int r) { offerDelete(r >= 0 && !grid->value(r, "lused").toBool()); }

void NcaPurchasesScreen::load()
{
    // Delete marks and new lines of other chart rows live until leaving, so a
    // reload keeps them: a new line never stored comes back as a new line.
    const PendingLines pending = pendingLines(grid);
    QList<ui::GridRow> kept;
    // Only the number and the chart row are carried over. Whatever else was typed on the line is
    // dropped, and its date goes back to first_.
    for (const auto& [nnom, nglid] : pending.fresh)
        kept << grid->newLine(nnom, nglid, first_);
    QList<ui::GridRow> rows;
    QList<Asset> assets = loadAssets(s_.db);
    // Puts stored lines in number order; the kept new lines follow them, since their negative
    // numbers would otherwise sort to the top.
    std::sort(assets.begin(), assets.end(), [](const Asset& a, const Asset& b) { return a.nnom < b.nnom; });
    for (Asset& a : assets) {
        // An asset bought on first_ itself is listed, one bought the day before is not. Assets
        // without a purchase date are left out too.
        if (a.ldelete || a.isLand() || !a.dpurdate.isValid() || a.dpurdate < first_)
            continue;
        a.ldelete = pending.deleted.contains(a.nnom);
        rows << grid->lineOf(a);
    }
    rows << kept;
    grid->setRows(rows);
    if (rowBox->count() > 0)
        rowBox->setCurrentIndex(rowBox->findData(chosen_));
    grid->refilter();
    // The cursor moves only when the reload left no current line, so a user's place in the grid is
    // not disturbed.
    if (grid->currentRow() < 0 && grid->shownCount() > 0)
        grid->goToPosition(0, AssetGrid::Name);
    offerDeleteFor(grid->currentRow());
}

// Does nothing during an edit: save() puts the name shown in rowBox on each line it writes, so the
// row must not change under lines still being typed.
void NcaPurchasesScreen::chooseRow(int nglid)
{
    if (editing())
        return;
    chosen_ = nglid;
    grid->refilter();
    grid->goToPosition(0, AssetGrid::Name);
    offerDeleteFor(grid->currentRow());
}

void NcaPurchasesScreen::save()
{
    const QList<int> lines = linesToSave(grid);
    const QString chartName = rowBox->currentText();
    QHash<int, Asset> stored;
    for (const Asset& a : loadAssets(s_.db))
        stored.insert(a.nnom, a);
    QList<std::pair<int, int>> numbered;
    for (int r : lines) {
        const int nnom = grid->value(r, "nnom").toInt();
        // Starts from the stored asset, so that fields the grid does not set keep their values
        // through the save.
        Asset a = nnom > 0 ? stored.value(nnom) : Asset();
        grid->applyTo(r, a);
        const QString who = a.cname.isEmpty() ? QStringLiteral("The asset") : QStringLiteral("\"%1\"").arg(a.cname);
        if (!a.dpurdate.isValid())
            throw Refusal(grid->dateTitle(), who + QStringLiteral(" has no purchase date. Enter the date it was bought."));
        if (!grid->inDateWindow(a.dpurdate))
            throw Refusal(grid->dateTitle(), who + QStringLiteral(": this date is not within the selected years."));
        a.nglidname = chartName;
        a.nyear = 0;
        a.ha = 0;
        a.lused = grid->value(r, "lused").toBool();
        a.ldelete = false;
        if (a.rid == 0)
            a.nnom = 0; // numbered from the sequence, apart from every other asset
        savePurchase(s_.db, calendar_, a);
        // Read after savePurchase(), which has numbered the asset by then: a line held as -1 and
        // stored as 12 is noted as its grid row with 12.
        if (nnom <= 0)
            numbered << std::pair{r, a.nnom};
    }
    // Done after the loop, so a refusal on a later line leaves the temporary numbers in the grid
    // as they were.
    for (const auto& [r, n] : numbered)
        grid->setValue(r, "nnom", n);
}

// Repeats the test behind the Delete offer, because a caller can get here without the button.
void NcaPurchasesScreen::deleteCurrent()
{
    const int r = grid->currentRow();
    if (r < 0 || grid->value(r, "lused").toBool())
        return;
    doDelete();
}

void NcaPurchasesScreen::markCurrentDeleted()
{
    // Nothing is written yet; the mark stays in the grid until leave(). The offer is then
    // withdrawn until another cell is entered.
    markLineDeleted(grid, grid->currentRow(), AssetGrid::Name);
    offerDelete(false);
}

void NcaPurchasesScreen::leave()
{
    store::Transaction t(s_.db);
    // The order matters: the marks go from the grid to the database first, since
    // removeMarkedAssets() is given only the database to find them in. One commit at the end
    // covers all three steps.
    markDeletedAssets(s_.db, grid);
    removeMarkedAssets(s_.db);
    removeDeletedItems(s_.db);
    t.commit();
}

} // namespace tv::fixedassets::screens
