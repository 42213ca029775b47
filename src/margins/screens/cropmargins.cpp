/*
 * Sets up the gross margin entry screens for crops, pastures and livestock on top of one shared
 * line-entry screen. Small functions turn an enterprise type into the options that the base class
 * is built with, and the derived classes add read-only figures in its extra row. Those figures
 * follow the base's viewChanged signal, so they match the enterprise-year on show.
 */
#include "margins/screens/cropmargins.h"

#include "margins/screens/linescreens.h"
#include "session/session.h"
#include "store/database.h"
#include "trading/reports.h"
#include "ui/cellmask.h"
#include "ui/registry.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace tv::margins::screens {

namespace {

const ui::TargetRegistration gmcrop(QStringLiteral("gmcrop"), [](shell::Session& s, QWidget* parent) {
    AreaMarginScreen w(s, QStringLiteral("C"), parent);
    w.run();
});
const ui::TargetRegistration gmpasture(QStringLiteral("gmpasture"), [](shell::Session& s, QWidget* parent) {
    AreaMarginScreen w(s, QStringLiteral("P"), parent);
    w.run();
});
// Takes no type, unlike the two above: the livestock screen reads it from the database in
// handedType().
const ui::TargetRegistration gmanimal(QStringLiteral("gmanimal"), [](shell::Session& s, QWidget* parent) {
    LivestockMarginScreen w(s, parent);
    w.run();
});

QString colour(int c) { return QColor(shell::redOf(c), shell::greenOf(c), shell::blueOf(c)).name(); }

// Shared by the quantity column and the opening and closing boxes, so head counts look the same in
// both.
const QString kHeadMask = QStringLiteral("999,999");

} // namespace

// Read-only and without focus, so the user tabs past it. The parent given here owns the box.
QLineEdit* figureBox(shell::Session& s, QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(110);
    e->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: blue; }").arg(colour(s.g.gbldisback)));
    return e;
}

QString areaWord(const shell::Session& s) { return trading::properCase(s.g.gblhectares.trimmed()); }

QString areaHeading(const shell::Session& s) { return QStringLiteral(" No. / ") + trading::properCase(s.g.gblha.trimmed()); }

// Any type other than "P" gets the crop settings.
LineEntryScreenOptions areaMarginOptions(const shell::Session& s, const QString& type, std::shared_ptr<const LineAreas> areas)
{
    LineEntryScreenOptions o;
    const bool pasture = type == QLatin1String("P");
    o.name = pasture ? QStringLiteral("gmpasture") : QStringLiteral("gmcrop");
    o.caption = grossMarginCaption(type);
    o.enterpriseType = type;
    o.quantityHeading = areaHeading(s);
    o.quantityMask = QStringLiteral("999,999.9999");
    o.priceHeading = QStringLiteral(" Price");
    o.grid.listTradingRows = pasture;
    o.grid.productType = 1;
    o.grid.multiplier = Multiplier::Count;
    // The lambda holds its own shared pointer, so the area table lives as long as the grid options
    // that use it, even after the constructor's argument is gone. Lines are counted by the area
    // found for their enterprise, year and paddock.
    o.grid.count = [areas](int entid, int year, int paddid) { return areas->ofLine(entid, year, paddid); };
    return o;
}

// Loads the areas, then hands over to the constructor below, which also accepts a table that is
// already loaded.
AreaMarginScreen::AreaMarginScreen(shell::Session& s, const QString& type, QWidget* parent)
    : AreaMarginScreen(s, type, std::make_shared<const LineAreas>(LineAreas::load(s.db)), parent)
{
}

AreaMarginScreen::AreaMarginScreen(shell::Session& s, const QString& type, std::shared_ptr<const LineAreas> areas,
                                   QWidget* parent)
    : LineEntryScreen(s, areaMarginOptions(s, type, std::move(areas)), parent)
{
    areaBox = figureBox(s, this, QStringLiteral("area"));
    extraRow()->addWidget(new QLabel(areaWord(s), this));
    extraRow()->addWidget(areaBox);
    extraRow()->addStretch();
    connect(this, &LineEntryScreen::viewChanged, this, &AreaMarginScreen::showArea);
    // Called once by hand, because a viewChanged emitted while the base was being built came
    // before the connection.
    showArea();
}

void AreaMarginScreen::showArea()
{
    // The view's multiplier is the current enterprise-year's area (0 with none).
    areaBox->setText(ui::CellMask::number(QStringLiteral("9,999,999.99")).show(lines().multiplier()));
}

// The multiplier and count are left at their defaults, as head numbers need no paddock area.
LineEntryScreenOptions livestockMarginOptions(const QString& type)
{
    LineEntryScreenOptions o;
    o.name = QStringLiteral("gmanimal");
    o.caption = grossMarginCaption(type);
    o.enterpriseType = type;
    o.quantityHeading = QStringLiteral(" No. animals");
    o.quantityMask = kHeadMask;
    o.grid.productType = 2;
    return o;
}

// The type is handed over through the first stored row of `gentemp`, so that row must be in place
// before the screen is built. Trimming and upper case turn " b" into "B", the form in which types
// are compared.
QString handedType(store::Database& db)
{
    return db.scalar(QStringLiteral("SELECT cptype FROM gentemp ORDER BY rid LIMIT 1")).toString().trimmed().toUpper();
}

// The type must be read in the initializer, since the base needs its options before this class has
// any members. The herd book is loaded once, so herd changes stored while the screen is open don't
// show.
LivestockMarginScreen::LivestockMarginScreen(shell::Session& s, QWidget* parent)
    : LineEntryScreen(s, livestockMarginOptions(handedType(s.db)), parent), herds_(HerdBook::load(s.db))
{
    openingBox = figureBox(s, this, QStringLiteral("opening"));
    closingBox = figureBox(s, this, QStringLiteral("closing"));
    extraRow()->addWidget(new QLabel(QStringLiteral("Opening number"), this));
    extraRow()->addWidget(openingBox);
    extraRow()->addSpacing(12);
    extraRow()->addWidget(new QLabel(QStringLiteral("Closing number"), this));
    extraRow()->addWidget(closingBox);
    extraRow()->addStretch();
    connect(this, &LineEntryScreen::viewChanged, this, &LivestockMarginScreen::showHerd);
    showHerd();
}

// Looks up the loaded herd book without reading the database, so it is cheap to run at each change
// of view.
void LivestockMarginScreen::showHerd()
{
    // Both figures together, for the enterprise-year and year now shown.
    const HerdFigures h = herds_.ofEnterpriseYear(lines().entid(), lines().year());
    const ui::CellMask mask = ui::CellMask::number(kHeadMask);
    openingBox->setText(mask.show(h.opening));
    closingBox->setText(mask.show(h.closing));
}

} // namespace tv::margins::screens
