/*
 * One screen exports the rotations to a file, the other assigns palette numbers to crop and
 * pasture enterprises. The export runs as a chain of check, question and write, and any step that
 * fails or is declined ends it without the success notice. The colour screen keeps each grid
 * beside a list of entries with the same row order: clicks and typing change the entries, and
 * paint() redraws the grid from them. Nothing reaches the database until leave(), which Exit,
 * reject() and closeEvent() all pass through.
 */
#include "margins/screens/rotationscreens.h"

#include "margins/rotationexport.h"
#include "session/session.h"
#include "store/database.h"
#include "store/error.h"
#include "ui/cellmask.h"
#include "ui/fields.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tv::margins::screens {

namespace {

const ui::TargetRegistration regExport(QStringLiteral("exprotations"), [](shell::Session& s, QWidget* parent) {
    ExportRotationsScreen w(s, parent);
    w.run();
});

const ui::TargetRegistration regColour(QStringLiteral("colour"), [](shell::Session& s, QWidget* parent) {
    RotationColoursScreen w(s, parent);
    w.run();
});

QColor colourOf(int c) { return QColor(shell::redOf(c), shell::greenOf(c), shell::blueOf(c)); }


// A colour's number in the lists: at most two digits.
ui::CellMask colourMask() { return ui::CellMask::number(QStringLiteral("99"), false); }
} // namespace

ExportRotationsScreen::ExportRotationsScreen(shell::Session& s, QWidget* parent)
    : ui::Screen(s, parent, QStringLiteral("exprotations"), QStringLiteral("Export rotations to Excel"))
{
    setCloseBox(true);
    pathBox = new QLineEdit(defaultRotationExportPath(s.folder.exportDir()), this);
    exportButton = commandButton(QStringLiteral("   Export data"), QStringLiteral("export"));
    notice = new QLabel(QStringLiteral("Data has been exported"), this);
    notice->setStyleSheet(QStringLiteral("color: rgb(0,128,0); font-weight: bold;"));
    notice->hide();
    auto* exitButton = commandButton(QStringLiteral("Exit"), QStringLiteral("exit"));
    connect(exportButton, &QPushButton::clicked, this, [this] { exportData(); });
    connect(exitButton, &QPushButton::clicked, this, [this] { accept(); });
    // Once the path is edited the notice would no longer refer to the file that was written, so it
    // goes.
    connect(pathBox, &QLineEdit::textEdited, this, [this] { notice->hide(); });
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Export to directory and file name:"), this));
    v->addWidget(pathBox);
    auto* row = new QHBoxLayout;
    row->addWidget(exportButton);
    row->addWidget(notice);
    row->addStretch();
    row->addWidget(exitButton);
    v->addLayout(row);
    resize(560, 130);
}

void ExportRotationsScreen::exportData()
{
    // Hidden first, so that a notice from an earlier export does not remain when this one is
    // refused, declined or fails.
    notice->hide();
    const QString typed = pathBox->text().trimmed();
    // The check returns the reason for refusing as text; an empty text means the path can be used.
    if (const QString why = rotationExportPathProblem(s_.folder, typed); !why.isEmpty()) {
        ui::warn(this, QStringLiteral("Export rotations"), why);
        return;
    }
    // The resolved path serves the existence test and the question. exportRotations is given the
    // typed text, as the check was.
    const QString path = rotationExportPath(s_.folder, typed);
    if (QFileInfo::exists(path) &&
        !ui::askYesNo(this, QStringLiteral("Export rotations"),
                      QStringLiteral("The file %1 already exists. Do you want to replace it?").arg(QDir::toNativeSeparators(path))))
        return;
    try {
        exportRotations(s_.db, s_.folder, typed);
    } catch (const Error& e) {
        ui::showError(this, e);
        return;
    }
    notice->show();
}

RotationColoursScreen::RotationColoursScreen(shell::Session& s, QWidget* parent)
    : ui::Screen(s, parent, QStringLiteral("colour"), QStringLiteral("Rotation colours"))
{
    setCloseBox(false);
    auto makeGrid = [this] {
        auto* g = new QTableWidget(0, 2, this);
        g->setHorizontalHeaderLabels({QStringLiteral(" Enterprise"), QStringLiteral(" Select")});
        g->verticalHeader()->setVisible(false);
        g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        g->setColumnWidth(1, 60);
        auto* masks = new ui::CellMaskDelegate(g);
        masks->setMask(1, colourMask());
        g->setItemDelegate(masks);
        return g;
    };
    crops = makeGrid();
    pastures = makeGrid();
    // The grids are filled before cellChanged is connected, so adding the rows does not run the
    // handler for typed numbers. Crops have the numbers 1 to 11, pastures 12 to 16.
    fill(crops, cropEntries_, QStringLiteral("C"), 1, 11);
    fill(pastures, pastureEntries_, QStringLiteral("P"), 12, 16);
    connect(crops, &QTableWidget::cellClicked, this, [this](int r, int c) {
        if (c == 1)
            select(crops, r);
    });
    connect(pastures, &QTableWidget::cellClicked, this, [this](int r, int c) {
        if (c == 1)
            select(pastures, r);
    });
    // The handler connected here outlives this call. Its entries reference leads to one of the
    // screen's member lists, which is why it may be captured by reference, while the grid pointer
    // and the two limits are copied.
    auto typed = [this](QTableWidget* grid, QList<Entry>& entries, int first, int last) {
        connect(grid, &QTableWidget::cellChanged, this, [this, grid, &entries, first, last](int r, int c) {
            if (c != 1 || r >= entries.size())
                return;
            // Text that does not read as a number within the mask leaves the entry as it was, and
            // the repaint below puts the old number back in the cell.
            if (const auto n = ui::readTypedNumber(grid->item(r, 1)->text(), colourMask().range()))
                entries[r].colno = int(*n);
            paint(grid, entries, first, last);
        });
    };
    typed(crops, cropEntries_, 1, 11);
    typed(pastures, pastureEntries_, 12, 16);

    auto* palette = new QGridLayout;
    // Sixteen swatches in two rows of eight: number 8 lands in row 0, column 7, and number 9 in
    // row 1, column 0. The loop starts at 1 because k is both the colour's number and its index in
    // gc.
    for (int k = 1; k <= 16; ++k) {
        auto* b = new QPushButton(QString::number(k), this);
        b->setFixedSize(34, 26);
        b->setStyleSheet(QStringLiteral("background: %1;").arg(colourOf(s.g.gc[k]).name()));
        connect(b, &QPushButton::clicked, this, [this, k] { chooseColour(k); });
        swatches << b;
        palette->addWidget(b, (k - 1) / 8, (k - 1) % 8);
    }
    auto* exitButton = commandButton(QStringLiteral("Exit"), QStringLiteral("exit"));
    // The screen closes just when the numbers were stored; after a failed write it stays open with
    // the entries intact.
    connect(exitButton, &QPushButton::clicked, this, [this] {
        if (leave())
            accept();
    });
    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Crops"), this));
    left->addWidget(crops);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Pasture"), this));
    right->addWidget(pastures);
    lists->addLayout(left);
    lists->addLayout(right);
    auto* commands = new QHBoxLayout;
    commands->addLayout(palette);
    commands->addStretch();
    commands->addWidget(helpButton(32));
    commands->addWidget(exitButton);
    auto* v = new QVBoxLayout(this);
    v->addLayout(lists);
    v->addLayout(commands);
    resize(640, 420);
    exitButton->setFocus();
}

