/*
 * Lists the undeleted products of one product type as a report, with a chooser for switching type.
 * The constructor and the chooser both go through setType(), which stores the type and its title
 * and then asks for a refill. fill() builds the job from those two stored values and never looks
 * at the chooser, so the report can be for a type the chooser does not offer.
 */
#include "margins/screens/inventoryscreen.h"

#include "businesssetup/scenarioname.h"
#include "margins/valuelist.h"
#include "session/session.h"
#include "store/database.h"
#include "ui/registry.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>

namespace tv::margins::screens {

namespace {

// A free function, because its result goes to the base constructor, before the screen's own
// members exist.
ui::ReportScreen::Options options(shell::Session& s)
{
    ui::ReportScreen::Options o;
    o.years = false;
    o.scenario = businesssetup::currentScenarioName(s.db);
    return o;
}

const ui::TargetRegistration registration(QStringLiteral("inventory"), [](shell::Session& s, QWidget* parent) {
    InventoryScreen w(s, parent);
    w.run();
});

} // namespace

InventoryScreen::InventoryScreen(shell::Session& s, QWidget* parent)
    : ui::ReportScreen(s, parent, QStringLiteral("inventory"), QStringLiteral("List values for Gross Margins"), options(s))
{
    setCloseBox(false);
    type = new QComboBox(this);
    type->setObjectName(QStringLiteral("type"));
    for (const QVariantMap& r : s.db.rows(QStringLiteral("SELECT num, cname FROM prodtype WHERE lused <> 0 ORDER BY cname, rid")))
        type->addItem(r.value("cname").toString().trimmed(), r.value("num"));
    // Without a layout for extra choices the chooser is not laid out, but it still exists, so
    // chooseType() works.
    if (QBoxLayout* extra = extraChoices()) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("Inventory type"), this));
        row->addWidget(type, 1);
        extra->addLayout(row);
    }
    // It opens on the first type by name, listed in the chooser or not.
    const auto first = s.db.rows(QStringLiteral("SELECT num, cname FROM prodtype ORDER BY cname, rid LIMIT 1"));
    // With no product types at all, no type is set and no refill is asked for here.
    if (!first.isEmpty())
        setType(first.first().value("num").toInt(), first.first().value("cname").toString());
    // For a type with lused 0, findData() gives -1 and the chooser shows no selection.
    type->setCurrentIndex(type->findData(type_));
    // activated comes from the user's choice only, so setCurrentIndex() in chooseType() does not
    // call back into it.
    connect(type, &QComboBox::activated, this, [this](int i) { chooseType(i); });
}

void InventoryScreen::setType(int num, const QString& name)
{
    // Both values are set before refill(), since fill() reads them.
    type_ = num;
    title_ = QStringLiteral("Inventory items for ") + name.trimmed();
    refill();
}

void InventoryScreen::chooseType(int index)
{
    if (index < 0 || index >= type->count())
        return;
    type->setCurrentIndex(index);
    setType(type->itemData(index).toInt(), type->itemText(index));
}

ui::ReportJob InventoryScreen::fill()
{
    ui::ReportJob job;
    job.layout = QStringLiteral("inventory");
    job.data.rows = s_.db.rows(
        QStringLiteral("SELECT num, cname, amt, units, prodtype FROM products WHERE prodtype = ? AND ldelete = 0 ORDER BY cname, rid"),
        {type_});
    // An empty list leaves by exception, so a returned job has at least one row.
    if (job.data.rows.isEmpty())
        throw ui::ReportRefusal(QStringLiteral("Search records"), QStringLiteral("No items for this selection were found"));
    job.data.params.insert(QStringLiteral("reporttitle"), title_);
    job.data.params.insert(QStringLiteral("taxword"), salesTaxOf(s_.db, s_.sys).word);
    return job;
}

} // namespace tv::margins::screens
