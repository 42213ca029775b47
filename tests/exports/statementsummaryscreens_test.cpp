/*
 * Checks the balance sheet and profit and loss summaries from the rows built on a session's
 * database up to the workbook and CSV files the screens write. Each test works in its own
 * SessionFixture, alters the plan there with plain SQL where it needs to, and then builds the rows
 * or runs a screen again to see the effect. Files are read back as cells with peerCells, whose
 * result may be empty, so the cell comparisons are guarded while the checks on return values,
 * notices and messages run regardless. The CSV test depends on order: the workbooks are exported
 * first, and the CSV files are then held against them.
 */
#include "exports/cashflowsummary.h"
#include "exports/exportframe.h"
#include "exports/screens/statementsummaryscreens.h"
#include "exports/statementsummaries.h"
#include "sessionfixture.h"
#include "store/database.h"
#include "ui/registry.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace tv;
using namespace tv::test;

namespace {
// Gives an empty array both for an empty file and for one that cannot be opened, so two equal
// results do not prove that the file exists.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The demonstration farm's balance-sheet sheet as the export makes it.
QList<QVariantMap> demoSheet(SessionFixture& f, engine::Basis basis = engine::Basis::Management)
{
    // The rows carry bare values, so names and values are matched by position. The cashflow is
    // opened again on each call, which is how a test sees the SQL changes it made just before.
    const QStringList names = exports::fieldNames(exports::summaryTable());
    QList<QVariantMap> out;
    for (const QVariantList& r : exports::balanceSheetSummaryRows(exports::openSummaryCashflow(f.s.db, f.s.sys), basis)) {
        QVariantMap m;
        for (int i = 0; i < names.size(); ++i)
            m.insert(names[i], r.value(i));
        out << m;
    }
    return out;
}

// Every column's sum over the lines by their sides: assets up to the
// overdrawn bank and the private expenses count +1, the rest -1.
std::array<double, 11> signedSums(const QList<QVariantMap>& s)
{
    std::array<double, 11> sums{};
    // The sheet has a bank line on each side, and only the count of those met so far tells them
    // apart. The count goes up before the side is chosen, so the second bank line is itself -1.
    // With stock 500, bank 100, overdrawn bank 0, creditors 200 and capital 400 the sum is 500 +
    // 100 - 0 - 200 - 400 = 0.
    int banks = 0;
    for (const QVariantMap& m : s) {
        banks += m.value("cname") == "Bank Account";
        const int side = banks < 2 || m.value("cname") == "Private expenses" ? 1 : -1;
        for (int k = 0; k <= 10; ++k)
            sums[k] += side * m.value(QStringLiteral("m%1").arg(k)).toDouble();
    }
    return sums;
}
} // namespace

TEST(BalanceSheetSummaryDemo, EveryColumnBalancesAndALineOnABalanceRowLeavesTheCapitalLine)
{
    SessionFixture f;
    for (auto basis : {engine::Basis::Management, engine::Basis::Taxation}) {
        const QList<QVariantMap> s = demoSheet(f, basis);
        // An empty sheet would add up to 0 in every column and pass the balance check, so the size
        // is asserted first.
        ASSERT_GT(s.size(), 20);
        const auto sums = signedSums(s);
        // Rounding moves a line by at most a half, so a tolerance of 12 leaves room for 24 lines
        // all rounded the same way.
        for (int k = 0; k <= 10; ++k)
            EXPECT_NEAR(sums[k], 0, 12) << "m" << k; // whole units, rounded line by line
        int nonZero = 0;
        for (const QVariantMap& m : s)
            nonZero += m.value("m1").toDouble() != 0;
        EXPECT_GT(nonZero, 15); // every section shows figures
    }
    // Without interest rates a line moves no later year's interest, so every
    // column can be compared.
    f.s.db.exec("UPDATE general SET num11 = 0, num13 = 0");
    // Builds the sheet afresh and picks the capital line by its norder of 1, keeping m0 to m3. It
    // is called after every insert, so it must not reuse an earlier sheet.
    auto capital = [&] {
        std::array<double, 4> c{};
        const QList<QVariantMap> s = demoSheet(f);
        for (const QVariantMap& m : s)
            if (m.value("norder").toInt() == 1)
                for (int k = 0; k <= 3; ++k)
                    c[k] = m.value(QStringLiteral("m%1").arg(k)).toDouble();
        return c;
    };
    // Taken after the interest rates are cleared, since the later figures are computed without
    // them too.
    const std::array<double, 4> before = capital();
    // The cases mix bands 6, 8 and 9, both signs of npr and of amt, and months from 2 to 16, so an
    // effect booked to the wrong side or the wrong year would show as a moved capital line.
    struct Case { const char* what; int nglid, band; double npr, amt; int nmth; } cases[] = {
        {"debtors rise", 601, 6, -1, 5000, 16},
        {"GST paid over", 2, 8, 1, -3000, 5},
        {"creditors paid", 801, 8, -1, 2500, 13},
        {"loan repaid", 901, 9, -1, 10000, 6},
        {"more borrowed", 901, 9, -1, -40000, 2},
    };
    int num = 9000;
    for (const auto& c : cases) {
        // The inserted lines stay in the database, so the cases add up: the third is compared with
        // the untouched plan while the first two are still there. A case that fails can therefore
        // make the ones after it fail as well.
        f.s.db.exec("INSERT INTO items (num, nglid, npr, nyear, entid, nband, descp, amt, nmth) VALUES (?, ?, ?, 2027, 0, ?, 'case', ?, ?)",
                    {++num, c.nglid, c.npr, c.band, c.amt, c.nmth});
        const std::array<double, 4> now = capital();
        for (int k = 0; k <= 3; ++k)
            EXPECT_NEAR(now[k], before[k], 1) << c.what << " m" << k;
    }
    // A parcel bought with its capital line (no GST on land).
    f.s.db.exec("INSERT INTO assets (nnom, nglid, cname, ha, purperha, dpurdate) VALUES (60, 701, 'Hill block', 20, 3000, '2027-11-01')");
    f.s.db.exec("INSERT INTO items (num, nglid, npr, nyear, entid, nband, descp, amt, nmth, nca) VALUES (9100, 701, -1, 2027, 0, 7, 'Hill block', 60000, 5, 1)");
    const std::array<double, 4> now = capital();
    for (int k = 0; k <= 3; ++k)
        EXPECT_NEAR(now[k], before[k], 1) << "land m" << k;
}

