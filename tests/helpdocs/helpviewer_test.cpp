/*
 * Checks the help pages from the table up to the window: choosing the table by country, reading
 * and saving a page, the viewer with its hidden edit mode, and the calls that open the viewer. The
 * fixture gives each test its own database in a temporary directory, and the page number travels
 * through the session's gbldocid, which must be set before the viewer is built. Edit mode needs a
 * maintainer run and two key chords in order, and saving happens when the window is left, after a
 * question. The last test leaves the fixture aside and checks the shipped pages themselves.
 */
#include "helpdocs/helppages.h"
#include "helpdocs/screens/helpviewer.h"
#include "session/session.h"
#include "store/database.h"
#include "store/error.h"
#include "store/schema.h"
#include "sessionfixture.h"
#include "testsupport.h"
#include "ui/help.h"
#include "ui/registry.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace tv;
using helpdocs::screens::HelpViewer;

namespace {

// Both edit chords hold these two modifiers: with F11 the viewer is armed, and with F12 after that
// it starts editing.
constexpr auto kChord = Qt::ControlModifier | Qt::ShiftModifier;

// A session whose sysdata holds a few help pages of our own.
class HelpFixture : public ::testing::Test {
protected:
    // Pages 1 and 5 exist in both tables with different words, so the text shown tells which table
    // was read. Page 7 is in docu alone, for the cases where the British table has no row.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        s.sys.open(dir.filePath(QStringLiteral("sysdata.db")));
        store::createSysdataSchema(s.sys);
        addPage(QStringLiteral("docu"), 1, QStringLiteral("Business details: the name and address."));
        addPage(QStringLiteral("docu"), 5, QStringLiteral("Cashflow rows: GST codes."));
        addPage(QStringLiteral("docu"), 7, QStringLiteral("Trading accounts only in docu."));
        addPage(QStringLiteral("docugbr"), 1, QStringLiteral("Business details, British."));
        addPage(QStringLiteral("docugbr"), 5, QStringLiteral("Cashflow rows: VAT codes."));
        s.g.gblcountry = QStringLiteral("AUS");
        // The edit mode works in a maintainer run only; its question is answered Yes.
        s.g.maintainerRun = true;
    }

    // The other columns are derived from docid, so that each page has its own values and a save
    // that touched them would show: page 5 gets "Topic 5", norder 50 and norder2 100.
    void addPage(const QString& table, int docid, const QString& text)
    {
        s.sys.insert(store::sysdataTable(table), {{"docid", docid},
                                                  {"dname", text},
                                                  {"chead", QStringLiteral("Topic %1").arg(docid)},
                                                  {"norder", docid * 10},
                                                  {"chead2", QStringLiteral("Screen %1").arg(docid)},
                                                  {"norder2", docid * 20},
                                                  {"mmenu", 3}});
    }

    // Returns the whole row, or an empty map when the page has no row. The table name is put into
    // the text because SQL cannot bind a name, while docid is bound.
    QVariantMap stored(const QString& table, int docid)
    {
        const auto r = s.sys.rows(QStringLiteral("SELECT * FROM %1 WHERE docid=?").arg(table), {docid});
        return r.isEmpty() ? QVariantMap() : r.first();
    }

    int rowCount(const QString& table) { return s.sys.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt(); }

    // Opens the viewer on a page the way a help button does, without a modal loop.
    std::unique_ptr<HelpViewer> open(int docid)
    {
        // The viewer is given the session alone and finds its page through this number, so it has
        // to be set first.
        s.g.gbldocid = docid;
        auto v = std::make_unique<HelpViewer>(s);
        v->show();
        return v;
    }

    // The order matters: F12 before F11 leaves the viewer armed but not editing. The keys go to
    // the text box, as they would from a user reading the page.
    static void enterEditMode(HelpViewer& v)
    {
        QTest::keyClick(v.textBox(), Qt::Key_F11, kChord);
        QTest::keyClick(v.textBox(), Qt::Key_F12, kChord);
    }

    // Members are destroyed in reverse order, so the session, declared after the directory, goes
    // before the directory and the database in it are removed.
    QTemporaryDir dir;
    shell::Session s;
    // Answers Yes to each question until a test calls answer(false), so edits are saved by
    // default.
    test::MessageRecorder answers{true};
};

// Trailing blanks are ignored, but a leading blank or small letters do not count as GB. Every
// value that does not match, the empty one included, leads to docu.
TEST(HelpTables, BritishTableOnlyForGb)
{
    struct Case {
        const char* country;
        const char* table;
    } cases[] = {{"GB", "docugbr"}, {"GB ", "docugbr"}, {"AUS", "docu"}, {"NZ", "docu"}, {"", "docu"}, {"gb", "docu"}, {" GB", "docu"}};
    for (const Case& c : cases)
        EXPECT_EQ(helpdocs::screenHelpTable(QString::fromLatin1(c.country)), QString::fromLatin1(c.table)) << c.country;
}

