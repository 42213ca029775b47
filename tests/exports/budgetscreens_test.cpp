/*
 * Runs the two cashflow export windows, one writing a chosen year to a workbook and one the base
 * year to CSV, and checks what ends up on disk. A test puts its own lines into the fixture's
 * database with SQL, builds the window, starts the export by a direct call, then reads the file
 * back or looks at the recorded messages. The last test goes round the windows and traces the SQL,
 * to show when exportBudget reads the budget lines again and when it does not.
 */
#include "engine/plan.h"
#include "exports/budgetexport.h"
#include "exports/screens/budgetscreens.h"
#include "sessionfixture.h"
#include "store/database.h"
#include "store/rawsqlite.h"
#include "ui/registry.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <sqlite3.h>

using namespace tv;
using tv::exports::screens::BaseYearCsvScreen;
using tv::exports::screens::BudgetExportScreen;

namespace {
int firstYear(store::Database& db) { return db.scalar("SELECT firstyear FROM general").toInt(); }
int chartRows(store::Database& db) { return db.scalar("SELECT COUNT(*) FROM nominal").toInt(); }
// A fresh line on the chart row that comes first in display order.
int addLine(store::Database& db, int year, double amt, int nmth, bool deleted = false)
{
    // Takes the first row by norder and then rid, as clearFirstRow does, so both work on the same
    // row. In the insert below, COALESCE makes num 1 when the table is empty.
    const QVariantMap r = db.rows("SELECT nglid, npr, nband FROM nominal ORDER BY norder, rid LIMIT 1").front();
    db.exec("INSERT INTO items (num, nglid, npr, nyear, entid, nband, descp, amt, nmth, ldelete) "
            "VALUES ((SELECT COALESCE(MAX(num),0)+1 FROM items), ?, ?, ?, 0, ?, 'test', ?, ?, ?)",
            {r["nglid"], r["npr"], year, r["nband"], amt, nmth, deleted});
    return r["nglid"].toInt();
}
// Leaves the first chart row with neither lines nor movements.
void clearFirstRow(store::Database& db)
{
    // Has to run before addLine, whose line on that row it would delete too. Without it the data
    // set's own figures could add to those the tests expect.
    for (const char* t : {"items", "ltradmov"})
        db.exec(QStringLiteral("DELETE FROM %1 WHERE nglid=(SELECT nglid FROM nominal ORDER BY norder, rid LIMIT 1)").arg(t));
}
int columnOf(const QList<QStringList>& cells, const QString& name) { return cells.front().indexOf(name); }
const QStringList* rowFor(const QList<QStringList>& cells, int nglid)
{
    const int exp = columnOf(cells, "exp");
    // The header's own exp cell is text and equals no id. The result points into cells, which must
    // stay alive and unchanged while it is used.
    for (const QStringList& r : cells)
        if (r.value(exp) == QString::number(nglid))
            return &r;
    return nullptr;
}
// The statements that read budget lines while `run` runs, as SQLite receives them.
template <class Run>
QStringList itemReads(store::Database& db, Run run)
{
    QStringList reads;
    // A lambda passed as a C function pointer can capture nothing, so the list travels as the
    // context pointer. SQLite hands over the text with its placeholders, not the bound values: a
    // test can look for a column's name but not for the year asked for.
    sqlite3_trace_v2(
        store::rawHandle(db), SQLITE_TRACE_STMT,
        [](unsigned, void* list, void*, void* sql) {
            const QString text = QString::fromUtf8(static_cast<const char*>(sql));
            if (text.startsWith("SELECT") && text.contains("FROM items"))
                *static_cast<QStringList*>(list) << text;
            return 0;
        },
        &reads);
    run();
    // The trace holds a pointer to the local list, so it has to be off before the function
    // returns.
    sqlite3_trace_v2(store::rawHandle(db), 0, nullptr, nullptr);
    return reads;
}
} // namespace

