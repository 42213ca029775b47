/*
 * Drives the scenario, adjustment, report and copy-year screens through their widgets and methods,
 * checking both what they show and what reaches the database. Each test prepares rows in its own
 * SessionFixture before it builds the screen, because the screen's lists, years and current
 * scenario come from those rows. On the adjustment screens a change enters the edit state, Save
 * stores it and Reject brings back the stored values. A MessageRecorder takes the place of message
 * boxes: it answers questions with the value it was built with and keeps the texts for checking.
 */
#include "scenarios/adjustments.h"
#include "scenarios/scenarios.h"
#include "scenarios/screens/adjustmententryscreen.h"
#include "scenarios/screens/adjustmentreportscreen.h"
#include "scenarios/screens/adjustmentscreen.h"
#include "scenarios/screens/copyyearscreen.h"
#include "scenarios/screens/scenarioscreen.h"
#include "sessionfixture.h"
#include "shell/launchers.h"
#include "ui/reportbuttons.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace tv;
using namespace tv::scenarios;
using namespace tv::scenarios::screens;

namespace {

// Setting the item's text makes the screen react as it would to typing, so afterwards the cell may
// hold a reformatted value ("7" becomes "7.00") or, after a refusal, its former one. k counts the
// later plan years from 0, so k = 0 is 2027 on the demonstration farm.
void typeCell(AdjustmentScreen& w, int row, int k, const QString& text)
{
    w.grid->item(row, AdjustmentScreen::FirstYear + k)->setText(text);
}

// Reads the displayed text with its two decimals. The stored value may be more precise, so tests
// that care about rounding query the database instead.
QString cell(AdjustmentScreen& w, int row, int k) { return w.grid->item(row, AdjustmentScreen::FirstYear + k)->text(); }

// The caller must keep num and nyear in step. For an enterprise row num is the year's number after
// the base year times 10,000,000, plus entone times 1,000, plus the description's number: 20001002
// is year 2 (2028), enterprise 1, description 2. typenum and factor are not set here.
void add(store::Database& db, qint64 num, int scenid, int nyear, double nchange, int entone, const char* lorp,
         const char* cname, const char* entname)
{
    db.exec("INSERT INTO adjustyear (num, scenid, nyear, nchange, entone, lorp, cname, entname) VALUES (?,?,?,?,?,?,?,?)",
            {num, scenid, nyear, nchange, entone, lorp, cname, entname});
}

// The condition is pasted into the SQL as it stands, so "1" counts the whole table; values belong
// in binds.
int rowsOf(store::Database& db, const QString& where, const QVariantList& binds = {})
{
    return db.scalar("SELECT count(*) FROM adjustyear WHERE " + where, binds).toInt();
}

// The demonstration farm with "Original" as its one scenario.
void onlyOriginal(store::Database& db)
{
    db.exec("DELETE FROM scenario WHERE scenid<>1");
    db.exec("DELETE FROM adjustyear");
}

} // namespace

