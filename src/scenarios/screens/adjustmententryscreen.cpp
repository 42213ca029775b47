/*
 * Edits the percentages of one later plan year at a time. load reads the current scenario's sheet,
 * and buildView fills view_ with indexes into sheet_.rows, so grid row r edits
 * sheet_.rows[view_[r]].years[p_ - 1]. The choosers change p_, entone_ or enterpriseView_ and then
 * call buildView. save writes just the rows in view_ for year p_, so edits have to be saved before
 * either one changes; leave writes the whole sheet.
 */
#include "scenarios/screens/adjustmententryscreen.h"

#include "scenarios/adjustmentreport.h"
#include "scenarios/scenarios.h"
#include "scenarios/screens/adjustmentcells.h"
#include "scenarios/screens/viewchoosers.h"
#include "session/session.h"
#include "store/database.h"
#include "store/error.h"
#include "store/numbers.h"
#include "ui/fields.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace tv::scenarios::screens {

namespace {

const ui::TargetRegistration reg(QStringLiteral("suadjust"), [](shell::Session& s, QWidget* parent) {
    // The screen lives on the stack, so it is gone once run returns.
    AdjustmentEntryScreen w(s, parent);
    w.run();
});

} // namespace

// Builds the widgets before the first load, because buildView fills the grid. The year and
// enterprise lists come after it, since they need the sheet's first year and its number of later
// years.
AdjustmentEntryScreen::AdjustmentEntryScreen(shell::Session& s, QWidget* parent)
    : ui::EditScreen(s, parent, QStringLiteral("suadjust"), QStringLiteral("Adjustments on Base Year values"))
{
    setCloseBox(true);
    notice = new QLabel(QStringLiteral("Select enterprises for years"), this);
    notice->setStyleSheet(QStringLiteral("color: rgb(0,128,0); font-weight: bold;"));
    yearLabel = new QLabel(QStringLiteral("Year"), this);
    yearList = new QComboBox(this);
    yearList->setObjectName("yearList");
    yearBox = new QLineEdit(this);
    yearBox->setReadOnly(true);
    yearBox->setFocusPolicy(Qt::NoFocus);
    yearBox->setMaximumWidth(80);
    // The activated signal comes from the user's choice only, so the setCurrentIndex calls in this
    // class don't start the handler again.
    connect(yearList, &QComboBox::activated, this, [this](int i) { chooseYear(i); });

    vc_ = makeViewChoosers(this);
    const ViewChoosers& vc = vc_;
    enterprisesOption = vc.enterprises;
    nonEnterpriseOption = vc.nonEnterprise;
    enterpriseLabel = vc.label;
    enterpriseList = vc.list;
    typeName = vc.typeName;
    connect(enterprisesOption, &QRadioButton::clicked, this, [this] { showEnterprises(); });
    connect(nonEnterpriseOption, &QRadioButton::clicked, this, [this] { showNonEnterprise(); });
    connect(enterpriseList, &QComboBox::activated, this, [this](int i) { chooseEnterprise(i); });

    grid = new QTableWidget(0, 2, this);
    grid->setObjectName("grid");
    grid->verticalHeader()->setVisible(false);
    grid->setHorizontalHeaderLabels({QStringLiteral(" Adjustment description"), QStringLiteral(" Adjustment %")});
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grid->setColumnWidth(1, 110);
    // The percentages take only what their mask allows while they are typed.
    auto* masks = new ui::CellMaskDelegate(grid);
    masks->setMask(1, percentMask());
    grid->setItemDelegate(masks);
    connect(grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        // itemChanged also fires when code changes a cell; filling_ tells those changes from typed
        // ones.
        if (filling_ || !it || it->column() != 1 || it->row() >= view_.size())
            return;
        AdjustmentRow& row = sheet_.rows[view_[it->row()]];
        const auto v = ui::readTypedNumber(it->text(), percentMask().range());
        // Raised before the cell is rewritten below, or setText would call this handler again.
        filling_ = true;
        if (!v) {
            ui::warn(this, QStringLiteral("Adjustments"), percentMask().refusal(QStringLiteral("Adjustment %"), it->text()));
        } else {
            // p_ counts from 1 and years from 0, so the first later year is years[0].
            row.years[p_ - 1] = tv::roundTo(*v, 2);
            chedit();
        }
        // After a refusal the row is unchanged, so this puts the old percentage back; after an
        // accepted entry it shows the rounded value.
        it->setText(ui::formatNumber(row.years[p_ - 1], 2));
        filling_ = false;
    });
    // Editing one year or view at a time keeps Save's rows the rows typed in.
    for (QWidget* w : std::initializer_list<QWidget*>{enterpriseList, yearList, enterprisesOption, nonEnterpriseOption})
        chooser(w);

    auto* top = new QGridLayout;
    auto* years = new QHBoxLayout;
    years->addWidget(yearList);
    years->addWidget(yearBox);
    years->addStretch();
    top->addWidget(yearLabel, 0, 0);
    top->addLayout(years, 0, 1);
    top->addLayout(vc.options, 1, 1);
    top->addWidget(enterpriseLabel, 2, 0);
    top->addLayout(vc.listRow, 2, 1);
    top->setColumnStretch(1, 1);
    auto* commands = new QHBoxLayout;
    commands->addStretch();
    commands->addWidget(helpButton(28));
    commands->addWidget(commandRow());
    auto* v = new QVBoxLayout(this);
    v->addWidget(notice);
    v->addLayout(top);
    v->addWidget(grid, 1);
    v->addLayout(commands);
    resize(640, 520);

    const FirstEnterprise first = firstEnterpriseRow(s.db);
    firstEntone_ = first.entone;
    typeName->setText(first.typeName);
    // Set before reload, because buildView picks the rows by this enterprise.
    entone_ = firstEntone_;

    reload();
    for (int p = 1; p <= sheet_.laterYears; ++p)
        yearList->addItem(QString::number(sheet_.firstYear + p), p);
    // Where the box stands in for the list, p_ keeps its initial 1: with a first year of 2020 the
    // box shows 2021.
    yearBox->setText(QString::number(sheet_.firstYear + 1));
    // A list of the later years from three counted plan years, else one year in a box.
    const bool list = countedPlanYears(s.db) >= 3;
    yearList->setVisible(list && sheet_.laterYears > 0);
    yearBox->setVisible(!list && sheet_.laterYears > 0);
    fillEnterprises();
    // findData gives -1 for an enterprise the list lacks, which leaves the list without a
    // selection while entone_ keeps its value.
    enterpriseList->setCurrentIndex(enterpriseList->findData(entone_));
    notice->setVisible(sheet_.laterYears == 0);
    // Without a later year there is nothing to adjust, so just the notice and the command row
    // remain in a smaller window.
    if (sheet_.laterYears == 0) {
        for (QWidget* w : std::initializer_list<QWidget*>{yearLabel, yearList, yearBox, enterprisesOption,
                                                          nonEnterpriseOption, enterpriseLabel, enterpriseList, typeName,
                                                          grid})
            w->hide();
        resize(440, 100);
    }
}