// Appends an entry and a grid row for each enterprise in the same step, so row r of the grid
// belongs to entries[r]. paint(), select() and the typing handler index by that rule, so sorting
// or removing grid rows alone would assign colours to the wrong enterprises.
void RotationColoursScreen::fill(QTableWidget* grid, QList<Entry>& entries, const QString& lorp, int first, int last)
{
    for (const QVariantMap& r :
         s_.db.rows(QStringLiteral("SELECT entid, cname, colno FROM entone WHERE lorp = ? ORDER BY rid"), {lorp})) {
        entries << Entry{r.value("entid").toInt(), r.value("colno").toInt()};
        const int row = grid->rowCount();
        grid->insertRow(row);
        auto* name = new QTableWidgetItem(r.value("cname").toString().trimmed());
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        grid->setItem(row, 0, name);
        grid->setItem(row, 1, new QTableWidgetItem);
    }
    paint(grid, entries, first, last);
}

void RotationColoursScreen::paint(QTableWidget* grid, const QList<Entry>& entries, int first, int last)
{
    // Changing an item's background or text emits cellChanged, whose handler calls paint() again;
    // blocking the grid's signals prevents that recursion.
    const QSignalBlocker block(grid);
    for (int r = 0; r < entries.size(); ++r) {
        // A crop with number 14, for example, takes gc[17] while its cell still reads 14. The
        // range test also keeps a stray stored number from being used as an index into gc.
        const int n = entries[r].colno;
        // A number outside the list's range shows white.
        grid->item(r, 0)->setBackground(colourOf(s_.g.gc[n >= first && n <= last ? n : 17]));
        grid->item(r, 1)->setText(QString::number(n));
    }
}

void RotationColoursScreen::chooseColour(int number)
{
    // Other numbers are ignored and the earlier choice stays. Since 0 cannot be chosen, chosen_ ==
    // 0 reliably means that no swatch has been pressed yet.
    if (number >= 1 && number <= 16)
        chosen_ = number;
}

void RotationColoursScreen::select(QTableWidget* grid, int row)
{
    if (chosen_ == 0)
        return; // no colour chosen yet: the number stays
    // The grid pointer decides the list here and the colour range below; any grid other than crops
    // counts as pastures.
    QList<Entry>& entries = grid == crops ? cropEntries_ : pastureEntries_;
    if (row < 0 || row >= entries.size())
        return;
    entries[row].colno = chosen_;
    paint(grid, entries, grid == crops ? 1 : 12, grid == crops ? 11 : 16);
}

bool RotationColoursScreen::leave()
{
    // Leaving can be asked for more than once, for instance by Exit and then a close event. After
    // one successful write the later calls just answer yes.
    if (left_)
        return true;
    try {
        store::Transaction t(s_.db);
        // The condition skips enterprises that already have the number. coalesce lets an empty
        // colno count as 0: compared directly, null <> 5 is not true in SQL, and the row would not
        // be updated.
        for (const QList<Entry>* list : {&cropEntries_, &pastureEntries_})
            for (const Entry& e : *list)
                s_.db.exec(QStringLiteral("UPDATE entone SET colno = ? WHERE entid = ? AND coalesce(colno, 0) <> ?"),
                           {e.colno, e.entid, e.colno});
        t.commit();
    } catch (const Error& e) {
        ui::showError(this, e);
        return false;
    }
    // Set after the commit, so a write that failed is tried again at the next attempt to leave.
    left_ = true;
    return true;
}

void RotationColoursScreen::closeEvent(QCloseEvent* e)
{
    // Ignoring the event keeps the window open, so the choices are not lost when they could not be
    // stored.
    if (!leave()) {
        e->ignore();
        return;
    }
    e->accept();
}

void RotationColoursScreen::reject()
{
    if (leave())
        ui::Screen::reject();
}

} // namespace tv::margins::screens