TEST(ScenarioScreen, ANewScenarioIsStoredBySaveAndDroppedByLeavingBeforeIt)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    onlyOriginal(db);
    {
        // The inner block destroys this screen before the database is checked and before a second
        // screen opens on the same session.
        ScenarioScreen w(f.s);
        w.show();
        w.startNew();
        w.newName->setText("Dry years");
        w.confirmNewName();
        EXPECT_TRUE(w.editing());
        EXPECT_FALSE(w.deleteButton->isEnabled()) << "nothing stored to delete yet";
        w.close(); // the close box leaves at once, also while editing
    }
    EXPECT_EQ(db.scalar("SELECT count(*) FROM scenario").toInt(), 1) << "never saved, so dropped";
    EXPECT_EQ(currentScenarioId(db), 1) << "num10 keeps naming a stored scenario";

    ScenarioScreen w(f.s);
    w.startNew();
    w.newName->setText("Dry years");
    w.confirmNewName();
    // Listed only at Save, the confirmed name shows in the list all the same.
    EXPECT_EQ(w.scenarioList->currentIndex(), -1);
    EXPECT_EQ(w.scenarioList->placeholderText(), "Dry years");
    // The new scenario is still unsaved here, so a repeated confirmation must neither store it nor
    // create another.
    w.confirmNewName(); // a second confirmation adds nothing
    w.description->setPlainText("Yields down a fifth");
    w.doSave();
    EXPECT_FALSE(w.editing());
    const int id = w.currentId();
    // Only scenario 1 is left in the table, yet the id is not 2: onlyOriginal deletes scenario
    // rows but does not reset the sequence.
    EXPECT_EQ(id, 5) << "the sequence has passed the demonstration's second scenario";
    EXPECT_EQ(w.scenarioList->currentText(), "Dry years");
    EXPECT_EQ(scenarioById(db, id).description, "Yields down a fifth");
    w.startRename();
    // QLineEdit::setText does not count as an edit by the user, while the key click further down
    // does. That click adds "!" to the text still in the box, which is why the stored name becomes
    // "Dry seasons!".
    w.renameBox->setText("Dry seasons");
    w.confirmRename(); // nothing typed by the user: no change
    EXPECT_EQ(scenarioById(db, id).name, "Dry years");
    QTest::keyClicks(w.renameBox, "!");
    w.confirmRename();
    EXPECT_EQ(scenarioById(db, id).name, "Dry seasons!");
    EXPECT_EQ(w.scenarioList->placeholderText(), QString());
    // While the rename entry is open, its button hands the focus back to the box.
    w.show();
    w.activateWindow();
    // A widget has keyboard focus only in an active window, so without this wait the focus check
    // below could fail for reasons unrelated to the screen.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.startRename();
    w.renameButton->setFocus();
    w.description->setFocus();
    // Lets pending events run, so a focus change that was queued is finished before the check.
    QApplication::processEvents();
    EXPECT_TRUE(w.renameBox->hasFocus());
    w.doExit();
    EXPECT_EQ(currentScenarioId(db), id);
}

TEST(ScenarioScreen, DeleteIsOfferedOnlyForALiveCurrentScenarioAndAsksFirst)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    onlyOriginal(db);
    const int b = createScenario(db, "B");
    // num10 holds the id of the current scenario, and 0 names none.
    db.exec("UPDATE general SET num10=0");
    {
        ScenarioScreen w(f.s);
        EXPECT_FALSE(w.deleteButton->isEnabled()) << "no scenario is current";
        w.pick(w.scenarioList->findData(b));
        EXPECT_TRUE(w.deleteButton->isEnabled());
        // This recorder answers No, so the question must appear and the scenario must stay live.
        test::MessageRecorder no(false);
        w.doDelete();
        EXPECT_EQ(no.last(), "Do you want to delete the 'B' scenario");
        EXPECT_TRUE(isLive(db, b));
    }
    db.exec("INSERT INTO adjustyear (num, scenid, nyear, nchange) VALUES (10001001, ?, 2027, 5)", {b});
    ScenarioScreen w(f.s);
    w.pick(w.scenarioList->findData(b));
    // Choosing b as the copy target before deleting it shows that the choice does not outlive the
    // scenario.
    w.toList->setCurrentIndex(w.toList->findData(b));
    test::MessageRecorder yes(true);
    w.doDelete();
    EXPECT_EQ(w.currentId(), 1);
    EXPECT_EQ(w.toList->currentIndex(), -1) << "a copy choice of the deleted scenario is unset";
    w.doDelete();
    EXPECT_EQ(yes.last(), "You can not delete the last scenario");
    // Deletion has only marked b and its adjustment row so far; leaving the screen removes them,
    // and the counts below depend on that.
    w.doExit();
    EXPECT_EQ(db.scalar("SELECT count(*) FROM scenario").toInt(), 1);
    EXPECT_EQ(rowsOf(db, "scenid=?", {b}), 0);
    EXPECT_EQ(currentScenarioId(db), 1);
}

TEST(ScenarioScreen, CopyWarnsShowsItsNoticeAndPicksApartScenariosOfOneName)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    onlyOriginal(db);
    // Both scenarios carry the same name, so the lists have to tell them apart by the id kept as
    // item data. A lookup by text would find the first one for both.
    const int twin = createScenario(db, "Original");
    // A rule and a factor are stored along with the percentage, so the copy can be checked for
    // more than nchange.
    db.exec("INSERT INTO adjustyear (num, scenid, nyear, nchange, typenum, factor) VALUES (10001001, 1, 2027, 5, 2, 3)");
    ScenarioScreen w(f.s);
    test::MessageRecorder m;
    w.doCopy();
    EXPECT_EQ(m.last(), "You need to select both FROM and TO scenarios");
    EXPECT_EQ(m.lastTitle(), "Copying scenario");
    w.fromList->setCurrentIndex(0);
    w.toList->setCurrentIndex(0);
    w.doCopy();
    EXPECT_EQ(m.last(), "You can't copy a scenario to itself");
    w.toList->setCurrentIndex(1);
    EXPECT_EQ(w.toList->currentData().toInt(), twin) << "the second 'Original' is its own entry";
    w.doCopy();
    EXPECT_FALSE(w.copiedNotice->isHidden());
    EXPECT_EQ(db.scalar("SELECT factor FROM adjustyear WHERE scenid=?", {twin}).toDouble(), 3);
    // Picking a scenario withdraws the notice, so it does not stay on view beside a later choice.
    w.pick(0);
    EXPECT_TRUE(w.copiedNotice->isHidden());
}

