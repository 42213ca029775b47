/*
 * Shows the enterprises of one year in a table whose columns are picked by its owner, and stores
 * each change as it is made. showYear() reads the rows into rows_, and fillRow() draws a table row
 * from the entry with the same index. An edit goes to the database first, then to rows_, then back
 * to the screen through fillRow(), so a refused value is replaced by the stored one. loading_ is
 * raised while code writes cells, so that only the user's edits are stored.
 */
#include "businesssetup/screens/entyearlist.h"

#include "session/session.h"
#include "store/database.h"
#include "store/error.h"
#include "ui/fields.h"
#include "ui/messages.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace tv::businesssetup::screens {

namespace {

const QColor kUnusedGround(213, 237, 244);

// Sets how many decimals the editor takes. fillRow() states the same counts for display, so change
// both together: 0 for Number, 2 for Dse and SalePrice, 3 for Yield.
int decimalsOf(EntYearList::Kind k)
{
    switch (k) {
    case EntYearList::Dse:
    case EntYearList::SalePrice:
        return 2;
    case EntYearList::Yield:
        return 3;
    default:
        return 0;
    }
}

// Decides which columns get a number editor, which cells can be edited and which kinds
// enterFigure() accepts.
bool isFigure(EntYearList::Kind k)
{
    return k == EntYearList::Number || k == EntYearList::Dse || k == EntYearList::SalePrice || k == EntYearList::Yield;
}

// The stored field of a figure, for its range.
QString fieldName(EntYearList::Kind k)
{
    // Number has no case of its own and takes the default. Name, Type and Used would come out as
    // num too, so test with isFigure() before calling.
    switch (k) {
    case EntYearList::Dse:
        return QStringLiteral("dse");
    case EntYearList::SalePrice:
        return QStringLiteral("avev");
    case EntYearList::Yield:
        return QStringLiteral("yield");
    default:
        return QStringLiteral("num");
    }
}

// Must stay in step with fieldName(): the range is looked up by that name, while the value is
// stored through this one.
YearField fieldOf(EntYearList::Kind k)
{
    switch (k) {
    case EntYearList::Dse:
        return YearField::Dse;
    case EntYearList::SalePrice:
        return YearField::SalePrice;
    case EntYearList::Yield:
        return YearField::Yield;
    default:
        return YearField::Number;
    }
}

// Figures are typed into a number box: digits, separators and a fraction only.
class FigureDelegate : public QStyledItemDelegate {
public:
    FigureDelegate(int decimals, QObject* parent) : QStyledItemDelegate(parent), decimals_(decimals) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* e = new ui::NumberEdit(decimals_, false, parent);
        e->setFrame(false);
        return e;
    }
    // The cast relies on createEditor() having made the editor. Selecting everything lets the
    // first digit typed replace the old figure. The base class writes the finished text back to
    // the cell, which raises itemChanged and so reaches enterFigure().
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* e = static_cast<ui::NumberEdit*>(editor);
        e->setText(index.data(Qt::EditRole).toString());
        e->selectAll();
    }

private:
    int decimals_;
};

} // namespace

EntYearList::EntYearList(shell::Session& s, YearRules rules, const QList<Col>& cols, QWidget* parent)
    : QTableWidget(parent), s_(s), rules_(rules), cols_(cols)
{
    setObjectName(QStringLiteral("yearlist"));
    setColumnCount(cols_.size());
    QStringList headers;
    for (int c = 0; c < cols_.size(); ++c) {
        headers << cols_[c].header;
        // A view does not own its delegates, so the list is made the parent to have them deleted
        // with it.
        if (isFigure(cols_[c].kind))
            setItemDelegateForColumn(c, new FigureDelegate(decimalsOf(cols_[c].kind), this));
    }
    setHorizontalHeaderLabels(headers);
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing opens an editor straight away, but only in figure cells, since fillRow() makes no
    // others editable.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    if (const int n = columnOf(Name); n >= 0)
        horizontalHeader()->setSectionResizeMode(n, QHeaderView::Stretch);
    connect(this, &QTableWidget::itemChanged, this, &EntYearList::onItemChanged);
    connect(this, &QTableWidget::cellClicked, this, [this](int row, int col) {
        if (col == columnOf(Used))
            toggleUsed(row);
    });
    // The test for col >= 0 is needed because -1 means two things: no current cell here, and no
    // such column from columnOf(). Without it, a list with no Used column would emit the signal
    // whenever the current cell is cleared.
    connect(this, &QTableWidget::currentCellChanged, this, [this](int, int col, int, int) {
        if (col >= 0 && col == columnOf(Used))
            emit usedCellEntered();
    });
}

// Gives -1 for a kind the owner did not ask for, so callers test the result before using it as a
// column.
int EntYearList::columnOf(Kind k) const
{
    for (int c = 0; c < cols_.size(); ++c)
        if (cols_[c].kind == k)
            return c;
    return -1;
}

int EntYearList::entYearIdAt(int row) const { return row >= 0 && row < rows_.size() ? rows_[row].entid : 0; }

// Searches by entone, which is not the id used for storing: setUsed() and setYearFigure() are
// given entid.
int EntYearList::rowOfEnterprise(int entone) const
{
    for (int r = 0; r < rows_.size(); ++r)
        if (rows_[r].entone == entone)
            return r;
    return -1;
}

void EntYearList::showYear(int year)
{
    year_ = year;
    rows_ = listEntYears(s_.db, year);
    // Raised before the cells are touched, because filling them emits itemChanged and each figure
    // would otherwise be stored again.
    loading_ = true;
    clearContents();
    setRowCount(rows_.size());
    for (int r = 0; r < rows_.size(); ++r)
        fillRow(r, rows_[r]);
    loading_ = false;
    if (!rows_.isEmpty())
        setCurrentCell(0, 0);
}