TEST(BalanceSheetSummaryScreen, TwoPressesTaxationATypedPathAndBadFolders)
{
    SessionFixture f;
    MessageRecorder m;
    exports::screens::BalanceSheetSummaryScreen w(f.s);
    EXPECT_EQ(w.windowTitle(), "Balance Sheet summary export");
    EXPECT_EQ(w.exportButton()->text(), " Export to Excel");
    EXPECT_TRUE(w.notice()->isHidden());
    const QString file = f.s.folder.exportDir() + "/expBSsummary.xlsx";
    QDir(f.s.folder.exportDir()).removeRecursively();
    ASSERT_TRUE(w.exportNow()) << m.last().toStdString(); // EXPORT itself is made
    EXPECT_FALSE(w.notice()->isHidden());
    const QByteArray first = contents(file);
    // Left empty when the workbook cannot be read back as cells. The later calls of peerCells are
    // dereferenced only inside a check of this first result.
    const auto cells = peerCells(file);
    ASSERT_TRUE(w.exportNow());
    if (cells) {
        EXPECT_EQ(*peerCells(file), *cells); // the same sheet, each line once
        // One row more than the sheet's lines, for the field names. If the second press had
        // appended instead of replacing, n lines would give at least 2n + 1 rows.
        EXPECT_EQ(cells->size(), demoSheet(f).size() + 1);
        EXPECT_EQ(cells->front().value(0), "cname");
    }
    w.taxation()->setChecked(true);
    ASSERT_TRUE(w.exportNow());
    if (cells)
        EXPECT_NE(*peerCells(file), *cells);
    // A typed path is used as it stands.
    const QString typed = f.s.folder.exportDir() + "/mine.xlsx";
    w.pathBox()->setText(QDir::toNativeSeparators(typed));
    ASSERT_TRUE(w.exportNow());
    EXPECT_TRUE(QFile::exists(typed));
    // A folder that does not exist is not made: a message naming the path, no notice.
    const QString missing = f.pf.root() + "/nowhere/s.xlsx";
    // The path goes in with forward slashes, but the message is expected to show it with the
    // platform's own separators.
    w.pathBox()->setText(missing);
    EXPECT_FALSE(w.exportNow());
    // The notice was put up by the exports that worked, so a failed one has to take it down again.
    EXPECT_TRUE(w.notice()->isHidden());
    EXPECT_TRUE(m.last().contains(QDir::toNativeSeparators(missing))) << m.last().toStdString();
    EXPECT_FALSE(QDir(f.pf.root() + "/nowhere").exists());
    // A read-only EXPORT keeps the old file.
    w.pathBox()->setText(QDir::toNativeSeparators(file));
    // This is still the taxation sheet: the export after it went to mine.xlsx, and the failed one
    // was aimed at another folder.
    const QByteArray old = contents(file);
    ReadOnly lock(f.s.folder.exportDir());
    // The refusal can only be tested where the folder really became read-only, so the block is
    // passed over otherwise.
    if (lock.ok()) {
        EXPECT_FALSE(w.exportNow());
        EXPECT_TRUE(m.last().contains(QDir::toNativeSeparators(file))) << m.last().toStdString();
        EXPECT_EQ(contents(file), old);
        EXPECT_TRUE(w.notice()->isHidden());
    }
    EXPECT_FALSE(first.isEmpty());
}

