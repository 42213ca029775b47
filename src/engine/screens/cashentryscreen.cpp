/*
 * Lets the user type cash by month for every plan year and saves it on the way out. The
 * constructor loads one CashEntry and puts the rows of all years into the grid together; a filter
 * on the year list decides which are shown. Each grid line carries idx, its place in entry_.rows,
 * and the callbacks and spreading buttons use it to change the entry, which is the copy that
 * counts. Those changes set changed_, and leave() asks its question and saves only when that mark
 * is set. Exit, the close box and a cancel all go through leave().
 */
#include "engine/screens/cashentryscreen.h"

#include "fixedassets/period.h"
#include "session/globals.h"
#include "session/session.h"
#include "store/error.h"
#include "store/plancalendar.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QCloseEvent>
#include <QColor>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tv::engine::screens {

namespace {
// The screen is a local of the handler, so it and its unsaved entry are gone once run() returns.
const ui::TargetRegistration registration(QStringLiteral("cashflowenter"), [](shell::Session& s, QWidget* parent) {
    CashEntryScreen w(s, parent);
    w.run();
});

QString monthField(int m) { return QStringLiteral("m%1").arg(m); }

// The order matters: the constructor fills a line by position, with idx at 0, the name at 1, the
// total at 2, the year at 3 and month m at 3 + m, so m1 sits at 4 and m12 at 15.
QStringList gridFields()
{
    QStringList f{QStringLiteral("idx"), QStringLiteral("cname"), QStringLiteral("mt"), QStringLiteral("nyear")};
    for (int m = 1; m <= 12; ++m)
        f << monthField(m);
    return f;
}

const ui::CellMask kAmount = ui::CellMask::number(QStringLiteral("999,999,999"));
} // namespace