// Lists the enterprises used in the year p_ stands for. Clearing the list loses its selection, so
// callers set the index again afterwards.
void AdjustmentEntryScreen::fillEnterprises()
{
    enterpriseList->clear();
    for (const EnterpriseChoice& e : usedEnterprises(s_.db, sheet_.firstYear + p_))
        enterpriseList->addItem(e.name, e.entone);
}

void AdjustmentEntryScreen::load()
{
    SheetOptions o;
    o.defaultRows = false;
    // The current scenario is looked up at each load, not remembered. buildView has to follow,
    // because the indexes in view_ belong to the sheet just replaced.
    sheet_ = loadSheet(s_.db, currentScenarioId(s_.db), o);
    buildView();
}

// Rebuilds view_ from the sheet and then the grid from view_, keeping both in the same order.
// Without later years view_ stays empty, so no percentage is read.
void AdjustmentEntryScreen::buildView()
{
    view_.clear();
    if (sheet_.laterYears > 0) {
        if (enterpriseView_) {
            view_ = enterpriseView(sheet_, entone_);
        } else {
            for (int i = 0; i < sheet_.rows.size(); ++i)
                if (sheet_.rows[i].lorp == QLatin1String("N"))
                    view_ << i;
        }
    }
    // Filling the cells fires itemChanged; without the flag each one would be taken for an edit
    // and reach chedit.
    filling_ = true;
    // Going through zero rows drops the old items before the new ones are made.
    grid->setRowCount(0);
    grid->setRowCount(int(view_.size()));
    for (int r = 0; r < view_.size(); ++r) {
        const AdjustmentRow& row = sheet_.rows[view_[r]];
        auto* name = new QTableWidgetItem(row.cname);
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        grid->setItem(r, 0, name);
        auto* pct = new QTableWidgetItem(ui::formatNumber(row.years[p_ - 1], 2));
        pct->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(r, 1, pct);
    }
    filling_ = false;
    if (grid->rowCount() > 0)
        grid->setCurrentCell(0, 1);
}

