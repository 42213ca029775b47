// The recalculation of totals of the accounting data set, step by step on small
// books whose every figure is worked by hand, and as a whole on the shipped set.
#include "recalcfixture.h"

#include "accounting/recalc.h"
#include "store/error.h"
#include "testsupport.h"

#include <QFile>
#include <gtest/gtest.h>

using tv::test::DemoBooks;

namespace {

// One GST line as the tests compare it: fi is 2 for sales, 3 for purchases and 4 for tax not
// allocated, period comes from nigstpd and month from niperiod. Lines are filled by position, in
// gstLines() and in the expected lists, so the order of the fields matters.
struct GstLine {
    int fi, period;
    double amount;
    QString date;
    int month;
};

// Reads the GST lines (type 16) sorted by fi and then period, so that a test can match them with
// its expected list by index.
QList<GstLine> gstLines(DemoBooks& b)
{
    QList<GstLine> out;
    for (const QVariantMap& r : b.rows(QStringLiteral("SELECT fi, nigstpd, bamount, didate, niperiod FROM items WHERE nitype = 16 "
                                                      "AND fi >= 2 ORDER BY fi, nigstpd")))
        out << GstLine{r["fi"].toInt(), r["nigstpd"].toInt(), r["bamount"].toDouble(), r["didate"].toString(), r["niperiod"].toInt()};
    return out;
}

double ytd(DemoBooks& b, int nglid) { return b.num(QStringLiteral("SELECT byrtodate FROM nominal WHERE nglid = ?"), {nglid}); }
// Months count from the start of the books' year: July is 1, August 2, June 12. The number goes
// into the SQL text because a column name cannot be a bound value.
double month(DemoBooks& b, int nglid, int m)
{
    return b.num(QStringLiteral("SELECT m%1 FROM cashflow WHERE nglid = ?").arg(m), {nglid});
}

// Quarterly GST on the cash method: a receipt and a payment in the first
// quarter, a payment in the second, an invoice cleared in the third and an
// asset sold in it, an invoice never cleared, and a stale sales line of the
// fourth quarter, which has no tax at all.
void quarterlyBooks(DemoBooks& b)
{
    // A transaction gives its number, type, total and date. A line gives its number, its
    // transaction, type, ledger row, amount without GST, the GST and the date, then any columns to
    // override: here 1000 plus 100 GST makes the 1100 received.
    b.xtion(1, 2, 1100, "2025-08-10");
    b.line(101, 1, 2, 10, 1000, 100, "2025-08-10");
    b.xtion(2, 1, 550, "2025-09-15");
    b.line(102, 2, 1, 20, 500, 50, "2025-09-15");
    b.xtion(3, 1, 220, "2025-11-20");
    b.line(103, 3, 1, 20, 200, 20, "2025-11-20");
    // The invoice and its line carry period 2 from an earlier run but no invpaid, so on the cash
    // method the run has to take the period away again.
    b.xtion(5, 7, 440, "2025-10-05", {{"ngstpd", 2}});
    b.line(105, 5, 7, 10, 400, 40, "2025-10-05", {{"nigstpd", 2}});
    // invpaid names transaction 7, the receipt of 15 January. The 60 of GST therefore belongs to
    // the third quarter, although the invoice is dated in December, the second.
    b.xtion(6, 7, 660, "2025-12-01", {{"invpaid", 7}});
    b.line(106, 6, 7, 10, 600, 60, "2025-12-01");
    b.xtion(7, 9, 660, "2026-01-15");
    b.xtion(8, 2, 1100, "2026-02-10");
    // An asset sale is held as a negative line on asset row 70; its -100 of GST has to come out as
    // 100 of sales tax.
    b.line(107, 8, 2, 70, -1000, -100, "2026-02-10");
    // Its 999 is a wrong amount on purpose, which the run must replace. It belongs to no
    // transaction.
    b.line(400, 0, 16, 2, 999, 0, "2026-05-31", {{"fi", 2}, {"nigstpd", 4}});
}

TEST(DemoRecalcGst, QuarterlyCashMethodLinesPerPeriodAndTheUnallocatedLine)
{
    DemoBooks b;
    quarterlyBooks(b);
    b.run();

    // Q1 100 sales / 50 purchases; Q2 20 purchases (its sales line is written
    // at 0); Q3 60 from the invoice cleared in January plus 100 on the asset
    // sold; Q4 has no tax: its stale line keeps 0 on the year's first day.
    // The uncleared invoice's 40 is unallocated, in the month of the last line.
    const QList<GstLine> want{
        {2, 1, 100, "2025-09-15", 3}, {2, 2, 0, "2025-11-20", 5}, {2, 3, 160, "2026-02-10", 8}, {2, 4, 0, "2025-07-01", 11},
        {3, 1, -50, "2025-09-15", 3}, {3, 2, -20, "2025-11-20", 5}, {3, 3, 0, "2026-02-10", 8},
        {4, 8, 40, "2026-02-10", 8}};
    // Purchase tax is held negative, so the 50 paid in September shows as -50. The stale line's
    // date goes back to 1 July, while its month stays 11, that of its old date in May. There is no
    // purchase line for quarter 4, because a quarter without tax gets no new lines.
    const QList<GstLine> got = gstLines(b);
    // The loop indexes both lists, so a difference in length has to stop the test here.
    ASSERT_EQ(got.size(), want.size());
    for (int i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].fi, want[i].fi);
        EXPECT_EQ(got[i].period, want[i].period);
        EXPECT_DOUBLE_EQ(got[i].amount, want[i].amount);
        EXPECT_EQ(got[i].date, want[i].date);
        EXPECT_EQ(got[i].month, want[i].month);
    }
    EXPECT_EQ(b.value("SELECT cdescript FROM items WHERE fi = 4").toString(),
              "GST not allocated to a period due to invoices and credit notes not cleared");
    EXPECT_EQ(b.value("SELECT cdescript FROM items WHERE fi = 2 AND nigstpd = 1").toString(), "Sales GST");
    EXPECT_EQ(b.value("SELECT cdescript FROM items WHERE fi = 3 AND nigstpd = 1").toString(), "Purchase GST");
    // The uncleared invoice lost its period; the cleared one took January's.
    EXPECT_EQ(b.value("SELECT ngstpd FROM xtion WHERE nentryno = 5").toInt(), 0);
    EXPECT_EQ(b.value("SELECT nigstpd FROM items WHERE nitemno = 105").toInt(), 0);
    EXPECT_EQ(b.value("SELECT nigstpd FROM items WHERE nitemno = 106").toInt(), 3);
    // The GST lines count into row 2 and its cashflow like any other line.
    EXPECT_DOUBLE_EQ(ytd(b, 2), 100 - 50 - 20 + 160 + 40);
    // September holds 100 of sales tax less 50 of purchase tax.
    EXPECT_DOUBLE_EQ(month(b, 2, 3), 50);
    EXPECT_DOUBLE_EQ(month(b, 2, 5), -20);
    // February takes the 160 of the third quarter and the 40 not allocated.
    EXPECT_DOUBLE_EQ(month(b, 2, 8), 200);
    // Seven new lines from the counter's 500 on.
    EXPECT_EQ(b.value("SELECT nprevno FROM counter").toInt(), 507);
    // The counter holds the next free number: 500 to 506 were handed out, so it stands at 507.
    EXPECT_EQ(b.value("SELECT max(nitemno) FROM items").toInt(), 506);

    // Two runs in a row give the same lines, totals and cashflow.
    const QString first = b.snapshot();
    // A run that added lines instead of rewriting its own would change the snapshot here.
    b.run();
    EXPECT_EQ(b.snapshot(), first);

    // Once the invoice is cleared in April it takes the fourth quarter: the
    // stale line carries its 40 and nothing is left unallocated.
    b.xtion(9, 9, 440, "2026-04-20");
    b.db.exec("UPDATE xtion SET invpaid = 9 WHERE nentryno = 5");
    b.run();
    EXPECT_EQ(b.value("SELECT ngstpd FROM xtion WHERE nentryno = 5").toInt(), 4);
    EXPECT_DOUBLE_EQ(b.num("SELECT bamount FROM items WHERE nitemno = 400"), 40);
    // The unallocated line stays in the books at 0; it is not deleted.
    EXPECT_DOUBLE_EQ(b.num("SELECT bamount FROM items WHERE fi = 4"), 0);
    EXPECT_EQ(b.value("SELECT count(*) FROM items WHERE fi = 2").toInt(), 4);
    // Purchases had three lines before. Quarter 4 now has tax, so it gets its purchase line too.
    EXPECT_EQ(b.value("SELECT count(*) FROM items WHERE fi = 3").toInt(), 4);
}

