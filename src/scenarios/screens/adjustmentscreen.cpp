/*
 * Edits the yearly percentages of the current scenario in a grid. load() reads the sheet,
 * buildView() picks the rows of one enterprise or one band into view_, and fillRow() draws them;
 * edits go into sheet_ first and are then redrawn through fillRow(). view_ holds indexes into
 * sheet_.rows, so a grid row must go through it to reach its data. filling_ marks changes made by
 * code, and lastTyped_ remembers the year typed last until it is used or reset. save() stores the
 * view and makes the next load() keep the Do marks.
 */
#include "scenarios/screens/adjustmentscreen.h"

#include "businesssetup/scenarioname.h"
#include "scenarios/adjustmentreport.h"
#include "scenarios/scenarios.h"
#include "scenarios/screens/adjustmentcells.h"
#include "scenarios/screens/viewchoosers.h"
#include "shell/launchers.h"
#include "session/session.h"
#include "store/database.h"
#include "store/error.h"
#include "store/numbers.h"
#include "ui/fields.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace tv::scenarios::screens {

namespace {

const ui::TargetRegistration reg(QStringLiteral("suadjust2"), [](shell::Session& s, QWidget* parent) {
    AdjustmentScreen w(s, parent);
    w.run();
});


QString shown(double v, int decimals) { return ui::formatNumber(v, decimals); }

} // namespace

