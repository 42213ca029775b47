#include "fixedassets/screens/ncapurchases.h"

#include "fixedassets/capitalitems.h"
#include "shell/session.h"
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
const ui::TargetRegistration reg(QStringLiteral("ncabuy"), [](shell::Session& s, QWidget* parent) {
    NcaPurchasesScreen w(s, parent);
    w.run();
});
} // namespace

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
    const QVariantMap g = db.rows(QStringLiteral("SELECT firstyear, lastyear FROM general LIMIT 1")).value(0);
    const int years = std::max(1, g.value("lastyear").toInt() - g.value("firstyear").toInt() + 1);
    return calendar.lastDay(years);
}

NcaPurchasesScreen::NcaPurchasesScreen(shell::Session& s, QWidget* parent)
    : ui::EditScreen(s, parent, QStringLiteral("ncabuy"), QStringLiteral("Non-current asset purchases"))
{
    setCloseBox(false);
    setMovable(false);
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
        const ui::GridRow line = freshLine();
        for (int i = 0; i < line.size(); ++i)
            grid->setValue(r, grid->fields().at(i), line.at(i));
        return true;
    });
    grid->bindScreen(this);
    connect(grid, &ui::GridEditor::cellEntered, this, [this](int r, int c) {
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
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(helpButton(23));
    bottom->addWidget(hint);
    bottom->addWidget(commandRow(), 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(grid, 1);
    v->addLayout(bottom);
    resize(1080, 480);

    calendar_ = store::PlanCalendar::fromDatabase(s.db);
    first_ = calendar_.startDate();
    last_ = calendar_.isValid() ? lastPlanDay(s.db, calendar_) : QDate();
    grid->setDateWindow(first_, last_, QStringLiteral("Checking date"), QStringLiteral("This date is not within the selected years"));

    const QList<ChartRowChoice> rows = assetChartRows(s.db, false);
    for (const ChartRowChoice& c : rows)
        rowBox->addItem(c.name, c.nglid);
    connect(rowBox, &QComboBox::activated, this, [this](int i) { chooseRow(rowBox->itemData(i).toInt()); });
    const bool any = !rows.isEmpty();
    notice->setVisible(!any);
    for (QWidget* w : std::initializer_list<QWidget*>{grid, hint, taxLabel})
        w->setVisible(any);
    rowBox->setEnabled(any);
    if (!any) {
        rowBox->setCurrentIndex(-1);
        resize(520, 120);
    }
    chosen_ = any ? rows.first().nglid : 0;
    reload();
}

ui::GridRow NcaPurchasesScreen::freshLine() { return grid->newLine(nextNew_--, chosen_, first_); }

void NcaPurchasesScreen::offerDeleteFor(int r) { offerDelete(r >= 0 && !grid->value(r, "lused").toBool()); }

void NcaPurchasesScreen::load()
{
    // Delete marks and new lines of other chart rows live until leaving, so a
    // reload keeps them: a new line never stored comes back as a new line.
    QSet<int> deleted;
    QList<ui::GridRow> kept;
    for (int r = 0; r < grid->rowCount(); ++r) {
        const int nnom = grid->value(r, "nnom").toInt();
        if (grid->value(r, "ldelete").toBool()) {
            if (nnom > 0)
                deleted << nnom;
        } else if (nnom < 0)
            kept << grid->newLine(nnom, grid->value(r, "nglid").toInt(), first_);
    }
    QList<ui::GridRow> rows;
    QList<Asset> assets = loadAssets(s_.db);
    std::sort(assets.begin(), assets.end(), [](const Asset& a, const Asset& b) { return a.nnom < b.nnom; });
    for (Asset& a : assets) {
        if (a.ldelete || a.isLand() || !a.dpurdate.isValid() || a.dpurdate < first_)
            continue;
        a.ldelete = deleted.contains(a.nnom);
        rows << grid->lineOf(a);
    }
    rows << kept;
    grid->setRows(rows);
    if (rowBox->count() > 0)
        rowBox->setCurrentIndex(rowBox->findData(chosen_));
    grid->refilter();
    if (grid->currentRow() < 0 && grid->shownCount() > 0)
        grid->goToPosition(0, AssetGrid::Name);
    offerDeleteFor(grid->currentRow());
}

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
    QList<int> lines;
    for (int r : grid->shownRows())
        if (grid->value(r, "nnom").toInt() > 0 || grid->value(r, "typed").toBool())
            lines << r; // a new line never typed in is not an asset
    // Stored assets in number order, then the new lines in the order they were started.
    auto key = [this](int r) {
        const int n = grid->value(r, "nnom").toInt();
        return n > 0 ? qint64(n) : qint64(1) << 40 | qint64(-n);
    };
    std::sort(lines.begin(), lines.end(), [&](int a, int b) { return key(a) < key(b); });
    const QString chartName = rowBox->currentText();
    QHash<int, Asset> stored;
    for (const Asset& a : loadAssets(s_.db))
        stored.insert(a.nnom, a);
    QList<std::pair<int, int>> numbered;
    for (int r : lines) {
        const int nnom = grid->value(r, "nnom").toInt();
        Asset a = nnom > 0 ? stored.value(nnom) : Asset();
        grid->applyTo(r, a);
        const QString who = a.cname.isEmpty() ? QStringLiteral("The asset") : QStringLiteral("\"%1\"").arg(a.cname);
        if (!a.dpurdate.isValid())
            throw Error(who + QStringLiteral(" has no purchase date. Enter the date it was bought."));
        if (!grid->inDateWindow(a.dpurdate))
            throw Error(who + QStringLiteral(": this date is not within the selected years."));
        a.nglidname = chartName;
        a.nyear = 0;
        a.ha = 0;
        a.lused = grid->value(r, "lused").toBool();
        a.ldelete = false;
        if (a.rid == 0)
            a.nnom = 0; // numbered from the sequence, apart from every other asset
        savePurchase(s_.db, calendar_, a);
        if (nnom <= 0)
            numbered << std::pair{r, a.nnom};
    }
    for (const auto& [r, n] : numbered)
        grid->setValue(r, "nnom", n);
}

void NcaPurchasesScreen::deleteCurrent()
{
    const int r = grid->currentRow();
    if (r < 0 || editing() || grid->value(r, "lused").toBool())
        return;
    doDelete();
}

void NcaPurchasesScreen::markCurrentDeleted()
{
    const int r = grid->currentRow();
    if (r < 0)
        return;
    const int nnom = grid->value(r, "nnom").toInt();
    grid->setValue(r, "ldelete", true);
    // The line with the largest number below the deleted one becomes current.
    int best = -1;
    for (int p = 0; p < grid->shownCount(); ++p) {
        const int n = grid->value(grid->shownRow(p), "nnom").toInt();
        if (grid->shownRow(p) != r && n > 0 && (nnom < 0 || n < nnom) && (best < 0 || n > grid->value(best, "nnom").toInt()))
            best = grid->shownRow(p);
    }
    grid->refilter();
    if (best >= 0)
        grid->goToId(grid->value(best, "nnom"), AssetGrid::Name);
    else
        grid->goToPosition(0, AssetGrid::Name);
    offerDelete(false);
}

void NcaPurchasesScreen::leave()
{
    store::Transaction t(s_.db);
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (!grid->value(r, "ldelete").toBool() || grid->value(r, "nnom").toInt() <= 0)
            continue;
        if (std::optional<Asset> a = findAsset(s_.db, grid->value(r, "nnom").toInt()))
            markAssetDeleted(s_.db, *a);
    }
    removeMarkedAssets(s_.db);
    removeDeletedItems(s_.db);
    t.commit();
}

} // namespace tv::fixedassets::screens