TEST(BudgetExportScreen, WritesTheChosenYearAndTheFileReadsBack)
{
    test::SessionFixture f;
    test::MessageRecorder m;
    const int base = firstYear(f.s.db);
    clearFirstRow(f.s.db);
    const int row = addLine(f.s.db, base + 1, 250, 15);
    addLine(f.s.db, base + 1, 1000, 15, true); // marked deleted: counts in no figure
    // Sets exp on every chart row beforehand, so that the 0 counted at the end shows it was
    // cleared by the time the window is gone.
    f.s.db.exec("UPDATE nominal SET exp=1");
    {
        BudgetExportScreen w(f.s);
        EXPECT_EQ(w.windowTitle(), "Export cashflow to Excel");
        EXPECT_EQ(w.yearList()->currentText(), QString::number(base));
        EXPECT_EQ(QDir::fromNativeSeparators(w.pathBox()->text()), f.s.folder.exportDir() + "/expbudget.xlsx");
        // isHidden and not isVisible: the window is never shown, so isVisible would be false for
        // the notice either way.
        EXPECT_TRUE(w.notice()->isHidden());
        w.yearList()->setCurrentIndex(1);
        ASSERT_TRUE(w.exportNow()) << m.last().toStdString();
        EXPECT_FALSE(w.notice()->isHidden());
        const auto cells = test::peerCells(f.s.folder.exportDir() + "/expbudget.xlsx");
        if (!cells)
            GTEST_SKIP() << "openpyxl is not installed";
        ASSERT_EQ(cells->size(), chartRows(f.s.db) + 1);
        EXPECT_EQ(cells->front().mid(0, 3), (QStringList{"cname", "exp", "m1"}));
        EXPECT_EQ(cells->front().last(), "bandname");
        const QStringList* r = rowFor(*cells, row);
        ASSERT_TRUE(r);
        const int m1 = columnOf(*cells, "m1");
        // Code 15 puts 250 into months 3, 6, 9 and 12; with the deleted line they would read 1250.
        EXPECT_EQ(r->mid(m1, 12), (QStringList{"0", "0", "250", "0", "0", "250", "0", "0", "250", "0", "0", "250"}));
        w.exitButton()->click();
    }
    EXPECT_EQ(f.s.db.scalar("SELECT COUNT(*) FROM nominal WHERE exp<>0").toInt(), 0);
}

TEST(BudgetExportScreen, BadTargetsSayWhereAndKeepTheOldFile)
{
    test::SessionFixture f;
    test::MessageRecorder m;
    BudgetExportScreen w(f.s);
    ASSERT_TRUE(w.exportNow());
    const QString old = f.s.folder.exportDir() + "/expbudget.xlsx";
    const QByteArray before = test::readText(old).toUtf8();

    w.pathBox()->setText("");
    EXPECT_FALSE(w.exportNow());
    // The first export had turned the notice on, so a refused one has to take it away again.
    EXPECT_TRUE(w.notice()->isHidden());
    EXPECT_FALSE(m.last().isEmpty());

    {
        test::ReadOnly ro(f.s.folder.exportDir());
        if (ro.ok()) {
            w.pathBox()->setText(old);
            EXPECT_FALSE(w.exportNow());
            EXPECT_TRUE(m.last().contains(QDir::toNativeSeparators(old))) << m.last().toStdString();
            EXPECT_TRUE(w.notice()->isHidden());
        }
    }
    EXPECT_EQ(test::readText(old).toUtf8(), before);

    // A folder that is missing is made, and an .xls name is written as .xlsx.
    QTemporaryDir other;
    // This folder lies outside the program folder, where missing folders are made; afterwards the
    // path box holds the name really written.
    w.pathBox()->setText(other.path() + "/new/deeper/b.xls");
    ASSERT_TRUE(w.exportNow()) << m.last().toStdString();
    EXPECT_TRUE(QFile::exists(other.path() + "/new/deeper/b.xlsx"));
    EXPECT_EQ(QDir::fromNativeSeparators(w.pathBox()->text()), other.path() + "/new/deeper/b.xlsx");
}

