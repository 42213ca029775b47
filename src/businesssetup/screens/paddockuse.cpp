/*
 * Gives paddocks to crop and pasture enterprises, one year at a time, in a grid. The constructor
 * reads the whole allocation into use_; choosing a year chooses an enterprise, choosing an
 * enterprise fills the grid, and a click alters use_ in memory alone. The allocation reaches the
 * database in leave(), which closeEvent() calls, and that is why both the Exit button and reject()
 * go through close().
 */
#include "businesssetup/screens/paddockuse.h"

#include "session/session.h"
#include "store/database.h"
#include "store/error.h"
#include "ui/fields.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tv::businesssetup::screens {

namespace {

void openSelection(shell::Session& s, QWidget* parent)
{
    PaddockSelectionScreen w(s, parent);
    w.run();
}

// The launchers hand the enterprise type over in gentemp; the screen shows
// crops and pastures together whichever of them opens it.
void launch(shell::Session& s, QWidget* parent, const QString& type)
{
    // The type is committed before the screen opens; if that fails, the error is shown and the
    // screen is not opened at all.
    try {
        store::Transaction t(s.db, store::Transaction::LeavesChangeFlag);
        s.db.exec(QStringLiteral("UPDATE gentemp SET cptype = ?"), {type});
        t.commit();
    } catch (const Error& e) {
        ui::showError(parent, e);
        return;
    }
    openSelection(s, parent);
}

const ui::TargetRegistration regScreen(QStringLiteral("selectpaddock"), openSelection);
const ui::TargetRegistration regCrop(QStringLiteral("croppadd"),
                                     [](shell::Session& s, QWidget* p) { launch(s, p, QStringLiteral("C")); });
const ui::TargetRegistration regPasture(QStringLiteral("pastpadd"),
                                        [](shell::Session& s, QWidget* p) { launch(s, p, QStringLiteral("P")); });

// kOwn colours a paddock held by the chosen enterprise, kSameType one held by another enterprise
// with the same lorp; see paintRow().
const QColor kOwn(105, 222, 125);
const QColor kSameType(213, 237, 244);

} // namespace

PaddockSelectionScreen::PaddockSelectionScreen(shell::Session& s, QWidget* parent)
    : ui::Screen(s, parent, QStringLiteral("selectpaddock"), QStringLiteral("Select paddocks"))
{
    heading = new QLabel(QStringLiteral("Crop and Pasture"), this);
    noPaddocks = new QLabel(QStringLiteral("Paddocks have not been set up yet"), this);
    noEnterpriseYears = new QLabel(QStringLiteral("Select enterprises for years"), this);
    noPaddocks->hide();
    noEnterpriseYears->hide();
    year = new QComboBox(this);
    year->setObjectName("year");
    year->setMaxVisibleItems(10);
    enterprise = new QComboBox(this);
    enterprise->setObjectName("enterprise");
    auto* yearLabel = new QLabel(QStringLiteral("Year"), this);
    auto* entLabel = new QLabel(QStringLiteral("Enterprise"), this);

    grid = new QTableWidget(0, 4, this);
    grid->setObjectName("grid");
    grid->setHorizontalHeaderLabels({QStringLiteral(" Paddock name"), QStringLiteral(" Usable size"), QStringLiteral(" Used"),
                                     QStringLiteral(" Enterprise")});
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setVisible(false);
    grid->horizontalHeader()->setSectionResizeMode(Enterprise, QHeaderView::Stretch);
    grid->setColumnWidth(Name, 180);
    // Clicks in the other columns just move the cell cursor.
    connect(grid, &QTableWidget::cellClicked, this, [this](int row, int col) {
        if (col == Used)
            clickUsed(row);
    });
    areaBox = new QLineEdit(this);
    areaBox->setObjectName("area");
    areaBox->setReadOnly(true);
    areaBox->setAlignment(Qt::AlignRight);

    exitButton = commandButton(QStringLiteral("Exit"), QStringLiteral("exit"));
    connect(exitButton, &QPushButton::clicked, this, [this] { close(); });

    auto* choosers = new QHBoxLayout;
    choosers->addWidget(yearLabel);
    choosers->addWidget(year);
    choosers->addWidget(entLabel);
    choosers->addWidget(enterprise, 1);
    auto* bottom = new QHBoxLayout;
    auto* hint = new QLabel(QStringLiteral("Click on used column to select"), this);
    bottom->addWidget(hint);
    bottom->addStretch();
    bottom->addWidget(areaBox);
    bottom->addWidget(helpButton(13));
    bottom->addWidget(exitButton);
    auto* v = new QVBoxLayout(this);
    v->addWidget(heading);
    v->addWidget(noPaddocks);
    v->addWidget(noEnterpriseYears);
    v->addLayout(choosers);
    v->addWidget(grid);
    v->addLayout(bottom);
    resize(640, 520);

    // The area and size rows of every plan year are kept whatever follows.
    try {
        // The rows are committed before the allocation is read, so use_ already includes them. On
        // an error the screen carries on with a default PaddockUse.
        store::Transaction t(s.db, store::Transaction::LeavesChangeFlag);
        prepareYearRows(s.db);
        t.commit();
        use_ = loadPaddockUse(s.db);
    } catch (const Error& e) {
        ui::showError(this, e);
        use_ = PaddockUse();
    }

    if (use_.state != PaddockUse::State::Ready) {
        const bool none = use_.state == PaddockUse::State::NoPaddocks;
        noPaddocks->setVisible(none);
        noEnterpriseYears->setVisible(!none);
        heading->hide();
        // The element type is spelled out because the list mixes pointers to different widget
        // classes.
        for (QWidget* w : std::initializer_list<QWidget*>{year, enterprise, yearLabel, entLabel, grid, areaBox, hint})
            w->hide();
        setFixedHeight(none ? 99 : 72);
        return;
    }
    for (int y : use_.years)
        year->addItem(QString::number(y), y);
    // activated is raised by the user and not by setCurrentIndex(), so chooseYear() and
    // chooseEnterprise() can set the boxes without being called again. For the same reason the
    // first year is chosen by hand below.
    connect(year, &QComboBox::activated, this, [this](int i) { chooseYear(year->itemData(i).toInt()); });
    connect(enterprise, &QComboBox::activated, this, [this](int i) { chooseEnterprise(enterprise->itemData(i).toInt()); });
    if (!use_.years.isEmpty())
        chooseYear(use_.years.first());
}

