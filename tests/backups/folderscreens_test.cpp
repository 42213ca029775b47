#include "backup_support.h"
#include "backups/backup.h"
#include "backups/screens/folderscreens.h"
#include "sessionfixture.h"
#include "store/error.h"
#include "ui/backdrop.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextLayout>
#include <QTimer>

using namespace tv;
using tv::backups::screens::CreateFolderScreen;
using tv::backups::screens::DeleteFolderScreen;

namespace {
int num46(store::Database& db) { return db.scalar("SELECT num46 FROM general").toInt(); }

QStringList listed(const QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}
// Whether a label, wrapping its text at its width, leaves the last line to
// marks alone (a ")" or a "?" without the word before it).
bool markAlone(const QLabel* label, const QString& text)
{
    QTextLayout layout(text, label->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    int lastStart = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label->contentsRect().width());
        lastStart = line.textStart();
    }
    layout.endLayout();
    const QString last = text.mid(lastStart);
    return std::none_of(last.begin(), last.end(), [](QChar c) { return c.isLetterOrNumber(); });
}
} // namespace

// Both creating screens test a name against one reserved set. Against the
// two screens' own columns this changes four rows: DEMO is refused by
// "Create a Backup folder" too, DEMOBKUP is refused as a name of the program
// even when that folder is absent, and DATA and INPUT are refused by the
// folder backup too, so that nothing is written where the retrieve, the
// deletion or the program itself would not find it.
TEST(CreateFolderScreens, NamesAreCheckedAlikeOnBothScreens)
{
    struct Case {
        const char* typed;
        const char* created; // empty: refused with `says`
        const char* says;
    };
    const Case cases[] = {
        {"  my backup  ", "MY BACKUP", ""},
        {"JUNE-23 (A)", "JUNE-23 (A)", ""},
        {"input", "", "This folder name can not be used"},
        {"DATA", "", "This folder name can not be used"},
        {"demo", "", "This folder name can not be used"},
        {"DEMOBKUP", "", "This folder name can not be used"},
        {"", "", "You must name the folder before it can be created"},
        {"    ", "", "You must name the folder before it can be created"},
        {"JUNE_23", "", "Your folder name contains illegal characters"},
        {"A.B", "", "Your folder name contains illegal characters"},
        {"existing", "", "This folder already exists"},
    };
    for (const bool withBackup : {false, true}) {
        test::SessionFixture f;
        test::MessageRecorder msgs;
        QDir(f.pf.root()).mkpath("EXISTING");
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + (withBackup ? " with backup" : ""));
            CreateFolderScreen w(f.s, withBackup);
            w.name->setText(c.typed);
            const int shownBefore = msgs.messages.size();
            const bool made = w.create();
            EXPECT_EQ(made, *c.created != 0);
            if (made) {
                EXPECT_TRUE(QFileInfo(f.pf.path(c.created)).isDir());
                EXPECT_EQ(w.name->text(), c.created);
                EXPECT_FALSE(w.done->isHidden());
                EXPECT_TRUE(w.createButton->isHidden());
                EXPECT_TRUE(w.hint->isHidden());
                EXPECT_EQ(msgs.messages.size(), shownBefore);
            } else {
                ASSERT_EQ(msgs.messages.size(), shownBefore + 1);
                EXPECT_EQ(msgs.last(), c.says);
                EXPECT_FALSE(w.createButton->isHidden());
                EXPECT_TRUE(w.done->isHidden());
            }
        }
    }
}

TEST(CreateFolderScreens, TheFolderBackupFillsTheNewFolderOrTakesItAwayAgain)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    {
        CreateFolderScreen w(f.s, true);
        EXPECT_EQ(w.windowTitle(), "Create folder and backup current data");
        EXPECT_EQ(w.createButton->text(), "Create backup folder  and backup data");
        w.name->setText("farm 2");
        ASSERT_TRUE(w.create());
        EXPECT_EQ(w.done->text(), "Backup completed");
        EXPECT_FALSE(w.exitButton->isHidden());
    }
    EXPECT_EQ(num46(f.s.db), 0);
    EXPECT_NO_THROW(backups::checkDataSetCopy(f.pf.path("FARM 2/data.db")));
    {
        store::Database copy;
        copy.open(f.pf.path("FARM 2/data.db"), true);
        EXPECT_EQ(num46(copy), 0);
    }

    // The copy fails (here: the database is not open): the folder goes again.
    f.s.db.close();
    CreateFolderScreen w(f.s, true);
    w.name->setText("FARM 3");
    EXPECT_FALSE(w.create());
    EXPECT_EQ(msgs.lastTitle(), "Error");
    EXPECT_FALSE(QFileInfo::exists(f.pf.path("FARM 3")));
    EXPECT_FALSE(w.createButton->isHidden());
    EXPECT_FALSE(w.exitButton->isHidden());
    EXPECT_FALSE(w.busy());
}

