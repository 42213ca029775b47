/*
 * Runs the chart screen: the grid and buttons turn the user's gestures into calls on a
 * ChartEditor, which holds the rows, and the grid is then redrawn from it. Each grid row carries
 * its chart row's running number, so the handlers go from a grid position to a number and from
 * there to the editor. Three flags steer the flow: filling_ silences the grid's signals while code
 * writes to it, adding_ marks a new row not yet saved, and left_ lets the exit processing start
 * once. Entries go to the editor cell by cell, and a tax type or quantity flag is checked again
 * when its cell is left. Saving, moving and deleting act on the editor first and refill the grid
 * after it has succeeded.
 */
#include "businesssetup/screens/ledgers.h"

#include "businesssetup/screens/chartimport.h"

#include "session/session.h"
#include "store/error.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tv::businesssetup::screens {

namespace {

// The screen lives on the stack of this function, so run() has to finish before the function
// returns and destroys it.
const ui::TargetRegistration reg(QStringLiteral("ledgers"), [](shell::Session& s, QWidget* parent) {
    LedgersScreen w(s, parent);
    w.run();
});

// These numbers also index the text lists in fill() and itemEdited() and the header labels, so a
// changed order must be changed there too. The two columns up to ColShortcut are editable in every
// band.
enum Column { ColName = 0, ColShortcut = 1, ColTax = 2, ColQuantity = 3 };

// Typing in the grid: names of up to 20 characters; shortcuts of up to six,
// the first any character and the others letters, in upper case; the tax type
// and the quantity flag one upper-case letter.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // A name returns early and keeps its case. The other columns go on to the shared upper-case
    // handler at the end.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        auto* e = new QLineEdit(parent);
        switch (index.column()) {
        case ColName:
            e->setMaxLength(20);
            return e;
        case ColShortcut:
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^.[A-Za-z]{0,5}$")), e));
            break;
        default:
            e->setMaxLength(1);
            break;
        }
        // setText() puts the cursor at the end, so its place is saved and restored; without that,
        // typing in the middle of a text would jump to its end. setText() does not emit
        // textEdited, so the handler does not call itself.
        QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            const int pos = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(pos);
        });
        return e;
    }
};

QString colour(int r, int g, int b) { return QStringLiteral("background: rgb(%1, %2, %3);").arg(r).arg(g).arg(b); }

} // namespace

