#include "sessionfixture.h"
#include "shell/screens/exit.h"
#include "shell/screens/mainwindow.h"
#include "store/database.h"
#include "ui/backdrop.h"
#include "ui/registry.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>

using namespace tv;
using namespace tv::shell;
using namespace tv::shell::screens;

namespace {

// Answers the exit question once it shows; records whether it did. When it
// never shows, nothing is clicked.
class Answer {
public:
    explicit Answer(std::function<void(BackupCheck*)> act) : st_(std::make_shared<State>())
    {
        st_->act = std::move(act);
        poll(st_);
    }
    ~Answer() { st_->done = true; }
    bool shown() const { return st_->shown; }
    QString text() const { return st_->text; }

private:
    struct State {
        std::function<void(BackupCheck*)> act;
        bool shown = false;
        bool done = false;
        QString text;
        int tries = 0;
    };
    static void poll(std::shared_ptr<State> st)
    {
        QTimer::singleShot(5, [st] {
            if (st->done)
                return;
            if (auto* w = qobject_cast<BackupCheck*>(QApplication::activeModalWidget())) {
                st->shown = true;
                st->done = true;
                st->text = w->question->text();
                st->act(w);
            } else if (++st->tries < 400) {
                poll(st);
            }
        });
    }
    std::shared_ptr<State> st_;
};

struct ExitFixture : test::SessionFixture {
    ExitFixture() : window(s)
    {
        ui::setMainWindow(&window);
        window.show();
        // Values the exit writes over, so that an ending can be told from a return.
        store::Transaction t(s.db, store::Transaction::LeavesChangeFlag);
        s.db.exec("UPDATE general SET num26=5, num27=6, num28=7, num34=11, num35=12, num36=13, num46=1");
        t.commit();
        s.g.gbl34 = 11;
        s.g.gbl35 = 12;
        s.g.gbl36 = 13;
        ui::registerTarget("backup", [this](Session&, QWidget*) { ++backupsOpened; });
        // The end as the main window does it, but without leaving the test's event loop.
        setProgramEnd([this](Session& s) {
            writeKeptSettings(s);
            window.hide();
        });
    }
    ~ExitFixture()
    {
        setProgramEnd(nullptr);
        ui::setMainWindow(nullptr);
    }
    QVariantMap general() { return s.db.rows("SELECT * FROM general").first(); }
    bool ended()
    {
        const QVariantMap g = general();
        return g["num26"].toInt() == 0 && g["num27"].toInt() == 0 && g["num28"].toInt() == 0;
    }
    void chooseExit() { ui::openTarget("bkupcheck", s, &window); }
    MainWindow window;
    int backupsOpened = 0;
};

} // namespace

TEST(ExitPath, YesEndsAndKeepsTheSettings)
{
    ExitFixture f;
    Answer a([](BackupCheck* w) { w->yes->click(); });
    f.chooseExit();
    EXPECT_TRUE(a.shown());
    EXPECT_EQ(a.text(), "Have you backed up your data ?");
    EXPECT_TRUE(f.ended());
    EXPECT_FALSE(f.window.isVisible());
    EXPECT_EQ(f.backupsOpened, 0);
    const QVariantMap g = f.general();
    EXPECT_EQ(g["num34"].toInt(), 11);
    EXPECT_EQ(g["num35"].toInt(), 12);
    EXPECT_EQ(g["num36"].toInt(), 13);
    EXPECT_EQ(g["num46"].toInt(), 1); // writing the kept settings makes no backup due
}

TEST(ExitPath, NoOpensTheQuickBackupAndEndsWhenItCloses)
{
    ExitFixture f;
    Answer a([](BackupCheck* w) { w->no->click(); });
    f.chooseExit(); // the fake backup screen closes without a backup
    EXPECT_TRUE(a.shown());
    EXPECT_EQ(f.backupsOpened, 1);
    EXPECT_TRUE(f.ended());
}

TEST(ExitPath, ExitAndTheCloseBoxReturnWithGeneralUnchanged)
{
    for (bool closeBox : {false, true}) {
        ExitFixture f;
        const QVariantMap before = f.general();
        Answer a([closeBox](BackupCheck* w) {
            if (closeBox)
                w->close();
            else
                w->exitButton->click();
        });
        f.chooseExit();
        EXPECT_TRUE(a.shown());
        EXPECT_EQ(f.general(), before) << closeBox;
        EXPECT_TRUE(f.window.isVisible());
        EXPECT_EQ(f.backupsOpened, 0);
    }
}

TEST(ExitPath, NoQuestionWhileNoBackupIsDueAndItComesBackAfterAChange)
{
    ExitFixture f;
    {
        store::Transaction t(f.s.db, store::Transaction::LeavesChangeFlag);
        f.s.db.exec("UPDATE general SET num46=0");
        t.commit();
    }
    {
        Answer a([](BackupCheck* w) { w->exitButton->click(); });
        f.chooseExit();
        EXPECT_FALSE(a.shown());
        EXPECT_TRUE(f.ended());
    }
    // A saved change makes a backup due again: the question is back.
    f.window.show();
    {
        store::Transaction t(f.s.db);
        f.s.db.exec("UPDATE general SET busname='Changed'");
        t.commit();
    }
    f.s.db.exec("UPDATE general SET num26=5");
    Answer a([](BackupCheck* w) { w->exitButton->click(); });
    f.chooseExit();
    EXPECT_TRUE(a.shown());
    EXPECT_FALSE(f.ended());
}

TEST(ExitPath, AFirstStartOnTheDemonstrationSetHasNoBackupDue)
{
    // A fresh program folder, its data set laid from the demonstration one:
    // nothing has changed yet, so Exit asks nothing.
    test::SessionFixture f;
    EXPECT_FALSE(backupDue(f.s));
}

TEST(ExitPath, OnlyNoIsReachedWithTheTabKey)
{
    test::SessionFixture f;
    BackupCheck w(f.s);
    EXPECT_EQ(w.windowTitle(), "Security check");
    EXPECT_EQ(w.no->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    EXPECT_EQ(w.yes->focusPolicy() & Qt::TabFocus, 0);
    EXPECT_EQ(w.exitButton->focusPolicy() & Qt::TabFocus, 0);
}

// File, Exit is the only way out: a business record that cannot be written
// is reported, and the program ends all the same.
TEST(ExitPath, AFailedWriteOfTheKeptSettingsStillEnds)
{
    test::SessionFixture f;
    test::MessageRecorder messages;
    f.s.db.exec("CREATE TRIGGER refuse BEFORE UPDATE ON general BEGIN SELECT RAISE(ABORT, 'disk is full'); END");
    MainWindow w(f.s);
    w.show();
    w.endProgram();
    EXPECT_FALSE(w.isVisible());
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.last().contains("disk is full")) << messages.last().toStdString();
}

// The main window offers no close box; a close it is sent all the same (Alt+F4)
// is refused with the way out named, and the window stays.
TEST(ExitPath, TheMainWindowRefusesACloseAndSaysWhy)
{
    test::SessionFixture f;
    test::MessageRecorder messages;
    MainWindow w(f.s);
    w.show();
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.last().contains("File, Exit")) << messages.last().toStdString();
}