void PaddockSelectionScreen::chooseYear(int y)
{
    // Set before the calls below, since fillEnterprises() and chooseEnterprise() both read it.
    year_ = y;
    year->setCurrentIndex(year->findData(y));
    fillEnterprises();
    const int first = firstEnterpriseOf(use_, y);
    // A year with no enterprise passes -1, which empties the grid.
    chooseEnterprise(first > 0 ? first : -1);
}

void PaddockSelectionScreen::fillEnterprises()
{
    enterprise->clear();
    for (const EnterpriseYear& e : enterprisesOffered(use_, year_))
        enterprise->addItem(e.cname, e.entid);
    // A combo box selects its first item when it is filled from empty; this undoes that, so no
    // name is shown before chooseEnterprise() has settled on one.
    enterprise->setCurrentIndex(-1);
}

void PaddockSelectionScreen::chooseEnterprise(int entid)
{
    // An id counts only if its enterprise belongs to the year on show. With year_ 2024, an id
    // whose nyear is 2025 gives chosen_ -1, a blank box and an empty grid, just as an unknown id
    // does.
    const EnterpriseYear* e = entid > 0 ? use_.enterprise(entid) : nullptr;
    chosen_ = e && e->nyear == year_ ? entid : -1;
    enterprise->setCurrentIndex(chosen_ > 0 ? enterprise->findData(chosen_) : -1);
    showRows();
}

void PaddockSelectionScreen::showRows()
{
    // Dropping to no rows first discards the old cells, so nothing of the last enterprise remains
    // when the new one has fewer rows or none.
    grid->setRowCount(0);
    shown_.clear();
    if (chosen_ > 0)
        shown_ = use_.rowsOf(year_);
    grid->setRowCount(int(shown_.size()));
    // shown_ links a grid row to its place in use_.rows. paintRow() and clickUsed() look rows up
    // through it, so it must be filled in the same order as the grid.
    for (int r = 0; r < shown_.size(); ++r) {
        const PaddockYear& p = use_.rows[shown_[r]];
        grid->setItem(r, Name, new QTableWidgetItem(p.cname));
        auto* usable = new QTableWidgetItem(ui::formatNumber(p.usable, 2));
        usable->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(r, Usable, usable);
        grid->setItem(r, Used, new QTableWidgetItem());
        grid->setItem(r, Enterprise, new QTableWidgetItem());
        // Comes after the Used and Enterprise cells are in place, because paintRow() uses them
        // without testing for null.
        paintRow(r);
    }
    if (!shown_.isEmpty())
        grid->setCurrentCell(0, Name);
    areaBox->setText(ui::formatNumber(allocatedArea(use_, year_, chosen_), 2));
}

void PaddockSelectionScreen::paintRow(int r)
{
    const PaddockYear& p = use_.rows[shown_[r]];
    grid->item(r, Used)->setText(p.allocated ? QStringLiteral("Y") : QStringLiteral("N"));
    QTableWidgetItem* ent = grid->item(r, Enterprise);
    ent->setText(p.entname);
    const EnterpriseYear* chosen = use_.enterprise(chosen_);
    QColor c = Qt::white;
    // The chosen enterprise's own paddocks are tested first: they share its lorp too, so in the
    // other order they would get the kSameType colour. Unallocated rows stay white.
    if (p.allocated && p.entid > 0 && p.entid == chosen_)
        c = kOwn;
    else if (p.allocated && chosen && p.lorp == chosen->lorp)
        c = kSameType;
    ent->setBackground(c);
}

void PaddockSelectionScreen::clickUsed(int gridRow)
{
    if (chosen_ <= 0 || gridRow < 0 || gridRow >= shown_.size())
        return;
    // After a change each row is painted again from use_, not just the clicked one, so an effect
    // on another row shows as well.
    if (toggleAllocation(use_, shown_[gridRow], chosen_))
        for (int r = 0; r < shown_.size(); ++r)
            paintRow(r);
    areaBox->setText(ui::formatNumber(allocatedArea(use_, year_, chosen_), 2));
    grid->setCurrentCell(gridRow, Used);
}

// Stores use_ as it stands, whether or not anything was clicked. left_ is set after the commit, so
// a failed attempt keeps the screen open and the next close tries again.
bool PaddockSelectionScreen::leave()
{
    try {
        store::Transaction t(s_.db);
        savePaddockUse(s_.db, use_);
        t.commit();
    } catch (const Error& e) {
        ui::warn(this, windowTitle(),
                 e.text() + QStringLiteral("\n\nThe allocation was not stored; the screen stays open."));
        return false;
    }
    left_ = true;
    return true;
}

void PaddockSelectionScreen::closeEvent(QCloseEvent* e)
{
    // Once the allocation has been stored, a further close event is accepted without storing it a
    // second time.
    if (left_ || leave())
        e->accept();
    else
        e->ignore();
}

// In a Qt dialog Escape ends in reject(), which by itself hides the dialog without a close event;
// going through close() makes sure the allocation is stored first.
void PaddockSelectionScreen::reject() { close(); }

} // namespace tv::businesssetup::screens
