/*
 * Edits a grid of enterprise sizes against plan years as a working copy that reaches the database
 * only through save(). load() reads the stored sizes into sizes_ and builds the cells from them.
 * gridSizes() goes the other way, laying the typed cells over a copy of sizes_; save() and the
 * report both use it, so one unreadable cell stops either. The report puts its own rows in the
 * database, and leave() clears them.
 */
#include "businesssetup/screens/enterprisesizes.h"

#include "session/session.h"
#include "store/database.h"
#include "store/error.h"
#include "ui/cellmask.h"
#include "ui/fields.h"
#include "ui/messages.h"
#include "ui/registry.h"
#include "ui/reportbuttons.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tv::businesssetup::screens {

namespace {

// The screen is a local object, so it and its widgets are gone once run() returns.
const ui::TargetRegistration reg(QStringLiteral("allocatepaddock2"), [](shell::Session& s, QWidget* parent) {
    EnterpriseSizesScreen w(s, parent);
    w.run();
});

// k counts from 0 but the field names count from 1, and the first carries no number: k = 0 gives
// nchange, k = 1 gives nchange2, k = 4 gives nchange5.
QString yearField(int k) { return k == 0 ? QStringLiteral("nchange") : QStringLiteral("nchange%1").arg(k + 1); }

} // namespace

