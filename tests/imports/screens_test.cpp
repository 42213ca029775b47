/*
 * Drives the chart and cashflow import screens with no user present: a hook answers the file
 * picker, a recorder answers the questions and keeps the messages, and the tests call the screens'
 * own methods. A run starts with browse(), which refuses the picked workbook with a message or
 * reveals the next control. Writing then happens in importChart() followed by retrieveRecords(),
 * or in importRecords(); the one-step form imports inside browse() itself. Outcomes are read from
 * the widgets shown, the recorded text and the session's database.
 */
#include "imports/screens/templatescreens.h"
#include "platform/spreadsheet.h"
#include "sessionfixture.h"
#include "store/schema.h"
#include "ui/backdrop.h"
#include "ui/pickers.h"
#include "ui/registry.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMainWindow>
#include <QTimer>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace tv;
using imports::screens::Cofa2Screen;
using imports::screens::CofaScreen;

namespace {

// Answers the file picker with one fixed path for as long as the object lives. There is a single
// hook, and the destructor clears it instead of restoring an earlier one, so two of these must not
// overlap. An empty path plays the part of a cancelled picker.
struct PickerAnswer {
    explicit PickerAnswer(const QString& path) { ui::setPickerHook([path](const QString&) { return path; }); }
    ~PickerAnswer() { ui::setPickerHook(nullptr); }
};

// Condenses seven tables into one line for before-and-after comparison. Each gives its row count
// and the sum of its rids: rids 1, 2 and 4 read "3:7". An edit inside a row leaves the line as it
// was.
QString stateOf(store::Database& db)
{
    QStringList out;
    for (const char* t : {"nominal", "counter", "items", "ltradmov", "trad", "tradpl", "assets"})
        out << db.scalar(QStringLiteral("SELECT count(*) || ':' || coalesce(sum(rid), 0) FROM %1").arg(QLatin1String(t))).toString();
    return out.join(u' ');
}

// A template of the demonstration chart's names, written as a workbook.
QString writeTemplate(const QString& path)
{
    QStringList head{"Code", "Name", "Id"};
    for (int m = 1; m <= 12; ++m)
        head << QStringLiteral("M%1").arg(m);
    QList<QVariantList> rows;
    // The 15 cells are code, name, id and twelve months, so month 1 lands at index 3 (M1) and
    // month 9 at index 11 (M9). The id and the other months stay null, as blank cells.
    auto row = [&](const char* code, const char* name, int month, double amount) {
        QVariantList r(15);
        r[0] = QString::fromLatin1(code);
        r[1] = QString::fromLatin1(name);
        r[2 + month] = amount;
        rows << r;
    };
    row("SAL", "Wool sales", 9, 90000);
    row("OVH", "Wages", 1, -5000);
    platform::writeWorkbook(path, head, rows);
    return path;
}

// The reduced hub's one-step form: true when its import ran.
bool oneStep(shell::Session& s)
{
    // The window is not shown here, so isVisible() would be false whatever happened; isVisibleTo()
    // asks whether the label would appear if its parent did. A PickerAnswer must already be in
    // place, and the caller's recorder decides any question.
    Cofa2Screen w(s, nullptr, Cofa2Screen::Form::OneStep);
    w.browse();
    return w.recordsImported->isVisibleTo(&w);
}

} // namespace