LedgersScreen::LedgersScreen(shell::Session& s, QWidget* parent)
    : ui::EditScreen(s, parent, QStringLiteral("ledgers"), QStringLiteral("Cashflow rows")),
      editor_(s.db, s.sys, s.g.gblcountry)
{

    // Our own buttons' work replaces the general edit-screen behaviour.
    for (QPushButton* b : {saveButton(), rejectButton(), deleteButton()})
        disconnect(b, &QPushButton::clicked, this, nullptr);
    connect(saveButton(), &QPushButton::clicked, this, [this] { saveBand(); });
    connect(rejectButton(), &QPushButton::clicked, this, [this] { rejectBand(); });
    connect(deleteButton(), &QPushButton::clicked, this, [this] { deleteCurrent(); });

    auto* bandsBox = new QGridLayout;
    bandsBox->addWidget(new QLabel(QStringLiteral("Profit & Loss"), this), 0, 0);
    bandsBox->addWidget(new QLabel(QStringLiteral("Balance Sheet"), this), 0, 1);
    static const char* names[kBands] = {"cmdS",  "cmdP",  "cmdMR", "cmdOVH", "cmdTA", "cmdCA",
                                        "cmdNCA", "cmdCL", "cmdNCL", "cmdBC", "cmdPI", "cmdPE"};
    // Bands count from 1 but both lists count from 0, hence names[b - 1] here and band - 1 in
    // bandButton(). Row 0 holds the two headings: bands 1 to 4 take rows 1 to 4 on the left and 11
    // and 12 rows 5 and 6 below them, while bands 5 to 10 take rows 1 to 6 on the right.
    for (int b = 1; b <= kBands; ++b) {
        auto* button = commandButton(QString(), QString::fromLatin1(names[b - 1]));
        connect(button, &QPushButton::clicked, this, [this, b] { chooseBand(b); });
        chooser(button);
        bandButtons_ << button;
        // Bands 1 to 4 make the profit, with the private bands 11 and 12 below
        // them; the trading accounts and bands 6 to 10 stand in the balance sheet.
        if (b <= 4)
            bandsBox->addWidget(button, b, 0);
        else if (b >= 11)
            bandsBox->addWidget(button, b - 6, 0);
        else
            bandsBox->addWidget(button, b - 4, 1);
    }

    bandName_ = new QLineEdit(this);
    bandName_->setObjectName(QStringLiteral("bandname"));
    bandName_->setReadOnly(true);
    bandName_->setFocusPolicy(Qt::NoFocus);

    grid_ = new QTableWidget(0, 4, this);
    grid_->setObjectName(QStringLiteral("grid"));
    const QString gst = s.g.gblgst.trimmed().isEmpty() ? QStringLiteral("GST") : s.g.gblgst.trimmed();
    grid_->setHorizontalHeaderLabels(
        {QStringLiteral(" Ledger"), QStringLiteral(" Shortcut"), QStringLiteral(" ") + gst + QStringLiteral(" type"),
         QStringLiteral(" Quantity")});
    grid_->horizontalHeader()->setSectionsMovable(false);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setVisible(false);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    grid_->setItemDelegate(new CellDelegate(grid_));
    grid_->setColumnWidth(ColName, 200);
    grid_->setColumnWidth(ColShortcut, 90);
    grid_->setColumnWidth(ColTax, 90);
    grid_->setColumnWidth(ColQuantity, 80);
    grid_->setMinimumWidth(490);
    grid_->setMinimumHeight(320);
    grid_->installEventFilter(this);
    // itemChanged also fires when code sets a cell's text or colour. Without the filling_ test a
    // refill would count as typing and put the screen into the edit state.
    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        if (!filling_)
            itemEdited(it->row(), it->column());
    });
    // The cell being left is checked before taxBefore_ is replaced, because cellLeft() still needs
    // the old cell's value. Going from the tax cell of one row to that of the next, the first row
    // is checked against its own earlier type, and then taxBefore_ takes the second row's.
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int col, int prevRow, int prevCol) {
        if (filling_)
            return;
        if (prevRow >= 0 && (prevRow != row || prevCol != col))
            cellLeft(prevRow, prevCol);
        if (col == ColTax && rowNum(row) > 0)
            taxBefore_ = editor_.row(rowNum(row)).gst;
        updateButtons();
    });
    connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int col) { clickCell(row, col); });

    // Uses the bitmap from the session's picture folder when the file exists, otherwise the
    // style's standard arrow, so the buttons have an icon either way.
    const auto picture = [&](const QString& file, QStyle::StandardPixmap fallback) {
        const QString path = QDir(s.folder.bmps()).filePath(file);
        return QFileInfo::exists(path) ? QIcon(path) : style()->standardIcon(fallback);
    };
    up_ = commandButton(QString(), QStringLiteral("up"));
    up_->setIcon(picture(QStringLiteral("upbig.bmp"), QStyle::SP_ArrowUp));
    down_ = commandButton(QString(), QStringLiteral("down"));
    down_->setIcon(picture(QStringLiteral("downbig.bmp"), QStyle::SP_ArrowDown));
    connect(up_, &QPushButton::clicked, this, [this] { moveCurrent(true); });
    connect(down_, &QPushButton::clicked, this, [this] { moveCurrent(false); });

    auto* side = new QVBoxLayout;
    side->addLayout(bandsBox);
    side->addWidget(bandName_);
    import_ = new ChartImportPanel(s, this);
    connect(import_, &ChartImportPanel::imported, this, [this] { reload(); });
    // With no workbook to import, the chart is typed in: the band name box
    // shows, as after an import.
    connect(import_, &ChartImportPanel::workbookMissing, this, [this] { bandName_->show(); });
    side->addWidget(import_);
    side->addStretch();
    auto* moves = new QHBoxLayout;
    moves->addWidget(up_);
    moves->addWidget(down_);
    moves->addWidget(new QLabel(QStringLiteral("Move rows up or down in list"), this));
    moves->addStretch();
    side->addLayout(moves);

    auto* left = new QVBoxLayout;
    left->addWidget(grid_);
    left->addWidget(new QLabel(QStringLiteral("Down arrow on last entry for a new entry"), this));

    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(side);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(helpButton(5));
    bottom->addStretch();
    bottom->addWidget(commandRow());

    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addLayout(bottom);

    // Loading comes last because it writes to the buttons, the band name box and the grid made
    // above. An error is shown here and does not leave the constructor.
    try {
        load();
    } catch (const Error& e) {
        ui::showError(this, e);
    }
}