EnterpriseSizesScreen::EnterpriseSizesScreen(shell::Session& s, QWidget* parent)
    : ui::EditScreen(s, parent, QStringLiteral("allocatepaddock2"), QStringLiteral("Enterprise sizes"))
{
    heading = new QLabel(QStringLiteral("Enter enterprise sizes for each year"), this);
    notice = new QLabel(QStringLiteral("Select enterprises for years"), this);
    // There are always kSizeYears year columns, however short the plan is; load() disables the
    // ones past its end.
    grid = new QTableWidget(0, FirstYear + kSizeYears, this);
    grid->setObjectName("grid");
    grid->verticalHeader()->setVisible(false);
    grid->horizontalHeader()->setSectionResizeMode(Name, QHeaderView::Stretch);
    grid->setColumnWidth(Type, 24);
    for (int k = 0; k < kSizeYears; ++k)
        grid->setColumnWidth(FirstYear + k, 64);
    // A year cell takes at most five digits while it is typed.
    auto* masks = new ui::CellMaskDelegate(grid);
    for (int k = 0; k < kSizeYears; ++k)
        masks->setMask(FirstYear + k, ui::CellMask::number(QStringLiteral("99,999"), false));
    grid->setItemDelegate(masks);
    watch(grid);
    replicate = commandButton(QStringLiteral("Enter first year then click to replicate"), QStringLiteral("replicate"));
    connect(replicate, &QPushButton::clicked, this, [this] { replicateFirstYear(); });

    ui::ReportButtons::Options o;
    o.previewText = QStringLiteral(" Preview");
    o.printText = QStringLiteral(" Print");
    o.pdfText = QStringLiteral(" Pdf");
    // The Pdf button follows the same rule as on every other report screen.
    o.pdf = ui::ReportButtons::PdfButton::FollowSetting;
    report = new ui::ReportButtons(s.g, [this] {
        // The report takes the cells as they stand, so sizes not yet saved are printed too. A bad
        // cell throws here, before the transaction opens and before any report row is written.
        const EnterpriseSizes shown = gridSizes();
        ui::ReportJob job;
        job.layout = QStringLiteral("adjustarea2");
        store::Transaction t(s_.db, store::Transaction::LeavesChangeFlag);
        job.data.rows = fillSizeReport(s_.db, shown);
        t.commit();
        // Years beyond the plan are set to null so that they carry no figure. With a three-year
        // plan, k starts at 3 and nchange4 onwards are emptied.
        for (QVariantMap& r : job.data.rows)
            for (int k = shown.years; k < kSizeYears; ++k)
                r.insert(yearField(k), QVariant());
        job.data.params = {{"busname", s_.db.scalar(QStringLiteral("SELECT busname FROM general LIMIT 1")).toString().trimmed()},
                           {"title", QStringLiteral("Crop areas")},
                           {"scenario", shown.scenario},
                           {"hectares", s_.g.gblhectares.trimmed()}};
        // The headings are numbered from 1 without a gap, so y1 belongs to nchange and y2 to
        // nchange2.
        for (int k = 0; k < kSizeYears; ++k)
            job.data.params.insert(QStringLiteral("y%1").arg(k + 1), sizeYearHeading(shown, k));
        return job;
    }, o, this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(replicate);
    buttons->addWidget(report);
    buttons->addStretch();
    buttons->addWidget(helpButton(28));
    buttons->addWidget(commandRow());
    auto* v = new QVBoxLayout(this);
    v->addWidget(heading);
    v->addWidget(notice);
    v->addWidget(grid);
    v->addLayout(buttons);
    resize(980, 420);

    // All the widgets must exist by now, because load() fills the grid. sizes_.tooFewYears is not
    // known until it has run.
    reload();
    notice->setVisible(sizes_.tooFewYears);
    if (sizes_.tooFewYears) {
        // Only the notice and the way out are left.
        for (QWidget* w : std::initializer_list<QWidget*>{heading, grid, replicate, report})
            w->hide();
        resize(420, 90);
    }
}

void EnterpriseSizesScreen::load()
{
    sizes_ = loadEnterpriseSizes(s_.db);
    QStringList heads{QStringLiteral(" Enterprise"), QString()};
    for (int k = 0; k < kSizeYears; ++k)
        heads << sizeYearHeading(sizes_, k);
    grid->setHorizontalHeaderLabels(heads);
    // Going through zero rows deletes the old items, so nothing typed before a reload survives it.
    grid->setRowCount(0);
    grid->setRowCount(int(sizes_.rows.size()));
    for (int r = 0; r < sizes_.rows.size(); ++r) {
        const EnterpriseSizeRow& row = sizes_.rows[r];
        auto* name = new QTableWidgetItem(row.cname);
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        grid->setItem(r, Name, name);
        auto* type = new QTableWidgetItem(row.lorp);
        type->setFlags(type->flags() & ~Qt::ItemIsEditable);
        grid->setItem(r, Type, type);
        for (int k = 0; k < kSizeYears; ++k) {
            // row.sizes is read only for years inside the plan; the others get an empty cell,
            // which the flags below then disable.
            auto* it = new QTableWidgetItem(k < sizes_.years ? ui::formatNumber(row.sizes[k], 0) : QString());
            it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (k >= sizes_.years)
                it->setFlags(Qt::NoItemFlags); // beyond the plan: no value, no input
            grid->setItem(r, FirstYear + k, it);
        }
    }
    if (grid->rowCount() > 0)
        grid->setCurrentCell(0, FirstYear);
}

// Starts from a copy of sizes_, so names, scenario and year span carry over and only the sizes of
// plan years are replaced. An error part way through leaves sizes_ as it was, since only the copy
// has been changed.
EnterpriseSizes EnterpriseSizesScreen::gridSizes() const
{
    EnterpriseSizes out = sizes_;
    for (int r = 0; r < out.rows.size() && r < grid->rowCount(); ++r) {
        for (int k = 0; k < out.years; ++k) {
            const QTableWidgetItem* it = grid->item(r, FirstYear + k);
            // The limits come from the stored field, with negative numbers ruled out. A missing
            // item is read as empty text. The message names the calendar year: with firstYear
            // 2020, k = 2 is reported as 2022.
            const auto v = ui::readTypedNumber(it ? it->text() : QString(), store::fieldRange(QStringLiteral("entsize"), QStringLiteral("nsize")).notNegative());
            if (!v)
                throw Error(QStringLiteral("The size of %1 in %2 must be a whole number.")
                                .arg(out.rows[r].cname.trimmed())
                                .arg(out.firstYear + k));
            out.rows[r].sizes[k] = *v;
        }
    }
    return out;
}

// Copies text, not numbers, so nothing is checked here; gridSizes() does that later. With three
// plan years, a first cell of 120 gives 120, 120, 120, and an empty first cell empties the rest of
// its row. It relies on load() having put an item in each year cell.
void EnterpriseSizesScreen::replicateFirstYear()
{
    if (sizes_.tooFewYears)
        return;
    for (int r = 0; r < grid->rowCount(); ++r) {
        const QString first = grid->item(r, FirstYear) ? grid->item(r, FirstYear)->text() : QString();
        for (int k = 1; k < sizes_.years; ++k)
            grid->item(r, FirstYear + k)->setText(first);
    }
    chedit();
    if (grid->rowCount() > 0)
        grid->setCurrentCell(0, FirstYear);
}

// gridSizes() is evaluated first, so a bad cell throws before anything is written.
void EnterpriseSizesScreen::save() { saveEnterpriseSizes(s_.db, gridSizes()); }

// Removes the rows left by fillSizeReport(), in a transaction of its own that is separate from
// saving the sizes.
void EnterpriseSizesScreen::leave()
{
    store::Transaction t(s_.db, store::Transaction::LeavesChangeFlag);
    clearSizeReport(s_.db);
    t.commit();
}

} // namespace tv::businesssetup::screens
