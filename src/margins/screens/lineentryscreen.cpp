/*
 * Drives a grid of margin lines over an in-memory buffer, lines_, with year and enterprise
 * choosers above it. Grid rows and buffer lines are tied by the idx field: a leave handler copies
 * typed cells into the buffer with pull() where needed, lets a LineEntryGrid rule work on the
 * line, and writes the result back with push(). A change of year or enterprise goes through
 * showChosen() to showView(), which refills choosers and grid. Saving has two steps: save() keeps
 * the outcome in saved_, and committed() applies it to the buffer.
 */
#include "margins/screens/lineentryscreen.h"

#include "session/session.h"
#include "store/database.h"
#include "store/error.h"
#include "ui/grideditor.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace tv::margins::screens {

namespace {
// The order must match the list rowOf() returns, because push() and the setup hook pair names and
// values by position. A field added here needs its value at the same place there.
const QStringList kFields{"idx", "num",  "sc",  "cband", "band", "ledname", "nglid",
                          "descp", "qnt", "ave", "amt",   "mth",  "nmth",    "ldelete"};
const QString kDeleteTitle = QStringLiteral("Deleting row");
const QString kDeleteQuestion = QStringLiteral("Do you want to delete this row");
} // namespace

LineEntryScreen::LineEntryScreen(shell::Session& s, LineEntryScreenOptions options, QWidget* parent)
    : ui::EditScreen(s, parent, options.name, options.caption), o_(std::move(options))
{
    setCloseBox(false); // left only through Exit
    if (!o_.grid.enterprises)
        o_.enterpriseChooser = false;

    yearBox = new QComboBox(this);
    yearBox->setObjectName(QStringLiteral("year"));
    chooser(yearBox);
    // With no row in general, value(0) gives an empty map, so first is 0 and the loop below adds
    // no year.
    const QVariantMap g = s.db.rows(QStringLiteral("SELECT firstyear, lastyear FROM general ORDER BY rid LIMIT 1")).value(0);
    const int first = g.value("firstyear").toInt();
    // A last year before the first counts as the first: 2020 and 0 offer 2020 alone, while 2020
    // and 2022 offer three years.
    const int last = std::max(first, g.value("lastyear").toInt());
    for (int y = first; y <= last && first > 0; ++y)
        yearBox->addItem(QString::number(y), y);
    // activated comes from the user's choice and not from setCurrentIndex(), so showView() can set
    // the box without starting another change of view.
    connect(yearBox, &QComboBox::activated, this, [this](int i) { chooseYear(yearBox->itemData(i).toInt()); });

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Year"), this));
    top->addWidget(yearBox);
    if (o_.enterpriseChooser) {
        enterpriseBox = new QComboBox(this);
        enterpriseBox->setObjectName(QStringLiteral("enterprise"));
        enterpriseBox->setMinimumContentsLength(20);
        chooser(enterpriseBox);
        connect(enterpriseBox, &QComboBox::activated, this, [this](int i) { chooseEnterprise(enterpriseBox->itemText(i)); });
        top->addSpacing(12);
        top->addWidget(new QLabel(QStringLiteral("Enterprise"), this));
        top->addWidget(enterpriseBox);
    }
    top->addStretch();
    extra_ = new QHBoxLayout;

    // The buffer is loaded before buildColumns(), which takes its band and month choices from it.
    lines_ = LineEntryGrid::load(s.db, o_.grid);
    grid = new ui::GridEditor(kFields, this);
    grid->setObjectName(QStringLiteral("grid"));
    buildColumns();

    pickList = new QComboBox(this);
    pickList->setObjectName(QStringLiteral("values"));
    pickList->setMinimumContentsLength(30);
    pickList->setPlaceholderText(QStringLiteral("Choose a value for the line"));
    pickList->hide();
    connect(pickList, &QComboBox::activated, this, [this](int i) { choosePickValue(i); });

    hint = new QLabel(o_.hint, this);
    deleteButton()->setToolTip(QStringLiteral("Delete the selected row"));
    // Drops the connections already on the button, so a click runs deleteCurrent() and nothing
    // connected earlier.
    deleteButton()->disconnect();
    connect(deleteButton(), &QPushButton::clicked, this, [this] { deleteCurrent(); });

    auto* bottom = new QHBoxLayout;
    if (o_.helpPage > 0)
        bottom->addWidget(helpButton(o_.helpPage));
    bottom->addWidget(hint);
    bottom->addWidget(pickList);
    bottom->addStretch();
    bottom->addWidget(commandRow());
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addLayout(extra_);
    v->addWidget(grid, 1);
    v->addLayout(bottom);
    // Wide enough for every column of the grid, so none is cut behind a
    // scroll bar on the screen that has the most columns.
    const QMargins m = v->contentsMargins();
    // The header's length is the sum of its columns' widths, so this has to come after
    // buildColumns().
    const int gridWidth = grid->horizontalHeader()->length() +
                          (grid->verticalHeader()->isHidden() ? 0 : grid->verticalHeader()->sizeHint().width()) +
                          2 * grid->frameWidth() + grid->verticalScrollBar()->sizeHint().width();
    resize(std::max(900, gridWidth + m.left() + m.right()), 520);

    // The first enterprise of the type in the base year by name, used or not.
    year_ = first;
    yearBox->setCurrentIndex(0);
    showChosen(year_, LineEntryScreen::enterpriseOfYear(year_));
}

