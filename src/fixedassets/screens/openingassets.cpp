/*
 * Edits the assets other than land that were bought before the first plan day, and runs the
 * depreciation engine on leaving. A new line takes its asset number from the database as soon as
 * it starts, and newPending_ then limits Delete until load() runs again. save() writes the lines
 * flagged as typed. Deleted lines are remembered by number in deleted_, so that load() can mark
 * them again, and leave() removes their assets before the engine runs. When there is no chart row,
 * the constructor stops early and nothing is loaded.
 */
#include "fixedassets/screens/openingassets.h"

#include "fixedassets/assetimport.h"
#include "fixedassets/period.h"
#include "fixedassets/screens/assetgrid.h"
#include "fixedassets/screens/assetlines.h"
#include "session/session.h"
#include "store/database.h"
#include "store/error.h"
#include "store/plancalendar.h"
#include "store/sequence.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace tv::fixedassets::screens {

namespace {
// The screen exists only while run() is running; the name is the one under which it is opened.
const ui::TargetRegistration reg(QStringLiteral("suassets"), [](shell::Session& s, QWidget* parent) {
    OpeningAssetsScreen w(s, parent);
    w.run();
});
} // namespace

OpeningAssetsScreen::OpeningAssetsScreen(shell::Session& s, QWidget* parent)
    : ui::EditScreen(s, parent, QStringLiteral("suassets"), QStringLiteral("Non-current assets on opening balance sheet"))
{
    const store::PlanCalendar cal = store::PlanCalendar::fromDatabase(s.db);
    // Without a valid calendar this stays a null date, and load() then lists no stored asset.
    firstDay_ = cal.isValid() ? cal.firstDay(1) : QDate();
    rowBox = new QComboBox(this);
    rowBox->setObjectName("cashflowrow");
    rowBox->setMinimumContentsLength(20);
    chooser(rowBox);
    QSqlQuery q = s.db.exec(QStringLiteral("SELECT nglid, cname FROM nominal WHERE nband = 7 AND coalesce(land, 0) = 0 ORDER BY norder, rid"));
    // A name is entered once. If two chart rows are both called Plant, the chooser holds only the
    // first in chart order, with its nglid.
    while (q.next())
        if (rowBox->findText(q.value(1).toString()) < 0)
            rowBox->addItem(q.value(1).toString(), q.value(0).toInt());
    connect(rowBox, &QComboBox::activated, this, [this](int i) { chooseRow(rowBox->itemData(i).toInt()); });
    taxLabel = new QLabel(QStringLiteral("All prices are %1 exclusive").arg(s.g.gblgst.isEmpty() ? QStringLiteral("GST") : s.g.gblgst), this);
    notice = new QLabel(QStringLiteral("Non-current asset rows have not been set up"), this);
    notice->hide();

    grid = new AssetGrid(this);
    // An opening asset was bought before the base year began.
    grid->setDateWindow(QDate(), lastDate(), QStringLiteral("Checking purchase date"),
                        QStringLiteral("Purchase date must be earlier than the start date"));
    grid->setRefusedDate(lastDate());
    grid->setObjectName("assets");
    // Field 0 of a line is its nglid, so the grid can hold all chart rows and show one.
    grid->setFilter([this](const ui::GridRow& r) { return r.at(0).toInt() == row_; });
    grid->setDefaultRow([this] { return newLine(); });
    grid->setSetupHook([this](int r, int c) {
        if (c != AssetGrid::Name)
            return false; // a new asset is started from its name
        // Called once for the whole line, because each call takes a number from the sequence for
        // good.
        const ui::GridRow line = newLine();
        for (int i = 0; i < line.size(); ++i)
            grid->setValue(r, AssetGrid::lineFields().at(i), line.at(i));
        // Set after the copy, which would overwrite it. save() skips lines without this flag, so a
        // new line needs it to be stored.
        grid->setValue(r, "typed", true);
        chedit();
        // From here offerDeleteFor() offers Delete only from the method cells, until load() or a
        // deletion clears the flag.
        newPending_ = true;
        offerDelete(false);
        return true;
    });
    grid->bindScreen(this);
    keepDeleteWhileEditing(true);
    connect(grid, &ui::GridEditor::cellEntered, this, [this](int r, int c) { offerDeleteFor(r, c); });
    setDeleteAction(
        QStringLiteral("Deleting asset"),
        [this] {
            const int r = grid->currentRow();
            return QStringLiteral("Do you wish to delete asset\n\n     %1").arg(r < 0 ? QString() : grid->value(r, "cname").toString());
        },
        [this] {
            const int r = grid->currentRow();
            // Tested again here, since the offer may have been made before the current line
            // changed.
            if (r < 0 || grid->value(r, "lused").toBool())
                return;
            // The grid rows are rebuilt on each load, so the number is also kept outside them.
            // load() uses it to set the mark again.
            deleted_ << grid->value(r, "nnom").toInt();
            markLineDeleted(grid, r, AssetGrid::Name);
            newPending_ = false;
            offerDelete(false);
        });

    importButton = commandButton(QStringLiteral("  Import data"), QStringLiteral("import"));
    connect(importButton, &QPushButton::clicked, this, [this] { importData(); });
    chooser(importButton); // rows typed and not saved are never dropped by an import

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Cashflow row"), this));
    top->addWidget(rowBox);
    top->addSpacing(16);
    top->addWidget(taxLabel);
    top->addStretch();
    captions = grid->captions(this, true);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(helpButton(9));
    bottom->addWidget(importButton);
    bottom->addWidget(commandRow(), 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(notice);
    v->addWidget(new QLabel(QStringLiteral("Down arrow on last row for a new entry"), this));
    v->addWidget(captions);
    v->addWidget(grid, 1);
    v->addLayout(bottom);
    resize(1100, 480);

    // With no chart row there is nothing to list, so reload() is not called and row_ is not set.
    // The import button is set here because load(), which otherwise decides whether it shows, does
    // not run.
    if (rowBox->count() == 0) {
        notice->show();
        grid->hide();
        captions->hide();
        taxLabel->hide();
        rowBox->setEnabled(false);
        importButton->setVisible(assetImportOffered(s.db));
        return;
    }
    // Must be set before reload(), since load() returns at once when row_ is 0.
    row_ = rowBox->itemData(0).toInt();
    reload();
}

ui::GridRow OpeningAssetsScreen::newLine()
{
    // The number is used up as soon as the line starts.
    store::Transaction t(s_.db, store::Transaction::LeavesChangeFlag);
    // Committed by itself, ahead of any save. If a line takes 41 and is never stored, 41 is not
    // handed out again, so no two lines can share a number.
    const int nnom = store::nextId(s_.db, QStringLiteral("assets"), QStringLiteral("assets"), QStringLiteral("nnom"));
    t.commit();
    return grid->newLine(nnom, row_, lastDate());
}

void OpeningAssetsScreen::offerDeleteFor(int r, int column)
{
    // A sold asset stays; a line never saved is dropped by Reject instead.
    // While a new line waits for Save or Reject no line is deleted, except
    // from the method cells, which never start a line.
    const bool typeCell = column == AssetGrid::TypeMan || column == AssetGrid::TypeTax;
    // The tests run from cheap to costly: the database is asked only when the line could be
    // deleted at all. While a new line waits, a stored and unused asset can be deleted from its
    // method cells but not from its name cell.
    offerDelete(r >= 0 && (typeCell || !newPending_) && !grid->value(r, "lused").toBool() &&
                findAsset(s_.db, grid->value(r, "nnom").toInt()).has_value());
}

void OpeningAssetsScreen::load()
{
    newPending_ = false; // Save stores the new line, Reject empties it
    if (row_ == 0)
        return;
    QList<ui::GridRow> lines;
    QList<int> stored;
    for (const Asset& a : loadAssets(s_.db)) {
        // An asset bought on firstDay_ itself is left out; the day before is the latest that is
        // listed.
        if (a.ldelete || a.isLand() || !a.dpurdate.isValid() || !firstDay_.isValid() || a.dpurdate >= firstDay_)
            continue;
        stored << a.nnom;
        lines << grid->lineOf(a);
        // A line deleted here stays marked until leaving deletes its asset.
        if (deleted_.contains(a.nnom))
            lines.last()[grid->field("ldelete")] = true;
    }
    // Lines never saved stay, emptied to a new name with no price and the default date (Reject).
    for (int r = 0; r < grid->rowCount(); ++r) {
        const int nnom = grid->value(r, "nnom").toInt();
        // What passes this test is a started line with no stored asset. If the grid holds 5, 6 and
        // 9 and only 5 and 6 are stored, 9 is rebuilt with its number and chart row, and its other
        // values are reset.
        if (nnom <= 0 || grid->isBlank(r) || stored.contains(nnom) || grid->value(r, "ldelete").toBool())
            continue;
        lines << grid->newLine(nnom, grid->value(r, "nglid").toInt(), lastDate());
    }
    const int number = AssetGrid::lineFields().indexOf(QStringLiteral("nnom"));
    // Puts the rebuilt lines back in their places among the stored ones, so 9 comes before a
    // stored 10.
    std::sort(lines.begin(), lines.end(), [number](const ui::GridRow& x, const ui::GridRow& y) { return x.at(number).toInt() < y.at(number).toInt(); });
    grid->setRows(lines);
    // Asked on each load, because a save or an import may have changed the answer.
    importButton->setVisible(assetImportOffered(s_.db));
}

void OpeningAssetsScreen::save()
{
    for (int r = 0; r < grid->rowCount(); ++r) {
        // Untouched lines are not written, and a line marked deleted is left for leave() to
        // remove.
        if (!grid->value(r, "typed").toBool() || grid->value(r, "ldelete").toBool())
            continue;
        const int nnom = grid->value(r, "nnom").toInt();
        const std::optional<Asset> stored = findAsset(s_.db, nnom);
        // The stored asset is the base, so fields that the grid does not set are kept. A new asset
        // starts from defaults and takes the number its line was given in newLine().
        Asset a = stored.value_or(Asset{});
        a.nnom = nnom;
        grid->applyTo(r, a);
        if (!a.dpurdate.isValid())
            throw Refusal(grid->dateTitle(), QStringLiteral("\"%1\" has no purchase date. Enter the date it was bought.").arg(a.cname));
        a.nyear = 0;
        a.ldelete = false;
        // The line already has its final number either way, so only the database can tell a new
        // asset from a stored one.
        if (stored)
            saveAsset(s_.db, a);
        else
            addAsset(s_.db, a);
    }
}

// Ignored during an edit. No read is needed, because the grid already holds the lines of the other
// chart rows.
void OpeningAssetsScreen::chooseRow(int nglid)
{
    if (editing())
        return;
    row_ = nglid;
    grid->refilter();
    grid->goToPosition(0, AssetGrid::Name);
}

void OpeningAssetsScreen::importData()
{
    // editing() is tested first, so the import does not open over unsaved lines. The reload, which
    // brings in the imported assets, is skipped when openTarget() returns false.
    if (editing() || !ui::openTarget(QStringLiteral("importassets"), s_, this))
        return;
    reload();
}

// Deletions, names and depreciation share one transaction with the commit last, so an error in the
// engine means that the deletions are not committed either. Such an error is shown here and goes
// no further.
void OpeningAssetsScreen::leave()
{
    try {
        store::Transaction t(s_.db);
        markDeletedAssets(s_.db, grid);
        removeMarkedAssets(s_.db);
        // Copies the current chart row names onto the assets, so a renamed row is followed. If an
        // nglid occurs twice in nominal the lowest rid decides, and an asset whose chart row is
        // gone gets an empty name.
        s_.db.assign(QStringLiteral("assets"), QStringLiteral("nglidname"),
                     QStringLiteral("coalesce((SELECT n.cname FROM nominal n WHERE n.nglid = assets.nglid ORDER BY n.rid LIMIT 1), '')"));
        // The engine needs a period: the one set, else the base year.
        if (!s_.g.gbldepsdate.isValid() || !s_.g.gbldepfdate.isValid())
            setDepnPeriod(s_.g, s_.db, 1);
        // Runs after the removals, so deleted assets are no longer there when depreciation is
        // worked out.
        depnForSetPeriod(s_.g, s_.db);
        t.commit();
    } catch (const Error& e) {
        ui::showError(this, e);
    }
}

} // namespace tv::fixedassets::screens
