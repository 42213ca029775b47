/*
 * Checks loan repayments to the cent, first through annuityFactor and scheduleOf alone and then
 * through the loan schedule screen over a session database. An amortised loan costs the same each
 * year and a term loan repays the same principal, with the last year taking up what rounding left.
 * On the screen, typing into a box starts an edit that ends with a successful saveLoan or with
 * doReject. The tests drive the widgets by key events and then compare the boxes, the recorded
 * messages and the loan table.
 */
#include "engine/screens/loanschedule.h"
#include "sessionfixture.h"
#include "store/database.h"
#include "store/numbers.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tv;
using namespace tv::engine;
using tv::engine::screens::LoanScheduleScreen;

TEST(LoanSchedule, AnnuityFactorsAndBothSchedulesToCents)
{
    // The factor is the yearly repayment per 1 borrowed, rounded to eight places: 0.075 / (1 -
    // 1.075^-3) = 0.38453763.
    EXPECT_DOUBLE_EQ(annuityFactor(7.5, 3), 0.38453763);
    EXPECT_DOUBLE_EQ(annuityFactor(8, 10), 0.14902949);
    // A zero rate or zero years gives 0, where the formula itself would divide by zero.
    EXPECT_DOUBLE_EQ(annuityFactor(0, 10), 0);
    EXPECT_DOUBLE_EQ(annuityFactor(8, 0), 0);

    Loan a;
    a.ntype = kAmortisedLoan, a.nvalue = 50000, a.interest = 7.5, a.noyears = 3, a.startyear = 2026;
    // The level repayment is 50,000 x 0.38453763 = 19,226.88. Interest is taken first, 7.5 % of
    // 50,000 = 3,750.00, and the rest, 15,476.88, is principal. Each year's interest is rounded to
    // cents before the next balance is formed, as in 34,523.12 x 7.5 % = 2,589.23.
    const QList<ScheduleYear> s = scheduleOf(a, annuityFactor(7.5, 3));
    ASSERT_EQ(s.size(), 3);
    struct Row { int nyear; double start, interest, principal, end, cost; } want[] = {
        {2026, 50000.00, 3750.00, 15476.88, 34523.12, 19226.88},
        {2027, 34523.12, 2589.23, 16637.65, 17885.47, 19226.88},
        {2028, 17885.47, 1341.41, 17885.47, 0.00, 19226.88},
    };
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(s[k].num, k + 1);
        EXPECT_EQ(s[k].nyear, want[k].nyear);
        EXPECT_DOUBLE_EQ(s[k].prinstart, want[k].start);
        EXPECT_DOUBLE_EQ(s[k].interest, want[k].interest);
        EXPECT_DOUBLE_EQ(s[k].principal, want[k].principal);
        // The closing balance comes from a subtraction, so a tiny binary remainder is allowed for
        // here.
        EXPECT_NEAR(s[k].prinend, want[k].end, 1e-9);
        EXPECT_DOUBLE_EQ(s[k].cost, want[k].cost);
    }
    a.nvalue = 250000, a.interest = 8, a.noyears = 10;
    const QList<ScheduleYear> ten = scheduleOf(a, annuityFactor(8, 10));
    EXPECT_DOUBLE_EQ(ten.first().cost, 37257.37);
    // The last repayment takes what the rounding left: the loan ends at 0.00.
    EXPECT_DOUBLE_EQ(ten.last().prinend, 0);
    // Because the last year repays exactly what is owed, its cost is principal plus interest and
    // need not equal the level 37,257.37.
    EXPECT_DOUBLE_EQ(ten.last().principal, ten.last().prinstart);
    EXPECT_DOUBLE_EQ(ten.last().cost, roundTo(ten.last().principal + ten.last().interest, 2));

    Loan t;
    t.ntype = kTermLoan, t.nvalue = 1000, t.interest = 10, t.noyears = 3;
    // A term loan needs no annuity factor, so 0 is passed. 1,000 / 3 gives 333.33 twice, which
    // leaves 333.34; the second year's interest is 10 % of 666.67 = 66.67.
    const QList<ScheduleYear> term = scheduleOf(t, 0);
    ASSERT_EQ(term.size(), 3);
    for (int k = 0; k < 2; ++k)
        EXPECT_DOUBLE_EQ(term[k].principal, 333.33);
    EXPECT_DOUBLE_EQ(term[2].principal, 333.34); // what is still owed
    EXPECT_DOUBLE_EQ(term[1].interest, 66.67);
    EXPECT_DOUBLE_EQ(term[2].cost, 366.67);
    EXPECT_DOUBLE_EQ(term.last().prinend, 0);

    t.noyears = 0;
    EXPECT_TRUE(scheduleOf(t, 0).isEmpty());
    t.ntype = 3;
    // The years are set back to 3, so the unknown type alone has to give the empty schedule.
    t.noyears = 3;
    EXPECT_TRUE(scheduleOf(t, 0).isEmpty());
}