TEST_F(HelpFixture, ReadsThePageOfTheCountry)
{
    EXPECT_EQ(helpdocs::readHelpPage(s.sys, "AUS", 5).text, "Cashflow rows: GST codes.");
    EXPECT_EQ(helpdocs::readHelpPage(s.sys, "NZ", 5).text, "Cashflow rows: GST codes.");
    EXPECT_EQ(helpdocs::readHelpPage(s.sys, "GB", 5).text, "Cashflow rows: VAT codes.");
    // A page only the other table holds, and the start-up value 0, show nothing.
    for (const auto& [country, docid] : {std::pair{"GB", 7}, std::pair{"AUS", 0}, std::pair{"AUS", 99}}) {
        // A GB reader gets nothing for page 7 although docu holds it: there is no falling back to
        // the other table.
        const helpdocs::HelpPage p = helpdocs::readHelpPage(s.sys, country, docid);
        EXPECT_FALSE(p.exists()) << country << docid;
        EXPECT_TRUE(p.text.isEmpty());
    }
}

TEST_F(HelpFixture, SaveWritesOnlyTheText)
{
    const QVariantMap before = stored("docugbr", 5);
    const helpdocs::HelpPage p = helpdocs::readHelpPage(s.sys, "GB", 5);
    EXPECT_EQ(helpdocs::saveHelpPageText(s.sys, p, "New British text"), helpdocs::SaveResult::Saved);
    QVariantMap after = stored("docugbr", 5);
    EXPECT_EQ(after.value("dname").toString(), "New British text");
    // With the old text put back, the two rows must be equal as a whole, so a change to any other
    // column fails here.
    after.insert("dname", before.value("dname"));
    EXPECT_EQ(after, before);
    EXPECT_EQ(stored("docu", 5).value("dname").toString(), "Cashflow rows: GST codes.");
}

// Saving a page that was read as missing reports NoPage and does not insert a row in its place.
TEST_F(HelpFixture, SaveOfAMissingPageMakesNoRow)
{
    const int rows = rowCount("docugbr");
    const helpdocs::HelpPage p = helpdocs::readHelpPage(s.sys, "GB", 7);
    EXPECT_EQ(helpdocs::saveHelpPageText(s.sys, p, "text"), helpdocs::SaveResult::NoPage);
    EXPECT_EQ(rowCount("docugbr"), rows);
}

// The row changes between the read and the save. The save notices that the stored text is no
// longer the one the page was read with, reports Conflict and leaves the newer text alone.
TEST_F(HelpFixture, SaveKeepsAChangeMadeMeanwhile)
{
    const helpdocs::HelpPage p = helpdocs::readHelpPage(s.sys, "AUS", 1);
    s.sys.exec("UPDATE docu SET dname='edited elsewhere' WHERE docid=1");
    EXPECT_EQ(helpdocs::saveHelpPageText(s.sys, p, "mine"), helpdocs::SaveResult::Conflict);
    EXPECT_EQ(stored("docu", 1).value("dname").toString(), "edited elsewhere");
}

TEST_F(HelpFixture, SaveOnAReadOnlyDatabaseThrowsAndKeepsText)
{
    const helpdocs::HelpPage p = helpdocs::readHelpPage(s.sys, "AUS", 1);
    // SQLite now refuses writes on this connection while reads still work. A failed write comes
    // out as an exception, unlike NoPage and Conflict, which are returned as results.
    s.sys.exec("PRAGMA query_only = ON");
    EXPECT_THROW(helpdocs::saveHelpPageText(s.sys, p, "mine"), Error);
    s.sys.exec("PRAGMA query_only = OFF");
    EXPECT_EQ(stored("docu", 1).value("dname").toString(), "Business details: the name and address.");
}

