/*
 * Exercises the help page editor and the screen that copies docu to docugbr, both working on
 * fixture pages in the session's sys database. Page edits are held by the screen until save or
 * exit, while list moves are written by saveOrderNow, so several tests mix the two to check that
 * neither overwrites the other. Tests act through the widgets and then read the tables back, often
 * against a snapshot taken beforehand.
 */
#include "helpdocs/helptables.h"
#include "helpdocs/screens/authoring.h"
#include "helpfixture.h"
#include "sessionfixture.h"

#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

using namespace tv;
using namespace tv::helpdocs;
using tv::helpdocs::screens::CopyDocuScreen;
using tv::helpdocs::screens::HelpAuthoringScreen;
using K = HelpAuthoringScreen::Kind;

namespace {

class AuthoringTest : public ::testing::Test {
protected:
    void SetUp() override { test::layFixturePages(f.s.sys); }
    QList<QVariantMap> table(const QString& t) { return f.s.sys.rows(QString("SELECT * FROM %1 ORDER BY rid").arg(t)); }
    // Returns one field in rid order, not in list order, so a moved page shows up as numbers out
    // of sequence. Table and field names are placed in the SQL text because identifiers cannot be
    // bound as parameters.
    QList<int> positions(const QString& t, const QString& field)
    {
        QList<int> out;
        for (const QVariantMap& r : f.s.sys.rows(QString("SELECT %1 FROM %2 ORDER BY rid").arg(field, t)))
            out << r.value(field).toInt();
        return out;
    }
    // Page numbers in the list's present order, including moves that have not been saved yet.
    QList<int> listed(const HelpAuthoringScreen& w)
    {
        QList<int> out;
        for (const OrderEntry& e : w.orderList())
            out << e.docid;
        return out;
    }
    test::SessionFixture f;
    test::MessageRecorder msgs{false};
};

} // namespace

TEST_F(AuthoringTest, PageModeSavesTheFieldsShown)
{
    const auto before = table("docu");
    HelpAuthoringScreen w(f.s, K::Docu);
    EXPECT_EQ(w.windowTitle(), "Enter Aussie documentation");
    EXPECT_EQ(w.lastNo->text(), "40");
    EXPECT_EQ(w.pageName->text(), "First page");
    // Save at once writes page 1's own fields back.
    ASSERT_TRUE(w.save());
    EXPECT_EQ(table("docu"), before);

    // A page number without a page keeps the fields and writes nothing.
    w.pageNo->setText("99");
    // Setting the text only fills the box; leavePageNo is what acts on the number.
    w.leavePageNo();
    EXPECT_EQ(w.pageName->text(), "First page");
    ASSERT_TRUE(w.save());
    EXPECT_EQ(table("docu"), before);

    w.pageNo->setText("20");
    w.leavePageNo();
    w.text->setPlainText("Paddocks, rewritten");
    ASSERT_TRUE(w.save());
    EXPECT_EQ(readPage(f.s.sys, "docu", 20)->dname, "Paddocks, rewritten");
    // Only the text changed, so the topic title stays, and the page of the same number in docugbr
    // keeps its own text.
    EXPECT_EQ(readPage(f.s.sys, "docu", 20)->chead2, "Paddocks and soils");
    EXPECT_EQ(readPage(f.s.sys, "docugbr", 20)->dname, "docugbr text of page 20");
}

// An order of "12,50" was stored as 0 without a word: a number box that
// does not read is refused at Save and on leaving the page, naming the box.
TEST_F(AuthoringTest, ANumberThatDoesNotReadIsRefusedAndNothingIsKept)
{
    const auto before = table("docu");
    HelpAuthoringScreen w(f.s, K::Docu);
    // Keeps a readable order so that the refusal can be lifted further down by putting it back.
    const QString order = w.order->text();
    w.order->setText("12,50");
    EXPECT_FALSE(w.save());
    EXPECT_EQ(msgs.last(), "Order: \"12,50\" is not a number: it takes a whole number from 0 to 2,147,483,647.");
    EXPECT_EQ(table("docu"), before);
    w.pageNo->setText("20");
    w.leavePageNo();
    EXPECT_EQ(w.pageName->text(), "First page") << "the page shown stays";
    EXPECT_EQ(w.pageNo->text(), "1");
    w.order->setText(order);
    ASSERT_TRUE(w.save());
    EXPECT_EQ(table("docu"), before);
}