// A workbook that holds no template (the trial balance that ships beside the
// template, or a template whose first sheet is something else) is refused by
// every template screen before the question, and data.db keeps every byte.
TEST(ImportScreens, AWorkbookWithoutCodedRowsChangesNoByte)
{
    test::SessionFixture f;
    test::MessageRecorder messages(true);
    QTemporaryDir dir;
    const QString notes = dir.filePath("notes.xlsx");
    // Column A is blank throughout, yet one name is that of a real chart row: a familiar name
    // without a code must not make a template.
    platform::writeWorkbook(notes, {"", "How to fill in the template"}, {{QVariant(), "Band codes go in column A"}, {QVariant(), "Wool sales"}});
    const QString data = f.pf.path("data/data.db");
    const QByteArray before = test::fileSha256(data);
    // Two failed reads would compare equal and let the byte checks pass, so the first hash has to
    // be a real one.
    ASSERT_NE(before, "unreadable");
    for (const QString& path : {f.pf.path("EXPORT/EXPTRIAL.xlsx"), notes}) {
        const std::string file = QFileInfo(path).fileName().toStdString();
        PickerAnswer pick(path);
        // Checks the first message since the last call and then empties the recorder, so that each
        // screen is judged by its own refusal. The ASSERT leaves the lambda only, and the test
        // goes on with the next screen.
        auto refusedHere = [&](const char* where, const char* says = "no coded rows on the first sheet") {
            ASSERT_FALSE(messages.messages.isEmpty()) << where;
            const QString said = messages.messages.first().text;
            EXPECT_TRUE(said.contains(QFileInfo(path).fileName())) << where << ": " << said.toStdString();
            EXPECT_TRUE(said.contains(QString::fromLatin1(says))) << where << ": " << said.toStdString();
            EXPECT_FALSE(said.contains("Go ahead")) << where; // refused before any question
            messages.messages.clear();
        };
        // Refused as soon as it is picked; Browse stays for another choice.
        CofaScreen chart(f.s);
        chart.browse();
        refusedHere("chart");
        EXPECT_TRUE(chart.browseButton->isEnabled());
        EXPECT_FALSE(chart.importChartButton->isVisibleTo(&chart));
        Cofa2Screen cash(f.s);
        cash.browse();
        refusedHere("cashflow");
        EXPECT_TRUE(cash.browseButton->isEnabled());
        EXPECT_FALSE(cash.grid->isVisibleTo(&cash));
        EXPECT_FALSE(cash.importButton->isVisibleTo(&cash));
        EXPECT_FALSE(oneStep(f.s));
        refusedHere("one-step cashflow");
        // Compared once per workbook, after all three screens have had their turn; the file name
        // tells which workbook changed the database.
        EXPECT_EQ(test::fileSha256(data), before) << file;
    }
}

// A workbook the program exported itself is said to be no template when it
// is picked, before the cashflow screen shows its grid of rows.
TEST(ImportScreens, AnExportedWorkbookIsRefusedBeforeTheGrid)
{
    test::SessionFixture f;
    test::MessageRecorder messages(true);
    QTemporaryDir dir;
    const QString exported = dir.filePath("expPLsummary.xlsx");
    QStringList fields;
    // The heading is built from the schema's own column names, so the test keeps matching the
    // export when the table gains or loses a field.
    for (const store::Column& c : store::businessTable("expbssumm").columns)
        fields << c.name;
    platform::writeWorkbook(exported, fields,
                            {{"Trading Profit & Loss", "Trading Profit & Loss", 1}, {"Trading Profit & Loss", "Trading Profit & Loss", 2}});
    PickerAnswer pick(exported);
    Cofa2Screen cash(f.s);
    cash.browse();
    EXPECT_FALSE(cash.grid->isVisibleTo(&cash));
    // Exactly one message means the refusal came alone, with no question after it, although the
    // recorder would have answered Yes.
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.last().startsWith("The workbook expPLsummary.xlsx is a table Tillvane exported, not a chart-of-accounts "
                                           "template"))
        << messages.last().toStdString();
    CofaScreen chart(f.s);
    chart.browse();
    EXPECT_TRUE(messages.last().contains("Choose the template cofa.xlsx")) << messages.last().toStdString();
}

// A template of another chart (no row named like this chart's) would only
// delete: refused too, saying why.
TEST(ImportScreens, ATemplateThatMatchesNoRowImportsNothing)
{
    test::SessionFixture f;
    test::MessageRecorder messages(true);
    QTemporaryDir dir;
    const QString other = dir.filePath("other.xlsx");
    // The row has a valid code, name, id and amount, so it passes the checks on codes and ids; it
    // is the name that finds no partner in the chart.
    platform::writeWorkbook(other, {"Code", "Name", "Id", "M1"}, {{"SAL", "Mohair sales", 3, 500}});
    const QByteArray before = test::fileSha256(f.pf.path("data/data.db"));
    PickerAnswer pick(other);
    EXPECT_FALSE(oneStep(f.s));
    EXPECT_TRUE(messages.last().contains("No row on the first sheet of the workbook other.xlsx is named like a cashflow row"))
        << messages.last().toStdString();
    EXPECT_EQ(test::fileSha256(f.pf.path("data/data.db")), before);
}

