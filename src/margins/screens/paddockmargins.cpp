/*
 * Two screens enter gross margin lines paddock by paddock, one for whatever enterprise-years a
 * paddock has, the other within one enterprise-year. Each is a LineEntryScreen shaped by an
 * options function, and the options' view rule and the screen itself share one list of paddocks in
 * use, loaded as the screen is made. A choice in the paddock box is looked up by name in that list
 * and handed to showView. The viewChanged signal then leads back to a slot that refills the box
 * and figures from lines(), so what is shown follows the view and not the click.
 */
#include "margins/screens/paddockmargins.h"

#include "margins/screens/cropmargins.h"
#include "session/session.h"
#include "store/database.h"
#include "ui/cellmask.h"
#include "ui/grideditor.h"
#include "ui/registry.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tv::margins::screens {

namespace {

// The screen is a local of the lambda, so it is destroyed as soon as run() returns.
const ui::TargetRegistration gmbypaddock(QStringLiteral("gmbypaddock"), [](shell::Session& s, QWidget* parent) {
    PaddockMarginScreen w(s, parent);
    w.run();
});
const ui::TargetRegistration gmpadd(QStringLiteral("gmpadd"), [](shell::Session& s, QWidget* parent) {
    OlderPaddockMarginScreen w(s, parent);
    w.run();
});

QComboBox* paddockChooser(QWidget* parent)
{
    auto* b = new QComboBox(parent);
    b->setObjectName(QStringLiteral("paddock"));
    b->setMinimumContentsLength(20);
    return b;
}

// Fills a paddock chooser with the names of a year's allocations (limited to
// one enterprise-year with entid above 0) and shows the current one.
void fillPaddocks(QComboBox* box, const PaddocksInUse& p, int year, int entid, int current)
{
    box->clear();
    // A paddock can be listed more than once when no enterprise-year limits the list; the first
    // entry with its number is shown. With no match the index stays -1 and the box shows no
    // selection.
    int at = -1;
    for (const PaddockInUse& u : p.listed(year, entid)) {
        if (u.paddid == current && at < 0)
            at = box->count();
        box->addItem(u.name, u.paddid);
    }
    box->setCurrentIndex(at);
}

} // namespace

LineEntryScreenOptions paddockMarginOptions(const shell::Session& s, std::shared_ptr<const PaddocksInUse> paddocks,
                                            std::shared_ptr<const LineAreas> areas)
{
    LineEntryScreenOptions o;
    o.name = QStringLiteral("gmbypaddock");
    o.caption = QStringLiteral("Gross margins by paddocks");
    o.helpPage = 0;
    o.enterpriseChooser = false;
    o.quantityHeading = areaHeading(s);
    // The quantity per area unit keeps four decimals here as on the crop
    // screen, so a save here never rounds a rate typed there.
    o.quantityMask = QStringLiteral("999,999.9999");
    o.totalMask = QStringLiteral("999,999");
    // The pair is the enterprise-year first, then the paddock. The enterprise argument is ignored,
    // because here the paddock decides the enterprise-year; a year without allocations gives {0,
    // 0}.
    o.paddockView = [paddocks](int year, int) {
        const auto first = paddocks->first(year);
        return first ? std::pair{first->entYearId, first->paddid} : std::pair{0, 0};
    };
    o.grid.productType = 1;
    o.grid.paddocks = PaddockScope::Paddock;
    o.grid.multiplier = Multiplier::Count;
    // The multiplier depends on the paddock alone; the other two arguments are ignored.
    o.grid.count = [areas](int, int, int paddid) { return areas->paddock(paddid); };
    return o;
}

PaddockMarginScreen::PaddockMarginScreen(shell::Session& s, QWidget* parent)
    : PaddockMarginScreen(s, std::make_shared<const PaddocksInUse>(PaddocksInUse::load(s.db)), parent)
{
}

// The options take their own copy of the shared pointer while the base is built, which happens
// before paddocks_ is initialised, so the later move leaves the view rule's list intact.
PaddockMarginScreen::PaddockMarginScreen(shell::Session& s, std::shared_ptr<const PaddocksInUse> paddocks, QWidget* parent)
    : LineEntryScreen(s, paddockMarginOptions(s, paddocks, std::make_shared<const LineAreas>(LineAreas::load(s.db))), parent),
      paddocks_(std::move(paddocks))
{
    paddockBox = paddockChooser(this);
    chooser(paddockBox);
    // QComboBox::activated comes from a user's choice and not from setCurrentIndex, so the refill
    // in showPaddock does not lead back into choosePaddock.
    connect(paddockBox, &QComboBox::activated, this, [this](int i) { choosePaddock(paddockBox->itemText(i)); });
    areaBox = figureBox(s, this, QStringLiteral("area"));
    enterpriseName = figureBox(s, this, QStringLiteral("enterprise"));
    enterpriseName->setMaximumWidth(200);
    enterpriseName->setAlignment(Qt::AlignLeft);
    notice = new QLabel(QStringLiteral("Paddocks have not been set up yet"), this);
    notice->setObjectName(QStringLiteral("notice"));
    notice->hide();

    extraRow()->addWidget(new QLabel(QStringLiteral("Paddock"), this));
    extraRow()->addWidget(paddockBox);
    extraRow()->addSpacing(12);
    extraRow()->addWidget(new QLabel(areaWord(s), this));
    extraRow()->addWidget(areaBox);
    extraRow()->addSpacing(12);
    extraRow()->addWidget(new QLabel(QStringLiteral("Enterprise"), this));
    extraRow()->addWidget(enterpriseName);
    // Index 0 puts the notice at the left end of the row although it is added after the other
    // widgets.
    extraRow()->insertWidget(0, notice);
    extraRow()->addStretch();
    connect(this, &LineEntryScreen::viewChanged, this, &PaddockMarginScreen::showPaddock);
    // Called once by hand, since the connection above was not there yet while the base was being
    // constructed.
    showPaddock();
    if (paddocks_->registerEmpty())
        offerExitOnly();
}