CashEntryScreen::CashEntryScreen(shell::Session& s, QWidget* parent)
    : ui::Screen(s, parent, QStringLiteral("cashflowenter"), QStringLiteral("Cashflow entry"))
{
    setWindowFlags(windowFlags() & ~Qt::WindowMinMaxButtonsHint);
    entry_ = loadCashEntry(s.db);
    const store::PlanCalendar calendar = store::PlanCalendar::fromDatabase(s.db);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Year"), this));
    years_ = new QComboBox(this);
    // Without a first year the list stays empty. Otherwise item i stands for firstYear + i, which
    // the grid's filter relies on.
    for (int y = entry_.firstYear; entry_.firstYear > 0 && y <= entry_.lastYear; ++y)
        years_->addItem(QString::number(y));
    top->addWidget(years_);
    top->addStretch();
    proportion_ = commandButton(QStringLiteral("Proportion total over 12 months"), QStringLiteral("proportion"));
    addTotal_ = commandButton(QStringLiteral("Add total to each month"), QStringLiteral("addtotal"));
    exit_ = commandButton(QStringLiteral("Exit"), QStringLiteral("exit"));
    top->addWidget(proportion_);
    top->addWidget(addTotal_);
    top->addWidget(exit_);

    grid_ = new ui::GridEditor(gridFields(), this);
    grid_->setIdField(QStringLiteral("idx"));
    grid_->setDeletable(false);
    QList<ui::GridColumn> cols;
    cols << ui::GridColumn(QStringLiteral("cname"), QStringLiteral(" Row name")).locked().chars(20);
    // A typed total goes into the entry but leaves the months as they are; only the spreading
    // buttons carry it over to them. Until then leave() can report it as not spread.
    cols << ui::GridColumn(QStringLiteral("mt"), QStringLiteral(" Total"), kAmount).chars(10).onLeave([this](int row) {
        CashEntryRow& r = entry_.rows[grid_->value(row, QStringLiteral("idx")).toInt()];
        r.mt = grid_->value(row, QStringLiteral("mt")).toDouble();
        changed_ = true;
        fitMonths();
    });
    const QStringList names = calendar.isValid() ? calendar.timingNames() : QStringList();
    for (int m = 1; m <= 12; ++m)
        cols << ui::GridColumn(monthField(m), QLatin1Char(' ') + names.value(m - 1), kAmount).chars(8).onLeave([this, m](int row) {
            // A typed month wins over a typed total: the total becomes the sum of the months
            // again, and the line is redrawn to show it.
            CashEntryRow& r = entry_.rows[grid_->value(row, QStringLiteral("idx")).toInt()];
            r.m[m - 1] = grid_->value(row, monthField(m)).toDouble();
            r.mt = r.monthSum();
            changed_ = true;
            refreshLine(row);
        });
    grid_->setColumns(cols);
    // The lock text comes from the entry, where an empty text marks an open row; leave() reads it
    // the same way.
    grid_->setLineLock(QStringLiteral("Interest rows"), [this](int row) {
        return entry_.rows[grid_->value(row, QStringLiteral("idx")).toInt()].lock;
    });
    const QColor shade(shell::redOf(s.g.gblgdark), shell::greenOf(s.g.gblgdark), shell::blueOf(s.g.gblgdark));
    grid_->setLineBackground([this, shade](int row) -> QVariant {
        return entry_.rows[grid_->value(row, QStringLiteral("idx")).toInt()].level1 ? QVariant(shade) : QVariant(QColor(Qt::white));
    });
    grid_->verticalHeader()->hide();

    QList<ui::GridRow> rows;
    // The index i is stored as idx, so entry_.rows must not be reordered or shortened while the
    // grid lives, or edits would land on another row.
    for (int i = 0; i < entry_.rows.size(); ++i) {
        const CashEntryRow& r = entry_.rows[i];
        ui::GridRow g = grid_->blankRow();
        g[0] = i;
        g[1] = r.cname;
        g[2] = r.mt;
        g[3] = r.nyear;
        for (int m = 1; m <= 12; ++m)
            g[3 + m] = r.m[m - 1];
        rows << g;
    }
    // The filter reads the year list at the moment it runs, so a change of year shows only after
    // refilter(). With a first year of 2020, index 2 lets through the rows of 2022.
    grid_->setFilter([this](const ui::GridRow& g) { return g.at(3).toInt() == entry_.firstYear + years_->currentIndex(); });
    grid_->setRows(rows);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_);
    // The row names stay in place while the months scroll; the screen opens
    // as wide as the months need, as far as the desktop allows, and the
    // months narrow to fit it where their figures leave room.
    grid_->freezeColumns(1);
    const QMargins margins = layout->contentsMargins();
    // The room is what the widest screen leaves after the margins and the whole grid, with the
    // widths of columns 1 onwards given back. With 1200 wide, margins of 20, a grid of 1300 and
    // 1100 of it in those columns, the room is 980.
    monthRoom_ = widestWidth() - margins.left() - margins.right() - grid_->fullWidth();
    for (int c = 1; c < grid_->columnCount(); ++c)
        monthRoom_ += grid_->columnWidth(c);
    // Must come before resize(), which takes the grid's width after the columns have been fitted.
    fitMonths();
    resize(std::min(widestWidth(), margins.left() + margins.right() + grid_->fullWidth()), 660);

    // Connected only after the list is filled, since adding the first item already changes the
    // current index. The list counts from 0 and chooseYear() from 1.
    connect(years_, &QComboBox::currentIndexChanged, this, [this](int i) { chooseYear(i + 1); });
    connect(proportion_, &QPushButton::clicked, this, [this] { proportionTotal(); });
    connect(addTotal_, &QPushButton::clicked, this, [this] { addTotalToEachMonth(); });
    connect(exit_, &QPushButton::clicked, this, [this] { leave(); });
    // Sets the shared period to the first plan year, the one the list starts on; chooseYear()
    // keeps the two in step afterwards.
    if (calendar.isValid() && entry_.firstYear > 0)
        fixedassets::setDepnPeriod(s.g, calendar, 1);
    showYear();
}

