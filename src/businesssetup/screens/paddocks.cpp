/*
 * Edits the paddock register in a grid whose cells are themselves the working copy: load() fills
 * them, gridRows() reads them back for saving and for the report, and the totals are summed from
 * their text. Ids of removed stored paddocks wait in deleted_ until save() or leave() passes them
 * on. Since the code also writes to cells, busy_ marks those moments so that cellChanged() does
 * not take them for typing. Each row's id and in-use mark travel on its Name item, which therefore
 * has to exist for the row to count.
 */
#include "businesssetup/screens/paddocks.h"

#include "session/session.h"
#include "store/database.h"
#include "store/error.h"
#include "ui/cellmask.h"
#include "ui/columnstrip.h"
#include "ui/fields.h"
#include "ui/messages.h"
#include "ui/registry.h"
#include "ui/reportbuttons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tv::businesssetup::screens {

namespace {

// Registered during static initialisation under the key the constructor also passes on. The screen
// lives only as long as this call and is destroyed when run() returns.
const ui::TargetRegistration reg(QStringLiteral("paddock2"), [](shell::Session& s, QWidget* parent) {
    PaddockRegisterScreen w(s, parent);
    w.run();
});

// Both roles are set on the Name item alone: the paddock's id, where 0 means not stored yet, and
// whether it is in use, which bars it from deletion.
constexpr int kIdRole = Qt::UserRole;
constexpr int kUsedRole = Qt::UserRole + 1;

// Only the first letter of the whole text is raised, so " HECTARES " becomes "Hectares" and a unit
// of two words keeps its second in lower case.
QString properCase(const QString& word)
{
    const QString w = word.trimmed().toLower();
    return w.isEmpty() ? w : w.left(1).toUpper() + w.mid(1);
}

// What a figure column's cells take: its mask, within its field's range.
store::NumberRange cellRange(const QTableWidget* g, int column)
{
    // Takes the limits from the delegate that also governs typing, so entry, totals and saving
    // agree on what a valid figure is. A column without a mask, or a grid without this delegate,
    // gets a default NumberRange.
    const auto* masks = qobject_cast<const ui::CellMaskDelegate*>(g->itemDelegate());
    const ui::CellMask* m = masks ? masks->mask(column) : nullptr;
    return m ? m->range() : store::NumberRange{};
}

// The register prints and previews; it has no Pdf button.
ui::ReportButtons::Options noPdf()
{
    ui::ReportButtons::Options o;
    o.pdf = ui::ReportButtons::PdfButton::Never;
    return o;
}

// Reads a figure strictly: where updateTotals() counts an unreadable cell as 0, this throws an
// Error naming the column, the paddock and the allowed range. A missing item is read as empty
// text.
double cellNumber(const QTableWidget* g, int row, int col, const QString& what, const QString& paddock)
{
    const QTableWidgetItem* it = g->item(row, col);
    const auto v = ui::readTypedNumber(it ? it->text() : QString(), cellRange(g, col));
    if (!v)
        throw Error(QStringLiteral("The %1 of paddock \"%2\" must be %3.").arg(what, paddock.trimmed(), cellRange(g, col).text()));
    return *v;
}

} // namespace

