/*
 * Edits the sizes and the arable area of one plan year, writing each accepted change in its own
 * transaction. chooseYear() sets year_, and showYear() reads that year into rows_ and fills the
 * widgets. sizeEdited() and arableEdited() store a value or put the stored one back, then call
 * updateTotals(). Grid row r stands for rows_[r], and filling_ is raised whenever code rather than
 * the user writes the cells.
 */
#include "businesssetup/screens/enterprisesizesbyyear.h"

#include "businesssetup/paddockuse.h"
#include "session/session.h"
#include "store/database.h"
#include "store/error.h"
#include "ui/cellmask.h"
#include "ui/fields.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tv::businesssetup::screens {

namespace {
const ui::TargetRegistration reg(QStringLiteral("allocatepaddock"), [](shell::Session& s, QWidget* parent) {
    YearSizesScreen w(s, parent);
    w.run();
});
} // namespace

YearSizesScreen::YearSizesScreen(shell::Session& s, QWidget* parent)
    : ui::Screen(s, parent, QStringLiteral("allocatepaddock"), QStringLiteral("Allocate sizes to enterprises"))
{
    year = new QComboBox(this);
    year->setObjectName("year");
    grid = new QTableWidget(0, 3, this);
    grid->setHorizontalHeaderLabels({QStringLiteral(" Enterprise"), QStringLiteral(" Size"), QStringLiteral(" Type")});
    grid->verticalHeader()->setVisible(false);
    grid->horizontalHeader()->setSectionResizeMode(Enterprise, QHeaderView::Stretch);
    grid->setMinimumWidth(440); // a twenty-character name beside its size and type
    auto* masks = new ui::CellMaskDelegate(grid);
    masks->setMask(Size, ui::CellMask::number(QStringLiteral("999,999"), false));
    grid->setItemDelegate(masks);
    // cellChanged is also emitted when code sets an item or its text. Without the filling_ test,
    // showYear() would store the sizes again while loading them, and sizeEdited() would call
    // itself when it reformats the cell.
    connect(grid, &QTableWidget::cellChanged, this, [this](int row, int col) {
        if (!filling_ && col == Size)
            sizeEdited(row);
    });
    arable = new ui::NumberEdit(0, false, this);
    arable->setObjectName("arable");
    connect(arable, &QLineEdit::editingFinished, this, [this] { arableEdited(); });
    total = new QLineEdit(this);
    remaining = new QLineEdit(this);
    for (QLineEdit* e : {total, remaining}) {
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
    }
    auto* exit = commandButton(QStringLiteral("Exit"), QStringLiteral("exit"));
    connect(exit, &QPushButton::clicked, this, [this] { close(); });

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Year"), this));
    top->addWidget(year);
    top->addStretch();
    auto* boxes = new QFormLayout;
    boxes->addRow(QStringLiteral("Total arable area"), arable);
    boxes->addRow(QStringLiteral("Total"), total);
    boxes->addRow(QStringLiteral("Remaining"), remaining);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(exit);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(grid);
    v->addLayout(boxes);
    v->addLayout(buttons);

    // Every plan year gets its area row and a size row per crop and pasture.
    try {
        // If this fails, the message is shown and the screen carries on with the rows that are
        // already stored.
        store::Transaction t(s.db, store::Transaction::LeavesChangeFlag);
        prepareYearRows(s.db);
        t.commit();
    } catch (const Error& e) {
        ui::showError(this, e);
    }
    const auto g = s.db.rows(QStringLiteral("SELECT firstyear, lastyear FROM general LIMIT 1"));
    const int first = g.isEmpty() ? 0 : g.first().value("firstyear").toInt();
    const int last = g.isEmpty() ? 0 : g.first().value("lastyear").toInt();
    // Both ends are included: 2021 to 2023 gives three entries. When general has no row, first and
    // last are both 0, and the test on first keeps a year 0 out of the list.
    for (int y = first; y <= last && first > 0; ++y)
        year->addItem(QString::number(y), y);
    // activated comes only from a choice by the user, so setCurrentIndex() in chooseYear() does
    // not lead back here.
    connect(year, &QComboBox::activated, this, [this](int i) { chooseYear(year->itemData(i).toInt()); });
    chooseYear(first);
}