void PaddockMarginScreen::choosePaddock(const QString& name)
{
    // A choice made while a change is pending is ignored, so the pending lines stay in view.
    if (editing())
        return;
    // Of two paddocks of one name in use, the name picks the one stored first.
    if (const auto u = paddocks_->named(lines().year(), name))
        showView(lines().year(), u->entYearId, u->paddid);
}

void PaddockMarginScreen::showPaddock()
{
    const int year = lines().year();
    const int paddid = lines().paddid();
    fillPaddocks(paddockBox, *paddocks_, year, 0, paddid);
    QString enterprise;
    // Both numbers must match, as the same paddock may be allocated to another enterprise-year in
    // that year. Without a match the name stays empty.
    for (const PaddockInUse& u : paddocks_->listed(year))
        if (u.paddid == paddid && u.entYearId == lines().entid())
            enterprise = u.enterprise;
    areaBox->setText(ui::CellMask::number(QStringLiteral("9,999,999.99")).show(lines().multiplier()));
    enterpriseName->setText(enterprise);
}

void PaddockMarginScreen::offerExitOnly()
{
    // Only the notice and Exit: nothing to choose, nothing to enter.
    for (QWidget* w : findChildren<QWidget*>()) {
        // The notice itself is a label and would be caught by the test below, so it has to be
        // passed over here.
        if (w == notice || w == exitButton() || w == commandRow() || w->isWindow())
            continue;
        // findChildren also reaches nested widgets. Push buttons are not among the kinds hidden
        // here, which is why Save, Reject and Delete are hidden one by one after the loop.
        if (qobject_cast<QLabel*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w) || w == grid)
            w->hide();
    }
    saveButton()->hide();
    rejectButton()->hide();
    deleteButton()->hide();
    offerDelete(false);
    notice->show();
    resize(420, 120);
}

LineEntryScreenOptions olderPaddockMarginOptions(const QString& type, std::shared_ptr<const PaddocksInUse> paddocks)
{
    LineEntryScreenOptions o;
    o.name = QStringLiteral("gmpadd");
    // Just the type "P" gives the pasture caption; whatever else was handed over, an empty type
    // included, reads as cropping.
    o.caption = type == QLatin1String("P") ? QStringLiteral("Pasture gross margins by paddocks")
                                           : QStringLiteral("Cropping gross margins by paddocks");
    o.enterpriseType = type;
    o.helpPage = 0;
    o.quantityMask = QStringLiteral("999,999");
    o.totalMask = QStringLiteral("999,999");
    // The enterprise-year asked for is kept, and its first allocation supplies the paddock. An
    // enterprise-year 7 without allocations gives {7, 0}, so its lines without a paddock are
    // shown.
    o.paddockView = [paddocks](int year, int entid) {
        const auto first = entid > 0 ? paddocks->first(year, entid) : std::nullopt;
        return std::pair{entid, first ? first->paddid : 0};
    };
    o.grid.listTradingRows = true;
    o.grid.paddocks = PaddockScope::Enterprise;
    return o;
}

OlderPaddockMarginScreen::OlderPaddockMarginScreen(shell::Session& s, QWidget* parent)
    : OlderPaddockMarginScreen(s, std::make_shared<const PaddocksInUse>(PaddocksInUse::load(s.db)), parent)
{
}

OlderPaddockMarginScreen::OlderPaddockMarginScreen(shell::Session& s, std::shared_ptr<const PaddocksInUse> paddocks,
                                                   QWidget* parent)
    : LineEntryScreen(s, olderPaddockMarginOptions(handedType(s.db), paddocks), parent), paddocks_(std::move(paddocks))
{
    // Not a chooser: it stays enabled while a change is pending, and Save
    // writes the pending lines of every paddock of the enterprise-year.
    paddockBox = paddockChooser(this);
    connect(paddockBox, &QComboBox::activated, this, [this](int i) { choosePaddock(paddockBox->itemText(i)); });
    extraRow()->addWidget(new QLabel(QStringLiteral("Paddock"), this));
    extraRow()->addWidget(paddockBox);
    extraRow()->addStretch();
    connect(this, &LineEntryScreen::viewChanged, this, &OlderPaddockMarginScreen::showPaddocks);
    showPaddocks();
}

// There is no test for editing here, unlike in PaddockMarginScreen, because moving between
// paddocks with changes pending is part of this screen. The lookup is limited to the current
// enterprise-year, so a paddock of the same name under another one is not picked.
void OlderPaddockMarginScreen::choosePaddock(const QString& name)
{
    const int entid = lines().entid();
    if (const auto u = paddocks_->named(lines().year(), name, entid))
        showView(lines().year(), entid, u->paddid);
}

void OlderPaddockMarginScreen::showPaddocks()
{
    // fillPaddocks takes 0 as "no limit" and would list the whole year's paddocks, so without an
    // enterprise-year the box is emptied instead.
    if (lines().entid() > 0)
        fillPaddocks(paddockBox, *paddocks_, lines().year(), lines().entid(), lines().paddid());
    else
        paddockBox->clear();
}

} // namespace tv::margins::screens