AdjustmentScreen::AdjustmentScreen(shell::Session& s, QWidget* parent)
    : ui::EditScreen(s, parent, QStringLiteral("suadjust2"), QStringLiteral("Adjustments on Base Year values"))
{
    setCloseBox(true);
    const int firstYear = s.db.scalar(QStringLiteral("SELECT firstyear FROM general ORDER BY rid LIMIT 1")).toInt();
    heading = new QLabel(QStringLiteral("Adjustments as a percentage of the Base Year - %1").arg(firstYear, 4, 10, QChar('0')), this);
    heading->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13pt;"));
    notice = new QLabel(QStringLiteral("Select enterprises for years"), this);
    notice->setStyleSheet(QStringLiteral("color: rgb(0,128,0); font-weight: bold;"));
    scenarioBox = new QLineEdit(businesssetup::currentScenarioName(s.db, businesssetup::NoScenario::Blank), this);
    scenarioBox->setReadOnly(true);
    scenarioBox->setFocusPolicy(Qt::NoFocus);

    vc_ = makeViewChoosers(this);
    const ViewChoosers& vc = vc_;
    enterprisesOption = vc.enterprises;
    nonEnterpriseOption = vc.nonEnterprise;
    enterpriseLabel = vc.label;
    enterpriseList = vc.list;
    typeName = vc.typeName;
    connect(enterprisesOption, &QRadioButton::clicked, this, [this] { showEnterprises(); });
    connect(nonEnterpriseOption, &QRadioButton::clicked, this, [this] { showNonEnterprise(); });
    for (const EnterpriseChoice& e : usedEnterprises(s.db, firstYear + 1))
        enterpriseList->addItem(e.name, e.entone);
    connect(enterpriseList, &QComboBox::activated, this, [this](int i) { chooseEnterprise(i); });

    bandLabel = new QLabel(QStringLiteral("Band"), this);
    miscOption = new QRadioButton(QStringLiteral("  Miscellaneous revenue"), this);
    overheadOption = new QRadioButton(QStringLiteral("  Overheads"), this);
    miscOption->setChecked(true);
    // A group of its own keeps this pair apart from the other radio buttons of the window; without
    // it Qt would let radio buttons with the same parent switch each other off.
    auto* band = new QButtonGroup(this);
    band->addButton(miscOption);
    band->addButton(overheadOption);
    connect(miscOption, &QRadioButton::clicked, this, [this] { chooseBand(kMiscRevenueCode); });
    connect(overheadOption, &QRadioButton::clicked, this, [this] { chooseBand(kOverheadCode); });

    // The year columns come last, so the later year with index k is at column FirstYear + k, and
    // the code below relies on this. With FirstYear at 4, the third later year is column 6.
    grid = new QTableWidget(0, FirstYear + kMaxLaterYears, this);
    grid->setObjectName("grid");
    grid->verticalHeader()->setVisible(false);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->horizontalHeader()->setSectionResizeMode(Description, QHeaderView::Stretch);
    grid->setColumnWidth(Rule, 130);
    grid->setColumnWidth(Factor, 70);
    grid->setColumnWidth(Do, 36);
    for (int k = 0; k < kMaxLaterYears; ++k)
        grid->setColumnWidth(FirstYear + k, 78);
    // Cells take only what their masks allow while they are typed.
    auto* masks = new ui::CellMaskDelegate(grid);
    masks->setMask(Factor, factorMask());
    for (int k = 0; k < kMaxLaterYears; ++k)
        masks->setMask(FirstYear + k, percentMask());
    grid->setItemDelegate(masks);
    // itemChanged also comes for items set by code; filling_ is what tells cellEdited() to ignore
    // those.
    connect(grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) { cellEdited(it); });

    defaultLabel = new QLabel(QStringLiteral("Default values"), this);
    auto* defaults = new QHBoxLayout;
    defaults->addWidget(defaultLabel);
    for (int k = 1; k <= kMaxLaterYears; ++k) {
        auto* box = new ui::NumberEdit(2, true, this);
        box->setRange(percentMask().range());
        box->setText(QStringLiteral("0"));
        box->setObjectName(QStringLiteral("txtdv%1").arg(k));
        box->setMaximumWidth(74);
        box->setAlignment(Qt::AlignRight);
        connect(box, &QLineEdit::editingFinished, this, [this, box, k] {
            // editingFinished also comes when the box merely loses focus. Without this test,
            // leaving an untouched box would write 0 into every row of the band.
            if (box->isModified())
                applyDefault(k, box->text());
        });
        defaultBoxes << box;
        defaults->addWidget(box);
    }
    defaults->addStretch();

    factorBox = new ui::NumberEdit(3, true, this);
    factorBox->setRange(factorMask().range());
    factorBox->setText(QStringLiteral("0"));
    factorBox->setMaximumWidth(90);
    factorBox->setAlignment(Qt::AlignRight);
    copyFactorButton = commandButton(QStringLiteral("Copy factor to all rows below"), QStringLiteral("copyFactor"));
    calculateButton = commandButton(QStringLiteral("Calculate all rows below"), QStringLiteral("calculateAll"));
    connect(copyFactorButton, &QPushButton::clicked, this, [this] { copyFactorToAll(); });
    connect(calculateButton, &QPushButton::clicked, this, [this] { calculateAll(); });

    for (QWidget* w : std::initializer_list<QWidget*>{enterpriseList, enterprisesOption, nonEnterpriseOption, miscOption,
                                                      overheadOption, copyFactorButton, calculateButton})
        chooser(w);

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Scenario"), this), 0, 0);
    top->addWidget(scenarioBox, 0, 1);
    top->addLayout(vc.options, 1, 1);
    top->addWidget(enterpriseLabel, 2, 0);
    top->addLayout(vc.listRow, 2, 1);
    auto* bands = new QHBoxLayout;
    bands->addWidget(miscOption);
    bands->addWidget(overheadOption);
    bands->addStretch();
    top->addWidget(bandLabel, 3, 0);
    top->addLayout(bands, 3, 1);
    top->setColumnStretch(1, 1);

    auto* factorRow = new QHBoxLayout;
    factorRow->addWidget(new QLabel(QStringLiteral("Factor"), this));
    factorRow->addWidget(factorBox);
    factorRow->addWidget(copyFactorButton);
    factorRow->addWidget(calculateButton);
    factorRow->addStretch();
    factorRow->addWidget(helpButton(28));
    factorRow->addWidget(commandRow());

    auto* v = new QVBoxLayout(this);
    v->addWidget(heading);
    v->addWidget(notice);
    v->addLayout(top);
    v->addWidget(grid, 1);
    v->addLayout(defaults);
    v->addLayout(factorRow);
    resize(1180, 560);

    // The enterprise shown first: that of the first enterprise-year row.
    const FirstEnterprise first = firstEnterpriseRow(s.db);
    firstEntone_ = first.entone;
    typeName->setText(first.typeName);
    entone_ = firstEntone_;
    // An enterprise that is not in the list gives -1: the list then shows none, while the grid
    // still goes by entone_.
    enterpriseList->setCurrentIndex(enterpriseList->findData(entone_));

    // Has to run before the tests below, which read the refused messages and the year count that
    // load() puts in sheet_.
    reload();
    if (!sheet_.refused.isEmpty())
        ui::warn(this, QStringLiteral("Adjustments"), sheet_.refused.join(QLatin1Char('\n')));

    const bool tooFew = sheet_.laterYears == 0;
    notice->setVisible(tooFew);
    // The dialog opens in the enterprise view; these controls belong to the non-enterprise view
    // and come back in showNonEnterprise().
    for (QWidget* w : std::initializer_list<QWidget*>{bandLabel, miscOption, overheadOption, defaultLabel})
        w->hide();
    for (QLineEdit* b : defaultBoxes)
        b->hide();
    if (tooFew) {
        // Only the notice and the way out are left.
        for (QWidget* w : std::initializer_list<QWidget*>{heading, scenarioBox, enterprisesOption, nonEnterpriseOption,
                                                          enterpriseLabel, enterpriseList, typeName, grid, factorBox,
                                                          copyFactorButton, calculateButton})
            w->hide();
        resize(440, 100);
    }
}