TEST(AdjustmentScreen, EveryRowChangeEntersTheEditStateAndRejectBringsBackTheStoredRows)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    db.exec("DELETE FROM adjustyear");
    // Key 10001001 is the first description in 2027, so this fills row 0 only. Row 1 has nothing
    // stored and shows the defaults, which the loop below relies on.
    db.exec("INSERT INTO adjustyear (num, scenid, nyear, nchange, typenum, factor) VALUES (10001001, 1, 2027, 7.5, 2, 0)");
    AdjustmentScreen w(f.s);
    w.show();
    EXPECT_EQ(w.heading->text(), "Adjustments as a percentage of the Base Year - 2026");
    EXPECT_TRUE(w.notice->isHidden());
    EXPECT_EQ(w.scenarioBox->text(), "Original");
    // The base year is 2026 and the plan ends in 2028, which leaves two later years. The grid has
    // columns for more years than that, and the surplus ones are hidden.
    EXPECT_EQ(w.laterYears(), 2);
    EXPECT_FALSE(w.grid->isColumnHidden(AdjustmentScreen::FirstYear + 1));
    EXPECT_TRUE(w.grid->isColumnHidden(AdjustmentScreen::FirstYear + 2));
    EXPECT_EQ(w.grid->horizontalHeaderItem(AdjustmentScreen::FirstYear + 1)->text(), "2028");
    ASSERT_EQ(w.grid->rowCount(), 6) << "Wheat's descriptions";
    EXPECT_EQ(cell(w, 0, 0), "7.50");
    EXPECT_EQ(w.viewRow(0).typenum, AccumMultiply);

    // Each gesture alone enters the edit state; Reject undoes all of them.
    const std::function<void()> gestures[] = {
        [&] { typeCell(w, 1, 0, "3"); },
        [&] { w.chooseRule(1, "Multiply"); },
        [&] { w.pressDo(1); },
        [&] { w.calculateAll(); },
        [&] {
            w.factorBox->setText("4");
            w.copyFactorToAll();
        },
    };
    // All gestures share one screen, so every round depends on the Reject of the round before. The
    // ASSERT stops the test if an edit state was carried over, since the next gesture would then
    // prove nothing.
    for (const auto& g : gestures) {
        ASSERT_FALSE(w.editing());
        g();
        EXPECT_TRUE(w.editing());
        EXPECT_FALSE(w.calculateButton->isEnabled());
        test::MessageRecorder m;
        // Unlike the scenario screen, this one refuses to close while editing and stays visible.
        w.close();
        EXPECT_EQ(m.last(), "Save or reject changes before exiting");
        EXPECT_TRUE(w.isVisible());
        w.doReject();
        EXPECT_FALSE(w.editing());
        // Row 1 has no stored row, so Reject gives it the AllYears rule, factor 0 and 0.00, while
        // row 0 returns to its stored 7.50.
        EXPECT_EQ(w.viewRow(1).typenum, AllYears);
        EXPECT_EQ(w.viewRow(1).factor, 0);
        EXPECT_EQ(cell(w, 1, 0), "0.00");
        EXPECT_EQ(cell(w, 0, 0), "7.50");
    }
}