TEST(DemoRecalcGst, UnallocatedLineIsWrittenEvenWhenEveryLineHasAPeriod)
{
    DemoBooks b;
    // With "A" a line's own date decides its period, so no clearing is needed for it to count.
    b.set("general", "cmethod", "A");
    b.set("general", "ngst", 1); // monthly
    b.xtion(1, 2, 110, "2025-08-10");
    b.line(101, 1, 2, 10, 100, 10, "2025-08-10");
    b.run();
    // Accrual: the line takes the period of its own date, month 2.
    EXPECT_EQ(b.value("SELECT nigstpd FROM items WHERE nitemno = 101").toInt(), 2);
    const QList<GstLine> got = gstLines(b);
    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(got[0].fi, 2);
    EXPECT_DOUBLE_EQ(got[0].amount, 10);
    EXPECT_EQ(got[2].fi, 4);
    EXPECT_DOUBLE_EQ(got[2].amount, 0);
    // The unallocated line holds a month number as its period: 2 for August here, as it was 8 for
    // February in the quarterly books.
    EXPECT_EQ(got[2].period, 2);
}

// Lines on two bank accounts (the second kept out of the budget), a cancelled
// transaction, one cancelled but still banked (above 20000), a line after the
// date, a month number out of range and a line of last year dated in this one.
void ledgerBooks(DemoBooks& b)
{
    // Account 2 is kept out of the budget. Transactions that name no account go to account 1.
    b.bank(2, false);
    b.xtion(1, 2, 1000, "2025-08-10");
    b.line(101, 1, 2, 10, 1000, 0, "2025-08-10");
    b.xtion(2, 1, 500, "2025-09-01", {{"nbankacc", 2}});
    b.line(102, 2, 1, 20, 500, 0, "2025-09-01");
    // A cancel number of 5 takes the 300 out of the ledger, the cashflow and the bank totals.
    b.xtion(3, 1, 300, "2025-09-05", {{"ncancelno", 5}});
    b.line(103, 3, 1, 20, 300, 0, "2025-09-05");
    // 20005 is above 20000, so this 200 still counts everywhere. Its statement number makes it the
    // one entry that moves the statement balance.
    b.xtion(4, 2, 200, "2025-10-01", {{"ncancelno", 20005}, {"nstateno", 3}});
    b.line(104, 4, 2, 10, 200, 0, "2025-10-01");
    // Dated after 31 March, the date the ledger tests run to, so its 800 must be left out.
    b.line(105, 0, 2, 10, 800, 0, "2026-04-10");
    b.xtion(5, 2, 50, "2025-12-20");
    // Month 13 does not exist; the run has to work out 6 from the December date.
    b.line(106, 5, 2, 10, 50, 0, "2025-12-20", {{"niperiod", 13}});
    // The transaction and its line are marked as last year's, but 3 July 2025 lies in the current
    // books, so both have to change to year 2.
    b.xtion(6, 1, 100, "2025-07-03", {{"nyear", 1}});
    b.line(107, 6, 1, 20, 100, 0, "2025-07-03", {{"niyear", 1}});
    // This line has no transaction behind it and still has to count.
    b.line(108, 0, 13, 20, 25, 0, "2025-11-02");
}

