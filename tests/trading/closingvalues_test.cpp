/*
 * Checks how closing stock is valued, first through the functions that load, recompute and save
 * the figures, then through the screen that edits them. The function tests build a small business
 * in a database and compare its stored columns with results worked by hand. The screen tests run
 * on the demonstration session instead. There the enterprise type has to be handed over before a
 * screen is constructed, because the constructor receives only the session. Several of them dump
 * whole tables before and after, so that a write to a row nobody edited shows up as well.
 */
#include "sessionfixture.h"
#include "shell/launchers.h"
#include "store/error.h"
#include "trading/closingvalues.h"
#include "trading/screens/closingvalues.h"
#include "tradingfixture.h"
#include "ui/fields.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tv;
using namespace tv::trading;
using tv::trading::screens::ClosingValuesScreen;

namespace {
// Account 100 with subclasses 11 and 12 closing at 10 and 30 head in 2026.
struct Valued : test::TradingBusiness {
    Valued() : test::TradingBusiness(2026)
    {
        account(100);
        subclass(11, 100, 10, 1000, 90, 70);
        subclass(12, 100, 30, 3000, 80, 60);
        // Row keys carry the year's place in the plan in the ten-thousands: 10011 is subclass 11
        // and 10100 is account 100, both in 2026. The closing heads are set straight into the
        // rows, so no movements are needed to reach them.
        setSub(10011, "bclosn", 10);
        setSub(10012, "bclosn", 30);
        // The stored taxation average of 55 differs on purpose from what the subclasses would
        // give, (70 x 10 + 60 x 30) / 40 = 62.5, so a kept average can be told from a recomputed
        // one.
        accountYear(100, 2026, 0, 55);
        setAcct(10100, "bopenn", 40);
        setAcct(10100, "bopenvm", 4000);
    }
    // Gives both bases of a row the same average, so only the basis passed to the save can decide
    // which column changes. The order matters: the first number must land on subclass 11 with 10
    // head and the second on subclass 12 with 30, or the weighted averages below no longer hold.
    QList<SubclassValue> values(double a, double b)
    {
        QList<SubclassValue> v = loadSubclassValues(db, AccountId(100), 2026);
        v[0].aveM = v[0].aveT = a;
        v[1].aveM = v[1].aveT = b;
        return v;
    }
};
} // namespace

// Three saves run on one fixture, each starting from what the one before stored. The figures are
// loaded again before each later save, so that they match the tables at that point.
TEST(ClosingValues, SavingABasisWritesItsAveragesAndTheAccountYear)
{
    Valued f;
    ClosingFigures fig = loadClosingFigures(f.db, AccountId(100), 2026);
    ASSERT_TRUE(fig.found);
    // 40 is both the head the account opens with and the 10 + 30 its subclasses close at, so the
    // two levels agree before anything is saved.
    EXPECT_DOUBLE_EQ(fig.closN, 40);
    saveClosingValues(f.db, AccountId(100), 2026, Basis::Management, f.values(100, 200), fig);
    EXPECT_DOUBLE_EQ(f.acct(10100, "bclosavem"), 175); // (100 x 10 + 200 x 30) / 40
    EXPECT_DOUBLE_EQ(f.acct(10100, "bclosvman"), 7000);
    EXPECT_DOUBLE_EQ(f.acct(10100, "bplman"), 3000); // 7,000 closing - 4,000 opening
    EXPECT_DOUBLE_EQ(f.acct(10100, "bclosavet"), 55); // the other basis keeps its stored average
    // The value follows the kept average: 55 x 40 head = 2,200.
    EXPECT_DOUBLE_EQ(f.acct(10100, "bclosvtax"), 2200);
    EXPECT_DOUBLE_EQ(f.sub(10011, "bclosavem"), 100);
    EXPECT_DOUBLE_EQ(f.sub(10012, "bclosavem"), 200);
    EXPECT_DOUBLE_EQ(f.sub(10011, "bclosavet"), 70); // untouched

    // The taxation basis writes only the subclass-years' tax averages.
    fig = loadClosingFigures(f.db, AccountId(100), 2026);
    saveClosingValues(f.db, AccountId(100), 2026, Basis::Taxation, f.values(40, 20), fig);
    EXPECT_DOUBLE_EQ(f.sub(10011, "bclosavet"), 40);
    // The rows passed in carried 40 as their management average too, so the 100 still stored shows
    // that this field is ignored on the taxation basis.
    EXPECT_DOUBLE_EQ(f.sub(10011, "bclosavem"), 100);
    EXPECT_DOUBLE_EQ(f.acct(10100, "bclosavet"), 25); // (400 + 600) / 40
    EXPECT_DOUBLE_EQ(f.acct(10100, "bclosavem"), 175);

    // Every subclass closing at 0 head: the average and the value are 0.
    f.setSub(10011, "bclosn", 0);
    f.setSub(10012, "bclosn", 0);
    // An account's closing number includes its opening head, as in the 100 + 20 + 30 = 150 case of
    // the next test, so the opening goes to 0 together with the subclasses.
    f.setAcct(10100, "bopenn", 0);
    fig = loadClosingFigures(f.db, AccountId(100), 2026);
    saveClosingValues(f.db, AccountId(100), 2026, Basis::Management, f.values(100, 200), fig);
    // With no head the weighted average would be 0 / 0. A NaN would fail this comparison, so the
    // save has to handle the case itself.
    EXPECT_DOUBLE_EQ(f.acct(10100, "bclosavem"), 0);
    EXPECT_DOUBLE_EQ(f.acct(10100, "bclosvman"), 0);

    EXPECT_THROW(saveClosingValues(f.db, AccountId(100), 2025, Basis::Management, {}, fig), Error);
}