namespace {
struct LoanScreenTest : ::testing::Test {
    test::SessionFixture f;
    store::Database& db = f.s.db;
    test::MessageRecorder messages{false};
    int count(const QString& sql) { return db.scalar(sql).toInt(); }
    // Selecting everything first makes the keys replace the old text. Key events pass through the
    // box's input checks and emit textEdited, which setText would not do.
    static void type(QLineEdit* e, const QString& text)
    {
        e->selectAll();
        QTest::keyClicks(e, text);
    }
};
} // namespace

TEST_F(LoanScreenTest, ShowsTheScenariosLoansAndSavesOneAdded)
{
    // Number 7 belongs to scenario 2 but is the highest in use, which decides the number the new
    // loan gets below.
    db.exec("INSERT INTO loan (num, loanname, ntype, noyears, interest, nvalue, scenid) VALUES (7, 'Farm loan', 1, 3, 5, 1000, 2)");
    LoanScheduleScreen w(f.s);
    EXPECT_EQ(w.windowTitle(), "Loan schedules");
    EXPECT_EQ(w.scenarioBox()->text(), "Original");
    ASSERT_EQ(w.loanList()->count(), 3); // the other scenario's "Farm loan" is not listed
    EXPECT_EQ(w.nameBox()->text(), "Machinery loan"); // the last stored
    EXPECT_EQ(w.annuityBox()->text(), "0.2518");
    EXPECT_EQ(w.typeList()->currentText(), "Term loan");

    w.addLoan();
    // After Add the other boxes stay locked until a name is typed, and that typing is also what
    // starts the edit.
    EXPECT_FALSE(w.bankBox()->isEnabled());
    type(w.nameBox(), "Machinery loan"); // a second loan of the same name
    EXPECT_TRUE(w.editing());
    EXPECT_TRUE(w.bankBox()->isEnabled());
    EXPECT_FALSE(w.loanList()->isEnabled());
    type(w.yearsBox(), "3");
    type(w.rateBox(), "7.5");
    type(w.amountBox(), "50000");
    // Key clicks do not move the focus, so the signal that formats the amount is sent by hand.
    emit w.amountBox()->editingFinished(); // leaving the box
    EXPECT_EQ(w.amountBox()->text(), "50,000.00");
    ASSERT_TRUE(w.saveLoan());
    EXPECT_FALSE(w.editing());
    EXPECT_EQ(count("SELECT count(*) FROM loan WHERE scenid=1"), 4);
    // Numbers run across scenarios: the new loan is 8, one past loan 7 of the other scenario.
    EXPECT_EQ(count("SELECT max(num) FROM loan"), 8);
    // The table keeps all eight places, although the box shows four.
    EXPECT_DOUBLE_EQ(db.scalar("SELECT annuity FROM loan WHERE num=8").toDouble(), 0.38453763);
    ASSERT_EQ(w.loanList()->count(), 4);
    EXPECT_TRUE(w.loanList()->isEnabled());
    // Both loans of one name are listed; choosing either shows that very loan.
    for (int i = 0; i < w.loanList()->count(); ++i) {
        w.chooseLoan(i);
        // The list carries each loan's number as item data. Names may repeat, so a lookup by name
        // would show the wrong one of the two.
        EXPECT_EQ(w.shownLoan().num, w.loanList()->itemData(i).toInt());
    }
    EXPECT_EQ(db.scalar("SELECT scenid FROM loan WHERE num=7").toInt(), 2);
}

TEST_F(LoanScreenTest, ALoanPaidThroughARowOutsideTheListShowsNoLedger)
{
    // Row 801 is offered in the ledger list and row 901 is not, which gives one loan with a choice
    // to show and one without.
    db.exec("UPDATE loan SET nglid = 801 WHERE num = 3");
    db.exec("UPDATE loan SET nglid = 901 WHERE num = 1"); // a term liability, band 9
    LoanScheduleScreen w(f.s);
    ASSERT_EQ(w.shownLoan().num, 3);
    QComboBox* ledger = w.ledgerList();
    EXPECT_EQ(ledger->currentData().toInt(), 801);
    w.chooseLoan(w.loanList()->findData(1));
    EXPECT_EQ(ledger->currentIndex(), -1) << "not the creditors row of the loan shown before";
    EXPECT_FALSE(w.editing());
    type(w.bankBox(), "Rural Bank of Yass");
    ASSERT_TRUE(w.saveLoan());
    // The empty choice on the screen must not overwrite the stored row when another field is
    // saved.
    EXPECT_EQ(db.scalar("SELECT nglid FROM loan WHERE num = 1").toInt(), 901);
    w.addLoan();
    EXPECT_EQ(ledger->currentIndex(), -1) << "a new loan keeps the choice as it was";
}