TEST(AdjustmentScreen, GenerationSaveAndDefaultValues)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    db.exec("DELETE FROM adjustyear");
    AdjustmentScreen w(f.s);
    // Factor 110, "Accum. multiply": 110, 110 x 1.1.
    w.grid->item(2, AdjustmentScreen::Factor)->setText("110");
    w.chooseRule(2, "Accum. multiply");
    // The rule works from the factor as a percentage: the first year takes 110 and the next takes
    // 110 x 110 / 100 = 121.
    w.pressDo(2);
    EXPECT_EQ(cell(w, 2, 0), "110.00");
    EXPECT_EQ(cell(w, 2, 1), "121.00");
    EXPECT_TRUE(w.viewRow(2).generated);
    ASSERT_TRUE(w.doSave());
    EXPECT_EQ(rowsOf(db, "scenid=1"), 6 * 2) << "every row of the view, both years";
    // Year 2, enterprise 1, description 3: the third description is grid row 2, because rows count
    // from 0.
    EXPECT_DOUBLE_EQ(db.scalar("SELECT nchange FROM adjustyear WHERE num=20001003").toDouble(), 121); // 110 x 1.1, not rounded
    EXPECT_EQ(db.scalar("SELECT typenum FROM adjustyear WHERE num=20001003").toInt(), AccumMultiply);
    EXPECT_FALSE(w.viewRow(2).generated) << "the current row shows the cross again after Save";
    EXPECT_EQ(cell(w, 2, 1), "121.00");

    // The tick clears the row.
    w.pressDo(0);
    w.pressDo(0);
    EXPECT_EQ(w.viewRow(0).factor, 0);
    w.doReject();

    // A default value becomes year 2 of every row of the band, and the box shows 0 again.
    w.showNonEnterprise();
    w.chooseBand(kOverheadCode);
    // applyDefault counts the later years from 1, while defaultBoxes and cell count from 0. Year 2
    // is therefore defaultBoxes[1], column k = 1 and 2028; defaultBoxes[2] would be a third later
    // year, which this plan does not have.
    EXPECT_FALSE(w.defaultBoxes[1]->isHidden());
    EXPECT_TRUE(w.defaultBoxes[2]->isHidden());
    w.applyDefault(2, "2.5");
    EXPECT_EQ(w.defaultBoxes[1]->text(), "0");
    for (int r = 0; r < w.grid->rowCount(); ++r)
        EXPECT_EQ(cell(w, r, 1), "2.50");
    ASSERT_TRUE(w.doSave());
    EXPECT_EQ(rowsOf(db, "lorp='D' AND nyear=2028 AND nchange=2.5"), w.grid->rowCount());
    // Save writes the rows of the band for both years, so the 2027 rows are there although only
    // 2028 was given a value.
    EXPECT_EQ(rowsOf(db, "lorp='D' AND entname='Overheads'"), 2 * w.grid->rowCount());
}

// "12,50" was 1,250.00 %, "1,5" 15.00 %, "nan" 0.00: what is no number is
// refused naming the cell or box and what it takes, and nothing changes.
TEST(AdjustmentScreen, WhatIsNoNumberIsRefusedInTheCellsTheDefaultsAndTheFactor)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    f.s.db.exec("DELETE FROM adjustyear");
    AdjustmentScreen w(f.s);
    // A valid entry comes first, to show that the cell accepts input at all; otherwise the
    // unchanged 0.00 below would prove little.
    typeCell(w, 0, 0, "7");
    ASSERT_EQ(cell(w, 0, 0), "7.00");
    w.doReject();
    const QString year = w.grid->horizontalHeaderItem(AdjustmentScreen::FirstYear)->text().trimmed();
    for (const char* typed : {"12,50", "1,5", "1,2,3", "nan"}) {
        // Clearing the recorder ties the message checked next to this entry and not to the one
        // before it.
        msgs.messages.clear();
        typeCell(w, 0, 0, typed);
        EXPECT_EQ(cell(w, 0, 0), "0.00") << typed;
        EXPECT_EQ(msgs.last(), QStringLiteral("%1: \"%2\" is not a number: it takes a number from -999,999.99 to 999,999.99.")
                                   .arg(year, typed));
        w.grid->item(0, AdjustmentScreen::Factor)->setText(typed);
        EXPECT_EQ(w.viewRow(0).factor, 0) << typed;
        EXPECT_TRUE(msgs.last().startsWith("Factor: ")) << qPrintable(msgs.last());
    }
    // A refused entry is no change, so none of the attempts may have left the screen in the edit
    // state.
    EXPECT_FALSE(w.editing());

    w.factorBox->setText("12,50");
    msgs.messages.clear();
    w.copyFactorToAll();
    // The factor keeps three decimals where a year's percentage keeps two, so the limits in the
    // message end in .999 instead of .99.
    EXPECT_EQ(msgs.last(), "Factor: \"12,50\" is not a number: it takes a number from -999,999.999 to 999,999.999.");
    EXPECT_EQ(w.viewRow(1).factor, 0);

    w.showNonEnterprise();
    msgs.messages.clear();
    w.applyDefault(1, "1,5");
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("Default value for %1: \"1,5\" is not a number").arg(year))) << qPrintable(msgs.last());
    for (int r = 0; r < w.grid->rowCount(); ++r)
        EXPECT_EQ(cell(w, r, 0), "0.00");
    EXPECT_FALSE(w.editing());
    // The condition "1" matches every row: the refused entries have stored nothing under any
    // scenario.
    EXPECT_EQ(rowsOf(f.s.db, "1"), 0);

    // The entry form's percentages read the same way.
    AdjustmentEntryScreen e(f.s);
    msgs.messages.clear();
    // In this form's grid column 0 holds the description and column 1 the percentage.
    e.grid->item(0, 1)->setText("12,50");
    EXPECT_EQ(e.grid->item(0, 1)->text(), "0.00");
    EXPECT_EQ(msgs.last(), "Adjustment %: \"12,50\" is not a number: it takes a number from -999,999.99 to 999,999.99.");
    EXPECT_FALSE(e.editing());
}

