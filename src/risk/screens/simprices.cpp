/*
 * Holds the screens that bring simulated prices and crop yields into the database. Two of them can
 * run the outside price generator: runGeneratorAndRead() writes its settings, runs it, lets the
 * user pick the output and replaces simprices. They share GeneratorScreen, which stores the
 * iterations and years when the screen is left. GetpricesScreen runs nothing itself: it multiplies
 * the series already in simprices by base-year sale prices to fill the price table. The mapping
 * grids connect series or crop headings with enterprises, and a store error is shown by the method
 * the user started.
 */
#include "risk/screens/simprices.h"

#include "platform/files.h"
#include "risk/ausfarmyields.h"
#include "risk/generator.h"
#include "risk/percentileruns.h"
#include "session/session.h"
#include "store/database.h"
#include "store/error.h"
#include "store/numbers.h"
#include "ui/fields.h"
#include "ui/messages.h"
#include "ui/pickers.h"
#include "ui/registry.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>

namespace tv::risk::screens {

namespace {
QPushButton* exitWithPicture(ui::Screen& w, shell::Session& s)
{
    auto* b = w.commandButton(QStringLiteral("Exit"), QStringLiteral("exit"));
    b->setIcon(QIcon(platform::pathCaseless(s.folder.bmps(), QStringLiteral("close.bmp"))));
    return b;
}

// The two boxes of the generator screens: iterations and years (a value above
// 10 typed into the years box becomes 10 when the box is left).
QFormLayout* runBoxes(ui::Screen& w, ui::NumberEdit*& iterations, ui::NumberEdit*& years)
{
    iterations = new ui::NumberEdit(0, false, &w);
    years = new ui::NumberEdit(0, false, &w);
    // The parameters are references to the caller's own pointers. The lambda outlives this call,
    // so it keeps a copy of the pointer.
    ui::NumberEdit* y = years;
    // 25 becomes 10, while 10 stays. An empty or unreadable box counts as 0 here and is left
    // alone; runSettings() refuses it later.
    QObject::connect(years, &QLineEdit::editingFinished, &w, [y] {
        if (y->value().value_or(0) > 10)
            y->setValue(10);
    });
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Number of iterations"), iterations);
    form->addRow(QStringLiteral("Number of years"), years);
    return form;
}

// The two boxes' values; a box out of its range is refused, naming it.
std::pair<int, int> runSettings(const ui::NumberEdit* iterations, const ui::NumberEdit* years)
{
    // A box without a usable value throws, so the caller's catch shows the message and nothing
    // after the call runs. Iterations are checked first, so when both boxes are wrong only that
    // one is named.
    const auto i = iterations->value();
    if (!i)
        throw Error(QStringLiteral("Number of iterations must be %1.").arg(iterations->rangeText()));
    const auto y = years->value();
    if (!y)
        throw Error(QStringLiteral("Number of years must be %1.").arg(years->rangeText()));
    return {int(*i), int(*y)};
}

// The base-year enterprise-year row of an enterprise: entid, name and sale price.
struct BaseYear {
    bool found = false;
    int entid = 0;
    QString name;
    double avev = 0;
};
// The join with general keeps only rows of the plan's first year, and the lowest rid wins if there
// are several. The argument is matched with entone, while the entid returned is the row's own.
// When no row fits, or general is empty, found stays false and the other fields must not be used.
BaseYear baseYearOf(store::Database& db, int entone)
{
    const auto r = db.rows(QStringLiteral("SELECT e.entid, e.cname, e.avev FROM ent e, general g WHERE e.entone = ? AND e.nyear = g.firstyear "
                                          "ORDER BY e.rid LIMIT 1"),
                           {entone});
    if (r.isEmpty())
        return {};
    return {true, r.first()["entid"].toInt(), r.first()["cname"].toString(), r.first()["avev"].toDouble()};
}
} // namespace

GetpricesScreen::GetpricesScreen(shell::Session& s, QWidget* parent)
    : ui::Screen(s, parent, QStringLiteral("getprices"), QStringLiteral("Retrieve price data"))
{
    setCloseBox(true);
    auto* title = new QLabel(QStringLiteral("Map price names to enterprise names in database"), this);
    grid = new MappingGrid(MappingScreen::Prices, this);
    result = new QLabel(QStringLiteral("Prices have been saved"), this);
    result->hide();
    saveButton = commandButton(QStringLiteral("Save price data to database"), QStringLiteral("save"));
    exitButton = exitWithPicture(*this, s);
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
        // save() uses this number as the last year column to take, so it stays as it was when the
        // screen opened.
        years_ = storedYears(s.db);
        // Opening no longer empties prices: only Save replaces them.
        const QList<MappingRow> lines = fillMapping(s.db, MappingScreen::Prices, simSeries(s.db), mappingEnterprises(s.db, MappingScreen::Prices));
        grid->setLines(lines, readMappingList(s.db));
        // Refuses at typing what save() would otherwise fail on later. save() looks the row up
        // again all the same, because it needs the id, name and price.
        grid->setExtraCheck([this](int typed) {
            return baseYearOf(s_.db, typed).found
                ? QString()
                : QStringLiteral("The enterprise %1 has no row in the base year, so it has no sale price.").arg(typed);
        });
    } catch (const Error& e) {
        ui::showError(this, e);
        // When loading fails the grid is left without lines, and a save would then replace the
        // prices with an empty set.
        saveButton->setEnabled(false);
    }
}