// Works on the figures alone, without a database. The opening and the purchases come in as whole
// values, the births as a value per head, which is why only the births are multiplied: 9,200 / 150
// = 61.333, kept to two decimals.
TEST(ClosingValues, CalculatedAverageTaxValue)
{
    ClosingFigures f;
    f.openN = 100;
    f.openVT = 5000;
    f.purchN = 20;
    f.purchV = 3000;
    f.birthsN = 30;
    f.birthsAveT = 40;
    recomputeClosing(f);
    EXPECT_DOUBLE_EQ(f.calculatedTaxAve, 61.33); // (5,000 + 3,000 + 30 x 40) / 150
    EXPECT_DOUBLE_EQ(f.closN, 150);
    // The assignment yields f itself, so the object that is reset is also the one recomputed and
    // checked. With no stock at all the average must come out as 0.
    recomputeClosing(f = ClosingFigures{});
    EXPECT_DOUBLE_EQ(f.calculatedTaxAve, 0);
}

namespace {
// Joins the subclass-years and the account-years into one string, so a single comparison covers
// both levels.
QString tradingTables(store::Database& db) { return test::dumpTable(db, "trad") + test::dumpTable(db, "tradpl"); }
} // namespace

TEST(ClosingValuesScreen, OpeningAndLeavingOnTheDemonstrationDataKeepsTheFigures)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    const QString before = tradingTables(f.s.db);
    for (QChar type : {'B', 'T', 'C', 'P'}) {
        shell::handOverType(f.s.db, type);
        ClosingValuesScreen w(f.s);
        w.doExit();
    }
    EXPECT_EQ(tradingTables(f.s.db), before);
    // The text after the operator is evaluated only when the check fails, so asking for the last
    // message is no problem while the list is empty.
    EXPECT_TRUE(msgs.messages.isEmpty()) << msgs.last().toStdString();
}

