/*
 * Lets the user spread cost items over enterprises as whole percentages, in a grid with items down
 * and enterprises across. Everything works on one in-memory sheet loaded at opening: choosing a
 * page or asset row refills the grid from it, and an edit goes into it and is read back. The
 * database is written when the screen is left, whichever way that happens. A flag marks changes
 * the code itself makes to the grid, so they aren't taken for typing.
 */
#include "margins/screens/allocationscreen.h"

#include "session/session.h"
#include "store/error.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tv::margins::screens {

namespace {

// The screen lives on the stack for the length of run(), so its sheet is gone afterwards and the
// next opening reads the shares afresh.
const ui::TargetRegistration reg(QStringLiteral("assetallocation"), [](shell::Session& s, QWidget* parent) {
    AllocationScreen w(s, parent);
    w.run();
});

} // namespace

AllocationScreen::AllocationScreen(shell::Session& s, QWidget* parent)
    : ui::Screen(s, parent, QStringLiteral("assetallocation"), QStringLiteral("Allocation of costs to enterprise Net margins"))
{
    setCloseBox(true);
    sheet_ = loadAllocations(s.db);

    auto* pages = new QHBoxLayout;
    auto* group = new QButtonGroup(this);
    assetsOption = new QRadioButton(QStringLiteral("Assets"), this);
    overheadsOption = new QRadioButton(QStringLiteral("Overheads"), this);
    privateOption = new QRadioButton(QStringLiteral("Private expenses"), this);
    for (QRadioButton* b : {assetsOption, overheadsOption, privateOption}) {
        group->addButton(b);
        pages->addWidget(b);
    }
    pages->addStretch();
    assetsOption->setChecked(true);
    // Uses clicked, which setChecked() doesn't emit, so choosePage() can set the buttons itself
    // without being called again.
    connect(assetsOption, &QRadioButton::clicked, this, [this] { choosePage(AssetShare); });
    connect(overheadsOption, &QRadioButton::clicked, this, [this] { choosePage(OverheadShare); });
    connect(privateOption, &QRadioButton::clicked, this, [this] { choosePage(PrivateShare); });

    rowLabel = new QLabel(QStringLiteral("Cashflow row"), this);
    rowList = new QComboBox(this);
    // Each entry carries its chart row number as item data; chooseAssetRow() reads it back from
    // there, not from the list position.
    for (const auto& [nglid, name] : sheet_.assetRows)
        rowList->addItem(name, nglid);
    connect(rowList, &QComboBox::activated, this, [this](int i) { chooseAssetRow(i); });
    heading = new QLabel(QStringLiteral("Allocate usage for each row"), this);
    grid = new QTableWidget(0, 1 + int(sheet_.enterprises.size()), this);
    grid->setObjectName("grid");
    // The item's name and its total are the row header, so they stay in view
    // however far the enterprise columns scroll.
    QStringList heads{QStringLiteral("Total")};
    // Spaces become line breaks so that a name of several words fits a 70-pixel column.
    for (const AllocationEnterprise& e : sheet_.enterprises)
        heads << QString(e.name).replace(QLatin1Char(' '), QLatin1Char('\n'));
    grid->setHorizontalHeaderLabels(heads);
    grid->setColumnWidth(0, 52);
    for (int c = 1; c < grid->columnCount(); ++c)
        grid->setColumnWidth(c, 70);
    connect(grid, &QTableWidget::cellChanged, this, [this](int r, int c) { cellEdited(r, c); });

    zeroButton = commandButton(QStringLiteral("Zero all values"), QStringLiteral("zero"));
    exitButton = commandButton(QStringLiteral("Exit"), QStringLiteral("exit"));
    connect(zeroButton, &QPushButton::clicked, this, [this] { zeroAll(); });
    connect(exitButton, &QPushButton::clicked, this, [this] {
        if (leave())
            accept();
    });
    notice = new QLabel(QStringLiteral("Non-current asset rows have not been set up"), this);

    auto* rowLine = new QHBoxLayout;
    rowLine->addWidget(rowLabel);
    rowLine->addWidget(rowList);
    rowLine->addStretch();
    auto* commands = new QHBoxLayout;
    commands->addWidget(zeroButton);
    commands->addStretch();
    commands->addWidget(helpButton(36));
    commands->addWidget(exitButton);
    auto* v = new QVBoxLayout(this);
    v->addLayout(pages);
    v->addLayout(rowLine);
    v->addWidget(heading);
    v->addWidget(grid, 1);
    v->addWidget(notice);
    v->addLayout(commands);
    // Width grows by 72 pixels per enterprise up to a cap: three give 596, and from thirteen on
    // (1316) it stays at 1300.
    resize(std::min(1300, 380 + 72 * int(sheet_.enterprises.size())), 480);

    // Without asset rows the whole screen is closed to editing, overheads and private expenses
    // included; the notice and Exit remain. The early return leaves the grid unfilled.
    if (sheet_.assetRows.isEmpty()) {
        for (QWidget* w : std::initializer_list<QWidget*>{grid, heading, zeroButton})
            w->hide();
        for (QWidget* w : std::initializer_list<QWidget*>{assetsOption, overheadsOption, privateOption, rowList})
            w->setEnabled(false);
        resize(420, 120);
        return;
    }
    notice->hide();
    assetRow_ = sheet_.assetRows.first().first;
    fillGrid();
}