bool GetpricesScreen::save()
{
    try {
        QList<QVariantList> rows;
        // One count runs through all enterprises: if the first has 50 values, they get 1 to 50 and
        // the next enterprise begins at 51.
        int num = 0;
        for (int r = 0; r < grid->rowCount(); ++r) {
            const MappingRow l = grid->line(r);
            // A line without an enterprise contributes no prices.
            if (l.num2 <= 0)
                continue;
            const BaseYear b = baseYearOf(s_.db, l.num2);
            // Thrown while the rows are still being collected, before replacePrices(), which is
            // why the message can say that nothing was changed.
            if (!b.found)
                throw Error(QStringLiteral("The enterprise %1 has no row in the base year; nothing was changed.").arg(l.num2));
            // Names are trimmed on both sides so that padding does not prevent a match. With
            // years_ 5, columns 1 to 5 are taken and later ones left out. The order makes the
            // running number go year by year.
            QList<QVariantMap> series = s_.db.rows(QStringLiteral("SELECT nrun, ncol, nval FROM simprices WHERE trim(cname) = ? AND ncol BETWEEN 1 AND ? "
                                                                  "ORDER BY ncol, rid"),
                                                   {l.cnameimport.trimmed(), years_});
            // The simulated value is a factor on the base-year sale price: 1.05 with a price of
            // 200 is stored as 210, rounded to six decimals. The row carries the enterprise's
            // entid and name from the base year, not the name of the series.
            for (const QVariantMap& m : series)
                rows << QVariantList{++num, m["nrun"].toInt(), m["ncol"].toInt(), b.entid, b.name,
                                     roundTo(m["nval"].toDouble() * b.avev, 6), 0};
        }
        replacePrices(s_.db, rows);
    } catch (const Error& e) {
        ui::showError(this, e);
        return false;
    }
    result->show();
    saveButton->setEnabled(false);
    return true;
}