// Without a paddockView the current paddock is carried over unchanged; with one, both the
// enterprise-year and the paddock come from its answer.
void LineEntryScreen::showChosen(int year, int entid)
{
    int paddid = paddid_;
    if (o_.paddockView)
        std::tie(entid, paddid) = o_.paddockView(year, entid);
    showView(year, entid, paddid);
}

int LineEntryScreen::enterpriseOfYear(int year) const
{
    if (!o_.grid.enterprises || !o_.enterpriseChooser)
        return 0;
    const QList<EntRow> ents = enterprisesOf(year);
    return ents.isEmpty() ? 0 : ents.first().entid;
}

// A cell still being typed into commits when its editor goes: the grid goes
// first, while the buffer its rules write to is still there.
LineEntryScreen::~LineEntryScreen() { delete grid; }

// Turns the fixed Column names into grid positions, and has to agree with the order in which
// buildColumns() appends the columns. With totalFirst, Total moves from 6 to 4, Month from 7 to 5,
// Quantity from 4 to 6 and Price from 5 to 7; the first four stay put.
int LineEntryScreen::column(Column c) const
{
    if (!o_.totalFirst)
        return int(c);
    switch (c) {
    case Total: return 4;
    case Month: return 5;
    case Quantity: return 6;
    case Price: return 7;
    default: return int(c);
    }
}

QList<LineEntryScreen::EntRow> LineEntryScreen::enterprisesOf(int year) const
{
    QList<EntRow> out;
    // The type is compared trimmed and in upper case, and a null ldelete counts as not deleted.
    // Sorting by rid after the name keeps the first entry, which enterpriseOfYear() opens on, the
    // same when names are equal.
    QSqlQuery q = s_.db.exec(QStringLiteral("SELECT entid, cname, lused FROM ent WHERE upper(trim(lorp)) = ? AND nyear = ? "
                                            "AND coalesce(ldelete, 0) = 0 ORDER BY cname, rid"),
                             {o_.enterpriseType.trimmed().toUpper(), year});
    while (q.next())
        out << EntRow{q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toBool()};
    return out;
}

void LineEntryScreen::fillEnterprises()
{
    if (!enterpriseBox)
        return;
    enterpriseBox->clear();
    QString current;
    for (const EntRow& e : enterprisesOf(year_)) {
        if (e.used)
            enterpriseBox->addItem(e.name, e.entid);
        if (e.entid == entid_)
            current = e.name;
    }
    // An enterprise not marked used may be current without being listed.
    enterpriseBox->setCurrentIndex(enterpriseBox->findData(entid_));
    // When findData() gave -1 the box has no selection and shows this placeholder, so the name of
    // an unused enterprise is still seen.
    enterpriseBox->setPlaceholderText(current);
}

