/*
 * Runs the help browser and the about screen on a session whose help tables hold seven small
 * pages, then prints one long page to PDF. The fixture lays the pages before a test body runs, and
 * a test that wants another country or edition sets it before it builds the browser. The checks
 * read the screen's own widgets after construction and after each choice, and compare them with
 * the page text, which names both its table and its page number.
 */
#include "helpdocs/helptables.h"
#include "helpfixture.h"
#include "helpdocs/screens/browsers.h"
#include "platform/report.h"
#include "sessionfixture.h"
#include "store/schema.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace tv;
using namespace tv::helpdocs;
using tv::helpdocs::screens::AboutScreen;
using tv::helpdocs::screens::HelpBrowser;

namespace {

// Keeps the order of the list and its repeated entries, so comparing the result checks the sorting
// as well as the content.
QStringList items(const QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

class BrowserTest : public ::testing::Test {
protected:
    void SetUp() override { test::layFixturePages(f.s.sys); }
    test::SessionFixture f;
};

} // namespace

TEST_F(BrowserTest, ListsFollowTheEditionAndAChoiceMovesBothLists)
{
    HelpBrowser w(f.s, HelpBrowser::Kind::ScreenHelp);
    EXPECT_EQ(w.windowTitle(), "Documentation for screen helps");
    EXPECT_EQ(w.table(), "docu");
    // Topics run by norder (5, 10, 20 and so on), which puts page 1 first. Names run by norder2,
    // which puts page 20 first and page 1, with 60, last. Page 40 has mmenu 7 and is in neither
    // list.
    EXPECT_EQ(items(w.topics), (QStringList{"First page", "Start page", "Paddocks", "Paddocks and soils", "Twice", "Twice"}));
    EXPECT_EQ(items(w.names), (QStringList{"Paddocks and soils", "Paddock register", "Twice first", "Twice second", "New business", "Business details"}));
    EXPECT_EQ(w.topics->maxVisibleItems(), 20);
    // It opens on page 12, both lists naming it.
    EXPECT_EQ(w.currentPage(), 12);
    EXPECT_EQ(w.text->toPlainText(), "docu text of page 12");
    EXPECT_EQ(w.names->currentText(), "New business");

    struct Case {
        bool topicList;
        const char* chosen;
        int page;
        const char* topic;
        const char* name;
    } cases[] = {
        {true, "Twice", 31, "Twice", "Twice second"},              // the later of two equal titles
        {true, "Paddocks", 20, "Paddocks", "Paddocks and soils"},  // not the page whose title begins with it
        {false, "Paddocks and soils", 20, "Paddocks", "Paddocks and soils"},
        {true, " Paddocks and soils ", 21, "Paddocks and soils", "Paddock register"},
        {false, "Twice first", 30, "Twice", "Twice first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        // Text left in the box before each choice must be replaced by the chosen page's text, and
        // the count after the loop shows that none of it reached the table.
        w.text->setPlainText("typed, never stored");
        if (c.topicList)
            w.chooseTopic(c.chosen);
        else
            w.chooseName(c.chosen);
        EXPECT_EQ(w.currentPage(), c.page);
        EXPECT_EQ(w.text->toPlainText(), QString("docu text of page %1").arg(c.page));
        EXPECT_EQ(w.topics->currentText(), c.topic);
        EXPECT_EQ(w.names->currentText(), c.name);
    }
    EXPECT_EQ(f.s.sys.scalar("SELECT count(*) FROM docu WHERE dname LIKE 'typed%'").toInt(), 0);

    // Printing all pages takes every page, the other edition's too, by screen help name.
    QList<int> printed;
    for (const QVariantMap& r : w.allPageRows())
        printed << r.value("docid").toInt();
    // Ordered by norder2: page 40 has 5, page 20 has 10, and page 1 closes with 60.
    EXPECT_EQ(printed, (QList<int>{40, 20, 21, 30, 31, 12, 1}));
    EXPECT_EQ(w.layoutName(), "docprint");
}

TEST_F(BrowserTest, TheEditionOfTheDataSetListsItsOwnPages)
{
    store::Transaction t(f.s.db, store::Transaction::LeavesChangeFlag);
    // Page 40 is the one laid with mmenu 7, so this value brings it into the lists. It is
    // committed before the browser is built.
    f.s.db.exec("UPDATE general SET menu=7");
    t.commit();
    HelpBrowser w(f.s, HelpBrowser::Kind::ScreenHelp);
    EXPECT_TRUE(items(w.topics).contains("Other edition"));
}

TEST_F(BrowserTest, BritishUsersReadAndPrintTheBritishWording)
{
    f.s.g.gblcountry = "GB";
    HelpBrowser w(f.s, HelpBrowser::Kind::ScreenHelp);
    EXPECT_EQ(w.table(), "docugbr");
    EXPECT_EQ(w.text->toPlainText(), "docugbr text of page 12");
    ASSERT_EQ(w.thisPageRows().size(), 1);
    EXPECT_EQ(w.thisPageRows().first().value("dname").toString(), "docugbr text of page 12");
    // Page 40 comes first because its norder2 of 5 is the lowest.
    EXPECT_EQ(w.allPageRows().first().value("dname").toString(), "docugbr text of page 40");
}

TEST_F(BrowserTest, ConceptsAndAbout)
{
    HelpBrowser w(f.s, HelpBrowser::Kind::Concepts);
    EXPECT_EQ(w.windowTitle(), "Documentation for concepts");
    EXPECT_EQ(w.currentPage(), 1);
    EXPECT_EQ(w.pageNo->text(), "1");
    EXPECT_EQ(w.topics->currentText(), "First page");
    w.chooseTopic("Twice");
    EXPECT_EQ(w.pageNo->text(), "31");
    EXPECT_EQ(w.layoutName(), "conprint");
    // The concept table is laid without chead2 and norder2, so its pages print by norder. Page 40,
    // with 60, is now last, where the screen helps print it first.
    EXPECT_EQ(w.allPageRows().last().value("docid").toInt(), 40);

    AboutScreen a(f.s);
    EXPECT_EQ(a.windowTitle(), "About");
    EXPECT_EQ(a.version->text(), "5.093");
    EXPECT_EQ(a.date->text(), "01/07/2018");
    EXPECT_FALSE(a.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // No close box, but Escape leaves as on every other screen.
    a.show();
    QTest::keyClick(&a, Qt::Key_Escape);
    EXPECT_FALSE(a.isVisible());
}

TEST_F(BrowserTest, ALongPagePrintsWholeAcrossPages)
{
    QStringList paragraphs;
    for (int i = 1; i <= 60; ++i)
        paragraphs << QString("Paragraph %1 says what the screen does, at some length so that it wraps over more than one "
                              "line of the printed page, and it ends here %1.")
                          .arg(i);
    // One row built by hand with the columns the layout is given, its paragraphs parted by blank
    // lines.
    QVariantMap row{{"docid", 12}, {"chead2", "New business"}, {"dname", paragraphs.join("\n\n")}};
    QTemporaryDir out;
    const QString pdf = out.filePath("page.pdf");
    const int pages = platform::writeReportPdf(platform::loadReportLayout(f.pf.root(), "docprint"), {{row}, {}}, pdf);
    EXPECT_GE(pages, 2);
    const QStringList text = test::pdfPages(pdf);
    // The count the writer returns has to match the pages read back from the PDF.
    ASSERT_EQ(text.size(), pages);
    EXPECT_TRUE(text.first().contains("Page 12: New business"));
    EXPECT_TRUE(text.first().contains("Paragraph 1 says"));
    EXPECT_TRUE(text.last().contains("it ends here 60.")) << text.last().toStdString();
    // Line breaks and runs of blanks become single blanks, so a sentence that wraps over a line or
    // a page is still found. The full stop in the searched text keeps paragraph 6 from matching
    // paragraph 60.
    const QString all = text.join(" ").simplified();
    for (int i = 1; i <= 60; ++i)
        EXPECT_TRUE(all.contains(QString("ends here %1.").arg(i))) << i;
}
