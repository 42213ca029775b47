/*
 * Holds two upkeep screens for the risk data: one replaces the percentile tables from workbooks,
 * the other edits the sheep values and price ranges. In both, save() shows a store error itself
 * and reports success as a bool. The percentile screen saves on its button and may be left without
 * saving. The sheep values screen has no Save button: its ways out all go through save(), and
 * closing_ remembers that a save has succeeded so that one departure does not store twice.
 */
#include "risk/screens/maintenance.h"

#include "platform/files.h"
#include "risk/percentiletables.h"
#include "session/session.h"
#include "store/database.h"
#include "store/error.h"
#include "store/schema.h"
#include "ui/fields.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tv::risk::screens {

namespace {
// The button comes back unconnected because leaving differs: one screen simply accepts, the other
// must save first.
QPushButton* exitWithPicture(ui::Screen& w, shell::Session& s)
{
    auto* b = w.commandButton(QStringLiteral("Exit"), QStringLiteral("exit"));
    b->setIcon(QIcon(platform::pathCaseless(s.folder.bmps(), QStringLiteral("close.bmp"))));
    return b;
}
} // namespace

PercentilesScreen::PercentilesScreen(shell::Session& s, QWidget* parent)
    : ui::Screen(s, parent, QStringLiteral("percentiles"), QStringLiteral("Add percentiles to records"))
{
    setCloseBox(true);
    auto* where = new QLabel(QStringLiteral("Reads woolpercentile, sheeppercentile and croppercentile (.xls or .xlsx) from the EXPORT folder."), this);
    saveButton = commandButton(QStringLiteral("Save percentiles to database"), QStringLiteral("save"));
    saved = new QLabel(QStringLiteral("Percentiles saved to database"), this);
    saved->hide();
    exitButton = exitWithPicture(*this, s);
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(exitButton, &QPushButton::clicked, this, [this] { accept(); });
    auto* v = new QVBoxLayout(this);
    v->addWidget(where);
    v->addWidget(saveButton);
    v->addWidget(saved);
    v->addWidget(exitButton, 0, Qt::AlignRight);
}

bool PercentilesScreen::save()
{
    try {
        // The workbooks are read before replacePercentileTables() is entered, so a missing or bad
        // workbook leaves the tables untouched. They are stored through s_.sys, not through s_.db.
        replacePercentileTables(s_.sys, readPercentileWorkbooks(s_.folder.exportDir()));
    } catch (const Error& e) {
        ui::showError(this, e);
        return false;
    }
    saved->show();
    // A failed save returns earlier and leaves the button enabled, so the user can correct the
    // workbooks and try again.
    saveButton->setEnabled(false);
    return true;
}

SheepValuesScreen::SheepValuesScreen(shell::Session& s, QWidget* parent)
    : ui::Screen(s, parent, QStringLiteral("sheepvalues"), QStringLiteral("Sheep values for Risk Analysis"))
{
    setCloseBox(true);
    // The four value boxes share this shape. Six characters fit 999.99 but would also fit 999999,
    // so save() checks the value as well as relying on the length.
    auto box = [this] {
        auto* b = new ui::NumberEdit(2, false, this);
        b->setMaxLength(6); // 999.99
        return b;
    };
    skin = box();
    tradeLamb = box();
    heavyLamb = box();
    mutton = box();
    micron = new ui::NumberEdit(0, false, this);
    micron->setMaxLength(2);
    auto* values = new QFormLayout;
    values->addRow(QStringLiteral("Skin value"), skin);
    values->addRow(new QLabel(QStringLiteral("Dressing percentage"), this));
    values->addRow(QStringLiteral("Trade lamb"), tradeLamb);
    values->addRow(QStringLiteral("Heavy lamb"), heavyLamb);
    values->addRow(QStringLiteral("Mutton"), mutton);
    auto* fibre = new QHBoxLayout;
    fibre->addWidget(micron);
    fibre->addWidget(new QLabel(QStringLiteral("microns"), this));
    fibre->addStretch();
    values->addRow(QStringLiteral("Fibre diameter"), fibre);

    ranges = new QTableWidget(this);
    ranges->setColumnCount(3);
    ranges->setHorizontalHeaderLabels({QStringLiteral(" Number"), QStringLiteral(" Crop"), QStringLiteral(" Deviation")});
    ranges->verticalHeader()->hide();
    ranges->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ranges->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    exitButton = exitWithPicture(*this, s);
    connect(exitButton, &QPushButton::clicked, this, [this] {
        // Refused input stops here and the screen stays open. Setting closing_ before accept()
        // lets a close event or reject() that follows pass without a second save.
        if (save()) {
            closing_ = true;
            accept();
        }
    });
    auto* v = new QVBoxLayout(this);
    v->addLayout(values);
    v->addWidget(new QLabel(QStringLiteral("Price ranges - max percentile deviation from previous year"), this));
    v->addWidget(ranges, 1);
    v->addWidget(exitButton, 0, Qt::AlignRight);

    try {
        // The sheep values come from s.db and the price ranges from s.sys; save() has to hand over
        // both databases.
        const SheepValues sv = readSheepValues(s.db);
        skin->setValue(sv.skin);
        tradeLamb->setValue(sv.tradeLamb);
        heavyLamb->setValue(sv.heavyLamb);
        mutton->setValue(sv.mutton);
        micron->setValue(sv.micron);
        // The order by rid fixes which record stands in which grid row.
        const auto rows = s.sys.rows(QStringLiteral("SELECT rid, num, cname, nrange FROM priceranges ORDER BY rid"));
        ranges->setRowCount(int(rows.size()));
        for (int r = 0; r < rows.size(); ++r) {
            // rangeRids_ runs parallel to the grid rows: entry r is the record id behind row r.
            // Sorting, adding or removing rows without changing this list would store values under
            // the wrong record.
            rangeRids_ << rows[r]["rid"].toLongLong();
            // Each row gets an item in all three columns, because save() reads them through their
            // pointers.
            ranges->setItem(r, 0, new QTableWidgetItem(rows[r]["num"].toString()));
            ranges->setItem(r, 1, new QTableWidgetItem(rows[r]["cname"].toString()));
            ranges->setItem(r, 2, new QTableWidgetItem(rows[r]["nrange"].toString()));
        }
        // No scroll bars: the grid is as tall as its rows.
        ranges->resizeRowsToContents();
        // Header, frame above and below, then the rows: a header of 25, a frame of 1 and three
        // rows of 30 give 25 + 2 + 90 = 117.
        int h = ranges->horizontalHeader()->sizeHint().height() + 2 * ranges->frameWidth();
        for (int r = 0; r < ranges->rowCount(); ++r)
            h += ranges->rowHeight(r);
        ranges->setMinimumHeight(h);
    } catch (const Error& e) {
        ui::showError(this, e);
    }
}