TEST(DemoRecalcLedger, YearToDateTotalsCashflowAndBankAccounts)
{
    DemoBooks b;
    ledgerBooks(b);
    b.run("2026-03-31");

    // The cancelled but banked 200 is in, the 800 of April is out.
    EXPECT_DOUBLE_EQ(ytd(b, 10), 1000 + 200 + 50);
    EXPECT_DOUBLE_EQ(month(b, 10, 2), 1000);
    EXPECT_DOUBLE_EQ(month(b, 10, 4), 200);
    EXPECT_DOUBLE_EQ(month(b, 10, 6), 50);
    EXPECT_DOUBLE_EQ(month(b, 10, 10), 0); // after the date
    // The line on the account kept out of the budget counts in the ledger only.
    EXPECT_DOUBLE_EQ(ytd(b, 20), 500 + 100 + 25);
    // September has two payments on this row, and neither reaches the cashflow: the 500 is on the
    // account outside the budget and the 300 is cancelled.
    EXPECT_DOUBLE_EQ(month(b, 20, 3), 0);
    EXPECT_DOUBLE_EQ(month(b, 20, 1), 100);
    EXPECT_DOUBLE_EQ(month(b, 20, 5), 25);
    EXPECT_EQ(b.value("SELECT niperiod FROM items WHERE nitemno = 106").toInt(), 6);
    EXPECT_EQ(b.value("SELECT niyear FROM items WHERE nitemno = 107").toInt(), 2);
    EXPECT_EQ(b.value("SELECT nyear FROM xtion WHERE nentryno = 6").toInt(), 2);
    EXPECT_EQ(b.value("SELECT cancelled FROM items WHERE nitemno = 103").toInt(), 1);
    EXPECT_EQ(b.value("SELECT lupdate FROM items WHERE nitemno = 103").toInt(), 0);
    EXPECT_EQ(b.value("SELECT lupdate FROM items WHERE nitemno = 102").toInt(), 1);
    EXPECT_EQ(b.value("SELECT norder FROM items WHERE nitemno = 102").toInt(), 200);
    // Row 70 has no line in these books, so it is not in use.
    EXPECT_EQ(b.value("SELECT lused FROM nominal WHERE nglid = 70").toInt(), 0);
    EXPECT_EQ(b.value("SELECT lused FROM nominal WHERE nglid = 20").toInt(), 1);

    // Bank 1: receipts 1000 + 200 (banked though cancelled) + 50, the payment
    // of 100; only the statement's 200 moves bchange. Bank 2: the payment of 500.
    const QVariantMap b1 = b.rows("SELECT rec, pay, bchange, bclosbal FROM banks WHERE bankid = 1").first();
    EXPECT_DOUBLE_EQ(b1["rec"].toDouble(), 1250);
    EXPECT_DOUBLE_EQ(b1["pay"].toDouble(), 100);
    EXPECT_DOUBLE_EQ(b1["bchange"].toDouble(), 200);
    // The closing balance is the receipts less the payments, 1250 - 100, as the account opens at
    // 0.
    EXPECT_DOUBLE_EQ(b1["bclosbal"].toDouble(), 1150);
    EXPECT_DOUBLE_EQ(b.num("SELECT bclosbal FROM banks WHERE bankid = 2"), -500);
}

TEST(DemoRecalcLedger, LastEntryDateMonthAndCaption)
{
    struct Case {
        int ncd, menu;
        QString lastdate;
        int num7;
        QString caption;
    };
    // With ncd 1 the last date is the date run to, 31 March, and num7 is the calendar month 3.
    // With ncd 0 it is the end of the month of the last entry, 20 December, which gives 31
    // December and 12. menu chooses the program name at the head of the caption.
    const Case cases[] = {
        {1, 1, "2026-03-31", 3, " Quorrin Vs 8.100 | Current data =  Test books | Year start = 01/07/2025 | Last entry March"},
        {0, 2, "2025-12-31", 12,
         " Brenlow Accounting Vs 8.100 | Current data =  Test books | Year start = 01/07/2025 | Last entry December"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ncd);
        // New books for each case, so that the second does not start from the first one's results.
        DemoBooks b;
        ledgerBooks(b);
        b.set("gentemp", "ncd", c.ncd);
        b.set("general", "menu", c.menu);
        const tv::accounting::RecalcResult r = b.run("2026-03-31");
        EXPECT_EQ(r.caption, c.caption);
        EXPECT_EQ(b.value("SELECT lastdate FROM gentemp").toString(), c.lastdate);
        EXPECT_EQ(b.value("SELECT cdate FROM gentemp").toString(), "2026-03-31");
        EXPECT_EQ(b.value("SELECT num7 FROM general").toInt(), c.num7);
        // The last ordinary line up to the date is 20 December.
        EXPECT_EQ(b.value("SELECT depdate FROM general").toString(), "2025-12-31");
        EXPECT_EQ(b.value("SELECT num46 FROM general").toInt(), 1);
    }
}

