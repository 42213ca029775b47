/*
 * Lists land parcels in an event grid and writes the typed price and date back as a sale or a
 * revaluation. The kind picks the captions, the asset fields shown and the saving function; the
 * rest is common to both. Construction settles the plan dates and the chart row before the first
 * reload, since load and the grid's filter depend on them. Save walks the shown lines only, which
 * is why the row cannot be changed during an edit. The follow-up work on the whole register waits
 * for leave.
 */
#include "fixedassets/screens/landevents.h"

#include "fixedassets/capitalitems.h"
#include "fixedassets/screens/assetlines.h"
#include "fixedassets/land.h"
#include "fixedassets/screens/ncapurchases.h"
#include "session/session.h"
#include "store/database.h"
#include "store/error.h"
#include "ui/registry.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tv::fixedassets::screens {

namespace {
using Kind = LandEventsScreen::Kind;
const ui::TargetRegistration selling(QStringLiteral("landsell"), [](shell::Session& s, QWidget* parent) {
    LandEventsScreen w(s, Kind::Sale, parent);
    w.run();
});
const ui::TargetRegistration revaluing(QStringLiteral("landrevalue"), [](shell::Session& s, QWidget* parent) {
    LandEventsScreen w(s, Kind::Revaluation, parent);
    w.run();
});
} // namespace

LandEventsScreen::LandEventsScreen(shell::Session& s, Kind kind, QWidget* parent)
    : ui::EditScreen(s, parent, kind == Kind::Sale ? QStringLiteral("landsell") : QStringLiteral("landrevalue"),
                     kind == Kind::Sale ? QStringLiteral("Sale of land") : QStringLiteral("Land revaluation")),
      kind_(kind)
{
    setCloseBox(false);
    rowBox = new QComboBox(this);
    rowBox->setObjectName("cashflowrow");
    chooser(rowBox);
    notice = new QLabel(QStringLiteral("Non-current asset rows have not been set up"), this);
    taxLabel = new QLabel(QStringLiteral("All prices are %1 exclusive").arg(s.g.gblgst), this);
    grid = new LandGrid(LandGrid::Mode::Event, s.g, this);
    grid->setObjectName("land");
    grid->setAppendable(false);
    grid->setDeletable(false);
    // Field 0 is `nglid` in LandGrid::lineFields, so a change of that order breaks this test. The
    // filter reads chosen_ when it runs; after changing chosen_, call refilter.
    grid->setFilter([this](const ui::GridRow& r) { return r.at(0).toInt() == chosen_; });
    grid->bindScreen(this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Cashflow row"), this));
    top->addWidget(rowBox);
    top->addSpacing(20);
    top->addWidget(notice);
    top->addStretch();
    top->addWidget(taxLabel);
    captions = new ui::ColumnCaptions(grid, this);
    captions->setObjectName("captions");
    captions->add(QStringLiteral("Purchase"), LandGrid::Price, LandGrid::Date); // over the purchase price and date
    captions->add(kind == Kind::Sale ? QStringLiteral("Sale") : QStringLiteral("Revalued"), LandGrid::EventPrice, LandGrid::EventDate);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(helpButton(kind == Kind::Sale ? 21 : 22));
    bottom->addWidget(commandRow(), 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(captions);
    v->addWidget(grid, 1);
    v->addLayout(bottom);
    resize(860, 440);

    calendar_ = store::PlanCalendar::fromDatabase(s.db);
    start_ = calendar_.startDate();
    // Without a valid calendar the last day is an invalid date, which the grid takes as no upper
    // limit.
    last_ = calendar_.isValid() ? lastPlanDay(s.db, calendar_) : QDate();
    grid->setDateWindow(start_, last_, QStringLiteral("Checking sale date"), QStringLiteral("This sale date is too early"),
                        QStringLiteral("This sale date is too late"));

    chosen_ = fillChartRowChooser(s.db, true, rowBox, notice, {grid, captions, taxLabel});
    // The signal comes from a user's choice only, so setting the index in load does not end up in
    // chooseRow.
    connect(rowBox, &QComboBox::activated, this, [this](int i) { chooseRow(rowBox->itemData(i).toInt()); });
    if (chosen_ == 0)
        resize(520, 120);
    reload();
    rowBox->setEnabled(chosen_ != 0); // leaving the edit state enables it; without rows it stays off
}

void LandEventsScreen::load()
{
    QList<Asset> assets = loadAssets(s_.db);
    std::sort(assets.begin(), assets.end(), [](const Asset& a, const Asset& b) { return a.nnom < b.nnom; });
    QList<ui::GridRow> rows;
    const bool sale = kind_ == Kind::Sale;
    for (const Asset& a : assets) {
        if (a.ldelete || !a.isLand())
            continue;
        // The earliest date is the later of plan start and purchase. A parcel bought 40 days into
        // the plan takes events from that day on; one held since before the plan takes them from
        // the start day. The date goes into `defdate`, which dateRefusal compares with.
        const QDate earliest = a.dpurdate.isValid() && a.dpurdate > start_ ? a.dpurdate : start_;
        rows << grid->lineOf(a, sale ? a.salperha : a.revperha, sale ? a.dsaledate : a.drevalue, earliest);
    }
    grid->setRows(rows);
    if (rowBox->count() > 0)
        rowBox->setCurrentIndex(rowBox->findData(chosen_));
    grid->refilter();
}

void LandEventsScreen::chooseRow(int nglid)
{
    // Switching rows now would hide lines with typed values, and save would pass over them.
    if (editing())
        return;
    chosen_ = nglid;
    grid->refilter();
    grid->goToPosition(0, LandGrid::EventPrice);
}

void LandEventsScreen::save()
{
    // The assets are read again and changed in place, so fields that the grid does not carry keep
    // their stored values when the asset is written back.
    QHash<int, Asset> stored;
    for (const Asset& a : loadAssets(s_.db))
        stored.insert(a.nnom, a);
    for (int r : grid->shownRows()) {
        auto it = stored.find(grid->value(r, "nnom").toInt());
        if (it == stored.end())
            continue;
        Asset& a = *it;
        const int price = grid->value(r, "eprice").toInt();
        // A date without a price is no event: it is emptied.
        const QDate date = price != 0 ? grid->value(r, "edate").toDate() : QDate();
        // With a price of 0 neither check applies and the date is empty, so emptying the price is
        // enough to take back an event.
        if (price != 0) {
            if (!date.isValid())
                throw Refusal(grid->dateTitle(), QStringLiteral("\"%1\" has a price but no date. Enter the date.").arg(a.cname.trimmed()));
            // The date is tested again although the cell was checked on leaving: a refused date is
            // replaced by the earlier value, and that value is not tested there.
            if (const QString why = grid->dateRefusal(r, date); !why.isEmpty())
                throw Refusal(grid->dateTitle(), QStringLiteral("\"%1\": %2.").arg(a.cname.trimmed(), why));
        }
        // A sale is put onto the asset, with its total worked out from price per hectare and
        // hectares, before saving. A revaluation hands over price and date as arguments.
        if (kind_ == Kind::Sale) {
            a.salperha = price;
            a.bsalevalue = landValue(price, a.ha);
            a.dsaledate = date;
            saveSale(s_.db, calendar_, a);
        } else
            saveRevaluation(s_.db, calendar_, a, price, date);
    }
}

void LandEventsScreen::leave()
{
    // The steps share one transaction, and the commit is reached only when none of them throws.
    store::Transaction t(s_.db);
    recomputeUsed(s_.db);
    if (kind_ == Kind::Sale)
        removeDeletedItems(s_.db);
    t.commit();
}

} // namespace tv::fixedassets::screens