PaddockRegisterScreen::PaddockRegisterScreen(shell::Session& s, QWidget* parent)
    : ui::EditScreen(s, parent, QStringLiteral("paddock2"), QStringLiteral("Paddocks"))
{
    grid = new QTableWidget(0, 6, this);
    grid->setObjectName("grid");
    grid->setHorizontalHeaderLabels({QStringLiteral(" Name"), QStringLiteral(" ") + properCase(s.g.gblhectares),
                                     QStringLiteral(" Usable area"), QStringLiteral(" DSE rating\\") + s.g.gblha.trimmed(),
                                     QStringLiteral(" Soil"), QStringLiteral(" Comments")});
    grid->horizontalHeader()->setSectionsMovable(false);
    // The call without a column applies to every section, so the stretch for Notes has to come
    // after it or it would be overwritten.
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setSectionResizeMode(Notes, QHeaderView::Stretch);
    grid->setColumnWidth(Name, 180);
    grid->setColumnWidth(Soil, 140);
    // The figure columns are at least as wide as their headings, the area
    // unit's name and abbreviation being the country's.
    for (int c : {Size, Usable, Rating}) {
        const QString heading = grid->horizontalHeaderItem(c)->text();
        // The default width is kept unless the heading needs more; the extra 24 pixels leave room
        // around the text.
        grid->setColumnWidth(c, std::max(grid->columnWidth(c), grid->horizontalHeader()->fontMetrics().horizontalAdvance(heading) + 24));
    }
    grid->verticalHeader()->setVisible(false);
    // The filter sees the grid's keys before the table acts on them, which lets eventFilter() turn
    // Down on the last row into a new row.
    grid->installEventFilter(this);
    // Cells take only what their masks allow while they are typed.
    auto* masks = new ui::CellMaskDelegate(grid);
    const auto field = [](const char* name) { return store::fieldRange(QStringLiteral("paddock"), QString::fromLatin1(name)); };
    masks->setMask(Size, ui::CellMask::number(QStringLiteral("9,999.99"), false).within(field("size")));
    masks->setMask(Usable, ui::CellMask::number(QStringLiteral("9,999.99"), false).within(field("usable")));
    masks->setMask(Rating, ui::CellMask::number(QStringLiteral("999.99"), false).within(field("dserating")));
    // cellRange() looks the masks up through this delegate, so it must be installed before
    // reload() below leads to the first totals.
    grid->setItemDelegate(masks);
    watch(grid);
    connect(grid, &QTableWidget::cellChanged, this, &PaddockRegisterScreen::cellChanged);
    connect(grid, &QTableWidget::currentCellChanged, this, [this] { currentRowChanged(); });

    totalSize = new QLineEdit(this);
    totalUsable = new QLineEdit(this);
    for (QLineEdit* e : {totalSize, totalUsable}) {
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
    }
    totalSize->setObjectName("totalsize");
    totalUsable->setObjectName("totalusable");

    // Delete takes the paddock out of the grid; Save (or leaving) stores it.
    disconnect(deleteButton(), &QPushButton::clicked, nullptr, nullptr);
    connect(deleteButton(), &QPushButton::clicked, this, [this] { deleteCurrent(); });

    // The rows come from the grid when the job is built, so the report includes edits not yet
    // saved. gridRows() throws on an unreadable figure, so no job is made from a register that
    // could not be saved.
    report = new ui::ReportButtons(s.g, [this] {
        ui::ReportJob job;
        job.layout = QStringLiteral("paddock");
        for (const Paddock& p : gridRows())
            job.data.rows << QVariantMap{{"cname", p.cname}, {"size", p.size},   {"usable", p.usable},
                                         {"dserating", p.dserating}, {"soil", p.soil}, {"notes", p.notes}};
        job.data.params = {{"busname", s_.db.scalar(QStringLiteral("SELECT busname FROM general LIMIT 1")).toString().trimmed()},
                           {"hectares", properCase(s_.g.gblhectares)},
                           {"ha", s_.g.gblha.trimmed()}};
        return job;
    }, noPdf(), this);

    // The totals stand under their columns, their caption under the names.
    totals = new ui::ColumnStrip(grid, this, ui::ColumnStrip::Side::Below);
    auto* totalsCaption = new QLabel(QStringLiteral("Totals"), this);
    totalsCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totals->attach(totalsCaption, Name, Name);
    totals->attach(totalSize, Size, Size);
    totals->attach(totalUsable, Usable, Usable);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(report);
    buttons->addStretch();
    buttons->addWidget(helpButton(2));
    buttons->addWidget(commandRow());
    auto* v = new QVBoxLayout(this);
    v->addWidget(grid);
    v->addWidget(totals);
    v->addWidget(new QLabel(QStringLiteral("Down arrow on Name to get a new entry"), this));
    v->addLayout(buttons);
    resize(900, 480);

    {
        // Has to be committed before reload(), because load() copies each paddock's in-use mark
        // into the grid and the Delete button is offered by that copy.
        store::Transaction t(s.db, store::Transaction::LeavesChangeFlag);
        refreshPaddockUse(s.db);
        t.commit();
    }
    // Comes last because loading touches the grid, the total boxes and the Delete button, all of
    // which must be in place.
    reload();
}