void AllocationScreen::fillGrid()
{
    // Setting items and texts emits cellChanged, and cellEdited() would store those values as if
    // typed; the flag stays up until the last row is done.
    filling_ = true;
    // Maps grid rows to positions in the sheet's items. showTotal() and cellEdited() rely on it,
    // so it must be renewed together with the grid's rows.
    shown_ = sheet_.page(kind_, assetRow_);
    grid->setRowCount(0);
    grid->setRowCount(int(shown_.size()));
    for (int r = 0; r < shown_.size(); ++r) {
        const AllocationItem& it = sheet_.items[shown_[r]];
        auto* total = new QTableWidgetItem;
        // The total is derived from the shares, so its cell can't be edited.
        total->setFlags(total->flags() & ~Qt::ItemIsEditable);
        total->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(r, 0, total);
        for (int c = 0; c < sheet_.enterprises.size(); ++c) {
            auto* cell = new QTableWidgetItem(QString::number(sheet_.share(it.kind, it.item, sheet_.enterprises[c].entid)));
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Column 0 holds the total, so enterprise c stands in column c + 1; cellEdited() takes
            // the 1 off again.
            grid->setItem(r, c + 1, cell);
        }
        showTotal(r);
    }
    filling_ = false;
}

// Writes to the cell in column 0 without testing for it, so fillGrid() must have placed that item
// first. The total is shown as it is and isn't held to 100.
void AllocationScreen::showTotal(int r)
{
    const AllocationItem& it = sheet_.items[shown_[r]];
    const int total = sheet_.total(it);
    grid->item(r, 0)->setText(QString::number(total));
    // The name and the total head the row, so both stay in view.
    grid->setVerticalHeaderItem(r, new QTableWidgetItem(QStringLiteral("%1   %2 %").arg(it.name).arg(total)));
}

void AllocationScreen::cellEdited(int r, int c)
{
    if (filling_ || c < 1 || r < 0 || r >= shown_.size())
        return;
    const AllocationItem& it = sheet_.items[shown_[r]];
    const int entid = sheet_.enterprises[c - 1].entid;
    const QString typed = grid->item(r, c)->text().trimmed();
    bool ok = typed.isEmpty(); // a cleared cell is no share
    // "25" gives 25 and a cleared cell 0, while "12.5" or "abc" fails to parse and leaves the
    // sheet unchanged.
    const int perc = ok ? 0 : typed.toInt(&ok);
    filling_ = true;
    if (ok)
        sheet_.setShare(it.kind, it.item, entid, perc); // stored as typed, any whole number
    // Rewritten from the sheet in both cases: a refused entry falls back to the stored share, and
    // "007" becomes 7. The flag keeps this from calling cellEdited() again.
    grid->item(r, c)->setText(QString::number(sheet_.share(it.kind, it.item, entid)));
    showTotal(r);
    filling_ = false;
    if (!ok)
        ui::warn(this, windowTitle(),
                 QStringLiteral("A share is a whole percentage, such as 25: \"%1\" cannot be used. The share stays at %2.")
                     .arg(typed)
                     .arg(sheet_.share(it.kind, it.item, entid)));
}

// The asset row isn't touched, so returning to the Assets page shows the row chosen before.
void AllocationScreen::choosePage(int kind)
{
    kind_ = kind;
    (kind == AssetShare ? assetsOption : kind == OverheadShare ? overheadsOption : privateOption)->setChecked(true);
    rowLabel->setVisible(kind == AssetShare);
    rowList->setVisible(kind == AssetShare);
    fillGrid();
}

void AllocationScreen::chooseAssetRow(int index)
{
    if (index < 0 || index >= rowList->count())
        return;
    // Needed for calls from code; after a user's choice the index is already set. It doesn't emit
    // activated, so there is no second call.
    rowList->setCurrentIndex(index);
    assetRow_ = rowList->itemData(index).toInt();
    fillGrid();
}

// Changes the sheet for the current page alone, and the database keeps the old shares until
// leave() stores them.
void AllocationScreen::zeroAll()
{
    if (!ui::askYesNo(this, QStringLiteral("Zero values"), QStringLiteral("Do you want to zero all values")))
        return;
    sheet_.zeroPage(kind_, assetRow_);
    fillGrid();
}

// May be called more than once while the screen closes; after a successful store the flag makes
// later calls return true without writing again. It is set after storing, so a failed attempt can
// be repeated, with the user's entries still in the sheet.
bool AllocationScreen::leave()
{
    if (left_)
        return true;
    try {
        storeAllocations(s_.db, sheet_);
    } catch (const Error& e) {
        ui::showError(this, e);
        return false;
    }
    left_ = true;
    return true;
}

void AllocationScreen::closeEvent(QCloseEvent* e)
{
    if (!leave()) {
        e->ignore();
        return;
    }
    e->accept();
}

// Backing out stores as well, so it isn't a way to discard edits; if storing fails the screen
// stays open.
void AllocationScreen::reject()
{
    if (leave())
        ui::Screen::reject();
}

} // namespace tv::margins::screens