GetpricescsiroScreen::GetpricescsiroScreen(shell::Session& s, QWidget* parent)
    : GeneratorScreen(s, parent, QStringLiteral("getpricescsiro"), QStringLiteral("Retrieve foreward price data"))
{
    setCloseBox(true);
    auto* title = new QLabel(QStringLiteral("Map CSIRO forward price names to enterprise names in database"), this);
    // The grid stays disabled until runSimulator() has given it lines.
    grid = new MappingGrid(MappingScreen::PricesCsiro, this);
    runButton = commandButton(QStringLiteral("Run simulator"), QStringLiteral("run"));
    retrieved = new QLabel(QStringLiteral("CSIRO foreward price data retrieved"), this);
    saveButton = commandButton(QStringLiteral("Save mapping"), QStringLiteral("save"));
    saved = new QLabel(QStringLiteral("Mapping has been saved"), this);
    exitButton = exitWithPicture(*this, s);
    connect(runButton, &QPushButton::clicked, this, [this] { runSimulator(); });
    connect(saveButton, &QPushButton::clicked, this, [this] { saveMapping(); });
    connect(exitButton, &QPushButton::clicked, this, [this] { accept(); });

    // Creates the base class's iterations and years boxes. It must come before the values are
    // loaded below and before the screen can be left, because leave() reads both.
    QFormLayout* form = runBoxes(*this, iterations, years);
    auto* side = new QVBoxLayout;
    side->addLayout(form);
    side->addWidget(runButton);
    side->addWidget(retrieved);
    side->addWidget(saveButton);
    side->addWidget(saved);
    side->addStretch();
    side->addWidget(exitButton);
    auto* body = new QHBoxLayout;
    body->addWidget(grid, 1);
    body->addLayout(side);
    auto* v = new QVBoxLayout(this);
    v->addWidget(title);
    v->addLayout(body, 1);
    resize(1140, 560);

    try {
        prepareExchangeFolders(s.folder.root());
        iterations->setValue(storedIterations(s.db));
        years->setValue(storedYears(s.db));
    } catch (const Error& e) {
        ui::showError(this, e);
        // Without exchange folders or stored settings the generator cannot be started from here;
        // Exit still works.
        runButton->setEnabled(false);
    }
    retrieved->hide();
    saved->hide();
    // There is no mapping to save before a run has succeeded, so runSimulator() reveals this
    // button.
    saveButton->hide();
}

// The common part of both generator screens. False means the run failed or was cancelled, or no
// file was chosen; errors from writing the settings or reading the output are thrown to the
// caller, which shows them.
bool runGeneratorAndRead(ui::Screen& w, shell::Session& s, int iterations, int years)
{
    const QString root = s.folder.root();
    // Written before the program starts, so that the run finds the current iterations and years.
    writeModelSettings(root, iterations, years);
    GeneratorRun run;
    {
        // The inner block ends the progress window before a message or the file picker opens. The
        // range 0 to 0 makes Qt show a busy bar without a percentage, since the length of the run
        // is not known.
        QProgressDialog wait(QStringLiteral("The price generator is running ..."), QStringLiteral("Cancel"), 0, 0, &w);
        wait.setWindowTitle(w.windowTitle());
        // A run that ends within half a second shows no progress window.
        wait.setMinimumDuration(500);
        // The callback turns false once Cancel has been pressed, which is how the running program
        // learns of it.
        run = runGenerator(root, [&wait] { return !wait.wasCanceled(); });
    }
    // A missing program is not treated as a failure: the user is told and goes on to the picker,
    // so an output file produced elsewhere can still be loaded. Other results short of Finished
    // warn and stop.
    if (run.result == RunResult::NoProgram) {
        ui::inform(&w, w.windowTitle(), run.message);
    } else if (run.result != RunResult::Finished) {
        ui::warn(&w, w.windowTitle(), run.message);
        return false;
    }
    // The picker opens in the output folder and the user names the file, so even a finished run
    // does not load anything by itself.
    const QString file = ui::pickFile(&w, {QStringLiteral("Finding output file"), QStringLiteral("*.csv"), QStringLiteral("File name:"),
                                           QStringLiteral("Select"), prepareExchangeFolders(root).output});
    if (file.isEmpty())
        return false;
    // The file is read completely before replaceSimprices() is entered, so an unreadable file
    // leaves the earlier series in place.
    replaceSimprices(s.db, readPriceFile(file));
    return true;
}

bool GetpricescsiroScreen::runSimulator()
{
    try {
        // Values out of range are refused before the settings are written or the program is
        // started.
        const auto [runs, runYears] = runSettings(iterations, years);
        if (!runGeneratorAndRead(*this, s_, runs, runYears))
            return false;
        // Has to follow the run: the series names come from simprices, which the run has just
        // replaced, so lines made earlier could name series that are gone.
        const QList<MappingRow> lines =
            fillMapping(s_.db, MappingScreen::PricesCsiro, simSeries(s_.db), mappingEnterprises(s_.db, MappingScreen::PricesCsiro));
        grid->setLines(lines, readMappingList(s_.db));
    } catch (const Error& e) {
        ui::showError(this, e);
        return false;
    }
    // One successful run per opening. A run that failed or was cancelled returns earlier and
    // leaves the button enabled.
    runButton->setEnabled(false);
    retrieved->show();
    saveButton->show();
    return true;
}