TEST(DeleteFolderScreen, AskedByNameAndTheUsersFilesAreKept)
{
    test::SessionFixture f;
    test::MessageRecorder msgs(false);
    {
        DeleteFolderScreen w(f.s);
        EXPECT_EQ(w.windowTitle(), "Delete a data folder");
        EXPECT_FALSE(w.none->isHidden()) << "only the demonstration set and the program's folders";
        EXPECT_TRUE(w.folders->isHidden());
    }
    for (const char* d : {"FARM1", "FARM2", "BIN", "AUTOENTRY"})
        QDir(f.pf.root()).mkpath(d);
    backups::backupInto(f.s, f.pf.path("FARM1"));
    backups::backupInto(f.s, f.pf.path("FARM2"));
    tv::test::writeText(f.pf.path("FARM2/plan.doc"), "mine");
    {
        store::Transaction t(f.s.db, store::Transaction::LeavesChangeFlag);
        f.s.db.exec("UPDATE general SET mfile='FARM1'");
        t.commit();
    }

    DeleteFolderScreen w(f.s);
    EXPECT_EQ(listed(w.folders), (QStringList{"FARM1", "FARM2"}));
    EXPECT_TRUE(w.deleteButton->isHidden());
    w.pick("FARM1");
    EXPECT_FALSE(w.deleteButton->isHidden());
    EXPECT_TRUE(w.help->isHidden());

    // No keeps everything.
    const auto before = tv::test::folderFiles(f.pf.path("FARM1"));
    EXPECT_FALSE(w.deleteNow());
    EXPECT_EQ(msgs.messages.last().kind, ui::MessageKind::Question);
    EXPECT_TRUE(msgs.last().contains("FARM1"));
    EXPECT_EQ(tv::test::folderFiles(f.pf.path("FARM1")), before);

    msgs.answer(true);
    EXPECT_TRUE(w.deleteNow());
    EXPECT_FALSE(QFileInfo::exists(f.pf.path("FARM1")));
    EXPECT_EQ(listed(w.folders), QStringList{"FARM2"});
    EXPECT_FALSE(w.deleted->isHidden());
    EXPECT_EQ(f.s.db.scalar("SELECT mfile FROM general").toString(), "FARM1");

    // A folder with the user's document keeps it and says so.
    w.pick("FARM2");
    EXPECT_FALSE(w.deleteNow());
    EXPECT_TRUE(msgs.last().contains("plan.doc")) << msgs.last();
    EXPECT_EQ(tv::test::folderFiles(f.pf.path("FARM2")).keys(), QStringList{"plan.doc"});
    EXPECT_EQ(listed(w.folders), QStringList{"FARM2"});

    // The last listed folder going closes the screen.
    QFile::remove(f.pf.path("FARM2/plan.doc"));
    w.show();
    w.pick("FARM2");
    EXPECT_TRUE(w.deleteNow());
    EXPECT_FALSE(QFileInfo::exists(f.pf.path("FARM2")));
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(QFileInfo(f.pf.path("BIN")).isDir());
}

// The hint on the creating screens and the delete question wrap, where they
// must, without leaving their last mark alone on a line.
TEST(FolderScreens, NoMarkIsLeftAloneOnALine)
{
    test::SessionFixture f;
    for (const bool withBackup : {false, true}) {
        CreateFolderScreen w(f.s, withBackup);
        w.show();
        EXPECT_FALSE(markAlone(w.hint, w.hint->text())) << "withBackup " << withBackup;
    }

    // Names of every length up to some way past the box's width: one of them
    // brings the question to the wrapping point.
    DeleteFolderScreen w(f.s);
    QStringList alone;
    for (int n = 1; n <= 120; ++n) {
        const QString name = QString("I").repeated(n);
        w.pick(name);
        bool asked = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            asked = true;
            const auto* label = box->findChild<QLabel*>("qt_msgbox_label");
            if (label && markAlone(label, label->text()))
                alone << name;
            box->done(QMessageBox::No);
        });
        EXPECT_FALSE(w.deleteNow());
        ASSERT_TRUE(asked);
    }
    EXPECT_TRUE(alone.isEmpty()) << alone.join(", ").toStdString();
}

// The screen opens at a fixed size; the notice shown after a deletion takes
// room of its own instead of squeezing the buttons under it.
TEST(DeleteFolderScreen, TheButtonsStayWholeAfterTheNotice)
{
    test::SessionFixture f;
    test::MessageRecorder msgs(true);
    for (const char* d : {"FARM1", "FARM2"}) {
        QDir(f.pf.root()).mkpath(d);
        backups::backupInto(f.s, f.pf.path(d));
    }
    QWidget main;
    main.resize(1366, 740);
    ui::setMainWindow(&main);
    DeleteFolderScreen w(f.s);
    QStringList squeezed;
    auto check = [&](const QString& when) {
        QApplication::processEvents(); // the layout takes what was shown or hidden
        for (QPushButton* b : {w.help, w.exitButton, w.deleteButton})
            if (b->isVisible() && (b->height() < b->sizeHint().height() || b->width() < b->sizeHint().width()))
                squeezed << when + ": " + b->text();
        for (QLabel* l : {w.deleted, w.none})
            if (l->isVisible() && l->height() < l->sizeHint().height())
                squeezed << when + ": " + l->text();
    };
    QSize opened, after;
    QTimer::singleShot(0, &w, [&] {
        opened = w.size();
        check("opened");
        w.pick("FARM1");
        check("picked");
        EXPECT_TRUE(w.deleteNow());
        EXPECT_TRUE(w.deleted->isVisible());
        check("deleted");
        w.pick("FARM2"); // the notice goes: the screen goes back to its size
        check("picked again");
        after = w.size();
        w.close();
    });
    w.run();
    ui::setMainWindow(nullptr);
    EXPECT_TRUE(squeezed.isEmpty()) << squeezed.join(", ").toStdString();
    EXPECT_EQ(after, opened);
}
