/*
 * Maps outside price series to the business's enterprises in a grid and, on Save, generates prices
 * for the mapped lines and replaces the stored ones. The grid carries whole mapping lines, hidden
 * fields included: setLines() puts them in, a typed number is checked when its cell is left, and
 * line() turns a row back into a mapping line. The screen lists the crop names before the "Sheep"
 * names, so a number's size alone tells whether it means a crop series, and save() relies on that
 * order.
 */
#include "risk/screens/getprices2.h"

#include "platform/files.h"
#include "risk/percentileruns.h"
#include "session/session.h"
#include "store/error.h"
#include "ui/cellmask.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tv::risk::screens {

namespace {
// The order must match the values setLines() puts into each row. The fields num, num3 and lorp
// have no column, but they travel with the row so that line() can read them back for save().
const QStringList kFields{"num", "cnameqor", "num1", "cnameimport", "num2", "cname", "num3", "lorp"};
}

MappingGrid::MappingGrid(MappingScreen screen, QWidget* parent) : ui::GridEditor(kFields, parent), screen_(screen)
{
    const QStringList h = mappingHeaders(screen);
    QList<ui::GridColumn> cols;
    cols << ui::GridColumn("cnameqor", h[0]).locked().chars(20);
    cols << ui::GridColumn("num1", h[1], ui::CellMask::number("99999", false)).locked().chars(8);
    cols << ui::GridColumn("cnameimport", h[2]).locked().chars(20);
    // The check runs when the cell is left, on a copy of the line. Number and name are both
    // rewritten from that copy afterwards, so the two cells cannot disagree about the enterprise.
    cols << ui::GridColumn("num2", h[3], ui::CellMask::number("99999", false)).chars(8).onLeave([this](int row) {
        MappingRow l = line(row);
        QString refused = checkMappingNumber(screen_, list_, l, value(row, "num2").toInt());
        // The further check sees only a positive number that the first check let stand. Its
        // refusal sets the number to 0, which the saving loops treat as "not mapped".
        if (refused.isEmpty() && l.num2 > 0 && extra_) {
            refused = extra_(l.num2);
            if (!refused.isEmpty()) {
                l.num2 = 0;
                l.cname.clear();
            }
        }
        // The cells are settled before the message opens, so the grid already shows the outcome
        // while the user reads why.
        setValue(row, "num2", l.num2);
        setValue(row, "cname", l.cname);
        if (!refused.isEmpty())
            ui::warn(this, QStringLiteral("Checking number"), refused);
    });
    cols << ui::GridColumn("cname", h[4]).locked().chars(20);
    setColumns(cols);
    setIdField("num");
    setDeletable(false);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Typing stays off until setLines() supplies both the lines and the list to check against;
    // when loading fails the grid stays disabled.
    setEnabled(false);
}

void MappingGrid::setLines(const QList<MappingRow>& lines, const QList<MappingRow>& list)
{
    list_ = list;
    QList<ui::GridRow> rows;
    for (const MappingRow& l : lines)
        rows << ui::GridRow{l.num, l.cnameqor, l.num1, l.cnameimport, l.num2, l.cname, l.num3, l.lorp};
    setRows(rows);
    setEnabled(true);
}

MappingRow MappingGrid::line(int row) const
{
    MappingRow l;
    l.num = value(row, "num").toInt();
    l.cnameqor = value(row, "cnameqor").toString();
    l.num1 = value(row, "num1").toInt();
    l.cnameimport = value(row, "cnameimport").toString();
    l.num2 = value(row, "num2").toInt();
    l.cname = value(row, "cname").toString();
    l.num3 = value(row, "num3").toInt();
    l.lorp = value(row, "lorp").toString();
    // The grid holds no delete mark, so a line read back never carries one.
    l.ldelete = false;
    return l;
}

void MappingGrid::keyPressEvent(QKeyEvent* e)
{
    // The lines are the list's positions: the down arrow never adds one.
    if (e->key() == Qt::Key_Down && currentPosition() + 1 >= shownCount()) {
        // With 5 rows shown and the current position 4, 4 + 1 >= 5 holds and the key ends here; at
        // position 3 it goes on to the base grid.
        e->accept();
        return;
    }
    ui::GridEditor::keyPressEvent(e);
}