// Goes to 2027 and back before typing, so a screen that kept the visited year's rows or year
// number would write to the wrong place.
TEST(ClosingValuesScreen, SavingAfterVisitingAnotherYearWritesTheYearShown)
{
    test::SessionFixture f;
    shell::handOverType(f.s.db, 'B');
    ClosingValuesScreen w(f.s);
    EXPECT_EQ(w.windowTitle(), "Livestock trading account closing values");
    ASSERT_GT(w.grid->shownCount(), 0);
    const int sub = w.grid->value(w.grid->shownRow(0), "ntradno").toInt();
    // Taken before the year changes, so the comparison at the end also catches a write caused by
    // merely visiting 2027.
    const QString later = test::dumpTable(f.s.db, "trad");
    w.chooseYear(2027);
    EXPECT_EQ(w.shownYear(), 2027);
    w.chooseYear(2026);
    ASSERT_TRUE(w.grid->typeInto(0, ClosingValuesScreen::Average, "123.45")); // two decimals
    EXPECT_TRUE(w.editing());
    // While an average is typed but not saved, the other basis and the year are locked; otherwise
    // the pending number could be stored under a basis or year it was not typed for.
    EXPECT_FALSE(w.taxationButton->isEnabled());
    EXPECT_FALSE(w.yearBox->isEnabled());
    ASSERT_TRUE(w.doSave());
    EXPECT_DOUBLE_EQ(f.s.db.scalar("SELECT bclosavem FROM trad WHERE ntradno = ? AND nyear = 2026", {sub}).toDouble(), 123.45);
    // The two "Ave closing value" boxes show the account's averages as stored.
    const QVariantMap acct = f.s.db.rows("SELECT bclosavem, bclosavet FROM tradpl WHERE nglid = ? AND nyear = 2026", {w.grid->value(w.grid->shownRow(0), "nglid")}).value(0);
    ASSERT_TRUE(w.box.contains("closAveM") && w.box.contains("closAveT"));
    // The English locale groups thousands, so 1234.5 reads 1,234.50. The expected text is built
    // the same way, not compared as a bare number.
    EXPECT_EQ(w.box.value("closAveM")->text(), QLocale(QLocale::English).toString(acct.value("bclosavem").toDouble(), 'f', 2));
    EXPECT_EQ(w.box.value("closAveT")->text(), QLocale(QLocale::English).toString(acct.value("bclosavet").toDouble(), 'f', 2));
    bool captioned = false;
    for (const QLabel* l : w.findChildren<QLabel*>())
        captioned = captioned || l->text() == "Ave closing value";
    EXPECT_TRUE(captioned);
    // Every other subclass-year, of 2027 included, as it was.
    QStringList a = later.split('\n'), b = test::dumpTable(f.s.db, "trad").split('\n');
    ASSERT_EQ(a.size(), b.size());
    int differ = 0;
    for (int i = 0; i < a.size(); ++i)
        differ += a.at(i) != b.at(i);
    // Exactly one line may differ: the edited subclass in 2026.
    EXPECT_EQ(differ, 1);
}

TEST(ClosingValuesScreen, RejectDropsATypedBirthsTaxValueAndBirthsFollowTheirTransfers)
{
    test::SessionFixture f;
    shell::handOverType(f.s.db, 'B');
    ClosingValuesScreen w(f.s);
    // The demonstration's breeding accounts allocate their births by transfers.
    EXPECT_TRUE(w.birthsBox->isReadOnly());
    EXPECT_DOUBLE_EQ(w.figures().birthsN, w.figures().allocated);
    const QString stored = w.birthsTaxBox->text();
    // Selecting first makes the typed keys replace the stored text; otherwise they would be
    // inserted into it.
    w.birthsTaxBox->selectAll();
    QTest::keyClicks(w.birthsTaxBox, "77.5");
    EXPECT_TRUE(w.editing());
    w.doReject();
    EXPECT_FALSE(w.editing());
    EXPECT_EQ(w.birthsTaxBox->text(), stored);

    // Without a births transfer the number is typed, and enters the closing.
    f.s.db.exec("DELETE FROM transfers WHERE subfrom < 0 AND tradfrom = ?", {w.shownAccount().value});
    w.reload();
    EXPECT_FALSE(w.birthsBox->isReadOnly());
    const double closing = w.figures().closN - w.figures().birthsN;
    w.birthsBox->setText("12");
    // Setting the text from code does not emit this signal, so it is emitted by hand to stand for
    // leaving the box.
    emit w.birthsBox->editingFinished();
    EXPECT_DOUBLE_EQ(w.figures().closN, closing + 12);
}