TEST_F(AuthoringTest, ReorderingRewritesOnlyTheListsPositions)
{
    HelpAuthoringScreen w(f.s, K::Docu);
    // The list by topic has its own positions in norder2; this copy proves that saving the list by
    // screen leaves them alone.
    const QList<int> norder2 = positions("docu", "norder2");
    const QList<int> norder = positions("docu", "norder");

    // Save Order without a move changes nothing.
    w.orderBy(true);
    EXPECT_FALSE(w.list->isHidden());
    EXPECT_TRUE(w.text->isHidden());
    EXPECT_EQ(listed(w), (QList<int>{1, 12, 20, 21, 30, 31, 40}));
    // Up on the first row and Down on the last move nothing and keep the selection.
    w.moveSelected(true);
    EXPECT_FALSE(w.moved());
    EXPECT_EQ(w.selectedRow(), 0);
    w.list->selectRow(6);
    w.moveSelected(false);
    EXPECT_FALSE(w.moved());
    EXPECT_EQ(w.selectedRow(), 6);
    w.saveOrderNow();
    EXPECT_EQ(positions("docu", "norder"), norder);
    EXPECT_TRUE(w.list->isHidden());

    // A second list in the same opening starts afresh; a move, then Save Order.
    w.orderBy(true);
    EXPECT_EQ(listed(w).size(), 7);
    w.list->selectRow(6);
    w.moveSelected(true); // page 40 up, the selection follows it
    EXPECT_TRUE(w.moved());
    EXPECT_EQ(w.selectedRow(), 5);
    w.saveOrderNow();
    // Page 40 moved from seventh to sixth and pushed page 31 to seventh. In rid order 31 comes
    // before 40, hence 7 and then 6.
    EXPECT_EQ(positions("docu", "norder"), (QList<int>{1, 2, 3, 4, 5, 7, 6}));
    EXPECT_EQ(positions("docu", "norder2"), norder2);

    // New Page takes the largest page number + 1, whatever the list order or
    // the stored order.
    w.newPageNow();
    EXPECT_EQ(w.page(), 41) << msgs.last().toStdString();
    EXPECT_EQ(w.lastNo->text(), "41");
    // Now the largest number is 90 while the row stored last has 50. The next page must be 91;
    // counting on from the last stored row would give 51.
    f.s.sys.exec("UPDATE docu SET docid=90 WHERE docid=12");
    f.s.sys.exec("INSERT INTO docu (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (50, 'Stored last', 0, '', 0, 0, '')");
    w.newPageNow();
    EXPECT_EQ(w.page(), 91);
    EXPECT_EQ(f.s.sys.scalar("SELECT count(*) FROM docu WHERE docid=91").toInt(), 1);
}

TEST_F(AuthoringTest, SaveAfterSaveOrderKeepsTheNewPositionsOfEditedPages)
{
    // Both lists: pending edits on two pages (one of them shown), pages moved,
    // Save Order, then Save: every position 1 to n once, and the edits kept.
    for (const bool byScreen : {true, false}) {
        // The pages are not laid again between passes, so the second starts from the first one's
        // edits and positions. That is why the expected order is read from the list instead of
        // being written out.
        SCOPED_TRACE(byScreen ? "by screen" : "by topic");
        const QString field = byScreen ? "norder" : "norder2";
        HelpAuthoringScreen w(f.s, K::Docu);
        w.pageNo->setText("20");
        w.leavePageNo();
        w.text->setPlainText("Paddocks, edited");
        w.pageNo->setText("30");
        w.leavePageNo();
        w.pageName->setText("Thirty, renamed");
        // QLineEdit::setText does not emit textEdited, so the signal is sent by hand to make the
        // change count as typing.
        emit w.pageName->textEdited("Thirty, renamed");

        w.orderBy(byScreen);
        // In the pass by screen the list starts as 1, 12, 20, 21, 30, 31, 40. Page 20 goes down
        // twice and page 1 once, giving 12, 1, 21, 30, 20, 31, 40. Page 30, the one shown, is
        // never moved itself but slips from position 5 to 4.
        const int at20 = int(listed(w).indexOf(20));
        w.list->selectRow(at20);
        w.moveSelected(false);
        w.moveSelected(false);
        w.list->selectRow(0);
        w.moveSelected(false);
        const QList<int> order = listed(w);
        // Both edits began before the moves. If the Save that follows wrote back the positions
        // those pages had then, some numbers would occur twice and others not at all.
        w.saveOrderNow();
        ASSERT_TRUE(w.save());

        QList<int> want, got;
        for (int i = 1; i <= order.size(); ++i)
            want << i;
        // Reads the stored positions in list order, so they must come out as 1 to n without gap or
        // repeat.
        for (int docid : order)
            got << f.s.sys.scalar(QString("SELECT %1 FROM docu WHERE docid=?").arg(field), {docid}).toInt();
        EXPECT_EQ(got, want);
        EXPECT_EQ(readPage(f.s.sys, "docu", 20)->dname, "Paddocks, edited");
        EXPECT_EQ(readPage(f.s.sys, "docu", 30)->chead, "Thirty, renamed");
        EXPECT_EQ(w.order->text().toInt(), readPage(f.s.sys, "docu", 30)->norder) << "the box shows the stored position";
    }
}