TEST(ImportScreens, TheHubTargetsAreRegistered)
{
    // The targets are looked up by string, so a renamed or dropped one shows up here and not at
    // compile time.
    for (const char* t : {"getcofa", "getcofa2", "getcofa2simple"})
        EXPECT_TRUE(ui::hasTarget(QString::fromLatin1(t))) << t;
}

TEST(ImportScreens, ChartScreenWalksItsStatesAndNoChangesNothing)
{
    test::SessionFixture f;
    test::MessageRecorder messages(false);
    CofaScreen w(f.s);
    EXPECT_FALSE(w.importChartButton->isVisibleTo(&w));
    {
        // The hook lives for browse() alone. Both later steps run without it, so the screen has to
        // remember the workbook it was given.
        PickerAnswer pick(test::sourceDir() + "/tests/fixtures/imports/cofa.xls");
        w.browse();
    }
    EXPECT_FALSE(w.browseButton->isEnabled());
    EXPECT_TRUE(w.importChartButton->isVisibleTo(&w));
    const QString before = stateOf(f.s.db);
    EXPECT_FALSE(w.importChart()); // the question answered No
    EXPECT_TRUE(messages.last().contains("removes every asset")) << messages.last().toStdString();
    // How many rows go, and how many come.
    const int rows = f.s.db.scalar("SELECT count(*) FROM nominal WHERE nglid > 2").toInt();
    EXPECT_TRUE(messages.last().contains(QStringLiteral("replaces the %1 cashflow rows other than rows 1 and 2 with the 10 coded rows of cofa.xls")
                                             .arg(rows)))
        << messages.last().toStdString();
    EXPECT_EQ(stateOf(f.s.db), before);
    EXPECT_FALSE(w.chartCreated->isVisibleTo(&w));

    // Same screen and same workbook, now answered Yes: a No must leave the screen able to try
    // again without another browse.
    messages.answer(true);
    ASSERT_TRUE(w.importChart());
    EXPECT_TRUE(w.chartCreated->isVisibleTo(&w));
    EXPECT_TRUE(w.chartCreated->text().startsWith("Chart of accounts created"));
    // The new chart has no row of that name, so the success text has to tell the user which
    // nominated row lost its match.
    EXPECT_TRUE(w.chartCreated->text().contains("overdraft interest row"));
    EXPECT_FALSE(w.importChartButton->isEnabled());
    EXPECT_TRUE(w.retrieveButton->isVisibleTo(&w));
    ASSERT_TRUE(w.retrieveRecords());
    EXPECT_TRUE(w.recordsImported->isVisibleTo(&w));
    EXPECT_FALSE(w.retrieveButton->isEnabled());
    // Counts the whole table, so the session's earlier lines must be gone as well as the seven new
    // ones present.
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM items").toInt(), 7);
}

TEST(ImportScreens, ACancelledPickerImportsNothing)
{
    test::SessionFixture f;
    test::MessageRecorder messages(true);
    const QString before = stateOf(f.s.db);
    // Braces are needed: with parentheses, PickerAnswer pick(QString()) would declare a function
    // and install no hook.
    PickerAnswer pick{QString()};
    CofaScreen w(f.s);
    w.browse();
    EXPECT_TRUE(w.browseButton->isEnabled()) << "the user can browse again";
    // Calling the import directly, past its hidden button, must still be refused when no workbook
    // is held.
    EXPECT_FALSE(w.importChart());
    EXPECT_TRUE(messages.last().contains("No template workbook was chosen"));
    Cofa2Screen w2(f.s);
    w2.browse();
    EXPECT_TRUE(w2.browseButton->isEnabled()) << "the user can browse again";
    EXPECT_FALSE(w2.importRecords());
    Cofa2Screen w3(f.s, nullptr, Cofa2Screen::Form::OneStep);
    w3.browse();
    EXPECT_TRUE(w3.browseButton->isEnabled());
    EXPECT_FALSE(oneStep(f.s));
    EXPECT_EQ(stateOf(f.s.db), before);
}