TEST(ClosingValuesScreen, BirthsAreWholeHeadAndAHarvestThreeDecimalsWithinTheirRange)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    shell::handOverType(f.s.db, 'B');
    {
        ClosingValuesScreen w(f.s);
        f.s.db.exec("DELETE FROM transfers WHERE subfrom < 0 AND tradfrom = ?", {w.shownAccount().value});
        w.reload();
        ASSERT_FALSE(w.birthsBox->isReadOnly());
        const double births = w.figures().birthsN;
        w.birthsBox->selectAll();
        QTest::keyClicks(w.birthsBox, "12.5"); // head are whole: the point is not taken
        EXPECT_EQ(w.birthsBox->text(), "125");
        auto stored = [&] { return f.s.db.rows("SELECT * FROM tradpl ORDER BY rid"); };
        const QList<QVariantMap> before = stored();
        w.birthsBox->selectAll();
        // The box accepts the eighth digit, so the range is enforced only when the number is saved
        // or the box is left.
        QTest::keyClicks(w.birthsBox, "12345678"); // eight digits: more head than the figure holds
        ASSERT_TRUE(w.editing());
        // Emptied so that the count of 1 below belongs to this save alone.
        msgs.messages.clear();
        EXPECT_FALSE(w.doSave());
        ASSERT_EQ(msgs.messages.size(), 1);
        EXPECT_EQ(msgs.lastTitle(), "Checking number");
        EXPECT_EQ(msgs.messages.last().kind, ui::MessageKind::Warning);
        EXPECT_EQ(msgs.last(), "The number of births must be a whole number from 0 to 9,999,999.");
        EXPECT_EQ(stored(), before);
        emit w.birthsBox->editingFinished(); // leaving the box refuses it too, and shows the figure again
        EXPECT_EQ(msgs.messages.size(), 2);
        EXPECT_DOUBLE_EQ(w.figures().birthsN, births);
        EXPECT_EQ(w.birthsBox->value(), births);
    }
    shell::handOverType(f.s.db, 'C');
    ClosingValuesScreen w(f.s);
    f.s.db.exec("DELETE FROM transfers WHERE subfrom < 0 AND tradfrom = ?", {w.shownAccount().value});
    w.reload();
    ASSERT_FALSE(w.birthsBox->isReadOnly());
    w.birthsBox->clear();
    QTest::keyClicks(w.birthsBox, "12.125"); // a harvest keeps three decimals
    EXPECT_EQ(w.birthsBox->text(), "12.125");
}

TEST(ClosingValuesScreen, NoticesAndWhatEachTypeShows)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    shell::handOverType(f.s.db, 'T');
    {
        ClosingValuesScreen w(f.s);
        // The dialog is never shown, so plain visibility would be false for every widget. Asking
        // relative to the dialog tells whether the screen itself hid the box.
        EXPECT_FALSE(w.birthsTaxBox->isVisibleTo(&w));
        // Only 2027 loses its trading enterprises, so the screen opens normally, refuses the year
        // and goes back to 2026. Further down every year loses them, and the screen opens with
        // just the notice and the exit.
        f.s.db.exec("UPDATE ent SET lused = 0 WHERE lorp = 'T' AND nyear = 2027");
        w.chooseYear(2027);
        EXPECT_EQ(msgs.last(), "There are no applicable enterprises for this year");
        EXPECT_EQ(w.shownYear(), 2026);
    }
    shell::handOverType(f.s.db, 'C');
    {
        ClosingValuesScreen w(f.s);
        EXPECT_EQ(w.windowTitle(), "Produce trading account closing values");
        EXPECT_TRUE(w.birthsTaxBox->isVisibleTo(&w));
    }
    f.s.db.exec("UPDATE ent SET lused = 0 WHERE lorp = 'T'");
    shell::handOverType(f.s.db, 'T');
    ClosingValuesScreen w(f.s);
    EXPECT_TRUE(w.stripped());
    EXPECT_TRUE(w.notice->isVisibleTo(&w));
    EXPECT_EQ(w.notice->text(), "There are no applicable enterprises");
    EXPECT_FALSE(w.grid->isVisibleTo(&w));
    EXPECT_TRUE(w.exitButton()->isVisibleTo(&w));
}