void LineEntryScreen::buildColumns()
{
    using ui::CellMask;
    using ui::GridColumn;
    QList<ui::Choice> bands;
    // Band 0 shows its short name alone; the others read as short name, dash, full name.
    for (const BandEntry& b : lines_.bandList())
        bands << ui::Choice{b.band == 0 ? b.shortName : QStringLiteral("%1 - %2").arg(b.shortName, b.name), b.band};
    QList<ui::Choice> months;
    // Months are numbered from 1, and that number, not the label, is what nmth holds.
    for (int c = 1; c <= lines_.timingLabels().size(); ++c)
        months << ui::Choice{lines_.timingLabel(c), c};

    // Makes the leave handler shared by quantity, price and total: typed cells go into the buffer,
    // the given rule runs on that line, and the whole line comes back so that figures the rule
    // changed show in the other cells.
    auto figures = [this](void (LineEntryGrid::*op)(int)) {
        return [this, op](int r) {
            pull(r);
            (lines_.*op)(indexOf(r));
            push(r);
        };
    };
    QList<GridColumn> cols{
        GridColumn("sc", " Short cut", CellMask::upperText(6)).chars(8).tip(o_.shortcutTooltip).onLeave([this](int r) {
            pull(r);
            const ShortcutFound f = lines_.typeShortcut(s_.db, indexOf(r), grid->value(r, "sc").toString());
            // The push comes before the message, so the row already shows what the rule left when
            // the warning opens.
            push(r);
            if (!f.message.isEmpty()) {
                ui::warn(this, f.title, f.message);
                return;
            }
            const int idx = indexOf(r);
            // The move waits for the event loop, so this leave handler ends first. It carries the
            // buffer index rather than the grid row, as goToId() looks a line up by idx.
            QTimer::singleShot(0, this, [this, idx] { grid->goToId(idx, column(Description)); });
        }),
        GridColumn("cband", " Band", CellMask::pick(bands)).chars(7).valueInto("band").quiet().onLeave([this](int r) {
            lines_.chooseBand(indexOf(r), grid->value(r, "band").toInt());
            push(r);
        }),
        GridColumn("ledname", " Ledger", CellMask::pick()).chars(20).valueInto("nglid").onLeave([this](int r) {
            lines_.chooseLedger(indexOf(r), grid->value(r, "nglid").toInt());
            push(r);
        }),
        GridColumn("descp", " Description", CellMask::text(20)).chars(20).onLeave([this](int r) { pull(r); }),
    };
    GridColumn qnt = GridColumn("qnt", o_.quantityHeading, CellMask::number(o_.quantityMask, false)).onLeave(figures(&LineEntryGrid::quantityLeft));
    GridColumn ave = GridColumn("ave", o_.priceHeading, CellMask::number(o_.priceMask, false)).onLeave(figures(&LineEntryGrid::priceLeft));
    // Where the total is taken as typed, a negative total may be typed.
    GridColumn amt = GridColumn("amt", o_.totalHeading, CellMask::number(o_.totalMask, !o_.grid.keepQuantity))
                         .chars(11)
                         .onLeave(figures(&LineEntryGrid::totalLeft));
    GridColumn mth = GridColumn("mth", " Month", CellMask::pick(months)).chars(9).valueInto("nmth").onLeave([this](int r) {
        lines_.chooseTiming(indexOf(r), grid->value(r, "nmth").toInt());
        push(r);
    });
    // Keep this order in step with column(), which the Ledger and Description look-ups rely on.
    if (o_.totalFirst)
        cols << amt << mth << qnt << ave;
    else
        cols << qnt << ave << amt << mth;
    grid->setColumns(cols);
    grid->horizontalHeader()->setSectionsMovable(false);
    grid->horizontalHeader()->setSectionResizeMode(o_.resizableColumns ? QHeaderView::Interactive : QHeaderView::Fixed);
    grid->setToolTip(o_.gridTooltip);

    grid->setIdField("idx");
    grid->setDeletedField("ldelete");
    grid->setDeletable(o_.rightClickDelete);
    grid->setDeleteQuestion(kDeleteTitle, kDeleteQuestion);
    // A new grid row gets a buffer line first, here and in the setup hook, so its idx names an
    // existing line before a leave handler looks it up.
    grid->setDefaultRow([this] { return rowOf(lines_.addLine()); });
    grid->setSetupHook([this](int r, int) {
        const ui::GridRow line = rowOf(lines_.addLine());
        for (int f = 0; f < kFields.size(); ++f)
            grid->setValue(r, kFields.at(f), line.at(f));
        return true;
    });
    grid->setDeleteHook([this](int r) {
        lines_.markDeleted(indexOf(r));
        updateDelete();
    });
    if (o_.grid.productType > 0)
        grid->setRightClickAction(column(Description), [this](int r) { openPickList(indexOf(r)); });
    grid->bindScreen(this);
    // The ledger column is built with no choices. They depend on the line, so they are filled in
    // when its cell is entered.
    connect(grid, &ui::GridEditor::cellEntered, this, [this](int r, int c) {
        if (c == column(Ledger))
            ledgerEntered(r);
    });
}