void EntYearList::fillRow(int row, const EntYearRow& y)
{
    // The earlier value is put back at the end instead of false, so a call made while loading does
    // not lower the caller's guard. showYear() keeps it raised from the first row to the last this
    // way.
    const bool was = loading_;
    loading_ = true;
    for (int c = 0; c < cols_.size(); ++c) {
        QString text;
        const Kind k = cols_[c].kind;
        switch (k) {
        case Name:
            text = y.cname.trimmed();
            break;
        case Type:
            text = y.lorpname.trimmed();
            break;
        case Used:
            text = y.lused ? QStringLiteral("Y") : QStringLiteral("N");
            break;
        case Number:
            text = ui::formatNumber(y.num, 0);
            break;
        case Dse:
            text = ui::formatNumber(y.dse, 2);
            break;
        case SalePrice:
            text = ui::formatNumber(y.avev, 2);
            break;
        case Yield:
            text = ui::formatNumber(y.yield, 3);
            break;
        }
        // After showYear() has cleared the table there is no item and one is made; a redraw after
        // an edit reuses the item that is there.
        QTableWidgetItem* item = this->item(row, c);
        if (!item) {
            item = new QTableWidgetItem;
            setItem(row, c, item);
        }
        item->setText(text);
        // Flags are built from nothing, so a cell is read-only unless its kind is a figure.
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (isFigure(k)) {
            f |= Qt::ItemIsEditable;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        if (k == Used)
            item->setTextAlignment(Qt::AlignCenter);
        item->setFlags(f);
    }
    paintUsed(row, y.lused);
    loading_ = was;
}

// Colours only the name, type and Used cells, and skips those the owner left out. A change of
// background also emits itemChanged, hence the guard.
void EntYearList::paintUsed(int row, bool used)
{
    const bool was = loading_;
    loading_ = true;
    for (Kind k : {Name, Type, Used})
        if (const int c = columnOf(k); c >= 0 && item(row, c))
            item(row, c)->setBackground(used ? QBrush(Qt::white) : QBrush(kUnusedGround));
    loading_ = was;
}

void EntYearList::toggleUsed(int row)
{
    if (row < 0 || row >= rows_.size())
        return;
    setUsedAt(row, !rows_[row].lused);
}

// rows_ and the cell change only after the commit, so on an error both still show the stored mark.
void EntYearList::setUsedAt(int row, bool used)
{
    if (row < 0 || row >= rows_.size())
        return;
    try {
        store::Transaction t(s_.db);
        setUsed(s_.db, rows_[row].entid, used);
        t.commit();
    } catch (const Error& e) {
        ui::showError(this, e);
        return;
    }
    rows_[row].lused = used;
    fillRow(row, rows_[row]);
}

// Returns true only if the figure was stored. For Dse, the text is checked against the range of
// the dse field, stored through YearField::Dse and shown with two decimals. Each refusal, from the
// check or from the store, ends in a warning and a redraw from rows_.
bool EntYearList::enterFigure(int row, Kind kind, const QString& text)
{
    if (row < 0 || row >= rows_.size() || !isFigure(kind))
        return false;
    const int c = columnOf(kind);
    const QString heading = c >= 0 && horizontalHeaderItem(c) ? horizontalHeaderItem(c)->text().trimmed() : QString();
    const store::NumberRange range = store::fieldRange(QStringLiteral("ent"), fieldName(kind)).notNegative();
    const auto v = ui::readTypedNumber(text, range);
    try {
        if (!v)
            throw Error(ui::typedNumberRefusal(heading, text, range));
        store::Transaction t(s_.db);
        // The value handed back, not the typed one, goes into rows_, so the cell shows what
        // setYearFigure() reports as kept.
        const double kept = setYearFigure(s_.db, rows_[row].entid, fieldOf(kind), *v, rules_);
        t.commit();
        EntYearRow& y = rows_[row];
        (kind == Number ? y.num : kind == Dse ? y.dse : kind == SalePrice ? y.avev : y.yield) = kept;
    } catch (const Error& e) {
        ui::warn(this, QStringLiteral("Checking number"), e.text());
        fillRow(row, rows_[row]);
        return false;
    }
    fillRow(row, rows_[row]);
    return true;
}

// Takes a finished cell edit to enterFigure(). The redraw there does not come back here as a new
// edit, because fillRow() raises loading_.
void EntYearList::onItemChanged(QTableWidgetItem* item)
{
    if (loading_ || !item)
        return;
    const int c = item->column();
    if (c < 0 || c >= cols_.size() || !isFigure(cols_[c].kind))
        return;
    enterFigure(item->row(), cols_[c].kind, item->text());
}

void EntYearList::keyPressEvent(QKeyEvent* e)
{
    const int row = currentRow();
    // These keys are taken before the base class sees them, since it would use letters to search
    // the table. Y and N, in either case, set the mark outright, so Y on a row already marked
    // leaves it marked; Space flips it. In other columns the key goes on to the base class and may
    // open a figure editor.
    if (currentColumn() == columnOf(Used) && row >= 0) {
        const QString t = e->text().toUpper();
        if (t == QLatin1String("Y") || t == QLatin1String("N")) {
            setUsedAt(row, t == QLatin1String("Y"));
            return;
        }
        if (e->key() == Qt::Key_Space) {
            toggleUsed(row);
            return;
        }
    }
    QTableWidget::keyPressEvent(e);
}

} // namespace tv::businesssetup::screens