TEST(AdjustmentScreen, FewerThanTwoPlanYearsShowOnlyTheNoticeAndStoreNothing)
{
    test::SessionFixture f;
    // Only the enterprise-years of 2026 remain, so there is no later year to adjust. Saving and
    // leaving must both cope with that and write nothing.
    f.s.db.exec("DELETE FROM ent WHERE nyear > 2026");
    f.s.db.exec("DELETE FROM adjustyear");
    AdjustmentScreen w(f.s);
    EXPECT_FALSE(w.notice->isHidden());
    EXPECT_TRUE(w.grid->isHidden());
    w.doSave();
    w.doExit();
    EXPECT_EQ(rowsOf(f.s.db, "1"), 0);
}

TEST(AdjustmentEntryScreen, ScopedByTheCurrentScenarioAndLeavingStoresEveryRow)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    db.exec("DELETE FROM adjustyear");
    // Creating a scenario here does not make it current, so the screen still works on scenario 1.
    // Both scenarios then get a row with the same num, which a query lacking scenid would mix up.
    const int b = createScenario(db, "B");
    db.exec("INSERT INTO adjustyear (num, scenid, nyear, nchange) VALUES (10001001, ?, 2027, 44)", {b});
    db.exec("INSERT INTO adjustyear (num, scenid, nyear, nchange) VALUES (10001001, 1, 2027, 6)");
    const auto otherBefore = db.rows("SELECT * FROM adjustyear WHERE scenid=?", {b});
    {
        AdjustmentEntryScreen w(f.s);
        EXPECT_FALSE(w.yearList->isHidden()) << "three plan years: a list of the later ones";
        ASSERT_EQ(w.yearList->count(), 2);
        EXPECT_EQ(w.grid->item(0, 1)->text(), "6.00") << "the current scenario's row";
        w.grid->item(0, 1)->setText("9");
        EXPECT_TRUE(w.editing());
        EXPECT_FALSE(w.enterpriseList->isEnabled());
        w.doReject();
        EXPECT_EQ(w.grid->item(0, 1)->text(), "6.00");
        // Index 1 in the year list is 2028, so the second grid row is stored under key 20001002.
        w.chooseYear(1);
        w.grid->item(1, 1)->setText("-3");
        ASSERT_TRUE(w.doSave());
        EXPECT_EQ(db.scalar("SELECT nchange FROM adjustyear WHERE scenid=1 AND num=20001002").toDouble(), -3);
        // Leaving stores the rows that were never shown or edited too, and the total counted after
        // the block depends on it.
        w.doExit();
    }
    EXPECT_EQ(db.rows("SELECT * FROM adjustyear WHERE scenid=?", {b}), otherBefore) << "another scenario untouched";
    // Every enterprise description of both later years, zeros included.
    const int descriptions = db.scalar("SELECT count(*) FROM entone e JOIN adjusttype t ON t.lorp=e.lorp").toInt();
    EXPECT_EQ(rowsOf(db, "scenid=1"), 2 * descriptions);
    EXPECT_EQ(rowsOf(db, "scenid=1 AND typenum IS NOT NULL AND typenum<>0"), 0) << "no rule is written";
}