// A random source passed in is used as it is, which makes the generated prices repeatable; without
// one the screen makes its own ClockRandom.
Getprices2Screen::Getprices2Screen(shell::Session& s, QWidget* parent, std::unique_ptr<RandomSource> random)
    : ui::Screen(s, parent, QStringLiteral("getprices2"), QStringLiteral("Retrieve historic price data")),
      random_(random ? std::move(random) : std::make_unique<ClockRandom>())
{
    setCloseBox(true);
    auto* title = new QLabel(QStringLiteral("Map historic price names to enterprise names in database"), this);
    grid = new MappingGrid(MappingScreen::Prices2, this);
    result = new QLabel(QStringLiteral("Historic prices have been saved"), this);
    result->hide();
    saveButton = commandButton(QStringLiteral("Save price data to database"), QStringLiteral("save"));
    exitButton = commandButton(QStringLiteral("Exit"), QStringLiteral("exit"));
    exitButton->setIcon(QIcon(platform::pathCaseless(s.folder.bmps(), QStringLiteral("close.bmp"))));
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(exitButton, &QPushButton::clicked, this, [this] { accept(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(result);
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(exitButton);
    auto* v = new QVBoxLayout(this);
    v->addWidget(title);
    v->addWidget(grid, 1);
    v->addLayout(buttons);
    resize(820, 520);

    try {
        // Outside items: the crop price names, then "Sheep" once per livestock enterprise.
        QStringList names = loadPercentileTables(s.sys).cropNames;
        // Counted before the "Sheep" names are added. With 6 crops and 2 livestock enterprises the
        // list has 8 names and cropSeries_ is 6, so 7 and 8 are sheep series.
        cropSeries_ = int(names.size());
        const QList<MappingEnterprise> ents = mappingEnterprises(s.db, MappingScreen::Prices2);
        for (const MappingEnterprise& e : ents)
            if (e.lorp == QLatin1String("B") || e.lorp == QLatin1String("T"))
                names << QStringLiteral("Sheep");
        const QList<MappingRow> lines = fillMapping(s.db, MappingScreen::Prices2, names, ents);
        grid->setLines(lines, readMappingList(s.db));
    } catch (const Error& e) {
        ui::showError(this, e);
        saveButton->setEnabled(false);
    }
}

bool Getprices2Screen::save()
{
    QList<PricedEnterprise> crops, sheep;
    for (int r = 0; r < grid->rowCount(); ++r) {
        const MappingRow l = grid->line(r);
        if (l.num2 <= 0)
            continue;
        if (l.lorp == QLatin1String("C")) {
            // With cropSeries_ 6, a crop line numbered 7 would point at a "Sheep" name. The
            // refusal comes before anything is generated or stored.
            if (l.num2 > cropSeries_) {
                ui::warn(this, QStringLiteral("Checking number"),
                         QStringLiteral("%1 is a crop: give it the number of a crop price series (1 to %2).")
                             .arg(l.cnameimport.trimmed())
                             .arg(cropSeries_));
                return false;
            }
            crops << PricedEnterprise{l.num3, l.cnameimport, l.num2};
        } else if (l.lorp == QLatin1String("B") || l.lorp == QLatin1String("T")) {
            // For livestock the typed number only marks the line as mapped; 0 is passed on as its
            // series number.
            sheep << PricedEnterprise{l.num3, l.cnameimport, 0};
        }
    }
    try {
        // The whole set is generated before replacePrices() is called, so an error while reading
        // the tables or generating leaves the stored prices as they were.
        const QList<QVariantList> rows = generatePrices(loadPercentileTables(s_.sys), crops, sheep, *random_);
        replacePrices(s_.db, rows);
    } catch (const Error& e) {
        ui::showError(this, e);
        return false;
    }
    result->show();
    // The button works once per opening after a success; after a failure it stays enabled for
    // another try.
    saveButton->setEnabled(false);
    return true;
}

namespace {
const ui::TargetRegistration registration(QStringLiteral("getprices2"), [](shell::Session& s, QWidget* parent) {
    Getprices2Screen w(s, parent);
    w.run();
});
} // namespace

} // namespace tv::risk::screens