void AdjustmentScreen::load()
{
    // buildView() puts the cursor on the first row, so the present row is noted here and set again
    // at the end if it still exists.
    const int keepRow = grid->currentRow();
    // Taken before sheet_ is replaced: after a save the Do marks are copied from it, matched by
    // num.
    const AdjustmentSheet before = sheet_;
    sheet_ = loadSheet(s_.db, currentScenarioId(s_.db));
    if (keepTicks_) {
        // After Save the rows keep their Do buttons; only the current one was reset.
        for (AdjustmentRow& row : sheet_.rows)
            for (const AdjustmentRow& old : before.rows)
                if (old.num == row.num)
                    row.generated = old.generated;
        keepTicks_ = false;
    }
    lastTyped_ = 0;
    QStringList heads{QStringLiteral(" Adjustment description"), QStringLiteral(" Type"), QStringLiteral(" Factor"),
                      QStringLiteral(" Do")};
    // A base year of 2020 with three later years gives the headings 2021, 2022 and 2023; the
    // columns after them get an empty heading and are hidden below.
    for (int k = 1; k <= kMaxLaterYears; ++k)
        heads << (k <= sheet_.laterYears ? QString::number(sheet_.firstYear + k) : QString());
    grid->setHorizontalHeaderLabels(heads);
    for (int k = 0; k < kMaxLaterYears; ++k)
        grid->setColumnHidden(FirstYear + k, k >= sheet_.laterYears);
    buildView();
    if (keepRow >= 0 && keepRow < grid->rowCount())
        grid->setCurrentCell(keepRow, grid->currentColumn() < 0 ? FirstYear : grid->currentColumn());
}

void AdjustmentScreen::buildView()
{
    view_ = enterpriseView_ ? enterpriseView(sheet_, entone_) : nonEnterpriseView(sheet_, band_);
    filling_ = true;
    // Going through 0 rows removes the old cell widgets with their connections, so each row below
    // starts with a fresh combo box and button.
    grid->setRowCount(0);
    grid->setRowCount(int(view_.size()));
    for (int r = 0; r < view_.size(); ++r) {
        auto* rule = new QComboBox(grid);
        rule->setEditable(true);
        rule->addItems(ruleNames());
        // The row is looked up from the widget's position when the signal comes, not captured when
        // the widget is made. The position is in viewport coordinates, which is what indexAt()
        // expects.
        connect(rule, &QComboBox::activated, this, [this, rule] {
            const int r = grid->indexAt(rule->pos()).row();
            chooseRule(r, rule->currentText());
        });
        connect(rule->lineEdit(), &QLineEdit::editingFinished, this, [this, rule] {
            // Enter and the later loss of focus can both end the same edit. Clearing the modified
            // flag makes the second one do nothing, and a focus change without typing is ignored
            // too.
            if (!rule->lineEdit()->isModified())
                return;
            rule->lineEdit()->setModified(false);
            chooseRule(grid->indexAt(rule->pos()).row(), rule->currentText());
        });
        grid->setCellWidget(r, Rule, rule);
        auto* doButton = new QPushButton(grid);
        doButton->setFlat(true);
        connect(doButton, &QPushButton::clicked, this, [this, doButton] { pressDo(grid->indexAt(doButton->pos()).row()); });
        grid->setCellWidget(r, Do, doButton);
        fillRow(r);
    }
    filling_ = false;
    if (grid->rowCount() > 0)
        grid->setCurrentCell(0, FirstYear);
}