TEST_F(AuthoringTest, ALongTitleIsCutInTheListOnly)
{
    // Five characters longer than the 40 the list shows, so a cut title written back by Save Order
    // would be noticed.
    const QString longTitle(45, 'T');
    f.s.sys.exec("UPDATE docu SET chead2=? WHERE docid=20", {longTitle});
    HelpAuthoringScreen w(f.s, K::Docu);
    w.orderBy(false);
    const int at = int(listed(w).indexOf(20));
    EXPECT_EQ(w.list->item(at, 0)->text(), QString(40, 'T'));
    w.moveSelected(false);
    w.saveOrderNow();
    EXPECT_EQ(f.s.sys.scalar("SELECT chead2 FROM docu WHERE docid=20").toString(), longTitle);
    EXPECT_EQ(positions("docu", "norder2").size(), 7);
}

TEST_F(AuthoringTest, TheConceptEditorKeepsEditsOfSeveralPagesUntilSaveOrExit)
{
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        // Undoes what the previous pass may have saved, so both answers start from the same pages.
        test::layFixturePages(f.s.sys);
        HelpAuthoringScreen w(f.s, K::Concepts);
        EXPECT_EQ(w.windowTitle(), "Enter documentation for concepts");
        w.text->setPlainText("concept 1 edited");
        w.pageNo->setText("20");
        w.leavePageNo();
        w.pageName->setText("Paddock concept");
        emit w.pageName->textEdited("Paddock concept");
        w.pageNo->setText("1");
        w.leavePageNo();
        EXPECT_EQ(w.text->toPlainText(), "concept 1 edited") << "kept while moving between pages";
        EXPECT_TRUE(w.hasUnsavedEdits());
        // The reply must be set before exitNow, which asks the question. Yes writes the edits of
        // both pages, the one shown and the one left earlier; No drops both.
        msgs.answer(keep);
        w.exitNow();
        EXPECT_EQ(msgs.messages.last().kind, ui::MessageKind::Question);
        EXPECT_EQ(readPage(f.s.sys, "concept", 1)->dname, keep ? "concept 1 edited" : "concept text of page 1");
        EXPECT_EQ(readPage(f.s.sys, "concept", 20)->chead, keep ? "Paddock concept" : "Paddocks");
    }
}

TEST_F(AuthoringTest, CopyingDocuTwiceLeavesTheBritishTableEqualToIt)
{
    // Page 77 exists only in docugbr, so the tables can match only if the copy removes rows that
    // docu does not have.
    f.s.sys.exec("INSERT INTO docugbr (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (77, 'Only here', 0, '', 0, 0, '')");
    CopyDocuScreen w(f.s);
    EXPECT_TRUE(w.copied->isHidden());
    ASSERT_TRUE(w.copyNow());
    // A second copy must replace the first one's rows, not add to them.
    ASSERT_TRUE(w.copyNow());
    EXPECT_FALSE(w.copied->isHidden());
    // rid is left out of the comparison and only sets the row order, so the two tables may number
    // their rows differently.
    const QString cols = "docid, chead, norder, chead2, norder2, mmenu, dname";
    EXPECT_EQ(f.s.sys.rows(QString("SELECT %1 FROM docugbr ORDER BY rid").arg(cols)), f.s.sys.rows(QString("SELECT %1 FROM docu ORDER BY rid").arg(cols)));
    // SQLite yields 1 for a true comparison, meaning that no page number occurs twice.
    EXPECT_EQ(f.s.sys.scalar("SELECT count(DISTINCT docid) = count(*) FROM docugbr").toInt(), 1);
}