void CashEntryScreen::chooseYear(int q)
{
    // When called from code the list is moved first, and its signal calls this method again with
    // the same q. The second call finds the index equal and does the work, so it is done once.
    if (years_->currentIndex() != q - 1) {
        years_->setCurrentIndex(q - 1); // comes back here through the signal
        return;
    }
    const store::PlanCalendar calendar = store::PlanCalendar::fromDatabase(s_.db);
    if (calendar.isValid())
        fixedassets::setDepnPeriod(s_.g, calendar, q);
    showYear();
}

void CashEntryScreen::showYear()
{
    grid_->refilter();
    // Starts on the first shown line in column 1, the total, because column 0 holds the locked row
    // name.
    if (grid_->shownCount() > 0)
        grid_->goToPosition(0, 1);
}

int CashEntryScreen::positionOf(int nglid) const
{
    // Three numberings meet here: the position among the shown lines, the grid row behind it, and
    // idx, the place in the entry.
    for (int p = 0; p < grid_->shownCount(); ++p)
        if (entry_.rows[grid_->value(grid_->shownRow(p), QStringLiteral("idx")).toInt()].nglid == nglid)
            return p;
    return -1;
}

// Copies the entry's figures to the grid line, so the entry must be changed before this is called.
void CashEntryScreen::refreshLine(int row)
{
    const CashEntryRow& r = entry_.rows[grid_->value(row, QStringLiteral("idx")).toInt()];
    grid_->setValue(row, QStringLiteral("mt"), r.mt);
    for (int m = 1; m <= 12; ++m)
        grid_->setValue(row, monthField(m), r.m[m - 1]);
    fitMonths();
}

// A figure wider than its column widens it: the screen keeps its size and
// the months scroll under the row names.
void CashEntryScreen::fitMonths() { grid_->shareWidth(1, grid_->columnCount() - 1, monthRoom_); }

// Null when there is no current line or its lock refuses the edit. The pointer goes straight into
// entry_.rows, so changes through it are what leave() saves.
CashEntryRow* CashEntryScreen::currentEntry()
{
    const int row = grid_->currentRow();
    if (row < 0 || !grid_->checkUnlocked(row))
        return nullptr;
    return &entry_.rows[grid_->value(row, QStringLiteral("idx")).toInt()];
}

void CashEntryScreen::proportionTotal()
{
    if (CashEntryRow* r = currentEntry()) {
        r->proportionTotal();
        refreshLine(grid_->currentRow());
        changed_ = true;
    }
}

void CashEntryScreen::addTotalToEachMonth()
{
    if (CashEntryRow* r = currentEntry()) {
        r->addTotalToEachMonth();
        refreshLine(grid_->currentRow());
        changed_ = true;
    }
}

bool CashEntryScreen::leave()
{
    if (left_)
        return true;
    if (changed_) {
        QStringList unspread;
        // Locked rows are left out, as the user could not have typed their totals.
        for (const CashEntryRow& r : entry_.rows)
            if (r.lock.isEmpty() && r.totalNotSpread())
                unspread << QStringLiteral("%1 %2").arg(r.cname.trimmed()).arg(r.nyear);
        if (!unspread.isEmpty() &&
            !ui::askYesNo(this, QStringLiteral("Totals not spread"),
                          QStringLiteral("The totals of these rows were typed but not spread over the months, so they "
                                         "will not be kept:\n%1\n\nLeave the screen?")
                              .arg(unspread.join(u'\n'))))
            return false;
        // A failed save returns before left_ is set, so the screen stays open with the entry and
        // the change mark intact, and leaving can be tried again.
        try {
            saveCashEntry(s_.db, entry_);
        } catch (const Error& e) {
            ui::showError(this, e);
            return false;
        }
    }
    // Set before accept(), so that a close event coming after it passes without a second question
    // or save.
    left_ = true;
    accept();
    return true;
}

void CashEntryScreen::closeEvent(QCloseEvent* e)
{
    if (left_ || leave())
        e->accept();
    else
        e->ignore();
}

// A cancel takes the same way out as Exit, so it saves the typed figures and can be held back by
// the question about totals.
void CashEntryScreen::reject()
{
    leave();
}

} // namespace tv::engine::screens
