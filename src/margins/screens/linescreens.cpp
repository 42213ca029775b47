/*
 * Supplies two sets of options for LineEntryScreen and registers the targets gm and costs, which
 * build a screen from them and run it. The first set depends on the enterprise type stored in
 * gentemp, read when the target is started; the second is fixed and has no enterprise. Options not
 * set here keep their defaults.
 */
#include "margins/screens/linescreens.h"

#include "session/session.h"
#include "store/database.h"
#include "ui/registry.h"

namespace tv::margins::screens {

namespace {
const ui::TargetRegistration gm(QStringLiteral("gm"), [](shell::Session& s, QWidget* parent) {
    LineEntryScreen w(s, otherMarginOptions(s.db), parent);
    w.run();
});
const ui::TargetRegistration costs(QStringLiteral("costs"), [](shell::Session& s, QWidget* parent) {
    LineEntryScreen w(s, nonEnterpriseOptions(), parent);
    w.run();
});
} // namespace

QString grossMarginCaption(const QString& type)
{
    // Case and outer spaces do not matter, so " c" gives the cropping caption. An unknown or empty
    // type falls through to the general one.
    const QString t = type.trimmed().toUpper();
    if (t == QLatin1String("O"))
        return QStringLiteral("Other gross margins");
    if (t == QLatin1String("B"))
        return QStringLiteral("Breeding livestock gross margins");
    if (t == QLatin1String("T"))
        return QStringLiteral("Trading livestock gross margins");
    if (t == QLatin1String("C"))
        return QStringLiteral("Cropping gross margins");
    if (t == QLatin1String("P"))
        return QStringLiteral("Pasture gross margins");
    return QStringLiteral("gross margins");
}

LineEntryScreenOptions otherMarginOptions(store::Database& db)
{
    const QString type = db.scalar(QStringLiteral("SELECT cptype FROM gentemp ORDER BY rid LIMIT 1")).toString().trimmed().toUpper();
    LineEntryScreenOptions o;
    o.name = QStringLiteral("gm");
    o.caption = grossMarginCaption(type);
    o.enterpriseType = type;
    // Type O takes its pick-list values from product type 3, any other type from 2.
    o.grid.productType = type == QLatin1String("O") ? 3 : 2;
    return o;
}

LineEntryScreenOptions nonEnterpriseOptions()
{
    LineEntryScreenOptions o;
    o.name = QStringLiteral("costs");
    o.caption = QStringLiteral("Non enterprise income and costs");
    o.helpPage = 19;
    o.hint = QStringLiteral("Down arrow on last entry for a new entry");
    o.totalHeading = QStringLiteral(" Total $");
    // Quantity x average is kept unrounded, so the total shows its cents.
    o.totalMask = QStringLiteral("99,999,999.99");
    o.quantityHeading = QStringLiteral(" Quantity");
    o.priceHeading = QStringLiteral(" Ave");
    o.quantityMask = QStringLiteral("999,999.99");
    o.priceMask = QStringLiteral("999,999.99");
    // Total and Month move to grid positions 4 and 5, ahead of Quantity and Price.
    o.totalFirst = true;
    o.rightClickDelete = false;
    o.resizableColumns = true;
    o.gridTooltip.clear();
    o.shortcutTooltip.clear();
    // This also turns off the Enterprise chooser, in the screen's constructor.
    o.grid.enterprises = false;
    o.grid.bands = {1, 2, 3, 4, 6, 8, 9, 10, 11, 12};
    o.grid.refusedShortcut = QStringLiteral(" The shortcut    %1\n\nis for a ledger which can not be used");
    // With this off, the total column accepts a negative figure.
    o.grid.keepQuantity = false;
    return o;
}

} // namespace tv::margins::screens