void AdjustmentEntryScreen::chooseYear(int index)
{
    if (index < 0 || index >= yearList->count())
        return;
    yearList->setCurrentIndex(index);
    // The item data holds the year's number counted from 1. It is set first because
    // fillEnterprises and buildView both read p_.
    p_ = yearList->itemData(index).toInt();
    fillEnterprises();
    // The enterprise becomes the first one used in the chosen year.
    const FirstEnterprise first = firstEnterpriseRow(s_.db, sheet_.firstYear + p_);
    // When the year has no such enterprise, the previous one and its type name stay.
    if (first.entone != 0) {
        entone_ = first.entone;
        typeName->setText(first.typeName);
    }
    enterpriseList->setCurrentIndex(enterpriseList->findData(entone_));
    // The grid shows that enterprise's rows, whichever view was chosen.
    enterpriseView_ = true;
    buildView();
}

void AdjustmentEntryScreen::chooseEnterprise(int index)
{
    if (index < 0 || index >= enterpriseList->count())
        return;
    entone_ = vc_.pick(s_.db, index);
    buildView();
}

void AdjustmentEntryScreen::showEnterprises()
{
    enterpriseView_ = true;
    // Back to the enterprise shown at opening.
    entone_ = firstEntone_;
    vc_.showEnterprise(s_.db, entone_);
    buildView();
}

void AdjustmentEntryScreen::showNonEnterprise()
{
    // entone_ is left alone, as buildView ignores it while this flag is off.
    enterpriseView_ = false;
    vc_.showNonEnterprise();
    buildView();
}

void AdjustmentEntryScreen::save()
{
    SaveOptions o;
    // Limits the write to the year on screen; together with view_ this covers exactly the cells
    // the grid shows.
    o.years = {p_};
    o.writeRule = false;
    saveRows(s_.db, sheet_, view_, o);
}

void AdjustmentEntryScreen::leave()
{
    // A sheet without later years has no percentages to store.
    if (sheet_.laterYears == 0)
        return;
    // Every row of every year shown is stored, zeros included.
    QList<int> all;
    for (int i = 0; i < sheet_.rows.size(); ++i)
        all << i;
    // Unlike save, this sets no years, because the rows are stored for every later year.
    SaveOptions o;
    o.writeRule = false;
    // The screen cannot be left with unsaved changes, so all this writes is
    // the rows of zeros it fills in: no change the user made.
    store::Transaction t(s_.db, store::Transaction::LeavesChangeFlag);
    saveRows(s_.db, sheet_, all, o);
    t.commit();
}

} // namespace tv::scenarios::screens