// The editor is opened first, since the band names, the current band and the rows are all read
// from it. A button without a band in the list gets an empty text.
void LedgersScreen::load()
{
    editor_.open();
    const QList<Band>& bands = editor_.bands();
    for (int i = 0; i < bandButtons_.size(); ++i)
        bandButtons_[i]->setText(i < bands.size() ? bands[i].name : QString());
    bandName_->setText(editor_.bandName(editor_.band()));
    // The band name box takes the place of the import button of an empty chart.
    bandName_->setVisible(editor_.loadedCount() > 2);
    adding_ = false;
    colourBands();
    fill();
    setCurrent(0);
    endEdit();
}

// The base class's hook for storing. The Save button goes to saveBand() instead, which also checks
// the current cell and redraws the grid.
void LedgersScreen::save() { editor_.saveBand(); }

void LedgersScreen::leave()
{
    if (left_)
        return;
    // Set before the processing, so a second call does nothing even when the first one failed.
    left_ = true;
    try {
        processChartExit(s_.db);
    } catch (const Error& e) {
        // Nothing of the processing is kept; the next visit runs it again.
        ui::showError(this, e);
    }
}

// Gives 0 when there is no such row or no item in it, for example -1 when no cell is current.
// Callers take 0 as "no row" and stop. The number is stored on the name cell alone, whichever
// column is asked about.
int LedgersScreen::rowNum(int gridRow) const
{
    const QTableWidgetItem* it = gridRow >= 0 ? grid_->item(gridRow, ColName) : nullptr;
    return it ? it->data(Qt::UserRole).toInt() : 0;
}

int LedgersScreen::currentNum() const { return rowNum(grid_->currentRow()); }

void LedgersScreen::colourBands()
{
    for (int i = 0; i < bandButtons_.size(); ++i)
        bandButtons_[i]->setStyleSheet(i + 1 == editor_.band() ? colour(177, 222, 235) : colour(213, 237, 244));
}

// Rebuilds the grid from the editor's rows for the current band. When a running number is given,
// the row that carries it becomes current again, even if it now stands at another place; with the
// default of -1 no row is looked for.
void LedgersScreen::fill(int current)
{
    filling_ = true;
    const QList<int> rows = editor_.bandRows();
    grid_->clearContents();
    grid_->setRowCount(rows.size());
    const QColor dark(shell::redOf(s_.g.gblgdark), shell::greenOf(s_.g.gblgdark), shell::blueOf(s_.g.gblgdark));
    int currentRow = -1;
    for (int i = 0; i < rows.size(); ++i) {
        const ChartRow& r = editor_.row(rows[i]);
        const QStringList texts{r.name, r.sc, r.gst, r.yn};
        for (int c = 0; c < 4; ++c) {
            auto* it = new QTableWidgetItem(texts[c]);
            Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            // Name and shortcut can be typed in every band; tax type and quantity just where the
            // editor allows it for the band.
            if (c <= ColShortcut || editor_.columnsEditable())
                f |= Qt::ItemIsEditable;
            it->setFlags(f);
            if (r.highlight)
                it->setBackground(dark);
            if (c == ColName)
                it->setData(Qt::UserRole, r.num);
            grid_->setItem(i, c, it);
        }
        if (r.num == current)
            currentRow = i;
    }
    filling_ = false;
    if (currentRow >= 0) {
        // Making the cell current under filling_ keeps its handler from checking a cell of the old
        // contents. That handler also records the tax type, so this is done by hand below. The
        // column is -1 while no cell is current, and then becomes 0.
        filling_ = true;
        grid_->setCurrentCell(currentRow, std::max(grid_->currentColumn(), 0));
        filling_ = false;
    }
    if (grid_->currentColumn() == ColTax && currentNum() > 0)
        taxBefore_ = editor_.row(currentNum()).gst;
    updateButtons();
}

// Exit gives way to Save while there are unsaved edits. Reject is hidden as long as a new row is
// being added, and Delete shows for an existing row that is not marked used.
void LedgersScreen::updateButtons()
{
    saveButton()->setVisible(editing());
    rejectButton()->setVisible(editing() && !adding_);
    exitButton()->setVisible(!editing());
    const int num = currentNum();
    deleteButton()->setVisible(num > 0 && !adding_ && !editor_.row(num).used);
}

