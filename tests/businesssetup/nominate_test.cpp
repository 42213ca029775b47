/*
 * Tests the screen where chart rows, rates, the business structure and the tax brackets are
 * nominated, and the functions under it. A typical test changes general or taxscales, builds the
 * screen so that it loads them, works its widgets, leaves with leave() or close() and reads the
 * tables again. Rates are stored as whole numbers, in thousandths or hundredths. The floor of a
 * bracket follows from the ceiling below it. Brackets are checked only for a partnership, and a
 * refused entry keeps the screen open with nothing stored.
 */
#include "businesssetup/nominate.h"
#include "businesssetup/screens/nominate.h"
#include "sessionfixture.h"
#include "store/error.h"
#include "ui/fields.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace tv;
using businesssetup::screens::NominateScreen;

namespace {

// The general table must hold a row, since first() may not be called on an empty list.
QVariantMap general(test::SessionFixture& f) { return f.s.db.rows("SELECT * FROM general").first(); }

// Enters text by keys, so that the box handles each one as it does for a user. The selection makes
// the text replace the old value, and Return ends the entry, on which the dependent boxes are
// brought up to date.
void typeInto(QLineEdit* e, const QString& text)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Return);
}

} // namespace

TEST(Nominate, MonthPaidListStartsWithThePlanYearAndStoredZerosReadAsTheFiguresUseThem)
{
    // The list is turned so that the month of the start date comes first: a year from July ends
    // with Jun, one from January starts with Jan.
    EXPECT_EQ(businesssetup::planMonthNames(QDate(2026, 7, 1)).join(','), "Jul,Aug,Sep,Oct,Nov,Dec,Jan,Feb,Mar,Apr,May,Jun");
    EXPECT_EQ(businesssetup::planMonthNames(QDate(2026, 1, 1)).first(), "Jan");

    test::SessionFixture f;
    // The zeros are written before the screen is built, because it shows the data as it was
    // loaded.
    f.s.db.exec("UPDATE general SET num18 = 0, num15 = 0, num17 = 0, num21 = 0, num2 = 0");
    {
        NominateScreen w(f.s);
        EXPECT_EQ(w.monthPaid->currentText(), "Mar");
        EXPECT_EQ(w.structure->currentText(), "  Partnership"); // the tax is worked out by the brackets
        EXPECT_EQ(w.gstPeriod->currentText(), "  Quarterly");
        EXPECT_EQ(w.includeReplacement->currentText(), "  No");
        EXPECT_EQ(w.incomeAveraging->currentText(), "  No");
        w.monthPaid->setCurrentIndex(w.monthPaid->findText("Jun"));
        EXPECT_TRUE(w.leave());
    }
    const auto g = general(f);
    // The month is stored by its place in the plan year, counted from 1: Jun is the twelfth month
    // of a year that starts in July.
    EXPECT_EQ(g["num18"].toInt(), 12);
    // The defaults shown for a stored 0 are stored when the screen is left.
    EXPECT_EQ(g["num15"].toInt(), 2);
    EXPECT_EQ(g["num17"].toInt(), 1);
    EXPECT_EQ(g["num21"].toInt(), 2);
    EXPECT_EQ(g["num2"].toInt(), 3);
}

TEST(Nominate, RatesAreRoundedNotTruncatedAndShowAgainAsTyped)
{
    test::SessionFixture f;
    {
        NominateScreen w(f.s);
        w.show();
        typeInto(w.overdraftRate, "8.25");
        typeInto(w.bankRate, "2.01");
        typeInto(w.inflationRate, "1.001");
        // The company rate box is shown only for a company, index 0, so the structure is chosen
        // before anything is typed there.
        w.structure->setCurrentIndex(0);
        typeInto(w.companyRate, "16.4");
        EXPECT_TRUE(w.close());
    }
    const auto g = general(f);
    EXPECT_EQ(g["num11"].toInt(), 8250);
    // These rates are stored in thousandths. In a double, 2.01 times 1000 comes out just below
    // 2010, so cutting off the fraction would store 2009.
    EXPECT_EQ(g["num13"].toInt(), 2010);
    EXPECT_EQ(g["num14"].toInt(), 1001);
    // The company rate is stored in hundredths: 16.4 gives 1640.
    EXPECT_EQ(g["num16"].toInt(), 1640);
    // A second screen reads the stored numbers back: 8250 shows as 8.250 and 1640 as 16.40.
    NominateScreen again(f.s);
    EXPECT_EQ(again.overdraftRate->text(), "8.250");
    EXPECT_EQ(again.bankRate->text(), "2.010");
    EXPECT_EQ(again.companyRate->text(), "16.40");
}