TEST(AdjustmentEntryScreen, TwoPlanYearsShowTheYearInABox)
{
    test::SessionFixture f;
    f.s.db.exec("DELETE FROM ent WHERE nyear = 2028");
    AdjustmentEntryScreen w(f.s);
    EXPECT_TRUE(w.yearList->isHidden());
    EXPECT_EQ(w.yearBox->text(), "2027");
}

TEST(AdjustmentEntryScreen, TheYearsCountedPickBoxOrListAndAYearShowsTheEnterprisesRows)
{
    {
        // Enterprise-years in two plan years with a gap: two counted years, a box.
        test::SessionFixture f;
        // With 2026 and 2028 left, the number of years decides, not which ones they are: two
        // counted years give a box. It shows the year after the base year, 2027, although that
        // year has no enterprises now.
        f.s.db.exec("DELETE FROM ent WHERE nyear = 2027");
        AdjustmentEntryScreen w(f.s);
        EXPECT_TRUE(w.yearList->isHidden());
        EXPECT_FALSE(w.yearBox->isHidden());
        EXPECT_EQ(w.yearBox->text(), "2027");
    }
    test::SessionFixture f;
    AdjustmentEntryScreen w(f.s);
    ASSERT_FALSE(w.yearList->isHidden());
    // Collects the descriptions on view, with an empty string for a row without an item. Comparing
    // these lists tells whether the enterprise or the non-enterprise rows are shown.
    auto rowsShown = [&] {
        QStringList names;
        for (int r = 0; r < w.grid->rowCount(); ++r)
            names << (w.grid->item(r, 0) ? w.grid->item(r, 0)->text() : QString());
        return names;
    };
    const QStringList enterprise = rowsShown();
    ASSERT_FALSE(enterprise.isEmpty());
    w.showNonEnterprise();
    ASSERT_NE(rowsShown(), enterprise);
    // Choosing a year also leaves the non-enterprise view, so the rows return to those of the
    // enterprise selected before.
    w.chooseYear(1);
    EXPECT_EQ(rowsShown(), enterprise) << "the enterprise's rows of the year";
}

TEST(AdjustmentReport, ChoicesTitlesWarningAndPdf)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    db.exec("DELETE FROM adjustyear");
    const int b = createScenario(db, "Wet years");
    // Stored out of year order; one all-zero line; a kind N line; a default line; another scenario.
    add(db, 20001002, b, 2028, 12.5, 1, "C", "Crop yield", "Wheat");
    add(db, 10001002, b, 2027, 10, 1, "C", "Crop yield", "Wheat");
    add(db, 10001001, b, 2027, 0, 1, "C", "Crop sale price", "Wheat");
    add(db, 10000050, b, 2027, 4, 0, "N", "General", "Non-enterprise");
    add(db, 19000401, b, 2027, 0, 0, "D", "Wages", "Overheads");
    add(db, 100001002, b, 2036, 99, 1, "C", "Crop yield", "Wheat");
    add(db, 10002001, 1, 2027, 8, 2, "C", "Crop sale price", "Canola");
    db.exec("UPDATE general SET num10=?", {b});

    const QList<ReportLine> lines = pivotAdjustments(db, b);
    ASSERT_EQ(lines.size(), 4) << "one line per adjustment, in key order";
    EXPECT_EQ(lines[2].num, 10'001'002);
    EXPECT_EQ(lines[2].years[0], 10);
    EXPECT_EQ(lines[2].years[1], 12.5);
    EXPECT_EQ(lines[2].years[8], 0) << "a year after the ninth fills no column";
    EXPECT_FALSE(lines[1].nonZero);

    AdjustmentReportScreen w(f.s);
    EXPECT_EQ(w.scenarioBox()->text(), "Wet years");
    EXPECT_FALSE(w.buttons()->pdfButton()->isHidden());
    EXPECT_EQ(f.s.g.gbldepsdate, QDate(2027, 7, 1)) << "the depreciation period is the year after the base year";
    EXPECT_EQ(f.s.g.gbldepfdate, QDate(2028, 6, 30));
    struct Case {
        ReportChoice choice;
        QString title;
        QList<qint64> keys;
    };
    const Case cases[] = {
        {ReportChoice::AllEnterprises, "Adjustments for all enterprises", {10'001'002}},
        {ReportChoice::SingleEnterprise, "Adjustments for Wheat", {10'001'001, 10'001'002}},
        {ReportChoice::NonEnterprise, "Adjustments for non-enterprise rows", {19'000'401}},
    };
    // The first enterprise by name of the year after the base year: Angus cows has no lines.
    w.choose(ReportChoice::SingleEnterprise);
    EXPECT_FALSE(w.enterpriseList()->isHidden());
    EXPECT_EQ(w.title(), "Adjustments for Angus cows");
    {
        test::MessageRecorder m;
        // Angus cows has no rows, so the preview ends in a message instead of an empty report.
        w.buttons()->previewButton()->click();
        EXPECT_EQ(m.last(), "No items for this selection were found");
        EXPECT_EQ(m.lastTitle(), "Search records");
    }
    w.chooseEnterprise(w.enterpriseList()->findText("Wheat"));
    for (const Case& c : cases) {
        w.choose(c.choice);
        EXPECT_EQ(w.title(), c.title);
        QList<qint64> keys;
        for (const QVariantMap& r : w.job().data.rows)
            keys << r.value("num").toLongLong();
        EXPECT_EQ(keys, c.keys) << c.title.toStdString();
    }

    QTemporaryDir out;
    const QString file = out.filePath("adjust.pdf");
    w.choose(ReportChoice::AllEnterprises);
    // The chooser supplies the path in place of a file dialog, which would wait for a user. pdf()
    // hands back the path it wrote to.
    w.buttons()->setPdfFileChooser([&](const QString&) { return file; });
    EXPECT_EQ(w.buttons()->pdf(), file);
    const QString text = test::pdfText(file);
    EXPECT_TRUE(text.contains("12.50")) << text.toStdString();
    EXPECT_TRUE(text.contains("Wet years"));
    // The plan ends in 2028: the seven year columns after it print blank,
    // headings included.
    ASSERT_EQ(db.scalar("SELECT lastyear - firstyear FROM general").toInt(), 2);
    const QStringList printed = text.split('\n');
    // simplified() folds runs of spaces into one, so blank year columns vanish and the line has to
    // end with the last plan year's value.
    EXPECT_EQ(printed.filter("Crop yield").value(0).simplified(), "Wheat Crop yield 10.00 12.50");
    EXPECT_EQ(printed.filter("Adjustment").filter("2027").value(0).simplified(), "Enterprise Adjustment 2027 2028");
}