bool GetpricescsiroScreen::saveMapping()
{
    try {
        // The updates of all lines belong to one transaction: an error on any line skips commit(),
        // so the mapping is not left half written.
        store::Transaction t(s_.db);
        for (int r = 0; r < grid->rowCount(); ++r) {
            const MappingRow l = grid->line(r);
            // A line carries two separate pairs, and this is the enterprise side: num3 is the
            // enterprise and num2 the number given to it. A 0 is written too, so clearing a number
            // in the grid also clears an earlier mapping.
            if (l.num3 > 0)
                s_.db.exec(QStringLiteral("UPDATE entone SET simnum = ? WHERE entid = ?"), {l.num2, l.num3});
            // The series side: cnameqor names the series and num1 is the enterprise id stored on
            // its rows. A line with a blank name is skipped, as it would otherwise match the rows
            // whose name is blank.
            if (!l.cnameqor.trimmed().isEmpty())
                s_.db.exec(QStringLiteral("UPDATE simprices SET entid = ? WHERE trim(cname) = ?"), {l.num1, l.cnameqor.trimmed()});
        }
        t.commit();
    } catch (const Error& e) {
        ui::showError(this, e);
        return false;
    }
    // The save button stays enabled, so the mapping can be changed and saved again while the
    // screen is open.
    saved->show();
    return true;
}

// Creates no boxes itself. A derived constructor has to call runBoxes(), because leave() reads
// both boxes without checking that they exist.
GeneratorScreen::GeneratorScreen(shell::Session& s, QWidget* parent, const QString& name, const QString& title)
    : ui::Screen(s, parent, name, title)
{
}

void GeneratorScreen::leave()
{
    if (left_)
        return;
    // Set before the work, so the settings are tried once per screen even when storing them fails,
    // and the same message does not appear twice.
    left_ = true;
    try {
        // An unusable box is reported and neither setting is stored. The screen closes all the
        // same, because done() goes on whatever happens here.
        const auto [runs, runYears] = runSettings(iterations, years);
        storeRunSettings(s_.db, runs, runYears);
    } catch (const Error& e) {
        ui::showError(this, e);
    }
}

void GeneratorScreen::done(int r)
{
    // Comes before the base class ends the dialog, while the boxes can still be read and a message
    // can still appear over the screen.
    leave();
    ui::Screen::done(r);
}

GetyieldsScreen::GetyieldsScreen(shell::Session& s, QWidget* parent)
    : GeneratorScreen(s, parent, QStringLiteral("getyields"), QStringLiteral("Retrieve yield data"))
{
    setCloseBox(true);
    auto* title = new QLabel(QStringLiteral("Map enterprise names in database to Ausfarm names"), this);
    browseButton = commandButton(QStringLiteral("Browse for Ausfarm yield data file"), QStringLiteral("browse"));
    auto* hint = new QLabel(QStringLiteral("( File named \"importyields.xls\" )"), this);
    grid = new MappingGrid(MappingScreen::Yields, this);
    // Visible from the start, unlike the save button of the CSIRO screen, so save() itself has to
    // refuse when no workbook is loaded.
    saveButton = commandButton(QStringLiteral("Save yield data to database"), QStringLiteral("save"));
    saved = new QLabel(QStringLiteral("Ausfarm yields have been saved"), this);
    runButton = commandButton(QStringLiteral("Run simulator"), QStringLiteral("run"));
    retrieved = new QLabel(QStringLiteral("CSIRO foreward price data retrieved"), this);
    exitButton = exitWithPicture(*this, s);
    connect(browseButton, &QPushButton::clicked, this, [this] { browse(); });
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(runButton, &QPushButton::clicked, this, [this] { runSimulator(); });
    connect(exitButton, &QPushButton::clicked, this, [this] { accept(); });

    QFormLayout* form = runBoxes(*this, iterations, years);
    auto* side = new QVBoxLayout;
    side->addWidget(browseButton);
    side->addWidget(hint);
    side->addWidget(saveButton);
    side->addWidget(saved);
    side->addLayout(form);
    side->addWidget(runButton);
    side->addWidget(retrieved);
    side->addStretch();
    side->addWidget(exitButton);
    auto* body = new QHBoxLayout;
    body->addWidget(grid, 1);
    body->addLayout(side);
    auto* v = new QVBoxLayout(this);
    v->addWidget(title);
    v->addLayout(body, 1);
    resize(1140, 560);

    try {
        prepareExchangeFolders(s.folder.root());
        iterations->setValue(storedIterations(s.db));
        years->setValue(storedYears(s.db));
    } catch (const Error& e) {
        ui::showError(this, e);
        // Browsing needs the database for the mapping and running needs the exchange folders, so a
        // failure in this block turns both off.
        browseButton->setEnabled(false);
        runButton->setEnabled(false);
    }
    saved->hide();
    retrieved->hide();
}