TEST(Nominate, ChoosersRemoveAndRowsGoneFromTheChart)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    // A nominated tax-refund row that has left the chart.
    db.exec("UPDATE general SET num7 = 4444, num18 = 3");
    {
        NominateScreen w(f.s);
        EXPECT_EQ(w.overdraft.box->currentText(), "Overdraft interest");
        // Row 4444 is not in the chart, so the list has no entry to select.
        EXPECT_EQ(w.taxRefund.box->currentIndex(), -1);
        // Only the band's rows are offered, by name.
        QStringList offered;
        for (int i = 0; i < w.bankInterest.box->count(); ++i)
            offered << w.bankInterest.box->itemText(i);
        EXPECT_EQ(offered, QStringList{"Interest received"});
        // Removing the overdraft row also sets its rate to zero, and both are stored as 0 in num3
        // and num11.
        QTest::mouseClick(w.overdraft.remove, Qt::LeftButton);
        EXPECT_EQ(w.overdraft.box->currentIndex(), -1);
        EXPECT_EQ(w.overdraftRate->text(), "0.000");
        QTest::mouseClick(w.taxPaid.remove, Qt::LeftButton);
        // Month 3 of a plan year from July is Sep.
        EXPECT_EQ(w.monthPaid->currentText(), "Sep") << "removing the tax row leaves the month";
        w.choose(w.farmLoan, 406);
        EXPECT_TRUE(w.leave());
    }
    const auto g = general(f);
    EXPECT_EQ(g["num3"].toInt(), 0);
    EXPECT_EQ(g["num11"].toInt(), 0);
    EXPECT_EQ(g["num6"].toInt(), 0);
    EXPECT_EQ(g["num18"].toInt(), 3);
    // The box showed no selection, yet leaving the screen keeps the stored number, because the
    // user did not touch this nomination.
    EXPECT_EQ(g["num7"].toInt(), 4444);
    EXPECT_EQ(g["num4"].toInt(), 406);
    EXPECT_EQ(g["num1"].toInt(), 2) << "the tax account row is stored as loaded";
}

TEST(Nominate, OnlyChangedLandFlagsRewriteTheTaxCode)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    // A plant row set exempt on the chart screen keeps its code when the
    // screen is left untouched.
    db.exec("UPDATE nominal SET cvatcode = 'E' WHERE nglid = 702");
    {
        NominateScreen w(f.s);
        ASSERT_EQ(w.landGrid->rowCount(), 4);
        EXPECT_EQ(w.landGrid->item(0, 0)->text(), "Land");
        EXPECT_EQ(w.landGrid->item(0, 1)->text(), "Y");
        EXPECT_TRUE(w.leave());
    }
    EXPECT_EQ(db.scalar("SELECT cvatcode FROM nominal WHERE nglid = 702").toString(), "E");
    {
        NominateScreen w(f.s);
        w.toggleLand(2); // Vehicles: N -> Y
        w.toggleLand(0); // Land: Y -> N
        w.toggleLand(1);
        // Two toggles bring Plant back to the flag it was loaded with. Such a row counts as
        // unchanged, so its code E is left alone.
        w.toggleLand(1); // Plant: back as it was
        EXPECT_TRUE(w.leave());
    }
    // The rows are read by rid, and their places match the grid rows toggled above.
    const auto rows = db.rows("SELECT nglid, land, cvatcode FROM nominal WHERE nband = 7 ORDER BY rid");
    EXPECT_EQ(rows[0]["land"].toInt(), 0);
    // A changed flag sets the code with it: Land went to N and gets S, Vehicles went to Y and gets
    // E.
    EXPECT_EQ(rows[0]["cvatcode"].toString(), "S");
    EXPECT_EQ(rows[1]["cvatcode"].toString(), "E") << "unchanged row";
    EXPECT_EQ(rows[2]["land"].toInt(), 1);
    EXPECT_EQ(rows[2]["cvatcode"].toString(), "E");
}