TEST(AdjustmentReport, ByYearPrintsEveryScenariosRowsOfTheYear)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    db.exec("DELETE FROM adjustyear");
    const int b = createScenario(db, "B");
    add(db, 10001002, 1, 2027, 10, 1, "C", "Crop yield", "Wheat");
    add(db, 10001002, b, 2027, 20, 1, "C", "Crop yield", "Wheat");
    add(db, 20001002, b, 2028, 30, 1, "C", "Crop yield", "Wheat");
    add(db, 10000050, b, 2027, 4, 0, "N", "General", "Non-enterprise");
    add(db, 19000401, b, 2027, 0, 0, "D", "Wages", "Overheads");
    AdjustmentYearReportScreen w(f.s);
    EXPECT_TRUE(w.buttons()->pdfButton()->isHidden());
    EXPECT_TRUE(w.scenarioBox()->isHidden());
    ASSERT_EQ(w.yearBox->count(), 2);
    // The 2028 row and the kind N row are left out. The default row counts although its percentage
    // is 0.
    EXPECT_EQ(w.job().data.rows.size(), 3) << "both scenarios' Wheat rows and the default row";
    // In this report the choice selects the kind N row, whereas the report by scenario selects the
    // default rows of kind D under the same choice.
    w.choose(ReportChoice::NonEnterprise);
    EXPECT_EQ(w.title(), "Adjustments for non-enterprises");
    ASSERT_EQ(w.job().data.rows.size(), 1);
    EXPECT_EQ(w.job().data.rows[0].value("lorp").toString(), "N");

    w.chooseReportYear(1);
    EXPECT_EQ(w.reportYear(), 2028);
    // The depreciation period follows the report year, so switching to 2028 moves its start to 1
    // July 2028.
    EXPECT_EQ(f.s.g.gbldepsdate, QDate(2028, 7, 1));
    w.choose(ReportChoice::SingleEnterprise);
    EXPECT_EQ(w.title(), "Adjustments for Angus cows");
    // The single-enterprise choice starts at the first name, Angus cows, so Wheat has to be picked
    // before its 2028 row appears.
    w.chooseEnterprise(w.enterpriseList()->findText("Wheat"));
    ASSERT_EQ(w.job().data.rows.size(), 1);
    EXPECT_EQ(w.job().data.rows[0].value("nchange").toDouble(), 30);

    // Preview and Print go through the layout; a PDF of it reads back.
    QTemporaryDir out;
    const QString file = out.filePath("byyear.pdf");
    w.buttons()->setPdfFileChooser([&](const QString&) { return file; });
    EXPECT_EQ(w.buttons()->pdf(), file);
    EXPECT_TRUE(test::pdfText(file).contains("30.00"));
}