// An ordinary account (births, deaths, rations, transfers), a "V" account and
// an "S" account with holdings and sales.
TEST(DemoRecalcTrading, ClosingValuesAndProfitsByKindOfAccount)
{
    DemoBooks b;
    b.ledger(50, 5, 1);
    b.ledger(51, 5, 1, "V");
    b.ledger(52, 5, 1, "S");
    b.ledger(100, 12, -1);
    // Switches the gains on shares sold into the taxation result; the end of the test runs again
    // with it off.
    b.set("general", "num38", 1);
    // Each subclass opens with a number, a management value and a taxation value: here 100 head at
    // 10000 and 8000.
    b.put("trad", {{"ntradno", 1}, {"nglid", 50}, {"bopenn", 100}, {"bopenvm", 10000}, {"bopenvt", 8000}});
    b.put("trad", {{"ntradno", 2}, {"nglid", 51}, {"bopenn", 50}, {"bopenvm", 5000}, {"bopenvt", 5000}});
    b.put("trad", {{"ntradno", 3}, {"nglid", 52}, {"bopenn", 1000}, {"bopenvm", 2000}, {"bopenvt", 2000}});
    // A head born counts 50 in the management figures and 40 in the taxation figures.
    b.put("tradpl", {{"nglid", 50}, {"bbthavem", 50}, {"bbthavet", 40}});
    b.put("tradpl", {{"nglid", 51}});
    b.put("tradpl", {{"nglid", 52}});
    // ntrad ties a line to its subclass and biqnt is the number of head. By type, 1 buys, 2 sells,
    // 17 is rations, 19 deaths, 20 births and 18 transfers, negative when going out.
    b.line(201, 0, 1, 20, 2400, 0, "2025-09-01", {{"ntrad", 1}, {"biqnt", 20}});
    b.line(202, 0, 2, 10, 4500, 0, "2026-02-01", {{"ntrad", 1}, {"biqnt", 30}});
    b.line(203, 0, 17, 100, 200, 0, "2026-03-01", {{"ntrad", 1}, {"biqnt", 2}});
    b.line(204, 0, 19, 50, 0, 0, "2026-03-02", {{"ntrad", 1}, {"biqnt", 3}});
    // Without ntrad the ten births, like the four head sent out in April, count for the account
    // but for none of its subclasses.
    b.line(205, 0, 20, 50, 0, 0, "2025-09-30", {{"biqnt", 10}});
    b.line(206, 0, 18, 50, -500, 0, "2026-01-10", {{"ntrad", 1}, {"biqnt", -5}});
    b.line(207, 0, 18, 50, -320, 0, "2026-04-01", {{"biqnt", -4}});
    b.line(211, 0, 1, 20, 1200, 0, "2025-09-01", {{"ntrad", 2}, {"biqnt", 10}});
    b.line(212, 0, 2, 10, 3000, 0, "2026-02-01", {{"ntrad", 2}, {"biqnt", 20}});
    b.line(221, 0, 1, 20, 1500, 0, "2025-11-20", {{"ntrad", 3}, {"biqnt", 500}});
    b.line(222, 0, 2, 10, 900, 0, "2026-03-01", {{"ntrad", 3}, {"biqnt", 200}});
    // The 1500 shares are the opening 1000 and the 500 bought in November, before the sale.
    b.put("shares", {{"ntradno", 3}, {"nnom", 52}, {"pnum", 1500}, {"svalue", 200}, {"pvalue", 1.8}});
    // A deleted holding. If it were counted, the shares held would come to 1400 instead of 1300.
    b.put("shares", {{"ntradno", 9}, {"nnom", 52}, {"pnum", 100}, {"pvalue", 5}, {"ldelete", 1}});
    b.put("sharessold", {{"ntradno", 3}, {"nsold", 200}, {"vsold", 4.5}, {"dsold", "2026-03-01"}});
    // A deleted sale. If it were counted, it would add 50 x (9 - 1.80) = 360 to the gain of 540.
    b.put("sharessold", {{"ntradno", 3}, {"nsold", 50}, {"vsold", 9}, {"dsold", "2026-03-05"}, {"ldelete", 1}});
    b.run();

    // Subclass 1: 100 + 20 bought - 30 sold - 3 died - 2 rations - 5 out = 80 at 100.
    const QVariantMap s1 = b.rows("SELECT * FROM trad WHERE ntradno = 1").first();
    EXPECT_DOUBLE_EQ(s1["bclosn"].toDouble(), 80);
    EXPECT_DOUBLE_EQ(s1["bclosavem"].toDouble(), 100);
    EXPECT_DOUBLE_EQ(s1["bratv"].toDouble(), 200);
    // The transfer out is a line of -500 and is stored as a positive value.
    EXPECT_DOUBLE_EQ(s1["btoutv"].toDouble(), 500);
    // The account: 80 + 10 born - 4 out = 86; 80 x 100 + 6 x 50 = 8300.
    // out 4500 + 200 + 820 = 5520, net 3120; cost in 8000 + 2400 + 40 x 10 over
    // 130 head = 83.0769 a head.
    const QVariantMap a = b.rows("SELECT * FROM tradpl WHERE nglid = 50").first();
    EXPECT_DOUBLE_EQ(a["bclosn"].toDouble(), 86);
    EXPECT_DOUBLE_EQ(a["bclosvman"].toDouble(), 8300);
    // The average is taken from the totals, 8300 / 86, and kept to four decimals.
    EXPECT_DOUBLE_EQ(a["bclosavem"].toDouble(), 96.5116);
    // Both transfers out, 500 from the subclass and 320 without one.
    EXPECT_DOUBLE_EQ(a["btoutv"].toDouble(), 820);
    EXPECT_DOUBLE_EQ(a["bclosavet"].toDouble(), 83.0769);
    // 86 head at the taxation average of 83.0769, rounded to cents.
    EXPECT_DOUBLE_EQ(a["bclosvtax"].toDouble(), 7144.61);
    // The net 3120 plus the closing 8300 less the opening 10000.
    EXPECT_DOUBLE_EQ(a["bplman"].toDouble(), 1420);
    // The same net 3120 with the taxation values: plus 7144.61, less the opening 8000.
    EXPECT_DOUBLE_EQ(a["bpltax"].toDouble(), 2264.61);

    // "V": taxation value = cost in 6200 - out 3000, no profit.
    const QVariantMap v = b.rows("SELECT * FROM tradpl WHERE nglid = 51").first();
    EXPECT_DOUBLE_EQ(v["bclosvtax"].toDouble(), 3200);
    // The closing value is set to what the cost leaves, so the result cancels out: 3000 - 1200 +
    // 3200 - 5000 = 0.
    EXPECT_DOUBLE_EQ(v["bplman"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(v["bpltax"].toDouble(), 0);

    // "S": the 1300 shares still held at 1.80 paid; gains 200 x (4.50 - 1.80).
    const QVariantMap s = b.rows("SELECT * FROM tradpl WHERE nglid = 52").first();
    // 1000 held at the opening and 500 bought, less 200 sold.
    EXPECT_DOUBLE_EQ(s["bclosn"].toDouble(), 1300);
    EXPECT_DOUBLE_EQ(s["bclosvtax"].toDouble(), 2340);
    EXPECT_DOUBLE_EQ(s["bclosavet"].toDouble(), 1.8);
    EXPECT_DOUBLE_EQ(s["bpltax"].toDouble(), 540);
    // The ration without a subclass would go to the ledger; this one had one.
    EXPECT_DOUBLE_EQ(ytd(b, 100), 0);

    // With num38 off the same sale of shares gives no taxation result.
    b.set("general", "num38", 0);
    b.run();
    EXPECT_DOUBLE_EQ(b.num("SELECT bpltax FROM tradpl WHERE nglid = 52"), 0);
}

// Assets: an opening one sold in March, an opening one kept, one bought in
// August by a line, and one whose stored purchase has no line.
void assetBooks(DemoBooks& b)
{
    // Assets bought before this date keep their stored values; those bought from it on are rebuilt
    // from the lines.
    b.set("general", "dbooks", "2025-07-01");
    // Takes the purchase date, cost and the written-down values for management and taxation, then
    // a method and rate for each. "D" works on the written-down value, "S" on the cost.
    auto asset = [&](int id, const QString& bought, double cost, double wdvM, double wdvT, const QString& km, double rm,
                     const QString& kt, double rt) {
        b.put("assets", {{"nglid", id}, {"nnom", 70}, {"active", 1}, {"lused", 1}, {"dpurdate", bought}, {"bpurvalue", cost},
                         {"bwdvman", wdvM}, {"bwdvtax", wdvT}, {"ctypeman", km}, {"nrateman", rm}, {"ctypetax", kt},
                         {"nratetax", rt}});
    };
    asset(1, "2015-07-01", 60000, 18000, 15000, "D", 20, "D", 25);
    asset(2, "2010-01-01", 80000, 50000, 48000, "S", 2.5, "S", 4);
    // The stored cost and both written-down values are wrong on purpose; the line below has to
    // replace them.
    asset(3, "2025-08-01", 29000, 1, 1, "S", 20, "D", 25);
    // Bought after the books began but with no line to prove it, so the run has to clear it.
    asset(4, "2025-10-01", 8000, 8000, 8000, "S", 10, "S", 10);
    b.xtion(1, 1, 33000, "2025-08-01");
    // nassrecord ties the line to asset 3. The cost is the 30000 without GST, not the 33000 paid.
    b.line(101, 1, 1, 70, 30000, 3000, "2025-08-01", {{"nassrecord", 3}});
    b.xtion(2, 2, 11000, "2026-03-15");
    // The sale is a negative line on the asset row and becomes a sale value of 10000.
    b.line(102, 2, 2, 70, -10000, -1000, "2026-03-15", {{"nassrecord", 1}});
}

TEST(DemoRecalcAssets, RegisterRebuiltFromLinesThenDepreciatedToTheMonthEnd)
{
    DemoBooks b;
    assetBooks(b);
    b.run();
    // Reads the row anew on each call, so it can be used for any asset once the run is over.
    auto row = [&](int id) { return b.rows("SELECT * FROM assets WHERE nglid = ?", {id}).first(); };

    const QVariantMap sold = row(1);
    EXPECT_EQ(sold["sold"].toInt(), 1);
    EXPECT_EQ(sold["dsaledate"].toString(), "2026-03-15");
    EXPECT_DOUBLE_EQ(sold["bsalevalue"].toDouble(), 10000);
    EXPECT_DOUBLE_EQ(sold["bwdvman"].toDouble(), 18000); // bought before the books: kept

    const QVariantMap bought = row(3);
    EXPECT_DOUBLE_EQ(bought["bpurvalue"].toDouble(), 30000);
    // A new asset starts the year written down to its cost, in place of the stored 1.
    EXPECT_DOUBLE_EQ(bought["bwdvman"].toDouble(), 30000);
    EXPECT_DOUBLE_EQ(bought["bwdvtax"].toDouble(), 30000);

    const QVariantMap orphan = row(4);
    // The record stays in the table, marked as deleted, with its purchase date and cost emptied.
    EXPECT_EQ(orphan["ldelete"].toInt(), 1);
    EXPECT_TRUE(orphan["dpurdate"].isNull());
    EXPECT_DOUBLE_EQ(orphan["bpurvalue"].toDouble(), 0);

    // Depreciation to 31 March 2026 over a 365-day year of the books:
    // shed 80000 x 2.5 % x 274/365 and x 4 %; tractor to its sale,
    // 18000 x 20 % x 258/365 and 15000 x 25 % x 258/365; ute from August,
    // 30000 x 20 % x 243/365 and 30000 x 25 % x 243/365.
    EXPECT_EQ(b.value("SELECT depdate FROM general").toString(), "2026-03-31");
    EXPECT_EQ(b.value("SELECT csno FROM gentemp").toInt(), 365);
    // Both end days count: 1 July to 31 March is 274 days, and 2000 x 274 / 365 = 1501.37.
    EXPECT_DOUBLE_EQ(row(2)["btdepman"].toDouble(), 1501.37);
    EXPECT_DOUBLE_EQ(row(2)["btdeptax"].toDouble(), 2402.19);
    // Counted up to and including the day of sale, 15 March: 258 days.
    EXPECT_DOUBLE_EQ(row(1)["btdepman"].toDouble(), 2544.66);
    EXPECT_DOUBLE_EQ(row(1)["btdeptax"].toDouble(), 2650.68);
    // The sale value less what was still written down after this year's depreciation: 18000 -
    // 2544.66 = 15455.34, a loss of 5455.34.
    EXPECT_DOUBLE_EQ(row(1)["bplmsold"].toDouble(), 10000 - 18000 + 2544.66);
    EXPECT_DOUBLE_EQ(row(1)["bpltsold"].toDouble(), 10000 - 15000 + 2650.68);
    EXPECT_DOUBLE_EQ(row(3)["btdepman"].toDouble(), 3994.52);
    EXPECT_DOUBLE_EQ(row(3)["btdeptax"].toDouble(), 4993.15);
    // An asset still held has no result from a sale.
    EXPECT_DOUBLE_EQ(row(3)["bplmsold"].toDouble(), 0);
}

TEST(DemoRecalcAssets, YearEndSkipsDepreciation)
{
    DemoBooks b;
    assetBooks(b);
    // The flag makes one run leave out depreciation; the run then puts it back to 0, so it has to
    // be set again for the next time.
    b.set("gentemp", "yearend", 1);
    b.run();
    // No depreciation date is stored either, as no depreciation was worked out.
    EXPECT_TRUE(b.value("SELECT depdate FROM general").isNull());
    EXPECT_DOUBLE_EQ(b.num("SELECT btdepman FROM assets WHERE nglid = 2"), 0);
    EXPECT_EQ(b.value("SELECT yearend FROM gentemp").toInt(), 0);
}

TEST(DemoRecalcAssets, CalcdepOnItsOwnCapsAtTheWrittenDownValue)
{
    DemoBooks b;
    b.set("general", "dbooks", "2024-07-01");
    // calcdep() finds its span in these two columns, so a test that calls it alone has to set them
    // itself. 1 July 2024 to 30 June 2025 is 365 days.
    b.set("general", "depdate", "2025-06-30");
    // The map is taken by value, so the common columns can be added to it without touching the
    // caller's.
    auto asset = [&](int id, QVariantMap v) {
        v.insert("nglid", id);
        v.insert("active", 1);
        b.put("assets", v);
    };
    // Depreciation over the whole first year of the books, 365 days.
    asset(1, {{"dpurdate", "2020-01-01"}, {"bpurvalue", 2000}, {"bwdvman", 500}, {"bwdvtax", 0}, {"ctypeman", "S"}, {"nrateman", 100}});
    // Method "D" takes 10 % of the written-down 4000, which is 400; on the cost it would be 900.
    asset(2, {{"dpurdate", "2020-01-01"}, {"bpurvalue", 9000}, {"bwdvman", 4000}, {"ctypeman", "D"}, {"nrateman", 10}});
    // Sold before the books began: left alone. Bought after the date: left alone.
    asset(3, {{"dpurdate", "2020-01-01"}, {"sold", 1}, {"dsaledate", "2024-01-01"}, {"bwdvman", 100}, {"nrateman", 10}, {"btdepman", 7}});
    asset(4, {{"dpurdate", "2025-07-15"}, {"bpurvalue", 100}, {"bwdvman", 100}, {"nrateman", 10}, {"btdepman", 7}});
    // Called directly, without run(), so no other step touches the register first.
    tv::accounting::calcdep(b.db);
    EXPECT_EQ(b.value("SELECT csno FROM gentemp").toInt(), 365);
    EXPECT_DOUBLE_EQ(b.num("SELECT btdepman FROM assets WHERE nglid = 1"), 500);
    EXPECT_DOUBLE_EQ(b.num("SELECT btdeptax FROM assets WHERE nglid = 1"), 0);
    EXPECT_DOUBLE_EQ(b.num("SELECT btdepman FROM assets WHERE nglid = 2"), 400);
    EXPECT_DOUBLE_EQ(b.num("SELECT btdepman FROM assets WHERE nglid = 3"), 7);
    EXPECT_DOUBLE_EQ(b.num("SELECT btdepman FROM assets WHERE nglid = 4"), 7);
}

TEST(DemoRecalcEquity, OpeningEquityOfTheCapitalRowByItsSteps)
{
    DemoBooks b;
    b.set("general", "dbooks", "2025-07-01");
    // The stored 777 must be replaced, not added to.
    b.db.exec("UPDATE nominal SET bopenv = 777 WHERE nglid = 1");
    // Only this asset enters the sum: the next one is not active and the third was bought after
    // the books began.
    b.put("assets", {{"nglid", 1}, {"active", 1}, {"dpurdate", "2010-01-01"}, {"bwdvman", 50000}, {"bwdvtax", 48000}});
    b.put("assets", {{"nglid", 2}, {"active", 0}, {"dpurdate", "2010-01-01"}, {"bwdvman", 1000}, {"bwdvtax", 1000}});
    b.put("assets", {{"nglid", 3}, {"active", 1}, {"dpurdate", "2025-08-01"}, {"bwdvman", 3000}, {"bwdvtax", 3000}});
    // The band decides the sign: the 1500 of band 6 is added, the 800 of band 8 and the 50000 of
    // band 9 are taken off.
    b.ledger(60, 6, -1, {}, 1500);
    b.ledger(80, 8, -1, {}, 800);
    b.ledger(90, 9, -1, {}, 50000);
    // Not active, so its 999 must stay out, as must the 9999 of the second bank account.
    b.put("nominal", {{"nglid", 61}, {"nband", 6}, {"active", 0}, {"bopenv", 999}});
    b.db.exec("UPDATE banks SET bopenbal = 25000");
    b.put("banks", {{"bankid", 2}, {"active", 0}, {"bopenbal", 9999}});
    // Customers count with their opening balance less the money already on account: 4000 - 5000 =
    // -1000.
    b.put("cust", {{"ncustid", 3}, {"active", 1}, {"ncors", 1}, {"bopenbal", 4000}, {"prevonacc", 5000}});
    // With ncors 2 the sign turns round: 1200 - 200 = 1000 is taken off.
    b.put("cust", {{"ncustid", 4}, {"active", 1}, {"ncors", 2}, {"bopenbal", 1200}, {"prevonacc", 200}});
    b.put("tradpl", {{"nglid", 50}, {"bopenvm", 56000}, {"bopenvt", 50000}});
    // Entries of year 1 count by type: 7 and 11 are added, 8 and 12 are taken off.
    b.xtion(11, 7, 2200, "2025-06-01", {{"nyear", 1}});
    b.xtion(12, 8, 1100, "2025-06-02", {{"nyear", 1}});
    b.xtion(13, 11, 300, "2025-06-03", {{"nyear", 1}});
    b.xtion(14, 12, 100, "2025-06-04", {{"nyear", 1}});
    // Marked lastyear, so its 5000 stays out although it is of year 1. The 700 after it belongs to
    // the current year and stays out too.
    b.xtion(15, 7, 5000, "2025-06-05", {{"nyear", 1}, {"lastyear", 1}});
    b.xtion(16, 7, 700, "2025-09-05");
    tv::accounting::equity(b.db);
    // M: 50000 + 1500 - 800 - 50000 + 25000 - 1000 - 1000 + 56000 + 2200 - 1100 + 300 - 100
    // T: the same with the taxation values 48000 and 50000.
    EXPECT_DOUBLE_EQ(b.num("SELECT bopenv FROM nominal WHERE nglid = 1"), 81000);
    // 2000 less on the assets and 6000 less on the trading stock make 81000 into 73000.
    EXPECT_DOUBLE_EQ(b.num("SELECT bopenvt FROM nominal WHERE nglid = 1"), 73000);
}

TEST(DemoRecalcCustomers, OnAccountMoneyOpeningBalancesAndNegativeOwing)
{
    DemoBooks b;
    b.put("cust", {{"ncustid", 1}, {"active", 1}, {"ncors", 1}});
    b.put("cust", {{"ncustid", 3}, {"active", 1}, {"ncors", 1}, {"bopenbal", 4000}, {"prevonacc", 5000}});
    // Not active: its balance of 123 is a marker that the run must not touch.
    b.put("cust", {{"ncustid", 4}, {"active", 0}, {"ncors", 2}, {"bal", 123}});
    b.put("cust", {{"ncustid", 5}, {"active", 1}, {"ncors", 1}});
    b.put("cust", {{"ncustid", 6}, {"active", 1}, {"ncors", 1}, {"lused", 1}});
    b.xtion(1, 9, 1000, "2025-08-01", {{"ncustno", 3}});
    b.xtion(2, 7, 700, "2025-09-01", {{"ncustno", 3}});
    // Cleared by receipt 1, so its 300 is not owing any more and is noted on that receipt as the
    // amount chosen.
    b.xtion(3, 7, 300, "2025-07-20", {{"ncustno", 3}, {"invpaid", 1}});
    // A negative invoice that nothing clears, which would leave the customer owing less than
    // nothing.
    b.xtion(4, 7, -250, "2025-10-01", {{"ncustno", 5}});
    b.run();
    // Customer 3: on account 5000 + 1000 paid - 1000 invoiced + 700 not cleared
    // = 5700; the opening 4000 is cleared by it, 1700 stays on account.
    const QVariantMap c3 = b.rows("SELECT * FROM cust WHERE ncustid = 3").first();
    EXPECT_DOUBLE_EQ(c3["bowing"].toDouble(), 700);
    EXPECT_DOUBLE_EQ(c3["reduceopen"].toDouble(), 4000);
    EXPECT_DOUBLE_EQ(c3["bonacct"].toDouble(), 1700);
    // The 700 owing less the 1700 on account; nothing of the opening balance is left.
    EXPECT_DOUBLE_EQ(c3["bal"].toDouble(), -1000);
    EXPECT_DOUBLE_EQ(c3["redonacc"].toDouble(), 5000);
    EXPECT_DOUBLE_EQ(b.num("SELECT invchosen FROM xtion WHERE nentryno = 1"), 300);
    // Customer 5 owes -250: it becomes on-account money.
    const QVariantMap c5 = b.rows("SELECT * FROM cust WHERE ncustid = 5").first();
    EXPECT_DOUBLE_EQ(c5["bowing"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(c5["bonacct"].toDouble(), 250);
    EXPECT_DOUBLE_EQ(c5["bal"].toDouble(), -250);
    EXPECT_EQ(c5["lused"].toInt(), 1);
    EXPECT_DOUBLE_EQ(b.num("SELECT bal FROM cust WHERE ncustid = 4"), 123);
    // Customer 1 has no entries here and still ends as used, while customer 6, planted as used and
    // also without entries, is put back to 0.
    EXPECT_EQ(b.value("SELECT lused FROM cust WHERE ncustid = 1").toInt(), 1);
    EXPECT_EQ(b.value("SELECT lused FROM cust WHERE ncustid = 6").toInt(), 0);
}

TEST(DemoRecalcPays, SlotsFollowTheLinesAndSkipTheSpecialRows)
{
    DemoBooks b;
    // 2490 is 3000 - 550 + 40: the compensation and the superannuation are lines of the entry but
    // not part of what is paid out.
    b.xtion(213, 5, 2490, "2025-10-31", {{"cref", "PAY-1"}, {"cchqno", "77"}});
    b.line(1, 213, 5, 40, 3000, 0, "2025-10-31", {{"cdescript", "Gross wages for the month of October"}, {"calloc", "GEN"}});
    b.line(2, 213, 5, 80, -550, 0, "2025-10-31", {{"cdescript", "Tax withheld"}});
    b.line(3, 213, 5, 42, 120, 0, "2025-10-31", {{"cdescript", "Workers compensation"}});
    b.line(4, 213, 5, 41, 40, 0, "2025-10-31", {{"cdescript", "Tool allowance"}});
    b.line(5, 213, 5, 81, 285, 0, "2025-10-31", {{"cdescript", "Superannuation"}});
    // The 99 and the 5 are left over from before; slot 3 belongs to a line that is skipped, so
    // both must be cleared.
    b.put("wages", {{"xtion", 213}, {"empid", 7}, {"code3", 99}, {"amt3", 5}});
    b.xtion(214, 1, 800, "2025-11-30", {{"cref", "Casual"}, {"cchqno", "000412"}});
    b.line(6, 214, 1, 40, 800, 0, "2025-11-30", {{"cdescript", "Casual"}});
    b.put("wages", {{"xtion", 214}, {"empid", 8}});
    b.run();

    const QVariantMap w = b.rows("SELECT * FROM wages WHERE xtion = 213").first();
    EXPECT_EQ(w["edate"].toString(), "2025-10-31");
    EXPECT_DOUBLE_EQ(w["net"].toDouble(), 2490);
    // This summary takes the reference of its entry, not cheque number 77; the second one further
    // down takes the cheque number.
    EXPECT_EQ(w["chqno"].toString(), "PAY-1");
    EXPECT_EQ(w["cord"].toInt(), 1);
    EXPECT_EQ(w["super"].toInt(), 1);
    EXPECT_EQ(w["wageid"].toInt(), 40);
    // The description is cut to its first 25 characters.
    EXPECT_EQ(w["descw"].toString(), "Gross wages for the month");
    EXPECT_EQ(w["allocw"].toString(), "GEN");
    EXPECT_DOUBLE_EQ(w["amtw"].toDouble(), 3000);
    EXPECT_EQ(w["taxid"].toInt(), 80);
    EXPECT_DOUBLE_EQ(w["amtt"].toDouble(), -550);
    EXPECT_EQ(w["code3"].toInt(), 0); // on the overhead row
    EXPECT_DOUBLE_EQ(w["amt3"].toDouble(), 0);
    EXPECT_EQ(w["desc3"].toString(), "");
    // The fourth line keeps slot 4: a skipped line leaves its slot empty, and the lines after it
    // do not move up.
    EXPECT_EQ(w["code4"].toInt(), 41);
    EXPECT_DOUBLE_EQ(w["amt4"].toDouble(), 40);
    EXPECT_EQ(w["code5"].toInt(), 0); // on the liability row
    // The employee is written to all five lines, also to the two that fill no slot.
    EXPECT_EQ(b.value("SELECT count(*) FROM items WHERE xtionno = 213 AND empid = 7").toInt(), 5);

    const QVariantMap c = b.rows("SELECT * FROM wages WHERE xtion = 214").first();
    // Held as text, so the leading zeros stay.
    EXPECT_EQ(c["chqno"].toString(), "000412");
    EXPECT_EQ(c["cord"].toInt(), 0);
    EXPECT_EQ(c["super"].toInt(), 0);
}

TEST(DemoRecalcFailure, AFailureInTheAssetStepLeavesEveryTableAsItWas)
{
    DemoBooks b;
    assetBooks(b);
    // Makes the first update of assets fail. The snapshot follows, so both snapshots are taken
    // with the trigger in place.
    b.db.exec("CREATE TRIGGER refuse BEFORE UPDATE ON assets BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    const QString before = b.snapshot();
    // A try block and not EXPECT_THROW, because the text of the error is checked too.
    try {
        b.run();
        FAIL() << "the run should have stopped";
    } catch (const tv::Error& e) {
        // The message names the step that failed, and with it the reason SQLite gave.
        EXPECT_TRUE(e.text().contains("\"Non-current assets\"")) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains("disk full")) << e.text().toStdString();
    }
    // Anything the run had written before the failure has to be taken back too.
    EXPECT_EQ(b.snapshot(), before);
}

TEST(DemoRecalcOpen, MissingDamagedOrIncompleteDataSetsAreRefused)
{
    QTemporaryDir dir;
    tv::store::Database db;
    const QString missing = dir.filePath("demo/data.db");
    try {
        tv::accounting::openDemoDatabase(db, missing);
        FAIL();
    } catch (const tv::Error& e) {
        EXPECT_TRUE(e.text().contains("is missing")) << e.text().toStdString();
    }
    // SQLite can create a database that is not there, so the check is that asking for a missing
    // one left no file.
    EXPECT_FALSE(QFile::exists(missing));

    const QString damaged = dir.filePath("damaged.db");
    tv::test::writeText(damaged, QString(4096, 'x'));
    // The file exists but is no SQLite database.
    EXPECT_THROW(tv::accounting::openDemoDatabase(db, damaged), tv::Error);
    // The refusal must leave the damaged file exactly as it was.
    EXPECT_EQ(tv::test::readText(damaged), QString(4096, 'x'));

    const QString partial = dir.filePath("partial.db");
    {
        tv::store::Database p;
        p.open(partial);
        // A sound database with one table and two columns, so it is the check of the contents that
        // refuses it and not SQLite.
        p.exec("CREATE TABLE general (rid INTEGER PRIMARY KEY, busname TEXT)");
    }
    try {
        tv::accounting::openDemoDatabase(db, partial);
        FAIL();
    } catch (const tv::Error& e) {
        EXPECT_TRUE(e.text().contains("not complete")) << e.text().toStdString();
    }
    // The same db served all three attempts; after a refusal it must not stay open on the data set
    // it refused.
    EXPECT_FALSE(db.isOpen());
}

TEST(DemoRecalcShipped, TheShippedBooksReachEveryStepAndTwoRunsAgree)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("data.db");
    // Works on a copy, so the shipped data set stays as it is.
    ASSERT_TRUE(QFile::copy(tv::test::shippedDir() + "/demo/data.db", path));
    // QFile::copy() copies the permissions too, so a read-only original would give a copy the run
    // cannot write.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    tv::store::Database db;
    tv::accounting::openDemoDatabase(db, path);
    QList<tv::accounting::RecalcRow> ticked;
    // The callback is called once for each row of the screen's list, which is how the screen knows
    // what to tick.
    tv::accounting::recalculateTotals(db, QDate(2026, 6, 30), [&](tv::accounting::RecalcRow r) { ticked << r; });
    EXPECT_EQ(ticked.size(), tv::accounting::kRecalcRows);

    // Puts the results of the steps into one text. Rows come in the order of rid and the columns
    // of a QVariantMap in the order of their names, so equal data gives equal text.
    auto state = [&] {
        QString s;
        for (const QString& sql : {QStringLiteral("SELECT fi, nigstpd, bamount, didate FROM items WHERE fi >= 2 ORDER BY rid"),
                                   QStringLiteral("SELECT nglid, byrtodate, bopenv FROM nominal ORDER BY rid"),
                                   QStringLiteral("SELECT * FROM cashflow ORDER BY rid"),
                                   QStringLiteral("SELECT * FROM banks ORDER BY rid"),
                                   QStringLiteral("SELECT * FROM tradpl ORDER BY rid"),
                                   QStringLiteral("SELECT * FROM cust ORDER BY rid")})
            for (const QVariantMap& r : db.rows(sql))
                for (auto it = r.cbegin(); it != r.cend(); ++it)
                    s += it.key() + '=' + it.value().toString() + ';';
        return s;
    };
    const QString first = state();
    // Every step left its mark: quarterly GST lines, an unallocated line, a
    // pay summary, the orphaned sprayer deleted, the sold tractor's result.
    EXPECT_LE(db.scalar("SELECT count(*) FROM items WHERE fi = 2").toInt(), 4);
    EXPECT_LE(db.scalar("SELECT count(*) FROM items WHERE fi = 3").toInt(), 4);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM items WHERE fi = 4").toInt(), 1);
    EXPECT_NE(db.scalar("SELECT bamount FROM items WHERE fi = 4").toDouble(), 0);
    EXPECT_EQ(db.scalar("SELECT super FROM wages").toInt(), 1);
    EXPECT_EQ(db.scalar("SELECT ldelete FROM assets WHERE nglid = 4").toInt(), 1);
    EXPECT_NE(db.scalar("SELECT bplmsold FROM assets WHERE nglid = 1").toDouble(), 0);
    EXPECT_NE(db.scalar("SELECT bopenv FROM nominal WHERE nglid = 1").toDouble(), 0);
    EXPECT_NE(db.scalar("SELECT bclosvtax FROM tradpl WHERE nglid = 52").toDouble(), 0);

    // Run again on the results of the first run and without a callback, which is optional.
    tv::accounting::recalculateTotals(db, QDate(2026, 6, 30));
    EXPECT_EQ(state(), first);
}

} // namespace