TEST(Nominate, BracketFloorsFollowTypedCeilingsAndMissingRowsAreCreated)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    // The screen has to cope with two missing rows on loading and create them on leaving.
    db.exec("DELETE FROM taxscales WHERE num IN (4, 5)");
    {
        NominateScreen w(f.s);
        w.show();
        w.structure->setCurrentIndex(1);
        EXPECT_TRUE(w.partnershipPanel->isVisible());
        EXPECT_FALSE(w.companyRate->isVisible());
        typeInto(w.ceiling[0], "20000");
        // A floor is the ceiling below it plus one: 20000 gives 20,001.
        EXPECT_EQ(w.floor[1]->text(), "20,001");
        typeInto(w.taxAtFloor[1], "5");
        EXPECT_EQ(w.floor[2]->text(), "45,001") << "tax and rate boxes change no floor";
        typeInto(w.ceiling[2], "135000");
        typeInto(w.ceiling[3], "190000");
        typeInto(w.taxAtFloor[4], "51638");
        typeInto(w.bracketRate[4], "45");
        // The brackets were typed for a partnership, but the screen is left as a company. Both are
        // stored: the five bracket rows, and 25 percent as 2500.
        w.structure->setCurrentIndex(0);
        typeInto(w.companyRate, "25");
        EXPECT_TRUE(w.close());
    }
    const auto b = db.rows("SELECT num, scalea, scaleb, scalec, scaled FROM taxscales ORDER BY num");
    ASSERT_EQ(b.size(), 5);
    EXPECT_EQ(b[1]["scalea"].toInt(), 20001);
    EXPECT_EQ(b[4]["num"].toInt(), 5);
    EXPECT_EQ(b[4]["scalea"].toInt(), 190001);
    // The top bracket has no ceiling, which is stored as 0.
    EXPECT_EQ(b[4]["scaleb"].toInt(), 0);
    EXPECT_EQ(b[4]["scaled"].toDouble(), 45);
    EXPECT_EQ(general(f)["num15"].toInt(), 1);
    EXPECT_EQ(general(f)["num16"].toInt(), 2500);
}

