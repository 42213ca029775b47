/*
 * Two screens that load a cashflow template workbook into the store. Both begin with browse, which
 * keeps a path only when the workbook passes the template checks; each import then reads the
 * workbook again from that path. CofaScreen goes in steps, the chart first and then the
 * non-enterprise records, and a finished step reveals or enables what follows. Cofa2Screen loads
 * cashflow into the chart that exists, through a grid of enterprise choices or, in its one-step
 * form, as soon as a file is picked.
 */
#include "imports/screens/templatescreens.h"

#include "imports/cashflowimport.h"
#include "imports/template.h"
#include "imports/templateimport.h"
#include "session/session.h"
#include "store/error.h"
#include "ui/messages.h"
#include "ui/pickers.h"
#include "ui/registry.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tv::imports::screens {

namespace {

const QString kNote = QStringLiteral("( File named \"cofa.xls\" )");

const ui::TargetRegistration cofaReg(QStringLiteral("getcofa"), [](shell::Session& s, QWidget* parent) { CofaScreen(s, parent).run(); });
const ui::TargetRegistration cofa2Reg(QStringLiteral("getcofa2"), [](shell::Session& s, QWidget* parent) { Cofa2Screen(s, parent).run(); });
const ui::TargetRegistration simpleReg(QStringLiteral("getcofa2simple"), [](shell::Session& s, QWidget* parent) {
    Cofa2Screen(s, parent, Cofa2Screen::Form::OneStep).run();
});

QString pickTemplate(shell::Session& s, QWidget* parent)
{
    return ui::pickFile(parent, {QStringLiteral("Excel data files"), QStringLiteral("*.xls *.xlsx"), QStringLiteral("Cashflow files"),
                                 QStringLiteral("Select"), s.folder.exportDir()});
}

QLabel* hiddenLabel(const QString& text, const QString& name, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    l->setVisible(false);
    return l;
}

// Hands the same button back, so the constructors can create and hide it in one expression.
QPushButton* hidden(QPushButton* b)
{
    b->setVisible(false);
    return b;
}

// The workbook picked, read and checked as a template before the screen goes
// on; a refusal leaves Browse to choose another. Empty when none was taken.
QString pickCheckedTemplate(shell::Session& s, QWidget* parent)
{
    const QString path = pickTemplate(s, parent);
    if (path.isEmpty())
        return path; // cancelled: the user can browse again
    try {
        // Called for its checks alone: the parsed template is dropped. The imports parse the file
        // afresh, so a workbook edited after it was picked is checked again.
        readTemplate(s.db, path);
    } catch (const Error& e) {
        ui::showError(parent, e);
        return QString();
    }
    return path;
}

// The template's path, or a message when none was chosen.
bool haveFile(QWidget* parent, const QString& title, const QString& path)
{
    if (!path.isEmpty())
        return true;
    ui::warn(parent, title, QStringLiteral("No template workbook was chosen, so nothing was imported. Use \"Browse for cashflow file\" to choose one."));
    return false;
}

} // namespace

CofaScreen::CofaScreen(shell::Session& s, QWidget* parent)
    : ui::Screen(s, parent, QStringLiteral("getcofa"), QStringLiteral("Retrieve cashflow row structure"))
{
    note = new QLabel(kNote, this);
    browseButton = commandButton(QStringLiteral("Browse for cashflow file"), QStringLiteral("browse"));
    importChartButton = hidden(commandButton(QStringLiteral("Import chart of accounts"), QStringLiteral("importchart")));
    chartCreated = hiddenLabel(QStringLiteral("Chart of accounts created"), QStringLiteral("chartcreated"), this);
    retrieveButton = hidden(commandButton(QStringLiteral("Retrieve non-enterprise records"), QStringLiteral("retrieve")));
    recordsImported = hiddenLabel(QStringLiteral("Cashflow records imported"), QStringLiteral("recordsimported"), this);
    exitButton = commandButton(QStringLiteral("Exit"), QStringLiteral("exit"));
    auto* box = new QVBoxLayout(this);
    for (QWidget* w : std::initializer_list<QWidget*>{note, browseButton, importChartButton, chartCreated, retrieveButton, recordsImported})
        box->addWidget(w);
    box->addStretch();
    box->addWidget(exitButton, 0, Qt::AlignRight);
    resize(460, 300);
    connect(browseButton, &QPushButton::clicked, this, [this] { browse(); });
    connect(importChartButton, &QPushButton::clicked, this, [this] { importChart(); });
    connect(retrieveButton, &QPushButton::clicked, this, [this] { retrieveRecords(); });
    connect(exitButton, &QPushButton::clicked, this, [this] { accept(); });
}