void AdjustmentScreen::fillRow(int r)
{
    // The former value is restored at the end instead of false: buildView() calls this with
    // filling_ already set and needs it to stay set for the rows that follow.
    const bool was = filling_;
    filling_ = true;
    const AdjustmentRow& row = sheet_.rows[view_[r]];
    auto* name = new QTableWidgetItem(row.cname);
    name->setFlags(name->flags() & ~Qt::ItemIsEditable);
    grid->setItem(r, Description, name);
    if (auto* rule = qobject_cast<QComboBox*>(grid->cellWidget(r, Rule))) {
        const QSignalBlocker b(rule);
        // typenum counts from 1 and the combo index from 0, so typenum 3 selects index 2. Outside
        // 1 to 4 nothing is selected, and the edit text is emptied so that no old rule name stays
        // behind.
        rule->setCurrentIndex(row.typenum >= 1 && row.typenum <= 4 ? row.typenum - 1 : -1);
        if (row.typenum < 1 || row.typenum > 4)
            rule->setEditText(QString());
    }
    auto* factor = new QTableWidgetItem(shown(row.factor, 3));
    factor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->setItem(r, Factor, factor);
    if (auto* b = qobject_cast<QPushButton*>(grid->cellWidget(r, Do))) {
        const QString picture = QDir(s_.folder.bmps()).filePath(row.generated ? "tick2.bmp" : "cross2.bmp");
        // Without the picture file the button shows Y or N, so the state of the row can still be
        // read.
        b->setIcon(QFileInfo::exists(picture) ? QIcon(picture) : QIcon());
        if (!QFileInfo::exists(picture))
            b->setText(row.generated ? QStringLiteral("Y") : QStringLiteral("N"));
        b->setToolTip(row.generated ? QStringLiteral("Clear this row") : QStringLiteral("Generate this row"));
        b->setProperty("generated", row.generated);
    }
    for (int k = 0; k < kMaxLaterYears; ++k) {
        auto* it = new QTableWidgetItem(k < sheet_.laterYears ? shown(row.years[k], 2) : QString());
        it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // A column past the last later year gets an empty item without flags, so it can be neither
        // edited nor selected.
        if (k >= sheet_.laterYears)
            it->setFlags(Qt::NoItemFlags);
        grid->setItem(r, FirstYear + k, it);
    }
    filling_ = was;
}

void AdjustmentScreen::cellEdited(QTableWidgetItem* it)
{
    // Without this test fillRow() would lead back here for the items it sets, and mere redrawing
    // would count as an edit.
    if (filling_ || !it)
        return;
    const int r = it->row();
    const int c = it->column();
    if (r < 0 || r >= view_.size() || (c != Factor && c < FirstYear))
        return;
    AdjustmentRow& row = sheet_.rows[view_[r]];
    const ui::CellMask mask = c == Factor ? factorMask() : percentMask();
    // The text is read against the range of the same mask that limits typing. A refused text
    // leaves sheet_ untouched, and fillRow() puts the old number back in the cell.
    const auto v = ui::readTypedNumber(it->text(), mask.range());
    if (!v) {
        ui::warn(this, QStringLiteral("Adjustments"), mask.refusal(grid->horizontalHeaderItem(c)->text().trimmed(), it->text()));
        fillRow(r);
        return;
    }
    if (c == Factor) {
        row.factor = tv::roundTo(*v, 3);
    } else {
        row.years[c - FirstYear] = tv::roundTo(*v, 2);
        // Counted from 1 so that 0 can stand for nothing typed: column 6 is years[2] and gives
        // lastTyped_ 3.
        lastTyped_ = c - FirstYear + 1;
    }
    fillRow(r);
    chedit();
}

void AdjustmentScreen::chooseEnterprise(int index)
{
    if (index < 0 || index >= enterpriseList->count())
        return;
    entone_ = vc_.pick(s_.db, index);
    buildView();
}

void AdjustmentScreen::showEnterprises()
{
    enterpriseView_ = true;
    // Back to the enterprise shown at opening.
    entone_ = firstEntone_;
    vc_.showEnterprise(s_.db, entone_);
    for (QWidget* w : std::initializer_list<QWidget*>{bandLabel, miscOption, overheadOption, defaultLabel})
        w->hide();
    for (QLineEdit* b : defaultBoxes)
        b->hide();
    buildView();
}

void AdjustmentScreen::showNonEnterprise()
{
    enterpriseView_ = false;
    vc_.showNonEnterprise();
    bandLabel->show();
    miscOption->show();
    overheadOption->show();
    defaultLabel->show();
    for (int k = 0; k < kMaxLaterYears; ++k) {
        // Box k serves column FirstYear + k, so as many boxes show as the grid has year columns.
        // Their texts start again from 0 each time this view is opened.
        defaultBoxes[k]->setVisible(k < sheet_.laterYears);
        defaultBoxes[k]->setText(QStringLiteral("0"));
    }
    buildView();
}