TEST(BudgetExportScreen, NeverWritesOverTheDataSetOrIntoABackup)
{
    test::SessionFixture f;
    test::MessageRecorder m;
    QDir(f.pf.root()).mkpath("FARM1");
    const auto bytes = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray data = bytes(f.s.folder.dataDb());
    BudgetExportScreen w(f.s);
    // The first aims at the database itself, the next four at folders of the program folder other
    // than EXPORT. The last is in the right folder but has an ending the workbook window refuses.
    for (const char* typed : {"data\\data.db", "data/data.xlsx", "DATA/budget.xlsx", "FARM1/budget.xlsx",
                              "sysdata/budget.xlsx", "EXPORT/budget.csv"}) {
        w.pathBox()->setText(QString::fromLatin1(typed));
        EXPECT_FALSE(w.exportNow()) << typed;
        EXPECT_TRUE(w.notice()->isHidden()) << typed;
        EXPECT_FALSE(m.last().isEmpty()) << typed;
    }
    EXPECT_EQ(bytes(f.s.folder.dataDb()), data);
    EXPECT_TRUE(QDir(f.s.folder.data()).entryList({"*.xlsx", "*.csv"}, QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(f.pf.path("FARM1")).isEmpty());
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM nominal").toInt() > 0, true) << "the database still reads";
}

TEST(BudgetExportScreen, AFolderOfTheProgramFolderIsAWarningSayingWhereExportsGo)
{
    test::SessionFixture f;
    test::MessageRecorder m;
    QDir(f.pf.root()).mkpath("FARM1");
    BudgetExportScreen w(f.s);
    struct Case {
        const char* typed;
        const char* says;
    } cases[] = {
        // A folder that does not exist yet is named as no backup folder.
        {"Backups 2026/budget.xlsx", "cannot be written there. An export goes into the EXPORT folder or a folder outside the program folder."},
        {"FARM1/budget.xlsx", "is a backup folder. Choose the EXPORT folder or a folder outside the program folder."},
        {"", "Please enter a file name to export to."},
    };
    for (const Case& c : cases) {
        m.messages.clear();
        w.pathBox()->setText(QString::fromLatin1(c.typed));
        EXPECT_FALSE(w.exportNow()) << c.typed;
        ASSERT_EQ(m.messages.size(), 1) << c.typed;
        EXPECT_EQ(m.messages.first().kind, ui::MessageKind::Warning) << c.typed;
        EXPECT_EQ(m.lastTitle(), "Checking file name") << c.typed;
        EXPECT_TRUE(m.last().endsWith(QLatin1String(c.says))) << m.last().toStdString();
    }
    // A refused target leaves no folder behind: a missing one outside the program folder is made,
    // one inside it is not.
    EXPECT_FALSE(QFileInfo::exists(f.pf.path("Backups 2026")));
}

TEST(BudgetExportScreen, NoPlanYearMeansNothingToExport)
{
    test::SessionFixture f;
    // A last year before the first leaves no year to list. It is set before the window is built,
    // so that the list starts out empty.
    f.s.db.exec("UPDATE general SET lastyear=firstyear-1");
    BudgetExportScreen w(f.s);
    EXPECT_EQ(w.yearList()->count(), 0);
    EXPECT_FALSE(w.exportButton()->isEnabled());
    EXPECT_FALSE(w.noYearText()->isHidden());
}

TEST(BaseYearCsvScreen, WritesTheBaseYearAndClosesItself)
{
    test::SessionFixture f;
    test::MessageRecorder m;
    const int base = firstYear(f.s.db);
    clearFirstRow(f.s.db);
    // Code 13 starts in month 1: the 40 lands in months 1, 4, 7 and 10, unlike code 15, which
    // starts in month 3.
    const int row = addLine(f.s.db, base, 40, 13);
    addLine(f.s.db, base + 1, 999, 13); // a later year never appears
    BaseYearCsvScreen w(f.s);
    EXPECT_EQ(w.windowTitle(), "Export cashflow to CSV");
    ASSERT_TRUE(w.runNow()) << m.last().toStdString();
    EXPECT_TRUE(m.messages.isEmpty());
    const auto cells = test::peerCells(f.s.folder.exportDir() + "/CFFY.csv");
    ASSERT_TRUE(cells);
    ASSERT_EQ(cells->size(), chartRows(f.s.db) + 1);
    const QStringList* r = rowFor(*cells, row);
    ASSERT_TRUE(r);
    const int m1 = columnOf(*cells, "m1");
    EXPECT_EQ(r->mid(m1, 12), (QStringList{"40", "0", "0", "40", "0", "0", "40", "0", "0", "40", "0", "0"}));
    // Name and id, twelve months, then norder, npr, band and bandname: 2 + 12 + 4 = 18.
    EXPECT_EQ(cells->front().size(), 18) << "no year-total column";
}

TEST(BaseYearCsvScreen, AFailureIsShown)
{
    test::SessionFixture f;
    test::MessageRecorder m;
    // The folder has to exist before it can be made read-only.
    QDir().mkpath(f.s.folder.exportDir());
    test::ReadOnly ro(f.s.folder.exportDir());
    if (!ro.ok())
        GTEST_SKIP() << "cannot make a folder read-only here";
    BaseYearCsvScreen w(f.s);
    EXPECT_FALSE(w.runNow());
    EXPECT_TRUE(m.last().contains("CFFY.csv")) << m.last().toStdString();
}

TEST(BudgetExports, TheMenuTargetsAreRegistered)
{
    for (const char* t : {"expexcel", "expexcel2"})
        EXPECT_TRUE(ui::hasTarget(t)) << t;
}

TEST(BudgetExports, AYearsBudgetReadsThatYearAloneAndNeverAStalePlan)
{
    test::SessionFixture f;
    const int year = firstYear(f.s.db) + 1;
    clearFirstRow(f.s.db);
    const int row = addLine(f.s.db, year, 250, 15);
    // Exports the year to CSV and gives back the line whose second field is the row's id, or an
    // empty string. Splitting at commas works as long as the chart name in the first field has
    // none.
    const auto exported = [&] {
        const QString path = exports::exportBudget(f.s.db, f.s.sys, year, f.s.folder.root(), f.s.folder.exportDir(),
                                                   QStringLiteral("year.csv"), exports::BudgetFormat::Csv);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        for (const QByteArray& line : file.readAll().split('\n'))
            if (line.split(',').value(1).trimmed() == QByteArray::number(row))
                return QString::fromUtf8(line.trimmed());
        return QString();
    };
    // After a change, every read of the lines is of that year.
    QString first;
    QStringList reads = itemReads(f.s.db, [&] { first = exported(); });
    // The commas on both sides keep 250 from matching inside a longer number such as 1250.
    EXPECT_TRUE(first.contains(",250,")) << first.toStdString();
    ASSERT_FALSE(reads.isEmpty());
    for (const QString& sql : reads)
        EXPECT_TRUE(sql.contains("nyear")) << sql.toStdString();
    // A second look reads nothing; from the whole kept plan, the same; after
    // a write, the new figure.
    reads = itemReads(f.s.db, [&] { EXPECT_EQ(exported(), first); });
    EXPECT_TRUE(reads.isEmpty()) << reads.join('\n').toStdString();
    f.s.db.exec("UPDATE items SET amt=300 WHERE descp='test'");
    const QString changed = exported();
    EXPECT_TRUE(changed.contains(",300,")) << changed.toStdString();
    // Loads the plan of all years, which the next export may use in place of its own one-year
    // reading; the line must come out the same from either.
    engine::loadPlan(f.s.db, f.s.sys);
    EXPECT_EQ(exported(), changed);
    f.s.db.exec("UPDATE items SET amt=400 WHERE descp='test'");
    EXPECT_TRUE(exported().contains(",400,")) << exported().toStdString();
    engine::loadPlan(f.s.db, f.s.sys);
    // Here the write comes straight after the load, with no export between them, so the plan just
    // loaded is already out of date when the export asks for figures.
    f.s.db.exec("UPDATE items SET amt=500 WHERE descp='test'");
    EXPECT_TRUE(exported().contains(",500,")) << exported().toStdString();
}