void CofaScreen::browse()
{
    // The old path is overwritten even by a cancelled or refused pick, which leaves path_ empty
    // and Browse enabled. A good pick disables Browse, so the path then stays the same for the
    // steps that follow.
    path_ = pickCheckedTemplate(s_, this);
    if (path_.isEmpty())
        return;
    browseButton->setEnabled(false);
    importChartButton->setVisible(true);
}

// Returns true only when the import ran to its end. A No, a missing path or a caught Error returns
// false before the buttons change, so the step can be tried again.
bool CofaScreen::importChart()
{
    if (!haveFile(this, windowTitle(), path_))
        return false;
    try {
        // Parsed before the user is asked, because the question is made from the template as well
        // as from the store.
        const Template t = readTemplate(s_.db, path_);
        if (!ui::askYesNo(this, windowTitle(), chartImportQuestion(s_.db, t)))
            return false;
        const ChartImportResult r = importTemplateChart(s_.db, t);
        QString text = QStringLiteral("Chart of accounts created");
        // Nominations without a row in the new chart do not fail the import; their names are
        // joined into the label so that the user knows which to nominate again.
        if (!r.unmatchedNominated.isEmpty())
            text += QStringLiteral("\nThese rows nominated in the business set-up are not in the new chart: %1. "
                                   "Nominate them again.")
                        .arg(r.unmatchedNominated.join(QStringLiteral(", ")));
        chartCreated->setText(text);
    } catch (const Error& e) {
        ui::showError(this, e);
        return false;
    }
    browseButton->setEnabled(false);
    importChartButton->setEnabled(false);
    chartCreated->setVisible(true);
    // This is the only place that reveals the second step, which keeps the records from being
    // retrieved through the screen before the chart has been imported.
    retrieveButton->setVisible(true);
    return true;
}

// Needs a path_ that importChart has already used with success: the button leading here is hidden
// until then, so there is no haveFile test.
bool CofaScreen::retrieveRecords()
{
    try {
        const Template t = readTemplate(s_.db, path_);
        if (!ui::askYesNo(this, windowTitle(), nonEnterpriseQuestion(s_.db, t)))
            return false;
        importNonEnterpriseLines(s_.db, t);
    } catch (const Error& e) {
        ui::showError(this, e);
        return false;
    }
    retrieveButton->setEnabled(false);
    recordsImported->setVisible(true);
    return true;
}