void AdjustmentScreen::chooseBand(int code)
{
    band_ = code;
    (code == kOverheadCode ? overheadOption : miscOption)->setChecked(true);
    buildView();
}

void AdjustmentScreen::chooseRule(int r, const QString& name)
{
    if (r < 0 || r >= view_.size())
        return;
    // The row is redrawn from the number, not from the text, so what was typed gives way to the
    // rule it was read as, or to a blank when the number is outside 1 to 4.
    sheet_.rows[view_[r]].typenum = ruleFromName(name);
    fillRow(r);
    chedit();
}

void AdjustmentScreen::generateRow(int r)
{
    AdjustmentRow& row = sheet_.rows[view_[r]];
    row.generated = true;
    // The new percentages come from the rule, the factor, the present percentages and the year
    // typed last. lastTyped_ is set to 0 afterwards, so that one typed year serves one generation.
    row.years = generateYears(row.typenum, row.factor, row.years, sheet_.laterYears, lastTyped_);
    lastTyped_ = 0;
    fillRow(r);
}

void AdjustmentScreen::pressDo(int r)
{
    if (r < 0 || r >= view_.size())
        return;
    AdjustmentRow& row = sheet_.rows[view_[r]];
    // The button works as a toggle: pressed on an unmarked row it generates, pressed on a marked
    // one it clears the factor and the percentages but keeps the rule.
    if (row.generated) {
        row.generated = false;
        row.factor = 0;
        row.years = Years{};
        lastTyped_ = 0;
        fillRow(r);
    } else {
        generateRow(r);
    }
    // Makes the pressed row the current one. save() goes by the current row, so this also settles
    // whose Do mark it resets.
    grid->setCurrentCell(r, grid->currentColumn() < 0 ? FirstYear : grid->currentColumn());
    chedit();
}

void AdjustmentScreen::applyDefault(int k, const QString& text)
{
    // k counts from 1, so year k sits at years[k - 1]. Default values belong to the bands, and a
    // call in the enterprise view does nothing.
    if (k < 1 || k > sheet_.laterYears || enterpriseView_)
        return;
    const auto v = ui::readTypedNumber(text, percentMask().range());
    if (!v) {
        ui::warn(this, QStringLiteral("Adjustments"),
                 percentMask().refusal(QStringLiteral("Default value for %1").arg(grid->horizontalHeaderItem(FirstYear + k - 1)->text().trimmed()), text));
    } else {
        for (int r = 0; r < view_.size(); ++r) {
            AdjustmentRow& row = sheet_.rows[view_[r]];
            if (row.type == band_) {
                row.years[k - 1] = tv::roundTo(*v, 2);
                fillRow(r);
            }
        }
        chedit();
    }
    // Runs after a refusal too. The boxes return to 0 and count as untouched, so an
    // editingFinished that comes later does not apply the value again.
    for (QLineEdit* b : defaultBoxes) {
        b->setText(QStringLiteral("0"));
        b->setModified(false);
    }
}

void AdjustmentScreen::copyFactorToAll()
{
    const auto v = factorBox->value();
    if (!v) {
        ui::warn(this, QStringLiteral("Adjustments"), factorBox->refusal(QStringLiteral("Factor")));
        return;
    }
    for (int r = 0; r < view_.size(); ++r) {
        sheet_.rows[view_[r]].factor = tv::roundTo(*v, 3);
        fillRow(r);
    }
    chedit();
}

void AdjustmentScreen::calculateAll()
{
    // Each row is generated from its own rule and factor. Unlike pressDo(), this does not clear a
    // row whose Do mark is already set.
    for (int r = 0; r < view_.size(); ++r)
        generateRow(r);
    // The results are a change like any other: Save keeps them, Reject and
    // the close box do not let them go unnoticed.
    chedit();
}

void AdjustmentScreen::save()
{
    const int r = grid->currentRow();
    // Reset before saveRows() is handed the sheet, and before the next load(), which copies the
    // marks from this same sheet.
    if (r >= 0 && r < view_.size())
        sheet_.rows[view_[r]].generated = false;
    saveRows(s_.db, sheet_, view_);
    lastTyped_ = 0;
    keepTicks_ = true;
}

} // namespace tv::scenarios::screens