void LedgersScreen::enterEdit()
{
    // Once the user types into the chart, the workbook is no longer offered.
    import_->withdraw();
    chedit();
    updateButtons();
}

void LedgersScreen::endEdit()
{
    adding_ = false;
    setEditState(false);
    updateButtons();
}

void LedgersScreen::say(const Refusal& r)
{
    if (r.refused())
        ui::warn(this, r.title, r.text);
}

// Ignored while there are unsaved edits, so the band on show cannot be swapped away from under
// them. The fill needs the editor's band changed first.
void LedgersScreen::chooseBand(int band)
{
    if (editing())
        return;
    editor_.chooseBand(band);
    adding_ = false;
    bandName_->setText(editor_.bandName(band));
    colourBands();
    fill();
    setCurrent(0);
    endEdit();
}

// A position outside the grid leaves the current cell alone. Callers can therefore pass 0 for an
// empty band, and just the buttons are refreshed.
void LedgersScreen::setCurrent(int gridRow, int column)
{
    if (gridRow >= 0 && gridRow < grid_->rowCount())
        grid_->setCurrentCell(gridRow, column);
    updateButtons();
}

void LedgersScreen::addRow()
{
    const int num = editor_.addRow();
    // Set before the fill, because the fill refreshes the buttons and they depend on it.
    adding_ = true;
    fill(num);
    setCurrent(grid_->rowCount() - 1, ColName);
}

// Takes a typed text to the editor and writes back what the row then holds, so the cell shows the
// kept value rather than the typed one. The tax check also gets the type noted when the cell
// became current.
void LedgersScreen::itemEdited(int gridRow, int column)
{
    const int num = rowNum(gridRow);
    if (num <= 0)
        return;
    QTableWidgetItem* it = grid_->item(gridRow, column);
    const QString text = it->text();
    enterEdit();
    Refusal r;
    ChartRow& row = editor_.row(num);
    switch (column) {
    case ColName:
        r = editor_.setName(num, text);
        break;
    case ColShortcut:
        r = editor_.setShortcut(num, text);
        break;
    case ColTax:
        r = editor_.checkTax(num, text, taxBefore_);
        break;
    default:
        r = editor_.checkQuantity(num, text);
        break;
    }
    // The write-back would raise itemChanged again and call this method a second time, hence the
    // flag. The message comes last, when the grid already shows the result.
    filling_ = true;
    const QStringList shown{row.name, row.sc, row.gst, row.yn};
    it->setText(shown[column]);
    filling_ = false;
    say(r);
}

// Called when the current cell changes and, through checkCurrentCell(), before a save or a move.
// With no current cell the row number is 0 and nothing is checked.
void LedgersScreen::cellLeft(int gridRow, int column)
{
    // The tax type and the quantity flag are tested whenever their cell is
    // left, changed or not.
    const int num = rowNum(gridRow);
    if (num <= 0 || !editor_.columnsEditable() || (column != ColTax && column != ColQuantity))
        return;
    ChartRow& row = editor_.row(num);
    const Refusal r = column == ColTax ? editor_.checkTax(num, row.gst, taxBefore_) : editor_.checkQuantity(num, row.yn);
    filling_ = true;
    grid_->item(gridRow, column)->setText(column == ColTax ? row.gst : row.yn);
    filling_ = false;
    say(r);
}

// Setting the text runs itemEdited() at once through itemChanged. The move afterwards goes from a
// name to the shortcut and from any other column to the name, so the current cell changes each
// time and the cell just typed into is checked by cellLeft().
void LedgersScreen::typeInto(int gridRow, int column, const QString& text)
{
    setCurrent(gridRow, column);
    QTableWidgetItem* it = grid_->item(gridRow, column);
    if (!it || !(it->flags() & Qt::ItemIsEditable))
        return;
    it->setText(text); // as the cell editor does when it closes
    setCurrent(gridRow, column == ColName ? ColShortcut : ColName);
}

void LedgersScreen::clickCell(int gridRow, int column)
{
    const int num = rowNum(gridRow);
    if (num <= 0)
        return;
    // Making the cell current comes before the toggle, so that taxBefore_ holds the type from
    // before the click. The toggled type is checked later, when the cell is left.
    if (grid_->currentRow() != gridRow || grid_->currentColumn() != column)
        setCurrent(gridRow, column);
    if (column == ColTax && editor_.columnsEditable()) {
        editor_.toggleTax(num);
        filling_ = true;
        grid_->item(gridRow, ColTax)->setText(editor_.row(num).gst);
        filling_ = false;
        enterEdit();
    } else if (column == ColName) {
        // Highlighting does not start an edit. The grid is refilled because the colour is set on
        // the cells as they are built, and the clicked cell is then made current again.
        editor_.highlight(num);
        const int keep = grid_->currentColumn();
        fill(num);
        grid_->setCurrentCell(gridRow, keep);
    }
}

