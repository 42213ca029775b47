/*
 * Edits the items of one inventory type at a time, with a name, a value and a unit. The lines live
 * in list_, and index_ maps each grid row to its line there, so the two must change together.
 * show() copies lines into the grid and pullGrid() copies typed text back, which has to happen
 * before a save. Deletion is written at once in its own transaction, while other edits wait for
 * Save.
 */
#include "margins/screens/valuesscreen.h"

#include "session/session.h"
#include "store/database.h"
#include "store/error.h"
#include "ui/cellmask.h"
#include "ui/fields.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tv::margins::screens {

namespace {
const ui::TargetRegistration registration(QStringLiteral("suproducts"), [](shell::Session& s, QWidget* parent) {
    ValuesScreen w(s, parent);
    w.run();
});

// What a value cell takes: the mask within the stored field's range.
ui::CellMask valueMask()
{
    return ui::CellMask::number(QStringLiteral("999,999.99"), false).within(store::fieldRange(QStringLiteral("products"), QStringLiteral("amt")));
}
store::NumberRange valueRange() { return valueMask().range(); }
} // namespace

ValuesScreen::ValuesScreen(shell::Session& s, QWidget* parent)
    : ui::EditScreen(s, parent, QStringLiteral("suproducts"), QStringLiteral("Values for use in Gross Margins"))
{
    const SalesTax tax = salesTaxOf(s.db, s.sys);
    taxRate_ = tax.rate;

    type = new QComboBox(this);
    type->setObjectName(QStringLiteral("type"));
    for (const QVariantMap& r : s.db.rows(QStringLiteral("SELECT num, cname FROM prodtype ORDER BY cname, rid")))
        type->addItem(r.value("cname").toString().trimmed(), r.value("num"));
    // The list opens on the first type as the table holds them.
    type_ = s.db.scalar(QStringLiteral("SELECT num FROM prodtype ORDER BY rid LIMIT 1")).toInt();
    // The box is sorted by name but type_ comes from stored order, so the opening entry need not
    // be the top one. If the type is not found, findData gives -1 and index 0 is used.
    type->setCurrentIndex(std::max(0, type->findData(type_)));
    chooser(type);
    connect(type, &QComboBox::activated, this, [this](int i) { chooseType(i); });

    grid = new QTableWidget(0, 3, this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setHorizontalHeaderLabels({QStringLiteral(" Name"), QStringLiteral(" Value / item"), QStringLiteral(" Units")});
    grid->verticalHeader()->setVisible(false);
    grid->horizontalHeader()->setSectionResizeMode(Name, QHeaderView::Stretch);
    grid->setColumnWidth(Value, 110);
    grid->setColumnWidth(Units, 90);
    grid->setMinimumSize(460, 260);
    auto* masks = new ui::CellMaskDelegate(grid);
    masks->setMask(Name, ui::CellMask::text(20));
    masks->setMask(Value, valueMask());
    masks->setMask(Units, ui::CellMask::text(10));
    grid->setItemDelegate(masks);
    grid->installEventFilter(this);
    // Two filters are needed: key presses arrive at the grid itself, mouse presses at its
    // viewport.
    grid->viewport()->installEventFilter(this);
    watch(grid);
    connect(grid, &QTableWidget::currentCellChanged, this, [this] { updateDelete(); });

    // The screen's own question before a deletion.
    deleteButton()->disconnect();
    connect(deleteButton(), &QPushButton::clicked, this, [this] { deleteCurrent(); });

    taxLabel = new QLabel(QStringLiteral("All prices are %1 exclusive").arg(tax.word), this);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(new QLabel(QStringLiteral("Inventory type"), this));
    typeRow->addWidget(type, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(helpButton(11));
    bottom->addWidget(new QLabel(QStringLiteral("Down arrow on last row for a new entry"), this), 1);
    bottom->addWidget(commandRow());
    auto* v = new QVBoxLayout(this);
    v->addLayout(typeRow);
    v->addWidget(taxLabel);
    v->addWidget(grid, 1);
    v->addLayout(bottom);

    list_ = ValueList::load(s.db);
    reload();
}

void ValuesScreen::setRow(int row, const ValueLine& v)
{
    grid->setItem(row, Name, new QTableWidgetItem(v.cname));
    auto* value = new QTableWidgetItem(ui::formatNumber(v.amt, 2));
    value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->setItem(row, Value, value);
    grid->setItem(row, Units, new QTableWidgetItem(v.units));
}

void ValuesScreen::show(int currentRow)
{
    filling_ = true;
    {
        const QSignalBlocker quiet(grid); // filling the grid is no typed change
        // A type without lines gets a new one, so the grid has at least one row to type in. The
        // clamp below relies on this, as its upper bound would otherwise be -1.
        if (list_.shown(type_).isEmpty())
            list_.addLine(type_);
        index_ = list_.shown(type_);
        // Going through 0 rows discards the old items before the new ones are set.
        grid->setRowCount(0);
        grid->setRowCount(int(index_.size()));
        for (int r = 0; r < index_.size(); ++r)
            setRow(r, list_.line(index_[r]));
    }
    filling_ = false;
    // The wanted row is brought into the grid: with 5 rows, 7 becomes 4, and -1 (no current cell)
    // becomes 0. This runs after the signals are released, so listeners learn of the new current
    // cell.
    grid->setCurrentCell(std::clamp(currentRow, 0, int(grid->rowCount()) - 1), Name);
    updateDelete();
}

void ValuesScreen::load()
{
    // After Save the stored lines; after Reject the lines as stored, those
    // never saved as placeholders again.
    list_.reject(s_.db, type_);
    added_ = false;
    show(grid->currentRow());
}

void ValuesScreen::pullGrid()
{
    // Row r is written to line index_[r]. A missing cell counts as empty, and a value that cannot
    // be read within the allowed range is taken as 0.
    for (int r = 0; r < index_.size() && r < grid->rowCount(); ++r) {
        ValueLine& v = list_.line(index_[r]);
        v.cname = grid->item(r, Name) ? grid->item(r, Name)->text() : QString();
        v.amt = grid->item(r, Value) ? ui::readTypedNumber(grid->item(r, Value)->text(), valueRange()).value_or(0) : 0;
        v.units = grid->item(r, Units) ? grid->item(r, Units)->text() : QString();
    }
}

void ValuesScreen::save()
{
    // list_ knows nothing of typed text until it is pulled from the grid, so this must precede the
    // save.
    pullGrid();
    list_.save(s_.db, type_);
}

void ValuesScreen::leave()
{
    store::Transaction t(s_.db);
    ValueList::leave(s_.db);
    t.commit();
}

void ValuesScreen::chooseType(int index)
{
    // Changing the type while a change is pending would replace the grid's rows, so the choice is
    // ignored until Save or Reject.
    if (editing() || index < 0)
        return;
    type->setCurrentIndex(index);
    type_ = type->itemData(index).toInt();
    added_ = false;
    show(0);
}

void ValuesScreen::addRow()
{
    pullGrid();
    const int line = list_.addLine(type_);
    // Appended at the end, as the grid row is, which keeps index_ and the rows in step without a
    // rebuild.
    index_ << line;
    const int r = grid->rowCount();
    {
        const QSignalBlocker quiet(grid);
        grid->insertRow(r);
        setRow(r, list_.line(line));
    }
    // Must be set before the current cell moves, because that move runs updateDelete(), which
    // reads it.
    added_ = true;
    grid->setCurrentCell(r, Name);
    updateDelete();
}

void ValuesScreen::stripTax(int row)
{
    QTableWidgetItem* it = row >= 0 ? grid->item(row, Value) : nullptr;
    if (!it)
        return;
    // An unreadable value is taken as 0 and the cell is then rewritten from that.
    const double amt = ui::readTypedNumber(it->text(), valueRange()).value_or(0);
    it->setText(ui::formatNumber(withoutTax(amt, taxRate_), 2)); // a change: the edit state begins
    chedit();
}

void ValuesScreen::deleteCurrent()
{
    const int r = grid->currentRow();
    // Pending edits block a deletion, since show() afterwards refills the grid from list_ and
    // typed text not yet pulled would be lost.
    if (r < 0 || r >= index_.size() || editing())
        return;
    const ValueLine& v = list_.line(index_[r]);
    // For a line with lused set the test stops before the question, so the user is not asked about
    // an item that cannot be deleted.
    if (v.lused || !ui::askYesNo(this, QStringLiteral("Deleting inventory item"),
                                 QStringLiteral("Do you wish to delete inventory item\n\n     ") + v.cname.trimmed()))
        return;
    try {
        store::Transaction t(s_.db);
        list_.markDeleted(s_.db, index_[r]);
        t.commit();
    } catch (const Error& e) {
        ui::showError(this, e);
        return;
    }
    added_ = false;
    // Rebuilds index_ from what list_ now shows, because the old row positions no longer hold
    // after a deletion.
    show(0);
}

void ValuesScreen::updateDelete()
{
    const int r = grid->currentRow();
    // After a row is added, Delete stays off for every row until the lines are loaded again or
    // another type is chosen.
    const bool can = r >= 0 && r < index_.size() && !list_.line(index_[r]).lused && !added_;
    offerDelete(can);
}

bool ValuesScreen::eventFilter(QObject* o, QEvent* e)
{
    if (o == grid && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Down && grid->currentRow() == grid->rowCount() - 1) {
            addRow();
            // The key is consumed here, so the grid does not handle Down as well after the new row
            // has become current.
            return true;
        }
    }
    if (o == grid->viewport() && e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        const QModelIndex at = grid->indexAt(m->position().toPoint());
        // A right click on a value cell takes the tax out of that cell, whichever row is current.
        // The press is consumed, so the grid does not act on it; other clicks go on to the base
        // class.
        if (m->button() == Qt::RightButton && at.isValid() && at.column() == Value) {
            stripTax(at.row());
            return true;
        }
    }
    return ui::EditScreen::eventFilter(o, e);
}

} // namespace tv::margins::screens