TEST(Nominate, AScaleOfFourBracketsTypedOverTheShippedFiveEmptiesTheFifth)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    store::Database& db = f.s.db;
    {
        NominateScreen w(f.s);
        w.show();
        w.structure->setCurrentIndex(1);
        typeInto(w.ceiling[0], "14000");
        typeInto(w.bracketRate[0], "10.5");
        typeInto(w.ceiling[1], "48000");
        // The tax at each floor is the tax on all brackets below: 14000 at 10.5% is 1470, 34000
        // more at 17.5% adds 5950 to make 7420, and 22000 more at 30% adds 6600 to make 14020.
        typeInto(w.taxAtFloor[1], "1470");
        typeInto(w.bracketRate[1], "17.5");
        typeInto(w.ceiling[2], "70000");
        typeInto(w.taxAtFloor[2], "7420");
        typeInto(w.bracketRate[2], "30");
        // The fourth bracket is the last: its ceiling is cleared key by key.
        w.ceiling[3]->setFocus();
        w.ceiling[3]->selectAll();
        QTest::keyClick(w.ceiling[3], Qt::Key_Backspace);
        QTest::keyClick(w.ceiling[3], Qt::Key_Return);
        // Without a ceiling on the fourth bracket there is nothing for a fifth to start above, so
        // its floor, tax and rate go to zero with the cleared box.
        for (ui::NumberEdit* e : {w.floor[4], w.taxAtFloor[4], w.bracketRate[4]})
            EXPECT_EQ(e->value(), 0.0) << e->text().toStdString();
        typeInto(w.taxAtFloor[3], "14020");
        typeInto(w.bracketRate[3], "33");
        EXPECT_TRUE(w.close()) << msgs.last();
    }
    const auto b = db.rows("SELECT scalea, scaleb, scalec, scaled FROM taxscales ORDER BY num");
    ASSERT_EQ(b.size(), 5);
    // Each entry holds floor, ceiling, tax at the floor and rate. The fourth has ceiling 0 because
    // it is now the last.
    const QList<QVariantList> want = {{0, 14000, 0, 10.5}, {14001, 48000, 1470, 17.5}, {48001, 70000, 7420, 30},
                                      {70001, 0, 14020, 33}, {0, 0, 0, 0}};
    // Both sides are converted to the same number types, because the wanted values mix whole
    // numbers such as 30 with fractions such as 10.5.
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ((QVariantList{b[k]["scalea"].toInt(), b[k]["scaleb"].toInt(), b[k]["scalec"].toInt(), b[k]["scaled"].toDouble()}),
                  (QVariantList{want[k][0].toInt(), want[k][1].toInt(), want[k][2].toInt(), want[k][3].toDouble()}))
            << "bracket " << k + 1;
}

TEST(Nominate, BadInputKeepsTheScreenOpenAndStoresNothing)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    store::Database& db = f.s.db;
    const auto before = db.rows("SELECT * FROM general").first();
    const auto scalesBefore = db.rows("SELECT * FROM taxscales ORDER BY rid");
    // Each case makes one bad entry and names a piece of the message it must bring up.
    struct Case {
        const char* what;
        std::function<void(NominateScreen&)> act;
        const char* says;
    } cases[] = {
        {"a falling floor", [](NominateScreen& w) { typeInto(w.ceiling[1], "10000"); }, "must rise"},
        {"a rate too large for its box", [](NominateScreen& w) { w.overdraftRate->setText("100"); }, "overdraft"},
        {"text in a rate", [](NominateScreen& w) { w.inflationRate->setText("1.2.3"); }, "must be a number"},
        {"a negative bracket rate", [](NominateScreen& w) { w.bracketRate[2]->setText("-3"); }, "tax rate of bracket 3"},
    };
    for (const Case& c : cases) {
        NominateScreen w(f.s);
        w.show();
        // This change is good in itself. It stands beside the bad entry so that a close that
        // stored only part of the screen would show in the comparison with general.
        w.choose(w.farmLoan, 0);
        c.act(w);
        EXPECT_FALSE(w.close()) << c.what;
        EXPECT_TRUE(msgs.last().contains(c.says)) << c.what << ": " << msgs.last();
        EXPECT_EQ(db.rows("SELECT * FROM general").first(), before) << c.what;
        EXPECT_EQ(db.rows("SELECT * FROM taxscales ORDER BY rid"), scalesBefore) << c.what;
        // The entries are made good again so that the same screen can be left. The rows to compare
        // with were read only once, so what this close stores has to equal the starting data, or
        // the next case would fail.
        w.overdraftRate->setText("9.5");
        w.inflationRate->setText("3");
        w.bracketRate[2]->setText("30");
        // The ceiling of bracket 2 and the floor of bracket 3 are set as a pair: 45000 and 45001.
        w.ceiling[1]->setText("45000");
        w.floor[2]->setText("45001");
        w.choose(w.farmLoan, 407);
        EXPECT_TRUE(w.close()) << msgs.last();
    }
}