bool SheepValuesScreen::save()
{
    // Reads one box into out, or warns with the box's name and leaves out unchanged. An empty or
    // unreadable box is refused like one outside 0 to 999.99.
    auto value = [this](ui::NumberEdit* b, const QString& what, double& out) {
        const std::optional<double> v = b->value();
        if (!v || *v < 0 || *v > 999.99) {
            ui::warn(this, windowTitle(), QStringLiteral("%1 must be a number from 0 to 999.99.").arg(what));
            return false;
        }
        out = *v;
        return true;
    };
    SheepValues sv;
    double m = 0;
    // The chain stops at the first refused box, so the user gets one message at a time.
    if (!value(skin, QStringLiteral("Skin value"), sv.skin) || !value(tradeLamb, QStringLiteral("Trade lamb"), sv.tradeLamb)
        || !value(heavyLamb, QStringLiteral("Heavy lamb"), sv.heavyLamb) || !value(mutton, QStringLiteral("Mutton"), sv.mutton)
        || !value(micron, QStringLiteral("Fibre diameter"), m))
        return false;
    // The shared check above allows up to 999.99, so 120 would pass it; the tighter limit for
    // microns is applied here.
    if (m > 99) {
        ui::warn(this, windowTitle(), QStringLiteral("Fibre diameter must be a whole number of microns from 0 to 99."));
        return false;
    }
    sv.micron = int(m);
    // All rows are checked and collected before anything is stored, so a bad last row cannot leave
    // the earlier ones saved.
    QList<PriceRange> rs;
    for (int r = 0; r < ranges->rowCount(); ++r) {
        bool okNum = false, okRange = false;
        const int num = ranges->item(r, 0)->text().trimmed().toInt(&okNum);
        const int nrange = ranges->item(r, 2)->text().trimmed().toInt(&okRange);
        // Blank text and "3.5" both fail toInt() and are refused. Deviations of 0 and 100 are
        // accepted, -1 and 101 are not.
        if (!okNum || !okRange || nrange < 0 || nrange > 100) {
            ui::warn(this, windowTitle(),
                     QStringLiteral("Row %1 of the price ranges: the number must be a whole number and the deviation a whole "
                                    "number from 0 to 100.")
                         .arg(r + 1));
            return false;
        }
        rs << PriceRange{rangeRids_[r], num, nrange, ranges->item(r, 1)->text()};
    }
    try {
        // Values and ranges go over in a single call, with the second database named by its path.
        storeSheepValuesAndRanges(s_.db, s_.sys.path(), sv, rs);
    } catch (const Error& e) {
        ui::showError(this, e);
        return false;
    }
    return true;
}

void SheepValuesScreen::closeEvent(QCloseEvent* e)
{
    // The close box saves as Exit does; bad input keeps the screen open.
    if (closing_ || save()) {
        // Marked before the event is accepted, so a later reject() or close event of the same
        // departure skips the save.
        closing_ = true;
        e->accept();
    } else {
        e->ignore();
    }
}

// Qt dialogs take this way out for the Escape key. Without the override, Escape would leave the
// screen and drop the edits unsaved; after a refused save the base is not called and the screen
// stays.
void SheepValuesScreen::reject()
{
    if (closing_ || save()) {
        closing_ = true;
        ui::Screen::reject();
    }
}

namespace {
// The screen lives on the stack for the length of run(), so each opening starts with fresh widgets
// and flags.
const ui::TargetRegistration percentiles(QStringLiteral("percentiles"), [](shell::Session& s, QWidget* parent) {
    PercentilesScreen w(s, parent);
    w.run();
});
const ui::TargetRegistration sheepvalues(QStringLiteral("sheepvalues"), [](shell::Session& s, QWidget* parent) {
    SheepValuesScreen w(s, parent);
    w.run();
});
} // namespace

} // namespace tv::risk::screens