void YearSizesScreen::chooseYear(int y)
{
    year_ = y;
    // A year that is not in the list gives index -1, which leaves the box with no selection.
    year->setCurrentIndex(year->findData(y));
    showYear();
}

void YearSizesScreen::showYear()
{
    // Raised before the first item is set and lowered only after the last, so loading a year
    // stores nothing.
    filling_ = true;
    rows_ = sizesOfYear(s_.db, year_);
    grid->setRowCount(0);
    grid->setRowCount(int(rows_.size()));
    for (int r = 0; r < rows_.size(); ++r) {
        auto* name = new QTableWidgetItem(rows_[r].entname);
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        auto* sz = new QTableWidgetItem(ui::formatNumber(rows_[r].nsize, 0));
        sz->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* type = new QTableWidgetItem(rows_[r].lorpname);
        type->setFlags(type->flags() & ~Qt::ItemIsEditable);
        grid->setItem(r, Enterprise, name);
        grid->setItem(r, Size, sz);
        grid->setItem(r, Type, type);
    }
    // Must be set before updateTotals(), which reads the area back from this box to work out what
    // remains.
    arable->setText(ui::formatNumber(yearArea(s_.db, year_), 0));
    filling_ = false;
    updateTotals();
}

// Works in the order check, store, remember, reformat. If any step throws, the cell returns to the
// size in rows_: a row holding 120 that is given text which is not a number shows the message and
// then 120 again.
void YearSizesScreen::sizeEdited(int row)
{
    if (row < 0 || row >= rows_.size())
        return;
    const auto v = ui::readTypedNumber(grid->item(row, Size)->text(), store::fieldRange(QStringLiteral("entsize"), QStringLiteral("nsize")).notNegative());
    try {
        if (!v)
            throw Error(QStringLiteral("A size must be a whole number from 0 to 999,999."));
        store::Transaction t(s_.db);
        setYearSize(s_.db, rows_[row].rid, *v);
        t.commit();
        // Changed only after the commit, so that rows_ keeps the stored size for the error path
        // and for the totals.
        rows_[row].nsize = int(*v);
        filling_ = true;
        grid->item(row, Size)->setText(ui::formatNumber(rows_[row].nsize, 0));
        filling_ = false;
    } catch (const Error& e) {
        ui::showError(this, e);
        filling_ = true;
        grid->item(row, Size)->setText(ui::formatNumber(rows_[row].nsize, 0));
        filling_ = false;
    }
    updateTotals();
}

// The arable-area box loses the focus as the screen is torn down; by then
// the rows it would total are gone, so it no longer answers.
YearSizesScreen::~YearSizesScreen() { arable->disconnect(this); }

// Stores the area for year_, the year on show.
void YearSizesScreen::arableEdited()
{
    const auto v = arable->value();
    try {
        if (!v)
            throw Error(QStringLiteral("The total arable area must be a whole number from 0 to 999,999."));
        store::Transaction t(s_.db);
        setYearArea(s_.db, year_, *v);
        t.commit();
    } catch (const Error& e) {
        ui::showError(this, e);
        // No member remembers the last good area, unlike the sizes in rows_, so it is read again
        // from the database.
        arable->setText(ui::formatNumber(yearArea(s_.db, year_), 0));
    }
    updateTotals();
}

// Adds up rows_ rather than the cells, so text that was refused never counts. Remaining may go
// below zero: an area of 500 with sizes of 200 and 350 gives a total of 550 and -50 remaining. An
// area box without a readable number counts as 0.
void YearSizesScreen::updateTotals()
{
    int sum = 0;
    for (const YearSize& r : rows_)
        sum += r.nsize;
    total->setText(ui::formatNumber(sum, 0));
    remaining->setText(ui::formatNumber(arable->value().value_or(0) - sum, 0));
}

} // namespace tv::businesssetup::screens