bool GetyieldsScreen::browse()
{
    const QString file = ui::pickFile(this, {QStringLiteral("Excel data files"), QStringLiteral("*.xls *.xlsx"), QStringLiteral("Yield files"),
                                             QStringLiteral("Select"), s_.folder.root()});
    if (file.isEmpty())
        return false;
    try {
        // Read in memory: no table is named after the file, and `yield` is
        // replaced only by Save.
        platform::Sheet sheet = platform::readWorkbook(file);
        // The workbook's crop headings become the outside names of the mapping lines, so a sheet
        // whose headings cannot be read fails here, before the grid changes.
        const QList<MappingRow> lines =
            fillMapping(s_.db, MappingScreen::Yields, ausfarmCropHeadings(sheet), mappingEnterprises(s_.db, MappingScreen::Yields));
        grid->setLines(lines, readMappingList(s_.db));
        // Kept only after the grid has been filled, so that loaded_ means sheet and grid belong to
        // the same workbook.
        sheet_ = std::move(sheet);
        loaded_ = true;
    } catch (const Error& e) {
        ui::showError(this, e);
        return false;
    }
    browseButton->setEnabled(false);
    return true;
}

bool GetyieldsScreen::save()
{
    if (!loaded_) {
        ui::warn(this, windowTitle(), QStringLiteral("Load an Ausfarm yield workbook first (Browse)."));
        return false;
    }
    try {
        // All lines are handed over, including those without an enterprise; unlike the price
        // screens, nothing is filtered here.
        QList<MappingRow> lines;
        for (int r = 0; r < grid->rowCount(); ++r)
            lines << grid->line(r);
        saveAusfarmYields(s_.db, sheet_, lines);
    } catch (const Error& e) {
        ui::showError(this, e);
        return false;
    }
    saved->show();
    // After a failure the button stays enabled and the sheet stays in memory, so saving can be
    // tried again without browsing.
    saveButton->setEnabled(false);
    return true;
}

bool GetyieldsScreen::runSimulator()
{
    try {
        {
            // The block ends this transaction before the workbooks are written from the same
            // database. The deletion is committed by itself, so simoutput stays empty even when a
            // later step fails or is cancelled.
            store::Transaction t(s_.db);
            s_.db.exec(QStringLiteral("DELETE FROM simoutput"));
            t.commit();
        }
        // Comes before the run so that the yield workbooks reflect the current database when the
        // generator starts.
        writeYieldWorkbooks(s_.db, s_.folder.root());
        const auto [runs, runYears] = runSettings(iterations, years);
        // The run replaces simprices and does not touch this screen's grid, which maps yield
        // headings; that is why no lines are refilled here as on the CSIRO screen.
        if (!runGeneratorAndRead(*this, s_, runs, runYears))
            return false;
    } catch (const Error& e) {
        ui::showError(this, e);
        return false;
    }
    runButton->setEnabled(false);
    retrieved->show();
    return true;
}


namespace {
// Each target name matches the name its constructor passes to the base class. The screen exists on
// the stack only while run() lasts, so a loaded sheet or an unsaved mapping does not carry over to
// the next opening.
const ui::TargetRegistration getyields(QStringLiteral("getyields"), [](shell::Session& s, QWidget* parent) {
    GetyieldsScreen w(s, parent);
    w.run();
});
const ui::TargetRegistration getprices(QStringLiteral("getprices"), [](shell::Session& s, QWidget* parent) {
    GetpricesScreen w(s, parent);
    w.run();
});
const ui::TargetRegistration getpricescsiro(QStringLiteral("getpricescsiro"), [](shell::Session& s, QWidget* parent) {
    GetpricescsiroScreen w(s, parent);
    w.run();
});
} // namespace

} // namespace tv::risk::screens