TEST(AdjustmentLaunchers, TheFirstFormsOpenOnlyWithPlanYears)
{
    for (const char* name : {"suadjust", "adjustments", "suadjust2", "adjustments2"}) {
        const shell::Launcher* l = shell::findLauncher(name);
        // Stops before l is dereferenced when no launcher has the name.
        ASSERT_NE(l, nullptr) << name;
        EXPECT_EQ(l->condition, shell::LaunchCondition::PlanYears);
    }
}

TEST(CopyYearScreen, NoticesFollowOnlyAStoredCopy)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    CopyYearScreen w(f.s, CopyYearScreen::Form::WithAdjustments);
    EXPECT_FALSE(w.yearList->isHidden());
    ASSERT_EQ(w.yearList->count(), 2);
    EXPECT_EQ(w.yearList->itemText(0), "2027");
    EXPECT_EQ(w.scenarioBox->text(), "Original");
    EXPECT_TRUE(w.notice->isHidden());

    // The trigger makes the copy fail in the database. The message must name the year concerned,
    // and the success notice must stay hidden.
    db.exec("CREATE TEMP TRIGGER failcopy BEFORE INSERT ON ltradmov BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    {
        test::MessageRecorder m;
        w.copyYear();
        EXPECT_TRUE(m.last().contains("2027")) << m.last().toStdString();
        EXPECT_TRUE(w.notice->isHidden()) << "no success after a failure";
    }
    db.exec("DROP TRIGGER failcopy");
    w.chooseYear(1);
    w.copyYear();
    EXPECT_EQ(w.notice->text(), "Year has been copied");
    // Choosing another year hides the notice, which spoke of the year copied before. It also sets
    // the target year to 2027, which the last check expects to find unchanged.
    w.chooseYear(0);
    EXPECT_TRUE(w.notice->isHidden());
    // Clearing lused marks the enterprise as not used, so copying all years must skip it and name
    // it with its year in the notice.
    db.exec("UPDATE ent SET lused = 0 WHERE entid = 22");
    w.copyAllYears();
    EXPECT_EQ(w.notice->text(), "All years have been copied\nNot used in the year, so cleared and not copied: Canola (2028)");
    EXPECT_EQ(w.targetYear(), 2027) << "the year shown stays";
}

TEST(ScenarioBoxes, BlankOnTheAdjustmentAndCopyScreensWhenNoScenarioIsChosen)
{
    test::SessionFixture f;
    // With num10 at 0 no scenario is current, and both screens must open all the same with an
    // empty box.
    f.s.db.exec("UPDATE general SET num10 = 0");
    AdjustmentScreen a(f.s);
    EXPECT_EQ(a.scenarioBox->text(), QString());
    a.doExit();
    CopyYearScreen c(f.s, CopyYearScreen::Form::WithAdjustments);
    EXPECT_EQ(c.scenarioBox->text(), QString());
}

TEST(CopyYearScreen, TheFirstFormAndTheYearCounts)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    {
        CopyYearScreen w(f.s, CopyYearScreen::Form::FirstYearOnly);
        EXPECT_TRUE(w.copyAllButton->isHidden());
        EXPECT_TRUE(w.scenarioBox->isHidden());
        w.copyYear();
        EXPECT_EQ(w.notice->text(), "Year has been copied");
    }
    // The plan shrinks step by step, with a new screen for each state: one later year replaces the
    // list with a box, and none leaves only a notice and no copy button.
    db.exec("DELETE FROM ent WHERE nyear = 2028");
    {
        CopyYearScreen w(f.s, CopyYearScreen::Form::WithAdjustments);
        EXPECT_TRUE(w.yearList->isHidden());
        EXPECT_EQ(w.yearBox->text(), "2027");
    }
    db.exec("DELETE FROM ent WHERE nyear = 2027");
    CopyYearScreen w(f.s, CopyYearScreen::Form::WithAdjustments);
    EXPECT_EQ(w.notice->text(), "Select enterprises for years");
    EXPECT_TRUE(w.copyYearButton->isHidden());
}
