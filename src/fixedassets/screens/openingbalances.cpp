/*
 * Keeps the balances of every band in one grid and shows one band at a time through a filter on
 * band_, so changing band needs no fresh load of the amounts. load() fills the grid, showBand()
 * sets band_, repaints the buttons and refilters, and save() stores the rows on show. A band
 * change and an import are both refused while an edit is open.
 */
#include "fixedassets/screens/openingbalances.h"

#include "session/session.h"
#include "store/database.h"
#include "ui/registry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tv::fixedassets::screens {

namespace {
const ui::TargetRegistration reg(QStringLiteral("openbal"), [](shell::Session& s, QWidget* parent) {
    OpeningBalancesScreen w(s, parent);
    w.run();
});
// The order matters: load() builds its rows by position in this order, and the grid's filter reads
// nband as item 1.
const QStringList kFields{"nglid", "nband", "norder", "cname", "amount", "chg"};
const char* kTrialBalanceImport = "importtb";
} // namespace

OpeningBalancesScreen::OpeningBalancesScreen(shell::Session& s, QWidget* parent)
    : ui::EditScreen(s, parent, QStringLiteral("openbal"), QStringLiteral("Opening balances"))
{
    auto* bands = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        const int b = kOpeningBands[i];
        bandButton[i] = commandButton(bandName(s.db, b), QStringLiteral("band%1").arg(b));
        chooser(bandButton[i]);
        connect(bandButton[i], &QPushButton::clicked, this, [this, b] { showBand(b); });
        bands->addWidget(bandButton[i]);
    }
    bands->addStretch();
    bandBox = new QLineEdit(this);
    bandBox->setReadOnly(true);
    bandBox->setObjectName("bandname");
    grid = new ui::GridEditor(kFields, this);
    grid->setObjectName("balances");
    grid->setColumns({
        ui::GridColumn("cname", " Ledger", ui::CellMask::text(20)).chars(22).locked(),
        ui::GridColumn("amount", " Amount", ui::CellMask::number("999,999,999")),
    });
    grid->setIdField("nglid");
    grid->setChangedField("chg");
    // The rows come from loadOpeningBalances(), so the user may change amounts here but neither
    // add nor remove a ledger.
    grid->setAppendable(false);
    grid->setDeletable(false);
    // band_ is read each time the filter runs, so showBand() has to set it before calling
    // refilter().
    grid->setFilter([this](const ui::GridRow& r) { return r.at(1).toInt() == band_; });
    grid->bindScreen(this);
    importButton = commandButton(QStringLiteral("  Import data"), QStringLiteral("import"));
    connect(importButton, &QPushButton::clicked, this, [this] { importData(); });
    // An import replaces typed amounts: offered only while nothing waits for Save.
    chooser(importButton);
    importButton->setVisible(ui::hasTarget(QString::fromLatin1(kTrialBalanceImport)));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(helpButton(10));
    bottom->addWidget(importButton);
    bottom->addWidget(commandRow(), 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(bands);
    v->addWidget(bandBox);
    v->addWidget(grid, 1);
    v->addLayout(bottom);
    resize(560, 460);
    reload();
    showBand(6);
}

void OpeningBalancesScreen::paintButtons()
{
    for (int i = 0; i < 4; ++i) {
        const bool shown = kOpeningBands[i] == band_;
        bandButton[i]->setStyleSheet(QStringLiteral("QPushButton { background: %1; }")
                                         .arg(shown ? QColor(177, 222, 235).name() : QColor(213, 237, 244).name()));
    }
}

// Does nothing while an edit is open: save() takes just the rows on show, so a change of band at
// that point would leave the typed amounts out of the save.
void OpeningBalancesScreen::showBand(int band)
{
    if (editing())
        return;
    band_ = band;
    paintButtons();
    bandBox->setText(bandName(s_.db, band));
    grid->refilter();
    grid->goToPosition(0, Amount);
}

void OpeningBalancesScreen::load()
{
    QList<ui::GridRow> rows;
    for (const OpeningBalance& b : loadOpeningBalances(s_.db))
        rows << ui::GridRow{b.nglid, b.band, b.norder, b.name, b.amount, false};
    grid->setRows(rows);
}

// Stores each row on show, changed or not, with band_ as its band. That is right only because the
// filter lets through no other band.
void OpeningBalancesScreen::save()
{
    QList<OpeningBalance> rows;
    for (int r : grid->shownRows())
        rows << OpeningBalance{grid->value(r, "nglid").toInt(), band_, grid->value(r, "norder").toInt(), grid->value(r, "cname").toString(),
                               grid->value(r, "amount").toDouble()};
    saveOpeningBalances(s_.db, rows);
}

void OpeningBalancesScreen::importData()
{
    // The editing() test comes first, so the import does not open over unsaved amounts. When the
    // target does not open, the grid keeps its rows.
    if (editing() || !ui::openTarget(QString::fromLatin1(kTrialBalanceImport), s_, this))
        return;
    reload();
    grid->goToPosition(0, Amount);
}

} // namespace tv::fixedassets::screens