// Builds the grid's values for a buffer line, in the order of kFields. The band name shown is that
// of the chosen ledger's own band when the ledger is found, otherwise that of the line's window;
// the band field itself carries the window in both cases. With no ledger the name stays blank.
ui::GridRow LineEntryScreen::rowOf(int index) const
{
    const GridLine& l = lines_.line(index);
    const LedgerRow* r = lines_.row(l.nglid);
    const int band = l.nglid > 0 && r ? r->band : l.window;
    return {index,
            l.num,
            l.sc,
            lines_.bandShortName(band),
            l.window,
            r && l.nglid > 0 ? r->name : QString(),
            l.nglid,
            l.descp,
            l.qnt,
            l.ave,
            l.amt,
            lines_.timingLabel(l.nmth),
            l.nmth,
            l.ldelete};
}

// Grid row numbers and buffer indexes are different things; LineEntryGrid calls for a line take
// the index from here.
int LineEntryScreen::indexOf(int row) const { return grid->value(row, "idx").toInt(); }

// Rewrites all the fields of the row, so text typed but not yet pulled into the buffer is lost.
// Handlers for typed cells therefore call pull() first.
void LineEntryScreen::push(int row)
{
    const ui::GridRow line = rowOf(indexOf(row));
    for (int f = 0; f < kFields.size(); ++f)
        grid->setValue(row, kFields.at(f), line.at(f));
}

// Copies the five cells that are typed. Band, ledger and month are left out because their choices
// reach the buffer through chooseBand(), chooseLedger() and chooseTiming().
void LineEntryScreen::pull(int row)
{
    GridLine& l = lines_.line(indexOf(row));
    l.sc = grid->value(row, "sc").toString();
    l.descp = grid->value(row, "descp").toString();
    l.qnt = grid->value(row, "qnt").toDouble();
    l.ave = grid->value(row, "ave").toDouble();
    l.amt = grid->value(row, "amt").toDouble();
}

void LineEntryScreen::ledgerEntered(int row)
{
    QList<ui::Choice> rows;
    for (const LedgerRow* r : lines_.ledgerChoices(indexOf(row)))
        rows << ui::Choice{r->name, r->nglid};
    // The choices are set for the column, not for one row, so they must be set again on entering
    // another line's ledger cell.
    grid->setChoices(column(Ledger), rows);
}