Cofa2Screen::Cofa2Screen(shell::Session& s, QWidget* parent, Form form)
    : ui::Screen(s, parent, form == Form::OneStep ? QStringLiteral("getcofa2simple") : QStringLiteral("getcofa2"),
                 QStringLiteral("Retrieve cashflow data")),
      form_(form)
{
    note = new QLabel(kNote, this);
    browseButton = commandButton(QStringLiteral("Browse for cashflow file"), QStringLiteral("browse"));
    allRows = new QRadioButton(QStringLiteral("   Import all rows"), this);
    allRows->setObjectName(QStringLiteral("allrows"));
    exceptSalesAndPurchases = new QRadioButton(QStringLiteral("   Import all rows except Sales and Purchases"), this);
    exceptSalesAndPurchases->setObjectName(QStringLiteral("exceptsales"));
    // Checked before toggled is connected below. Connected earlier, the signal would run showGrid
    // while importButton is not yet set.
    allRows->setChecked(true);
    grid = new QTableWidget(0, 2, this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setHorizontalHeaderLabels({QStringLiteral(" Cashflow row"), QStringLiteral(" Enterprise")});
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setColumnWidth(0, 200);
    grid->setVisible(false);
    importButton = hidden(commandButton(QStringLiteral("Import cashflow records"), QStringLiteral("import")));
    recordsImported = hiddenLabel(QStringLiteral("Cashflow records imported"), QStringLiteral("recordsimported"), this);
    exitButton = commandButton(QStringLiteral("Exit"), QStringLiteral("exit"));
    auto* box = new QVBoxLayout(this);
    for (QWidget* w : std::initializer_list<QWidget*>{note, browseButton, allRows, exceptSalesAndPurchases, grid, importButton, recordsImported})
        box->addWidget(w);
    box->addStretch();
    box->addWidget(exitButton, 0, Qt::AlignRight);
    // The one-step form starts at 300, the height to which the mapping form shrinks once its
    // import is done and the grid is gone.
    resize(520, form == Form::OneStep ? 300 : 560);
    connect(browseButton, &QPushButton::clicked, this, [this] { browse(); });
    connect(importButton, &QPushButton::clicked, this, [this] { importRecords(); });
    connect(exitButton, &QPushButton::clicked, this, [this] { accept(); });
    // One connection serves both choices: radio buttons with the same parent exclude each other,
    // so clicking either one toggles allRows.
    connect(allRows, &QRadioButton::toggled, this, [this] { showGrid(); });
}

// The grid shows only while all rows are to be imported, there are rows to assign and the import
// has not yet succeeded. importRecords disables importButton on success, so a later click on a
// radio button cannot bring the grid back.
void Cofa2Screen::showGrid() { grid->setVisible(allRows->isChecked() && !rowIds_.isEmpty() && importButton->isEnabled()); }

// Null when the row has no combo box, as before browse has filled the grid.
QComboBox* Cofa2Screen::choiceOf(int row) const { return qobject_cast<QComboBox*>(grid->cellWidget(row, 1)); }

void Cofa2Screen::browse()
{
    path_ = pickCheckedTemplate(s_, this);
    if (path_.isEmpty())
        return;
    browseButton->setEnabled(false);
    // This form ends here: the grid is never filled, rowIds_ stays empty and importButton stays
    // hidden.
    if (form_ == Form::OneStep) {
        runImport(choicesFromChart(s_.db)); // the window keeps its size
        return;
    }
    // The enterprise list: the two groups, then each breeding, trading and crop enterprise.
    QList<QPair<QString, int>> choices{{QStringLiteral("Crop"), kCropGroup}, {QStringLiteral("Pasture"), kPastureGroup}};
    for (const QVariantMap& e : s_.db.rows(QStringLiteral("SELECT entid, cname FROM entone WHERE lorp IN ('B', 'T', 'C') ORDER BY rid")))
        choices << qMakePair(e.value("cname").toString().trimmed(), e.value("entid").toInt());
    // Bands 1 and 2 are the sales and purchase rows, the bands bandOfCode gives to SAL and PUR.
    const auto rows = s_.db.rows(QStringLiteral("SELECT nglid, cname FROM nominal WHERE nband IN (1, 2) AND nsc = 0 ORDER BY rid"));
    grid->setRowCount(int(rows.size()));
    // rowIds_ runs parallel to the grid: entry i is the nglid of grid row i. importRecords pairs
    // the combo boxes with chart rows by that index, so the rows must not be sorted or removed on
    // one side only. Clearing it first keeps a repeated browse from appending to old ids.
    rowIds_.clear();
    for (int i = 0; i < rows.size(); ++i) {
        rowIds_ << rows[i].value("nglid").toInt();
        auto* name = new QTableWidgetItem(rows[i].value("cname").toString().trimmed());
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        grid->setItem(i, 0, name);
        auto* combo = new QComboBox(grid);
        // The id travels as item data, so two enterprises with the same name stay distinct. The
        // first item added becomes the current one, so a row the user leaves alone counts as Crop.
        for (const auto& [text, id] : choices)
            combo->addItem(text, id);
        grid->setCellWidget(i, 1, combo);
    }
    importButton->setVisible(true);
    showGrid();
}

bool Cofa2Screen::importRecords()
{
    if (!haveFile(this, windowTitle(), path_))
        return false;
    QHash<int, int> choices;
    // The choices are gathered whichever radio button is checked; runImport passes that setting on
    // separately. If grid row 0 holds nglid 12 and was left alone, the entry is 12 with
    // kCropGroup.
    for (int i = 0; i < rowIds_.size(); ++i)
        choices.insert(rowIds_[i], choiceOf(i)->currentData().toInt());
    // After a failure the grid and its choices stay as they are, ready to be corrected and
    // imported again.
    if (!runImport(choices))
        return false;
    importButton->setEnabled(false);
    grid->setVisible(false);
    resizeTo(QSize(width(), 300)); // shorter, the grid gone
    return true;
}

bool Cofa2Screen::runImport(const QHash<int, int>& choices)
{
    try {
        const Template t = readTemplate(s_.db, path_);
        // The callback lets importCashflow put its questions to the user while it runs. An import
        // that did not go ahead comes back with r.imported false instead of an Error, and then no
        // message or label is shown here.
        const CashflowImportResult r = importCashflow(s_.db, t, choices, allRows->isChecked(), [this](const QString& q) {
            return ui::askYesNo(this, windowTitle(), q);
        });
        if (!r.imported)
            return false;
        // The label's text is fixed, so notes go in a message box of their own, and the label
        // appears once that is closed.
        if (!r.notes.isEmpty())
            ui::inform(this, windowTitle(), QStringLiteral("Cashflow records imported.\n") + r.notes.join(u'\n'));
    } catch (const Error& e) {
        ui::showError(this, e);
        return false;
    }
    recordsImported->setVisible(true);
    return true;
}

} // namespace tv::imports::screens