TEST(Nominate, UnfilledBracketsAreNotCheckedButPartlyFilledOnesAre)
{
    businesssetup::Nomination n;
    n.structure = 2; // a partnership, the structure that is taxed by the brackets
    EXPECT_NO_THROW(businesssetup::checkNomination(n)) << "all five brackets empty";
    n.brackets[0] = {0, 18200, 0, 0};
    n.brackets[1] = {18201, 45000, 0, 16};
    EXPECT_NO_THROW(businesssetup::checkNomination(n)) << "a scale of two brackets: 3 to 5 left empty";
    // Index 3 is the fourth bracket. Empty brackets are accepted only above the last filled one,
    // and here the third is a gap.
    n.brackets[3] = {60001, 0, 5092, 37};
    EXPECT_THROW(businesssetup::checkNomination(n), Error) << "bracket 3 empty under a filled bracket 4";
    n.structure = 1;
    EXPECT_NO_THROW(businesssetup::checkNomination(n)) << "a company does not use the brackets";
}

TEST(Nominate, TheCloseBoxTakesACeilingStillBeingTyped)
{
    // The close box leaves the screen while the cursor is still in a ceiling
    // box: the floor above follows it as when the box is left.
    test::SessionFixture f;
    test::MessageRecorder msgs;
    {
        NominateScreen w(f.s);
        w.show();
        w.structure->setCurrentIndex(1);
        w.activateWindow();
        w.ceiling[3]->setFocus();
        w.ceiling[3]->selectAll();
        // No Return follows the keys, so the entry is still open when close() is called. The floor
        // of the fifth bracket must still become 200001.
        QTest::keyClicks(w.ceiling[3], "200000");
        EXPECT_TRUE(w.close()) << msgs.last().toStdString();
    }
    const auto b = f.s.db.rows("SELECT scaleb FROM taxscales WHERE num=4").first();
    EXPECT_EQ(b["scaleb"].toInt(), 200000);
    EXPECT_EQ(f.s.db.scalar("SELECT scalea FROM taxscales WHERE num=5").toInt(), 200001);
}

TEST(Nominate, ACompanyIsNotHeldBackByTheHiddenPartnershipBrackets)
{
    // The brackets count only for a partnership; a company can leave the
    // screen whatever they hold, and they are checked once Partnership is chosen.
    test::SessionFixture f;
    test::MessageRecorder msgs;
    f.s.db.exec("UPDATE general SET num15 = 1");
    // An emptied fourth bracket below the fifth breaks the rule that floors must rise.
    f.s.db.exec("UPDATE taxscales SET scalea = 0, scaleb = 0, scalec = 0, scaled = 0 WHERE num = 4");
    {
        NominateScreen w(f.s);
        w.show();
        EXPECT_FALSE(w.partnershipPanel->isVisible());
        EXPECT_TRUE(w.close()) << msgs.last().toStdString();
    }
    NominateScreen w(f.s);
    w.show();
    // The same stored brackets are now refused, because choosing a partnership brings the check
    // into force. Going back to a company lets the screen close again.
    w.structure->setCurrentIndex(1);
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(msgs.last().contains("must rise")) << msgs.last().toStdString();
    w.structure->setCurrentIndex(0);
    EXPECT_TRUE(w.close());
}

TEST(Nominate, AScaleOfFourBracketsLeavesTheFifthEmpty)
{
    // The British scale has four brackets: the fifth stays all zero, which the
    // tax calculator never takes above a filled bracket.
    test::SessionFixture f;
    test::MessageRecorder msgs;
    f.s.db.exec("UPDATE general SET num15 = 2");
    // Here the empty bracket is the top one, so it is no gap and the close brings up no message.
    f.s.db.exec("UPDATE taxscales SET scalea = 0, scaleb = 0, scalec = 0, scaled = 0 WHERE num = 5");
    NominateScreen w(f.s);
    w.show();
    EXPECT_TRUE(w.close()) << msgs.last().toStdString();
    EXPECT_TRUE(msgs.messages.isEmpty());
}