// Fills all six cells of a row that already exists. Every setItem() can signal a cell change, so
// callers set busy_ first. Figures are read back from this text later, so the two decimals shown
// are also what a save receives.
void PaddockRegisterScreen::setRow(int row, const Paddock& p)
{
    auto* name = new QTableWidgetItem(p.cname);
    name->setData(kIdRole, p.paddid);
    name->setData(kUsedRole, p.inUse);
    grid->setItem(row, Name, name);
    grid->setItem(row, Size, new QTableWidgetItem(ui::formatNumber(p.size, 2)));
    grid->setItem(row, Usable, new QTableWidgetItem(ui::formatNumber(p.usable, 2)));
    grid->setItem(row, Rating, new QTableWidgetItem(ui::formatNumber(p.dserating, 2)));
    grid->setItem(row, Soil, new QTableWidgetItem(p.soil));
    grid->setItem(row, Notes, new QTableWidgetItem(p.notes));
    for (int c : {Size, Usable, Rating})
        grid->item(row, c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void PaddockRegisterScreen::load()
{
    busy_ = true;
    // Reloading starts from the stored register, so pending deletions are forgotten here and their
    // rows come back with the others.
    deleted_.clear();
    const QList<Paddock> rows = loadPaddocks(s_.db);
    grid->setRowCount(0);
    for (const Paddock& p : rows) {
        grid->insertRow(grid->rowCount());
        setRow(grid->rowCount() - 1, p);
    }
    // An empty register opens with one new row, so the cursor set below has a cell to stand on.
    if (rows.isEmpty()) {
        grid->insertRow(0);
        setRow(0, newPaddock());
    }
    busy_ = false;
    grid->setCurrentCell(0, Name);
    updateTotals();
    currentRowChanged();
}

// Rebuilds the paddocks from cell text and the roles on the Name item, in grid order. It throws at
// the first unreadable figure, so a caller gets either the complete list or none. Soil and Notes
// may lack an item and then count as empty.
QList<Paddock> PaddockRegisterScreen::gridRows() const
{
    QList<Paddock> out;
    for (int r = 0; r < grid->rowCount(); ++r) {
        Paddock p;
        const QTableWidgetItem* name = grid->item(r, Name);
        if (!name)
            continue;
        p.paddid = name->data(kIdRole).toInt();
        p.inUse = name->data(kUsedRole).toBool();
        p.cname = name->text();
        p.size = cellNumber(grid, r, Size, QStringLiteral("size"), p.cname);
        p.usable = cellNumber(grid, r, Usable, QStringLiteral("usable area"), p.cname);
        p.dserating = cellNumber(grid, r, Rating, QStringLiteral("DSE rating"), p.cname);
        p.soil = grid->item(r, Soil) ? grid->item(r, Soil)->text() : QString();
        p.notes = grid->item(r, Notes) ? grid->item(r, Notes)->text() : QString();
        out << p;
    }
    return out;
}

// gridRows() is evaluated before savePaddocks() is entered, so a figure that cannot be read stops
// the save before anything is written.
void PaddockRegisterScreen::save()
{
    // New rows that were left blank by the down arrow and never named carry
    // the placeholder; they are stored like any other and go when the
    // register is left.
    savePaddocks(s_.db, gridRows(), deleted_);
}

void PaddockRegisterScreen::leave()
{
    store::Transaction t(s_.db);
    // Taking a row out does not go through an edit, so a deletion can still be waiting when the
    // screen is left. The empty row list means that only the ids to delete are handed over; the
    // grid's contents are not saved from here.
    if (!deleted_.isEmpty())
        savePaddocks(s_.db, {}, deleted_);
    leavePaddocks(s_.db);
    t.commit();
    // Cleared only after the commit, so the ids are still pending if either step above throws.
    deleted_.clear();
}

void PaddockRegisterScreen::addPaddockRow()
{
    const int r = grid->rowCount();
    busy_ = true;
    {
        // busy_ silences only this class's cellChanged(); the blocker keeps every other listener
        // on the grid's signals from hearing the fill as well. Its block ends before
        // setCurrentCell(), whose signal must get through to update the Delete button.
        const QSignalBlocker quiet(grid); // filling the row is no typed change
        grid->insertRow(r);
        setRow(r, newPaddock());
    }
    busy_ = false;
    // A row added is not yet a change: the edit state begins when one is typed.
    grid->setCurrentCell(r, Name);
    updateTotals();
}

// Does nothing without a current row, for a paddock in use, or while an edit is open. After a Yes
// the row only leaves the grid; the database is untouched until the pending ids are passed on.
void PaddockRegisterScreen::deleteCurrent()
{
    const int r = grid->currentRow();
    QTableWidgetItem* name = r >= 0 ? grid->item(r, Name) : nullptr;
    if (!name || name->data(kUsedRole).toBool() || editing())
        return;
    if (!ui::askYesNo(this, QStringLiteral("Delete paddock"),
                      QStringLiteral("Do you want to delete this paddock?\n\n           ") + name->text()))
        return;
    // Only a stored paddock has an id to remember. A row with id 0 exists nowhere but in the grid,
    // so removing it there is enough.
    if (const int id = name->data(kIdRole).toInt())
        deleted_ << id;
    busy_ = true;
    grid->removeRow(r);
    busy_ = false;
    if (grid->rowCount() > 0)
        grid->setCurrentCell(0, Name);
    updateTotals();
    // Called directly because setCurrentCell() signals only when the current cell changes, and
    // after a removal the cursor may already be at the first row. With no rows left, this
    // withdraws Delete.
    currentRowChanged();
}

// Tidies a typed figure, keeps the usable area within the size and renews the totals, in that
// order, so the totals add up the final texts. Changes the code makes itself are skipped through
// busy_.
void PaddockRegisterScreen::cellChanged(int row, int column)
{
    if (busy_)
        return;
    if (column == Usable || column == Size || column == Rating) {
        // The value typed is shown as every stored one is, with two decimals.
        // Text that is no number stays for Save to refuse.
        QTableWidgetItem* it = grid->item(row, column);
        if (const auto v = ui::readTypedNumber(it->text(), cellRange(grid, column))) {
            // setText() signals another cell change, which would bring control straight back here;
            // the flag makes that nested call return at once. A typed 12.5 thus becomes 12.50 in a
            // single pass.
            busy_ = true;
            it->setText(ui::formatNumber(*v, 2));
            busy_ = false;
        }
    }
    if (column == Usable || column == Size) {
        if (column == Usable) {
            const auto usable = ui::readTypedNumber(grid->item(row, Usable)->text(), cellRange(grid, Usable));
            const auto size = ui::readTypedNumber(grid->item(row, Size) ? grid->item(row, Size)->text() : QString(), cellRange(grid, Size));
            // Both figures must be readable before they are compared. A usable area of 120 against
            // a size of 100 is replaced by what capUsable() gives, while 80 against 100 stays as
            // typed.
            if (usable && size && *usable > *size) {
                busy_ = true;
                grid->item(row, Usable)->setText(ui::formatNumber(capUsable(*usable, *size), 2));
                busy_ = false;
            }
        }
        // The DSE rating has no total, so a change to it does not need a new sum.
        updateTotals();
    }
}

void PaddockRegisterScreen::currentRowChanged()
{
    const int r = grid->currentRow();
    const QTableWidgetItem* name = r >= 0 ? grid->item(r, Name) : nullptr;
    // Delete is offered only for a stored paddock that is not in use. A new row with id 0 gets no
    // offer, and neither does a grid without a current row.
    offerDelete(name && !name->data(kUsedRole).toBool() && name->data(kIdRole).toInt() != 0);
}

void PaddockRegisterScreen::updateTotals()
{
    double size = 0, usable = 0;
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (grid->item(r, Size))
            size += ui::readTypedNumber(grid->item(r, Size)->text(), cellRange(grid, Size)).value_or(0);
        if (grid->item(r, Usable))
            usable += ui::readTypedNumber(grid->item(r, Usable)->text(), cellRange(grid, Usable)).value_or(0);
    }
    totalSize->setText(ui::formatNumber(size, 2));
    totalUsable->setText(ui::formatNumber(usable, 2));
}

bool PaddockRegisterScreen::eventFilter(QObject* o, QEvent* e)
{
    if (o == grid && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // With three rows the last index is 2, so Down adds a row there and moves the cursor
        // normally on rows 0 and 1. The column makes no difference. In an empty grid the current
        // row is -1, which equals 0 - 1, so Down also gives the first row back after everything
        // was deleted.
        if (k->key() == Qt::Key_Down && grid->currentRow() == grid->rowCount() - 1) {
            addPaddockRow();
            // The key is used up here; otherwise the table would act on the same press after the
            // cursor has already moved to the new row.
            return true;
        }
    }
    return ui::EditScreen::eventFilter(o, e);
}

} // namespace tv::businesssetup::screens