TEST_F(LoanScreenTest, RateAndYearsOfZeroAreRefusedOnSaveAndOnPrint)
{
    LoanScheduleScreen w(f.s);
    type(w.rateBox(), "0");
    type(w.yearsBox(), "0");
    EXPECT_FALSE(w.saveLoan());
    // Two messages mean that both checks ran; the first failure does not hide the second.
    ASSERT_EQ(messages.messages.size(), 2);
    EXPECT_EQ(messages.messages[0].title, "Checking interest rate");
    EXPECT_EQ(messages.messages[0].text, "Interest rate must be greater then zero");
    EXPECT_EQ(messages.messages[1].title, "Checking years of loan");
    EXPECT_EQ(messages.messages[1].text, "Years of loan must be greater then zero");
    EXPECT_TRUE(w.editing());
    // Printing meets the same zeros but refuses by throwing, so no job is handed out.
    EXPECT_THROW(w.job(), ui::ReportRefusal);
    // Preview uses a factor worked out from the values shown, never a stale one.
    type(w.rateBox(), "7.5");
    type(w.yearsBox(), "3");
    type(w.amountBox(), "50000");
    // The screen opened on a term loan. Index 0 switches to the amortised type, whose first cost
    // is 19,226.88; a term loan would give 16,666.67 + 3,750.00 = 20,416.67.
    w.typeList()->setCurrentIndex(0);
    const ui::ReportJob j = w.job();
    EXPECT_EQ(j.layout, "loansched");
    ASSERT_EQ(j.data.rows.size(), 3);
    EXPECT_DOUBLE_EQ(j.data.rows[0].value("cost").toDouble(), 19226.88);
    w.job();
    EXPECT_EQ(count("SELECT count(*) FROM loansched"), 0); // the schedule is never stored
}

TEST_F(LoanScreenTest, AddThenExitLeavesNoLoanAndDeletingTheLastGivesTheEmptyState)
{
    const int before = count("SELECT count(*) FROM loan");
    {
        LoanScheduleScreen w(f.s);
        w.addLoan();
        w.doExit();
    }
    EXPECT_EQ(count("SELECT count(*) FROM loan"), before);
    LoanScheduleScreen w(f.s);
    const int shown = w.loanList()->count();
    ASSERT_GE(shown, 2);
    // deleteLoan asks before it acts, so yes is set as the reply for the deletions that follow.
    messages.answer(true);
    w.deleteLoan();
    EXPECT_EQ(messages.lastTitle(), "Deleting loan schedule");
    EXPECT_EQ(messages.last(), "Do you wish to delete this loan schedule");
    EXPECT_EQ(w.loanList()->count(), shown - 1);
    // Starts at 1 because one loan is already gone; the remaining shown - 1 deletions each need a
    // loan on screen.
    for (int k = 1; k < shown; ++k) {
        EXPECT_TRUE(w.hasLoan());
        w.deleteLoan();
    }
    EXPECT_FALSE(w.hasLoan());
    EXPECT_FALSE(w.nameBox()->isEnabled());
    EXPECT_FALSE(w.loanList()->isEnabled());
    EXPECT_FALSE(w.deleteButton()->isVisible() && w.deleteButton()->isEnabled());
    // Deleting moves a loan to scenid 0 and leaves the row in the table. The rows go when doExit
    // runs, as the count after it shows.
    EXPECT_EQ(count("SELECT count(*) FROM loan WHERE scenid=0"), shown);
    w.doExit();
    EXPECT_EQ(count("SELECT count(*) FROM loan"), before - shown);
}