// Deletes in three steps: a row with an nglid above 0 is first looked up in the tables that may
// use it, then the user is asked, then the editor deletes it. A use found, a No or an error leaves
// the grid as it was. A new row not yet saved is not deleted here.
void LedgersScreen::deleteCurrent()
{
    const int num = currentNum();
    if (num <= 0 || adding_)
        return;
    ChartRow& r = editor_.row(num);
    if (r.nglid > 0) {
        const QStringList uses = usesOf(s_.db, r.nglid);
        if (!uses.isEmpty()) {
            ui::warn(this, QStringLiteral("Delete ledger"),
                     QStringLiteral("This ledger cannot be deleted: it is used by %1.").arg(uses.join(QStringLiteral(", "))));
            return;
        }
    }
    if (!ui::askYesNo(this, QStringLiteral("Delete ledger"),
                      QStringLiteral("Do you want to delete this ledger?\n\n           ") + r.name.trimmed()))
        return;
    try {
        editor_.deleteRow(num);
    } catch (const Error& e) {
        ui::warn(this, QStringLiteral("Delete ledger"), e.text());
        return;
    }
    adding_ = false;
    // Stays at the same position, or goes to the new last row. Deleting the last of five rows
    // gives min(4, 3) = 3; deleting the sole row gives max(0, -1) = 0, which setCurrent() ignores
    // in an empty grid. The position is read before the refill.
    const int at = std::max(0, std::min(grid_->currentRow(), static_cast<int>(editor_.bandRows().size()) - 1));
    fill();
    setCurrent(at);
    // Hidden even if the row that is now current could be deleted, until the buttons are next
    // refreshed, for instance by moving to another cell.
    deleteButton()->setVisible(false);
}

void LedgersScreen::checkCurrentCell()
{
    // Pressing a button takes the cursor out of the grid: the cell it leaves
    // is checked first, as when the cursor moves to another cell, so a tax type
    // that a click turned into one the band refuses is never stored.
    cellLeft(grid_->currentRow(), grid_->currentColumn());
}

// A move the editor turns down returns early and leaves the edit state as it is. After a
// successful one the edit state ends, and the row is found again by its number at its new place,
// in the same column.
void LedgersScreen::moveCurrent(bool up)
{
    const int num = currentNum();
    if (num <= 0)
        return;
    checkCurrentCell();
    try {
        if (!(up ? editor_.moveUp(num) : editor_.moveDown(num)))
            return;
    } catch (const Error& e) {
        ui::showError(this, e);
        return;
    }
    const int col = std::max(grid_->currentColumn(), 0);
    adding_ = false;
    setEditState(false);
    fill(num);
    grid_->setCurrentCell(grid_->currentRow(), col);
    updateButtons();
}

void LedgersScreen::saveBand()
{
    checkCurrentCell();
    const int num = currentNum();
    try {
        editor_.saveBand();
    } catch (const Error& e) {
        // On an error the edit state and the grid stay as they are, so the entries are still there
        // to correct or save again.
        ui::showError(this, e);
        return;
    }
    adding_ = false;
    setEditState(false);
    fill(num);
    updateButtons();
}

// Goes back to the first row and does not look for the current one, since a rejected row may no
// longer exist.
void LedgersScreen::rejectBand()
{
    editor_.rejectBand();
    adding_ = false;
    setEditState(false);
    fill();
    setCurrent(0);
    updateButtons();
}

// Down on the last row, or in an empty band, adds a row. Returning true keeps the grid from
// handling the key as well; other keys go on to the base class.
bool LedgersScreen::eventFilter(QObject* o, QEvent* e)
{
    if (o == grid_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Keys typed into an open cell editor go to the editor, not here.
        if (k->key() == Qt::Key_Down && (grid_->rowCount() == 0 || grid_->currentRow() == grid_->rowCount() - 1)) {
            addRow();
            return true;
        }
    }
    return ui::EditScreen::eventFilter(o, e);
}

} // namespace tv::businesssetup::screens