TEST(ImportScreens, CashflowScreenTakesTheGridsChoices)
{
    test::SessionFixture f;
    test::MessageRecorder messages(true);
    QTemporaryDir dir;
    PickerAnswer pick(writeTemplate(dir.filePath("cofa.xlsx")));
    Cofa2Screen w(f.s);
    w.browse();
    ASSERT_TRUE(w.grid->isVisibleTo(&w));
    EXPECT_EQ(w.grid->horizontalHeaderItem(0)->text(), " Cashflow row");
    // The row is found by its name, so the test does not depend on the order in which the grid
    // lists the chart.
    int wool = -1;
    for (int r = 0; r < w.grid->rowCount(); ++r)
        if (w.grid->item(r, 0)->text() == "Wool sales")
            wool = r;
    ASSERT_GE(wool, 0);
    QComboBox* c = w.choiceOf(wool);
    EXPECT_EQ(c->itemText(0), "Crop");
    EXPECT_EQ(c->itemText(1), "Pasture");
    // Chosen by the stored enterprise number and not by its label; the same 5 is expected as entid
    // in the items below.
    c->setCurrentIndex(c->findData(5));
    // Leaving out sales and purchases hides the grid. Going back to all rows must bring back the
    // choice made before, since the import below still uses 5.
    w.exceptSalesAndPurchases->setChecked(true);
    EXPECT_FALSE(w.grid->isVisibleTo(&w));
    w.allRows->setChecked(true);
    ASSERT_TRUE(w.importRecords());
    EXPECT_TRUE(w.recordsImported->isVisibleTo(&w));
    EXPECT_FALSE(w.grid->isVisibleTo(&w));
    // DISTINCT folds the row's lines into one value, so "5" means no line of row 107 kept another
    // enterprise.
    EXPECT_EQ(f.s.db.scalar("SELECT group_concat(DISTINCT entid) FROM items WHERE nglid=107").toString(), "5");
    EXPECT_EQ(f.s.db.scalar("SELECT sum(amt) FROM items WHERE nglid=401").toDouble(), -5000);

    // The one-step form: the note, both options and Exit, no grid; the import
    // runs once a file is picked, the row's enterprise taken from the chart.
    f.s.db.exec("UPDATE nominal SET entone=6 WHERE nglid=107");
    Cofa2Screen one(f.s, nullptr, Cofa2Screen::Form::OneStep);
    // Shown for real, so isVisible() can be used from here on and the size is that of a laid-out
    // window.
    one.show();
    for (QWidget* shown : std::initializer_list<QWidget*>{one.note, one.browseButton, one.allRows, one.exceptSalesAndPurchases, one.exitButton})
        EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(one.allRows->text(), "   Import all rows");
    EXPECT_EQ(one.exceptSalesAndPurchases->text(), "   Import all rows except Sales and Purchases");
    const QSize size = one.size();
    one.browse();
    EXPECT_FALSE(one.grid->isVisible());
    EXPECT_FALSE(one.importButton->isVisible());
    EXPECT_FALSE(one.browseButton->isEnabled());
    EXPECT_TRUE(one.recordsImported->isVisible());
    // The one-step form keeps its size after the import, unlike the grid form, which shrinks.
    EXPECT_EQ(one.size(), size);
    EXPECT_EQ(f.s.db.scalar("SELECT group_concat(DISTINCT entid) FROM items WHERE nglid=107").toString(), "6");
}

TEST(ImportScreens, TheCashflowScreenGetsShorterOnceTheRecordsAreImported)
{
    test::SessionFixture f;
    test::MessageRecorder messages(true);
    QMainWindow main; // the screen opens over the main window, as in the program
    main.resize(1366, 768);
    main.show();
    ui::setMainWindow(&main);
    QTemporaryDir dir;
    PickerAnswer pick(writeTemplate(dir.filePath("cofa.xlsx")));
    Cofa2Screen w(f.s);
    int opened = 0, after = 0;
    // run() does not return until the screen is closed, so the steps are queued first and execute
    // inside its event loop; accept() then ends it. Both heights start at 0, so steps that never
    // ran would fail the checks.
    QTimer::singleShot(0, &w, [&] {
        opened = w.height();
        w.browse();
        ASSERT_TRUE(w.importRecords());
        // Lets pending layout and resize events take effect before the height is read.
        QApplication::processEvents();
        after = w.height();
        w.accept();
    });
    w.run();
    // The main window is a local of this test, so the pointer is cleared before it is destroyed.
    ui::setMainWindow(nullptr);
    EXPECT_EQ(opened, 560);
    EXPECT_EQ(after, 300);
}