TEST_F(HelpFixture, ViewerShowsThePageReadOnly)
{
    auto v = open(5);
    EXPECT_EQ(v->windowTitle(), "Documentation");
    EXPECT_EQ(v->textBox()->toPlainText(), "Cashflow rows: GST codes.");
    EXPECT_TRUE(v->textBox()->isReadOnly());
    // The window can be closed but neither minimised nor maximised.
    EXPECT_FALSE(v->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(v->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(v->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(v->exitButton()->text(), "Exit");
    // No backdrop: the only top-level window is the viewer itself.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_TRUE(w == v.get() || !w->isVisible()) << w->objectName();
}

TEST_F(HelpFixture, BritishBusinessSeesTheBritishPage)
{
    s.g.gblcountry = "GB";
    // The viewer returned by open lives until the end of the whole statement, so its text box is
    // still there when the text is read.
    EXPECT_EQ(open(5)->textBox()->toPlainText(), "Cashflow rows: VAT codes.");
    EXPECT_TRUE(open(7)->textBox()->toPlainText().isEmpty());
}

// A page number without a row is not an error: the box is empty and loadError stays empty too.
TEST_F(HelpFixture, PageWithoutRowShowsEmptyText)
{
    for (int docid : {0, 14, 33}) {
        auto v = open(docid);
        EXPECT_TRUE(v->textBox()->toPlainText().isEmpty()) << docid;
        EXPECT_TRUE(v->loadError().isEmpty());
    }
}

TEST_F(HelpFixture, ExitWithoutTheChordsChangesNothing)
{
    auto v = open(1);
    QTest::keyClicks(v->textBox(), "typed");
    QTest::keyClick(v->textBox(), Qt::Key_F12, kChord); // the second chord alone arms nothing
    QTest::keyClick(v->textBox(), Qt::Key_F11, Qt::ControlModifier); // not the chord
    EXPECT_FALSE(v->armed());
    EXPECT_FALSE(v->editing());
    QTest::mouseClick(v->exitButton(), Qt::LeftButton);
    EXPECT_FALSE(v->isVisible());
    EXPECT_EQ(stored("docu", 1).value("dname").toString(), "Business details: the name and address.");
}

// F12 is not remembered from before the arming, so after F11 the viewer still waits for another
// F12.
TEST_F(HelpFixture, SecondChordBeforeFirstDoesNotEdit)
{
    auto v = open(1);
    QTest::keyClick(v->textBox(), Qt::Key_F12, kChord);
    QTest::keyClick(v->textBox(), Qt::Key_F11, kChord);
    EXPECT_TRUE(v->armed());
    EXPECT_FALSE(v->editing());
    EXPECT_TRUE(v->textBox()->isReadOnly());
}

TEST_F(HelpFixture, EditModeSavesOnExitAndOnTheCloseBox)
{
    // Both ways out run on the same database, so the second round starts from the text the first
    // one saved. Each round types a different text, which shows that its own save took place.
    for (const bool byCloseBox : {false, true}) {
        auto v = open(1);
        QTest::keyClick(v->textBox(), Qt::Key_F11, kChord);
        QTest::keyClick(v->textBox(), Qt::Key_F11, kChord); // pressed twice
        QTest::keyClicks(v->textBox(), "abc");              // other keys between the chords
        QTest::keyClick(v->textBox(), Qt::Key_F12, kChord);
        ASSERT_TRUE(v->editing());
        EXPECT_FALSE(v->textBox()->isReadOnly());
        const QString text = byCloseBox ? "Closed by the box" : "Left by Exit";
        // Selecting everything first makes the typed keys replace the old text instead of adding
        // to it.
        v->textBox()->selectAll();
        QTest::keyClicks(v->textBox(), text);
        if (byCloseBox)
            v->close();
        else
            QTest::mouseClick(v->exitButton(), Qt::LeftButton);
        EXPECT_FALSE(v->isVisible());
        EXPECT_EQ(stored("docu", 1).value("dname").toString(), text);
        // The topic title is unchanged, so saving through the window writes the text alone as
        // well.
        EXPECT_EQ(stored("docu", 1).value("chead").toString(), "Topic 1");
        // The next opening starts in viewing again.
        auto again = open(1);
        EXPECT_FALSE(again->armed());
        EXPECT_TRUE(again->textBox()->isReadOnly());
        EXPECT_EQ(again->textBox()->toPlainText(), text);
    }
}

TEST_F(HelpFixture, EditModeOnlyInAMaintainerRunMarkedAndAskedBeforeSaving)
{
    // Outside a maintainer run even the right chords in the right order do not arm the viewer. The
    // inner block destroys this viewer before the next one opens.
    s.g.maintainerRun = false;
    {
        auto v = open(1);
        enterEditMode(*v);
        EXPECT_FALSE(v->armed());
        EXPECT_FALSE(v->editing());
        EXPECT_TRUE(v->textBox()->isReadOnly());
    }
    s.g.maintainerRun = true;
    auto v = open(1);
    EXPECT_TRUE(v->editMark()->isHidden());
    enterEditMode(*v);
    EXPECT_FALSE(v->editMark()->isHidden());
    EXPECT_EQ(v->windowTitle(), "Documentation - editing");
    v->textBox()->setPlainText("Not wanted");
    // Set before closing, because close asks the question. With No the window drops the new text
    // and the row keeps the old one.
    answers.answer(false);
    v->close();
    EXPECT_EQ(answers.messages.last().kind, ui::MessageKind::Question);
    EXPECT_EQ(stored("docu", 1).value("dname").toString(), "Business details: the name and address.");
}

// A save goes back to the table the page was read from, so the docu page of the same number keeps
// its own text.
TEST_F(HelpFixture, EditModeOnBritishPageWritesBritishTable)
{
    s.g.gblcountry = "GB";
    auto v = open(5);
    enterEditMode(*v);
    v->textBox()->setPlainText("Changed VAT page");
    v->close();
    EXPECT_EQ(stored("docugbr", 5).value("dname").toString(), "Changed VAT page");
    EXPECT_EQ(stored("docu", 5).value("dname").toString(), "Cashflow rows: GST codes.");
}

// Page 0 has no row to write to. Leaving after both chords and some typing still closes the window
// and adds no row.
TEST_F(HelpFixture, EditModeOnAMissingPageStoresNothing)
{
    const int rows = rowCount("docu");
    auto v = open(0);
    enterEditMode(*v);
    QTest::keyClicks(v->textBox(), "nothing to keep");
    QTest::mouseClick(v->exitButton(), Qt::LeftButton);
    EXPECT_FALSE(v->isVisible());
    EXPECT_EQ(rowCount("docu"), rows);
}

TEST_F(HelpFixture, HelpButtonsOpenTheInstalledViewer)
{
    ASSERT_TRUE(ui::hasHelpViewer());
    ASSERT_TRUE(ui::hasTarget("docu2"));
    for (const bool byName : {false, true}) {
        QString shown;
        bool hadViewer = false;
        // Opening help blocks in a modal loop until the viewer closes. The timer is queued
        // beforehand and fires inside that loop, where it notes the text and clicks Exit so that
        // the call can return.
        QTimer::singleShot(0, [&] {
            if (auto* v = qobject_cast<HelpViewer*>(QApplication::activeModalWidget())) {
                hadViewer = true;
                shown = v->textBox()->toPlainText();
                QTest::mouseClick(v->exitButton(), Qt::LeftButton);
            }
        });
        // Opening by name carries no page number, so gbldocid is set by hand. openHelp takes the
        // number and stores it there itself, which the check after both ways confirms.
        if (byName) {
            s.g.gbldocid = 5;
            ui::openTarget("docu2", s, nullptr);
        } else {
            ui::openHelp(s, 5, nullptr);
        }
        EXPECT_TRUE(hadViewer);
        EXPECT_EQ(s.g.gbldocid, 5);
        EXPECT_EQ(shown, "Cashflow rows: GST codes.");
    }
}

// The pages the screens of the program ask for, all present in both tables.
TEST(ShippedHelp, EveryScreenHasItsPageInBothTables)
{
    store::Database sys;
    sys.open(test::shippedDir() + "/sysdata/sysdata.db", true);
    // The numbers have gaps: 14 and 33, for example, are not asked for, and those are two of the
    // pages the viewer test opens as missing.
    const QList<int> asked{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19, 20, 21, 22,
                           23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 34, 35, 36, 37, 52, 53, 61};
    for (const QString table : {"docu", "docugbr"}) {
        QSet<int> seen;
        for (const QVariantMap& r : sys.rows(QStringLiteral("SELECT docid, dname, chead, chead2 FROM %1").arg(table))) {
            const int id = r.value("docid").toInt();
            // A page number must be unique within its table, since a page is looked up by docid
            // alone.
            EXPECT_FALSE(seen.contains(id)) << table << " page " << id << " twice";
            seen.insert(id);
            EXPECT_FALSE(r.value("chead").toString().trimmed().isEmpty()) << table << id;
            EXPECT_FALSE(r.value("chead2").toString().trimmed().isEmpty()) << table << id;
            const QString text = r.value("dname").toString();
            // The British wording must not mention GST, the tax word of the other table.
            if (table == "docugbr") {
                EXPECT_FALSE(text.contains("GST")) << "page " << id;
            }
        }
        for (int id : asked) {
            EXPECT_TRUE(seen.contains(id)) << table << " lacks page " << id;
            // The country is chosen to match the table of this round, so the page is read the way
            // the program reads it. Asking for more than 200 characters catches a page that has a
            // row but hardly any text.
            const helpdocs::HelpPage p = helpdocs::readHelpPage(sys, table == "docugbr" ? "GB" : "AUS", id);
            EXPECT_GT(p.text.size(), 200) << table << " page " << id;
        }
    }
}

} // namespace