void LineEntryScreen::showView(int year, int entid, int paddid)
{
    year_ = year;
    entid_ = entid;
    paddid_ = paddid;
    // The buffer's view must change before shown() is asked for its lines, and year_ and entid_
    // must be set before fillEnterprises() reads them.
    lines_.setView(year, entid, paddid);
    yearBox->setCurrentIndex(yearBox->findData(year));
    fillEnterprises();
    QList<ui::GridRow> rows;
    for (int i : lines_.shown())
        rows << rowOf(i);
    grid->setRows(rows);
    grid->goToPosition(0, 0);
    const bool none = o_.grid.enterprises && o_.hideGridWithoutEnterprise && entid == 0;
    grid->setVisible(!none);
    hint->setVisible(!none);
    pickList->hide();
    updateDelete();
    // Sent last, so that a listener finds the choosers, grid and buffer already on the new view.
    emit viewChanged();
}

void LineEntryScreen::chooseYear(int year)
{
    if (editing())
        return;
    showChosen(year, enterpriseOfYear(year));
}

void LineEntryScreen::chooseEnterprise(const QString& name)
{
    if (editing())
        return;
    // Searches the unused enterprises too, so a name that is not in the box can still be chosen by
    // a call.
    for (const EntRow& e : enterprisesOf(year_))
        if (e.name == name.trimmed()) {
            showChosen(year_, e.entid);
            return;
        }
}

void LineEntryScreen::openPickList(int row)
{
    if (o_.grid.productType <= 0 || row < 0)
        return;
    // The row here is a buffer index, not a grid row. It is kept with the line's present quantity
    // until a value is chosen, since pickValue() is given the quantity as it was at opening.
    pickRow_ = row;
    pickQnt_ = lines_.line(row).qnt;
    values_ = lines_.pickValues(s_.db);
    pickList->clear();
    for (const PickValue& v : values_)
        pickList->addItem(v.units.isEmpty() ? v.name : QStringLiteral("%1  (%2)").arg(v.name, v.units));
    // No entry starts selected, so the placeholder text shows.
    pickList->setCurrentIndex(-1);
    pickList->show();
    pickList->setFocus();
    if (isVisible())
        pickList->showPopup();
}

void LineEntryScreen::choosePickValue(int position)
{
    // The list is filled in the order of values_, so a position in one is an index into the other.
    if (pickRow_ < 0 || position < 0 || position >= values_.size())
        return;
    lines_.pickValue(pickRow_, values_.at(position), pickQnt_);
    pickList->hide();
    for (int r : grid->shownRows())
        if (indexOf(r) == pickRow_)
            push(r);
    grid->goToId(pickRow_);
    // Closes this pick: a further call does nothing until openPickList() names a line again.
    pickRow_ = -1;
    chedit();
}

void LineEntryScreen::deleteCurrent()
{
    const int p = grid->currentPosition();
    // The order matters: the question is asked only when no edit is under way and a row is
    // current.
    if (editing() || p < 0 || !ui::askYesNo(this, kDeleteTitle, kDeleteQuestion))
        return;
    grid->deleteShown(p);
}

// Delete is offered when at least one shown line is stored; a view holding nothing but new lines
// does not offer it.
void LineEntryScreen::updateDelete()
{
    bool stored = false;
    for (int i : lines_.shown())
        stored = stored || lines_.line(i).stored;
    offerDelete(stored);
}

// Refills the grid from the buffer as it stands; the database is not read here.
void LineEntryScreen::load()
{
    QList<ui::GridRow> rows;
    for (int i : lines_.shown())
        rows << rowOf(i);
    grid->setRows(rows);
    updateDelete();
}

void LineEntryScreen::save()
{
    // Cleared first, so that if the save throws, committed() cannot apply the result of an earlier
    // one.
    saved_.reset();
    saved_ = lines_.save(s_.db);
}

void LineEntryScreen::committed()
{
    // The buffer takes on the saved state here and not in save(), so a save that is not committed
    // leaves this step undone.
    if (saved_)
        lines_.apply(*saved_);
    saved_.reset();
}

void LineEntryScreen::rejected() { lines_.reject(s_.db); }

void LineEntryScreen::leave() { lines_.leave(s_.db); }

} // namespace tv::margins::screens
