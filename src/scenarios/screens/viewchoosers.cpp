/*
 * Builds the row of view options and the row with the enterprise list, and keeps the controls in
 * step with the enterprise shown. makeViewChoosers leaves the list empty; showEnterprise and pick
 * rely on its items carrying entone as their data. The type name is read from ent afresh whenever
 * an enterprise is shown.
 */
#include "scenarios/screens/viewchoosers.h"

#include "store/database.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace tv::scenarios::screens {

ViewChoosers makeViewChoosers(QWidget* owner)
{
    ViewChoosers v;
    v.enterprises = new QRadioButton(QStringLiteral("  Enterprises"), owner);
    v.nonEnterprise = new QRadioButton(QStringLiteral("  Non enterprise"), owner);
    v.enterprises->setChecked(true);
    auto* group = new QButtonGroup(owner);
    group->addButton(v.enterprises);
    group->addButton(v.nonEnterprise);
    // The widgets belong to owner, but neither layout has a parent until the caller places it in
    // one.
    v.options = new QHBoxLayout;
    v.options->addWidget(v.enterprises);
    v.options->addWidget(v.nonEnterprise);
    v.options->addStretch();

    v.label = new QLabel(QStringLiteral("Enterprise"), owner);
    v.list = new QComboBox(owner);
    v.list->setObjectName(QStringLiteral("cboent"));
    v.list->setMinimumContentsLength(22);
    v.typeName = new QLineEdit(owner);
    v.typeName->setReadOnly(true);
    v.typeName->setFocusPolicy(Qt::NoFocus);
    v.listRow = new QHBoxLayout;
    v.listRow->addWidget(v.list);
    v.listRow->addWidget(v.typeName);
    v.listRow->addStretch();
    return v;
}

void ViewChoosers::showEnterprise(store::Database& db, int entone) const
{
    enterprises->setChecked(true);
    // An entone missing from the list gives -1: no entry is selected, while the type name is still
    // looked up.
    list->setCurrentIndex(list->findData(entone));
    typeName->setText(typeNameOf(db, entone));
    label->show();
    list->show();
    typeName->show();
}

void ViewChoosers::showNonEnterprise() const
{
    nonEnterprise->setChecked(true);
    label->hide();
    list->hide();
    typeName->hide();
}

int ViewChoosers::pick(store::Database& db, int index) const
{
    // An index outside the list leaves the controls as they are.
    if (index < 0 || index >= list->count())
        return 0;
    list->setCurrentIndex(index);
    const int entone = list->itemData(index).toInt();
    typeName->setText(typeNameOf(db, entone));
    return entone;
}

FirstEnterprise firstEnterpriseRow(store::Database& db, int usedInYear)
{
    // Year 0 searches the rows of every year, unused ones included. In both queries the lowest rid
    // decides which row is first, and rows with a zero or null entone are passed over; no match
    // gives entone 0.
    const auto r = usedInYear == 0
        ? db.rows(QStringLiteral("SELECT entone, lorpname FROM ent WHERE COALESCE(entone,0)<>0 ORDER BY rid LIMIT 1"))
        : db.rows(QStringLiteral("SELECT entone, lorpname FROM ent WHERE COALESCE(entone,0)<>0 AND nyear=? AND lused<>0 "
                                 "ORDER BY rid LIMIT 1"),
                  {usedInYear});
    if (r.isEmpty())
        return {};
    return {r.first().value("entone").toInt(), r.first().value("lorpname").toString().trimmed()};
}

QString typeNameOf(store::Database& db, int entone)
{
    return db.scalar(QStringLiteral("SELECT lorpname FROM ent WHERE entone=? ORDER BY rid LIMIT 1"), {entone})
        .toString()
        .trimmed();
}

} // namespace tv::scenarios::screens