TEST_F(LoanScreenTest, RejectShowsTheLoanBeingEditedAndAddIsHiddenWhileEditing)
{
    LoanScheduleScreen w(f.s);
    ASSERT_EQ(w.shownLoan().num, 3); // the scenario's last loan
    const QString storedBank = db.scalar("SELECT bank FROM loan WHERE num=1").toString();

    // A stored loan other than the last: Reject shows it again as stored.
    w.chooseLoan(w.loanList()->findData(1));
    // isHidden() gives the button's own state, whereas isVisible() is false as long as the window
    // has not been shown.
    EXPECT_FALSE(w.addButton()->isHidden());
    type(w.bankBox(), "Rural Bank of Yass");
    EXPECT_TRUE(w.editing());
    EXPECT_TRUE(w.addButton()->isHidden());
    w.doReject();
    EXPECT_FALSE(w.editing());
    // Back to loan 1, the one being edited, and not to loan 3, where the screen opens.
    EXPECT_EQ(w.shownLoan().num, 1);
    EXPECT_EQ(w.bankBox()->text(), storedBank);
    EXPECT_EQ(w.loanList()->currentData().toInt(), 1);
    EXPECT_FALSE(w.addButton()->isHidden());

    // An added loan never saved: Reject goes back to the loan shown before it.
    w.addLoan();
    type(w.nameBox(), "Header loan");
    EXPECT_TRUE(w.addButton()->isHidden());
    w.doReject();
    EXPECT_EQ(w.shownLoan().num, 1);
    EXPECT_EQ(count("SELECT count(*) FROM loan WHERE loanname='Header loan'"), 0);

    // ... and to the no-loan state when there was none.
    db.exec("DELETE FROM loan");
    // A second screen is needed because w was built while the table still held loans.
    LoanScheduleScreen empty(f.s);
    empty.addLoan();
    type(empty.nameBox(), "First loan");
    empty.doReject();
    EXPECT_FALSE(empty.hasLoan());
    EXPECT_FALSE(empty.addButton()->isHidden());
}

TEST_F(LoanScreenTest, NoCurrentScenarioRefusesSave)
{
    db.exec("UPDATE general SET num10 = 0");
    LoanScheduleScreen w(f.s);
    EXPECT_EQ(w.scenarioBox()->text(), "");
    EXPECT_FALSE(w.hasLoan());
    w.addLoan();
    type(w.nameBox(), "Overdraft facility");
    // Years and rate are filled in so that the checks for zero have nothing to refuse, leaving the
    // missing scenario as the reason.
    type(w.yearsBox(), "3");
    type(w.rateBox(), "7");
    EXPECT_FALSE(w.saveLoan());
    EXPECT_EQ(messages.lastTitle(), "Saving loan");
    EXPECT_TRUE(w.editing());
    EXPECT_EQ(count("SELECT count(*) FROM loan WHERE loanname='Overdraft facility'"), 0);
}

// A rate of "12345678901234567890" was saved, its annuity 0 and its schedule
// ending owing -3.59e+281: every number box reads through the one reader with
// its field's range, and Save refuses what does not read, naming the box.
TEST_F(LoanScreenTest, ANumberThatDoesNotReadIsRefusedOnSaveNamingItsBox)
{
    LoanScheduleScreen w(f.s);
    // A snapshot of every column, so the comparison at the end also catches a refused save that
    // wrote just some of the fields.
    const auto before = db.rows("SELECT * FROM loan ORDER BY rid");
    type(w.rateBox(), "12345678901234567890");
    EXPECT_FALSE(w.saveLoan());
    EXPECT_EQ(messages.lastTitle(), "Saving loan");
    EXPECT_EQ(messages.last(), "Interest rate: 1.23457e+19 is outside the range of this field: it takes a number "
                               "from -9,999,999,999,999.99 to 9,999,999,999,999.99.")
        << qPrintable(messages.last());
    type(w.rateBox(), "7.5");
    type(w.amountBox(), "1,5");
    // Leaving the box normally reformats the number. Text that does not read has to stay as typed,
    // so the user can see what the message is about.
    emit w.amountBox()->editingFinished();
    EXPECT_EQ(w.amountBox()->text(), "1,5") << "not shown as 15.00";
    EXPECT_FALSE(w.saveLoan());
    EXPECT_EQ(messages.last(), "Amount borrowed: \"1,5\" is not a number: it takes a number from 0.00 to 999,999,999,999.99.");
    EXPECT_TRUE(w.editing());
    EXPECT_EQ(db.rows("SELECT * FROM loan ORDER BY rid"), before);
}

TEST_F(LoanScreenTest, MasksRefuseLettersAndExtraDigits)
{
    LoanScheduleScreen w(f.s);
    // The a is dropped and the box is full after three digits, so 4 is refused as well.
    type(w.yearsBox(), "12a34");
    EXPECT_EQ(w.yearsBox()->text(), "123");
    // Without the x the digits are 202699, of which the first four fit.
    type(w.startYearBox(), "20x2699");
    EXPECT_EQ(w.startYearBox()->text(), "2026");
    // Both the minus sign and the letter are refused, so the amount cannot be typed as negative.
    type(w.amountBox(), "-12z");
    EXPECT_EQ(w.amountBox()->text(), "12");
}
