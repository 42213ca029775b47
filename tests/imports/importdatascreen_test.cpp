/*
 * Tests the "importdata" menu target from the user's side: what it asks, what it reports and what
 * it leaves behind. The fixture puts two small CSV files in the AUTOENTRY folder, a message
 * recorder stands in for the user's Yes or No, and the screen is then opened through the registry
 * or run directly. The checks read the recorded messages, the session's database and the CFFY.csv
 * written to the export folder. Each test builds its own fixture, and may alter the folder before
 * the screen opens.
 */
#include "imports/screens/importdata.h"
#include "platform/files.h"
#include "sessionfixture.h"
#include "ui/backdrop.h"
#include "ui/registry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tv;

namespace {

struct Folder : test::SessionFixture {
    Folder()
    {
        // Whatever the folder held goes first, so the two files written below are the only ones
        // the import can find there.
        QDir(pf.path("AUTOENTRY")).removeRecursively();
        QDir(pf.root()).mkpath("AUTOENTRY");
        write("busname.csv", "\"Batch farm\",01/07/2026,100,18\n");
        write("cashentry.csv", "Wages,401,4,0,0,0,0,100,0,0,0,0,0,0,0,0,0\n");
    }
    void write(const QString& file, const QByteArray& text)
    {
        QFile f(QDir(pf.root()).filePath("AUTOENTRY/" + file));
        // ASSERT_TRUE returns from this function only, so a failed open is recorded and the test
        // still runs on. The text reaches the disk when f is destroyed on return, before a screen
        // reads it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QString csv() const { return platform::findCaseless(s.folder.exportDir(), "CFFY.csv"); }
};

bool backdropShown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<ui::Backdrop*>(w) && w->isVisible())
            return true;
    return false;
}

QString openScreenTitle()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<imports::screens::ImportDataScreen*>(w) && w->isVisible())
            return w->windowTitle();
    return QString();
}

} // namespace

// The menu's target: the screen works at once, asks one question over its
// own caption, posts, writes the base-year CSV and reports per file.
TEST(ImportDataScreen, YesPostsExportsAndReports)
{
    Folder f;
    test::MessageRecorder m(true);
    QString titleAtQuestion;
    bool backdropUnderNotice = false;
    // This hook looks at the windows while a message is up, as they may be gone once openTarget
    // returns. It adds to the recorder's own list, so the checks below can use m, and returns true
    // for Yes.
    ui::setMessageHook([&](const ui::Message& msg) {
        m.messages << msg;
        if (msg.kind == ui::MessageKind::Question)
            titleAtQuestion = openScreenTitle();
        else
            backdropUnderNotice = backdropShown() && openScreenTitle().isEmpty();
        return true;
    });
    ASSERT_TRUE(ui::openTarget("importdata", f.s, nullptr));
    ASSERT_EQ(m.messages.size(), 2);
    EXPECT_EQ(m.messages[0].kind, ui::MessageKind::Question);
    EXPECT_EQ(titleAtQuestion, "Retrieve data");
    EXPECT_TRUE(m.messages[0].text.contains("cashentry.csv: replaces the ")) << m.messages[0].text.toStdString();
    EXPECT_EQ(m.messages[1].kind, ui::MessageKind::Information);
    EXPECT_TRUE(m.messages[1].text.contains("busname.csv: 1 line posted.")) << m.messages[1].text.toStdString();
    EXPECT_TRUE(m.messages[1].text.contains("CFFY.csv.")) << m.messages[1].text.toStdString();
    EXPECT_TRUE(backdropUnderNotice); // the closing notice stands over a backdrop of its own, not over a hub
    // A close still waiting in the event queue takes effect here, before the backdrop is looked
    // for again.
    QApplication::processEvents();
    EXPECT_FALSE(backdropShown()); // and takes it away with it
    EXPECT_EQ(f.s.db.scalar("SELECT busname FROM general").toString(), "Batch farm");
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM items WHERE nca=0").toInt(), 1);
    ASSERT_FALSE(f.csv().isEmpty());
    EXPECT_TRUE(test::readText(QDir(f.s.folder.exportDir()).filePath(f.csv())).contains("Wages"));
}

// While the cashflow is posted the screen is captioned for it.
TEST(ImportDataScreen, CaptionedForTheCashflowStep)
{
    Folder f;
    test::MessageRecorder m(true);
    imports::screens::ImportDataScreen w(f.s);
    EXPECT_EQ(w.windowTitle(), "Retrieve data");
    // Run directly rather than through the registry, the screen outlives its work, so its last
    // caption and its outcome can still be read.
    w.runNow();
    EXPECT_EQ(w.windowTitle(), "Retrieve cashflow data");
    EXPECT_TRUE(w.outcome().imported);
}

// Answered No, or without the folder: nothing changes and no file is written.
TEST(ImportDataScreen, NoOrNoFolderChangesNothing)
{
    {
        Folder f;
        test::MessageRecorder m(false);
        const QString before = f.s.db.scalar("SELECT busname FROM general").toString();
        ui::openTarget("importdata", f.s, nullptr);
        // One message means that the question was asked and no closing report followed it.
        ASSERT_EQ(m.messages.size(), 1);
        EXPECT_EQ(m.messages[0].kind, ui::MessageKind::Question);
        EXPECT_EQ(f.s.db.scalar("SELECT busname FROM general").toString(), before);
        EXPECT_TRUE(f.csv().isEmpty());
    }
    {
        Folder f;
        // The fixture has just made this folder, so its absence is what sets this case apart. The
        // recorder would answer Yes, yet the single message is a warning: the question is never
        // reached.
        QDir(QDir(f.pf.root()).filePath("AUTOENTRY")).removeRecursively();
        test::MessageRecorder m(true);
        ui::openTarget("importdata", f.s, nullptr);
        ASSERT_EQ(m.messages.size(), 1);
        EXPECT_EQ(m.messages[0].kind, ui::MessageKind::Warning);
        EXPECT_TRUE(m.last().contains("has no AUTOENTRY folder")) << m.last().toStdString();
        EXPECT_TRUE(f.csv().isEmpty());
    }
}

// A refused file is said briefly, file first; what the system reported goes
// under the box's details.
TEST(ImportDataScreen, ARefusalKeepsItsTechnicalTextUnderDetails)
{
    Folder f;
    // The length is given because a plain string would end at the first zero byte: 19 characters
    // with the line end, and 3 zero bytes, make 22.
    f.write("NCL.csv", QByteArray("Debtors,601,6,1,50\n\0\0\0", 22));
    test::MessageRecorder m(true);
    ui::openTarget("importdata", f.s, nullptr);
    ASSERT_EQ(m.messages.size(), 1);
    EXPECT_EQ(m.messages[0].kind, ui::MessageKind::Warning);
    EXPECT_TRUE(m.last().startsWith("NCL.csv: it is not a text file")) << m.last().toStdString();
    EXPECT_TRUE(m.messages[0].details.contains("AUTOENTRY")) << m.messages[0].details.toStdString();
}