TEST(StatementSummaryCsv, TheTwinsHoldTheWorkbooksCellsAndSayWhenTheyCannotWrite)
{
    SessionFixture f;
    MessageRecorder m;
    const QString dir = f.s.folder.exportDir();
    {
        exports::screens::BalanceSheetSummaryScreen w(f.s);
        ASSERT_TRUE(w.exportNow());
        exports::screens::ProfitLossSummaryScreen p(f.s);
        p.valuation()->setChecked(true);
        ASSERT_TRUE(p.exportNow());
    }
    {
        // No choice is made on the CSV screens, yet the profit and loss must match a workbook
        // exported with valuation differences on. The choice therefore has to carry over from that
        // export, although its screen is already gone.
        exports::screens::BalanceSheetSummaryCsvScreen bs(f.s);
        EXPECT_TRUE(bs.runNow());
        exports::screens::ProfitLossSummaryCsvScreen pl(f.s);
        EXPECT_TRUE(pl.runNow());
    }
    const auto bsBook = peerCells(dir + "/expBSsummary.xlsx"), bsCsv = peerCells(dir + "/BSsummary.csv");
    const auto plBook = peerCells(dir + "/expPLsummary.xlsx"), plCsv = peerCells(dir + "/PLsummary.csv");
    if (bsBook && bsCsv && plBook && plCsv) {
        EXPECT_EQ(*bsCsv, *bsBook);
        EXPECT_EQ(*plCsv, *plBook);
        EXPECT_GT(plCsv->size(), 10);
        // Two files both made without the choice would be equal too, so the first line after the
        // field names is checked for it. On a string list contains() compares whole cells, not
        // parts of them.
        EXPECT_TRUE(plCsv->at(1).contains("Valuation Differences")) << plCsv->at(1).join(',').toStdString();
    }
    // Run again unchanged: the same file.
    const QByteArray before = contents(dir + "/BSsummary.csv");
    {
        exports::screens::BalanceSheetSummaryCsvScreen bs(f.s);
        EXPECT_TRUE(bs.runNow());
    }
    EXPECT_EQ(contents(dir + "/BSsummary.csv"), before);
    // Locked last, because the runs above have to write to this same folder.
    ReadOnly lock(dir);
    if (lock.ok()) {
        exports::screens::ProfitLossSummaryCsvScreen pl(f.s);
        EXPECT_FALSE(pl.runNow());
        EXPECT_TRUE(m.last().contains("PLsummary.csv")) << m.last().toStdString();
    }
}

TEST(ProfitLossSummaryScreen, ItsChoicesAndTargets)
{
    SessionFixture f;
    exports::screens::ProfitLossSummaryScreen w(f.s);
    EXPECT_EQ(w.windowTitle(), "Profit and Loss summary export");
    EXPECT_EQ(w.exportButton()->text(), "  Export to Excel");
    EXPECT_EQ(w.pathLabel()->text(), "Export to directory and file name");
    EXPECT_FALSE(w.isMovable());
    EXPECT_FALSE(w.taxation()->isChecked());
    EXPECT_FALSE(w.valuation()->isChecked());
    EXPECT_EQ(w.valuation()->text(), "  Valuation Differences");
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(w.pathBox()->text().endsWith("expPLsummary.xlsx"));
    // Targets are looked up by their text, which the compiler cannot check, so a misspelt or
    // dropped registration shows up here.
    for (const char* t : {"expbalsheet2", "expbalsheet3", "exportpl2", "exportpl3"})
        EXPECT_TRUE(ui::hasTarget(t)) << t;
}

TEST(ProfitLossSummaryDemo, TheFixedLinesShowTheFarmsSalesAndDepreciation)
{
    SessionFixture f;
    const engine::Cashflow c = exports::openSummaryCashflow(f.s.db, f.s.sys);
    const QStringList names = exports::fieldNames(exports::summaryTable());
    // A column name that is not in the table gives index -1, for which value() returns an empty
    // variant and so 0. The checks for more than 0 then fail instead of reading a wrong column.
    auto column = [&](const QVariantList& r, int k) { return r.value(names.indexOf(QStringLiteral("m%1").arg(k))).toDouble(); };
    // Keyed by the first field of each row. A missing line comes back as an empty list and reads
    // as 0, which also fails the checks below.
    QHash<QString, QVariantList> byName;
    for (const QVariantList& r : exports::profitLossSummaryRows(c.plan, engine::Basis::Management, statements::TradingView::TradingProfit))
        byName.insert(r.value(0).toString(), r);
    for (int k = 1; k <= 3; ++k)
        EXPECT_GT(column(byName.value("Depreciation"), k), 0) << k;
    EXPECT_GT(column(byName.value("Profit on asset sale"), 1), 0); // the old truck
    EXPECT_GT(column(byName.value("Loss on asset sale"), 2), 0);   // the motorbike
}

TEST(ProfitLossSummaryScreen, TwoPressesWriteOneSheetAndNoPlanYearStillWrites)
{
    SessionFixture f;
    MessageRecorder m;
    const QString file = f.s.folder.exportDir() + "/expPLsummary.xlsx";
    {
        exports::screens::ProfitLossSummaryScreen w(f.s);
        ASSERT_TRUE(w.exportNow()) << m.last().toStdString();
        const auto first = peerCells(file);
        ASSERT_TRUE(w.exportNow());
        if (first) {
            EXPECT_EQ(*peerCells(file), *first); // every line once
            // The expected count comes from the same database as the export, so the test holds no
            // fixed number of lines that a change to the demonstration data would upset.
            const engine::Plan plan = engine::loadPlan(f.s.db, f.s.sys);
            EXPECT_EQ(first->size(), exports::profitLossSummaryRows(plan, engine::Basis::Management,
                                                                    statements::TradingView::TradingProfit).size() + 1);
        }
    }
    // Without plan years: the balance sheet has its field names alone, the
    // profit and loss its lines with every column 0.
    f.s.db.exec("UPDATE general SET lastyear = 0");
    exports::screens::ProfitLossSummaryScreen pl(f.s);
    ASSERT_TRUE(pl.exportNow()) << m.last().toStdString();
    exports::screens::BalanceSheetSummaryScreen bs(f.s);
    ASSERT_TRUE(bs.exportNow()) << m.last().toStdString();
    const auto plCells = peerCells(file), bsCells = peerCells(f.s.folder.exportDir() + "/expBSsummary.xlsx");
    if (plCells && bsCells) {
        EXPECT_EQ(bsCells->size(), 1);
        ASSERT_GT(plCells->size(), 5);
        // Skips the field names and checks the eleven columns 3 to 13. The cells are compared as
        // text, so a blank would fail as well as a figure.
        for (const QStringList& r : plCells->mid(1))
            for (int k = 3; k <= 13; ++k)
                EXPECT_EQ(r.value(k), "0") << r.join(',').toStdString();
    }
}

TEST(ProfitLossSummaryScreen, TheNoticeAfterAnExportSqueezesNoChoice)
{
    // The screen keeps the size it opens at; the notice must fit beneath.
    SessionFixture f;
    exports::screens::ProfitLossSummaryScreen w(f.s);
    w.setFixedSize(w.sizeHint().expandedTo(w.minimumSizeHint()));
    w.show();
    // Lets the layout settle before the sizes are taken; without it they could be those from
    // before the window was laid out.
    QCoreApplication::processEvents();
    QList<QWidget*> kept{w.taxation(), w.valuation(), w.pathBox(), w.exportButton()};
    QList<QSize> before;
    for (QWidget* k : kept)
        before << k->size();
    w.exportButton()->click();
    QCoreApplication::processEvents();
    // A hidden notice takes up no room, so without this the size comparison would prove nothing.
    ASSERT_FALSE(w.notice()->isHidden());
    for (int i = 0; i < kept.size(); ++i)
        EXPECT_EQ(kept[i]->size(), before[i]) << i;
}

TEST(BalanceSheetSummaryScreen, ASheetKeptForAnotherOpeningNeverOutlivesAChange)
{
    SessionFixture f;
    MessageRecorder m;
    const QString file = f.s.folder.exportDir() + "/expBSsummary.xlsx";
    // Opens a new screen for each export, so anything kept from one call to the next must live
    // outside the screen.
    auto exported = [&] {
        exports::screens::BalanceSheetSummaryScreen w(f.s);
        EXPECT_TRUE(w.exportNow()) << m.last().toStdString();
        return peerCells(file);
    };
    const auto first = exported();
    if (!first)
        GTEST_SKIP() << "openpyxl is not installed";
    EXPECT_EQ(*exported(), *first) << "the same figures from a screen opened again";
    // Changes the opening balance behind the screens' back, so the next export has to notice it
    // from the data. The figures must differ while the number of lines stays the same.
    f.s.db.exec("UPDATE general SET openbal=openbal+1000");
    const auto changed = exported();
    ASSERT_TRUE(changed);
    EXPECT_NE(*changed, *first);
    EXPECT_EQ(changed->size(), first->size());
}
